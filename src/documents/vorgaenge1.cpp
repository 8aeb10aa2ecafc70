#include "vorgaenge1.h"

#include "plant/upgrade.h"

#include "common/datacontrol.h"
#include "common/documentstore.h"
#include "common/journalkinds.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/sqlidentifier.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "platform/vbcolor.h"
#include "reports/druckerslots.h"
#include "ui/datefield.h"
#include "ui/fieldlimit.h"
#include "ui/formularuebersetzen.h"
#include "ui/longlist.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/reportauswahl.h"
#include "ui/richtexttools.h"
#include "ui/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolBar>

#include <limits>

namespace {

const QString Form = QStringLiteral("vorgänge1");
// The width of the head's text columns (info, info2, the address lines, werbetext).
constexpr int HeadTextLength = 255;

// The window variables kept while the program runs: unloading the window keeps them.
vorgaenge1Zustand &gemerkt()
{
    static vorgaenge1Zustand z;
    return z;
}

// The report names and caption words of the kinds the editor is set up for.
struct Art
{
    int art;
    const char *bericht;
    const char *wort;
};
const Art Arten[] = {
    {1, "Vorgänge_Angebote_Formular", "Angebote"},
    {2, "Vorgänge_Reservierungen_Formular", "Reservierung"},
    {3, "Vorgänge_Bestellungen_Formular", "Bestellungen"},
    {4, "Vorgänge_Lieferscheine_Formular", "Lieferscheine"},
    {7, "Vorgänge_Rechnungen_Formular", "Rechnung"},
    {13, "Vorgänge_Lieferantenbestellungen_Formular", "LieferantenBestellungen"},
    {14, "Vorgänge_Eingangslieferscheine_Formular", "Eingangslieferscheine"},
    {17, "Vorgänge_Eingangsrechnungen_Formular", "Eingangsrechnung"},
};

const Art *kindOf(int art)
{
    for (const Art &a : Arten)
        if (a.art == art)
            return &a;
    return nullptr;
}

// The row lists read the columns they show and the row captions need: a row is refilled with
// every scroll, and the master tables are wide.
const QString ArticleColumns =
    QStringLiteral("lnummer, \"kürzel\", bezeichnung, Verrechnungeinheit, VerrechnungTM");
RecordSource articleList(const QString &bedingung, const QVariantList &binds = {})
{
    RecordSource out;
    out.columns = ArticleColumns;
    out.from = QStringLiteral("Artikel");
    out.filter = bedingung;
    out.binds = binds;
    out.order = {{QStringLiteral("kürzel")}};
    return out;
}
const QString StoragePlaceQuery =
    QStringLiteral("select lnummer, nummer, bezeichnung from Lagerstellen where %1 order by nummer");
const QString TaxRateQuery =
    QStringLiteral("select lnummer, Nummer, Bezeichnung, Prozent from \"Steuersätze\" where %1 order by nummer");
// The representatives: only the columns the field shows and finds by, and the mark of the built-in
// row it falls back to; the employees of a long-lived plant are thousands of addresses. Their
// first rows are read along the order's index: the index of the roles would read all of them and
// sort them for each chunk.
RecordSource agentList(const QString &bedingung)
{
    RecordSource out;
    out.columns = QStringLiteral("lnummer, \"kürzel\", Namenszeile, aktiv");
    out.from = QStringLiteral("Kunden");
    out.filter = bedingung;
    out.order = {{QStringLiteral("kürzel")}};
    return out;
}
const QString Vertreter = Upgrade::staffCondition();
// A key's row alone: a list with a limit of its own is read whole, without the chunks' set-up.
const QString OneRow = QStringLiteral(" limit 1");
const QString ArticleByKey = QStringLiteral("select %1 from Artikel where lnummer = ?").arg(ArticleColumns) + OneRow;

// The address columns the customer look-up shows and the document takes from the chosen address
// (its references, its name and address, its report forms), in the table's order, which is the
// order the list shows them in. An address has some seventy columns, and a long-lived plant
// thousands of customers.
const QStringList &AddressColumns()
{
    static const QStringList s =
        QStringLiteral("lnummer,kürzel,steuergruppe,preisliste,zahlungsziel,Bankverbindung,Mitarbeiter,Tour,Standort,"
                       "Namenszeile,Name,Namezusatz,Straße,Plz,Ort,Branche,Formularangebot,Formularreservierung,"
                       "Formularbestellung,Formularlieferschein,FormularRechnung,Formularebestellung,"
                       "Formularelieferschein,FormulareRechnung")
            .split(u',');
    return s;
}

RecordSource addressList(const QString &bedingung)
{
    QStringList felder;
    for (const QString &f : AddressColumns())
        felder << quoted(f);
    RecordSource out;
    out.columns = felder.join(QStringLiteral(", "));
    out.from = QStringLiteral("Kunden");
    out.filter = bedingung;
    return out;
}

QString addressQuery(const QString &bedingung)
{
    return addressList(bedingung).sql();
}

bool barZiel(int art)
{
    return art == 7 || art == 8 || art == 17 || art == 18;
}

// The three-character number of the caption rules: right-aligned, cut to its last three.
QString threeDigitNumber(const QVariant &nummer)
{
    return (QStringLiteral("   ") + QString::number(nummer.toLongLong())).right(3);
}

QString feldText(const DataControl *dat, int row, const QString &feld)
{
    return dat->value(row, feld).toString().trimmed();
}

// The element a control array's member takes its texts from: its name without the index.
QString elementName(const QWidget *w)
{
    const QString n = w->objectName();
    const int i = n.lastIndexOf(u'_');
    return i > 0 ? n.left(i) : n;
}

template <class T> T *neu(const QString &name, QWidget *parent)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    return w;
}

QLabel *label(const QString &name, const QString &caption, QWidget *parent)
{
    auto *l = neu<QLabel>(name, parent);
    l->setText(caption);
    return l;
}

} // namespace

vorgaenge1::vorgaenge1(QWidget *parent) : RecordEditor(Form, parent)
{
    static_cast<vorgaenge1Zustand &>(*this) = gemerkt();
    buildForm();
    artikelTextVerdrahten();
    druckVerdrahten();
    setHelpPage(QStringLiteral("Rechnung.HTM"));
    requestPreparation();
}

vorgaenge1::~vorgaenge1()
{
    gemerkt() = *this;
}

// ---- The window -----------------------------------------------------------------------------

void vorgaenge1::buildForm()
{
    setupUi(this);
    cboKunde->setColumns({QStringLiteral("kürzel"), QStringLiteral("Namenszeile"), QStringLiteral("Straße"),
                          QStringLiteral("Plz"), QStringLiteral("Ort"), QStringLiteral("Namezusatz"),
                          QStringLiteral("Branche")});
    cboKunde->setColumnCaption(QStringLiteral("Namenszeile"), QStringLiteral("Name"));
    txtbelegnummer->setFormat(QStringLiteral("########0"));

    // Position rows, in the form's empty row frame.
    auto *raster = new QGridLayout(paneingabe);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->setHorizontalSpacing(2);
    raster->setVerticalSpacing(1);
    const QList<std::pair<QLabel **, std::pair<const char *, const char *>>> koepfe{
        {&panueartikel, {"panüartikel", "Artikel"}},
        {&panTM, {"panTM", "TM"}},
        {&panlagerstelle, {"panlagerstelle", "Lagerstelle"}},
        {&panueustsatz, {"panüustsatz", "Ustsatz"}},
        {&panueanzahl, {"panüanzahl", "Anzahl"}},
        {&panuegebinde, {"panügebinde", "Gebinde"}},
        {&panuemenge, {"panümenge", "Menge"}},
        {&panueeinheit, {"panüeinheit", "Einh."}},
        {&panuepreis, {"panüpreis", "Bruttopreis"}},
        {&panuepreiseinheit, {"panüpreiseinheit", "P.E."}},
        {&panuerabatt1, {"panürabatt1", "Rabatt-%"}},
        {&panuebetrag, {"panübetrag", "Bruttobetrag"}},
    };
    panPos.resize(9);
    panPos[8] = label(QStringLiteral("panPos_8"), QStringLiteral("Pos"), paneingabe);
    raster->addWidget(panPos[8], 0, 0);
    for (int s = 0; s < koepfe.size(); ++s) {
        *koepfe[s].first =
            label(QString::fromUtf8(koepfe[s].second.first), QString::fromUtf8(koepfe[s].second.second), paneingabe);
        raster->addWidget(*koepfe[s].first, 0, s + 1);
    }
    const auto lookup = [this](const QString &name, int i, const QStringList &spalten) {
        auto *c = new LookupCombo(QStringLiteral("%1_%2").arg(name).arg(i), paneingabe);
        c->setColumns(spalten);
        return c;
    };
    const auto zahl = [this](const QString &name, int i) {
        auto *n = neu<NumberField>(QStringLiteral("%1_%2").arg(name).arg(i), paneingabe);
        n->setFixedWidth(80);
        return n;
    };
    const auto panel = [this](const QString &name, int i) {
        auto *l = neu<QLabel>(QStringLiteral("%1_%2").arg(name).arg(i), paneingabe);
        l->setMinimumWidth(45);
        return l;
    };
    const QStringList nummerBezeichnung{QStringLiteral("Nummer"), QStringLiteral("Bezeichnung")};
    for (int i = 0; i < PositionRows::RowCount; ++i) {
        panPos[i] = panel(QStringLiteral("panPos"), i);
        panPos[i]->setMinimumWidth(25);
        cboArtikel << lookup(QStringLiteral("cboArtikel"), i,
                             {QStringLiteral("kürzel"), QStringLiteral("bezeichnung")});
        cboArtikel[i]->setMinimumWidth(200);
        txtTM << zahl(QStringLiteral("txtTM"), i);
        txtTM[i]->setFixedWidth(50);
        txtTM[i]->setRange(Currency(), Currency::fromInt(99999) / 100);
        cbolagerstelle << lookup(QStringLiteral("cbolagerstelle"), i, nummerBezeichnung);
        cboustsatz << lookup(QStringLiteral("cboustsatz"), i, nummerBezeichnung);
        cbolagerstelle[i]->setFixedWidth(110);
        cboustsatz[i]->setFixedWidth(80);
        txtanzahl << zahl(QStringLiteral("txtanzahl"), i);
        pangebinde << panel(QStringLiteral("pangebinde"), i);
        txtmenge << zahl(QStringLiteral("txtmenge"), i);
        paneinheit << panel(QStringLiteral("paneinheit"), i);
        txtPreis << zahl(QStringLiteral("txtPreis"), i);
        panpreiseinheit << panel(QStringLiteral("panpreiseinheit"), i);
        txtrabatt << zahl(QStringLiteral("txtrabatt"), i);
        txtrabatt[i]->setFixedWidth(60);
        txtrabatt[i]->setRange(Currency(), Currency::fromInt(9999) / 100);
        txtbetrag << zahl(QStringLiteral("txtbetrag"), i);
        const QList<QWidget *> reihe{panPos[i],          cboArtikel[i], txtTM[i],    cbolagerstelle[i], cboustsatz[i],
                                     txtanzahl[i],       pangebinde[i], txtmenge[i], paneinheit[i],     txtPreis[i],
                                     panpreiseinheit[i], txtrabatt[i],  txtbetrag[i]};
        for (int s = 0; s < reihe.size(); ++s)
            raster->addWidget(reihe[s], i + 1, s);
        txtTM[i]->setVisible(false);
    }

    // The tabs' look-ups, report lists, address lines and texts.
    for (LookupCombo *c : {cbosteuergruppe, cbopreisliste, cbozahlungsziel, cbostandort, cbotour, cbobankverbindung})
        c->setColumns({QStringLiteral("Nummer"), QStringLiteral("Bezeichnung")});
    cbovertreter->setColumns({QStringLiteral("kürzel"), QStringLiteral("Namenszeile")});
    // The head's texts take what their columns take.
    txtInfo->setMaxLength(HeadTextLength);
    txtInfo1->setMaxLength(HeadTextLength);
    cboLLFilter = {cboLLFilter_0, cboLLFilter_1, cboLLFilter_2};
    for (NumberField *k : {txtkopien1, txtkopien2, txtkopien3})
        k->setFormat(QStringLiteral("##0"));
    txtrechnungsadresse = {txtrechnungsadresse_0, txtrechnungsadresse_1, txtrechnungsadresse_2,
                           txtrechnungsadresse_3, txtrechnungsadresse_4, txtrechnungsadresse_5};
    txtlieferadresse = {txtlieferadresse_0, txtlieferadresse_1, txtlieferadresse_2,
                        txtlieferadresse_3, txtlieferadresse_4, txtlieferadresse_5};
    for (QLineEdit *z : txtrechnungsadresse + txtlieferadresse)
        z->setMaxLength(HeadTextLength);
    FieldLimit::set(txtwerbetext, HeadTextLength);
    panustsatz = neu<QLabel>(QStringLiteral("panustsatz"), panEinheiten);
    // The article text's tool bar, above its editor.
    tbFormat = neu<QToolBar>(QStringLiteral("tbFormat"), panArtikelText);
    cboFontname = neu<QComboBox>(QStringLiteral("cboFontname"), tbFormat);
    cboFontSize = neu<QComboBox>(QStringLiteral("cboFontSize"), tbFormat);
    tbFormat->addWidget(cboFontname);
    tbFormat->addWidget(cboFontSize);
    artikelTextLayout->insertWidget(0, tbFormat);

    // The form's Tab order runs from the head to the row commands, the tabs with the sums first,
    // then each page's fields, and the commands; the rows go row by row after the head, the
    // text's font choice before the text.
    QList<QWidget *> folge{optziel};
    for (int i = 0; i < PositionRows::RowCount; ++i)
        folge << cboArtikel[i] << txtTM[i] << cbolagerstelle[i] << cboustsatz[i] << txtanzahl[i] << txtmenge[i]
              << txtPreis[i] << txtrabatt[i] << txtbetrag[i];
    for (int k = 1; k < folge.size(); ++k)
        setTabOrder(folge[k - 1], folge[k]);
    setTabOrder(txtUstTara4, cboFontname);
    setTabOrder(cboFontname, cboFontSize);
    // While the pages' fields still followed the tab bar, the tab widget counted them as its own
    // and the first sum went behind them; with the pages' fields in place, it goes after the bar.
    setTabOrder(tabStamm, txtzwischensumme1);

    // Data controls.
    const auto daten = [this](const QString &name) { return new DataControl(name, this); };
    datKunde = daten(QStringLiteral("datKunde"));
    // Thousands of addresses on a plant of some years: the list is read as it is shown.
    datKunde->setChunked(true);
    datKunde->setCountOnDemand(true);
    cboKunde->setDataControl(datKunde);
    for (int i = 0; i < PositionRows::RowCount; ++i) {
        datArtikel << daten(QStringLiteral("datArtikel_%1").arg(i));
        // As many articles: each row's list is read as it is shown.
        datArtikel[i]->setChunked(true);
        datArtikel[i]->setCountOnDemand(true);
        datustsatz << daten(QStringLiteral("datustsatz_%1").arg(i));
        datlagerstelle << daten(QStringLiteral("datlagerstelle_%1").arg(i));
        cboArtikel[i]->setDataControl(datArtikel[i]);
        cboustsatz[i]->setDataControl(datustsatz[i]);
        cbolagerstelle[i]->setDataControl(datlagerstelle[i]);
    }
    datsteuergruppe = daten(QStringLiteral("datsteuergruppe"));
    datPreisliste = daten(QStringLiteral("datPreisliste"));
    datzahlungsziel = daten(QStringLiteral("datzahlungsziel"));
    datstandort = daten(QStringLiteral("datstandort"));
    datvertreter = daten(QStringLiteral("datvertreter"));
    datvertreter->setChunked(true);
    datvertreter->setCountOnDemand(true);
    dattour = daten(QStringLiteral("dattour"));
    datbankverbindung = daten(QStringLiteral("datbankverbindung"));
    dateinheiten = daten(QStringLiteral("dateinheiten"));
    datGebinde = daten(QStringLiteral("datGebinde"));
    cbosteuergruppe->setDataControl(datsteuergruppe);
    cbopreisliste->setDataControl(datPreisliste);
    cbozahlungsziel->setDataControl(datzahlungsziel);
    cbostandort->setDataControl(datstandort);
    cbovertreter->setDataControl(datvertreter);
    cbotour->setDataControl(dattour);
    cbobankverbindung->setDataControl(datbankverbindung);

    // The rows over this window's positions.
    PositionRows::Hooks h;
    h.onFill = [this](int z, Belegposition &p, PositionRows::Filling art) { zeileFuellen(z, p, art); };
    h.speichern = [this](int z, Belegposition &p) { zeileSpeichern(z, p); };
    h.clearRow = [this](int z) { zeileLeeren(z); };
    h.onPaint = [this](int z, const Belegposition &p) { zeileMalen(z, p); };
    h.pruefen = [this] {
        Kontrolle();
        return g().FehlerGlobal != 1;
    };
    h.beforePaging = [this] {
        artikelTextAblegen();
        rtfArtikelText->clear();
    };
    h.berechnen = [this] { Berechnen(); };
    m_zeilen = new PositionRows(m_positionen, vsb1, std::move(h), this);
    zeilenbefehleEinrichten();
    for (int i = 0; i < PositionRows::RowCount; ++i) {
        m_zeilen->setRowFields(i, {cboArtikel[i], cbolagerstelle[i], cboustsatz[i], txtTM[i], txtanzahl[i], txtmenge[i],
                                txtPreis[i], txtrabatt[i], txtbetrag[i]});
        // The number fields have enter handlers of their own.
        for (QWidget *f : {cboArtikel[i], cbolagerstelle[i], cboustsatz[i]})
            onGotFocus(f, [this, i] { zeileGeholt(i); });
    }
    txtbelegnummer->setRange(Currency::fromInt(1), Currency::fromInt(99999999));
    wireLookups();
    connect(optbar, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            barzielanzeige();
    });
    connect(optziel, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            barzielanzeige();
    });
    connect(cborechnungsadresse, &QComboBox::activated, this,
            [this] { chooseAddress(cborechnungsadresse, txtrechnungsadresse); });
    connect(cbolieferadresse, &QComboBox::activated, this,
            [this] { chooseAddress(cbolieferadresse, txtlieferadresse); });
    felderVerdrahten();
}

QWidget *vorgaenge1::firstField() const
{
    return txtbelegnummer;
}

void vorgaenge1::showEvent(QShowEvent *event)
{
    const bool erstesMal = !isPrepared();
    RecordEditor::showEvent(event);
    if (!erstesMal)
        return;
    // The work area makes the frame its active child before the window shows; that first
    // activation runs once the work area has settled the focus.
    auto *rahmen = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (rahmen && rahmen->mdiArea() && rahmen->mdiArea()->activeSubWindow() == rahmen)
        QMetaObject::invokeMethod(this, &RecordEditor::Form_Activate, Qt::QueuedConnection);
}

// ---- Load and activation --------------------------------------------------------------------

void vorgaenge1::prepareWindow()
{
    try {
        const QStringList modi{QStringLiteral("Vorschau"), QStringLiteral("Drucken"), QStringLiteral("Designer"),
                               QStringLiteral("Auswahl"),  QStringLiteral("Excel"),   QStringLiteral("Pdf")};
        for (QComboBox *liste : moduslisten()) {
            const QSignalBlocker sperre(liste);
            liste->clear();
            for (const QString &m : modi)
                liste->addItem(text(m));
            liste->setCurrentIndex(0);
        }
        BelegartInitialisieren(QStringLiteral("Load"));
        cboFontname->clear();
        cboFontname->addItems(RichTextTools::screenFonts());
        cboFontSize->clear();
        for (int s = 8; s <= 74; ++s)
            cboFontSize->addItem(QString::number(s));
        applyDefaultFont();
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void vorgaenge1::applyDefaultFont()
{
    cboFontname->setEditable(true);
    cboFontname->setEditText(QStringLiteral("Arial"));
    cboFontSize->setCurrentText(QStringLiteral("10"));
    for (QComboBox *liste : moduslisten())
        liste->setCurrentIndex(0);
}

void vorgaenge1::beforeActivation()
{
    // The work area may activate the frame before the window shows.
    prepareIfDue();
    ArtikelfehlerIgnorieren = 0;
    m_takenOver = false;
}

void vorgaenge1::afterRightsCheck()
{
    druckwahlNachRecht();
    Zeilenaktion = 0;
    ArtikelTextZeile = 0;
    ArtikelTextGeaendert = 0;
    tabStamm->setTabEnabled(7, false);
}

void vorgaenge1::beginTakeOver()
{
    m_takenOver = true;
    // Nothing of the record shown before stays; the set-up's presets come after. An action that
    // opens nothing leaves the emptied window, which may not be saved.
    beginLoad();
    applyDefaultFont();
    m_headFollows =
        aktion() == JournalLink::Aendern || aktion() == JournalLink::Kopieren || aktion() == JournalLink::Stornieren;
    m_addressListOpen = false;
    BelegartInitialisieren(QStringLiteral("Activate"));
    m_headFollows = false;
    // The opening step: the focus is in the number field; the events it raised run first.
    DoEvents();
}

void vorgaenge1::takeOverNew()
{
    txtdatum->setVisible(true);
    RecordEditor::takeOverNew();
}

void vorgaenge1::afterTakeOver()
{
    if (m_takenOver)
        return;
    // A later activation: master data changed meanwhile in another window can be chosen.
    try {
        ArtikelLaden();
        LagerstelleLaden();
        UstSaetzeLaden();
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

// ---- Set-up per kind ------------------------------------------------------------------------

void vorgaenge1::BelegartInitialisieren(const QString &ereignis)
{
    try {
        ZahlungsoptionenAnzeigen();
        if (ereignis == QLatin1String("Load")) {
            for (DateField *d : {txtdatum, txtlieferdatum})
                d->setRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
            DruckerLaden();
        }
        if (ereignis != QLatin1String("Activate"))
            return;
        Belegart = art();
        LagerbewegungVorbelegen();
        for (QWidget *w : std::initializer_list<QWidget *>{optbar, pandatum, panlieferdatum, panfinanzkonto})
            w->setProperty("text", text(w->objectName(), {}, QStringLiteral("caption")));
        // A cash invoice the journal hands over is set up as its kind's invoice.
        if (const Art *a = kindOf(DocumentStore::belegeart(Belegart))) {
            const ReportFolders ordner;
            for (int n = 1; n <= 3; ++n) {
                int index = n;
                // Rows 2 and 3 may print no form at all.
                ReportAuswahlFuellen(this, QString::fromUtf8(a->bericht), QString(), index, n > 1, true, ordner);
            }
            Bewegungsrichtung = DocumentStore::richtung(Belegart);
            const QString wort = QString::fromUtf8(a->wort);
            QList<QWidget *> labelled{panfinanzkonto};
            if (!barZiel(Belegart))
                labelled = {optbar, pandatum, panlieferdatum, panfinanzkonto};
            for (QWidget *w : labelled)
                w->setProperty("text", text(w->objectName(), wort, QStringLiteral("caption")));
        }
        // A stored document loads its own address in place of the list: reading the list first
        // would read every address for nothing.
        if (m_headFollows)
            m_addressListOpen = true;
        else
            AdresslisteLaden();
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void vorgaenge1::ZahlungsoptionenAnzeigen()
{
    const int a = art() ? art() : g().JournalArt;
    if (a == 1 || a == 2 || a == 3 || a == 4 || a == 13 || a == 14) {
        optbar->setVisible(false);
        optziel->setVisible(false);
        txtanzahlung->setEnabled(false);
        PositionRows::colourField(txtanzahlung, fromVbColor(0x8000000F), PositionRows::textColour());
    } else if (barZiel(a)) {
        optbar->setVisible(true);
        optziel->setVisible(true);
        txtanzahlung->setEnabled(true);
        PositionRows::colourField(txtanzahlung, fromVbColor(0x80000005), PositionRows::textColour());
    }
    tabStamm->setTabEnabled(1, a == 7 || a == 17);
}

void vorgaenge1::DruckerLaden()
{
    QStringList bezeichnungen;
    if (const DbError e = Druckerslots::bezeichnungen(PlantDb::databaseOrError(), &bezeichnungen))
        throw e;
    const std::array<QComboBox *, 3> listen = druckerlisten();
    for (int r = 0; r < 3; ++r) {
        const QSignalBlocker sperre(listen[r]);
        listen[r]->clear();
        for (const Druckerslots::Eintrag &e : Druckerslots::liste(bezeichnungen, r == 0))
            listen[r]->addItem(e.text);
    }
}

void vorgaenge1::LagerbewegungVorbelegen()
{
    // Offers, reservations and orders never move stock; every other kind may, whatever kind the
    // window showed before.
    const bool nie = Belegart == 1 || Belegart == 2 || Belegart == 3 || Belegart == 13;
    chkRe->setEnabled(!nie);
    std::optional<int> vorgabe;
    if (const DbError e = DocumentStore::stockMarkPreset(PlantDb::databaseOrError(), Belegart, &vorgabe))
        throw e;
    if (vorgabe)
        chkRe->setChecked(*vorgabe == 1);
}

void vorgaenge1::AdresslisteLaden()
{
    switch (Belegart) {
    case 1:
    case 2:
    case 3:
    case 4:
        KundenLaden(Adressliste::KundenInteressenten);
        break;
    case 7:
    case 8:
        KundenLaden(Adressliste::Kunden);
        break;
    case 13:
    case 14:
    case 17:
    case 18:
        KundenLaden(Adressliste::Lieferanten);
        break;
    default:
        break;
    }
}

void vorgaenge1::KundenLaden(Adressliste liste)
{
    QString bedingung;
    switch (liste) {
    case Adressliste::KundenInteressenten:
        bedingung = QStringLiteral("aktiv = 1 and (ZuordnungInteressent = 1 or ZuordnungKunde = 1)");
        break;
    case Adressliste::Kunden:
        bedingung = QStringLiteral("aktiv = 1 and ZuordnungKunde = 1");
        break;
    case Adressliste::Lieferanten:
        bedingung = QStringLiteral("aktiv = 1 and ZuordnungLieferant = 1");
        break;
    }
    // Read when the field first needs it (its list shown, a row chosen, a text checked): a new
    // document is often opened and closed again, or its address typed in, which reads its own
    // narrower list. Until then the list holds no row.
    datKunde->setRecordSource(addressQuery(QStringLiteral("0")));
    datKunde->refresh();
    cboKunde->setPendingList(std::numeric_limits<qint64>::min(),
                             [dat = QPointer<DataControl>(datKunde),
                              liste = [&] {
                                  RecordSource l = addressList(bedingung);
                                  l.order = {{QStringLiteral("kürzel")}};
                                  return l;
                              }()] {
                                 if (!dat)
                                     return;
                                 dat->setRecordSource(liste);
                                 dat->refresh();
                             });
}

void vorgaenge1::KundenLaden(qint64 kunde)
{
    datKunde->setRecordSource(addressQuery(QStringLiteral("lnummer = ?")), {kunde});
    datKunde->refresh();
}

void vorgaenge1::ArtikelLaden()
{
    // Read when a row's combo needs it: the rows shown are filled with their own lists at once,
    // and most rows are never entered.
    for (int i = 0; i < PositionRows::RowCount; ++i)
        listLater(cboArtikel[i], datArtikel[i], std::numeric_limits<qint64>::min(),
                  articleList(QStringLiteral("aktiv = 1")));
}

void vorgaenge1::LagerstelleLaden()
{
    for (DataControl *d : std::as_const(datlagerstelle)) {
        d->setRecordSource(StoragePlaceQuery.arg(QStringLiteral("aktiv = 1")));
        d->refresh();
    }
}

void vorgaenge1::UstSaetzeLaden()
{
    for (DataControl *d : std::as_const(datustsatz)) {
        d->setRecordSource(TaxRateQuery.arg(QStringLiteral("aktiv = 1")));
        d->refresh();
    }
}

void vorgaenge1::UeberschriftNetto()
{
    const bool netto = NettoPreise == 1;
    panuepreis->setText(netto ? QStringLiteral("Nettopreis") : QStringLiteral("Bruttopreis"));
    panuebetrag->setText(netto ? QStringLiteral("Nettobetrag") : QStringLiteral("Bruttobetrag"));
    panuezwischensumme1->setText(netto ? QStringLiteral(" Zwischensumme 1 netto:")
                                       : QStringLiteral(" Zwischensumme 1 brutto:"));
    panuezwischensumme2->setText(netto ? QStringLiteral(" Zwischensumme 2 netto:")
                                       : QStringLiteral(" Zwischensumme 2 brutto:"));
}

// ---- Formats --------------------------------------------------------------------------------

namespace {

QString decimalsPattern(int Kommastellen)
{
    QString muster = QStringLiteral("###,###,##0");
    if (Kommastellen > 0)
        muster += u'.' + QString(Kommastellen, u'0');
    return muster;
}

} // namespace

void vorgaenge1::setFieldFormats(const QVector<NumberField *> &felder, int Kommastellen)
{
    for (int i = 0; i < PositionRows::RowCount; ++i) {
        if (!cboArtikel[i]->isEnabled())
            continue;
        // The field keeps its value: a pattern only shows it.
        felder[i]->setFormat(decimalsPattern(Kommastellen));
    }
}

void vorgaenge1::MengenFormat(const int &Kommastellen)
{
    if (Kommastellen < 0 || Kommastellen > 4)
        return;
    QuantityFormatDecimals = Kommastellen;
    setFieldFormats(txtanzahl, Kommastellen);
    setFieldFormats(txtmenge, Kommastellen);
}

void vorgaenge1::PreisFormat(const int &Kommastellen)
{
    if (Kommastellen < 0 || Kommastellen > 4)
        return;
    PriceFormatDecimals = Kommastellen;
    setFieldFormats(txtPreis, Kommastellen);
}

void vorgaenge1::setRowFormats(int z)
{
    if (QuantityFormatDecimals >= 0)
        for (NumberField *f : {txtanzahl[z], txtmenge[z]})
            f->setFormat(decimalsPattern(QuantityFormatDecimals));
    if (PriceFormatDecimals >= 0)
        txtPreis[z]->setFormat(decimalsPattern(PriceFormatDecimals));
}

// ---- Captions of references -----------------------------------------------------------------

namespace {

enum class Regel { Adresse, Nummer, Satz };

// The row of that key among the rows the data control holds, shown in the look-up; the data
// control stays on it.
bool showReference(DataControl *dat, LookupCombo *feld, qint64 key, Regel regel)
{
    if (const int r = dat->rowOf(QStringLiteral("lnummer"), key); r >= 0) {
        dat->moveTo(r);
        QString text;
        switch (regel) {
        case Regel::Adresse:
            text = feldText(dat, r, QStringLiteral("kürzel")) + u' ' + feldText(dat, r, QStringLiteral("Namenszeile"));
            break;
        case Regel::Nummer:
            text = threeDigitNumber(dat->value(r, QStringLiteral("nummer"))) + u' ' +
                   feldText(dat, r, QStringLiteral("bezeichnung"));
            break;
        case Regel::Satz:
            text = threeDigitNumber(dat->value(r, QStringLiteral("nummer"))) + u' ' +
                   Format::muster(Currency::fromSql(dat->value(r, QStringLiteral("Prozent"))), QStringLiteral("#0")) +
                   u'%';
            break;
        }
        feld->setTag(QString::number(key));
        feld->setText(text);
        return true;
    }
    return false;
}

} // namespace

bool vorgaenge1::TextAnzeigeKunde(qint64 key)
{
    cboKunde->completeList();
    return showReference(datKunde, cboKunde, key, Regel::Adresse);
}
bool vorgaenge1::textanzeigevertreter(qint64 key)
{
    // The list of all representatives (not one narrowed by typing) shows the key's row read alone,
    // unless it is the list's first row, which was read with it.
    const RecordSource liste = agentList(Vertreter);
    const bool ganzeListe = !cbovertreter->listPending() && datvertreter->recordSource() == liste.sql();
    const bool ersteZeile =
        ganzeListe && !datvertreter->isEmpty() && datvertreter->value(0, QStringLiteral("lnummer")).toLongLong() == key;
    if (!ersteZeile && (ganzeListe || cbovertreter->listPending())) {
        if (!keyRow(datvertreter, cbovertreter,
                    agentList(QStringLiteral("(%1) and lnummer = ?").arg(Vertreter)).sql() + OneRow, liste, key)) {
            // No representative: the list stands on its first row, its text unchanged.
            datvertreter->setRecordSource(liste);
            datvertreter->refresh();
            return false;
        }
    }
    return showReference(datvertreter, cbovertreter, key, Regel::Adresse);
}
bool vorgaenge1::textanzeigesteuergruppe(qint64 key)
{
    return showReference(datsteuergruppe, cbosteuergruppe, key, Regel::Nummer);
}
bool vorgaenge1::TextAnzeigePreisliste(qint64 key)
{
    return showReference(datPreisliste, cbopreisliste, key, Regel::Nummer);
}
bool vorgaenge1::textanzeigezahlungsziel(qint64 key)
{
    return showReference(datzahlungsziel, cbozahlungsziel, key, Regel::Nummer);
}
bool vorgaenge1::textanzeigestandort(qint64 key)
{
    return showReference(datstandort, cbostandort, key, Regel::Nummer);
}
bool vorgaenge1::textanzeigetour(qint64 key)
{
    return showReference(dattour, cbotour, key, Regel::Nummer);
}
bool vorgaenge1::textanzeigebankverbindung(qint64 key)
{
    return showReference(datbankverbindung, cbobankverbindung, key, Regel::Nummer);
}
bool vorgaenge1::textanzeigeustsatz(int Index, qint64 key)
{
    return showReference(datustsatz[Index], cboustsatz[Index], key, Regel::Satz);
}

bool vorgaenge1::TextAnzeigeArtikel(int Index, qint64 key)
{
    DataControl *dat = datArtikel[Index];
    // Another article than the one the row's list holds yet is looked for in the whole list.
    if (cboArtikel[Index]->listPending() && key != cboArtikel[Index]->pendingKey())
        cboArtikel[Index]->completeList();
    if (const int r = dat->rowOf(QStringLiteral("lnummer"), key); r >= 0) {
        dat->moveTo(r);
        cboArtikel[Index]->setTag(QString::number(key));
        cboArtikel[Index]->setText(feldText(dat, r, QStringLiteral("kürzel")) + u' ' +
                                   feldText(dat, r, QStringLiteral("bezeichnung")));
        return true;
    }
    return false;
}

bool vorgaenge1::TextAnzeigeLagerstelle(int Index, qint64 key)
{
    return showReference(datlagerstelle[Index], cbolagerstelle[Index], key, Regel::Nummer);
}

// ---- Look-up fields -------------------------------------------------------------------------

namespace {

using F = LookupFamily;

// The head references: number and name, the built-in row among the active ones, a text
// resolved by its exact name or else by the number in its first three characters.
F headFamily(const QString &tabelle, const QString &element)
{
    F f = Families::numberFamily(tabelle, element);
    f.searchOrder = QStringLiteral("Nummer");
    f.neuBedingung = QStringLiteral("aktiv <> 0");
    f.secondKey = F::SecondKey::Number3Integer;
    f.emptyError = false;
    f.rawTextMode = true;
    f.backspaceEveryToggle = true;
    return f;
}

// The storage place of a row: active places only, typed names listed alphabetically.
F storagePlaceFamily()
{
    F f = headFamily(QStringLiteral("Lagerstellen"), QStringLiteral("cbolagerstelle"));
    f.gridColumns = {QStringLiteral("lnummer"), QStringLiteral("nummer"), QStringLiteral("bezeichnung")};
    f.oeffnenBedingung = QStringLiteral("aktiv = 1 or lnummer = ?");
    f.openOnlyWithTag = true;
    f.suchenBedingung = QStringLiteral("aktiv = 1");
    f.searchOrder = QStringLiteral("bezeichnung");
    return f;
}

// The representative: the built-in row and the active employees, by short name or name line;
// entering the field does not keep a representative who is no longer one.
F agentFamily()
{
    const QString mitarbeiter = QStringLiteral("aktiv = -1 or (aktiv = 1 and ZuordnungMitarbeiter = 1)");
    // The lists by short name read their first rows along its index, as the field's own list
    // does (`Vertreter`); a typed name is looked for among the employees, whose index finds them.
    const QString nachKuerzel = QStringLiteral("+aktiv = -1 or (+aktiv = 1 and ZuordnungMitarbeiter = 1)");
    F f = headFamily(QStringLiteral("Kunden"), QStringLiteral("cboVertreter"));
    f.numberColumnName = QStringLiteral("Kürzel");
    f.nameColumnName = QStringLiteral("Namenszeile");
    f.sortOrder = QStringLiteral("Kürzel");
    f.searchOrder.clear();
    f.neuBedingung = nachKuerzel;
    f.ladenBedingung = QStringLiteral("(%1) or lnummer = ?").arg(nachKuerzel);
    f.oeffnenBedingung = nachKuerzel;
    f.openOnlyWithTag = true;
    f.suchenBedingung = mitarbeiter;
    f.anzeige = F::Anzeige::KN;
    f.secondKey = F::SecondKey::Kuerzel;
    f.codeColumn = F::Switches::FilterArtikel;
    f.codeFilter = F::Switches::FilterArtikel;
    f.emptyError = true;
    return f;
}

// The article of a row: active and inactive articles by short name on entering, typed text
// narrowing the active ones (a whole short name typed finds its article too); a name first, then
// the short name before the first blank.
F artikelFamilie()
{
    F f = Families::Artikel(0);
    f.codeInName = true;
    f.gridColumns = {QStringLiteral("lnummer"), QStringLiteral("Kürzel"), QStringLiteral("Bezeichnung"),
                     QStringLiteral("Verrechnungeinheit"), QStringLiteral("VerrechnungTM")};
    f.sortOrder = QStringLiteral("Kürzel");
    f.neuBedingung = QStringLiteral("aktiv = 1");
    f.ladenBedingung = QStringLiteral("aktiv = 1 or lnummer = ?");
    f.oeffnenBedingung = QStringLiteral("aktiv >= 0");
    f.suchenBedingung = QStringLiteral("aktiv = 1");
    f.rawTextMode = true;
    f.backspaceEveryToggle = true;
    f.messageElement = QStringLiteral("cboartikel");
    return f;
}

// The VAT rate of a row: the active rates and the built-in one, by name or by number.
F taxRateFamily()
{
    F f = headFamily(QStringLiteral("Steuersätze"), QStringLiteral("cboUstSatz"));
    f.gridColumns = {QStringLiteral("lnummer"), QStringLiteral("Nummer"), QStringLiteral("Bezeichnung"),
                     QStringLiteral("Prozent")};
    f.neuBedingung = QStringLiteral("aktiv = -1 or aktiv = 1");
    f.oeffnenBedingung = f.neuBedingung;
    f.suchenBedingung = f.neuBedingung;
    f.anzeige = F::Anzeige::N3Percent;
    return f;
}

// The roles of the addresses a kind lists; empty for a kind without an address list.
QString addressRoles(int art)
{
    switch (art) {
    case 1:
    case 2:
    case 3:
    case 4:
        return QStringLiteral("aktiv = 1 and (ZuordnungKunde = 1 or ZuordnungInteressent = 1)");
    case 7:
    case 8:
        return QStringLiteral("aktiv = 1 and ZuordnungKunde = 1");
    case 13:
    case 14:
    case 17:
    case 18:
        return QStringLiteral("aktiv = 1 and ZuordnungLieferant = 1");
    default:
        return {};
    }
}

} // namespace

void vorgaenge1::setAddressFamily()
{
    const QString rollen = addressRoles(Belegart);
    F &f = m_kunde.lookupFamily;
    f.suchenBedingung = rollen.isEmpty() ? QStringLiteral("1 = 0") : rollen;
    f.oeffnenBedingung =
        m_kunde.binding.combo->tag().trimmed().isEmpty() ? rollen : QStringLiteral("(%1) or lnummer = ?").arg(rollen);
}

void vorgaenge1::wireLookups()
{
    const auto binden = [this](LookupField &n, LookupCombo *cbo, DataControl *dat, QTabWidget *tab, int seite,
                               int index = -1) {
        n.binding.combo = cbo;
        n.binding.data = dat;
        n.binding.window = this;
        n.binding.editState = this;
        n.binding.tab = tab;
        n.binding.page = seite;
        n.binding.index = index;
    };
    // A press on these head fields lets an unfinished article pass without its message.
    const auto artikelfehlerIgnorieren = [this] { ArtikelfehlerIgnorieren = 1; };

    const struct
    {
        LookupField *feld;
        LookupCombo *cbo;
        DataControl *dat;
        const char *tabelle;
        const char *element;
        int seite;
        QWidget *weiter;
        bool tab;
    } kopf[] = {
        {&m_steuergruppe, cbosteuergruppe, datsteuergruppe, "Steuergruppen", "cboSteuergruppe", 0, cbopreisliste, true},
        {&m_preisliste, cbopreisliste, datPreisliste, "Preislisten", "cboPreisliste", 0, cbozahlungsziel, true},
        {&m_zahlungsziel, cbozahlungsziel, datzahlungsziel, "Zahlungsziele", "cboZahlungsziel", 0, cbostandort, true},
        {&m_standort, cbostandort, datstandort, "Standorte", "cboStandort", 0, cbovertreter, true},
        {&m_tour, cbotour, dattour, "Touren", "cboTour", 0, nullptr, true},
        {&m_bankverbindung, cbobankverbindung, datbankverbindung, "Bankverbindungen", "cbobankverbindung", 1, cmdok,
         true},
    };
    for (const auto &k : kopf) {
        k.feld->lookupFamily = headFamily(QString::fromUtf8(k.tabelle), QString::fromUtf8(k.element));
        binden(*k.feld, k.cbo, k.dat, tabStamm, k.seite);
        QWidget *weiter = k.weiter;
        k.feld->enterTarget = [weiter] { return weiter; };
    }
    m_tour.enterTarget = [this]() -> QWidget * { return chkRe->isEnabled() ? chkRe : chkVerarbeitet; };
    m_steuergruppe.onLookupMousePress = artikelfehlerIgnorieren;
    m_preisliste.onLookupMousePress = artikelfehlerIgnorieren;
    // Every departure that is not refused settles net or gross prices, also a disarmed one: the
    // list the data control stands on decides.
    m_preisliste.afterLeave = [this] {
        if (datPreisliste->isEmpty())
            return;
        const QVariant netto = datPreisliste->field(QStringLiteral("netto"));
        if (!netto.isNull())
            NettoPreise = netto.toInt();
        UeberschriftNetto();
    };
    m_vertreter.lookupFamily = agentFamily();
    binden(m_vertreter, cbovertreter, datvertreter, tabStamm, 0);
    m_vertreter.enterTarget = [this] { return cbotour; };

    m_kunde.lookupFamily = artikelFamilie();
    m_kunde.lookupFamily.tabelle = QStringLiteral("Kunden");
    m_kunde.lookupFamily.gridColumns = AddressColumns();
    m_kunde.lookupFamily.nameColumnName = QStringLiteral("Namenszeile");
    m_kunde.lookupFamily.messageElement = QStringLiteral("cbokunde");
    binden(m_kunde, cboKunde, datKunde, nullptr, 0);
    m_kunde.onEnter = [this] {
        g().KontrolleGlobal = 1;
        KundeTextAlt = cboKunde->text();
        // The cash kinds keep the list that the set-up or the cash/credit choice left.
        if (Belegart == 8 || Belegart == 18 || addressRoles(Belegart).isEmpty())
            return false;
        setAddressFamily();
        return true;
    };
    QObject::connect(cboKunde, &LookupCombo::userTextChanged, this, [this] { setAddressFamily(); });
    m_kunde.onResolved = [this] {
        if (cboKunde->text().trimmed() != KundeTextAlt.trimmed())
            KundendatenLaden();
        KundeTextAlt = cboKunde->text();
    };
    m_kunde.enterTarget = [this] { return cboArtikel[0]; };

    for (int i = 0; i < PositionRows::RowCount; ++i) {
        LookupField &a = m_artikel[i];
        a.lookupFamily = artikelFamilie();
        binden(a, cboArtikel[i], datArtikel[i], nullptr, 0, i);
        for (DataControl *d : {datlagerstelle[i], datustsatz[i]})
            d->setShare(m_rowLists);
        a.binding.stillOnce = &ArtikelfehlerIgnorieren;
        a.anzeigen = [this, i](qint64 key) { TextAnzeigeArtikel(i, key); };
        a.onEnter = [this, i] {
            zeileGeholt(i);
            cboArtikel[i]->setToolTip(QString());
            ArtikelEingabeAlt = cboArtikel[i]->text();
            ArtikelTextAnzeigen(i);
            return true;
        };
        a.onResolved = [this, i] {
            if (cboArtikel[i]->text() != ArtikelEingabeAlt && Zeilenaktion == 0)
                artikeldatenladen(i);
        };
        a.enterTarget = [this, i]() -> QWidget * {
            return txtTM[i]->isVisible() ? static_cast<QWidget *>(txtTM[i]) : cbolagerstelle[i];
        };

        LookupField &l = m_lagerstelle[i];
        l.lookupFamily = storagePlaceFamily();
        binden(l, cbolagerstelle[i], datlagerstelle[i], nullptr, 0, i);
        l.anzeigen = [this, i](qint64 key) { TextAnzeigeLagerstelle(i, key); };
        l.onEnter = [this, i] {
            zeileGeholt(i);
            return true;
        };
        l.enterTarget = [this, i] { return cboustsatz[i]; };

        LookupField &u = m_ustsatz[i];
        u.lookupFamily = taxRateFamily();
        binden(u, cboustsatz[i], datustsatz[i], nullptr, 0, i);
        u.anzeigen = [this, i](qint64 key) { textanzeigeustsatz(i, key); };
        u.onEnter = [this, i] {
            if (cboArtikel[i]->text().isEmpty()) {
                dialogs().message(QStringLiteral("Geben Sie zuerst einen Artikel ein."), MessageTitle(2),
                                  Dialogs::Icon::Critical);
                g().KontrolleGlobal = 0;
                focusField(cboArtikel[i]);
                return false;
            }
            zeileGeholt(i);
            cboustsatz[i]->setToolTip(QString());
            return true;
        };
        u.enterTarget = [this, i]() -> QWidget * {
            const int pos = m_positionen.PositionErsteZeile() + i;
            const bool anzahl = pos <= qMax(1, m_positionen.PositionenAnzahl()) && m_positionen[pos].anzahleingabe == 1;
            return anzahl ? static_cast<QWidget *>(txtanzahl[i]) : txtmenge[i];
        };
    }

    for (LookupField *n : {&m_kunde, &m_steuergruppe, &m_preisliste, &m_zahlungsziel, &m_standort, &m_vertreter,
                           &m_tour, &m_bankverbindung})
        n->wire(*this);
    // An address chosen from the list brings its data at once, after the field took the row: the
    // positions typed next are priced and captioned by its price list, whether or not a refused
    // entry disarmed the check that leaving the field runs. Leaving it then reloads nothing.
    QObject::connect(cboKunde, &LookupCombo::rowChosen, this, [this] {
        if (datKunde->isEmpty() || datKunde->field(QStringLiteral("lnummer")).toString() != cboKunde->tag())
            return;
        if (cboKunde->text().trimmed() != KundeTextAlt.trimmed())
            KundendatenLaden();
        KundeTextAlt = cboKunde->text();
    });
    for (int i = 0; i < PositionRows::RowCount; ++i)
        for (LookupField *n : {&m_artikel[i], &m_lagerstelle[i], &m_ustsatz[i]})
            n->wire(*this);
}

// ---- Customer and article data --------------------------------------------------------------

namespace {

// One row by its key; an empty record when there is none. A failing query throws.
QSqlRecord readRow(const QString &sql, const QVariant &key)
{
    QSqlQuery q(PlantDb::databaseOrError());
    if (const DbError e = Db::query(q, sql, {key}))
        throw e;
    return q.next() ? q.record() : QSqlRecord();
}

// The same for a statement of named columns asked again and again with other keys: it stays
// prepared on the connection.
QSqlRecord readKeptRow(const QSqlDatabase &db, const QString &sql, const QVariant &key)
{
    QSqlRecord r;
    if (const DbError e = Db::queryKept(db, sql, {key}, [&r](QSqlQuery &q) {
            if (q.next())
                r = q.record();
        }))
        throw e;
    return r;
}

// Street, postcode and town, trimmed and joined by single blanks; an empty part adds none.
QString addressSummary(const DataControl &d)
{
    QStringList teile;
    for (const char *f : {"Straße", "Plz", "Ort"}) {
        const QString t = d.field(QString::fromUtf8(f)).toString().trimmed();
        if (!t.isEmpty())
            teile << t;
    }
    return teile.join(u' ');
}

// The customer's report-form field of a kind (print row 1).
QString addressFormColumn(int art)
{
    switch (art) {
    case 1:
        return QStringLiteral("Formularangebot");
    case 2:
        return QStringLiteral("Formularreservierung");
    case 3:
        return QStringLiteral("Formularbestellung");
    case 4:
        return QStringLiteral("Formularlieferschein");
    case 7:
    case 8:
        return QStringLiteral("FormularRechnung");
    case 13:
        return QStringLiteral("Formularebestellung");
    case 14:
        return QStringLiteral("Formularelieferschein");
    case 17:
    case 18:
        return QStringLiteral("FormulareRechnung");
    default:
        return {};
    }
}

// The settings rows before print row 1 of a kind; -1 for a kind without print defaults.
int formRowsBefore(int art)
{
    switch (art) {
    case 1:
    case 2:
    case 3:
    case 4:
        return 3 * (art - 1);
    case 7:
    case 8:
        return 12;
    case 13:
        return 15;
    case 14:
        return 18;
    case 17:
    case 18:
        return 21;
    default:
        return -1;
    }
}

// The entry of that whole text, letter case aside; a miss keeps what the list shows.
void chooseEntry(QComboBox *liste, const QString &text)
{
    for (int i = 0; i < liste->count(); ++i)
        if (liste->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            liste->setCurrentIndex(i);
            return;
        }
}

} // namespace

QString vorgaenge1::standardFormular(const QSqlDatabase &db, int art, qint64 kunde)
{
    const Art *a = kindOf(DocumentStore::belegeart(art));
    const int vorher = formRowsBefore(art);
    if (!a || vorher < 0)
        return {};
    const QStringList angebot = ReportTemplates(QString::fromUtf8(a->bericht), QString());
    if (angebot.isEmpty())
        return {};
    QSqlQuery q(db);
    QStringList wunsch;
    if (const DbError e = Db::query(
            q, QStringLiteral("select %1 from Kunden where Lnummer = ?").arg(quoted(addressFormColumn(art))), {kunde}))
        throw e;
    if (q.next() && q.value(0).toString().size() > 1)
        wunsch << q.value(0).toString();
    if (const DbError e = Db::query(q, QStringLiteral("select Drucker from Einstellungformulare order by nummer "
                                                      "limit 1 offset ?"),
                                    {vorher}))
        throw e;
    if (q.next() && !q.value(0).toString().isEmpty())
        wunsch << q.value(0).toString();
    for (const QString &w : wunsch)
        for (const QString &e : angebot)
            if (e.compare(w, Qt::CaseInsensitive) == 0)
                return e;
    return angebot.first();
}

std::optional<DocumentStore::ConvertRequest::Forms> vorgaenge1::printPresets(const QSqlDatabase &db, int art,
                                                                             qint64 kunde)
{
    const int vorher = formRowsBefore(art);
    if (vorher < 0)
        return std::nullopt;
    DocumentStore::ConvertRequest::Forms f;
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, QStringLiteral("select Drucker, Kopien, formular from Einstellungformulare order "
                                                      "by nummer limit 3 offset ?"),
                                    {vorher}))
        throw e;
    for (int i = 0; i < 3 && q.next(); ++i) {
        const QString name = q.value(0).toString();
        f.names[i] = name.isEmpty() && i > 0 ? QStringLiteral(" ") : name;
        f.copies[i] = q.value(1).toInt();
        f.printers[i] = q.value(2).toInt();
    }
    q.finish();
    if (const QString erste = standardFormular(db, art, kunde); !erste.isEmpty())
        f.names[0] = erste;
    return f;
}

void vorgaenge1::KundendatenLaden()
{
    // The customer's references, settings, print rows and address, the rates and the totals:
    // read as one state of the file.
    const SharedReads lesen(*this, PlantDb::plantDatabase());
    Steps schritt = Steps::resume([this](const StepError &e) { reportError(QStringLiteral("anzeige"), e); });
    schritt([&] { txtadresse->setText(u' ' + addressSummary(*datKunde)); });
    // The plant's connection, asked for once for all the reads below (a step whose asking
    // failed asks again).
    QSqlDatabase db;
    const auto datenbank = [&db] {
        if (!db.isValid())
            db = PlantDb::databaseOrError();
        return db;
    };
    // The settings' references, which stand where the customer names none: a statement kept
    // prepared.
    QSqlRecord einstellungen;
    schritt([&] {
        if (const DbError e = Db::queryKept(datenbank(),
                                            QStringLiteral("select steuergruppe, preisliste, zahlungsziel, Standort, "
                                                           "Vertreter, Tour, Bankverbindung from Einstellungen"),
                                            {}, [&einstellungen](QSqlQuery &q) {
                                                if (q.next())
                                                    einstellungen = q.record();
                                            }))
            throw e;
    });
    // The customer's reference when it names a real row (not the built-in one), else the
    // settings' one (an empty reference names none); a key the field's list does not hold shows
    // the built-in row.
    // A purchase is priced only by a list the supplier names itself: the settings' list is the
    // plant's sales list, and its prices are no purchase prices. The document is then net or
    // gross as that list is.
    const bool nurEigeneListe = Bewegungsrichtung == 1;
    const auto reference = [&](const char *tabelle, const char *kundenfeld, const char *einstellungsfeld,
                               const std::function<bool(qint64)> &anzeigen, LookupField &feld,
                               qint64 *einstellungsKey = nullptr, bool eigeneListe = false) {
        qint64 key = 0;
        schritt([&] {
            const qint64 kunde = datKunde->field(QString::fromUtf8(kundenfeld)).toLongLong();
            const qint64 vorgabe = notNull<qint64>(einstellungen.value(QString::fromUtf8(einstellungsfeld)));
            if (einstellungsKey)
                *einstellungsKey = vorgabe;
            const QSqlRecord r = readKeptRow(
                datenbank(), QStringLiteral("select nummer from \"%1\" where lnummer = ?").arg(QString::fromUtf8(tabelle)),
                kunde);
            const bool eigene = !r.isEmpty() && r.value(0).toInt() != 0;
            if (!eigene && eigeneListe) {
                showBuiltInRow(feld);
                return;
            }
            key = eigene ? kunde : vorgabe;
            if (!anzeigen(key))
                showBuiltInRow(feld);
        });
        return key;
    };
    reference(
        "Steuergruppen", "steuergruppe", "steuergruppe", [this](qint64 k) { return textanzeigesteuergruppe(k); },
        m_steuergruppe);
    qint64 einstellungsListe = 0;
    qint64 preisliste = reference(
        "Preislisten", "preisliste", "preisliste", [this](qint64 k) { return TextAnzeigePreisliste(k); }, m_preisliste,
        &einstellungsListe, nurEigeneListe);
    if (nurEigeneListe && preisliste == 0)
        preisliste = einstellungsListe;
    schritt([&] {
        const QSqlRecord r =
            readKeptRow(datenbank(), QStringLiteral("select netto from Preislisten where lnummer = ?"), preisliste);
        const bool vorher = NettoPreise == 1;
        NettoPreise = notNull<int>(r.value(0));
        UeberschriftNetto();
        if (vorher != (NettoPreise == 1))
            convertPrices(NettoPreise == 1);
    });
    reference(
        "Zahlungsziele", "zahlungsziel", "zahlungsziel", [this](qint64 k) { return textanzeigezahlungsziel(k); },
        m_zahlungsziel);
    reference(
        "Standorte", "Standort", "Standort", [this](qint64 k) { return textanzeigestandort(k); }, m_standort);
    schritt([&] {
        const QSqlRecord r = readKeptRow(datenbank(), QStringLiteral("select lnummer from Kunden where lnummer = ?"),
                                     datKunde->field(QStringLiteral("Mitarbeiter")).toLongLong());
        const qint64 key =
            r.isEmpty() ? notNull<qint64>(einstellungen.value(QStringLiteral("Vertreter"))) : r.value(0).toLongLong();
        if (!textanzeigevertreter(key))
            showBuiltInRow(m_vertreter);
    });
    reference(
        "Touren", "Tour", "Tour", [this](qint64 k) { return textanzeigetour(k); }, m_tour);
    reference(
        "Bankverbindungen", "Bankverbindung", "Bankverbindung",
        [this](qint64 k) { return textanzeigebankverbindung(k); }, m_bankverbindung);
    schritt([&] {
        if (Belegart != 6)
            DruckvorgabenLaden();
    });
    // Both blocks show the same customer's lines: read once.
    std::optional<DocumentStore::AddressLines> adresse;
    schritt([&] { fillAddressBlock(cborechnungsadresse, txtrechnungsadresse, &adresse); });
    schritt([&] { fillAddressBlock(cbolieferadresse, txtlieferadresse, &adresse); });
}

void vorgaenge1::showBuiltInRow(LookupField &feld)
{
    DataControl &d = *feld.binding.data;
    for (int r = 0; r < d.recordCount(); ++r)
        if (d.value(r, QStringLiteral("aktiv")).toInt() == -1) {
            feld.lookupFamily.anzeigen(d.value(r, QStringLiteral("lnummer")).toLongLong(), d, *feld.binding.combo);
            return;
        }
}

void vorgaenge1::fillAddressBlock(QComboBox *liste, const QVector<QLineEdit *> &zeilen,
                                  std::optional<DocumentStore::AddressLines> *gelesen)
{
    const qint64 kunde = datKunde->field(QStringLiteral("lnummer")).toLongLong();
    {
        const QSignalBlocker sperre(liste);
        liste->clear();
        liste->addItem(datKunde->field(QStringLiteral("Name")).toString() + u' ' + addressSummary(*datKunde), kunde);
        liste->setCurrentIndex(0);
    }
    chooseAddress(liste, zeilen, gelesen);
}

void vorgaenge1::chooseAddress(QComboBox *liste, const QVector<QLineEdit *> &zeilen,
                               std::optional<DocumentStore::AddressLines> *gelesen)
{
    // The customer is read again by the entry's key: the list may stand elsewhere by now.
    Steps schritt = Steps::resume([this](const StepError &e) { reportError(QStringLiteral("anzeige"), e); });
    std::optional<DocumentStore::AddressLines> a = gelesen ? *gelesen : std::nullopt;
    if (!a)
        schritt([&] {
            if (const DbError e = DocumentStore::addressLines(
                    PlantDb::databaseOrError(), notNull<qint64>(liste->itemData(liste->currentIndex())), &a))
                throw e;
        });
    if (gelesen)
        *gelesen = a;
    if (!a)
        return;
    for (int i = 0; i < 6; ++i)
        zeilen[i]->setText(a->lines[i]);
}

void vorgaenge1::DruckvorgabenLaden()
{
    const int vorher = formRowsBefore(Belegart);
    if (vorher < 0)
        return;
    Steps schritt = Steps::resume([this](const StepError &e) { reportError(QStringLiteral("anzeige"), e); });
    // The kind's three print rows, by a statement kept prepared.
    QList<QSqlRecord> zeilen;
    schritt([&] {
        if (const DbError e = Db::queryKept(PlantDb::databaseOrError(),
                                            QStringLiteral("select Drucker, Kopien, formular from Einstellungformulare "
                                                           "order by nummer limit 3 offset ?"),
                                            {vorher}, [&zeilen](QSqlQuery &q) {
                                                while (q.next())
                                                    zeilen << q.record();
                                            }))
            throw e;
    });
    bool kundeGewaehlt = false;
    schritt([&] {
        const QString formular = notNull<QString>(datKunde->field(addressFormColumn(Belegart)));
        if (formular.size() > 1) {
            chooseEntry(cboLLFilter[0], formular);
            kundeGewaehlt = true;
        }
    });
    const std::array<QComboBox *, 3> drucker = druckerlisten();
    const std::array<NumberField *, 3> kopien = kopienfelder();
    for (int r = 0; r < 3; ++r) {
        if (r >= zeilen.size())
            break;
        const QSqlRecord &z = zeilen[r];
        if (r > 0 || !kundeGewaehlt)
            schritt([&] {
                const QString name = notNull<QString>(z.value(QStringLiteral("Drucker")));
                if (name.isEmpty())
                    cboLLFilter[r]->setCurrentIndex(0);
                else
                    chooseEntry(cboLLFilter[r], name);
            });
        schritt([&] { kopien[r]->setValue(Currency::fromInt(notNull<int>(z.value(QStringLiteral("Kopien"))))); });
        // The printer is stored as its position in the row's list.
        schritt([&] {
            const int position = notNull<int>(z.value(QStringLiteral("formular")));
            if (position >= -1 && position < drucker[r]->count())
                drucker[r]->setCurrentIndex(position);
        });
    }
}

void vorgaenge1::barzielanzeige()
{
    // Cash or credit stays with the option buttons, which the save reads; the journal's kind is
    // the journal's own.
    const bool bar = optbar->isChecked();
    if (!bar && !optziel->isChecked())
        return;
    const QColor farbe = bar ? fromVbColor(g().Feldfarbe) : PositionRows::weiss();
    PositionRows::colourField(txtbetragbezahlt, farbe, PositionRows::textColour());
    PositionRows::colourField(txtletztezahlungam, farbe, PositionRows::textColour());
    chkzahlungabgeschlossen->setEnabled(!bar);
    chkmahnen->setEnabled(!bar);
}

void vorgaenge1::artikeldatenladen(int Index)
{
    Steps schritt = Steps::resume([this](const StepError &e) { reportError(QStringLiteral("anzeige"), e); });
    Belegposition &p = m_positionen[m_positionen.PositionErsteZeile() + Index];
    // Another article typed over the row's: what belonged to the old one goes with it, and the
    // new one brings its storage place, VAT rate and price.
    const bool ersetzt = !ArtikelEingabeAlt.trimmed().isEmpty();
    if (ersetzt) {
        for (LookupCombo *f : {cbolagerstelle[Index], cboustsatz[Index]}) {
            f->setText(QString());
            f->setTag(QString());
        }
    }
    QSqlRecord a;
    schritt([&] {
        DataControl *d = datArtikel[Index];
        d->setRecordSource(ArticleByKey, {qint64(Val(cboArtikel[Index]->tag()))});
        d->refresh();
        a = readRow(QStringLiteral("select * from Artikel where lnummer = ?"), qint64(Val(cboArtikel[Index]->tag())));
    });
    const auto feld = [&a](const char *name) { return notNull<QVariant>(a.value(QString::fromUtf8(name))); };
    schritt([&] {
        if (feld("artikeltm").toInt() == 1) {
            txtTM[Index]->setVisible(true);
            if (!txtTM[Index]->value() || *txtTM[Index]->value() == Currency()) {
                txtTM[Index]->setValue(Currency::fromSql(feld("TM")));
                focusField(cbolagerstelle[Index]);
                focusField(txtTM[Index]);
            }
        } else {
            txtTM[Index]->setVisible(false);
        }
    });
    schritt([&] {
        const int k = feld("kommamenge").toInt();
        if (k > MengenKommastellen) {
            MengenKommastellen = k;
            MengenFormat(MengenKommastellen);
        }
    });
    schritt([&] {
        const int k = feld("kommapreis").toInt();
        if (k > PreisKommastellen) {
            PreisKommastellen = k;
            PreisFormat(PreisKommastellen);
        }
    });
    schritt([&] {
        if (!cbolagerstelle[Index]->text().isEmpty())
            return;
        const qint64 lager = feld("lagerstelle").toLongLong();
        datlagerstelle[Index]->setRecordSource(StoragePlaceQuery.arg(QStringLiteral("lnummer = ?")), {lager});
        datlagerstelle[Index]->refresh();
        if (!datlagerstelle[Index]->isEmpty())
            TextAnzeigeLagerstelle(Index, datlagerstelle[Index]->value(0, QStringLiteral("lnummer")).toLongLong());
        p.lagerstelle = lager;
    });
    // The sales rate of the tax matrix, for purchase documents too.
    schritt([&] {
        if (!cboustsatz[Index]->text().isEmpty())
            return;
        QSqlQuery q(PlantDb::databaseOrError());
        if (const DbError e =
                Db::query(q,
                          QStringLiteral(
                              "select verkaufustsatz from Steuertabellen where Artikelgruppe = ? and Steuergruppe = ?"),
                          {feld("Artikelgruppe"), qint64(Val(cbosteuergruppe->tag()))}))
            throw e;
        if (q.next())
            textanzeigeustsatz(Index, notNull<qint64>(q.value(0)));
    });
    schritt([&] {
        const QSqlRecord gb =
            readRow(QStringLiteral("select lnummer, bezeichnung from Gebinde where lnummer = ?"), feld("gebinde1"));
        pangebinde[Index]->setText(u' ' + notNull<QString>(gb.value(1)));
        p.gebinde1 = notNull<qint64>(gb.value(0));
    });
    schritt([&] {
        if (feld("Inhalt1").toDouble() == 0)
            p.anzahleingabe = 0;
    });
    schritt([&] {
        const QSqlRecord e = readRow(QStringLiteral("select lnummer, kurzbezeichnung from Einheiten where lnummer = ?"),
                                     feld("Einheit"));
        paneinheit[Index]->setText(u' ' + notNull<QString>(e.value(1)));
        p.einheit = notNull<qint64>(e.value(0));
    });
    schritt([&] { p.verrechnungeinheit = feld("Verrechnungeinheit").toInt(); });
    schritt([&] {
        panpreiseinheit[Index]->setText(feld("Verrechnungeinheit").toInt() == 1 ? paneinheit[Index]->text()
                                                                                : pangebinde[Index]->text());
    });
    schritt([&] {
        if (feld("verrechnungtm").toInt() == 1)
            panpreiseinheit[Index]->setText(panpreiseinheit[Index]->text() + QStringLiteral(" TM"));
    });
    schritt([&] { p.verrechnungtm = feld("verrechnungtm").toInt(); });
    schritt([&] { p.artikeltm = feld("artikeltm").toInt(); });
    schritt([&] { p.gebinde2 = feld("gebinde2").toLongLong(); });
    schritt([&] { p.gebinde3 = feld("gebinde3").toLongLong(); });
    schritt([&] { p.text = feld("Text").toString().trimmed(); });
    schritt([&] { p.summenrabattfaehig1 = feld("summenrabattfähig1").toInt(); });
    schritt([&] { p.summenrabattfaehig2 = feld("summenrabattfähig2").toInt(); });
    // The head's sum discounts apply to the position only where its article takes them.
    schritt([&] {
        p.summenrabattprozent1 = p.summenrabattfaehig1 == 1
                                     ? DocumentTotals::readBack(txtsummenrabattprozent1->value().value_or(Currency()))
                                     : Currency();
        p.summenrabattprozent2 = p.summenrabattfaehig2 == 1
                                     ? DocumentTotals::readBack(txtsummenrabattprozent2->value().value_or(Currency()))
                                     : Currency();
    });
    schritt([&] { ArtikelTextAnzeigen(Index); });
    if (!ersetzt)
        return;
    // The price finding for the quantities the row holds, as leaving them finds it.
    schritt([&] {
        p.preiseingabe = 1;
        txtPreis[Index]->setValue(Currency());
        PositionRows::colourField(txtPreis[Index], PositionRows::inputColour(), PositionRows::textColour());
        PositionRows::colourField(txtbetrag[Index], PositionRows::weiss(), PositionRows::textColour());
        g().KontrolleGlobal = 1;
        zeileVerlassen(Index, p.anzahleingabe == 1 ? PositionPricing::Feld::Anzahl : PositionPricing::Feld::Menge);
    });
}

// ---- Rows -----------------------------------------------------------------------------------

void vorgaenge1::zeileFuellen(int z, Belegposition &p, PositionRows::Filling art)
{
    const bool anzeige = art == PositionRows::Filling::Anzeige;
    // The rows of a new fill offer the active entries; after scrolling, the built-in one too.
    const QString aktiv = anzeige ? QStringLiteral("aktiv = 1") : QStringLiteral("aktiv <> 0");
    // The row's article, read by its key; its list, which holds it also when it is no longer
    // active, waits until the row's combo needs it. A row without one (or with a deleted one)
    // reads the first rows of its list.
    const bool eigenerArtikel =
        p.artikel != 0 &&
        keyRow(datArtikel[z], cboArtikel[z], ArticleByKey,
               articleList(QStringLiteral("(%1) or lnummer = ?").arg(aktiv), {p.artikel}), p.artikel);
    if (!eigenerArtikel) {
        datArtikel[z]->setRecordSource(articleList(aktiv));
        datArtikel[z]->refresh();
    }
    setRowList(datlagerstelle[z], StoragePlaceQuery, QStringLiteral("Lagerstellen"), aktiv, p.lagerstelle);
    setRowList(datustsatz[z], TaxRateQuery, QStringLiteral("Steuersätze"),
               anzeige ? QStringLiteral("aktiv = -1 or aktiv = 1") : aktiv, p.ustsatz);
    panPos[z]->setText(QString::number(p.position));
    if (!eigenerArtikel || !TextAnzeigeArtikel(z, p.artikel)) {
        cboArtikel[z]->setText(QString());
        if (p.artikel == 0)
            cboArtikel[z]->setTag(QString());
    }
    txtTM[z]->setVisible(p.artikeltm == 1);
    txtTM[z]->setValue(p.tm);
    if (p.lagerstelle == 0 || !TextAnzeigeLagerstelle(z, p.lagerstelle))
        cbolagerstelle[z]->setText(QString());
    if (p.ustsatz == 0 || !textanzeigeustsatz(z, p.ustsatz))
        cboustsatz[z]->setText(QString());

    paneinheit[z]->clear();
    if (p.einheit != 0) {
        dateinheiten->setRecordSource(QStringLiteral("select kurzbezeichnung from Einheiten where lnummer = ?"),
                                      {p.einheit});
        dateinheiten->refresh();
        if (!dateinheiten->isEmpty())
            paneinheit[z]->setText(u' ' + dateinheiten->value(0, QStringLiteral("kurzbezeichnung")).toString());
    }
    pangebinde[z]->clear();
    if (p.gebinde1 != 0) {
        datGebinde->setRecordSource(QStringLiteral("select nummer, bezeichnung from Gebinde where lnummer = ?"),
                                    {p.gebinde1});
        datGebinde->refresh();
        if (!datGebinde->isEmpty() && datGebinde->value(0, QStringLiteral("nummer")).toInt() != 0)
            pangebinde[z]->setText(u' ' + datGebinde->value(0, QStringLiteral("bezeichnung")).toString());
    }
    // The article row the list stands on (the first one for a position without article).
    DataControl *artikel = datArtikel[z];
    const int zeile = artikel->isEmpty() ? -1 : std::max(0, artikel->currentRow());
    if (zeile >= 0) {
        p.verrechnungeinheit = artikel->value(zeile, QStringLiteral("Verrechnungeinheit")).toInt();
        QString einheit = p.verrechnungeinheit == 1 ? paneinheit[z]->text() : pangebinde[z]->text();
        if (artikel->value(zeile, QStringLiteral("VerrechnungTM")).toInt() == 1)
            einheit += QStringLiteral(" TM");
        panpreiseinheit[z]->setText(einheit);
    }
    txtanzahl[z]->setValue(p.anzahl);
    txtmenge[z]->setValue(p.mengeist);
    txtrabatt[z]->setValue(p.zeilenrabattprozent1);
    txtPreis[z]->setValue(p.preis);
    txtbetrag[z]->setValue(p.wert);
}

void vorgaenge1::setRowList(DataControl *d, const QString &spalten, const QString &tabelle, const QString &bedingung,
                            qint64 key)
{
    // Most rows' own entry is among the rows the condition names, or names no row at all: then the
    // row's list is the condition's alone, which the other rows share. Only a row whose entry is
    // outside it (an inactive article) reads a list of its own.
    d->setRecordSource(spalten.arg(bedingung));
    d->refresh();
    if (d->rowOf(QStringLiteral("lnummer"), key) >= 0)
        return;
    bool gibtEs = false;
    if (const DbError e = Db::rowExistsKept(d->database(), QStringLiteral("select 1 from %1 where lnummer = ?").arg(quoted(tabelle)),
                                            {key}, &gibtEs))
        throw e;
    if (!gibtEs)
        return;
    d->setRecordSource(spalten.arg(bedingung + QStringLiteral(" or lnummer = ?")), {key});
    d->refresh();
}

void vorgaenge1::zeileMalen(int z, const Belegposition &p)
{
    // A row put into use shows the document's decimals, also one that was out of use when they
    // were last set.
    setRowFormats(z);
    const QColor gelb = PositionRows::inputColour(), weiss = PositionRows::weiss(), text = PositionRows::textColour();
    for (QWidget *f : std::initializer_list<QWidget *>{cboArtikel[z], cbolagerstelle[z], cboustsatz[z]})
        PositionRows::colourField(f, gelb, text);
    for (QWidget *f : std::initializer_list<QWidget *>{txtTM[z], txtrabatt[z]})
        PositionRows::colourField(f, weiss, text);
    PositionRows::colourField(txtanzahl[z], p.anzahleingabe == 1 ? gelb : weiss, text);
    PositionRows::colourField(txtmenge[z], p.anzahleingabe == 1 ? weiss : gelb, text);
    PositionRows::colourField(txtPreis[z], p.preiseingabe == 1 ? gelb : weiss, text);
    PositionRows::colourField(txtbetrag[z], p.preiseingabe == 1 ? weiss : gelb, text);
}

void vorgaenge1::zeileLeeren(int z)
{
    for (QLabel *l : {panPos[z], pangebinde[z], paneinheit[z], panpreiseinheit[z]})
        l->clear();
    for (LookupCombo *c : {cboArtikel[z], cbolagerstelle[z], cboustsatz[z]})
        c->setText(QString());
    for (NumberField *n : {txtTM[z], txtanzahl[z], txtmenge[z], txtPreis[z], txtrabatt[z], txtbetrag[z]})
        n->setValue(std::nullopt);
}

void vorgaenge1::zeileSpeichern(int z, Belegposition &p)
{
    // Values are read as they show, to two decimals; what lies beyond is cut off.
    const auto wert = [](NumberField *f) { return DocumentTotals::readBack(f->value().value_or(Currency())); };
    p.position = panPos[z]->text().toInt();
    p.artikel = cboArtikel[z]->tag().toLongLong();
    p.tm = wert(txtTM[z]);
    p.lagerstelle = cbolagerstelle[z]->tag().toLongLong();
    p.ustsatz = cboustsatz[z]->tag().toLongLong();
    p.anzahl = wert(txtanzahl[z]);
    p.mengeist = wert(txtmenge[z]);
    p.preis = wert(txtPreis[z]);
    p.zeilenrabattprozent1 = wert(txtrabatt[z]);
    p.wert = wert(txtbetrag[z]);
}

void vorgaenge1::zeileGeholt(int zeile)
{
    m_zeilen->setRowEdited(zeile, 1);
    m_positionen.setPositionAktuell(zeile + 1);
    g().KontrolleGlobal = 1;
}

// ---- New document ---------------------------------------------------------------------------

void vorgaenge1::newRecordError(const StepError &e)
{
    dialogs().message(QStringLiteral("Fehler%1 beim Erstellen des Datensatzes der Tabelle: Vorgänge.").arg(e.number),
                      MessageTitle(2), Dialogs::Icon::Critical);
}

void vorgaenge1::Neu()
{
    Globals &gl = g();
    Steps s(Steps::Then::GoOn, [this](const StepError &e) { newRecordError(e); },
            {Fehlernummer::NullValue, Fehlernummer::InvalidPropertyValue});
    m_zeilen->LadeSperre = 1;
    // A load replaces the address list by the document's own address and gives every row it
    // shows its own lists, and a row it does not show gets them when a position is added: the
    // lists of a new document would be read for nothing.
    switch (m_imLaden ? 0 : Belegart) {
    case 1:
    case 2:
    case 3:
    case 4:
        s([&] { KundenLaden(Adressliste::KundenInteressenten); });
        break;
    case 7:
        s([&] { KundenLaden(Adressliste::Kunden); });
        break;
    case 13:
    case 14:
    case 17:
        s([&] { KundenLaden(Adressliste::Lieferanten); });
        break;
    default:
        break;
    }
    if (!m_imLaden) {
        s([&] { ArtikelLaden(); });
        s([&] { LagerstelleLaden(); });
        s([&] { UstSaetzeLaden(); });
    }
    if (aktion() != JournalLink::Aendern) {
        s([&] {
            DocumentError fehler;
            const DocumentStore::NextNumber n = DocumentStore::nextNumber(PlantDb::plantDatabase(), Belegart, &fehler);
            if (fehler)
                throw NumberedError(fehler.nummer, fehler.text);
            txtbelegnummer->setValue(Currency::fromDouble(n.nummer));
            // Invoices follow the last of their sequence, cash or credit; a node of the journal
            // that lists only one of them makes that one.
            int bar = n.lastKind;
            if (const auto knoten = JournalKinds::kindOfNode(gl.JournalKnoten);
                knoten && knoten->art == Belegart && barZiel(knoten->onlyKind))
                bar = knoten->onlyKind;
            if (bar == 7 || bar == 17)
                optziel->setChecked(true);
            else if (bar == 8 || bar == 18)
                optbar->setChecked(true);
        });
        s([&] { txtdatum->setValue(Format::datumText(Clock::today())); });
    }
    s([&] {
        cboKunde->setText(QString());
        cboKunde->setTag(QString());
        // No address yet: the first one chosen brings its data, also the one the document shown
        // before had.
        KundeTextAlt.clear();
        txtlieferdatum->setValue(QString());
        txtadresse->clear();
    });
    s([&] {
        for (NumberField *n : {txtbetragbezahlt, txtsummenrabattprozent1, txtsummenrabattprozent2, txtanzahlung})
            n->setValue(Currency());
    });
    s([&] {
        m_positionen.neu(gl.StdLNrEinheiten);
        m_zeilen->clearEdited();
    });
    if (aktion() == JournalLink::Neu)
        s([&] { m_zeilen->showFirstRows(); });
    // The lists of the head's references: their active rows by number.
    const auto aktive = [](const char *tabelle) {
        RecordSource out;
        out.from = QString::fromUtf8(tabelle);
        out.filter = QStringLiteral("aktiv <> 0");
        out.order = {{QStringLiteral("Nummer")}};
        return out;
    };
    const QList<std::tuple<DataControl *, RecordSource, bool (vorgaenge1::*)(qint64)>> verweise{
        {datsteuergruppe, aktive("Steuergruppen"),
         &vorgaenge1::textanzeigesteuergruppe},
        {datPreisliste, aktive("Preislisten"),
         &vorgaenge1::TextAnzeigePreisliste},
        {datzahlungsziel, aktive("Zahlungsziele"),
         &vorgaenge1::textanzeigezahlungsziel},
        {datstandort, aktive("Standorte"),
         &vorgaenge1::textanzeigestandort},
        {datvertreter, agentList(Vertreter), &vorgaenge1::textanzeigevertreter},
        {dattour, aktive("Touren"),
         &vorgaenge1::textanzeigetour},
    };
    const auto ersteZeile = [&](DataControl *dat, const RecordSource &sql, bool (vorgaenge1::*anzeige)(qint64)) {
        s([&] {
            dat->setRecordSource(sql);
            dat->refresh();
        });
        s([&] {
            if (dat->isEmpty())
                throw NumberedError(Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
            (this->*anzeige)(dat->value(0, QStringLiteral("lnummer")).toLongLong());
        });
    };
    for (const auto &[dat, sql, anzeige] : verweise)
        ersteZeile(dat, sql, anzeige);
    // Net or gross prices follow the price list shown, not the document shown before; a list
    // without the mark (the built-in one) is gross.
    s([&] {
        if (m_imLaden || datPreisliste->isEmpty())
            return;
        NettoPreise = datPreisliste->field(QStringLiteral("netto")).toInt() == 1 ? 1 : 0;
        UeberschriftNetto();
    });
    s([&] {
        txtletztezahlungam->setValue(QString());
        chkzahlungabgeschlossen->setChecked(false);
        chkmahnen->setChecked(false);
    });
    ersteZeile(datbankverbindung, aktive("Bankverbindungen"),
               &vorgaenge1::textanzeigebankverbindung);
    s([&] {
        const std::array<QComboBox *, 3> drucker = druckerlisten();
        const std::array<NumberField *, 3> kopien = kopienfelder();
        for (int r = 0; r < 3; ++r) {
            cboLLFilter[r]->setCurrentIndex(cboLLFilter[r]->count() > 0 ? 0 : -1);
            drucker[r]->setCurrentIndex(drucker[r]->count() > 0 ? 0 : -1);
            kopien[r]->setValue(Currency::fromInt(r == 0 ? 1 : 0));
        }
    });
    s([&] { txtwerbetext->clear(); });
    s([&] {
        for (QLabel *l : {panUstSatz1, panUstSatz2, panUstSatz3, panUstSatz4, panUstText1, panUstText2, panUstText3,
                          panUstText4, panGleich1, panGleich2, panGleich3, panGleich4})
            l->clear();
        for (NumberField *n : {txtUstBrutto1, txtUstBrutto2, txtUstBrutto3, txtUstBrutto4, txtUstTara1, txtUstTara2,
                               txtUstTara3, txtUstTara4})
            n->setValue(Currency());
    });
    s([&] { rtfArtikelText->clear(); });
    s([&] { tabStamm->setCurrentIndex(0); });
    m_zeilen->LadeSperre = 0;
}

// ---- Loading --------------------------------------------------------------------------------

void vorgaenge1::Laden()
{
    beginLoad();
    applyDefaultFont();
    m_imLaden = true;
    Neu();
    m_imLaden = false;
    DocumentError fehler;
    const std::optional<DocumentHead> gelesen = DocumentStore::readHead(PlantDb::plantDatabase(), schluessel(), &fehler);
    if (fehler || !gelesen) {
        // The rows show the empty array, never the rows of the record shown before; the
        // address list the kind offers, as before any document was read.
        m_zeilen->showFirstRows();
        if (m_addressListOpen) {
            m_addressListOpen = false;
            try {
                AdresslisteLaden();
            } catch (const DbError &e) {
                reportError(QStringLiteral("laden"), e);
            }
        }
        if (fehler)
            reportError(QStringLiteral("laden"), StepError{fehler.nummer, fehler.text});
        else
            // Deleted since the hand-over: nothing of another record is shown, and nothing saved.
            recordMissing();
        return;
    }
    const DocumentHead &kopf = *gelesen;
    m_addressListOpen = false;
    bool abgebrochen = false;
    Steps s(Steps::Then::GoOn,
            [&](const StepError &e) {
                abgebrochen = true;
                reportError(QStringLiteral("laden"), e);
            },
            {Fehlernummer::NullValue, 383});
    const int a = aktion();
    s([&] {
        if (a == JournalLink::Kopieren) {
            txtdatum->setValue(Format::datumText(Clock::today()));
        } else {
            txtdatum->setValue(kopf.Datum1);
            txtlieferdatum->setValue(kopf.Datum2 == QLatin1String("0") ? QString() : kopf.Datum2);
        }
    });
    s([&] {
        if (a != JournalLink::Aendern && a != JournalLink::Kopieren)
            return;
        if (kopf.Art == 7 || kopf.Art == 17)
            optziel->setChecked(true);
        else if (kopf.Art == 8 || kopf.Art == 18)
            optbar->setChecked(true);
        if (a == JournalLink::Aendern && kindOf(DocumentStore::belegeart(Belegart)))
            txtbelegnummer->setValue(Currency::fromDouble(kopf.nummer));
    });
    showHead(kopf);
    // Positions: the whole document or nothing of it.
    s([&] {
        const DocumentError e = DocumentStore::readPositions(PlantDb::plantDatabase(), kopf, a, m_positionen);
        if (e)
            throw NumberedError(e.nummer, e.text);
    });
    s([&] { m_zeilen->showFirstRows(); });
    s([&] {
        PreisKommastellen = PositionPricing::kommastellenPreis(kopf.KommastellenPreis);
        PreisFormat(PreisKommastellen);
        MengenKommastellen = kopf.kommastellenmenge;
        MengenFormat(MengenKommastellen);
    });
    s([&] { textanzeigesteuergruppe(kopf.steuergruppe); });
    s([&] { TextAnzeigePreisliste(kopf.preisliste); });
    s([&] { textanzeigezahlungsziel(kopf.zahlungsziel); });
    s([&] { textanzeigestandort(kopf.Standort); });
    s([&] { textanzeigevertreter(kopf.Mitarbeiter); });
    s([&] { textanzeigetour(kopf.Tour); });
    s([&] {
        txtbetragbezahlt->setValue(kopf.Bezahlt);
        txtletztezahlungam->setValue(kopf.BezahltAm == QLatin1String("0") ? QString() : kopf.BezahltAm);
        chkzahlungabgeschlossen->setChecked(kopf.BezahltAbgeschlossen == 1);
        chkmahnen->setChecked(kopf.Mahnen == 1);
    });
    s([&] { textanzeigebankverbindung(kopf.Bankverbindung); });
    const std::array<QComboBox *, 3> drucker = druckerlisten();
    const std::array<NumberField *, 3> kopien = kopienfelder();
    for (int r = 0; r < 3; ++r) {
        s([&] {
            const int i = cboLLFilter[r]->findText(kopf.FormularName[r]);
            if (i < 0)
                throw NumberedError(383, QStringLiteral("Der Text ist nicht in der Liste."));
            cboLLFilter[r]->setCurrentIndex(i);
        });
        s([&] {
            if (kopf.Vorschau[r] < 0 || kopf.Vorschau[r] >= drucker[r]->count())
                throw NumberedError(Fehlernummer::InvalidPropertyValue, QStringLiteral("Ungültiger Eigenschaftswert."));
            drucker[r]->setCurrentIndex(kopf.Vorschau[r]);
        });
        s([&] { kopien[r]->setValue(Currency::fromInt(kopf.Kopien[r])); });
    }
    s([&] {
        for (int i = 0; i < 6; ++i) {
            txtrechnungsadresse[i]->setText(kopf.InvoiceAddress[i]);
            txtlieferadresse[i]->setText(kopf.DeliveryAddress[i]);
        }
    });
    s([&] { txtwerbetext->setPlainText(kopf.werbetext); });
    s([&] {
        NettoPreise = kopf.netto;
        UeberschriftNetto();
    });
    s([&] { Berechnen(); });
    if (!abgebrochen)
        endLoad();
}

void vorgaenge1::showHead(const DocumentHead &kopf)
{
    Steps s(Steps::Then::GoOn, [this](const StepError &e) { reportError(QStringLiteral("laden"), e); },
            {Fehlernummer::NullValue});
    s([&] {
        KundenLaden(kopf.Kunde);
        if (datKunde->isEmpty())
            throw NumberedError(Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
        KundeTextAlt = feldText(datKunde, 0, QStringLiteral("kürzel")) + u' ' +
                       feldText(datKunde, 0, QStringLiteral("Namenszeile"));
        TextAnzeigeKunde(kopf.Kunde);
        QStringList teile;
        for (const char *f : {"Straße", "Plz", "Ort"})
            if (const QString t = feldText(datKunde, 0, QString::fromUtf8(f)); !t.isEmpty())
                teile << t;
        txtadresse->setText(u' ' + teile.join(u' '));
        for (QComboBox *liste : {cborechnungsadresse, cbolieferadresse}) {
            const QSignalBlocker sperre(liste);
            liste->clear();
            liste->addItem(datKunde->value(0, QStringLiteral("Name")).toString() + u' ' + teile.join(u' '), kopf.Kunde);
            liste->setCurrentIndex(0);
        }
    });
    s([&] {
        txtSumme->setValue(kopf.Mengensumme);
        txtSummeTM->setValue(kopf.mengensumme2);
        txtsummenrabattprozent1->setValue(kopf.Rabattprozent1);
        txtsummenrabattprozent2->setValue(kopf.Rabattprozent2);
        // A cancellation reverses the down payment with the values: it owes back what was due.
        txtanzahlung->setValue(aktion() == JournalLink::Stornieren ? Currency() - kopf.Anzahlung : kopf.Anzahlung);
        chkRe->setChecked(kopf.Lagerbewegung == 1);
    });
    s([&] {
        chkVerarbeitet->setChecked(aktion() != JournalLink::Kopieren && kopf.Aktiv == 0);
        txtInfo->setText(kopf.info);
        txtInfo1->setText(kopf.info2);
    });
}

// ---- Checks ---------------------------------------------------------------------------------

void vorgaenge1::feldAbgelehnt(QWidget *feld)
{
    Globals &gl = g();
    dialogs().message(text(elementName(feld), {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          text(elementName(feld), {}, QStringLiteral("fehler2")),
                      MessageTitle(1), Dialogs::Icon::Critical);
    gl.FehlerGlobal = 1;
    gl.KontrolleGlobal = 0;
    focusField(feld);
}

void vorgaenge1::txtbelegnummer_LostFocus()
{
    if (!strictChecks())
        return;
    const std::optional<Currency> v = txtbelegnummer->value();
    if (!v || *v < Currency::fromInt(1) || *v > Currency::fromInt(99999999))
        feldAbgelehnt(txtbelegnummer);
    else
        g().KontrolleGlobal = 1;
}

void vorgaenge1::txtdatum_LostFocus()
{
    Globals &gl = g();
    if (gl.KontrolleGlobal == 1) {
        gl.FehlerGlobal = 0;
        // An empty date becomes the first of January of this year.
        if (txtdatum->value().isEmpty())
            txtdatum->setValue(QString::number(Clock::today().year()) + QStringLiteral("0101"));
        if (txtdatum->value().isEmpty())
            ungueltigeEingabe(txtdatum);
    }
    gl.KontrolleGlobal = 1;
}

void vorgaenge1::txtlieferdatum_LostFocus()
{
    g().KontrolleGlobal = 1;
}

void vorgaenge1::cboKunde_LostFocus()
{
    m_kunde.leaveLookupField();
}
void vorgaenge1::cboArtikel_LostFocus(int Index)
{
    m_artikel[Index].leaveLookupField();
}
void vorgaenge1::cbolagerstelle_LostFocus(int Index)
{
    m_lagerstelle[Index].leaveLookupField();
}
void vorgaenge1::cboustsatz_LostFocus(int Index)
{
    m_ustsatz[Index].leaveLookupField();
}
void vorgaenge1::txtTM_LostFocus(int Index)
{
    zeileVerlassen(Index, PositionPricing::Feld::TM);
}
void vorgaenge1::txtanzahl_LostFocus(int Index)
{
    zeileVerlassen(Index, PositionPricing::Feld::Anzahl);
}
void vorgaenge1::txtmenge_LostFocus(int Index)
{
    zeileVerlassen(Index, PositionPricing::Feld::Menge);
}
void vorgaenge1::txtPreis_LostFocus(int Index)
{
    zeileVerlassen(Index, PositionPricing::Feld::Preis);
}
void vorgaenge1::txtbetrag_LostFocus(int Index)
{
    zeileVerlassen(Index, PositionPricing::Feld::Betrag);
}
void vorgaenge1::txtrabatt_LostFocus(int Index)
{
    zeileVerlassen(Index, PositionPricing::Feld::Discount);
}

void vorgaenge1::Kontrolle()
{
    Globals &gl = g();
    // A field that still has the focus counts with what was typed into it (a scroll bar or a
    // key takes no focus from it).
    if (auto *e = qobject_cast<EntryField *>(QApplication::focusWidget()); e && isAncestorOf(e))
        e->commit();
    const auto weiter = [&gl] { return gl.FehlerGlobal != 1; };
    txtbelegnummer_LostFocus();
    if (!weiter())
        return;
    txtdatum_LostFocus();
    if (!weiter())
        return;
    txtlieferdatum_LostFocus();
    cboKunde_LostFocus();
    if (!weiter())
        return;
    for (int i = 0; i < PositionRows::RowCount; ++i) {
        if (!m_zeilen->rowActive(i) || m_zeilen->rowEdited(i) != 1)
            continue;
        const Belegposition &p = m_positionen[m_positionen.PositionErsteZeile() + i];
        ArtikelEingabeAlt = cboArtikel[i]->text();
        cboArtikel_LostFocus(i);
        if (!weiter())
            return;
        txtTM_LostFocus(i);
        if (!weiter())
            return;
        cbolagerstelle_LostFocus(i);
        if (!weiter())
            return;
        cboustsatz_LostFocus(i);
        if (!weiter())
            return;
        // The totals wait until the run is over.
        const auto gesperrt = [this](const std::function<void()> &pruefung) {
            m_zeilen->LadeSperre = 1;
            pruefung();
            m_zeilen->LadeSperre = 0;
        };
        gesperrt([&] { p.anzahleingabe == 1 ? txtanzahl_LostFocus(i) : txtmenge_LostFocus(i); });
        if (!weiter())
            return;
        gesperrt([&] { p.preiseingabe == 1 ? txtPreis_LostFocus(i) : txtbetrag_LostFocus(i); });
        if (!weiter())
            return;
        gesperrt([&] { txtrabatt_LostFocus(i); });
        if (!weiter())
            return;
    }
}

// ---- Registration ---------------------------------------------------------------------------

void vorgaenge1FensterRegistrieren()
{
    RecordEditor::registerEditor(Form, [](QWidget *parent) -> RecordEditor * { return new vorgaenge1(parent); });
}
