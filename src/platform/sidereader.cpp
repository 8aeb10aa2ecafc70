#include "sidereader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <chrono>
#include <thread>

SideReader::SideReader(QObject *parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    // The reader thread stays for the next read: a node switch follows another.
    m_pool.setExpiryTimeout(-1);
}

SideReader::~SideReader()
{
    stop();
    // Its answer is posted before the job ends and goes with this object.
    m_pool.waitForDone();
}

void SideReader::stop()
{
    ++m_job;
    m_open = false;
    m_pendingStart = {};
    const std::lock_guard l(m_mutex);
    if (m_reader) {
        m_reader->interrupt();
        m_interrupted = true;
    }
}

void SideReader::start(const QString &path, const QString &sql, const QVariantList &binds, AnswerHandler answer)
{
    stop();
    const quint64 job = m_job;
    m_open = true;
    // The read goes to the file beside the window, which reads and paints its rows first: the
    // thread starts once the events already waiting are handled (the window's paint among them),
    // not while the rows in view are still being read.
    m_pendingStart = [this, job, path, sql, binds, answer = std::move(answer)] {
        m_pool.start([this, job, path, sql, binds, answer] { readFirstRow(job, path, sql, binds, answer); });
    };
    QCoreApplication::postEvent(this, new QEvent(startEvent()), Qt::LowEventPriority);
}

void SideReader::readFirstRow(quint64 job, const QString &path, const QString &sql, const QVariantList &binds,
                              const AnswerHandler &answer)
{
    DbError e;
    QVariantList row;
    if (m_job == job) {
        // The file the connection was opened on may have been replaced since.
        if (m_connectionPath != path || !Files::identity(path).sameFile(m_connectionFile)) {
            m_connectionPath.clear();
            e = m_connection.open(path);
            if (!e) {
                m_connection.giveWayToWriters(true);
                m_connectionPath = path;
                m_connectionFile = Files::identity(path);
            }
        }
        if (!e) {
            {
                const std::lock_guard l(m_mutex);
                m_reader = &m_connection;
                m_interrupted = false;
            }
            // A save that waits for the read stops it and goes first; the read runs again after
            // it (it waits until the save is done).
            for (int attempt = 0; m_job == job; ++attempt) {
                e = m_connection.firstRow(sql, binds, &row);
                const bool gaveWay = m_connection.gaveWay() || (attempt > 0 && e.kind == DbError::Kind::Locked);
                if (!e || !gaveWay || attempt >= 20)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            const std::lock_guard l(m_mutex);
            m_reader = nullptr;
            // A stopped or failed connection is not used again: the next read opens one.
            if (e || m_interrupted)
                m_connectionPath.clear();
        }
    }
    if (m_job != job)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, job, e, row, answer] {
            if (m_job != job)
                return;
            m_open = false;
            answer(e, row);
        },
        Qt::QueuedConnection);
}

bool SideReader::event(QEvent *e)
{
    if (e->type() != startEvent())
        return QObject::event(e);
    if (m_pendingStart)
        std::exchange(m_pendingStart, {})();
    return true;
}

QEvent::Type SideReader::startEvent()
{
    static const auto typ = QEvent::Type(QEvent::registerEventType());
    return typ;
}
