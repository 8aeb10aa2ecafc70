#pragma once

#include "platform/serial/mixerscale.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

// Two pseudo-terminals joined by socat, as a serial cable between the program and a device: the
// program opens `programmSeite()` as its port, the device simulator writes to `geraeteSeite()`.
// `fehlt` says why the pair could not be made (socat missing, no pseudo-terminals).
class SocatPaar
{
public:
    QString fehlt;

    SocatPaar()
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty() || !m_ordner.isValid()) {
            fehlt = QStringLiteral("socat is not installed (scripts/setup installs it)");
            return;
        }
        m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_prozess.start(socat, {QStringLiteral("PTY,raw,echo=0,link=") + programmSeite(),
                                QStringLiteral("PTY,raw,echo=0,link=") + geraeteSeite()});
        if (!m_prozess.waitForStarted(5000)) {
            fehlt = QStringLiteral("socat did not start");
            return;
        }
        for (int i = 0; i < 500 && !(QFile::exists(programmSeite()) && QFile::exists(geraeteSeite())); ++i)
            QThread::msleep(10);
        if (!QFile::exists(programmSeite()) || !QFile::exists(geraeteSeite()))
            fehlt = QStringLiteral("socat made no pseudo-terminals");
    }
    ~SocatPaar()
    {
        if (m_prozess.state() != QProcess::NotRunning) {
            m_prozess.terminate();
            if (!m_prozess.waitForFinished(3000)) {
                m_prozess.kill();
                m_prozess.waitForFinished(3000);
            }
        }
    }
    QString programmSeite() const { return m_ordner.filePath(QStringLiteral("programm")); }
    QString geraeteSeite() const { return m_ordner.filePath(QStringLiteral("geraet")); }

private:
    QTemporaryDir m_ordner;
    QProcess m_prozess;
};

// The mixer scale as it sends: telegram after telegram without a pause, each character at the
// pace of the line (2400 baud, 7 data bits, parity and 2 stop bits: 11 bits a character). A
// thread writes the bytes one at a time at their due moments, so the program sees them arrive as
// from the device, telegrams split anywhere between two reads.
class MischerwaageSimulator
{
public:
    using Uhr = std::chrono::steady_clock;
    static constexpr int Baud = 2400;
    static constexpr int BitsJeZeichen = 11;
    static constexpr int Telegrammlaenge = 1 + MixerScale::TextLength;

    static constexpr std::chrono::nanoseconds zeichenzeit()
    {
        return std::chrono::nanoseconds(std::chrono::seconds(1)) * BitsJeZeichen / Baud;
    }
    // The time one group of readings takes on the line.
    static constexpr std::chrono::nanoseconds gruppenzeit()
    {
        return zeichenzeit() * Telegrammlaenge * MixerScale::Readings;
    }
    static QByteArray telegramm(qint64 kg)
    {
        return MixerScale::Stx + QByteArray::number(kg).rightJustified(MixerScale::TextLength, ' ');
    }

    // Opens the device end; false when it cannot.
    bool oeffnen(const QString &geraet)
    {
        m_fd = ::open(QFile::encodeName(geraet).constData(), O_WRONLY | O_NOCTTY);
        return m_fd >= 0;
    }
    ~MischerwaageSimulator()
    {
        anhalten();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Sends `kg` back to back until `wechseln` is called.
    void starten(qint64 kg)
    {
        m_gewicht = kg;
        m_laeuft = true;
        m_thread = std::thread([this] { senden(); });
    }
    // The load changes to `kg` with the next telegram that begins a group of ten (counted from the
    // first telegram sent); once `gewechselt`, `wechselZeit` is the moment its STX went out.
    void wechseln(qint64 kg)
    {
        m_gewechselt = false;
        m_neu = kg;
        m_wechselAngefordert = true;
    }
    bool gewechselt() const { return m_gewechselt; }
    Uhr::time_point wechselZeit() const
    {
        const std::lock_guard l(m_mutex);
        return m_wechselZeit;
    }
    long long telegramme() const { return m_telegramme; }
    void anhalten()
    {
        m_laeuft = false;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void senden()
    {
        Uhr::time_point faellig = Uhr::now();
        while (m_laeuft) {
            if (m_wechselAngefordert && m_telegramme % MixerScale::Readings == 0) {
                m_wechselAngefordert = false;
                m_gewicht = m_neu.load();
                {
                    const std::lock_guard l(m_mutex);
                    m_wechselZeit = faellig;
                }
                m_gewechselt = true;
            }
            const QByteArray t = telegramm(m_gewicht);
            for (const char c : t) {
                std::this_thread::sleep_until(faellig);
                if (::write(m_fd, &c, 1) != 1)
                    return;
                faellig += zeichenzeit();
            }
            ++m_telegramme;
        }
    }

    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_laeuft{false};
    std::atomic<qint64> m_gewicht{0};
    std::atomic<qint64> m_neu{0};
    std::atomic<bool> m_wechselAngefordert{false};
    std::atomic<bool> m_gewechselt{false};
    std::atomic<long long> m_telegramme{0};
    mutable std::mutex m_mutex;
    Uhr::time_point m_wechselZeit;
};
