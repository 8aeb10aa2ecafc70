#include "lookupfamily.h"

#include "common/betrieb.h"

#include "common/datacontrol.h"
#include "common/sqlidentifier.h"
#include "common/texte.h"
#include "common/zahlen.h"
#include "formsupport.h"
#include "lookupcombo.h"

#include "platform/collationkey.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/formatierung.h"
#include "platform/globals.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

bool an(LookupFamily::Schalter s)
{
    switch (s) {
    case LookupFamily::Schalter::FilterArtikel:
        return g().FilterArtikel == 1;
    case LookupFamily::Schalter::FilterKunde:
        return g().FilterKunde == 1;
    default:
        return false;
    }
}

qint64 tagNummer(const LookupCombo &cbo)
{
    return qint64(Val(cbo.tag()));
}

QString rechts(const QVariant &nummer, int stellen)
{
    return (QString(stellen, u' ') + nummer.toString().trimmed()).right(stellen);
}

// The window's edit flags, for a family armed by them.
EditState &fensterFlags(const LookupBinding &b)
{
    if (!b.editState)
        throw FormError("Nachschlagefeld ohne die Bearbeitungsmerker des Fensters");
    return *b.editState;
}

// The window's name, the form of a message that is not the catalogues' one.
QString fensterName(const LookupBinding &b)
{
    if (!b.window)
        throw FormError("Nachschlagefeld ohne sein Fenster");
    return b.window->objectName();
}

} // namespace

void LookupFamily::liste(DataControl &d, const QString &bedingung, const QVariantList &binds,
                         const QString &reihenfolge) const
{
    if (const QSqlDatabase db = Betrieb::datenbank(); db.isOpen())
        d.setDatabase(db);
    if (langeListe) {
        // Read as the list is shown: its first rows when it drops down.
        d.setChunked(true);
        d.setCountOnDemand(true);
    }
    QStringList felder;
    for (const QString &s : spalten)
        felder << quoted(s);
    d.setRecordSource(QStringLiteral("select %1 from %2 where %3 order by %4")
                          .arg(felder.isEmpty() ? QStringLiteral("*") : felder.join(u','), quoted(tabelle), bedingung,
                               reihenfolge.isEmpty() ? ordnung : reihenfolge),
                      binds);
    d.refresh();
}

void LookupFamily::ListeNeu(const LookupBinding &b) const
{
    liste(*b.data, neuBedingung, {});
}

namespace {
// The list of `bedingung`, of which `d` holds the row of `key` alone, read whole when the combo
// first needs it.
void restSpaeter(const LookupFamily &f, DataControl &d, LookupCombo &cbo, qint64 key, const QString &bedingung,
                 const QVariantList &binds)
{
    cbo.setPendingList(key, [f, dat = QPointer<DataControl>(&d), bedingung, binds] {
        if (dat)
            f.liste(*dat, bedingung, binds);
    });
}
} // namespace

void LookupFamily::ListeNeu(const LookupBinding &b, std::optional<qint64> standard) const
{
    DataControl &d = *b.data;
    if (!langeListe || !b.combo || b.combo->dataControl() != &d) {
        ListeNeu(b);
        return;
    }
    if (standard)
        liste(d, QStringLiteral("(%1) and lnummer = ?").arg(neuBedingung), {*standard});
    else
        // The first row as the first chunk of the whole list reads it: the same statement, so
        // that rows of equal order come in the same sequence.
        liste(d, neuBedingung, {1, 0}, ordnung + QStringLiteral(" LIMIT ? OFFSET ?"));
    // Without that row the list is read at once, standing on its first row, which a save that
    // passes the field by takes, as it took it of the list read whole.
    if (d.isEmpty()) {
        liste(d, neuBedingung, {});
        return;
    }
    const qint64 zeile = standard ? *standard : d.value(0, QStringLiteral("lnummer")).toLongLong();
    restSpaeter(*this, d, *b.combo, zeile, neuBedingung, {});
}

void LookupFamily::ListeLaden(const LookupBinding &b, qint64 lnummer) const
{
    if (b.combo)
        ladenListe(*b.data, *b.combo, lnummer);
    else
        liste(*b.data, ladenBedingung, {lnummer});
}

void LookupFamily::ladenListe(DataControl &d, LookupCombo &cbo, qint64 lnummer) const
{
    if (!langeListe || cbo.dataControl() != &d) {
        liste(d, ladenBedingung, {lnummer});
        return;
    }
    // The bound values of the condition come first, then the record's key.
    QVariantList binds;
    for (qsizetype i = ladenBedingung.count(u'?'); i > 0; --i)
        binds << lnummer;
    liste(d, QStringLiteral("(%1) and lnummer = ?").arg(ladenBedingung), binds << lnummer);
    restSpaeter(*this, d, cbo, lnummer, ladenBedingung, {lnummer});
}

void LookupFamily::ListeOeffnen(const LookupBinding &b) const
{
    if (scharf == Scharf::Global)
        g().KontrolleGlobal = 1;
    else
        BearbeitungBeginnen(fensterFlags(b));
    if (oeffnenNurMitTag && b.combo->tag().trimmed().isEmpty())
        return;
    liste(*b.data, oeffnenBedingung,
          oeffnenBedingung.contains(u'?') ? QVariantList{tagNummer(*b.combo)} : QVariantList{});
}

namespace {
// Whether a row under the condition has the short name the pattern names; asked first, so that the
// list of names keeps the order its index gives where no short name was typed.
bool kuerzelVorhanden(const QString &tabelle, const QString &bedingung, const QString &spalte, const QString &muster)
{
    QSqlQuery q(Betrieb::datenbankOderFehler());
    if (const DbError e = Db::query(q,
                                    QStringLiteral("select 1 from %1 where (%2) and %3 like ? escape '\\' limit 1")
                                        .arg(quoted(tabelle), bedingung, quoted(spalte)),
                                    {muster}))
        throw e;
    return q.next();
}
} // namespace

void LookupFamily::Suchen(const LookupBinding &b) const
{
    LookupCombo *cbo = b.combo;
    cbo->dropDown();
    const QString text = cbo->text().trimmed();
    if (text.size() == 1) {
        const QChar erstes = rohtext ? cbo->text().front() : text[0];
        const bool ziffer = erstes >= u'0' && erstes <= u'9';
        cbo->setListField(ziffer || an(kuerzelSpalte) ? nummerSpalte : nameSpalte);
    }
    const QString pattern = jetMuster ? Db::jetLikePattern(text + u'*') : Db::likePrefixPattern(text);
    const QString ganz = Db::likePrefixPattern(text).chopped(1);
    if (cbo->listField().compare(nameSpalte, Qt::CaseInsensitive) == 0 && kuerzelImNamen &&
        kuerzelVorhanden(tabelle, suchenBedingung, nummerSpalte, ganz)) {
        // A text typed as a row's whole short name finds that row as well, on top, as the check
        // on leaving takes it by that name too.
        liste(*b.data,
              QStringLiteral("(%1) and (%2 like ? escape '\\' or %3 like ? escape '\\')")
                  .arg(suchenBedingung, quoted(nameSpalte), quoted(nummerSpalte)),
              {pattern, ganz, ganz},
              QStringLiteral("coalesce(%1 like ? escape '\\', 0) desc, %2")
                  .arg(quoted(nummerSpalte), suchenOrdnung.isEmpty() ? quoted(nameSpalte) : suchenOrdnung));
    } else if (cbo->listField().compare(nameSpalte, Qt::CaseInsensitive) == 0)
        liste(*b.data, QStringLiteral("(%1) and %2 like ? escape '\\'").arg(suchenBedingung, quoted(nameSpalte)),
              {pattern}, suchenOrdnung.isEmpty() ? quoted(nameSpalte) : suchenOrdnung);
    else if (zweitschluessel == Zweitschluessel::Kuerzel && an(kuerzelFilter))
        liste(*b.data, QStringLiteral("(%1) and %2 like ? escape '\\'").arg(suchenBedingung, quoted(nummerSpalte)),
              {pattern}, quoted(nummerSpalte));
}

void LookupFamily::Uebernehmen(const LookupBinding &b) const
{
    b.combo->setTag(b.combo->boundText());
    Anzeigen(tagNummer(*b.combo), b);
}

QString LookupFamily::anzeigeText(const DataControl &d, int row) const
{
    const QString name = d.value(row, nameSpalte).toString().trimmed();
    switch (anzeige) {
    case Anzeige::N3:
        return rechts(d.value(row, nummerSpalte), 3) + u' ' + name;
    case Anzeige::N4:
        return rechts(d.value(row, nummerSpalte), 4) + u' ' + name;
    case Anzeige::KN:
        return d.value(row, nummerSpalte).toString().trimmed() + u' ' + name;
    case Anzeige::N3Prozent:
    case Anzeige::N3ProzentDezimal:
        return rechts(d.value(row, nummerSpalte), 3) + u' ' +
               Format::muster(Currency::fromSql(d.value(row, QStringLiteral("Prozent"))),
                              anzeige == Anzeige::N3Prozent ? QStringLiteral("#0") : QStringLiteral("##0.00")) +
               u'%';
    }
    return name;
}

int LookupFamily::anzeigen(qint64 lnummer, DataControl &d, LookupCombo &cbo) const
{
    // Another key than the one read yet may be in the rest of the list; that one is in the whole
    // list only if it was read.
    if (cbo.listPending() && cbo.dataControl() == &d && lnummer != cbo.pendingKey())
        cbo.completeList();
    if (const int r = d.isEmpty() ? -1 : d.rowOf(QStringLiteral("lnummer"), lnummer); r >= 0) {
        d.moveTo(r);
        if (cbo.listPending() && cbo.dataControl() == &d)
            cbo.pendingRowShown();
        cbo.setTag(QString::number(lnummer));
        cbo.setText(anzeigeText(d, r));
        return 1;
    }
    return 0;
}

int LookupFamily::Anzeigen(qint64 lnummer, const LookupBinding &b) const
{
    return anzeigen(lnummer, *b.data, *b.combo);
}

namespace {
// The first primary weight of a text in the collation's order: texts whose first weights differ
// are ordered by them, whatever follows.
char32_t erstesGewicht(const QString &s)
{
    const QByteArray u = s.toUtf8();
    const QByteArray k = Db::collationKey(u.constData(), int(u.size()));
    char32_t p = 0;
    if (k.size() >= qsizetype(sizeof p))
        std::memcpy(&p, k.constData(), sizeof p);
    return p;
}

// What trimming removes, as ranges of the collation's order: every text that begins with a
// blank lies in one of `vorn` (pairs of bounds, the lower one included), and a text followed by
// blanks lies between itself and itself followed by `hinter`.
struct Leerzeichen
{
    QStringList vorn;
    QString hinter;
};

const std::optional<Leerzeichen> &leerzeichen()
{
    static const std::optional<Leerzeichen> l = []() -> std::optional<Leerzeichen> {
        Leerzeichen r;
        char32_t hoechstes = 0;
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            if (!QChar::isSpace(c))
                continue;
            const QString w{QChar(char16_t(c))};
            const char32_t p = erstesGewicht(w);
            hoechstes = std::max(hoechstes, p);
            // A text longer than the blank and beginning with it sorts after the blank alone,
            // and before any text of a greater first weight.
            QString oben;
            for (char32_t n = c + 1; n <= 0xFFFF && oben.isEmpty(); ++n)
                if (!QChar::isSurrogate(n) && erstesGewicht(QString(QChar(char16_t(n)))) > p)
                    oben = QString(QChar(char16_t(n)));
            if (oben.isEmpty())
                return std::nullopt;
            if (!r.vorn.isEmpty() && r.vorn.last() == w)
                r.vorn.last() = oben;
            else
                r.vorn << w << oben;
        }
        r.hinter = QString(QChar(char16_t(0xFFFD)));
        if (erstesGewicht(r.hinter) <= hoechstes)
            return std::nullopt;
        return r;
    }();
    return l;
}

// Whether a list's statement reads its rows from `tabelle` alone, its columns by their names.
bool ausTabelle(const QString &sql, const QString &tabelle)
{
    if (tabelle.isEmpty())
        return false;
    static const QRegularExpression fremd(QStringLiteral("\\b(join|union|as|from\\s*\\()\\b|[,(]\\s*select\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression von(QStringLiteral("\\bfrom\\s+(\"[^\"]+\"|\\w+)(\\s+(where|order)\\b|\\s*$)"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression jedesVon(QStringLiteral("\\bfrom\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = von.match(sql);
    return m.hasMatch() && (m.captured(1) == tabelle || m.captured(1) == quoted(tabelle)) && sql.count(jedesVon) == 1 &&
           !fremd.match(sql).hasMatch();
}

// The rows whose value of `feld`, as text without the blanks around it, can be `text`: those
// that hold it, and those that are stored as no text at all. In the collation's order these are
// a few ranges, which an index on the field serves: the text followed by nothing or by blanks,
// the texts that begin with a blank, the numbers (before all texts) and the blobs (after them).
DataControl::Candidates textKandidaten(const DataControl &d, const QString &tabelle, const QString &feld, const QString &text)
{
    if (text.isEmpty())
        return {QStringLiteral("1"), {}, {}, {}};
    const std::optional<Leerzeichen> &l = leerzeichen();
    if (!l)
        return {QStringLiteral("instr(CAST(%1 AS TEXT), ?) > 0 OR typeof(%1) NOT IN ('text', 'null')").arg(quoted(feld)),
                {text},
                {},
                {}};
    // The statements depend on the table and the field alone: they are built once, and stay the
    // same text, which the connection keeps prepared; only the text looked for is bound anew.
    struct Gebaut
    {
        QString condition, precheck, nurText, sonder;
        // The same rows of a list read from the table alone, by their keys: asked through the
        // index on the field, not row by row of the list.
        QString nachSchluessel;
        // Whether the table holds rows that are no text or begin with a blank, as it stood then.
        Db::ChangeStamp stand;
        bool sonderzeilen = true;
    };
    static QHash<std::pair<QString, QString>, Gebaut> gebaut;
    auto g = gebaut.find({tabelle, feld});
    if (g == gebaut.end()) {
        const QString wert = QStringLiteral("%1 COLLATE \"%2\"").arg(quoted(feld), QLatin1String(Db::Collation));
        const QString bereich = QStringLiteral("(%1 >= ? AND %1 < ?)").arg(wert);
        QStringList sonder{QStringLiteral("%1 < ''").arg(wert), QStringLiteral("%1 >= x''").arg(wert)};
        for (qsizetype i = 0; i + 1 < l->vorn.size(); i += 2)
            sonder << bereich;
        const QString bedingung = bereich + QStringLiteral(" OR ") + sonder.join(QStringLiteral(" OR "));
        const QString aus = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(quoted(tabelle));
        g = gebaut.insert({tabelle, feld},
                          {bedingung, aus.arg(bedingung), aus.arg(bereich), aus.arg(sonder.join(QStringLiteral(" OR "))),
                           QStringLiteral("lnummer IN (SELECT lnummer FROM %1 WHERE %2)").arg(quoted(tabelle), bedingung),
                           {}});
    }
    static const QVariantList vorn(l->vorn.cbegin(), l->vorn.cend());
    const QVariantList nurText{text, text + l->hinter};
    const QVariantList werte = nurText + vorn;
    DataControl::Candidates k{g->condition, werte, {}, {}};
    // A list's own condition leads the search of its rows, one by one; mostly no row of the whole
    // table is a candidate, which its index on the field shows at once.
    static QString quelle, quelleTabelle;
    static bool ausIhr = false;
    if (d.recordSource() != quelle || tabelle != quelleTabelle) {
        quelle = d.recordSource();
        quelleTabelle = tabelle;
        ausIhr = ausTabelle(quelle, tabelle);
    }
    if (!ausIhr)
        return k;
    k.condition = g->nachSchluessel;
    // Rows that are no text or begin with a blank are rare: whether there are any is asked again
    // only when rows changed, and without them the text's own range is all there is to ask.
    if (const Db::ChangeStamp jetzt = Db::changeStamp(d.database()); jetzt != g->stand) {
        bool ja = false;
        if (const DbError e = Db::rowExistsKept(d.database(), g->sonder, vorn, &ja))
            throw e;
        g->stand = jetzt;
        g->sonderzeilen = ja;
    }
    k.precheck = g->sonderzeilen ? g->precheck : g->nurText;
    k.precheckBinds = g->sonderzeilen ? werte : nurText;
    return k;
}


// Whether a value, as text without the blanks around it, is `t`. A text is compared where it
// stands: a check goes through every row read of a list.
bool getrimmtGleich(const QVariant &v, const QString &t)
{
    if (v.typeId() == QMetaType::QString)
        return QStringView(*static_cast<const QString *>(v.constData())).trimmed() == t;
    return v.toString().trimmed() == t;
}
} // namespace

int LookupFamily::aufloesen(const DataControl &d, const QString &roh) const
{
    const QString text = roh.trimmed();
    const auto gleicherText = [&](const QString &feld, const QString &t) {
        const int spalte = d.fieldIndex(feld);
        return d.firstRow([&] { return textKandidaten(d, tabelle, feld, t); },
                          [&](int r) { return getrimmtGleich(spalte >= 0 ? d.value(r, spalte) : d.value(r, feld), t); });
    };
    if (const int r = gleicherText(nameSpalte, text); r >= 0)
        return r;
    const QString zweit = rohtext ? roh : text;
    const QString kuerzel = zweit.contains(u' ') ? zweit.section(u' ', 0, 0).trimmed() : zweit.trimmed();
    switch (zweitschluessel) {
    case Zweitschluessel::Kuerzel:
        return gleicherText(nummerSpalte, kuerzel);
    case Zweitschluessel::Nummer3:
    case Zweitschluessel::Nummer3Gerundet:
    case Zweitschluessel::Nummer3Ganzzahl:
    case Zweitschluessel::Nummer4: {
        const int stellen = zweitschluessel == Zweitschluessel::Nummer4 ? 4 : 3;
        double wert = Val((zweit + QStringLiteral("    ")).left(stellen));
        if (zweitschluessel != Zweitschluessel::Nummer3 && zweitschluessel != Zweitschluessel::Nummer4)
            wert = std::nearbyint(wert);
        if (zweitschluessel == Zweitschluessel::Nummer3Ganzzahl && (wert < -32768 || wert > 32767))
            return -1;
        return d.firstRow(QStringLiteral("%1 = ? OR typeof(%1) NOT IN ('integer', 'real', 'null')").arg(quoted(nummerSpalte)),
                          {wert}, [&](int r) {
                              const QVariant nummer = d.value(r, nummerSpalte);
                              return !nummer.isNull() && nummer.toDouble() == wert;
                          });
    }
    }
    return -1;
}

int LookupFamily::Pruefen(const LookupBinding &b) const
{
    const bool global = scharf == Scharf::Global;
    int &kontrolle = global ? g().KontrolleGlobal : fensterFlags(b).Kontrolle;
    int &fehler = global ? g().FehlerGlobal : fensterFlags(b).Fehler;
    if (kontrolle != 1) {
        if (scharf != Scharf::FensterUnveraendert)
            kontrolle = 1;
        return 1;
    }
    fehler = 0;
    LookupCombo *cbo = b.combo;
    DataControl &d = *b.data;
    // The text is resolved against the whole list, as a user who chose from it saw it.
    if (cbo->dataControl() == &d)
        cbo->completeList();
    const QString text = cbo->text().trimmed();
    const int row = (text.isEmpty() && leerFehler) ? -1 : aufloesen(d, rohtext ? cbo->text() : text);
    if (row >= 0) {
        anzeigen(d.value(row, QStringLiteral("lnummer")).toLongLong(), d, *cbo);
        if (scharf != Scharf::FensterUnveraendert)
            kontrolle = 1;
        return 1;
    }
    if (b.stillEinmal && *b.stillEinmal == 1) {
        *b.stillEinmal = 0;
        fehler = 0;
        return 1;
    }
    fehler = 1;
    if (b.tab)
        b.tab->setCurrentIndex(b.seite);
    if (scharf == Scharf::Global || scharf == Scharf::FensterLoeschen)
        kontrolle = 0;
    QStringList zeilen = meldungFest;
    if (zeilen.isEmpty()) {
        const QString form = meldungStamm ? QStringLiteral("stamm") : fensterName(b);
        zeilen = QStringList{textlesen(form, meldungElement, {}, QStringLiteral("fehler1")),
                             textlesen(form, meldungElement, {}, QStringLiteral("fehler2"))};
    }
    dialogs().message(zeilen.join(QStringLiteral("\n\n")), MeldungTitel(1), Dialogs::Icon::Critical);
    cbo->setFocus(Qt::OtherFocusReason);
    return 0;
}

namespace Families {

namespace {
using F = LookupFamily;
} // namespace

LookupFamily nummernFamilie(const QString &tabelle, const QString &element)
{
    F f;
    f.tabelle = tabelle;
    f.nummerSpalte = QStringLiteral("Nummer");
    f.nameSpalte = QStringLiteral("Bezeichnung");
    f.ordnung = QStringLiteral("Nummer");
    f.neuBedingung = QStringLiteral("aktiv = -1 or aktiv > 0");
    f.ladenBedingung = QStringLiteral("aktiv <> 0 or lnummer = ?");
    f.oeffnenBedingung = QStringLiteral("aktiv <> 0 or lnummer = ?");
    f.suchenBedingung = QStringLiteral("aktiv <> 0");
    f.anzeige = F::Anzeige::N3;
    f.zweitschluessel = F::Zweitschluessel::Nummer3;
    f.meldungElement = element;
    return f;
}

namespace {

F adressFamilie(const QString &bedingung)
{
    F f;
    f.tabelle = QStringLiteral("Kunden");
    f.nummerSpalte = QStringLiteral("Kürzel");
    f.nameSpalte = QStringLiteral("Namenszeile");
    f.ordnung = QStringLiteral("Kürzel");
    f.neuBedingung = bedingung;
    f.ladenBedingung = QStringLiteral("(%1) or lnummer = ?").arg(bedingung);
    f.oeffnenBedingung = f.ladenBedingung;
    f.suchenBedingung = bedingung;
    f.anzeige = F::Anzeige::KN;
    f.zweitschluessel = F::Zweitschluessel::Kuerzel;
    f.scharf = F::Scharf::FensterHalten;
    f.kuerzelSpalte = F::Schalter::FilterKunde;
    f.kuerzelFilter = F::Schalter::FilterKunde;
    f.meldungStamm = true;
    f.meldungElement = QStringLiteral("cboKunde");
    return f;
}

const QString Mitarbeiter = QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungMitarbeiter = 1)");
} // namespace

const LookupFamily &Artikel(int rolle)
{
    static const F k0 = [] {
        F f;
        f.tabelle = QStringLiteral("Artikel");
        f.nummerSpalte = QStringLiteral("Kürzel");
        f.nameSpalte = QStringLiteral("Bezeichnung");
        f.ordnung = QStringLiteral("Kürzel");
        f.neuBedingung = QStringLiteral("aktiv <> 0");
        f.ladenBedingung = QStringLiteral("aktiv <> 0 or lnummer = ?");
        f.oeffnenBedingung = QStringLiteral("aktiv = -1 or aktiv = 1 or lnummer = ?");
        f.suchenBedingung = QStringLiteral("aktiv = -1 or aktiv = 1");
        f.anzeige = F::Anzeige::KN;
        f.zweitschluessel = F::Zweitschluessel::Kuerzel;
        f.scharf = F::Scharf::Global;
        f.kuerzelSpalte = F::Schalter::FilterArtikel;
        f.kuerzelFilter = F::Schalter::FilterArtikel;
        f.meldungElement = QStringLiteral("cboArtikel");
        return f;
    }();
    static const F k1 = [] {
        F f = k0;
        const QString vertrag = QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungVertrag = 1)");
        f.nameSpalte = QStringLiteral("bezeichnungvertrag");
        f.neuBedingung = vertrag;
        f.ladenBedingung = QStringLiteral("(%1) or lnummer = ?").arg(vertrag);
        f.oeffnenBedingung = QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungVertrag <> 0) or lnummer = ?");
        f.suchenBedingung = vertrag;
        return f;
    }();
    return rolle == 1 ? k1 : k0;
}

const LookupFamily &Kunde(int rolle)
{
    static const F r0 = adressFamilie(QStringLiteral("aktiv <> 0"));
    static const F r2 =
        adressFamilie(QStringLiteral("aktiv = -1 or (aktiv = 1 and (ZuordnungKunde = 1 or ZuordnungLieferant = 1))"));
    // The employees: entering and typing offer employees only, but the lists for a new or a
    // loaded record hold every active address.
    return rolle == 1 ? KundeStamm() : rolle == 2 ? r2 : r0;
}

const LookupFamily &KundeStamm()
{
    static const F f = [] {
        F f = adressFamilie(Mitarbeiter);
        f.neuBedingung = QStringLiteral("aktiv = -1 or aktiv > 0");
        f.ladenBedingung = QStringLiteral("aktiv <> 0 or lnummer = ?");
        return f;
    }();
    return f;
}

const LookupFamily &Lieferant()
{
    static const F f = [] {
        F f = adressFamilie(QStringLiteral("aktiv = -1 or (aktiv > 0 and ZuordnungLieferant = 1)"));
        f.oeffnenBedingung = QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungLieferant = 1) or lnummer = ?");
        f.suchenBedingung = QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungLieferant = 1)");
        f.scharf = F::Scharf::Global;
        f.kuerzelSpalte = F::Schalter::Aus;
        f.kuerzelFilter = F::Schalter::FilterKunde;
        f.meldungStamm = false;
        f.meldungElement = QStringLiteral("cboLieferant");
        return f;
    }();
    return f;
}

const LookupFamily &Einheit()
{
    static const F f = [] {
        F f = nummernFamilie(QStringLiteral("Einheiten"), QStringLiteral("cboEinheit"));
        f.scharf = F::Scharf::FensterLoeschen;
        f.meldungStamm = true;
        return f;
    }();
    return f;
}

const LookupFamily &EinheitVorgang()
{
    static const F f = [] {
        F f = Einheit();
        f.scharf = F::Scharf::Global;
        return f;
    }();
    return f;
}

const LookupFamily &Lagerstelle()
{
    static const F f = [] {
        F f = nummernFamilie(QStringLiteral("Lagerstellen"), QStringLiteral("cbolagerstelle"));
        f.ladenBedingung = QStringLiteral("aktiv = -1 or aktiv > 0 or lnummer = ?");
        f.zweitschluessel = F::Zweitschluessel::Nummer3Gerundet;
        f.leerFehler = false;
        return f;
    }();
    return f;
}

const LookupFamily &Analyse()
{
    static const F f = [] {
        F f = nummernFamilie(QStringLiteral("Analyse"), QStringLiteral("cboAnalyse"));
        f.scharf = F::Scharf::FensterUnveraendert;
        f.meldungStamm = true;
        return f;
    }();
    return f;
}

const LookupFamily &AnalyseVorgang()
{
    static const F f = [] {
        F f = Analyse();
        f.scharf = F::Scharf::Global;
        f.meldungStamm = false;
        f.leerFehler = false;
        return f;
    }();
    return f;
}

const LookupFamily &Arbeitsbereich()
{
    static const F f = [] {
        F f = nummernFamilie(QStringLiteral("Arbeitsbereiche"), QStringLiteral("cboArbeitsbereich"));
        f.scharf = F::Scharf::FensterUnveraendert;
        f.meldungStamm = true;
        return f;
    }();
    return f;
}

const LookupFamily &ArbeitsbereichVorgang()
{
    static const F f = [] {
        F f = Arbeitsbereich();
        f.scharf = F::Scharf::Global;
        f.meldungStamm = false;
        f.leerFehler = false;
        return f;
    }();
    return f;
}

const LookupFamily &Fahrzeug()
{
    static const F f = [] {
        F f = nummernFamilie(QStringLiteral("Fahrzeuge"), QStringLiteral("cboFahrzeug"));
        f.scharf = F::Scharf::FensterUnveraendert;
        f.meldungStamm = true;
        return f;
    }();
    return f;
}

const LookupFamily &Katastralgemeinde()
{
    static const F f = [] {
        F f = nummernFamilie(QStringLiteral("Katastralgemeinde"), QStringLiteral("cboKg"));
        f.neuBedingung = QStringLiteral("aktiv <> 0");
        f.scharf = F::Scharf::FensterUnveraendert;
        f.meldungStamm = true;
        return f;
    }();
    return f;
}

const LookupFamily &KostenstelleMatrix()
{
    static const F f = [] {
        F f = nummernFamilie(QStringLiteral("Kostenstellen"), {});
        f.neuBedingung = QStringLiteral("aktiv <> 0");
        f.zweitschluessel = F::Zweitschluessel::Nummer3Gerundet;
        f.scharf = F::Scharf::FensterLoeschen;
        f.rohtext = true;
        return f;
    }();
    return f;
}

const LookupFamily &SteuersatzMatrix()
{
    static const F f = [] {
        F f = KostenstelleMatrix();
        f.tabelle = QStringLiteral("Steuersätze");
        f.anzeige = F::Anzeige::N3Prozent;
        return f;
    }();
    return f;
}

const LookupFamily &Steuersatz()
{
    static const F f = [] {
        F f = nummernFamilie(QStringLiteral("Steuersätze"), QStringLiteral("cboustsatz"));
        f.neuBedingung = QStringLiteral("aktiv = 1");
        f.ladenBedingung = QStringLiteral("aktiv = 1 or lnummer = ?");
        f.oeffnenBedingung = QStringLiteral("aktiv = 1 or lnummer = ?");
        f.suchenBedingung = QStringLiteral("aktiv = 1");
        f.anzeige = F::Anzeige::N3ProzentDezimal;
        f.zweitschluessel = F::Zweitschluessel::Nummer3Gerundet;
        f.leerFehler = false;
        return f;
    }();
    return f;
}

namespace Artikelfenster {

namespace {
F katalog(const QString &tabelle, const QString &element)
{
    F f = nummernFamilie(tabelle, element);
    f.spalten = {QStringLiteral("lnummer"), f.nummerSpalte, f.nameSpalte, QStringLiteral("aktiv")};
    f.neuBedingung = QStringLiteral("aktiv <> 0");
    f.zweitschluessel = F::Zweitschluessel::Nummer3Gerundet;
    f.scharf = F::Scharf::FensterLoeschen;
    return f;
}
} // namespace

const LookupFamily &Artikelgruppe()
{
    static const F f = katalog(QStringLiteral("Artikelgruppen"), QStringLiteral("cboartikelgruppe"));
    return f;
}

const LookupFamily &Einheit()
{
    static const F f = katalog(QStringLiteral("Einheiten"), QStringLiteral("cboeinheit"));
    return f;
}

const LookupFamily &Gebinde()
{
    static const F f = katalog(QStringLiteral("Gebinde"), QStringLiteral("cbogebinde"));
    return f;
}

const LookupFamily &Lagerstelle()
{
    static const F f = katalog(QStringLiteral("Lagerstellen"), QStringLiteral("cbolagerstelle"));
    return f;
}

const LookupFamily &Standort()
{
    static const F f = katalog(QStringLiteral("Standorte"), QStringLiteral("cbostandort"));
    return f;
}

const LookupFamily &Lieferant()
{
    static const F f = [] {
        F f = adressFamilie(QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungLieferant = 1)"));
        f.spalten = {QStringLiteral("lnummer"), f.nummerSpalte, f.nameSpalte, QStringLiteral("aktiv"),
                     QStringLiteral("ZuordnungLieferant")};
        f.scharf = F::Scharf::FensterLoeschen;
        f.kuerzelSpalte = F::Schalter::Aus;
        f.kuerzelFilter = F::Schalter::Aus;
        f.meldungStamm = false;
        f.meldungElement = QStringLiteral("cbolieferant");
        f.langeListe = true;
        return f;
    }();
    return f;
}

} // namespace Artikelfenster

const LookupFamily &KundenKatalog(const QString &tabelle)
{
    static const QHash<QString, F> familien = [] {
        QHash<QString, F> h;
        const QList<QPair<const char *, const char *>> tabellen{
            {"Staaten", "cbokundenstaat"},
            {"Länder", "cbokundenland"},
            {"Bezirke", "cbokundenbezirk"},
            {"Kundengruppen", "cbokundenkundengruppe"},
            {"Steuergruppen", "cbokundensteuergruppe"},
            {"Preislisten", "cbokundenpreisliste"},
            {"Zahlungsziele", "cbokundenzahlungsziel"},
            {"Bankverbindungen", "cbokundenbankverbindung"},
            {"Touren", "cbokundentour"},
            {"Standorte", "cbokundenstandort"},
            {"Kostenstellen", "cbokundenkostenstelle"},
        };
        for (const auto &[t, element] : tabellen) {
            F f = nummernFamilie(QString::fromUtf8(t), QString::fromUtf8(element));
            f.spalten = {QStringLiteral("lnummer"), f.nummerSpalte, f.nameSpalte, QStringLiteral("aktiv")};
            f.zweitschluessel = F::Zweitschluessel::Nummer3Gerundet;
            f.scharf = F::Scharf::FensterLoeschen;
            f.rohtext = true;
            h.insert(f.tabelle, f);
        }
        return h;
    }();
    const auto it = familien.constFind(tabelle);
    if (it == familien.constEnd())
        throw FormError(QStringLiteral("Kein Nachschlagefeld des Adressfensters für '%1'").arg(tabelle).toStdString());
    return *it;
}

const LookupFamily &KundenMitarbeiter()
{
    static const F f = [] {
        F f = adressFamilie(Mitarbeiter);
        f.spalten = {QStringLiteral("lnummer"), f.nummerSpalte, f.nameSpalte, QStringLiteral("aktiv"),
                     QStringLiteral("ZuordnungMitarbeiter")};
        f.suchenOrdnung = quoted(f.nummerSpalte);
        f.scharf = F::Scharf::FensterLoeschen;
        f.kuerzelSpalte = F::Schalter::Aus;
        f.kuerzelFilter = F::Schalter::Aus;
        f.meldungStamm = false;
        f.meldungElement = QStringLiteral("cbokundenmitarbeiter");
        f.rohtext = true;
        f.langeListe = true;
        return f;
    }();
    return f;
}

} // namespace Families

namespace Auswahl {

QString tabelle(int tabellenNr, const QString &name)
{
    if (tabellenNr == 7 || tabellenNr == 8)
        return QStringLiteral("Schläge");
    if (tabellenNr == 9)
        for (const char *erlaubt : {"Schläge", "Zuordnungen", "Fahrzeuge"})
            if (name.trimmed().compare(QString::fromUtf8(erlaubt), Qt::CaseInsensitive) == 0)
                return QString::fromUtf8(erlaubt);
    throw DbError::make(DbError::Kind::Other, 0, QStringLiteral("Unbekannte Auswahltabelle '%1'").arg(name));
}

namespace {
LookupFamily familie(const QString &t)
{
    LookupFamily f = Families::nummernFamilie(t, {});
    f.zweitschluessel = LookupFamily::Zweitschluessel::Nummer4;
    f.anzeige = LookupFamily::Anzeige::N4;
    return f;
}
} // namespace

void AuswahlListeOeffnen(DataControl &dat, int tabellenNr, LookupCombo &cbo, const QString &name)
{
    familie(tabelle(tabellenNr, name))
        .liste(dat, QStringLiteral("aktiv <> 0 or lnummer = ?"), {tagNummer(cbo)}, QStringLiteral("nummer"));
}

void AuswahlSuchen(DataControl &dat, int tabellenNr, LookupCombo &cbo, const QString &name)
{
    cbo.dropDown();
    const QString text = cbo.text().trimmed();
    if (text.size() == 1)
        cbo.setListField(text[0] >= u'0' && text[0] <= u'9' ? QStringLiteral("Nummer") : QStringLiteral("Bezeichnung"));
    if (cbo.listField().compare(QLatin1String("Bezeichnung"), Qt::CaseInsensitive) == 0)
        familie(tabelle(tabellenNr, name))
            .liste(dat, QStringLiteral("aktiv <> 0 and bezeichnung like ? escape '\\'"), {Db::likePrefixPattern(text)},
                   QStringLiteral("nummer"));
}

void AuswahlUebernehmen(DataControl &dat, LookupCombo &cbo)
{
    cbo.setTag(cbo.boundText());
    AuswahlAnzeigen(tagNummer(cbo), dat, cbo, 0);
}

int AuswahlAnzeigen(qint64 schluessel, DataControl &dat, LookupCombo &cbo, int modus)
{
    if (dat.isEmpty())
        return 0;
    LookupFamily f = familie({});
    if (modus == 5 || modus == 6) {
        f.anzeige = LookupFamily::Anzeige::KN;
        f.nummerSpalte = QStringLiteral("Kürzel");
        f.nameSpalte = modus == 5 ? QStringLiteral("Bezeichnung") : QStringLiteral("Namenszeile");
    }
    if (f.anzeigen(schluessel, dat, cbo))
        return 1;
    // A key that names no listed row shows the built-in row, never some arbitrary one.
    for (int r = 0; r < dat.recordCount(); ++r)
        if (dat.value(r, QStringLiteral("aktiv")).toInt() == -1)
            return familie({}).anzeigen(dat.value(r, QStringLiteral("lnummer")).toLongLong(), dat, cbo);
    return 0;
}

int AuswahlPruefen(QWidget *frm, DataControl &dat, int kontrolle, LookupCombo &cbo)
{
    if (kontrolle != 1)
        return 1;
    const LookupFamily f = familie({});
    const QString text = cbo.text().trimmed();
    const int row = text.isEmpty() ? -1 : f.aufloesen(dat, text);
    if (row >= 0) {
        f.anzeigen(dat.value(row, QStringLiteral("lnummer")).toLongLong(), dat, cbo);
        return 1;
    }
    FeldFehlerMelden(frm, &cbo);
    cbo.setFocus(Qt::OtherFocusReason);
    return 0;
}

} // namespace Auswahl
