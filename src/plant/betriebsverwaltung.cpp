/*
 * Applies the naming scheme of the data files, a name followed by a point and four characters, to
 * folder listings and typed names. Two functions filter a listing, one for the numbered files of a
 * single plant and one for templates ending in 0000. The other two judge a new name and turn a
 * refusal into a key part. Nothing here touches a file; callers get lists and codes back.
 */
#include "betriebsverwaltung.h"

#include "common/file.h"

#include <QDir>

namespace Betriebsverwaltung {

QStringList zuLoeschendeDateien(const QString &ordner, const QString &name)
{
    QStringList dateien;
    const QStringList alle = QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &datei : alle) {
        const QString t = datei.trimmed();
        // The point must stand fifth from the end with something before it: "Hof.0001" has 8
        // characters and its point at index 3.
        if (t.size() <= 5 || t[t.size() - 5] != u'.')
            continue;
        const QString jahr = t.right(4);
        bool ziffern = true;
        for (const QChar c : jahr)
            ziffern = ziffern && c >= u'0' && c <= u'9';
        // Four digits compare as text in the order of their numbers, so this bound drops just
        // 0000.
        if (!ziffern || jahr < QStringLiteral("0001") || t.left(t.size() - 5) != name)
            continue;
        // The untrimmed entry is returned, since that is the name on disk.
        dateien << datei;
    }
    return dateien;
}

NameFehler neuerBetriebPruefen(const QString &name, const QString &datenordner)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return NameFehler::Leer;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool erlaubt = u == 32 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!erlaubt)
            return NameFehler::Vorhanden;
    }
    if (DateiVorhanden(datenordner, t + QStringLiteral(".0001")))
        return NameFehler::Vorhanden;
    const QString gross = name.toUpper();
    // Compared in upper case, so "Leerdaten2" is refused too.
    if (gross.contains(QStringLiteral("STAMMDATEN")) || gross.contains(QStringLiteral("LEERDATEN")))
        return NameFehler::Stamm;
    return NameFehler::Keiner;
}

QString schluessel(NameFehler f)
{
    switch (f) {
    case NameFehler::Leer:
        return QStringLiteral("fehler");
    case NameFehler::Vorhanden:
        return QStringLiteral("vorhanden");
    case NameFehler::Stamm:
        return QStringLiteral("stamm");
    case NameFehler::Keiner:
        break;
    }
    return {};
}

QStringList arbeitskreisVorlagen(const QString &programmordner)
{
    QStringList vorlagen;
    for (const QString &datei : QDir(programmordner).entryList(QDir::Files)) {
        const QString t = datei.trimmed();
        if (t.size() > 5 && t[t.size() - 5] == u'.' && t.right(4) == u"0000" &&
            t.contains(QStringLiteral("Arbeitskreis"), Qt::CaseInsensitive))
            vorlagen << datei;
    }
    return vorlagen;
}

} // namespace Betriebsverwaltung
