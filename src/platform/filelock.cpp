#include "filelock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

FileLock::FileLock(const QString &lockFile) : m_file(lockFile) {}

FileLock::~FileLock()
{
    unlock();
}

QString FileLock::lockFileFor(const QString &path)
{
    const QFileInfo fi(path);
    return fi.absoluteDir().filePath(u'.' + fi.fileName() + QStringLiteral(".lock"));
}

FileLock::Result FileLock::lock(Mode mode, int waitMs)
{
    unlock();
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const Result r = tryOnce(mode);
        if (r != Result::Busy || deadline.hasExpired())
            return r;
        QThread::msleep(20);
    }
}

#ifdef Q_OS_UNIX

namespace {

// The lock of the open file description: it conflicts with every other description of the
// file, those of this process included, and goes with the descriptor. Where the system has no
// such locks, flock(), which behaves the same on local files.
bool setLock(int fd, FileLock::Mode mode, int &error)
{
#ifdef F_OFD_SETLK
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = mode == FileLock::Mode::Shared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return true;
    error = errno;
    if (error != EINVAL)
        return false;
#endif
    if (::flock(fd, (mode == FileLock::Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0)
        return true;
    error = errno;
    return false;
}

} // namespace

FileLock::Result FileLock::tryOnce(Mode mode)
{
    const QByteArray path = QFile::encodeName(m_file);
    // The holder of an exclusive lock may delete the file (the plant is gone); a lock taken on the
    // deleted file guards nothing, so it is taken again on the file now under the name.
    for (int versuch = 0; versuch < 10; ++versuch) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // Another user's lock file on a shared folder: reading is enough for a shared lock.
        if (fd < 0 && (errno == EACCES || errno == EROFS) && mode == Mode::Shared)
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return Result::Failed;
        }
        int error = 0;
        if (!setLock(fd, mode, error)) {
            ::close(fd);
            m_error = QString::fromLocal8Bit(std::strerror(error));
            return error == EAGAIN || error == EACCES || error == EWOULDBLOCK ? Result::Busy : Result::Failed;
        }
        struct stat open, named;
        if (::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
            open.st_ino == named.st_ino) {
            m_fd = fd;
            m_mode = mode;
            return Result::Locked;
        }
        ::close(fd);
    }
    m_error = QStringLiteral("Die Sperrdatei %1 wird fortwährend ersetzt").arg(QDir::toNativeSeparators(m_file));
    return Result::Failed;
}

void FileLock::unlock()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void FileLock::removeFile()
{
    if (m_fd >= 0 && m_mode == Mode::Exclusive)
        ::unlink(QFile::encodeName(m_file).constData());
    unlock();
}

void FileLock::unlockAndTidy()
{
    if (m_fd < 0)
        return;
    // Turning the own lock into an exclusive one succeeds only while nobody else holds one; a
    // program that opened the file meanwhile finds it gone once it has its lock and makes a new one.
    int error = 0;
    const QByteArray path = QFile::encodeName(m_file);
    struct stat open, named;
    if (setLock(m_fd, Mode::Exclusive, error) && ::fstat(m_fd, &open) == 0 && ::stat(path.constData(), &named) == 0 &&
        open.st_dev == named.st_dev && open.st_ino == named.st_ino)
        ::unlink(path.constData());
    unlock();
}

#else

// Without a lock of the operating system the program works as it did before the lock existed.
FileLock::Result FileLock::tryOnce(Mode mode)
{
    m_fd = 0;
    m_mode = mode;
    return Result::Locked;
}

void FileLock::unlock()
{
    m_fd = -1;
}

void FileLock::removeFile()
{
    if (m_fd >= 0 && m_mode == Mode::Exclusive)
        QFile::remove(m_file);
    unlock();
}

void FileLock::unlockAndTidy()
{
    unlock();
}

#endif
