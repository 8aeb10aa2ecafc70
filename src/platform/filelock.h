#pragma once

#include <QString>

// A lock held on a small file beside the file it guards. Every program that works on the guarded
// file holds it shared; whoever replaces or deletes the guarded file needs it exclusively, so a
// plant is never swapped away under a workstation that has it open. The lock is the operating
// system's (open file description locks on Linux, shared by network file systems that support
// locks), so a program that ends in any way, a crash included, gives it back at once. Two locks
// of one process conflict as two processes' locks do.
class FileLock
{
public:
    enum class Mode { Shared, Exclusive };
    enum class Result {
        Locked, // the lock is held
        Busy,   // another holder's lock stands in the way
        Failed, // the lock file cannot be made or locked (a read-only folder, no locks on the share)
    };

    explicit FileLock(const QString &lockFile);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock, waiting up to `waitMs` while another holder's lock stands in the way. A lock
    // held already is given back first.
    Result lock(Mode mode, int waitMs = 0);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    Mode mode() const { return m_mode; }
    QString fileName() const { return m_file; }
    // The system's description of the last failure.
    QString errorString() const { return m_error; }
    // Deletes the lock file while the lock is held exclusively (the guarded file is gone), then
    // gives the lock back. A program waiting for it finds the file gone and makes a new one.
    void removeFile();
    // Gives the lock back and deletes the lock file where no other holder has a lock on it, so a
    // plant that nobody has open leaves no lock file beside it.
    void unlockAndTidy();

    // The lock file of `path`: a hidden file beside it.
    static QString lockFileFor(const QString &path);

private:
    Result tryOnce(Mode mode);

    QString m_file;
    QString m_error;
    int m_fd = -1;
    Mode m_mode = Mode::Shared;
};
