#include "vorluxtelegramm.h"

#include "platform/files.h"
#include "platform/serialline.h"

#include <QDate>

namespace VorluxTelegramm {

namespace {
QByteArray digits(int wert, int stellen)
{
    return QByteArray::number(wert).rightJustified(stellen, '0', true);
}
} // namespace

QByteArray checksum(const QByteArray &bytes)
{
    unsigned sum = 0;
    for (const char c : bytes)
        sum = (sum + quint8(c)) % 256;
    QByteArray p(2, '0');
    p[0] = char(48 + sum / 16);
    p[1] = char(48 + sum % 16);
    return p;
}

QByteArray telegram(quint8 command, const QByteArray &daten)
{
    QByteArray r;
    r.reserve(daten.size() + 5);
    r += Stx;
    r += char(command);
    r += daten;
    r += checksum(r);
    r += Etx;
    return r;
}

QByteArray telegramStart()
{
    return telegram(0xF6, {});
}

QByteArray telegramEnd()
{
    return telegram(0xF7, {});
}

QByteArray dateRequest(int tag)
{
    return telegram(0xF1, '0' + digits(tag, 3));
}

QByteArray fillingRequest(int eintrag, int tag)
{
    return telegram(0xF2, '0' + digits(eintrag, 3) + '0' + digits(tag, 3));
}

QByteArray komponente(int slot, const QString &name)
{
    const QByteArray n = Files::toCp1252(name).left(NameLength).leftJustified(NameLength, ' ');
    return telegram(0xF3, digits(slot, 2) + n);
}

bool answerValid(const QByteArray &antwort, int laenge)
{
    return antwort.size() == laenge && antwort.front() == Stx && antwort.back() == Etx;
}

std::optional<QString> datum(const QByteArray &antwort)
{
    if (!answerValid(antwort, DateAnswer))
        return std::nullopt;
    const int tag = quint8(antwort.at(2));
    const int monat = quint8(antwort.at(3));
    const int year = quint8(antwort.at(4));
    if (!QDate(2000 + year, monat, tag).isValid())
        return std::nullopt;
    const auto zwei = [](int v) { return QString::number(v % 100).rightJustified(2, u'0'); };
    return QStringLiteral("20") + zwei(year) + zwei(monat) + zwei(tag);
}

std::optional<Befuellung> befuellung(const QByteArray &antwort)
{
    if (!answerValid(antwort, FillingAnswer))
        return std::nullopt;
    Befuellung b;
    b.telegramId = quint8(antwort.at(2));
    b.name = Files::fromCp1252(antwort.mid(3, NameLength)).trimmed();
    b.quantityBytes = antwort.mid(13, 4);
    return b;
}

std::function<std::unique_ptr<SerialLine>()> &serialLineFactory()
{
    static std::function<std::unique_ptr<SerialLine>()> f = [] { return std::make_unique<PortLine>(); };
    return f;
}

void testPort(SerialLine &com, int portnummer)
{
    if (!com.open(portnummer, Setting))
        throw DeviceError{DeviceError::PortNotAvailable, QStringLiteral("Der Port ist nicht verfügbar.")};
    com.write(telegramStart());
    com.write(telegramEnd());
    com.close();
}

} // namespace VorluxTelegramm
