/*
 * Keeps two pieces of state between the journal and its editors: a pointer to the signed-on
 * journal, which is not owned, and a single hand-over slot in the shared `Globals`. `handOver`
 * fills the slot, overwriting what was there, and `fetch` takes from it. The right check stands
 * apart and reads the account row and the user's rights text.
 */
#include "journallink.h"

#include "journalkinds.h"
#include "plantdb.h"

#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>

namespace {

JournalLink *&registeredJournal()
{
    static JournalLink *j = nullptr;
    return j;
}

} // namespace

JournalLink::~JournalLink()
{
    signOff(this);
}

JournalLink *JournalLink::journal()
{
    return registeredJournal();
}

void JournalLink::signOn(JournalLink *journal)
{
    registeredJournal() = journal;
}

void JournalLink::signOff(JournalLink *journal)
{
    // If a new journal signs on before the old one is destroyed, the old one's destructor must not
    // clear the new pointer.
    if (registeredJournal() == journal)
        registeredJournal() = nullptr;
}

void JournalLink::handOver(const Handover &u)
{
    Globals &gl = g();
    gl.JournalEditor = u.editor;
    gl.JournalHandoverKind = u.art;
    gl.JournalAktion = u.aktion;
    gl.JournalKey = u.schluessel;
    gl.JournalAktionOffen = 1;
}

void JournalLink::renew(const QString &editor, int art, qint64 schluessel)
{
    Globals &gl = g();
    if (gl.JournalAktion == 0)
        return;
    handOver({editor, art, gl.JournalAktion, schluessel});
}

std::optional<JournalLink::Handover> JournalLink::fetch(const QString &editor)
{
    Globals &gl = g();
    if (gl.JournalAktionOffen != 1 || gl.JournalEditor != editor)
        return std::nullopt;
    // Only the flag is cleared. The action stays, so `renew` can arm it again for another record.
    gl.JournalAktionOffen = 0;
    return lastHandover();
}

JournalLink::Handover JournalLink::lastHandover()
{
    const Globals &gl = g();
    return {gl.JournalEditor, gl.JournalHandoverKind, gl.JournalAktion, gl.JournalKey};
}

int JournalLink::rechteCodesPruefen(const QString &codes, const Rights &rechte)
{
    // This must come first: the strict `Rights` built below grants nothing for a missing digit.
    if (rechte.text().isEmpty())
        return 0;
    // With an account row the user has signed on: a missing digit grants nothing.
    return Rights(rechte.text(), true).mayWrite(codes) ? 0 : -1;
}

bool JournalLink::accountPresent()
{
    QSqlQuery q(PlantDb::databaseOrError());
    if (const DbError e =
            Db::query(q, QStringLiteral("SELECT 1 FROM System WHERE Kunde = ? LIMIT 1"), {g().BenutzerNr}))
        throw e;
    return q.next();
}

std::optional<int> JournalLink::artNurLesen(int art)
{
    if (!accountPresent())
        return std::nullopt;
    const QString code = JournalKinds::rightCode(art);
    if (code.isEmpty())
        return 0;
    return rechteCodesPruefen(code, g().Rechte);
}
