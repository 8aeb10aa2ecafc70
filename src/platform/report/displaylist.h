#pragma once

#include "platform/report/template.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QDataStream;
class QTemporaryFile;

// The pages of a job as a list of drawing items in millimetres from the paper's top left corner.
// The layout is made once, measured on one device (TextMeasure), and every output paints the same
// items (Renderer): preview, printer and PDF break lines and pages alike. Texts are single lines,
// already broken and placed, so a test reads what stands where.
namespace Report {

struct DisplayFont
{
    FontSpec spec;
    double ascent = 0;     // mm, the baseline below the top of a line
    double lineHeight = 0; // mm
};

struct DisplayItem
{
    enum class Kind : quint8 { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    qint16 font = -1; // DisplayDocument::fonts, for texts
    int image = -1;   // DisplayDocument::images
    // A text's line box (its measured width); a line from topLeft() to bottomRight(); a rectangle
    // or an image's place.
    QRectF rect;
    QString text;
    double penWidth = 0; // mm
    QColor fill;
};

struct DisplayPage
{
    QSizeF size; // mm
    QList<DisplayItem> items;
};

// The table lines of a job as cells, for outputs that want the data rather than the page.
struct TableRecord
{
    enum class Kind { Heading, Row, Sum };
    Kind kind = Kind::Row;
    int level = 0; // 0 a root table, 1 its sub-table...
    QString table;
    QStringList cells;
    // Per cell of a row, the date a cell shows when it prints a date-typed value whole (an
    // invalid date for any other cell); a spreadsheet writes those as dates.
    QList<QDate> dates;
};

QDataStream &operator<<(QDataStream &out, const DisplayPage &page);
QDataStream &operator>>(QDataStream &in, DisplayPage &page);
QDataStream &operator<<(QDataStream &out, const TableRecord &record);
QDataStream &operator>>(QDataStream &in, TableRecord &record);

// The file a spooled list writes its older entries to; copies of a list share it, and each copy
// keeps the places of its own entries, so a copy that goes on appending never disturbs another.
class SpoolFile
{
public:
    SpoolFile();
    ~SpoolFile();
    // Appends a block of packed entries in one write; the place the block begins at, or -1 when
    // the file could not take it (then nothing of it stays in the file).
    qint64 write(const QByteArray &block);
    // Reads the entry at `at`; the place after it, or -1 when the file cannot give it.
    template <class T>
    qint64 read(qint64 at, T &value);
    // The stream entries are packed with for write() and read back with.
    static void prepare(QDataStream &stream);

private:
    bool open();
    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<QDataStream> m_stream;
    qint64 m_end = 0; // of what was written
    bool m_failed = false;
};

// A list that keeps only its last entries in memory and writes the older ones to a temporary
// file as it grows, so a job of ten years of rows takes the memory of a few pages. Entries are
// read back by value; the last one stays in memory and can be changed in place (the page being
// laid out). Where the file cannot be written the list simply keeps everything in memory.
// The entries go to the file in blocks, and only a block's place is kept, not every entry's: a
// list of a million lines holds a few thousand places. Entries read in their order are read one
// after the other; one out of order reads its block from the start.
template <class T>
class SpooledList
{
public:
    explicit SpooledList(qsizetype keep) : m_keep(keep) {}

    qsizetype size() const { return m_spilled + m_tail.size(); }
    bool isEmpty() const { return size() == 0; }
    T at(qsizetype i) const;
    T operator[](qsizetype i) const { return at(i); }
    T value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : T{}; }
    T first() const { return at(0); }
    T &last() { return m_tail.last(); }
    const T &last() const { return m_tail.last(); }
    // The entry where it is still in memory, else null.
    const T *inMemory(qsizetype i) const
    {
        const qsizetype t = i - m_spilled;
        return t >= 0 && t < m_tail.size() ? &m_tail[t] : nullptr;
    }
    void append(T value);

    class const_iterator
    {
    public:
        using value_type = T;
        using difference_type = qsizetype;
        const_iterator(const SpooledList *list, qsizetype i) : m_list(list), m_i(i) {}
        T operator*() const { return m_list->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }

    private:
        const SpooledList *m_list;
        qsizetype m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    void spill();

    // A block of entries in the file: where it begins, and the index of its first entry.
    struct Block
    {
        qint64 at;
        qsizetype first;
    };

    qsizetype m_keep;
    std::shared_ptr<SpoolFile> m_file;
    std::vector<Block> m_blocks; // of the entries written to the file, in order
    qsizetype m_spilled = 0;     // entries in the file
    QList<T> m_tail;             // the entries after them
    // The entry after the one read last and its place in the file, for a read in order.
    mutable qsizetype m_next = -1;
    mutable qint64 m_nextAt = -1;
    QByteArray m_block;           // the room the entries are packed in for the file, kept
    bool m_inMemoryOnly = false;
};

// Told how far an output has got writing a job (`done` of `total` pages or lines); false stops
// the output, which then leaves no file.
using WriteStep = std::function<bool(qint64 done, qint64 total)>;

struct DisplayDocument
{
    QString title;
    QList<DisplayFont> fonts;
    QList<QImage> images;
    // A few pages and a few hundred table lines stay in memory; a longer job's earlier ones wait
    // in the spool file until an output reads them.
    SpooledList<DisplayPage> pages{8};
    SpooledList<TableRecord> records{512};

    void clear() { *this = DisplayDocument{}; }
    // The texts of a page in drawing order.
    QStringList texts(int page) const;
    // The first text item of a page with exactly this text, or null. The item of a page still in
    // memory stays valid until the next page is added; one of a spooled page until the next call.
    const DisplayItem *findText(int page, const QString &text) const;

private:
    mutable DisplayPage m_found;
};

} // namespace Report
