#include "kunden.h"
#include "ui_kunden.h"

#include "addresstable.h"
#include "cataloguetable.h"

#include "plant/kennwort.h"
#include "plant/useraccounts.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/sqlidentifier.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/windowfront.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/rights.h"
#include "platform/systemshell.h"
#include "ui/accesskeys.h"
#include "ui/fieldlimit.h"
#include "ui/filtergrid.h"
#include "ui/formsupport.h"
#include "ui/formularuebersetzen.h"
#include "ui/listrow.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/progressdisplay.h"
#include "ui/reportauswahl.h"
#include "ui/taborder.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

const QString SortKey = QStringLiteral("grdKunden");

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

qint64 schluessel(const LookupCombo *c)
{
    return qint64(Val(c->tag()));
}

// The groups of rights boxes: page of tabBenutzerrechte, column on it, codes, caption; the read
// and write panels of the evaluation group reach only the codes that offer those boxes.
struct RightGroup
{
    int seite;
    int spalte;
    int von;
    int bis;
    int lastRead;
    const char *caption;
};
constexpr RightGroup RightGroups[6] = {
    {0, 0, 0, 4, 4, " Verkauf"},   {0, 0, 5, 7, 7, "Zukauf"},     {0, 1, 8, 22, 22, " Intern"},
    {1, 0, 31, 45, 45, " Intern"}, {1, 1, 46, 60, 60, " Intern"}, {2, 0, 23, 29, 24, " Intern"},
};
constexpr int R = Rights::Codes;

// The boxes the user cannot tick: read and write of the evaluation-only codes, all of code 30.
bool angeboten(int index)
{
    const int code = index % R;
    if (code == 30)
        return false;
    return !(code >= 25 && code <= 29 && index < 2 * R);
}

// The free-text choice fields: the column of the address rows they offer, and their limit.
struct ChoiceField
{
    const char *spalte;
    int laenge;
};

} // namespace

kunden::kunden(QWidget *parent) : WindowBase(WindowName::Addresses, parent)
{
    setupUi(this);
    setObjectName(WindowName::Addresses);
    setWindowTitle(QStringLiteral("Kunden"));

    rechteAufbauen();
    cboLLFilter = {cboLLFilter_0, cboLLFilter_1, cboLLFilter_2, cboLLFilter_3,
                   cboLLFilter_4, cboLLFilter_5, cboLLFilter_6, cboLLFilter_7};

    datkunden = new DataControl(QStringLiteral("datkunden"), this);
    datkunden->setChunked(true);
    // A keystroke in a filter cell shows the first addresses at once; the rest are counted as
    // the list is scrolled to their end or a command needs them all.
    datkunden->setCountOnDemand(true);
    m_zeile = new DataControl(QStringLiteral("datkundenzeile"), this);
    QList<Column> spalten;
    for (const AddressTable::Spalte &s : AddressTable::spalten())
        spalten << Column{s.caption, s.feld};
    grdKunden->bindControl(datkunden, spalten);
    const int breiten[] = {70, 200, 55, 130, 160, 110, 110, 110, 100, 100, 100, 100, 150, 150, 110};
    for (int i = 0; i < spalten.size(); ++i)
        grdKunden->setColumnWidth(i, breiten[i]);

    setUpLookups();
    optkundengeschlecht = new QButtonGroup(this);
    optkundengeschlecht->setObjectName(QStringLiteral("gruppeGeschlecht"));
    for (QRadioButton *o : {optkundenmaennlich, optkundenweiblich, optkundenjur})
        optkundengeschlecht->addButton(o);
    for (QWidget *f : {static_cast<QWidget *>(txtkundenkuerzel), static_cast<QWidget *>(txtkundenname),
                       static_cast<QWidget *>(txtkundenplz)})
        requiredFieldColour(f);
    txtKosten->setFormat(QStringLiteral("###,##0.00"));
    txtKosten->setRange(Currency::fromInt(0), Currency::parse(QStringLiteral("999999.99")));
    // The field keeps its value when it refuses an entry; the leave check reports it.
    connect(txtKosten, &EntryField::invalidEntry, this, [this] { m_kostenAbgelehnt = true; });
    txtkundenanmerkung->setTabChangesFocus(true);
    tabKunden->setTabEnabled(SeiteBenutzer, false);

    declareFields();

    // Commands and the list.
    connect(cmdok, &QPushButton::clicked, this, &kunden::cmdok_Click);
    connect(cmdschliessen, &QPushButton::clicked, this, &kunden::cmdschliessen_Click);
    onMousePress(cmdschliessen, [this] { defuseCancel(); });
    connect(cmdEMail, &QPushButton::clicked, this, &kunden::cmdEMail_Click);
    connect(cmdinternet, &QPushButton::clicked, this, &kunden::cmdinternet_Click);
    connect(cboKunden, &QComboBox::currentIndexChanged, this, &kunden::cboKunden_Click);
    connect(grdKunden, &FilterGrid::filterChange, this, &kunden::grdKunden_FilterChange);
    connect(grdKunden, &FilterGrid::headClick, this, &kunden::grdKunden_HeadClick);
    connect(grdKunden, &FilterGrid::rowActivate, this, &kunden::grdKunden_DblClick);
    connect(grdKunden, &FilterGrid::rowPicked, this, &kunden::zeileGewaehlt);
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
        grdKunden->filterCell(i)->installEventFilter(this);

    // The role boxes answer a click; code that sets them calls the same reaction.
    for (QCheckBox *c : {chkkundenkunde, chkkundenlieferant, chkkundeninteressent, chkEigentuemer, chkFahrer, chkFirma})
        connect(c, &QCheckBox::clicked, this, &kunden::chkRolle_Click);
    connect(chkMitarbeiter, &QCheckBox::clicked, this, &kunden::chkMitarbeiter_Click);
    connect(cmdneu, &QPushButton::clicked, this, &kunden::cmdneu_Click);
    connect(cmdkopieren, &QPushButton::clicked, this, &kunden::cmdkopieren_Click);
    connect(cmdloeschen, &QPushButton::clicked, this, &kunden::cmdloeschen_Click);
    // The account's boxes react to a value set by the program as to a click.
    connect(chkAdministrator, &QCheckBox::toggled, this, &kunden::chkAdministrator_Click);
    connect(cmdBenutzerLoeschen, &QPushButton::clicked, this, &kunden::cmdBenutzerLoeschen_Click);

    connectFields();
    setUpEnterKeys();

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

void kunden::setUpLookups()
{
    // The look-up fields: list, columns, the column that holds the key, and the page.
    const struct
    {
        LookupCombo *combo;
        const char *liste;
        const char *tabelle; // null: the employees
        const char *spalte;
        int seite;
    } nachschlag[NachschlagAnzahl] = {
        {cbokundenstaat, "datkundenstaat", "Staaten", "Staat", SeiteAdressen},
        {cbokundenland, "datkundenland", "Länder", "Land", SeiteAdressen},
        {cbokundenbezirk, "datkundenbezirk", "Bezirke", "Bezirk", SeiteAdressen},
        {cbokundenkundengruppe1, "datkundenkundengruppe1", "Kundengruppen", "Gruppe1", SeiteZuordnung},
        {cbokundenkundengruppe2, "datkundenkundengruppe2", "Kundengruppen", "Gruppe2", SeiteZuordnung},
        {cbokundenkundengruppe3, "datkundenkundengruppe3", "Kundengruppen", "Gruppe3", SeiteZuordnung},
        {cbokundensteuergruppe, "datkundensteuergruppe", "Steuergruppen", "steuergruppe", SeiteZuordnung},
        {cbokundenpreisliste, "datkundenpreisliste", "Preislisten", "preisliste", SeiteZuordnung},
        {cbokundenzahlungsziel, "datkundenzahlungsziel", "Zahlungsziele", "zahlungsziel", SeiteZuordnung},
        {cbokundenbankverbindung, "datkundenbankverbindung", "Bankverbindungen", "Bankverbindung", SeiteZuordnung},
        {cbokundenmitarbeiter, "datkundenmitarbeiter", nullptr, "Mitarbeiter", SeiteZuordnung},
        {cbokundentour, "datkundentour", "Touren", "Tour", SeiteZuordnung},
        {cbokundenstandort, "datkundenstandort", "Standorte", "Standort", SeiteZuordnung},
        {cbokundenkostenstelle, "datkundenkostenstelle", "Kostenstellen", "kostenstelle", SeiteZuordnung},
    };
    // The look-ups of one catalogue share the lists they read: the three customer groups of an
    // address, or the addresses shown in turn, read a list of the same keys once while nothing in
    // the plant changed.
    QHash<QString, std::shared_ptr<ListShare>> listen;
    for (int f = 0; f < NachschlagAnzahl; ++f) {
        const auto &n = nachschlag[f];
        cbo[f] = n.combo;
        dat[f] = new DataControl(QString::fromUtf8(n.liste), this);
        cbo[f]->setDataControl(dat[f]);
        if (n.tabelle) {
            std::shared_ptr<ListShare> &liste = listen[QString::fromUtf8(n.tabelle)];
            if (!liste)
                liste = std::make_shared<ListShare>();
            dat[f]->setShare(liste);
        }
        const LookupFamily &fam =
            n.tabelle ? Families::KundenKatalog(QString::fromUtf8(n.tabelle)) : Families::KundenMitarbeiter();
        cbo[f]->setColumns({fam.numberColumnName, fam.nameColumnName});
        // Until a first letter chooses the column, typing matches the name without narrowing.
        cbo[f]->setListField(QStringLiteral("Bezeichnung"));
        m_felder[f] = Feld{&fam, QString::fromUtf8(n.spalte), n.seite, n.spalte};
    }
}

void kunden::connectFields()
{
    // Entering a field marks what the save writes (the address, or its address rows); leaving it
    // runs its check. The look-up fields have handlers of their own.
    const QHash<QWidget *, std::function<void()>> pruefungen{
        {txtkundenkuerzel, [this] { txtkundenkuerzel_LostFocus(); }},
        {txtkundenname, [this] { txtkundenname_LostFocus(); }},
        {txtkundenplz, [this] { txtkundenplz_LostFocus(); }},
        {txtKosten, [this] { txtKosten_LostFocus(); }},
    };
    for (QWidget *w : addressFields()) {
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
    for (QWidget *w :
         std::initializer_list<QWidget *>{txtbenutzername, txtKennwort1, txtKennwort2, txtschluesselcode}) {
        onGotFocus(w, [this] { accountEntry(); });
        onLostFocus(w, [this] { Kontrolle = 1; });
    }
    onGotFocus(chkAdministrator, [this] { accountEntry(); });
    for (QCheckBox *c : chkRecht)
        onGotFocus(c, [this] { accountEntry(); });
    for (QComboBox *c : {cbokundenanrede, cbokundentitel, cbokundenbriefanrede, cbokundenbranche}) {
        onGotFocus(c, [this, c] { auswahl_GotFocus(c); });
        connect(c, &QComboBox::editTextChanged, this, [this, c] { auswahl_Change(c); });
    }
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
            int taste = legacyKeyCode(key);
            if (taste == 8 && m == Qt::NoModifier)
                cbo_KeyPress(f, taste);
        });
        m_tasten.insert(cbo[f]->lineEdit(), cbo[f]);
        cbo[f]->lineEdit()->installEventFilter(this);
    }
}

void kunden::setUpEnterKeys()
{
    // Where Enter moves while it is to act as Tab: on along the page's order, but from the number
    // past the activity box and from every gender option to the salutation; the rows decided when
    // the key is pressed are in `naechstes`.
    for (const QList<QWidget *> &seite : {addressFields(), zuordnungFelder()})
        for (int i = 0; i + 1 < seite.size(); ++i) {
            QWidget *von = seite[i];
            if (von == chkFirma || von == txtkundeninternet)
                continue;
            QWidget *nach = von == txtkundenkuerzel ? chkkundenkunde : seite[i + 1];
            if (qobject_cast<QRadioButton *>(von))
                nach = cbokundenanrede;
            m_enterLinks.insert(von, nach);
        }
    for (QWidget *w : tabReihenfolge()) {
        if (qobject_cast<LookupCombo *>(w) || w == txtkundenanmerkung || qobject_cast<QPushButton *>(w) ||
            w == grdKunden || w == tabKunden || w == cboKunden || w == tabBenutzerrechte->tabBar())
            continue;
        // An editable choice field has the focus itself and hands its keys to its text without
        // the event filters of the text seeing them: both are watched.
        m_tasten.insert(w, w);
        w->installEventFilter(this);
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable()) {
            m_tasten.insert(c->lineEdit(), w);
            c->lineEdit()->installEventFilter(this);
        }
    }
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
    b.page = m_felder[feld].seite;
    return b;
}

void kunden::sicher(const QString &aktion, const std::function<void()> &f)
{
    try {
        f();
    } catch (const DbError &e) {
        reportError(aktion, e);
    } catch (const FormError &e) {
        reportError(aktion, StepError{0, QString::fromStdString(e.what())});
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
        WindowFront::afterActivation(this, [this] { Form_Activate(); });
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
    const ReportFolders ordner;
    for (int k = 0; k < 8; ++k) {
        int nummer = k + 1;
        ReportAuswahlFuellen(this, QString::fromUtf8(Formulare[k].vorlagen), {}, nummer, true, true, ordner);
    }
    sicher(QStringLiteral("laden"), [this] {
        DbError fehler;
        const QSqlDatabase db = PlantDb::plantDatabase(&fehler);
        if (fehler)
            throw fehler;
        datkunden->setDatabase(db);
        m_zeile->setDatabase(db);
        for (DataControl *d : dat)
            d->setDatabase(db);
    });
    Sortierung = QStringLiteral("Kürzel");
    Sortierung = AddressTable::sortierung(SortierungLaden(SortKey, Sortierung));
    {
        const QSignalBlocker still(cboKunden);
        cboKunden->clear();
        for (int i = 1; i <= 24; ++i)
            cboKunden->addItem(text(QStringLiteral("Filtereintrag%1").arg(i)));
        cboKunden->setCurrentIndex(0);
    }
    cboKunden_Click();
    showCosts();
    funktionenkunden();
}

void kunden::Form_Activate()
{
    if (QWidget *r = Windows::frameOf(this); r->isMinimized() || r->isMaximized())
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
        // What was typed into the shown address is checked and saved first, as leaving it does.
        if (!datkunden->moveFirst() || !isVisible())
            return;
        QList<qint64> schluessel;
        for (int r = 0; r < datkunden->recordCount() - 1; ++r)
            schluessel << datkunden->value(r, QStringLiteral("Lnummer")).toLongLong();
        AddressTable::RewriteResult ergebnis;
        {
            // Every address is stored whole before the next one starts, so the run may stop between two.
            ProgressDisplay fortschritt(QStringLiteral("Adressen speichern"), true);
            ergebnis = AddressTable::rewrite(datkunden->database(), schluessel, rewriteRules(), &fortschritt);
        }
        // The list shows what was written, and the address the run stopped at, if it stopped.
        datkunden->refresh();
        if (ergebnis.done < schluessel.size()) {
            const qint64 key = schluessel[ergebnis.done];
            if (datkunden->value(ergebnis.done, QStringLiteral("Lnummer")).toLongLong() == key)
                datkunden->moveTo(ergebnis.done);
            else
                datkunden->findFirst(QStringLiteral("Lnummer"), key);
        }
        if (ergebnis.error)
            speichernFehler(ergebnis.error);
    } catch (const DbError &) {
        // The run ends; every address saved so far is stored whole.
    } catch (const std::exception &) {
    }
}

void kunden::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 27 || EscapeSperre != 0 || g().IstWin9x != 0)
        return;
    EscapeSperre = 1;
    KeyAscii = 0;
    // A new or copied address that was typed into is dropped only when the user says so.
    if ((Modus == WindowMode::New || Modus == WindowMode::Copy) && typedState() != m_newRecordState) {
        const Dialogs::Answer antwort =
            dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("abbrechen"), QStringLiteral("frage")),
                              MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNoCancel);
        if (antwort == Dialogs::Answer::Cancel) {
            EscapeSperre = 0;
            return;
        }
        if (antwort == Dialogs::Answer::Yes) {
            EscapeSperre = 0;
            cmdok_Click();
            return;
        }
    }
    Fehler = 0;
    // A changed stored address goes only as the user says: closing asks.
    if (changedSinceLoad()) {
        Kontrolle = 0;
        cmdschliessen->setFocus(Qt::OtherFocusReason);
        DoEvents();
        const QPointer<kunden> selbst(this);
        cmdschliessen_Click();
        if (selbst)
            EscapeSperre = 0;
        return;
    }
    // Escape cancels: what was typed into the address on show, or into a new one, is neither
    // checked nor saved, and the stored address stays as it was; the address the list shows
    // after a dropped entry is not saved when the window closes.
    Kontrolle = 0;
    const bool eingabe = Modus == WindowMode::New || Modus == WindowMode::Copy;
    const bool verworfen = Modus == WindowMode::Change &&
                           (SpeicherStatus != 0 || SpeicherStatusAdressen != 0 || SpeicherStatusBenutzer != 0);
    SpeicherStatus = 0;
    SpeicherStatusAdressen = 0;
    SpeicherStatusBenutzer = 0;
    cmdschliessen->setFocus(Qt::OtherFocusReason);
    DoEvents();
    const QPointer<kunden> selbst(this);
    cmdschliessen_Click();
    // A window that stays shows the address as stored, not what Escape dropped.
    if (selbst && verworfen && Windows::frameOf(this)->isVisible() && !datkunden->isEmpty())
        ladenkunden();
    // A dropped entry leaves the window on its list, where the next Escape closes it.
    if (selbst && eingabe)
        EscapeSperre = 0;
}

void kunden::closeEvent(QCloseEvent *event)
{
    // A changed address is stored only when the user says so; it is checked and saved before the
    // window goes, and one that fails keeps it open.
    switch (askAboutChange()) {
    case PendingChange::Keep:
        exitsperre1 = 0;
        event->ignore();
        return;
    case PendingChange::None:
        // A stored address that shows what its load showed is not written again.
        if (Modus != WindowMode::Change)
            break;
        [[fallthrough]];
    case PendingChange::Drop:
        SpeicherStatus = 0;
        SpeicherStatusAdressen = 0;
        SpeicherStatusBenutzer = 0;
        break;
    case PendingChange::Store:
        break;
    }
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
    const bool aendern = Modus == WindowMode::Change && !datkunden->isEmpty();
    if (!aendern && Modus != WindowMode::New && Modus != WindowMode::Copy)
        return;
    // A click whose press failed the leave check of the field it came from has been answered by
    // that check, which took the focus back: the click goes no further.
    DoEvents();
    if (Fehler == 1 && QApplication::focusWidget() != cmdok)
        return;
    sicher(QStringLiteral("speichern"), [this, aendern] {
        // A change of the shown address is stored as leaving it would store it, and shown as
        // stored.
        if (aendern && !changedSinceLoad()) {
            ladenkunden();
            funktionenkunden();
            return;
        }
        SpeicherStatus = 1;
        SpeicherStatusAdressen = 1;
        kontrollierenkunden();
        if (Fehler == 1)
            return;
        speichernkunden();
        if (SpeicherFehler == 1)
            return;
        if (aendern)
            ladenkunden();
        else
            showStoredRow(Modus, *datkunden, [this] { ladenkunden(); });
        funktionenkunden();
        ueberschrift();
    });
}

void kunden::defuseCancel()
{
    // Cancelling a new, copied or deleted address checks nothing of what it discards: the leave
    // check of the field the focus comes from is disarmed. Closing an address shown still checks
    // and saves it.
    if (Modus != WindowMode::Idle && Modus != WindowMode::Change)
        Kontrolle = 0;
}

void kunden::cmdschliessen_Click()
{
    if (Modus == WindowMode::Idle || Modus == WindowMode::Change) {
        if (exitsperre1 == 1)
            return;
        exitsperre1 = 1;
        // The window object lives on until this handler has returned (closing deletes later).
        if (!Windows::frameOf(this)->close())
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
        dialogs().message(text(QStringLiteral("cmdemail"), {}, QStringLiteral("fehler")), MessageTitle(2),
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
        dialogs().message(text(QStringLiteral("cmdinternet"), {}, QStringLiteral("fehler")), MessageTitle(2),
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
    for (int i = 0; i < AddressTable::spalten().size(); ++i)
        filter << grdKunden->filterText(i);
    const AddressTable::Listing liste = AddressTable::listing(filter, cboKunden->currentIndex(), Sortierung);
    ListenFilter = liste.condition;
    const int spalte = grdKunden->currentIndex().column();
    try {
        datkunden->setRecordSource(liste.source);
        // A changed address is saved (or kept, when it fails its checks) before the list is read
        // anew; kept, the list stays as it was.
        if (!datkunden->refresh())
            return;
    } catch (const DbError &e) {
        sanduhr.restore();
        reportError(QStringLiteral("anzeige"), e);
    }
    // Nothing of an address that is no longer listed stays in the fields.
    if (datkunden->isEmpty()) {
        emptyFields();
        BenutzerverwaltungAktivieren(0, 0);
    }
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
    grdKunden->endFilterEditing();
}

void kunden::grdKunden_DblClick()
{
    if (grdKunden->filterEditing())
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
    grdKunden->endFilterEditing();
    zurZeile();
}

void kunden::grdKunden_HeadClick(int ColIndex)
{
    if (ColIndex >= 0 && ColIndex < AddressTable::spalten().size())
        Sortierung = AddressTable::spalten()[ColIndex].sortierung;
    SortierungSpeichern(SortKey, Sortierung);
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

bool kunden::canReloadRecord() const
{
    return Modus == WindowMode::Change && !datkunden->isEmpty();
}

void kunden::reloadRecord()
{
    zeileOderListeNeuLesen(*datkunden);
    if (!datkunden->isEmpty())
        ladenkunden();
    SpeicherStatus = 0;
    SpeicherStatusAdressen = 0;
    // The refused save still keeps the list on the address, which the user now sees as stored.
    SpeicherFehler = 1;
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
    if (!LoadComplete)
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
    const bool ein = zwang == 1 || !datkunden->isEmpty();
    QList<QWidget *> felder = addressFields() + zuordnungFelder();
    felder << txtbenutzername << txtKennwort1 << txtKennwort2 << cmdBenutzerLoeschen << txtkundenanmerkung;
    for (QWidget *w : felder)
        w->setEnabled(ein);
    // A user who is no administrator changes only the password and key code of his own account.
    if (m_rechteGesperrt) {
        txtbenutzername->setEnabled(false);
        cmdBenutzerLoeschen->setEnabled(false);
    }
    const bool aendern = ein && m_NurLesenRecht != -1;
    cmdloeschen->setEnabled(aendern);
    cmdkopieren->setEnabled(aendern);
}

void kunden::funktionenkunden()
{
    const bool zeigen = Modus == WindowMode::Idle || Modus == WindowMode::Change;
    const bool befehle = zeigen && m_NurLesenRecht != -1;
    cmdneu->setEnabled(befehle);
    // Nothing to copy or delete in an empty list.
    cmdkopieren->setEnabled(befehle && !datkunden->isEmpty());
    cmdloeschen->setEnabled(befehle && !datkunden->isEmpty());
    cmdok->setEnabled(!zeigen);
    cmdschliessen->setText(text(QStringLiteral("Allgemein"), QStringLiteral("funktionen"),
                                zeigen ? QStringLiteral("schliessen") : QStringLiteral("abbrechen")));
    AccessKeys::labelled(cmdschliessen);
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
    if (Fehler != 1 && chkMitarbeiter->isChecked())
        kontoPruefen();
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
    markFieldError(feld);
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
    // the limits does, as long as the field shows it.
    const bool abgelehnt = std::exchange(m_kostenAbgelehnt, false) || txtKosten->hasRefusedEntry();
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
    markFieldError(txtKosten);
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
    presetPriceListByRole();
}

void kunden::presetPriceListByRole()
{
    // The settings' price list is the plant's sales list: a new address that is a supplier and no
    // customer is not preset with it, as its purchases are priced only from a list it names. Ticked
    // as a customer again, it gets the preset back, unless another list was chosen meanwhile.
    if (Modus != WindowMode::New)
        return;
    KeyLookup &liste = m_keyLookups[Preisliste];
    const qint64 vorgabe = m_presetKeys.value(Preisliste);
    if (vorgabe == 0)
        return;
    const bool nurLieferant = chkkundenlieferant->isChecked() && !chkkundenkunde->isChecked();
    const QVariant gezeigt = liste.key();
    const qint64 eingebaut = g().StdLNrPreislisten;
    if (eingebaut == 0 || eingebaut == vorgabe)
        return;
    if (nurLieferant && gezeigt.toLongLong() == vorgabe)
        liste.showKey(eingebaut);
    else if (!nurLieferant && gezeigt.toLongLong() == eingebaut && !dat[Preisliste]->isEmpty())
        liste.showKey(vorgabe);
}

void kunden::chkMitarbeiter_Click()
{
    RolleVorbelegen();
    showCosts();
    BenutzerverwaltungAktivieren(m_Mitarbeiter == 1 ? -1 : 0, 0);
}

void kunden::showCosts()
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
    changeBegins();
}

void kunden::enterAddress()
{
    SpeicherStatusAdressen = 1;
    exitsperre1 = 0;
    EscapeSperre = 0;
    Kontrolle = 1;
    changeBegins();
}

void kunden::changeBegins()
{
    // A stored address being changed can be stored by Ok.
    if (Modus != WindowMode::Change || datkunden->isEmpty() || m_NurLesenRecht == -1)
        return;
    cmdok->setEnabled(true);
    // What the load showed, taken as the first field is entered, before anything is typed: a
    // load that nobody changes costs nothing more.
    if (LoadComplete && m_loadedState.isEmpty())
        m_loadedState = changeState();
}

QStringList kunden::changeState() const
{
    QStringList r;
    for (const auto &feld : kundenFelder())
        r << feld.second.toString();
    r << txtKosten->text();
    // Every address row as the save would write it, the shown one with what its page holds.
    for (int i = 1; i <= std::max(Adressanzahl, 1); ++i) {
        Adresssatz a = Adresssaetze.value(i);
        if (i == AdresseAktuell)
            pageIntoRow(a);
        QStringList werte{QString::number(a.Geschlecht)};
        for (const AdressSpalte &c : Adressspalten())
            werte << c.wert(a).toString();
        r << werte.join(QChar(0x1f));
    }
    // A look-up's text as typed, which its check resolves only as the field is left.
    for (const LookupCombo *c : cbo)
        r << (c ? c->text() : QString());
    r << txtbenutzername->text() << txtKennwort1->text() << txtKennwort2->text() << txtschluesselcode->text()
      << QString::number(chkAdministrator->isChecked()) << QString::number(m_kontoEntfernen);
    QString rechte;
    for (const QCheckBox *c : chkRecht)
        rechte += c && c->isChecked() ? u'1' : u'0';
    return r << rechte;
}

bool kunden::changedSinceLoad()
{
    if (Modus != WindowMode::Change || !LoadComplete || datkunden->isEmpty() || m_NurLesenRecht == -1 ||
        (SpeicherStatus == 0 && SpeicherStatusAdressen == 0 && SpeicherStatusBenutzer == 0) || m_loadedState.isEmpty())
        return false;
    return changeState() != m_loadedState;
}

void kunden::feldAnmelden(QWidget *feld, bool adresse, std::function<void()> pruefung)
{
    if (adresse)
        onGotFocus(feld, [this] { enterAddress(); });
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
    if (von == txtbenutzername)
        return txtKennwort1;
    if (von == txtKennwort1)
        return txtKennwort2;
    if (von == txtKennwort2)
        return txtschluesselcode;
    if (von == txtschluesselcode) {
        if (!tabBenutzerrechte->isEnabled())
            return okOderListe();
        tabBenutzerrechte->setCurrentIndex(0);
        return chkRecht[0];
    }
    if (const auto *box = qobject_cast<const QCheckBox *>(von); box && box->objectName() == u"chkRecht") {
        const int i = box->property("index").toInt();
        const int n = i <= 2 * R - 1 ? i + R : i - 2 * R + 1;
        const int seite = tabBenutzerrechte->currentIndex();
        if ((seite == 1 && i < 3 * R - 1) || (seite == 0 && i < R))
            return chkRecht[n];
        return okOderListe();
    }
    return m_enterLinks.value(von);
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
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        if (auto *panel = qobject_cast<QLabel *>(watched); panel && panel->property("rechtePanel").isValid()) {
            panel_Click(panel);
            return true;
        }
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
            if (c->enterRow() >= 0)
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
        // Enter in a field runs the whole check, whatever the field's last leave check said.
        Fehler = 0;
        cmdok->click();
        return true;
    }
    return false;
}

QList<QWidget *> kunden::addressFields() const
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
    for (int i = 0; i < AddressTable::spalten().size(); ++i)
        r << grdKunden->filterCell(i);
    r << tabKunden;
    for (QWidget *w : addressFields()) {
        r << w;
        // The buttons beside their fields.
        if (w == txtkundenemail)
            r << cmdEMail;
        else if (w == txtkundeninternet)
            r << cmdinternet;
    }
    r << txtbenutzername << txtKennwort1 << txtKennwort2 << txtschluesselcode << chkAdministrator << cmdBenutzerLoeschen
      << tabBenutzerrechte->tabBar();
    for (const RightGroup &gr : RightGroups)
        for (int c = gr.von; c <= (gr.bis == 29 ? 30 : gr.bis); ++c)
            r << chkRecht[c] << chkRecht[c + R] << chkRecht[c + 2 * R];
    r << zuordnungFelder();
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
        enterAddress();
        // The list around the row as last loaded or saved, not one chosen since.
        if (Adressanzahl >= 1) {
            const Adresssatz &a = Adresssaetze[1];
            key = feld == Staat ? a.Staat : feld == Land ? a.Land : a.Bezirk;
        }
    } else {
        EingabeBeginnen();
        key = schluessel(cbo[feld]);
    }
    sicher(QStringLiteral("laden"), [&] { familie(feld).fillList(*dat[feld], familie(feld).oeffnenBedingung, {key}); });
}

void kunden::cbo_Change(int feld)
{
    sicher(QStringLiteral("laden"), [&] { familie(feld).Search(bindung(feld)); });
}

void kunden::cbo_RowChosen(int feld)
{
    sicher(QStringLiteral("laden"), [&] { familie(feld).Take(bindung(feld)); });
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

const QList<kunden::UnshownAddressColumn> &kunden::unshownColumns()
{
    static const QList<UnshownAddressColumn> columns{
        {"Kunden", "Lnummer", "the address's key"},
        {"Kunden", "status", "every save writes 0"},
        {"Kunden", "Namenszeile", "made by the save from name, first name and title"},
        {"Kunden", "LNrAnlage", "the record stamp, written by the store"},
        {"Kunden", "DatumAnlage", "the record stamp, written by the store"},
        {"Kunden", "UhrzeitAnlage", "the record stamp, written by the store"},
        {"Kunden", "LNrAenderung", "the record stamp, written by the store"},
        {"Kunden", "DatumAenderung", "the record stamp, written by the store"},
        {"Kunden", "UhrzeitAenderung", "the record stamp, written by the store"},
        {"Adressen", "Lnummer", "the row's key"},
        {"Adressen", "Kunde", "the address the row belongs to, written by the save"},
        {"Adressen", "nummer", "the row's place among the address's rows, written by the save"},
        {"Adressen", "status", "every save writes 0"},
        {"Adressen", "Aktiv", "the address's activity box, written by the save"},
    };
    return columns;
}

void kunden::declareFields()
{
    using K = RecordField::Kind;
    using P = std::function<QVariant()>;
    const auto field = [](K kind, QWidget *control, const char *column, P preset = {}) {
        RecordField f{column, kind, control};
        f.preset = std::move(preset);
        return f;
    };
    // A new address's look-up shows the first row its list offers; none leaves it empty.
    const auto firstRow = [this](int f) {
        return P([this, f] { return dat[f]->isEmpty() ? QVariant() : dat[f]->value(0, QStringLiteral("Lnummer")); });
    };
    // No key is written as 0.
    const auto lookup = [&](int f, P preset) {
        m_keyLookups[f].window = this;
        m_keyLookups[f].feld = f;
        RecordField r = field(K::Key, cbo[f], m_felder[f].column, std::move(preset));
        r.lookup = &m_keyLookups[f];
        r.noKeyAsZero = true;
        r.index = f;
        return r;
    };
    m_fields = {field(K::Trimmed, txtkundenkuerzel, "kürzel")};
    // A new address is active and a customer; Kunde comes before the other roles, so that no
    // role is defaulted in between. A role a box gives up or takes on reacts as to a click.
    for (const auto &[box, column, ticked] : std::initializer_list<std::tuple<QCheckBox *, const char *, bool>>{
             {chkkundenaktiv, "Aktiv", true},
             {chkkundenkunde, "Zuordnungkunde", true},
             {chkkundenlieferant, "ZuordnungLieferant", false},
             {chkFahrer, "ZuordnungFahrer", false},
             {chkFirma, "ZuordnungFirma", false},
             {chkkundeninteressent, "Zuordnunginteressent", false},
             {chkEigentuemer, "zuordnungeigentuemer", false},
             {chkMitarbeiter, "ZuordnungMitarbeiter", false}}) {
        RecordField r = field(K::Flag, box, column, ticked ? P([] { return QVariant(1); }) : P());
        if (box == chkMitarbeiter)
            r.reaction = [this] { chkMitarbeiter_Click(); };
        else if (box != chkkundenaktiv)
            r.reaction = [this] { chkRolle_Click(); };
        m_fields << r;
    }
    // The groups and the cost centre take their list's first row, the others the settings'.
    for (int f = Kundengruppe1; f < NachschlagAnzahl; ++f) {
        const bool fromSettings = f >= Steuergruppe && f <= Standort;
        m_fields << lookup(
            f, fromSettings ? P([this, f] { return dat[f]->isEmpty() ? QVariant() : QVariant(m_presetKeys.value(f)); })
                            : firstRow(f));
    }
    // The report forms: a new address the first of each kind.
    for (int k = 0; k < 8; ++k) {
        RecordField r = field(K::NamedEntry, cboLLFilter[k], Formulare[k].spalte);
        r.index = k;
        m_fields << r;
    }
    m_fields << field(K::AmountOrNull, txtKosten, "kosten", [] { return QVariant::fromValue(Currency::fromInt(0)); })
             << field(K::Verbatim, txtkundenanmerkung, "Anmerkung") << field(K::Line, txtschluesselcode, "Schlüsselcode");
    // The first address row, in the order it is shown.
    const auto row = [&](QWidget *control, const char *column) {
        RecordField r = field(K::Trimmed, control, column);
        r.part = AddressRowPart;
        m_fields << r;
    };
    RecordField gender = field(K::OptionGroup, optkundenmaennlich, "Geschlecht", [] { return QVariant(1); });
    gender.part = AddressRowPart;
    m_fields << gender;
    row(cbokundenanrede, "Anrede");
    row(cbokundentitel, "Titel");
    row(txtkundenvorname, "Vorname");
    row(txtkundenname, "Name");
    row(txtkundennamezusatz, "Namezusatz");
    row(txtkundenstrasse, "Straße");
    row(txtkundenplz, "Plz");
    row(txtkundenort, "Ort");
    // The region lists are the ones the last address shown left; on a plant where none was shown
    // yet they hold no row, and a new address gets the rows a new address offers.
    for (int f : {Staat, Land, Bezirk}) {
        RecordField r = lookup(f, [this, f, first = firstRow(f)] {
            if (dat[f]->isEmpty())
                familie(f).NewList(bindung(f));
            return first();
        });
        r.part = AddressRowPart;
        m_fields << r;
    }
    row(cbokundenbriefanrede, "Briefanrede");
    row(cbokundenbranche, "Branche");
    row(txtkundenkontaktperson, "Kontaktperson");
    row(txtkundengeschaeftszeit, "Geschäftszeit");
    row(txtbank, "Bank");
    row(txtBLZ, "BLZ");
    row(txtkontonummer, "Kontonummer");
    row(txtIBAN, "IBAN");
    row(txtBIC, "BIC");
    row(txtBetriebNr, "BetriebNr");
    row(txtkundenuid, "UID");
    row(txtkundentelefon, "Telefon");
    row(txtkundentelefax, "Telefax");
    row(txtkundenmobil, "Mobil");
    row(txtkundenemail, "EMail");
    row(txtkundeninternet, "Internet");
    for (const RecordField &f : std::as_const(m_fields))
        if (ofRow(f))
            for (const AdressSpalte &s : Adressspalten())
                if (s.spalte == QString::fromUtf8(f.column))
                    m_rowColumns.insert(f.control, &s);
}

const AdressSpalte &kunden::rowColumn(const RecordField &f) const
{
    return *m_rowColumns.value(f.control);
}

QWidget *kunden::KeyLookup::control() const
{
    return window->cbo[feld];
}

void kunden::KeyLookup::showKey(const QVariant &stored)
{
    window->textanzeige(feld, qint32(stored.toLongLong()));
}

void kunden::KeyLookup::presetKey(const QVariant &key)
{
    clearKey();
    if (!key.isNull())
        showKey(key);
}

QVariant kunden::KeyLookup::key() const
{
    const QString tag = window->cbo[feld]->tag();
    return tag.isEmpty() ? QVariant() : QVariant(qint64(Val(tag)));
}

void kunden::KeyLookup::clearKey()
{
    window->cbo[feld]->setText(QString());
    window->cbo[feld]->setTag(QString());
}

void kunden::emptyFields(QList<const RecordField *> *spaeter)
{
    for (const RecordField &f : std::as_const(m_fields)) {
        if (spaeter && fillsInPlace(f))
            *spaeter << &f;
        else
            RecordFields::clear(f);
    }
    m_kostenAbgelehnt = false;
    Adresssaetze = {Adresssatz()};
    Adressanzahl = 0;
    AdresseAktuell = 1;
    showCosts();
    rechteLeeren();
}

bool kunden::fillsInPlace(const RecordField &f)
{
    using K = RecordField::Kind;
    if (f.kind == K::Key)
        return true;
    return (f.kind == K::Trimmed || f.kind == K::Text || f.kind == K::Line || f.kind == K::Verbatim) &&
           qobject_cast<const QLineEdit *>(f.control);
}

void kunden::showLoaded(const RecordField &f, const QVariant &v)
{
    // A look-up is filled only when its list holds the key: it takes the key's number then.
    if (f.kind == RecordField::Kind::Key)
        cbo[f.index]->setTag(QString());
    RecordFields::show(f, v);
    if (f.kind != RecordField::Kind::Key || !cbo[f.index]->tag().isEmpty())
        m_filledFields.insert(f.control);
}

void kunden::ladenkunden()
{
    // Every field is emptied first, so that a value the address does not have never shows what
    // the address before held; a load that ends early blocks the next save. A text line and a
    // look-up keep their text until the load fills them (a line that shows the same text for
    // this address is neither blanked nor painted anew); what the load leaves unfilled is emptied
    // at its end, or before a failed step is reported.
    LoadComplete = false;
    m_loadedState.clear();
    QList<const RecordField *> spaeter;
    m_filledFields.clear();
    emptyFields(&spaeter);
    const auto leeren = [&] {
        for (const RecordField *f : std::as_const(spaeter))
            if (!m_filledFields.contains(f->control))
                RecordFields::clear(*f);
        spaeter.clear();
    };
    Steps s(Steps::Then::End, [this, &leeren](const StepError &e) {
        leeren();
        reportError(QStringLiteral("laden"), e);
    });
    // The list holds only what it shows: the address's whole row is read on its own.
    s([&] {
        m_zeile->setRecordSource(QStringLiteral("select * from Kunden where Lnummer = ?"),
                                 {datkunden->value(datkunden->currentRow(), QStringLiteral("Lnummer"))});
        m_zeile->refresh();
    });
    auto wert = [this](const QString &feld) { return m_zeile->field(feld); };
    using K = RecordField::Kind;
    const auto column = [](const RecordField &f) { return QString::fromUtf8(f.column); };
    for (const RecordField &f : std::as_const(m_fields))
        if (f.kind == K::Key && !ofRow(f))
            s([&] { familie(f.index).loadRecordList(*dat[f.index], *cbo[f.index], notNull<qint64>(wert(column(f)))); });
    s([&] { SpeicherStatusBenutzer = 0; });
    for (const RecordField &f : std::as_const(m_fields)) {
        if (ofRow(f))
            continue;
        s([&] {
            const QVariant v = wert(column(f));
            if (v.isNull())
                throw NumberedError::nullValue();
            if (f.kind == K::Flag && v.toInt() != 0 && v.toInt() != 1)
                throw NumberedError(380, QStringLiteral("Unzulässiger Eigenschaftswert"));
            showLoaded(f, v);
        });
    }
    s([&] {
        Adressanzahl = 0;
        AdresseAktuell = 1;
    });
    for (const RecordField &f : std::as_const(m_fields))
        if (f.kind == K::Key && ofRow(f))
            s([&] {
                dat[f.index]->setRecordSource(QStringLiteral("select * from %1 where aktiv = 1 order by nummer")
                                                  .arg(quoted(familie(f.index).tabelle)));
            });
    s([&] { LadenBenutzerRechte(notNull<qint64>(wert(QStringLiteral("Lnummer")))); });
    s([&] {
        const bool mitarbeiter = notNull<int>(wert(QStringLiteral("ZuordnungMitarbeiter"))) == 1;
        BenutzerverwaltungAktivieren(mitarbeiter ? -1 : 0,
                                     mitarbeiter ? notNull<qint64>(wert(QStringLiteral("Lnummer"))) : 0);
    });
    s([&] {
        const QVector<Adresssatz> zeilen =
            AddressTable::adressen(datkunden->database(), notNull<qint64>(wert(QStringLiteral("Lnummer"))));
        Adresssaetze = {Adresssatz()};
        Adresssaetze += zeilen;
        Adressanzahl = int(zeilen.size());
    });
    s([&] { anzeigekundenadressen(); });
    leeren();
    if (!s.ended())
        endLoad();
}

void kunden::anzeigekundenadressen()
{
    using K = RecordField::Kind;
    if (Adressanzahl >= 1) {
        const Adresssatz &a = Adresssaetze[1];
        for (const RecordField &f : std::as_const(m_fields))
            if (f.kind == K::Key && ofRow(f))
                familie(f.index).fillList(*dat[f.index], familie(f.index).ladenBedingung, {a.*rowColumn(f).schluessel});
        for (const RecordField &f : std::as_const(m_fields)) {
            if (!ofRow(f))
                continue;
            // A row's gender outside the three options leaves the choice as it is.
            if (f.kind == K::OptionGroup && a.Geschlecht >= 1 && a.Geschlecht <= 3)
                RecordFields::show(f, a.Geschlecht);
            else if (f.kind == K::Trimmed)
                showLoaded(f, a.*rowColumn(f).text);
            else if (f.kind == K::Key)
                showLoaded(f, a.*rowColumn(f).schluessel);
        }
    }
    AdresseAktuell = 1;
}

void kunden::speichernkundenadressen()
{
    if (SpeicherStatusAdressen != 1)
        return;
    pageIntoRow(Adresssaetze[AdresseAktuell]);
    SpeicherStatusAdressen = 0;
}

void kunden::pageIntoRow(Adresssatz &a) const
{
    using K = RecordField::Kind;
    for (const RecordField &f : std::as_const(m_fields)) {
        if (!ofRow(f))
            continue;
        const QVariant v = RecordFields::written(f);
        // No option chosen keeps the row's gender.
        if (f.kind == K::OptionGroup && v.toInt() != 0)
            a.Geschlecht = v.toInt();
        else if (f.kind == K::Trimmed)
            a.*rowColumn(f).text = Adresssatz::fest(v.toString(), rowColumn(f).breite);
        else if (f.kind == K::Key)
            a.*rowColumn(f).schluessel = qint32(v.toLongLong());
    }
}

QList<QPair<QString, QVariant>> kunden::kundenFelder() const
{
    QList<QPair<QString, QVariant>> r{{QStringLiteral("status"), 0}};
    for (const RecordField &f : m_fields) {
        // The save copies the first address row.
        if (ofRow(f))
            continue;
        r << qMakePair(QString::fromUtf8(f.column), RecordFields::written(f));
    }
    return r;
}

void kunden::speichernkunden()
{
    if (m_NurLesenRecht == -1 || !isVisible() || (SpeicherStatus == 0 && SpeicherStatusAdressen == 0))
        return;
    SpeicherFehler = 0;
    AddressTable::Speichern art;
    switch (Modus) {
    case WindowMode::Change:
        art = AddressTable::Speichern::Aendern;
        break;
    case WindowMode::New:
        art = AddressTable::Speichern::Neu;
        break;
    case WindowMode::Copy:
        art = AddressTable::Speichern::Kopie;
        break;
    default:
        return;
    }
    // An address whose load ended early is never written back with what the fields still hold.
    if (Modus == WindowMode::Change && !LoadComplete)
        return;
    // An address stored without address rows gets the page's fields as its first row.
    if (Adressanzahl == 0) {
        Adresssaetze = {Adresssatz(), Adresssatz()};
        Adressanzahl = 1;
        AdresseAktuell = 1;
        SpeicherStatusAdressen = 1;
    }
    const bool entfernen = m_kontoEntfernen && Modus == WindowMode::Change;
    const bool konto = kontoWirdGeschrieben() && !entfernen;
    try {
        // Another user's account is written only by an administrator: the check comes before
        // anything is written.
        const qint64 gezeigt = Modus == WindowMode::Change
                                   ? datkunden->value(datkunden->currentRow(), QStringLiteral("Lnummer")).toLongLong()
                                   : -1;
        if (konto && !UserAccounts::mayWrite(datkunden->database(), g().BenutzerNr, gezeigt)) {
            SpeicherFehler = 1;
            dialogs().message(text(QStringLiteral("Benutzerverwaltung"), {}, QStringLiteral("fremd")), MessageTitle(2),
                              Dialogs::Icon::Critical);
            return;
        }
        // The slow hash is made before the save holds the plant's write lock.
        const QString hash = konto ? kennwortHash() : QString();
        speichernkundenadressen();
        SpeicherSperre = 1;
        const qint64 key =
            AddressTable::speichern(*datkunden, art, kundenFelder(), chkkundenaktiv->isChecked() ? 1 : 0,
                                     Adresssaetze.mid(1, Adressanzahl), [this, konto, entfernen, &hash](qint64 k) {
                                         if (entfernen)
                                             AddressTable::kontoLoeschen(datkunden->database(), k,
                                                                         accountAsRead(k));
                                         else if (konto)
                                             kontoSchreiben(k, hash);
                                     },
                                     m_zeile);
        SpeicherSperre = 0;
        SpeicherStatus = 0;
        if (entfernen || konto)
            takeAccountRows(key);
        if (entfernen) {
            m_kontoEntfernen = false;
            m_kontoVorhanden = false;
        }
        if (konto)
            accountSaved(key);
    } catch (const DbError &e) {
        SpeicherSperre = 0;
        SpeicherFehler = 1;
        // Nothing of the address was stored: the next save writes all of it again, also when
        // the address rows were already taken from the page.
        SpeicherStatus = 1;
        speichernFehler(e);
    }
}

void kunden::speichernFehler(const DbError &e)
{
    if (e.kind == DbError::Kind::DuplicateKey) {
        dialogs().message(
            text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden1")) +
                QStringLiteral("\n\n") +
                text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden2")),
            MessageTitle(2), Dialogs::Icon::Critical);
        tabKunden->setCurrentIndex(SeiteAdressen);
        txtkundenkuerzel->setFocus(Qt::OtherFocusReason);
    } else {
        reportError(QStringLiteral("speichern"), e);
    }
}

// ---- new, copy, delete -----------------------------------------------------------------------------

bool kunden::eingabeStarten(WindowMode modus)
{
    // What was typed into the shown address is saved first, as leaving its row would.
    int aktion = DataControl::Bookmark;
    datkunden_Validate(aktion, 0);
    if (aktion == 0)
        return false;
    Modus = modus;
    setWindowTitle(text(modus == WindowMode::New ? QStringLiteral("neu") : QStringLiteral("kopieren")));
    return true;
}

void kunden::nummerVorschlagen()
{
    funktionenkunden();
    sicher(QStringLiteral("laden"), [this] { neuekundennummer(); });
    m_newRecordState = typedState();
    tabKunden->setCurrentIndex(SeiteAdressen);
    txtkundenkuerzel->setFocus(Qt::OtherFocusReason);
}

QStringList kunden::typedState() const
{
    QStringList r;
    for (const auto &feld : kundenFelder())
        r << feld.second.toString();
    r << txtKosten->text();
    for (const RecordField &f : m_fields) {
        if (!ofRow(f))
            continue;
        if (f.kind == RecordField::Kind::Trimmed)
            r << feldText(f.control);
        else if (f.kind == RecordField::Kind::Key)
            r << QString::number(schluessel(cbo[f.index]));
    }
    for (const QRadioButton *o : {optkundenmaennlich, optkundenweiblich, optkundenjur})
        r << QString::number(o->isChecked());
    return r;
}

void kunden::cmdneu_Click()
{
    if (!eingabeStarten(WindowMode::New))
        return;
    aktivierenkunden(1);
    sicher(QStringLiteral("laden"), [this] { neukunden(); });
    nummerVorschlagen();
}

void kunden::cmdkopieren_Click()
{
    if (eingabeStarten(WindowMode::Copy))
        nummerVorschlagen();
}

void kunden::cmdloeschen_Click()
{
    Modus = WindowMode::Deleting;
    loeschenkunden();
    if (datkunden->isEmpty()) {
        emptyFields();
        sicher(QStringLiteral("laden"), [this] { neukunden(); });
        aktivierenkunden(0);
        BenutzerverwaltungAktivieren(0, 0);
    } else {
        Modus = WindowMode::Change;
        ladenkunden();
    }
    Modus = WindowMode::Change;
    // An address deleted or not, what the fields show is what is stored.
    SpeicherStatus = 0;
    SpeicherStatusAdressen = 0;
}

void kunden::neuekundennummer()
{
    const QString nummer = AddressTable::neueNummer(datkunden->database());
    if (!nummer.isEmpty())
        txtkundenkuerzel->setText(nummer);
}

void kunden::neukunden()
{
    const QSqlDatabase db = datkunden->database();
    for (int f = Kundengruppe1; f < NachschlagAnzahl; ++f)
        familie(f).fillList(*dat[f], familie(f).neuBedingung, {});
    // The settings' keys of a new address; without the settings no field changes.
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, QStringLiteral("select steuergruppe, preisliste, zahlungsziel, Bankverbindung, "
                                                      "Vertreter, Tour, Standort from Einstellungen limit 1")))
        throw e;
    if (!q.next())
        throw DbError::make(DbError::Kind::Other, Fehlernummer::NoCurrentRecord,
                            QStringLiteral("Kein aktueller Datensatz."));
    const int vorgaben[] = {Steuergruppe, Preisliste, Zahlungsziel, Bankverbindung, Mitarbeiter, Tour, Standort};
    m_presetKeys.clear();
    for (int i = 0; i < 7; ++i)
        m_presetKeys.insert(vorgaben[i], q.value(i).toLongLong());
    // Every stored field shows its preset, nothing of the address shown before.
    for (const RecordField &f : std::as_const(m_fields))
        RecordFields::preset(f);
    tabKunden->setTabEnabled(SeiteBenutzer, false);
    rechteLeeren();
    Adresssaetze = {Adresssatz(), Adresssatz()};
    Adressanzahl = 1;
    AdresseAktuell = 1;
}

void kunden::loeschenkunden()
{
    if (datkunden->isEmpty())
        return;
    if (dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("frage")),
                          MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return;
    try {
        const qint64 key = datkunden->value(datkunden->currentRow(), QStringLiteral("Lnummer")).toLongLong();
        const QList<AddressTable::Verweis> verweise = AddressTable::verweise(datkunden->database(), key);
        if (!verweise.isEmpty()) {
            dialogs().message(AddressTable::loeschenVerweigert(verweise), MessageTitle(2), Dialogs::Icon::Critical);
            return;
        }
        AddressTable::loeschen(*datkunden);
        rechteLeeren();
    } catch (const DbError &) {
        dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("fehler")),
                          MessageTitle(2), Dialogs::Icon::Critical);
        // Nothing was deleted: the list shows the stored rows again.
        try {
            datkunden->refresh();
        } catch (const DbError &) {
        }
    }
}

// ---- free-text choice fields ---------------------------------------------------------------------

namespace {

const ChoiceField *choiceField(const kunden &k, const QComboBox *feld)
{
    static constexpr ChoiceField felder[] = {{"Anrede", 20}, {"Titel", 20}, {"Briefanrede", 50}, {"Branche", 30}};
    const QComboBox *reihe[] = {k.cbokundenanrede, k.cbokundentitel, k.cbokundenbriefanrede, k.cbokundenbranche};
    for (int i = 0; i < 4; ++i)
        if (reihe[i] == feld)
            return &felder[i];
    return nullptr;
}

} // namespace

void kunden::auswahl_GotFocus(QComboBox *feld)
{
    enterAddress();
    const ChoiceField *a = choiceField(*this, feld);
    const QString text = feld->currentText();
    QStringList werte;
    QSqlQuery q(datkunden->database());
    const DbError e =
        Db::query(q, QStringLiteral("select distinct %1 from Adressen").arg(quoted(QString::fromUtf8(a->spalte))));
    if (!e)
        while (q.next()) {
            const QString w = q.value(0).toString().trimmed();
            if (!w.isEmpty() && !werte.contains(w))
                werte << w;
        }
    {
        const QSignalBlocker still(feld);
        feld->clear();
        feld->addItems(werte);
        feld->setCurrentIndex(-1);
        feld->setEditText(text);
    }
    feld->lineEdit()->selectAll();
    if (e)
        dialogs().message(this->text(feld->objectName(), QStringLiteral("laden"), QStringLiteral("fehler")) +
                              QStringLiteral("\n\n") + QString::number(e.code) + QStringLiteral(": ") + e.text,
                          MessageTitle(2), Dialogs::Icon::Critical);
}

void kunden::auswahl_Change(QComboBox *feld)
{
    const ChoiceField *a = choiceField(*this, feld);
    if (!a || feld->currentText().size() <= a->laenge)
        return;
    feld->setEditText(feld->currentText().left(a->laenge));
    feld->lineEdit()->setCursorPosition(a->laenge);
}

AddressTable::RewriteRules kunden::rewriteRules() const
{
    AddressTable::RewriteRules r;
    // What a field keeps of a text the window sets into it: a text field its limit, a choice
    // field its length.
    const auto behalten = [this](const QWidget *feld, const QString &t) {
        if (auto *l = qobject_cast<const QLineEdit *>(feld))
            return FieldLimit::cut(t, FieldLimit::limit(l));
        const ChoiceField *a = choiceField(*this, qobject_cast<const QComboBox *>(feld));
        return a && t.size() > a->laenge ? t.left(a->laenge) : t;
    };
    using K = RecordField::Kind;
    QHash<int, QWidget *> felder;
    for (const RecordField &f : m_fields)
        if (ofRow(f) && f.kind == K::Trimmed)
            felder.insert(int(&rowColumn(f) - Adressspalten().data()), f.control);
    r.field = [felder, behalten](int spalte, const QString &t) {
        const QWidget *feld = felder.value(spalte);
        return feld ? behalten(feld, t) : t;
    };
    r.number = [this, behalten](const QString &t) { return behalten(txtkundenkuerzel, t); };
    r.keyCode = [this, behalten](const QString &t) { return behalten(txtschluesselcode, t); };
    for (const RecordField &f : m_fields) {
        if (f.kind == K::Key && !ofRow(f))
            r.references << qMakePair(QString::fromUtf8(f.column), familie(f.index).tabelle);
        else if (f.kind == K::Key)
            r.rowReferences << qMakePair(QString::fromUtf8(f.column), familie(f.index).tabelle);
        else if (f.kind == K::NamedEntry) {
            const auto *c = static_cast<const QComboBox *>(f.control);
            QStringList eintraege;
            for (int i = 0; i < c->count(); ++i)
                eintraege << c->itemText(i);
            r.forms << qMakePair(QString::fromUtf8(f.column), eintraege);
        }
    }
    // A document of its own makes of a note what the note field does. The field gives back
    // every text as it was given but for the few characters it reads as line breaks or blanks
    // (carriage return, paragraph and line separators, no-break space and the two characters
    // that stand for a frame): a note without them needs no document.
    auto dokument = std::make_shared<QTextDocument>();
    r.note = [dokument](const QString &t) {
        const auto aendert = [](QChar c) {
            const char16_t u = c.unicode();
            return u == u'\r' || u == 0x00a0 || u == 0x2028 || u == 0x2029 || u == 0xfdd0 || u == 0xfdd1;
        };
        if (std::none_of(t.begin(), t.end(), aendert))
            return t;
        dokument->setPlainText(t);
        return dokument->toPlainText();
    };
    return r;
}

// ---- user account and rights -----------------------------------------------------------------------

void kunden::rechteAufbauen()
{
    QWidget *seiten[] = {seiteRechteVorgaenge, seiteRechteStammdaten, seiteRechteAuswertung};
    QVBoxLayout *spalten[3][2];
    for (int p = 0; p < 3; ++p) {
        auto *h = new QHBoxLayout(seiten[p]);
        h->setContentsMargins(4, 4, 4, 4);
        h->setSpacing(12);
        for (int c = 0; c < 2; ++c) {
            spalten[p][c] = new QVBoxLayout;
            spalten[p][c]->setSpacing(12);
            h->addLayout(spalten[p][c]);
        }
        h->addStretch();
    }
    auto panel = [this](QWidget *seite, const QString &name, const QString &caption) {
        auto *l = new QLabel(caption, seite);
        l->setObjectName(name);
        l->setProperty("rechtePanel", true);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);
        return l;
    };
    for (int g = 0; g < 6; ++g) {
        const RightGroup &gr = RightGroups[g];
        QWidget *seite = seiten[gr.seite];
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(0);
        const QString n = QString::number(g + 1);
        panBezeichnung[g] = panel(seite, QStringLiteral("panBezeichnung") + n, QString::fromUtf8(gr.caption));
        panBezeichnung[g]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panBezeichnung[g]->setMinimumWidth(150);
        panLesen[g] = panel(seite, QStringLiteral("panLesen") + n, QStringLiteral("r"));
        panSchreiben[g] = panel(seite, QStringLiteral("panSchreiben") + n, QStringLiteral("w"));
        panAuswertung[g] = panel(seite, QStringLiteral("panAuswertung") + n, QStringLiteral("r"));
        grid->addWidget(panBezeichnung[g], 0, 0);
        grid->addWidget(panLesen[g], 0, 1);
        grid->addWidget(panSchreiben[g], 0, 2);
        grid->addWidget(panAuswertung[g], 0, 3);
        // Code 30 has a row of its own in the evaluation group, never shown.
        const int bis = gr.bis == 29 ? 30 : gr.bis;
        for (int c = gr.von; c <= bis; ++c) {
            const int zeile = c - gr.von + 1;
            panRecht[c] = new QLabel(seite);
            panRecht[c]->setObjectName(QStringLiteral("panRecht%1").arg(c));
            grid->addWidget(panRecht[c], zeile, 0);
            for (int k = 0; k < 3; ++k) {
                const int i = c + k * R;
                auto *box = new QCheckBox(seite);
                box->setObjectName(QStringLiteral("chkRecht"));
                box->setProperty("index", i);
                chkRecht[i] = box;
                grid->addWidget(box, zeile, k + 1, Qt::AlignCenter);
                if (!angeboten(i)) {
                    box->setEnabled(false);
                    box->setVisible(false);
                }
            }
            if (c == 30)
                panRecht[c]->setVisible(false);
        }
        spalten[gr.seite][gr.spalte]->addLayout(grid);
    }
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 2; ++c)
            spalten[p][c]->addStretch();
    for (int i = 0; i < 3 * R; ++i)
        connect(chkRecht[i], &QCheckBox::toggled, this, [this, i] { chkRecht_Click(i); });
}

void kunden::accountEntry()
{
    SpeicherStatusAdressen = 1;
    exitsperre1 = 0;
    EscapeSperre = 0;
    Kontrolle = 1;
    SpeicherStatusBenutzer = 1;
    changeBegins();
}

void kunden::rechteLeeren()
{
    txtbenutzername->clear();
    txtKennwort1->clear();
    txtKennwort2->clear();
    tabBenutzerrechte->setCurrentIndex(0);
    chkAdministrator->setChecked(false);
    for (QCheckBox *c : chkRecht)
        c->setChecked(false);
    m_passwordSaved = false;
    m_kontoVorhanden = false;
}

void kunden::takeAccountRows(qint64 key)
{
    m_accountOf = key;
    m_accountRows = AddressTable::accountRows(datkunden->database(), key);
}

const AddressTable::AccountRows &kunden::accountAsRead(qint64 key) const
{
    // A new address, or one the window did not load the account of, had no account.
    static const AddressTable::AccountRows keines;
    return key == m_accountOf ? m_accountRows : keines;
}

void kunden::LadenBenutzerRechte(qint64 key)
{
    m_kontoEntfernen = false;
    takeAccountRows(key);
    const AddressTable::Konto k = AddressTable::konto(datkunden->database(), key);
    if (!k.vorhanden) {
        txtbenutzername->clear();
        txtKennwort1->clear();
        txtKennwort2->clear();
        chkAdministrator->setChecked(false);
        for (QCheckBox *c : chkRecht)
            c->setChecked(false);
        m_passwordSaved = false;
        m_kontoVorhanden = false;
        return;
    }
    m_kontoVorhanden = true;
    txtbenutzername->setText(k.benutzername);
    chkAdministrator->setChecked(k.admin == 1);
    BenutzerRechte = k.rechte;
    txtKennwort1->clear();
    txtKennwort2->clear();
    m_passwordSaved = k.kennwort;
    RechteAnzeigen();
}

void kunden::RechteZusammenstellen()
{
    QList<bool> boxen;
    for (const QCheckBox *c : chkRecht)
        boxen << c->isChecked();
    BenutzerRechte = Rights::compose(boxen);
}

void kunden::RechteAnzeigen()
{
    QList<bool> boxen;
    for (const QCheckBox *c : chkRecht)
        boxen << c->isChecked();
    const bool vollstaendig = Rights::show(BenutzerRechte, boxen);
    // The pattern is shown exactly: a write box carries nothing to its read box here.
    for (int i = 0; i < 3 * R; ++i) {
        const QSignalBlocker still(chkRecht[i]);
        chkRecht[i]->setChecked(boxen[i]);
    }
    if (!vollstaendig)
        throw NumberedError(13, QStringLiteral("Typen unverträglich"));
}

QString kunden::kennwortHash() const
{
    const QString kennwort = txtKennwort1->text();
    return kennwort.isEmpty() ? QString() : Kennwort::KennwortHashBilden(kennwort);
}

void kunden::kontoSchreiben(qint64 key, const QString &hash)
{
    RechteZusammenstellen();
    const QSqlDatabase db = datkunden->database();
    const UserAccounts::Account eigenes = UserAccounts::account(db, g().BenutzerNr);
    // A user who is no administrator changes only the password of his own account.
    const bool behalten = key == g().BenutzerNr && eigenes.exists && !eigenes.admin;
    AddressTable::kontoSchreiben(db, key, accountAsRead(key), txtbenutzername->text().trimmed(), hash,
                                  chkAdministrator->isChecked() ? 1 : 0, BenutzerRechte, behalten);
}

void kunden::accountSaved(qint64 key)
{
    m_kontoVorhanden = true;
    if (!txtKennwort1->text().isEmpty())
        m_passwordSaved = true;
    txtKennwort1->clear();
    txtKennwort2->clear();
    dialogs().message(text(QStringLiteral("Benutzerverwaltung"), {}, QStringLiteral("ändern")), MessageTitle(5),
                      Dialogs::Icon::Information);
    // Sign-on tries the password on every account of a name; the administrator is told of the twin.
    if (UserAccounts::sameName(datkunden->database(), key, txtbenutzername->text().trimmed()) > 0)
        dialogs().message(text(QStringLiteral("Benutzerverwaltung"), {}, QStringLiteral("doppelt")), MessageTitle(5),
                          Dialogs::Icon::Exclamation);
}

void kunden::SpeichernBenutzerRechte(qint64 key)
{
    const QSqlDatabase db = datkunden->database();
    if (!UserAccounts::mayWrite(db, g().BenutzerNr, key))
        throw DbError::make(DbError::Kind::Other, 0,
                            text(QStringLiteral("Benutzerverwaltung"), {}, QStringLiteral("fremd")));
    kontoSchreiben(key, kennwortHash());
    takeAccountRows(key);
    accountSaved(key);
}

void kunden::LoeschenBenutzerRechte(qint64 key)
{
    AddressTable::kontoLoeschen(datkunden->database(), key);
    takeAccountRows(key);
    rechteLeeren();
}

void kunden::kontoPruefen()
{
    Fehler = 0;
    const bool kennwort = !txtKennwort1->text().isEmpty() || (txtKennwort2->text().isEmpty() && m_passwordSaved);
    const bool name = !txtbenutzername->text().trimmed().isEmpty();
    auto verweigern = [this](const QString &element) {
        Fehler = 1;
        dialogs().message(text(element, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                              text(element, {}, QStringLiteral("fehler2")),
                          MessageTitle(2), Dialogs::Icon::Critical);
    };
    if (kennwort && !name) {
        verweigern(QStringLiteral("txtBenutzername"));
        return;
    }
    if (txtKennwort2->text() != txtKennwort1->text()) {
        verweigern(QStringLiteral("txtKennwort"));
        return;
    }
    if (!kennwort && !name) {
        SpeicherStatusBenutzer = 0;
        // The stored account goes with the save that follows, in its transaction: a save that
        // fails leaves it in place.
        if (Modus == WindowMode::Change && !datkunden->isEmpty()) {
            m_kontoEntfernen = m_kontoVorhanden;
            rechteLeeren();
        }
    }
}

void kunden::BenutzerverwaltungAktivieren(int anzeigen, qint64 benutzer)
{
    // The tab bar paints itself anew on every call, changed or not: each address shown sets it.
    const auto seite = [this](bool an) {
        if (tabKunden->isTabEnabled(SeiteBenutzer) != an)
            tabKunden->setTabEnabled(SeiteBenutzer, an);
    };
    auto aus = [this, seite] {
        if (tabKunden->currentIndex() == SeiteBenutzer) {
            tabKunden->setCurrentIndex(SeiteAdressen);
            tabBenutzerrechte->setCurrentIndex(0);
        }
        seite(false);
    };
    m_rechteGesperrt = false;
    if (anzeigen == 0) {
        aus();
        return;
    }
    UserAccounts::Account eigenes;
    try {
        eigenes = UserAccounts::account(datkunden->database(), g().BenutzerNr);
    } catch (const DbError &) {
        // Without the signed-on user's account nothing is offered that it might not allow.
        aus();
        return;
    }
    const bool bearbeiten = txtkundenkuerzel->isEnabled();
    if (!eigenes.exists || eigenes.admin) {
        seite(true);
        chkAdministrator->setEnabled(true);
        tabBenutzerrechte->setEnabled(true);
        txtbenutzername->setEnabled(bearbeiten);
        cmdBenutzerLoeschen->setEnabled(bearbeiten);
        return;
    }
    if (benutzer == g().BenutzerNr) {
        m_rechteGesperrt = true;
        seite(true);
        txtbenutzername->setEnabled(false);
        cmdBenutzerLoeschen->setEnabled(false);
        chkAdministrator->setEnabled(false);
        tabBenutzerrechte->setEnabled(false);
        return;
    }
    aus();
}

void kunden::RechteBereichSetzen(int von, int bis, int art)
{
    const QCheckBox *entscheidet = chkRecht[art == 2 ? von + R : art == 3 ? von + 2 * R : von];
    const bool neu = !entscheidet->isChecked();
    for (int c = von; c <= bis; ++c) {
        if (art == 1 || art == 4)
            chkRecht[c]->setChecked(neu);
        if (art == 2 || art == 4)
            chkRecht[c + R]->setChecked(neu);
        if (art == 3 || art == 4)
            chkRecht[c + 2 * R]->setChecked(neu);
    }
    accountEntry();
}

void kunden::panel_Click(QLabel *panel)
{
    if (!panel->isEnabled())
        return;
    for (int g = 0; g < 6; ++g) {
        const RightGroup &gr = RightGroups[g];
        if (panel == panBezeichnung[g])
            RechteBereichSetzen(gr.von, gr.bis, 4);
        else if (panel == panLesen[g])
            RechteBereichSetzen(gr.von, gr.lastRead, 1);
        else if (panel == panSchreiben[g])
            RechteBereichSetzen(gr.von, gr.lastRead, 2);
        else if (panel == panAuswertung[g])
            RechteBereichSetzen(gr.von, gr.bis, 3);
    }
}

void kunden::chkRecht_Click(int Index)
{
    // A write box carries its value to the read box of its code.
    if (Index >= R && Index < 2 * R)
        chkRecht[Index - R]->setChecked(chkRecht[Index]->isChecked());
}

void kunden::chkAdministrator_Click()
{
    const bool an = chkAdministrator->isChecked();
    for (int i = 0; i < 3 * R; ++i)
        if (angeboten(i))
            chkRecht[i]->setChecked(an);
}

void kunden::cmdBenutzerLoeschen_Click()
{
    sicher(QStringLiteral("löschen"), [this] {
        if (Modus == WindowMode::Change && !datkunden->isEmpty())
            LoeschenBenutzerRechte(datkunden->value(datkunden->currentRow(), QStringLiteral("Lnummer")).toLongLong());
        else
            rechteLeeren();
    });
}

void kundenFensterRegistrieren()
{
    WindowFactory::registerWindow(WindowName::Addresses,
                                  [](QWidget *parent) -> QWidget * { return new kunden(parent); });
}
