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

std::optional<NumberCell> numberCell(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^(-?)(0|[1-9]\\d{0,2}(?:\\.\\d{3})+|[1-9]\\d*)(?:,(\\d+))?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    NumberCell n;
    QString whole = m.captured(2);
    // Below 1000 the text shows no grouping either way; amounts (with decimals) are grouped.
    n.grouped = whole.contains(u'.') || (whole.size() < 4 && !m.captured(3).isEmpty());
    whole.remove(u'.');
    const QString fraction = m.captured(3);
    n.decimals = int(fraction.size());
    n.value = m.captured(1) + whole + (fraction.isEmpty() ? QString() : u'.' + fraction);
    return n;
}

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
    QXmlStreamWriter x(&file);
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
    if (x.hasError() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Report
