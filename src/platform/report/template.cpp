/*
 * Turns the text of a line-based report template into a Template and later evaluates its
 * expressions and conditions. Template::load reads the file and passes the text to
 * Template::parse, which runs a TemplateParser over it: three fixed header lines first, then one
 * statement per line. Indentation decides what a statement belongs to, through a stack of open
 * blocks, and the first error ends the run and travels back through TemplateError. An INCLUDE runs
 * a second parser on the named file and merges part of its result. Once a template is parsed,
 * TextExpr and Condition are evaluated against a NameSource, with no further access to the parser.
 */
#include "template.h"

#include "platform/files.h"
#include "platform/report/reporttexts.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QRegularExpression>

#include <cmath>


namespace Report {

namespace {

// One word of a statement in one of three forms: a quoted text, a bare word held in key, or
// key=value. The statement readers tell them apart by quoted and hasValue, so a quoted "bold" is a
// text and never sets the bold flag.
struct Token
{
    QString key;        // keyword, flag or attribute name; empty for a quoted text
    QStringList values; // the attribute's values split at commas, or the quoted text
    bool hasValue = false;
    bool quoted = false;
    // The source text of the token exactly as written, kept for error details.
    QString raw;
};

// Expects i on the opening quote and leaves it just behind the closing one. The text is appended
// to out, not assigned, which lets an attribute value mix plain and quoted pieces. False means
// that the line ended before the closing quote.
bool readQuoted(const QString &s, qsizetype &i, QString &out)
{
    ++i; // the opening quote
    while (i < s.size()) {
        const QChar c = s[i++];
        if (c == u'"')
            return true;
        if (c == u'\\' && i < s.size()) {
            const QChar e = s[i++];
            out.append(e == u'n' ? QChar(u'\n') : e);
        } else {
            out.append(c);
        }
    }
    return false;
}

// Splits a statement into keywords, flags, key=value attributes and quoted texts.
bool tokenize(const QString &s, QList<Token> &out, QString *bad)
{
    // Tokens are appended to out in source order, and on failure bad receives the rest of the line
    // from the faulty token on. A line of white space only succeeds without adding a token.
    qsizetype i = 0;
    while (true) {
        while (i < s.size() && s[i].isSpace())
            ++i;
        if (i >= s.size())
            return true;
        const qsizetype start = i;
        Token t;
        if (s[i] == u'"') {
            QString text;
            if (!readQuoted(s, i, text)) {
                *bad = s.mid(start);
                return false;
            }
            t.quoted = true;
            t.values << text;
        } else {
            while (i < s.size() && !s[i].isSpace() && s[i] != u'=' && s[i] != u'"')
                t.key.append(s[i++]);
            // A quote directly behind a bare word, as in abc"def", is refused; a quoted text
            // inside a token is accepted only behind an equals sign.
            if (i < s.size() && s[i] == u'"') {
                *bad = s.mid(start);
                return false;
            }
            if (i < s.size() && s[i] == u'=') {
                ++i;
                t.hasValue = true;
                QString value;
                // Commas split only outside quotes: font="A, B",9 gives the two values "A, B" and
                // "9". White space ends the value unless it is quoted.
                while (i < s.size() && !s[i].isSpace()) {
                    if (s[i] == u'"') {
                        if (!readQuoted(s, i, value)) {
                            *bad = s.mid(start);
                            return false;
                        }
                    } else if (s[i] == u',') {
                        t.values << value;
                        value.clear();
                        ++i;
                    } else {
                        value.append(s[i++]);
                    }
                }
                // The last value is added even when it is empty, so key= yields one empty value
                // and values is never empty for a key=value token.
                t.values << value;
            }
        }
        t.raw = s.mid(start, i - start);
        out << t;
    }
}

bool readNumber(const QString &s, double &v)
{
    bool ok = false;
    v = s.toDouble(&ok);
    return ok && std::isfinite(v);
}

// One entry of a sort clause. Letters of any script are allowed, at most one dot, and the
// direction needs white space before it: "Kunde.Ort DESC" matches, "a.b.c" and "Ort;x" do not.
QString sortPattern()
{
    return QStringLiteral(R"(^[\p{L}_][\p{L}\p{N}_]*(\.[\p{L}_][\p{L}\p{N}_]*)?(\s+(ASC|DESC))?$)");
}

// A sort clause: names (optionally Table.Name) with ASC or DESC, separated by commas.
bool validSort(const QString &sort)
{
    static const QRegularExpression one(sortPattern(), QRegularExpression::CaseInsensitiveOption);
    // An empty entry fails the pattern, so "Name,,Ort", a trailing comma and an empty clause are
    // all refused. Callers for which no sort is allowed must test for empty beforehand.
    for (const QString &part : sort.split(u',')) {
        if (!one.match(part.trimmed()).hasMatch())
            return false;
    }
    return true;
}

// Reads a template file whole: a regular file of a bounded size only.
TemplateError::Kind readTemplateFile(const QString &path, QString &text)
{
    QByteArray bytes;
    switch (Files::readRegularFile(path, Template::MaxFileSize, bytes)) {
    case Files::BoundedRead::Ok:
        // Bytes that are not valid UTF-8 turn into replacement characters instead of causing an
        // error here.
        text = QString::fromUtf8(bytes);
        return TemplateError::Kind::None;
    case Files::BoundedRead::NotRegular:
        return TemplateError::Kind::NotRegular;
    case Files::BoundedRead::TooLarge:
        return TemplateError::Kind::TooLarge;
    // An absent file and one that could not be read are reported alike, as FileMissing.
    case Files::BoundedRead::Missing:
    case Files::BoundedRead::Failed:
        break;
    }
    return TemplateError::Kind::FileMissing;
}

// Whether the real file behind `path` (links followed) lies inside one of the folders.
bool insideFolders(const QString &path, const QStringList &folders)
{
    // canonicalFilePath resolves links and gives an empty string for a file that does not exist,
    // which counts as outside.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return false;
    return std::any_of(folders.begin(), folders.end(), [&](const QString &folder) {
        const QString base = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
        // The appended slash keeps a neighbour with the same beginning out: for the folder
        // /data/rep, the file /data/rep2/a does not match. An empty base has to be excluded first,
        // because its prefix would be a bare slash, with which every absolute Unix path begins.
        return !base.isEmpty() && real.startsWith(base + u'/');
    });
}

} // namespace

// Parses one template file; includes are parsed by a parser of their own.
class TemplateParser
{
public:
    // The chain holds the canonical paths of the files from the outermost template down to this
    // one and serves to detect cycles.
    TemplateParser(const QStringList &folders, QStringList chain, int depth = 0)
        : m_folders(folders), m_chain(std::move(chain)), m_depth(depth)
    {
    }

    bool parse(const QString &text, const QString &path, Template &t, TemplateError *error);

private:
    enum class OpenKind { Table, Band, Label };
    // A block that later, deeper indented lines can still add to. The pointers lead into the lists
    // of the template being built, so such a list may only grow once the blocks pointing into it
    // are closed; parse ensures that by closing blocks before each statement runs.
    struct Open
    {
        int indent;
        OpenKind kind;
        TableBlock *table = nullptr;
        Band *band = nullptr;
    };

    // Stamps the error with the current file and line and returns false, so that callers can write
    // return fail(...). A later call overwrites an earlier one.
    bool fail(TemplateError::Kind kind, const QString &detail)
    {
        m_error.kind = kind;
        m_error.file = m_path;
        m_error.line = m_line;
        m_error.detail = detail;
        return false;
    }
    bool badToken(const Token &t) { return fail(TemplateError::Kind::BadAttribute, t.raw); }

    bool statement(const QString &keyword, const QList<Token> &tokens, int indent);
    bool parseExpr(const QString &s, TextExpr &e);
    bool parseCondition(const QString &s, Condition &c);
    bool font(const Token &t, FontSpec &f);
    bool align(const Token &t, Align &a);
    bool item(const QList<Token> &tokens, qsizetype from, const FontSpec &base, Item &it);
    bool band(BandKind kind, const QList<Token> &tokens, QList<Band> &into, int indent, bool pageBand);
    bool table(const QList<Token> &tokens, bool sub, int indent);
    bool column(const QList<Token> &tokens, TableBlock &table);
    bool label(const QList<Token> &tokens, int indent);
    bool page(const QList<Token> &tokens);
    bool include(const QList<Token> &tokens);
    QString findFile(const QString &name) const;
    // Reads the value at index as a number of zero or more. A missing value, a text and a negative
    // number all end in the same BadAttribute error naming the whole token.
    bool number(const Token &t, double &v, int index = 0)
    {
        if (t.values.size() <= index || !readNumber(t.values[index], v) || v < 0)
            return badToken(t);
        return true;
    }
    // Reads a key=value attribute whose key is one of `targets` into its number; nothing when the
    // token is none of them, false when its value is no number.
    std::optional<bool> numberInto(const Token &t, std::initializer_list<std::pair<const char16_t *, double *>> targets)
    {
        // The two layers of the result matter: callers first test whether the token was recognised
        // at all, then whether its number was valid. Treating nullopt like false would turn every
        // attribute handled further down the chain into an error.
        if (!t.hasValue)
            return std::nullopt;
        for (const auto &[key, target] : targets) {
            if (t.key == QStringView(key))
                return number(t, *target);
        }
        return std::nullopt;
    }

    QStringList m_folders;
    QStringList m_chain;
    int m_depth = 0; // how many includes lead to this file
    // Not owned; it points to the caller's template for the duration of parse.
    Template *m_t = nullptr;
    QString m_path;
    int m_line = 0;
    // The innermost open block is last. Neither this stack nor m_labelSeen is reset by parse, so a
    // parser object serves one file only.
    QList<Open> m_open;
    TemplateError m_error;
    bool m_labelSeen = false;
};

// Fills t as it goes. On failure t keeps what was read up to the faulty line, and error, when
// given, receives the details.
bool TemplateParser::parse(const QString &text, const QString &path, Template &t, TemplateError *error)
{
    m_t = &t;
    m_path = path;
    QStringList lines = text.split(u'\n');
    for (QString &l : lines) {
        // Without this, an empty line of a CRLF file would reach tokenize as a lone carriage
        // return and give no token, while the code below relies on tokens.first().
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    const auto done = [&](bool ok) {
        if (!ok && error)
            *error = m_error;
        return ok;
    };
    static const QRegularExpression magic(QStringLiteral("^#FERMO-REPORT\\s+1\\s+(list|label)\\s*$"));
    // value() gives an empty string for a line that does not exist, so a file that is too short
    // fails as a header error on the missing line.
    const auto m = magic.match(lines.value(0));
    m_line = 1;
    if (!m.hasMatch())
        return done(fail(TemplateError::Kind::Header, lines.value(0)));
    // The kind has to be known before the body is read, because statement allows TABLE only in a
    // list and LABEL only in a label template.
    t.kind = m.captured(1) == u"label" ? ProjectKind::Label : ProjectKind::List;
    m_line = 2;
    if (!lines.value(1).startsWith(u"#TITLE"))
        return done(fail(TemplateError::Kind::Header, lines.value(1)));
    t.title = lines.value(1).mid(6).trimmed();
    m_line = 3;
    const QString sortLine = lines.value(2).trimmed();
    if (!sortLine.startsWith(u"SORT="))
        return done(fail(TemplateError::Kind::Header, sortLine));
    t.sort = sortLine.mid(5).trimmed();
    if (!t.sort.isEmpty() && !t.sort.contains(u"default") && !validSort(t.sort))
        return done(fail(TemplateError::Kind::Header, sortLine));

    for (qsizetype n = 3; n < lines.size(); ++n) {
        // Index 3 is the fourth line, and error messages count from 1.
        m_line = int(n + 1);
        const QString &l = lines[n];
        int indent = 0;
        qsizetype i = 0;
        // A tab counts as four columns wherever it stands, not up to the next tab stop: one space
        // and one tab make 5.
        for (; i < l.size() && (l[i] == u' ' || l[i] == u'\t'); ++i)
            indent += l[i] == u'\t' ? 4 : 1;
        if (i >= l.size() || l[i] == u'#')
            continue;
        QList<Token> tokens;
        QString bad;
        if (!tokenize(l.mid(i), tokens, &bad))
            return done(fail(TemplateError::Kind::BadExpression, bad));
        // A statement must begin with a bare keyword; a quoted text or key=value in front has no
        // keyword to dispatch on.
        if (tokens.first().quoted || tokens.first().hasValue)
            return done(fail(TemplateError::Kind::UnknownStatement, tokens.first().raw));
        // Closes the blocks that are not less indented than this line. With TABLE at 0, SUBTABLE
        // at 4 and COL at 8, the column goes to the subtable; a following SUMME at 4 closes the
        // subtable and goes to the table, and a line at 0 closes everything.
        while (!m_open.isEmpty() && m_open.last().indent >= indent)
            m_open.removeLast();
        // The keyword is matched in upper case, so its spelling in the template is free, while
        // attribute names further on are compared as written.
        if (!statement(tokens.first().key.toUpper(), tokens, indent))
            return done(false);
    }
    return true;
}

// Dispatches on the keyword and on the innermost open block. A known keyword in the wrong place
// gives Misplaced, an unknown one UnknownStatement.
bool TemplateParser::statement(const QString &k, const QList<Token> &tokens, int indent)
{
    const Open *parent = m_open.isEmpty() ? nullptr : &m_open.last();
    const bool top = !parent;
    const bool inTable = parent && parent->kind == OpenKind::Table;
    const auto misplaced = [&] { return fail(TemplateError::Kind::Misplaced, tokens.first().raw); };

    if (k == u"PAGE")
        return top ? page(tokens) : misplaced();
    if (k == u"INCLUDE")
        return top ? include(tokens) : misplaced();
    if (k == u"KOPF" || k == u"FUSS")
        return top ? band(k == u"KOPF" ? BandKind::Header : BandKind::Footer, tokens, m_t->bands, indent, true)
                   : misplaced();
    // These bands may stand at the top level or in a table, and the list they go to follows from
    // that. The umlaut can be written as such or as UE.
    if (k == u"UEBERTRAG" || k == u"ÜBERTRAG" || k == u"UEBERSCHRIFT" || k == u"ÜBERSCHRIFT" || k == u"SUMME") {
        if (!top && !inTable)
            return misplaced();
        QList<Band> &into = top ? m_t->bands : parent->table->bands;
        BandKind kind = BandKind::Total;
        if (k.contains(u"SCHRIFT"))
            kind = BandKind::Title;
        else if (k.contains(u"TRAG")) {
            // The word behind the keyword selects the carry band and is required; value(1) gives
            // an empty token when it is absent, which fails the test below.
            const QString where = tokens.value(1).key;
            if (where != u"top" && where != u"bottom")
                return fail(TemplateError::Kind::BadAttribute, tokens.first().raw);
            kind = where == u"top" ? BandKind::CarryTop : BandKind::CarryBottom;
        }
        return band(kind, tokens, into, indent, false);
    }
    if (k == u"TABLE")
        return top && m_t->kind == ProjectKind::List ? table(tokens, false, indent) : misplaced();
    if (k == u"SUBTABLE")
        return inTable ? table(tokens, true, indent) : misplaced();
    if (k == u"COL")
        return inTable ? column(tokens, *parent->table) : misplaced();
    if (k == u"LABEL")
        return top && m_t->kind == ProjectKind::Label && !m_labelSeen ? label(tokens, indent) : misplaced();
    if (k == u"TEXT" || k == u"LINE" || k == u"RECT" || k == u"IMAGE") {
        // Drawing items need an open band or label around them. Tables hold columns and bands, so
        // an item directly below a table is misplaced.
        if (!parent || parent->kind == OpenKind::Table)
            return misplaced();
        Item it;
        if (!item(tokens, 0, m_t->page.font, it))
            return false;
        (parent->kind == OpenKind::Band ? parent->band->items : m_t->label.items).append(it);
        return true;
    }
    return fail(TemplateError::Kind::UnknownStatement, tokens.first().raw);
}

// Splits a text into literal parts and placeholders, which keep their order in m_parts. "Page {P}
// of {N}" gives "Page ", placeholder 0, " of ", placeholder 1. Parts are appended to e, so it
// should come in empty; an empty text leaves it empty. A closing brace outside a placeholder is
// plain text, whereas an opening one always starts a placeholder.
bool TemplateParser::parseExpr(const QString &s, TextExpr &e)
{
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype open = s.indexOf(u'{', i);
        if (open < 0) {
            e.m_parts.append(TextExpr::Part{s.mid(i), -1});
            break;
        }
        if (open > i)
            e.m_parts.append(TextExpr::Part{s.mid(i, open - i), -1});
        const qsizetype close = s.indexOf(u'}', open);
        if (close < 0)
            return fail(TemplateError::Kind::BadExpression, s.mid(open));
        const QString inner = s.mid(open + 1, close - open - 1);
        // Only the first bar separates name and format, so a format may contain further bars.
        const qsizetype bar = inner.indexOf(u'|');
        const QString name = (bar < 0 ? inner : inner.left(bar)).trimmed();
        const QString format = bar < 0 ? QString() : inner.mid(bar + 1).trimmed();
        // An opening brace within the name points to an unclosed placeholder before it: in "{a{b}"
        // the name would be "a{b".
        if (name.isEmpty() || name.contains(u'{'))
            return fail(TemplateError::Kind::BadExpression, s.mid(open, close - open + 1));
        const auto f = ValueFormat::parse(format);
        if (!f)
            return fail(TemplateError::Kind::UnknownFormat, format);
        // The index is taken before the placeholder is appended, so it is the position the
        // placeholder is about to get. Literal parts carry -1 instead.
        e.m_parts.append(TextExpr::Part{QString(), int(e.m_placeholders.size())});
        e.m_placeholders.append(TextExpr::Placeholder{name, *f});
        // Names from conditions and titles pass through here too, so m_used covers each parsed
        // expression and isFieldUsed can answer from it alone.
        m_t->m_used.insert(name);
        i = close + 1;
    }
    return true;
}

// Reads either an expression followed by empty or notempty, or two expressions around one of the
// operators =, <>, < and >. Both sides go through parseExpr and may mix literals and placeholders.
bool TemplateParser::parseCondition(const QString &text, Condition &c)
{
    const QString s = text.trimmed();
    const auto side = [&](const QString &part, TextExpr &e) { return parseExpr(part.trimmed(), e); };
    // The leading blank belongs to the word and is cut off with it: "{Ort} notempty" loses 9
    // characters and leaves "{Ort}".
    for (const auto &[word, op] : {std::pair{QStringLiteral(" notempty"), Condition::Op::NotEmpty},
                                   {QStringLiteral(" empty"), Condition::Op::Empty}}) {
        if (s.endsWith(word)) {
            c.op = op;
            return side(s.chopped(word.size()), c.left);
        }
    }
    // Operators within braces are skipped, so a format containing = or < does not split the
    // condition on the left.
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == u'{')
            ++depth;
        else if (ch == u'}')
            --depth;
        else if (depth == 0 && (ch == u'=' || ch == u'<' || ch == u'>')) {
            qsizetype len = 1;
            if (ch == u'<' && i + 1 < s.size() && s[i + 1] == u'>') {
                c.op = Condition::Op::NotEqual;
                len = 2;
            } else {
                c.op = ch == u'=' ? Condition::Op::Equal : ch == u'<' ? Condition::Op::Less : Condition::Op::Greater;
            }
            const QString rest = s.mid(i + len);
            // Refuses a second operator, and with it spellings such as <= and ==: in "{A} <= 5"
            // the < is taken first and the rest "= 5" still holds an operator. The left side must
            // not be empty, but the right one may be.
            if (rest.contains(u'=') || rest.contains(u'<') || rest.contains(u'>') || s.left(i).trimmed().isEmpty())
                return fail(TemplateError::Kind::BadCondition, text);
            return side(s.left(i), c.left) && side(rest, c.right);
        }
    }
    return fail(TemplateError::Kind::BadCondition, text);
}

// Returns true when the token was a font setting and has been applied. False covers both a token
// of another kind and a bad value; callers report either as a bad token, so the error is the same.
bool TemplateParser::font(const Token &t, FontSpec &f)
{
    if (!t.hasValue) {
        if (t.key == u"bold")
            f.bold = true;
        else if (t.key == u"italic")
            f.italic = true;
        else if (t.key == u"underline")
            f.underline = true;
        else
            return false;
        return true;
    }
    if (t.key == u"size") {
        double v = 0;
        if (!number(t, v))
            return false;
        f.size = v;
        return true;
    }
    if (t.key == u"font") {
        f.family = t.values.value(0).trimmed();
        // The optional second value is the size: font=Arial,9 sets family and size in one go.
        if (t.values.size() > 1) {
            double v = 0;
            if (!number(t, v, 1))
                return false;
            f.size = v;
        }
        return !f.family.isEmpty() || badToken(t);
    }
    return false;
}

// Returns false without setting an error when the token is no alignment, which leaves the verdict
// to the caller.
bool TemplateParser::align(const Token &t, Align &a)
{
    if (t.hasValue)
        return false;
    if (t.key == u"left")
        a = Align::Left;
    else if (t.key == u"right")
        a = Align::Right;
    else if (t.key == u"center")
        a = Align::Center;
    else
        return false;
    return true;
}

// Reads one drawing item whose keyword stands at index from, which is 0 for a line of its own and
// higher when the item follows on a band's line. All tokens up to the end of the line belong to
// it, and base is the font it starts with.
bool TemplateParser::item(const QList<Token> &tokens, qsizetype from, const FontSpec &base, Item &it)
{
    const QString k = tokens[from].key.toUpper();
    it.kind = k == u"LINE"    ? Item::Kind::Line
              : k == u"RECT"  ? Item::Kind::Rect
              : k == u"IMAGE" ? Item::Kind::Image
                              : Item::Kind::Text;
    it.line = m_line;
    it.font = base;
    // Bare numbers and quoted texts are collected first and assigned after the loop, since they
    // may stand anywhere between the attributes.
    QList<double> positional;
    QStringList texts;
    for (qsizetype i = from + 1; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        double v = 0;
        if (t.quoted) {
            texts << t.values.first();
        } else if (!t.hasValue && readNumber(t.key, v)) {
            positional << v;
        } else if (const auto read = numberInto(t, {{u"x", &it.x},
                                                    {u"x1", &it.x},
                                                    {u"y", &it.y},
                                                    {u"y1", &it.y},
                                                    {u"w", &it.w},
                                                    {u"h", &it.h},
                                                    {u"x2", &it.x2},
                                                    {u"y2", &it.y2},
                                                    {u"width", &it.penWidth}})) {
            if (!*read)
                return false;
        } else if (t.hasValue && t.key == u"fill") {
            it.fill = QColor(t.values.value(0));
            if (!it.fill.isValid())
                return badToken(t);
        } else if (t.hasValue && t.key == u"when") {
            // The tokenizer split the condition at its commas; joining the values puts them back.
            if (!parseCondition(t.values.join(u','), it.when))
                return false;
        } else if (!t.hasValue && (t.key == u"wrap" || t.key == u"nowrap")) {
            it.wrap = t.key == u"wrap";
        } else if (!font(t, it.font) && !align(t, it.align)) {
            return badToken(t);
        } else if (m_error) {
            return false;
        }
    }
    if (positional.size() > 4)
        return fail(TemplateError::Kind::BadAttribute, tokens.first().raw);
    double *targets[4] = {&it.x, &it.y, it.kind == Item::Kind::Line ? &it.x2 : &it.w,
                          it.kind == Item::Kind::Line ? &it.y2 : &it.h};
    for (qsizetype i = 0; i < positional.size(); ++i)
        *targets[i] = positional[i];
    if (it.kind == Item::Kind::Text) {
        // A text item needs exactly one quoted text; lines and rectangles further down must have
        // none.
        if (texts.size() != 1)
            return fail(TemplateError::Kind::BadAttribute, tokens[from].raw);
        return parseExpr(texts.first(), it.text);
    }
    if (it.kind == Item::Kind::Image) {
        const QString path = texts.size() == 1 ? findFile(texts.first()) : QString();
        if (path.isEmpty())
            return fail(TemplateError::Kind::IncludeMissing, texts.value(0));
        // The image is loaded while parsing, so a file that QImage cannot read already fails here,
        // with the same error as a missing one.
        it.image = QImage(path);
        if (it.image.isNull())
            return fail(TemplateError::Kind::IncludeMissing, texts.first());
        return true;
    }
    return texts.isEmpty() || fail(TemplateError::Kind::BadAttribute, tokens[from].raw);
}

// Reads a band line and opens the band, so that deeper indented lines can add items to it. Only
// page bands accept every, first and next; elsewhere these words are bad tokens.
bool TemplateParser::band(BandKind kind, const QList<Token> &tokens, QList<Band> &into, int indent, bool pageBand)
{
    Band b;
    b.kind = kind;
    b.line = m_line;
    qsizetype i = 1;
    // Token 1 is the top or bottom that statement has already evaluated.
    if (kind == BandKind::CarryTop || kind == BandKind::CarryBottom)
        ++i;
    for (; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        const QString upper = t.key.toUpper();
        // An item on the band's own line takes all the remaining tokens, so the band's attributes
        // must stand before it.
        if (!t.hasValue && (upper == u"TEXT" || upper == u"LINE" || upper == u"RECT" || upper == u"IMAGE")) {
            Item it;
            if (!item(tokens, i, m_t->page.font, it))
                return false;
            b.items.append(it);
            break;
        }
        if (pageBand && !t.hasValue && (t.key == u"every" || t.key == u"first" || t.key == u"next")) {
            b.pages = t.key == u"every" ? PageSelect::Every : t.key == u"first" ? PageSelect::First : PageSelect::Next;
        } else if (!t.hasValue && !t.quoted && t.key == u"compact") {
            b.compact = true;
        } else if (t.hasValue && t.key == u"h") {
            if (!number(t, b.height))
                return false;
        } else {
            return badToken(t);
        }
    }
    into.append(b);
    // The pointer is taken after the append, as it has to lead to the copy in the list and not to
    // the local b.
    m_open.append(Open{indent, OpenKind::Band, nullptr, &into.last()});
    return true;
}

// Opens a table or, with sub set, a subtable of the innermost open block. statement has made sure
// that this block is a table, which the m_open.last().table accesses rely on.
bool TemplateParser::table(const QList<Token> &tokens, bool sub, int indent)
{
    TableBlock tb;
    tb.line = m_line;
    // Fonts are passed down by copy: page to table, table to subtable and column. Font settings on
    // a line affect only what is read after it.
    tb.font = sub ? m_open.last().table->font : m_t->page.font;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        // The first bare word becomes the id unless it is a font flag. In "TABLE bold" the call to
        // font sets the flag and the token goes on to the branches below, where applying it again
        // changes nothing; the id stays empty.
        if (!t.hasValue && !t.quoted && tb.id.isEmpty() && i == 1 && !font(t, tb.font)) {
            tb.id = t.key;
        } else if (t.hasValue && (t.key == u"relation" || t.key == u"sort")) {
            const QString v = t.values.join(u',').trimmed();
            if (v.isEmpty() || (t.key == u"sort" && !validSort(v)))
                return badToken(t);
            (t.key == u"relation" ? tb.relation : tb.sort) = v;
        } else if (t.hasValue && t.key == u"x") {
            if (!number(t, tb.x))
                return false;
        } else if (t.hasValue && t.key == u"when") {
            if (!parseCondition(t.values.join(u','), tb.when))
                return false;
        } else if (!font(t, tb.font)) {
            return badToken(t);
        } else if (m_error) {
            return false;
        }
    }
    // A table at the top is identified by its id and needs one; a subtable needs a relation
    // instead, and its id is optional.
    if ((!sub && tb.id.isEmpty()) || (sub && tb.relation.isEmpty()))
        return fail(TemplateError::Kind::BadAttribute, tokens.first().raw);
    QList<TableBlock> &into = sub ? m_open.last().table->subtables : m_t->tables;
    into.append(tb);
    m_open.append(Open{indent, OpenKind::Table, &into.last(), nullptr});
    return true;
}

// Reads a COL line and appends the column to the table once all checks have passed. The first
// quoted text is the title, each further one a line of content.
bool TemplateParser::column(const QList<Token> &tokens, TableBlock &tb)
{
    Column c;
    c.line = m_line;
    c.font = tb.font;
    // Records that w was given at all. The attribute is required, but w=0 is a valid width, so the
    // value alone could not show its absence.
    bool width = false;
    QStringList texts;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.quoted) {
            texts << t.values.first();
        } else if (t.hasValue && t.key == u"w") {
            if (!number(t, c.width))
                return false;
            width = true;
        } else if (t.hasValue && t.key == u"when") {
            if (!parseCondition(t.values.join(u','), c.when))
                return false;
        } else if (!t.hasValue && (t.key == u"wrap" || t.key == u"nowrap")) {
            c.wrap = t.key == u"wrap";
        } else if (!t.hasValue && t.key == u"sum") {
            c.sum = true;
        } else if (t.hasValue && t.key == u"per") {
            if (!parseExpr(t.values.join(u','), c.sumPer))
                return false;
        } else if (!font(t, c.font) && !align(t, c.align)) {
            return badToken(t);
        } else if (m_error) {
            return false;
        }
    }
    if (!width || texts.isEmpty())
        return fail(TemplateError::Kind::BadAttribute, tokens.first().raw);
    if (!parseExpr(texts.first(), c.title))
        return false;
    for (qsizetype i = 1; i < texts.size(); ++i) {
        TextExpr e;
        if (!parseExpr(texts[i], e))
            return false;
        c.contents.append(e);
    }
    // A sum adds up the first value of the column's first line.
    if (c.sum && (c.contents.isEmpty() || c.contents.first().placeholders().isEmpty()))
        return fail(TemplateError::Kind::BadAttribute, QStringLiteral("sum"));
    // per only qualifies a sum, so it is refused on a column without one.
    if (!c.sum && !c.sumPer.isEmpty())
        return fail(TemplateError::Kind::BadAttribute, QStringLiteral("per"));
    tb.columns.append(c);
    return true;
}

bool TemplateParser::label(const QList<Token> &tokens, int indent)
{
    // A template has a single label layout, so values are written straight into it and the open
    // block needs no pointer. cols and rows must be whole numbers from 1: cols=3 passes, cols=2.5
    // and rows=0 do not.
    LabelLayout &l = m_t->label;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        double v = 0;
        if (const auto read = numberInto(
                t, {{u"w", &l.w}, {u"h", &l.h}, {u"x", &l.x}, {u"y", &l.y}, {u"gapx", &l.gapX}, {u"gapy", &l.gapY}})) {
            if (!*read)
                return false;
        } else if ((t.key == u"cols" || t.key == u"rows") && number(t, v) && v >= 1 && v == std::floor(v)) {
            (t.key == u"cols" ? l.cols : l.rows) = int(v);
        } else {
            return badToken(t);
        }
    }
    // Tested after the loop, because width and height may come in any order or be left out.
    if (l.w <= 0 || l.h <= 0)
        return fail(TemplateError::Kind::BadAttribute, tokens.first().raw);
    m_labelSeen = true;
    m_open.append(Open{indent, OpenKind::Label});
    return true;
}

// Changes the page in place, so settings not named on the line keep their values. Items and tables
// copy the page font when they are read, so a font given here reaches only statements further
// down.
bool TemplateParser::page(const QList<Token> &tokens)
{
    m_t->m_ownPage = true;
    PageSetup &p = m_t->page;
    QPageSize::PageSizeId id = QPageSize::A4;
    // A default QSizeF is invalid, which below means that a named size applies.
    QSizeF custom;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.hasValue && t.key == u"size") {
            const QString v = t.values.value(0);
            static const QList<std::pair<QString, QPageSize::PageSizeId>> sizes{
                {QStringLiteral("A3"), QPageSize::A3},         {QStringLiteral("A4"), QPageSize::A4},
                {QStringLiteral("A5"), QPageSize::A5},         {QStringLiteral("A6"), QPageSize::A6},
                {QStringLiteral("Letter"), QPageSize::Letter}, {QStringLiteral("Legal"), QPageSize::Legal}};
            // A free size in millimetres, width first, such as 100x62.5. Named sizes are compared
            // with exact case, so "a4" is refused.
            static const QRegularExpression mm(QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)$"));
            const auto m = mm.match(v);
            auto found = std::find_if(sizes.begin(), sizes.end(), [&](const auto &s) { return s.first == v; });
            if (found != sizes.end()) {
                id = found->second;
                // Clears a free size from an earlier size= on the same line, so the last one
                // counts.
                custom = QSizeF();
            } else if (m.hasMatch() && m.captured(1).toDouble() > 0 && m.captured(2).toDouble() > 0) {
                custom = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            } else {
                return badToken(t);
            }
            p.sizeName = v;
        } else if (t.hasValue && t.key == u"orient") {
            if (t.values.value(0) != u"portrait" && t.values.value(0) != u"landscape")
                return badToken(t);
            p.landscape = t.values.value(0) == u"landscape";
        } else if (t.hasValue && t.key == u"margins") {
            // Either one margin for all sides or four in the order top, right, bottom, left.
            // QMarginsF takes left, top, right, bottom, hence the reordering: margins=10,15,20,25
            // gives left 25, top 10, right 15, bottom 20.
            if (t.values.size() != 1 && t.values.size() != 4)
                return badToken(t);
            double m[4];
            for (int k = 0; k < int(t.values.size()); ++k) {
                if (!number(t, m[k], k))
                    return false;
            }
            if (t.values.size() == 1)
                p.margins = QMarginsF(m[0], m[0], m[0], m[0]);
            else
                p.margins = QMarginsF(m[3], m[0], m[1], m[2]);
        } else if (!font(t, p.font)) {
            return badToken(t);
        } else if (m_error) {
            return false;
        }
    }
    const QSizeF size = custom.isValid() ? custom : QPageSize(id).size(QPageSize::Millimeter);
    // Landscape swaps the two sides of whatever size was given: A4 becomes 297 x 210, and a free
    // size 100x60 becomes 60 x 100.
    p.size = p.landscape ? size.transposed() : size;
    return true;
}

QString TemplateParser::findFile(const QString &name) const
{
    // A name of the report folders, never a path typed into a template.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
        return QString();
    // The folders are searched in order and the first hit wins, so an earlier folder can replace a
    // file of a later one.
    for (const QString &folder : m_folders) {
        if (folder.isEmpty())
            continue;
        const QString found = Files::findNoCase(folder, name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// Parses the named file with a parser of its own, then takes over its page bands, its page where
// none is set here, and the names it uses. Its title, sort clause, tables and label are dropped,
// but it still needs the full header.
bool TemplateParser::include(const QList<Token> &tokens)
{
    const QString name = tokens.size() == 2 ? (tokens[1].quoted ? tokens[1].values.first() : tokens[1].raw) : QString();
    const QString path = findFile(name);
    // A link in a report folder that leads out of them counts as no file of the folders.
    if (path.isEmpty() || !insideFolders(path, m_folders))
        return fail(TemplateError::Kind::IncludeMissing, name.isEmpty() ? tokens.first().raw : name);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Only files on the way down to this one are compared. Two includes may therefore both pull in
    // the same third file, whereas a file that includes itself, directly or through others, is
    // stopped.
    if (m_chain.contains(canonical))
        return fail(TemplateError::Kind::IncludeCycle, name);
    // The outermost template has depth 0, so at most MaxIncludeDepth includes can be nested within
    // each other.
    if (m_depth >= Template::MaxIncludeDepth)
        return fail(TemplateError::Kind::IncludeTooDeep, name);
    QString text;
    const TemplateError::Kind read = readTemplateFile(path, text);
    // Only a missing file is renamed to the include's own error; NotRegular and TooLarge keep
    // their kind.
    if (read != TemplateError::Kind::None)
        return fail(read == TemplateError::Kind::FileMissing ? TemplateError::Kind::IncludeMissing : read, name);
    Template inner;
    TemplateParser p(m_folders, m_chain + QStringList{canonical}, m_depth + 1);
    p.m_t = &inner;
    // The inner parser writes straight into this parser's error. Calling fail here would replace
    // its file and line with those of the INCLUDE statement.
    if (!p.parse(text, path, inner, &m_error))
        return false;
    for (const Band &b : inner.bands) {
        if (b.kind == BandKind::Header || b.kind == BandKind::Footer)
            m_t->bands.append(b);
    }
    // The page bands stand where the included template's page puts its margins; a template
    // that sets no page of its own lays its rows out on that page too, so they line up.
    if (!m_t->m_ownPage && inner.m_ownPage) {
        m_t->page = inner.page;
        m_t->m_ownPage = true;
    }
    // Takes over all names of the inner template, including those used only in parts that were
    // dropped.
    m_t->m_used.unite(inner.m_used);
    m_t->includedFiles << path << inner.includedFiles;
    return true;
}

Template Template::load(const QString &path, const QStringList &folders, TemplateError *error)
{
    QString text;
    const TemplateError::Kind read = readTemplateFile(path, text);
    if (read != TemplateError::Kind::None) {
        // When the file cannot be read, the error has a path but no line, and the returned
        // template is empty.
        if (error) {
            *error = TemplateError{};
            error->kind = read;
            error->file = path;
        }
        return Template{};
    }
    return parse(text, path, folders, error);
}

Template Template::parse(const QString &text, const QString &path, const QStringList &folders, TemplateError *error)
{
    // Failure shows only in error, which is cleared first so that an old one cannot linger. The
    // template returned after a failure holds the part read before it.
    Template t;
    if (error)
        *error = TemplateError{};
    // The template's own path starts the chain, so an include leading back to it counts as a
    // cycle. For a path without an existing file the chain starts empty.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    TemplateParser p(folders, canonical.isEmpty() ? QStringList{} : QStringList{canonical});
    p.parse(text, path, t, error);
    return t;
}

// A trailing star asks for a prefix: "Kunde.*" is true as soon as any used name begins with
// "Kunde.". Otherwise the name must match exactly, including case.
bool Template::isFieldUsed(const QString &name) const
{
    if (name.endsWith(u'*')) {
        const QStringView prefix = QStringView(name).chopped(1);
        return std::any_of(m_used.begin(), m_used.end(), [&](const QString &n) { return n.startsWith(prefix); });
    }
    return m_used.contains(name);
}

namespace {
// Returns the first band of the kind, or null when there is none. The pointer leads into the list
// and holds only as long as the list is not changed.
const Band *findBand(const QList<Band> &bands, BandKind kind)
{
    const auto it = std::find_if(bands.begin(), bands.end(), [&](const Band &b) { return b.kind == kind; });
    return it == bands.end() ? nullptr : &*it;
}
} // namespace

const Band *Template::band(BandKind kind) const
{
    return findBand(bands, kind);
}

const Band *TableBlock::band(BandKind kind) const
{
    return findBand(bands, kind);
}

bool TableBlock::hasSums() const
{
    return std::any_of(columns.begin(), columns.end(), [](const Column &c) { return c.sum; });
}

// Folds the detailed kinds into the few result codes. All that concerns the content of a template,
// include cycles and nesting that is too deep among it, ends up as TemplateSyntax.
int TemplateError::code() const
{
    switch (kind) {
    case Kind::None:
        return Code::Ok;
    case Kind::FileMissing:
    case Kind::NotRegular:
    case Kind::TooLarge:
        return Code::TemplateMissing;
    case Kind::IncludeMissing:
        return Code::IncludeMissing;
    default:
        return Code::TemplateSyntax;
    }
}

QString TemplateError::text() const
{
    // Indexed by the number of the kind, so the entries must follow the order of
    // TemplateError::Kind, and a new kind needs its entry at the same position.
    static const char *const names[] = {
        "",          "dateifehlt", "kopf",         "anweisung",    "angabe",      "format",  "platzhalter",
        "bedingung", "stelle",     "includefehlt", "includekreis", "includetief", "zugross", "keinedatei"};
    QString s = QFileInfo(file).fileName();
    if (line > 0)
        s += QStringLiteral(", %1 %2").arg(Report::text(QStringLiteral("Vorlage"), QStringLiteral("zeile"))).arg(line);
    s += QStringLiteral(": ") + Report::text(QStringLiteral("Vorlage"), QString::fromLatin1(names[int(kind)]));
    if (!detail.isEmpty())
        s += QStringLiteral(": ") + detail;
    return s;
}

// --- Filling in -------------------------------------------------------------------------------

QString TextExpr::evaluate(const NameSource &names) const
{
    // An expression of one part returns its text or formatted value directly, without assembling a
    // string; the result is the same as from the loop below.
    if (m_parts.size() == 1) {
        const Part &p = m_parts.first();
        if (p.placeholder < 0)
            return p.text;
        const Placeholder &ph = m_placeholders[p.placeholder];
        return ph.format.apply(names.value(ph.name));
    }
    QString out;
    for (const Part &p : m_parts) {
        if (p.placeholder < 0) {
            out += p.text;
        } else {
            const Placeholder &ph = m_placeholders[p.placeholder];
            out += ph.format.apply(names.value(ph.name));
        }
    }
    return out;
}

// Like evaluate, but puts a ready text in place of the first placeholder, whose own value and
// format are not used. With the replacement "12", "Sum {A} of {B}" gives "Sum 12 of " and then the
// value of B. Without a placeholder the replacement does not appear.
QString TextExpr::evaluateWithFirst(const NameSource &names, const QString &replacement) const
{
    QString out;
    bool first = true;
    for (const Part &p : m_parts) {
        if (p.placeholder < 0) {
            out += p.text;
        } else if (first) {
            out += replacement;
            first = false;
        } else {
            const Placeholder &ph = m_placeholders[p.placeholder];
            out += ph.format.apply(names.value(ph.name));
        }
    }
    return out;
}

bool Condition::holds(const NameSource &names) const
{
    if (op == Op::Always)
        return true;
    // Both sides are compared as evaluated text, that is after their formats were applied, so a
    // format that rounds also affects the comparison.
    const QString l = left.evaluate(names);
    if (op == Op::Empty || op == Op::NotEmpty)
        return l.trimmed().isEmpty() == (op == Op::Empty);
    const QString r = right.evaluate(names);
    int cmp = 0;
    // An empty value (a Null amount) against a number is no amount: it compares as 0.
    const auto orZero = [](const QString &t, const QString &other) {
        return t.trimmed().isEmpty() && Report::readNumber(other) ? QStringLiteral("0") : t;
    };
    // With an empty amount, "{A} < 5" compares 0 with 5 and holds. If both sides are empty,
    // neither is a number to the other, and the text comparison finds them equal.
    const auto a = Report::readNumber(orZero(l, r));
    const auto b = Report::readNumber(orZero(r, l));
    if (a && b) {
        const auto asDouble = [](const std::variant<Currency, double> &v) {
            return std::holds_alternative<Currency>(v) ? std::get<Currency>(v).toDouble() : std::get<double>(v);
        };
        // Two currency amounts are compared as such, without a detour through double; if only one
        // side is a currency, both are converted.
        if (std::holds_alternative<Currency>(*a) && std::holds_alternative<Currency>(*b)) {
            const auto o = std::get<Currency>(*a) <=> std::get<Currency>(*b);
            cmp = o < 0 ? -1 : o > 0 ? 1 : 0;
        } else {
            const double x = asDouble(*a), y = asDouble(*b);
            cmp = x < y ? -1 : x > y ? 1 : 0;
        }
    } else {
        // If either side is no number, the texts are compared by character code and with regard to
        // case, so "Z" comes before "a".
        cmp = l.compare(r);
    }
    switch (op) {
    case Op::Equal:
        return cmp == 0;
    case Op::NotEqual:
        return cmp != 0;
    case Op::Less:
        return cmp < 0;
    case Op::Greater:
        return cmp > 0;
    default:
        return true;
    }
}

} // namespace Report
