#pragma once

#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/files.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <mutex>

// The first row of one statement read beside the window's thread: on a read connection of its
// own and a thread of its own, so that a figure that walks many rows (a sum, a count) comes after
// the rows the window shows. One read at a time: a new start stops the one running, and only the
// last start's answer arrives, on this object's thread. A save of this program that waits for the
// read stops it and goes first; the read runs again after it.
class SideReader : public QObject
{
    Q_OBJECT
public:
    using AnswerHandler = std::function<void(const DbError &error, const QVariantList &row)>;
    explicit SideReader(QObject *parent = nullptr);
    // Waits for the read running: its answer is dropped.
    ~SideReader() override;
    // Reads the first row of `sql` with `binds` on the file at `path`; the thread starts once the
    // events already waiting are handled (the window's paint among them). `answer` gets the row
    // (empty when the statement gives none) or the failure.
    void start(const QString &path, const QString &sql, const QVariantList &binds, AnswerHandler answer);
    // Drops the answer of the read running and stops it.
    void stop();
    bool running() const { return m_open; }

protected:
    bool event(QEvent *e) override;

private:
    static QEvent::Type startEvent();
    // The statement of job `job` read on the reader thread, its answer posted back.
    void readFirstRow(quint64 job, const QString &path, const QString &sql, const QVariantList &binds,
                      const AnswerHandler &answer);
    // The start of the read asked for last, until the events before it are handled.
    std::function<void()> m_pendingStart;
    QThreadPool m_pool;
    std::atomic<quint64> m_job{0};
    bool m_open = false;
    std::mutex m_mutex;
    // The reader of the running read, under m_mutex.
    Db::Reader *m_reader = nullptr;
    // Whether the running read was stopped, under m_mutex.
    bool m_interrupted = false;
    // The read connection, used by the reader thread only: kept for the next read of the same
    // file while none failed or was stopped.
    Db::Reader m_connection;
    QString m_connectionPath;
    Files::Identity m_connectionFile;
};
