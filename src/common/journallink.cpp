#include "journallink.h"

#include "betrieb.h"
#include "journalkinds.h"

#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>

namespace {

JournalLink *&registriert()
{
    static JournalLink *j = nullptr;
    return j;
}

} // namespace

JournalLink::~JournalLink()
{
    abmelden(this);
}

JournalLink *JournalLink::journal()
{
    return registriert();
}

void JournalLink::anmelden(JournalLink *journal)
{
    registriert() = journal;
}

void JournalLink::abmelden(JournalLink *journal)
{
    if (registriert() == journal)
        registriert() = nullptr;
}

void JournalLink::uebergeben(const Handover &u)
{
    Globals &gl = g();
    gl.JournalEditor = u.editor;
    gl.JournalUebergabeArt = u.art;
    gl.JournalAktion = u.aktion;
    gl.JournalSchluessel = u.schluessel;
    gl.JournalAktionOffen = 1;
}

void JournalLink::erneuern(const QString &editor, int art, qint64 schluessel)
{
    Globals &gl = g();
    if (gl.JournalAktion == 0)
        return;
    uebergeben({editor, art, gl.JournalAktion, schluessel});
}

std::optional<JournalLink::Handover> JournalLink::abholen(const QString &editor)
{
    Globals &gl = g();
    if (gl.JournalAktionOffen != 1 || gl.JournalEditor != editor)
        return std::nullopt;
    gl.JournalAktionOffen = 0;
    return letzte();
}

JournalLink::Handover JournalLink::letzte()
{
    const Globals &gl = g();
    return {gl.JournalEditor, gl.JournalUebergabeArt, gl.JournalAktion, gl.JournalSchluessel};
}

int JournalLink::rechteCodesPruefen(const QString &codes, const Rights &rechte)
{
    if (rechte.text().isEmpty())
        return 0;
    // With an account row the user has signed on: a missing digit grants nothing.
    return Rights(rechte.text(), true).mayWrite(codes) ? 0 : -1;
}

bool JournalLink::kontoVorhanden()
{
    QSqlQuery q(Betrieb::datenbankOderFehler());
    if (const DbError e =
            Db::query(q, QStringLiteral("SELECT 1 FROM System WHERE Kunde = ? LIMIT 1"), {g().BenutzerNr}))
        throw e;
    return q.next();
}

std::optional<int> JournalLink::artNurLesen(int art)
{
    if (!kontoVorhanden())
        return std::nullopt;
    const QString code = JournalKinds::rightCode(art);
    if (code.isEmpty())
        return 0;
    return rechteCodesPruefen(code, g().Rechte);
}
