#include "funkdisplayprotokoll.h"

#include "platform/files.h"
#include "platform/serialline.h"

namespace FunkdisplayProtokoll {

namespace {

QByteArray befehl(const char *buchstaben)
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

QByteArray textBei(const char *buchstaben, quint8 x, quint8 y, const QString &t)
{
    return befehl(buchstaben) + char(x) + char(y) + text(t);
}

} // namespace

QByteArray loeschen()
{
    return befehl("DL");
}

QByteArray schrift(quint8 p1, quint8 p2, quint8 p3)
{
    return befehl("F") + char(p1) + char(p2) + char(p3);
}

QByteArray textLinks(quint8 x, quint8 y, const QString &t)
{
    return textBei("ZL", x, y, t);
}

QByteArray textRechts(quint8 x, quint8 y, const QString &t)
{
    return textBei("ZR", x, y, t);
}

QByteArray touchTR()
{
    return befehl("TR");
}

QByteArray touchTI()
{
    return befehl("TI") + char(1);
}

QByteArray touchTS()
{
    return befehl("TS") + char(1);
}

QByteArray touchTaste(quint8 a, quint8 b, quint8 antwort, quint8 d, const QString &beschriftung)
{
    return befehl("TH") + char(a) + char(b) + char(antwort) + char(d) + text(beschriftung);
}

} // namespace FunkdisplayProtokoll

void Funkdisplay::senden(const QByteArray &befehl)
{
    m_line.write(befehl);
}

std::optional<quint8> Funkdisplay::taste()
{
    if (!m_line.isOpen())
        return std::nullopt;
    m_eingang += m_line.readAll();
    if (m_eingang.isEmpty())
        return std::nullopt;
    const quint8 b = quint8(m_eingang.at(0));
    m_eingang.remove(0, 1);
    return b;
}
