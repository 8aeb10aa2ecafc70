/*
 * Registers two window factories by name and decides at sign-on whether accounts call for the
 * sign-on window. Each factory runs `Form_Load` before it hands its window over, so callers need
 * not.
 */
#include "plantwindows.h"

#include "benutzerkonto.h"
#include "betriebe.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QSqlQuery>
#include <QSqlRecord>

void betriebeFensterRegistrieren()
{
    // Made and loaded by name, so that the main window reaches them.
    WindowFactory::registerWindow(WindowName::Plants, [](QWidget *parent) -> QWidget * {
        auto *frm = new Betriebe(parent);
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->Form_Load();
        return frm;
    });
    WindowFactory::registerWindow(WindowName::SignOn, [](QWidget *parent) -> QWidget * {
        auto *frm = new Benutzerkonto(parent);
        frm->Form_Load();
        return frm;
    });
}

bool BenutzerAnmelden(QWidget *parent)
{
    bool konten = false;
    {
        const QSqlDatabase db = PlantDb::plantDatabase();
        QSqlQuery q(db);
        // A closed database, a failed query (such as one on a missing table) and an empty `System`
        // all count as no accounts.
        konten = db.isOpen() && !Db::query(q, QStringLiteral("SELECT 1 FROM System LIMIT 1")) && q.next();
    }
    if (!konten) {
        benutzerSetzen({});
        return true;
    }
    return Benutzerkonto::anmelden(parent);
}
