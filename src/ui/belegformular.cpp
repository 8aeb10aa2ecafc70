/*
 * Runs the window of a stock voucher: a head, RowCount visible rows over a longer list of
 * positions, and the sums below them. VoucherSwitches decides which columns, messages and dates a
 * kind of voucher has. Neu proposes a voucher and Laden fills one from the store; PositionRows
 * then moves values between fields and m_positions through the hooks set in buildForm. Leaving a
 * field resolves its look-up or derives the row's other numbers, and Kontrolle repeats these
 * checks in one go. They share two global flags: KontrolleGlobal arms the next check, FehlerGlobal
 * reports a refusal. Speichern passes head and positions to VoucherStore.
 */
#include "belegformular.h"

#include "datefield.h"
#include "longlist.h"
#include "lookupcombo.h"
#include "lookupfamily.h"
#include "numberfield.h"

#include "common/sqlidentifier.h"
#include "common/datacontrol.h"
#include "common/documenttotals.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/storesave.h"
#include "common/texte.h"
#include "common/voucherstore.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

using Feld = PositionPricing::Feld;

Currency amountOf(const char16_t *text)
{
    // The literal has to parse, as the result is dereferenced without a test. Write it with a
    // comma before the decimals and no grouping, as the calls below do.
    return *Currency::parse(QStringView(text));
}

Currency wert(const NumberField *f)
{
    // An empty field counts as zero. Where empty and zero must be told apart, ask value() itself,
    // as number_LostFocus does for the container's content.
    return f->value().value_or(Currency());
}

// "  7 Name": the number right-aligned in three places (its last three digits), then the name.
QString numberAndName(const DataControl *d, int zeile)
{
    // The width of three matters beyond the look of the list: hit reads the number back from
    // exactly these first three characters.
    const QString n = d->value(zeile, QStringLiteral("nummer")).toString().trimmed();
    return n.rightJustified(3, u' ').right(3) + u' ' +
           d->value(zeile, QStringLiteral("bezeichnung")).toString().trimmed();
}

// "  3 19,00%": the number as above, then the percentage in the program's own number format.
QString taxRateText(const DataControl *d, int zeile)
{
    return Families::Steuersatz().displayText(*d, zeile);
}

// The tables of the numbered look-ups and the rows each offers besides the field's own.
const QString Preislisten = QStringLiteral("Preislisten");
const QString Steuergruppen = QStringLiteral("Steuergruppen");
// The double quotes belong to the value, because the name is set into the SQL text as it stands
// and holds an umlaut.
const QString Steuersaetze = QStringLiteral("\"Steuersätze\"");
const QString Lagerstellen = QStringLiteral("Lagerstellen");
const QString ActiveIsOne = QStringLiteral("aktiv = 1");
// A record whose `aktiv` is 2, for instance, passes here but fails ActiveIsOne, so the lists of
// the head can offer more than those of the rows.
const QString ActiveNotZero = QStringLiteral("aktiv <> 0");

// The articles' lists read the columns the field shows and finds by; a step that needs another
// column of the row it stands on reads it by the row's key.
const QString ArticleColumns = QStringLiteral("lnummer, \"kürzel\", bezeichnung, aktiv");
// A row's article list: the active articles, and the row's own also when it is no longer active.
const QString ArticleRowCondition = QStringLiteral("aktiv = 1 or lnummer = ?");
// One article by its key, read whole (not in chunks: there is one row).
const QString ArticleByKey = QStringLiteral("select * from Artikel where lnummer = ? limit 1");

QString articleText(const DataControl *d, int zeile)
{
    return d->value(zeile, QStringLiteral("kürzel")).toString().trimmed() + u' ' +
           d->value(zeile, QStringLiteral("bezeichnung")).toString().trimmed();
}

} // namespace

// The index is the number of decimals, 0 to 4. MengenFormat and PreisFormat test it before they
// reach into the list, so a further pattern needs their limits raised as well.
const QStringList Belegformular::Muster{QStringLiteral("###,###,##0"), QStringLiteral("###,###,##0.0"),
                                        QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.000"),
                                        QStringLiteral("###,###,##0.0000")};

void Belegformular::runQuery(DataControl *d, const QString &sql, const QVariantList &werte)
{
    d->setRecordSource(sql, werte);
    d->refresh();
}

void Belegformular::runQuery(DataControl *d, const RecordSource &liste)
{
    d->setRecordSource(liste);
    d->refresh();
}

RecordSource Belegformular::articleList(const QString &bedingung, const QString &ordnung, const QString &spalten)
{
    // The binds stay empty here. Whoever uses the list sets one value for each question mark in
    // `bedingung`, in the same order, before running it.
    RecordSource out;
    out.columns = spalten;
    out.from = QStringLiteral("Artikel");
    out.filter = bedingung;
    out.order = {{ordnung}};
    return out;
}

QSqlQuery Belegformular::abfrage(const QString &sql, const QVariantList &werte)
{
    // A failed read reaches the caller as a DbError, so call this inside runEditorStep or, as
    // number_LostFocus does, in a try block of its own.
    return StoreSave::query(PlantDb::databaseOrError(), sql, werte);
}

// The switches are stored before the body runs, because buildForm already reads them to decide
// which columns and head fields to show.
Belegformular::Belegformular(const VoucherSwitches &switches, const QString &titel, QWidget *parent)
    : RecordEditor(switches.form, parent), m_switches(switches)
{
    requestPreparation();
    buildForm(titel);
}

// ---- The window -----------------------------------------------------------------------------

void Belegformular::buildForm(const QString &titel)
{
    setupUi(this);
    setWindowTitle(titel);
    txtbelegnummer->setFormat(QStringLiteral("########"));
    txtbelegnummer->setRange(Currency::fromInt(1), Currency::fromInt(99999999));
    // The remark keeps to the form's 255 characters: it is stored in the head's info.
    pansteuergruppe->setVisible(m_switches.taxGroupHead);
    cbosteuergruppe->setVisible(m_switches.taxGroupHead);

    // The visible rows go between the form's column heads and its sums.
    for (int i = 0; i < RowCount; ++i)
        zeileAufbauen(i, zeilenLayout);
    txtSummeMenge->setFormat(QStringLiteral("####,###,##0.0000"));
    txtsummebetrag->setFormat(QStringLiteral("###,###,###,##0.00"));
    // A column that is switched off is hidden, not left out. Its list still holds RowCount fields,
    // so the code below can index every column without asking the switch first.
    if (!m_switches.tmColumn) {
        panTM->hide();
        for (NumberField *f : std::as_const(txtTM))
            f->hide();
    }
    if (!m_switches.ustColumn) {
        panueustsatz->hide();
        for (LookupCombo *c : std::as_const(cboustsatz))
            c->hide();
    }
    if (!m_switches.preise) {
        for (QWidget *w : std::initializer_list<QWidget *>{panpreisliste, cbopreisliste, panuepreis, panuepreiseinheit,
                                                           panuebetrag, txtsummebetrag})
            w->hide();
        for (int i = 0; i < RowCount; ++i)
            for (QWidget *w : std::initializer_list<QWidget *>{txtPreis[i], panpreiseinheit[i], txtbetrag[i]})
                w->hide();
    }

    datPreisliste = new DataControl(QStringLiteral("datPreisliste"), this);
    datsteuergruppe = new DataControl(QStringLiteral("datsteuergruppe"), this);
    for (auto [cbo, d] : {std::pair{cbopreisliste, datPreisliste}, std::pair{cbosteuergruppe, datsteuergruppe}}) {
        cbo->setDataControl(d);
        cbo->setColumns({QStringLiteral("nummer"), QStringLiteral("bezeichnung")});
        cbo->setColumnCaption(QStringLiteral("nummer"), QStringLiteral("Nummer"));
        cbo->setColumnCaption(QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung"));
        cbo->setListField(QStringLiteral("bezeichnung"));
    }

    // The form's Tab order runs from the head to the scroll bar and the commands; the rows go
    // between the head's last field and the scroll bar, one after the other.
    QList<QWidget *> folge{txtanmerkung};
    for (int i = 0; i < RowCount; ++i)
        folge << cboArtikel[i] << txtTM[i] << cboustsatz[i] << txtanzahl[i] << txtmenge[i] << txtPreis[i]
              << txtbetrag[i] << cbolagerstelle[i];
    // Each call places its second widget right behind its first, so the chain has to be linked
    // from front to back. Hidden columns stay in it and are passed over when the user tabs.
    for (int k = 1; k < folge.size(); ++k)
        setTabOrder(folge[k - 1], folge[k]);

    PositionRows::Hooks h;
    // The rows are also filled from the scroll bar's signal, where no failure may pass.
    h.onFill = [this](int z, Belegposition &p, PositionRows::Filling art) {
        runEditorStep(QStringLiteral("laden"), [&] { fillRow(z, p, art); });
    };
    h.speichern = [this](int z, Belegposition &p) { saveRow(z, p); };
    h.clearRow = [this](int z) { clearRow(z); };
    h.onPaint = [this](int z, const Belegposition &p) { paintRow(z, p); };
    // Kontrolle returns nothing; its verdict is FehlerGlobal, which fieldRejected sets to 1 when a
    // field is refused.
    h.pruefen = [this] {
        Kontrolle();
        return g().FehlerGlobal != 1;
    };
    h.berechnen = [this] { Berechnen(); };
    // Built before the row fields and commands are registered, since both go through
    // m_positionRows, and so does each handler that ends in rowEntered or Berechnen.
    m_positionRows = new PositionRows(m_positions, vsb1, std::move(h), this);
    for (int i = 0; i < RowCount; ++i)
        m_positionRows->setRowFields(i, {cboArtikel[i], txtTM[i], cboustsatz[i], txtanzahl[i], txtmenge[i], txtPreis[i],
                                      txtbetrag[i], cbolagerstelle[i]});
    setUpRowCommands();

    // Head events; Enter moves through the head while it works as Tab.
    QWidget *nachPreisliste = m_switches.taxGroupHead ? static_cast<QWidget *>(cbosteuergruppe) : cboArtikel[0];
    QList<std::pair<QWidget *, QWidget *>> enter{{txtbelegnummer, txtdatum},
                                                 {txtdatum, cbopreisliste},
                                                 {cbopreisliste, nachPreisliste},
                                                 {cbosteuergruppe, cboArtikel[0]},
                                                 {txtanmerkung, cmdok}};
    for (int i = 0; i < RowCount; ++i) {
        // Without the dry-matter column the article's Enter key is handled by the keyDown handler
        // in zeileAufbauen, which has to choose the target from the row's state.
        if (m_switches.tmColumn)
            enter.append({cboArtikel[i], txtTM[i]});
        enter.append({txtPreis[i], cbolagerstelle[i]});
        enter.append({txtbetrag[i], cbolagerstelle[i]});
    }
    enterChain(enter);
    // The flag at 1 means that leaving a field checks it. A refusal, or a press on Cancel, sets it
    // to 0 so that the next leave passes unchecked and only arms it again.
    onGotFocus(txtbelegnummer, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtbelegnummer, [this] { txtbelegnummer_LostFocus(); });
    onGotFocus(txtdatum, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtdatum, [this] { txtdatum_LostFocus(); });
    onGotFocus(txtanmerkung, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtanmerkung, [] { g().KontrolleGlobal = 1; });
    connect(txtbelegnummer, &EntryField::invalidEntry, this,
            [this] { noteRejectedEntry(txtbelegnummer, QStringLiteral("txtbelegnummer")); });
    connect(txtdatum, &EntryField::invalidEntry, this,
            [this] { noteRejectedEntry(txtdatum, QStringLiteral("txtdatum")); });
    onGotFocus(cbopreisliste, [this] { cbopreisliste_GotFocus(); });
    onLostFocus(cbopreisliste, [this] { cbopreisliste_LostFocus(); });
    connect(cbopreisliste, &LookupCombo::userTextChanged, this, [this] { cbopreisliste_Change(); });
    // The chosen key must be in the tag before the display text is made, because the key is read
    // from there. The net or gross wording of the column heads follows only when the field is
    // left.
    connect(cbopreisliste, &LookupCombo::rowChosen, this, [this] {
        cbopreisliste->setTag(cbopreisliste->boundText());
        TextAnzeigePreisliste(tagKey(cbopreisliste));
    });
    onGotFocus(cbosteuergruppe, [this] { cbosteuergruppe_GotFocus(); });
    onLostFocus(cbosteuergruppe, [this] { cbosteuergruppe_LostFocus(); });
    connect(cbosteuergruppe, &LookupCombo::userTextChanged, this, [this] { cbosteuergruppe_Change(); });
    connect(cbosteuergruppe, &LookupCombo::rowChosen, this, [this] {
        cbosteuergruppe->setTag(cbosteuergruppe->boundText());
        textanzeigesteuergruppe(tagKey(cbosteuergruppe));
    });

    connectCommands();
    // Cancel checks nothing: a click on it disarms the check of the field it takes the focus from.
    onMousePress(cmdabbrechen, [] { g().KontrolleGlobal = 0; });
    connect(cmdneu, &QPushButton::clicked, this, [this] { cmdneu_Click(); });
    connect(cmdloeschen, &QPushButton::clicked, this, [this] { cmdloeschen_Click(); });
    connect(cmdoben, &QPushButton::clicked, this, [this] { cmdoben_Click(); });
    connect(cmdunten, &QPushButton::clicked, this, [this] { cmdunten_Click(); });
    // Lets eventFilter see the keys typed while OK has the focus, so that the letter n starts a
    // new row from there too.
    cmdok->installEventFilter(this);
}

// Appends one field to each of the column lists and then reaches it by index i, so the calls have
// to come in the order i = 0, 1, 2 and so on, once per row.
void Belegformular::zeileAufbauen(int i, QGridLayout *raster)
{
    const auto panel = [this, i](const char *name) {
        auto *l = named<QLabel>(QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(i), this);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(60);
        // What a filled row shows (a container's name, a price unit) never widens the window.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return l;
    };
    const auto combo = [this, i](const char *name, const char *erste, const char *ersteTitel, int breite) {
        auto *c = new LookupCombo(QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(i), this);
        // The first three letters of the name are cut off: "cboArtikel" in row 0 gives a control
        // named "datArtikel_0". A name passed in therefore needs a prefix of exactly three
        // letters.
        auto *d = new DataControl(QStringLiteral("dat%1_%2").arg(QString::fromUtf8(name + 3)).arg(i), this);
        c->setDataControl(d);
        c->setColumns({QString::fromUtf8(erste), QStringLiteral("bezeichnung")});
        c->setColumnCaption(QString::fromUtf8(erste), QString::fromUtf8(ersteTitel));
        c->setColumnCaption(QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung"));
        c->setListField(QStringLiteral("bezeichnung"));
        c->setMinimumWidth(breite);
        return std::pair{c, d};
    };
    // Row 7's lowest count, quantity and price go two decimals further than the other rows'.
    const Currency unten = i == RowCount - 1 ? -amountOf(u"99999999,9999") : -amountOf(u"99999999,99");
    const Currency oben = amountOf(u"999999999,9999");
    const auto feld = [this, i](const char *name, const QString &format, Currency von, Currency bis) {
        auto *f = named<NumberField>(QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(i), this);
        f->setFormat(format);
        f->setRange(von, bis);
        f->setFixedWidth(90);
        return f;
    };
    const QString vier = QStringLiteral("###,###,##0.0000");
    panPos << panel("panPos");
    panPos[i]->setMinimumWidth(30);
    auto [artikel, datA] = combo("cboArtikel", "kürzel", "Kürzel", 130);
    cboArtikel << artikel;
    datArtikel << datA;
    // As many articles as the plant has: the list is read as it is shown.
    datA->setChunked(true);
    datA->setCountOnDemand(true);
    // fillRow depends on this when it asks for VerrechnungTM, a column that ArticleColumns does
    // not contain.
    datA->setOtherColumnsByKey(true);
    txtTM << feld("txtTM", QStringLiteral("##0.00"), Currency(), amountOf(u"999,99"));
    txtTM[i]->setFixedWidth(60);
    auto [ustsatz, datU] = combo("cboustsatz", "nummer", "Nummer", 90);
    cboustsatz << ustsatz;
    datustsatz << datU;
    txtanzahl << feld("txtanzahl", vier, unten, oben);
    pangebinde << panel("pangebinde");
    txtmenge << feld("txtmenge", vier, unten, oben);
    paneinheit << panel("paneinheit");
    txtPreis << feld("txtPreis", vier, unten, oben);
    panpreiseinheit << panel("panpreiseinheit");
    txtbetrag << feld("txtbetrag", QStringLiteral("###,###,##0.00"), -amountOf(u"99999999,99"),
                      amountOf(u"999999999,99"));
    auto [lager, datL] = combo("cbolagerstelle", "nummer", "Nummer", 110);
    cbolagerstelle << lager;
    datlagerstelle << datL;
    // The order here is the order of the grid's columns. The stretch factors below name the
    // article as column 1 and the storage place as column 11, so a field inserted before them
    // shifts those numbers.
    const QList<QWidget *> zeile{panPos[i],    cboArtikel[i],      txtTM[i],     cboustsatz[i],
                                 txtanzahl[i], pangebinde[i],      txtmenge[i],  paneinheit[i],
                                 txtPreis[i],  panpreiseinheit[i], txtbetrag[i], cbolagerstelle[i]};
    // Grid row 0 belongs to the column heads, so row i of the voucher sits in grid row i + 1.
    for (int k = 0; k < zeile.size(); ++k)
        raster->addWidget(zeile[k], i + 1, k);
    // The article and the storage place take what the window's width leaves, so that the whole
    // row fits a main window of 1024 pixels.
    raster->setColumnStretch(1, 3);
    raster->setColumnStretch(11, 1);

    onGotFocus(artikel, [this, i] { cboArtikel_GotFocus(i); });
    onLostFocus(artikel, [this, i] { cboArtikel_LostFocus(i); });
    connect(artikel, &LookupCombo::userTextChanged, this, [this, i] { cboArtikel_Change(i); });
    // A choice from the list only sets key and text. The article's data are fetched when the field
    // is left, where the text is compared with the one remembered on entry.
    connect(artikel, &LookupCombo::rowChosen, this, [this, i] {
        cboArtikel[i]->setTag(cboArtikel[i]->boundText());
        TextAnzeigeArtikel(i, tagKey(cboArtikel[i]));
    });
    const auto handleEnter = [](int taste) {
        return g().EnterAlsTab == 1 && (taste == Qt::Key_Return || taste == Qt::Key_Enter);
    };
    connect(artikel, &LookupCombo::keyDown, this, [this, i, handleEnter](int taste, Qt::KeyboardModifiers) {
        // Without a dry-matter column Enter goes on to the VAT rate, or to the entered field of the pair.
        if (!m_switches.tmColumn && handleEnter(taste))
            focusField(m_switches.ustColumn            ? static_cast<QWidget *>(cboustsatz[i])
                       : element(i).anzahleingabe == 1 ? txtanzahl[i]
                                                       : txtmenge[i]);
    });
    onGotFocus(ustsatz, [this, i] { cboustsatz_GotFocus(i); });
    onLostFocus(ustsatz, [this, i] { cboustsatz_LostFocus(i); });
    connect(ustsatz, &LookupCombo::userTextChanged, this, [this, i] { cboustsatz_Change(i); });
    connect(ustsatz, &LookupCombo::rowChosen, this, [this, i] {
        cboustsatz[i]->setTag(cboustsatz[i]->boundText());
        textanzeigeustsatz(i, tagKey(cboustsatz[i]));
    });
    connect(ustsatz, &LookupCombo::keyDown, this, [this, i, handleEnter](int taste, Qt::KeyboardModifiers) {
        if (handleEnter(taste))
            focusField(element(i).anzahleingabe == 1 ? txtanzahl[i] : txtmenge[i]);
    });
    onGotFocus(lager, [this, i] { cbolagerstelle_GotFocus(i); });
    onLostFocus(lager, [this, i] { cbolagerstelle_LostFocus(i); });
    connect(lager, &LookupCombo::userTextChanged, this, [this, i] { cbolagerstelle_Change(i); });
    connect(lager, &LookupCombo::rowChosen, this, [this, i] {
        cbolagerstelle[i]->setTag(cbolagerstelle[i]->boundText());
        TextAnzeigeLagerstelle(i, tagKey(cbolagerstelle[i]));
    });
    connect(lager, &LookupCombo::keyDown, this, [this, i](int taste, Qt::KeyboardModifiers) {
        if (g().EnterAlsTab != 1 || (taste != Qt::Key_Return && taste != Qt::Key_Enter))
            return;
        // Enter on a storage place goes to the next row's article while that row is in use, else
        // to OK. The bound is tested first, because the last row has no successor to index.
        focusField(i + 1 < RowCount && cboArtikel[i + 1]->isEnabled() ? static_cast<QWidget *>(cboArtikel[i + 1])
                                                                      : cmdok);
    });
    // The five number fields share one set of handlers and differ only in the `feld` passed along,
    // so a new rule for one of them belongs into the handlers as a case, not into another
    // connection.
    for (Feld f : {Feld::TM, Feld::Anzahl, Feld::Menge, Feld::Preis, Feld::Betrag}) {
        NumberField *n = numberField(f, i);
        onGotFocus(n, [this, f, i] { number_GotFocus(f, i); });
        onLostFocus(n, [this, f, i] { number_LostFocus(f, i); });
        connect(n, &EntryField::keyPress, this, [this, f, i](int &k) { number_KeyPress(f, i, k); });
        connect(n, &EntryField::invalidEntry, this, [this, n, f] { noteRejectedEntry(n, elementOf(f)); });
    }
}

NumberField *Belegformular::numberField(Feld feld, int Index) const
{
    // A voucher row has no discount field: its discount is read where its amount is.
    return rowNumberField<Feld>({{Feld::Anzahl, &txtanzahl},
                                 {Feld::Menge, &txtmenge},
                                 {Feld::TM, &txtTM},
                                 {Feld::Preis, &txtPreis},
                                 {Feld::Betrag, &txtbetrag},
                                 {Feld::Discount, &txtbetrag}},
                                feld, Index);
}

// The names are keys for the text table and for literalMessage, where upper and lower case count:
// the shrinkage texts are compared letter for letter. Hence "txtAnzahl" beside "txtanzahl", the
// second spelling being returned on request.
QString Belegformular::elementOf(Feld feld, bool zweites) const
{
    switch (feld) {
    case Feld::Anzahl:
        return zweites ? QStringLiteral("txtanzahl") : QStringLiteral("txtAnzahl");
    case Feld::Menge:
        return QStringLiteral("txtMenge");
    case Feld::TM:
        return QStringLiteral("txtTm");
    case Feld::Preis:
        return QStringLiteral("txtPreis");
    case Feld::Betrag:
    case Feld::Discount:
        break;
    }
    return QStringLiteral("txtbetrag");
}

QWidget *Belegformular::firstField() const
{
    return txtbelegnummer;
}

void Belegformular::beginTakeOver()
{
    // The voucher shown so far is replaced, not checked: the leave check still pending for the
    // field the hand-over took the focus from only arms the checks again.
    g().KontrolleGlobal = 0;
    DoEvents();
    beginLoad();
    // The first field holds the focus as though it was entered.
    g().KontrolleGlobal = 1;
}

bool Belegformular::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmdok && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        // Only a key that yields exactly one character can match. Arrow and function keys give 0
        // here and go on to the base class with everything else.
        int k = t.size() == 1 ? t.front().unicode() : 0;
        if (k == 'n' || k == 'N') {
            cmdok_KeyPress(k);
            return true;
        }
    }
    return RecordEditor::eventFilter(watched, event);
}

qint64 Belegformular::tagKey(const LookupCombo *cbo)
{
    // An empty tag gives 0, which the positions use for no article, no rate and no storage place.
    return cbo->tag().trimmed().toLongLong();
}

// ---- Messages and checks ----------------------------------------------------------------------

QString Belegformular::literalMessage(const QString &) const
{
    return {};
}

// Refuses a field: shows the message, raises FehlerGlobal so that Kontrolle stops, and puts the
// focus back. It does not return a verdict, so callers have to leave their own check right after
// it.
void Belegformular::fieldRejected(QWidget *feld, const QString &element, int titel)
{
    Globals &gl = g();
    // An instance with fixed texts leaves the fields it has none for to the text table.
    QString t = m_switches.messages == VoucherSwitches::Messages::Literal ? literalMessage(element) : QString();
    if (t.isEmpty())
        t = text(element, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
            text(element, {}, QStringLiteral("fehler2"));
    dialogs().message(t, MessageTitle(titel), Dialogs::Icon::Critical);
    gl.FehlerGlobal = 1;
    // Cleared before the focus moves. The field that loses the focus through focusField would
    // otherwise run its own check and put a second message on top of the first.
    gl.KontrolleGlobal = 0;
    focusField(feld);
}

void Belegformular::rejectField(QWidget *feld, const QString &element)
{
    fieldRejected(feld, element);
}

// ---- Head fields ------------------------------------------------------------------------------

void Belegformular::txtbelegnummer_LostFocus()
{
    if (!leaveCheckStarts(txtbelegnummer, QStringLiteral("txtbelegnummer")))
        return;
    // An empty number becomes 0 through wert and is then refused by the lower bound, so no
    // separate test for emptiness is needed.
    const Currency n = wert(txtbelegnummer);
    if (n < Currency::fromInt(1) || n > Currency::fromInt(99999999))
        fieldRejected(txtbelegnummer, QStringLiteral("txtbelegnummer"));
    else
        g().KontrolleGlobal = 1;
}

void Belegformular::txtdatum_LostFocus()
{
    Globals &gl = g();
    if (gl.KontrolleGlobal == 1) {
        gl.FehlerGlobal = 0;
        if (rejectionReported(txtdatum, QStringLiteral("txtdatum")))
            return;
        // An empty date is replaced by the first of January of the current year, for example
        // "20250101" during 2025. This is only the answer to a field left empty; the date proposed
        // for a new voucher comes from Neu.
        if (txtdatum->value().isEmpty())
            txtdatum->setValue(QString::number(Clock::today().year()) + QStringLiteral("0101"));
        if (txtdatum->value().isEmpty())
            fieldRejected(txtdatum, QStringLiteral("txtdatum"));
    } else {
        forgetRejectedEntry(txtdatum);
    }
    gl.KontrolleGlobal = 1;
}

// ---- Look-up fields ---------------------------------------------------------------------------

std::optional<int> Belegformular::hit(DataControl *d, const QString &text, bool artikel) const
{
    const QString t = text.trimmed();
    if (artikel) {
        // By name, then by the short name before the first blank, as the list read whole gives
        // them: the rows not read yet are searched where the table holds the text.
        const int r = d->isEmpty() ? -1 : Families::Artikel().resolveText(*d, t);
        return r >= 0 ? std::optional<int>(r) : std::nullopt;
    }
    // The exact name goes before the number, so a record named "12" is found ahead of the one
    // numbered 12. A text in display form, such as "  7 Halle", usually fails the name test and is
    // then found by its first three characters as number 7.
    for (int r = 0; r < d->recordCount(); ++r)
        if (d->value(r, QStringLiteral("bezeichnung")).toString().trimmed() == t)
            return r;
    // The number in the first three characters, as the numbered form shows it.
    const qint64 nummer = qint64(std::nearbyint(Val(text.leftJustified(3, u' ').left(3))));
    for (int r = 0; r < d->recordCount(); ++r)
        if (d->value(r, QStringLiteral("nummer")).toLongLong() == nummer)
            return r;
    return std::nullopt;
}

// The display procedures: the record of the key among what the field's list holds now, shown in
// its display form; 0 when the list does not hold it (the field keeps its text and key).
int Belegformular::TextAnzeigeArtikel(int Index, qint64 lnummer)
{
    return anzeigen(cboArtikel[Index], datArtikel[Index], lnummer, articleText);
}

int Belegformular::TextAnzeigeLagerstelle(int Index, qint64 lnummer)
{
    return anzeigen(cbolagerstelle[Index], datlagerstelle[Index], lnummer, numberAndName);
}

RecordSource Belegformular::articleEntry() const
{
    return articleList(ArticleRowCondition, QStringLiteral("kürzel"), ArticleColumns);
}

RecordSource Belegformular::articleTyped(const QString &spalte) const
{
    // One bind stays open for the prefix pattern. Unlike the list read on entry, this one offers
    // active articles only, so a row's own inactive article drops out of the list once the user
    // types.
    return articleList(QStringLiteral("aktiv = 1 and %1 like ? escape '\\'").arg(quoted(spalte)), spalte,
                       ArticleColumns);
}

QString Belegformular::storagePlaceEntry() const
{
    return QStringLiteral("select * from Lagerstellen where aktiv = 1 or lnummer = ? order by nummer");
}

QString Belegformular::storagePlaceTyped() const
{
    return QStringLiteral(
        "select * from Lagerstellen where aktiv = 1 and bezeichnung like ? escape '\\' order by bezeichnung");
}

int Belegformular::showNumbered(LookupCombo *cbo, DataControl *d, qint64 lnummer)
{
    return anzeigen(cbo, d, lnummer, numberAndName);
}

int Belegformular::TextAnzeigePreisliste(qint64 lnummer)
{
    return anzeigen(cbopreisliste, datPreisliste, lnummer, numberAndName);
}

int Belegformular::textanzeigesteuergruppe(qint64 lnummer)
{
    return anzeigen(cbosteuergruppe, datsteuergruppe, lnummer, numberAndName);
}

int Belegformular::textanzeigeustsatz(int Index, qint64 lnummer)
{
    return anzeigen(cboustsatz[Index], datustsatz[Index], lnummer, taxRateText);
}

int Belegformular::anzeigen(LookupCombo *cbo, DataControl *d, qint64 lnummer, DisplayForm form)
{
    // Another key than the one a pending list holds yet is looked for in the whole list.
    if (cbo->listPending() && cbo->dataControl() == d && lnummer != cbo->pendingKey())
        cbo->completeList();
    const int r = d->isEmpty() ? -1 : d->rowOf(QStringLiteral("lnummer"), lnummer);
    if (r < 0)
        return 0;
    // The control is moved to the record as well, because other code reads further columns from
    // its current row: BruttoNetto and Speichern take `netto` there, fillRow takes VerrechnungTM.
    d->moveTo(r);
    cbo->setTag(QString::number(lnummer));
    cbo->setText(form(d, r));
    return 1;
}

void Belegformular::cboArtikel_GotFocus(int Index)
{
    rowEntered(Index);
    cboArtikel[Index]->setToolTip(QString());
    // cboArtikel_LostFocus compares with this text and fetches the article's data only when it
    // differs. Without it, merely passing through the field would set the container, unit and
    // charging of the row again.
    ArtikelTextAlt = cboArtikel[Index]->text();
    runEditorStep(QStringLiteral("laden"), [&] {
        RecordSource liste = articleEntry();
        liste.binds = {tagKey(cboArtikel[Index])};
        runQuery(datArtikel[Index], liste);
    });
}

void Belegformular::cboArtikel_Change(int Index)
{
    LookupCombo *c = cboArtikel[Index];
    const QString t = c->text().trimmed();
    const bool filter = g().FilterArtikel == 1;
    // The first character decides for the rest of the entry: a digit searches by short name,
    // anything else by name, and with FilterArtikel at 1 every entry goes by short name. Longer
    // texts keep the column chosen at length one.
    if (t.size() == 1)
        c->setListField(t[0].isDigit() || filter ? QStringLiteral("kürzel") : QStringLiteral("bezeichnung"));
    const bool kuerzel = c->listField() == QStringLiteral("kürzel");
    // Without the filter a short name starts no query. The list read on entry stays, and the text
    // is resolved in it when the field is left.
    if (kuerzel && !filter)
        return;
    const QString spalte = kuerzel ? QStringLiteral("kürzel") : QStringLiteral("bezeichnung");
    runEditorStep(QStringLiteral("laden"), [&] {
        // By name, a text typed as an article's whole short name finds that article as well, on
        // top, as the check on leaving takes it by that name too. A short name the pattern takes
        // is equal to the text in the column's collation, so the unique index finds it.
        const QString shortText = QStringLiteral("select * from (%1) where \"kürzel\" = ?")
                                      .arg(articleTyped(QStringLiteral("kürzel")).sql());
        // Without its last character, the wildcard, the prefix pattern matches the whole text
        // only, while characters that are special in a pattern stay escaped.
        const QString whole = Db::likePrefixPattern(t).chopped(1);
        QSqlQuery q(PlantDb::databaseOrError());
        if (!kuerzel) {
            // Asks first whether such an article exists at all, so that the longer union below
            // runs only when it has a row to put on top.
            if (const DbError e =
                    Db::query(q, QStringLiteral("select 1 from (%1) limit 1").arg(shortText), {whole, t}))
                throw e;
        }
        if (kuerzel || !q.next()) {
            RecordSource liste = articleTyped(spalte);
            liste.binds = {Db::likePrefixPattern(t)};
            runQuery(datArtikel[Index], liste);
            return;
        }
        // The four binds follow the question marks from left to right: two for the article on top,
        // one for the names, one for the exclusion. Typing "ab" lists the article with the short
        // name "ab", then the names that begin with "ab"; the exclusion keeps the first from
        // appearing twice.
        runQuery(datArtikel[Index],
                 QStringLiteral("select * from (%1) union all select * from (%2) where \"kürzel\" not like ? "
                                "escape '\\'")
                     .arg(shortText, articleTyped(spalte).sql()),
                 {whole, t, Db::likePrefixPattern(t), whole});
    });
}

void Belegformular::cboArtikel_LostFocus(int Index)
{
    if (!strictChecks())
        return;
    LookupCombo *c = cboArtikel[Index];
    DataControl *d = datArtikel[Index];
    // The text is resolved against the whole list, as a user who chose from it saw it.
    c->completeList();
    // An empty text is not searched but refused like an unknown one, so a row that is checked
    // needs an article.
    const std::optional<int> r = c->text().trimmed().isEmpty() ? std::nullopt : hit(d, c->text(), true);
    if (!r) {
        fieldRejected(c, QStringLiteral("cboartikel"));
        return;
    }
    d->moveTo(*r);
    c->setTag(d->value(*r, QStringLiteral("lnummer")).toString());
    c->setText(articleText(d, *r));
    // Compared after the text was put into its full display form. The same article typed again by
    // its short name therefore ends in the same text and fetches nothing.
    if (c->text() != ArtikelTextAlt)
        runEditorStep(QStringLiteral("laden"), [&] { artikeldatenladen(Index); });
    g().KontrolleGlobal = 1;
}

void Belegformular::cbolagerstelle_GotFocus(int Index)
{
    Globals &gl = g();
    // A storage place needs an article in its row. The list is not read and the row is not marked
    // as edited; the focus simply returns to the article.
    if (cboArtikel[Index]->text().isEmpty()) {
        dialogs().message(text(QStringLiteral("cbolagerstelle"), {}, QStringLiteral("fehler0")), MessageTitle(2),
                          Dialogs::Icon::Critical);
        // The storage place that just got the focus loses it again at once. Its leave check has to
        // be disarmed, or it would refuse the empty place as well.
        gl.KontrolleGlobal = 0;
        focusField(cboArtikel[Index]);
        return;
    }
    rowEntered(Index);
    runEditorStep(QStringLiteral("laden"),
                  [&] { runQuery(datlagerstelle[Index], storagePlaceEntry(), {tagKey(cbolagerstelle[Index])}); });
}

void Belegformular::cbolagerstelle_Change(int Index)
{
    LookupCombo *c = cbolagerstelle[Index];
    const QString t = c->text().trimmed();
    if (t.size() == 1)
        c->setListField(t[0].isDigit() ? QStringLiteral("nummer") : QStringLiteral("bezeichnung"));
    // Numbers start no query: the list read on entry already holds the places on offer, and
    // checkNumbers finds the typed number in it.
    if (c->listField() != QStringLiteral("bezeichnung"))
        return;
    runEditorStep(QStringLiteral("laden"),
                  [&] { runQuery(datlagerstelle[Index], storagePlaceTyped(), {Db::likePrefixPattern(t)}); });
}

void Belegformular::cbolagerstelle_LostFocus(int Index)
{
    if (!strictChecks())
        return;
    if (checkNumbers(cbolagerstelle[Index], datlagerstelle[Index], QStringLiteral("cbolagerstelle"), false,
                     numberAndName))
        g().KontrolleGlobal = 1;
}

// Unlike the rows' lists, the head's offer the built-in row too.
void Belegformular::cbopreisliste_GotFocus()
{
    g().KontrolleGlobal = 1;
    numberList(datPreisliste, Preislisten, ActiveNotZero, tagKey(cbopreisliste));
}

void Belegformular::cbopreisliste_Change()
{
    searchNumbers(cbopreisliste, datPreisliste, Preislisten, ActiveNotZero);
}

void Belegformular::cbopreisliste_LostFocus()
{
    if (!strictChecks())
        return;
    if (!checkNumbers(cbopreisliste, datPreisliste, QStringLiteral("cbopreisliste"), true, numberAndName))
        return;
    // Must follow checkNumbers, which moves the control to the chosen price list. The column heads
    // are worded from that current row.
    BruttoNetto();
    g().KontrolleGlobal = 1;
}

// The tax group only serves the VAT proposals of rows whose article is chosen afterwards.
void Belegformular::cbosteuergruppe_GotFocus()
{
    g().KontrolleGlobal = 1;
    numberList(datsteuergruppe, Steuergruppen, ActiveNotZero, tagKey(cbosteuergruppe));
}

void Belegformular::cbosteuergruppe_Change()
{
    searchNumbers(cbosteuergruppe, datsteuergruppe, Steuergruppen, ActiveNotZero);
}

void Belegformular::cbosteuergruppe_LostFocus()
{
    if (!strictChecks())
        return;
    if (checkNumbers(cbosteuergruppe, datsteuergruppe, QStringLiteral("cbosteuergruppe"), true, numberAndName))
        g().KontrolleGlobal = 1;
}

void Belegformular::cboustsatz_GotFocus(int Index)
{
    if (cboArtikel[Index]->text().isEmpty()) {
        dialogs().message(text(QStringLiteral("cboustsatz"), {}, QStringLiteral("fehler0")), MessageTitle(2),
                          Dialogs::Icon::Critical);
        g().KontrolleGlobal = 0;
        focusField(cboArtikel[Index]);
        return;
    }
    rowEntered(Index);
    numberList(datustsatz[Index], Steuersaetze, ActiveIsOne, tagKey(cboustsatz[Index]));
}

void Belegformular::cboustsatz_Change(int Index)
{
    searchNumbers(cboustsatz[Index], datustsatz[Index], Steuersaetze, ActiveIsOne);
}

// An empty rate is looked for as number 0, which the list holds only while it is the row's rate.
void Belegformular::cboustsatz_LostFocus(int Index)
{
    if (!strictChecks())
        return;
    if (checkNumbers(cboustsatz[Index], datustsatz[Index], QStringLiteral("cboustsatz"), false, taxRateText))
        g().KontrolleGlobal = 1;
}

// Binds the field's present key beside the condition, so a record that is no longer offered stays
// in the list and its text can still be resolved. Table and condition go into the SQL as plain
// text and must therefore be constants such as those at the top.
void Belegformular::numberList(DataControl *d, const QString &tabelle, const QString &angeboten, qint64 lnummer)
{
    runEditorStep(QStringLiteral("laden"), [&] {
        runQuery(d, QStringLiteral("select * from %1 where %2 or lnummer = ? order by nummer").arg(tabelle, angeboten),
                 {lnummer});
    });
}

void Belegformular::searchNumbers(LookupCombo *c, DataControl *d, const QString &tabelle, const QString &angeboten)
{
    // As with the articles, the first character picks the column and later ones keep it. "2" and
    // then "21" stay with the numbers and leave the list alone, while "L" and then "La" read the
    // names that begin with the text.
    const QString t = c->text().trimmed();
    if (t.size() == 1)
        c->setListField(t[0].isDigit() ? QStringLiteral("nummer") : QStringLiteral("bezeichnung"));
    if (c->listField() != QStringLiteral("bezeichnung"))
        return;
    runEditorStep(QStringLiteral("laden"), [&] {
        runQuery(d,
                 QStringLiteral("select * from %1 where %2 and bezeichnung like ? escape '\\' order by bezeichnung")
                     .arg(tabelle, angeboten),
                 {Db::likePrefixPattern(t)});
    });
}

// Turns the text of a numbered look-up into a record and writes key and display text back, or
// refuses the field and returns false. The caller arms the checks again only after true, because a
// refusal needs them disarmed.
bool Belegformular::checkNumbers(LookupCombo *c, DataControl *d, const QString &element, bool emptyError,
                                 DisplayForm form)
{
    std::optional<int> r;
    // The text the field was given for its key stands for that row: a number of four digits
    // shows only its last three, which the search by number would not find again.
    if (const qint64 key = tagKey(c); !c->text().trimmed().isEmpty())
        for (int i = 0; i < d->recordCount() && !r; ++i)
            if (d->value(i, QStringLiteral("lnummer")).toLongLong() == key && form(d, i) == c->text())
                r = i;
    // With `emptyError` an empty text finds nothing and is refused. Without it hit gets the empty
    // text and looks for number 0, which succeeds only if the list holds such a record.
    if (!r && !(emptyError && c->text().trimmed().isEmpty()))
        r = hit(d, c->text(), false);
    if (!r) {
        fieldRejected(c, element);
        return false;
    }
    d->moveTo(*r);
    c->setTag(d->value(*r, QStringLiteral("lnummer")).toString());
    c->setText(form(d, *r));
    return true;
}

// ---- Number fields of a row -------------------------------------------------------------------

bool Belegformular::withoutArticle(int Index)
{
    // Goes by the text shown, not by the key in the tag. It returns true when the number field may
    // not be used, and by then the message is out and the focus is on its way to the article.
    if (!cboArtikel[Index]->text().isEmpty())
        return false;
    const QString t = m_switches.messages == VoucherSwitches::Messages::Literal
                          ? literalMessage(QStringLiteral("ohneArtikel"))
                          : text(QStringLiteral("cboartikel"), {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                                text(QStringLiteral("cboartikel"), {}, QStringLiteral("fehler2"));
    dialogs().message(t, MessageTitle(m_switches.titleWithoutArticle), Dialogs::Icon::Critical);
    // The number field that received the focus loses it again at once; with the checks disarmed,
    // leaving it derives nothing and reports nothing.
    g().KontrolleGlobal = 0;
    focusField(cboArtikel[Index]);
    return true;
}

void Belegformular::rowEntered(int Index)
{
    // Kontrolle skips rows without this mark, so each handler that lets the user into a row has to
    // come through here. The current row is passed counted from 1, while the fields count from 0.
    m_positionRows->setRowEdited(Index, 1);
    g().KontrolleGlobal = 1;
    m_positions.setPositionAktuell(Index + 1);
}

void Belegformular::pairColours(int Index)
{
    // In both pairs, count with quantity and price with amount, the input colour marks the side
    // the user enters and white the other one. paintRow uses this too, so a row shown anew gets
    // the same colours.
    const Belegposition &p = element(Index);
    const QColor gelb = PositionRows::inputColour(), weiss = PositionRows::weiss(), t = PositionRows::textColour();
    PositionRows::colourField(txtanzahl[Index], p.anzahleingabe == 1 ? gelb : weiss, t);
    PositionRows::colourField(txtmenge[Index], p.anzahleingabe == 1 ? weiss : gelb, t);
    PositionRows::colourField(txtPreis[Index], p.preiseingabe == 1 ? gelb : weiss, t);
    PositionRows::colourField(txtbetrag[Index], p.preiseingabe == 1 ? weiss : gelb, t);
}

void Belegformular::number_GotFocus(Feld feld, int Index)
{
    if (withoutArticle(Index))
        return;
    rowEntered(Index);
    // Dry matter belongs to neither pair, so entering it leaves both choices and the colours as
    // they are.
    if (feld == Feld::TM)
        return;
    numberField(feld, Index)->setToolTip(QString());
    Belegposition &p = element(Index);
    // Entering a field is enough to make it the entered side of its pair, even if nothing is
    // typed. Going from count to quantity turns `anzahleingabe` from 1 to 0 and the two colours
    // change places.
    if (feld == Feld::Anzahl || feld == Feld::Menge)
        p.anzahleingabe = feld == Feld::Anzahl ? 1 : 0;
    else
        p.preiseingabe = feld == Feld::Preis ? 1 : 0;
    pairColours(Index);
}

void Belegformular::number_KeyPress(Feld feld, int Index, int &KeyAscii)
{
    const Belegposition &p = element(Index);
    if (KeyAscii == 13) {
        if (g().EnterAlsTab != 1)
            return;
        KeyAscii = 0;
        // Enter follows the entered sides: dry matter goes to the entered one of count and
        // quantity, count goes on to quantity, quantity to the entered one of price and amount,
        // and those two to the storage place.
        if (feld == Feld::TM)
            focusField(p.anzahleingabe == 1 ? txtanzahl[Index] : txtmenge[Index]);
        else if (feld == Feld::Anzahl)
            focusField(txtmenge[Index]);
        else if (feld == Feld::Menge)
            focusField(p.preiseingabe == 1 ? txtPreis[Index] : txtbetrag[Index]);
        else
            focusField(cbolagerstelle[Index]);
        return;
    }
    if (KeyAscii == 'n' || KeyAscii == 'N') {
        // As the access key of the new-row command: the field is left first.
        KeyAscii = 0;
        // Posted to the event loop, so the key event of this field is over before the focus moves
        // and the rows are filled anew. The letter itself is swallowed even when the command is
        // disabled.
        if (cmdneu->isEnabled())
            QTimer::singleShot(0, this, [this] {
                cmdneu->setFocus(Qt::ShortcutFocusReason);
                cmdneu_Click();
            });
        return;
    }
    // A typed point stands for the decimal comma, so it cannot be used to group thousands.
    if (KeyAscii == '.')
        KeyAscii = ',';
}

bool Belegformular::inRange(Feld feld, int Index, Currency wert) const
{
    const NumberField *f = numberField(feld, Index);
    // A bound that is not set limits nothing, and both ends belong to the range: 999999999,99 is
    // still a valid amount.
    return (!f->minimum() || wert >= *f->minimum()) && (!f->maximum() || wert <= *f->maximum());
}

// Derives the other numbers of a row from the one just left. The fields are copied into a
// PositionRow, PositionPricing::leaveField works on that copy, and the result goes back to the
// fields only when nothing was rejected. A refusal or a failed read thus leaves the other fields
// as the user saw them.
void Belegformular::number_LostFocus(Feld feld, int Index)
{
    NumberField *f = numberField(feld, Index);
    if (!leaveCheckStarts(f, elementOf(feld)))
        return;
    // An empty field has no value to test and passes; in the calculation it then counts as zero.
    if (f->value() && !inRange(feld, Index, *f->value())) {
        fieldRejected(f, elementOf(feld));
        return;
    }
    const Belegposition &p = element(Index);
    const QList<Feld> felder{Feld::Anzahl, Feld::Menge, Feld::TM, Feld::Preis, Feld::Betrag};
    PositionRow zeile{wert(txtanzahl[Index]), wert(txtmenge[Index]),  wert(txtTM[Index]),
                      wert(txtPreis[Index]),  wert(txtbetrag[Index]), Currency()};
    // Kept for comparison, because only numbers that changed are written back, and never the one
    // in the field just left. Since an empty field is 0 in both copies, it stays empty unless the
    // calculation gives it another value.
    const PositionRow vorher = zeile;
    // Charging by dry matter needs the column as well as the position's flag. A voucher without
    // the column calculates without it, whatever the position says.
    const PositionCharging verrechnung{p.preiseingabe == 1, p.verrechnungeinheit != 0,
                                       m_switches.tmColumn && p.verrechnungtm == 1};
    const qint64 artikel = tagKey(cboArtikel[Index]);
    PricingArticle daten;
    std::optional<Feld> abgelehnt;
    try {
        // Only count and quantity need the article's container data. For price, amount and dry
        // matter `daten` keeps its zeros and the query is spared.
        if (feld == Feld::Anzahl || feld == Feld::Menge) {
            QSqlQuery q = abfrage(
                QStringLiteral("select Inhalt1, menge1, menge2, Menge3 from Artikel where Lnummer = ?"), {artikel});
            if (q.next()) {
                // An empty field on either side derives nothing from the container.
                if (txtanzahl[Index]->value() && txtmenge[Index]->value())
                    daten.inhalt1 = Currency::fromSql(q.value(0));
                daten.menge1 = Currency::fromSql(q.value(1));
                daten.menge2 = Currency::fromSql(q.value(2));
                daten.menge3 = Currency::fromSql(q.value(3));
            }
        }
        const qint64 preisliste = tagKey(cbopreisliste);
        // Handed over as a function, so prices are read only if the calculation asks for them. No
        // price of this article in the chosen list gives nullopt, which is not the same as a price
        // of 0.
        const auto preise = [artikel, preisliste]() -> std::optional<PriceRow> {
            QSqlQuery q = abfrage(QStringLiteral("select preis, preis1, preis2, preis3 from Preise where artikel = ? "
                                                 "and preisliste = ? limit 1"),
                                  {artikel, preisliste});
            if (!q.next())
                return std::nullopt;
            return PriceRow{Currency::fromSql(q.value(0)), Currency::fromSql(q.value(1)), Currency::fromSql(q.value(2)),
                            Currency::fromSql(q.value(3))};
        };
        abgelehnt = PositionPricing::leaveField(feld, zeile, verrechnung, daten, preise, PreisStellen,
                                                [this, Index](Feld f2, Currency w) { return inRange(f2, Index, w); });
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
        // This return skips the end of the method, so the checks are armed here. The failure has
        // been reported and must not disarm the next field's check.
        g().KontrolleGlobal = 1;
        return;
    }
    // The refused field need not be the one just left: an entry that drives the amount above
    // 999999999,99 brings up the amount's message and moves the focus there.
    if (abgelehnt) {
        // A derived value outside its field's range is not written.
        fieldRejected(numberField(*abgelehnt, Index), elementOf(*abgelehnt));
        return;
    }
    const auto teil = [](const PositionRow &r, Feld f2) {
        switch (f2) {
        case Feld::Anzahl:
            return r.anzahl;
        case Feld::Menge:
            return r.menge;
        case Feld::TM:
            return r.tm;
        case Feld::Preis:
            return r.preis;
        default:
            return r.betrag;
        }
    };
    for (Feld f2 : felder)
        if (f2 != feld && teil(zeile, f2) != teil(vorher, f2))
            numberField(f2, Index)->setValue(teil(zeile, f2));
    // Has to follow the writing back, because the sums take the visible rows from their fields.
    Berechnen();
    g().KontrolleGlobal = 1;
}

// ---- Rows ------------------------------------------------------------------------------------

QString Belegformular::containerText(qint64 gebinde1, bool eingebautLeer)
{
    if (gebinde1 == 0)
        return {};
    QSqlQuery q = abfrage(QStringLiteral("select nummer, bezeichnung from Gebinde where Lnummer = ?"), {gebinde1});
    // Two cases give an empty name: a key without a record and, on request, the container numbered
    // 0. The key 0 was answered above without a query.
    if (!q.next() || (eingebautLeer && q.value(0).toInt() == 0))
        return {};
    return q.value(1).toString() + u' ';
}

QString Belegformular::unitText(qint64 einheit)
{
    if (einheit == 0)
        return {};
    QSqlQuery q = abfrage(QStringLiteral("select kurzbezeichnung from Einheiten where Lnummer = ?"), {einheit});
    return q.next() ? q.value(0).toString() + u' ' : QString();
}

void Belegformular::fillRow(int z, Belegposition &p, PositionRows::Filling art)
{
    const bool anzeige = art == PositionRows::Filling::Anzeige;
    // The lists are read before the display calls further down, which look for each key among the
    // rows their list holds. On an empty list they would find nothing and leave the field blank.
    readArticleRow(z, articleList(ArticleRowCondition, QStringLiteral("kürzel"), ArticleColumns), p.artikel);
    runQuery(datlagerstelle[z],
             QStringLiteral("select * from Lagerstellen where aktiv = 1 or lnummer = ? order by nummer"),
             {p.lagerstelle});
    if (m_switches.ustColumn) {
        numberList(datustsatz[z], Steuersaetze, ActiveIsOne, p.ustsatz);
        cboustsatz[z]->setText(QString());
        cboustsatz[z]->setTag(QString());
        if (p.ustsatz != 0)
            textanzeigeustsatz(z, p.ustsatz);
    }
    panPos[z]->setText(QString::number(p.position));
    cboArtikel[z]->setText(QString());
    // The display call changes neither text nor tag when the list lacks the key. With the key put
    // into the tag beforehand, saveRow writes the same article back even if the field could not
    // show it.
    cboArtikel[z]->setTag(p.artikel != 0 ? QString::number(p.artikel) : QString());
    const bool gefunden = p.artikel != 0 && TextAnzeigeArtikel(z, p.artikel) == 1;
    txtTM[z]->setValue(p.tm);
    txtanzahl[z]->setValue(p.anzahl);
    // A full redisplay leaves the built-in container unnamed; a refill names it.
    const QString gebinde = containerText(p.gebinde1, anzeige);
    pangebinde[z]->setText(gebinde);
    txtmenge[z]->setValue(p.mengeist);
    const QString einheit = unitText(p.einheit);
    paneinheit[z]->setText(einheit);
    txtPreis[z]->setValue(p.preis);
    // The price counts per unit when `verrechnungeinheit` is 1 and per container otherwise; the
    // panel beside the price names whichever applies.
    QString preiseinheit = p.verrechnungeinheit == 1 ? einheit : gebinde;
    // The article's control stands on the right record only if the article was found, so
    // `gefunden` has to be tested before the column is read. The suffix belongs to the full
    // redisplay.
    if (anzeige && m_switches.tmColumn && gefunden &&
        datArtikel[z]->field(QStringLiteral("VerrechnungTM")).toInt() != 0)
        preiseinheit += QStringLiteral(" TM");
    panpreiseinheit[z]->setText(preiseinheit);
    txtbetrag[z]->setValue(p.wert);
    cbolagerstelle[z]->setText(QString());
    cbolagerstelle[z]->setTag(p.lagerstelle != 0 ? QString::number(p.lagerstelle) : QString());
    if (p.lagerstelle != 0)
        TextAnzeigeLagerstelle(z, p.lagerstelle);
}

// The way back from fillRow: keys come from the tags, numbers from the fields with empty as 0.
// Container, unit, charging and the entered sides are absent on purpose of order:
// artikeldatenladen and number_GotFocus write them to the position directly.
void Belegformular::saveRow(int z, Belegposition &p)
{
    p.artikel = tagKey(cboArtikel[z]);
    // Where the rate column is hidden its field is never filled, so reading it would replace the
    // position's rate with 0.
    if (m_switches.ustColumn)
        p.ustsatz = tagKey(cboustsatz[z]);
    p.tm = wert(txtTM[z]);
    p.anzahl = wert(txtanzahl[z]);
    p.mengeist = wert(txtmenge[z]);
    p.preis = wert(txtPreis[z]);
    p.wert = wert(txtbetrag[z]);
    p.lagerstelle = tagKey(cbolagerstelle[z]);
}

void Belegformular::clearRow(int z)
{
    for (QLabel *l : {panPos[z], pangebinde[z], paneinheit[z], panpreiseinheit[z]})
        l->clear();
    for (LookupCombo *c : {cboArtikel[z], cboustsatz[z], cbolagerstelle[z]}) {
        c->setText(QString());
        c->setTag(QString());
    }
    // Emptied, not set to 0, so a row without a position shows no numbers at all.
    for (Feld f : {Feld::TM, Feld::Anzahl, Feld::Menge, Feld::Preis, Feld::Betrag})
        numberField(f, z)->setValue(std::nullopt);
}

void Belegformular::paintRow(int z, const Belegposition &)
{
    const QColor gelb = PositionRows::inputColour();
    PositionRows::colourField(cboArtikel[z], gelb, PositionRows::textColour());
    PositionRows::colourField(cbolagerstelle[z], gelb, PositionRows::textColour());
    PositionRows::colourField(cboustsatz[z], gelb, PositionRows::textColour());
    pairColours(z);
}

void Belegformular::felderaktivieren(int Index)
{
    m_positionRows->enableRow(Index);
}

void Belegformular::FelderDeaktivieren(int Index)
{
    m_positionRows->disableRow(Index);
}

void Belegformular::felderanzeige()
{
    m_positionRows->showFirstRows();
}

void Belegformular::felderladen()
{
    m_positionRows->refillRows();
}

void Belegformular::felderspeichern()
{
    m_positionRows->storeRows();
}

void Belegformular::vsb1_Change()
{
    m_positionRows->vsb_Change();
}

// ---- Article data, formats, sums ----------------------------------------------------------------

void Belegformular::artikeldatenladen(int Index)
{
    // Takes the data of a newly chosen article into the row. Dry matter, VAT rate and storage
    // place are only proposed where the field is still empty or zero; container, unit and charging
    // belong to the article and are replaced each time.
    Belegposition &p = element(Index);
    DataControl *d = datArtikel[Index];
    // Reads the whole record, as the list holds only the few columns it shows. The row's list now
    // consists of this one article; entering the field again reads the full list.
    runQuery(d, ArticleByKey, {tagKey(cboArtikel[Index])});
    const auto feld = [d](const char *name) { return d->field(QString::fromUtf8(name)); };
    if (m_switches.tmColumn && wert(txtTM[Index]) == Currency())
        txtTM[Index]->setValue(Currency::fromSql(feld("TM")));
    if (m_switches.ustColumn && cboustsatz[Index]->text().isEmpty())
        suggestTaxRate(Index, feld("Artikelgruppe"));
    // The voucher's decimals only grow. With two decimals set, an article with three raises the
    // quantities of the rows in use to three, while an article with one changes nothing. The price
    // decimals below follow the same rule.
    if (feld("kommamenge").toInt() > MengenStellen) {
        MengenStellen = feld("kommamenge").toInt();
        MengenFormat(MengenStellen);
    }
    if (feld("kommapreis").toInt() > PreisStellen) {
        PreisStellen = feld("kommapreis").toInt();
        PreisFormat(PreisStellen);
    }
    const qint64 gebinde1 = feld("gebinde1").toLongLong();
    QSqlQuery q = abfrage(QStringLiteral("select bezeichnung from Gebinde where Lnummer = ?"), {gebinde1});
    pangebinde[Index]->setText(q.next() ? u' ' + q.value(0).toString() : QString());
    p.gebinde1 = gebinde1;
    // Without a content per container a count says nothing about the quantity, so the quantity
    // becomes the entered side.
    if (Currency::fromSql(feld("Inhalt1")) == Currency())
        p.anzahleingabe = 0;
    const qint64 einheit = feld("Einheit").toLongLong();
    q = abfrage(QStringLiteral("select kurzbezeichnung from Einheiten where Lnummer = ?"), {einheit});
    paneinheit[Index]->setText(q.next() ? u' ' + q.value(0).toString() : QString());
    p.einheit = einheit;
    p.verrechnungeinheit = feld("Verrechnungeinheit").toInt();
    QString preiseinheit = p.verrechnungeinheit == 1 ? paneinheit[Index]->text() : pangebinde[Index]->text();
    // Set to 0 without the dry-matter column, so neither the price unit below nor a later
    // calculation takes the article's setting into account.
    p.verrechnungtm = m_switches.tmColumn ? feld("VerrechnungTM").toInt() : 0;
    if (p.verrechnungtm == 1)
        preiseinheit += QStringLiteral(" TM");
    panpreiseinheit[Index]->setText(preiseinheit);
    // A storage place that is already shown stays, also when the article is replaced by another
    // one.
    if (cbolagerstelle[Index]->text().isEmpty()) {
        const qint64 lager = feld("lagerstelle").toLongLong();
        // Read by key alone, so the article's place can be proposed even when it is no longer
        // active.
        runQuery(datlagerstelle[Index], QStringLiteral("select * from Lagerstellen where lnummer = ?"), {lager});
        TextAnzeigeLagerstelle(Index, lager);
        p.lagerstelle = lager;
    }
}

void Belegformular::suggestTaxRate(int Index, const QVariant &artikelgruppe)
{
    QSqlQuery q = abfrage(QStringLiteral("select verkaufustsatz from Steuertabellen where steuergruppe = ? and "
                                         "artikelgruppe = ? limit 1"),
                          {tagKey(cbosteuergruppe), artikelgruppe.toLongLong()});
    // With no entry for this pair of tax group and article group nothing is proposed, and both the
    // field and the position stay as they were.
    if (!q.next())
        return;
    const qint64 rate = q.value(0).toLongLong();
    // The rate is shown only when the row's list holds it; the position takes it either way.
    textanzeigeustsatz(Index, rate);
    element(Index).ustsatz = rate;
}

void Belegformular::BruttoNetto()
{
    if (!m_switches.preise)
        return;
    // Without a current price list the heads read as gross. The row must be tested before the
    // column is read from it.
    const bool netto = datPreisliste->currentRow() >= 0 && !datPreisliste->eof() &&
                       datPreisliste->field(QStringLiteral("netto")).toInt() == 1;
    const QString eigenschaft = netto ? QStringLiteral("captionnetto") : QStringLiteral("captionbrutto");
    panuepreis->setText(text(QStringLiteral("panüpreis"), {}, eigenschaft));
    panuebetrag->setText(text(QStringLiteral("panübetrag"), {}, eigenschaft));
}

void Belegformular::MengenFormat(int stellen)
{
    // Other numbers of decimals have no pattern in Muster and are ignored, so the fields keep the
    // format they have.
    if (stellen < 0 || stellen > 4)
        return;
    const auto set = [&stellen](NumberField *f) {
        // The value is taken out before the pattern changes and set again afterwards, so the field
        // writes the same number with the new decimals, and an empty field stays empty.
        const std::optional<Currency> v = f->value();
        f->setFormat(Muster[stellen]);
        f->setValue(v);
    };
    for (int i = 0; i < RowCount; ++i) {
        // Rows not in use are skipped and keep their old pattern. That is why the formats have to
        // be applied again once further rows come into use, as Laden and the hook for the row
        // commands do.
        if (!cboArtikel[i]->isEnabled())
            continue;
        set(txtanzahl[i]);
        set(txtmenge[i]);
        set(txtSummeMenge);
    }
}

void Belegformular::PreisFormat(int stellen)
{
    if (stellen < 0 || stellen > 4)
        return;
    for (int i = 0; i < RowCount; ++i) {
        // As with the quantities, a row that comes into use later gets the price pattern only
        // through another call.
        if (!cboArtikel[i]->isEnabled())
            continue;
        const std::optional<Currency> v = txtPreis[i]->value();
        txtPreis[i]->setFormat(Muster[stellen]);
        txtPreis[i]->setValue(v);
    }
}

void Belegformular::ArtikelLaden()
{
    // Read when a row's combo needs it: most rows are never entered.
    for (int i = 0; i < RowCount; ++i)
        listLater(cboArtikel[i], datArtikel[i], std::numeric_limits<qint64>::min(),
                  articleList(QStringLiteral("aktiv = 1"), QStringLiteral("kürzel"), ArticleColumns));
}

void Belegformular::readArticleRow(int z, const RecordSource &list, qint64 artikel)
{
    RecordSource liste = list;
    // The list passed in must hold exactly one question mark, the one for the row's own article.
    liste.binds = {artikel};
    // A row without an article has no key to read by and takes the list at once. Otherwise keyRow
    // is tried first, and the whole list is run only when it returns false.
    if (artikel == 0 || !keyRow(datArtikel[z], cboArtikel[z], ArticleByKey, liste, artikel))
        runQuery(datArtikel[z], liste);
}

void Belegformular::Berechnen()
{
    // While the rows are being loaded or checked as a group the sums wait, because fields and
    // positions do not match yet. Whoever sets the lock has to see to a later call if the sums are
    // to follow.
    if (m_positionRows->LadeSperre != 0)
        return;
    const bool kg = m_switches.mengensumme == VoucherSwitches::Mengensumme::Kilograms;
    // Remembers the factors for this one run, so a voucher with fifty positions in the same unit
    // asks the database once.
    QHash<qint64, Currency> faktoren;
    const auto faktor = [&](qint64 einheit) {
        if (!kg)
            return Currency::fromInt(1);
        auto it = faktoren.constFind(einheit);
        if (it == faktoren.cend()) {
            QSqlQuery q = abfrage(QStringLiteral("select faktor from Einheiten where Lnummer = ?"), {einheit});
            // A unit without a record gets the factor 0, so its positions add nothing to the mass,
            // though their amounts still count.
            it = faktoren.insert(einheit, q.next() ? Currency::fromSql(q.value(0)) : Currency());
        }
        return *it;
    };
    Currency menge, betrag, tm;
    UnitSum gezeigt;
    const Currency hundert = Currency::fromInt(100);
    runEditorStep(QStringLiteral("laden"), [&] {
        const int erste = m_positions.PositionErsteZeile();
        for (int i = 1; i <= m_positions.PositionenAnzahl(); ++i) {
            const Belegposition &p = m_positions[i];
            // Positions count from 1, rows from 0: with position 4 in the first row, position 6
            // stands in row 2 and position 3 gives -1, which is out of view.
            const int z = i - erste;
            const bool visible = z >= 0 && z < RowCount;
            if (visible && !m_positionRows->rowActive(z))
                continue;
            // A visible row is taken from its fields, which may be newer than the position until
            // saveRow runs; the rows out of view exist only in the positions.
            const Currency zeile = visible ? wert(txtmenge[z]) : p.mengeist;
            const Currency m = faktor(p.einheit) * zeile;
            menge += m;
            gezeigt.add(p.einheit, zeile);
            betrag += visible ? wert(txtbetrag[z]) : p.wert;
            // The dry mass is the quantity times its percentage: 2000 with 85,00 gives 1700. It
            // uses the converted quantity `m`, so the sum is in the same measure as the quantity
            // sum.
            if (m_switches.tmColumn)
                tm += Currency::mulDiv(m, visible ? wert(txtTM[z]) : p.tm, hundert);
        }
        // The sum under the rows is in their unit; rows of several units show none.
        if (const DbError e = showUnitSum(PlantDb::databaseOrError(), gezeigt, txtSummeMenge, panEinheiten))
            throw e;
    });
    TMSumme = tm;
    // This is the sum that goes into the stored head. The field under the rows shows another one,
    // added up without factors and given in the rows' own unit.
    m_mengensumme = menge;
    txtsummebetrag->setValue(betrag);
}

// ---- New and load -----------------------------------------------------------------------------

void Belegformular::Neu()
{
    const Globals &gl = g();
    const int art = this->art() != 0 ? this->art() : m_switches.art;
    // A change gets its head from the stored voucher, so nothing is proposed for it. A copy and a
    // cancellation do pass through here, and the number proposed now is the one they keep after
    // Laden.
    if (aktion() != JournalLink::Aendern) {
        runEditorStep(QStringLiteral("neu"), [&] {
            const QSqlDatabase db = PlantDb::databaseOrError();
            MengenStellen = 0;
            PreisStellen = 0;
            MengenFormat(MengenStellen);
            PreisFormat(PreisStellen);
            txtanmerkung->clear();
            // The kind comes from the journal if it names one, else from the switches. Speichern
            // chooses in the same way, so the number is sought among the vouchers of the kind it
            // will be saved as.
            txtbelegnummer->setValue(Currency::fromDouble(VoucherStore::nextNumber(db, art)));
            // The first voucher of its kind is dated today, not back at the start of the year.
            const QString heute = Clock::today().toString(QStringLiteral("yyyyMMdd"));
            if (m_switches.newDate == VoucherSwitches::NewDate::LastVoucher)
                txtdatum->setValue(VoucherStore::lastDate(db, art).value_or(heute));
            else
                txtdatum->setValue(heute);
            runQuery(datPreisliste, QStringLiteral("select * from Preislisten where aktiv <> 0 order by nummer"));
            // Proposes the first price list by number among those on offer; with none on offer the
            // field stays as it is.
            if (!datPreisliste->isEmpty())
                TextAnzeigePreisliste(datPreisliste->value(0, QStringLiteral("lnummer")).toLongLong());
            if (m_switches.taxGroupHead) {
                runQuery(datsteuergruppe,
                         QStringLiteral("select * from Steuergruppen where aktiv <> 0 order by nummer"));
                if (!datsteuergruppe->isEmpty())
                    textanzeigesteuergruppe(datsteuergruppe->value(0, QStringLiteral("lnummer")).toLongLong());
            }
            // The heads follow the proposed price list, not the one of the voucher shown before.
            BruttoNetto();
        });
    }
    m_positions.neu(gl.StdLNrEinheiten);
    // Vouchers without an input row begin with no position at all, and the first one is added by
    // the new-row command.
    if (!m_switches.inputRow)
        m_positions.setCount(0);
    m_positionRows->clearEdited();
    // The first row counts as edited from the start, so Kontrolle checks it even if the user never
    // went there.
    m_positionRows->setRowEdited(0, 1);
    // A key of 0 stands for a voucher that has no stored head yet. Laden sets the real key for a
    // change only.
    m_lnummer = 0;
    m_geladeneNummer = 0;
    // Only a new voucher is shown at this point. The other actions still have their positions to
    // read, and Laden shows the rows when it has them.
    if (aktion() == JournalLink::Neu)
        runEditorStep(QStringLiteral("neu"), [this] { felderanzeige(); });
}

QList<LoadedRecord::Part> Belegformular::recordParts() const
{
    return documentParts();
}

void Belegformular::Laden()
{
    // Resets the positions and the marks of the voucher shown before and makes the proposals. What
    // the stored voucher brings then replaces them field by field.
    Neu();
    runEditorStep(QStringLiteral("laden"), [this] {
        const std::optional<VoucherStore::LoadedHead> k = VoucherStore::load(
            PlantDb::databaseOrError(), schluessel(), aktion() == JournalLink::Stornieren, m_positions);
        if (!k) {
            recordMissing();
            return;
        }
        // Only a change takes over number and key. A copy and a cancellation keep the proposed
        // number and the key 0, so they carry no reference to the head they were read from.
        if (aktion() == JournalLink::Aendern) {
            txtbelegnummer->setValue(Currency::fromDouble(k->nummer));
            m_lnummer = schluessel();
        }
        // Kept beside the field, so that a save can tell an edited number from the one the voucher
        // was loaded with.
        m_geladeneNummer = k->nummer;
        MengenStellen = k->kommastellenmenge;
        MengenFormat(MengenStellen);
        PreisStellen = k->kommastellenPreis;
        PreisFormat(PreisStellen);
        // A copy takes the stored date only if its switches say so; otherwise the date proposed by
        // Neu remains. Changes and cancellations show the stored date in either case.
        if (aktion() != JournalLink::Kopieren || m_switches.copyDate == VoucherSwitches::CopyDate::Stored)
            txtdatum->setValue(k->datum1);
        // The voucher's own price list is let in even when it is no longer active. Without it the
        // display call would not find the key, and the proposal from Neu would stay in the field.
        runQuery(datPreisliste,
                 QStringLiteral("select * from Preislisten where aktiv <> 0 or lnummer = ? order by nummer"),
                 {k->preisliste});
        TextAnzeigePreisliste(k->preisliste);
        BruttoNetto();
        if (m_switches.taxGroupHead) {
            numberList(datsteuergruppe, Steuergruppen, ActiveNotZero, k->steuergruppe);
            textanzeigesteuergruppe(k->steuergruppe);
        }
        txtanmerkung->setText(k->info);
        // No loaded row counts as edited until the user enters it, so a row that was never touched
        // is not checked again or recalculated by Kontrolle.
        m_positionRows->clearEdited();
        felderanzeige();
        // The rows shown now take the voucher's decimals too.
        MengenFormat(MengenStellen);
        PreisFormat(PreisStellen);
        // Needs the rows on screen, since the sums read visible rows from their fields; run any
        // earlier it would add up the fields of the voucher shown before.
        Berechnen();
        endLoad();
    });
}

// ---- Checks and row commands --------------------------------------------------------------------

void Belegformular::Kontrolle()
{
    // Runs the leave checks one after the other as though the user had left each field, and stops
    // at the first refusal, whose field then has the focus. Going on would bring further messages
    // and move the focus away from the field that needs mending.
    Globals &gl = g();
    const auto halt = [&gl] { return gl.FehlerGlobal == 1; };
    txtbelegnummer_LostFocus();
    if (halt())
        return;
    cbopreisliste_LostFocus();
    if (halt())
        return;
    if (m_switches.taxGroupHead) {
        cbosteuergruppe_LostFocus();
        if (halt())
            return;
    }
    for (int r = 0; r < RowCount; ++r) {
        // Rows out of use have nothing to check, and rows nobody entered keep their numbers
        // exactly as stored, free of any new derivation or rounding.
        if (!m_positionRows->rowActive(r) || m_positionRows->rowEdited(r) != 1)
            continue;
        const Belegposition &p = element(r);
        // The row is checked as it stands: an article that resolves as shown loads nothing anew.
        ArtikelTextAlt = cboArtikel[r]->text();
        cboArtikel_LostFocus(r);
        if (halt())
            return;
        if (m_switches.ustColumn) {
            cboustsatz_LostFocus(r);
            if (halt())
                return;
        }
        // No stop here: a refused dry matter leaves the checks disarmed, so the next check only
        // arms them again and the stop follows it.
        if (m_switches.tmColumn)
            number_LostFocus(Feld::TM, r);
        // The lock spares the sums after each single field. number_LostFocus still derives and
        // checks the row's numbers, but its call of Berechnen returns at once.
        const auto gesperrt = [this](Feld f, int r) {
            m_positionRows->LadeSperre = 1;
            number_LostFocus(f, r);
            m_positionRows->LadeSperre = 0;
        };
        gesperrt(p.anzahleingabe == 1 ? Feld::Menge : Feld::Anzahl, r);
        if (halt())
            return;
        gesperrt(p.preiseingabe == 1 ? Feld::Preis : Feld::Betrag, r);
        if (halt())
            return;
        cbolagerstelle_LostFocus(r);
        if (halt())
            return;
    }
}

void Belegformular::setUpRowCommands()
{
    PositionRows::CommandHooks b = rowCommands(cmdloeschen, cmdok);
    b.switches = {.checkFirst = true,
                  .lastRowDeletable = m_switches.lastRowRemovable,
                  .renumberAfterDelete = false,
                  .newRowEntered = false};
    b.newRowAllowed = [this] { return newRowAllowed(); };
    // A new position takes the unit of the last one.
    b.onAppend = [this] {
        // Read before the new position is added, so `n` is still the last one present. In an empty
        // voucher there is none to follow, and the standard unit is used.
        const int n = m_positions.PositionenAnzahl();
        return m_positions.add(n >= 1 ? m_positions[n].einheit : g().StdLNrEinheiten);
    };
    // A command can bring a row into use that the last change of decimals passed over, so both
    // formats are applied again.
    b.onFormats = [this] {
        MengenFormat(MengenStellen);
        PreisFormat(PreisStellen);
    };
    b.rowField = [this](int z) { return cboArtikel[z]; };
    m_positionRows->setCommands(std::move(b));
}

// The rows are filled anew by each command, where no failure may pass.
void Belegformular::cmdneu_Click()
{
    runEditorStep(QStringLiteral("laden"), [this] { m_positionRows->insertNewRow(); });
}

void Belegformular::cmdloeschen_Click()
{
    runEditorStep(QStringLiteral("laden"), [this] { m_positionRows->deleteRow(); });
}

void Belegformular::cmdoben_Click()
{
    runEditorStep(QStringLiteral("laden"), [this] { m_positionRows->moveRowUp(); });
}

void Belegformular::cmdunten_Click()
{
    runEditorStep(QStringLiteral("laden"), [this] { m_positionRows->moveRowDown(); });
}

// ---- Save and the closing commands --------------------------------------------------------------

void Belegformular::Speichern()
{
    if (!saveAllowed())
        return;
    const double nummer = wert(txtbelegnummer).toDouble();
    VoucherStore::SaveRequest a;
    a.switches = m_switches;
    a.aktion = aktion();
    a.lnummer = m_lnummer;
    a.loadedNumber = m_geladeneNummer;
    // The journal's kind goes before the one in the switches, as in Neu where the number was
    // proposed.
    a.head.art = art() != 0 ? art() : m_switches.art;
    a.head.nummer = nummer;
    a.head.datum1 = txtdatum->value();
    a.head.kommastellenmenge = MengenStellen;
    a.head.kommastellenPreis = PreisStellen;
    // There is a single sum of amounts. It is stored under both names, and the head's `netto`
    // field says how the price list means it.
    a.head.nettosumme = a.head.bruttosumme = wert(txtsummebetrag);
    a.head.mengensumme = m_mengensumme;
    // Without a dry-matter column the second sum is written as zero instead of whatever TMSumme
    // happens to hold.
    a.head.mengensumme2 = m_switches.tmColumn ? TMSumme : Currency();
    a.head.netto = datPreisliste->currentRow() >= 0 && !datPreisliste->eof()
                       ? datPreisliste->field(QStringLiteral("netto")).toInt()
                       : 0;
    a.head.preisliste = tagKey(cbopreisliste);
    a.head.info = txtanmerkung->text().trimmed();
    a.headExtra = extraHeadFields();
    // Added only where the head shows the field, so other kinds of voucher do not write a tax
    // group at all.
    if (m_switches.taxGroupHead)
        a.headExtra.append({QStringLiteral("steuergruppe"), tagKey(cbosteuergruppe)});
    // The function refers to this window, so the request must not outlive the call of save below.
    a.movementExtra = [this](const Belegposition &p) { return extraMovementFields(p); };
    VoucherStore::SaveResult e;
    try {
        // Kept inside the try block together with the save, so a DbError from either one ends up
        // in `e` and is reported by the same path.
        a.loadedRecord = loadedRecord();
        e = VoucherStore::save(PlantDb::databaseOrError(), a, m_positions);
    } catch (const DbError &f) {
        e.fehler = f;
    }
    // The window now stands for the stored record: a further save starts from this key and
    // compares with this number. After a refusal both stay as they were, so the user can mend the
    // entry and try again.
    if (e.outcome == VoucherStore::SaveResult::Outcome::Saved) {
        m_lnummer = e.lnummer;
        m_geladeneNummer = nummer;
    }
    reportSaveResult(e);
}

void Belegformular::reportSaveResult(const VoucherStore::SaveResult &e)
{
    using Outcome = VoucherStore::SaveResult::Outcome;
    reportSaveOutcome(e, [&](Outcome o) {
        switch (o) {
        case Outcome::NoArticle: {
            // The row without an article is brought into view and refused there.
            const int erste = m_positions.PositionErsteZeile();
            // With position 4 in the first row and a refusal for position 2, the view has to move.
            // A row already on screen is left where it is, so the display does not jump.
            if (e.zeile < erste || e.zeile >= erste + RowCount) {
                m_positions.setPositionErsteZeile(e.zeile);
                // The scroll bar's signal would fill the rows by itself. It is held back while the
                // bar is set, and the rows are filled once by the explicit call below.
                const QSignalBlocker sperre(vsb1);
                vsb1->setValue(m_positions.PositionErsteZeile());
                runEditorStep(QStringLiteral("laden"), [this] { felderladen(); });
            }
            // The row is counted from the first position as the array reports it now, not from the
            // value set above, so the index is right even where the array settled on another
            // start.
            fieldRejected(cboArtikel[e.zeile - m_positions.PositionErsteZeile()], QStringLiteral("cboartikel"),
                          m_switches.titleWithoutArticle);
            break;
        }
        case Outcome::Saved:
        case Outcome::NumberTaken:
        case Outcome::RecordGone:
        case Outcome::Failed:
            break; // reported by the base
        }
        return false;
    });
}

void Belegformular::cmdok_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 'n' && KeyAscii != 'N')
        return;
    KeyAscii = 0;
    if (cmdneu->isEnabled()) {
        // The command takes the focus before it acts, in the same order as for the letter n in a
        // number field.
        cmdneu->setFocus(Qt::ShortcutFocusReason);
        cmdneu_Click();
    }
}
