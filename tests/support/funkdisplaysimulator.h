#pragma once

#include "platform/files.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <tuple>

// A radio display for tests: it reads the command stream as the display would and keeps what
// the screen shows (texts by position and alignment, with the font they were drawn in), the
// touch keys defined since the last clear, and every command in order. Bytes it cannot read
// as a command are counted, so a test sees a stream that went wrong.
class FunkdisplaySimulator
{
public:
    using Schrift = std::array<int, 3>;
    struct Text
    {
        QString text;
        Schrift schrift{};
    };
    struct Taste
    {
        int a = 0, b = 0, antwort = 0, d = 0;
        QString beschriftung;
        Schrift schrift{};
    };

    // Key: x, y and 'L' or 'R'.
    QMap<std::tuple<int, int, char>, Text> texte;
    QList<Taste> tasten;
    // The three touch set-up commands since the last clear, in order ("TR", "TI1", "TS1").
    QStringList touch;
    QList<QByteArray> befehle;
    Schrift schrift{};
    int geloescht = 0;
    int unlesbar = 0;

    // The text shown at x, y ("" when none).
    QString an(int x, int y, char ausrichtung = 'L') const { return texte.value({x, y, ausrichtung}).text; }

    // Feeds bytes as they arrive; a befehl cut off waits for its rest.
    void empfangen(const QByteArray &bytes)
    {
        m_offen += bytes;
        for (qsizetype n; (n = befehlslaenge(m_offen)) > 0;) {
            befehl(m_offen.left(n));
            m_offen.remove(0, n);
        }
    }

    // Length of the first complete command, 0 while it is incomplete; a byte that begins no
    // command is a command of its own, length 1.
    static qsizetype befehlslaenge(const QByteArray &b)
    {
        if (b.isEmpty())
            return 0;
        if (b[0] != '\x1b')
            return 1;
        if (b.size() < 2)
            return 0;
        const auto mitText = [&](qsizetype ab) -> qsizetype {
            const qsizetype nul = b.indexOf('\0', ab);
            return nul < 0 ? 0 : nul + 1;
        };
        const auto fest = [&](qsizetype n) -> qsizetype { return b.size() >= n ? n : 0; };
        switch (b[1]) {
        case 'F':
            return fest(5);
        case 'D':
            return fest(3);
        case 'Z':
            return b.size() >= 5 ? mitText(5) : 0;
        case 'T':
            if (b.size() < 3)
                return 0;
            if (b[2] == 'R')
                return 3;
            if (b[2] == 'I' || b[2] == 'S')
                return fest(4);
            if (b[2] == 'H')
                return b.size() >= 7 ? mitText(7) : 0;
            return 3;
        default:
            return 2;
        }
    }

    // One complete command.
    void befehl(const QByteArray &c)
    {
        befehle << c;
        const auto zahl = [&](int i) { return int(quint8(c.at(i))); };
        const auto text = [&](int ab) { return Files::fromCp1252(c.mid(ab, c.size() - ab - 1)); };
        if (c.startsWith("\x1b"
                         "DL")) {
            ++geloescht;
            texte.clear();
            tasten.clear();
            touch.clear();
        } else if (c.startsWith("\x1b"
                                "F")) {
            schrift = {zahl(2), zahl(3), zahl(4)};
        } else if (c.startsWith("\x1b"
                                "ZL") ||
                   c.startsWith("\x1b"
                                "ZR")) {
            texte[{zahl(3), zahl(4), c.at(2)}] = {text(5), schrift};
        } else if (c == QByteArray("\x1b"
                                   "TR")) {
            touch << QStringLiteral("TR");
        } else if (c.size() == 4 && c.startsWith("\x1bT") && (c[2] == 'I' || c[2] == 'S')) {
            touch << QStringLiteral("T") + QChar(c[2]) + QString::number(zahl(3));
        } else if (c.startsWith("\x1b"
                                "TH")) {
            tasten << Taste{zahl(3), zahl(4), zahl(5), zahl(6), text(7), schrift};
        } else {
            ++unlesbar;
        }
    }

private:
    QByteArray m_offen;
};
