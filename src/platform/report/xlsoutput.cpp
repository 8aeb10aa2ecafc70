#include "xlsoutput.h"

#include "platform/format.h"

#include <QRegularExpression>
#include <QSaveFile>

#include <map>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace Report {

namespace {

const QString Ns = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");

// A number as the pages print it: German grouping and decimal comma, no leading zeros.
struct NumberCell
{
    QString value; // in the file's notation: "-1234.50"
    int decimals = 0;
    bool grouped = false;
};

// Read by hand, as the pattern ^(-?)(0|[1-9]\d{0,2}(?:\.\d{3})+|[1-9]\d*)(?:,(\d+))?$ reads it: every
// cell of a long list is asked twice.
std::optional<NumberCell> numberCell(const QString &text)
{
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // The pattern's end also stands before a last line break.
    const qsizetype n = text.endsWith(u'\n') ? text.size() - 1 : text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && text[0] == u'-';
    if (negative)
        i = 1;
    const qsizetype wholeStart = i;
    while (i < n && (digit(text[i]) || text[i] == u'.'))
        ++i;
    const QStringView whole = QStringView(text).mid(wholeStart, i - wholeStart);
    if (whole.isEmpty() || !digit(whole.front()))
        return std::nullopt;
    if (whole.contains(u'.')) {
        // 1 to 3 digits, not beginning with 0, then groups of a point and three digits.
        const qsizetype first = whole.indexOf(u'.');
        if (first > 3 || whole.front() == u'0' || (whole.size() - first) % 4 != 0)
            return std::nullopt;
        for (qsizetype k = first; k < whole.size(); k += 4) {
            if (whole[k] != u'.' || !digit(whole[k + 1]) || !digit(whole[k + 2]) || !digit(whole[k + 3]))
                return std::nullopt;
        }
    } else if (whole.size() > 1 && whole.front() == u'0') {
        return std::nullopt;
    }
    QStringView fraction;
    if (i < n) {
        if (text[i] != u',' || i + 1 >= n)
            return std::nullopt;
        fraction = QStringView(text).mid(i + 1, n - i - 1);
        for (const QChar c : fraction)
            if (!digit(c))
                return std::nullopt;
    }
    NumberCell c;
    // Below 1000 the text shows no grouping either way; amounts (with decimals) are grouped.
    c.grouped = whole.contains(u'.') || (whole.size() < 4 && !fraction.isEmpty());
    c.decimals = int(fraction.size());
    // The sign, the digits without their grouping points, a decimal point and the fraction.
    c.value.reserve(n);
    if (negative)
        c.value += u'-';
    for (const QChar d : whole)
        if (d != u'.')
            c.value += d;
    if (!fraction.isEmpty()) {
        c.value += u'.';
        c.value += fraction;
    }
    return c;
}

// The sheet's XML, written as an XML writer that indents writes it (the same bytes), into a block
// handed to the file every few hundred kilobytes: the file underneath writes every call straight
// through to the disk, and a writer that looks up its namespaces for every element of a million
// rows took most of the export's time.
class XmlText
{
public:
    explicit XmlText(QFileDevice *file) : m_file(file) { m_block.reserve(Block + 4096); }
    void raw(const char *text) { m_block.append(text); }
    void indent(int depth) { m_block.append(QByteArray(4 * depth, ' ')); }
    // A text or an attribute's value with the characters XML reserves escaped; false for a
    // character XML cannot hold at all (then nothing of the file is kept).
    bool text(const QString &t, bool attribute = false)
    {
        qsizetype plain = 0;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            const char *replacement = nullptr;
            switch (c) {
            case u'<':
                replacement = "&lt;";
                break;
            case u'>':
                replacement = "&gt;";
                break;
            case u'&':
                replacement = "&amp;";
                break;
            case u'"':
                replacement = "&quot;";
                break;
            case u'\t':
                replacement = attribute ? "&#9;" : nullptr;
                break;
            case u'\n':
                replacement = attribute ? "&#10;" : nullptr;
                break;
            case u'\r':
                replacement = attribute ? "&#13;" : nullptr;
                break;
            default:
                if (c < 0x20 || c >= 0xFFFE)
                    return m_ok = false;
                continue;
            }
            if (!replacement)
                continue;
            m_block.append(QStringView(t).mid(plain, i - plain).toUtf8());
            m_block.append(replacement);
            plain = i + 1;
        }
        m_block.append(QStringView(t).mid(plain).toUtf8());
        return m_ok;
    }
    // Hands the block on when it is full (`always`: whatever it holds); false once the file took
    // less than it was given or a text could not be written.
    bool flush(bool always = false)
    {
        if ((always || m_block.size() >= Block) && m_ok && !m_block.isEmpty()) {
            if (m_file->write(m_block) != m_block.size())
                m_ok = false;
            m_written += m_block.size();
            m_block.resize(0);
            // The written part starts on its way to the disk as the sheet grows, without waiting
            // for it: the sync that makes the finished file safe then waits for its last part
            // alone, not for a file of a gigabyte with the box standing still. A failure here is
            // the commit's to report.
            if (m_ok && m_written - m_started >= StartEvery && m_file->flush()) {
#ifdef Q_OS_LINUX
                ::sync_file_range(m_file->handle(), m_started, m_written - m_started, SYNC_FILE_RANGE_WRITE);
#endif
                m_started = m_written;
            }
        }
        return m_ok;
    }

private:
    static constexpr qsizetype Block = 256 * 1024;
    static constexpr qint64 StartEvery = qint64(32) << 20;
    QFileDevice *m_file;
    // The bytes handed to the file, and those of them sent on to the disk.
    qint64 m_written = 0;
    qint64 m_started = 0;
    QByteArray m_block;
    bool m_ok = true;
};

QString numberFormat(int decimals, bool grouped)
{
    QString f = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        f += u'.' + QString(decimals, u'0');
    return f;
}

// The style of a cell: bold or not, and the number or date format it prints in.
QString styleId(bool bold, const std::optional<NumberCell> &n, bool date)
{
    QString id;
    if (bold)
        id += u'b';
    if (date) {
        id += u'd';
    } else if (n) {
        id += u'n';
        id += QString::number(n->decimals);
        if (n->grouped)
            id += u'g';
    }
    return id;
}

// A date as the format writes a point in time, and the day as the pages print it.
QString dateTimeValue(const QDate &d)
{
    const QString day = Format::datum(d); // dd.MM.yyyy
    return day.mid(6, 4) + u'-' + day.mid(3, 2) + u'-' + day.left(2) + QStringLiteral("T00:00:00.000");
}
const QString DateFormat = QStringLiteral("dd\\.mm\\.yyyy");

QDate cellDate(const TableRecord &r, qsizetype i)
{
    return r.kind == TableRecord::Kind::Row ? r.dates.value(i) : QDate();
}

QString sheetName(const QString &title)
{
    QString name = title;
    static const QRegularExpression invalid(QStringLiteral("[\\[\\]:*?/\\\\]"));
    name.replace(invalid, QStringLiteral(" "));
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Tabelle1") : name;
}

} // namespace

bool XlsOutput::write(const DisplayDocument &doc, const QString &path, QString *error, const WriteStep &step)
{
    const qint64 total = 2 * qint64(doc.records.size());
    qint64 done = 0;
    const auto counted = [&] { return !step || ++done % 256 != 0 || step(done, total); };
    if (step && !step(0, total))
        return false;
    // The styles stand before the sheet, so the cells are read once before they are written.
    struct Style
    {
        bool bold;
        std::optional<NumberCell> number;
        bool date;
    };
    std::map<QString, Style> styles;
    for (const TableRecord &r : doc.records) {
        if (!counted())
            return false;
        const bool bold = r.kind != TableRecord::Kind::Row;
        for (qsizetype i = 0; i < r.cells.size(); ++i) {
            const QString &c = r.cells[i];
            const bool date = cellDate(r, i).isValid();
            const std::optional<NumberCell> n = numberCell(c);
            const QString id = styleId(bold, n, date);
            if (!id.isEmpty() && !c.isEmpty())
                styles.try_emplace(id, Style{bold, n, date});
        }
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    XmlText x(&file);
    x.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n");
    // Elements in the default namespace and attributes under "ss", as spreadsheet programs write
    // the format themselves.
    x.raw("<Workbook xmlns:ss=\"");
    x.text(Ns, true);
    x.raw("\" xmlns=\"");
    x.text(Ns, true);
    x.raw("\">\n");
    x.indent(1);
    if (styles.empty()) {
        x.raw("<Styles/>\n");
    } else {
        x.raw("<Styles>\n");
        for (const auto &[id, st] : styles) {
            x.indent(2);
            x.raw("<Style ss:ID=\"");
            x.text(id, true);
            x.raw("\">\n");
            if (st.bold) {
                x.indent(3);
                x.raw("<Font ss:Bold=\"1\"/>\n");
            }
            if (st.date || st.number) {
                x.indent(3);
                x.raw("<NumberFormat ss:Format=\"");
                x.text(st.date ? DateFormat : numberFormat(st.number->decimals, st.number->grouped), true);
                x.raw("\"/>\n");
            }
            x.indent(2);
            x.raw("</Style>\n");
        }
        x.indent(1);
        x.raw("</Styles>\n");
    }
    x.indent(1);
    x.raw("<Worksheet ss:Name=\"");
    x.text(sheetName(doc.title), true);
    x.raw("\">\n");
    x.indent(2);
    x.raw(doc.records.isEmpty() ? "<Table/>\n" : "<Table>\n");
    for (const TableRecord &r : doc.records) {
        if (!counted() || !x.flush()) {
            file.cancelWriting();
            if (error && !x.flush())
                *error = file.errorString();
            return false;
        }
        const bool bold = r.kind != TableRecord::Kind::Row;
        x.raw(r.cells.isEmpty() ? "            <Row/>\n" : "            <Row>\n");
        for (qsizetype i = 0; i < r.cells.size(); ++i) {
            const QString &c = r.cells[i];
            x.raw("                <Cell");
            if (i == 0 && r.level > 0) {
                x.raw(" ss:Index=\"");
                x.raw(QByteArray::number(r.level + 1).constData());
                x.raw("\"");
            }
            if (c.isEmpty()) {
                x.raw("/>\n");
                continue;
            }
            const QDate date = cellDate(r, i);
            const std::optional<NumberCell> n = numberCell(c);
            const QString id = styleId(bold, n, date.isValid());
            if (!id.isEmpty()) {
                x.raw(" ss:StyleID=\"");
                x.text(id, true);
                x.raw("\"");
            }
            x.raw(date.isValid() ? ">\n                    <Data ss:Type=\"DateTime\">"
                  : n            ? ">\n                    <Data ss:Type=\"Number\">"
                                 : ">\n                    <Data ss:Type=\"String\">");
            x.text(date.isValid() ? dateTimeValue(date) : n ? n->value : c);
            x.raw("</Data>\n                </Cell>\n");
        }
        if (!r.cells.isEmpty())
            x.raw("            </Row>\n");
    }
    if (!doc.records.isEmpty()) {
        x.indent(2);
        x.raw("</Table>\n");
    }
    x.indent(1);
    x.raw("</Worksheet>\n</Workbook>\n");
    if (step && !step(total, total)) {
        file.cancelWriting();
        return false;
    }
    if (!x.flush(true) || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Report
