#pragma once

#include "support/testenvironment.h"

#include "common/betrieb.h"
#include "masterdata/katalogformular.h"
#include "masterdata/stamm.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "shell/mdi0.h"

#include <QSqlQuery>
#include <QTest>

// A real plant made from the template of a program type, open as the program has it, with the
// main window shown and a signed-on user without an account row.
class Anlage
{
public:
    explicit Anlage(bool biogas)
    {
        if (!env.plantFromTemplate(biogas ? QStringLiteral("Stammdaten Biogas Deutschland.0000")
                                          : QStringLiteral("Stammdaten Deutschland.0000")))
            qFatal("fixture: no template");
        g().Programmtyp = biogas ? QStringLiteral("Biogas") : QStringLiteral("Warenwirtschaft");
        g().ProgrammtypNr = biogas ? 7 : 3;
        g().BenutzerNr = 7;
        g().EnterAlsTab = 0;
        haupt->show();
        if (!QTest::qWaitForWindowActive(haupt.get()))
            qFatal("fixture: main window not active");
    }
    ~Anlage()
    {
        haupt.reset();
        QCoreApplication::processEvents();
        Betrieb::schliessen();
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

    QSqlDatabase db() const { return Betrieb::datenbank(); }
    void exec(const QString &sql, const QVariantList &v = {}) const
    {
        if (const DbError e = Db::exec(db(), sql, v))
            qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(e.text));
    }
    QVariant wert(const QString &sql, const QVariantList &v = {}) const
    {
        QSqlQuery q(db());
        if (Db::query(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    ScriptedDialogs &dialoge() { return env.dialogs(); }

    TestEnvironment env;
    std::unique_ptr<MDI0> haupt = std::make_unique<MDI0>();
};
