/*
 * Turns the window's filters into SQL with bound values, and writes or deletes rows through the
 * caller's DataControl. Nothing is kept between calls: the caller runs the finished List itself,
 * and failures reach it as exceptions. The save goes from the duplicate check through the edit to
 * the commit, and the caller's list is brought in line after that.
 */
#include "formstore.h"

#include "common/datacontrol.h"
#include "platform/db.h"

#include <QSqlQuery>
#include <QStringList>

#include <functional>

namespace FormStore {

// The window fills its combo box in this order and takes `Art` from the same position; a changed
// number would leave stored rows without a match.
const QList<QPair<QString, int>> &kinds()
{
    static const QList<QPair<QString, int>> a{{QStringLiteral("Angebot"), 1},
                                              {QStringLiteral("Reservierung"), 2},
                                              {QStringLiteral("Bestellung"), 3},
                                              {QStringLiteral("Lieferschein"), 4},
                                              {QStringLiteral("Rechnung"), 8},
                                              {QStringLiteral("Zukauf-Bestellung"), 13},
                                              {QStringLiteral("Zukauf-Lieferschein"), 14},
                                              {QStringLiteral("Zukauf-Rechnung"), 18}};
    return a;
}

namespace {
QString order(const QString &sortierung)
{
    // An unknown sort key falls back to the number, and its text never reaches the SQL.
    return sortierung == QLatin1String("Bezeichnung,Nummer") ? QStringLiteral("bezeichnung collate DE, nummer")
                                                             : QStringLiteral("nummer");
}
} // namespace

// Conditions and binds grow in step, as the placeholders are positional. Number "12", no name and
// activity 0 give "aktiv <> -1 and nummer = ? and aktiv = 1" with 12 bound.
List list(const QString &nummer, const QString &name, int aktivitaet, const QString &sortierung)
{
    List l;
    QStringList b{QStringLiteral("aktiv <> -1")};
    if (const QString n = nummer.trimmed(); !n.isEmpty()) {
        bool ok = false;
        const qlonglong wert = n.toLongLong(&ok);
        // A failed conversion yields 0, so the condition would ask for form 0; the caller must
        // test `invalid` first.
        if (!ok)
            l.invalid = true;
        b << QStringLiteral("nummer = ?");
        l.binds << wert;
    }
    if (const QString t = name.trimmed(); !t.isEmpty()) {
        b << QStringLiteral("bezeichnung like ? escape '\\'");
        l.binds << Db::likePrefixPattern(t);
    }
    if (aktivitaet == 0)
        b << QStringLiteral("aktiv = 1");
    else if (aktivitaet == 1)
        b << QStringLiteral("aktiv = 0");
    l.bedingung = b.join(QStringLiteral(" and "));
    l.sql = QStringLiteral("select * from Formulare where %1 order by %2").arg(l.bedingung, order(sortierung));
    return l;
}

List all(const QString &sortierung)
{
    return list({}, {}, 2, sortierung);
}

qint64 neueNummer(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, QStringLiteral("select nummer from Formulare order by nummer desc limit 1")))
        throw e;
    if (!q.next())
        return 1;
    // Gaps are not filled: after 1, 2 and 7 comes 8.
    const qint64 h = q.value(0).toLongLong();
    return h < 999 ? h + 1 : 0;
}

void save(DataControl &dat, bool neu, const Zeile &z)
{
    bool angehaengt = false;
    try {
        TransactionGuard tx(dat.database());
        if (tx.beginError())
            throw tx.beginError();
        // The row's own key is left out of the duplicate search, so form 12 can be saved again as
        // 12; -1 stands for a row that has no key yet.
        const qint64 eigene = neu ? -1 : dat.field(QStringLiteral("lnummer")).toLongLong();
        QSqlQuery q(dat.database());
        if (const DbError e = Db::query(q, QStringLiteral("select 1 from Formulare where nummer = ? and lnummer <> ?"),
                                        {z.nummer, eigene}))
            throw e;
        if (q.next())
            throw DbError::make(DbError::Kind::DuplicateKey, 3022, QStringLiteral("UNIQUE constraint failed"));
        if (neu) {
            dat.addNew();
        } else {
            // What the window shows is written only over the row it loaded.
            dat.ensureCurrentUnchanged();
            dat.edit();
        }
        dat.setField(QStringLiteral("status"), 0);
        dat.setField(QStringLiteral("Aktiv"), z.aktiv);
        dat.setField(QStringLiteral("nummer"), z.nummer);
        dat.setField(QStringLiteral("bezeichnung"), z.bezeichnung);
        if (!z.art.isNull())
            dat.setField(QStringLiteral("Art"), z.art);
        dat.setField(QStringLiteral("Anmerkung"), z.anmerkung.isEmpty() ? QVariant() : QVariant(z.anmerkung));
        const qint64 schluessel = dat.update();
        // Set only once the row has been added: if a later step fails, the list may show a row
        // that was not stored, and the handler reads it again.
        angehaengt = neu;
        // The list holds the row as stored, so that the next save compares with what this one wrote.
        const int zeile = neu ? dat.rowOf(QStringLiteral("lnummer"), schluessel) : dat.currentRow();
        const std::function<void()> gespeichert = zeile >= 0 ? dat.rowAfterCommit(zeile) : std::function<void()>();
        if (const DbError e = tx.commit())
            throw e;
        // Run after the commit has succeeded, so the list never takes over values that were not
        // stored.
        if (gespeichert)
            gespeichert();
    } catch (...) {
        dat.cancelUpdate();
        if (angehaengt) {
            try {
                dat.refresh();
            } catch (const DbError &) {
            }
        }
        // Passes on the first error; one from the refresh above is swallowed so that it cannot
        // hide the cause.
        throw;
    }
}

void remove(DataControl &dat)
{
    dat.deleteCurrent();
}

} // namespace FormStore
