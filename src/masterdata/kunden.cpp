#include "kunden.h"
#include "ui_kunden.h"

#include "kundentabelle.h"

#include "common/betrieb.h"
#include "common/datacontrol.h"
#include "common/sqlidentifier.h"
#include "common/steps.h"
#include "common/texte.h"
#include "common/zahlen.h"
#include "platform/currency.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/systemshell.h"
#include "ui/fenster.h"
#include "ui/filtergrid.h"
#include "ui/formsupport.h"
#include "ui/formularuebersetzen.h"
#include "ui/listrow.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/reportauswahl.h"
#include "ui/taborder.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <algorithm>

namespace {

const QString SortierungSchluessel = QStringLiteral("grdKunden");

// The report form of each document kind: the column of `Kunden` and the templates offered.
struct Formular
{
    const char *spalte;
    const char *vorlagen;
};
constexpr Formular Formulare[8] = {
    {"Formularangebot", "Vorgänge_Angebote_Formular"},
    {"Formularreservierung", "Vorgänge_Reservierungen_Formular"},
    {"Formularbestellung", "Vorgänge_Bestellungen_Formular"},
    {"Formularlieferschein", "Vorgänge_Lieferscheine_Formular"},
    {"FormularRechnung", "Vorgänge_Rechnungen_Formular"},
    {"Formularebestellung", "Vorgänge_Lieferantenbestellungen_Formular"},
    {"Formularelieferschein", "Vorgänge_Eingangslieferscheine_Formular"},
    {"FormulareRechnung", "Vorgänge_Eingangsrechnungen_Formular"},
};

QString feldText(const QWidget *w)
{
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return static_cast<const QLineEdit *>(w)->text();
}

void setFeldText(QWidget *w, const QString &t)
{
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(t);
    else
        static_cast<QLineEdit *>(w)->setText(t);
}

int breite(QString Adresssatz::*member)
{
    for (const AdressSpalte &s : Adressspalten())
        if (s.text == member)
            return s.breite;
    return 0;
}

qint64 schluessel(const LookupCombo *c)
{
    return qint64(Val(c->tag()));
}

} // namespace

kunden::kunden(QWidget *parent) : WindowBase(WindowName::Addresses, parent), ui(std::make_unique<Ui::kunden>())
{
    ui->setupUi(this);
    setObjectName(WindowName::Addresses);
    setWindowTitle(QStringLiteral("Kunden"));

    panFilter = ui->panFilter;
    cboKunden = ui->cboKunden;
    cmdKunden = ui->cmdKunden;
    grdKunden = ui->grdKunden;
    tabKunden = ui->tabKunden;
    cmdneu = ui->cmdneu;
    cmdkopieren = ui->cmdkopieren;
    cmdloeschen = ui->cmdloeschen;
    cmdok = ui->cmdok;
    cmdschliessen = ui->cmdschliessen;
    txtkundenkuerzel = ui->txtkundenkuerzel;
    chkkundenaktiv = ui->chkkundenaktiv;
    chkkundenkunde = ui->chkkundenkunde;
    chkkundenlieferant = ui->chkkundenlieferant;
    chkkundeninteressent = ui->chkkundeninteressent;
    chkEigentuemer = ui->chkEigentuemer;
    chkMitarbeiter = ui->chkMitarbeiter;
    chkFahrer = ui->chkFahrer;
    chkFirma = ui->chkFirma;
    optkundenmaennlich = ui->optkundenmaennlich;
    optkundenweiblich = ui->optkundenweiblich;
    optkundenjur = ui->optkundenjur;
    cbokundenanrede = ui->cbokundenanrede;
    cbokundentitel = ui->cbokundentitel;
    txtkundenvorname = ui->txtkundenvorname;
    txtkundenname = ui->txtkundenname;
    txtkundennamezusatz = ui->txtkundennamezusatz;
    txtkundenstrasse = ui->txtkundenstrasse;
    txtkundenplz = ui->txtkundenplz;
    txtkundenort = ui->txtkundenort;
    cbokundenbriefanrede = ui->cbokundenbriefanrede;
    cbokundenbranche = ui->cbokundenbranche;
    txtkundenkontaktperson = ui->txtkundenkontaktperson;
    txtkundengeschaeftszeit = ui->txtkundengeschaeftszeit;
    txtbank = ui->txtbank;
    txtBLZ = ui->txtBLZ;
    txtkontonummer = ui->txtkontonummer;
    txtBIC = ui->txtBIC;
    txtIBAN = ui->txtIBAN;
    txtBetriebNr = ui->txtBetriebNr;
    txtkundenuid = ui->txtkundenuid;
    txtkundentelefon = ui->txtkundentelefon;
    txtkundentelefax = ui->txtkundentelefax;
    txtkundenmobil = ui->txtkundenmobil;
    txtkundenemail = ui->txtkundenemail;
    cmdEMail = ui->cmdEMail;
    txtkundeninternet = ui->txtkundeninternet;
    cmdinternet = ui->cmdinternet;
    panKosten = ui->panKosten;
    txtKosten = ui->txtKosten;
    txtschluesselcode = ui->txtschluesselcode;
    txtkundenanmerkung = ui->txtkundenanmerkung;
    cboLLFilter = {ui->cboLLFilter_0, ui->cboLLFilter_1, ui->cboLLFilter_2, ui->cboLLFilter_3,
                   ui->cboLLFilter_4, ui->cboLLFilter_5, ui->cboLLFilter_6, ui->cboLLFilter_7};

    datkunden = new DataControl(QStringLiteral("datkunden"), this);
    QList<FilterGridModel::Spalte> spalten;
    for (const KundenTabelle::Spalte &s : KundenTabelle::spalten())
        spalten << FilterGridModel::Spalte{s.caption, s.feld};
    grdKunden->binden(datkunden, spalten);
    const int breiten[] = {70, 200, 55, 130, 160, 110, 110, 110, 100, 100, 100, 100, 150, 150, 110};
    for (int i = 0; i < spalten.size(); ++i)
        grdKunden->setColumnWidth(i, breiten[i]);

    // The look-up fields: list, columns, the column that holds the key, and the page.
    const struct
    {
        LookupCombo *combo;
        const char *liste;
        const char *tabelle; // null: the employees
        const char *spalte;
        int seite;
    } nachschlag[NachschlagAnzahl] = {
        {ui->cbokundenstaat, "datkundenstaat", "Staaten", "Staat", SeiteAdressen},
        {ui->cbokundenland, "datkundenland", "Länder", "Land", SeiteAdressen},
        {ui->cbokundenbezirk, "datkundenbezirk", "Bezirke", "Bezirk", SeiteAdressen},
        {ui->cbokundenkundengruppe1, "datkundenkundengruppe1", "Kundengruppen", "Gruppe1", SeiteZuordnung},
        {ui->cbokundenkundengruppe2, "datkundenkundengruppe2", "Kundengruppen", "Gruppe2", SeiteZuordnung},
        {ui->cbokundenkundengruppe3, "datkundenkundengruppe3", "Kundengruppen", "Gruppe3", SeiteZuordnung},
        {ui->cbokundensteuergruppe, "datkundensteuergruppe", "Steuergruppen", "steuergruppe", SeiteZuordnung},
        {ui->cbokundenpreisliste, "datkundenpreisliste", "Preislisten", "preisliste", SeiteZuordnung},
        {ui->cbokundenzahlungsziel, "datkundenzahlungsziel", "Zahlungsziele", "zahlungsziel", SeiteZuordnung},
        {ui->cbokundenbankverbindung, "datkundenbankverbindung", "Bankverbindungen", "Bankverbindung", SeiteZuordnung},
        {ui->cbokundenmitarbeiter, "datkundenmitarbeiter", nullptr, "Mitarbeiter", SeiteZuordnung},
        {ui->cbokundentour, "datkundentour", "Touren", "Tour", SeiteZuordnung},
        {ui->cbokundenstandort, "datkundenstandort", "Standorte", "Standort", SeiteZuordnung},
        {ui->cbokundenkostenstelle, "datkundenkostenstelle", "Kostenstellen", "kostenstelle", SeiteZuordnung},
    };
    for (int f = 0; f < NachschlagAnzahl; ++f) {
        const auto &n = nachschlag[f];
        cbo[f] = n.combo;
        dat[f] = new DataControl(QString::fromUtf8(n.liste), this);
        cbo[f]->setDataControl(dat[f]);
        const LookupFamily &fam =
            n.tabelle ? Families::KundenKatalog(QString::fromUtf8(n.tabelle)) : Families::KundenMitarbeiter();
        cbo[f]->setColumns({fam.nummerSpalte, fam.nameSpalte});
        // Until a first letter chooses the column, typing matches the name without narrowing.
        cbo[f]->setListField(QStringLiteral("Bezeichnung"));
        m_felder[f] = Feld{&fam, QString::fromUtf8(n.spalte), n.seite};
    }

    optkundengeschlecht = new QButtonGroup(this);
    optkundengeschlecht->setObjectName(QStringLiteral("gruppeGeschlecht"));
    for (QRadioButton *o : {optkundenmaennlich, optkundenweiblich, optkundenjur})
        optkundengeschlecht->addButton(o);
    for (QWidget *f : {static_cast<QWidget *>(txtkundenkuerzel), static_cast<QWidget *>(txtkundenname),
                       static_cast<QWidget *>(txtkundenplz)})
        pflichtfeldFarbe(f);
    txtKosten->setFormat(QStringLiteral("###,##0.00"));
    txtKosten->setRange(Currency::fromInt(0), Currency::parse(QStringLiteral("999999.99")));
    // The field keeps its value when it refuses an entry; the leave check reports it.
    connect(txtKosten, &EntryField::invalidEntry, this, [this] { m_kostenAbgelehnt = true; });
    txtkundenanmerkung->setTabChangesFocus(true);
    tabKunden->setTabEnabled(SeiteBenutzer, false);

    // Commands and the list.
    connect(cmdok, &QPushButton::clicked, this, &kunden::cmdok_Click);
    connect(cmdschliessen, &QPushButton::clicked, this, &kunden::cmdschliessen_Click);
    connect(cmdEMail, &QPushButton::clicked, this, &kunden::cmdEMail_Click);
    connect(cmdinternet, &QPushButton::clicked, this, &kunden::cmdinternet_Click);
    connect(cboKunden, &QComboBox::currentIndexChanged, this, &kunden::cboKunden_Click);
    connect(grdKunden, &FilterGrid::filterChange, this, &kunden::grdKunden_FilterChange);
    connect(grdKunden, &FilterGrid::headClick, this, &kunden::grdKunden_HeadClick);
    connect(grdKunden, &FilterGrid::rowActivate, this, &kunden::grdKunden_DblClick);
    connect(grdKunden, &FilterGrid::zeileGewaehlt, this, &kunden::zeileGewaehlt);
    connect(datkunden, &DataControl::reposition, this, &kunden::datkunden_Reposition);
    connect(datkunden, &DataControl::validate, this, [this](int aktion, bool &cancel) {
        int action = aktion;
        datkunden_Validate(action, 0);
        cancel = action == 0;
    });
    onGotFocus(grdKunden, [this] { grdKunden_GotFocus(); });
    onLostFocus(grdKunden, [this] { grdKunden_LostFocus(); });
    grdKunden->installEventFilter(this);
    for (int i = 0; i < spalten.size(); ++i)
        grdKunden->filterZelle(i)->installEventFilter(this);

    // The role boxes answer a click; code that sets them calls the same reaction.
    for (QCheckBox *c : {chkkundenkunde, chkkundenlieferant, chkkundeninteressent, chkEigentuemer, chkFahrer, chkFirma})
        connect(c, &QCheckBox::clicked, this, &kunden::chkRolle_Click);
    connect(chkMitarbeiter, &QCheckBox::clicked, this, &kunden::chkMitarbeiter_Click);

    // Entering a field marks what the save writes (the address, or its address rows); leaving it
    // runs its check. The look-up fields have handlers of their own.
    const QHash<QWidget *, std::function<void()>> pruefungen{
        {txtkundenkuerzel, [this] { txtkundenkuerzel_LostFocus(); }},
        {txtkundenname, [this] { txtkundenname_LostFocus(); }},
        {txtkundenplz, [this] { txtkundenplz_LostFocus(); }},
        {txtKosten, [this] { txtKosten_LostFocus(); }},
    };
    for (QWidget *w : adressenFelder()) {
        if (qobject_cast<LookupCombo *>(w))
            continue;
        if (w == chkkundenaktiv) {
            onGotFocus(w, [this] {
                SpeicherStatusAdressen = 1;
                EingabeBeginnen();
            });
            onLostFocus(w, [this] { Kontrolle = 1; });
            continue;
        }
        feldAnmelden(w, w != txtkundenkuerzel && !qobject_cast<QCheckBox *>(w), pruefungen.value(w));
    }
    feldAnmelden(txtschluesselcode, true);
    feldAnmelden(txtkundenanmerkung, false);
    for (QComboBox *c : cboLLFilter)
        feldAnmelden(c, false);
    for (int f = 0; f < NachschlagAnzahl; ++f) {
        onGotFocus(cbo[f], [this, f] { cbo_GotFocus(f); });
        onLostFocus(cbo[f], [this, f] { cbo_LostFocus(f); });
        connect(cbo[f], &LookupCombo::userTextChanged, this, [this, f] { cbo_Change(f); });
        connect(cbo[f], &LookupCombo::rowChosen, this, [this, f] { cbo_RowChosen(f); });
        // Backspace takes away what completing the text added, before its own character.
        connect(cbo[f], &LookupCombo::keyDown, this, [this, f](int key, Qt::KeyboardModifiers m) {
            int taste = tastenCode(key);
            if (taste == 8 && m == Qt::NoModifier)
                cbo_KeyPress(f, taste);
        });
        m_tasten.insert(cbo[f]->lineEdit(), cbo[f]);
        cbo[f]->lineEdit()->installEventFilter(this);
    }

    // Where Enter moves while it is to act as Tab: on along the page's order, but from the number
    // past the activity box and from every gender option to the salutation; the rows decided when
    // the key is pressed are in `naechstes`.
    for (const QList<QWidget *> &seite : {adressenFelder(), zuordnungFelder()})
        for (int i = 0; i + 1 < seite.size(); ++i) {
            QWidget *von = seite[i];
            if (von == chkFirma || von == txtkundeninternet)
                continue;
            QWidget *nach = von == txtkundenkuerzel ? chkkundenkunde : seite[i + 1];
            if (qobject_cast<QRadioButton *>(von))
                nach = cbokundenanrede;
            m_enterKette.insert(von, nach);
        }
    for (QWidget *w : tabReihenfolge()) {
        if (qobject_cast<LookupCombo *>(w) || w == txtkundenanmerkung || qobject_cast<QPushButton *>(w) ||
            w == grdKunden || w == tabKunden || w == cboKunden)
            continue;
        auto *c = qobject_cast<QComboBox *>(w);
        QObject *empfaenger = c && c->isEditable() ? static_cast<QObject *>(c->lineEdit()) : w;
        m_tasten.insert(empfaenger, w);
        empfaenger->installEventFilter(this);
    }

    auto taste = [this](int key, std::function<void()> f) {
        auto *s = new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, std::move(f));
    };
    taste(Qt::Key_Escape, [this] {
        int k = 27;
        Form_KeyPress(k);
    });
    taste(Qt::Key_F1, [this] {
        int k = 112;
        Form_KeyDown(k, 0);
    });
    taste(Qt::Key_F5, [this] {
        int k = 116;
        Form_KeyDown(k, 0);
    });
    TabOrder::apply(TabOrder::stops(tabReihenfolge(), tabKunden));
    // The form's layouts still hold the sizes the controls had before they got their texts.
    for (QLayout *l : findChildren<QLayout *>())
        l->invalidate();
    setFixedSize(sizeHint());
}

kunden::~kunden() = default;

const LookupFamily &kunden::familie(int feld) const
{
    return *m_felder[feld].familie;
}

LookupBinding kunden::bindung(int feld) const
{
    LookupBinding b;
    b.combo = cbo[feld];
    b.data = dat[feld];
    b.window = const_cast<kunden *>(this);
    b.editState = const_cast<kunden *>(this);
    b.tab = tabKunden;
    b.seite = m_felder[feld].seite;
    return b;
}

void kunden::sicher(const QString &aktion, const std::function<void()> &f)
{
    try {
        f();
    } catch (const DbError &e) {
        fehlerMelden(aktion, e);
    } catch (const FormError &e) {
        fehlerMelden(aktion, StepError{0, QString::fromStdString(e.what())});
    }
}

// ---- opening, activation, keys ---------------------------------------------------------------

void kunden::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_geladen)
        return;
    m_geladen = true;
    Form_Load();
    // The work area makes the frame its active child before the window shows; that first
    // activation runs once the work area has settled the focus.
    auto *rahmen = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (rahmen && rahmen->mdiArea() && rahmen->mdiArea()->activeSubWindow() == rahmen)
        QMetaObject::invokeMethod(this, &kunden::Form_Activate, Qt::QueuedConnection);
}

void kunden::Form_Load()
{
    FensterPositionieren(this);
    FensterstatusLaden(this, 1, 0);
    sicher(QStringLiteral("laden"), [this] { formularuebersetzen(this); });
    QString schema = QStringLiteral("Kunden");
    GridSchemaLaden(schema, grdKunden);
    Modus = WindowMode::Change;
    exitsperre1 = 0;
    EscapeSperre = 0;
    SpeicherStatus = 0;
    for (int k = 0; k < 8; ++k) {
        int nummer = k + 1;
        ReportAuswahlFuellen(this, QString::fromUtf8(Formulare[k].vorlagen), {}, nummer, true);
    }
    sicher(QStringLiteral("laden"), [this] {
        DbError fehler;
        const QSqlDatabase db = Betrieb::datenbank(&fehler);
        if (fehler)
            throw fehler;
        datkunden->setDatabase(db);
        for (DataControl *d : dat)
            d->setDatabase(db);
    });
    Sortierung = QStringLiteral("Kürzel");
    Sortierung = KundenTabelle::sortierung(SortierungLaden(SortierungSchluessel, Sortierung));
    {
        const QSignalBlocker still(cboKunden);
        cboKunden->clear();
        for (int i = 1; i <= 24; ++i)
            cboKunden->addItem(text(QStringLiteral("Filtereintrag%1").arg(i)));
        cboKunden->setCurrentIndex(0);
    }
    cboKunden_Click();
    kostenAnzeigen();
    funktionenkunden();
}

void kunden::Form_Activate()
{
    if (QWidget *r = Fenster::rahmen(this); r->isMinimized() || r->isMaximized())
        r->showNormal();
    cmdok->setDefault(g().EnterAlsTab == 0);
    tabKunden->setCurrentIndex(SeiteAdressen);
    grdKunden->setFocus(Qt::OtherFocusReason);
    aktivierenkunden(0);
    ueberschrift();
    m_NurLesenRecht = SchreibrechtPruefen(QStringLiteral("24"));
    if (m_NurLesenRecht == -1)
        SchaltflaechenSperren(this);
    DoEvents();
}

void kunden::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode == 112) {
        // The help page is a convenience: nothing to report when there is none.
        systemShell().openHelpPage(g().installFolder, QStringLiteral("Kunden.HTM"));
        return;
    }
    // Saving the listed addresses again changes nothing for a user who may only read them.
    if (KeyCode != 116 || Modus != WindowMode::Change || m_NurLesenRecht == -1 || datkunden->isEmpty())
        return;
    WaitCursor sanduhr;
    try {
        if (!datkunden->moveFirst())
            return;
        const int n = datkunden->recordCount() - 1;
        for (int i = 0; i < n; ++i) {
            SpeicherStatus = 1;
            SpeicherStatusAdressen = 1;
            speichernkunden();
            // The address that failed stays shown; the ones before it are stored whole.
            if (SpeicherFehler == 1)
                return;
            if (!datkunden->eof() && !datkunden->moveNext())
                return;
        }
        datkunden->moveFirst();
    } catch (const DbError &) {
        // The run ends; every address saved so far is stored whole.
    } catch (const std::exception &) {
    }
}

void kunden::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 27 || EscapeSperre != 0 || g().IstWin9x != 0)
        return;
    // An open list of a look-up field closes first.
    for (LookupCombo *c : cbo)
        if (c->isDroppedDown()) {
            c->closeUp();
            return;
        }
    EscapeSperre = 1;
    KeyAscii = 0;
    Fehler = 0;
    cmdschliessen->setFocus(Qt::OtherFocusReason);
    DoEvents();
    // The field's check refused what was typed: that check has spoken, the close would only
    // refuse it a second time.
    if (Fehler == 1 && Modus == WindowMode::Change) {
        EscapeSperre = 0;
        return;
    }
    cmdschliessen_Click();
}

void kunden::closeEvent(QCloseEvent *event)
{
    // A changed address is checked and saved before the window goes; one that fails keeps it open.
    WindowBase::closeEvent(event);
    if (!event->isAccepted())
        return;
    FensterstatusSpeichern(this, 0);
    QString schema = QStringLiteral("Kunden");
    GridSchemaSpeichern(schema, grdKunden);
}

void kunden::ueberschrift()
{
    setWindowTitle(text(QStringLiteral("bearbeiten")));
}

// ---- commands --------------------------------------------------------------------------------

void kunden::cmdok_Click()
{
    if (Modus != WindowMode::New && Modus != WindowMode::Copy)
        return;
    sicher(QStringLiteral("speichern"), [this] {
        SpeicherStatus = 1;
        SpeicherStatusAdressen = 1;
        kontrollierenkunden();
        if (Fehler == 1)
            return;
        speichernkunden();
        if (SpeicherFehler == 1)
            return;
        showStoredRow(Modus, *datkunden, [this] { ladenkunden(); });
        funktionenkunden();
        ueberschrift();
    });
}

void kunden::cmdschliessen_Click()
{
    if (Modus == WindowMode::Idle || Modus == WindowMode::Change) {
        if (exitsperre1 == 1)
            return;
        exitsperre1 = 1;
        // The window object lives on until this handler has returned (closing deletes later).
        if (!Fenster::rahmen(this)->close())
            exitsperre1 = 0;
        return;
    }
    Kontrolle = 0;
    Modus = WindowMode::Change;
    funktionenkunden();
    if (datkunden->isEmpty())
        aktivierenkunden(0);
    else
        ladenkunden();
    ueberschrift();
}

void kunden::cmdEMail_Click()
{
    const QString adresse = txtkundenemail->text().trimmed();
    if (adresse.isEmpty()) {
        dialogs().message(text(QStringLiteral("cmdemail"), {}, QStringLiteral("fehler")), MeldungTitel(2),
                          Dialogs::Icon::Critical);
        return;
    }
    systemShell().openMail(adresse);
}

void kunden::cmdinternet_Click()
{
    // Only a web address is handed on: never a local file, a folder or a program.
    const QUrl url = SystemShell::webUrl(txtkundeninternet->text());
    if (!url.isValid()) {
        dialogs().message(text(QStringLiteral("cmdinternet"), {}, QStringLiteral("fehler")), MeldungTitel(2),
                          Dialogs::Icon::Critical);
        return;
    }
    systemShell().open(url);
}

// ---- list ------------------------------------------------------------------------------------

void kunden::cboKunden_Click()
{
    AnzeigeKunden();
}

void kunden::AnzeigeKunden()
{
    WaitCursor sanduhr;
    QStringList filter;
    for (int i = 0; i < KundenTabelle::spalten().size(); ++i)
        filter << grdKunden->filterText(i);
    const KundenTabelle::Listing liste = KundenTabelle::listing(filter, cboKunden->currentIndex(), Sortierung);
    ListenFilter = liste.condition;
    const int spalte = grdKunden->currentIndex().column();
    try {
        datkunden->setRecordSource(liste.sql, liste.binds);
        // A changed address is saved (or kept, when it fails its checks) before the list is read
        // anew; kept, the list stays as it was.
        if (!datkunden->refresh())
            return;
    } catch (const DbError &e) {
        sanduhr.restore();
        fehlerMelden(QStringLiteral("anzeige"), e);
    }
    // Nothing of an address that is no longer listed stays in the fields.
    if (datkunden->isEmpty())
        felderLeeren();
    if (spalte >= 0 && datkunden->currentRow() >= 0)
        grdKunden->setCurrentIndex(grdKunden->model()->index(datkunden->currentRow(), spalte));
    aktivierenkunden(0);
}

void kunden::grdKunden_GotFocus()
{
    Kontrolle = 1;
    exitsperre1 = 0;
    EscapeSperre = 0;
}

void kunden::grdKunden_LostFocus()
{
    Kontrolle = 1;
    grdKunden->filterBearbeitungBeenden();
}

void kunden::grdKunden_DblClick()
{
    if (grdKunden->filterBearbeitung())
        return;
    zurZeile();
}

void kunden::zurZeile()
{
    if (txtkundenkuerzel->isEnabled()) {
        tabKunden->setCurrentIndex(SeiteAdressen);
        txtkundenkuerzel->setFocus(Qt::OtherFocusReason);
    } else if (cmdneu->isEnabled()) {
        cmdneu->setFocus(Qt::OtherFocusReason);
    }
}

void kunden::grdKunden_KeyPress(int &KeyAscii)
{
    if (g().EnterAlsTab != 1 || KeyAscii != 13)
        return;
    KeyAscii = 0;
    grdKunden->filterBearbeitungBeenden();
    zurZeile();
}

void kunden::grdKunden_HeadClick(int ColIndex)
{
    if (ColIndex >= 0 && ColIndex < KundenTabelle::spalten().size())
        Sortierung = KundenTabelle::spalten()[ColIndex].sortierung;
    SortierungSpeichern(SortierungSchluessel, Sortierung);
    AnzeigeKunden();
}

void kunden::grdKunden_FilterChange()
{
    AnzeigeKunden();
}

void kunden::zeileGewaehlt(int zeile)
{
    chooseListRow(*this, *grdKunden, zeile, [this] { return Modus == WindowMode::Change && Fehler == 1; });
}

void kunden::datkunden_Reposition()
{
    if (SpeicherSperre != 1 && !datkunden->isEmpty() && Modus == WindowMode::Change)
        ladenkunden();
}

void kunden::datkunden_Validate(int &Action, int)
{
    if (SpeicherSperre == 1 || Modus != WindowMode::Change || datkunden->isEmpty())
        return;
    // Only an address whose fields were entered is checked: a stored address that fails today's
    // checks can still be passed over, and there is nothing to save.
    if (SpeicherStatus == 0 && SpeicherStatusAdressen == 0)
        return;
    // An address whose load ended early is never saved: its fields hold no address to check.
    if (!LadenVollstaendig)
        return;
    // The leave check of the field that had the focus runs first, as it did before the move.
    Fehler = 0;
    DoEvents();
    if (Fehler == 1) {
        Action = 0;
        return;
    }
    kontrollierenkunden();
    if (Fehler == 1) {
        Action = 0;
        return;
    }
    speichernkunden();
    // A refused save keeps the address, and with it what was typed.
    if (SpeicherFehler == 1)
        Action = 0;
}

// ---- field states and checks ---------------------------------------------------------------

void kunden::aktivierenkunden(int zwang)
{
    const bool ein = zwang == 1 || datkunden->recordCount() > 0;
    QList<QWidget *> felder = adressenFelder() + zuordnungFelder();
    felder << txtkundenanmerkung;
    for (QWidget *w : felder)
        w->setEnabled(ein);
    // New, copy and delete are not offered in this window yet: they need the checks and the
    // numbering of a new address, and the delete its check of the records that name it.
}

void kunden::funktionenkunden()
{
    const bool zeigen = Modus == WindowMode::Idle || Modus == WindowMode::Change;
    for (QPushButton *b : {cmdneu, cmdkopieren, cmdloeschen})
        b->setEnabled(false);
    cmdok->setEnabled(!zeigen);
    cmdschliessen->setText(text(QStringLiteral("Allgemein"), QStringLiteral("funktionen"),
                                zeigen ? QStringLiteral("schliessen") : QStringLiteral("abbrechen")));
    cboKunden->setEnabled(zeigen);
    cmdKunden->setEnabled(zeigen);
    datkunden->setProperty("Enabled", zeigen);
}

void kunden::kontrollierenkunden()
{
    if (!isVisible())
        return;
    txtkundenkuerzel_LostFocus();
    for (int f : {Kundengruppe1, Kundengruppe2, Kundengruppe3, Steuergruppe, Preisliste, Zahlungsziel, Bankverbindung,
                  Mitarbeiter, Tour, Standort, Kostenstelle})
        if (Fehler != 1)
            cbo_LostFocus(f);
    if (Fehler != 1)
        txtKosten_LostFocus();
    if (Fehler != 1)
        txtkundenplz_LostFocus();
    if (Fehler != 1)
        txtkundenname_LostFocus();
    for (int f : {Staat, Land, Bezirk})
        if (Fehler != 1)
            cbo_LostFocus(f);
}

void kunden::pflichtfeldPruefen(QLineEdit *feld)
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    if (feld->text().trimmed().isEmpty())
        Fehler = 1;
    if (Fehler == 0) {
        Kontrolle = 1;
        return;
    }
    tabKunden->setCurrentIndex(SeiteAdressen);
    feldFehler(feld);
    Kontrolle = 0;
    feld->setFocus(Qt::OtherFocusReason);
}

void kunden::txtkundenkuerzel_LostFocus()
{
    pflichtfeldPruefen(txtkundenkuerzel);
}

void kunden::txtkundenname_LostFocus()
{
    pflichtfeldPruefen(txtkundenname);
}

void kunden::txtkundenplz_LostFocus()
{
    pflichtfeldPruefen(txtkundenplz);
}

void kunden::txtKosten_LostFocus()
{
    // An entry the field refused (letters, a value outside its limits) fails as a value outside
    // the limits does; the field shows the value it kept.
    const bool abgelehnt = std::exchange(m_kostenAbgelehnt, false);
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    QString t = txtKosten->text();
    const double kosten = ZahlAusText2(t);
    if (abgelehnt || kosten < 0 || kosten > 999999.99)
        Fehler = 1;
    if (Fehler == 0) {
        Kontrolle = 1;
        return;
    }
    bool abbrechen = true;
    txtKosten_OutOfRange(abbrechen);
}

void kunden::txtKosten_OutOfRange(bool &)
{
    Fehler = 1;
    tabKunden->setCurrentIndex(SeiteAdressen);
    feldFehler(txtKosten);
    txtKosten->setFocus(Qt::OtherFocusReason);
}

void kunden::RolleVorbelegen()
{
    for (const QCheckBox *c : {chkkundenkunde, chkkundenlieferant, chkkundeninteressent, chkEigentuemer, chkMitarbeiter,
                               chkFahrer, chkFirma})
        if (c->isChecked())
            return;
    chkkundeninteressent->setChecked(true);
}

void kunden::chkRolle_Click()
{
    RolleVorbelegen();
}

void kunden::chkMitarbeiter_Click()
{
    RolleVorbelegen();
    kostenAnzeigen();
}

void kunden::kostenAnzeigen()
{
    m_Mitarbeiter = chkMitarbeiter->isChecked() ? 1 : 0;
    panKosten->setVisible(m_Mitarbeiter == 1);
    txtKosten->setVisible(m_Mitarbeiter == 1);
}

// ---- entering fields and the Enter key ---------------------------------------------------------

void kunden::EingabeBeginnen()
{
    SpeicherStatus = 1;
    exitsperre1 = 0;
    EscapeSperre = 0;
    Kontrolle = 1;
}

void kunden::eingabeAdresse()
{
    SpeicherStatusAdressen = 1;
    exitsperre1 = 0;
    EscapeSperre = 0;
    Kontrolle = 1;
}

void kunden::feldAnmelden(QWidget *feld, bool adresse, std::function<void()> pruefung)
{
    if (adresse)
        onGotFocus(feld, [this] { eingabeAdresse(); });
    else
        onGotFocus(feld, [this] { EingabeBeginnen(); });
    if (pruefung)
        onLostFocus(feld, std::move(pruefung));
    else
        onLostFocus(feld, [this] { Kontrolle = 1; });
}

QWidget *kunden::naechstes(QWidget *von) const
{
    auto okOderListe = [this]() -> QWidget * { return cmdok->isEnabled() ? static_cast<QWidget *>(cmdok) : grdKunden; };
    if (von == chkFirma) {
        for (QRadioButton *o : {optkundenmaennlich, optkundenweiblich, optkundenjur})
            if (o->isChecked())
                return o;
        return nullptr;
    }
    if (von == txtkundeninternet)
        return txtKosten->isVisible() ? txtKosten : okOderListe();
    if (von == txtKosten || von == cboLLFilter[7])
        return okOderListe();
    return m_enterKette.value(von);
}

void kunden::cbo_KeyPress(int feld, int &KeyAscii)
{
    if (KeyAscii == 13 && g().EnterAlsTab == 1) {
        KeyAscii = 0;
        if (QWidget *n = naechstes(cbo[feld]))
            n->setFocus(Qt::TabFocusReason);
    } else if (KeyAscii == 8) {
        cbo[feld]->deleteSelectedText();
    }
}

bool kunden::eventFilter(QObject *watched, QEvent *event)
{
    if (WindowBase::eventFilter(watched, event))
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    int taste = 13;
    if (w == grdKunden || grdKunden->isAncestorOf(w)) {
        grdKunden_KeyPress(taste);
    } else if (QWidget *feld = m_tasten.value(watched)) {
        if (auto *c = qobject_cast<LookupCombo *>(feld)) {
            // Enter in an open list chooses its row.
            if (c->isDroppedDown())
                return false;
            cbo_KeyPress(int(std::find(cbo.begin(), cbo.end(), c) - cbo.begin()), taste);
        } else if (g().EnterAlsTab == 1) {
            taste = 0;
            if (QWidget *n = naechstes(feld))
                n->setFocus(Qt::TabFocusReason);
        }
    } else {
        return false;
    }
    if (taste == 0)
        return true;
    // Without Enter as Tab the OK button is the window's default button.
    if (g().EnterAlsTab != 1 && cmdok->isEnabled()) {
        if (auto *e = qobject_cast<EntryField *>(w))
            e->commit();
        cmdok->click();
        return true;
    }
    return false;
}

QList<QWidget *> kunden::adressenFelder() const
{
    return {txtkundenkuerzel,
            chkkundenaktiv,
            chkkundenkunde,
            chkkundenlieferant,
            chkkundeninteressent,
            chkEigentuemer,
            chkMitarbeiter,
            chkFahrer,
            chkFirma,
            optkundenmaennlich,
            optkundenweiblich,
            optkundenjur,
            cbokundenanrede,
            cbokundentitel,
            txtkundenvorname,
            txtkundenname,
            txtkundennamezusatz,
            txtkundenstrasse,
            txtkundenplz,
            txtkundenort,
            cbo[Staat],
            cbo[Land],
            cbo[Bezirk],
            cbokundenbriefanrede,
            cbokundenbranche,
            txtkundenkontaktperson,
            txtkundengeschaeftszeit,
            txtbank,
            txtBLZ,
            txtkontonummer,
            txtBIC,
            txtIBAN,
            txtBetriebNr,
            txtkundenuid,
            txtkundentelefon,
            txtkundentelefax,
            txtkundenmobil,
            txtkundenemail,
            txtkundeninternet,
            txtKosten};
}

QList<QWidget *> kunden::zuordnungFelder() const
{
    QList<QWidget *> r;
    for (int f : {Kundengruppe1, Kundengruppe2, Kundengruppe3, Steuergruppe, Preisliste, Zahlungsziel, Standort,
                  Mitarbeiter, Tour, Bankverbindung, Kostenstelle})
        r << cbo[f];
    for (QComboBox *c : cboLLFilter)
        r << c;
    return r;
}

QList<QWidget *> kunden::tabReihenfolge() const
{
    QList<QWidget *> r{cboKunden, cmdKunden, grdKunden};
    for (int i = 0; i < KundenTabelle::spalten().size(); ++i)
        r << grdKunden->filterZelle(i);
    r << tabKunden;
    for (QWidget *w : adressenFelder()) {
        r << w;
        // The buttons beside their fields.
        if (w == txtkundenemail)
            r << cmdEMail;
        else if (w == txtkundeninternet)
            r << cmdinternet;
    }
    r << txtschluesselcode << zuordnungFelder();
    r << txtkundenanmerkung << cmdneu << cmdkopieren << cmdloeschen << cmdok << cmdschliessen;
    return r;
}

bool kunden::focusNextPrevChild(bool next)
{
    return TabOrder::move(this, tabKunden, TabOrder::stops(tabReihenfolge(), tabKunden), next) ||
           WindowBase::focusNextPrevChild(next);
}

// ---- look-up fields ----------------------------------------------------------------------------

void kunden::cbo_GotFocus(int feld)
{
    qint64 key = 0;
    if (feld == Staat || feld == Land || feld == Bezirk) {
        eingabeAdresse();
        // The list around the row as last loaded or saved, not one chosen since.
        if (Adressanzahl >= 1) {
            const Adresssatz &a = Adresssaetze[1];
            key = feld == Staat ? a.Staat : feld == Land ? a.Land : a.Bezirk;
        }
    } else {
        EingabeBeginnen();
        key = schluessel(cbo[feld]);
    }
    sicher(QStringLiteral("laden"), [&] { familie(feld).liste(*dat[feld], familie(feld).oeffnenBedingung, {key}); });
}

void kunden::cbo_Change(int feld)
{
    sicher(QStringLiteral("laden"), [&] { familie(feld).Suchen(bindung(feld)); });
}

void kunden::cbo_RowChosen(int feld)
{
    sicher(QStringLiteral("laden"), [&] { familie(feld).Uebernehmen(bindung(feld)); });
}

void kunden::cbo_LostFocus(int feld)
{
    sicher(QStringLiteral("laden"), [&] { familie(feld).Pruefen(bindung(feld)); });
}

bool kunden::textanzeige(int feld, qint32 key)
{
    return familie(feld).anzeigen(key, *dat[feld], *cbo[feld]) == 1;
}

// ---- load and save -------------------------------------------------------------------------------

void kunden::felderLeeren()
{
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (!grdKunden->isAncestorOf(e) && !qobject_cast<QComboBox *>(e->parentWidget()))
            e->clear();
    for (QComboBox *c : {cbokundenanrede, cbokundentitel, cbokundenbriefanrede, cbokundenbranche})
        c->setEditText(QString());
    for (LookupCombo *c : cbo) {
        c->setText(QString());
        c->setTag(QString());
    }
    for (QComboBox *c : cboLLFilter)
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    for (QCheckBox *c : {chkkundenaktiv, chkkundenkunde, chkkundenlieferant, chkkundeninteressent, chkEigentuemer,
                         chkMitarbeiter, chkFahrer, chkFirma})
        c->setChecked(false);
    optkundengeschlecht->setExclusive(false);
    for (QAbstractButton *o : optkundengeschlecht->buttons())
        o->setChecked(false);
    optkundengeschlecht->setExclusive(true);
    txtKosten->setValue(std::nullopt);
    m_kostenAbgelehnt = false;
    txtkundenanmerkung->clear();
    Adresssaetze = {Adresssatz()};
    Adressanzahl = 0;
    AdresseAktuell = 1;
    kostenAnzeigen();
}

void kunden::ladenkunden()
{
    // Every field is emptied first, so that a value the address does not have never shows what
    // the address before held; a load that ends early blocks the next save.
    LadenVollstaendig = false;
    felderLeeren();
    Steps s(Steps::Then::End, [this](const StepError &e) { fehlerMelden(QStringLiteral("laden"), e); });
    auto wert = [this](const QString &feld) { return datkunden->field(feld); };
    for (int f = Kundengruppe1; f < NachschlagAnzahl; ++f)
        s([&] {
            const qint64 ref = notNull<qint64>(wert(m_felder[f].spalte));
            familie(f).liste(*dat[f], familie(f).ladenBedingung, {ref});
        });
    s([&] { SpeicherStatusBenutzer = 0; });
    s([&] { txtkundenkuerzel->setText(notNull<QString>(wert(QStringLiteral("kürzel"))).trimmed()); });
    const QList<QPair<QCheckBox *, const char *>> flaggen{
        {chkkundenaktiv, "Aktiv"},
        {chkkundenkunde, "Zuordnungkunde"},
        {chkkundenlieferant, "ZuordnungLieferant"},
        {chkFahrer, "ZuordnungFahrer"},
        {chkFirma, "ZuordnungFirma"},
        {chkkundeninteressent, "Zuordnunginteressent"},
        {chkEigentuemer, "zuordnungeigentuemer"},
        {chkMitarbeiter, "ZuordnungMitarbeiter"},
    };
    for (const auto &[box, spalte] : flaggen)
        s([&] {
            const int v = notNull<int>(wert(QString::fromUtf8(spalte)));
            if (v != 0 && v != 1)
                throw NumberedError(380, QStringLiteral("Unzulässiger Eigenschaftswert"));
            if (box->isChecked() == (v == 1))
                return;
            // A box whose value changes reacts as to a click.
            box->setChecked(v == 1);
            if (box == chkMitarbeiter)
                chkMitarbeiter_Click();
            else if (box != chkkundenaktiv)
                chkRolle_Click();
        });
    for (int f = Kundengruppe1; f < NachschlagAnzahl; ++f)
        s([&] { textanzeige(f, qint32(notNull<qint64>(wert(m_felder[f].spalte)))); });
    for (int k = 0; k < 8; ++k)
        s([&] {
            const QString name = notNull<QString>(wert(QString::fromUtf8(Formulare[k].spalte)));
            const int i = cboLLFilter[k]->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (!name.isEmpty() && i >= 0)
                cboLLFilter[k]->setCurrentIndex(i);
        });
    s([&] { txtKosten->setValue(notNull<Currency>(wert(QStringLiteral("kosten")))); });
    s([&] { txtkundenanmerkung->setPlainText(notNull<QString>(wert(QStringLiteral("Anmerkung")))); });
    s([&] { txtschluesselcode->setText(notNull<QString>(wert(QStringLiteral("Schlüsselcode")))); });
    s([&] {
        Adressanzahl = 0;
        AdresseAktuell = 1;
    });
    for (int f : {Staat, Land, Bezirk})
        s([&] {
            dat[f]->setRecordSource(
                QStringLiteral("select * from %1 where aktiv = 1 order by nummer").arg(quoted(familie(f).tabelle)));
        });
    s([&] {
        const QVector<Adresssatz> zeilen =
            KundenTabelle::adressen(datkunden->database(), notNull<qint64>(wert(QStringLiteral("Lnummer"))));
        Adresssaetze = {Adresssatz()};
        Adresssaetze += zeilen;
        Adressanzahl = int(zeilen.size());
    });
    s([&] { anzeigekundenadressen(); });
    if (!s.ended())
        ladenBeendet();
}

// The text members of an address row and the fields that show them, in the order they are shown.
static QList<QPair<QString Adresssatz::*, QWidget *>> textfelder(const kunden &k, bool vorRegion)
{
    using A = Adresssatz;
    if (vorRegion)
        return {{&A::Anrede, k.cbokundenanrede},
                {&A::Titel, k.cbokundentitel},
                {&A::Vorname, k.txtkundenvorname},
                {&A::Name, k.txtkundenname},
                {&A::Namezusatz, k.txtkundennamezusatz},
                {&A::Strasse, k.txtkundenstrasse},
                {&A::Plz, k.txtkundenplz},
                {&A::Ort, k.txtkundenort}};
    return {{&A::Briefanrede, k.cbokundenbriefanrede},
            {&A::Branche, k.cbokundenbranche},
            {&A::Kontaktperson, k.txtkundenkontaktperson},
            {&A::Geschaeftszeit, k.txtkundengeschaeftszeit},
            {&A::Bank, k.txtbank},
            {&A::BLZ, k.txtBLZ},
            {&A::Kontonummer, k.txtkontonummer},
            {&A::IBAN, k.txtIBAN},
            {&A::BIC, k.txtBIC},
            {&A::BetriebNr, k.txtBetriebNr},
            {&A::UID, k.txtkundenuid},
            {&A::Telefon, k.txtkundentelefon},
            {&A::Telefax, k.txtkundentelefax},
            {&A::Mobil, k.txtkundenmobil},
            {&A::EMail, k.txtkundenemail},
            {&A::Internet, k.txtkundeninternet}};
}

void kunden::anzeigekundenadressen()
{
    if (Adressanzahl >= 1) {
        const Adresssatz &a = Adresssaetze[1];
        const qint32 region[] = {a.Staat, a.Land, a.Bezirk};
        for (int f : {Staat, Land, Bezirk})
            familie(f).liste(*dat[f], familie(f).ladenBedingung, {region[f]});
        if (a.Geschlecht == 1)
            optkundenmaennlich->setChecked(true);
        else if (a.Geschlecht == 2)
            optkundenweiblich->setChecked(true);
        else if (a.Geschlecht == 3)
            optkundenjur->setChecked(true);
        for (const auto &[m, feld] : textfelder(*this, true))
            setFeldText(feld, (a.*m).trimmed());
        for (int f : {Staat, Land, Bezirk})
            textanzeige(f, region[f]);
        for (const auto &[m, feld] : textfelder(*this, false))
            setFeldText(feld, (a.*m).trimmed());
    }
    AdresseAktuell = 1;
}

void kunden::speichernkundenadressen()
{
    if (SpeicherStatusAdressen != 1)
        return;
    Adresssatz &a = Adresssaetze[AdresseAktuell];
    if (optkundenmaennlich->isChecked())
        a.Geschlecht = 1;
    else if (optkundenweiblich->isChecked())
        a.Geschlecht = 2;
    else if (optkundenjur->isChecked())
        a.Geschlecht = 3;
    for (bool vorRegion : {true, false})
        for (const auto &[m, feld] : textfelder(*this, vorRegion))
            a.*m = Adresssatz::fest(feldText(feld).trimmed(), breite(m));
    a.Staat = qint32(schluessel(cbo[Staat]));
    a.Land = qint32(schluessel(cbo[Land]));
    a.Bezirk = qint32(schluessel(cbo[Bezirk]));
    SpeicherStatusAdressen = 0;
}

QList<QPair<QString, QVariant>> kunden::kundenFelder() const
{
    auto flag = [](const QCheckBox *c) { return QVariant(c->isChecked() ? 1 : 0); };
    QList<QPair<QString, QVariant>> f{
        {QStringLiteral("status"), 0},
        {QStringLiteral("Aktiv"), flag(chkkundenaktiv)},
        {QStringLiteral("kürzel"), txtkundenkuerzel->text().trimmed()},
        {QStringLiteral("Zuordnungkunde"), flag(chkkundenkunde)},
        {QStringLiteral("ZuordnungLieferant"), flag(chkkundenlieferant)},
        {QStringLiteral("ZuordnungMitarbeiter"), flag(chkMitarbeiter)},
        {QStringLiteral("zuordnungeigentuemer"), flag(chkEigentuemer)},
        {QStringLiteral("Zuordnunginteressent"), flag(chkkundeninteressent)},
        {QStringLiteral("ZuordnungFahrer"), flag(chkFahrer)},
        {QStringLiteral("ZuordnungFirma"), flag(chkFirma)},
    };
    for (int n = Kundengruppe1; n < NachschlagAnzahl; ++n)
        f << qMakePair(m_felder[n].spalte, QVariant(schluessel(cbo[n])));
    for (int k = 0; k < 8; ++k)
        f << qMakePair(QString::fromUtf8(Formulare[k].spalte), QVariant(cboLLFilter[k]->currentText()));
    f << qMakePair(QStringLiteral("Anmerkung"), QVariant(txtkundenanmerkung->toPlainText()));
    const std::optional<Currency> kosten = txtKosten->value();
    f << qMakePair(QStringLiteral("kosten"), kosten ? QVariant::fromValue(*kosten) : QVariant());
    f << qMakePair(QStringLiteral("Schlüsselcode"), QVariant(txtschluesselcode->text().trimmed()));
    return f;
}

void kunden::speichernkunden()
{
    if (m_NurLesenRecht == -1 || !isVisible() || (SpeicherStatus == 0 && SpeicherStatusAdressen == 0))
        return;
    SpeicherFehler = 0;
    KundenTabelle::Speichern art;
    switch (Modus) {
    case WindowMode::Change:
        art = KundenTabelle::Speichern::Aendern;
        break;
    case WindowMode::New:
        art = KundenTabelle::Speichern::Neu;
        break;
    case WindowMode::Copy:
        art = KundenTabelle::Speichern::Kopie;
        break;
    default:
        return;
    }
    // An address whose load ended early is never written back with what the fields still hold.
    if (Modus == WindowMode::Change && !LadenVollstaendig)
        return;
    // An address stored without address rows gets the page's fields as its first row.
    if (Adressanzahl == 0) {
        Adresssaetze = {Adresssatz(), Adresssatz()};
        Adressanzahl = 1;
        AdresseAktuell = 1;
        SpeicherStatusAdressen = 1;
    }
    try {
        speichernkundenadressen();
        SpeicherSperre = 1;
        KundenTabelle::speichern(*datkunden, art, kundenFelder(), chkkundenaktiv->isChecked() ? 1 : 0,
                                 Adresssaetze.mid(1, Adressanzahl));
        SpeicherSperre = 0;
        SpeicherStatus = 0;
    } catch (const DbError &e) {
        SpeicherSperre = 0;
        SpeicherFehler = 1;
        // Nothing of the address was stored: the next save writes all of it again, also when
        // the address rows were already taken from the page.
        SpeicherStatus = 1;
        if (e.kind == DbError::Kind::DuplicateKey) {
            dialogs().message(
                text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden1")) +
                    QStringLiteral("\n\n") +
                    text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden2")),
                MeldungTitel(2), Dialogs::Icon::Critical);
            tabKunden->setCurrentIndex(SeiteAdressen);
            txtkundenkuerzel->setFocus(Qt::OtherFocusReason);
        } else {
            fehlerMelden(QStringLiteral("speichern"), e);
        }
    }
}

void kundenFensterRegistrieren()
{
    WindowFactory::registerWindow(WindowName::Addresses,
                                  [](QWidget *parent) -> QWidget * { return new kunden(parent); });
}
