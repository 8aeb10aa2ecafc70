/*
 * Opens, places and remembers the program's windows and the layouts of its grids. A window's place
 * goes through the settings store: the load and save routines agree on one section per objectName,
 * and each place read back is fitted into the visible area before the window moves. The placing
 * routines work on the frame around a child window where there is one, so nearly all go through
 * `frameOf`. The checks for open windows all ask `loadedWindows`, which joins the work area's
 * children with the top-level windows. Grid layouts are JSON files that name columns by field, and
 * an older format is converted as it is loaded.
 */
#include "windows.h"

#include "platform/windowfront.h"

#include "common/plantdb.h"

#include "common/file.h"
#include "common/upcalls.h"
#include "windownames.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>

namespace {

// Held in a function and handed out by reference, so `screenWidth` reads the same value that
// `setScreenWidthOverride` writes. While it is empty, the real screen is asked.
std::optional<int> &screenWidthOverride()
{
    static std::optional<int> width;
    return width;
}

// The objectName is the key: "kunden" keeps its place under "kunden_Settings". Windows with the
// same objectName share one place, and a renamed window starts again from the defaults.
QString settingsSection(const QWidget *frm)
{
    return frm->objectName() + QStringLiteral("_Settings");
}

const QString MainWindowSection = QStringLiteral("Mdi0_Settings");

// A stored number, or the default when it is missing or not a number.
int storedInt(const QString &section, const QString &key, int vorgabe)
{
    // toInt gives 0 on failure, so `ok` decides and not the value: a stored 0 stays 0, while
    // "12px" or a number too large for an int gives the default.
    bool ok = false;
    const int v = SettingsStore::instance().getText(section, key).trimmed().toInt(&ok);
    return ok ? v : vorgabe;
}

// The central widget is preferred; only when it is no work area is the first one found anywhere
// below the main window taken. Null without a main window or a work area.
QMdiArea *mdiArea(QWidget *main)
{
    if (!main)
        return nullptr;
    if (auto *mw = qobject_cast<QMainWindow *>(main)) {
        if (auto *area = qobject_cast<QMdiArea *>(mw->centralWidget()))
            return area;
    }
    return main->findChild<QMdiArea *>();
}

// The area a window's place is kept in: the work area of the main window for a child window,
// else the screen.
QRect visibleArea(QWidget *frame)
{
    // A child window's position counts from the viewport's corner, so its area starts at 0,0;
    // every other window is measured in screen coordinates. The result must therefore only be used
    // with the same frame it was asked for.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
        if (QMdiArea *area = sub->mdiArea())
            return QRect(QPoint(0, 0), area->viewport()->size());
    }
    const QScreen *screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Moves a point so that a window of this size lies inside the area. In an area from 0 to 1000, a
// window 300 wide may start at 0 to 700, so 850 becomes 700. One that is 1200 wide starts at 0:
// its left and upper edges stay visible and the rest runs over.
QPoint fittedInto(QPoint p, const QSize &size, const QRect &area)
{
    // Without a known area only negative coordinates are corrected.
    if (area.isEmpty())
        return QPoint(std::max(0, p.x()), std::max(0, p.y()));
    // right() of a QRect is left + width - 1, hence the + 1. The inner max keeps the upper bound
    // from falling below the lower one, for which std::clamp is undefined.
    p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    return p;
}

// Changes only the two state flags, so a hidden window is not shown by it, and a minimised one
// comes back maximised.
void maximize(QWidget *main)
{
    if (main)
        main->setWindowState((main->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

QString upperTrimmed(const QString &s)
{
    return s.trimmed().toUpper();
}

} // namespace

namespace Windows {

// Hidden windows are in the list too, since nothing here asks for visibility. The main window is
// left out, and child windows come before the top-level ones.
QList<QWidget *> loadedWindows()
{
    QList<QWidget *> result;
    QWidget *main = Upcall::mainWindow();
    if (QMdiArea *area = mdiArea(main)) {
        const auto subs = area->subWindowList();
        for (QMdiSubWindow *sub : subs) {
            if (sub->widget())
                result << sub->widget();
        }
    }
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        // Top-level widgets without an objectName cannot be asked for by name and are passed over;
        // a child window in the work area is listed even without one.
        if (w == main || w->objectName().isEmpty() || result.contains(w))
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        result << w;
    }
    return result;
}

void placeBeside(QWidget *frm, const QRect &nachbar)
{
    if (nachbar.isNull())
        return;
    // 10 twips at 15 twips per pixel. Where the work area is too narrow for both, the window
    // gives up width down to what its contents need, and then moves over its neighbour rather
    // than past the edge, so that its buttons stay reachable.
    QWidget *r = frameOf(frm);
    const QRect bereich = visibleArea(r);
    const QPoint ort(nachbar.x() + nachbar.width() + 1, nachbar.y());
    // Example: in an area 1000 wide with the neighbour at x 10 and 600 wide, the window goes to
    // 611 and 389 pixels are free. A window 500 wide shrinks to 389; if its contents need 450 it
    // becomes 450 wide, and `fittedInto` then moves it back to 550.
    if (const int frei = bereich.right() + 1 - ort.x(); !bereich.isEmpty() && r->width() > frei)
        r->resize(std::max(frei, r->minimumSizeHint().expandedTo(r->minimumSize()).width()), r->height());
    r->move(fittedInto(ort, r->size(), bereich));
}

// Higher by more than 100 pixels: with a main window of 800, a frame of 690 gives true and one of
// 700 gives false. False without a main window.
bool mainWindowHigher(QWidget *frm)
{
    QWidget *haupt = Upcall::mainWindow();
    return haupt && haupt->frameGeometry().height() - 100 > frameOf(frm)->frameGeometry().height();
}

// Works on the frame, so the window must already stand in the work area; for any other window it
// does nothing.
void toolWindow(QWidget *frm)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(frm->parentWidget());
    if (!sub)
        return;
    // CustomizeWindowHint turns off the default buttons, which leaves the title and the close
    // button and neither minimise nor maximise.
    const Qt::WindowFlags werkzeug =
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (sub->windowFlags() != werkzeug)
        sub->setWindowFlags(werkzeug);
    sub->setWindowIcon(QIcon());
}

void showNormally(QWidget *frm)
{
    // The frame differs from the window only for a child window, so a top-level window keeps its
    // state and null is passed over.
    if (QWidget *r = frameOf(frm); r != frm)
        r->setWindowState(r->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

// A child window lies inside its QMdiSubWindow, so moving, resizing or changing the state has to
// act on that frame. A window without one is its own frame.
QWidget *frameOf(QWidget *frm)
{
    if (!frm)
        return nullptr;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frm->parentWidget()))
        return sub;
    return frm;
}

// An override counts even when it is 0, as only its presence is tested. Without any screen the
// width is 0, which `FensterstatusLaden` treats like a small screen.
int screenWidth()
{
    if (screenWidthOverride())
        return *screenWidthOverride();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

void setScreenWidthOverride(std::optional<int> width)
{
    screenWidthOverride() = width;
}

} // namespace Windows

// The screen width chooses the way. Up to 1023 every window goes to the corner, with the small
// size if `mitGroesse` is 1. Above that the main window takes its stored state. Other windows are
// left where they are at exactly 1024, where the main window is maximised instead, and from 1025
// on they take their stored place.
void FensterstatusLaden(QWidget *frm, int mitGroesse, int hauptfenster)
{
    if (!frm)
        return;
    const int breite = Windows::screenWidth();
    QWidget *frame = hauptfenster == 1 ? frm : Windows::frameOf(frm);
    if (breite <= 1023) {
        frame->move(0, 0);
        if (mitGroesse == 1)
            frame->resize(Windows::SmallWidth, Windows::SmallHeight);
        if (hauptfenster == 1)
            maximize(frm);
        return;
    }
    if (hauptfenster == 1) {
        // With nothing stored the main window opens maximised. A number other than 0 and 2 leaves
        // it as it is.
        const int state = storedInt(MainWindowSection, QStringLiteral("WindowStateSettings"), 2);
        if (state == 0) {
            // The maximised state goes first, so that the size and place below apply to the normal
            // window.
            frm->setWindowState(frm->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
            const QSize size(storedInt(MainWindowSection, QStringLiteral("Width"), frm->width()),
                             storedInt(MainWindowSection, QStringLiteral("Height"), frm->height()));
            // A stored size that is tiny, zero or negative is raised to 100 by 100.
            frm->resize(size.expandedTo(QSize(100, 100)));
            const QPoint p(storedInt(MainWindowSection, QStringLiteral("Left"), 0),
                           storedInt(MainWindowSection, QStringLiteral("Top"), 0));
            // Fitted after the resize, because the allowed range depends on the final size.
            frm->move(fittedInto(p, frm->size(), visibleArea(frm)));
        } else if (state == 2) {
            // It takes the screen's whole work area itself, also where no window manager acts on
            // the request to maximise it; the size it returns to is the same.
            if (const QRect bereich = visibleArea(frm); !bereich.isEmpty())
                frm->setGeometry(bereich);
            maximize(frm);
        }
        return;
    }
    if (breite == 1024) {
        maximize(Upcall::mainWindow());
        return;
    }
    const QString section = settingsSection(frm);
    if (mitGroesse == 1) {
        // Missing values fall back to the present size. If either stored number is zero or
        // negative, neither is used.
        const QSize size(storedInt(section, QStringLiteral("Width"), frame->width()),
                         storedInt(section, QStringLiteral("Height"), frame->height()));
        if (size.width() > 0 && size.height() > 0)
            frame->resize(size);
    }
    const QPoint p(storedInt(section, QStringLiteral("Left"), Windows::Abstand),
                   storedInt(section, QStringLiteral("Top"), Windows::Abstand));
    frame->move(fittedInto(p, frame->size(), visibleArea(frame)));
}

// Writes what `FensterstatusLaden` reads. Child windows store the place and size of their frame,
// relative to the work area.
void FensterstatusSpeichern(QWidget *frm, int hauptfenster)
{
    if (!frm)
        return;
    QWidget *frame = hauptfenster == 1 ? frm : Windows::frameOf(frm);
    // A minimised window has no useful place, so what was stored before stays.
    if (frame->isMinimized() || frm->isMinimized())
        return;
    SettingsStore &s = SettingsStore::instance();
    const QString section = hauptfenster == 1 ? MainWindowSection : settingsSection(frm);
    // A maximised main window keeps the place it returns to.
    const QRect r = hauptfenster == 1 && frm->isMaximized() ? frm->normalGeometry() : frame->geometry();
    // pos() includes the title bar and border, as the move() on loading expects, while the size
    // comes from geometry(), which matches resize().
    const QPoint pos = hauptfenster == 1 && frm->isMaximized() ? r.topLeft() : frame->pos();
    s.save(section, QStringLiteral("Left"), QString::number(pos.x()));
    s.save(section, QStringLiteral("Top"), QString::number(pos.y()));
    s.save(section, QStringLiteral("Width"), QString::number(r.width()));
    s.save(section, QStringLiteral("Height"), QString::number(r.height()));
    // 0 and 2 are the two states that `FensterstatusLaden` acts on.
    if (hauptfenster == 1)
        s.save(section, QStringLiteral("WindowStateSettings"), QString::number(frm->isMaximized() ? 2 : 0));
    s.sync();
    // Runs the events that are waiting, so other handlers may have run by the time the caller goes
    // on.
    QCoreApplication::processEvents();
}

// Steps the window aside from the others in the work area. Left and top are worked out separately
// and may come from two different windows.
void FensterPositionieren(QWidget *frm)
{
    if (!frm)
        return;
    QWidget *frame = Windows::frameOf(frm);
    auto *sub = qobject_cast<QMdiSubWindow *>(frame);
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    int left = 0;
    int top = 0;
    if (area) {
        const auto subs = area->subWindowList();
        for (QMdiSubWindow *other : subs) {
            QWidget *w = other->widget();
            // Hidden windows count as well. Windows with the same title are skipped, so two titled
            // alike do not push each other aside.
            if (other == sub || !w || upperTrimmed(w->objectName()) == u"FRMTEXTE" ||
                w->windowTitle() == frm->windowTitle())
                continue;
            // Taking 20 for Abstand: others at x 50 and then 0 give 70, since 0 lies left of it
            // already. In the order 0, 50 it goes 20, then 70.
            if (other->x() >= left)
                left = other->x() + Windows::Abstand;
            if (other->y() >= top)
                top = other->y() + Windows::Abstand;
        }
    }
    // Done before the overflow check below, whose 0 means the very edge and has to stay 0.
    if (left == 0)
        left = Windows::Abstand;
    if (top == 0)
        top = Windows::Abstand;
    if (area) {
        // The viewport is what the tool bars and the menu leave free.
        const QSize usable = area->viewport()->size();
        // Each direction starts again at the edge by itself: a window too low for its place goes
        // to the top but keeps its left.
        if (top + frame->height() > usable.height())
            top = 0;
        if (left + frame->width() > usable.width())
            left = 0;
        // A floating task pane at the main window's right edge covers the work area's right end.
        QWidget *main = area->window();
        if (auto *pane = main->findChild<QDockWidget *>(QStringLiteral("Aufgabenleiste"));
            pane && pane->isFloating() && pane->isVisible()) {
            const QRect mainRect = main->frameGeometry();
            // Up to 8 pixels of difference still count as standing at the edge.
            const bool flushRight = std::abs(pane->frameGeometry().right() - mainRect.right()) <= 8;
            // Example: with 1000 usable, a pane of 200 and a window of 500, a left of 400 would
            // end at 900, past 800, so it becomes 300. A window too wide for the remaining space
            // starts at 0.
            if (flushRight && left + frame->width() > usable.width() - pane->width())
                left = std::max(0, usable.width() - pane->width() - frame->width());
        }
    }
    frame->move(left, top);
}

void FormZentrieren(QWidget *frm)
{
    if (!frm)
        return;
    // A window not shown yet takes its size from its layout when it is shown.
    const QSize groesse = frm->isVisible() || frm->testAttribute(Qt::WA_Resized) ? frm->size() : frm->sizeHint();
    // Over the main window, where the user looks; on the screen while there is none yet.
    const QWidget *haupt = Upcall::mainWindow();
    if (haupt && haupt != frm && haupt->isVisible()) {
        const QPoint mitte = haupt->frameGeometry().center();
        frm->move(mitte.x() - groesse.width() / 2, mitte.y() - groesse.height() / 2);
        return;
    }
    const QScreen *screen = frm->screen() ? frm->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    // The screen's own origin is added: on a second screen starting at x 1920 and 1920 wide, a
    // window 400 wide goes to 1920 + 760 = 2680.
    frm->move(s.x() + (s.width() - groesse.width()) / 2, s.y() + (s.height() - groesse.height()) / 2);
}

// All sort orders share one section, so the key has to be unique across the windows that use it,
// and the same for loading and saving.
QString SortierungLaden(const QString &schluessel, const QString &vorgabe)
{
    return SettingsStore::instance().getText(QStringLiteral("Grd_Sortierung"), schluessel, vorgabe);
}

void SortierungSpeichern(const QString &schluessel, const QString &wert)
{
    SettingsStore::instance().save(QStringLiteral("Grd_Sortierung"), schluessel, wert);
}

// Skipping gives an empty string and not `vorgabe`; the default only stands in through the
// settings store.
QString ReportEinstellungLaden(const QWidget *frm, const QString &vorgabe, int ueberspringen)
{
    if (ueberspringen == 1 || !frm)
        return QString();
    return SettingsStore::instance().getText(QStringLiteral("LL_Auswertung"), frm->objectName() + QStringLiteral("_LL"),
                                             vorgabe);
}

void ReportEinstellungSpeichern(const QWidget *frm, const QString &bericht, int ueberspringen)
{
    if (ueberspringen != 1 && frm)
        SettingsStore::instance().save(QStringLiteral("LL_Auswertung"), frm->objectName() + QStringLiteral("_LL"),
                                       bericht);
    // The waiting events run even when nothing was stored.
    QCoreApplication::processEvents();
}

// True means the caller should not go on. With `modus` 1 it only tells, without a message, whether
// the journal is open; otherwise any window outside the list of exceptions counts and the user is
// told.
bool AndereFensterOffen(int modus)
{
    const QList<QWidget *> windows = Windows::loadedWindows();
    if (modus == 1) {
        return std::any_of(windows.begin(), windows.end(),
                           [](QWidget *w) { return upperTrimmed(w->objectName()) == WindowName::Journal.toUpper(); });
    }
    static const QStringList ausgenommen = {QStringLiteral("MDI0"), QStringLiteral("FRMTEXTE"),
                                            QStringLiteral("FRMAUS9")};
    // A child window without an objectName counts as open too, as the empty name is not among the
    // exceptions.
    const bool open = std::any_of(windows.begin(), windows.end(),
                                  [](QWidget *w) { return !ausgenommen.contains(upperTrimmed(w->objectName())); });
    if (open) {
        dialogs().message(
            QStringLiteral("Diese Funktion können Sie nur aufrufen, wenn alle anderen Fenster geschlossen sind."),
            g().MeldungTitel2, Dialogs::Icon::Critical);
    }
    return open;
}

bool FensterZuerstSchliessen(const QString &name, const QString &titel)
{
    const QString wanted = upperTrimmed(name);
    const QList<QWidget *> windows = Windows::loadedWindows();
    // Compared by beginning, without regard to case: "aus" finds "AusBaum" as well as
    // "AusUmsaetze". A short name may therefore catch more windows than one.
    const bool open = std::any_of(windows.begin(), windows.end(),
                                  [&](QWidget *w) { return upperTrimmed(w->objectName()).startsWith(wanted); });
    // An empty title makes this a silent question; the answer is the same.
    if (open && !titel.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Schließen Sie zuerst das Fenster '") + titel.trimmed() + QStringLiteral("'."),
                          g().MeldungTitel2, Dialogs::Icon::Critical);
    }
    return open;
}

// Fields of other kinds, null and a combo box without an edit line are left as they are.
void TextMarkieren(QWidget *feld)
{
    if (auto *edit = qobject_cast<QLineEdit *>(feld))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(feld); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(feld))
        spin->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(feld))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(feld))
        plain->selectAll();
}

namespace {

// The name becomes a file name directly in the layout folder, so "a/b", "..\x" and names beginning
// with a dot are refused.
bool isValidSchemaName(const QString &schema)
{
    return !schema.isEmpty() && !schema.contains(u'/') && !schema.contains(u'\\') && !schema.startsWith(u'.');
}

// The field a column shows (the grids name it in the header's user role); a model that names no
// field is addressed by the column's index.
QString columnField(const QAbstractItemModel *model, int spalte)
{
    return model->headerData(spalte, Qt::Horizontal, Qt::UserRole).toString();
}

int columnOf(const QAbstractItemModel *model, const QJsonObject &eintrag)
{
    if (!eintrag.contains(QStringLiteral("field"))) {
        const int c = eintrag.value(QStringLiteral("index")).toInt(-1);
        // An index is only trusted while the model names no field for that column; once it does,
        // the number may mean another column. A missing index gives -1, which the caller skips.
        return c < model->columnCount() && columnField(model, c).isEmpty() ? c : -1;
    }
    const QString feld = eintrag.value(QStringLiteral("field")).toString();
    // An empty stored field must match nothing, or it would hit the first column that has no field
    // name.
    for (int c = 0; c < model->columnCount(); ++c)
        if (!feld.isEmpty() && columnField(model, c).compare(feld, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The layout by field, the columns in the order they stand: a column inserted later, or one the
// grid no longer shows, moves no other column.
QByteArray schemaText(const QTableView *grid)
{
    const QHeaderView *header = grid->horizontalHeader();
    QJsonArray columns;
    if (const QAbstractItemModel *model = grid->model())
        for (int v = 0; v < header->count(); ++v) {
            // Walks the visual positions, so the order of the array is the order on screen: A, B,
            // C with C dragged to the front is written as C, A, B.
            const int c = header->logicalIndex(v);
            QJsonObject eintrag;
            if (const QString feld = columnField(model, c); !feld.isEmpty())
                eintrag.insert(QStringLiteral("field"), feld);
            else
                eintrag.insert(QStringLiteral("index"), c);
            eintrag.insert(QStringLiteral("caption"), model->headerData(c, Qt::Horizontal).toString());
            eintrag.insert(QStringLiteral("width"), header->sectionSize(c));
            eintrag.insert(QStringLiteral("hidden"), header->isSectionHidden(c));
            columns.append(eintrag);
        }
    QJsonObject root;
    root.insert(QStringLiteral("version"), 2);
    root.insert(QStringLiteral("columns"), columns);
    return QJsonDocument(root).toJson();
}

void applyColumns(QTableView *grid, const QJsonArray &columns)
{
    QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    QHeaderView *header = grid->horizontalHeader();
    int platz = 0;
    QList<int> gesetzt;
    for (const QJsonValue &v : columns) {
        const QJsonObject eintrag = v.toObject();
        const int c = columnOf(model, eintrag);
        // Columns the grid no longer has are skipped. Of two entries for one column the first
        // holds, as a second would move it away from its place.
        if (c < 0 || gesetzt.contains(c))
            continue;
        gesetzt << c;
        // `platz` only advances for columns that were found. A grid A, B, C, D with the stored
        // order C, X, A becomes C, A, B, D: columns the layout does not know follow in their old
        // order. The visual index is asked anew each time because every move shifts the others.
        header->moveSection(header->visualIndex(c), platz++);
        grid->setColumnHidden(c, eintrag.value(QStringLiteral("hidden")).toBool());
        // A hidden section reports size 0 and is stored so; skipping 0 leaves the column the width
        // it had.
        if (const int breite = eintrag.value(QStringLiteral("width")).toInt(); breite > 0)
            grid->setColumnWidth(c, breite);
        if (const QJsonValue caption = eintrag.value(QStringLiteral("caption")); caption.isString())
            model->setHeaderData(c, Qt::Horizontal, caption.toString());
    }
}

// A layout the program kept before it named columns by field: the header's state and the captions
// by column index, as the grid's columns stood then.
bool applyOldSchema(QTableView *grid, const QJsonObject &root)
{
    if (QAbstractItemModel *model = grid->model()) {
        const QJsonArray captions = root.value(QStringLiteral("captions")).toArray();
        for (int i = 0; i < captions.size() && i < model->columnCount(); ++i) {
            if (captions[i].isString())
                model->setHeaderData(i, Qt::Horizontal, captions[i].toString());
        }
    }
    // A state the header cannot read gives false, and `GridSchemaLaden` then leaves the file as it
    // was.
    return grid->horizontalHeader()->restoreState(
        QByteArray::fromBase64(root.value(QStringLiteral("header")).toString().toLatin1()));
}

} // namespace

// `schema` comes in as the bare name and goes out with ".grx" once the file is found, also when
// reading it fails afterwards. A caller that passes the result in again would look for
// "name.grx.grx".
bool GridSchemaLaden(QString &schema, QTableView *grid)
{
    if (!grid || !isValidSchemaName(schema))
        return false;
    const QString folder = File::inProgramFolder(File::Schemen);
    const QString file = Files::findNoCase(folder, schema + QStringLiteral(".grx"));
    if (file.isEmpty())
        return false;
    schema += QStringLiteral(".grx");
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Reads at most 1 << 20 bytes, 1 MiB. A longer file is cut off, no longer parses and gives an
    // empty object, so its version is 0 and the load fails like that of a broken file.
    const QJsonObject root = QJsonDocument::fromJson(f.read(1 << 20)).object();
    // Closed before version 1 writes the same file anew, since Windows does not replace a file
    // that is still open.
    f.close();
    switch (root.value(QStringLiteral("version")).toInt()) {
    case 1:
        // Mapped to the fields once, while the columns still stand as the file knew them.
        if (!applyOldSchema(grid, root))
            return false;
        // The result is not needed: the layout already stands in the grid, and an old file that
        // stays is converted at the next load.
        Files::writeAtomic(file, schemaText(grid));
        return true;
    case 2:
        applyColumns(grid, root.value(QStringLiteral("columns")).toArray());
        return true;
    default:
        return false;
    }
}

// Takes the bare name like `GridSchemaLaden` and appends the ending before anything is written, so
// `schema` is changed even when the folder or the file cannot be made.
bool GridSchemaSpeichern(QString &schema, QTableView *grid)
{
    if (!grid || !isValidSchemaName(schema))
        return false;
    schema += QStringLiteral(".grx");
    const QString folder = File::inProgramFolder(File::Schemen);
    if (!QDir().mkpath(folder))
        return false;
    return Files::writeAtomic(Files::resolve(folder, schema), schemaText(grid));
}

QString TitelzeileSetzen()
{
    const Globals &gl = g();
    const QString name = PlantDb::nameWithoutExtension(gl.Betriebsdatei);
    QString caption;
    if (PlantDb::isHomePlant(gl.Betriebsdatei)) {
        caption = gl.ProgramTitle + QStringLiteral(", Stammdatenbetrieb: ") + name;
    } else {
        caption = gl.ProgramTitle + QStringLiteral(", Betrieb: ") + name;
        // A user is named only with a positive number and a name other than "-1"; the home plant's
        // title names none.
        if (gl.BenutzerName != u"-1" && gl.BenutzerNr > 0)
            caption += QStringLiteral(", Benutzer: ") + gl.BenutzerName;
    }
    if (QWidget *main = Upcall::mainWindow())
        main->setWindowTitle(caption);
    // The caption is returned even when there is no main window to show it.
    return caption;
}

void showModal(QDialog &window)
{
    // The keys go back to the window and control the dialog was opened from once it closes; a
    // dialog that closes right after a message of its own (the backup's "gesichert") would
    // otherwise leave the window manager with no window to give them to.
    const WindowFront::FocusReturn zurueck;
    // A hook that is set runs the dialog in place of exec(). Either way the result is dropped
    // here, so the caller has to ask the dialog itself for it.
    if (const auto &h = upcalls().showModal)
        h(window);
    else
        window.exec();
}
