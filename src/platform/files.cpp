/*
 * Looks files up without regard to case, replaces them whole, and reads them as Windows-1252 text
 * or as bytes up to a bound. The lookups rest on findNoCase(), and writeTextFile() passes its
 * converted text to writeAtomic(). Nothing is remembered between calls, so each one asks the file
 * system anew.
 */
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

QString findNoCase(const QString &folder, const QString &name)
{
    // A name with a slash is refused, because the search below compares single entries of this one
    // folder.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    if (QFileInfo(dir.filePath(name)).exists())
        return dir.filePath(name);
    // Hidden entries are listed too, so dot files are found. When several entries differ from the
    // name only in case, the first in the listing's order wins.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

Identity identity(const QString &path)
{
    struct stat st{};
    // stat() follows symbolic links, so a link has the identity of its target. A folder or device
    // counts as not existing, and sameFile() is then false even against itself.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size)};
}

QString resolve(const QString &folder, const QString &name)
{
    const QString found = findNoCase(folder, name);
    return found.isEmpty() ? QDir(folder).filePath(name) : found;
}

bool existsNoCase(const QString &folder, const QString &name)
{
    return !findNoCase(folder, name).isEmpty();
}

bool writeAtomic(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile f(path);
    // The steps stop at the first failure, a short write included. Only commit() puts the new
    // content under the real name.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

QByteArray toCp1252(const QString &text)
{
    QStringEncoder enc("windows-1252");
    // Latin-1 stands in where Qt offers no such codec. The two differ in the bytes 0x80 to 0x9F:
    // the euro sign is 0x80 in Windows-1252 and has no place in Latin-1.
    if (enc.isValid())
        return enc.encode(text);
    return text.toLatin1();
}

QString fromCp1252(const QByteArray &bytes)
{
    QStringDecoder dec("windows-1252");
    if (dec.isValid())
        return dec.decode(bytes);
    return QString::fromLatin1(bytes);
}

bool writeTextFile(const QString &path, const QString &text, QString *error)
{
    QString crlf = text;
    // Existing CRLF pairs are reduced first; otherwise "a\r\nb" would become "a\r\r\nb".
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\n', QLatin1String("\r\n"));
    return writeAtomic(path, toCp1252(crlf), error);
}

std::optional<QString> readTextFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = fromCp1252(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

BoundedRead readRegularFile(const QString &path, qint64 maxSize, QByteArray &bytes, QString *error)
{
    // Emptied before the first check, so a result other than Ok leaves no old content with the
    // caller.
    bytes.clear();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(::strerror(errno));
        // Covers every failed open, a file without read permission included; the error text tells
        // them apart.
        return BoundedRead::Missing;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("Die Datei ist keine gewöhnliche Datei.");
        return BoundedRead::NotRegular;
    }
    const QString zuGross = QStringLiteral("Die Datei ist größer als %L1 MB.").arg(maxSize / (1024 * 1024));
    if (st.st_size > maxSize) {
        ::close(fd);
        if (error)
            *error = zuGross;
        return BoundedRead::TooLarge;
    }
    QFile f;
    // From a successful open on, f owns the descriptor and closes it on every return. Until then
    // each exit has to close it by hand.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = f.errorString();
        return BoundedRead::Failed;
    }
    // The file may grow after the check; what is read stays bounded all the same. It is read by
    // what it holds: a read of the whole bound would take that much memory at once.
    qint64 naechstes = std::min<qint64>(maxSize + 1, qint64(st.st_size) + 1);
    // One byte more than the bound is allowed in, which tells a full file from one too large. With
    // a bound of 100 and 40 bytes on disk, the first read asks for 41 and gets 40; the next asks
    // for 61, gets nothing and ends the loop.
    while (bytes.size() <= maxSize && f.error() == QFileDevice::NoError) {
        const QByteArray stueck = f.read(naechstes);
        if (stueck.isEmpty())
            break;
        bytes += stueck;
        naechstes = std::min<qint64>(maxSize + 1 - bytes.size(), 64 * 1024);
    }
    // An empty read means either the end or an error, so the error is tested before the content
    // counts as complete.
    if (f.error() != QFileDevice::NoError) {
        bytes.clear();
        if (error)
            *error = f.errorString();
        return BoundedRead::Failed;
    }
    if (bytes.size() > maxSize) {
        bytes.clear();
        if (error)
            *error = zuGross;
        return BoundedRead::TooLarge;
    }
    return BoundedRead::Ok;
}

} // namespace Files
