#include "lookupfamily.h"

#include "common/plantdb.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/sqlidentifier.h"
#include "common/texte.h"
#include "formsupport.h"
#include "lookupcombo.h"

#include "platform/collationkey.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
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

bool an(LookupFamily::Switches s)
{
    switch (s) {
    case LookupFamily::Switches::FilterArtikel:
        return g().FilterArtikel == 1;
    case LookupFamily::Switches::FilterKunde:
        return g().FilterKunde == 1;
    default:
        return false;
    }
}

qint64 comboKey(const LookupCombo &cbo)
{
    return qint64(Val(cbo.tag()));
}

QString rightAligned(const QVariant &nummer, int stellen)
{
    return (QString(stellen, u' ') + nummer.toString().trimmed()).right(stellen);
}

// The window's edit flags, for a family armed by them.
EditState &windowEditState(const LookupBinding &b)
{
    if (!b.editState)
        throw FormError("Nachschlagefeld ohne die Bearbeitungsmerker des Fensters");
    return *b.editState;
}

// The window's name, the form of a message that is not the catalogues' one.
QString messageWindowName(const LookupBinding &b)
{
    if (!b.window)
        throw FormError("Nachschlagefeld ohne sein Fenster");
    return b.window->objectName();
}

} // namespace

void LookupFamily::fillList(DataControl &d, const RecordSource &source) const
{
    if (const QSqlDatabase db = PlantDb::plantDatabase(); db.isOpen())
        d.setDatabase(db);
    if (longList) {
        // Read as the list is shown: its first rows when it drops down.
        d.setChunked(true);
        d.setCountOnDemand(true);
    }
    d.setRecordSource(source);
    d.refresh();
}

void LookupFamily::fillList(DataControl &d, const QString &bedingung, const QVariantList &binds,
                            const QString &orderColumn) const
{
    fillList(d, listSource(bedingung, binds, orderColumn));
}

RecordSource LookupFamily::listSource(const QString &bedingung, const QVariantList &binds,
                                      const QString &orderColumn) const
{
    RecordSource out;
    QStringList felder;
    for (const QString &s : gridColumns)
        felder << quoted(s);
    if (!felder.isEmpty())
        out.columns = felder.join(u',');
    out.from = quoted(tabelle);
    out.filter = bedingung;
    out.binds = binds;
    out.order = {{orderColumn.isEmpty() ? sortOrder : orderColumn}};
    return out;
}

void LookupFamily::NewList(const LookupBinding &b) const
{
    fillList(*b.data, neuBedingung, {});
}

namespace {
// The list of `bedingung`, of which `d` holds the row of `key` alone, read whole when the combo
// first needs it.
void loadRestLater(const LookupFamily &f, DataControl &d, LookupCombo &cbo, qint64 key, const QString &bedingung,
                   const QVariantList &binds)
{
    cbo.setPendingList(
        key,
        [f, dat = QPointer<DataControl>(&d), bedingung, binds] {
            if (dat)
                f.fillList(*dat, bedingung, binds);
        },
        f.listSource(bedingung, binds).unordered(), binds);
}
} // namespace

void LookupFamily::NewList(const LookupBinding &b, std::optional<qint64> standard) const
{
    DataControl &d = *b.data;
    if (!longList || !b.combo || b.combo->dataControl() != &d) {
        NewList(b);
        return;
    }
    if (standard)
        fillList(d, QStringLiteral("(%1) and lnummer = ?").arg(neuBedingung), {*standard});
    else {
        // The first row as the first chunk of the whole list reads it: the same statement, so
        // that rows of equal order come in the same sequence.
        RecordSource erste = listSource(neuBedingung, {});
        erste.limit = 1;
        fillList(d, erste);
    }
    // Without that row the list is read at once, standing on its first row, which a save that
    // passes the field by takes, as it took it of the list read whole.
    if (d.isEmpty()) {
        fillList(d, neuBedingung, {});
        return;
    }
    const qint64 zeile = standard ? *standard : d.value(0, QStringLiteral("lnummer")).toLongLong();
    loadRestLater(*this, d, *b.combo, zeile, neuBedingung, {});
}

void LookupFamily::LoadList(const LookupBinding &b, qint64 lnummer) const
{
    if (b.combo)
        loadRecordList(*b.data, *b.combo, lnummer);
    else
        fillList(*b.data, ladenBedingung, {lnummer});
}

void LookupFamily::loadRecordList(DataControl &d, LookupCombo &cbo, qint64 lnummer) const
{
    if (!longList || cbo.dataControl() != &d) {
        fillList(d, ladenBedingung, {lnummer});
        return;
    }
    // The bound values of the condition come first, then the record's key.
    QVariantList binds;
    for (qsizetype i = ladenBedingung.count(u'?'); i > 0; --i)
        binds << lnummer;
    fillList(d, QStringLiteral("(%1) and lnummer = ?").arg(ladenBedingung), binds << lnummer);
    loadRestLater(*this, d, cbo, lnummer, ladenBedingung, {lnummer});
}

void LookupFamily::OpenList(const LookupBinding &b) const
{
    if (armed == Armed::Global)
        g().KontrolleGlobal = 1;
    else
        BearbeitungBeginnen(windowEditState(b));
    if (openOnlyWithTag && b.combo->tag().trimmed().isEmpty())
        return;
    fillList(*b.data, oeffnenBedingung,
             oeffnenBedingung.contains(u'?') ? QVariantList{comboKey(*b.combo)} : QVariantList{});
}

namespace {
// Whether a row under the condition has the short name `text` (its pattern `muster`); asked first,
// so that the list of names keeps the order its index gives where no short name was typed. A short
// name the pattern takes is equal to the text in the column's collation, so the column's index
// finds it without reading the table.
bool shortNameExists(const QString &tabelle, const QString &bedingung, const QString &spalte, const QString &text,
                     const QString &muster)
{
    QSqlQuery q(PlantDb::databaseOrError());
    if (const DbError e = Db::query(q,
                                    QStringLiteral("select 1 from %1 where (%2) and %3 = ? and %3 like ? escape '\\' "
                                                   "limit 1")
                                        .arg(quoted(tabelle), bedingung, quoted(spalte)),
                                    {text, muster}))
        throw e;
    return q.next();
}
} // namespace

void LookupFamily::Search(const LookupBinding &b) const
{
    LookupCombo *cbo = b.combo;
    cbo->dropDown();
    const QString text = cbo->text().trimmed();
    if (text.size() == 1) {
        const QChar erstes = rawTextMode ? cbo->text().front() : text[0];
        const bool ziffer = erstes >= u'0' && erstes <= u'9';
        cbo->setListField(ziffer || an(codeColumn) ? numberColumnName : nameColumnName);
    }
    const QString pattern = jetMuster ? Db::jetLikePattern(text + u'*') : Db::likePrefixPattern(text);
    const QString whole = Db::likePrefixPattern(text).chopped(1);
    if (cbo->listField().compare(nameColumnName, Qt::CaseInsensitive) == 0 && codeInName &&
        shortNameExists(tabelle, suchenBedingung, numberColumnName, text, whole)) {
        // A text typed as a row's whole short name finds that row as well, on top, as the check
        // on leaving takes it by that name too.
        RecordSource liste =
            listSource(QStringLiteral("(%1) and (%2 like ? escape '\\' or %3 like ? escape '\\')")
                           .arg(suchenBedingung, quoted(nameColumnName), quoted(numberColumnName)),
                       {pattern, whole}, searchOrder.isEmpty() ? nameColumnName : searchOrder);
        liste.order.prepend(RecordSource::OrderTerm::byExpression(
            QStringLiteral("coalesce(%1 like ? escape '\\', 0)").arg(quoted(numberColumnName)), true, {whole}));
        fillList(*b.data, liste);
    } else if (cbo->listField().compare(nameColumnName, Qt::CaseInsensitive) == 0)
        fillList(*b.data, QStringLiteral("(%1) and %2 like ? escape '\\'").arg(suchenBedingung, quoted(nameColumnName)),
                 {pattern}, searchOrder.isEmpty() ? nameColumnName : searchOrder);
    else if (secondKey == SecondKey::Kuerzel && an(codeFilter))
        fillList(*b.data,
                 QStringLiteral("(%1) and %2 like ? escape '\\'").arg(suchenBedingung, quoted(numberColumnName)),
                 {pattern}, numberColumnName);
}

void LookupFamily::Take(const LookupBinding &b) const
{
    b.combo->setTag(b.combo->boundText());
    Anzeigen(comboKey(*b.combo), b);
}

QString LookupFamily::displayText(const DataControl &d, int row) const
{
    const QString name = d.value(row, nameColumnName).toString().trimmed();
    switch (anzeige) {
    case Anzeige::N3:
        return rightAligned(d.value(row, numberColumnName), 3) + u' ' + name;
    case Anzeige::N4:
        return rightAligned(d.value(row, numberColumnName), 4) + u' ' + name;
    case Anzeige::KN:
        return d.value(row, numberColumnName).toString().trimmed() + u' ' + name;
    case Anzeige::N3Percent:
    case Anzeige::N3PercentDecimal:
        return rightAligned(d.value(row, numberColumnName), 3) + u' ' +
               Format::muster(Currency::fromSql(d.value(row, QStringLiteral("Prozent"))),
                              anzeige == Anzeige::N3Percent ? QStringLiteral("#0") : QStringLiteral("##0.00")) +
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
        cbo.setText(displayText(d, r));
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
char32_t primaryWeight(const QString &s)
{
    const QByteArray u = s.toUtf8();
    const QByteArray k = Db::collationKey(u.constData(), int(u.size()));
    char32_t p = 0;
    if (k.size() >= qsizetype(sizeof p))
        std::memcpy(&p, k.constData(), sizeof p);
    return p;
}

// What trimming removes, as ranges of the collation's order: every text that begins with a
// blank lies in one of `leading` (pairs of bounds, the lower one included), and a text followed by
// blanks lies between itself and itself followed by `trailing`.
struct BlankRanges
{
    QStringList leading;
    QString trailing;
};

const std::optional<BlankRanges> &blankRanges()
{
    static const std::optional<BlankRanges> l = []() -> std::optional<BlankRanges> {
        BlankRanges r;
        char32_t hoechstes = 0;
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            if (!QChar::isSpace(c))
                continue;
            const QString w{QChar(char16_t(c))};
            const char32_t p = primaryWeight(w);
            hoechstes = std::max(hoechstes, p);
            // A text longer than the blank and beginning with it sorts after the blank alone,
            // and before any text of a greater first weight.
            QString oben;
            for (char32_t n = c + 1; n <= 0xFFFF && oben.isEmpty(); ++n)
                if (!QChar::isSurrogate(n) && primaryWeight(QString(QChar(char16_t(n)))) > p)
                    oben = QString(QChar(char16_t(n)));
            if (oben.isEmpty())
                return std::nullopt;
            if (!r.leading.isEmpty() && r.leading.last() == w)
                r.leading.last() = oben;
            else
                r.leading << w << oben;
        }
        r.trailing = QString(QChar(char16_t(0xFFFD)));
        if (primaryWeight(r.trailing) <= hoechstes)
            return std::nullopt;
        return r;
    }();
    return l;
}

// Whether a list's statement reads its rows from `tabelle` alone, its columns by their names.
bool readsTableAlone(const QString &sql, const QString &tabelle)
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
DataControl::Candidates textCandidates(const QSqlDatabase &db, const QString &quelle, const QString &tabelle,
                                       const QString &feld, const QString &text)
{
    if (text.isEmpty())
        return {QStringLiteral("1"), {}, {}, {}};
    const std::optional<BlankRanges> &l = blankRanges();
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
        for (qsizetype i = 0; i + 1 < l->leading.size(); i += 2)
            sonder << bereich;
        const QString bedingung = bereich + QStringLiteral(" OR ") + sonder.join(QStringLiteral(" OR "));
        const QString aus = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(quoted(tabelle));
        g = gebaut.insert({tabelle, feld},
                          {bedingung, aus.arg(bedingung), aus.arg(bereich), aus.arg(sonder.join(QStringLiteral(" OR "))),
                           QStringLiteral("lnummer IN (SELECT lnummer FROM %1 WHERE %2)").arg(quoted(tabelle), bedingung),
                           {}});
    }
    static const QVariantList leading(l->leading.cbegin(), l->leading.cend());
    const QVariantList nurText{text, text + l->trailing};
    const QVariantList werte = nurText + leading;
    DataControl::Candidates k{g->condition, werte, {}, {}};
    // A list's own condition leads the search of its rows, one by one; mostly no row of the whole
    // table is a candidate, which its index on the field shows at once.
    static QString letzteQuelle, quelleTabelle;
    static bool ausIhr = false;
    if (quelle != letzteQuelle || tabelle != quelleTabelle) {
        letzteQuelle = quelle;
        quelleTabelle = tabelle;
        ausIhr = readsTableAlone(quelle, tabelle);
    }
    if (!ausIhr)
        return k;
    k.condition = g->nachSchluessel;
    // Rows that are no text or begin with a blank are rare: whether there are any is asked again
    // only when rows changed, and without them the text's own range is all there is to ask.
    if (const Db::ChangeStamp jetzt = Db::changeStamp(db); jetzt != g->stand) {
        bool ja = false;
        if (const DbError e = Db::rowExistsKept(db, g->sonder, leading, &ja))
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
bool equalsTrimmed(const QVariant &v, const QString &t)
{
    if (v.typeId() == QMetaType::QString)
        return QStringView(*static_cast<const QString *>(v.constData())).trimmed() == t;
    return v.toString().trimmed() == t;
}

// The searches of a text in their order: the rows whose name is the text, then those whose
// second key (a short name or a number) it names.
struct TextSearch
{
    QString name;
    QString kuerzel;
    // The number looked for; none when the text's number names no row.
    std::optional<double> nummer;
};

TextSearch textSearch(const LookupFamily &f, const QString &raw)
{
    TextSearch s;
    s.name = raw.trimmed();
    const QString zweit = f.rawTextMode ? raw : s.name;
    s.kuerzel = zweit.contains(u' ') ? zweit.section(u' ', 0, 0).trimmed() : zweit.trimmed();
    if (f.secondKey != LookupFamily::SecondKey::Kuerzel) {
        const int stellen = f.secondKey == LookupFamily::SecondKey::Number4 ? 4 : 3;
        double wert = Val((zweit + QStringLiteral("    ")).left(stellen));
        if (f.secondKey != LookupFamily::SecondKey::Number3 && f.secondKey != LookupFamily::SecondKey::Number4)
            wert = std::nearbyint(wert);
        if (f.secondKey != LookupFamily::SecondKey::Number3Integer || (wert >= -32768 && wert <= 32767))
            s.nummer = wert;
    }
    return s;
}

// The rows a number search may find (the numbers and every value that is no number), and
// whether a value is the number.
QString numberCandidates(const QString &feld)
{
    return QStringLiteral("%1 = ? OR typeof(%1) NOT IN ('integer', 'real', 'null')").arg(quoted(feld));
}

bool isSameNumber(const QVariant &nummer, double wert)
{
    return !nummer.isNull() && nummer.toDouble() == wert;
}

// Beyond this many candidates a search reads the list.
constexpr int FewCandidates = 16;

// The keys of the rows of the list of `sql` (with `binds`) among the candidates `c` whose value
// of `feld` passes `passt`, asked of the table through its indexes; nullopt when there are too
// many candidates to ask one by one.
std::optional<QList<qint64>> matchingKeys(const QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                                          const QString &feld, const DataControl::Candidates &c,
                                          const std::function<bool(const QVariant &)> &passt)
{
    if (!c.precheck.isEmpty()) {
        bool ja = false;
        if (const DbError e = Db::rowExistsKept(db, c.precheck, c.precheckBinds, &ja))
            throw e;
        if (!ja)
            return QList<qint64>{};
    }
    QList<qint64> schluessel;
    int kandidaten = 0;
    if (const DbError e = Db::queryKept(db,
                                        QStringLiteral("SELECT lnummer, %1 FROM (%2) WHERE %3 LIMIT %4")
                                            .arg(quoted(feld), sql, c.condition)
                                            .arg(FewCandidates + 1),
                                        binds + c.binds, [&](QSqlQuery &q) {
                                            while (q.next()) {
                                                ++kandidaten;
                                                if (passt(q.value(1)))
                                                    schluessel << q.value(0).toLongLong();
                                            }
                                        }))
        throw e;
    if (kandidaten > FewCandidates)
        return std::nullopt;
    return schluessel;
}
} // namespace

int LookupFamily::resolveText(const DataControl &d, const QString &raw) const
{
    const TextSearch s = textSearch(*this, raw);
    const auto gleicherText = [&](const QString &feld, const QString &t) {
        const int spalte = d.fieldIndex(feld);
        return d.firstRow([&] { return textCandidates(d.database(), d.recordSource(), tabelle, feld, t); },
                          [&](int r) { return equalsTrimmed(spalte >= 0 ? d.value(r, spalte) : d.value(r, feld), t); });
    };
    if (const int r = gleicherText(nameColumnName, s.name); r >= 0)
        return r;
    if (secondKey == SecondKey::Kuerzel)
        return gleicherText(numberColumnName, s.kuerzel);
    if (!s.nummer)
        return -1;
    return d.firstRow(numberCandidates(numberColumnName), {*s.nummer},
                      [&](int r) { return isSameNumber(d.value(r, numberColumnName), *s.nummer); });
}

std::optional<qint64> LookupFamily::soleMatch(const QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                                              const QString &raw) const
{
    const TextSearch s = textSearch(*this, raw);
    try {
        const Db::ReadScope read(db);
        const auto text = [&](const QString &feld, const QString &t) {
            return matchingKeys(db, sql, binds, feld, textCandidates(db, sql, tabelle, feld, t),
                                [&](const QVariant &v) { return equalsTrimmed(v, t); });
        };
        std::optional<QList<qint64>> k = text(nameColumnName, s.name);
        // No row of that name: the second key decides.
        if (k && k->isEmpty()) {
            if (secondKey == SecondKey::Kuerzel)
                k = text(numberColumnName, s.kuerzel);
            else if (s.nummer)
                k = matchingKeys(db, sql, binds, numberColumnName,
                                 {numberCandidates(numberColumnName), {*s.nummer}, {}, {}},
                                 [&](const QVariant &v) { return isSameNumber(v, *s.nummer); });
        }
        // Which of several rows comes first only the list's order shows.
        return k && k->size() == 1 ? std::optional<qint64>(k->first()) : std::nullopt;
    } catch (const DbError &) {
        // A question the table cannot answer leaves it to the list.
        return std::nullopt;
    }
}

std::optional<QString> LookupFamily::checkText(const LookupCombo &cbo) const
{
    const QString text = cbo.text().trimmed();
    if (text.isEmpty() && emptyError)
        return std::nullopt;
    return rawTextMode ? cbo.text() : text;
}

std::optional<qint64> LookupFamily::checkedKey(const LookupCombo &cbo, const QSqlDatabase &db, const QString &sql,
                                               const QVariantList &binds) const
{
    const std::optional<QString> text = checkText(cbo);
    return text ? soleMatch(db, sql, binds, *text) : std::nullopt;
}

int LookupFamily::Pruefen(const LookupBinding &b) const
{
    const bool global = armed == Armed::Global;
    int &kontrolle = global ? g().KontrolleGlobal : windowEditState(b).Kontrolle;
    int &fehler = global ? g().FehlerGlobal : windowEditState(b).Fehler;
    if (kontrolle != 1) {
        if (armed != Armed::WindowUnchanged)
            kontrolle = 1;
        return 1;
    }
    fehler = 0;
    LookupCombo *cbo = b.combo;
    DataControl &d = *b.data;
    // The text is resolved against the whole list, as a user who chose from it saw it. While the
    // field holds the row of its record alone, the text that names that row and no other row of
    // the list is asked of the table by one keyed look-up: the list is not read for it.
    if (cbo->dataControl() == &d && cbo->listPending()) {
        const QString sql = cbo->pendingSql();
        if (!sql.isEmpty() && d.currentRow() >= 0 && !d.eof() && d.hasField(QStringLiteral("lnummer")) &&
            d.field(QStringLiteral("lnummer")).toLongLong() == cbo->pendingKey()) {
            if (const std::optional<qint64> k = checkedKey(*cbo, d.database(), sql, cbo->pendingBinds());
                k && *k == cbo->pendingKey()) {
                anzeigen(*k, d, *cbo);
                if (armed != Armed::WindowUnchanged)
                    kontrolle = 1;
                return 1;
            }
        }
        cbo->completeList();
    }
    const std::optional<QString> text = checkText(*cbo);
    const int row = text ? resolveText(d, *text) : -1;
    if (row >= 0) {
        anzeigen(d.value(row, QStringLiteral("lnummer")).toLongLong(), d, *cbo);
        if (armed != Armed::WindowUnchanged)
            kontrolle = 1;
        return 1;
    }
    if (b.stillOnce && *b.stillOnce == 1) {
        *b.stillOnce = 0;
        fehler = 0;
        return 1;
    }
    fehler = 1;
    if (b.tab)
        b.tab->setCurrentIndex(b.page);
    if (armed == Armed::Global || armed == Armed::ClearWindow)
        kontrolle = 0;
    QStringList rows = messageFixed;
    if (rows.isEmpty()) {
        const QString form = messageMaster ? QStringLiteral("stamm") : messageWindowName(b);
        rows = QStringList{textlesen(form, messageElement, {}, QStringLiteral("fehler1")),
                           textlesen(form, messageElement, {}, QStringLiteral("fehler2"))};
    }
    dialogs().message(rows.join(QStringLiteral("\n\n")), MessageTitle(1), Dialogs::Icon::Critical);
    cbo->setFocus(Qt::OtherFocusReason);
    return 0;
}

namespace Families {

namespace {
using F = LookupFamily;
} // namespace

LookupFamily numberFamily(const QString &tabelle, const QString &element)
{
    F f;
    f.tabelle = tabelle;
    f.numberColumnName = QStringLiteral("Nummer");
    f.nameColumnName = QStringLiteral("Bezeichnung");
    f.sortOrder = QStringLiteral("Nummer");
    f.neuBedingung = QStringLiteral("aktiv = -1 or aktiv > 0");
    f.ladenBedingung = QStringLiteral("aktiv <> 0 or lnummer = ?");
    f.oeffnenBedingung = QStringLiteral("aktiv <> 0 or lnummer = ?");
    f.suchenBedingung = QStringLiteral("aktiv <> 0");
    f.anzeige = F::Anzeige::N3;
    f.secondKey = F::SecondKey::Number3;
    f.messageElement = element;
    return f;
}

namespace {

F addressFamily(const QString &bedingung)
{
    F f;
    f.tabelle = QStringLiteral("Kunden");
    f.numberColumnName = QStringLiteral("Kürzel");
    f.nameColumnName = QStringLiteral("Namenszeile");
    f.sortOrder = QStringLiteral("Kürzel");
    f.neuBedingung = bedingung;
    f.ladenBedingung = QStringLiteral("(%1) or lnummer = ?").arg(bedingung);
    f.oeffnenBedingung = f.ladenBedingung;
    f.suchenBedingung = bedingung;
    f.anzeige = F::Anzeige::KN;
    f.secondKey = F::SecondKey::Kuerzel;
    f.armed = F::Armed::KeepWindow;
    f.codeColumn = F::Switches::FilterKunde;
    f.codeFilter = F::Switches::FilterKunde;
    f.messageMaster = true;
    f.messageElement = QStringLiteral("cboKunde");
    return f;
}

const QString Mitarbeiter = QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungMitarbeiter = 1)");
} // namespace

const LookupFamily &Artikel(int rolle)
{
    static const F k0 = [] {
        F f;
        f.tabelle = QStringLiteral("Artikel");
        f.numberColumnName = QStringLiteral("Kürzel");
        f.nameColumnName = QStringLiteral("Bezeichnung");
        f.sortOrder = QStringLiteral("Kürzel");
        f.neuBedingung = QStringLiteral("aktiv <> 0");
        f.ladenBedingung = QStringLiteral("aktiv <> 0 or lnummer = ?");
        f.oeffnenBedingung = QStringLiteral("aktiv = -1 or aktiv = 1 or lnummer = ?");
        f.suchenBedingung = QStringLiteral("aktiv = -1 or aktiv = 1");
        f.anzeige = F::Anzeige::KN;
        f.secondKey = F::SecondKey::Kuerzel;
        f.armed = F::Armed::Global;
        f.codeColumn = F::Switches::FilterArtikel;
        f.codeFilter = F::Switches::FilterArtikel;
        f.messageElement = QStringLiteral("cboArtikel");
        return f;
    }();
    static const F k1 = [] {
        F f = k0;
        const QString vertrag = QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungVertrag = 1)");
        f.nameColumnName = QStringLiteral("bezeichnungvertrag");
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
    static const F r0 = addressFamily(QStringLiteral("aktiv <> 0"));
    static const F r2 =
        addressFamily(QStringLiteral("aktiv = -1 or (aktiv = 1 and (ZuordnungKunde = 1 or ZuordnungLieferant = 1))"));
    // The employees: entering and typing offer employees only, but the lists for a new or a
    // loaded record hold every active address.
    return rolle == 1 ? KundeStamm() : rolle == 2 ? r2 : r0;
}

const LookupFamily &KundeStamm()
{
    static const F f = [] {
        F f = addressFamily(Mitarbeiter);
        f.neuBedingung = QStringLiteral("aktiv = -1 or aktiv > 0");
        f.ladenBedingung = QStringLiteral("aktiv <> 0 or lnummer = ?");
        return f;
    }();
    return f;
}

const LookupFamily &Lieferant()
{
    static const F f = [] {
        F f = addressFamily(QStringLiteral("aktiv = -1 or (aktiv > 0 and ZuordnungLieferant = 1)"));
        f.oeffnenBedingung = QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungLieferant = 1) or lnummer = ?");
        f.suchenBedingung = QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungLieferant = 1)");
        f.armed = F::Armed::Global;
        f.codeColumn = F::Switches::Aus;
        f.codeFilter = F::Switches::FilterKunde;
        f.messageMaster = false;
        f.messageElement = QStringLiteral("cboLieferant");
        return f;
    }();
    return f;
}

const LookupFamily &Einheit()
{
    static const F f = [] {
        F f = numberFamily(QStringLiteral("Einheiten"), QStringLiteral("cboEinheit"));
        f.armed = F::Armed::ClearWindow;
        f.messageMaster = true;
        return f;
    }();
    return f;
}

const LookupFamily &EinheitVorgang()
{
    static const F f = [] {
        F f = Einheit();
        f.armed = F::Armed::Global;
        return f;
    }();
    return f;
}

const LookupFamily &Lagerstelle()
{
    static const F f = [] {
        F f = numberFamily(QStringLiteral("Lagerstellen"), QStringLiteral("cbolagerstelle"));
        f.ladenBedingung = QStringLiteral("aktiv = -1 or aktiv > 0 or lnummer = ?");
        f.secondKey = F::SecondKey::Number3Rounded;
        f.emptyError = false;
        return f;
    }();
    return f;
}

const LookupFamily &Analyse()
{
    static const F f = [] {
        F f = numberFamily(QStringLiteral("Analyse"), QStringLiteral("cboAnalyse"));
        f.armed = F::Armed::WindowUnchanged;
        f.messageMaster = true;
        return f;
    }();
    return f;
}

const LookupFamily &AnalyseVorgang()
{
    static const F f = [] {
        F f = Analyse();
        f.armed = F::Armed::Global;
        f.messageMaster = false;
        f.emptyError = false;
        return f;
    }();
    return f;
}

const LookupFamily &Arbeitsbereich()
{
    static const F f = [] {
        F f = numberFamily(QStringLiteral("Arbeitsbereiche"), QStringLiteral("cboArbeitsbereich"));
        f.armed = F::Armed::WindowUnchanged;
        f.messageMaster = true;
        return f;
    }();
    return f;
}

const LookupFamily &ArbeitsbereichVorgang()
{
    static const F f = [] {
        F f = Arbeitsbereich();
        f.armed = F::Armed::Global;
        f.messageMaster = false;
        f.emptyError = false;
        return f;
    }();
    return f;
}

const LookupFamily &Fahrzeug()
{
    static const F f = [] {
        F f = numberFamily(QStringLiteral("Fahrzeuge"), QStringLiteral("cboFahrzeug"));
        f.armed = F::Armed::WindowUnchanged;
        f.messageMaster = true;
        return f;
    }();
    return f;
}

const LookupFamily &Katastralgemeinde()
{
    static const F f = [] {
        F f = numberFamily(QStringLiteral("Katastralgemeinde"), QStringLiteral("cboKg"));
        f.neuBedingung = QStringLiteral("aktiv <> 0");
        f.armed = F::Armed::WindowUnchanged;
        f.messageMaster = true;
        return f;
    }();
    return f;
}

const LookupFamily &KostenstelleMatrix()
{
    static const F f = [] {
        F f = numberFamily(QStringLiteral("Kostenstellen"), {});
        f.neuBedingung = QStringLiteral("aktiv <> 0");
        f.secondKey = F::SecondKey::Number3Rounded;
        f.armed = F::Armed::ClearWindow;
        f.rawTextMode = true;
        return f;
    }();
    return f;
}

const LookupFamily &SteuersatzMatrix()
{
    static const F f = [] {
        F f = KostenstelleMatrix();
        f.tabelle = QStringLiteral("Steuersätze");
        f.anzeige = F::Anzeige::N3Percent;
        return f;
    }();
    return f;
}

const LookupFamily &Steuersatz()
{
    static const F f = [] {
        F f = numberFamily(QStringLiteral("Steuersätze"), QStringLiteral("cboustsatz"));
        f.neuBedingung = QStringLiteral("aktiv = 1");
        f.ladenBedingung = QStringLiteral("aktiv = 1 or lnummer = ?");
        f.oeffnenBedingung = QStringLiteral("aktiv = 1 or lnummer = ?");
        f.suchenBedingung = QStringLiteral("aktiv = 1");
        f.anzeige = F::Anzeige::N3PercentDecimal;
        f.secondKey = F::SecondKey::Number3Rounded;
        f.emptyError = false;
        return f;
    }();
    return f;
}

namespace Artikelfenster {

namespace {
F catalogueFamily(const QString &tabelle, const QString &element)
{
    F f = numberFamily(tabelle, element);
    f.gridColumns = {QStringLiteral("lnummer"), f.numberColumnName, f.nameColumnName, QStringLiteral("aktiv")};
    f.neuBedingung = QStringLiteral("aktiv <> 0");
    f.secondKey = F::SecondKey::Number3Rounded;
    f.armed = F::Armed::ClearWindow;
    return f;
}
} // namespace

const LookupFamily &Artikelgruppe()
{
    static const F f = catalogueFamily(QStringLiteral("Artikelgruppen"), QStringLiteral("cboartikelgruppe"));
    return f;
}

const LookupFamily &Einheit()
{
    static const F f = catalogueFamily(QStringLiteral("Einheiten"), QStringLiteral("cboeinheit"));
    return f;
}

const LookupFamily &Gebinde()
{
    static const F f = catalogueFamily(QStringLiteral("Gebinde"), QStringLiteral("cbogebinde"));
    return f;
}

const LookupFamily &Lagerstelle()
{
    static const F f = catalogueFamily(QStringLiteral("Lagerstellen"), QStringLiteral("cbolagerstelle"));
    return f;
}

const LookupFamily &Standort()
{
    static const F f = catalogueFamily(QStringLiteral("Standorte"), QStringLiteral("cbostandort"));
    return f;
}

const LookupFamily &Lieferant()
{
    static const F f = [] {
        F f = addressFamily(QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungLieferant = 1)"));
        f.gridColumns = {QStringLiteral("lnummer"), f.numberColumnName, f.nameColumnName, QStringLiteral("aktiv"),
                         QStringLiteral("ZuordnungLieferant")};
        f.armed = F::Armed::ClearWindow;
        f.codeColumn = F::Switches::Aus;
        f.codeFilter = F::Switches::Aus;
        f.messageMaster = false;
        f.messageElement = QStringLiteral("cbolieferant");
        f.longList = true;
        return f;
    }();
    return f;
}

} // namespace Artikelfenster

const LookupFamily &KundenKatalog(const QString &tabelle)
{
    static const QHash<QString, F> families = [] {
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
            F f = numberFamily(QString::fromUtf8(t), QString::fromUtf8(element));
            f.gridColumns = {QStringLiteral("lnummer"), f.numberColumnName, f.nameColumnName, QStringLiteral("aktiv")};
            f.secondKey = F::SecondKey::Number3Rounded;
            f.armed = F::Armed::ClearWindow;
            f.rawTextMode = true;
            h.insert(f.tabelle, f);
        }
        return h;
    }();
    const auto it = families.constFind(tabelle);
    if (it == families.constEnd())
        throw FormError(QStringLiteral("Kein Nachschlagefeld des Adressfensters für '%1'").arg(tabelle).toStdString());
    return *it;
}

const LookupFamily &KundenMitarbeiter()
{
    static const F f = [] {
        F f = addressFamily(Mitarbeiter);
        f.gridColumns = {QStringLiteral("lnummer"), f.numberColumnName, f.nameColumnName, QStringLiteral("aktiv"),
                         QStringLiteral("ZuordnungMitarbeiter")};
        f.searchOrder = f.numberColumnName;
        f.armed = F::Armed::ClearWindow;
        f.codeColumn = F::Switches::Aus;
        f.codeFilter = F::Switches::Aus;
        f.messageMaster = false;
        f.messageElement = QStringLiteral("cbokundenmitarbeiter");
        f.rawTextMode = true;
        f.longList = true;
        return f;
    }();
    return f;
}

} // namespace Families

namespace GeneralLookup {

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
LookupFamily lookupFamily(const QString &t)
{
    LookupFamily f = Families::numberFamily(t, {});
    f.secondKey = LookupFamily::SecondKey::Number4;
    f.anzeige = LookupFamily::Anzeige::N4;
    return f;
}
} // namespace

void AuswahlListeOeffnen(DataControl &dat, int tabellenNr, LookupCombo &cbo, const QString &name)
{
    lookupFamily(tabelle(tabellenNr, name))
        .fillList(dat, QStringLiteral("aktiv <> 0 or lnummer = ?"), {comboKey(cbo)}, QStringLiteral("nummer"));
}

void AuswahlSuchen(DataControl &dat, int tabellenNr, LookupCombo &cbo, const QString &name)
{
    cbo.dropDown();
    const QString text = cbo.text().trimmed();
    if (text.size() == 1)
        cbo.setListField(text[0] >= u'0' && text[0] <= u'9' ? QStringLiteral("Nummer") : QStringLiteral("Bezeichnung"));
    if (cbo.listField().compare(QLatin1String("Bezeichnung"), Qt::CaseInsensitive) == 0)
        lookupFamily(tabelle(tabellenNr, name))
            .fillList(dat, QStringLiteral("aktiv <> 0 and bezeichnung like ? escape '\\'"),
                      {Db::likePrefixPattern(text)}, QStringLiteral("nummer"));
}

void AuswahlUebernehmen(DataControl &dat, LookupCombo &cbo)
{
    cbo.setTag(cbo.boundText());
    AuswahlAnzeigen(comboKey(cbo), dat, cbo, 0);
}

int AuswahlAnzeigen(qint64 schluessel, DataControl &dat, LookupCombo &cbo, int modus)
{
    if (dat.isEmpty())
        return 0;
    LookupFamily f = lookupFamily({});
    if (modus == 5 || modus == 6) {
        f.anzeige = LookupFamily::Anzeige::KN;
        f.numberColumnName = QStringLiteral("Kürzel");
        f.nameColumnName = modus == 5 ? QStringLiteral("Bezeichnung") : QStringLiteral("Namenszeile");
    }
    if (f.anzeigen(schluessel, dat, cbo))
        return 1;
    // A key that names no listed row shows the built-in row, never some arbitrary one.
    for (int r = 0; r < dat.recordCount(); ++r)
        if (dat.value(r, QStringLiteral("aktiv")).toInt() == -1)
            return lookupFamily({}).anzeigen(dat.value(r, QStringLiteral("lnummer")).toLongLong(), dat, cbo);
    return 0;
}

int AuswahlPruefen(QWidget *frm, DataControl &dat, int kontrolle, LookupCombo &cbo)
{
    if (kontrolle != 1)
        return 1;
    const LookupFamily f = lookupFamily({});
    const QString text = cbo.text().trimmed();
    const int row = text.isEmpty() ? -1 : f.resolveText(dat, text);
    if (row >= 0) {
        f.anzeigen(dat.value(row, QStringLiteral("lnummer")).toLongLong(), dat, cbo);
        return 1;
    }
    FeldFehlerMelden(frm, &cbo);
    cbo.setFocus(Qt::OtherFocusReason);
    return 0;
}

} // namespace GeneralLookup
