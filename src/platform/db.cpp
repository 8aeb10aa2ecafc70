/*
 * Opens and configures SQLite connections, both through Qt's driver and directly through Reader,
 * and gives them the same text comparison, LIKE and Currency functions. Driver connections pass
 * through openConnection and configure, Reader through openWith, and both end in configureHandle.
 * State lives beside the connections in mutex-guarded tables: by name for file paths and
 * transactions, by engine handle for numbers, write logs, kept statements and lock waiting.
 * Handles can be reused by the engine, so close() must clear the handle's entries before the
 * driver closes it. Transactions nest through TransactionGuard, whose outermost guard alone begins
 * and commits.
 */
#include "db.h"
#include "collationkey.h"
#include "likebounds.h"
#include "rowchanges.h"
#include "boundstatement.h"
#include "sqlcursor.h"

#include "currency.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QUrl>
#include <QVariant>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <optional>
#include <memory>
#include <deque>
#include <future>
#include <utility>

namespace {
// The driver's note of whether its file stores texts as UTF-8 (readRows).
constexpr const char *TextsUtf8 = "fermoTexteUtf8";

// ---------------------------------------------------------------------------------------------
// Text folding. A text is read as a stream of units (primary, secondary): the primary value is
// the case-folded letter without its accent (ß gives two units "s"), the secondary value tells
// the accented letter from the plain one (0 for plain). Texts compare by their primary streams
// first and only then by the first secondary difference, so "Apfel" < "Äpfel" < "Apfelbaum",
// and texts that differ in case alone compare equal.

struct FoldEntry
{
    char32_t primary = 0;
    char32_t primary2 = 0; // second unit (ß -> s s), 0 when none
    char32_t secondary = 0;
    char32_t caseFolded = 0; // for LIKE: case folded, accent kept
};

// Code points below this, up to the end of Latin Extended-B, are folded through the table; those
// above go to QChar directly and get no accent weight.
constexpr char32_t TableSize = 0x250;

// Built once, on first use; initialisation of a local static is thread-safe, and afterwards the
// table is only read.
const std::array<FoldEntry, TableSize> &foldTable()
{
    static const std::array<FoldEntry, TableSize> table = [] {
        std::array<FoldEntry, TableSize> t{};
        for (char32_t cp = 0; cp < TableSize; ++cp) {
            const char32_t folded = QChar::toCaseFolded(cp);
            FoldEntry e;
            e.caseFolded = folded;
            e.primary = folded;
            if (folded == 0xDF) { // ß sorts as ss
                e.primary = u's';
                e.primary2 = u's';
                // Both units carry this weight, so "Straße" and "Strasse" agree in every primary
                // and are still told apart, the plain spelling first.
                e.secondary = 0xDF;
            } else if (folded >= 0x80) {
                char32_t base = folded;
                // Follow canonical decompositions down to the plain letter (ǖ -> ü -> u).
                for (int guard = 0; guard < 4; ++guard) {
                    // Only canonical decompositions are followed. The ordinal ª has a
                    // compatibility one and therefore keeps a primary of its own instead of
                    // sorting as a.
                    if (base > 0xFFFF || QChar::decompositionTag(base) != QChar::Canonical)
                        break;
                    const QString d = QChar::decomposition(base);
                    if (d.isEmpty())
                        break;
                    base = d.at(0).unicode();
                }
                // Ä folds to ä (0xE4) and decomposes to a, so it gets primary a and secondary
                // 0xE4. A letter without such a decomposition, ø for example, keeps its own code
                // as primary and sorts after z.
                if (base != folded && base < 0x80) {
                    e.primary = QChar::toCaseFolded(base);
                    e.secondary = folded;
                }
            }
            t[cp] = e;
        }
        return t;
    }();
    return table;
}

struct Unit
{
    char32_t primary;
    char32_t secondary;
};

// Reads one character and moves p past it; the caller makes sure that p is before end. The bytes
// C3 A4 give (3 << 6) | 0x24 = 0xE4, ä. A sequence that breaks off gives U+FFFD and leaves p at
// the first byte that does not belong to it. At least one byte is consumed in every case, so loops
// over a text end.
inline char32_t decodeUtf8(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return c; // stray byte: taken as it is
    }
    for (int i = 0; i < extra; ++i) {
        if (p >= end || (*p & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

inline char32_t asciiFold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? char32_t(c + 32) : char32_t(c);
}

// Turns UTF-8 bytes into the stream of units that compareUtf8 and collationKey share, which is
// what keeps the two in agreement. One pending unit is enough because no character gives more than
// two. The bytes are not copied and must outlive the reader.
class UnitReader
{
public:
    UnitReader(const char *s, int len) : m_p(reinterpret_cast<const unsigned char *>(s)), m_end(m_p + len) {}

    bool next(Unit &u)
    {
        if (m_pending) {
            u = m_pendingUnit;
            m_pending = false;
            return true;
        }
        if (m_p >= m_end)
            return false;
        // ASCII skips decoding and the table; the table would give the same unit.
        if (*m_p < 0x80) {
            u = {asciiFold(*m_p++), 0};
            return true;
        }
        const char32_t cp = decodeUtf8(m_p, m_end);
        if (cp < TableSize) {
            const FoldEntry &e = foldTable()[cp];
            u = {e.primary, e.secondary};
            if (e.primary2) {
                m_pendingUnit = {e.primary2, e.secondary};
                m_pending = true;
            }
            return true;
        }
        // This character lies above the table. It yields the same two units as ß, so "STRAẞE" and
        // "straße" compare equal.
        if (cp == 0x1E9E) { // capital sharp s
            u = {u's', 0xDF};
            m_pendingUnit = u;
            m_pending = true;
            return true;
        }
        u = {QChar::toCaseFolded(cp), 0};
        return true;
    }

private:
    const unsigned char *m_p;
    const unsigned char *m_end;
    bool m_pending = false;
    Unit m_pendingUnit{0, 0};
};

// Folding for LIKE removes case but keeps the accent: "a" does not match "ä", and "ß" does not
// match "ss", although the collation gives each pair the same primaries.
inline char32_t likeFold(char32_t cp)
{
    if (cp < 0x80)
        return asciiFold(static_cast<unsigned char>(cp));
    if (cp < TableSize)
        return foldTable()[cp].caseFolded;
    return QChar::toCaseFolded(cp);
}

// Reads one pattern element: a wildcard or a literal character (escaped or not).
struct PatternChar
{
    char32_t cp;
    bool matchesAny;
    bool matchesOne;
};

inline PatternChar readPatternChar(const unsigned char *&p, const unsigned char *end, char32_t escape)
{
    char32_t cp = decodeUtf8(p, end);
    // An escaped character comes back with both wildcard flags off. With '!' as escape, "10!%"
    // matches only the text "10%". An escape at the very end of the pattern stands for itself; an
    // escape of 0 means that there is none.
    if (escape && cp == escape) {
        if (p < end)
            return {decodeUtf8(p, end), false, false};
        return {cp, false, false};
    }
    if (cp == u'%')
        return {cp, true, false};
    if (cp == u'_')
        return {cp, false, true};
    return {cp, false, false};
}

// Matches without recursion by remembering only the latest %. On a mismatch the part after that %
// is tried again one character further on. For "%ab" and "aab" the first try matches a, fails at
// the second a, restarts there and succeeds. Earlier % signs need no second try, since the latest
// one can absorb whatever they could have taken.
bool likeUtf8(const unsigned char *p, const unsigned char *pend, const unsigned char *t, const unsigned char *tend,
              char32_t escape)
{
    const unsigned char *starP = nullptr;
    const unsigned char *starT = nullptr;
    while (t < tend) {
        if (p < pend) {
            const unsigned char *pNext = p;
            const PatternChar pc = readPatternChar(pNext, pend, escape);
            if (pc.matchesAny) {
                starP = pNext;
                starT = t;
                p = pNext;
                continue;
            }
            const unsigned char *tNext = t;
            const char32_t tc = decodeUtf8(tNext, tend);
            if (pc.matchesOne || likeFold(pc.cp) == likeFold(tc)) {
                p = pNext;
                t = tNext;
                continue;
            }
        }
        if (starP) {
            p = starP;
            // The restart point advances by a whole character, not a byte, so a retry never begins
            // inside a multi-byte character.
            decodeUtf8(starT, tend);
            t = starT;
            continue;
        }
        return false;
    }
    // With the text used up, the rest of the pattern matches only if it consists of % signs.
    while (p < pend) {
        const unsigned char *pNext = p;
        if (!readPatternChar(pNext, pend, escape).matchesAny)
            return false;
        p = pNext;
    }
    return true;
}

int collationCallback(void *, int lenA, const void *a, int lenB, const void *b)
{
    return Db::compareUtf8(static_cast<const char *>(a), lenA, static_cast<const char *>(b), lenB);
}

// The engine calls like(pattern, text) for "text LIKE pattern", so the pattern is the first
// argument. Returning without setting a result gives NULL, as a NULL pattern, text or escape
// requires.
void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const unsigned char *pattern = sqlite3_value_text(argv[0]);
    const unsigned char *text = sqlite3_value_text(argv[1]);
    char32_t escape = 0;
    if (argc == 3) {
        const unsigned char *e = sqlite3_value_text(argv[2]);
        if (!e) {
            return;
        }
        const int elen = sqlite3_value_bytes(argv[2]);
        const unsigned char *ep = e;
        escape = elen > 0 ? decodeUtf8(ep, e + elen) : 0;
        // After decoding one character ep must stand exactly at the end. "ab" leaves one byte over
        // and is refused, as is an empty escape; "ä" is two bytes but one character and passes.
        if (elen == 0 || ep != e + elen) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    if (!pattern || !text)
        return; // NULL
    // Asked only after sqlite3_value_text, which may convert the value; the byte counts then
    // belong to the UTF-8 form that the pointers refer to.
    const int plen = sqlite3_value_bytes(argv[0]);
    const int tlen = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, likeUtf8(pattern, pattern + plen, text, text + tlen, escape) ? 1 : 0);
}

// A number as a user types it: decimal comma, no grouping, no trailing zeros, at most 15
// significant digits (so 0.1 + 0.2 reads "0,3"), no exponent.
int shortestText(double d, char *buf, int size)
{
    auto r = std::to_chars(buf, buf + size, d, std::chars_format::general, 15);
    // The general format switches to an exponent for very small and very large numbers: 0.00001
    // comes out as 1e-05 and is written again in fixed form. If that does not fit the buffer, the
    // function returns 0 characters.
    if (r.ec != std::errc() || std::find(buf, r.ptr, 'e') != r.ptr)
        r = std::to_chars(buf, buf + size, d, std::chars_format::fixed);
    if (r.ec != std::errc())
        return 0;
    for (char *p = buf; p < r.ptr; ++p)
        if (*p == '.')
            *p = ',';
    return int(r.ptr - buf);
}

// A Currency value (ten-thousandths) with the decimals it has: "1234,5", "12", "-0,0001".
int currencyText(sqlite3_int64 raw, char *buf)
{
    const bool negative = raw < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose positive
    // counterpart does not fit the signed type.
    const unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(raw) : raw;
    int n = std::snprintf(buf, 32, "%s%llu", negative ? "-" : "", u / 10000);
    unsigned frac = unsigned(u % 10000);
    if (frac) {
        // Each trailing zero removed also shortens the padded width, so leading zeros survive. Raw
        // 10050 has frac 50, which becomes 5 with width 3, and the text is "1,005".
        int digits = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        n += std::snprintf(buf + n, 16, ",%0*u", digits, frac);
    }
    return n;
}

// jettext(x [, declared type]): a stored value as the text the older engine compared a LIKE
// pattern with, so that a typed "12,5" finds an amount of 12,50 and "12" no longer finds 1200.
// With the declared type "CURRENCY" an integer is read as ten-thousandths.
void likeTextFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    bool currency = false;
    if (argc == 2) {
        const unsigned char *t = sqlite3_value_text(argv[1]);
        // A missing, NULL or different declared type leaves the number unscaled: 12500 reads
        // "12500" without the type and "1,25" with it.
        currency = t && sqlite3_stricmp(reinterpret_cast<const char *>(t), "CURRENCY") == 0;
    }
    char buf[64];
    int n = 0;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        if (currency)
            n = currencyText(sqlite3_value_int64(v), buf);
        else
            n = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(sqlite3_value_int64(v)));
        break;
    case SQLITE_FLOAT:
        n = shortestText(currency ? sqlite3_value_double(v) / 10000.0 : sqlite3_value_double(v), buf, sizeof buf);
        break;
    // Texts and blobs are passed through unchanged; only numbers need a textual form.
    default:
        sqlite3_result_value(ctx, v);
        return;
    }
    // SQLITE_TRANSIENT makes the engine copy the text at once, because buf ends with this call.
    sqlite3_result_text(ctx, buf, n, SQLITE_TRANSIENT);
}

// ---------------------------------------------------------------------------------------------
// Currency arithmetic in SQL: the operations of the `Currency` type itself, so that a statement
// computes exactly what C++ computes on the values it reads. An operand is converted as a value
// read through Qt would be (`Currency::fromSql`); a Null operand gives Null; overflow and
// division by zero are errors of the statement, never a wrapped or a floating value.

QVariant readAsQt(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return {};
    }
}

// An operand as `Currency::fromSql` reads it; a stored amount (an integer) needs no detour.
Currency operand(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return Currency::fromRaw(sqlite3_value_int64(v));
    return Currency::fromSql(readAsQt(v));
}

// Shared frame of the arithmetic functions. The first operand is converted here and op converts
// the second itself, since for rounding that is not an amount. The result goes back as raw
// ten-thousandths, so calls can be nested in a statement.
template <typename Op> void currencyFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv, Op op)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return; // Null
    // Converting an operand can throw as well as computing with it, so both happen inside the try.
    // The exception must become a statement error here, as it may not travel through the engine's
    // C code.
    try {
        sqlite3_result_int64(ctx, op(operand(argv[0]), argv).raw());
    } catch (const CurrencyError &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Both operands and the result are ten-thousandths: currency_mul(15000, 20000) is 1.5 * 2 and
// gives 30000.
void currencyMul(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    currencyFunction(ctx, argc, argv, [](Currency a, sqlite3_value **v) { return a * operand(v[1]); });
}

void currencyDiv(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    currencyFunction(ctx, argc, argv, [](Currency a, sqlite3_value **v) { return a / operand(v[1]); });
}

void currencyAdd(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    currencyFunction(ctx, argc, argv, [](Currency a, sqlite3_value **v) { return a + operand(v[1]); });
}

void currencySub(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    currencyFunction(ctx, argc, argv, [](Currency a, sqlite3_value **v) { return a - operand(v[1]); });
}

// Commercial rounding to 0..4 decimals, half away from zero (`Currency::rounded`).
void currencyRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The second argument is a plain number of decimals, not ten-thousandths:
    // currency_round(10050, 2) gives 10100.
    currencyFunction(ctx, argc, argv,
                     [](Currency a, sqlite3_value **v) { return a.rounded(int(sqlite3_value_int64(v[1]))); });
}

// ---------------------------------------------------------------------------------------------
// Connection registry

QMutex registryMutex;
QHash<QString, QString> &registry() // connection name -> canonical file path
{
    static QHash<QString, QString> r;
    return r;
}

// Resolves links and relative parts so that different spellings of one file compare equal. Qt
// returns an empty canonical path for a file that does not exist; the absolute path stands in
// then.
QString canonical(const QString &path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// Percent-encoding keeps a '?', '#' or '%' in a file name from being read as URI syntax. The mode
// rw opens for writing but does not create a missing file, so a mistyped path fails instead of
// producing an empty database.
QString uriFor(const QString &path, bool readOnly)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    const QByteArray enc = QUrl::toPercentEncoding(abs, "/");
    return QStringLiteral("file:") + QString::fromLatin1(enc) +
           (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
}

// Asks whether anyone may write, as a check beside isWritable(): a process with superuser rights
// can be told that it may write although every write bit is off.
bool hasWriteBit(const QFileInfo &fi)
{
    return fi.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

// Writing needs the folder as well as the file, because the engine creates its rollback journal
// beside the database. An empty DbError means that the folder can be used.
DbError checkFolderWritable(const QString &path)
{
    const QFileInfo dir(QFileInfo(path).absolutePath());
    if (!dir.exists())
        return DbError::make(DbError::Kind::MissingFile, SQLITE_CANTOPEN,
                             QStringLiteral("Der Ordner „%1“ ist nicht vorhanden").arg(dir.absoluteFilePath()));
    if (!hasWriteBit(dir) || !dir.isWritable())
        return DbError::make(DbError::Kind::ReadOnly, SQLITE_READONLY,
                             QStringLiteral("Der Ordner „%1“ ist schreibgeschützt").arg(dir.absoluteFilePath()));
    return {};
}

QMutex observerMutex;
Db::ConnectionObserver &connectionObserver()
{
    static Db::ConnectionObserver b;
    return b;
}

// The observer is copied under the lock and called after its release, so it can replace itself or
// open and close connections. Connections without a file, such as in-memory ones, are not
// reported.
void notifyObserver(Db::ConnectionEvent ereignis, const QString &name, const QString &pfad)
{
    Db::ConnectionObserver b;
    {
        const QMutexLocker l(&observerMutex);
        b = connectionObserver();
    }
    if (b && !pfad.isEmpty())
        b(ereignis, name, pfad);
}

// Opens through Qt's driver, configures the handle and only then registers the name and tells the
// observer. After a failure neither has happened and the name is free again for another attempt.
DbError openConnection(const QString &path, const QString &name, const Db::Options &options)
{
    if (QSqlDatabase::contains(name))
        return DbError::make(DbError::Kind::Other, SQLITE_MISUSE,
                             QStringLiteral("Die Verbindung „%1“ ist bereits geöffnet").arg(name));
    DbError error;
    {
        // The block ends this QSqlDatabase object before removeDatabase below, which requires that
        // no copy of the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(uriFor(path, options.readOnly));
        // The first option is needed for the driver to accept the file: address. The time-out also
        // stays readable in the option text, from which followReplacedFile takes it when it
        // reopens the connection.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeoutMs));
        if (!db.open()) {
            error = DbError::fromQt(db.lastError());
            // If the driver's error does not translate into a DbError, a general one is made, so a
            // failed open is never taken for success.
            if (!error)
                error = DbError::make(DbError::Kind::Other, -1, db.lastError().text());
        } else {
            error = Db::configure(db, options.busyTimeoutMs);
        }
        if (error) {
            error.text = QStringLiteral("Die Datenbank „%1“ kann nicht geöffnet werden: %2")
                             .arg(QDir::toNativeSeparators(path), error.text);
            db.close();
        }
    }
    if (error) {
        QSqlDatabase::removeDatabase(name);
        return error;
    }
    const QString file = canonical(path);
    {
        QMutexLocker lock(&registryMutex);
        registry().insert(name, file);
    }
    notifyObserver(Db::ConnectionEvent::Opened, name, file);
    return {};
}

void bindAll(QSqlQuery &q, const QVariantList &values)
{
    for (const QVariant &v : values)
        Db::addBindValue(q, v);
}

// State of the open transaction of one connection name, shared by all its guards. The outermost
// guard creates it after BEGIN and removes it before COMMIT or ROLLBACK.
struct TxState
{
    // Guards alive on the connection; 0 means that no transaction of a guard is open.
    int depth = 0;
    // Set when an inner guard without a savepoint gave up, or when a savepoint could not be
    // undone. The outer commit then rolls everything back.
    bool failed = false;
    // Chosen by the outermost guard: whether a guard directly inside it gets a savepoint of its
    // own.
    bool savepoints = false;
    // A guard inside the open savepoint ended without commit.
    bool partFailed = false;
    // What runs once the outer transaction is committed; `savepointMark` of them were queued
    // before the open savepoint.
    QList<std::function<void()>> afterCommit;
    qsizetype savepointMark = 0;
};

QMutex txMutex;
QHash<QString, TxState> &txStates()
{
    static QHash<QString, TxState> s;
    return s;
}

} // namespace

namespace Db {

int compareUtf8(const char *a, int lenA, const char *b, int lenB)
{
    // Fast path: identical ASCII bytes need no folding.
    int i = 0;
    // Skipping ends at the first byte that differs or is not ASCII, so both readers start at the
    // beginning of a character. What was skipped is identical and cannot influence the result.
    const int n = std::min(lenA, lenB);
    while (i < n && a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80)
        ++i;
    if (i == lenA && i == lenB)
        return 0;
    UnitReader ra(a + i, lenA - i);
    UnitReader rb(b + i, lenB - i);
    // Holds the first accent difference, which counts only if all primaries agree. "Äpfel" against
    // "Apfelbaum" notes 1 here, yet the first text runs out earlier and the result is -1. "Äpfel"
    // against "Apfel" ends together and returns the noted 1.
    int secondary = 0;
    for (;;) {
        Unit ua, ub;
        const bool ha = ra.next(ua);
        const bool hb = rb.next(ub);
        if (!ha || !hb) {
            if (ha != hb)
                return ha ? 1 : -1;
            return secondary;
        }
        if (ua.primary != ub.primary)
            return ua.primary < ub.primary ? -1 : 1;
        if (!secondary && ua.secondary != ub.secondary)
            secondary = ua.secondary < ub.secondary ? -1 : 1;
    }
}

// The key is meant for equality and hashing only. Weights are stored in the machine's byte order,
// so sorting by keys need not follow the collation.
QByteArray collationKey(const char *s, int len)
{
    // Equal means the same units, primary and secondary weight alike (see compareUtf8).
    QByteArray key;
    // A unit takes 8 bytes, and in well-formed UTF-8 no character gives more units than it has
    // bytes: ß has two of each. The reservation therefore covers the whole key.
    key.reserve(len * 8);
    UnitReader r(s, len);
    Unit u;
    while (r.next(u)) {
        key.append(reinterpret_cast<const char *>(&u.primary), sizeof u.primary);
        key.append(reinterpret_cast<const char *>(&u.secondary), sizeof u.secondary);
    }
    return key;
}

int compareText(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

// A null QChar as escape becomes 0, which the matcher takes as no escape character.
bool likeMatch(const QString &pattern, const QString &text, QChar escape)
{
    const QByteArray p = pattern.toUtf8();
    const QByteArray t = text.toUtf8();
    const auto *pp = reinterpret_cast<const unsigned char *>(p.constData());
    const auto *tp = reinterpret_cast<const unsigned char *>(t.constData());
    return likeUtf8(pp, pp + p.size(), tp, tp + t.size(), escape.unicode());
}

QString likePrefixPattern(const QString &typed)
{
    QString out;
    out.reserve(typed.size() + 2);
    for (const QChar c : typed) {
        // Typed wildcards and the escape character itself are escaped, so the input is matched
        // literally and only the % appended at the end acts as a wildcard.
        if (c == u'%' || c == u'_' || c == Escape)
            out += Escape;
        out += c;
    }
    out += u'%';
    return out;
}

// Gives a range, from the first text up to but excluding the second, that holds every text
// starting with what was typed. "Ma" gives "m" and "n". Only the first character is used, so the
// range is wider than the pattern and LIKE still has to be applied. No value means that no such
// range can be given.
std::optional<std::pair<QString, QString>> likePrefixBounds(const QString &typed)
{
    if (typed.isEmpty() || typed.at(0).isSurrogate())
        return std::nullopt;
    const char32_t c = typed.at(0).unicode();
    if (c >= TableSize)
        return std::nullopt;
    const char32_t f = likeFold(c);
    // Every character LIKE takes for c must begin its collation units with the primary f. Above
    // the table a character's primary is its fold, the capital sharp s (folded to ß) aside.
    if (f >= TableSize || f == 0xDF)
        return std::nullopt;
    const auto erstePrimaer = [](char32_t x) { return x < 0x80 ? asciiFold(static_cast<unsigned char>(x)) : foldTable()[x].primary; };
    // LIKE and the collation must agree on where the character sorts. For "ä" LIKE keeps ä, but
    // the collation files it under primary a; a range starting at ä would lose the matches, so
    // none is returned.
    for (char32_t x = 0; x < TableSize; ++x)
        if (likeFold(x) == f && erstePrimaer(x) != f)
            return std::nullopt;
    // The character that is the single unit (p, 0): no text of first primary p sorts below it,
    // and none of a smaller first primary reaches it.
    const auto einzeln = [](char32_t p) -> std::optional<QString> {
        if (p >= TableSize || (p >= 0xD800 && p < 0xE000))
            return std::nullopt;
        // A bound must fold to itself and carry no second unit or accent weight. After '@' comes
        // 'A', which folds to a and so cannot serve as the upper bound; '@' therefore gets no
        // range.
        if (p < 0x80 ? asciiFold(static_cast<unsigned char>(p)) != p
                     : (foldTable()[p].primary != p || foldTable()[p].primary2 || foldTable()[p].secondary))
            return std::nullopt;
        return QString(QChar(char16_t(p)));
    };
    const auto unten = einzeln(f);
    const auto oben = einzeln(f + 1);
    if (!unten || !oben)
        return std::nullopt;
    return std::pair{*unten, *oben};
}

// Translates * and ? into LIKE wildcards and escapes characters that LIKE would treat specially,
// so in "50%*" the percent sign is literal and the star matches any rest.
QString jetLikePattern(const QString &typed)
{
    QString out;
    out.reserve(typed.size() + 2);
    for (const QChar c : typed) {
        if (c == u'*')
            out += u'%';
        else if (c == u'?')
            out += u'_';
        else {
            if (c == u'%' || c == u'_' || c == Escape)
                out += Escape;
            out += c;
        }
    }
    return out;
}

// The handle stays the driver's property and is valid only until the connection closes. Null is
// returned without a driver or where the driver's handle is of another type.
sqlite3 *rawHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is compared before the cast, because the variant's memory is read as a pointer
    // to the engine's connection.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

// Calls tick about every 4000 steps of the engine's virtual machine; a tick that returns false
// ends the running statement. The engine keeps one progress handler per connection, so a second
// object on the same connection replaces the first, and its destructor leaves none. The handler
// receives this object's address, which must stay put while it lives.
StatementTicks::StatementTicks(const QSqlDatabase &db, std::function<bool()> tick)
    : m_h(rawHandle(db)), m_tick(std::move(tick))
{
    m_missesBefore = cacheMisses();
    if (m_h)
        sqlite3_progress_handler(m_h, 4000, &StatementTicks::call, this);
}

qint64 StatementTicks::cacheMisses() const
{
    int now = 0, highest = 0;
    if (!m_h || sqlite3_db_status(m_h, SQLITE_DBSTATUS_CACHE_MISS, &now, &highest, 0) != SQLITE_OK)
        return 0;
    return now;
}

// Counts cache misses since construction as pages read. A page that was evicted and fetched again
// counts twice, so the figure can exceed the size of the file; checkEveryPage caps its share for
// that reason.
qint64 StatementTicks::pagesRead() const
{
    return cacheMisses() - m_missesBefore;
}

PageCheckResult checkEveryPage(const QSqlDatabase &db, const std::function<bool(double share)> &share)
{
    PageCheckResult c;
    QSqlQuery q(db);
    // Starts at 1 and never falls below it, so the share can be computed for an empty file or
    // after a failed count.
    qint64 seiten = 1;
    if (!query(q, QStringLiteral("PRAGMA page_count")) && q.next())
        seiten = std::max<qint64>(1, q.value(0).toLongLong());
    q.finish();
    sqlite3 *h = rawHandle(db);
    // Without a thread-safe engine the check runs on this thread, and progress then comes only as
    // often as the engine calls its handler.
    if (!h || !sqlite3_threadsafe()) {
        // The lambda names the object it is passed to. That works because the constructor only
        // stores it, and the first call comes when a statement runs.
        StatementTicks ticken(db, [&] { return share(std::min(0.99, double(ticken.pagesRead()) / double(seiten))); });
        c.error = query(q, QStringLiteral("PRAGMA quick_check"));
        c.stopped = ticken.stopped();
        c.sound = !c.error && !c.stopped && q.next() && q.value(0).toString() == u"ok";
        q.finish();
        return c;
    }
    // The engine walks each tree of the file in one step of its own, which calls no progress
    // handler: on a large plant that is seconds. The check runs beside this thread, which tells
    // `share` a few times a second meanwhile, so the run's box moves and a stop is answered
    // (the engine is interrupted); nothing here touches the connection until the check has ended.
    std::atomic<qint64> gelesen{0};
    std::atomic<bool> halt{false};
    // These three are written by the checking thread and read only after pruefung.get(), which
    // orders the accesses. Only the page count and the stop flag are shared during the run and
    // need to be atomic.
    int rc = SQLITE_OK;
    QString ergebnis;
    QString meldung;
    auto pruefung = std::async(std::launch::async, [&] {
        int missesBefore = 0, highest = 0;
        sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_MISS, &missesBefore, &highest, 0);
        // Lives on the checking thread's stack, with its address in the progress handler; the
        // handler is removed before the thread function returns.
        struct Zaehler
        {
            sqlite3 *h;
            int before;
            std::atomic<qint64> *gelesen;
            std::atomic<bool> *halt;
        } z{h, missesBefore, &gelesen, &halt};
        sqlite3_progress_handler(
            h, 4000,
            [](void *arg) -> int {
                auto *z = static_cast<Zaehler *>(arg);
                int now = 0, hi = 0;
                if (sqlite3_db_status(z->h, SQLITE_DBSTATUS_CACHE_MISS, &now, &hi, 0) == SQLITE_OK)
                    z->gelesen->store(now - z->before);
                return z->halt->load() ? 1 : 0;
            },
            &z);
        sqlite3_stmt *stmt = nullptr;
        rc = sqlite3_prepare_v2(h, "PRAGMA quick_check", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW)
                ergebnis = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        // The message is copied before the statement is finalised, since later calls on the handle
        // may replace it.
        if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
            meldung = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(stmt);
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
    });
    // Wakes every 50 ms to report progress. After a stop, share is not called again, but the loop
    // still waits for the check to end, because the thread uses local variables of this function.
    while (pruefung.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (!halt.load() && !share(std::min(0.99, double(gelesen.load()) / double(seiten)))) {
            // Both signals are needed. The interrupt reaches a long step that calls no progress
            // handler, but has no effect if no statement is running yet; the flag then stops the
            // check at its next handler call.
            halt.store(true);
            sqlite3_interrupt(h);
        }
    pruefung.get();
    // A stop takes precedence over the interrupt error it causes: the caller sees stopped, with
    // neither an error nor a sound file.
    c.stopped = halt.load();
    if (!c.stopped && rc != SQLITE_ROW && rc != SQLITE_DONE)
        c.error = DbError::fromSqlite(rc, meldung);
    c.sound = !c.error && !c.stopped && ergebnis == u"ok";
    return c;
}

StatementTicks::~StatementTicks()
{
    if (m_h)
        sqlite3_progress_handler(m_h, 0, nullptr, nullptr);
}

// Once tick has asked for a stop it is not asked again, and every later call keeps returning 1.
// The engine ends the statement with an interrupt error on a non-zero answer.
int StatementTicks::call(void *self)
{
    auto *t = static_cast<StatementTicks *>(self);
    if (!t->m_stopped && t->m_tick && !t->m_tick())
        t->m_stopped = true;
    return t->m_stopped ? 1 : 0;
}

namespace {
// The engine's statement of a prepared query; null when the driver dropped it (connection closed).
sqlite3_stmt *statementOf(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(h.constData());
}
} // namespace

// One entry per result column. A computed column has no declared type and gives an empty text, so
// positions still match the columns. A query without an engine statement gives an empty list.
QStringList declaredTypes(const QSqlQuery &q)
{
    QStringList out;
    sqlite3_stmt *stmt = statementOf(q);
    if (!stmt)
        return out;
    const int count = sqlite3_column_count(stmt);
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << QString::fromUtf8(sqlite3_column_decltype(stmt, i));
    return out;
}

// Tells whether a result column is its table's row key. That holds only for the sole primary key
// column, declared exactly INTEGER, of a table that has row keys. Each condition matters: INT
// PRIMARY KEY, a composite key or a WITHOUT ROWID table has a key that is not the row number.
bool isRowKey(const QSqlQuery &q, int column)
{
    sqlite3_stmt *stmt = statementOf(q);
    if (!stmt || column < 0 || column >= sqlite3_column_count(stmt))
        return false;
    const char *schema = sqlite3_column_database_name(stmt, column);
    const char *table = sqlite3_column_table_name(stmt, column);
    const char *name = sqlite3_column_origin_name(stmt, column);
    // A computed column has no table of origin, and so no names to look up.
    if (!schema || !table || !name)
        return false;
    sqlite3 *h = sqlite3_db_handle(stmt);
    const char *type = nullptr;
    int pk = 0;
    if (sqlite3_table_column_metadata(h, schema, table, name, &type, nullptr, nullptr, &pk, nullptr) != SQLITE_OK ||
        !pk || !type || sqlite3_stricmp(type, "INTEGER") != 0)
        return false;
    // The only column of the key, of a table with row keys.
    sqlite3_stmt *info = nullptr;
    if (sqlite3_prepare_v2(h,
                           "SELECT (SELECT count(*) FROM pragma_table_info(?1, ?2) WHERE pk > 0), "
                           "(SELECT count(*) FROM pragma_table_list(?1) WHERE schema = ?2 AND wr = 0)",
                           -1, &info, nullptr) != SQLITE_OK) {
        sqlite3_finalize(info);
        return false;
    }
    sqlite3_bind_text(info, 1, table, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(info, 2, schema, -1, SQLITE_TRANSIENT);
    const bool ja = sqlite3_step(info) == SQLITE_ROW && sqlite3_column_int(info, 0) == 1 &&
                    sqlite3_column_int(info, 1) == 1;
    sqlite3_finalize(info);
    return ja;
}

namespace {
// Whether the file that `q`'s connection reads stores its texts as UTF-8: asked once a connection
// (and again when it follows a replaced file).
bool textsUtf8(const QSqlQuery &q, sqlite3_stmt *stmt)
{
    auto *treiber = const_cast<QSqlDriver *>(q.driver());
    if (!treiber)
        return SqlCursor::fileIsUtf8(sqlite3_db_handle(stmt));
    // The answer is kept as a property on the driver, so it ends with the driver;
    // followReplacedFile clears it because another file may use another encoding.
    const QVariant bekannt = treiber->property(TextsUtf8);
    if (bekannt.isValid())
        return bekannt.toBool();
    const bool utf8 = SqlCursor::fileIsUtf8(sqlite3_db_handle(stmt));
    treiber->setProperty(TextsUtf8, utf8);
    return utf8;
}

// The error of a step that gave neither a row nor the end.
DbError stepError(sqlite3_stmt *stmt)
{
    sqlite3 *h = sqlite3_db_handle(stmt);
    return DbError::fromSqlite(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
}
} // namespace

// Reads the rows from the engine directly, passing over the driver's own row fetching. The query
// must have been executed and not advanced. Afterwards the driver's position no longer matches the
// statement, so the query cannot be continued with next().
DbError readRows(QSqlQuery &q, const std::function<bool(QVector<QVariant> &&)> &zeile)
{
    sqlite3_stmt *stmt = statementOf(q);
    if (!stmt || !q.isActive())
        return DbError::make(DbError::Kind::Other, 0, QStringLiteral("Die Abfrage ist nicht ausgeführt"));
    // The driver's execution has stepped to the first row and stays there; no row when it found
    // none.
    if (sqlite3_data_count(stmt) == 0)
        return {};
    const QSql::NumericalPrecisionPolicy genauigkeit = q.numericalPrecisionPolicy();
    const int n = sqlite3_column_count(stmt);
    const bool utf8 = textsUtf8(q, stmt);
    for (;;) {
        QVector<QVariant> werte;
        werte.reserve(n);
        for (int i = 0; i < n; ++i)
            werte.append(SqlCursor::readAsDriver(stmt, i, genauigkeit, utf8));
        // The callback ends the reading by returning false, which is not an error. The statement
        // then stays on its row, and its read lock lasts until the query is finished or destroyed.
        if (!zeile(std::move(werte)))
            return {};
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            return {};
        if (rc != SQLITE_ROW)
            return stepError(stmt);
    }
}

// Adds the remaining rows to count, the current one included, without reading their columns. The
// counter is not reset first, so a caller can continue one it has begun.
DbError skipRows(QSqlQuery &q, qint64 &count)
{
    sqlite3_stmt *stmt = statementOf(q);
    if (!stmt || !q.isActive())
        return DbError::make(DbError::Kind::Other, 0, QStringLiteral("Die Abfrage ist nicht ausgeführt"));
    if (sqlite3_data_count(stmt) == 0)
        return {};
    for (;;) {
        ++count;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            return {};
        if (rc != SQLITE_ROW)
            return stepError(stmt);
    }
}

// The engine reports whether the file it holds open was moved, deleted or replaced at its path
// since opening. A connection without a handle, or a file system layer that cannot answer, counts
// as not replaced.
bool fileReplaced(const QSqlDatabase &db)
{
    sqlite3 *h = rawHandle(db);
    int moved = 0;
    return h && sqlite3_file_control(h, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

namespace {
void forgetKeptQueries(sqlite3 *h);
} // namespace

// Reopens a connection whose file was replaced on disk, so that it does not go on with the old
// file. Nothing happens if the file is still in place. Inside a transaction, or when reopening
// fails, the error for a moved database is returned; in the second case the connection is left
// closed.
DbError followReplacedFile(const QSqlDatabase &db)
{
    if (!fileReplaced(db))
        return {};
    const QString name = db.connectionName();
    // Checked twice: the engine knows a BEGIN issued by any means, the guard state knows the
    // guards. Closing in either case would throw away open changes.
    bool inTransaction = !sqlite3_get_autocommit(rawHandle(db));
    {
        QMutexLocker lock(&txMutex);
        inTransaction = inTransaction || txStates().value(name).depth > 0;
    }
    if (!inTransaction) {
        static const QRegularExpression busy(QStringLiteral("QSQLITE_BUSY_TIMEOUT=(\\d+)"));
        const QRegularExpressionMatch m = busy.match(db.connectOptions());
        // The copies of the connection share its handle: every holder writes to the new file.
        QSqlDatabase same = db;
        // Kept statements have to be finalised before the handle is closed, and their table is
        // keyed by this handle, so this comes first.
        forgetKeptQueries(rawHandle(same));
        same.close();
        same.driver()->setProperty(TextsUtf8, QVariant());
        // Functions, collation, hooks and the busy handler belong to the engine handle, so the
        // reopened connection has to be configured again.
        if (same.open() && !configure(same, m.hasMatch() ? m.captured(1).toInt() : Options{}.busyTimeoutMs))
            return {};
        same.close();
    }
    return DbError::fromSqlite(SQLITE_READONLY_DBMOVED, {});
}

namespace {

// Per connection of ours a number of its own: the engine may give a closed connection's handle
// to the next one.
QMutex connectionsMutex;
QHash<sqlite3 *, quint64> connectionNumbers;
// Starts at 1 so that 0 can mean a handle that was not configured here. changeStamp draws from the
// same counter to make stamps that match no other.
std::atomic<quint64> nextConnectionNumber{1};

} // namespace

namespace {
DbError configureHandle(sqlite3 *h, int busyTimeoutMs);

// The writes of one connection: the latest `Capacity`, numbered from 1. The number of rows the
// engine says it changed is kept beside them: a write that passes the hook (a table emptied at
// once) shows as a difference.
struct WriteLog
{
    // When more writes than this follow a mark, the oldest are gone and rowChangesSince reports
    // that it cannot tell.
    static constexpr int Capacity = 512;
    // Number of the latest write logged; it keeps counting when old entries are dropped.
    quint64 lastHandover = 0;
    std::deque<std::pair<quint64, RowChange>> entries;
    sqlite3 *h = nullptr;
    // Pauses alive: the log goes on when the outermost ends.
    int pauses = 0;
};
QMutex writeLogsMutex;
QHash<sqlite3 *, std::shared_ptr<WriteLog>> writeLogs;

// Called by the engine while a statement is changing rows, so it only notes the change and makes
// no call on the connection. A write is logged when it happens, not when it is committed; after a
// rollback its entry remains.
void writeHook(void *arg, int op, const char *, const char *table, sqlite3_int64 rowid)
{
    auto *log = static_cast<WriteLog *>(arg);
    const QMutexLocker l(&writeLogsMutex);
    RowChange c;
    c.art = op == SQLITE_INSERT ? RowChange::Insert : op == SQLITE_DELETE ? RowChange::Delete : RowChange::Update;
    c.table = QByteArray(table);
    c.rowid = rowid;
    log->entries.emplace_back(++log->lastHandover, std::move(c));
    while (log->entries.size() > size_t(WriteLog::Capacity))
        log->entries.pop_front();
}

// The shared pointer keeps the log alive for the caller even if the connection is closed
// meanwhile. Connections that were not configured here have none.
std::shared_ptr<WriteLog> writeLogOf(const QSqlDatabase &db)
{
    sqlite3 *h = rawHandle(db);
    const QMutexLocker l(&writeLogsMutex);
    return h ? writeLogs.value(h) : nullptr;
}
} // namespace

DbError configure(const QSqlDatabase &db, int busyTimeoutMs)
{
    sqlite3 *h = rawHandle(db);
    if (!h)
        return DbError::make(DbError::Kind::Other, -1, QStringLiteral("Keine SQLite-Verbindung"));
    {
        const QMutexLocker l(&connectionsMutex);
        // Overwrites the number of an earlier connection that had the same handle address, so that
        // what was kept for the old one is recognised as foreign.
        connectionNumbers.insert(h, nextConnectionNumber++);
    }
    {
        auto log = std::make_shared<WriteLog>();
        log->h = h;
        const QMutexLocker l(&writeLogsMutex);
        writeLogs.insert(h, log);
        // The hook gets a bare pointer, and the table's shared pointer keeps the log alive behind
        // it. The hook must therefore be removed before the entry, as close() does.
        sqlite3_update_hook(h, writeHook, log.get());
    }
    return configureHandle(h, busyTimeoutMs);
}

// A mark holds the number of the next write and how many changed rows the engine counted beyond
// the log. With 7 writes logged and 10 rows counted it is 8 and 3. The second figure stays the
// same as long as every change passes the hook.
RowChangeMark rowChangeMark(const QSqlDatabase &db)
{
    const std::shared_ptr<WriteLog> log = writeLogOf(db);
    if (!log)
        return {};
    const QMutexLocker l(&writeLogsMutex);
    return {log->lastHandover + 1, sqlite3_total_changes64(log->h) - qint64(log->lastHandover)};
}

// Returns the writes logged since the mark. An empty list means that none happened; no value means
// that the log cannot say, and the caller has to assume that anything changed.
std::optional<QList<RowChange>> rowChangesSince(const QSqlDatabase &db, const RowChangeMark &mark)
{
    const std::shared_ptr<WriteLog> log = writeLogOf(db);
    if (!log || mark == RowChangeMark())
        return std::nullopt;
    const QMutexLocker l(&writeLogsMutex);
    // Rows the engine counts as changed that the hook never saw (a table emptied at once).
    if (sqlite3_total_changes64(log->h) - qint64(log->lastHandover) != mark.rest)
        return std::nullopt;
    // If writes followed the mark, the first of them must still be there. With mark 8 and 600
    // further writes the last is 607 and the oldest kept is 96, so the list would have a gap.
    if (log->lastHandover >= mark.log && (log->entries.empty() || log->entries.front().first > mark.log))
        return std::nullopt;
    QList<RowChange> out;
    for (const auto &[nummer, c] : log->entries)
        if (nummer >= mark.log)
            out << c;
    return out;
}

RowLogPause::RowLogPause(const QSqlDatabase &db) : m_db(db)
{
    if (const std::shared_ptr<WriteLog> log = writeLogOf(db)) {
        // Pauses are counted, and only the first removes the hook. The engine goes on counting
        // changed rows meanwhile, so after writes during a pause an older mark no longer fits and
        // rowChangesSince returns no value instead of an incomplete list.
        if (log->pauses++ == 0)
            sqlite3_update_hook(log->h, nullptr, nullptr);
        m_paused = true;
    }
}

RowLogPause::~RowLogPause()
{
    if (!m_paused)
        return;
    // The connection may have been closed and its handle given to another meanwhile, whose log
    // was never paused.
    if (const std::shared_ptr<WriteLog> log = writeLogOf(m_db); log && log->pauses > 0 && --log->pauses == 0)
        sqlite3_update_hook(log->h, writeHook, log.get());
}

namespace {
// Per connection of ours, the statements kept prepared, by their text. The connection's number
// tells apart a handle that the engine gave to a connection opened after this one was closed.
struct KeptQueries
{
    static constexpr int Limit = 32;
    quint64 ownerNumber = 0;
    QHash<QString, QSqlQuery> runQuery;
    // The statement that reads the file's data version, asked before most reads of a list.
    std::optional<QSqlQuery> dataVersionOf;
    // The statement that reads the schema's version, asked before every read of a kept statement.
    std::optional<QSqlQuery> schemaVersionOf;
    // While a read scope holds it: stepped and not reset, with the version it read.
    bool held = false;
    qint64 heldVersion = 0;
};
QMutex keptQueriesMutex;
// Never destroyed: at exit the drivers may be gone before it.
QHash<sqlite3 *, KeptQueries> &keptQueries()
{
    static auto *b = new QHash<sqlite3 *, KeptQueries>;
    return *b;
}

quint64 connectionNumber(sqlite3 *h)
{
    const QMutexLocker l(&connectionsMutex);
    return h ? connectionNumbers.value(h) : 0;
}

// Drops what a connection kept; before it closes, so that every statement is finalised.
void forgetKeptQueries(sqlite3 *h)
{
    // Declared before the lock and so destroyed after it: the statements are finalised once the
    // mutex is free again.
    KeptQueries weg;
    const QMutexLocker l(&keptQueriesMutex);
    weg = keptQueries().take(h);
}

// What a connection keeps, made anew for a connection opened since on the same handle; under
// `keptQueriesMutex`.
KeptQueries &keptQueriesOf(sqlite3 *h, quint64 nummer)
{
    // The reference may be used only while the mutex is held, since another insertion can move the
    // entries of the hash.
    KeptQueries &b = keptQueries()[h];
    if (b.ownerNumber != nummer) {
        b = KeptQueries();
        b.ownerNumber = nummer;
    }
    return b;
}

// The kept statement of that text, taken out while it runs: asked again meanwhile, it is prepared
// once more.
QSqlQuery takeQuery(sqlite3 *h, quint64 nummer, const QString &sql)
{
    // Stays an empty query when nothing suitable is kept. Callers recognise that by its driver or
    // its missing statement and prepare a new one.
    QSqlQuery q;
    if (nummer != 0) {
        const QMutexLocker l(&keptQueriesMutex);
        if (auto b = keptQueries().find(h); b != keptQueries().end() && b->ownerNumber == nummer)
            q = b->runQuery.take(sql);
    }
    return q;
}

void putQueryBack(sqlite3 *h, quint64 nummer, const QString &sql, QSqlQuery &&q)
{
    const QMutexLocker l(&keptQueriesMutex);
    KeptQueries &b = keptQueriesOf(h, nummer);
    // A full store is emptied as a whole, without tracking which statement was used last; those
    // still needed are prepared again at their next use.
    if (b.runQuery.size() >= KeptQueries::Limit)
        b.runQuery.clear();
    b.runQuery.insert(sql, std::move(q));
}
} // namespace

namespace {
// The engine's statement of `q`, a statement taken from those kept on the connection of `db`, or
// of `sql` prepared anew in `q` where none was kept (or it was kept for another driver); null
// where it cannot be prepared.
sqlite3_stmt *keptOrPrepared(const QSqlDatabase &db, std::optional<QSqlQuery> &q, const char *sql)
{
    if (sqlite3_stmt *st = q && q->driver() == db.driver() ? statementOf(*q) : nullptr)
        return st;
    q.emplace(db);
    if (!q->prepare(QString::fromLatin1(sql)))
        return nullptr;
    return statementOf(*q);
}

// The file's data version through the statement kept on the connection: preparing it would cost
// more than reading it. A query of the driver holds the statement, so that the driver finalises it
// when the connection closes; it is stepped on the engine itself, which is all it needs. Reset at
// once, unless `halten`: a read scope keeps it running, and with it the read transaction.
std::optional<qint64> dataVersionOf(const QSqlDatabase &db, sqlite3 *h, quint64 nummer, bool halten = false)
{
    std::optional<QSqlQuery> q;
    {
        const QMutexLocker l(&keptQueriesMutex);
        if (auto b = keptQueries().find(h); b != keptQueries().end() && b->ownerNumber == nummer) {
            // While a scope holds the read transaction the file cannot change for this connection,
            // so the version it read is still right. A second scope gets no value and therefore
            // does not release the statement that the first one holds.
            if (b->held)
                return halten ? std::nullopt : std::optional<qint64>(b->heldVersion);
            // Taken out of the store, so it can be stepped without holding the mutex; it is put
            // back below.
            q = std::exchange(b->dataVersionOf, std::nullopt);
        }
    }
    sqlite3_stmt *st = keptOrPrepared(db, q, "PRAGMA data_version");
    if (!st)
        return std::nullopt;
    std::optional<qint64> v;
    if (sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    // Resetting ends the read transaction. It is left running only for a scope that did get a
    // version.
    if (!halten || !v)
        sqlite3_reset(st);
    const QMutexLocker l(&keptQueriesMutex);
    KeptQueries &b = keptQueriesOf(h, nummer);
    b.dataVersionOf = std::move(q);
    b.held = halten && v;
    b.heldVersion = v.value_or(0);
    return v;
}
} // namespace

ReadScope::ReadScope(const QSqlDatabase &db)
{
    sqlite3 *h = rawHandle(db);
    const quint64 nummer = connectionNumber(h);
    if (nummer != 0 && dataVersionOf(db, h, nummer, true)) {
        // Set only when this scope holds the statement. An inner scope on the same connection
        // leaves them unset and leaves the release to the outer one.
        m_h = h;
        m_connectionId = nummer;
    }
}

ReadScope::~ReadScope()
{
    if (!m_h)
        return;
    const QMutexLocker l(&keptQueriesMutex);
    // A connection closed meanwhile took its statements with it.
    if (auto b = keptQueries().find(m_h); b != keptQueries().end() && b->ownerNumber == m_connectionId && b->held) {
        b->held = false;
        if (sqlite3_stmt *st = b->dataVersionOf ? statementOf(*b->dataVersionOf) : nullptr)
            sqlite3_reset(st);
    }
}

// Returns the engine's counter of schema changes, or -1 if it cannot be read. A connection that
// was not configured here is answered too, only without keeping the statement.
int schemaVersion(const QSqlDatabase &db)
{
    sqlite3 *h = rawHandle(db);
    if (!h)
        return -1;
    // Kept on a connection of ours like the data version's statement: preparing it cost more
    // than reading it.
    const quint64 nummer = connectionNumber(h);
    std::optional<QSqlQuery> q;
    if (nummer != 0) {
        const QMutexLocker l(&keptQueriesMutex);
        if (auto b = keptQueries().find(h); b != keptQueries().end() && b->ownerNumber == nummer)
            q = std::exchange(b->schemaVersionOf, std::nullopt);
    }
    sqlite3_stmt *st = keptOrPrepared(db, q, "PRAGMA schema_version");
    if (!st)
        return -1;
    int v = -1;
    if (sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int(st, 0);
    // Reset at once, so the kept statement holds no read lock between calls.
    sqlite3_reset(st);
    if (nummer != 0) {
        const QMutexLocker l(&keptQueriesMutex);
        keptQueriesOf(h, nummer).schemaVersionOf = std::move(q);
    }
    return v;
}

// Combines the connection's number, the file's data version and the engine's count of changed
// rows. The count covers this connection's own writes, which the data version does not show; the
// data version covers commits of other connections. If all three are unchanged, neither side has
// written.
ChangeStamp changeStamp(const QSqlDatabase &db)
{
    sqlite3 *h = rawHandle(db);
    quint64 nummer = 0;
    if (h) {
        const QMutexLocker l(&connectionsMutex);
        nummer = connectionNumbers.value(h);
    }
    // Without a known connection a change could go unseen, so each call gets a fresh number and
    // its stamp differs from every earlier one.
    if (nummer == 0)
        return {nextConnectionNumber++, 0, 0};
    ChangeStamp s{nummer, 0, sqlite3_total_changes64(h)};
    // Writes of other connections show in the file's data version.
    if (const std::optional<qint64> v = dataVersionOf(db, h, nummer))
        s.dataVersion = *v;
    else
        s.connection = nextConnectionNumber++;
    return s;
}

// Asks only whether the statement yields a row, and on a known connection steps it on the engine
// without the driver's result handling. Connections without a number go through queryKept, which
// does not keep their statement.
DbError rowExistsKept(const QSqlDatabase &db, const QString &sql, const QVariantList &values, bool *exists)
{
    *exists = false;
    sqlite3 *h = rawHandle(db);
    const quint64 nummer = connectionNumber(h);
    if (nummer == 0)
        return queryKept(db, sql, values, [&](QSqlQuery &q) { *exists = q.next(); });
    QSqlQuery q = takeQuery(h, nummer, sql);
    sqlite3_stmt *st = q.driver() == db.driver() ? statementOf(q) : nullptr;
    if (!st) {
        q = QSqlQuery(db);
        if (!q.prepare(sql))
            return DbError::fromQt(q.lastError());
        if (!(st = statementOf(q)))
            return queryKept(db, sql, values, [&](QSqlQuery &k) { *exists = k.next(); });
    }
    // The driver's query only holds the statement: it is bound and stepped on the engine, and
    // reset at once, so that it holds no lock.
    BoundStatement run(st);
    int rc = run.bind(values);
    if (rc == SQLITE_OK) {
        rc = run.step();
        *exists = rc == SQLITE_ROW;
    }
    // The error is collected before the statement is cleared, while the handle still describes the
    // failed step.
    const DbError e = rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE
                          ? DbError()
                          : DbError::fromSqlite(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
    run.clear();
    // The statement goes back even after an error, since it has been cleared and can be bound
    // afresh.
    putQueryBack(h, nummer, sql, std::move(q));
    return e;
}

// Runs a statement that stays prepared on its connection and hands the executed query to read. The
// rows are available only inside that callback, because the query is finished before the function
// returns.
DbError queryKept(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                  const std::function<void(QSqlQuery &)> &read)
{
    sqlite3 *h = rawHandle(db);
    const quint64 nummer = connectionNumber(h);
    QSqlQuery q = takeQuery(h, nummer, sql);
    // Runs on every way out, early error returns included. Finishing the query releases its lock
    // before it goes back to the store; a query without an engine statement is dropped.
    const auto zurueck = qScopeGuard([&] {
        q.finish();
        if (nummer != 0 && statementOf(q))
            putQueryBack(h, nummer, sql, std::move(q));
    });
    // A kept statement only gets new values and is executed again. One that belongs to another
    // driver object or has lost its engine statement is prepared anew below.
    if (q.driver() == db.driver() && statementOf(q)) {
        rebind(q, values);
        if (const DbError e = exec(q))
            return e;
    } else {
        q = QSqlQuery(db);
        // Has to be set before execution; forward-only spares the driver from caching rows already
        // read.
        q.setForwardOnly(true);
        if (const DbError e = query(q, sql, values))
            return e;
    }
    read(q);
    return {};
}

namespace {

// The readers that give way to a writer of their file: while one of them runs a statement, a
// connection that waits to write that file stops it (the reader runs it again after the write).
QMutex yieldingMutex;
// Keyed by file name, with pointers that are not owned. A reader is listed only while firstRow
// steps its statement, and both the removal and the interrupting happen under yieldingMutex, so no
// pointer here outlives its reader.
QMultiHash<QByteArray, Reader *> yieldingReaders;

QByteArray fileOf(sqlite3 *h)
{
    const char *f = sqlite3_db_filename(h, "main");
    return f ? QByteArray(f) : QByteArray();
}

// How a connection of ours waits for the lock of another: as the engine's busy time-out does,
// and a connection that may write first makes the readers that give way stop their statements.
struct Warten
{
    int timeoutMs = 5000;
    bool mayWrite = false;
    QByteArray file;
    QElapsedTimer waitingSince;
};
QMutex waitsMutex;
QHash<sqlite3 *, std::shared_ptr<Warten>> waits;

// Busy handler: the engine calls it each time a lock is refused, with mal counting the earlier
// calls of the same wait. Returning 1 makes it try again; returning 0 gives up with a busy error.
// The clock starts at call 0, so the time-out applies to each wait separately.
int warten(void *arg, int mal)
{
    auto *w = static_cast<Warten *>(arg);
    if (mal == 0)
        w->waitingSince.start();
    // Repeated at every attempt, because a reader may start another statement between two of them.
    if (w->mayWrite && !w->file.isEmpty()) {
        const QMutexLocker l(&yieldingMutex);
        for (auto it = yieldingReaders.constFind(w->file); it != yieldingReaders.constEnd() && it.key() == w->file;
             ++it)
            it.value()->giveWay();
    }
    static constexpr int Pausen[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const qint64 bisher = w->waitingSince.elapsed();
    if (bisher >= w->timeoutMs)
        return 0;
    // Pauses grow from 1 ms to 100 ms: short locks cost little time and long ones few attempts.
    // From the twelfth call on the pause stays at 100 ms.
    const int pause = Pausen[std::min<size_t>(size_t(mal), std::size(Pausen) - 1)];
    // The last pause is cut to the time left: 4950 ms into a time-out of 5000 it sleeps 50 and not
    // 100.
    sqlite3_sleep(int(std::min<qint64>(pause, w->timeoutMs - bisher)));
    return 1;
}

void setUpWaiting(sqlite3 *h, int busyTimeoutMs)
{
    auto w = std::make_shared<Warten>();
    w->timeoutMs = busyTimeoutMs;
    w->mayWrite = !sqlite3_db_readonly(h, "main");
    w->file = fileOf(h);
    {
        const QMutexLocker l(&waitsMutex);
        waits.insert(h, w);
    }
    // Replaces the time-out the driver may have set, since a connection has one busy handler. The
    // handler holds a bare pointer that the table keeps alive, so forgetWaiting detaches it before
    // removing the entry.
    sqlite3_busy_handler(h, warten, w.get());
}

void forgetWaiting(sqlite3 *h)
{
    if (!h)
        return;
    sqlite3_busy_handler(h, nullptr, nullptr);
    const QMutexLocker l(&waitsMutex);
    waits.remove(h);
}

} // namespace

// The waiting entry goes first, while the handle is still valid. Closing a null handle does
// nothing, so a reader that was never opened needs no special case.
Reader::~Reader()
{
    forgetWaiting(m_h);
    sqlite3_close_v2(m_h);
}

// Called from the thread of a waiting writer. The flag is set before the interrupt, so it is
// already there when the interrupted step returns and tells this case from other interruptions.
void Reader::giveWay()
{
    m_gaveWay = true;
    sqlite3_interrupt(m_h);
}

DbError Reader::open(const QString &path, int busyTimeoutMs)
{
    return openWith(path, true, busyTimeoutMs);
}

DbError Reader::openForWriting(const QString &path, int busyTimeoutMs)
{
    return openWith(path, false, busyTimeoutMs);
}

// May be called again on an open reader; the old handle is closed first. The new one is stored
// only when fully configured, so after a failure the reader has no connection. Readers get no
// connection number and no write log.
DbError Reader::openWith(const QString &path, bool readOnly, int busyTimeoutMs)
{
    forgetWaiting(m_h);
    sqlite3_close_v2(std::exchange(m_h, nullptr));
    const QByteArray uri = uriFor(path, readOnly).toUtf8();
    sqlite3 *h = nullptr;
    const int rc = sqlite3_open_v2(uri.constData(), &h,
                                   (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        // The engine usually hands out a handle even when opening fails. It carries the message
        // and must still be closed.
        const DbError e = DbError::fromSqlite(rc, h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString());
        sqlite3_close_v2(h);
        return e;
    }
    if (const DbError e = configureHandle(h, busyTimeoutMs)) {
        sqlite3_close_v2(h);
        return e;
    }
    m_h = h;
    return {};
}

namespace {

// The engine's own open file, lent and not owned. Going through it avoids opening the database a
// second time: on POSIX systems closing another descriptor of the file would drop the locks the
// process holds on it. A file without methods is not open.
sqlite3_file *mainFile(sqlite3 *h)
{
    sqlite3_file *f = nullptr;
    if (!h || sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return nullptr;
    return f;
}

} // namespace

DbError Reader::mainFileSize(qint64 *size)
{
    sqlite3_file *f = mainFile(m_h);
    sqlite3_int64 n = 0;
    const int rc = f ? f->pMethods->xFileSize(f, &n) : SQLITE_MISUSE;
    if (rc != SQLITE_OK)
        return DbError::fromSqlite(rc, QStringLiteral("Die Größe der Datei ist nicht lesbar"));
    *size = qint64(n);
    return {};
}

DbError Reader::readMainFile(qint64 offset, char *buffer, int n)
{
    sqlite3_file *f = mainFile(m_h);
    // The engine reports fewer than n bytes as an error of its own, so the range asked for must
    // lie inside the size that mainFileSize gives.
    const int rc = f ? f->pMethods->xRead(f, buffer, n, offset) : SQLITE_MISUSE;
    if (rc != SQLITE_OK)
        return DbError::fromSqlite(rc, QStringLiteral("Die Datei ist nicht lesbar"));
    return {};
}

// Runs a statement for at most one row. No row is not an error: row is then empty, while a row
// that was found has at least one value. The statement is finalised on every way out, so no lock
// remains.
DbError Reader::firstRow(const QString &sql, const QVariantList &values, QVariantList *row)
{
    row->clear();
    if (!m_h)
        return DbError::make(DbError::Kind::Other, SQLITE_MISUSE, QStringLiteral("Keine SQLite-Verbindung"));
    const auto fehler = [this] {
        return DbError::fromSqlite(sqlite3_extended_errcode(m_h), QString::fromUtf8(sqlite3_errmsg(m_h)));
    };
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        return fehler();
    const auto fertig = qScopeGuard([st] { sqlite3_finalize(st); });
    BoundStatement run(st);
    if (run.bind(values) != SQLITE_OK)
        return fehler();
    // Cleared before the reader is listed, so a true value afterwards belongs to this run.
    m_gaveWay = false;
    QByteArray file;
    // Listed just for the duration of the step, the only part that a writer can usefully
    // interrupt.
    if (m_givesWay) {
        file = fileOf(m_h);
        const QMutexLocker l(&yieldingMutex);
        yieldingReaders.insert(file, this);
    }
    const int rc = run.step();
    if (m_givesWay) {
        const QMutexLocker l(&yieldingMutex);
        yieldingReaders.remove(file, this);
    }
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW)
        return fehler();
    // Values are read by the storage class of each value, not by the declared type of the column,
    // so a column can give different types from row to row.
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            *row << QVariant(qint64(sqlite3_column_int64(st, i)));
            break;
        case SQLITE_FLOAT:
            *row << QVariant(sqlite3_column_double(st, i));
            break;
        case SQLITE_NULL:
            *row << QVariant();
            break;
        case SQLITE_BLOB:
            *row << QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)),
                                        sqlite3_column_bytes(st, i)));
            break;
        default:
            *row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                               sqlite3_column_bytes(st, i)));
        }
    return {};
}

void Reader::interrupt()
{
    if (m_h)
        sqlite3_interrupt(m_h);
}

// An empty function removes the handler. The handler belongs to the open handle, so this has to be
// called after opening and again after each reopening.
void Reader::onProgress(int steps, std::function<void()> tick)
{
    m_tick = std::move(tick);
    if (m_h)
        sqlite3_progress_handler(m_h, m_tick ? steps : 0, m_tick ? &Reader::fortschritt : nullptr, this);
}

int Reader::fortschritt(void *self)
{
    static_cast<Reader *>(self)->m_tick();
    // The answer 0 lets the statement go on; this handler only reports and never stops it.
    return 0;
}

namespace {

// Gives every handle, the driver's and Reader's alike, the same behaviour. The first failure skips
// the remaining registrations and is returned; closing the handle is then left to the caller.
DbError configureHandle(sqlite3 *h, int busyTimeoutMs)
{
    sqlite3_extended_result_codes(h, 1);
    // Installed before the first read below, so that even opening waits for a lock instead of
    // failing at once.
    setUpWaiting(h, busyTimeoutMs);
    int rc = sqlite3_create_collation_v2(h, Collation, SQLITE_UTF8, nullptr, collationCallback, nullptr);
    // Defining like with two and three arguments replaces the engine's own LIKE operator on this
    // connection, without and with ESCAPE.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(h, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                                     nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(h, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                                     nullptr);
    for (int args : {1, 2})
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function(h, "jettext", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                         likeTextFunction, nullptr, nullptr);
    const struct
    {
        const char *name;
        void (*function)(sqlite3_context *, int, sqlite3_value **);
    } currencyFunctions[] = {{"currency_mul", currencyMul},
                             {"currency_div", currencyDiv},
                             {"currency_add", currencyAdd},
                             {"currency_sub", currencySub},
                             {"currency_round", currencyRound}};
    for (const auto &f : currencyFunctions)
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function(h, f.name, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.function, nullptr,
                                         nullptr);
    if (rc != SQLITE_OK)
        return DbError::fromSqlite(rc, QString::fromUtf8(sqlite3_errmsg(h)));
    // Reading the schema proves the file is a database and not locked by someone else.
    for (const char *sql : {"SELECT count(*) FROM sqlite_master", "PRAGMA foreign_keys = ON"}) {
        // Foreign keys are enforced per connection, and the setting is not stored in the file, so
        // it has to be made on every handle.
        char *msg = nullptr;
        rc = sqlite3_exec(h, sql, nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            const QString text = msg ? QString::fromUtf8(msg) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_free(msg);
            return DbError::fromSqlite(sqlite3_extended_errcode(h), text);
        }
    }
    // Left out on a read-only connection, because changing the journal mode may have to write to
    // the file.
    if (!sqlite3_db_readonly(h, "main")) {
        char *msg = nullptr;
        rc = sqlite3_exec(h, "PRAGMA journal_mode = DELETE", nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            const QString text = msg ? QString::fromUtf8(msg) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_free(msg);
            return DbError::fromSqlite(sqlite3_extended_errcode(h), text);
        }
    }
    return {};
}

} // namespace

// Checks the file step by step before the driver sees it, so that each cause gets its own kind of
// error and a readable message: missing, not a file, unreadable, no database, write-protected.
DbError openExisting(const QString &path, const QString &connectionName, const Options &options)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo fi(path);
    if (!fi.exists())
        return DbError::make(DbError::Kind::MissingFile, SQLITE_CANTOPEN,
                             QStringLiteral("Die Datei „%1“ ist nicht vorhanden").arg(shown));
    if (!fi.isFile())
        return DbError::make(DbError::Kind::Other, SQLITE_CANTOPEN, QStringLiteral("„%1“ ist keine Datei").arg(shown));
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return DbError::make(DbError::Kind::Other, SQLITE_CANTOPEN,
                                 QStringLiteral("Die Datei „%1“ kann nicht gelesen werden").arg(shown));
        const QByteArray header = f.read(16);
        // The signature is 16 bytes including its final zero, hence the explicit length. An empty
        // file fails here too, although the engine itself would accept it as a new database.
        if (header != QByteArray("SQLite format 3\0", 16))
            return DbError::make(DbError::Kind::NotADatabase, SQLITE_NOTADB,
                                 QStringLiteral("Die Datei „%1“ ist keine Datenbank").arg(shown));
    }
    if (!options.readOnly) {
        if (!hasWriteBit(fi) || !fi.isWritable())
            return DbError::make(DbError::Kind::ReadOnly, SQLITE_READONLY,
                                 QStringLiteral("Die Datei „%1“ ist schreibgeschützt").arg(shown));
        if (DbError e = checkFolderWritable(path))
            return e;
    }
    return openConnection(path, connectionName, options);
}

// Creates the file with the engine alone, closes it and opens it again as a normal connection. It
// refuses an existing file and never overwrites one.
DbError create(const QString &path, const QString &connectionName, const Options &options)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo::exists(path))
        return DbError::make(DbError::Kind::Other, SQLITE_CANTOPEN,
                             QStringLiteral("Die Datei „%1“ ist bereits vorhanden").arg(shown));
    if (DbError e = checkFolderWritable(path))
        return e;
    {
        // Creating the file is the one place where a missing file is wanted.
        sqlite3 *h = nullptr;
        const QByteArray p = QFileInfo(path).absoluteFilePath().toUtf8();
        const int rc = sqlite3_open_v2(p.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        int rc2 = rc;
        if (rc == SQLITE_OK)
            rc2 = sqlite3_exec(h, "PRAGMA journal_mode = DELETE; PRAGMA user_version = 0;", nullptr, nullptr, nullptr);
        // Read before closing, since the text belongs to the handle.
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString();
        sqlite3_close(h);
        if (rc != SQLITE_OK || rc2 != SQLITE_OK) {
            // A half-made file is removed; otherwise the next attempt would be refused because the
            // file exists.
            QFile::remove(path);
            return DbError::fromSqlite(
                rc != SQLITE_OK ? rc : rc2,
                QStringLiteral("Die Datenbank „%1“ kann nicht angelegt werden: %2").arg(shown, msg));
        }
    }
    Options o = options;
    // A new database is opened for writing whatever the caller's options say.
    o.readOnly = false;
    const DbError e = openConnection(path, connectionName, o);
    if (e)
        QFile::remove(path);
    return e;
}

QSqlDatabase connection(const QString &connectionName)
{
    // The false keeps Qt from opening a closed connection as a side effect of asking for it.
    return QSqlDatabase::database(connectionName, false);
}

bool isOpen(const QString &connectionName)
{
    return QSqlDatabase::contains(connectionName) && QSqlDatabase::database(connectionName, false).isOpen();
}

void setConnectionObserver(ConnectionObserver observer)
{
    const QMutexLocker l(&observerMutex);
    connectionObserver() = std::move(observer);
}

// Takes a connection down in a fixed order: what runs later on the file, then the state kept for
// the handle, then the handle, the Qt connection, and last the state kept by name. An unknown name
// is ignored.
void close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    // Looked up first, because the entry is gone by the time the observer needs the path.
    const QString file = filePathOf(connectionName);
    // What runs later on the file ends with the last connection on it.
    if (!file.isEmpty() && connectionsOn(file) == QStringList{connectionName})
        stopLater(file);
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (sqlite3 *h = rawHandle(db)) {
            forgetKeptQueries(h);
            forgetWaiting(h);
            {
                const QMutexLocker l(&connectionsMutex);
                connectionNumbers.remove(h);
            }
            // The hook is removed before its log, to which it holds a bare pointer.
            sqlite3_update_hook(h, nullptr, nullptr);
            const QMutexLocker l(&writeLogsMutex);
            writeLogs.remove(h);
        }
        db.close();
    }
    // Comes after the block, when the local QSqlDatabase no longer refers to the connection.
    QSqlDatabase::removeDatabase(connectionName);
    {
        QMutexLocker lock(&registryMutex);
        registry().remove(connectionName);
    }
    {
        QMutexLocker lock(&txMutex);
        txStates().remove(connectionName);
    }
    // Sent last, so an observer that asks for the connections on the file no longer finds this
    // one.
    notifyObserver(ConnectionEvent::Closed, connectionName, file);
}

QString filePathOf(const QString &connectionName)
{
    {
        QMutexLocker lock(&registryMutex);
        const auto it = registry().constFind(connectionName);
        if (it != registry().constEnd())
            return it.value();
    }
    if (!QSqlDatabase::contains(connectionName))
        return {};
    // For connections not opened here the path is taken from the database name. The query part is
    // cut off before decoding, so an encoded question mark in a file name survives:
    // "file:/d/a%3Fb.db?mode=ro" gives "/d/a?b.db". In-memory databases have no path.
    QString name = QSqlDatabase::database(connectionName, false).databaseName();
    if (name.startsWith(QLatin1String("file:"))) {
        name = name.mid(5);
        name = name.left(name.indexOf(u'?') < 0 ? name.size() : name.indexOf(u'?'));
        name = QUrl::fromPercentEncoding(name.toUtf8());
    }
    return name.isEmpty() || name == QLatin1String(":memory:") ? QString() : canonical(name);
}

QStringList connectionsOn(const QString &path)
{
    const QString target = canonical(path);
    QStringList names;
    for (const QString &name : QSqlDatabase::connectionNames())
        if (filePathOf(name) == target)
            names << name;
    return names;
}

QStringList closeAllOn(const QString &path)
{
    stopLater(path);
    // The names are collected before the first close, which changes the set of connections.
    const QStringList names = connectionsOn(path);
    for (const QString &name : names)
        close(name);
    return names;
}

DbError exec(QSqlQuery &q)
{
    if (!q.exec())
        return DbError::fromQt(q.lastError());
    return {};
}

DbError query(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (!q.prepare(sql))
        return DbError::fromQt(q.lastError());
    bindAll(q, values);
    return exec(q);
}

void rebind(QSqlQuery &q, const QVariantList &values)
{
    // Values are bound by position, in the order of the placeholders; a statement that is run
    // again needs the full set.
    for (int i = 0; i < values.size(); ++i)
        bindValue(q, i, values[i]);
}

DbError exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    return query(q, sql, values);
}

// Queues f until the outermost guard has committed, or runs it at once without a guard's
// transaction. A rollback drops it. Only transactions of TransactionGuard count; a plain BEGIN is
// not seen here.
void whenCommitted(const QSqlDatabase &db, std::function<void()> f)
{
    {
        QMutexLocker lock(&txMutex);
        const auto s = txStates().find(db.connectionName());
        if (s != txStates().end() && s->depth > 0) {
            s->afterCommit.append(std::move(f));
            return;
        }
    }
    // Called without the mutex, so f may itself begin a transaction or queue more work.
    f();
}

} // namespace Db

// ---------------------------------------------------------------------------------------------

TransactionGuard::TransactionGuard(const QSqlDatabase &db, Inner inner) : m_name(db.connectionName()), m_db(db)
{
    QMutexLocker lock(&txMutex);
    TxState &s = txStates()[m_name];
    if (s.depth == 0) {
        // The lock is not held while SQL runs: BEGIN may wait for another writer, and
        // followReplacedFile takes the same mutex, which is not recursive.
        lock.unlock();
        m_beginError = Db::followReplacedFile(m_db);
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
        // and not at the first change in the middle of the work.
        if (!m_beginError)
            m_beginError = Db::exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        lock.relock();
        // A guard that did not begin counts as finished, so its destructor rolls nothing back. The
        // error is kept, and commit() returns it.
        if (m_beginError) {
            m_done = true;
            return;
        }
        m_outer = true;
        // Looked up again, since the reference from before the unlock may no longer be valid.
        txStates()[m_name] = TxState{1, false, inner == Inner::Savepoints, false, {}, 0};
    } else if (s.depth == 1 && s.savepoints) {
        lock.unlock();
        m_beginError = Db::exec(m_db, QStringLiteral("SAVEPOINT fermo_teil"));
        lock.relock();
        if (m_beginError) {
            m_done = true;
            return;
        }
        m_savepoint = true;
        TxState &t = txStates()[m_name];
        t.depth = 2;
        t.partFailed = false;
        // Work queued from here on belongs to the savepoint and is dropped if the savepoint is
        // undone.
        t.savepointMark = t.afterCommit.size();
    } else {
        // Every other guard, including one inside a savepoint, only counts. It has nothing of its
        // own to undo, so its failure falls on the savepoint or on the whole transaction.
        ++s.depth;
    }
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done)
        rollback();
}

// What happens depends on the guard. The outermost commits, a savepoint guard releases its
// savepoint, and any other just steps out. Success of an inner guard does not mean that anything
// is stored yet; that is decided by the outermost commit.
DbError TransactionGuard::commit()
{
    if (m_beginError)
        return m_beginError;
    if (m_done)
        return DbError::make(DbError::Kind::Other, -1, QStringLiteral("Die Transaktion ist bereits beendet"));
    m_done = true;
    QMutexLocker lock(&txMutex);
    TxState &s = txStates()[m_name];
    --s.depth;
    const DbError teilGescheitert = DbError::make(
        DbError::Kind::Other, -1, QStringLiteral("Ein Teil der Änderungen ist gescheitert; nichts wurde gespeichert"));
    if (m_savepoint) {
        const bool failed = s.partFailed;
        s.partFailed = false;
        lock.unlock();
        // Something inside the savepoint failed, so only this part is undone. The caller gets the
        // error and can still let the outer transaction go on.
        if (failed) {
            undoSavepoint();
            return teilGescheitert;
        }
        DbError e = Db::exec(m_db, QStringLiteral("RELEASE fermo_teil"));
        if (e)
            undoSavepoint();
        return e;
    }
    if (!m_outer)
        return {};
    const bool failed = s.failed;
    // Callbacks are taken out and the state is removed before COMMIT, so a callback that begins a
    // transaction of its own finds depth 0 and becomes an outermost guard.
    const QList<std::function<void()>> danach = std::move(s.afterCommit);
    txStates().remove(m_name);
    lock.unlock();
    if (failed) {
        Db::exec(m_db, QStringLiteral("ROLLBACK"));
        return teilGescheitert;
    }
    DbError e = Db::exec(m_db, QStringLiteral("COMMIT"));
    // A failed COMMIT, for instance on a busy file, can leave the transaction open; the explicit
    // ROLLBACK ends it. The queued callbacks are not run.
    if (e) {
        Db::exec(m_db, QStringLiteral("ROLLBACK"));
        return e;
    }
    for (const std::function<void()> &f : danach)
        f();
    return {};
}

// Ends the guard without saving; the destructor calls it for a guard that was not committed. A
// second call does nothing.
void TransactionGuard::rollback()
{
    if (m_done)
        return;
    m_done = true;
    QMutexLocker lock(&txMutex);
    TxState &s = txStates()[m_name];
    --s.depth;
    if (m_savepoint) {
        s.partFailed = false;
        lock.unlock();
        undoSavepoint();
        return;
    }
    if (!m_outer) {
        // The depth has already been lowered. A guard inside a savepoint was the third and leaves
        // 2, so only the savepoint is marked as failed. Otherwise the whole transaction is marked,
        // and the outer commit will roll back.
        if (s.savepoints && s.depth >= 2)
            s.partFailed = true;
        else
            s.failed = true;
        return;
    }
    txStates().remove(m_name);
    lock.unlock();
    Db::exec(m_db, QStringLiteral("ROLLBACK"));
}

void TransactionGuard::undoSavepoint()
{
    {
        QMutexLocker lock(&txMutex);
        TxState &s = txStates()[m_name];
        // With 5 callbacks queued and a mark of 3, the last two came from the undone part and are
        // removed; the first three still wait for the outer commit.
        s.afterCommit.resize(std::min(s.afterCommit.size(), s.savepointMark));
    }
    // When the savepoint cannot be undone the outer transaction can no longer be trusted.
    if (Db::exec(m_db, QStringLiteral("ROLLBACK TO fermo_teil")) ||
        Db::exec(m_db, QStringLiteral("RELEASE fermo_teil"))) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, and RELEASE then removes
        // it. If either fails, the outer commit is turned into a rollback.
        QMutexLocker lock(&txMutex);
        txStates()[m_name].failed = true;
    }
}
