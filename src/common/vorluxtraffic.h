#pragma once

#include <QByteArray>
#include <QString>

class SerialLine;

// The traffic with the feeding controller as the import and the component export share it:
// every line goes to the traffic log, and a log that cannot be written never stops a transfer.
namespace VorluxTraffic {

void protokoll(const QString &text, const QByteArray &daten = {});
// Logs the frame, then sends it.
void send(SerialLine &com, const QByteArray &frame);
// The end of an aborted transfer: the end frame is logged, sent where the line is still open,
// and the line closed. Nothing here fails outward.
void endTraffic(SerialLine &com);

} // namespace VorluxTraffic
