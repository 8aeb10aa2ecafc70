/*
 * Runs one look-up field of a record editor: verdrahten ties the combo's focus, typing, row and
 * key events to the family's steps, and verlassen does the check on leaving and then calls the
 * hooks. The handlers share the field's binding and hold a pointer to the field itself, so it must
 * stay at its address while the connections can fire. Hooks are tested when an event comes and can
 * be set after wiring, except mausDruck, which is looked at during wiring.
 */
#include "lookupfeld.h"

#include "common/datacontrol.h"
#include "formsupport.h"
#include "lookupcombo.h"
#include "recordeditor.h"

#include "common/zahlen.h"
#include "platform/dberror.h"
#include "platform/globals.h"

#include <QLineEdit>

void LookupFeld::verlassen()
{
    // Taken before the check, so the hooks go by the state at leaving even if Pruefen changes the
    // flags.
    const bool scharf =
        familie.scharf == LookupFamily::Scharf::Global ? g().KontrolleGlobal == 1 : binding.editState->Kontrolle == 1;
    const bool still = binding.stillEinmal && *binding.stillEinmal == 1;
    if (familie.Pruefen(binding) != 1)
        return;
    // True when stillEinmal went from 1 to something else during the check: 1 to 0 skips both
    // hooks, 1 to 1 or 0 to 0 does not.
    const bool stillVerbraucht = still && !(binding.stillEinmal && *binding.stillEinmal == 1);
    if (scharf && !stillVerbraucht && aufgeloest)
        aufgeloest();
    if (nachVerlassen && !stillVerbraucht)
        nachVerlassen();
}

void LookupFeld::verdrahten(RecordEditor &fenster)
{
    LookupCombo *cbo = binding.combo;
    cbo->setDataControl(binding.data);
    if (cbo->listField().isEmpty())
        cbo->setListField(QStringLiteral("Bezeichnung"));
    // A failing database is reported as the window's display error; the field stays as it is.
    const auto gemeldet = [&fenster](const std::function<void()> &schritt) {
        try {
            schritt();
        } catch (const DbError &e) {
            fenster.reportError(QStringLiteral("anzeige"), e);
        }
    };
    fenster.onGotFocus(cbo, [this, gemeldet] {
        if (betreten && !betreten())
            return;
        gemeldet([this] { familie.ListeOeffnen(binding); });
    });
    fenster.onLostFocus(cbo, [this, gemeldet] { gemeldet([this] { verlassen(); }); });
    QObject::connect(cbo, &LookupCombo::userTextChanged, &fenster,
                     [this, gemeldet] { gemeldet([this] { familie.Suchen(binding); }); });
    QObject::connect(cbo, &LookupCombo::rowChosen, &fenster, [this, gemeldet] {
        gemeldet([this] {
            // The key is read back from the tag, so the tag must be set first.
            binding.combo->setTag(binding.combo->boundText());
            const qint64 key = qint64(Val(binding.combo->tag()));
            if (anzeigen)
                anzeigen(key);
            else
                familie.Anzeigen(key, binding);
        });
    });
    QObject::connect(cbo, &LookupCombo::keyDown, &fenster, [this, &fenster](int key, Qt::KeyboardModifiers mods) {
        LookupCombo *c = binding.combo;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && g().EnterAlsTab == 1 && enterZiel &&
            c->enterRow() < 0) {
            fenster.focusField(enterZiel());
            return;
        }
        if (key == Qt::Key_Backspace && (familie.backspaceJedeUmschaltung || mods == Qt::NoModifier))
            c->deleteSelectedText();
    });
    if (mausDruck)
        fenster.onMousePress(cbo, mausDruck);
}
