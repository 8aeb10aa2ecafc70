#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The rows a report-container job reads for each top-level table T of its template, in the three
// query kinds of the job:
//  - kind "0" (`keiner`): every row of T;
//  - kind "1" (`bedingung`): the rows of T under a tail the program writes (" WHERE [Aktiv] = ?",
//    " WHERE [lnummer] IN (?, ?)"), every value bound to a "?";
//  - kind "2" (`abfrage`): a whole statement, the same for every top-level table.
// An order added with sortierung() is accepted only as column names with ASC or DESC; a sort
// order the template chooses for the table overrides it.
class ReportFilter
{
public:
    enum class Art { Tabelle, Bedingung, Abfrage };

    ReportFilter() = default;
    static ReportFilter keiner() { return {}; }
    static ReportFilter bedingung(const QString &tail, const QVariantList &werte = {});
    static ReportFilter abfrage(const QString &sql, const QVariantList &werte = {});

    // "spalte IN (?, ?, ?)" for so many values; the caller binds them in that place. A list
    // without values is refused before any query is run (the callers say "no rows").
    static QString inListe(const QString &spalte, int anzahl);
    static QString platzhalter(int anzahl);

    // Takes an order read from a template or the settings ("Datum DESC, Nummer"): true when each
    // item is a name of `felder` (or Table.Name of a table's fields), each optionally with ASC or
    // DESC; otherwise the order stays as it was and false is returned.
    bool sortierung(const QString &text, const QStringList &felder);
    // The checked form of such an order, identifiers quoted ("\"Datum\" DESC, \"Nummer\"").
    static std::optional<QString> geprueft(const QString &text, const QStringList &felder);

    Art art() const { return m_art; }
    const QString &text() const { return m_text; }
    const QVariantList &werte() const { return m_werte; }
    const QString &order() const { return m_order; }
    // The statement for top-level table `tabelle`; with `columns` (names of the table's columns)
    // only those are read, unless the filter is a query of its own.
    QString sql(const QString &tabelle, const QStringList &columns = {}) const;

private:
    ReportFilter(Art art, const QString &text, const QVariantList &werte);
    Art m_art = Art::Tabelle;
    QString m_text;
    QVariantList m_werte;
    QString m_order;
};
