#pragma once

#include "common/stampvalues.h"

#include <QColor>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <optional>
#include <stdexcept>

class DataControl;
class LookupCombo;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

// A window lacks a control or member that a shared routine reaches by name.
struct FormError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The state every record window keeps for the shared routines (they reach it "by name"): a record
// window derives from its window base and from this.
struct EditState
{
    int SpeicherStatus = 0;
    int exitsperre1 = 0;
    int Kontrolle = 0;
    int Fehler = 0;

    // A load that began and did not end blocks the next save, so that a half-shown record is
    // never written back.
    void endLoad() { LoadComplete = true; }
    bool LoadComplete = true;
};

// A control of the window by name, compared without regard to case; FormError when missing.
QWidget *controlNamed(QWidget *frm, const QString &name);
template <class T> T *controlNamed(QWidget *frm, const QString &name)
{
    auto *w = qobject_cast<T *>(controlNamed(frm, name));
    if (!w)
        throw FormError(QStringLiteral("'%1' hat die falsche Art").arg(name).toStdString());
    return w;
}
DataControl *dataElement(QWidget *frm, const QString &name);
// A new control under its specified name, for windows built in code.
template <class T> T *named(const QString &name, QWidget *parent)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    return w;
}
// A raised panel label under its specified name, as the record windows head their fields.
QLabel *panel(const QString &name, const QString &text, QWidget *parent);

// Write right of the signed-on user for the two-digit right codes, as the window's
// `NurLesenRecht`: -1 read only, 0 may change. The window keeps it; nothing shared is written.
int SchreibrechtPruefen(const QString &codes);
// Disables `cmdneu`, `cmdkopieren` and `cmdlöschen`.
void SchaltflaechenSperren(QWidget *frm);

// Points the data control at the plant database with the query and runs it; modes LOAD, EDIT,
// ADD. Shows the database error and returns false on failure.
bool DatenOeffnen(const QString &tabelle, DataControl &dat, const QString &sql, const QString &modus, bool ersterSatz,
                  bool letzterSatz, const QVariantList &binds = {});

void BearbeitungBeginnen(EditState &frm);
// Key codes as the original knew them: Enter 13, Backspace 8, Escape 27; 0 for other keys.
int legacyKeyCode(int qtKey);
void EnterWeiter(QWidget *naechstes, int taste);
void ComboTasteBehandeln(LookupCombo *cbo, QWidget *naechstes, int taste, int umschalt);
void FeldFehlerMelden(QWidget *frm, QWidget *ctl);
// Brings the tab pages and stacked pages that hold `control` to the front, those inside `window`
// only: a control on a hidden page cannot take the focus.
void showPagesHolding(QWidget *control, const QWidget *window);
int PflichtfeldPruefen(QWidget *frm, QLineEdit *ctl, int kontrolle, QTabWidget *tab, int tabIndex, int &fehler);
// Range check of a number field (German number text); empty is Null.
int ZahlBereichPruefen(QWidget *frm, QLineEdit *ctl, int kontrolle, QTabWidget *tab, int tabIndex, int &fehler,
                       double minimum, double maximum);
void FarbeWaehlen(QWidget *frm, EditState &zustand);
// The light-yellow background of a field that must not be left empty.
void requiredFieldColour(QWidget *feld);

// The keys (item data) of the selected entries, last entry first.
QList<qint64> ListChoiceKeys(const QListWidget *lst);
// The same joined by ","; "" when nothing is selected.
QString ListenauswahlAlsListe(const QListWidget *lst);
// "?,?,?" for an "in (...)" of that many bound values.
QString placeholders(int anzahl);

void VorgaengeFensterOeffnen();
