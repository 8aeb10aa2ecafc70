#pragma once

#include "platform/report/reportcodes.h"
#include "platform/report/valueformat.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A report template: a UTF-8 text file, one statement a line, nesting by indentation.
//
//   #FERMO-REPORT 1 list                  line 1: format version 1, "list" or "label"
//   #TITLE Artikel nach Nummer            line 2: the title
//   SORT=default                          line 3: "default" or "Nummer ASC, Name" (list jobs sort
//                                         their rows by it; only names and ASC/DESC are allowed)
//   PAGE size=A4 orient=portrait margins=15,15,15,20 font="Liberation Sans",9
//                                         margins in mm: top, right, bottom, left
//   INCLUDE Listenkopf.lst                the page bands (KOPF, FUSS) of another template of the
//                                         report folders (own folder first); a name, never a path;
//                                         a regular file inside the folder, at most 16 deep; its
//                                         PAGE applies unless the template has a PAGE before it
//   KOPF every                            page bands: KOPF (head) and FUSS (foot), on "every"
//     TEXT x=15 y=10 w=120 bold "{Betrieb1_Name}"   page, the "first" or the "next" pages; their
//     TEXT x=150 y=10 w=45 right "Seite {Page}"     items stand at page positions in mm; the rows
//     LINE 15 17 195 17                   begin below the head's lowest item and end above the
//                                         foot's highest (h=: so many mm from the paper's edge)
//   UEBERTRAG bottom                      carry-over at the foot of a page that a table with sums
//     TEXT x=0 y=0 w=30 "Übertrag"        continues from ("top": at the head of the next page);
//                                         its items stand relative to the band, the running sums
//                                         of the table's sum columns beside them
//   TABLE Artikel sort="Nummer ASC"       a root table (a list job writes TABLE *); its rows are
//     COL w=20 right "Nr." "{Artikel.Nummer|0}"     the details, one cell a column: title, then
//     COL w=90 "Bezeichnung" "{Artikel.Bezeichnung}" "{Artikel.Text|rtf}"   lines of content
//     COL w=30 right "Preis" "{Artikel.Preis|#,##0.00}" sum
//     COL w=30 right "Menge" "{Artikel.Menge|#,##0.##}" sum per="{Artikel.Einheit}"
//                                         a sum over rows of one unit only, shown with the unit
//     SUMME                               the table's sum line (sums always show at a table's
//       TEXT x=0 y=0 w=20 bold "Summe"    end; the band adds items); UEBERSCHRIFT adds items to
//     SUBTABLE relation="Artikel2Preise" sort="Menge1 ASC"    the column titles
//       COL ...
//   SUMME compact                         at the top level: printed once after the last table;
//     TEXT x=15 y=2 w=80 "USt {Vorgänge.UstWert2|#,##0.00}" when="{Vorgänge.UstWert2}<>0"
//                                         "compact" on any band: a row of items (those that stand
//                                         at one y) whose conditions all fail, or whose texts are
//                                         all empty, takes no room, and the rows below it move up
//                                         by the distance to the next row
//   LABEL w=70 h=37 cols=3 rows=8 gapx=0 gapy=0   label projects: the items below form one label
//     TEXT x=2 y=2 w=66 "{Kunden_Name}"
//
// Texts are quoted ("\n" breaks a line); `{name}` or `{name|format}` prints a declared value
// (formats: valueformat.h; "Page" is the page number, "Today" the date). Items: TEXT x y [w h]
// [left|center|right] [wrap|nowrap] [bold italic underline size= font=] "text"; LINE x1 y1 x2 y2
// [width=]; RECT x y w h [width= fill=#rrggbb]; IMAGE x y w h "file of the report folders".
// `when="{Block}=0"` on an item, a column or a table shows it (a table: prints the row) only
// when the comparison holds: =, <>, <, > (numbers compare as numbers, an empty value against a
// number as 0), or "{x} empty", "{x} notempty". Blank lines and lines beginning with "#" are
// skipped.
namespace Report {

struct FontSpec
{
    QString family = QStringLiteral("Liberation Sans");
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec &) const = default;
};

enum class Align { Left, Center, Right };

// Resolves names while a template is filled in.
class NameSource
{
public:
    virtual ~NameSource() = default;
    virtual const Value *value(const QString &name) const = 0;
};

// A text with placeholders.
class TextExpr
{
public:
    struct Placeholder
    {
        QString name;
        ValueFormat format;
    };
    struct Part
    {
        QString text;
        int placeholder = -1;
    };

    bool isEmpty() const { return m_parts.isEmpty(); }
    // The placeholder when the text is that one placeholder alone, else null.
    const Placeholder *only() const
    {
        return m_parts.size() == 1 && m_parts.first().placeholder >= 0 ? &m_placeholders[m_parts.first().placeholder]
                                                                       : nullptr;
    }
    QString evaluate(const NameSource &names) const;
    const QList<Placeholder> &placeholders() const { return m_placeholders; }
    // The text with the first placeholder replaced by `replacement`.
    QString evaluateWithFirst(const NameSource &names, const QString &replacement) const;

private:
    friend class TemplateParser;
    QList<Part> m_parts;
    QList<Placeholder> m_placeholders;
};

struct Condition
{
    enum class Op { Always, Equal, NotEqual, Less, Greater, Empty, NotEmpty };
    Op op = Op::Always;
    TextExpr left;
    TextExpr right;
    bool holds(const NameSource &names) const;
};

struct Item
{
    enum class Kind { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    int line = 0;
    double x = 0, y = 0;
    double w = -1, h = -1; // -1: as wide or as tall as the text needs
    double x2 = 0, y2 = 0; // the end of a line
    double penWidth = 0.2;
    QColor fill;
    Align align = Align::Left;
    bool wrap = true;
    FontSpec font;
    TextExpr text;
    Condition when;
    QImage image;
};

enum class BandKind { Header, Footer, CarryTop, CarryBottom, Title, Total };
enum class PageSelect { Every, First, Next };

struct Band
{
    BandKind kind = BandKind::Header;
    PageSelect pages = PageSelect::Every;
    double height = -1;
    // Rows of items that all stay hidden take no room: the rows below them move up.
    bool compact = false;
    QList<Item> items;
    int line = 0;
};

struct Column
{
    double width = 20;
    Align align = Align::Left;
    bool wrap = true;
    bool sum = false;
    // `per="{...}"` on a sum column: the rows' unit; the sum stands only over rows of one unit,
    // followed by it, and stays empty over rows of several.
    TextExpr sumPer;
    FontSpec font;
    TextExpr title;
    QList<TextExpr> contents;
    Condition when;
    int line = 0;
};

struct TableBlock
{
    QString id; // "*" in list jobs; the child table for a sub-table
    QString relation;
    QString sort;
    double x = -1; // -1: the left margin
    FontSpec font;
    Condition when;
    QList<Column> columns;
    QList<TableBlock> subtables;
    QList<Band> bands; // its own UEBERSCHRIFT, SUMME, UEBERTRAG
    int line = 0;

    const Band *band(BandKind kind) const;
    bool hasSums() const;
};

struct LabelLayout
{
    double x = -1, y = -1; // -1: the margins
    double w = 0, h = 0;
    int cols = 1, rows = 1;
    double gapX = 0, gapY = 0;
    QList<Item> items;
};

struct PageSetup
{
    QSizeF size{210, 297}; // mm, as the paper lies
    QString sizeName = QStringLiteral("A4");
    bool landscape = false;
    QMarginsF margins{15, 15, 15, 15}; // left, top, right, bottom
    FontSpec font;
};

struct TemplateError
{
    enum class Kind {
        None,
        FileMissing,
        Header,
        UnknownStatement,
        BadAttribute,
        UnknownFormat,
        BadExpression,
        BadCondition,
        Misplaced,
        IncludeMissing,
        IncludeCycle,
        IncludeTooDeep,
        TooLarge,
        NotRegular
    };
    Kind kind = Kind::None;
    QString file;
    int line = 0;
    QString detail;

    explicit operator bool() const { return kind != Kind::None; }
    // The return code of a job start that failed so.
    int code() const;
    // "<file>, Zeile <n>: <what>: <detail>" in the language of the text provider.
    QString text() const;
};

class Template
{
public:
    // What a template may be: its includes nest at most this deep, and no file of it is larger.
    static constexpr int MaxIncludeDepth = 16;
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    // Reads a template file; INCLUDE and IMAGE names are found in `folders` (own folder first).
    static Template load(const QString &path, const QStringList &folders, TemplateError *error);
    static Template parse(const QString &text, const QString &path, const QStringList &folders, TemplateError *error);

    ProjectKind kind = ProjectKind::List;
    QString title;
    QString sort; // line 3 after "SORT="
    PageSetup page;
    QList<Band> bands; // the top level's, the included page bands in their place
    QList<TableBlock> tables;
    LabelLayout label;
    QStringList includedFiles;

    // Whether a placeholder or condition of the template or its includes names `name`; a trailing
    // "*" matches every name that begins with the rest.
    bool isFieldUsed(const QString &name) const;
    const QSet<QString> &usedNames() const { return m_used; }
    const Band *band(BandKind kind) const;

private:
    friend class TemplateParser;
    QSet<QString> m_used;
    bool m_ownPage = false; // a PAGE line, its own or an include's
};

} // namespace Report
