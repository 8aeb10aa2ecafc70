/*
 * Edits one month of daily production for two products: a head with number, month, year and
 * products, and a row per day with time, meter reading, quantity and rates. m_tage holds all days,
 * sixteen rows show a section of them, and m_zeilen moves values between the two through the hooks
 * set in buildForm. A reading typed into a row becomes quantity and rates by looking back to the
 * nearest earlier reading. The checks leave their verdict in the global FehlerGlobal, which
 * callers test afterwards. Loading runs Neu first, then sets the head and units, and shows rows
 * and sums last.
 */
#include "erzeugung.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// One name for both the base class and the registration at the end, so the editor is found under
// the name it works with.
const QString Form = QStringLiteral("erzeugung");
const QString DayFormat = QStringLiteral("###,###,##0.0000");
// The index is the number of decimals, 0 to 4; MengenFormat refuses any other number before it
// reads this list.
const QStringList Muster{QStringLiteral("###,###,##0"), QStringLiteral("###,###,##0.0"),
                         QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.000"),
                         QStringLiteral("###,###,##0.0000")};

// An empty field counts as zero, so sums and stored days do not tell an empty entry from a zero.
Currency wert(const NumberField *f)
{
    return f->value().value_or(Currency());
}

// Upper limit of the row fields, and negated the lower limit for product 1. The result is
// dereferenced unchecked, so the text must stay one that parse accepts.
const Currency Grenze = *Currency::parse(u"999999999,9999");

} // namespace

erzeugung::erzeugung(QWidget *parent) : RecordEditor(Form, parent)
{
    requestPreparation({.keepsWindowState = true});
    buildForm();
}

// setupUi has to come first, because the grid, the combos and the buttons used below belong to the
// form. The rows are then made in one loop, so that an index means the same row in every list.
void erzeugung::buildForm()
{
    setupUi(this);
    txtbelegnummer->setFormat(QStringLiteral("########"));
    txtbelegnummer->setRange(Currency::fromInt(1), Currency::fromInt(99999999));
    for (LookupCombo *c : {cboartikel1, cboartikel2}) {
        c->setColumns({QStringLiteral("kürzel"), QStringLiteral("bezeichnung")});
        c->setColumnCaption(QStringLiteral("kürzel"), QStringLiteral("Kürzel"));
        c->setColumnCaption(QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung"));
        c->setListField(QStringLiteral("bezeichnung"));
        // The tag carries the key of the chosen article as text, and productKey reads it back. It
        // is -1 until an article is chosen.
        c->setTag(QStringLiteral("-1"));
    }

    // The form's line grid: the column heads in row 0, the sums under the lines.
    static_assert(RowCount == 16, "erzeugung.ui places its sums under sixteen day rows");
    QGridLayout *raster = zeilenLayout;
    // Makes one field of a row, named for instance txtmenge1_0. The two products share the upper
    // limit; only the lower one differs, -999999999,99 for product 2 against -999999999,9999 for
    // product 1.
    const auto zahl = [this](const QString &name, int i, bool p2) {
        auto *f = named<NumberField>(QStringLiteral("%1_%2").arg(name).arg(i), this);
        f->setFormat(DayFormat);
        f->setRange(p2 ? -*Currency::parse(u"999999999,99") : -Grenze, Grenze);
        // The month's decimals only change how a value shows; the field takes what a value holds.
        f->setExcessDecimals(NumberField::ExcessDecimals::Keep);
        f->setFixedWidth(92);
        return f;
    };
    for (int i = 0; i < RowCount; ++i) {
        panPos << panel(QStringLiteral("panPos_%1").arg(i), QString(), this);
        txtzeit1 << named<TimeField>(QStringLiteral("txtzeit1_%1").arg(i), this);
        txtzaehlerstand1 << zahl(QStringLiteral("txtzählerstand1"), i, false);
        txtmenge1 << zahl(QStringLiteral("txtmenge1"), i, false);
        txteinheitenh1 << zahl(QStringLiteral("txteinheitenh1"), i, false);
        txteinheitent1 << zahl(QStringLiteral("txteinheitent1"), i, false);
        txtzeit2 << named<TimeField>(QStringLiteral("txtzeit2_%1").arg(i), this);
        txtzaehlerstand2 << zahl(QStringLiteral("txtzählerstand2"), i, true);
        txtmenge2 << zahl(QStringLiteral("txtmenge2"), i, true);
        txteinheitenh2 << zahl(QStringLiteral("txteinheitenh2"), i, true);
        txteinheitent2 << zahl(QStringLiteral("txteinheitent2"), i, true);
        txtzeit1[i]->setFixedWidth(70);
        txtzeit2[i]->setFixedWidth(70);
        const QList<QWidget *> zeile{panPos[i],         txtzeit1[i],       txtzaehlerstand1[i], txtmenge1[i],
                                     txteinheitenh1[i], txteinheitent1[i], txtzeit2[i],         txtzaehlerstand2[i],
                                     txtmenge2[i],      txteinheitenh2[i], txteinheitent2[i]};
        for (int k = 0; k < zeile.size(); ++k)
            raster->addWidget(zeile[k], i + 1, k);
    }
    // Each sum as wide as the column it sums, so that the month fits a main window of 1024 pixels.
    for (NumberField *s : {txtsumme1, txtsumme2}) {
        s->setFormat(QStringLiteral("####,###,##0.0000"));
        s->setFixedWidth(92);
    }

    // Each product has its own data control, because the two lists follow different conditions and
    // are narrowed separately while the user types.
    datArtikel1 = new DataControl(QStringLiteral("datArtikel1"), this);
    datartikel2 = new DataControl(QStringLiteral("datartikel2"), this);
    cboartikel1->setDataControl(datArtikel1);
    cboartikel2->setDataControl(datartikel2);

    // The rows go row by row between the head's last field and the scroll bar of the form's Tab order.
    QList<QWidget *> folge{cboartikel2};
    for (int i = 0; i < RowCount; ++i)
        folge << txtzeit1[i] << txtzaehlerstand1[i] << txtmenge1[i] << txteinheitenh1[i] << txteinheitent1[i]
              << txtzeit2[i] << txtzaehlerstand2[i] << txtmenge2[i] << txteinheitenh2[i] << txteinheitent2[i];
    for (int k = 1; k < folge.size(); ++k)
        setTabOrder(folge[k - 1], folge[k]);

    // PositionRows does the scrolling and calls back here for what a row contains. zeileFuellen
    // and zeileSpeichern must stay mirror images, or a value changes merely by scrolling away and
    // back.
    PositionRows::Hooks h;
    h.onFill = [this](int z, Belegposition &p, PositionRows::Filling) { zeileFuellen(z, p); };
    h.speichern = [this](int z, Belegposition &p) { zeileSpeichern(z, p); };
    h.clearRow = [this](int z) {
        panPos[z]->clear();
        // Goes by field type, because a row mixes times and numbers; a field of another type added
        // to a row would need its own branch here to be emptied.
        for (QWidget *f : m_zeilen->rowFields(z)) {
            if (auto *n = qobject_cast<NumberField *>(f))
                n->setValue(std::nullopt);
            else if (auto *t = qobject_cast<TimeField *>(f))
                t->setValue(QString());
        }
    };
    // Kontrolle returns nothing, so the verdict is read from FehlerGlobal right after it has run.
    h.pruefen = [this] {
        Kontrolle();
        return g().FehlerGlobal != 1;
    };
    h.berechnen = [this] { Berechnen(); };
    // The clearRow hook reads m_zeilen, which is assigned only when this constructor has returned,
    // and the row fields are handed over in the loop below.
    m_zeilen = new PositionRows(m_tage, vsb1, std::move(h), this);

    // Focus events and keys.
    QList<std::pair<QWidget *, QWidget *>> enter{{txtbelegnummer, cbomonat},
                                                 {cbomonat, cbojahr},
                                                 {cbojahr, cboartikel1},
                                                 {cboartikel1, cboartikel2},
                                                 {cboartikel2, txtzeit1[0]}};
    for (int i = 0; i < RowCount; ++i) {
        m_zeilen->setRowFields(i, {txtzeit1[i], txtzaehlerstand1[i], txtmenge1[i], txteinheitenh1[i], txteinheitent1[i],
                                txtzeit2[i], txtzaehlerstand2[i], txtmenge2[i], txteinheitenh2[i], txteinheitent2[i]});
        // Enter passes over quantity and rate after a reading, since both are worked out from it:
        // time, reading, time and reading of product 2, then the OK button. Who types a quantity
        // by hand goes on to the hourly rate, and from there to product 2 or to OK.
        enter << std::pair<QWidget *, QWidget *>{txtzeit1[i], txtzaehlerstand1[i]}
              << std::pair<QWidget *, QWidget *>{txtzaehlerstand1[i], txtzeit2[i]}
              << std::pair<QWidget *, QWidget *>{txtzeit2[i], txtzaehlerstand2[i]}
              << std::pair<QWidget *, QWidget *>{txtzaehlerstand2[i], cmdok}
              << std::pair<QWidget *, QWidget *>{txtmenge1[i], txteinheitenh1[i]}
              << std::pair<QWidget *, QWidget *>{txteinheitenh1[i], txtzeit2[i]}
              << std::pair<QWidget *, QWidget *>{txtmenge2[i], txteinheitenh2[i]}
              << std::pair<QWidget *, QWidget *>{txteinheitenh2[i], cmdok};
        for (int p = 1; p <= 2; ++p) {
            TimeField *zeit = p == 1 ? txtzeit1[i] : txtzeit2[i];
            NumberField *stand = p == 1 ? txtzaehlerstand1[i] : txtzaehlerstand2[i];
            NumberField *menge = p == 1 ? txtmenge1[i] : txtmenge2[i];
            NumberField *rate = p == 1 ? txteinheitenh1[i] : txteinheitenh2[i];
            NumberField *tag = p == 1 ? txteinheitent1[i] : txteinheitent2[i];
            // p is the product, 1 or 2, and i the row. Both are captured by value, because the
            // handlers run long after these loops have ended.
            onGotFocus(zeit, [this, p, i] { txtzeit_GotFocus(p, i); });
            onLostFocus(zeit, [this, p, i] { txtzeit_LostFocus(p, i); });
            onGotFocus(stand, [this, i] { zeileGeholt(i); });
            onLostFocus(stand, [this, p, i] { txtzaehlerstand_LostFocus(p, i); });
            onGotFocus(menge, [this, i] { zeileGeholt(i); });
            onLostFocus(menge, [this, p, i] { txtmenge_LostFocus(p, i); });
            onGotFocus(rate, [this, i] { zeileGeholt(i); });
            onLostFocus(rate, [this, p, i] { txteinheitenh_LostFocus(p, i); });
            // Units per day are shown only.
            tag->setReadOnly(true);
            tag->setFocusPolicy(Qt::NoFocus);
            for (NumberField *f : {stand, menge, rate})
                connect(f, &EntryField::keyPress, this, [](int &k) {
                    // The key comes by reference, so a typed point reaches the field as a comma,
                    // the decimal sign used here.
                    if (k == '.')
                        k = ',';
                });
            // A refused entry gets the field's message; the field keeps its last value.
            const auto abgelehnt = [this](QWidget *f, const QString &element) {
                connect(qobject_cast<EntryField *>(f), &EntryField::invalidEntry, this,
                        [this, f, element] { noteRejectedEntry(f, element); });
            };
            abgelehnt(zeit, QStringLiteral("txtzeit"));
            abgelehnt(stand, QStringLiteral("txtzählerstand"));
            abgelehnt(menge, QStringLiteral("txtmenge"));
            abgelehnt(rate, QStringLiteral("txteinheitenh"));
        }
    }
    enterChain(enter);
    connect(txtbelegnummer, &EntryField::invalidEntry, this,
            [this] { noteRejectedEntry(txtbelegnummer, QStringLiteral("txtbelegnummer")); });
    for (QWidget *w :
         {static_cast<QWidget *>(txtbelegnummer), static_cast<QWidget *>(cbomonat), static_cast<QWidget *>(cbojahr)})
        onGotFocus(w, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtbelegnummer, [this] { txtbelegnummer_LostFocus(); });
    onLostFocus(cbomonat, [] { g().KontrolleGlobal = 1; });
    onLostFocus(cbojahr, [] { g().KontrolleGlobal = 1; });
    for (int p = 1; p <= 2; ++p) {
        onGotFocus(combo(p), [this, p] { cboartikel_GotFocus(p); });
        onLostFocus(combo(p), [this, p] { cboartikel_LostFocus(p); });
        connect(combo(p), &LookupCombo::userTextChanged, this, [this, p] { cboartikel_Change(p); });
        connect(combo(p), &LookupCombo::rowChosen, this, [this, p] {
            LookupCombo *c = combo(p);
            bool ok = false;
            // Without a numeric key the tag keeps the article chosen before. The unit heads are
            // not touched here; they follow when the field is left, in cboartikel_LostFocus.
            const qint64 key = c->boundText().toLongLong(&ok);
            if (!ok)
                return;
            c->setTag(QString::number(key));
            textanzeigeartikel(p, key);
        });
    }
    // currentIndexChanged also fires when code sets the month, which is why the methods below
    // block the signal where the rows must not be refilled yet. activated fires only for a choice
    // by the user, so setting the year in code never runs cbojahr_Click.
    connect(cbomonat, &QComboBox::currentIndexChanged, this, [this] { cbomonat_Click(); });
    connect(cbojahr, &QComboBox::activated, this, [this] { cbojahr_Click(); });
    connectCommands();
}

QWidget *erzeugung::firstField() const
{
    return txtbelegnummer;
}

void erzeugung::prepareWindow()
{
    // clear and addItem change the current index, and each change of the month would run
    // cbomonat_Click and refill the rows.
    const QSignalBlocker a(cbomonat), b(cbojahr);
    cbomonat->clear();
    // The months must stand in calendar order, because monat() and the setters count by list
    // position and not by the item's data.
    for (int m = 1; m <= 12; ++m)
        cbomonat->addItem(g().Monatsnamen[m], m);
    cbojahr->clear();
    for (int j = 1980; j <= 2100; ++j)
        cbojahr->addItem(QString::number(j), j);
    // A combo box selects its first item by itself once it is filled. Set back to -1, both lists
    // start without a choice, and monat() and jahr() return 0.
    cbomonat->setCurrentIndex(-1);
    cbojahr->setCurrentIndex(-1);
}

void erzeugung::beginTakeOver()
{
    beginLoad();
    DoEvents();
}

void erzeugung::takeOverNew()
{
    Globals &gl = g();
    if (gl.Eingabeart.isEmpty()) {
        RecordEditor::takeOverNew();
        return;
    }
    // Cleared before the entry starts, so that the request for direct entry counts once and the
    // next new voucher takes the normal way.
    gl.Eingabeart.clear();
    Eingabe();
}

// ---- Month and year ---------------------------------------------------------------------------

int erzeugung::monat() const
{
    // Gives 0 when no month is chosen, since the index is then -1.
    return cbomonat->currentIndex() + 1;
}

// Gives 0 when no year is chosen; cbomonat_Click tests for this.
int erzeugung::jahr() const
{
    return cbojahr->currentText().toInt();
}

void erzeugung::jahrWaehlen(int jahr)
{
    const QSignalBlocker sperre(cbojahr);
    // A year outside the list, 1980 to 2100, is not found and leaves the chosen year as it was.
    const int i = cbojahr->findData(jahr);
    if (i >= 0)
        cbojahr->setCurrentIndex(i);
}

void erzeugung::chooseMonth(int monat)
{
    // Setting the index it already has sends no signal, so the handler is called directly;
    // otherwise choosing the same month again would not refresh the rows.
    if (cbomonat->currentIndex() == monat - 1)
        cbomonat_Click();
    else
        cbomonat->setCurrentIndex(monat - 1);
}

void erzeugung::cbojahr_Click()
{
    // February's length follows the year; what was typed stays.
    if (cbomonat->currentIndex() != 1 || m_tage.PositionenAnzahl() == ProductionStore::tageImMonat(2, jahr()))
        return;
    // The shown rows go into m_tage before its count changes, because felderanzeige then fills
    // them from there and would replace what was typed. From 2023 to 2024 February goes from 28 to
    // 29 days and gets here; from 2022 to 2023 it keeps 28 and the method has already returned.
    felderspeichern();
    m_tage.setCount(ProductionStore::tageImMonat(2, jahr()));
    felderanzeige();
}

void erzeugung::cbomonat_Click()
{
    // While no year is chosen, the current one decides how long February is.
    if (cbomonat->currentIndex() >= 0)
        m_tage.setCount(ProductionStore::tageImMonat(monat(), jahr() > 0 ? jahr() : Clock::today().year()));
    else
        m_tage.setCount(m_tage.PositionenAnzahl());
    m_zeilen->clearEdited();
    felderanzeige();
}

// ---- New, direct entry, load ------------------------------------------------------------------

void erzeugung::listenLaden()
{
    // Product 2 may also be an article with aktiv = -1, which product 1 does not offer.
    // textanzeigeartikel looks only into these lists, so they must be filled before a product can
    // be shown.
    datArtikel1->setRecordSource(
        QStringLiteral("select * from Artikel where aktiv = 1 and erzeugnis = 1 order by \"kürzel\""));
    datArtikel1->refresh();
    datartikel2->setRecordSource(
        QStringLiteral("select * from Artikel where aktiv = -1 or (aktiv = 1 and erzeugnis = 1) order by \"kürzel\""));
    datartikel2->refresh();
}

void erzeugung::Neu()
{
    const Globals &gl = g();
    // For a change the head is left alone, because Laden writes number, month and year from the
    // record. In the other cases a number and a month are proposed.
    if (aktion() != JournalLink::Aendern) {
        try {
            KommastellenMenge = 0;
            MengenFormat(KommastellenMenge);
            jahrWaehlen(gl.JournalJahr);
            const auto letzter = ProductionStore::letzterBeleg(PlantDb::databaseOrError());
            // Without an earlier voucher the proposal is number 1 and January. After number 7 for
            // March it is number 8 and April in the year of JournalJahr; after one for December it
            // is January.
            int m = 1;
            if (!letzter) {
                txtbelegnummer->setValue(Currency::fromInt(1));
            } else {
                txtbelegnummer->setValue(Currency::fromDouble(letzter->nummer + 1));
                if (letzter->monat >= 12)
                    // A new month after December lies in the year after that December.
                    jahrWaehlen(letzter->jahr + 1);
                else
                    m = letzter->monat + 1;
            }
            // Changing the month would run cbomonat_Click and show rows before the days have been
            // emptied below.
            const QSignalBlocker sperre(cbomonat);
            cbomonat->setCurrentIndex(m - 1);
            listenLaden();
        } catch (const DbError &e) {
            reportError(QStringLiteral("neu"), e);
        }
    }
    // Going through 0 drops the days held so far; setting 31 alone would keep their values, as a
    // change of count does when February gets longer.
    m_tage.setCount(0);
    m_tage.setCount(31);
    m_zeilen->clearEdited();
    // Until a product names its unit, its unit columns keep their general heads.
    for (QLabel *l :
         {panueeinheiten1, panueeinheitenh1, panueeinheitent1, panueeinheiten2, panueeinheitenh2, panueeinheitent2})
        l->setText(m_unitHeadings.try_emplace(l, l->text()).first->second);
    // 0 means that no stored record belongs to the window yet. Laden sets the key for a change,
    // and Speichern sets it once a save has succeeded.
    m_lnummer = 0;
    // For the other actions Laden shows the rows itself, once the days have been read.
    if (aktion() == JournalLink::Neu)
        felderanzeige();
}

void erzeugung::NeuDirektvorgang()
{
    // Neu supplies the number, the lists and empty days; its proposed month and year are then
    // replaced by today's.
    Neu();
    const QDate heute = Clock::today();
    jahrWaehlen(heute.year());
    const QSignalBlocker sperre(cbomonat);
    cbomonat->setCurrentIndex(heute.month() - 1);
    felderanzeige();
}

void erzeugung::Eingabe()
{
    if (aktion() == JournalLink::Aendern)
        return;
    const QDate heute = Clock::today();
    std::optional<ProductionStore::Fund> fund;
    try {
        // The month's voucher is looked up first, so that direct entry continues an existing one
        // and starts a new one only where the month has none.
        fund = ProductionStore::monatSuchen(PlantDb::databaseOrError(), heute.year(), heute.month());
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
        return;
    }
    if (!fund) {
        NeuDirektvorgang();
        endLoad();
    } else {
        if (JournalLink *j = JournalLink::journal())
            j->standOnRecord(fund->lnummer);
        // Laden asks aktion() and schluessel(), so the handover must name the change and its key
        // before the call.
        changeHandover(JournalLink::Aendern, fund->lnummer);
        Laden();
    }
    const int d = heute.day();
    int zeile = d - 1;
    if (d > RowCount) {
        // Beyond the sixteenth day the section is moved so that today stands in the last row. On
        // the 20th the first row becomes 20 - 16 + 1 = 5, the rows show days 5 to 20, and the
        // focus goes to row 15, counted from 0. On the 9th nothing moves and the focus goes to row
        // 8.
        m_tage.setPositionErsteZeile(d - RowCount + 1);
        // Held at 0 while the bar is set, because the first row is already chosen here and
        // felderladen fills the rows just once afterwards.
        m_zeilen->ScrollFreigabe = 0;
        vsb1->setValue(m_tage.PositionErsteZeile());
        m_zeilen->ScrollFreigabe = 1;
        felderladen();
        zeile = RowCount - 1;
    }
    if (zeile >= 0 && zeile < RowCount && txtzeit1[zeile]->isEnabled())
        focusField(txtzeit1[zeile]);
}

QList<LoadedRecord::Part> erzeugung::recordParts() const
{
    return documentParts();
}

void erzeugung::Laden()
{
    // Empties the days and, except for a change, proposes a number. A cancellation keeps that
    // proposed number, because only a change takes over the stored one below.
    Neu();
    try {
        const QSqlDatabase db = PlantDb::databaseOrError();
        // Neu fills the lists only outside a change, so they are loaded here for the change as
        // well.
        listenLaden();
        const ProductionStore::Geladen l =
            ProductionStore::load(db, schluessel(), m_tage, aktion() == JournalLink::Stornieren);
        if (!l.gefunden) {
            recordMissing();
            return;
        }
        if (aktion() == JournalLink::Aendern) {
            txtbelegnummer->setValue(Currency::fromDouble(l.head.nummer));
            // For any other action m_lnummer keeps the 0 from Neu, so that saving does not name
            // the loaded record as its own.
            m_lnummer = schluessel();
        }
        m_geladeneNummer = l.head.nummer;
        // The stored decimals are the starting point; showUnits can only raise them.
        KommastellenMenge = l.head.kommastellen;
        MengenFormat(KommastellenMenge);
        {
            // Unblocked, the new month would run cbomonat_Click, which would set the number of
            // days by the year chosen before, since the record's year follows only afterwards.
            const QSignalBlocker sperre(cbomonat);
            cbomonat->setCurrentIndex(l.head.monat - 1);
        }
        jahrWaehlen(l.head.jahr);
        bool ok = true;
        // Key 0 means that no product is stored and is no error. A key that is not in the list is
        // remembered in ok, and loading goes on.
        if (l.head.artikel1 && !textanzeigeartikel1(l.head.artikel1))
            ok = false;
        if (l.head.artikel2 && !textanzeigeartikel2(l.head.artikel2))
            ok = false;
        if (ok) {
            showUnits(1, l.head.artikel1);
            showUnits(2, l.head.artikel2);
        }
        felderanzeige();
        // The sums take the shown days from the fields, so the rows have to be filled before.
        Berechnen();
        // Raised only now, so that the days and sums are on the screen although a product was not
        // found; the handler below turns it into the message.
        if (!ok)
            throw DbError::make(DbError::Kind::Other, 3021, text(QStringLiteral("cboartikel"), {}, "fehler1"));
        endLoad();
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

// ---- Rows ---------------------------------------------------------------------------------------

void erzeugung::zeileFuellen(int z, const Belegposition &p)
{
    panPos[z]->setText(QString::number(p.position));
    // Blank and 000000 both stand for no time and show as an empty field; zeileSpeichern writes
    // 000000 for an empty one.
    const auto zeit = [](const FixedText<6> &t) {
        const QString s = t.stored().trimmed();
        return s.isEmpty() || s == QLatin1String("000000") ? QString() : s;
    };
    txtzeit1[z]->setValue(zeit(p.zeit1));
    txtzaehlerstand1[z]->setValue(p.zaehlerstand1);
    txtmenge1[z]->setValue(p.mengeist1);
    // The field names mislead here: mengesoll holds product 1's units per hour and, further down,
    // mengeist holds product 2's. The day's quantities are in mengeist1 and mengeist2.
    txteinheitenh1[z]->setValue(p.mengesoll);
    // Units per day are not kept in the position but worked out at each filling: 2.5 per hour
    // shows as 60.
    txteinheitent1[z]->setValue(p.mengesoll * 24);
    txtzeit2[z]->setValue(zeit(p.zeit2));
    txtzaehlerstand2[z]->setValue(p.zaehlerstand2);
    txtmenge2[z]->setValue(p.mengeist2);
    txteinheitenh2[z]->setValue(p.mengeist);
    txteinheitent2[z]->setValue(p.mengeist * 24);
}

void erzeugung::zeileSpeichern(int z, Belegposition &p)
{
    const auto zeit = [](const TimeField *f) { return f->value().isEmpty() ? QStringLiteral("000000") : f->value(); };
    p.zeit1 = zeit(txtzeit1[z]);
    // An empty number is stored as zero, so the row shows 0 instead of an empty field when it is
    // filled again. txtzaehlerstand_LostFocus relies on such zeros.
    p.zaehlerstand1 = wert(txtzaehlerstand1[z]);
    p.mengeist1 = wert(txtmenge1[z]);
    p.mengesoll = wert(txteinheitenh1[z]);
    p.zeit2 = zeit(txtzeit2[z]);
    p.zaehlerstand2 = wert(txtzaehlerstand2[z]);
    p.mengeist2 = wert(txtmenge2[z]);
    p.mengeist = wert(txteinheitenh2[z]);
}

void erzeugung::zeileGeholt(int z)
{
    // Marks the row as touched; Kontrolle checks the quantities of marked rows only. The position
    // set below is the row on the screen counted from 1, not the day of the month.
    m_zeilen->setRowEdited(z, 1);
    g().KontrolleGlobal = 1;
    m_tage.setPositionAktuell(z + 1);
}

void erzeugung::felderanzeige()
{
    m_zeilen->showFirstRows();
}

void erzeugung::felderladen()
{
    m_zeilen->refillRows();
}

void erzeugung::felderspeichern()
{
    m_zeilen->storeRows();
}

void erzeugung::Berechnen()
{
    // Kontrolle sets this lock while it goes through the rows, so that the month is not summed
    // again for every field it checks.
    if (m_zeilen->LadeSperre == 1)
        return;
    Currency s1, s2;
    const int erste = m_tage.PositionErsteZeile();
    for (int d = 1; d <= m_tage.PositionenAnzahl(); ++d) {
        // Shown days are read from the fields, which may be newer than m_tage, and the rest from
        // m_tage. With day 5 in the first row, day 20 gives z = 15 and counts from the field,
        // while day 4 gives -1 and counts from m_tage.
        const int z = d - erste;
        if (z >= 0 && z < RowCount) {
            s1 += wert(txtmenge1[z]);
            s2 += wert(txtmenge2[z]);
        } else {
            s1 += m_tage[d].mengeist1;
            s2 += m_tage[d].mengeist2;
        }
    }
    txtsumme1->setValue(s1);
    txtsumme2->setValue(s2);
}

// ---- Checks -------------------------------------------------------------------------------------

void erzeugung::bereichPruefen(NumberField *feld, const QString &element)
{
    // An entry whose refusal has already been reported is not reported a second time.
    if (!strictChecks() || rejectionReported(feld, element))
        return;
    const std::optional<Currency> v = feld->value();
    // An empty field passes, and so does a value equal to a limit.
    if (v && ((feld->minimum() && *v < *feld->minimum()) || (feld->maximum() && *v > *feld->maximum())))
        fieldError(feld, element);
    else
        g().KontrolleGlobal = 1;
}

void erzeugung::txtbelegnummer_LostFocus()
{
    if (!strictChecks() || rejectionReported(txtbelegnummer, QStringLiteral("txtbelegnummer")))
        return;
    const std::optional<Currency> v = txtbelegnummer->value();
    // Unlike the row fields, the number may not be empty.
    if (!v || *v < Currency::fromInt(1) || *v > Currency::fromInt(99999999))
        fieldError(txtbelegnummer, QStringLiteral("txtbelegnummer"));
    else
        g().KontrolleGlobal = 1;
}

void erzeugung::txtmenge_LostFocus(int produkt, int Index)
{
    NumberField *f = produkt == 1 ? txtmenge1[Index] : txtmenge2[Index];
    bereichPruefen(f, QStringLiteral("txtmenge"));
    // The sums follow only an accepted quantity. The rates stay as they are, since a quantity
    // typed by hand is not converted.
    if (g().FehlerGlobal != 1)
        Berechnen();
}

void erzeugung::txteinheitenh_LostFocus(int produkt, int Index)
{
    NumberField *f = produkt == 1 ? txteinheitenh1[Index] : txteinheitenh2[Index];
    bereichPruefen(f, QStringLiteral("txteinheitenh"));
    if (g().FehlerGlobal == 1)
        return;
    NumberField *tag = produkt == 1 ? txteinheitent1[Index] : txteinheitent2[Index];
    // Keeps the daily figure at 24 times the hourly one and empties it together with the hourly
    // field.
    tag->setValue(f->value() ? std::optional<Currency>(*f->value() * 24) : std::nullopt);
}

void erzeugung::Kontrolle()
{
    // Runs the same handlers as leaving the fields, in the order number, products, rows. It stops
    // at the first error, so the user gets one message and FehlerGlobal is not overwritten by a
    // later check.
    Globals &gl = g();
    txtbelegnummer_LostFocus();
    if (gl.FehlerGlobal == 1)
        return;
    for (int p = 1; p <= 2; ++p) {
        cboartikel_LostFocus(p);
        if (gl.FehlerGlobal == 1)
            return;
    }
    for (int i = 0; i < RowCount; ++i) {
        if (!m_zeilen->rowActive(i) || m_zeilen->rowEdited(i) != 1)
            continue;
        for (int p = 1; p <= 2; ++p) {
            // Holds back the sums during the check; Speichern works them out once afterwards. The
            // lock must be released before the return below, or the sums would stay frozen.
            m_zeilen->LadeSperre = 1;
            txtmenge_LostFocus(p, i);
            m_zeilen->LadeSperre = 0;
            if (gl.FehlerGlobal == 1)
                return;
        }
    }
}

// ---- Products -----------------------------------------------------------------------------------

qint64 erzeugung::productKey(int produkt) const
{
    return combo(produkt)->tag().toLongLong();
}

void erzeugung::cboartikel_GotFocus(int produkt)
{
    g().KontrolleGlobal = 1;
    DataControl *d = produkt == 1 ? datArtikel1 : datartikel2;
    // The chosen article is added by its key even where it no longer meets the conditions. Without
    // that, cboartikel_LostFocus would not find it in the list and would report an error for an
    // untouched field.
    const QString bedingung = produkt == 1
                                  ? QStringLiteral("(aktiv = 1 and erzeugnis = 1) or lnummer = ?")
                                  : QStringLiteral("aktiv = -1 or (aktiv = 1 and erzeugnis = 1) or lnummer = ?");
    d->setRecordSource(QStringLiteral("select * from Artikel where %1 order by \"kürzel\"").arg(bedingung),
                       {productKey(produkt)});
    d->refresh();
}

void erzeugung::cboartikel_Change(int produkt)
{
    LookupCombo *c = combo(produkt);
    const QString t = c->text().trimmed();
    const bool filter = g().FilterArtikel == 1;
    // The first character decides what is searched: a digit means kürzel, a letter bezeichnung,
    // and with FilterArtikel at 1 it is kürzel in both cases. Longer text keeps the column chosen
    // then, so "M" and "Mi" both search bezeichnung.
    if (t.size() == 1)
        c->setListField(t[0].isDigit() || filter ? QStringLiteral("kürzel") : QStringLiteral("bezeichnung"));
    const bool kuerzel = c->listField() == QStringLiteral("kürzel");
    // A search by kürzel without the filter leaves the list as it is.
    if (kuerzel && !filter)
        return;
    // Only one of these two fixed column names is put into the statement; the typed text goes in
    // as a bound value.
    const QString spalte = kuerzel ? QStringLiteral("\"kürzel\"") : QStringLiteral("bezeichnung");
    DataControl *d = produkt == 1 ? datArtikel1 : datartikel2;
    d->setRecordSource(QStringLiteral("select * from Artikel where aktiv = 1 and erzeugnis = 1 and %1 like ? "
                                      "escape '\\' order by %1")
                           .arg(spalte),
                       {Db::likePrefixPattern(t)});
    d->refresh();
}

bool erzeugung::textanzeigeartikel(int produkt, qint64 key)
{
    DataControl *d = produkt == 1 ? datArtikel1 : datartikel2;
    // Searches the list as it is loaded now. If the key is not there, tag and text stay unchanged
    // and the caller learns it from the result.
    for (int r = 0; r < d->recordCount(); ++r) {
        if (d->value(r, QStringLiteral("lnummer")).toLongLong() != key)
            continue;
        d->moveTo(r);
        LookupCombo *c = combo(produkt);
        c->setTag(QString::number(key));
        // Kürzel, a space, then bezeichnung: cboartikel_LostFocus takes the part before the first
        // space as the kürzel, so this form must be kept in both places.
        c->setText(d->value(r, QStringLiteral("kürzel")).toString().trimmed() + u' ' +
                   d->value(r, QStringLiteral("bezeichnung")).toString().trimmed());
        return true;
    }
    return false;
}

bool erzeugung::textanzeigeartikel1(qint64 key)
{
    return textanzeigeartikel(1, key);
}

bool erzeugung::textanzeigeartikel2(qint64 key)
{
    return textanzeigeartikel(2, key);
}

void erzeugung::showUnits(int produkt, qint64 artikel)
{
    QSqlQuery q(PlantDb::databaseOrError());
    // The left join keeps an article without a unit in the result, so its decimals still count. An
    // article that is not found gives an empty unit and 0 decimals. Errors are thrown, and both
    // callers report them.
    if (DbError e = Db::query(q,
                              QStringLiteral("select e.kurzbezeichnung, a.kommamenge from Artikel a left join "
                                             "Einheiten e on e.Lnummer = a.Einheit where a.Lnummer = ?"),
                              {artikel}))
        throw e;
    QString shortText;
    int komma = 0;
    if (q.next()) {
        shortText = q.value(0).toString().trimmed();
        komma = q.value(1).toInt();
    }
    QLabel *l[3] = {produkt == 1 ? panueeinheiten1 : panueeinheiten2,
                    produkt == 1 ? panueeinheitent1 : panueeinheitent2,
                    produkt == 1 ? panueeinheitenh1 : panueeinheitenh2};
    l[0]->setText(shortText);
    l[1]->setText(shortText + QStringLiteral("/Tag"));
    l[2]->setText(shortText + QStringLiteral("/h"));
    // Both products share one format, so the larger number of decimals wins: with 2 for product 1
    // and 0 for product 2, both show 2.
    if (komma > KommastellenMenge) {
        KommastellenMenge = komma;
        MengenFormat(KommastellenMenge);
    }
}

void erzeugung::cboartikel_LostFocus(int produkt)
{
    Globals &gl = g();
    // Leaving towards the month list checks nothing.
    if (QApplication::focusWidget() == cbomonat) {
        // An error left from an earlier check is cleared, so that a caller testing FehlerGlobal
        // does not stop because of it.
        gl.FehlerGlobal = 0;
        return;
    }
    if (!strictChecks())
        return;
    LookupCombo *c = combo(produkt);
    DataControl *d = produkt == 1 ? datArtikel1 : datartikel2;
    const QString t = c->text().trimmed();
    // The whole text is compared with bezeichnung first, then its first word with kürzel. "12
    // Mais" typed or shown normally matches no bezeichnung, and "12" then finds the article. The
    // first hit ends both searches.
    int hit = -1;
    if (!t.isEmpty()) {
        for (int r = 0; r < d->recordCount() && hit < 0; ++r)
            if (d->value(r, QStringLiteral("bezeichnung")).toString().trimmed() == t)
                hit = r;
        const QString schluessel = t.section(u' ', 0, 0);
        for (int r = 0; r < d->recordCount() && hit < 0; ++r)
            if (d->value(r, QStringLiteral("kürzel")).toString().trimmed() == schluessel)
                hit = r;
    }
    // Empty text ends up here too, so each product has to be named.
    if (hit < 0) {
        fieldError(c, QStringLiteral("cboartikel"));
        return;
    }
    const qint64 key = d->value(hit, QStringLiteral("lnummer")).toLongLong();
    d->moveTo(hit);
    c->setTag(QString::number(key));
    c->setText(d->value(hit, QStringLiteral("kürzel")).toString().trimmed() + u' ' +
               d->value(hit, QStringLiteral("bezeichnung")).toString().trimmed());
    try {
        // If the units cannot be read, the user is told but the product stays chosen.
        showUnits(produkt, key);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
    gl.KontrolleGlobal = 1;
}

void erzeugung::MengenFormat(int Kommastellen)
{
    // A number without a pattern leaves the present formats in place.
    if (Kommastellen < 0 || Kommastellen > 4)
        return;
    const QString muster = Muster[Kommastellen];
    const auto setzen = [&muster](NumberField *f) {
        // The value is taken out before the format changes and put back afterwards, so that it is
        // shown anew in the new pattern and keeps its own decimals.
        const std::optional<Currency> v = f->value();
        f->setFormat(muster);
        f->setValue(v);
    };
    for (int i = 0; i < RowCount; ++i) {
        if (!txtzeit1[i]->isEnabled())
            continue;
        for (NumberField *f : {txtzaehlerstand1[i], txtmenge1[i], txteinheitenh1[i], txteinheitent1[i],
                               txtzaehlerstand2[i], txtmenge2[i], txteinheitenh2[i], txteinheitent2[i]})
            setzen(f);
    }
    setzen(txtsumme1);
    setzen(txtsumme2);
}

// ---- Readings and times -------------------------------------------------------------------------

void erzeugung::txtzeit_GotFocus(int produkt, int Index)
{
    zeileGeholt(Index);
    const QDate heute = Clock::today();
    TimeField *f = produkt == 1 ? txtzeit1[Index] : txtzeit2[Index];
    // The day is the first shown day plus the row's index: with day 5 on top, row 15 is day 20.
    // The present time is proposed for today's row alone.
    if (m_tage.PositionErsteZeile() + Index != heute.day() || monat() != heute.month())
        return;
    // 000000 reads as 0 and counts as no time, just like an empty field; a time already entered is
    // kept.
    if (f->value().isEmpty() || f->value().toInt() == 0)
        f->setValue(Clock::now().time().toString(QStringLiteral("HHmmss")));
}

void erzeugung::txtzeit_LostFocus(int produkt, int Index)
{
    TimeField *f = produkt == 1 ? txtzeit1[Index] : txtzeit2[Index];
    if (!strictChecks() || rejectionReported(f, QStringLiteral("txtzeit")))
        return;
    // A time is required once the field has been entered, while an empty reading or quantity
    // passes.
    if (f->value().isEmpty())
        fieldError(f, QStringLiteral("txtzeit"));
    else
        g().KontrolleGlobal = 1;
}

erzeugung::Vorher erzeugung::previousReading(int produkt, int Index)
{
    const auto stand = [produkt](const Belegposition &p) { return produkt == 1 ? p.zaehlerstand1 : p.zaehlerstand2; };
    const auto zeit = [produkt](const Belegposition &p) { return (produkt == 1 ? p.zeit1 : p.zeit2).stored(); };
    Vorher v;
    // An unread day is skipped: the nearest earlier reading counts, over the hours of every day
    // between.
    for (int z = Index - 1; z >= 0; --z, ++v.tage) {
        // The shown rows come first and are read from the fields, because they may hold entries
        // that m_tage does not have yet. A reading of zero counts as not read.
        const Currency s = wert(produkt == 1 ? txtzaehlerstand1[z] : txtzaehlerstand2[z]);
        if (s != Currency()) {
            v.stand = s;
            v.zeit = (produkt == 1 ? txtzeit1[z] : txtzeit2[z])->value();
            return v;
        }
    }
    // Goes on with the days above the first shown row, which only m_tage holds. Each skipped day
    // adds one to tage: for a reading on the 20th after one on the 17th, the 19th and 18th add 2.
    for (int d = m_tage.PositionErsteZeile() - 1; d >= 1; --d, ++v.tage) {
        if (stand(m_tage[d]) != Currency()) {
            v.stand = stand(m_tage[d]);
            v.zeit = zeit(m_tage[d]);
            return v;
        }
    }
    const std::optional<ProductionStore::Ablesung> a = ProductionStore::letzteAblesungVormonat(
        PlantDb::databaseOrError(), productKey(produkt), jahr(), monat() > 0 ? monat() : 1);
    if (a) {
        // January looks back to December of the year before, whose length is needed for the next
        // step.
        const int vorJahr = monat() <= 1 ? jahr() - 1 : jahr();
        const int vorMonat = monat() <= 1 ? 12 : monat() - 1;
        // Adds the days after that reading to the end of its month. If the 3rd is read, the 2nd
        // and 1st are empty and the last reading was on the 29th of a month with 31 days, 2 days
        // come from the loops and 31 - 29 = 2 from here.
        v.tage += ProductionStore::tageImMonat(vorMonat, vorJahr) - a->tag;
        v.stand = a->stand;
        v.zeit = a->zeit;
    } else {
        // Without any earlier reading the days counted so far mean nothing, so a single day is
        // assumed.
        v.tage = 1;
    }
    return v;
}

void erzeugung::txtzaehlerstand_LostFocus(int produkt, int Index)
{
    if (!strictChecks())
        return;
    NumberField *stand = produkt == 1 ? txtzaehlerstand1[Index] : txtzaehlerstand2[Index];
    if (rejectionReported(stand, QStringLiteral("txtzählerstand")))
        return;
    const std::optional<Currency> s = stand->value();
    if (s && ((stand->minimum() && *s < *stand->minimum()) || (stand->maximum() && *s > *stand->maximum()))) {
        fieldError(stand, QStringLiteral("txtzählerstand"));
        return;
    }
    NumberField *menge = produkt == 1 ? txtmenge1[Index] : txtmenge2[Index];
    NumberField *rate = produkt == 1 ? txteinheitenh1[Index] : txteinheitenh2[Index];
    NumberField *tag = produkt == 1 ? txteinheitent1[Index] : txteinheitent2[Index];
    // Works out values only where quantity and hourly rate are both exactly zero, so that typed or
    // earlier computed figures are not overwritten. Correcting a reading later therefore changes
    // nothing until both are set to 0. An empty field is not zero here.
    const bool null = [](const NumberField *f) { return f->value() && *f->value() == Currency(); }(menge) &&
                      rate->value() && *rate->value() == Currency();
    if (null && s && *s != Currency()) {
        try {
            // The search may go to the database for the month before. If that fails, the message
            // appears and the reading stays in its field without derived values.
            const Vorher v = previousReading(produkt, Index);
            const QString t1 = (produkt == 1 ? txtzeit1[Index] : txtzeit2[Index])->value();
            const ProductionStore::Tageswerte w = ProductionStore::ablesen(*s, v.stand, v.zeit, t1, v.tage);
            menge->setValue(w.menge);
            rate->setValue(w.proStunde);
            tag->setValue(w.proTag);
            // The quantity was set by code and not by leaving its field, so the sums have to be
            // brought up to date here.
            Berechnen();
        } catch (const DbError &e) {
            reportError(QStringLiteral("laden"), e);
        }
    }
    g().KontrolleGlobal = 1;
}

void erzeugung::vsb1_Change()
{
    m_zeilen->vsb_Change();
}

// ---- Save and commands --------------------------------------------------------------------------

void erzeugung::Speichern()
{
    if (!saveAllowed())
        return;
    const double nummer = txtbelegnummer->value().value_or(Currency()).toDouble();
    // Kontrolle holds the sums back, and the head below takes them from the sum fields, so they
    // must be worked out before it is filled.
    Berechnen();
    ProductionStore::Kopf k;
    k.nummer = nummer;
    k.jahr = jahr();
    k.monat = monat();
    k.kommastellen = KommastellenMenge;
    k.artikel1 = productKey(1);
    k.artikel2 = productKey(2);
    k.summe1 = wert(txtsumme1);
    k.summe2 = wert(txtsumme2);
    // m_lnummer is 0 for a record not stored yet. The number from loading goes along beside the
    // one now in the field, so the two can be compared.
    const ProductionStore::SaveResult e = ProductionStore::save(
        PlantDb::databaseOrError(), {aktion(), m_lnummer, k, m_geladeneNummer, loadedRecord()}, m_tage);
    if (e.outcome == ProductionStore::SaveResult::Outcome::Saved) {
        // Key and number are taken over only after a successful save; after any other outcome the
        // window still stands on its former record and can save again.
        m_lnummer = e.lnummer;
        m_geladeneNummer = nummer;
    }
    reportSaveOutcome(e);
}

void erzeugungFensterRegistrieren()
{
    // Each call makes a new window and passes the given parent on to it.
    RecordEditor::registerEditor(Form, [](QWidget *parent) -> RecordEditor * { return new erzeugung(parent); });
}
