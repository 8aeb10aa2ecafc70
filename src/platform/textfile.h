#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files as the older programs and the devices beside them write them: one byte per
// character in the Windows-1252 code page, lines ended by CR LF, LF or a lone CR, the last line
// possibly without an end. Never UTF-8: a byte above 0x7F is always its Windows-1252 character.
namespace TextFile {

enum class LineEnd { CRLF, LF, CR };

// Byte for byte; the five bytes that Windows-1252 leaves unassigned read as the control
// characters of the same number, as Windows reads them.
QString decode(const QByteArray &bytes);
// Characters outside the code page are written as "?".
QByteArray encode(const QString &text);

// Reads a file line by line and counts the lines, so that a message can name the line at fault.
class Reader
{
public:
    // Reads the whole file, a regular file of at most `MaxFileSize` bytes only; `ok()` tells
    // whether it could be read, `errorString()` why not.
    explicit Reader(const QString &path);
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    bool ok() const { return m_ok; }
    const QString &errorString() const { return m_error; }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    // The next line without its end; false at the end of the file.
    bool readLine(QString &line);
    // The number of the line read last, counted from 1; 0 before the first.
    int lineNumber() const { return m_line; }
    // How much of the file has been read, 0 to 100.
    int percentRead() const { return m_bytes.isEmpty() ? 100 : int(qint64(m_pos) * 100 / m_bytes.size()); }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    int m_line = 0;
    bool m_ok = false;
    QString m_error;
};

// Every line of a file, without their ends; false (with the reason in `error`) when it cannot be read.
bool readLines(const QString &path, QStringList &lines, QString *error = nullptr);
// Writes `lines`, each ended by `end`, replacing the file as a whole.
bool write(const QString &path, const QStringList &lines, LineEnd end = LineEnd::CRLF, QString *error = nullptr);

} // namespace TextFile
