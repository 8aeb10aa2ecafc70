#include "documentconversion.h"

#include "datacontrol.h"
#include "documentstoreparts.h"
#include "positionarray.h"
#include "recordnotice.h"
#include "sqlidentifier.h"

#include "platform/clock.h"
#include "platform/db.h"

#include <QSqlQuery>

namespace DocumentConversion {

namespace {

const QString RtfHead =
    QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3079{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
                   "\\viewkind4\\uc1\\pard\\fs20 ");
const QString ViewKindKeyword = QStringLiteral("\\viewkind4");

// Plain text as rich-text characters: the control characters escaped, line breaks as paragraphs,
// everything beyond ASCII as Unicode escapes with a question mark for readers without them.
QString rtfEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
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
        return RtfHead + zeile + QStringLiteral(" \\par }");
    const int stelle = text.indexOf(ViewKindKeyword, 0, Qt::CaseSensitive);
    if (stelle < 0)
        return RtfHead + zeile + QStringLiteral(" \\par ") + rtfEscaped(text) + QStringLiteral(" \\par }");
    return text.left(stelle) + QStringLiteral("\\viewkind4\\fs20 ") + zeile + QStringLiteral(" \\par") +
           text.mid(stelle + ViewKindKeyword.size());
}

QString referenceLine(int art, qint64 nummer, const QString &datum1)
{
    return BelegartText(art) + u' ' + QString::number(nummer) + QStringLiteral(" vom ") + datum1.mid(6, 2) + u'.' +
           datum1.mid(4, 2) + u'.' + datum1.mid(0, 4);
}

DocumentStore::ConvertResult BelegeUmwandeln(const QSqlDatabase &db, int zielArt, const QList<qint64> &quellen,
                                             const Options &optionen, const QString &heute)
{
    DocumentStore::ConvertRequest r = optionen;
    r.zielArt = zielArt;
    r.sources = quellen;
    r.today = heute;
    return DocumentStore::convert(db, r);
}

} // namespace DocumentConversion

namespace {

using namespace DocumentStore::Parts;
using DocumentStore::ConvertRequest;

QStringList tableColumns(const QSqlDatabase &db, const QString &tabelle)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(tabelle)), {});
    QStringList namen;
    while (q.next())
        namen << q.value(1).toString();
    return namen;
}

bool named(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The new document as a save would be asked for it: the first source's head with the target's
// kind, number, date and stock mark, no totals and no down payment, the sum discounts kept. The
// save's rules run on it.
DocumentStore::SaveRequest newDocument(const ConvertRequest &req, const DocumentHead &erste, double nummer, int mark)
{
    DocumentStore::SaveRequest neu;
    neu.aktion = 4;
    neu.head = erste;
    static_cast<DocumentTotals::StoredTotals &>(neu.head) = {};
    neu.head.lnummer = 0;
    neu.head.Art = req.zielArt;
    neu.head.Aktiv = 1;
    neu.head.nummer = nummer;
    neu.head.Datum1 = req.today;
    neu.head.Anzahlung = Currency();
    neu.head.Lagerbewegung = mark;
    neu.defaults = req.defaults;
    return neu;
}

// What the conversion copies from its sources: the positions, the source rows as read here (the
// rows routine links each new row to its own), and the sources marked processed without a row
// left to copy.
struct Copied
{
    PositionArray positions;
    SourceRowsRead read;
    QList<qint64> withoutRows;
};

// The rows of source `quelle` that still hold something, after those copied so far; false where
// the source is gone.
bool copySource(const QSqlDatabase &db, const ConvertRequest &req, qint64 quelle, bool aufzeichnen, Copied &out)
{
    QSqlQuery q(db), k(db);
    q.setForwardOnly(true);
    run(k, QStringLiteral("select Art, nummer, Datum1, Aktiv from \"Vorgänge\" where Lnummer = ?"), {quelle});
    if (!k.next())
        return false;
    const QString verweis =
        req.reference
            ? DocumentConversion::referenceLine(k.value(0).toInt(), k.value(1).toLongLong(), k.value(2).toString())
            : QString();
    // Marked by this conversion only where it was open before.
    const bool markiert = req.processed && k.value(3).toInt() != 0;
    k.finish();
    // A source that earlier conversions took part of holds only its rest: marked processed, that
    // rest goes on whole, so it is taken as the earlier parts were, and a later delete of any of
    // them gives back to a source that still counts.
    bool nehmen = req.subtract;
    if (!nehmen && markiert && aufzeichnen) {
        run(k,
            QStringLiteral("select 1 from Bewegungen s join Bewegungen r on r.Ursprung = s.Lnummer where "
                           "s.Vorgang = ? and r.Vorgang <> ? and r.UrsprungMenge is not null limit 1"),
            {quelle, quelle});
        nehmen = k.next();
        k.finish();
    }
    run(q,
        QStringLiteral("select b.Lnummer, b.artikel, b.TM, b.lagerstelle, b.ustsatz, b.Anzahl, b.mengeist, "
                       "b.preis, b.wert, b.anzahleingabe, b.preiseingabe, b.zeilenrabattprozent1, "
                       "b.zeilenrabattprozent2, b.Artikeltext, b.Text, a.\"SummenRabattfähig1\", "
                       "a.\"SummenRabattfähig2\", %1 from Bewegungen b left join Artikel a on a.Lnummer = "
                       "b.artikel where b.Vorgang = ? and not (b.mengeist = 0 and b.Anzahl = 0 and "
                       "b.wert = 0) order by b.position, b.laufnummer")
            .arg(sourceRowColumns(QStringLiteral("b."), aufzeichnen)),
        {quelle});
    bool erstePosition = true;
    while (q.next()) {
        Belegposition *p = out.positions.appendLoaded();
        if (!p)
            throw Abort{tooManyPositions()};
        p->position = out.positions.PositionenAnzahl();
        p->sourceRow = q.value(0).toLongLong();
        p->takenFromSource = nehmen;
        p->sourceMarked = markiert;
        rowAmounts(q, *p);
        p->anzahleingabe = q.value(9).toInt();
        p->preiseingabe = q.value(10).toInt();
        p->zeilenrabattprozent1 = Currency::fromSql(q.value(11));
        p->zeilenrabattprozent2 = Currency::fromSql(q.value(12));
        p->artikeltext = q.value(13).toString();
        if (!q.isNull(14))
            p->text = q.value(14).toString();
        p->summenrabattfaehig1 = q.value(15).toInt();
        p->summenrabattfaehig2 = q.value(16).toInt();
        out.read.insert(p->sourceRow, sourceRowAt(q, 17));
        if (erstePosition && req.reference)
            p->artikeltext = DocumentConversion::insertReference(p->artikeltext, verweis);
        erstePosition = false;
    }
    if (erstePosition && markiert)
        out.withoutRows << quelle;
    return true;
}

// The value the new head gets in column `s` where the conversion sets it; nothing for a column
// that is copied or reset.
std::optional<QVariant> setValue(const QString &s, const ConvertRequest &req, const DocumentHead &neu)
{
    if (named(s, "Art"))
        return req.zielArt;
    if (named(s, "nummer"))
        return neu.nummer;
    if (named(s, "Datum1"))
        return req.today;
    if (named(s, "Lagerbewegung"))
        return neu.Lagerbewegung;
    if (named(s, DocumentStore::ReversalColumn))
        return QVariant();
    // The forms of a new document of the target kind.
    for (int i = 0; req.forms && i < 3; ++i) {
        const QString n = QString::number(i + 1);
        if (named(s, qPrintable(QStringLiteral("FormularName") + n)))
            return req.forms->names[i];
        if (named(s, qPrintable(QStringLiteral("Kopien") + n)))
            return req.forms->copies[i];
        if (named(s, qPrintable(QStringLiteral("Vorschau") + n)))
            return req.forms->printers[i];
    }
    return std::nullopt;
}

// The new head: every field of the first source but those the conversion sets, the totals and
// the down payment 0, open; its key, 0 where the first source is gone.
qint64 insertHead(const QSqlDatabase &db, const ConvertRequest &req, const QStringList &kopfSpalten,
                  const DocumentHead &neu)
{
    QStringList ziel, quelle;
    QVariantList werte;
    for (const QString &s : kopfSpalten) {
        if (named(s, "Lnummer"))
            continue;
        ziel << quoted(s);
        if (const std::optional<QVariant> wert = setValue(s, req, neu)) {
            quelle << QStringLiteral("?");
            werte << *wert;
        } else if (named(s, "Aktiv")) {
            quelle << QStringLiteral("1");
        } else if (named(s, "Nettosumme") || named(s, "ustsumme") || named(s, "Bruttosumme") || named(s, "Anzahlung") ||
                   named(s, "Mengensumme") || named(s, "mengensumme2")) {
            quelle << QStringLiteral("0");
        } else {
            quelle << quoted(s);
        }
    }
    werte << req.sources.first();
    QSqlQuery q(db);
    run(q,
        QStringLiteral("insert into \"Vorgänge\" (%1) select %2 from \"Vorgänge\" where Lnummer = ?")
            .arg(ziel.join(u','), quelle.join(u',')),
        werte);
    return q.numRowsAffected() == 1 ? q.lastInsertId().toLongLong() : 0;
}

// The conversion inside its transaction; throws Abort, DbError or CurrencyError.
DocumentStore::ConvertResult convertIn(const QSqlDatabase &db, const ConvertRequest &req, TransactionGuard &tx,
                                       const QStringList &kopfSpalten)
{
    using Outcome = DocumentStore::SaveResult::Outcome;
    DocumentStore::ConvertResult r;
    // Each source as the dialog read it: one another workstation converted or changed since is
    // not converted again.
    for (const LoadedRecord &l : req.loaded)
        l.ensureUnchanged(db);
    const std::optional<DocumentHead> erste = headOn(db, req.sources.first());
    if (!erste) {
        r.outcome = Outcome::RecordGone;
        return r;
    }
    // The number after the highest of the target's range (invoices count with their cash kind).
    DocumentError fehler;
    const double nummer = DocumentStore::nextNumber(db, req.zielArt, &fehler).nummer;
    if (fehler)
        throw Abort{fehler};
    // A new document of its kind; the rows whose source rows moved stock decide their own.
    std::optional<int> vorgabe;
    check(DocumentStore::stockMarkPreset(db, req.zielArt, &vorgabe));
    const DocumentStore::SaveRequest neu = newDocument(req, *erste, nummer, vorgabe.value_or(0));
    const bool aufzeichnen = keepsRecord(db);
    // The rows of every source after one another.
    Copied kopiert;
    kopiert.positions.beginLoad();
    for (const qint64 quelle : req.sources)
        if (!copySource(db, req, quelle, aufzeichnen, kopiert)) {
            r.outcome = Outcome::RecordGone;
            return r;
        }
    // Rows that hold nothing (lowered to 0, or gone on whole into other documents) are not
    // copied, in the order the sources show and print their rows; sources with nothing left make
    // no document.
    if (kopiert.positions.PositionenAnzahl() == 0) {
        r.outcome = Outcome::NothingLeft;
        return r;
    }
    if (DocumentStore::SaveResult geprueft = DocumentStore::checkSave(db, neu, kopiert.positions); !geprueft.ok()) {
        static_cast<DocumentStore::SaveResult &>(r) = geprueft;
        return r;
    }
    const SumTables tabellen = SumTables::read(db, &fehler);
    if (fehler)
        throw Abort{fehler};
    const qint64 schluessel = insertHead(db, req, kopfSpalten, neu.head);
    if (schluessel == 0) {
        r.outcome = Outcome::RecordGone;
        return r;
    }
    // A source without rows is marked as asked: nothing of it goes into the new document.
    for (const qint64 s : kopiert.withoutRows)
        check(Db::exec(db, QStringLiteral("update \"Vorgänge\" set Aktiv = 0 where Lnummer = ?"), {s}));
    // The rows as the save writes them, each from its source row.
    writeRows(db, {.save = neu,
                   .head = neu.head,
                   .key = schluessel,
                   .positions = kopiert.positions,
                   .zeit = Clock::now().toString(QStringLiteral("HHmmss")),
                   .tables = tabellen,
                   .stored = {},
                   .conversionSources = req.sources,
                   .known = &kopiert.read,
                   .reverses = 0});
    // The head shows what its rows hold from the start, whether or not the editor completes it.
    recomputeSource(db, schluessel, tabellen);
    RecordNotice::afterCommit(db, {RecordChange::What::Converted, req.zielArt, schluessel, req.sources});
    check(tx.commit());
    r.outcome = Outcome::Saved;
    r.lnummer = schluessel;
    r.nummer = nummer;
    return r;
}

} // namespace

namespace DocumentStore {

ConvertResult convert(const QSqlDatabase &db, const ConvertRequest &req)
{
    ConvertResult r;
    if (req.sources.isEmpty()) {
        r.fehler = DocumentErrors::noSuchRecord(QStringLiteral("Beleg"));
        return r;
    }
    try {
        const QStringList kopfSpalten = tableColumns(db, QStringLiteral("Vorgänge"));
        TransactionGuard tx(db);
        check(tx.beginError());
        return convertIn(db, req, tx, kopfSpalten);
    } catch (const Abort &a) {
        r.outcome = SaveResult::Outcome::Failed;
        r.fehler = a.fehler;
    } catch (const DbError &e) {
        r.outcome = SaveResult::Outcome::Failed;
        r.fehler = fromDb(e);
    } catch (const CurrencyError &e) {
        r.outcome = SaveResult::Outcome::Failed;
        r.fehler = DocumentErrors::overflowError(e);
    }
    return r;
}

} // namespace DocumentStore
