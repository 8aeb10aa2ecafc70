#pragma once

#include "belegposition.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

class SqlCursor;

// One row of `Bewegungen` as every store writes it: the columns, each with where its value comes
// from. A store sets the values of its row by column, never by place, so a value it leaves out
// cannot slide into the next column, and the order the columns are named in is this table's alone.

enum class MovementColumn {
    Vorgang,
    Richtung,
    laufnummer,
    Datum,
    Zeit,
    position,
    Belegeart,
    Art,
    artikel,
    charge,
    Anreise,
    Abreise,
    Anzahl,
    gebinde1,
    gebinde2,
    gebinde3,
    Zaehlerstand,
    mengesoll,
    mengeist,
    preis,
    wert,
    anzahleingabe,
    preiseingabe,
    ustsatz,
    zeilenrabattprozent1,
    zeilenrabattprozent2,
    summenrabattprozent1,
    summenrabattprozent2,
    summenrabattfaehig1,
    summenrabattfaehig2,
    erledigt,
    Text,
    kostenstelle,
    Einheit,
    lagerstelle,
    effektivpreis,
    effektivwert,
    TM,
    Lagerbewegung,
    Artikeltext,
    // The conversion record, in the plants that have it.
    Ursprung,
    UrsprungMenge,
    UrsprungAnzahl,
    UrsprungWert,
    UrsprungDatum,
    UrsprungZeit,
    UrsprungVerarbeitet,
};

// Where a column's value comes from.
enum class MovementSource {
    // The store's: a row without it is not written.
    Store,
    // The store's where it gives one, else the column's constant.
    Constant,
    // The store's where it gives one, else the column of the article's row as it is now (an
    // article without a row then writes nothing).
    Article,
    // The store's, and written only where it gives one: columns not every plant has.
    Optional,
};

struct MovementColumnInfo
{
    MovementColumn column;
    // The column's name in UTF-8.
    const char *name;
    MovementSource source;
    // The constant as SQL writes it ("0", "1", "''"), for the source Constant.
    const char *constant = nullptr;
};

inline constexpr MovementColumnInfo MovementColumns[] = {
    {MovementColumn::Vorgang, "Vorgang", MovementSource::Store},
    {MovementColumn::Richtung, "Richtung", MovementSource::Store},
    {MovementColumn::laufnummer, "laufnummer", MovementSource::Store},
    {MovementColumn::Datum, "Datum", MovementSource::Store},
    {MovementColumn::Zeit, "Zeit", MovementSource::Store},
    {MovementColumn::position, "position", MovementSource::Store},
    {MovementColumn::Belegeart, "Belegeart", MovementSource::Store},
    {MovementColumn::Art, "Art", MovementSource::Constant, "1"},
    {MovementColumn::artikel, "artikel", MovementSource::Store},
    {MovementColumn::charge, "charge", MovementSource::Constant, "''"},
    {MovementColumn::Anreise, "Anreise", MovementSource::Constant, "''"},
    {MovementColumn::Abreise, "Abreise", MovementSource::Constant, "''"},
    {MovementColumn::Anzahl, "Anzahl", MovementSource::Constant, "0"},
    {MovementColumn::gebinde1, "gebinde1", MovementSource::Article},
    {MovementColumn::gebinde2, "gebinde2", MovementSource::Article},
    {MovementColumn::gebinde3, "gebinde3", MovementSource::Article},
    {MovementColumn::Zaehlerstand, "Zählerstand", MovementSource::Constant, "0"},
    {MovementColumn::mengesoll, "mengesoll", MovementSource::Store},
    {MovementColumn::mengeist, "mengeist", MovementSource::Store},
    {MovementColumn::preis, "preis", MovementSource::Constant, "0"},
    {MovementColumn::wert, "wert", MovementSource::Constant, "0"},
    {MovementColumn::anzahleingabe, "anzahleingabe", MovementSource::Constant, "0"},
    {MovementColumn::preiseingabe, "preiseingabe", MovementSource::Constant, "0"},
    {MovementColumn::ustsatz, "ustsatz", MovementSource::Store},
    {MovementColumn::zeilenrabattprozent1, "zeilenrabattprozent1", MovementSource::Constant, "0"},
    {MovementColumn::zeilenrabattprozent2, "zeilenrabattprozent2", MovementSource::Constant, "0"},
    {MovementColumn::summenrabattprozent1, "summenrabattprozent1", MovementSource::Constant, "0"},
    {MovementColumn::summenrabattprozent2, "summenrabattprozent2", MovementSource::Constant, "0"},
    {MovementColumn::summenrabattfaehig1, "summenrabattfähig1", MovementSource::Constant, "0"},
    {MovementColumn::summenrabattfaehig2, "summenrabattfähig2", MovementSource::Constant, "0"},
    {MovementColumn::erledigt, "erledigt", MovementSource::Constant, "0"},
    {MovementColumn::Text, "Text", MovementSource::Constant, "''"},
    {MovementColumn::kostenstelle, "kostenstelle", MovementSource::Store},
    {MovementColumn::Einheit, "Einheit", MovementSource::Article},
    {MovementColumn::lagerstelle, "lagerstelle", MovementSource::Store},
    {MovementColumn::effektivpreis, "effektivpreis", MovementSource::Constant, "0"},
    {MovementColumn::effektivwert, "effektivwert", MovementSource::Constant, "0"},
    {MovementColumn::TM, "TM", MovementSource::Constant, "0"},
    {MovementColumn::Lagerbewegung, "Lagerbewegung", MovementSource::Store},
    {MovementColumn::Artikeltext, "Artikeltext", MovementSource::Optional},
    {MovementColumn::Ursprung, "Ursprung", MovementSource::Optional},
    {MovementColumn::UrsprungMenge, "UrsprungMenge", MovementSource::Optional},
    {MovementColumn::UrsprungAnzahl, "UrsprungAnzahl", MovementSource::Optional},
    {MovementColumn::UrsprungWert, "UrsprungWert", MovementSource::Optional},
    {MovementColumn::UrsprungDatum, "UrsprungDatum", MovementSource::Optional},
    {MovementColumn::UrsprungZeit, "UrsprungZeit", MovementSource::Optional},
    {MovementColumn::UrsprungVerarbeitet, "UrsprungVerarbeitet", MovementSource::Optional},
};
inline constexpr int MovementColumnCount = int(std::size(MovementColumns));

// The table is read by a column's number: each entry stands at its column's place, and each one
// of the source Constant has its constant.
consteval bool movementColumnsInOrder()
{
    for (int i = 0; i < MovementColumnCount; ++i) {
        if (int(MovementColumns[i].column) != i)
            return false;
        if ((MovementColumns[i].source == MovementSource::Constant) != (MovementColumns[i].constant != nullptr))
            return false;
    }
    return true;
}
static_assert(movementColumnsInOrder());
static_assert(MovementColumnCount <= 64, "a row's columns are kept as bits of one word");

inline constexpr const MovementColumnInfo &movementColumn(MovementColumn c)
{
    return MovementColumns[int(c)];
}

// The values of one movement row, set by column.
class MovementRow
{
public:
    MovementRow &set(MovementColumn c, const QVariant &value);
    // A column by its name: one of the table's takes its place there; any other is written after
    // the table's columns, in the order first set.
    MovementRow &set(const QString &name, const QVariant &value);
    // The column is not written at all, so that the plant's own default fills it (one its store
    // must give cannot be left out: the row is then refused).
    MovementRow &leaveOut(MovementColumn c);
    // What a priced position moves: its quantity (as target and actual), its price and amount,
    // and how its count and price were entered.
    MovementRow &setQuantityAndPrice(const Belegposition &p);

    bool given(MovementColumn c) const { return m_given & bit(c); }
    bool written(MovementColumn c) const;
    // The value written: the store's, else the column's constant; null for a column from the
    // article or one not written.
    QVariant value(MovementColumn c) const;
    const QList<std::pair<QString, QVariant>> &others() const { return m_others; }

    // The columns a store must give that this row lacks.
    QStringList missing() const;

private:
    static constexpr quint64 bit(MovementColumn c) { return quint64(1) << int(c); }

    std::array<QVariant, MovementColumnCount> m_values;
    quint64 m_given = 0;
    quint64 m_leftOut = 0;
    QList<std::pair<QString, QVariant>> m_others;
};

// The names of the columns every movement row writes unless a store leaves one out (all but the
// optional ones), in the table's order, quoted and separated by commas.
QString movementColumnList();

// How a store's movement statements run: through the database driver, or straight on the engine
// with each value bound as the driver binds it (for a store that writes its rows one statement each,
// which the engine runs without a statement journal of its own).
enum class MovementRun { Driver, Engine };

// The statement a store writes movement rows with, prepared once for all rows of one shape (the
// same columns, each from the same source) and again where the shape changes. The store names its
// write itself, as every store does: `head` is the statement that names its table, with %1 left
// for the row's columns and their values.
class MovementStatement
{
public:
    MovementStatement(const QSqlDatabase &db, const QString &head, MovementRun run);
    ~MovementStatement();
    MovementStatement(const MovementStatement &) = delete;
    MovementStatement &operator=(const MovementStatement &) = delete;

protected:
    enum class Form { Insert, Update };
    // Writes `row` with `after` bound behind its values; the number of rows written. Throws
    // DbError, also for a row that lacks a value its store must give.
    int write(Form form, const MovementRow &row, const QVariantList &after = {});

private:
    QString sql(Form form, quint64 written, quint64 bound, bool fromArticle, const MovementRow &row) const;
    int run(const QString &sql, bool sameShape, const QVariantList &values);

    QSqlDatabase m_db;
    QString m_head;
    MovementRun m_run;
    std::optional<QSqlQuery> m_q;
    std::unique_ptr<SqlCursor> m_cursor;
    bool m_prepared = false;
    quint64 m_written = 0;
    quint64 m_bound = 0;
    QStringList m_otherNames;
};

// A store's insert of movement rows: `insert` is the store's statement head, the insert that names
// its table.
class MovementInsert : public MovementStatement
{
public:
    MovementInsert(const QSqlDatabase &db, const QString &insert, MovementRun run = MovementRun::Driver)
        : MovementStatement(db, insert, run)
    {
    }

    // Writes `row` and returns the number of rows written: 0 where a column from the article
    // found no article row. Throws DbError, also for a row that lacks a value its store must give.
    int write(const MovementRow &row) { return MovementStatement::write(Form::Insert, row); }
};

// A store's change of a stored movement row in place: `update` is the store's statement head, the
// update that names its table, with the row's key bound last (`where Lnummer = ?`). Every column
// the row writes is written, a constant as its constant; the columns from the article are the
// store's to give, since a change reads no article (a row without them is refused).
class MovementUpdate : public MovementStatement
{
public:
    MovementUpdate(const QSqlDatabase &db, const QString &update, MovementRun run = MovementRun::Driver)
        : MovementStatement(db, update, run)
    {
    }

    // Writes `row` over the stored row `lnummer`; the number of rows written (0: no such row).
    int write(const MovementRow &row, qint64 lnummer) { return MovementStatement::write(Form::Update, row, {lnummer}); }
};
