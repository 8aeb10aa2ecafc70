#include "vorluxtelegramm.h"

#include "platform/files.h"
#include "platform/serialline.h"

#include <QDate>

namespace VorluxTelegramm {

namespace {
QByteArray ziffern(int wert, int stellen)
{
    return QByteArray::number(wert).rightJustified(stellen, '0', true);
}
} // namespace

QByteArray pruefsumme(const QByteArray &bytes)
{
    unsigned summe = 0;
    for (const char c : bytes)
        summe = (summe + quint8(c)) % 256;
    QByteArray p(2, '0');
    p[0] = char(48 + summe / 16);
    p[1] = char(48 + summe % 16);
    return p;
}

QByteArray rahmen(quint8 befehl, const QByteArray &daten)
{
    QByteArray r;
    r.reserve(daten.size() + 5);
    r += Stx;
    r += char(befehl);
    r += daten;
    r += pruefsumme(r);
    r += Etx;
    return r;
}

QByteArray beginn()
{
    return rahmen(0xF6, {});
}

QByteArray ende()
{
    return rahmen(0xF7, {});
}

QByteArray datumsanfrage(int tag)
{
    return rahmen(0xF1, '0' + ziffern(tag, 3));
}

QByteArray befuellungsanfrage(int eintrag, int tag)
{
    return rahmen(0xF2, '0' + ziffern(eintrag, 3) + '0' + ziffern(tag, 3));
}

QByteArray komponente(int slot, const QString &name)
{
    const QByteArray n = Files::toCp1252(name).left(Namenslaenge).leftJustified(Namenslaenge, ' ');
    return rahmen(0xF3, ziffern(slot, 2) + n);
}

bool antwortGueltig(const QByteArray &antwort, int laenge)
{
    return antwort.size() == laenge && antwort.front() == Stx && antwort.back() == Etx;
}

std::optional<QString> datum(const QByteArray &antwort)
{
    if (!antwortGueltig(antwort, Datumsantwort))
        return std::nullopt;
    const int tag = quint8(antwort.at(2));
    const int monat = quint8(antwort.at(3));
    const int jahr = quint8(antwort.at(4));
    if (!QDate(2000 + jahr, monat, tag).isValid())
        return std::nullopt;
    const auto zwei = [](int v) { return QString::number(v % 100).rightJustified(2, u'0'); };
    return QStringLiteral("20") + zwei(jahr) + zwei(monat) + zwei(tag);
}

std::optional<Befuellung> befuellung(const QByteArray &antwort)
{
    if (!antwortGueltig(antwort, Befuellungsantwort))
        return std::nullopt;
    Befuellung b;
    b.kennung = quint8(antwort.at(2));
    b.name = Files::fromCp1252(antwort.mid(3, Namenslaenge)).trimmed();
    b.mengenbytes = antwort.mid(13, 4);
    return b;
}

std::function<std::unique_ptr<SerialLine>()> &leitung()
{
    static std::function<std::unique_ptr<SerialLine>()> f = [] { return std::make_unique<PortLine>(); };
    return f;
}

void porttest(SerialLine &com, int portnummer)
{
    if (!com.open(portnummer, Einstellung))
        throw DeviceError{DeviceError::PortNichtVerfuegbar, QStringLiteral("Der Port ist nicht verfügbar.")};
    com.write(beginn());
    com.write(ende());
    com.close();
}

} // namespace VorluxTelegramm
