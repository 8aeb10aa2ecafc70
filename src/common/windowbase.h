#pragma once

#include "formsupport.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <functional>

struct DbError;

// The thin base of every window: its texts, its messages and the focus events of its controls.
//
// Focus: a control's LostFocus handler runs when the focus moves from it to another control of
// the same window, then the new control's GotFocus handler, if it still has the focus. Both run
// after the event that moved the focus, before the next input event (or from the event loop),
// so the press of a click first reaches the new control, as with the older controls, and the
// leave check knows where the focus went. A check that sends the focus back makes the control
// that just got it lose it again, without GotFocus. Moves to and from message boxes, pop-up
// lists and other windows are not control changes; when the focus comes back to another
// control than it left, the one it left is left then.
class WindowBase : public QWidget, public EditState
{
    Q_OBJECT
public:
    explicit WindowBase(const QString &name, QWidget *parent = nullptr);
    ~WindowBase() override;

    // textlesen with this window's name as the form.
    QString text(const QString &element, const QString &teil = {}, const QString &eigenschaft = {},
                 int protokoll = 0) const;
    // The failure of a load, new, save or delete: (window, "Allgemein", aktion, "fehler") with
    // the error's number and text, critical, under MeldungTitel2.
    void fehlerMelden(const QString &aktion, const DbError &e);
    // A Yes/No question from (window, element, "", eigenschaft), No as default; true for Yes.
    bool frage(const QString &element, const QString &eigenschaft = QStringLiteral("frage"), int titel = 3);
    // A field's message: fehler1, two line feeds, fehler2, critical, under MeldungTitel1.
    void feldFehler(QWidget *ctl);

    // Before a record is shown: every field is emptied, so that nothing of the record shown
    // before stays where the new one has no value; until `ladenBeendet` the window must not
    // save (`LadenVollstaendig` false).
    void ladenBeginnen();
    void ladenBeendet() { LadenVollstaendig = true; }
    bool LadenVollstaendig = true;

    void onGotFocus(QWidget *control, std::function<void()> handler);
    void onLostFocus(QWidget *control, std::function<void()> handler);
    // Runs the focus events that are still queued (where the older code let pending events run).
    void DoEvents();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Offers the current row of every data control to its validate before the window goes; one
    // that keeps its row (a change it could not store) keeps the window open.
    void closeEvent(QCloseEvent *event) override;

private:
    void planen(QWidget *alt, QWidget *neu);
    void focusWechsel(QWidget *alt, QWidget *neu);
    void abarbeiten();
    QWidget *registriert(QWidget *w) const;

    QHash<QWidget *, std::function<void()>> m_got;
    QHash<QWidget *, std::function<void()>> m_lost;
    QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> m_warteschlange;
    QPointer<QWidget> m_letzter;
    bool m_geplant = false;
    bool m_laeuft = false;
};
