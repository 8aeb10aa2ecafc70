#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>

// A device on the far end of a pseudo-terminal: the program opens the terminal's other end as its
// serial port, and this side records every byte and answers each complete command as the test
// says. Commands are the device's "<...>" telegrams.
class PtyTerminal : public QObject
{
public:
    std::function<QByteArray(const QByteArray &command)> antwort;
    // Devices with other frames: the length of the first complete command in the bytes, 0 while
    // it is incomplete.
    std::function<qsizetype(const QByteArray &offen)> befehlslaenge;
    QByteArray empfangen;
    QList<QByteArray> befehle;

    PtyTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_geraet = QString::fromLocal8Bit(ptsname(m_master));
        m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
        m_notifier->setEnabled(false);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { lesen(); });
    }
    ~PtyTerminal() override
    {
        delete m_notifier;
        if (m_master >= 0)
            ::close(m_master);
    }
    // The device path the program's port opens; empty when no pseudo-terminal could be made.
    QString geraet() const { return m_geraet; }
    // Listens once the program holds its end open (before that the master end reads as hung up).
    void horchen()
    {
        if (m_notifier)
            m_notifier->setEnabled(true);
    }

    // The device sends unasked (a key touched, a weight telegram).
    bool senden(const QByteArray &bytes)
    {
        return m_master >= 0 && ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

private:
    void lesen()
    {
        char puffer[256];
        const ssize_t n = ::read(m_master, puffer, sizeof puffer);
        if (n <= 0) {
            // The program closed its end: stop listening instead of waking for the hang-up.
            if (n == 0 || errno != EAGAIN)
                m_notifier->setEnabled(false);
            return;
        }
        empfangen.append(puffer, n);
        m_offen.append(puffer, n);
        for (qsizetype laenge; (laenge = befehlslaenge ? befehlslaenge(m_offen) : m_offen.indexOf('>') + 1) > 0;) {
            const QByteArray command = m_offen.left(laenge);
            m_offen.remove(0, laenge);
            befehle << command;
            if (antwort) {
                const QByteArray a = antwort(command);
                if (!a.isEmpty() && ::write(m_master, a.constData(), size_t(a.size())) < 0)
                    return;
            }
        }
    }

    int m_master = -1;
    QString m_geraet;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_offen;
};
