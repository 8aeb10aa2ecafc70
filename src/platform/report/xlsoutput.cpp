#include "xlsoutput.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <map>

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
    QString plain = whole.toString();
    plain.remove(u'.');
    c.decimals = int(fraction.size());
    c.value = (negative ? QStringLiteral("-") : QString()) + plain +
              (fraction.isEmpty() ? QString() : u'.' + fraction.toString());
    return c;
}

// Collects what the XML writer writes and hands it to the file in blocks: the file underneath
// writes every call straight through to the disk.
class BlockDevice : public QIODevice
{
public:
    explicit BlockDevice(QIODevice *target) : m_target(target) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    // Hands on what is collected; false once the file took less than it was given.
    bool flushBlock()
    {
        if (!m_failed && !m_block.isEmpty() && m_target->write(m_block) != m_block.size())
            m_failed = true;
        m_block.resize(0);
        return !m_failed;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failed)
            return -1;
        m_block.append(data, size);
        if (m_block.size() >= Block)
            flushBlock();
        return m_failed ? -1 : size;
    }

private:
    static constexpr qsizetype Block = 256 * 1024;
    QIODevice *m_target;
    QByteArray m_block;
    bool m_failed = false;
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
    QString id = bold ? QStringLiteral("b") : QString();
    if (date)
        id += QStringLiteral("d");
    else if (n)
        id += QStringLiteral("n%1%2").arg(n->decimals).arg(n->grouped ? QStringLiteral("g") : QString());
    return id;
}

// A date as the format writes a point in time, and the day as the pages print it.
QString dateTimeValue(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000");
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
                styles.emplace(id, Style{bold, n, date});
        }
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    BlockDevice blocks(&file);
    QXmlStreamWriter x(&blocks);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    // Elements in the default namespace and attributes under "ss", as spreadsheet programs write
    // the format themselves (the writer takes the namespace declared last for elements).
    x.writeNamespace(Ns, QStringLiteral("ss"));
    x.writeDefaultNamespace(Ns);
    x.writeStartElement(Ns, QStringLiteral("Workbook"));
    x.writeStartElement(Ns, QStringLiteral("Styles"));
    for (const auto &[id, s] : styles) {
        x.writeStartElement(Ns, QStringLiteral("Style"));
        x.writeAttribute(Ns, QStringLiteral("ID"), id);
        if (s.bold) {
            x.writeEmptyElement(Ns, QStringLiteral("Font"));
            x.writeAttribute(Ns, QStringLiteral("Bold"), QStringLiteral("1"));
        }
        if (s.date) {
            x.writeEmptyElement(Ns, QStringLiteral("NumberFormat"));
            x.writeAttribute(Ns, QStringLiteral("Format"), DateFormat);
        } else if (s.number) {
            x.writeEmptyElement(Ns, QStringLiteral("NumberFormat"));
            x.writeAttribute(Ns, QStringLiteral("Format"), numberFormat(s.number->decimals, s.number->grouped));
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeStartElement(Ns, QStringLiteral("Worksheet"));
    x.writeAttribute(Ns, QStringLiteral("Name"), sheetName(doc.title));
    x.writeStartElement(Ns, QStringLiteral("Table"));
    for (const TableRecord &r : doc.records) {
        if (!counted()) {
            file.cancelWriting();
            return false;
        }
        const bool bold = r.kind != TableRecord::Kind::Row;
        x.writeStartElement(Ns, QStringLiteral("Row"));
        bool first = true;
        for (qsizetype i = 0; i < r.cells.size(); ++i) {
            const QString &c = r.cells[i];
            x.writeStartElement(Ns, QStringLiteral("Cell"));
            if (first && r.level > 0)
                x.writeAttribute(Ns, QStringLiteral("Index"), QString::number(r.level + 1));
            first = false;
            if (!c.isEmpty()) {
                const QDate date = cellDate(r, i);
                const std::optional<NumberCell> n = numberCell(c);
                const QString id = styleId(bold, n, date.isValid());
                if (!id.isEmpty())
                    x.writeAttribute(Ns, QStringLiteral("StyleID"), id);
                x.writeStartElement(Ns, QStringLiteral("Data"));
                x.writeAttribute(Ns, QStringLiteral("Type"),
                                 date.isValid() ? QStringLiteral("DateTime")
                                 : n            ? QStringLiteral("Number")
                                                : QStringLiteral("String"));
                x.writeCharacters(date.isValid() ? dateTimeValue(date) : n ? n->value : c);
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    if (step && !step(total, total)) {
        file.cancelWriting();
        return false;
    }
    if (x.hasError() || !blocks.flushBlock() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Report
