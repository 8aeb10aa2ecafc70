#include "jobrunner.h"

#include "platform/clock.h"
#include "platform/format.h"

#include <QMap>

#include <algorithm>

namespace Report {

namespace {
// Room around a cell's text, in mm.
constexpr double PadX = JobRunner::CellPadX;
constexpr double PadY = 0.35;
constexpr double RuleWidth = 0.2;
constexpr double Eps = 1e-6;
constexpr double NoClip = 1e9;

// The thin line under the column titles and over a sum line.
DisplayItem rule(double left, double right, double y)
{
    DisplayItem line;
    line.kind = DisplayItem::Kind::Line;
    line.rect = QRectF(QPointF(left, y), QPointF(right, y));
    line.penWidth = RuleWidth;
    return line;
}
} // namespace

JobRunner::JobRunner(const Template &tpl, const Declarations &declarations, const DataModelStore &model,
                     DisplayDocument &doc)
    : m_tpl(tpl), m_decl(declarations), m_model(model), m_doc(doc), m_measure(doc)
{
    m_doc.title = tpl.title;
    m_baseFont = m_measure.font(tpl.page.font);
    m_page.type = ValueType::Number;
    m_today = Value{Format::datum(Clock::today()), ValueType::Date};
}

const Value *JobRunner::value(const QString &name) const
{
    if (name == u"Page")
        return &m_page;
    if (name == u"Today")
        return &m_today;
    return m_decl.find(name);
}

// --- Tables -------------------------------------------------------------------------------------

const TableBlock *JobRunner::dueTable() const
{
    if (m_stack.empty())
        return m_root < rootTableCount() ? &m_tpl.tables[m_root] : nullptr;
    const Context &c = m_stack.back();
    if (c.subIndex >= 0 && !c.subEntered)
        return &c.table->subtables[c.subIndex];
    return c.table;
}

JobRunner::Context *JobRunner::enterDue()
{
    if (m_stack.empty()) {
        if (m_root >= rootTableCount())
            return nullptr;
        push(m_tpl.tables[m_root]);
    } else if (Context &c = m_stack.back(); c.subIndex >= 0 && !c.subEntered) {
        c.subEntered = true;
        push(c.table->subtables[c.subIndex]);
    }
    return &m_stack.back();
}

void JobRunner::push(const TableBlock &t)
{
    Context c;
    c.table = &t;
    c.level = int(m_stack.size());
    c.x = t.x >= 0 ? t.x : m_stack.empty() ? m_tpl.page.margins.left() : m_stack.back().x;
    c.sums.resize(t.columns.size());
    for (const Column &col : t.columns) {
        c.fonts.push_back(m_measure.font(col.font));
        FontSpec bold = col.font;
        bold.bold = true;
        c.boldFonts.push_back(m_measure.font(bold));
    }
    m_stack.push_back(std::move(c));
    updateReserve();
}

void JobRunner::pop()
{
    m_stack.pop_back();
    updateReserve();
}

QString JobRunner::tableName(const TableBlock &t) const
{
    if (!t.id.isEmpty())
        return t.id;
    const DataModelStore::Relation *r = m_model.relation(t.relation);
    return r ? r->child : QString();
}

QString JobRunner::currentTable() const
{
    const TableBlock *t = dueTable();
    return t ? tableName(*t) : QString();
}

QString JobRunner::currentTableSortOrder() const
{
    const TableBlock *t = dueTable();
    return t ? t->sort : QString();
}

QString JobRunner::currentTableRelation() const
{
    const TableBlock *t = dueTable();
    return t ? t->relation : QString();
}

const Band *JobRunner::carryBand(const Context &ctx, BandKind kind) const
{
    const Band *b = ctx.table->band(kind);
    return b ? b : m_tpl.band(kind);
}

// The innermost table whose running sums a carry-over shows.
const JobRunner::Context *JobRunner::carryContext() const
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        if (it->table->hasSums() && it->rows > 0)
            return &*it;
    }
    return nullptr;
}

// Room kept at the foot of the page for the carry-over of any open table with sums.
void JobRunner::updateReserve()
{
    m_reserve = 0;
    for (const Context &c : m_stack) {
        if (!c.table->hasSums())
            continue;
        if (const Band *b = carryBand(c, BandKind::CarryBottom))
            m_reserve = std::max(m_reserve, sumBlock(c, b, false, nullptr).height);
    }
}

void JobRunner::Sum::add(const std::variant<Currency, double> &v)
{
    if (isExact && std::holds_alternative<Currency>(v)) {
        try {
            exact += std::get<Currency>(v);
            return;
        } catch (const CurrencyError &) {
        }
    }
    if (isExact) {
        approx = exact.toDouble();
        isExact = false;
    }
    approx += std::holds_alternative<Currency>(v) ? std::get<Currency>(v).toDouble() : std::get<double>(v);
}

std::variant<Currency, double> JobRunner::Sum::value() const
{
    if (isExact)
        return exact;
    return approx;
}

void JobRunner::addSums(Context &ctx)
{
    for (size_t i = 0; i < ctx.sums.size(); ++i) {
        const Column &c = ctx.table->columns[int(i)];
        if (!c.sum || !c.when.holds(*this))
            continue;
        const Value *v = value(c.contents.first().placeholders().first().name);
        if (!v || v->contents == u"(NULL)")
            continue;
        const auto n = readNumber(v->contents);
        if (!n)
            continue;
        Sum &sum = ctx.sums[i];
        if (!c.sumPer.isEmpty()) {
            const QString unit = c.sumPer.evaluate(*this).trimmed();
            if (sum.started && unit != sum.unit)
                sum.mixed = true;
            sum.unit = unit;
        }
        sum.started = true;
        sum.add(*n);
    }
}

// --- Blocks ---------------------------------------------------------------------------------------

double JobRunner::addCell(QList<DisplayItem> &out, int font, const QString &text, double x, double w, Align align,
                          bool wrap, double top)
{
    const double inner = w - 2 * PadX;
    const double lh = m_measure.lineHeight(font);
    const QList<TextMeasure::Line> lines = m_measure.lines(font, text, inner, wrap);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TextMeasure::Line &l = lines[i];
        if (l.text.isEmpty())
            continue;
        double left = x + PadX;
        if (align == Align::Right)
            left = x + w - PadX - l.width;
        else if (align == Align::Center)
            left = x + (w - l.width) / 2;
        DisplayItem item;
        item.font = qint16(font);
        item.rect = QRectF(left, top + PadY + i * lh, l.width, lh);
        item.text = l.text;
        out.append(std::move(item));
    }
    return lines.size() * lh;
}

QDate JobRunner::cellDate(const TextExpr *e, const QString &text) const
{
    // Only a value the template prints as a day: a date-typed value, or a stored "yyyymmdd" text
    // under the "date" format. A pattern such as "MM/yyyy" shows something else than the day, and
    // text that merely looks like a date stays text.
    const TextExpr::Placeholder *p = e ? e->only() : nullptr;
    const Value *v = p ? value(p->name) : nullptr;
    if (!v || (v->type != ValueType::Date && p->format.kind() != ValueFormat::Kind::Date))
        return QDate();
    const QDate d = readDate(*v);
    return d.isValid() && Format::datum(d) == text ? d : QDate();
}

QString JobRunner::columnText(const Column &c, const TextExpr **single) const
{
    QString text;
    *single = nullptr;
    if (!c.when.holds(*this))
        return text;
    // A line of the column that comes out empty (an article without its extra text, a
    // fixed-width text of blanks) takes no room.
    for (const TextExpr &e : c.contents) {
        const QString line = e.evaluate(*this);
        if (line.trimmed().isEmpty())
            continue;
        *single = text.isEmpty() ? &e : nullptr;
        if (!text.isEmpty())
            text += u'\n';
        text += line;
    }
    return text;
}

void JobRunner::rowCells(Context &ctx, QStringList &cells, QList<QDate> &dates)
{
    const QList<Column> &columns = ctx.table->columns;
    cells.reserve(columns.size());
    dates.reserve(columns.size());
    for (const Column &c : columns) {
        const TextExpr *single = nullptr;
        QString text = columnText(c, &single);
        dates.append(cellDate(single, text));
        cells.append(std::move(text));
    }
}

JobRunner::Block JobRunner::rowBlock(Context &ctx, QStringList *cells, QList<QDate> *dates)
{
    Block b;
    double x = ctx.x;
    double tallest = 0;
    const QList<Column> &columns = ctx.table->columns;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        const TextExpr *single = nullptr;
        const QString text = columnText(c, &single);
        tallest = std::max(tallest, addCell(b.items, ctx.fonts[i], text, x, c.width, c.align, c.wrap, 0));
        if (cells)
            cells->append(text);
        if (dates)
            dates->append(cellDate(single, text));
        x += c.width;
    }
    b.height = columns.isEmpty() ? 0 : tallest + 2 * PadY;
    return b;
}

JobRunner::Block JobRunner::headingBlock(const Context &ctx)
{
    Block b;
    const Band *band = ctx.table->band(BandKind::Title);
    if (!band)
        band = m_tpl.band(BandKind::Title);
    double top = 0;
    if (band) {
        const double bottom = addItems(b.items, band->items, QPointF(ctx.x, 0), NoClip, band->compact);
        top = band->height >= 0 ? band->height : bottom;
    }
    const QList<Column> &columns = ctx.table->columns;
    const bool titles = std::any_of(columns.begin(), columns.end(), [](const Column &c) { return !c.title.isEmpty(); });
    b.height = top;
    if (!titles)
        return b;
    double x = ctx.x;
    double tallest = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        tallest = std::max(
            tallest, addCell(b.items, ctx.boldFonts[i], c.title.evaluate(*this), x, c.width, c.align, c.wrap, top));
        x += c.width;
    }
    const double under = top + tallest + 2 * PadY;
    b.items.append(rule(ctx.x, x, under));
    b.height = under + PadY;
    return b;
}

JobRunner::Block JobRunner::sumBlock(const Context &ctx, const Band *band, bool ruled, QStringList *cells)
{
    Block b;
    double bottom = band ? addItems(b.items, band->items, QPointF(ctx.x, 0), NoClip, band->compact) : 0;
    if (band && band->height >= 0)
        bottom = std::max(bottom, band->height);
    double x = ctx.x;
    double tallest = 0;
    const QList<Column> &columns = ctx.table->columns;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        QString text;
        const Sum &sum = ctx.sums[i];
        if (c.sum && !sum.mixed) {
            const TextExpr &e = c.contents.first();
            text = e.evaluateWithFirst(*this, e.placeholders().first().format.applyToNumber(sum.value()));
            if (!c.sumPer.isEmpty() && !sum.unit.isEmpty())
                text += u' ' + sum.unit;
            tallest = std::max(tallest, addCell(b.items, ctx.boldFonts[i], text, x, c.width, c.align, c.wrap, 0));
        }
        if (cells)
            cells->append(text);
        x += c.width;
    }
    if (ruled)
        b.items.append(rule(ctx.x, x, 0));
    b.height = std::max(bottom, tallest > 0 ? tallest + 2 * PadY : 0.0);
    return b;
}

QList<double> JobRunner::compactShifts(const QList<Item> &items) const
{
    // The rows of the band, top to bottom, and whether anything of each shows.
    QMap<double, bool> rows;
    for (const Item &it : items) {
        const bool shows =
            it.when.holds(*this) && (it.kind != Item::Kind::Text || !it.text.evaluate(*this).trimmed().isEmpty());
        rows[it.y] = rows.value(it.y, false) || shows;
    }
    QMap<double, double> shiftOf;
    double shift = 0;
    for (auto r = rows.cbegin(); r != rows.cend(); ++r) {
        shiftOf[r.key()] = shift;
        const auto next = std::next(r);
        if (!r.value() && next != rows.cend())
            shift += next.key() - r.key();
    }
    QList<double> out;
    out.reserve(items.size());
    for (const Item &it : items)
        out.append(shiftOf.value(it.y));
    return out;
}

double JobRunner::addItems(QList<DisplayItem> &out, const QList<Item> &items, QPointF origin, double clipBottom,
                           bool compact)
{
    double bottom = origin.y();
    const QList<double> shifts = compact ? compactShifts(items) : QList<double>();
    for (qsizetype n = 0; n < items.size(); ++n) {
        const Item &it = items[n];
        if (!it.when.holds(*this))
            continue;
        const double lift = compact ? shifts[n] : 0;
        const double x = origin.x() + it.x;
        const double y = origin.y() + it.y - lift;
        DisplayItem d;
        switch (it.kind) {
        case Item::Kind::Text: {
            const int font = m_measure.font(it.font);
            const double lh = m_measure.lineHeight(font);
            const QList<TextMeasure::Line> lines =
                m_measure.lines(font, it.text.evaluate(*this), it.w > 0 ? it.w : -1, it.wrap);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const double top = y + i * lh;
                if ((it.h >= 0 && (i + 1) * lh > it.h + Eps) || top + lh > clipBottom + Eps)
                    break;
                bottom = std::max(bottom, top + lh);
                const TextMeasure::Line &l = lines[i];
                if (l.text.isEmpty())
                    continue;
                double left = x;
                if (it.align == Align::Right)
                    left = it.w > 0 ? x + it.w - l.width : x - l.width;
                else if (it.align == Align::Center)
                    left = it.w > 0 ? x + (it.w - l.width) / 2 : x - l.width / 2;
                DisplayItem t;
                t.font = qint16(font);
                t.rect = QRectF(left, top, l.width, lh);
                t.text = l.text;
                out.append(std::move(t));
            }
            if (it.h >= 0)
                bottom = std::max(bottom, y + it.h);
            continue;
        }
        case Item::Kind::Line:
            d.kind = DisplayItem::Kind::Line;
            d.rect = QRectF(QPointF(x, y), QPointF(origin.x() + it.x2, origin.y() + it.y2 - lift));
            bottom = std::max({bottom, y, origin.y() + it.y2 - lift});
            break;
        case Item::Kind::Rect:
            d.kind = DisplayItem::Kind::Rect;
            d.rect = QRectF(x, y, std::max(0.0, it.w), std::max(0.0, it.h));
            d.fill = it.fill;
            bottom = std::max(bottom, d.rect.bottom());
            break;
        case Item::Kind::Image: {
            d.kind = DisplayItem::Kind::Image;
            d.rect = QRectF(x, y, std::max(0.0, it.w), std::max(0.0, it.h));
            const auto found = std::find_if(m_doc.images.begin(), m_doc.images.end(),
                                            [&](const QImage &i) { return i.cacheKey() == it.image.cacheKey(); });
            d.image = int(found - m_doc.images.begin());
            if (found == m_doc.images.end())
                m_doc.images.append(it.image);
            bottom = std::max(bottom, d.rect.bottom());
            break;
        }
        }
        if (std::max(d.rect.top(), d.rect.bottom()) > clipBottom + Eps)
            continue;
        d.penWidth = it.penWidth;
        out.append(std::move(d));
    }
    return bottom;
}

void JobRunner::place(Block &block, double clip)
{
    QList<DisplayItem> &page = m_doc.pages.last().items;
    for (DisplayItem &d : block.items) {
        d.rect.translate(0, m_cursor);
        if (std::max(d.rect.top(), d.rect.bottom()) > clip + Eps)
            continue;
        page.append(std::move(d));
    }
    m_cursor = std::min(m_cursor + block.height, std::max(clip, m_cursor));
}

// --- Pages ----------------------------------------------------------------------------------------

void JobRunner::openPage()
{
    const PageSetup &p = m_tpl.page;
    m_doc.pages.append(DisplayPage{p.size, {}});
    ++m_pageNo;
    m_page.contents = QString::number(m_pageNo);
    m_pageOpen = true;
    m_flowTop = p.margins.top();
    m_flowBottom = p.size.height() - p.margins.bottom();
    for (const Band &b : m_tpl.bands) {
        if (b.kind == BandKind::Header && onThisPage(b)) {
            const double bottom =
                addItems(m_doc.pages.last().items, b.items, QPointF(0, 0), p.size.height(), b.compact);
            m_flowTop = std::max(m_flowTop, b.height >= 0 ? b.height : bottom);
        } else if (b.kind == BandKind::Footer && onThisPage(b)) {
            double top = b.height >= 0 ? p.size.height() - b.height : m_flowBottom;
            for (const Item &it : b.items)
                top = std::min({top, it.y, it.kind == Item::Kind::Line ? it.y2 : it.y});
            m_flowBottom = std::min(m_flowBottom, top);
        }
    }
    m_cursor = m_flowTop;
    m_flowUsed = false;
    if (const Context *c = carryContext()) {
        if (const Band *b = carryBand(*c, BandKind::CarryTop)) {
            Block block = sumBlock(*c, b, false, nullptr);
            place(block, m_flowBottom);
        }
    }
}

void JobRunner::closePage()
{
    for (const Band &b : m_tpl.bands) {
        if (b.kind == BandKind::Footer && onThisPage(b))
            addItems(m_doc.pages.last().items, b.items, QPointF(0, 0), m_tpl.page.size.height(), b.compact);
    }
    m_pageOpen = false;
}

bool JobRunner::onThisPage(const Band &b) const
{
    return b.pages == PageSelect::Every || (b.pages == PageSelect::First) == (m_pageNo == 1);
}

void JobRunner::breakPage()
{
    if (const Context *c = carryContext()) {
        if (const Band *b = carryBand(*c, BandKind::CarryBottom)) {
            Block block = sumBlock(*c, b, false, nullptr);
            place(block, m_flowBottom);
        }
    }
    closePage();
    openPage();
    m_breakPending = false;
    // The tables around the one that goes on do not repeat their titles in the middle of this page.
    for (size_t i = 0; i + 1 < m_stack.size(); ++i)
        m_stack[i].headingPage = m_pageNo;
}

int JobRunner::placeLabel()
{
    const LabelLayout &l = m_tpl.label;
    if (!m_pageOpen || m_labelCell >= l.cols * l.rows) {
        if (m_pageOpen)
            closePage();
        openPage();
        m_labelCell = 0;
    }
    const QMarginsF &m = m_tpl.page.margins;
    const int col = m_labelCell % l.cols;
    const int row = m_labelCell / l.cols;
    const double x = (l.x >= 0 ? l.x : m.left()) + col * (l.w + l.gapX);
    const double y = (l.y >= 0 ? l.y : m.top()) + row * (l.h + l.gapY);
    addItems(m_doc.pages.last().items, l.items, QPointF(x, y), y + l.h);
    ++m_labelCell;
    return Code::Ok;
}

// --- The protocol ---------------------------------------------------------------------------------

bool JobRunner::setPagesWanted(bool wanted)
{
    if (wanted == m_pages)
        return true;
    if (m_tpl.kind != ProjectKind::List || m_pageNo > 0 || !m_doc.records.isEmpty())
        return false;
    m_pages = wanted;
    return true;
}

int JobRunner::print()
{
    if (m_tpl.kind == ProjectKind::Label)
        return placeLabel();
    if (!m_pages)
        return Code::Ok;
    if (!m_pageOpen)
        openPage();
    else if (m_breakPending)
        breakPage();
    return Code::Ok;
}

bool JobRunner::rowsFlow()
{
    if (m_tpl.kind == ProjectKind::Label)
        return false;
    if (m_pages && !m_pageOpen)
        openPage();
    return true;
}

int JobRunner::printFields()
{
    if (!rowsFlow())
        return Code::Ok;
    if (m_breakPending)
        return Code::Repeat;
    Context *ctx = enterDue();
    if (!ctx || !ctx->table->when.holds(*this))
        return Code::Ok;
    QStringList cells;
    QList<QDate> dates;
    if (!m_pages) {
        // The same lines as with pages: the heading once for each table entered, then the row.
        if (ctx->headingPage < 0) {
            ctx->headingPage = 0;
            if (!headingBlock(*ctx).items.isEmpty()) {
                QStringList titles;
                for (const Column &c : ctx->table->columns)
                    titles << c.title.evaluate(*this);
                m_doc.records.append(TableRecord{TableRecord::Kind::Heading, ctx->level, tableName(*ctx->table), titles, {}});
            }
        }
        rowCells(*ctx, cells, dates);
        addSums(*ctx);
        ++ctx->rows;
        m_doc.records.append(
            TableRecord{TableRecord::Kind::Row, ctx->level, tableName(*ctx->table), std::move(cells), std::move(dates)});
        if (!ctx->table->subtables.isEmpty()) {
            ctx->subIndex = 0;
            ctx->subEntered = false;
            return Code::TableChange;
        }
        return Code::Ok;
    }
    Block row = rowBlock(*ctx, &cells, &dates);
    const bool heading = ctx->headingPage != m_pageNo;
    Block head;
    if (heading)
        head = headingBlock(*ctx);
    if (!fits(head.height + row.height) && m_flowUsed) {
        m_breakPending = true;
        return Code::Repeat;
    }
    const double clip = m_flowBottom - m_reserve;
    const QString table = tableName(*ctx->table);
    if (heading) {
        if (ctx->headingPage < 0 && !head.items.isEmpty()) {
            QStringList titles;
            for (const Column &c : ctx->table->columns)
                titles << c.title.evaluate(*this);
            m_doc.records.append(TableRecord{TableRecord::Kind::Heading, ctx->level, table, titles, {}});
        }
        place(head, clip);
        ctx->headingPage = m_pageNo;
    }
    place(row, clip);
    addSums(*ctx);
    ++ctx->rows;
    m_flowUsed = true;
    m_doc.records.append(TableRecord{TableRecord::Kind::Row, ctx->level, table, cells, dates});
    if (!ctx->table->subtables.isEmpty()) {
        ctx->subIndex = 0;
        ctx->subEntered = false;
        return Code::TableChange;
    }
    return Code::Ok;
}

bool JobRunner::drawReportEnd()
{
    const Band *band = m_tpl.band(BandKind::Total);
    if (band) {
        Block b;
        b.height = std::max(
            addItems(b.items, band->items, QPointF(m_tpl.page.margins.left(), 0), NoClip, band->compact), band->height);
        if (!fits(b.height) && m_flowUsed)
            return false;
        place(b, m_flowBottom);
        m_flowUsed = true;
    }
    m_reportEndDrawn = true;
    return true;
}

int JobRunner::printFieldsEnd()
{
    if (!rowsFlow())
        return Code::Ok;
    if (m_breakPending)
        breakPage();
    if (Context *ctx = enterDue()) {
        if (!ctx->endDrawn) {
            const Band *band = ctx->table->band(BandKind::Total);
            if (ctx->rows > 0 && (band || ctx->table->hasSums())) {
                QStringList cells;
                Block b = sumBlock(*ctx, band, true, &cells);
                if (m_pages) {
                    if (!fits(b.height) && m_flowUsed) {
                        breakPage();
                        return Code::Repeat;
                    }
                    place(b, m_flowBottom - m_reserve);
                    m_flowUsed = true;
                }
                m_doc.records.append(
                    TableRecord{TableRecord::Kind::Sum, ctx->level, tableName(*ctx->table), cells, {}});
            }
            ctx->endDrawn = true;
        }
        pop();
        if (!m_stack.empty()) {
            Context &parent = m_stack.back();
            ++parent.subIndex;
            parent.subEntered = false;
            if (parent.subIndex < parent.table->subtables.size())
                return Code::TableChange;
            parent.subIndex = -1;
            return Code::Ok;
        }
        if (++m_root < rootTableCount())
            return Code::TableChange;
    }
    if (!m_pages)
        m_reportEndDrawn = true;
    if (!m_reportEndDrawn && !drawReportEnd()) {
        breakPage();
        return Code::Repeat;
    }
    return Code::Ok;
}

void JobRunner::finish()
{
    if (!m_pages)
        return;
    if (m_tpl.kind == ProjectKind::List && m_pageOpen && !m_reportEndDrawn && !m_breakPending &&
        m_root >= rootTableCount() && !drawReportEnd()) {
        breakPage();
        drawReportEnd();
    }
    if (!m_pageOpen && m_doc.pages.isEmpty())
        openPage();
    if (m_pageOpen)
        closePage();
}

// --- The designer's sample ------------------------------------------------------------------------

namespace {

int sampleFields(JobRunner &job)
{
    int rc = job.printFields();
    while (rc == Code::Repeat) {
        job.print();
        rc = job.printFields();
    }
    return rc;
}

// One row of the table due, one row of each of its sub-tables, then the table's end; answers
// the code of that end (-996: a further table is due).
int sampleTable(JobRunner &job)
{
    int rc = sampleFields(job);
    while (rc == Code::TableChange)
        rc = sampleTable(job);
    while ((rc = job.printFieldsEnd()) == Code::Repeat) {
    }
    return rc;
}

} // namespace

void layOutSample(const Template &tpl, const Declarations &declarations, const DataModelStore &model,
                  DisplayDocument &doc)
{
    doc.clear();
    JobRunner job(tpl, declarations, model, doc);
    if (tpl.kind == ProjectKind::Label) {
        for (int i = 0; i < tpl.label.cols * tpl.label.rows; ++i)
            job.print();
    } else {
        job.print();
        if (job.rootTableCount() > 0) {
            while (sampleTable(job) == Code::TableChange) {
            }
        }
    }
    job.finish();
}

} // namespace Report
