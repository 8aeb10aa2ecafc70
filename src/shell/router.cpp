/*
 * Turns the name of a clicked tool into an action by way of one table. zeile() finds the row whose
 * key the name contains, ausfuehren() fetches that row by its number and its Art picks the
 * handler. The handlers for entries and evaluations first write the chosen kind into the globals
 * and then open the window through WindowFactory. Row numbers tie it all together: the table,
 * fenster() and the handlers test the same numbers, so a row keeps its number and its place.
 */
#include "router.h"
#include "ui/formularuebersetzen.h"

#include "logo.h"
#include "mdi0.h"
#include "programmende.h"
#include "ui/waitcursor.h"

#include "common/file.h"
#include "common/journalkinds.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "evaluations/ausbaum.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "platform/systemshell.h"
#include "platform/windowfront.h"
#include "ui/evaluationtree.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyle>

#include <tuple>
#include <utility>

namespace Router {

namespace {

// Picks the handler in ausfuehren(). It also settles what `wert` means: for Vorgang and Auswertung
// it is a kind, for the others a window name or empty, which is why fenster() skips those two in
// its search.
enum class Art { Vorgang, Fenster, Ende, Grafik, Auswertung, System };

// A row's prerequisite: queries that must each find a row, and the message element when one
// finds none.
struct Pruefung
{
    // Runs in parallel with `elemente`: when query i finds nothing, pruefen() reads elemente[i].
    // Both lists need the same length, so rows 11 and 12 name the same element twice.
    QStringList abfragen;
    QStringList elemente;
};

// One tool, or several tools that do the same, with what the handler needs to know about it.
struct Zeile
{
    // Counts from 1 without gaps and equals the position in the table plus one; ausfuehren()
    // fetches the row with at(nr - 1).
    int nr;
    // Parts of tool names, any one of which is enough for a match. An umlaut or a capital has to
    // agree exactly.
    QStringList schluessel;
    Art art;
    QString wert; // `Eingabeart`, `Auswertungsart` or the window
    Pruefung pruefung = {};
};

// These queries ask whether a matching row exists at all, so they select a constant and stop at
// the first hit.
const QString ActiveComponents = QStringLiteral("select 1 from artikel where aktiv = 1 and komponente = 1 limit 1");
const QString ActiveMixers = QStringLiteral("select 1 from lagerstellen where aktiv = 1 and art = 1 limit 1");
const QString ActiveProducts = QStringLiteral("select 1 from artikel where aktiv = 1 and erzeugnis = 1 limit 1");
const QString ActiveFuelArticles =
    QStringLiteral("select 1 from artikel where aktiv = 1 and TankstellenArtikel = 1 limit 1");
const QString ActiveCustomers = QStringLiteral("select 1 from Kunden where aktiv = 1 and Zuordnungkunde = 1 limit 1");
const QString ActiveSuppliers =
    QStringLiteral("select 1 from Kunden where aktiv = 1 and ZuordnungLieferant = 1 limit 1");
const QString ActiveArticles = QStringLiteral("select 1 from Artikel where aktiv = 1 limit 1");
const QString AktiveGrafiken = QStringLiteral("select 1 from Grafiken where aktiv = 1 limit 1");

// Built on the first call and kept until the program ends, so references to its rows stay valid.
const QList<Zeile> &tabelle()
{
    static const QList<Zeile> t = [] {
        const QString k = QStringLiteral("Kunde");
        // The order is the numbering. Rows 3 and 4 share the value "Befüllungen" and are told
        // apart by number alone; row 1 has no kind and stands for the journal itself.
        QList<Zeile> z{
            {1, {"eingabevorgänge"}, Art::Vorgang, ""},
            {2, {"eingabearbeitszeit"}, Art::Vorgang, "Arbeitszeit"},
            {3,
             {"eingabebefüllung", "Eingabe_Biogas_Befüllung"},
             Art::Vorgang,
             "Befüllungen",
             {{ActiveComponents, ActiveMixers}, {"artikel", "mischer"}}},
            {4, {"BefuellungImportieren", "Eingabe_Biogas_BefuellungImportieren"}, Art::Vorgang, "Befüllungen"},
            {5, {"Eingabe_Bestand", "Symbolleiste_Eingabe_Bestand"}, Art::Vorgang, "Bestände"},
            {6,
             {"eingabeerzeugung", "Eingabe_Biogas_Erzeugung"},
             Art::Vorgang,
             "Erzeugungen",
             {{ActiveProducts}, {"erzeugnis"}}},
            {7, {"Eingabe_Messwert"}, Art::Vorgang, "Messwerte"},
            {8, {"EingabeWartung", "Symbolleiste_Eingabe_Wartung"}, Art::Vorgang, "Wartungen"},
            {9, {"EingabeWiegung", "Symbolleiste_Eingabe_Wiegung"}, Art::Vorgang, "Wiegungen"},
            {10,
             {"EingabeTankung", "Symbolleiste_Eingabe_Tanken"},
             Art::Vorgang,
             "Tankungen",
             {{ActiveFuelArticles}, {"Tankung"}}},
            {11,
             {"Eingabe_Rechnungen", "Symbolleiste_Eingabe_Rechnungen"},
             Art::Vorgang,
             "Rechnungen",
             {{ActiveCustomers, ActiveArticles}, {k, k}}},
            {12,
             {"Eingabe_Eingangsrechnungen", "Symbolleiste_Eingabe_Eingangsrechnungen"},
             Art::Vorgang,
             "Eingangsrechnungen",
             {{ActiveSuppliers, ActiveArticles}, {k, k}}},
            {13, {"eingabebetrieb", "Betrieb anlegen"}, Art::Fenster, WindowName::Plants},
            {14, {"eingabestammdaten"}, Art::Fenster, WindowName::MasterData},
            {15, {"eingabekunden"}, Art::Fenster, WindowName::Addresses},
            {16, {"eingabeartikel"}, Art::Fenster, WindowName::Articles},
            {17, {"eingabeeinstellung"}, Art::Fenster, WindowName::Settings},
            {18, {"eingabeformulare"}, Art::Fenster, WindowName::FormSettings},
            {19, {"eingabeende"}, Art::Ende, ""},
            {20,
             {"Auswertung_Grafik", "symauswertunggrafik"},
             Art::Grafik,
             WindowName::Chart,
             {{AktiveGrafiken}, {"Grafik"}}},
            {21, {"Auswertung_Stammdaten"}, Art::Auswertung, "Analyse"},
            {22, {"Auswertung_Kunden"}, Art::Auswertung, "Kunden"},
            {23, {"Auswertung_Betriebstagebuch"}, Art::Auswertung, "Betriebstagebuch"},
            {24, {"Auswertung_Lagerbestand"}, Art::Auswertung, "Lagerbestand"},
            {25, {"Auswertung_Lagerbewegung"}, Art::Auswertung, "Lagerbewegung"},
            {26, {"Auswertung_Artikel"}, Art::Auswertung, "Artikel"},
            {27, {"Auswertung_Preisliste"}, Art::Auswertung, "Preise"},
            {28, {"Auswertung_Wiegungen"}, Art::Auswertung, "Wiegungen"},
            {29, {"Auswertung_Tankungen"}, Art::Auswertung, "Tankungen"},
            {30, {"Auswertung_Arbeitszeit"}, Art::Auswertung, "Arbeitszeit"},
            {31, {"Auswertung_Befuellungen"}, Art::Auswertung, "Befuellungen"},
            {32, {"Auswertung_Rechnungen"}, Art::Auswertung, "Rechnungen"},
            {33, {"Auswertung_Umsaetze"}, Art::Auswertung, "Umsaetze"},
            {34, {"Auswertung_Vertraege"}, Art::Auswertung, "Vertraege"},
            {35, {"SystemImportWaage"}, Art::System, WindowName::ScaleTakeover},
            {36, {"System_Protokoll"}, Art::System, WindowName::ActivityLog},
        };
        // n = 1 gives row 37 with the key "systemsprache1", n = 5 gives row 41. system() gets the
        // language number back by subtracting 36.
        for (int n = 1; n <= 5; ++n)
            z << Zeile{36 + n, {QStringLiteral("systemsprache%1").arg(n)}, Art::System, ""};
        // The position in this array decides the number: the first key becomes 42, the twelfth 53.
        // A key put in between would move all that follow away from the numbers system() tests.
        const char *rest[] = {"System_Löschen",
                              "fensternebeneinander",
                              "fensteruntereinander",
                              "fensterüberlagernd",
                              "fenstersymboleanordnen",
                              "fenstertextkopieren",
                              "fenstertextausschneiden",
                              "fenstertexteinfügen",
                              "hilfehilfe",
                              "hilfeinfo",
                              "hilfeemail",
                              "hilfeinternet"};
        int nr = 42;
        // Some keys hold umlauts, so the bytes are read as UTF-8; another decoding would give keys
        // that no tool name contains.
        for (const char *key : rest)
            z << Zeile{nr++, {QString::fromUtf8(key)}, Art::System, ""};
        return z;
    }();
    return t;
}

// True when the query finds a row, and when it cannot run at all: the window then opens and
// reports its own errors.
bool findsRow(const QString &sql)
{
    // An unreachable plant database counts as a hit, so the user does not get a message about
    // missing master data when the connection is the trouble.
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    if (e)
        return true;
    QSqlQuery q(db);
    // A true result means here that the query failed, not that it succeeded.
    if (Db::query(q, sql))
        return true;
    return q.next();
}

// Stops at the first query without a row, so one message appears at most. With active components
// but no active mixer, row 3 fails at i = 1 and names "mischer". A row without queries passes.
bool pruefen(const Pruefung &p)
{
    for (int i = 0; i < p.abfragen.size(); ++i) {
        if (!findsRow(p.abfragen[i])) {
            dialogs().message(
                Texte::textOrEmpty(QStringLiteral("Allgemein"), p.elemente[i], {}, QStringLiteral("vorhanden")),
                g().MeldungTitel2, Dialogs::Icon::Critical);
            return false;
        }
    }
    return true;
}

// The window a journal tool opens that is open already: the editor of its kind on show in the
// entry series the tool began, or the journal itself for the tool without a kind.
QWidget *openWindowOf(const Zeile &z)
{
    // A hidden journal counts as no journal: the caller then starts the entry afresh.
    QWidget *journal = WindowFactory::find(WindowName::Journal);
    if (!journal || !journal->isVisible())
        return nullptr;
    if (z.wert.isEmpty())
        return journal;
    // Eingabeart still holds the kind that vorgang() set last. If it differs, the open windows
    // belong to another series and the tool has to begin its own.
    if (g().Eingabeart != z.wert)
        return nullptr;
    // A value that is no known kind leaves the editor's name empty, and the result is null rather
    // than a search for a window without a name.
    const auto auswahl = JournalKinds::kindOfNode(z.wert);
    const QString editor = auswahl ? JournalKinds::editorOf(auswahl->art) : QString();
    QWidget *w = editor.isEmpty() ? nullptr : WindowFactory::find(editor);
    // Both the editor and the frame around it must be on show; otherwise bringing it to the front
    // would not be enough.
    return w && w->isVisible() && Windows::frameOf(w)->isVisible() ? w : nullptr;
}

// The order counts: the home plant is turned away first, then an open window is reused, and only
// after that is the old journal closed and the prerequisite checked. A failed check therefore
// leaves no journal open.
void vorgang(const Zeile &z)
{
    if (PlantDb::isHomePlant(g().Betriebsdatei)) {
        LeiderStammbetrieb();
        return;
    }
    // Chosen again while its window is open: that window comes to the front with what it holds.
    if (z.nr != 4) {
        // Row 4 is left out because it shares its kind with row 3: an open filling editor would
        // otherwise be brought forward and the import would not start.
        if (QWidget *offen = openWindowOf(z)) {
            WindowFront::activate(offen);
            return;
        }
    }
    WindowFactory::close(WindowName::Journal);
    if (!pruefen(z.pruefung))
        return;
    WaitCursor s;
    // Set before the journal opens. It also serves the next click, when openWindowOf() compares it
    // with the row chosen then.
    g().Eingabeart = z.wert;
    // Like the kind, this mark has to stand before the journal is opened, as it is what sets row 4
    // apart from row 3 in the globals.
    if (z.nr == 4)
        g().ImportStarten = 1;
    // repaint() draws at once instead of waiting for the event loop, so the journal of an import
    // is painted before this function returns.
    if (QWidget *w = WindowFactory::open(WindowName::Journal); w && z.nr == 4)
        w->repaint();
}

// Handles rows 13 to 18. Row 13 leaves before the home plant question, so the plants window opens
// without that notice.
void showWindow(const Zeile &z)
{
    if (z.nr == 13) {
        // The journal is closed just when AndereFensterOffen(1) reports true; the plants window
        // opens in either case.
        if (AndereFensterOffen(1))
            WindowFactory::close(WindowName::Journal);
        WaitCursor s;
        WindowFactory::open(z.wert);
        return;
    }
    // Unlike in vorgang() and auswertung(), nothing returns here: the notice is given and the
    // window still opens.
    if (PlantDb::isHomePlant(g().Betriebsdatei))
        InfoStammbetrieb();
    // Among the rows that come here this means 17 and 18, settings and form settings, which do not
    // open while other windows are. Rows 14 to 16 may open beside them.
    if (z.nr >= 17 && AndereFensterOffen(0))
        return;
    WaitCursor s;
    QWidget *w = WindowFactory::open(z.wert);
    if (w && z.nr == 14)
        w->setFocus();
}

// Shows the chosen evaluation together with the tree. Rows 33 and 34 have a window of their own,
// the others are found through their node in the tree.
void auswertung(const Zeile &z)
{
    if (PlantDb::isHomePlant(g().Betriebsdatei)) {
        LeiderStammbetrieb();
        return;
    }
    WaitCursor s;
    g().Auswertungsart = z.wert;
    // Must be asked before the tree is opened below. Afterwards it would be visible either way,
    // and a fresh tree could not be told from one that needs its node set.
    QWidget *offen = EvaluationTree::tree();
    auto *baumOffen = offen && offen->isVisible() ? qobject_cast<AusBaum *>(offen) : nullptr;
    // Without an open tree the own window of these two rows is opened directly; with one,
    // knotensetzen() takes the choice further down.
    if ((z.nr == 33 || z.nr == 34) && !baumOffen)
        WindowFactory::open(fenster(z.nr));
    QWidget *baum = WindowFactory::open(WindowName::EvaluationTree);
    if (!baum)
        return;
    // A tree already open takes the choice as a click on its node: the evaluation it shows goes,
    // the chosen one opens beside it.
    if (baumOffen)
        baumOffen->knotensetzen(z.wert);
    // The evaluation chosen is where the user works on, in front; the tree has the focus only when
    // it opened none.
    const QString gewaehlt = z.nr == 33 || z.nr == 34 ? fenster(z.nr) : AusBaum::fensterZu(z.wert);
    // Looks at what is really on show. If the chosen evaluation did not open, another one still
    // shown comes to the front, and with none at all the focus goes to the tree.
    if (QWidget *auswertung = WindowFactory::find(gewaehlt); auswertung && auswertung->isVisible())
        EvaluationTree::show(gewaehlt);
    else if (QWidget *andere = EvaluationTree::shown())
        EvaluationTree::show(andere->objectName());
    else
        baum->setFocus();
}

// The smallest and largest size a child window's frame may take: its contents' minimum (a fixed
// window's own size) and maximum, plus the frame's title bar and border.
std::pair<QSize, QSize> frameLimits(QMdiSubWindow *s)
{
    // Starts from the frame's own limits; those of the contents can only raise the minimum and
    // lower the maximum.
    QSize mindest = s->minimumSizeHint().expandedTo(s->minimumSize());
    QSize hoechst = s->maximumSize();
    if (QWidget *w = s->widget()) {
        // What the frame adds around its contents. A frame of 408 x 430 around contents of 400 x
        // 400 gives 8 x 30, so a content minimum of 300 x 200 becomes 308 x 230 for the frame.
        const QSize rand = s->size() - w->size();
        mindest = mindest.expandedTo(w->minimumSize() + rand);
        const QSize wMax = w->maximumSize();
        // QWIDGETSIZE_MAX is Qt's value for "no limit". Only a real limit is carried over to the
        // frame, each direction by itself.
        if (wMax.width() < QWIDGETSIZE_MAX)
            hoechst.setWidth(qMin(hoechst.width(), wMax.width() + rand.width()));
        if (wMax.height() < QWIDGETSIZE_MAX)
            hoechst.setHeight(qMin(hoechst.height(), wMax.height() + rand.height()));
    }
    // Lifts the maximum to the minimum where it is lower. The caller applies the maximum last, so
    // a smaller one would undo the minimum.
    return {mindest, hoechst.expandedTo(mindest)};
}

// Side by side or one below the other, each window its share of the work area, but never smaller
// than its contents allow nor larger than a fixed window is: windows that do not fit run on past
// the edge, where the work area scrolls, rather than being squashed or stacked over each other.
void anordnen(QMdiArea *area, bool nebeneinander)
{
    // Hidden and minimized windows get no place and do not count towards the shares.
    QList<QMdiSubWindow *> offen;
    for (QMdiSubWindow *s : area->subWindowList())
        if (s->isVisible() && !s->isMinimized())
            offen << s;
    // Beyond this point the number of windows is at least one; the share is a division by it.
    if (offen.isEmpty())
        return;
    // Places count from the work area's origin, not from wherever it is scrolled to.
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
    const int n = int(offen.size());
    QList<std::pair<QSize, QSize>> grenzen;
    for (QMdiSubWindow *s : offen) {
        // Measured after the return to normal state, since a maximized frame has other sizes
        // around its contents.
        s->showNormal();
        grenzen << frameLimits(s);
    }
    // The whole area, whether or not the last arrangement left scroll bars on it.
    QSize flaeche = area->contentsRect().size();
    // Captures the area by reference and works it out anew on each call, so sizes asked for after
    // the scroll bar's deduction already allow for it.
    auto anteil = [&] {
        return nebeneinander ? QSize(flaeche.width() / n, flaeche.height())
                             : QSize(flaeche.width(), flaeche.height() / n);
    };
    // With 1000 pixels for three windows the share is 333. One that needs at least 400 gets 400,
    // one fixed at 250 stays at 250.
    auto groesse = [&](int i) { return anteil().expandedTo(grenzen[i].first).boundedTo(grenzen[i].second); };
    // How far the next window starts from this one: its share, or more when it needs more.
    auto schritt = [&](const QSize &g) {
        // The fixed window of 250 still takes a step of 333, so its neighbour keeps to its own
        // share; the one of 400 pushes the next on to 400.
        return nebeneinander ? qMax(anteil().width(), g.width()) : qMax(anteil().height(), g.height());
    };
    // When the windows run past the edge, the scroll bar that appears takes its width from across.
    int laenge = 0;
    // A first pass that only adds up the steps. In the example 400 + 333 + 333 makes 1066, more
    // than the 1000 there are, so a scroll bar will appear.
    for (int i = 0; i < n; ++i)
        laenge += schritt(groesse(i));
    const int balken = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    // A row that is too wide brings a horizontal bar, which costs height; a column that is too
    // tall brings a vertical one, which costs width. The steps along the row or column stay as
    // added up.
    if (nebeneinander && laenge > flaeche.width())
        flaeche.rheight() -= balken;
    else if (!nebeneinander && laenge > flaeche.height())
        flaeche.rwidth() -= balken;
    int stelle = 0;
    for (int i = 0; i < n; ++i) {
        const QSize g = groesse(i);
        offen[i]->setGeometry(QRect(nebeneinander ? QPoint(stelle, 0) : QPoint(0, stelle), g));
        stelle += schritt(g);
    }
}

// Lines the minimized windows up from the left along the lower edge of the visible area, each
// starting where the one before ends. Other windows stay where they are.
void arrangeIcons(QMdiArea *area)
{
    int x = 0;
    for (QMdiSubWindow *s : area->subWindowList()) {
        if (!s->isMinimized())
            continue;
        s->move(x, area->viewport()->height() - s->height());
        x += s->width();
    }
}

// Passes the command on as Ctrl plus key to the widget with the focus, so each widget copies, cuts
// or pastes in its own way. Without a focus widget nothing happens.
void taste(int key)
{
    QWidget *ziel = QApplication::focusWidget();
    if (!ziel)
        return;
    // postEvent() takes over the event and deletes it after delivery, so it has to come from new
    // and must not be deleted or used here. Press and release arrive in this order.
    QCoreApplication::postEvent(ziel, new QKeyEvent(QEvent::KeyPress, key, Qt::ControlModifier));
    QCoreApplication::postEvent(ziel, new QKeyEvent(QEvent::KeyRelease, key, Qt::ControlModifier));
}

void removeSettings()
{
    if (AndereFensterOffen(0))
        return;
    const QString text =
        Texte::textOrEmpty(QStringLiteral("MDI0"), QStringLiteral("System"), {}, QStringLiteral("Loeschen1")) +
        QStringLiteral("\n\n") +
        Texte::textOrEmpty(QStringLiteral("MDI0"), QStringLiteral("System"), {}, QStringLiteral("Loeschen2"));
    // Any answer but Yes ends the function before something is deleted.
    if (dialogs().message(text, g().MeldungTitel3, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return;
    // The files in the scheme folder go only when the data folder holds at least one file; hidden
    // ones count in both folders.
    if (!QDir(g().Datenpfad).entryList(QDir::Files | QDir::Hidden).isEmpty()) {
        QDir schemen(File::inProgramFolder(File::Schemen));
        for (const QString &f : schemen.entryList(QDir::Files | QDir::Hidden))
            schemen.remove(f);
    }
    SettingsStore &s = SettingsStore::instance();
    // The devices behind the port numbers and the log's password configure the installation;
    // they are not the user's choices and stay.
    QList<std::tuple<QString, QString, QVariant>> einrichtung;
    // Read into memory first, because removeAll() below clears the store and these values could
    // not be fetched afterwards.
    for (const QString &abschnitt : {QStringLiteral("SerialPorts"), QStringLiteral("Protokoll")})
        for (const QString &schluessel : s.keys(abschnitt))
            einrichtung.append({abschnitt, schluessel, s.get(abschnitt, schluessel)});
    // Gives the store at least one entry to remove; it disappears again with the next call.
    s.save(QStringLiteral("Section"), QStringLiteral("Test"), QStringLiteral("Test"));
    s.removeAll();
    for (const auto &[abschnitt, schluessel, wert] : einrichtung)
        s.save(abschnitt, schluessel, wert);
    // Comes last so that it covers the removal and the values put back.
    s.sync();
}

// Handles rows 35 to 53 by number, since most of them open no window of the factory.
void system(MDI0 &mdi, const Zeile &z)
{
    Globals &gl = g();
    if (z.nr == 35 || z.nr == 36) {
        if (!AndereFensterOffen(0))
            WindowFactory::open(z.wert);
    } else if (z.nr >= 37 && z.nr <= 41) {
        if (AndereFensterOffen(0))
            return;
        // Row 37 gives language 1, row 41 gives 5. The number is set first because the steps after
        // it, saving, loading Qt's texts and translating the main window, go by the language now
        // chosen.
        gl.SpracheNr = z.nr - 36;
        sprachespeichern();
        loadQtTexts();
        mdi.uebersetzen();
    } else if (z.nr == 42) {
        removeSettings();
    } else if (z.nr >= 43 && z.nr <= 49) {
        WaitCursor s;
        switch (z.nr) {
        case 43:
            anordnen(mdi.mdiArea(), true);
            break;
        case 44:
            anordnen(mdi.mdiArea(), false);
            break;
        case 45:
            mdi.mdiArea()->cascadeSubWindows();
            break;
        case 46:
            arrangeIcons(mdi.mdiArea());
            break;
        case 47:
            taste(Qt::Key_C);
            break;
        case 48:
            taste(Qt::Key_X);
            break;
        // Reached by row 49 alone, as the condition outside lets no other number through.
        default:
            taste(Qt::Key_V);
            break;
        }
    } else if (z.nr == 50) {
        systemShell().openHelpPage(gl.installFolder, QStringLiteral("Hauptfenster.HTM"));
    } else if (z.nr == 51) {
        // Lives on the stack and runs modally, so it is gone when exec() returns. If its loading
        // fails, it is not shown.
        logo dlg(&mdi);
        if (dlg.Form_Load())
            dlg.exec();
    } else if (z.nr == 52) {
        WaitCursor s;
        // The first pair of brackets fetches the exchangeable function, the second calls it with
        // the link.
        urlOeffnen()(supportMail());
    } else if (z.nr == 53) {
        WaitCursor s;
        urlOeffnen()(QUrl(Webadresse));
    }
}

} // namespace

// The first hit in table order wins. "Menue_SystemImportWaage" contains "SystemImportWaage" and
// gives 35. A new key that is part of another row's tool name would catch that tool too if it
// stood earlier.
int zeile(const QString &werkzeug)
{
    for (const Zeile &z : tabelle())
        for (const QString &k : z.schluessel)
            if (werkzeug.contains(k, Qt::CaseSensitive))
                return z.nr;
    return 0;
}

QString fenster(int nr)
{
    // The value of these rows is a kind of entry, not a window, so the journal is named here
    // directly.
    if (nr >= 1 && nr <= 12)
        return WindowName::Journal;
    if (nr == 33)
        return WindowName::TurnoverEvaluation;
    if (nr == 34)
        return WindowName::ContractEvaluation;
    if (nr >= 21 && nr <= 32)
        return WindowName::EvaluationTree;
    // What is left are rows 13 to 20 and 35 to 53. Those with an empty value, such as row 19, give
    // "" just like a number outside the table.
    for (const Zeile &z : tabelle())
        if (z.nr == nr && z.art != Art::Vorgang && z.art != Art::Auswertung)
            return z.wert;
    return QString();
}

void ausfuehren(MDI0 &mdi, const QString &werkzeug)
{
    const int nr = zeile(werkzeug);
    if (nr == 0)
        return;
    // The number from zeile() is at least 1 here, so the index is valid as long as the table is
    // numbered without gaps.
    const Zeile &z = tabelle().at(nr - 1);
    switch (z.art) {
    case Art::Vorgang:
        vorgang(z);
        break;
    case Art::Fenster:
        showWindow(z);
        break;
    case Art::Ende:
        // The program ends only when FensterZuerstSchliessen() returns false for the plants
        // window.
        if (!FensterZuerstSchliessen(WindowName::Plants, QStringLiteral("Betriebe")))
            ProgrammBeenden(1);
        break;
    case Art::Grafik:
        if (PlantDb::isHomePlant(g().Betriebsdatei)) {
            LeiderStammbetrieb();
            break;
        }
        if (!pruefen(z.pruefung))
            break;
        {
            WaitCursor s;
            if (QWidget *w = WindowFactory::open(z.wert))
                w->setFocus();
        }
        break;
    case Art::Auswertung:
        auswertung(z);
        break;
    case Art::System:
        system(mdi, z);
        break;
    }
}

// Returns the stored function by reference, so assigning to the result replaces it for every later
// call.
std::function<void(const QUrl &)> &urlOeffnen()
{
    static std::function<void(const QUrl &)> f = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return f;
}

QUrl supportMail()
{
    const Globals &gl = g();
    // Without a readable plant the mail still names the program.
    const Upgrade::ProgramVersion p = Upgrade::runningVersion();
    // When no versions can be read, the running program's version and fixed date take their place
    // and the database version stays empty.
    const logo::Versionen v = logo::versionenLesen().value_or(logo::Versionen{
        QStringLiteral("%1.%2.%3").arg(p.major).arg(p.minor).arg(p.revision), logo::Programmdatum, {}, {}});
    const QString body =
        QStringLiteral("Programm: ") + gl.ProgramTitle + QStringLiteral("\r\nVersion: ") + v.programmversion +
        QStringLiteral(" vom ") + v.programmdatum + QStringLiteral("\r\nDatenbank: ") +
        QDir(gl.Datenpfad.trimmed()).filePath(gl.Betriebsdatei.trimmed()) + QStringLiteral("\r\nVersion: ") +
        v.datenbankversion + QStringLiteral("\r\n\nAnfrage / Genaue Fehlerbeschreibung:");
    // The "@" stays as it is so the address keeps its form. In the body everything reserved is
    // encoded: an "&" in a folder name becomes %26 and cannot cut the text off as the start of
    // another field.
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(Supportadresse, "@") +
                            "?subject=Support-Anfrage&body=" + QUrl::toPercentEncoding(body);
    // The link is encoded already; fromEncoded() takes it over without encoding the percent signs
    // a second time.
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

} // namespace Router
