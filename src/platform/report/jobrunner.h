#pragma once

#include "platform/report/declarations.h"
#include "platform/report/displaylist.h"
#include "platform/report/template.h"
#include "platform/report/textmeasure.h"

#include <variant>
#include <vector>

// Lays a template out into a display list while the caller hands in its rows, in the engine's
// call protocol:
//  - print() opens the first page; after printFields() answered -998 it ends the page (carry-over,
//    foot) and opens the next (head, carry-over); in a label project it places the next label.
//  - printFields() prints the row of the table due with the fields declared now: 0 printed,
//    -998 the page is full (nothing drawn: call print() and send the row again), -996 the row's
//    sub-tables are due. A row too tall for a page that holds no row yet is drawn clipped, so a
//    job always ends.
//  - printFieldsEnd() ends the table due with its sum line: -996 when a further table is due (the
//    row's next sub-table or the next root table), 0 when the row's sub-tables or all tables are
//    done; -998 when the sum line needed a new page, which it opened itself: call it again.
// Which table is due: the root tables in order; after -996 from printFields() the row's sub-tables.
namespace Report {

class JobRunner : public NameSource
{
public:
    JobRunner(const Template &tpl, const Declarations &declarations, const DataModelStore &model, DisplayDocument &doc);

    // The room left and right of a cell's text, in mm.
    static constexpr double CellPadX = 0.75;

    int print();
    int printFields();
    int printFieldsEnd();
    // Ends the last page; a job that drew nothing still gives one page.
    void finish();
    // A list job whose output reads only the table lines (a spreadsheet) lays out no pages: the
    // lines come out as they would with pages, and the document holds no page. Taken only before
    // anything was laid out; false otherwise.
    bool setPagesWanted(bool wanted);
    bool pagesWanted() const { return m_pages; }

    int rootTableCount() const { return int(m_tpl.tables.size()); }
    QString currentTable() const;
    QString currentTableSortOrder() const;
    QString currentTableRelation() const;
    int pageCount() const { return m_pageNo; }

    const Value *value(const QString &name) const override;

private:
    struct Sum
    {
        Currency exact;
        double approx = 0;
        bool isExact = true;
        // The unit of the rows added so far; `mixed` once two rows differ in it.
        QString unit;
        bool started = false;
        bool mixed = false;
        void add(const std::variant<Currency, double> &v);
        std::variant<Currency, double> value() const;
    };
    struct Context
    {
        const TableBlock *table = nullptr;
        int level = 0;
        double x = 0;
        int rows = 0;
        std::vector<Sum> sums;
        int headingPage = -1;
        int subIndex = -1; // the sub-table due for the row just printed
        bool subEntered = false;
        bool endDrawn = false;
        std::vector<int> fonts; // per column: its font and its bold font in the document
        std::vector<int> boldFonts;
    };
    // Items relative to a band's top, and its height.
    struct Block
    {
        QList<DisplayItem> items;
        double height = 0;
    };

    const TableBlock *dueTable() const;
    Context *enterDue();
    void push(const TableBlock &t);
    void pop();

    // False in a label project, which has no rows; opens the first page when none is open.
    bool rowsFlow();
    bool onThisPage(const Band &band) const;
    void openPage();
    void closePage();
    void breakPage();
    int placeLabel();

    bool fits(double height) const { return m_cursor + height <= m_flowBottom - m_reserve + 1e-6; }
    // Moves the block's items onto the page at the cursor; what reaches below `clip` is left out.
    void place(Block &block, double clip);
    void updateReserve();

    // Adds the items of a band or label at `origin`; returns the lowest edge they reach.
    double addItems(QList<DisplayItem> &out, const QList<Item> &items, QPointF origin, double clipBottom,
                    bool compact = false);
    // How far each item of a compact band moves up past the rows above it that show nothing.
    QList<double> compactShifts(const QList<Item> &items) const;
    Block rowBlock(Context &ctx, QStringList *cells, QList<QDate> *dates);
    // The texts of a row's cells as rowBlock() puts them into its table line, without laying
    // them out.
    void rowCells(Context &ctx, QStringList &cells, QList<QDate> &dates);
    QString columnText(const Column &c, const TextExpr **single) const;
    QDate cellDate(const TextExpr *e, const QString &text) const;
    Block headingBlock(const Context &ctx);
    Block sumBlock(const Context &ctx, const Band *band, bool ruled, QStringList *cells);
    const Band *carryBand(const Context &ctx, BandKind kind) const;
    const Context *carryContext() const;
    double addCell(QList<DisplayItem> &out, int font, const QString &text, double x, double w, Align align, bool wrap,
                   double top);
    void addSums(Context &ctx);
    bool drawReportEnd();
    QString tableName(const TableBlock &t) const;

    const Template &m_tpl;
    const Declarations &m_decl;
    const DataModelStore &m_model;
    DisplayDocument &m_doc;
    TextMeasure m_measure;
    int m_baseFont = 0;

    std::vector<Context> m_stack;
    int m_root = 0;
    bool m_reportEndDrawn = false;

    bool m_pages = true;
    bool m_pageOpen = false;
    int m_pageNo = 0;
    double m_cursor = 0;
    double m_flowTop = 0;
    double m_flowBottom = 0;
    double m_reserve = 0;
    bool m_flowUsed = false;
    bool m_breakPending = false;
    int m_labelCell = 0;

    Value m_page;
    Value m_today;
};

// The pages of a template filled with the values declared now, one row for each table and each
// sub-table, or a page of labels: what the designer shows before any real job ran.
void layOutSample(const Template &tpl, const Declarations &declarations, const DataModelStore &model,
                  DisplayDocument &doc);

} // namespace Report
