#pragma once

#include <QColor>
#include <QLineEdit>

#include <optional>

// The shared part of the number, date and time fields: a line of text that holds a value. What
// the user typed is taken when the field is left or Enter is pressed; a wrong entry is refused
// with `invalidEntry` and stays in the field as typed, the field keeping its former value, until
// the user corrects it or code sets a value; each further `commit` refuses it again, while moving
// the focus away from it unchanged leaves the report to the window's checks. A text set by code is never an edit
// of the user (QLineEdit's textEdited fires for the user's edits only). The window paints the
// colours from its own state; the field never reports them back.
class EntryField : public QLineEdit
{
    Q_OBJECT
public:
    // The further value of `invalidEntry`: why the entry was refused.
    enum Refusal { NotAValue = 1, BelowMinimum = 2, AboveMaximum = 3 };

    explicit EntryField(QWidget *parent = nullptr);

    // Takes what the user typed since the value was last shown; false (after `invalidEntry`)
    // when it was refused. Leaving the field and Enter do it; a window that reads the value while
    // the field keeps the focus calls it first.
    bool commit();
    // The field shows an entry it refused, not its value: a window must not save until the user
    // has corrected it.
    bool hasRefusedEntry() const;
    // What the user typed that the field has not taken yet, where it differs from what the field
    // shows of its value (typing undone by deleting it is none).
    std::optional<QString> pendingEntry() const;
    // The first field in `window` that shows an entry it refused, or none.
    static EntryField *refusedIn(const QWidget *window);

    void setBackgroundColor(const QColor &color);
    void setTextColor(const QColor &color);

signals:
    // The field refused `refused` and kept its value; `refusal` is one of Refusal, a value that
    // the windows may ignore.
    void invalidEntry(const QString &refused, int refusal);
    // A typed character, or Enter (13), Backspace (8) or Escape (27), before the field takes it.
    // A handler may set `keyAscii` to 0 to swallow it, or to another character to type that one
    // instead ("." becomes ",").
    void keyPress(int &keyAscii);

protected:
    // Reads the text as the field's value: 0 when taken, else the Refusal.
    virtual int take(const QString &text) = 0;
    // A refusal that no window listens to (`invalidEntry` connected nowhere): a field that must
    // never refuse without a word says so itself.
    virtual void refusedUnheard(int refusal) { Q_UNUSED(refusal); }
    // Whether a typed character may stand in the field; one that may not is swallowed after the
    // window's key handler has seen it.
    virtual bool acceptsCharacter(QChar) const { return true; }
    // The text of the value as the field shows it now (with or without the focus).
    virtual QString shown() const = 0;
    // Shows the value anew, unless the user is editing it.
    void refresh();
    // Shows a value the program sets.
    void showValue(const QString &text);
    // True while the text holds no letter or digit (a masked field shows only its separators).
    bool leer() const;
    // The field shows its text selected when the keyboard or the program brings the focus
    // (Tab, Enter stepping on, a check sending it back), and keeps it selected while values
    // are written into it before the user types or clicks: typing replaces the value.
    void setSelectOnEntry(bool select) { m_selectOnEnter = select; }
    // A value the program proposes while the user is in the field is typed over as a whole: what
    // the user does not type stays empty rather than the proposal's (a time's seconds).
    void setProposalTypedOverWhole(bool whole) { m_proposalWhole = whole; }

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showText(const QString &text);
    void setTextKeepingSelection(const QString &text);

    // The text is a value the program put in while the field had the focus, not yet typed over.
    bool m_suggestion = false;
    // The focus came by a click whose press has not reached the field yet.
    bool m_focusClick = false;
    bool m_selectOnEnter = false;
    bool m_proposalWhole = false;
    // Entered so, and neither typed into nor clicked since.
    bool m_selected = false;
    bool m_refused = false;
    QString m_refusedText;
};
