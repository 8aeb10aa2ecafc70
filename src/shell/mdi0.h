#pragma once

#include "menue.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QActionGroup;
class QMdiArea;
class QMenu;
class QMenuBar;
class QSerialPort;
class QTimer;
class QToolBar;

// The main window: menu bar and tool bars, the work area every other window opens in, and the
// key reader's port. Its load opens the last plant and signs the user on; closing it ends the
// program.
class MDI0 : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDI0(QWidget *parent = nullptr);
    ~MDI0() override;

    QMdiArea *mdiArea() const { return m_area; }

    // The load: plant, user, menus, crash marker, activity log, printer, key reader. Returns
    // early when the program was ended on the way.
    void MDIForm_Load();
    // Signs the user on, or records that the plant has no user accounts.
    void BenutzerVerwaltung();
    // Tool bars and tools by program type and the signed-on user's rights; false when the
    // rights could not be read (the menus then stay as they were).
    bool MnuVerwaltung();
    // Lines up the shown tool bars in their fixed order, starting a new dock line where the
    // next bar would not fit beside the ones before it, so no tool hides behind the bar's end.
    void SymbolleistePositionieren();
    // Ticks the chosen language (`SpracheNr`) in the language menu.
    void markLanguage();
    // The texts of the chosen language in the menus and tool bars, every menu item with its
    // access letter.
    void uebersetzen();
    // Month names of the chosen language and the field colour.
    void variablen();
    // The key reader's handshake and one poll: the working-time area installs them; without
    // it the handshake answers nothing and a poll does nothing.
    QString KontrolleSchloss();
    void AbfrageSchloss();

    // The tool-click of the menu and tool bars: routes the tool by its name.
    void mnu_WerkzeugKlick(const QString &name);

    // Menu bar (`mnu`), its pop-up menus and the tool bars by name; a tool by band and name.
    QMenuBar *mnu() const { return m_mnu; }
    QWidget *band(const QString &name) const;
    QAction *werkzeug(const QString &band, const QString &name) const;
    QToolBar *symbolleiste(const QString &name) const;
    // Switches a tool on or off; on only when its window is part of the program.
    void werkzeugSchalten(const QString &band, const QString &name, bool verfuegbar);

    QSerialPort *comschloss() const { return m_comschloss; }
    QTimer *timerschloss() const { return m_timerschloss; }

    // What the working-time area plugs in.
    static std::function<QString(QSerialPort &)> &schlossKontrolle();
    static std::function<void(QSerialPort &)> &schlossAbfrage();

protected:
    void closeEvent(QCloseEvent *event) override;
    // F10 reaches the menu bar as Alt alone does.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
    void checkCrashMark();
    void correctOwnReports();
    bool setDefaultPrinter();
    void startLock();
    // Every menu item's letter, and the titles' letters kept from the windows' controls.
    void assignMenuLetters();
    // The open child windows at the end of the window menu, the active one ticked.
    void fillWindowList();
    // Switches the menu bar's keyboard mode on or off, as Alt pressed and released alone does.
    void toggleMenuBar();
    // The bars that start a new dock line at the window's width.
    QList<QToolBar *> zeilenanfaenge() const;
    // The main window activated without a control to give the keys to (the control that had them
    // went while another window was active, e.g. a grid's cell editor closed after a box): the
    // keys go back into the work area's window in front, to the nearest control left of those
    // that held them, before the toolkit hands them to the first control of any child window.
    void keysBackToFront();

    QMdiArea *m_area;
    QMenuBar *m_mnu;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QToolBar *> m_toolBars;
    QHash<QString, QAction *> m_tools;   // by Menue::schluessel
    QActionGroup *m_languages = nullptr; // the language menu's choices, one ticked
    QList<QAction *> m_windowList;       // the window menu's entries of the open windows
    bool m_altAlone = false;             // Alt is down and no other key or click came since
    bool m_barBeforeAlt = false;         // the menu bar had the focus when Alt went down
    bool m_switching = false;            // the bar is being switched
    QList<QPointer<QWidget>> m_lastKeys; // the control that had the keys last, and its parents
    QSerialPort *m_comschloss;
    QTimer *m_timerschloss;
};
