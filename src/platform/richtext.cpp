#include "richtext.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace RichText {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes stand for the same code points.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Expects 0 to 255. Only 0x80 to 0x9F need the table, as the rest of the code page equals the code
// point: 0xE4 stays U+00E4, while 0x80 takes entry 0 and becomes U+20AC.
char16_t fromCp1252(int byte)
{
    return byte >= 0x80 && byte < 0xA0 ? Cp1252High[byte - 0x80] : char16_t(byte);
}

// The byte of `c` in Windows-1252, or -1 where it has none.
int toCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (Cp1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// The start of every text the program writes, up to the entries of its font table; the body
// follows "\viewkind4". Texts made for a reference line use the same header with Arial in 10 points.
const QString Header = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3079{\\fonttbl");
// prependParagraph() searches for this mark to find where the body begins, so write() and the
// header of a fresh text must both contain it exactly as spelled here.
const QString BodyStart = QStringLiteral("\\viewkind4");
const QString StandardFamily = QStringLiteral("Arial");
constexpr int StandardPoints = 10;

// Index of the opening brace after leading white space, or -1 if the text is not RTF. Callers take
// -1 as "plain text", which covers the empty string too.
qsizetype rtfStart(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return QStringView(text).mid(i).startsWith(u"{\\rtf") ? i : -1;
}

// Character properties as RTF states them: numbers into the tables, the size in half-points.
struct Style
{
    int font = -1;
    // 24 half-points are 12 points. The same value is used for an \fs without a usable number and
    // for a font without a usable size.
    int halfPoints = 24;
    int colour = 0; // 0: the reader's own colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // The paragraph's alignment: a property of the paragraph, kept here so that runs carry it to
    // the paragraph they end in. 0 left, 1 right, 2 centred, 3 justified.
    int align = 0;
    // Decides whether two pieces of text join into one run and whether a cached format can be used
    // again. Being defaulted, it takes in fields added later.
    bool operator==(const Style &) const = default;
};

// Filled by the Parser while it reads, and looked up by number later. Numbers need not be dense or
// valid: an unknown font gives an empty name and an index outside the colour table an invalid
// colour, and both mean "leave the default".
struct Tables
{
    QHash<int, QString> fonts;
    QList<QColor> colours; // an invalid colour where the table leaves it automatic

    QString font(int number) const { return fonts.value(number); }
    QColor colour(int index) const { return colours.value(index); }
};

// Receives the text in reading order. Runs arrive with one style each and before the mark of their
// paragraph, and the mark's style carries the final alignment. The run passed to text() is the
// Parser's own buffer, which it empties right after the call, so a sink must not hold on to the
// reference.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual void text(const QString &run, const Style &style) = 0;
    virtual void paragraph(const Style &style) = 0;
    // A picture in one of the formats the program writes (PNG, JPEG), with the size it is shown
    // at in twips (0 where the text gives none).
    virtual void picture(const QByteArray &, int, int, const Style &) {}
};

enum class Word : unsigned char {
    Skip, // a destination whose content is not text
    FontTable,
    ColourTable,
    Paragraph,
    Character, // a word that stands for one character
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Font,
    FontSize,
    Colour,
    Red,
    Green,
    Blue,
    UnicodeSkip,
    Unicode,
    DefaultFont,
    Binary,
    ParagraphDefault,
    Align, // the keyword's character: l, r, c or j
    Picture,
    PictureFormat, // the keyword's character: p PNG, j JPEG, anything else a format not read
    PictureWidth,
    PictureHeight,
};

struct Keyword
{
    Word word;
    char16_t character = 0;
};

// Null for a word not in the table, which the Parser then ignores while still reading the text
// after it. The look-up is case-sensitive. The map is not changed after it is built, so the
// returned pointer stays valid. Cells end in a tab and rows in a paragraph, so a table row reads
// as one line with tabs between its cells.
const Keyword *keyword(std::string_view name)
{
    static const std::unordered_map<std::string_view, Keyword> words = {
        {"fonttbl", {Word::FontTable}},
        {"colortbl", {Word::ColourTable}},
        {"stylesheet", {Word::Skip}},
        {"info", {Word::Skip}},
        {"pict", {Word::Picture}},
        {"pngblip", {Word::PictureFormat, u'p'}},
        {"jpegblip", {Word::PictureFormat, u'j'}},
        {"emfblip", {Word::PictureFormat, u'x'}},
        {"wmetafile", {Word::PictureFormat, u'x'}},
        {"dibitmap", {Word::PictureFormat, u'x'}},
        {"wbitmap", {Word::PictureFormat, u'x'}},
        {"macpict", {Word::PictureFormat, u'x'}},
        {"picwgoal", {Word::PictureWidth}},
        {"pichgoal", {Word::PictureHeight}},
        {"pard", {Word::ParagraphDefault}},
        {"ql", {Word::Align, u'l'}},
        {"qr", {Word::Align, u'r'}},
        {"qc", {Word::Align, u'c'}},
        {"qj", {Word::Align, u'j'}},
        {"object", {Word::Skip}},
        {"fldinst", {Word::Skip}},
        {"header", {Word::Skip}},
        {"headerl", {Word::Skip}},
        {"headerr", {Word::Skip}},
        {"headerf", {Word::Skip}},
        {"footer", {Word::Skip}},
        {"footerl", {Word::Skip}},
        {"footerr", {Word::Skip}},
        {"footerf", {Word::Skip}},
        {"footnote", {Word::Skip}},
        {"annotation", {Word::Skip}},
        {"listtable", {Word::Skip}},
        {"listoverridetable", {Word::Skip}},
        {"listtext", {Word::Skip}},
        {"pntext", {Word::Skip}},
        {"pntxta", {Word::Skip}},
        {"pntxtb", {Word::Skip}},
        {"rsidtbl", {Word::Skip}},
        {"filetbl", {Word::Skip}},
        {"revtbl", {Word::Skip}},
        {"generator", {Word::Skip}},
        {"template", {Word::Skip}},
        {"themedata", {Word::Skip}},
        {"colorschememapping", {Word::Skip}},
        {"latentstyles", {Word::Skip}},
        {"datastore", {Word::Skip}},
        {"xmlnstbl", {Word::Skip}},
        {"falt", {Word::Skip}},
        {"panose", {Word::Skip}},
        {"shp", {Word::Skip}},
        {"nonshppict", {Word::Skip}},
        {"par", {Word::Paragraph}},
        {"page", {Word::Paragraph}},
        {"sect", {Word::Paragraph}},
        {"row", {Word::Paragraph}},
        {"line", {Word::Character, 0x2028}},
        {"tab", {Word::Character, u'\t'}},
        {"cell", {Word::Character, u'\t'}},
        {"emdash", {Word::Character, 0x2014}},
        {"endash", {Word::Character, 0x2013}},
        {"emspace", {Word::Character, 0x2003}},
        {"enspace", {Word::Character, 0x2002}},
        {"qmspace", {Word::Character, 0x2005}},
        {"bullet", {Word::Character, 0x2022}},
        {"lquote", {Word::Character, 0x2018}},
        {"rquote", {Word::Character, 0x2019}},
        {"ldblquote", {Word::Character, 0x201C}},
        {"rdblquote", {Word::Character, 0x201D}},
        {"plain", {Word::Plain}},
        {"b", {Word::Bold}},
        {"i", {Word::Italic}},
        {"ul", {Word::Underline}},
        {"ulw", {Word::Underline}},
        {"uldb", {Word::Underline}},
        {"uld", {Word::Underline}},
        {"uldash", {Word::Underline}},
        {"ulth", {Word::Underline}},
        {"ulwave", {Word::Underline}},
        {"ulnone", {Word::UnderlineNone}},
        {"f", {Word::Font}},
        {"fs", {Word::FontSize}},
        {"cf", {Word::Colour}},
        {"red", {Word::Red}},
        {"green", {Word::Green}},
        {"blue", {Word::Blue}},
        {"uc", {Word::UnicodeSkip}},
        {"u", {Word::Unicode}},
        {"deff", {Word::DefaultFont}},
        {"bin", {Word::Binary}},
    };
    const auto it = words.find(name);
    return it == words.end() ? nullptr : &it->second;
}

// Where plain characters go at the moment. It is part of the group state, so nested groups inherit
// it and the closing brace brings back the previous one; that is how a skipped destination
// swallows its inner groups.
enum class Destination : unsigned char { Text, Skip, FontTable, ColourTable, Picture };

// What an opening brace saves and a closing brace restores. Things that must outlast a group, such
// as the tables, the default font and the data of a picture being read, are members of Parser
// instead.
struct GroupState
{
    Style style;
    Destination destination = Destination::Text;
    int unicodeSkip = 1; // \ucN: characters that stand in for each \u for readers without Unicode
};

// One pass over the text with a stack of group states; it never recurses, so neither deep nesting
// nor a missing brace costs more than the text's own length.
class Parser
{
public:
    // Keeps a pointer to the characters and no copy, so the string must outlive the parser and
    // stay unchanged meanwhile.
    Parser(const QString &rtf, Sink &sink) : p(rtf.constData()), n(rtf.size()), sink(sink) {}

    const Tables &tables() const { return table; }

    // Each branch moves `i` forward, so the loop ends for any input. Text still collected when the
    // input stops is flushed at the end, which means a text without its last brace loses nothing.
    void parse(qsizetype from)
    {
        qsizetype i = from;
        while (i < n) {
            const char16_t c = p[i].unicode();
            if (c == u'{') {
                ++i;
                pendingSkip = 0;
                if (stack.size() < MaxDepth)
                    stack.push_back(state);
                else
                    ++deeper;
            } else if (c == u'}') {
                ++i;
                pendingSkip = 0;
                closeGroup();
            } else if (c == u'\\') {
                i = control(i + 1);
            } else if (textCharacter(c)) {
                const qsizetype start = i;
                // Takes the longest stretch without braces, backslashes or line ends in one piece.
                // The first character is known to be ordinary here, as the branches above have
                // dealt with the other cases, so the stretch is never empty.
                while (i < n && ordinary(p[i].unicode()))
                    ++i;
                characters(QStringView(p + start, i - start));
            } else {
                ++i; // line ends belong to the file, not the text; control characters are noise
            }
        }
        flush();
    }

private:
    // Bounds the memory spent on saved states. Groups beyond this depth save nothing, so a style
    // set in one of them stays until the innermost saved group closes.
    static constexpr size_t MaxDepth = 4096;

    // Characters that may stand in a document's text. Paragraph and frame marks are the document's
    // own structure, so they come only from control words.
    static bool textCharacter(char16_t c)
    {
        return (c >= 0x20 || c == u'\t') && c != QChar::ParagraphSeparator && c != 0xFDD0 && c != 0xFDD1;
    }

    static bool ordinary(char16_t c) { return textCharacter(c) && c != u'{' && c != u'}' && c != u'\\'; }

    void closeGroup()
    {
        // Uncounted groups are the innermost ones, so their braces must be used up first; popping
        // here would restore a state while its group is still open.
        if (deeper > 0) {
            --deeper;
            return;
        }
        if (stack.empty())
            return; // a brace too many: the text goes on at the outermost level
        if (state.destination == Destination::FontTable && !fontName.isEmpty())
            commitFont(); // an entry whose ";" is missing
        // Worked out before the pop, as it compares the closing group with the one around it. Only
        // the step out of the picture counts: a group nested inside the picture closes without
        // ending it.
        const bool pictureEnds =
            state.destination == Destination::Picture && stack.back().destination != Destination::Picture;
        state = stack.back();
        stack.pop_back();
        // Runs after the pop, so `state` is already that of the surrounding text and the picture
        // gets the style of the place where it stands.
        if (pictureEnds)
            endPicture();
    }

    void endPicture()
    {
        // Other formats are dropped without a trace in the text. The collected data is cleared
        // below in either case, so nothing leaks into the next picture.
        if (pictureFormat == u'p' || pictureFormat == u'j') {
            if (state.destination == Destination::Text) {
                // The text before the picture must reach the sink first, or the picture would
                // appear ahead of it.
                flush();
                sink.picture(QByteArray::fromHex(pictureHex), pictureWidth, pictureHeight, state.style);
            }
        }
        pictureHex.clear();
        pictureFormat = 0;
        pictureWidth = pictureHeight = 0;
    }

    // After \uN come \ucN characters that stand in for it with readers without Unicode; a control
    // word or symbol counts as one of them. True when the current one is such a stand-in.
    bool skipped()
    {
        if (pendingSkip == 0)
            return false;
        --pendingSkip;
        return true;
    }

    void characters(QStringView s)
    {
        if (pendingSkip > 0) {
            const qsizetype k = std::min<qsizetype>(pendingSkip, s.size());
            pendingSkip -= int(k);
            s = s.mid(k);
        }
        if (s.isEmpty())
            return;
        switch (state.destination) {
        case Destination::Text:
            // Styles are compared when text arrives, not when a control word changes them. "a\b\b0
            // b" therefore stays the single run "ab", as the style is the same again by the time
            // "b" comes.
            if (!run.isEmpty() && !(runStyle == state.style))
                flush();
            if (run.isEmpty())
                runStyle = state.style;
            run.append(s);
            break;
        case Destination::FontTable:
            for (QChar c : s) {
                if (c == u';')
                    commitFont();
                else
                    fontName.append(c);
            }
            break;
        case Destination::ColourTable:
            for (QChar c : s) {
                if (c == u';') {
                    // -1 marks a component that was not stated. A lone ";" gives an invalid
                    // colour, meaning automatic, while \red0\green0\blue0; gives real black.
                    // Components missing beside a stated one count as 0.
                    table.colours.append(red >= 0 || green >= 0 || blue >= 0
                                             ? QColor(std::max(red, 0), std::max(green, 0), std::max(blue, 0))
                                             : QColor());
                    red = green = blue = -1;
                }
            }
            break;
        case Destination::Picture:
            // Collects hex digits only, so spaces between them do no harm. Line ends were already
            // dropped in parse().
            for (QChar c : s)
                if (isHexDigit(c.unicode()))
                    pictureHex.append(char(c.unicode()));
            break;
        case Destination::Skip:
            break;
        }
    }

    void character(char16_t c) { characters(QStringView(&c, 1)); }

    // Files the name under the number of the last \f in the table. The name may have come in
    // several pieces, so it is trimmed only here; a repeated number replaces the earlier entry.
    void commitFont()
    {
        table.fonts.insert(fontNumber, fontName.trimmed());
        fontName.clear();
    }

    void flush()
    {
        if (!run.isEmpty()) {
            sink.text(run, runStyle);
            // Sets the length to zero instead of clearing, so the buffer can be used again for the
            // next run.
            run.resize(0);
        }
    }

    // After a backslash; returns where the text goes on.
    qsizetype control(qsizetype i)
    {
        if (i >= n)
            return n;
        const char16_t c = p[i].unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return word(i);
        ++i;
        switch (c) {
        case u'\'': {
            const qsizetype start = i;
            while (i < n && i < start + 2 && isHexDigit(p[i].unicode()))
                ++i;
            // A cut-off escape gives nothing.
            const char16_t c = i - start == 2 ? fromCp1252(QStringView(p + start, 2).toInt(nullptr, 16)) : 0;
            if (textCharacter(c))
                character(c);
            else
                skipped();
            return i;
        }
        case u'\\':
        case u'{':
        case u'}':
            character(c);
            break;
        case u'~':
            character(0x00A0);
            break;
        case u'_':
            character(0x2011);
            break;
        case u'*':
            // The mark makes the rest of the group a destination that may be ignored. An unknown
            // word after it leaves Skip in force, while a known one is still applied and can
            // choose another destination.
            if (!skipped())
                state.destination = Destination::Skip;
            break;
        case u'\r':
        case u'\n':
            // A backslash before a line end is a paragraph mark. With CR LF only the CR is taken
            // here; parse() drops the LF, so the pair gives one paragraph and not two.
            if (!skipped())
                paragraph();
            break;
        default: // optional hyphens, formula and index marks
            skipped();
            break;
        }
        return i;
    }

    static bool isHexDigit(char16_t c)
    {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    }

    // Reads letters, an optional minus, digits and one closing space, and returns the position
    // behind them. "fs20 Text" gives the name "fs" with the value 20 and goes on at the "T".
    qsizetype word(qsizetype i)
    {
        char name[33];
        size_t length = 0;
        while (i < n) {
            const char16_t c = p[i].unicode();
            if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
                break;
            // Letters beyond the buffer are passed over but not stored. A name that fills all 33
            // places counts as too long and is treated as unknown, so names of up to 32 letters
            // can be looked up.
            if (length < sizeof name)
                name[length++] = char(c);
            ++i;
        }
        bool negative = false;
        if (i < n && p[i] == u'-') {
            negative = true;
            ++i;
        }
        qint64 value = 0;
        int digits = 0;
        while (i < n && p[i] >= u'0' && p[i] <= u'9') {
            // Eleven digits fit well into 64 bits, so the sum cannot overflow; the clamp below
            // brings it into the range of int. Further digits are still read past, or they would
            // turn up as text.
            if (digits < 11)
                value = value * 10 + (p[i].unicode() - u'0');
            ++digits;
            ++i;
        }
        if (i >= n)
            return n; // cut off: neither the word nor its number may be whole
        // One space after a control word belongs to the word. A second one is text, which the
        // Writer relies on when it writes a space straight after a word.
        if (p[i] == u' ')
            ++i;
        const bool hasParameter = digits > 0;
        value = std::clamp<qint64>(negative ? -value : value, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max());
        const Keyword *k = length < sizeof name ? keyword(std::string_view(name, length)) : nullptr;
        if (k && k->word == Word::Binary) {
            // Raw bytes that may hold anything, braces included.
            skipped();
            // The jump is limited to what is left of the text, and a missing or negative length
            // jumps over nothing.
            return i + std::clamp<qint64>(hasParameter ? value : 0, 0, n - i);
        }
        if (skipped() || !k)
            return i;
        apply(*k, hasParameter, int(value));
        return i;
    }

    void paragraph()
    {
        if (state.destination != Destination::Text)
            return;
        flush();
        sink.paragraph(state.style);
    }

    void apply(const Keyword &k, bool hasParameter, int value)
    {
        // A switch without a number or with a number other than 0 turns the property on: \b and
        // \b1 set bold, \b0 ends it.
        const bool on = !hasParameter || value != 0;
        Style &s = state.style;
        switch (k.word) {
        case Word::Skip:
            state.destination = Destination::Skip;
            break;
        case Word::FontTable:
            state.destination = Destination::FontTable;
            break;
        case Word::ColourTable:
            state.destination = Destination::ColourTable;
            table.colours.clear();
            red = green = blue = -1;
            break;
        case Word::Paragraph:
            paragraph();
            break;
        case Word::Character:
            if (state.destination == Destination::Text)
                character(k.character);
            break;
        case Word::Plain: {
            // \plain resets character properties only. The alignment shares the Style but belongs
            // to the paragraph, so it is carried over the reset.
            const int align = s.align;
            s = Style();
            s.font = defaultFont;
            s.align = align;
            break;
        }
        case Word::ParagraphDefault:
            s.align = 0;
            break;
        case Word::Align:
            s.align = k.character == u'r' ? 1 : k.character == u'c' ? 2 : k.character == u'j' ? 3 : 0;
            break;
        case Word::Picture:
            // A picture is collected only where text would be shown. Within another destination it
            // is skipped, so data there cannot disturb a picture already being read.
            if (state.destination == Destination::Text) {
                state.destination = Destination::Picture;
                pictureHex.clear();
                pictureFormat = 0;
                pictureWidth = pictureHeight = 0;
            } else {
                state.destination = Destination::Skip;
            }
            break;
        case Word::PictureFormat:
            if (state.destination == Destination::Picture)
                pictureFormat = k.character;
            break;
        case Word::PictureWidth:
            pictureWidth = std::max(value, 0);
            break;
        case Word::PictureHeight:
            pictureHeight = std::max(value, 0);
            break;
        case Word::Bold:
            s.bold = on;
            break;
        case Word::Italic:
            s.italic = on;
            break;
        case Word::Underline:
            s.underline = on;
            break;
        case Word::UnderlineNone:
            s.underline = false;
            break;
        case Word::Font:
            // The same word selects a font in the text and opens an entry in the font table.
            // Clearing the name drops leftovers of an entry that had no ";".
            if (state.destination == Destination::FontTable) {
                fontNumber = value;
                fontName.clear();
            } else {
                s.font = value;
            }
            break;
        case Word::FontSize:
            // Capped at 3276 half-points, which is 1638 points; look() uses the same limit for
            // writing. Zero, a negative value or no number falls back to 12 points.
            s.halfPoints = hasParameter && value > 0 ? std::min(value, 3276) : 24;
            break;
        case Word::Colour:
            s.colour = std::max(value, 0);
            break;
        case Word::Red:
            red = std::clamp(value, 0, 255);
            break;
        case Word::Green:
            green = std::clamp(value, 0, 255);
            break;
        case Word::Blue:
            blue = std::clamp(value, 0, 255);
            break;
        case Word::UnicodeSkip:
            state.unicodeSkip = std::clamp(value, 0, 16);
            break;
        case Word::Unicode: {
            // The parameter is a signed 16-bit number, so code points above 0x7FFF are written as
            // negatives: -3913 + 65536 = 61623, or U+F0B7. Characters beyond U+FFFF come as two
            // such words, one per surrogate, which meet again in the run.
            const int code = value < 0 ? value + 65536 : value;
            if (code > 0 && code <= 0xFFFF && textCharacter(char16_t(code)))
                character(char16_t(code));
            pendingSkip = state.unicodeSkip;
            break;
        }
        case Word::DefaultFont:
            // Remembered apart from the style, because \plain has to return to it in groups where
            // another font is set.
            defaultFont = value;
            s.font = value;
            break;
        case Word::Binary:
            break;
        }
    }

    const QChar *p;
    const qsizetype n;
    Sink &sink;
    Tables table;
    std::vector<GroupState> stack;
    size_t deeper = 0; // groups opened beyond MaxDepth, only counted
    // The state in force now; `stack` holds only those of the groups around it.
    GroupState state;
    int pendingSkip = 0;
    int defaultFont = -1;
    QString run;
    Style runStyle;
    int fontNumber = 0;
    QString fontName;
    int red = -1, green = -1, blue = -1;
    QByteArray pictureHex;
    char16_t pictureFormat = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
};

Qt::Alignment alignment(int align)
{
    switch (align) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

// The reverse of alignment(). Flags without a horizontal part count as left, so a block nobody
// aligned compares equal to a Style's default of 0.
int alignOf(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & Qt::AlignJustify)
        return 3;
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return 1;
    return 0;
}

// Inserts at a cursor that starts at the beginning of the document, which read() has emptied
// before. setTables() must be called before the first run arrives, as format() looks up fonts and
// colours through that pointer.
class DocumentSink : public Sink
{
public:
    explicit DocumentSink(QTextDocument &document) : cursor(&document) {}
    void setTables(const Tables &t) { tables = &t; }

    void text(const QString &run, const Style &style) override
    {
        openBlock();
        align(style);
        cursor.insertText(run, format(style));
        blockHasText = true;
    }

    void picture(const QByteArray &data, int widthTwips, int heightTwips, const Style &style) override
    {
        QImage image;
        if (!image.loadFromData(data))
            return; // a damaged picture is left out, the text around it stays
        openBlock();
        align(style);
        // Shared by all documents of the process and atomic, so each picture gets a resource name
        // of its own even if texts are read in several threads.
        static QAtomicInt counter;
        const QString name = QStringLiteral("rtfbild:%1").arg(counter.fetchAndAddRelaxed(1));
        cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.merge(format(style));
        f.setName(name);
        // Twips at the screen's 96 dots per inch.
        if (widthTwips > 0 && heightTwips > 0) {
            // An inch has 1440 twips, so a pixel has 1440 / 96 = 15: a goal of 3000 twips shows
            // 200 pixels wide. Without both sizes the picture keeps its natural size.
            f.setWidth(widthTwips / 15.0);
            f.setHeight(heightTwips / 15.0);
        }
        cursor.insertImage(f);
        blockHasText = true;
    }

    // A paragraph mark closes its paragraph; the next one opens only when something follows, so
    // the last mark of a text makes no empty paragraph. An empty paragraph keeps its mark's format.
    void paragraph(const Style &style) override
    {
        openBlock();
        align(style);
        // An empty paragraph has no run to carry its font. The block's character format keeps it,
        // and write() reads it from there for empty blocks.
        if (!blockHasText)
            cursor.setBlockCharFormat(format(style));
        blockPending = true;
        blockHasText = false;
    }

private:
    void align(const Style &style)
    {
        // A new block takes over the alignment of the one before, so the format is touched only
        // where it differs.
        if (alignOf(cursor.blockFormat().alignment()) == style.align)
            return;
        QTextBlockFormat b;
        b.setAlignment(alignment(style.align));
        cursor.mergeBlockFormat(b);
    }

    void openBlock()
    {
        if (blockPending) {
            cursor.insertBlock();
            blockPending = false;
        }
    }

    const QTextCharFormat &format(const Style &style)
    {
        // Remembers just the last style, which is enough for neighbouring runs that share it. The
        // tables are consulted only when the style changes, so they have to be read before the
        // text that uses them, as is usual in RTF.
        if (!cached || !(style == cachedStyle)) {
            cachedFormat = QTextCharFormat();
            cachedFormat.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
            cachedFormat.setFontItalic(style.italic);
            cachedFormat.setFontUnderline(style.underline);
            cachedFormat.setFontPointSize(style.halfPoints / 2.0);
            const QString family = tables->font(style.font);
            if (!family.isEmpty())
                cachedFormat.setFontFamilies({family});
            const QColor colour = tables->colour(style.colour);
            if (colour.isValid())
                cachedFormat.setForeground(colour);
            cachedStyle = style;
            cached = true;
        }
        return cachedFormat;
    }

    QTextCursor cursor;
    const Tables *tables = nullptr;
    bool blockPending = false;
    bool blockHasText = false;
    bool cached = false;
    Style cachedStyle;
    QTextCharFormat cachedFormat;
};

// Pictures are left out, since picture() is not overridden. Paragraph ends are held back until
// something follows: "a", mark, mark, "b" gives "a", two line feeds and "b", while a mark at the
// very end adds nothing.
class PlainSink : public Sink
{
public:
    QString result;

    void text(const QString &run, const Style &) override
    {
        if (lineEnd)
            result.append(u'\n');
        lineEnd = false;
        const qsizetype from = result.size();
        result.append(run);
        // Line breaks inside a paragraph arrive as U+2028. Only the part just added is searched,
        // so earlier text is not scanned again for each run.
        std::replace(result.begin() + from, result.end(), QChar(QChar::LineSeparator), QChar(u'\n'));
    }
    void paragraph(const Style &) override
    {
        if (lineEnd)
            result.append(u'\n');
        lineEnd = true;
    }

private:
    bool lineEnd = false;
};

// Text into RTF. A control word just written needs a space before text that could continue it;
// the space is part of the control word, not of the text.
class Writer
{
public:
    QString out;

    void controlWord(QLatin1StringView word)
    {
        out.append(u'\\');
        out.append(word);
        delimit = true;
    }
    void controlWord(QLatin1StringView word, int value)
    {
        controlWord(word);
        out.append(QString::number(value));
    }
    // Appends without escaping, for RTF syntax only. It also forgets that a space was due, so
    // after a control word the string must start with something that cannot continue the word,
    // such as a brace or semicolon.
    void raw(QStringView s)
    {
        out.append(s);
        delimit = false;
    }
    void lineEnd()
    {
        out.append(u"\r\n");
        delimit = false;
    }

    void text(QStringView s)
    {
        for (const QChar ch : s) {
            const char16_t c = ch.unicode();
            if (c == u'\\' || c == u'{' || c == u'}') {
                out.append(u'\\');
                out.append(ch);
                delimit = false;
            } else if (c == u'\t') {
                controlWord(QLatin1StringView("tab"));
            } else if (c == QChar::LineSeparator) {
                controlWord(QLatin1StringView("line"));
            } else if (c >= 0x20 && c < 0x80) {
                // Needed before a space as well: the reader takes the first space as part of the
                // control word, so only a second one survives as text.
                if (delimit)
                    out.append(u' ');
                out.append(ch);
                delimit = false;
            } else if (c < 0x20 || c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator) {
                // Other control characters are dropped here too, line feeds among them, so a text
                // given to the Writer stays on one line.
                continue; // pictures and other objects are not part of the text
            } else if (const int byte = toCp1252(c); byte >= 0) {
                // No space is due before the escape, as its backslash already ends a control word:
                // U+00E4 becomes \'e4.
                static const char hex[] = "0123456789abcdef";
                out.append(u"\\'");
                out.append(QLatin1Char(hex[byte >> 4]));
                out.append(QLatin1Char(hex[byte & 15]));
                delimit = false;
            } else {
                controlWord(QLatin1StringView("u"), c > 0x7FFF ? int(c) - 0x10000 : int(c));
                out.append(u'?');
                delimit = false;
            }
        }
    }

private:
    bool delimit = false;
};

// What the writer states of a character format, resolved against the document's default font.
struct Look
{
    QString family;
    int halfPoints = 24;
    QColor colour; // invalid: automatic
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

Look look(const QTextCharFormat &format, const QFont &base)
{
    // Properties the format does not state are filled in from the document's default font, so the
    // text states them outright and does not depend on the reader's defaults.
    const QFont font = format.font().resolve(base);
    Look l;
    l.family = font.family();
    if (l.family.isEmpty())
        l.family = StandardFamily;
    // A font set in pixels has no point size. At 96 dots per inch a pixel is 0.75 points, so 16
    // pixels give 12 points, or 24 half-points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    l.halfPoints = points > 0 ? std::clamp(qRound(points * 2), 1, 3276) : 24;
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        l.colour = format.foreground().color();
    l.bold = font.bold();
    l.italic = font.italic();
    l.underline = font.underline();
    return l;
}

// A picture of the document as PNG, at the size the document shows it.
void writePicture(Writer &w, const QTextDocument &document, const QTextImageFormat &format)
{
    // The resource may hold an image or the bytes of an encoded file, so both are tried. If
    // neither gives an image, nothing is written and the text goes on without it.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image;
    if (resource.canConvert<QImage>())
        image = resource.value<QImage>();
    if (image.isNull() && resource.metaType() == QMetaType::fromType<QByteArray>())
        image.loadFromData(resource.toByteArray());
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    w.raw(u"{");
    w.controlWord(QLatin1StringView("pict"));
    w.controlWord(QLatin1StringView("pngblip"));
    w.controlWord(QLatin1StringView("picw"), image.width());
    w.controlWord(QLatin1StringView("pich"), image.height());
    // The goal is the size shown, in twips at 15 per pixel, while picw and pich state the pixels
    // of the image. Only the goal is used when this file reads the picture back.
    w.controlWord(QLatin1StringView("picwgoal"), qRound(width * 15));
    w.controlWord(QLatin1StringView("pichgoal"), qRound(height * 15));
    // The line end separates the last number from the data; hex digits right behind it would be
    // read as part of the number.
    w.lineEnd();
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        w.raw(QString::fromLatin1(hex.mid(i, 128)));
        w.lineEnd();
    }
    w.raw(u"}");
}

} // namespace

// False means that a non-empty text was no RTF; the document then still holds it as plain text. An
// empty text empties the document and counts as success.
bool read(const QString &rtf, QTextDocument &document)
{
    const qsizetype start = rtfStart(rtf);
    if (start < 0) {
        document.setPlainText(rtf);
        return rtf.isEmpty();
    }
    // Undo is off while the text is built up, so loading leaves no steps to take back, and the
    // former setting returns afterwards.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    {
        DocumentSink sink(document);
        Parser parser(rtf, sink);
        // The sink is needed to construct the parser and the tables belong to the parser, so they
        // are connected here, before parsing. The sink keeps a pointer and so sees entries added
        // during the parse.
        sink.setTables(parser.tables());
        parser.parse(start);
    }
    document.setUndoRedoEnabled(undo);
    return true;
}

// Text that is not RTF comes back unchanged, so callers can pass either kind.
QString toPlainText(const QString &rtf)
{
    const qsizetype start = rtfStart(rtf);
    if (start < 0)
        return rtf;
    PlainSink sink;
    Parser parser(rtf, sink);
    parser.parse(start);
    return sink.result;
}

// A document without content gives an empty string and not an RTF frame; prependParagraph() treats
// that as "no text yet".
QString write(const QTextDocument &document)
{
    if (document.isEmpty())
        return QString();
    const QFont base = document.defaultFont();

    // Font 0, the default of the text, is the document's default font, so a paragraph put in
    // before the body later (prependParagraph) has it. Other fonts and the colours are numbered in
    // the order of their first use; index 0 of the colour table is the reader's own colour.
    QHash<int, Style> styles;
    QStringList fonts{look(QTextCharFormat(), base).family};
    QList<QColor> colours;
    const auto styleOf = [&](int formatIndex, const QTextCharFormat &format) {
        const auto it = styles.constFind(formatIndex);
        if (it != styles.constEnd())
            return *it;
        // Reached once per format index: the first walk over the document fills `styles`, and the
        // second takes its numbers from there.
        const Look l = look(format, base);
        Style s;
        s.font = int(fonts.indexOf(l.family));
        if (s.font < 0) {
            s.font = int(fonts.size());
            fonts.append(l.family);
        }
        s.halfPoints = l.halfPoints;
        if (l.colour.isValid()) {
            // Rebuilt from its RGB value, so colours that differ only in transparency or in how
            // they were specified share one entry.
            const QColor rgb = QColor(l.colour.rgb());
            // Indices count from 1, as 0 is the automatic colour. A colour not found gives -1 + 1
            // = 0 and is appended; the new size is then its index, 1 for the first one.
            s.colour = int(colours.indexOf(rgb)) + 1;
            if (s.colour == 0) {
                colours.append(rgb);
                s.colour = int(colours.size());
            }
        }
        s.bold = l.bold;
        s.italic = l.italic;
        s.underline = l.underline;
        styles.insert(formatIndex, s);
        return s;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block of length 1 holds only its separator and has no fragments, so its font and
        // colour would be missing from the tables if they were not registered here.
        if (block.length() <= 1)
            styleOf(block.charFormatIndex(), block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            styleOf(it.fragment().charFormatIndex(), it.fragment().charFormat());
    }

    Writer w;
    w.out.reserve(document.characterCount() * 11 / 10 + 256);
    w.raw(Header);
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        w.raw(u"{");
        w.controlWord(QLatin1StringView("f"), int(i));
        w.controlWord(QLatin1StringView("fnil"));
        w.controlWord(QLatin1StringView("fcharset"), 0);
        w.text(fonts[i]);
        w.raw(u";}");
    }
    w.raw(u"}");
    w.lineEnd();
    if (!colours.isEmpty()) {
        // The lone ";" is entry 0, the automatic colour, which shifts the colours of the list to 1
        // and up.
        w.raw(u"{\\colortbl ;");
        for (const QColor &c : std::as_const(colours)) {
            w.controlWord(QLatin1StringView("red"), c.red());
            w.controlWord(QLatin1StringView("green"), c.green());
            w.controlWord(QLatin1StringView("blue"), c.blue());
            w.raw(u";");
        }
        w.raw(u"}");
        w.lineEnd();
    }
    w.raw(BodyStart);
    w.controlWord(QLatin1StringView("uc"), 1);
    w.controlWord(QLatin1StringView("pard"));

    Style current;
    // Values no style can have, so the first change() states font and size. Colour and switches
    // start at the defaults that hold at the beginning of a text.
    current.font = -1;
    current.halfPoints = -1;
    // Writes only what differs from the state the reader is in by now, so a bold run followed by a
    // normal one costs a single \b0.
    const auto change = [&](const Style &s) {
        if (s.font != current.font)
            w.controlWord(QLatin1StringView("f"), s.font);
        if (s.halfPoints != current.halfPoints)
            w.controlWord(QLatin1StringView("fs"), s.halfPoints);
        if (s.colour != current.colour)
            w.controlWord(QLatin1StringView("cf"), s.colour);
        if (s.bold != current.bold)
            w.controlWord(QLatin1StringView(s.bold ? "b" : "b0"));
        if (s.italic != current.italic)
            w.controlWord(QLatin1StringView(s.italic ? "i" : "i0"));
        if (s.underline != current.underline)
            w.controlWord(QLatin1StringView(s.underline ? "ul" : "ulnone"));
        current = s;
    };
    int align = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // \pard is written once, before the body, so an alignment holds over the following
        // paragraphs until another one is stated. The codes 0 to 3 from alignOf() index the words
        // directly.
        if (const int a = alignOf(block.blockFormat().alignment()); a != align) {
            static const char *const words[] = {"ql", "qr", "qc", "qj"};
            w.controlWord(QLatin1StringView(words[a]));
            align = a;
        }
        if (block.length() <= 1)
            change(styles.value(block.charFormatIndex()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            change(styles.value(fragment.charFormatIndex()));
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                // One picture per replacement character; the fragment may hold the same one twice.
                for (qsizetype i = 0; i < fragment.length(); ++i)
                    writePicture(w, document, format.toImageFormat());
                continue;
            }
            w.text(fragment.text());
        }
        // Each block ends in its mark, the last one too. Both sinks open nothing after the final
        // mark, so reading the text back does not add an empty paragraph.
        w.controlWord(QLatin1StringView("par"));
        w.lineEnd();
    }
    w.raw(u"}");
    return w.out;
}

// The paragraph goes in front of the body in Arial or the text's font 0, at 10 points (\fs20). It
// is escaped by the Writer, so braces and backslashes in it stay text.
QString prependParagraph(const QString &rtf, const QString &paragraph)
{
    Writer line;
    line.text(paragraph);
    line.raw(u" \\par");
    if (rtf.isEmpty()) {
        return Header + QStringLiteral("{\\f0\\fnil\\fcharset0 Arial;}}\\viewkind4\\uc1\\pard\\fs20 ") + line.out +
               QStringLiteral(" }");
    }
    const qsizetype at = rtf.indexOf(BodyStart);
    if (at >= 0)
        return rtf.left(at) + BodyStart + QStringLiteral("\\fs20 ") + line.out + rtf.mid(at + BodyStart.size());
    QTextDocument document;
    document.setDefaultFont(QFont(StandardFamily, StandardPoints));
    read(rtf, document);
    // RTF without the mark and plain text are rewritten through a document first. The result of
    // write() is either empty or contains the mark, so the second call ends in one of the branches
    // above.
    return prependParagraph(write(document), paragraph);
}

} // namespace RichText
