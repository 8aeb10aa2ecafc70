#include "entryfield.h"

#include <algorithm>
#include <utility>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>

EntryField::EntryField(QWidget *parent) : QLineEdit(parent) {}

bool EntryField::commit()
{
    if (!isModified())
        return true;
    const QString typed = text();
    const int refusal = take(typed);
    if (refusal != 0) {
        // The refused entry stays as typed, for the user to correct: showing the kept value
        // instead would let the next save store that value as if the user had accepted it.
        m_refused = true;
        m_refusedText = typed;
        emit invalidEntry(typed, refusal);
        if (!isSignalConnected(QMetaMethod::fromSignal(&EntryField::invalidEntry)))
            refusedUnheard(refusal);
        return false;
    }
    m_refused = false;
    showText(shown());
    return true;
}

bool EntryField::leer() const
{
    const QString t = text();
    return std::all_of(t.begin(), t.end(), [](QChar c) { return !c.isLetterOrNumber(); });
}

void EntryField::setTextKeepingSelection(const QString &text)
{
    setText(text);
    if (m_selected && hasFocus())
        selectAll();
}

void EntryField::showValue(const QString &text)
{
    setTextKeepingSelection(text);
    // A value the window puts into the field while the user is in it (a proposal on entering)
    // is typed over from its start.
    m_suggestion = hasFocus() && !inputMask().isEmpty();
    if (m_suggestion)
        setCursorPosition(0);
}

void EntryField::mousePressEvent(QMouseEvent *event)
{
    // A click into the field as it shows places the cursor where the user wants it; the click
    // that brings the focus comes before what the window proposes on entering.
    if (!std::exchange(m_focusClick, false))
        m_suggestion = false;
    m_selected = false;
    QLineEdit::mousePressEvent(event);
}

bool EntryField::hasRefusedEntry() const
{
    // A text set since (setText clears the modified flag) replaced the refused entry.
    return m_refused && isModified();
}

std::optional<QString> EntryField::pendingEntry() const
{
    if (!isModified() || text() == shown())
        return std::nullopt;
    return text();
}

EntryField *EntryField::refusedIn(const QWidget *window)
{
    for (EntryField *f : window->findChildren<EntryField *>())
        if (f->hasRefusedEntry())
            return f;
    return nullptr;
}

void EntryField::refresh()
{
    if (!isModified())
        showText(shown());
}

void EntryField::showText(const QString &text)
{
    // setText clears the modified flag: what the field shows now is its value.
    if (text != QLineEdit::text() || isModified())
        setTextKeepingSelection(text);
}

void EntryField::setBackgroundColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void EntryField::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void EntryField::keyPressEvent(QKeyEvent *event)
{
    int code = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = 13;
        break;
    case Qt::Key_Backspace:
        code = 8;
        break;
    case Qt::Key_Escape:
        code = 27;
        break;
    default:
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            event->text().size() == 1 && event->text().front().isPrint())
            code = event->text().front().unicode();
    }
    // A masked field that holds nothing the user typed (empty, or the program's proposal) fills
    // from its first place, wherever the focus or the click left the cursor: a mask takes no
    // character past its last place.
    const bool vorschlag = std::exchange(m_suggestion, false);
    m_selected = false;
    if (code == 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (code >= 32 && !inputMask().isEmpty() && !hasSelectedText() && (vorschlag || leer())) {
        if (vorschlag && m_proposalWhole)
            selectAll();
        else
            setCursorPosition(0);
    }
    int key = code;
    emit keyPress(key);
    if (key == 0) {
        event->accept();
        return;
    }
    if (key != 13 && key != 8 && key != 27) {
        if (!acceptsCharacter(QChar(key))) {
            event->accept();
            return;
        }
        if (key == code)
            QLineEdit::keyPressEvent(event);
        else
            insert(QString(QChar(key)));
        return;
    }
    if (key == 13)
        commit();
    if (key == code) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent other(QEvent::KeyPress,
                    key == 13  ? Qt::Key_Return
                    : key == 8 ? Qt::Key_Backspace
                               : Qt::Key_Escape,
                    Qt::NoModifier);
    QLineEdit::keyPressEvent(&other);
    event->setAccepted(other.isAccepted());
}

void EntryField::focusInEvent(QFocusEvent *event)
{
    // The edit form first, so that the line edit selects the text it will edit.
    m_focusClick = event->reason() == Qt::MouseFocusReason;
    refresh();
    QLineEdit::focusInEvent(event);
    // Coming back from a menu or another window is no entry: the field stays as it was.
    const Qt::FocusReason r = event->reason();
    if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason)
        return;
    m_selected = m_selectOnEnter && inputMask().isEmpty() && r != Qt::MouseFocusReason;
    if (m_selected)
        selectAll();
}

void EntryField::focusOutEvent(QFocusEvent *event)
{
    m_suggestion = false;
    // A menu or a pop-up list does not leave the field; anything else ends the selection's hold.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        m_selected = false;
    QLineEdit::focusOutEvent(event);
    // A menu or the calendar opening, or another window taking the activation, does not leave
    // the field: the entry is taken when the user really leaves it.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // An entry refused before and left as it was is not refused anew by a mere move of the
    // focus: the window's checks and its save refuse it while it stands.
    if (!(hasRefusedEntry() && text() == m_refusedText))
        commit();
    refresh();
}
