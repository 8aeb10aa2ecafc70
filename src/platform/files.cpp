#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace Files {

QString findNoCase(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    if (QFileInfo(dir.filePath(name)).exists())
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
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

} // namespace Files
