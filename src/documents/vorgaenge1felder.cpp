// The document editor's fields: what entering and leaving each one does, its keys, the totals,
// and the row commands that move a position.

#include "vorgaenge1.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <utility>

namespace {

using Feld = PositionPricing::Feld;

// The messages of the fields whose wording is fixed; the ranges they name are not always the
// fields' own, and stay as written.
struct Meldung
{
    // Compared with what element() makes of a field's object name, so it must match that name
    // exactly, without the array index.
    const char *element;
    // Both sentences are decoded as UTF-8 when shown and joined with a blank line between them.
    const char *firstSentence;
    const char *secondSentence;
};
// The fields wired to ungueltigeEingabe that have no entry here, which are txtTM, the document
// number, the document date and the delivery date, take the other branch of that method. A renamed
// field loses its message without any compile error.
const Meldung Messages[] = {
    {"txtanzahl", "Sie haben eine ungültige Anzahl eingegeben.",
     "Geben Sie eine Zahl zwischen -99.999.999.99 und 999.999.999,99 ein."},
    {"txtmenge", "Sie haben eine ungültige Menge eingegeben.",
     "Geben Sie eine Zahl zwischen -99.999.999.99 und 999.999.999,99 ein."},
    {"txtbetrag", "Sie haben einen ungültigen Bruttobetrag eingegeben.",
     "Geben Sie eine Zahl zwischen -99.999.999.99 und 999.999.999,99 ein."},
    {"txtPreis", "Sie haben einen ungültigen Nettobetrag eingegeben.",
     "Geben Sie eine Zahl zwischen -999.999.999.99 und 999.999.999,99 ein."},
    {"txtrabatt", "Sie haben einen ungültigen Rabatt-Prozentsatz eingegeben.",
     "Geben Sie eine Zahl zwischen 0 und 99,99 ein."},
    {"txtanzahlung", "Sie haben eine ungültige Anzahlung eingegeben.",
     "Geben Sie eine Zahl zwischen 0 und dem Rechnungsbetrag ein."},
    {"txtsummenrabattprozent1", "Sie haben einen ungültigen Rabattprozentsatz eingegeben.",
     "Geben Sie eine Zahl zwischen 0 und 100 ein."},
    {"txtsummenrabattprozent2", "Sie haben einen ungültigen Rabattprozentsatz eingegeben.",
     "Geben Sie eine Zahl zwischen 0 und 100 ein."},
    {"txtbetragbezahlt", "Sie haben einen ungültigen Betrag eingegeben.",
     "Geben Sie eine Zahl zwischen -99.999.999,99 und 999.999.999,99 ein."},
    {"txtletztezahlungam", "Sie haben ein ungültiges Datum eingegeben.", "Geben Sie ein gültiges Datum ein."},
};

// Shown by positionsfeldBetreten for a row without an article; txtTM takes its wording from the
// text database instead.
const QString KeinArtikel = QStringLiteral("Geben Sie zuerst einen Artikel ein.");

// The element a control array's member takes its texts from: its name without the index.
QString element(const QWidget *w)
{
    // Cuts at the last underscore: "txtanzahl_3" gives "txtanzahl", while "txtbetragbezahlt" has
    // none and is returned whole. With i > 0 a name that merely starts with an underscore is not
    // cut down to nothing.
    const QString n = w->objectName();
    const int i = n.lastIndexOf(u'_');
    return i > 0 ? n.left(i) : n;
}

// An empty field reads as 0 here. Code that must tell empty from 0, as Berechnen does for the row
// amounts, asks value() itself.
Currency wert(const NumberField *f)
{
    return f->value().value_or(Currency());
}

// Runs a query with bound values and returns its first row alone, so where several rows can match,
// the statement's order decides which one counts. No match gives an empty record, which callers
// test with isEmpty(); a database error is thrown as DbError, so a caller needs a handler for it.
QSqlRecord zeile(const QString &sql, const QVariantList &werte)
{
    QSqlQuery q(PlantDb::databaseOrError());
    if (const DbError e = Db::query(q, sql, werte))
        throw e;
    return q.next() ? q.record() : QSqlRecord();
}

// Reads what the price reckoning needs to know of an article. A key without a row is no error: the
// caller gets a PricingArticle with its default values.
PricingArticle artikelLesen(qint64 artikel)
{
    const QSqlRecord a =
        zeile(QStringLiteral("select Fix1, Inhalt1, menge1, menge2, Menge3, VerrechnungTMBasis, TMBasis, "
                             "ZuschlagTMBasis, AbschlagTMBasis from Artikel where lnummer = ?"),
              {artikel});
    PricingArticle p;
    if (a.isEmpty())
        return p;
    // The columns are read by position, so the select list and the indexes 0 to 8 have to change
    // together. Fix1 counts as set for any value but 0, VerrechnungTMBasis for 1 alone.
    const auto c = [&a](int i) { return Currency::fromSql(a.value(i)); };
    p.fix1 = a.value(0).toInt() != 0;
    p.inhalt1 = c(1);
    p.menge1 = c(2);
    p.menge2 = c(3);
    p.menge3 = c(4);
    p.verrechnungTmBasis = a.value(5).toInt() == 1;
    p.tmBasis = c(6);
    p.zuschlagTmBasis = c(7);
    p.abschlagTmBasis = c(8);
    return p;
}

// A key press on a button or a check box, seen before the control acts on it.
class Tasten : public QObject
{
public:
    // The parent owns the filter, so one created with its button as parent goes away together with
    // that button.
    Tasten(QObject *parent, std::function<bool(QKeyEvent *)> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The type is tested first, which makes the cast valid. A true result stops the event
        // before the control sees it; all other events pass through.
        return e->type() == QEvent::KeyPress && m_f(static_cast<QKeyEvent *>(e));
    }

private:
    std::function<bool(QKeyEvent *)> m_f;
};

} // namespace

// ---- Wiring ---------------------------------------------------------------------------------

void vorgaenge1::felderVerdrahten()
{
    // The limits are written with a decimal comma and dereferenced at once, so a changed text must
    // still be one that parse accepts.
    const Currency betragUnten = *Currency::parse(u"-99999999,99");
    const Currency betragOben = *Currency::parse(u"999999999,99");
    for (int i = 0; i < PositionRows::RowCount; ++i) {
        // The fields refuse what lies beyond their own range; the handlers test the narrower ones.
        txtanzahl[i]->setRange(Currency::fromInt(-99999), Currency::fromInt(99999));
        txtmenge[i]->setRange(betragUnten, betragOben);
        // Given without a lower limit; the upper one is that of the count and the price.
        txtTM[i]->setRange(std::nullopt, Currency::fromInt(99999));
        txtPreis[i]->setRange(Currency::fromInt(-99999), Currency::fromInt(99999));
        txtbetrag[i]->setRange(betragUnten, betragOben);
        txtrabatt[i]->setRange(Currency(), Currency::fromInt(99999));
        const std::pair<NumberField *, void (vorgaenge1::*)(int)> betreten[] = {
            {txtanzahl[i], &vorgaenge1::txtanzahl_GotFocus}, {txtmenge[i], &vorgaenge1::txtmenge_GotFocus},
            {txtTM[i], &vorgaenge1::txtTM_GotFocus},         {txtPreis[i], &vorgaenge1::txtPreis_GotFocus},
            {txtbetrag[i], &vorgaenge1::txtbetrag_GotFocus}, {txtrabatt[i], &vorgaenge1::txtrabatt_GotFocus},
        };
        // The handler is copied into the lambda under a new name: the table is local to this loop
        // pass, and a structured binding cannot be captured directly before C++20. The row index
        // is copied too, so each field keeps calling its handler with its own row.
        for (const auto &[f, handler] : betreten)
            onGotFocus(f, [this, i, h = handler] { (this->*h)(i); });
        const std::pair<NumberField *, void (vorgaenge1::*)(int)> verlassen[] = {
            {txtanzahl[i], &vorgaenge1::txtanzahl_LostFocus}, {txtmenge[i], &vorgaenge1::txtmenge_LostFocus},
            {txtTM[i], &vorgaenge1::txtTM_LostFocus},         {txtPreis[i], &vorgaenge1::txtPreis_LostFocus},
            {txtbetrag[i], &vorgaenge1::txtbetrag_LostFocus}, {txtrabatt[i], &vorgaenge1::txtrabatt_LostFocus},
        };
        for (const auto &[f, handler] : verlassen)
            onLostFocus(f, [this, i, h = handler] { (this->*h)(i); });
    }
    // One step scrolls by a single position, a page by as many as there are row controls.
    vsb1->setSingleStep(1);
    vsb1->setPageStep(PositionRows::RowCount);
    txtanzahlung->setRange(betragUnten, betragOben);
    txtbetragbezahlt->setRange(betragUnten, betragOben);
    txtsummenrabattprozent1->setRange(Currency(), Currency::fromInt(100));
    txtsummenrabattprozent2->setRange(Currency(), Currency::fromInt(100));
    for (NumberField *f : {txtsummenrabattprozent1, txtsummenrabattprozent2})
        f->setFormat(QStringLiteral("##0.00"));

    // Entering a head field arms the checks.
    for (QWidget *f :
         std::initializer_list<QWidget *>{txtbelegnummer, txtdatum, txtanzahlung, txtsummenrabattprozent1,
                                          txtsummenrabattprozent2, txtbetragbezahlt, txtInfo, txtInfo1, txtwerbetext})
        onGotFocus(f, [this, f] {
            f->setToolTip(QString());
            g().KontrolleGlobal = 1;
        });
    for (QLineEdit *f : txtrechnungsadresse + txtlieferadresse) {
        onGotFocus(f, [f] {
            f->setToolTip(QString());
            g().KontrolleGlobal = 1;
        });
        onLostFocus(f, [] { g().KontrolleGlobal = 1; });
    }
    onLostFocus(txtwerbetext, [] { g().KontrolleGlobal = 1; });
    onGotFocus(txtlieferdatum, [this] { txtlieferdatum_GotFocus(); });
    onGotFocus(txtletztezahlungam, [this] { txtletztezahlungam_GotFocus(); });
    onLostFocus(txtletztezahlungam, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtbelegnummer, [this] { txtbelegnummer_LostFocus(); });
    onLostFocus(txtdatum, [this] { txtdatum_LostFocus(); });
    onLostFocus(txtlieferdatum, [this] { txtlieferdatum_LostFocus(); });
    onLostFocus(txtanzahlung, [this] { txtanzahlung_LostFocus(); });
    onLostFocus(txtsummenrabattprozent1, [this] { txtsummenrabattprozent1_LostFocus(); });
    onLostFocus(txtsummenrabattprozent2, [this] { txtsummenrabattprozent2_LostFocus(); });
    onLostFocus(txtbetragbezahlt, [this] { txtbetragbezahlt_LostFocus(); });
    onGotFocus(chkRe, [this] { chkRe_GotFocus(); });
    onGotFocus(chkVerarbeitet, [this] { chkVerarbeitet_GotFocus(); });

    // These fields share two connections: an entry the field itself refuses goes to
    // ungueltigeEingabe, and each key goes to feldTaste by reference, so that it can be replaced.
    // A field added here also needs a target for Enter in feldTaste.
    QList<EntryField *> geprueft{
        txtbelegnummer,          txtdatum,         txtlieferdatum,    txtanzahlung, txtsummenrabattprozent1,
        txtsummenrabattprozent2, txtbetragbezahlt, txtletztezahlungam};
    for (int i = 0; i < PositionRows::RowCount; ++i)
        geprueft << txtanzahl[i] << txtmenge[i] << txtTM[i] << txtPreis[i] << txtbetrag[i] << txtrabatt[i];
    for (EntryField *f : geprueft) {
        connect(f, &EntryField::invalidEntry, this, [this, f] { ungueltigeEingabe(f); });
        connect(f, &EntryField::keyPress, this, [this, f](int &k) { feldTaste(f, k); });
    }
    // Enter along the text fields and check boxes, when Enter moves on.
    QList<std::pair<QWidget *, QWidget *>> kette{{txtInfo, txtInfo1},
                                                 {txtInfo1, cmdok},
                                                 {chkRe, chkVerarbeitet},
                                                 {chkVerarbeitet, txtInfo},
                                                 {chkzahlungabgeschlossen, chkmahnen},
                                                 {chkmahnen, cbobankverbindung}};
    // Each address line leads to the next, but at most up to the sixth. With seven lines, index 0
    // leads to 1 and so on up to 4 to 5, while indexes 5 and 6 both lead to the OK button.
    for (const QVector<QLineEdit *> *adresse : {&txtrechnungsadresse, &txtlieferadresse})
        for (int i = 0; i < adresse->size(); ++i)
            kette.append({(*adresse)[i], i + 1 < std::min<int>(adresse->size(), 6)
                                             ? static_cast<QWidget *>((*adresse)[i + 1])
                                             : cmdok});
    enterChain(kette);

    // "n" on the OK button adds a row rather than saving.
    cmdok->installEventFilter(new Tasten(cmdok, [this](QKeyEvent *e) {
        // Matches "n" and "N" alike. Any other key is handed on, so Enter and the space bar still
        // work on the button.
        if (e->text().compare(QLatin1String("n"), Qt::CaseInsensitive) != 0)
            return false;
        // click() does nothing on a disabled button, so the key cannot add a row where the command
        // is barred. It also sends no mouse press, so the command runs without the test for a
        // refused field.
        cmdneu->click();
        return true;
    }));

    // A press on a command leaves the field first; when that field's check refused, the message
    // has been shown and the command does not run (a second message would follow otherwise).
    const auto command = [this](QPushButton *b, void (vorgaenge1::*klick)()) {
        // The press is seen before the focus leaves the field. Clearing FehlerGlobal here means
        // that a 1 found at the click comes from the leave check in between and not from an older
        // error.
        onMousePress(b, [this] {
            m_befehlGedrueckt = true;
            g().FehlerGlobal = 0;
        });
        connect(b, &QPushButton::clicked, this, [this, klick] {
            // The mark is read and cleared in one step. A command started from the keyboard or by
            // click() finds it false and runs even if FehlerGlobal still holds 1 from earlier.
            if (std::exchange(m_befehlGedrueckt, false) && g().FehlerGlobal == 1)
                return;
            (this->*klick)();
        });
    };
    command(cmdok, &vorgaenge1::cmdok_Click);
    command(cmdweiter, &vorgaenge1::cmdweiter_Click);
    command(cmdzurueck, &vorgaenge1::cmdzurueck_Click);
    command(cmdneu, &vorgaenge1::cmdneu_Click);
    command(cmdloeschen, &vorgaenge1::cmdloeschen_Click);
    command(cmdoben, &vorgaenge1::cmdoben_Click);
    command(cmdunten, &vorgaenge1::cmdunten_Click);
    // Cancel is connected without the guard of the other commands, so a refused field does not
    // keep the user from leaving.
    connect(cmdabbrechen, &QPushButton::clicked, this, [this] { cmdabbrechen_Click(); });
    // clicked comes only from the user's action or click(). Setting the box from code with
    // setChecked does not run the handler and so does not overwrite the amount paid.
    connect(chkzahlungabgeschlossen, &QCheckBox::clicked, this, [this] { chkzahlungabgeschlossen_Click(); });
}

// ---- Totals ---------------------------------------------------------------------------------

void vorgaenge1::Berechnen()
{
    // While rows are being filled the fields hold a mix of old and new values, so nothing is
    // reckoned then and the previous totals stay. Whoever sets LadeSperre has to call this method
    // after releasing it.
    if (m_zeilen->LadeSperre != 0)
        return;
    DocumentError fehler;
    // An error in reading the tables is kept in fehler and entered into m_summen only after the
    // calculation, because that assignment replaces the whole result.
    const SumTables tabellen = SumTables::read(PlantDb::plantDatabase(), &fehler);
    // Outside the visible rows the array counts, inside them what the fields show.
    QVector<DocumentTotals::Position> positionen = DocumentTotals::positionsOf(m_positionen);
    for (int r = 0; r < m_zeilen->rowCount(); ++r) {
        // This list counts from 0, m_positionen from 1, hence the minus 1. With PositionErsteZeile
        // 4, row r = 2 is index 5 here and m_positionen[6] elsewhere.
        const int i = m_positionen.PositionErsteZeile() + r - 1;
        // Rows not in use, and rows past the end of the list, contribute nothing; the second test
        // also keeps the index below the list's size.
        if (!m_zeilen->rowActive(r) || i >= positionen.size())
            continue;
        DocumentTotals::Position &p = positionen[i];
        const QString tag = cboustsatz[r]->tag();
        // An empty tag means that no rate is chosen, which is kept apart from a rate with the key
        // 0.
        p.ustsatz = tag.isEmpty() ? std::nullopt : std::optional<qint64>(tag.toLongLong());
        // An empty amount stays empty and is not turned into 0.
        const std::optional<Currency> b = txtbetrag[r]->value();
        p.wert = b ? std::optional<Currency>(DocumentTotals::readBack(*b)) : std::nullopt;
        p.mengeist = txtmenge[r]->value();
        p.tm = txtTM[r]->value();
    }
    DocumentTotals::Head kopf;
    kopf.netto = NettoPreise == 1;
    kopf.anzahlung = DocumentTotals::readBack(wert(txtanzahlung));
    kopf.bezahlt = wert(txtbetragbezahlt);
    kopf.stdTaxRate = g().StdLNrSteuersaetze;
    kopf.discountWord = text(QStringLiteral("Rabatt"));
    m_summen = DocumentTotals::berechnen(positionen, tabellen, kopf);
    if (fehler)
        m_summen.fehler = fehler;

    const std::array<QLabel *, 4> saetze{panUstSatz1, panUstSatz2, panUstSatz3, panUstSatz4};
    const std::array<QLabel *, 4> texte{panUstText1, panUstText2, panUstText3, panUstText4};
    const std::array<QLabel *, 4> equal{panGleich1, panGleich2, panGleich3, panGleich4};
    const std::array<NumberField *, 4> grossAmount{txtUstBrutto1, txtUstBrutto2, txtUstBrutto3, txtUstBrutto4};
    const std::array<NumberField *, 4> tara{txtUstTara1, txtUstTara2, txtUstTara3, txtUstTara4};
    // The form has four places for VAT rates, and the four arrays above are walked in step, so
    // their order has to agree. The rate's key goes into the Tag property of its label.
    for (int n = 0; n < 4; ++n) {
        const DocumentTotals::VatRow &u = m_summen.ust[n];
        saetze[n]->setText(u.vatRateText);
        saetze[n]->setProperty("Tag", QString::number(u.schluessel));
        texte[n]->setText(u.text);
        equal[n]->setText(u.equal);
        grossAmount[n]->setValue(u.grossAmount);
        tara[n]->setValue(u.tara);
    }
    txtzwischensumme1->setValue(m_summen.subtotal1);
    txtsummenrabattbetrag1->setValue(m_summen.sumDiscountAmount1);
    panRabatt1->setText(m_summen.panRabatt1);
    txtzwischensumme2->setValue(m_summen.subtotal2);
    txtsummenrabattbetrag2->setValue(m_summen.sumDiscountAmount2);
    panRabatt2->setText(m_summen.panRabatt2);
    // These fields are read again elsewhere: the limits of the down payment come from the gross
    // total, the amount in words on the print from the gross total or the remaining amount, and
    // ticking the payment as completed copies the outstanding amount. They must be up to date
    // before any of that runs.
    txtnettosumme->setValue(m_summen.nettosumme);
    txtustsumme->setValue(m_summen.ustsumme);
    txtbruttosumme->setValue(m_summen.bruttosumme);
    txtrestbetrag->setValue(m_summen.remainingAmount);
    txtoffen->setValue(m_summen.outstanding);
    // The quantity sum stands in the rows' unit, and not at all for rows of several units; the
    // document stores their weight in kilograms.
    if (const DbError e = showUnitSum(PlantDb::plantDatabase(), m_summen.shownQuantity, txtSumme, panSummeEinheit))
        reportError(QStringLiteral("laden"), e);
    txtSummeTM->setValue(m_summen.summeTM);
}

// ---- Position fields ------------------------------------------------------------------------

NumberField *vorgaenge1::numberField(Feld feld, int Index) const
{
    // Pairs each Feld value with its control array. A further value needs an entry here and in the
    // two lists of zeileVerlassen, which are walked side by side.
    return rowNumberField<Feld>({{Feld::Anzahl, &txtanzahl},
                                 {Feld::Menge, &txtmenge},
                                 {Feld::TM, &txtTM},
                                 {Feld::Preis, &txtPreis},
                                 {Feld::Betrag, &txtbetrag},
                                 {Feld::Discount, &txtrabatt}},
                                feld, Index);
}

// Common start of the row fields' entry handlers. It returns false when the row has no article;
// the focus is then back on the article field, and the caller must not mark or colour anything.
bool vorgaenge1::positionsfeldBetreten(int Index, QWidget *feld)
{
    Globals &gl = g();
    if (cboArtikel[Index]->text().isEmpty()) {
        if (feld == txtTM[Index])
            dialogs().message(text(QStringLiteral("cboArtikel"), {}, QStringLiteral("fehler1")) +
                                  QStringLiteral("\n\n") +
                                  text(QStringLiteral("cboArtikel"), {}, QStringLiteral("fehler2")),
                              MessageTitle(1), Dialogs::Icon::Critical);
        else
            dialogs().message(KeinArtikel, MessageTitle(2), Dialogs::Icon::Critical);
        // Cleared before the focus moves, because the move sets off the leave handler of the field
        // just entered, which should find the checks disarmed.
        gl.KontrolleGlobal = 0;
        focusField(cboArtikel[Index]);
        return false;
    }
    m_zeilen->setRowEdited(Index, 1);
    gl.KontrolleGlobal = 1;
    // The number given is that of the visible row counted from 1, not of the position: Index 0
    // gives 1 however far the list is scrolled.
    m_positionen.setPositionAktuell(Index + 1);
    if (feld != txtTM[Index])
        feld->setToolTip(QString());
    return true;
}

// Count and quantity are a pair of which one leads. Entering either notes it in the position, so
// the choice belongs to the position and not to the visible row, and the input colour moves to
// that field.
void vorgaenge1::txtanzahl_GotFocus(int Index)
{
    if (!positionsfeldBetreten(Index, txtanzahl[Index]))
        return;
    // The position is the first visible one plus the row: with PositionErsteZeile 4 and Index 2 it
    // is number 6.
    m_positionen[m_positionen.PositionErsteZeile() + Index].anzahleingabe = 1;
    PositionRows::colourField(txtanzahl[Index], PositionRows::inputColour(), PositionRows::textColour());
    PositionRows::colourField(txtmenge[Index], PositionRows::weiss(), PositionRows::textColour());
}

// The counterpart of txtanzahl_GotFocus: the quantity leads from here on.
void vorgaenge1::txtmenge_GotFocus(int Index)
{
    if (!positionsfeldBetreten(Index, txtmenge[Index]))
        return;
    m_positionen[m_positionen.PositionErsteZeile() + Index].anzahleingabe = 0;
    PositionRows::colourField(txtmenge[Index], PositionRows::inputColour(), PositionRows::textColour());
    PositionRows::colourField(txtanzahl[Index], PositionRows::weiss(), PositionRows::textColour());
}

// This field belongs to no pair, so nothing follows the common start and its result is not needed.
void vorgaenge1::txtTM_GotFocus(int Index)
{
    positionsfeldBetreten(Index, txtTM[Index]);
}

// Price and amount are the second pair. With preiseingabe at 1 the price leads and the amount is
// derived from it; zeileVerlassen, convertPrices and the path of the Enter key in feldTaste all go
// by this flag.
void vorgaenge1::txtPreis_GotFocus(int Index)
{
    if (!positionsfeldBetreten(Index, txtPreis[Index]))
        return;
    m_positionen[m_positionen.PositionErsteZeile() + Index].preiseingabe = 1;
    PositionRows::colourField(txtPreis[Index], PositionRows::inputColour(), PositionRows::textColour());
    PositionRows::colourField(txtbetrag[Index], PositionRows::weiss(), PositionRows::textColour());
}

void vorgaenge1::txtbetrag_GotFocus(int Index)
{
    if (!positionsfeldBetreten(Index, txtbetrag[Index]))
        return;
    // With 0 the amount leads, and leaving a field of the row derives the price from it.
    m_positionen[m_positionen.PositionErsteZeile() + Index].preiseingabe = 0;
    PositionRows::colourField(txtbetrag[Index], PositionRows::inputColour(), PositionRows::textColour());
    PositionRows::colourField(txtPreis[Index], PositionRows::weiss(), PositionRows::textColour());
}

// The discount leaves preiseingabe alone, so a new discount acts on whichever of price and amount
// was entered last.
void vorgaenge1::txtrabatt_GotFocus(int Index)
{
    positionsfeldBetreten(Index, txtrabatt[Index]);
}

// Reckons a row again after one of its fields was left: it checks the entry, lets
// PositionPricing::leaveField work on a copy of the six values, writes the derived ones back to
// the fields and renews the totals. Each refusal or error returns before anything is written back,
// so the fields then still show what was typed.
void vorgaenge1::zeileVerlassen(int Index, Feld feld)
{
    if (!strictChecks())
        return;
    NumberField *f = numberField(feld, Index);
    // This range belongs to the reckoning and is tested besides the one set on the control. An
    // empty field is tested as 0.
    if (!PositionPricing::inRange(feld, wert(f))) {
        ungueltigeEingabe(f);
        return;
    }
    const int pos = m_positionen.PositionErsteZeile() + Index;
    // The index is held between 1 and the number of positions: position 8 of 5 reads number 5, and
    // with none it reads number 1. Only the flags for charging and for the leading field are taken
    // from here; the six values come from the fields.
    const Belegposition &p = m_positionen[std::min(pos, std::max(1, m_positionen.PositionenAnzahl()))];
    // Has to stand in the same order as the member pointers in glieder below, since the loop that
    // writes back uses one index for both.
    const Feld felder[] = {Feld::Anzahl, Feld::Menge, Feld::TM, Feld::Preis, Feld::Betrag, Feld::Discount};
    PositionRow row{wert(txtanzahl[Index]), wert(txtmenge[Index]),  wert(txtTM[Index]),
                    wert(txtPreis[Index]),  wert(txtbetrag[Index]), wert(txtrabatt[Index])};
    // Kept from before the reckoning, to find out afterwards which values leaveField changed.
    const PositionRow vorher = row;
    std::optional<Feld> abgelehnt;
    PositionCharging verrechnung{p.preiseingabe == 1, p.verrechnungeinheit != 0, p.verrechnungtm == 1};
    try {
        // The key comes from the tag, not from the visible text; a tag that is empty or no number
        // gives 0.
        const qint64 artikel = cboArtikel[Index]->tag().toLongLong();
        // Every field reckons on the basis, which the article's content decides.
        const PricingArticle a = artikelLesen(artikel);
        verrechnung.withoutContent = a.inhalt1 == Currency();
        const qint64 preisliste = cbopreisliste->tag().toLongLong();
        // Passed as a function, so the price query runs only if leaveField asks for it. Article
        // and price list are captured by value, and the call falls within this try, where a
        // DbError is handled.
        const PositionPricing::PriceLookup preiszeile = [artikel, preisliste]() -> std::optional<PriceRow> {
            const QSqlRecord r =
                zeile(QStringLiteral("select preis, preis1, preis2, preis3 from Preise where artikel = ? and "
                                     "preisliste = ? order by Lnummer"),
                      {artikel, preisliste});
            // No price row is reported as such, so that it is not mistaken for a price of 0.
            if (r.isEmpty())
                return std::nullopt;
            return PriceRow{Currency::fromSql(r.value(0)), Currency::fromSql(r.value(1)), Currency::fromSql(r.value(2)),
                            Currency::fromSql(r.value(3))};
        };
        // Changes row in place and returns the field whose derived value was refused, or nothing
        // if all of them fit.
        abgelehnt = PositionPricing::leaveField(feld, row, verrechnung, a, preiszeile, PreisKommastellen);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
        // Lets a command whose press caused this leave check stop as well, as it does after a
        // refused entry.
        g().FehlerGlobal = 1;
        return;
    }
    // A derived value its field cannot hold is refused with that field's message.
    if (abgelehnt) {
        ungueltigeEingabe(numberField(*abgelehnt, Index));
        return;
    }
    // Same order as felder. Through these pointers one loop can compare and write all six members.
    const Currency PositionRow::*glieder[] = {&PositionRow::anzahl, &PositionRow::menge,  &PositionRow::tm,
                                              &PositionRow::preis,  &PositionRow::betrag, &PositionRow::discount};
    // The field the rule derives is always written (an empty one shows its 0 then); the others
    // only where the container derivation or the price finding changed them.
    const Feld regel = feld == Feld::Betrag       ? Feld::Preis
                       : feld == Feld::Preis      ? Feld::Betrag
                       : verrechnung.preiseingabe ? Feld::Betrag
                                                  : Feld::Preis;
    // The field just left is never rewritten. Example: leaving the quantity while the price leads
    // makes the amount the derived field, so it is written in any case, whereas count, TM, price
    // and discount are written only if they differ from vorher. Leaving the price always writes
    // the amount, leaving the amount always writes the price.
    for (int k = 0; k < 6; ++k)
        if (felder[k] != feld && (felder[k] == regel || row.*glieder[k] != vorher.*glieder[k]))
            numberField(felder[k], Index)->setValue(row.*glieder[k]);
    // Comes after the write back, because the totals read the visible rows from their fields.
    Berechnen();
    g().KontrolleGlobal = 1;
}

// Converts all positions between net and gross, towards net when netto is true. It works on the
// stored positions, not only on the visible rows, and then refreshes the fields and the totals.
// Errors in reading the tables, articles or rates leave it as exceptions, so the caller has to
// handle NumberedError and DbError.
void vorgaenge1::convertPrices(bool netto)
{
    // The rows hold what the user typed or was proposed under the captions shown before: the
    // value that led each row keeps what it meant, converted by the row's VAT rate, and the other
    // follows from it as on leaving its field, so that the amount shown is the one stored and
    // printed. The rows stay marked as entered for the check before saving.
    QVector<int> bearbeitet(m_zeilen->rowCount());
    // Remembered before the rows are stored and refilled, and put back at the end.
    for (int r = 0; r < m_zeilen->rowCount(); ++r)
        bearbeitet[r] = m_zeilen->rowEdited(r);
    // Brings what stands in the visible fields into the positions first; otherwise a value just
    // typed would be missing from the conversion and then be overwritten by the older one.
    m_zeilen->storeRows();
    // Only a price or an amount has anything to convert (a zero stays zero): the rates are read
    // when a position holds one.
    const auto zuWandeln = [](const Belegposition &p) { return p.preis != Currency() || p.wert != Currency(); };
    bool etwas = false;
    // Stops at the first position with a price or an amount. If there is none, the tax tables are
    // not read at all.
    for (int i = 1; i <= m_positionen.PositionenAnzahl() && !etwas; ++i)
        etwas = zuWandeln(m_positionen[i]);
    SumTables tabellen;
    if (etwas) {
        DocumentError fehler;
        tabellen = SumTables::read(PlantDb::plantDatabase(), &fehler);
        // Thrown before any position has been converted, so without the rates the prices stay as
        // they were.
        if (fehler)
            throw NumberedError(fehler.nummer, fehler.text);
    }
    const Currency hundert = Currency::fromInt(100);
    // A price is stored to cents at least, as the rows read it back.
    const int stellen = std::clamp(PreisKommastellen, 2, 4);
    // One entry more than there are positions, because they count from 1; entry 0 is not used.
    QVector<bool> gewandelt(m_positionen.PositionenAnzahl() + 1, false);
    for (int i = 1; i <= m_positionen.PositionenAnzahl(); ++i) {
        Belegposition &p = m_positionen[i];
        if (!zuWandeln(p))
            continue;
        // Without a rate, or with a rate of 0, net and gross are the same: the position keeps its
        // values and is not marked as converted.
        const std::optional<Currency> satz = tabellen.prozent.value(p.ustsatz);
        if (!satz || *satz == Currency())
            continue;
        // With a rate of 19 this is 119. Towards net the conversion gets 100 and 119, so 119,00
        // gross corresponds to 100,00 net; towards gross it gets the two the other way round.
        const Currency brutto = hundert + *satz;
        PositionRow row{p.anzahl, p.mengeist, p.tm, p.preis, p.wert, p.zeilenrabattprozent1};
        PositionCharging verrechnung{p.preiseingabe == 1, p.verrechnungeinheit != 0, p.verrechnungtm == 1};
        verrechnung.withoutContent = artikelLesen(p.artikel).inhalt1 == Currency();
        PositionPricing::convert(row, verrechnung, netto ? hundert : brutto, netto ? brutto : hundert, stellen);
        // Only price and amount are taken over from the working row; the other members of the
        // position are left alone.
        p.preis = row.preis;
        p.wert = row.betrag;
        gewandelt[i] = true;
    }
    // A conversion changes a row's price and amount alone: the visible rows of converted
    // positions show those two anew, their other fields and lists stay as they are.
    m_zeilen->LadeSperre = 1;
    for (int r = 0; r < m_zeilen->rowCount(); ++r) {
        // Indexes m_positionen and gewandelt, which both count from 1, so there is no minus 1 as
        // in Berechnen.
        const int i = m_positionen.PositionErsteZeile() + r;
        if (!m_zeilen->rowActive(r) || i < 1 || i >= gewandelt.size() || !gewandelt[i])
            continue;
        txtPreis[r]->setValue(m_positionen[i].preis);
        txtbetrag[r]->setValue(m_positionen[i].wert);
    }
    // Has to be released before the totals are reckoned, since Berechnen returns at once while the
    // lock is set.
    m_zeilen->LadeSperre = 0;
    for (int r = 0; r < m_zeilen->rowCount(); ++r)
        m_zeilen->setRowEdited(r, bearbeitet[r]);
    // The totals under the new captions.
    Berechnen();
}

// ---- Head fields ----------------------------------------------------------------------------

void vorgaenge1::txtlieferdatum_GotFocus()
{
    // The document date is only a proposal: a delivery date already entered stays, and without a
    // document date the field stays empty.
    if (txtlieferdatum->value().isEmpty() && !txtdatum->value().isEmpty())
        txtlieferdatum->setValue(txtdatum->value());
    g().KontrolleGlobal = 1;
}

void vorgaenge1::txtletztezahlungam_GotFocus()
{
    g().KontrolleGlobal = 1;
    // Unlike the delivery date, this is set on every entry, whatever the field held before.
    txtletztezahlungam->setValue(Format::datumText(Clock::today()));
}

// Common end of the amount and percentage fields of the head. The optional step danach runs once
// the value has passed its limits and before the totals, so that what it changes is already
// counted in them.
void vorgaenge1::kopfbetragVerlassen(NumberField *feld, Currency unten, Currency oben,
                                     const std::function<void()> &danach)
{
    if (!strictChecks())
        return;
    // The limits are tested on the value as readBack returns it, the form in which Berechnen also
    // takes the down payment. An empty field counts as 0.
    const Currency v = DocumentTotals::readBack(wert(feld));
    if (v < unten || v > oben) {
        ungueltigeEingabe(feld);
        return;
    }
    // Callers without a step of their own pass an empty function, and calling that would throw.
    if (danach)
        danach();
    Berechnen();
    g().KontrolleGlobal = 1;
}

void vorgaenge1::txtanzahlung_LostFocus()
{
    // Between 0 and the gross total as it shows now, which is below 0 on a credit note.
    const Currency brutto = wert(txtbruttosumme);
    // With a gross total of 250 the limits are 0 and 250, with -80 they are -80 and 0, and with a
    // total of 0 only 0 is accepted. The fixed bounds are those of the control itself.
    const Currency oben = std::min(*Currency::parse(u"999999999,99"), std::max(Currency(), brutto));
    const Currency unten = std::max(*Currency::parse(u"-99999999,99"), std::min(Currency(), brutto));
    kopfbetragVerlassen(txtanzahlung, unten, oben, {});
}

// Carries a document discount into the positions, as each position keeps its own percentage.
// welcher picks the first or the second discount.
void vorgaenge1::summenrabattVerlassen(NumberField *feld, int welcher)
{
    kopfbetragVerlassen(feld, Currency(), Currency::fromInt(100), [this, feld, welcher] {
        const Currency prozent = DocumentTotals::readBack(wert(feld));
        // Runs at least once, so position 1 takes the percentage even while the number of
        // positions is 0.
        for (int i = 1; i <= std::max(1, m_positionen.PositionenAnzahl()); ++i) {
            Belegposition &p = m_positionen[i];
            // Positions not marked as open to this discount keep the percentage they had.
            if (welcher == 1 && p.summenrabattfaehig1 == 1)
                p.summenrabattprozent1 = prozent;
            if (welcher == 2 && p.summenrabattfaehig2 == 1)
                p.summenrabattprozent2 = prozent;
        }
    });
}

void vorgaenge1::txtsummenrabattprozent1_LostFocus()
{
    summenrabattVerlassen(txtsummenrabattprozent1, 1);
}

void vorgaenge1::txtsummenrabattprozent2_LostFocus()
{
    summenrabattVerlassen(txtsummenrabattprozent2, 2);
}

void vorgaenge1::txtbetragbezahlt_LostFocus()
{
    kopfbetragVerlassen(txtbetragbezahlt, *Currency::parse(u"-99999999,99"), *Currency::parse(u"999999999,99"), {});
}

void vorgaenge1::chkRe_GotFocus()
{
    g().KontrolleGlobal = 1;
}

void vorgaenge1::chkVerarbeitet_GotFocus()
{
    g().KontrolleGlobal = 1;
}

// ---- Invalid entries and keys ---------------------------------------------------------------

void vorgaenge1::ungueltigeEingabe(QWidget *feld)
{
    // Reached both from the field, for an entry it cannot accept, and from the leave handlers, for
    // a value outside their range. Every path through the method's own code sets FehlerGlobal to
    // 1, which makes a command pressed with the mouse stop, and KontrolleGlobal to 0.
    Globals &gl = g();
    const QString name = element(feld);
    const Meldung *m = nullptr;
    for (const Meldung &k : Messages)
        if (name == QLatin1String(k.element))
            m = &k;
    if (!m) {
        // The document number and the dates speak through the text database; a hidden document
        // date is reported without the focus going there.
        if (feld != txtdatum || txtdatum->isVisible()) {
            // Reached by each field without fixed wording, except a hidden document date.
            feldAbgelehnt(feld);
            return;
        }
        gl.FehlerGlobal = 1;
        markFieldError(feld);
        gl.KontrolleGlobal = 0;
        return;
    }
    gl.FehlerGlobal = 1;
    // The page is brought to the front before the focus is set, since a field on a page behind
    // cannot take it.
    if (feld == txtbetragbezahlt || feld == txtletztezahlungam)
        tabStamm->setCurrentIndex(0);
    dialogs().message(QString::fromUtf8(m->firstSentence) + QStringLiteral("\n\n") +
                          QString::fromUtf8(m->secondSentence),
                      MessageTitle(1), Dialogs::Icon::Critical);
    // Disarmed before the focus goes back, so that the leave handlers this sets off do not find
    // the checks armed.
    gl.KontrolleGlobal = 0;
    focusField(feld);
}

// Handles a key before the field takes it; KeyAscii is changed in place and 0 stands for a key
// already dealt with. Three cases matter: "n" adds a row, Enter moves on if set up that way, and a
// point becomes a comma.
void vorgaenge1::feldTaste(QWidget *feld, int &KeyAscii)
{
    // Stays -1 for a head field; otherwise it is the row the field stands in, counted from 0.
    int zeile = -1;
    for (int i = 0; i < PositionRows::RowCount; ++i)
        for (QWidget *f : std::initializer_list<QWidget *>{txtanzahl[i], txtmenge[i], txtTM[i], txtPreis[i],
                                                           txtbetrag[i], txtrabatt[i]})
            if (f == feld)
                zeile = i;
    const bool summenrabatt = feld == txtsummenrabattprozent1 || feld == txtsummenrabattprozent2;
    // Limited to the row fields and the two document discounts, which hold numbers. In the
    // document number an "n" remains an ordinary character.
    if ((zeile >= 0 || summenrabatt) && (KeyAscii == 'n' || KeyAscii == 'N')) {
        KeyAscii = 0;
        // What was typed so far counts, as if the field had been left.
        if (auto *e = qobject_cast<EntryField *>(feld))
            e->commit();
        if (cmdneu->isEnabled())
            cmdneu->click();
        return;
    }
    // 13 is the carriage return. With EnterAlsTab at any value but 1 the key stays as it is.
    if (KeyAscii == 13 && g().EnterAlsTab == 1) {
        KeyAscii = 0;
        const auto naechsteZeile = [this](int i) -> QWidget * {
            // After the last row, or when the next row's article field is disabled, the path
            // leaves the rows for the first document discount.
            if (i < PositionRows::RowCount - 1 && cboArtikel[i + 1]->isEnabled())
                return cboArtikel[i + 1];
            return txtsummenrabattprozent1;
        };
        const auto zurSteuergruppe = [this] {
            tabStamm->setCurrentIndex(0);
            focusField(cbosteuergruppe);
        };
        QWidget *nach = nullptr;
        if (zeile >= 0) {
            const int pos = m_positionen.PositionErsteZeile() + zeile;
            // The index is limited as in zeileVerlassen, so a row beyond the last position goes by
            // the last one's flag.
            const bool preis =
                m_positionen[std::min(pos, std::max(1, m_positionen.PositionenAnzahl()))].preiseingabe == 1;
            // Along the row as it reads: the count, its quantity, then the typed one of the pair.
            if (feld == txtanzahl[zeile])
                nach = txtmenge[zeile];
            else if (feld == txtmenge[zeile])
                nach = preis ? static_cast<QWidget *>(txtPreis[zeile]) : txtbetrag[zeile];
            else if (feld == txtTM[zeile])
                nach = cbolagerstelle[zeile];
            else if (feld == txtrabatt[zeile])
                nach = preis ? naechsteZeile(zeile) : txtbetrag[zeile];
            else
                nach = naechsteZeile(zeile);
        } else if (feld == txtsummenrabattprozent1) {
            nach = cmdok;
        } else if (feld == txtsummenrabattprozent2) {
            // A disabled field cannot take the focus, so the down payment is skipped and the path
            // goes on as if it had been left.
            if (!txtanzahlung->isEnabled())
                return zurSteuergruppe();
            nach = txtanzahlung;
        } else if (feld == txtanzahlung) {
            return zurSteuergruppe();
        } else if (feld == txtbelegnummer) {
            // A hidden document date is passed over for the same reason.
            nach = txtdatum->isVisible() ? static_cast<QWidget *>(txtdatum) : txtlieferdatum;
        } else if (feld == txtbetragbezahlt) {
            nach = txtletztezahlungam;
        } else if (feld == txtdatum) {
            nach = txtlieferdatum;
        } else if (feld == txtlieferdatum) {
            nach = cboKunde;
        } else if (feld == txtletztezahlungam) {
            nach = chkzahlungabgeschlossen;
        }
        // Each field wired to this handler has a branch above, so a target is set here. A newly
        // wired field without one would arrive with a null pointer.
        focusField(nach);
        return;
    }
    // Lets the point of the number pad serve as the decimal mark: "12.5" is entered as "12,5". The
    // date fields are left out because their dates are written with points.
    if (KeyAscii == '.' && (zeile >= 0 || summenrabatt || feld == txtanzahlung))
        KeyAscii = ',';
}
