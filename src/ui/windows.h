#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QDialog;
class QTableView;
class QWidget;

// Window places, grid sort columns, report choices and grid layouts kept per user. Positions are
// kept in pixels; the old twip distances are converted at 15 twips per pixel.
namespace Windows {
inline constexpr int Abstand = 24;      // 360 twips: cascade step and default position
inline constexpr int SmallWidth = 983;  // 14745 twips
inline constexpr int SmallHeight = 557; // 8355 twips
// The windows the program has loaded: the main window's child windows (hidden ones too) and the
// other top-level windows, the main window not included.
QList<QWidget *> loadedWindows();
// The widget whose place is set: the child-window frame of an MDI child, else the window.
QWidget *frameOf(QWidget *frm);
// A window that stands beside another, as the pages beside their tree do: its frame 10 twips right
// of `nachbar`, level with its top. Nothing when `nachbar` is null.
void placeBeside(QWidget *frm, const QRect &nachbar);
// Such a window follows its neighbour only while the main window is more than 1500 twips taller
// than its frame.
bool mainWindowHigher(QWidget *frm);
// A child window as a fixed tool window: its frame without icon and without minimise or maximise
// button. Nothing for a window that is no child window.
void toolWindow(QWidget *frm);
// An activated child window leaves the minimised or maximised state.
void showNormally(QWidget *frm);
// The screen width in pixels the placement rules look at; tests set it.
int screenWidth();
void setScreenWidthOverride(std::optional<int> width);
} // namespace Windows

// Restores a window's place (and with `mitGroesse` 1 its size), or with `hauptfenster` 1 the main
// window's place and state, depending on the screen width. A stored value that is not a number
// counts as missing, and a stored place is kept inside the visible area.
void FensterstatusLaden(QWidget *frm, int mitGroesse, int hauptfenster);
// Stores a window's place and size (unless minimised); with `hauptfenster` 1 the main window's
// place, size and state.
void FensterstatusSpeichern(QWidget *frm, int hauptfenster);
// Places a child window in cascade after the other child windows, inside the main window's work
// area; its size is not changed.
void FensterPositionieren(QWidget *frm);
// Centres a window on the main window, or on the screen while no main window is shown.
void FormZentrieren(QWidget *frm);

QString SortierungLaden(const QString &schluessel, const QString &vorgabe);
void SortierungSpeichern(const QString &schluessel, const QString &wert);
// The report last chosen in a window ("" when `ueberspringen` is 1).
QString ReportEinstellungLaden(const QWidget *frm, const QString &vorgabe, int ueberspringen);
void ReportEinstellungSpeichern(const QWidget *frm, const QString &bericht, int ueberspringen);

// Mode 1: whether the journal (`vorgänge`) is loaded, silently. Otherwise: whether any window but
// the main window and the hidden text and report windows is loaded, after saying that all other
// windows must be closed first.
bool AndereFensterOffen(int modus);
// Whether a loaded window's name begins with `name`; unless `titel` is blank, the user is first
// asked to close that window.
bool FensterZuerstSchliessen(const QString &name, const QString &titel);
// Selects the whole text of an input field; other controls are left alone.
void TextMarkieren(QWidget *feld);

// Grid layouts in the program folder's "Schemen": the file named `schema` + ".grx", found without
// regard to case. Loading changes `schema` to the file name when the file exists; failures are
// passed over. Saving appends ".grx" to `schema` and writes the grid's column order, widths,
// hidden columns and captions, each column named by the field it shows (the header's user role),
// so a column added to the grid later shifts nothing. A file kept by column index is read as
// before and written again by field.
bool GridSchemaLaden(QString &schema, QTableView *grid);
bool GridSchemaSpeichern(QString &schema, QTableView *grid);

// The main window's caption for the open plant and user; also set on the main window.
QString TitelzeileSetzen();
// Shows a modal window and returns when it is closed (tests drive it through `Upcalls`).
void showModal(QDialog &window);
