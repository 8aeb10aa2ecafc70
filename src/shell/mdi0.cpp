#include "mdi0.h"
#include "ui/accesskeys.h"
#include "ui/keyboardconventions.h"
#include "ui/formularuebersetzen.h"

#include "programmbild.h"
#include "programmende.h"
#include "router.h"
#include "start.h"
#include "ui/waitcursor.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/protokoll.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "plant/betriebe.h"
#include "plant/plantopening.h"
#include "plant/templates.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/serialports.h"
#include "platform/windowfront.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QSerialPort>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>

namespace {

// The value the shipped templates carry for the own-report folder; the start replaces it with
// the folder beside the program.
const QString &FactoryReportFolder = Templates::AuswertungPfadVorlage;

// The icon theme the setup installs; it draws the tools where the desktop names no theme of its
// own, and any tool the desktop's theme has no picture for.
const QString IconTheme = QStringLiteral("breeze");

const QString LanguageMenu = QStringLiteral("Menü_System_Sprache");
const QString WindowMenu = QStringLiteral("Menü_Fenster");

// Alt pressed and released alone puts the menu bar into keyboard mode, whatever the desktop's
// style says; the bar draws as the program's style draws it.
class MenuBarStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    // The title the keyboard stands on shows as a pressed one, so the user sees where it is
    // before a menu opens (some styles mark only a title whose menu is open).
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
                QStyleOptionMenuItem markiert(*item);
                markiert.state |= State_Sunken;
                QProxyStyle::drawControl(element, &markiert, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

void setUpIconTheme()
{
    // Outside a desktop session Qt looks for themes in its own resources only.
    QStringList pfade = QIcon::themeSearchPaths();
    for (const QString &p : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                      QStandardPaths::LocateDirectory))
        if (!pfade.contains(p))
            pfade << p;
    QIcon::setThemeSearchPaths(pfade);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(IconTheme);
    QIcon::setFallbackThemeName(IconTheme);
}

// The work area takes Ctrl+Tab for a switch between its windows, at the application before the
// focused control sees it: a window with pages switches its pages by it first.
class WorkArea : public QMdiArea
{
public:
    using QMdiArea::QMdiArea;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(watched);
        const bool aktivVersteckt = sub && event->type() == QEvent::Hide && sub == activeSubWindow();
        const bool verbraucht = KeyboardConventions::pageKey(watched, event) || QMdiArea::eventFilter(watched, event);
        // The active window hidden (an editor kept for its journal) hands the front to the one
        // active before it, as a closed one does.
        if (aktivVersteckt && (!activeSubWindow() || activeSubWindow() == sub)) {
            const QList<QMdiSubWindow *> zuletzt = subWindowList(QMdiArea::ActivationHistoryOrder);
            for (auto it = zuletzt.crbegin(); it != zuletzt.crend(); ++it)
                if (*it != sub && !(*it)->isHidden()) {
                    setActiveSubWindow(*it);
                    break;
                }
        }
        return verbraucht;
    }
};

} // namespace

MDI0::MDI0(QWidget *parent)
    : QMainWindow(parent), m_area(new WorkArea(this)), m_mnu(new QMenuBar(this)), m_comschloss(new QSerialPort(this)),
      m_timerschloss(new QTimer(this))
{
    setObjectName(QStringLiteral("MDI0"));
    setWindowTitle(g().ProgramTitle);
    setUpIconTheme();
    m_area->setObjectName(QStringLiteral("MDIArea"));
    // Tiled windows keep their minimum size; what does not fit is reached by scrolling.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A window that closes or hides hands the front to the one active before it, not to the
    // first one opened.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_area);
    resize(1024, 768);
    m_comschloss->setObjectName(QStringLiteral("comschloss"));
    m_timerschloss->setObjectName(QStringLiteral("timerschloss"));
    m_timerschloss->setInterval(500);
    connect(m_timerschloss, &QTimer::timeout, this, [this] {
        m_timerschloss->stop();
        AbfrageSchloss();
        m_timerschloss->start();
    });
    buildLayout();
    markLanguage();
    auto *stil = new MenuBarStyle;
    stil->setParent(m_mnu);
    m_mnu->setStyle(stil);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *jetzt) {
        if (!jetzt || jetzt->window() != this)
            return;
        m_lastKeys.clear();
        for (QWidget *w = jetzt; w && w != this; w = w->parentWidget())
            m_lastKeys << w;
    });
    KeyboardConventions::install();
}

MDI0::~MDI0()
{
    AccessKeys::setMenuLetters({});
}

void MDI0::buildLayout()
{
    m_mnu->setObjectName(Menue::Menueleiste);
    setMenuBar(m_mnu);
    const QList<Menue::Band> &layout = Menue::layout();
    // Pop-up menus first, so a tool that opens one finds it.
    for (const Menue::Band &b : layout) {
        if (b.symbolleiste || b.name == Menue::Menueleiste)
            continue;
        auto *menu = new QMenu(b.caption, m_mnu);
        menu->setObjectName(b.name);
        m_menus.insert(b.name, menu);
    }
    for (const Menue::Band &b : layout) {
        QWidget *ziel = nullptr;
        if (b.name == Menue::Menueleiste) {
            ziel = m_mnu;
        } else if (b.symbolleiste) {
            auto *bar = new QToolBar(b.caption, this);
            bar->setObjectName(b.name);
            bar->setMovable(false);
            bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
            addToolBar(Qt::TopToolBarArea, bar);
            m_toolBars.insert(b.name, bar);
            ziel = bar;
        } else {
            ziel = m_menus.value(b.name);
        }
        for (const Menue::Werkzeug &w : b.werkzeuge) {
            if (w.name == u"-") {
                if (auto *menu = qobject_cast<QMenu *>(ziel))
                    menu->addSeparator();
                else if (auto *bar = qobject_cast<QToolBar *>(ziel))
                    bar->addSeparator();
                continue;
            }
            QAction *a = nullptr;
            if (QMenu *popup = m_menus.value(w.popup)) {
                a = popup->menuAction();
                popup->setTitle(w.caption);
            } else {
                a = new QAction(w.caption, ziel);
                const QString name = w.name;
                connect(a, &QAction::triggered, this, [this, name] { mnu_WerkzeugKlick(name); });
            }
            a->setObjectName(w.name);
            if (!w.tooltip.isEmpty())
                a->setToolTip(w.tooltip);
            if (b.symbolleiste) {
                const QString symbol = Menue::symbol(w.name);
                if (!symbol.isEmpty())
                    a->setIcon(QIcon::fromTheme(symbol));
            }
            if (b.name == LanguageMenu) {
                a->setCheckable(true);
                if (!m_languages)
                    m_languages = new QActionGroup(this);
                m_languages->addAction(a);
            }
            ziel->addAction(a);
            m_tools.insert(Menue::schluessel(b.name, w.name), a);
        }
    }
    if (QMenu *fenster = m_menus.value(WindowMenu))
        connect(fenster, &QMenu::aboutToShow, this, &MDI0::fillWindowList);
    assignMenuLetters();
}

void MDI0::assignMenuLetters()
{
    AccessKeys::menus(m_mnu);
    // The windows opened from now on leave the titles' letters to the menus.
    AccessKeys::setMenuLetters(AccessKeys::titleLetters(m_mnu, false));
}

void MDI0::uebersetzen()
{
    try {
        formularuebersetzen(this);
    } catch (const DbError &) {
        // Without the text database the German captions stay.
    }
    assignMenuLetters();
}

void MDI0::toggleMenuBar()
{
    // The bar's own keyboard mode, which gives the focus back where it was when it ends: Alt
    // going down and up at the window, which the bar watches.
    if (m_switching)
        return;
    m_switching = true;
    QKeyEvent frage(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    frage.ignore();
    QApplication::sendEvent(this, &frage);
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(this, &druck);
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(this, &los);
    m_switching = false;
    m_altAlone = false;
}

void MDI0::fillWindowList()
{
    QMenu *menu = m_menus.value(WindowMenu);
    qDeleteAll(m_windowList);
    m_windowList.clear();
    QList<QMdiSubWindow *> offen;
    for (QMdiSubWindow *sub : m_area->subWindowList())
        if (sub->isVisible() && sub->widget())
            offen << sub;
    if (offen.isEmpty())
        return;
    m_windowList << menu->addSeparator();
    for (qsizetype i = 0; i < offen.size(); ++i) {
        QMdiSubWindow *sub = offen.at(i);
        QString titel = sub->widget()->windowTitle().trimmed();
        if (titel.isEmpty())
            titel = sub->windowTitle().trimmed();
        titel.replace(u'&', QStringLiteral("&&"));
        // The first nine take their number as access letter, which no menu item uses.
        const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(titel) : titel;
        auto *a = menu->addAction(text);
        a->setObjectName(QStringLiteral("mnufensterliste_%1").arg(i + 1));
        a->setCheckable(true);
        a->setChecked(sub == m_area->activeSubWindow());
        const QPointer<QMdiSubWindow> ziel(sub);
        connect(a, &QAction::triggered, this, [this, ziel] {
            if (!ziel)
                return;
            WindowFront::activate(ziel);
        });
        m_windowList << a;
    }
}

void MDI0::keysBackToFront()
{
    if (QWidget *f = focusWidget(); f && f->isVisible())
        return;
    QMdiSubWindow *vorne = m_area->currentSubWindow();
    if (!vorne || !vorne->isVisible())
        return;
    const auto nimmt = [vorne](const QWidget *w) {
        return w && vorne->isAncestorOf(w) && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
    };
    for (const QPointer<QWidget> &w : std::as_const(m_lastKeys))
        if (nimmt(w)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    for (QWidget *w = vorne->nextInFocusChain(); w && w != vorne; w = w->nextInFocusChain())
        if (nimmt(w)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    vorne->setFocus(Qt::ActiveWindowFocusReason);
}

bool MDI0::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type typ = event->type();
    // The toolkit gives the keys to the activated window's control only after this event.
    if (typ == QEvent::WindowActivate && watched == this)
        keysBackToFront();
    // Alt with another key is no Alt alone, also where a shortcut takes that key.
    if ((typ == QEvent::ShortcutOverride || typ == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(event)->key() != Qt::Key_Alt)
        m_altAlone = false;
    if (typ == QEvent::KeyPress || typ == QEvent::KeyRelease) {
        const auto *k = static_cast<QKeyEvent *>(event);
        auto *w = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
        // A key event passes the filter once for every widget on its way up: only the first
        // counts, the one for the window's focus control (or the window itself).
        const bool eigenes = !m_switching && w && w->window() == this && (w == focusWidget() || w == this) &&
                             m_mnu->isVisible() && QApplication::activePopupWidget() == nullptr;
        if (eigenes && typ == QEvent::KeyPress) {
            if (k->key() == Qt::Key_Alt && !k->isAutoRepeat()) {
                m_altAlone = true;
                m_barBeforeAlt = QApplication::focusWidget() == m_mnu;
            } else {
                m_altAlone = false;
            }
            if (k->key() == Qt::Key_F10 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                toggleMenuBar();
                return true;
            }
        } else if (eigenes && typ == QEvent::KeyRelease && k->key() == Qt::Key_Alt && m_altAlone) {
            m_altAlone = false;
            // Where the bar's own handling of Alt did not see the key (a control on the way took
            // it), the bar is switched here.
            if ((QApplication::focusWidget() == m_mnu) == m_barBeforeAlt)
                toggleMenuBar();
        }
    } else if (typ == QEvent::MouseButtonPress) {
        m_altAlone = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

QWidget *MDI0::band(const QString &name) const
{
    if (name == Menue::Menueleiste)
        return m_mnu;
    if (QMenu *m = m_menus.value(name))
        return m;
    return m_toolBars.value(name);
}

QAction *MDI0::werkzeug(const QString &band, const QString &name) const
{
    return m_tools.value(Menue::schluessel(band, name));
}

QToolBar *MDI0::symbolleiste(const QString &name) const
{
    return m_toolBars.value(name);
}

void MDI0::werkzeugSchalten(const QString &band, const QString &name, bool verfuegbar)
{
    QAction *a = werkzeug(band, name);
    if (!a)
        return;
    // A tool whose window is not part of the program stays off.
    const QString fenster = Router::fenster(Router::zeile(name));
    a->setEnabled(verfuegbar && (fenster.isEmpty() || WindowFactory::has(fenster)));
}

std::function<QString(QSerialPort &)> &MDI0::schlossKontrolle()
{
    static std::function<QString(QSerialPort &)> f;
    return f;
}

std::function<void(QSerialPort &)> &MDI0::schlossAbfrage()
{
    static std::function<void(QSerialPort &)> f;
    return f;
}

QString MDI0::KontrolleSchloss()
{
    if (!m_comschloss->isOpen())
        return QStringLiteral("Port für Magnetschloss nicht geöffnet");
    const auto &f = schlossKontrolle();
    return f ? f(*m_comschloss) : QString();
}

void MDI0::AbfrageSchloss()
{
    if (!m_comschloss->isOpen())
        return;
    if (const auto &f = schlossAbfrage())
        f(*m_comschloss);
}

void MDI0::MDIForm_Load()
{
    Globals &gl = g();
    gl.IstWin9x = 0;
    DatenpfadLaden();
    // What a run that ended badly left on its way (a restore or backup cut short).
    File::clearTemporaryFolder();
    gl.BetriebGeladen = 0;
    LetztenBetriebLaden();
    BetriebOeffnen();
    if (Start::beendet())
        return;
    BenutzerVerwaltung();
    if (Start::beendet())
        return;
    if (!MnuVerwaltung())
        return;
    show();
    setWindowTitle(gl.ProgramTitle);
    setWindowIcon(Programmbild::symbol());
    TitelzeileSetzen();
    SymbolleistePositionieren();
    FensterstatusLaden(this, 0, 1);
    uebersetzen();
    gl.BetriebKennwort = QStringLiteral("ohneSperre");
    if (PlantDb::isHomePlant(gl.Betriebsdatei))
        werkzeugSchalten(QStringLiteral("Menü_System"), QStringLiteral("Menue_SystemImportWaage"), false);
    checkCrashMark();
    if (Start::beendet())
        return;
    if (gl.BetriebGeladen == 0) {
        WaitCursor s;
        gl.Betriebsdatei = File::DemoPlant;
        Betriebe::zeigen();
    }
    variablen();
    if (!DateiVorhanden(gl.Programmpfad, File::Protokoll)) {
        // A delivered log comes with the program, in the install folder.
        const QString vorlage = Files::findNoCase(gl.installFolder, QStringLiteral("fermo1.exe"));
        // The log has no password of its own: only its owner may read it, whatever the delivered
        // copy's mode was.
        const QString log = File::inProgramFolder(File::Protokoll);
        if (!vorlage.isEmpty() && QFile::copy(vorlage, log))
            QFile::setPermissions(log, QFile::ReadOwner | QFile::WriteOwner);
    }
    ProtokollSchreiben(QStringLiteral("Ferovia-Biogas wurde gestartet!"));
    correctOwnReports();
    if (!setDefaultPrinter())
        return;
    // Number, date and time formats are the program's own (set before any window exists); the
    // system's settings are left alone.
    startLock();
}

void MDI0::checkCrashMark()
{
    const Globals &gl = g();
    if (!ProgramState::cleanlyEnded() && !gl.CommandRow.toUpper().contains(QStringLiteral("/D"))) {
        const QString text = Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("ordnungsende1"), {}, {}) +
                             QStringLiteral("\n\n") +
                             Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("ordnungsende2"), {}, {});
        if (dialogs().message(text, gl.MeldungTitel3, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                              Dialogs::Answer::No) == Dialogs::Answer::Yes) {
            int fehler = 0;
            DatenbankReorganisieren(fehler);
            if (Start::beendet())
                return;
            if (fehler == 1)
                dialogs().message(
                    Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("ordnungsende3"), {}, {}),
                    gl.MeldungTitel5, Dialogs::Icon::Information);
        }
    }
    if (!ProgramState::markStart()) {
        dialogs().message(QStringLiteral("Sie haben kein Zugriffsrecht im Pfad: ") + gl.Programmpfad +
                              QStringLiteral(".\n\nDas Programm kann nicht ausgeführt werden."),
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
        Start::beenden();
    }
}

void MDI0::correctOwnReports()
{
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    if (e)
        return;
    QSqlQuery q(db);
    if (Db::query(q, QStringLiteral("SELECT AuswertungPfad FROM Betrieb1 LIMIT 1")) || !q.next())
        return;
    if (q.value(0).toString().trimmed().compare(FactoryReportFolder, Qt::CaseInsensitive) != 0)
        return;
    q.finish();
    const QString ordner = File::inProgramFolder(File::OwnReports);
    if (!Db::exec(db, QStringLiteral("UPDATE Betrieb1 SET AuswertungPfad = ?"), {ordner}))
        g().Auswertungspfad = ordner + u'/';
}

bool MDI0::setDefaultPrinter()
{
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    if (e)
        return false;
    QSqlQuery q(db);
    if (Db::query(q, QStringLiteral("SELECT rowid, NameDr1 FROM Einstellungen ORDER BY rowid")))
        return false;
    QList<qint64> zeilen;
    bool erste = true;
    QVariant ersterName;
    while (q.next()) {
        if (erste)
            ersterName = q.value(1);
        erste = false;
        if (!q.isNull(1) && q.value(1).toString().size() <= 1)
            zeilen << q.value(0).toLongLong();
    }
    q.finish();
    if (erste)
        return false; // no settings row: nothing to start from
    // Never Null: a row without a printer name would no longer be corrected at the next start.
    QString drucker = QPrinterInfo::defaultPrinterName();
    if (drucker.isNull())
        drucker = QStringLiteral("");
    if (!zeilen.isEmpty()) {
        TransactionGuard tx(db);
        for (qint64 rowid : zeilen) {
            if (Db::exec(db, QStringLiteral("UPDATE Einstellungen SET BezDr1 = ?, NameDr1 = ? WHERE rowid = ?"),
                         {QStringLiteral("Windows-Standarddrucker"), drucker, rowid}))
                return false;
        }
        if (tx.commit())
            return false;
        if (!ersterName.isNull() && ersterName.toString().size() <= 1)
            ersterName = drucker;
    }
    if (!ersterName.isNull())
        g().Druckername = ersterName.toString();
    return true;
}

void MDI0::startLock()
{
    m_timerschloss->stop();
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    if (e)
        return;
    QSqlQuery q(db);
    if (Db::query(q, QStringLiteral("SELECT magnetschlossverwenden, magnetschlossverwendenb, Comportmagnetschloss "
                                    "FROM Einstellungen ORDER BY rowid LIMIT 1")) ||
        !q.next())
        return;
    if (!(q.value(0).toInt() > 0 || q.value(1).toInt() != 0))
        return;
    const int port = q.value(2).toInt() + 1;
    q.finish();
    m_comschloss->setPortName(SerialPorts::devicePath(port));
    m_comschloss->setBaudRate(QSerialPort::Baud9600);
    m_comschloss->setParity(QSerialPort::NoParity);
    m_comschloss->setDataBits(QSerialPort::Data8);
    m_comschloss->setStopBits(QSerialPort::OneStop);
    if (!m_comschloss->portName().isEmpty())
        m_comschloss->open(QIODevice::ReadWrite);
    m_timerschloss->start();
    if (KontrolleSchloss() == u"Ok") {
        m_timerschloss->start();
        return;
    }
    m_comschloss->close();
    dialogs().message(QStringLiteral("Keine Verbindung zum Magnetschloss."), g().MeldungTitel5,
                      Dialogs::Icon::Critical);
}

void MDI0::BenutzerVerwaltung()
{
    Globals &gl = g();
    // The first value of a query on the plant; nothing when it fails or finds no row.
    auto wert = [](const QString &sql, const QVariantList &binds = {}) -> std::optional<QVariant> {
        DbError e;
        const QSqlDatabase db = PlantDb::plantDatabase(&e);
        if (e)
            return std::nullopt;
        QSqlQuery q(db);
        if (Db::query(q, sql, binds) || !q.next())
            return std::nullopt;
        return q.value(0);
    };
    const std::optional<QVariant> konten = wert(QStringLiteral("SELECT EXISTS (SELECT 1 FROM System)"));
    if (!konten) {
        gl.BenutzerNr = 0;
        return;
    }
    if (konten->toLongLong() > 0) {
        // The sign-on sets `BenutzerNr`; cancelling it ends the program. A plant with user
        // accounts is never used without a sign-on.
        QWidget *w = WindowFactory::create(WindowName::SignOn, this);
        auto *anmeldung = qobject_cast<QDialog *>(w);
        const bool angemeldet = anmeldung && anmeldung->exec() == QDialog::Accepted;
        delete w;
        if (Start::beendet())
            return;
        if (!angemeldet) {
            ProgrammBeenden(0);
            return;
        }
        const std::optional<QVariant> name =
            wert(QStringLiteral("SELECT Benutzername FROM System WHERE Kunde = ? LIMIT 1"), {gl.BenutzerNr});
        if (!name) {
            gl.BenutzerNr = 0;
            return;
        }
        // The account's rights come with the menus (MnuVerwaltung), which follow at once.
        gl.BenutzerName = name->toString();
        return;
    }
    const std::optional<QVariant> nr =
        wert(QStringLiteral("SELECT lnummer FROM Kunden WHERE Name = ? LIMIT 1"), {QStringLiteral("nicht zugeordnet")});
    if (!nr) {
        gl.BenutzerNr = 0;
        return;
    }
    gl.BenutzerNr = nr->toLongLong();
    gl.BenutzerName = QStringLiteral("-1");
    gl.Rechte = Rights();
}

bool MDI0::MnuVerwaltung()
{
    Globals &gl = g();
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    std::optional<Menue::Benutzerrechte> zeile;
    if (!e) {
        QSqlQuery q(db);
        e = Db::query(q, QStringLiteral("SELECT Anmerkung, admin FROM System WHERE Kunde = ? LIMIT 1"),
                      {gl.BenutzerNr});
        if (!e && q.next())
            zeile = Menue::Benutzerrechte{q.value(0).toString(), q.value(1).toInt() != 0};
    }
    if (e)
        return false;
    const Menue::Stand s = Menue::MnuVerwaltung(gl.ProgramTypeNr, zeile);
    for (auto it = m_toolBars.cbegin(); it != m_toolBars.cend(); ++it)
        it.value()->setVisible(s.sichtbareLeisten.contains(it.key()));
    for (auto it = m_tools.cbegin(); it != m_tools.cend(); ++it) {
        const QString band = it.key().section(u'|', 0, 0);
        werkzeugSchalten(band, it.value()->objectName(), !s.aus.contains(it.key()));
    }
    if (zeile)
        gl.Rechte = Rights(zeile->rechte, true, zeile->admin);
    gl.SperreVorgaengeFensterStart = s.sperreVorgaengeFensterStart;
    if (s.biogasKnoten) {
        gl.StammdatenKnoten = QStringLiteral("Analyse");
        gl.EinstellungenKnoten = QStringLiteral("BIO-Vorlux");
    }
    return true;
}

QList<QToolBar *> MDI0::zeilenanfaenge() const
{
    QList<QToolBar *> anfaenge;
    int x = 0;
    for (const QString &name : Menue::symbolleisten()) {
        QToolBar *bar = m_toolBars.value(name);
        if (bar->isHidden())
            continue;
        const int breite = bar->sizeHint().width();
        if (x > 0 && x + breite > width()) {
            anfaenge << bar;
            x = 0;
        }
        x += breite;
    }
    return anfaenge;
}

void MDI0::SymbolleistePositionieren()
{
    // Re-adding a bar puts it at the end of the dock line, so the shown bars follow one another
    // in the fixed order without gaps; a hidden bar takes no room.
    const QList<QToolBar *> anfaenge = zeilenanfaenge();
    for (const QString &name : Menue::symbolleisten()) {
        QToolBar *bar = m_toolBars.value(name);
        const bool sichtbar = !bar->isHidden();
        removeToolBar(bar);
        if (anfaenge.contains(bar))
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, bar);
        bar->setVisible(sichtbar);
    }
}

void MDI0::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    QList<QToolBar *> jetzt;
    for (const QString &name : Menue::symbolleisten()) {
        QToolBar *bar = m_toolBars.value(name);
        if (!bar->isHidden() && toolBarBreak(bar))
            jetzt << bar;
    }
    if (jetzt != zeilenanfaenge())
        SymbolleistePositionieren();
}

void MDI0::markLanguage()
{
    for (QAction *a : m_menus.value(LanguageMenu)->actions())
        a->setChecked(a->objectName() == QStringLiteral("mnusystemsprache%1").arg(g().SpracheNr));
}

void MDI0::variablen()
{
    Globals &gl = g();
    for (int m = 1; m <= 12; ++m)
        gl.Monatsnamen[m] = Texte::textOrEmpty(QStringLiteral("allgemein"), QStringLiteral("monat%1").arg(m), {}, {});
    for (int m = 1; m <= 12; ++m)
        gl.MonatsnamenKurz[m] =
            Texte::textOrEmpty(QStringLiteral("allgemein"), QStringLiteral("monatkurz%1").arg(m), {}, {});
    gl.Feldfarbe = 0xC0C0C0;
}

void MDI0::mnu_WerkzeugKlick(const QString &name)
{
    const QPointer<MDI0> selbst(this);
    Router::ausfuehren(*this, name);
    // A refused switch leaves the tick where it was.
    if (selbst)
        markLanguage();
}

void MDI0::closeEvent(QCloseEvent *event)
{
    if (Start::beendet() || ProgrammBeenden(1)) {
        event->accept();
        return;
    }
    // The user wants the backup first: the plant window is open for it.
    event->ignore();
}
