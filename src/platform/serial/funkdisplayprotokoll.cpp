#include "funkdisplayprotokoll.h"

#include "platform/files.h"
#include "platform/serialline.h"

namespace FunkdisplayProtokoll {

namespace {

QByteArray command(const char *buchstaben)
{
    return QByteArray(1, Esc) + buchstaben;
}

QByteArray text(const QString &t)
{
    // A NUL inside the text would end it early on the display.
    QByteArray b = Files::toCp1252(t);
    b.replace('\0', ' ');
    return b + '\0';
}

QByteArray textAt(const char *buchstaben, quint8 x, quint8 y, const QString &t)
{
    return command(buchstaben) + char(x) + char(y) + text(t);
}

} // namespace

QByteArray loeschen()
{
    return command("DL");
}

QByteArray fontCommand(quint8 p1, quint8 p2, quint8 p3)
{
    return command("F") + char(p1) + char(p2) + char(p3);
}

QByteArray textLinks(quint8 x, quint8 y, const QString &t)
{
    return textAt("ZL", x, y, t);
}

QByteArray textRight(quint8 x, quint8 y, const QString &t)
{
    return textAt("ZR", x, y, t);
}

QByteArray touchTR()
{
    return command("TR");
}

QByteArray touchTI()
{
    return command("TI") + char(1);
}

QByteArray touchTS()
{
    return command("TS") + char(1);
}

QByteArray touchTaste(quint8 a, quint8 b, quint8 antwort, quint8 d, const QString &beschriftung)
{
    return command("TH") + char(a) + char(b) + char(antwort) + char(d) + text(beschriftung);
}

} // namespace FunkdisplayProtokoll

void Funkdisplay::send(const QByteArray &command)
{
    m_line.write(command);
}

std::optional<quint8> Funkdisplay::taste()
{
    if (!m_line.isOpen())
        return std::nullopt;
    m_input += m_line.readAll();
    if (m_input.isEmpty())
        return std::nullopt;
    const quint8 b = quint8(m_input.at(0));
    m_input.remove(0, 1);
    return b;
}
