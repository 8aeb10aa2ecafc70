#pragma once

#include "catalogueplant.h"
#include "eingabe.h"

#include "support/windowfixture.h"

#include "masterdata/stamm.h"
#include "platform/globals.h"
#include "shell/mdi0.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <functional>

// The catalogue plant as the program has it open: its file, a signed-on user, the program's main
// window shown and active.
class KatalogAnlage : public WindowFixture, public CatalogueTables
{
public:
    explicit KatalogAnlage(const QString &programmtyp = QStringLiteral("Biogas"))
        : WindowFixture({}, {.vorlage = {}, .jetzt = std::nullopt, .standardwerte = false, .programmfenster = true}),
          haupt(static_cast<MDI0 &>(buehne.haupt))
    {
        anlegen();
        g().Programmtyp = programmtyp;
        g().ProgramTypeNr = programmtyp == QLatin1String("Biogas")            ? 7
                            : programmtyp == QLatin1String("Warenwirtschaft") ? 3
                                                                              : 0;
        g().BenutzerNr = 7;
        zeigen();
    }

    // Opens the master-data window on a catalogue, as a click on its node does.
    stamm *oeffnen(const QString &schluessel)
    {
        g().StammdatenKnoten = schluessel;
        stamm *s = stamm::oeffnen(haupt.mdiArea());
        QCoreApplication::processEvents();
        return s;
    }
    template <class T> T *editor(const QString &schluessel)
    {
        stamm *s = oeffnen(schluessel);
        return s ? qobject_cast<T *>(s->editor()) : nullptr;
    }

    static QSqlDatabase db() { return plant(); }

    MDI0 &haupt;
};

// The controls the focus visits, named by `name`: where it is, then after each of `schritte`
// presses of Tab (with Shift in `mod`: backwards).
inline QStringList tabGehen(int schritte, Qt::KeyboardModifiers mod, const std::function<QString()> &name)
{
    QStringList gegangen{name()};
    for (int i = 0; i < schritte; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mod);
        QCoreApplication::processEvents();
        gegangen << name();
    }
    return gegangen;
}
