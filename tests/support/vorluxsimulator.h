#pragma once

#include "platform/serial/vorluxtelegramm.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

// A feeding controller for tests: it keeps a table of days with their entries, answers the date
// and feeding requests from it, keeps what the component uploads put into its slots, and can
// stay silent, answer short or report a date that does not exist.
class VorluxSimulator
{
public:
    struct Eintrag
    {
        QByteArray name; // as it goes on the line, filled to ten bytes here
        quint32 menge = 0;
        quint8 kennung = 1;
        // The controller marks an unset quantity with FF in its first byte.
        bool ohneWert = false;
    };
    struct Tag
    {
        QDate datum;
        QList<Eintrag> eintraege; // entry 1 first; missing entries answer empty with quantity 0
    };
    enum class Verhalten { Normal, Stumm, Kurz, FalschesDatum };

    QList<Tag> tage;
    Verhalten verhalten = Verhalten::Normal;
    // Requests to answer wrongly before answering normally (0: always as `verhalten` says).
    int stoerungen = -1;
    QList<QByteArray> rahmen;
    QMap<int, QByteArray> plaetze;
    // Falls silent for good once it has answered entry `eintrag` of day `tag` (day 0: never), as a
    // controller that is switched off in the middle of a transfer.
    struct
    {
        int tag = 0;
        int eintrag = 0;
    } verstummtNach;
    bool verstummt = false;

    // The reply to one complete frame ("" for none).
    QByteArray antwort(const QByteArray &r)
    {
        rahmen << r;
        if (r.size() < 5)
            return {};
        const quint8 command = quint8(r.at(1));
        if (command == 0xF3 && r.size() == 17) {
            plaetze[r.mid(2, 2).toInt()] = r.mid(4, 10);
            return {};
        }
        if (command != 0xF1 && command != 0xF2)
            return {};
        if (verstummt)
            return {};
        if (command == 0xF2 && verstummtNach.tag > 0 && r.mid(r.size() - 6, 3).toInt() == verstummtNach.tag &&
            r.mid(3, 3).toInt() == verstummtNach.eintrag)
            verstummt = true;
        if (stoerungen == 0)
            return normal(command, r);
        if (stoerungen > 0)
            --stoerungen;
        switch (verhalten) {
        case Verhalten::Stumm:
            return {};
        case Verhalten::Kurz:
            return normal(command, r).chopped(1);
        case Verhalten::FalschesDatum:
            if (command == 0xF1)
                return QByteArray("\x02\x00\x1F\x02\x18\x00\x00\x03", 8); // 31 February
            return normal(command, r);
        case Verhalten::Normal:
            break;
        }
        return normal(command, r);
    }

    // Length of the first complete frame in a stream of bytes, 0 while it is incomplete.
    static qsizetype rahmenende(const QByteArray &puffer)
    {
        if (puffer.size() < 2)
            return 0;
        const quint8 command = quint8(puffer.at(1));
        const qsizetype laenge = command == 0xF1 ? 9 : command == 0xF2 ? 13 : command == 0xF3 ? 17 : 5;
        return puffer.size() >= laenge ? laenge : 0;
    }

    static QByteArray name(const char *n) { return QByteArray(n).leftJustified(10, ' ', true); }

private:
    QByteArray normal(quint8 command, const QByteArray &r) const
    {
        const int tag = r.mid(r.size() - 6, 3).toInt();
        if (tag < 1 || tag > tage.size())
            return {};
        const Tag &t = tage.at(tag - 1);
        if (command == 0xF1) {
            QByteArray a(8, '\0');
            a[0] = VorluxTelegramm::Stx;
            a[2] = char(t.datum.day());
            a[3] = char(t.datum.month());
            a[4] = char(t.datum.year() - 2000);
            a[7] = VorluxTelegramm::Etx;
            return a;
        }
        const int eintrag = r.mid(3, 3).toInt();
        const Eintrag e = eintrag <= t.eintraege.size() ? t.eintraege.at(eintrag - 1) : Eintrag{name(""), 0, 0};
        QByteArray a(21, '\0');
        a[0] = VorluxTelegramm::Stx;
        a[2] = char(e.kennung);
        a.replace(3, 10, e.name.leftJustified(10, ' ', true));
        for (int i = 0; i < 4; ++i)
            a[13 + i] = char((e.menge >> (8 * (3 - i))) & 0xFF);
        if (e.ohneWert)
            a[13] = char(0xFF);
        a[20] = VorluxTelegramm::Etx;
        return a;
    }
};
