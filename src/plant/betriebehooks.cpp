#include "betriebehooks.h"

#include "benutzerkonto.h"
#include "betriebe.h"
#include "keingabe.h"
#include "kennwort.h"

#include "common/betrieb.h"
#include "common/dateien.h"
#include "common/hooks.h"
#include "common/windowfactory.h"
#include "common/windownames.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"

#include <QDialog>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

BetriebeHooks &betriebeHooks()
{
    static BetriebeHooks hooks;
    return hooks;
}

void resetBetriebeHooks()
{
    betriebeHooks() = BetriebeHooks{};
}

void modalZeigen(QDialog &fenster)
{
    if (const auto &h = betriebeHooks().modalZeigen)
        h(fenster);
    else
        fenster.exec();
}

namespace {

// After a damaged plant: the user picks another plant file; it becomes the open plant.
bool andererBetriebWaehlen()
{
    Globals &gl = g();
    const QString datei =
        dialogs().openFile(QStringLiteral("Betrieb wählen"), gl.Datenpfad, QStringLiteral("Betriebe (*.0001 *.0000)"));
    if (datei.trimmed().isEmpty()) {
        gl.ProgrammEndet = true;
        return false;
    }
    const QFileInfo info(datei.trimmed());
    // This run only: the data folder of PFAD.DAT may be back at the next start.
    gl.Datenpfad = Datei::ohneSchlussTrenner(info.absolutePath());
    gl.Betriebsdatei = info.fileName();
    if (!BetriebOeffnen())
        return !gl.ProgrammEndet && Betrieb::datenbank().isOpen();
    LetztenBetriebSpeichern();
    return true;
}

} // namespace

void BetriebeHooksSetzen()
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
    CommonHooks &h = commonHooks();
    h.kennwortPruefen = [](const QString &kennwort, const QString &gespeichert) {
        return Kennwort::KennwortPruefen(gespeichert, kennwort);
    };
    h.kennwortEingabe = [](const QString &panel, const QString &gespeichert) {
        return keingabe::abfragen(panel, gespeichert);
    };
    h.betriebeZeigen = [] { Betriebe::zeigen(); };
    h.andererBetriebWaehlen = andererBetriebWaehlen;
}

bool BenutzerAnmelden(QWidget *parent)
{
    bool konten = false;
    {
        const QSqlDatabase db = Betrieb::datenbank();
        QSqlQuery q(db);
        konten = db.isOpen() && !Db::query(q, QStringLiteral("SELECT 1 FROM System LIMIT 1")) && q.next();
    }
    if (!konten) {
        benutzerSetzen({});
        return true;
    }
    return Benutzerkonto::anmelden(parent);
}
