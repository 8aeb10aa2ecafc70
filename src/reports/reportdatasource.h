#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class RowCopy;

namespace Report {
class ReportEngine;
}

// What a printing window adds to a job of the report layer. The report routines reach these
// through the window they are handed; a window that prints plainly needs none of them and passes
// no source at all.
class ReportDataSource
{
public:
    enum class Aufbereitung {
        TestUebergabe, // declare the fields of one sample row, so the engine knows every name and type
        Live,          // prepare the rows and print every one (declare, printFields, print on -998)
    };

    virtual ~ReportDataSource() = default;

    // `DatenAufbereiten`: a window that computes its rows itself (the grouped contract list).
    virtual void prepare(Aufbereitung aufbereitung);

    // `DatLagerBestand`, `DatBetriebstagebuch`: a list window that declares each row of its list
    // itself, by the row's `lnummer`; `pass` counts the passes of passes().
    virtual bool declaresRows() const { return false; }
    virtual void declareRow(qint64 lnummer, int pass);
    // The plant diary prints its rows twice.
    virtual int passes() const { return 1; }

    // Labels printed for each row (the article labels' `txtanzahl`); 0 prints none for the row.
    virtual int labelCount() const { return 1; }

    // Variables of the window declared with the record variables ("Anordnung" of the address list).
    virtual void extraVariables(Report::ReportEngine &engine);

    // `Berechnung`: after the fields of a row were declared under `prefix` (the current row of
    // `rows`), values the window computes for it (the yields of "VertraegeDetails." rows).
    virtual void rowDeclared(const QString &prefix, const RowCopy &rows);
    // The columns of a root table's rows that rowDeclared() reads besides those the template
    // prints. A job then reads only these, the printed ones, the relations' keys and the columns
    // of the table's order. Nothing (the default): the window may read any, and every column is
    // read.
    virtual std::optional<QStringList> columnsRead(const QString &table) const;
};
