/*
 * Builds one new document out of several stored ones by copying rows inside the database, with
 * INSERT ... SELECT statements assembled from the tables' actual columns. The conversion fixes the
 * new number and stock mark first, because head and positions both take them, then writes the
 * head, whose generated key the positions need. A running count of copied rows carries the
 * position numbers from one source to the next and locates the row that gets a reference line.
 * Totals are recomputed once all positions stand, and the commit comes last. The text helpers work
 * on strings alone and touch no database.
 */
#include "belegumwandlung.h"

#include "documentstore.h"
#include "sqlidentifier.h"

#include "platform/db.h"

#include <QSqlQuery>
#include <QVariant>

namespace VoucherConversion {

namespace {

const QString Vollform =
    QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3079{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
                   "\\viewkind4\\uc1\\pard\\fs20 ");
const QString Schluesselwort = QStringLiteral("\\viewkind4");

DbError gridColumns(const QSqlDatabase &db, const QString &tabelle, QStringList *namen)
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(tabelle))))
        return e;
    while (q.next())
        *namen << q.value(1).toString();
    return {};
}

// SQLite column names ignore case, so the comparisons with fixed names must as well.
bool equal(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Plain text as rich-text characters: the control characters escaped, line breaks as paragraphs,
// everything beyond ASCII as Unicode escapes with a question mark for readers without them.
QString rtfZeichen(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            // A CR LF pair is one line break: skipping the LF keeps "a\r\nb" from becoming two
            // paragraphs.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("\\par ");
        } else if (c == u'\n') {
            out += QStringLiteral("\\par ");
        } else if (c.unicode() > 127) {
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        } else {
            out += c;
        }
    }
    return out;
}

// "Lieferschein 12 vom 05.03.2007" from the source head.
QString verweisZeile(int art, const QVariant &nummer, const QString &datum1)
{
    // Cuts the date by position and so relies on yyyymmdd: "20070305" gives "05", "03" and "2007".
    return BelegartText(art) + u' ' + QString::number(nummer.toLongLong()) + QStringLiteral(" vom ") +
           datum1.mid(6, 2) + u'.' + datum1.mid(4, 2) + u'.' + datum1.mid(0, 4);
}

} // namespace

QString BelegartText(int art)
{
    switch (art) {
    case 1:
        return QStringLiteral("Angebot");
    case 2:
        return QStringLiteral("Reservierung");
    case 3:
        return QStringLiteral("Bestellung");
    case 4:
        return QStringLiteral("Lieferschein");
    case 7:
    // Two kinds share one name here, as they do for incoming invoices below, so the text does not
    // identify the kind.
    case 8:
        return QStringLiteral("Rechnung");
    case 13:
        return QStringLiteral("Lief. Bestellung");
    case 14:
        return QStringLiteral("Ein. Lieferschein");
    case 17:
    case 18:
        return QStringLiteral("Eingangsrechnung");
    default:
        return {};
    }
}

QString insertReference(const QString &text, const QString &zeile)
{
    if (text.isEmpty())
        return Vollform + zeile + QStringLiteral(" \\par }");
    const int stelle = text.indexOf(Schluesselwort, 0, Qt::CaseSensitive);
    // The old text is plain here and must be escaped, or its braces and backslashes would be read
    // as RTF. `zeile` goes in as it stands, so it must already be valid RTF.
    if (stelle < 0)
        return Vollform + zeile + QStringLiteral(" \\par ") + rtfZeichen(text) + QStringLiteral(" \\par }");
    return text.left(stelle) + QStringLiteral("\\viewkind4\\fs20 ") + zeile + QStringLiteral(" \\par") +
           text.mid(stelle + Schluesselwort.size());
}

DbError BelegeUmwandeln(const QSqlDatabase &db, int zielArt, const QList<qint64> &quellen, const Optionen &optionen,
                        const QString &heute, ConversionResult *ergebnis)
{
    // Checked before anything is opened; the head copy below takes quellen.first(), which needs a
    // non-empty list.
    if (quellen.isEmpty())
        return DbError::make(DbError::Kind::Other, 0, QStringLiteral("Kein Beleg gewählt."));
    QStringList kopfSpalten, positionSpalten;
    if (const DbError e = gridColumns(db, QStringLiteral("Vorgänge"), &kopfSpalten))
        return e;
    if (const DbError e = gridColumns(db, QStringLiteral("Bewegungen"), &positionSpalten))
        return e;

    TransactionGuard t(db);
    if (t.beginError())
        return t.beginError();

    // The number after the highest of the target's range (invoices count with their cash kind).
    const std::array<int, 2> kreis = DocumentStore::numberRange(zielArt);
    // Stays 1 when the range holds no numbered document yet; with 41 as the highest number the new
    // one gets 42.
    qint64 nummer = 1;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (const DbError e = Db::query(q,
                                        QStringLiteral("SELECT nummer FROM \"Vorgänge\" WHERE Art IN (?, ?) AND nummer "
                                                       "IS NOT NULL ORDER BY nummer DESC LIMIT 1"),
                                        {kreis[0], kreis[1]}))
            return e;
        if (q.next())
            nummer = q.value(0).toString().trimmed().toLongLong() + 1;
    }

    // Goods the sources already moved move with the new document only when its save takes them
    // off the source; until then it moves nothing. Otherwise it starts as a new one of its kind.
    int lagerbewegung = 0;
    {
        bool bewegt = false;
        if (const DbError e = DocumentStore::rowsMoveStock(db, quellen, &bewegt))
            return e;
        std::optional<int> vorgabe;
        if (!bewegt)
            if (const DbError e = DocumentStore::stockMarkPreset(db, zielArt, &vorgabe))
                return e;
        // No preset, or goods already moved, both leave the mark at 0.
        lagerbewegung = vorgabe.value_or(0);
    }

    // The head: every field of the first source but the key, the kind, state, number, date,
    // stock mark, and the amounts and discounts, which its rows give again below.
    qint64 neu = 0;
    {
        // `ziel` and `quelle` grow in step, one entry per column, while `werte` gets an entry only
        // where `quelle` has a question mark. The binds are positional, so each value must be
        // appended together with its placeholder.
        QStringList ziel, quelle;
        QVariantList werte;
        for (const QString &s : kopfSpalten) {
            // Left out so that the database assigns a fresh key.
            if (equal(s, "Lnummer"))
                continue;
            ziel << quoted(s);
            if (equal(s, "Art")) {
                quelle << QStringLiteral("?");
                werte << zielArt;
            } else if (equal(s, "Aktiv")) {
                quelle << QStringLiteral("1");
            } else if (equal(s, "nummer")) {
                quelle << QStringLiteral("?");
                werte << nummer;
            } else if (equal(s, "Datum1")) {
                quelle << QStringLiteral("?");
                werte << heute;
            } else if (equal(s, "Lagerbewegung")) {
                quelle << QStringLiteral("?");
                werte << lagerbewegung;
            } else if (equal(s, "Nettosumme") || equal(s, "ustsumme") || equal(s, "Bruttosumme") ||
                       equal(s, "Rabattprozent1") || equal(s, "Rabattprozent2") || equal(s, "Anzahlung") ||
                       equal(s, "Mengensumme") || equal(s, "mengensumme2")) {
                quelle << QStringLiteral("0");
            } else {
                // Any column not named above is carried over unchanged, including one added to the
                // table later.
                quelle << quoted(s);
            }
        }
        // Belongs to the question mark of the WHERE clause, which follows all those of the column
        // list.
        werte << quellen.first();
        QSqlQuery q(db);
        if (const DbError e = Db::query(q,
                                        QStringLiteral("INSERT INTO \"Vorgänge\" (%1) SELECT %2 FROM \"Vorgänge\" "
                                                       "WHERE Lnummer = ?")
                                            .arg(ziel.join(u','), quelle.join(u',')),
                                        werte))
            return e;
        // A source deleted meanwhile is no SQL error: the SELECT finds nothing and zero rows are
        // inserted.
        if (q.numRowsAffected() != 1)
            return DbError::make(DbError::Kind::Other, 0, QStringLiteral("Der Beleg ist nicht mehr vorhanden."));
        neu = q.lastInsertId().toLongLong();
    }

    // The positions of one source in stored order, numbered on from those already written. They
    // take the head's stock mark and no sum discount, as the head grants none.
    QStringList ziel, quelle;
    QVariantList positionWerte;
    int positionStelle = -1;
    for (const QString &s : positionSpalten) {
        if (equal(s, "Lnummer"))
            continue;
        ziel << quoted(s);
        if (equal(s, "Vorgang") || equal(s, "Datum") || equal(s, "Lagerbewegung")) {
            quelle << QStringLiteral("?");
            positionWerte << (equal(s, "Vorgang") ? QVariant(neu)
                              : equal(s, "Datum") ? QVariant(heute)
                                                  : QVariant(lagerbewegung));
        } else if (equal(s, "position")) {
            // ROW_NUMBER starts at 1 and the bound value is the number of rows already written:
            // sources with 3 and 2 rows get positions 1 to 3 and 4 to 5, whatever gaps their own
            // numbering had.
            quelle << QStringLiteral("? + ROW_NUMBER() OVER (ORDER BY Lnummer)");
            // Remembers which bind holds that offset, as it is the one value of the list that
            // changes from source to source. It stays -1 if the table has no such column.
            positionStelle = int(positionWerte.size());
            positionWerte << 0;
        } else if (equal(s, "summenrabattprozent1") || equal(s, "summenrabattprozent2")) {
            quelle << QStringLiteral("0");
        } else {
            quelle << quoted(s);
        }
    }
    const QString positionenSql = QStringLiteral("INSERT INTO Bewegungen (%1) SELECT %2 FROM Bewegungen "
                                                 "WHERE Vorgang = ? ORDER BY Lnummer")
                                      .arg(ziel.join(u','), quelle.join(u','));

    qint64 geschrieben = 0;
    for (const qint64 schluessel : quellen) {
        // Done before the row count is looked at, so a source without positions is marked too. The
        // new head is unaffected, as it was written with `Aktiv` 1.
        if (optionen.processed)
            if (const DbError e =
                    Db::exec(db, QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 0 WHERE Lnummer = ?"), {schluessel}))
                return e;
        QVariantList werte = positionWerte;
        if (positionStelle >= 0)
            werte[positionStelle] = geschrieben;
        // The source key goes last, matching the WHERE clause behind the column list.
        werte << schluessel;
        QSqlQuery q(db);
        if (const DbError e = Db::query(q, positionenSql, werte))
            return e;
        const int anzahl = q.numRowsAffected();
        // Without copied rows there is no first position to carry a reference, and the count must
        // stay as it is.
        if (anzahl <= 0)
            continue;
        if (optionen.reference) {
            QSqlQuery k(db);
            if (const DbError e = Db::query(
                    k, QStringLiteral("SELECT Art, nummer, Datum1 FROM \"Vorgänge\" WHERE Lnummer = ?"), {schluessel}))
                return e;
            QString zeile;
            if (k.next())
                zeile = verweisZeile(k.value(0).toInt(), k.value(1), k.value(2).toString());
            QSqlQuery p(db);
            if (const DbError e = Db::query(p,
                                            QStringLiteral("SELECT artikeltext FROM Bewegungen WHERE Vorgang = ? "
                                                           "ORDER BY Lnummer LIMIT 1"),
                                            {schluessel}))
                return e;
            // The source row with the lowest key is the one that was copied to position
            // geschrieben + 1, so its text is the one to extend. A Null text reads as empty and
            // yields a complete rich text. The source keeps its own text.
            const QString alt = p.next() ? p.value(0).toString() : QString();
            if (const DbError e = Db::exec(db,
                                           QStringLiteral("UPDATE Bewegungen SET artikeltext = ? WHERE Vorgang = ? "
                                                          "AND position = ?"),
                                           {insertReference(alt, zeile), neu, geschrieben + 1}))
                return e;
        }
        // Raised only after the reference update, which still needs the count from before this
        // source.
        geschrieben += anzahl;
    }
    // The head shows what its rows hold from the start, whether or not the editor completes it.
    if (const DocumentError e = DocumentStore::recomputeTotals(db, neu))
        return DbError::make(DbError::Kind::Other, e.nummer, e.text);
    if (const DbError e = t.commit())
        return e;
    // Filled after the commit, so a failed conversion leaves the caller's result untouched.
    if (ergebnis)
        *ergebnis = {neu, nummer};
    return {};
}

} // namespace VoucherConversion
