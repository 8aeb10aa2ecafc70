#include "wiegungen.h"

#include "talvikprotokoll.h"
#include "textanzeige.h"
#include "weighingstore.h"

#include "common/datacontrol.h"
#include "common/journaldevicehost.h"
#include "common/journallink.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/scalesettings.h"
#include "common/sqlidentifier.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/windowfront.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/formularuebersetzen.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/reportauswahl.h"
#include "ui/timefield.h"
#include "ui/waitcursor.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include <cmath>

namespace {

const QString Fenstername = QStringLiteral("Wiegungen");
const QString TicketFormFilter = QStringLiteral("Vorgänge_Wiegungen_Formular");

qint64 tagSchluessel(const LookupCombo *c)
{
    return qint64(Val(c->tag()));
}

// The value of a field, or error 94 for a Null, so that the step reading it is passed over.
QVariant wert(const DataControl &d, const QString &feld)
{
    const QVariant v = d.field(feld);
    if (v.isNull())
        throw NumberedError::nullValue();
    return v;
}

// The first row of a query or a list on a data control, or error 3021 when it has none.
void ersteZeile(DataControl &d, const QString &sql, const QVariantList &binds = {})
{
    d.setRecordSource(sql, binds);
    d.refresh();
    if (!d.moveFirst())
        throw NumberedError(Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
}

void ersteZeile(DataControl &d, const RecordSource &liste)
{
    d.setRecordSource(liste);
    d.refresh();
    if (!d.moveFirst())
        throw NumberedError(Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
}

// A Currency column reads as a Currency already; any other number is taken as it is.
// The columns each look-up's list reads: what its caption shows, what its list condition tests
// and what the save copies from the chosen row. Plant tables are wide, and reading every column
// of every list made loading a weighing slower than storing it.
QString listColumns(const QString &tabelle)
{
    if (tabelle == QLatin1String("Kunden"))
        return QStringLiteral("lnummer, kürzel, Namenszeile, aktiv");
    if (tabelle == QLatin1String("Artikel"))
        return QStringLiteral("lnummer, kürzel, bezeichnung, aktiv");
    if (tabelle == QLatin1String("Fahrzeuge"))
        return QStringLiteral("lnummer, nummer, bezeichnung, aktiv, wiegen, Zugmaschine, Eigengewicht, Mitarbeiter, "
                              "Anhänger1, Anhänger2");
    if (tabelle == QLatin1String("Wiegungen"))
        return QStringLiteral("lnummer, nummer, Datum, Zeit, Gesamtgewicht, Richtung, Adressebezeichnung, "
                              "Fahrzeug1bezeichnung, SchlagBezeichnung, artikelbezeichnung, IDWaage, Anmerkung, "
                              "Leergewichtverwenden");
    return QStringLiteral("lnummer, nummer, bezeichnung, aktiv");
}

// The stored row of a look-up list: what its caption shows and the save reads.
QString zeile(const QString &tabelle)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE lnummer = ?").arg(listColumns(tabelle), quoted(tabelle));
}

// A look-up's list: the rows of `bedingung` (with `binds`) ordered by the column `ordnung`.
RecordSource lookupList(const QString &tabelle, const QString &bedingung, const QString &ordnung,
                        const QVariantList &binds = {})
{
    RecordSource out;
    out.columns = listColumns(tabelle);
    out.from = tabelle;
    out.filter = bedingung;
    out.binds = binds;
    if (!ordnung.isEmpty())
        out.order = {{ordnung}};
    return out;
}

Currency zahl(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>() : Currency::fromDouble(v.toDouble());
}

} // namespace

Wiegungen::Wiegungen(QWidget *parent) : RecordEditor(Fenstername, parent)
{
    setupUi(this);
    setObjectName(Fenstername);

    const auto daten = [this](const char *name) { return new DataControl(QString::fromUtf8(name), this); };
    datleerverwiegung = daten("datleerverwiegung");
    datArtikel = daten("datArtikel");
    datadresse = daten("datadresse");
    datFahrer = daten("datFahrer");
    datSchlag = daten("datSchlag");
    datlagerstelle = daten("datlagerstelle");
    datzuordnung = daten("datzuordnung");
    datfahrzeug1 = daten("datfahrzeug1");
    datfahrzeug2 = daten("datfahrzeug2");
    datfahrzeug3 = daten("datfahrzeug3");
    datKalibrierung = daten("datKalibrierung");
    datMesswert = daten("datMesswert");
    dattemp = daten("dattemp");
    datwiegung = daten("datwiegung");
    datletzte = daten("datletzte");
    datformular = daten("datformular");
    const QList<std::pair<LookupCombo *, DataControl *>> lookups{{cboleerverwiegung, datleerverwiegung},
                                                                 {cboArtikel, datArtikel},
                                                                 {cboadresse, datadresse},
                                                                 {cboFahrer, datFahrer},
                                                                 {cboSchlag, datSchlag},
                                                                 {cbolagerstelle, datlagerstelle},
                                                                 {cbozuordnung, datzuordnung},
                                                                 {cbofahrzeug1, datfahrzeug1},
                                                                 {cbofahrzeug2, datfahrzeug2},
                                                                 {cbofahrzeug3, datfahrzeug3},
                                                                 {cboKalibrierung, datKalibrierung},
                                                                 {cboMesswerte, datMesswert}};
    for (const auto &[cbo, dat] : lookups)
        cbo->setDataControl(dat);
    // The articles and addresses grow with the plant: their lists are read as they are shown.
    for (DataControl *d : {datArtikel, datadresse, datFahrer}) {
        d->setChunked(true);
        d->setCountOnDemand(true);
    }
    // The columns the lists show.
    const QStringList kurzName{QStringLiteral("kürzel"), QStringLiteral("Namenszeile")};
    const QStringList nummerName{QStringLiteral("nummer"), QStringLiteral("bezeichnung")};
    cboArtikel->setColumns({QStringLiteral("kürzel"), QStringLiteral("bezeichnung")});
    cboadresse->setColumns(kurzName);
    cboFahrer->setColumns(kurzName);
    for (LookupCombo *c :
         {cboSchlag, cbolagerstelle, cbozuordnung, cbofahrzeug1, cbofahrzeug2, cbofahrzeug3, cboKalibrierung})
        c->setColumns(nummerName);
    cboMesswerte->setColumns({QStringLiteral("Datum"), QStringLiteral("Zeit")});

    // Whole numbers and weights; range checks compare the whole-number part, so -0,5 still passes
    // a lower limit of 0.
    txtnummer->setFormat(QStringLiteral("#0"));
    bereich(txtnummer, 1, 99999999);
    // Weights are whole kilograms on screen; a weight the scale sends with a fraction keeps it.
    for (NumberField *f : {txtgewicht1, txtfahrzeuggewicht1, txtfahrzeuggewicht2, txtfahrzeuggewicht3}) {
        f->setFormat(QStringLiteral("###,##0"));
        f->setCutExcessDecimals(true);
        bereich(f, 0, 99999999);
    }
    txtleergewichtsumme->setFormat(QStringLiteral("###,##0"));
    txtleergewichtsumme->setReadOnly(true);
    txtnettogewicht->setFormat(QStringLiteral("###,##0"));
    txtnettogewicht->setReadOnly(true);
    // The net weight as the save will store it, kept up with the gross weight, the tare and its mode.
    connect(txtgewicht1, &QLineEdit::textChanged, this, [this] { showNetWeight(); });
    connect(txtleergewichtsumme, &QLineEdit::textChanged, this, [this] { showNetWeight(); });
    txtKm->setFormat(QStringLiteral("##0.00"));
    bereich(txtKm, 0, 999.99);
    txtH->setFormat(QStringLiteral("##0.00"));
    bereich(txtH, 0, 999.99);
    txtTM->setFormat(QStringLiteral("##0.00"));
    bereich(txtTM, 0, 100);
    for (NumberField *f : {txtFeuchtigkeit, txtTrockenmasse})
        f->setFormat(QStringLiteral("##0.00"));
    txtkopien->setFormat(QStringLiteral("#0"));
    bereich(txtkopien, 1, 99);
    for (NumberField *f : findChildren<NumberField *>())
        connect(f, &EntryField::invalidEntry, this, [this, f] { fieldError(f); });

    for (QRadioButton *o : {optw1, optw2, optw3, optw4}) {
        connect(o, &QRadioButton::clicked, this, [this] { leerverwiegunganzeigen(); });
        const auto armed = [] { g().KontrolleGlobal = 1; };
        onGotFocus(o, armed);
        onLostFocus(o, armed);
    }
    // A tare typed or set by the program counts into the tare sum at once.
    for (NumberField *f : {txtfahrzeuggewicht1, txtfahrzeuggewicht2, txtfahrzeuggewicht3})
        connect(f, &QLineEdit::textChanged, this, [this] { Berechnen(); });
    connect(cmdrichtung, &QPushButton::clicked, this, [this] {
        cmdrichtung->setProperty("Tag", cmdrichtung->property("Tag").toString() == QLatin1String("links")
                                            ? QStringLiteral("rechts")
                                            : QStringLiteral("links"));
        showDirection();
    });
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdImportieren, &QPushButton::clicked, this, [this] { cmdImportieren_Click(); });
    connect(cmdabbrechen, &QPushButton::clicked, this, [this] { cmdabbrechen_Click(); });
    multiLine(txtanmerkung);
    setEscapeKey(EscapeKey::Abbrechen);
    befehleEinrichten();
    bilderEinrichten();
    achsenEinrichten();
    feuchteEinrichten();

    declareFields();

    requestPreparation({.dataSources = false, .keepsWindowState = false});
    Form_Load();
}

QWidget *Wiegungen::HeadLookup::control() const
{
    return combo;
}

QVariant Wiegungen::HeadLookup::rowValue(const char *source) const
{
    return dat->currentRow() >= 0 && !dat->eof() ? dat->field(QString::fromUtf8(source)) : QVariant();
}

QVariant Wiegungen::HeadLookup::key() const
{
    return keyOfRow ? rowValue("lnummer") : QVariant(tagSchluessel(combo));
}

void Wiegungen::declareFields()
{
    using K = RecordField::Kind;
    using Copy = HeadLookup::Copy;
    using P = std::function<QVariant()>;
    const P zero = [] { return QVariant::fromValue(Currency()); };
    const auto field = [](const char *column, K kind, QWidget *control, P preset = {}) {
        RecordField f{column, kind, control};
        f.preset = std::move(preset);
        return f;
    };
    const auto key = [this](const char *column, HeadLookup l) {
        m_headLookups.push_back(std::move(l));
        HeadLookup &h = m_headLookups.back();
        return RecordField{column, K::Key, h.combo, &h};
    };
    // A look-up whose stored key shows with the list of its active rows and the stored one, and
    // whose new weighing takes the first row of `neu`.
    const auto liste = [this](LookupCombo *cbo, DataControl *dat, const QString &tabelle, const QString &ordnung,
                              const RecordSource &neu, int (Wiegungen::*anzeige)(qint64), QList<Copy> copies) {
        HeadLookup l;
        l.combo = cbo;
        l.dat = dat;
        l.copies = std::move(copies);
        l.show = [this, dat, tabelle, ordnung, anzeige](qint64 bezug) {
            deferList(dat, zeile(tabelle), {bezug},
                      lookupList(tabelle, QStringLiteral("aktiv <> 0 OR lnummer = ?"), ordnung, {bezug}));
            (this->*anzeige)(bezug);
        };
        l.first = [this, dat, neu, anzeige] {
            m_ladelisten.erase(dat);
            ersteZeile(*dat, neu);
            (this->*anzeige)(wert(*dat, QStringLiteral("lnummer")).toLongLong());
        };
        return l;
    };
    const auto aktive = [](const char *tabelle, const char *ordnung) {
        return lookupList(QString::fromUtf8(tabelle), QStringLiteral("aktiv <> 0"), QString::fromUtf8(ordnung));
    };
    const QString kunden = QStringLiteral("Kunden");
    HeadLookup fahrer = liste(cboFahrer, datFahrer, kunden, QStringLiteral("kürzel"), aktive("Kunden", "kürzel"),
                              &Wiegungen::TextAnzeigeFahrer, {});
    fahrer.keyOfRow = false;
    // Weighed amounts keep two decimals of what their field shows.
    const auto zweiStellen = [](RecordField f) {
        f.readText = [](const QString &t) { return QVariant::fromValue(Wiegungsrechnung::twoDecimals(t)); };
        return f;
    };
    RecordField datum = field("Datum", K::Date, txtdatum, [] { return QVariant(Clock::now().toString(QStringLiteral("yyyyMMdd"))); });
    RecordField zeit = field("Zeit", K::Time, txtzeit, [] { return QVariant(Clock::now().toString(QStringLiteral("HHmmss"))); });
    datum.part = zeit.part = ChangeOnly;
    m_fields = {
        datum,
        zeit,
        key("Adresse", liste(cboadresse, datadresse, kunden, QStringLiteral("kürzel"), aktive("Kunden", "kürzel"),
                             &Wiegungen::TextAnzeigeAdresse,
                             {{"Adressenummer", "kürzel"}, {"Adressebezeichnung", "Namenszeile", 30}})),
        key("fahrer", std::move(fahrer)),
        key("Schlag", liste(cboSchlag, datSchlag, QStringLiteral("Schläge"), QStringLiteral("nummer"),
                            aktive("Schläge", "Nummer"), &Wiegungen::TextAnzeigeSchlag,
                            {{"Schlagnummer", "nummer"}, {"SchlagBezeichnung", "bezeichnung"}})),
        key("lagerstelle", liste(cbolagerstelle, datlagerstelle, QStringLiteral("Lagerstellen"), QStringLiteral("nummer"),
                                 aktive("Lagerstellen", "Nummer"), &Wiegungen::TextAnzeigeLagerstelle,
                                 {{"lagerstelleNummer", "nummer"}, {"lagerstelleBezeichnung", "bezeichnung", 30}})),
        key("zuordnung", liste(cbozuordnung, datzuordnung, QStringLiteral("Zuordnungen"), QStringLiteral("nummer"),
                               aktive("Zuordnungen", "Nummer"), &Wiegungen::TextAnzeigeZuordnung,
                               {{"Zuordnungnummer", "nummer"}, {"Zuordnungbezeichnung", "bezeichnung", -1}})),
        key("artikel", liste(cboArtikel, datArtikel, QStringLiteral("Artikel"), QStringLiteral("kürzel"),
                             aktive("Artikel", "kürzel"), &Wiegungen::TextAnzeigeArtikel,
                             {{"artikelnummer", "kürzel"}, {"artikelbezeichnung", "bezeichnung", -1}})),
    };
    // The vehicles: a stored one with the weighing vehicles, a new weighing's first the tractors
    // for vehicle 1 and the others for 2 and 3.
    const std::array<std::tuple<const char *, LookupCombo *, DataControl *, int (Wiegungen::*)(qint64)>, 3> fahrzeuge{
        {{"Fahrzeug1", cbofahrzeug1, datfahrzeug1, &Wiegungen::TextAnzeigeFahrzeug1},
         {"Fahrzeug2", cbofahrzeug2, datfahrzeug2, &Wiegungen::TextAnzeigeFahrzeug2},
         {"Fahrzeug3", cbofahrzeug3, datfahrzeug3, &Wiegungen::TextAnzeigeFahrzeug3}}};
    const QString spalten = listColumns(QStringLiteral("Fahrzeuge"));
    static const char *const kopien[3][2] = {{"Fahrzeug1nummer", "Fahrzeug1bezeichnung"},
                                             {"Fahrzeug2nummer", "Fahrzeug2bezeichnung"},
                                             {"Fahrzeug3nummer", "Fahrzeug3bezeichnung"}};
    for (int n = 0; n < 3; ++n) {
        const auto &[column, cbo, dat, anzeige] = fahrzeuge[n];
        HeadLookup l = liste(cbo, dat, QStringLiteral("Fahrzeuge"), QStringLiteral("Nummer"),
                             lookupList(QStringLiteral("Fahrzeuge"),
                                        QStringLiteral("aktiv = -1 OR (aktiv = 1 AND wiegen = 1 AND Zugmaschine = %1)")
                                            .arg(n == 0 ? 1 : 0),
                                        QStringLiteral("Nummer")),
                             anzeige, {{kopien[n][0], "nummer"}, {kopien[n][1], "bezeichnung"}});
        l.show = [this, dat = dat, anzeige = anzeige](qint64 bezug) {
            deferList(dat, zeile(QStringLiteral("Fahrzeuge")), {bezug},
                      lookupList(QStringLiteral("Fahrzeuge"),
                                 QStringLiteral("aktiv = -1 OR (aktiv = 1 AND wiegen = 1) OR lnummer = ?"),
                                 QStringLiteral("Nummer"), {bezug}));
            (this->*anzeige)(bezug);
        };
        m_fields << key(column, std::move(l));
    }
    // The calibration curve and the reading: a new weighing the settings' defaults.
    HeadLookup kurve;
    kurve.combo = cboKalibrierung;
    kurve.dat = datKalibrierung;
    kurve.keyOfRow = false;
    kurve.show = [this](qint64 bezug) {
        datKalibrierung->setRecordSource(QStringLiteral("SELECT %1 FROM Kalibrierung ORDER BY nummer")
                                             .arg(listColumns(QStringLiteral("Kalibrierung"))));
        datKalibrierung->refresh();
        TextAnzeigeKalibrierung(bezug);
    };
    kurve.first = [this] { TextAnzeigeKalibrierung(g().StdLNrKalibrierung); };
    HeadLookup messung;
    messung.combo = cboMesswerte;
    messung.dat = datMesswert;
    messung.keyOfRow = false;
    messung.show = [this](qint64 bezug) { TextAnzeigeMesswert(bezug); };
    messung.first = [this] { TextAnzeigeMesswert(g().StdLNrMesswerteTM); };
    m_fields << key("FKalibrierung", std::move(kurve)) << key("MesswerteTM", std::move(messung));
    m_fields << zweiStellen(field("Fahrzeug1leergewicht", K::Amount, txtfahrzeuggewicht1, zero))
             << zweiStellen(field("Fahrzeug2leergewicht", K::Amount, txtfahrzeuggewicht2, zero))
             << zweiStellen(field("Fahrzeug3leergewicht", K::Amount, txtfahrzeuggewicht3, zero))
             << zweiStellen(field("FMesswert", K::Amount, txtMesswert, zero))
             << zweiStellen(field("FTemperatur", K::Amount, txtTemperatur, zero))
             << field("TM", K::Amount, txtTM, zero) << field("km", K::Amount, txtKm, zero)
             << field("h", K::Amount, txtH, zero) << field("Anmerkung", K::Line, txtanmerkung)
             << field("Ok", K::Flag, chkok) << field("Vertragslieferung", K::Flag, chkvertragslieferung);
    RecordField kopienFeld = field("Kopien", K::Count, txtkopien);
    // The column takes no empty text: an empty chooser keeps the stored template.
    RecordField formular = field("FormularName", K::ListText, cboLLFilter);
    formular.readText = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    m_fields << kopienFeld << formular;
}

Wiegungen::~Wiegungen() = default;

void Wiegungen::bereich(NumberField *feld, double von, double bis)
{
    const Currency fast = Currency::fromRaw(Currency::Scale - 1);
    const Currency unten = Currency::fromDouble(von);
    // The whole-number part of the value is compared: 999,99 allows up to 999,9999, not 1000.
    feld->setRange(von > 0 ? unten : Currency::fromDouble(std::ceil(von)) - fast,
                   Currency::fromDouble(std::floor(bis)) + fast);
}

QWidget *Wiegungen::firstField() const
{
    return txtnummer;
}

// ---- Load of the window ---------------------------------------------------------------------

void Wiegungen::prepareWindow()
{
    Steps s(Steps::Then::End, [this](const StepError &e) { reportError(QStringLiteral("laden"), e); });
    GewichteLaden = 0;
    s([this] {
        const QSqlDatabase db = PlantDb::databaseOrError();
        for (DataControl *d : findChildren<DataControl *>())
            d->setDatabase(db);
        // Until `Neu` or `Laden` gives them their lists, the look-ups stand on their whole tables
        // (read only when refreshed).
        const QList<std::pair<DataControl *, const char *>> tabellen{
            {datleerverwiegung, "Wiegungen"}, {datArtikel, "Artikel"},
            {datadresse, "Kunden"},           {datFahrer, "Kunden"},
            {datlagerstelle, "Lagerstellen"}, {datzuordnung, "Zuordnungen"},
            {datSchlag, "Schläge"},           {datfahrzeug1, "Fahrzeuge"},
            {datfahrzeug2, "Fahrzeuge"},      {datfahrzeug3, "Fahrzeuge"}};
        for (const auto &[d, t] : tabellen) {
            RecordSource ganz;
            ganz.columns = listColumns(QString::fromUtf8(t));
            ganz.from = quoted(QString::fromUtf8(t));
            d->setRecordSource(ganz);
        }
    });
    s([this] {
        ersteZeile(*dattemp, QStringLiteral("SELECT * FROM Eigentümer WHERE nummer = 0"));
        LNrEigentuemerNull = wert(*dattemp, QStringLiteral("lnummer")).toLongLong();
    });
    s([this] {
        ersteZeile(*dattemp, QStringLiteral("SELECT * FROM EinstellungenWaage"));
        const QVariant feuchte = dattemp->field(QStringLiteral("Feuchtemessg"));
        if (!feuchte.isNull() && feuchte.toInt() == 0)
            tabwiegungen->setTabVisible(TabFeuchtigkeit, false);
        RichtungLinks = dattemp->field(QStringLiteral("Richtunglinks")).toInt();
    });
    s([this] {
        ersteZeile(*dattemp, QStringLiteral("SELECT * FROM Kunden WHERE aktiv = -1 ORDER BY lnummer"));
        LNrKundeNichtZugeordnet = wert(*dattemp, QStringLiteral("lnummer")).toLongLong();
    });
    s([this] {
        datKalibrierung->setRecordSource(QStringLiteral("SELECT %1 FROM Kalibrierung WHERE aktiv <> 0")
                                             .arg(listColumns(QStringLiteral("Kalibrierung"))));
        datKalibrierung->refresh();
    });
    s([this] {
        datMesswert->setRecordSource(QStringLiteral("SELECT * FROM MesswerteTM ORDER BY Datum"));
        datMesswert->refresh();
    });
    s([this] {
        ersteZeile(*dattemp, QStringLiteral("SELECT * FROM Einstellungen"));
        const QVariant ferovia = dattemp->field(QStringLiteral("Feroviaverwenden"));
        const QVariant talvik = dattemp->field(QStringLiteral("TalvikVerwenden"));
        if (!ferovia.isNull() && ferovia.toInt() == 0)
            tabwiegungen->setTabVisible(TabMesswerte, false);
        if ((!ferovia.isNull() && ferovia.toInt() == 1) || (!talvik.isNull() && talvik.toInt() == 1))
            txtgewicht1->setEnabled(false);
        Waagenmodus = weighingModeOff(talvik, ferovia);
        scaleSettings().Wiegemodus = Waagenmodus;
        if (Waagenmodus != 2)
            RichtungLinks = dattemp->field(QStringLiteral("TalvikRichtunglinks")).toInt();
        cmdrichtung->setProperty("Tag", QStringLiteral("links"));
        BildAktiv = dattemp->field(QStringLiteral("TalvikBildErstellen")).toInt();
    });
    s([this] {
        ScaleSettings &w = scaleSettings();
        if (Waagenmodus != 2) {
            w.WiegungBildpfad = dattemp->field(QStringLiteral("TalvikBildPfad")).toString();
            return;
        }
        ersteZeile(*dattemp, QStringLiteral("SELECT * FROM EinstellungenWaage"));
        w.WiegungBildfortlaufend = dattemp->field(QStringLiteral("Bildfortlaufend")).toInt();
        w.WiegungBildachse = dattemp->field(QStringLiteral("Bildachse")).toInt();
        w.WiegungBildabstand = dattemp->field(QStringLiteral("Bildabstand")).toInt();
        w.WiegungBildpfad = dattemp->field(QStringLiteral("Bildpfad")).toString();
        const QVariant feuchte = dattemp->field(QStringLiteral("Feuchtemessg"));
        if (!feuchte.isNull() && feuchte.toInt() == 0)
            tabwiegungen->setTabVisible(TabFeuchtigkeit, false);
    });
    s([this] { FensterstatusLaden(this, 0, 0); });
    OhneBilder = g().CommandRow.toUpper().contains(QLatin1String("/B"));
    kameraStarten();
    s([this] {
        const JournalLink *j = JournalLink::journal();
        const int talvik = j ? j->talvikAktiv() : 0;
        if (talvik == 1)
            cmdImportieren->setText(BildAktiv == 1 ? QStringLiteral("Gewicht/Bild anfordern")
                                                   : QStringLiteral("Gewicht anfordern"));
        else if (BildAktiv == 1)
            cmdImportieren->setText(QStringLiteral("Bild anfordern"));
        cmdImportieren->setVisible(talvik == 1 || BildAktiv == 1);
    });
    s([this] {
        int index = 0;
        ReportAuswahlFuellen(this, TicketFormFilter, QString(), index);
    });
    if (!s.ended())
        EinstellungenLaden();
}

void Wiegungen::EinstellungenLaden()
{
    // The mode and the picture folder the load set stay when the reading fails.
    ScaleSettings gelesen = scaleSettings();
    const std::optional<StepError> fehler = ::EinstellungenLaden(PlantDb::plantDatabase(), gelesen);
    scaleSettings() = gelesen;
    if (fehler) {
        dialogs().message(settingsLoadMessage(*fehler), g().ProgramTitle);
        return;
    }
    Waagenmodus = gelesen.Wiegemodus;
}

void Wiegungen::afterTakeOver()
{
    tabwiegungen->setTabEnabled(TabMesswerte, GewichteLaden == 0);
    zeitWeiter();
}

void Wiegungen::closeEvent(QCloseEvent *event)
{
    RecordEditor::closeEvent(event);
    if (event->isAccepted())
        FensterstatusSpeichern(this, 0);
}

// ---- New weighing ---------------------------------------------------------------------------

void Wiegungen::abbrechen()
{
    dropPendingAxleChanges();
    RecordEditor::abbrechen();
}

void Wiegungen::Neu()
{
    // Axle changes belong to the weighing they were made on.
    dropPendingAxleChanges();
    if (aktion() == JournalLink::Aendern)
        return;
    Steps s(Steps::Then::GoOn, [this](const StepError &e) {
        dialogs().message(textlesen(Fenstername, QStringLiteral("Allgemein"), QStringLiteral("neu"),
                                    QStringLiteral("vorgängefehler"), e.number, e.text),
                          MessageTitle(2), Dialogs::Icon::Critical);
    });
    // The last weighing by number gives the next number and its contract-delivery mark.
    bool vertragslieferung = false;
    s([this] {
        datletzte->setRecordSource(
            QStringLiteral("SELECT nummer, Vertragslieferung FROM Wiegungen ORDER BY nummer DESC LIMIT 1"));
        datletzte->refresh();
    });
    showDirection();
    s([&] {
        if (datletzte->isEmpty()) {
            txtnummer->setValue(Currency::fromInt(1));
            return;
        }
        txtnummer->setValue(Currency::fromInt(wert(*datletzte, QStringLiteral("nummer")).toLongLong() + 1));
        vertragslieferung = wert(*datletzte, QStringLiteral("Vertragslieferung")).toInt() != 0;
    });
    // Each field shows its preset; each look-up the first row of its list (the built-in row
    // where the list is by number), the curve and the reading the settings' defaults.
    for (const RecordField &f : std::as_const(m_fields))
        s([&] { RecordFields::preset(f); });
    chkvertragslieferung->setChecked(vertragslieferung);
    txtgewicht1->setValue(Currency());
    panID->clear();
    // The article and the field shown count as unchanged, so that leaving them asks nothing about
    // dry matter, distance or driving time.
    ArtikelAlt = Val(cboArtikel->tag());
    SchlagAlt = Val(cboSchlag->tag());
    if (BildAktiv == 1) {
        pickamera->setVisible(true);
        picbilder->setVisible(false);
    }
    for (NumberField *f : {txtFeuchtigkeit, txtTrockenmasse})
        f->setValue(Currency());
    s([this] {
        ersteZeile(*datformular, QStringLiteral("SELECT * FROM Einstellungformulare WHERE nummer = 26"));
        cboLLFilter->setEditText(wert(*datformular, QStringLiteral("Drucker")).toString());
        txtkopien->setValue(zahl(wert(*datformular, QStringLiteral("Kopien"))));
    });
    optw1->setChecked(true);
    leerverwiegunganzeigen();
    cboleerverwiegung->setText(QString());
    endLoad();
    geladenAnzeigen();
}

void Wiegungen::showDirection()
{
    const bool links = cmdrichtung->property("Tag").toString() == QLatin1String("links");
    cmdrichtung->setText(links ? QStringLiteral("←") : QStringLiteral("→"));
    const bool ausgang = links == (RichtungLinks == 1);
    panrichtung->setText(ausgang ? QStringLiteral("Ausgang") : QStringLiteral("Eingang"));
}

int Wiegungen::tareWeightMode() const
{
    if (optw2->isChecked())
        return Wiegungsrechnung::FromVehicles;
    if (optw3->isChecked())
        return Wiegungsrechnung::FromTareWeighing;
    if (optw4->isChecked())
        return Wiegungsrechnung::IsTareWeighing;
    return Wiegungsrechnung::NotAssigned;
}

void Wiegungen::leerverwiegunganzeigen()
{
    const int modus = tareWeightMode();
    cboleerverwiegung->setVisible(modus == Wiegungsrechnung::FromTareWeighing);
    const QList<QWidget *> fahrzeugtaren{txtfahrzeuggewicht1, txtfahrzeuggewicht2, txtfahrzeuggewicht3};
    switch (modus) {
    case Wiegungsrechnung::NotAssigned:
    case Wiegungsrechnung::IsTareWeighing:
        panleergewicht->setText(QString());
        txtleergewichtsumme->setValue(Currency());
        for (QWidget *w : fahrzeugtaren)
            w->setVisible(false);
        txtleergewichtsumme->setVisible(false);
        panleergewicht->setVisible(false);
        break;
    case Wiegungsrechnung::FromVehicles:
        panleergewicht->setText(QStringLiteral(" Leergewicht aus den Stammdaten der Fahrzeuge"));
        for (QWidget *w : fahrzeugtaren)
            w->setVisible(true);
        txtleergewichtsumme->setVisible(true);
        panleergewicht->setVisible(true);
        Berechnen();
        break;
    case Wiegungsrechnung::FromTareWeighing:
        panleergewicht->setText(QStringLiteral(" Leergewicht aus Leerverwiegung"));
        for (QWidget *w : fahrzeugtaren)
            w->setVisible(false);
        txtleergewichtsumme->setVisible(true);
        panleergewicht->setVisible(true);
        // Without a current empty weighing (or its weight) the sum keeps its value.
        Steps(Steps::Then::GoOn, nullptr)([this] {
            if (datleerverwiegung->currentRow() < 0 || datleerverwiegung->eof())
                listeVervollstaendigen(datleerverwiegung);
            if (datleerverwiegung->currentRow() >= 0 && !datleerverwiegung->eof())
                txtleergewichtsumme->setValue(zahl(wert(*datleerverwiegung, QStringLiteral("Gesamtgewicht"))));
        });
        break;
    }
    showNetWeight();
}

void Wiegungen::showNetWeight()
{
    Wiegungsrechnung::Eingabe e;
    e.modus = tareWeightMode();
    e.gewicht = txtgewicht1->value().value_or(Currency());
    e.tareText = txtleergewichtsumme->text();
    e.leergewicht = txtleergewichtsumme->value().value_or(Currency());
    txtnettogewicht->setValue(Wiegungsrechnung::compute(e).nettogewicht);
}

void Wiegungen::Berechnen()
{
    if (!optw2->isChecked())
        return;
    Steps(Steps::Then::End, [](const StepError &e) {
        dialogs().message(textlesen(Fenstername, QStringLiteral("txtleergewichtsumme"), {}, QStringLiteral("fehler"),
                                    e.number, e.text),
                          MessageTitle(2), Dialogs::Icon::Critical);
    })([this] {
        txtleergewichtsumme->setValue(Wiegungsrechnung::tareSum(
            {txtfahrzeuggewicht1->text(), txtfahrzeuggewicht2->text(), txtfahrzeuggewicht3->text()}));
    });
}

// ---- Captions -------------------------------------------------------------------------------

void Wiegungen::deferList(DataControl *dat, const QString &zeile, const QVariantList &zeileBinds,
                          const Ladeliste &liste)
{
    dat->setRecordSource(zeile, zeileBinds);
    dat->refresh();
    m_ladelisten[dat] = liste;
}

bool Wiegungen::listeVervollstaendigen(DataControl *dat)
{
    const auto it = m_ladelisten.find(dat);
    if (it == m_ladelisten.end())
        return false;
    const Ladeliste liste = it->second;
    m_ladelisten.erase(it);
    // The row the field stands on stays current: the save reads it.
    const QVariant aktuell = dat->currentRow() >= 0 && !dat->eof() ? dat->field(QStringLiteral("lnummer")) : QVariant();
    dat->setRecordSource(liste);
    dat->refresh();
    if (!aktuell.isNull())
        if (const int r = dat->rowOf(QStringLiteral("lnummer"), aktuell.toLongLong()); r >= 0)
            dat->moveTo(r);
    return true;
}

int Wiegungen::anzeigeMitListe(qint64 lnummer, LookupCombo *cbo, DataControl *dat, Beschriftung layout)
{
    const int gefunden = TextAnzeige(lnummer, *cbo, *dat, layout);
    return gefunden == 0 && listeVervollstaendigen(dat) ? TextAnzeige(lnummer, *cbo, *dat, layout) : gefunden;
}

int Wiegungen::TextAnzeigeArtikel(qint64 k)
{
    return anzeigeMitListe(k, cboArtikel, datArtikel, Beschriftung::KuerzelBezeichnung);
}
int Wiegungen::TextAnzeigeAdresse(qint64 k)
{
    return anzeigeMitListe(k, cboadresse, datadresse, Beschriftung::KuerzelName);
}
int Wiegungen::TextAnzeigeFahrer(qint64 k)
{
    return anzeigeMitListe(k, cboFahrer, datFahrer, Beschriftung::KuerzelName);
}
int Wiegungen::TextAnzeigeSchlag(qint64 k)
{
    return anzeigeMitListe(k, cboSchlag, datSchlag, Beschriftung::Number4);
}
int Wiegungen::TextAnzeigeLagerstelle(qint64 k)
{
    return anzeigeMitListe(k, cbolagerstelle, datlagerstelle, Beschriftung::Number3);
}
int Wiegungen::TextAnzeigeZuordnung(qint64 k)
{
    return anzeigeMitListe(k, cbozuordnung, datzuordnung, Beschriftung::Number3);
}
int Wiegungen::TextAnzeigeFahrzeug1(qint64 k)
{
    return anzeigeMitListe(k, cbofahrzeug1, datfahrzeug1, Beschriftung::Number3);
}
int Wiegungen::TextAnzeigeFahrzeug2(qint64 k)
{
    return anzeigeMitListe(k, cbofahrzeug2, datfahrzeug2, Beschriftung::Number3);
}
int Wiegungen::TextAnzeigeFahrzeug3(qint64 k)
{
    return anzeigeMitListe(k, cbofahrzeug3, datfahrzeug3, Beschriftung::Number3);
}
int Wiegungen::TextAnzeigeKalibrierung(qint64 k)
{
    return TextAnzeige(k, *cboKalibrierung, *datKalibrierung, Beschriftung::Number3);
}

// ---- Load of a weighing ---------------------------------------------------------------------

QList<LoadedRecord::Part> Wiegungen::recordParts() const
{
    return WeighingStore::recordParts();
}

void Wiegungen::Laden()
{
    beginLoad();
    Neu();
    // Neu completed a new weighing; this one is complete only once it is read.
    LoadComplete = false;
    Steps s(Steps::Then::GoOn, [this](const StepError &e) { reportError(QStringLiteral("laden"), e); });
    DataControl &satz = *datwiegung;
    if (!s([&] {
            satz.setDatabase(PlantDb::databaseOrError());
            ersteZeile(satz, QStringLiteral("SELECT * FROM Wiegungen WHERE lnummer = ?"), {schluessel()});
        }))
        return;
    const auto schluesselVon = [&](const char *name) { return satz.field(QString::fromUtf8(name)).toLongLong(); };
    s([&] {
        NummerGeladen = wert(satz, QStringLiteral("nummer")).toDouble();
        if (aktion() == JournalLink::Aendern)
            txtnummer->setValue(Currency::fromDouble(NummerGeladen));
    });
    s([&] {
        Currency gewicht = zahl(wert(satz, QStringLiteral("Gesamtgewicht")));
        if (aktion() == JournalLink::Stornieren)
            gewicht = -gewicht;
        // A copy keeps what the weighing was assigned to, not its weight.
        txtgewicht1->setValue(aktion() == JournalLink::Kopieren ? Currency() : gewicht);
    });
    txtkopien->setValue(Currency::fromInt(1));
    // A look-up shows the stored key (none as 0); any other field passes a stored Null over and
    // keeps what `Neu` gave it. A box is ticked for any value but 0 (a weighing taken over from
    // the axle-scale program holds -1).
    for (const RecordField &f : std::as_const(m_fields)) {
        if (f.part == ChangeOnly && aktion() != JournalLink::Aendern)
            continue;
        s([&] {
            const QString column = QString::fromUtf8(f.column);
            if (f.kind == RecordField::Kind::Key) {
                RecordFields::show(f, satz.field(column).toLongLong());
                return;
            }
            QVariant v = wert(satz, column);
            if (f.kind == RecordField::Kind::Flag)
                v = v.toInt() != 0 ? 1 : 0;
            RecordFields::show(f, v);
        });
    }
    s([&] { ArtikelAlt = wert(satz, QStringLiteral("artikel")).toDouble(); });
    s([&] { SchlagAlt = wert(satz, QStringLiteral("Schlag")).toDouble(); });
    // The empty weighing: those of the day before to the day after, and the one assigned.
    s([&] {
        cboleerverwiegung->setTag(QString::number(schluesselVon("Leerverwiegung")));
        const qint64 leer = schluesselVon("Leerverwiegung");
        // Numbers are not indexed: a weighing without an empty weighing reads none.
        const QString spalten = listColumns(QStringLiteral("Wiegungen"));
        deferList(datleerverwiegung,
                  leer != 0 ? QStringLiteral("SELECT %1 FROM Wiegungen WHERE nummer = ?").arg(spalten)
                            : QStringLiteral("SELECT %1 FROM Wiegungen LIMIT 0").arg(spalten),
                  leer != 0 ? QVariantList{leer} : QVariantList{}, leerverwiegungAbfrage());
        TextAnzeigeleerverwiegung(leer);
    });
    s([&] {
        const int modus = wert(satz, QStringLiteral("Leergewichtverwenden")).toInt();
        QRadioButton *o[] = {optw1, optw2, optw3, optw4};
        if (modus >= 0 && modus <= 3)
            o[modus]->setChecked(true);
        leerverwiegunganzeigen();
    });
    s([&] {
        const Currency tm = zahl(wert(satz, QStringLiteral("FTM")));
        txtTrockenmasse->setValue(tm);
        txtFeuchtigkeit->setValue(tm == Currency() ? Currency() : Currency::fromInt(100) - tm);
    });
    s([&] {
        panID->setText(aktion() == JournalLink::Kopieren ? QString()
                                                         : wert(satz, QStringLiteral("IDWaage")).toString());
    });
    s([&] {
        cmdrichtung->setProperty("Tag", wert(satz, QStringLiteral("Richtung")).toInt() == 1 ? QStringLiteral("rechts")
                                                                                            : QStringLiteral("links"));
        showDirection();
    });
    bilderAuflisten();
    endLoad();
    geladenAnzeigen();
}

// ---- Save -----------------------------------------------------------------------------------

QString Wiegungen::invoiceText(NumberField *feld) const
{
    return feld->value() ? Format::muster(*feld->value(), feld->displayFormat()) : QString();
}

void Wiegungen::checkFields()
{
    Globals &gl = g();
    gl.FehlerGlobal = 0;
    // What is typed in the field that has the focus counts.
    if (auto *e = qobject_cast<EntryField *>(focusWidget()); e && !e->commit()) {
        gl.FehlerGlobal = 1;
        return;
    }
    gl.KontrolleGlobal = 1;
    Kontrolle();
}

void Wiegungen::executeSave()
{
    WiegungSpeichern();
    if (g().FehlerGlobal == 1 || saveCommand() != SaveCommand::Ok)
        return;
    if (const JournalLink *j = JournalLink::journal()) {
        if (JournalDeviceHost *geraete = j->secondScale(); geraete && geraete->AmpelAktiv == 1)
            geraete->terminal().lightSaved();
    }
}

void Wiegungen::cmdImportieren_Click()
{
    const JournalLink *j = JournalLink::journal();
    JournalDeviceHost *geraete = j ? j->secondScale() : nullptr;
    const bool talvik = geraete && geraete->TalvikAktiv == 1;
    const auto texte = [this](const QString &eigenschaft) {
        return textlesen(Fenstername, QStringLiteral("cmdImportieren"), {}, eigenschaft);
    };
    if (talvik && txtgewicht1->value().value_or(Currency()) != Currency() &&
        dialogs().message({texte(QStringLiteral("4")) + QStringLiteral("\n\n") + texte(QStringLiteral("5")),
                           MessageTitle(5), Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No}) !=
            Dialogs::Answer::Yes)
        return;
    if (BildAktiv == 1)
        bildAnfordern();
    if (!talvik)
        return;
    // One exchange at a time: the buttons that would save, move or ask again wait for it.
    const QList<QPushButton *> gesperrt{cmdok, cmdweiter, cmdzurueck, cmdImportieren};
    QList<bool> vorher;
    for (QPushButton *b : gesperrt) {
        vorher << b->isEnabled();
        b->setEnabled(false);
    }
    const QPointer<Wiegungen> self(this);
    const auto freigeben = [&] {
        if (!self)
            return;
        for (qsizetype i = 0; i < gesperrt.size(); ++i)
            gesperrt[i]->setEnabled(vorher[i]);
    };
    try {
        txtgewicht1->setValue(Currency());
        const auto antwort = TalvikProtokoll::wiegungAnfordern(*geraete);
        freigeben();
        if (!self)
            return;
        if (antwort) {
            txtdatum->setValue(Clock::today().toString(QStringLiteral("yyyyMMdd")));
            txtzeit->setValue(Clock::now().time().toString(QStringLiteral("HHmmss")));
            panID->setText(antwort->kennung);
            txtgewicht1->setValue(antwort->gewicht);
            cbofahrzeug1->setFocus();
        }
        WindowFront::activate(this);
    } catch (const DeviceError &e) {
        freigeben();
        dialogs().message(textlesen(Fenstername, QStringLiteral("Allgemein"), QStringLiteral("gewichtanfordern"),
                                    QStringLiteral("fehler"), e.number, e.text),
                          MessageTitle(2), Dialogs::Icon::Critical);
    }
}

void Wiegungen::WiegungSpeichern()
{
    if (nurLesen() == 1)
        return;
    Globals &gl = g();
    if (!saveAllowed()) {
        gl.FehlerGlobal = 1;
        return;
    }
    using namespace Wiegungsrechnung;
    WeighingStore::SaveRequest a;
    a.aktion = aktion();
    a.schluessel = schluessel();
    a.loadedNumber = qint64(NummerGeladen);
    a.nummer = txtnummer->value() ? txtnummer->value()->toDouble() : 0;
    // The empty weighing of the field is the current row of its list.
    if (!cboleerverwiegung->isHidden() && (datleerverwiegung->currentRow() < 0 || datleerverwiegung->eof()))
        listeVervollstaendigen(datleerverwiegung);
    const Currency gewicht = txtgewicht1->value().value_or(Currency());
    const int modus = tareWeightMode();
    auto &f = a.felder;
    f = {
        {QStringLiteral("status"), 0},
        {QStringLiteral("Aktiv"), 1},
        {QStringLiteral("nummer"), a.nummer},
        {QStringLiteral("Gesamtgewicht"), QVariant::fromValue(gewicht)},
        {QStringLiteral("Richtung"), cmdrichtung->property("Tag").toString() == QLatin1String("rechts") ? 1 : 0},
        {QStringLiteral("Ladung"), 0},
        // Shown by the tare mode, whichever tab is in front.
        {QStringLiteral("Leerverwiegung"),
         cboleerverwiegung->isHidden() ? QVariant(0)
         : datleerverwiegung->currentRow() >= 0 && !datleerverwiegung->eof()
             ? datleerverwiegung->field(QStringLiteral("nummer"))
             : QVariant()},
        {QStringLiteral("Leergewichtverwenden"), modus},
        {QStringLiteral("IDWaage"), qint64(Val(panID->text().remove(u' ')))},
    };
    // The fields of the table; a look-up also writes what the save copies of its row.
    for (const RecordField &r : std::as_const(m_fields)) {
        if (!RecordFields::writes(r))
            continue;
        f.append({QString::fromUtf8(r.column), RecordFields::written(r)});
        if (r.kind != RecordField::Kind::Key)
            continue;
        const auto *l = static_cast<const HeadLookup *>(r.lookup);
        for (const HeadLookup::Copy &c : l->copies) {
            const QVariant v = l->rowValue(c.source);
            f.append({QString::fromUtf8(c.column),
                      c.length == 0 || v.isNull() ? v : QVariant(v.toString().left(c.length).trimmed())});
        }
    }
    // Without the second scale's axle weighing a weighing is always in order.
    if (Waagenmodus != 2)
        for (auto &[name, wert] : f)
            if (name == QLatin1String("Ok"))
                wert = 1;
    const QString tmText = invoiceText(txtTM);

    a.rechnung.modus = modus;
    a.rechnung.gewicht = gewicht;
    a.rechnung.tareText = txtleergewichtsumme->text();
    a.rechnung.leergewicht = txtleergewichtsumme->value().value_or(Currency());
    a.rechnung.tm = txtTM->value().value_or(Currency());
    a.rechnung.tmText = tmText;
    a.stunden = txtH->value().value_or(Currency());
    a.adresse = tagSchluessel(cboadresse);
    a.artikel = tagSchluessel(cboArtikel);
    a.fahrer = tagSchluessel(cboFahrer);
    a.fahrzeug[0] = tagSchluessel(cbofahrzeug1);
    a.fahrzeug[1] = tagSchluessel(cbofahrzeug2);
    a.fahrzeug[2] = tagSchluessel(cbofahrzeug3);

    if (aktion() == JournalLink::Aendern) {
        a.achsen = m_pendingAxleChanges;
        for (const auto &[achse, figuren] : m_pendingAxleFigures)
            a.axleFigures.append({achse, figuren});
    }
    a.loadedRecord = loadedRecord();
    const WeighingStore::SaveResult antwort = WeighingStore::save(PlantDb::databaseOrError(), a);
    if (antwort.outcome == WeighingStore::SaveResult::Outcome::Saved) {
        NummerGeladen = double(a.nummer);
        dropPendingAxleChanges();
    }
    reportSaveOutcome(antwort);
}

// ---- Registration ---------------------------------------------------------------------------

void wiegungenRegistrieren()
{
    RecordEditor::registerEditor(Fenstername, [](QWidget *parent) { return new Wiegungen(parent); });
}
