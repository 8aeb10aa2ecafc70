#pragma once

#include "reports/rowcopy.h"

#include "platform/report/reportengine.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// One table or one foreign key of the plant, as the report layer hands the database to the engine.
// A table entry names `Tabelle`; a relation entry the parent (`PKTabelle`, `PKSpalte`) and the
// child (`FKTabelle`, `FKSpalte`) of one column pair, with the id `RelationID` = parent & "2" &
// child, which repeats when a child refers to the same parent through several columns.
struct LLSchemaEintrag
{
    QString Tabelle;
    QString RelationID;
    QString PKTabelle;
    QString FKTabelle;
    QString PKSpalte;
    QString FKSpalte;
    // "SELECT * FROM [Tabelle]", for a relation that of its parent.
    QString Abfrage;
    bool operator==(const LLSchemaEintrag &) const = default;
};

// The output modes of a print command (the tag of `cmdLL`).
namespace Ausgabemodus {
inline constexpr int Vorschau = 0;
inline constexpr int Drucken = 1;
inline constexpr int Design = 2;
inline constexpr int Auswahl = 3; // the print-options dialog decides the target
inline constexpr int Excel = 4;
inline constexpr int Pdf = 5;
inline constexpr int Druckereinrichtung = 6;
} // namespace Ausgabemodus

// `frmAus9`, the report host: made on first use and kept until the program ends. It is an object,
// not a window, so it never counts among the open windows. It holds the engine (`ListLabel1`), the
// rows of the list and label jobs (`datLL1`), the three values every print routine shares, and the
// snapshot of the plant's schema that the report connections read.
class ReportHost
{
public:
    static ReportHost &instance();
    // Drops the host (the next use makes a new one): tests start from a fresh engine.
    static void reset();

    Report::ReportEngine ListLabel1;
    // The rows of a list or label job; a record-variable declaration leaves its row here.
    RowCopy datLL1;

    // Full path of the current job's template.
    QString LLVorlage;
    // Title of the progress box.
    QString LLDruckTitel;
    // Last return code of an engine call of the jobs: 0, -99 after a user abort, else a failure.
    int LLFehler = 0;

    QList<LLSchemaEintrag> LLSchemaTabellen;
    QList<LLSchemaEintrag> LLSchemaRelationen;
    int LLTabellenMax() const { return int(LLSchemaTabellen.size()) - 1; }
    int LLRelationenMax() const { return int(LLSchemaRelationen.size()) - 1; }
    // The column names of every table of the snapshot, plain and as "Table.Column", read when an
    // order from a template is checked.
    const QStringList &schemaFelder();

    // True from `LLVerbindungenOeffnen` to `LLVerbindungenSchliessen` or the end of a job.
    bool verbunden = false;

    // What a running job looks up again for every row; emptied at each job's start.
    struct JobCache;
    JobCache &jobCache();
    void jobCacheLeeren();

    ~ReportHost();

private:
    ReportHost();
    QStringList m_felder;
    bool m_felderGelesen = false;
    std::unique_ptr<JobCache> m_cache;
    friend void LLSchemaLesen();
};

ReportHost &frmAus9();
