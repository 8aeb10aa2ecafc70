/*
 * Builds the SELECT for a report table and checks sort orders that arrive as free text. Values
 * stay beside the statement for binding, and table, column and order names are quoted. A
 * condition's tail and a whole statement are taken over as written, so they must come from the
 * program itself.
 */
#include "reportfilter.h"

#include "common/sqlidentifier.h"

#include <QRegularExpression>

ReportFilter::ReportFilter(Art art, const QString &text, const QVariantList &werte)
    : m_art(art), m_text(text), m_werte(werte)
{
}

ReportFilter ReportFilter::bedingung(const QString &tail, const QVariantList &werte)
{
    return ReportFilter(Art::Bedingung, tail, werte);
}

ReportFilter ReportFilter::abfrage(const QString &sql, const QVariantList &werte)
{
    return ReportFilter(Art::Abfrage, sql, werte);
}

QString ReportFilter::platzhalter(int anzahl)
{
    QStringList marks;
    for (int i = 0; i < anzahl; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QString ReportFilter::inListe(const QString &spalte, int anzahl)
{
    // `spalte` goes in as it is, so the caller quotes it where needed. A count of 0 gives "IN ()".
    return spalte + QStringLiteral(" IN (") + platzhalter(anzahl) + u')';
}

std::optional<QString> ReportFilter::geprueft(const QString &text, const QStringList &felder)
{
    // A name: plain, in brackets or in double quotes; optionally "Table." in front.
    static const QString name = QStringLiteral(R"re((?:\[([^\]]+)\]|"([^"]+)"|([\p{L}\p{N}_]+)))re");
    // The name pattern is inserted twice: groups 1 to 3 hold the table, 4 to 6 the column, 7 the
    // direction. Just one group of each three can be filled, so joining them gives the name:
    // "[Datum] desc" fills 4 and 7.
    static const QRegularExpression item(QStringLiteral(R"re(^\s*(?:%1\s*\.\s*)?%1(?:\s+(ASC|DESC))?\s*$)re").arg(name),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    // An empty text or a trailing comma leaves an empty part, which does not match and refuses the
    // whole order.
    for (const QString &part : text.split(u',')) {
        const auto m = item.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        const QString table = m.captured(1) + m.captured(2) + m.captured(3);
        const QString column = m.captured(4) + m.captured(5) + m.captured(6);
        const QString written = table.isEmpty() ? column : table + u'.' + column;
        if (!felder.contains(written, Qt::CaseInsensitive))
            return std::nullopt;
        QString clause = table.isEmpty() ? quoted(column) : quoted(table) + u'.' + quoted(column);
        if (!m.captured(7).isEmpty())
            clause += u' ' + m.captured(7).toUpper();
        out << clause;
    }
    if (out.isEmpty())
        return std::nullopt;
    return out.join(QStringLiteral(", "));
}

bool ReportFilter::sortierung(const QString &text, const QStringList &felder)
{
    const std::optional<QString> checked = geprueft(text, felder);
    if (!checked)
        return false;
    m_order = *checked;
    return true;
}

QString ReportFilter::sql(const QString &tabelle, const QStringList &columns) const
{
    QString read = QStringLiteral("*");
    if (!columns.isEmpty()) {
        QStringList names;
        for (const QString &n : columns)
            names << quoted(n);
        read = names.join(QStringLiteral(", "));
    }
    QString s;
    switch (m_art) {
    case Art::Tabelle:
        s = QStringLiteral("SELECT ") + read + QStringLiteral(" FROM ") + quoted(tabelle);
        break;
    case Art::Bedingung:
        // No space is added, so the tail must begin with one.
        s = QStringLiteral("SELECT ") + read + QStringLiteral(" FROM ") + quoted(tabelle) + m_text;
        break;
    case Art::Abfrage:
        s = m_text;
        break;
    }
    // This also applies to a whole statement, which therefore must not end in an ORDER BY of its
    // own when an order is set.
    if (!m_order.isEmpty())
        s += QStringLiteral(" ORDER BY ") + m_order;
    return s;
}
