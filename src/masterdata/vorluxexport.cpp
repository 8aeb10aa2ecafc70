/*
 * Sends the component names to the controller over a serial line and logs each step. uebertragen()
 * opens the port from the settings, sends the start telegram, one telegram per slot and the end
 * telegram. Database and device errors are caught and turned into one Fehler, which is reported
 * before the line is wound up.
 */
#include "vorluxexport.h"

#include "common/vorluxtraffic.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/numberederror.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/serialline.h"
#include "platform/serialports.h"
#include "platform/waiter.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace VorluxExport {

using VorluxTraffic::protokoll;
using VorluxTraffic::send;

QStringList slotnamen(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, QStringLiteral("select Bezeichnungbiovorlux from Artikel "
                                                      "where komponente = 1 or zusatzkomponente = 1 "
                                                      "order by Bezeichnungbiovorlux")))
        throw e;
    QStringList namen;
    // The size is tested before q.next(), so components beyond the last slot are left out.
    while (namen.size() < VorluxTelegramm::Slots && q.next())
        // A component without a name on the controller takes no slot.
        if (const QString n = q.value(0).toString().trimmed(); !n.isEmpty())
            namen << n;
    // Padding to the full slot count keeps namen.at(s - 1) in uebertragen() within range, and the
    // empty names go out as empty slots.
    while (namen.size() < VorluxTelegramm::Slots)
        namen << QString();
    return namen;
}

bool uebertragen(SerialLine &com, const QSqlDatabase &db, const std::function<void(const Fehler &)> &melden,
                 qint64 pauseMs)
{
    std::optional<Fehler> fehler;
    const QString Striche(40, u'-');
    protokoll(QStringLiteral("Beginn Artikelexport ") + Striche);
    try {
        QSqlQuery e(db);
        if (const DbError f = Db::query(e, QStringLiteral("select Comportbiovorlux from Einstellungen limit 1")))
            throw f;
        // No settings row or a Null entry gives port 0.
        const int port = e.next() && !e.value(0).isNull() ? SerialPorts::fromListPosition(e.value(0).toInt()) : 0;
        if (!com.open(port, VorluxTelegramm::Setting))
            throw DeviceError{DeviceError::PortNotAvailable, QStringLiteral("Der Port ist nicht verfügbar.")};
        // The start goes out before the names are read, so a failing query in slotnamen() also
        // ends a transfer that has already begun.
        send(com, VorluxTelegramm::telegramStart());
        const QStringList namen = slotnamen(db);
        for (int s = 1; s <= VorluxTelegramm::Slots; ++s) {
            const QString &name = namen.at(s - 1);
            protokoll(name.isEmpty() ? QStringLiteral("Sende Leerartikel  %1").arg(s)
                                     : QStringLiteral("Sende Artikel  %1 %2").arg(s).arg(name));
            send(com, VorluxTelegramm::komponente(s, name));
            if (pauseMs > 0) {
                // Handles pending window events in mid-transfer, while the line is still open;
                // with a pause of 0 neither this nor the wait happens.
                QCoreApplication::processEvents();
                Waiter::wait(pauseMs);
            }
        }
        send(com, VorluxTelegramm::telegramEnd());
        com.close();
        protokoll(QStringLiteral("Ende Artikelexport ") + Striche);
        return true;
    } catch (const DbError &f) {
        fehler = Fehler{f.code, f.text};
    } catch (const DeviceError &f) {
        fehler = Fehler{f.number, f.text};
    }
    // Reached only through one of the two catch blocks, since success returns inside the try, so
    // fehler holds a value here. The callback itself may be empty.
    if (melden)
        melden(*fehler);
    // The slots sent so far stay sent; the controller is told that the transfer has ended.
    VorluxTraffic::endTraffic(com);
    protokoll(QStringLiteral("Abbruch Artikelexport ") + QString(40, u'*'));
    return false;
}

} // namespace VorluxExport
