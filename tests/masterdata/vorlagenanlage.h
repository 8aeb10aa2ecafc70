#pragma once

#include "support/windowfixture.h"

#include "masterdata/katalogformular.h"
#include "masterdata/stamm.h"
#include "shell/mdi0.h"

// A real plant made from the template of a program type, open as the program has it, with the
// program's main window shown and a signed-on user without an account row; the master-data
// window opens on a catalogue as a click on its node opens it.
class Anlage : public WindowFixture
{
public:
    explicit Anlage(bool biogas)
        : WindowFixture({}, {.vorlage = biogas ? QStringLiteral("Stammdaten Biogas Deutschland.0000")
                                               : QStringLiteral("Stammdaten Deutschland.0000"),
                             .jetzt = std::nullopt,
                             .standardwerte = false,
                             .programmfenster = true}),
          haupt(static_cast<MDI0 *>(&buehne.haupt))
    {
        g().Programmtyp = biogas ? QStringLiteral("Biogas") : QStringLiteral("Warenwirtschaft");
        g().ProgramTypeNr = biogas ? 7 : 3;
        g().BenutzerNr = 7;
        zeigen();
    }

    stamm *oeffnen(const QString &schluessel)
    {
        g().StammdatenKnoten = schluessel;
        stamm *s = stamm::oeffnen(haupt->mdiArea());
        QCoreApplication::processEvents();
        return s;
    }
    template <class T = Katalogformular> T *editor(const QString &schluessel)
    {
        stamm *s = oeffnen(schluessel);
        return s ? qobject_cast<T *>(s->editor()) : nullptr;
    }

    static QSqlDatabase db() { return PlantDb::plantDatabase(); }
    ScriptedDialogs &dialoge() { return dialogs(); }

    MDI0 *const haupt;
};
