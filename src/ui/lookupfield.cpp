/*
 * Connects a look-up field's combo to its family's steps and, when the field is left, runs the
 * check and after it the hooks. A DbError from those steps ends as a display error of the window,
 * while onEnter and enterTarget run outside that wrapper. The check itself is leaveLookupField,
 * which can also be called directly and then lets a DbError out to its caller. The handlers
 * capture the field's address, so the field must not move while the window's connections can fire.
 */
#include "lookupfield.h"

#include "common/datacontrol.h"
#include "formsupport.h"
#include "lookupcombo.h"
#include "recordeditor.h"

#include "common/numbers.h"
#include "platform/dberror.h"
#include "platform/globals.h"

#include <QApplication>
#include <QLineEdit>

void LookupField::leaveLookupField()
{
    const bool armed = lookupFamily.armed == LookupFamily::Armed::Global ? g().KontrolleGlobal == 1
                                                                         : binding.editState->Kontrolle == 1;
    const bool still = binding.stillOnce && *binding.stillOnce == 1;
    if (lookupFamily.Pruefen(binding) != 1)
        return;
    // Compares the flag before and after Pruefen: 1 turned into 0 means this leave used it up, and
    // neither hook runs.
    const bool stillVerbraucht = still && !(binding.stillOnce && *binding.stillOnce == 1);
    if (armed && !stillVerbraucht && onResolved)
        onResolved();
    if (afterLeave && !stillVerbraucht)
        afterLeave();
}

void LookupField::wire(RecordEditor &window)
{
    LookupCombo *cbo = binding.combo;
    cbo->setDataControl(binding.data);
    if (cbo->listField().isEmpty())
        cbo->setListField(QStringLiteral("Bezeichnung"));
    // A failing database is reported as the window's display error; the field stays as it is.
    const auto gemeldet = [&window](const std::function<void()> &step) {
        try {
            step();
        } catch (const DbError &e) {
            window.reportError(QStringLiteral("anzeige"), e);
        }
    };
    window.onGotFocus(cbo, [this, gemeldet] {
        if (onEnter && !onEnter())
            return;
        gemeldet([this] { lookupFamily.OpenList(binding); });
    });
    window.onLostFocus(cbo, [this, &window, gemeldet] {
        // Cancelling checks nothing, nor does going back from a field left empty: the record's
        // check before saving still finds what is missing.
        const QWidget *nach = QApplication::focusWidget();
        // The name alone is not enough: a widget so named in another window does not skip the
        // check. Without a focus widget only the next test can still skip it.
        if (nach && nach->objectName() == u"cmdabbrechen" && window.isAncestorOf(nach))
            return;
        // Blanks count as empty; an empty field left forwards is still checked.
        if (binding.combo->leftBackwards() && binding.combo->text().trimmed().isEmpty())
            return;
        gemeldet([this] { leaveLookupField(); });
    });
    QObject::connect(cbo, &LookupCombo::userTextChanged, &window,
                     [this, gemeldet] { gemeldet([this] { lookupFamily.Search(binding); }); });
    QObject::connect(cbo, &LookupCombo::rowChosen, &window, [this, gemeldet] {
        gemeldet([this] {
            binding.combo->setTag(binding.combo->boundText());
            const qint64 key = qint64(Val(binding.combo->tag()));
            if (anzeigen)
                anzeigen(key);
            else
                lookupFamily.Anzeigen(key, binding);
        });
    });
    QObject::connect(cbo, &LookupCombo::keyDown, &window, [this, &window](int key, Qt::KeyboardModifiers mods) {
        LookupCombo *c = binding.combo;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && g().EnterAlsTab == 1 && enterTarget &&
            c->enterRow() < 0) {
            window.focusField(enterTarget());
            return;
        }
        // With backspaceEveryToggle false, Shift+Backspace or Ctrl+Backspace deletes nothing here.
        if (key == Qt::Key_Backspace && (lookupFamily.backspaceEveryToggle || mods == Qt::NoModifier))
            c->deleteSelectedText();
    });
    if (onLookupMousePress)
        window.onMousePress(cbo, onLookupMousePress);
}
