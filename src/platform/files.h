#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// File helpers. Paths keep their case; the file names the program knows are found in a folder
// without regard to case and then used under their real name.
namespace Files {

// The real path of `name` in `folder`, matched without regard to case (an exact match wins);
// empty when there is none.
QString findNoCase(const QString &folder, const QString &name);
// The real path when the file exists in any case, else folder/name as given.
QString resolve(const QString &folder, const QString &name);
bool existsNoCase(const QString &folder, const QString &name);

// Replaces the file in one step: the old content stays whole when writing fails.
bool writeAtomic(const QString &path, const QByteArray &data, QString *error = nullptr);

// The text files of the older programs are Windows-1252 with CRLF line ends.
QByteArray toCp1252(const QString &text);
QString fromCp1252(const QByteArray &bytes);
// Writes text as Windows-1252 with CRLF line ends, atomically.
bool writeTextFile(const QString &path, const QString &text, QString *error = nullptr);
// Reads a Windows-1252 text file; line ends come back as "\n". Nothing when unreadable.
std::optional<QString> readTextFile(const QString &path);

// Reads a file the user chose, whole. Only a regular file of at most `maxSize` bytes is read: a
// pipe would block the program until someone writes to it, and a device such as /dev/zero never
// ends. The file is opened without blocking and checked on the open handle, so it cannot be
// swapped in between.
enum class BoundedRead { Ok, Missing, NotRegular, TooLarge, Failed };
BoundedRead readRegularFile(const QString &path, qint64 maxSize, QByteArray &bytes, QString *error = nullptr);

// Which file a path names now: a file removed, replaced or moved in its place is another.
struct Identity
{
    bool exists = false;
    quint64 device = 0, inode = 0;
    qint64 size = 0;
    bool sameFile(const Identity &o) const { return exists && o.exists && device == o.device && inode == o.inode; }
};
Identity identity(const QString &path);

} // namespace Files
