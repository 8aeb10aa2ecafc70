#include "protokoll.h"

#include "betrieb.h"
#include "dateien.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace Protokoll {

QString kennwort()
{
    return SettingsStore::instance().getText(QStringLiteral("Protokoll"), QStringLiteral("Protokollkennwort"),
                                             QStringLiteral("1984Tunda3302877Lnz"));
}

QString pfad()
{
    return Datei::imProgrammordner(Datei::Protokoll);
}

namespace {

const QString Verbindung = QStringLiteral("fermo_protokoll");
const QString Tabelle = QStringLiteral("CREATE TABLE IF NOT EXISTS Protokoll (status INTEGER, Benutzer TEXT, "
                                       "Datum TEXT, Zeit TEXT, Text TEXT)");

constexpr QFile::Permissions NurBesitzer = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

bool anlegen()
{
    const QString path = pfad();
    const bool neu = !QFileInfo::exists(path);
    const DbError e = neu ? Db::create(path, Verbindung) : Db::openExisting(path, Verbindung);
    if (neu)
        QFile::setPermissions(path, NurBesitzer);
    if (e)
        return false;
    const DbError t = Db::exec(Db::connection(Verbindung), Tabelle);
    Db::close(Verbindung);
    return !t;
}

} // namespace Protokoll

namespace {

QString benutzer()
{
    const QString none = QStringLiteral("nicht zugeordnet");
    if (!Db::isOpen(Betrieb::Verbindung))
        return none;
    QSqlQuery q(Db::connection(Betrieb::Verbindung));
    if (Db::query(q, QStringLiteral("SELECT Benutzername FROM System WHERE Kunde = ? LIMIT 1"), {g().BenutzerNr}) ||
        !q.next() || q.isNull(0))
        return none;
    return q.value(0).toString();
}

} // namespace

void ProtokollSchreiben(const QString &text)
{
    if (!Protokoll::anlegen())
        return;
    const QString name = QStringLiteral("fermo_protokoll_schreiben");
    if (Db::openExisting(Protokoll::pfad(), name))
        return;
    const QDateTime now = Clock::now();
    Db::exec(Db::connection(name),
             QStringLiteral("INSERT INTO Protokoll (status, Benutzer, Datum, Zeit, Text) VALUES (0, ?, ?, ?, ?)"),
             {benutzer(), now.date().toString(QStringLiteral("yyyyMMdd")),
              now.time().toString(QStringLiteral("HHmmss")), text});
    Db::close(name);
}

bool ImportProtokollSchreiben(const QString &bezeichnung, const QString &daten)
{
    const QDateTime now = Clock::now();
    QString line = now.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + u' ' + bezeichnung + u' ';
    const QByteArray bytes = Files::toCp1252(daten);
    for (const char c : bytes)
        line += QStringLiteral("%1 ").arg(uchar(c), 2, 16, QChar(u'0')).toUpper();
    line += QStringLiteral("\r\n");
    QFile f(Datei::imProgrammordner(Datei::ImportProtokoll));
    if (!f.open(QIODevice::Append))
        return false;
    const QByteArray out = Files::toCp1252(line);
    return f.write(out) == out.size();
}
