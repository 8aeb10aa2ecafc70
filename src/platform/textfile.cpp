/*
 * Converts between single-byte text and QString, and reads and writes whole files of such lines.
 * Reader loads the file in its constructor and readLine then moves a position through the bytes,
 * decoding one line at a time; readLines drives it to the end. Writing encodes everything in
 * memory first and then replaces the file in one step.
 */
#include "textfile.h"

#include "files.h"

#include <QSaveFile>

namespace TextFile {

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t HighChars[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The table is searched backwards: U+20AC stands at index 0 and gives 0x80. A character outside
// the Basic Multilingual Plane arrives as two surrogates and so becomes two question marks.
char byteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int i = 0; i < 32; ++i)
        if (HighChars[i] == u)
            return char(0x80 + i);
    return '?';
}

} // namespace

QString decode(const QByteArray &bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(HighChars[b - 0x80]) : QChar(b);
    }
    return s;
}

QByteArray encode(const QString &text)
{
    QByteArray b(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        b[i] = byteOf(text[i]);
    return b;
}

Reader::Reader(const QString &path)
{
    m_ok = Files::readRegularFile(path, MaxFileSize, m_bytes, &m_error) == Files::BoundedRead::Ok;
}

// With "a\r\nb" the first call stops at 1, returns "a" and moves to 3, since CR LF counts as one
// end. A final line end adds no empty line after it, and at the end of the file `line` keeps its
// old value.
bool Reader::readLine(QString &line)
{
    if (atEnd())
        return false;
    qsizetype end = m_pos;
    while (end < m_bytes.size() && m_bytes[end] != '\r' && m_bytes[end] != '\n')
        ++end;
    line = decode(m_bytes.mid(m_pos, end - m_pos));
    m_pos = end;
    if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\r') {
        ++m_pos;
        if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\n')
            ++m_pos;
    } else if (m_pos < m_bytes.size()) {
        ++m_pos; // LF
    }
    ++m_line;
    return true;
}

bool readLines(const QString &path, QStringList &lines, QString *error)
{
    Reader r(path);
    if (!r.ok()) {
        if (error)
            *error = r.errorString();
        return false;
    }
    // Cleared only once the file has been read, so a failure leaves the caller's list as it was.
    lines.clear();
    QString l;
    while (r.readLine(l))
        lines << l;
    return true;
}

bool write(const QString &path, const QStringList &lines, LineEnd end, QString *error)
{
    const QByteArray separator = end == LineEnd::CRLF ? QByteArrayLiteral("\r\n")
                                 : end == LineEnd::LF ? QByteArrayLiteral("\n")
                                                      : QByteArrayLiteral("\r");
    QByteArray inhalt;
    for (const QString &l : lines)
        inhalt += encode(l) + separator;
    // QSaveFile writes to a temporary file that takes the target's place at commit; a failure
    // before that leaves an existing file untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace TextFile
