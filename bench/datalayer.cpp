// The data layer on a 100,000-row table, the number pattern and the rich-text round trip.
#include "benchsupport.h"
#include "registry.h"

#include "platform/currency.h"
#include "platform/db.h"
#include "platform/format.h"
#include "platform/richtext.h"
#include "ui/windowfactory.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

// A million amounts through the number pattern of the lists and reports, against the same texts
// written bare from the stored integers (and, for scale, the German locale formatting the same
// values as doubles).
void musterBench()
{
    const int count = 1000000;
    // The fixed seed gives every run the same million amounts, so figures of different runs can be
    // compared.
    QRandomGenerator rng(7);
    QVector<Currency> amounts;
    QVector<double> doubles;
    amounts.reserve(count);
    doubles.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Spreads the raw values evenly from -1,000,000,000,000 up to just below
        // +1,000,000,000,000 in steps of 1000, so about half are negative. The cast comes before
        // the multiplication because the product would overflow an int.
        const Currency c = Currency::fromRaw(qint64(rng.bounded(2000000000)) * 1000 - 1000000000000LL);
        amounts << c;
        doubles << c.toDouble();
    }
    const QString pattern = QStringLiteral("###,###,##0.00");
    const QLocale german(QLocale::German, QLocale::Germany);
    // All three timed loops add to this one sum, on each of their passes. The printed count is
    // therefore a total over them, and using it keeps the formatting from being work without a
    // result.
    qsizetype length = 0;
    const double ours = timeMs([&] {
        for (const Currency &c : amounts)
            length += Format::muster(c, pattern).size();
    });
    const double qt = timeMs([&] {
        for (double d : doubles)
            length += german.toString(d, 'f', 2).size();
    });
    // The floor: the same texts written straight from the stored integers, digit by digit, with
    // the pattern's grouping and two places.
    const double bare = timeMs([&] {
        for (const Currency &c : amounts) {
            // Rounds to hundredths half away from zero: half a hundredth is added with the value's
            // own sign, then the division truncates. If Scale were 10,000, raw 12,350 would become
            // 12,400 / 100 = 124 and raw -12,350 would become -124.
            const qint64 hundertstel = (c.raw() >= 0 ? c.raw() + Currency::Scale / 200 : c.raw() - Currency::Scale / 200) /
                                       (Currency::Scale / 100);
            quint64 rest = hundertstel < 0 ? quint64(-hundertstel) : quint64(hundertstel);
            // Filled from the back, with n as the index of the first character used. The buffer
            // cannot run out: a qint64 has at most 19 digits, so two places, the comma, 17 whole
            // digits, five points and a sign take 26.
            QChar text[40];
            int n = 40;
            for (int i = 0; i < 2; ++i, rest /= 10)
                text[--n] = QChar(u'0' + int(rest % 10));
            text[--n] = u',';
            // The test for ziffern == 0 writes one digit even when nothing is left, so 5
            // hundredths give "0,05". A point goes in before the fourth, seventh and later digits,
            // counted from the comma: 1234567 hundredths give "12.345,67".
            for (int ziffern = 0; ziffern == 0 || rest > 0; ++ziffern, rest /= 10) {
                if (ziffern > 0 && ziffern % 3 == 0)
                    text[--n] = u'.';
                text[--n] = QChar(u'0' + int(rest % 10));
            }
            // The sign follows the rounded value, so a small negative amount that rounds to zero
            // gets no minus.
            if (hundertstel < 0)
                text[--n] = u'-';
            // Builds a real QString, so that the floor also pays for creating one string per
            // amount.
            length += QString(text + n, 40 - n).size();
        }
    });
    ratioLine(QStringLiteral("amounts through a number pattern"), ours,
              {{QStringLiteral("bare"), bare}, {QStringLiteral("QLocale"), qt, Against::Yardstick}},
              QString::asprintf("(%d values, %lld characters)", count, qlonglong(length)));
}

// An article text of 1 MB with words in bold, italic and colour, written as RTF and read back,
// against Qt's own round trip of the same document through HTML.
void richTextBench()
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(&document);
    QTextCharFormat plain, bold, italic, red;
    bold.setFontWeight(QFont::Bold);
    italic.setFontItalic(true);
    italic.setFontFamilies({QStringLiteral("Times New Roman")});
    red.setForeground(QColor(Qt::red));
    red.setFontPointSize(12);
    QRandomGenerator rng(11);
    // The length is checked before each word, so the document ends slightly above the million
    // characters. Counting from 1 keeps a paragraph break from following the very first word.
    for (int word = 1; document.characterCount() < 1000000; ++word) {
        // The first match wins: word 77 is bold although 11 divides it too, and word 143 is
        // italic, not red.
        const QTextCharFormat &format = word % 7 == 0 ? bold : word % 11 == 0 ? italic : word % 13 == 0 ? red : plain;
        cursor.insertText(QString::fromUtf8(Words[rng.bounded(12)]) + QStringLiteral(" 12,5 m³ € "), format);
        if (word % 15 == 0)
            cursor.insertBlock();
    }
    qsizetype rtfSize = 0;
    const double rtfMs = timeMs([&] {
        const QString rtf = RichText::write(document);
        rtfSize = rtf.size();
        // A new document for each pass, so reading never starts on the text of the pass before.
        QTextDocument copy;
        RichText::read(rtf, copy);
    });
    const double htmlMs = timeMs([&] {
        QTextDocument copy;
        copy.setHtml(document.toHtml());
    });
    ratioLine(QStringLiteral("rich text written and read"), rtfMs,
              {{QStringLiteral("HTML"), htmlMs, Against::Yardstick}},
              QString::asprintf("(%d characters, %lld of RTF)", document.characterCount(), qint64(rtfSize)));
}

// The data layer on a table of 100,000 rows: an insert in one transaction, a LIKE prefix with our
// case folding, an ORDER BY with our collation and a sum over a Currency column, each against
// SQLite's own.
int dataLayerBench(const QString &folder)
{
    const QString path = folder + QStringLiteral("/bench.0001");
    if (DbError e = Db::create(path, QStringLiteral("ours"))) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return 1;
    }
    const QSqlDatabase ours = Db::connection(QStringLiteral("ours"));
    // CURRENCY is no type name SQLite knows, so both columns get its NUMERIC affinity. There is no
    // index besides the key, so the LIKE and ORDER BY queries below have to go through the whole
    // table.
    Db::exec(ours, QStringLiteral("CREATE TABLE Bewegungen (lnummer INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "Bezeichnung TEXT, Datum TEXT, Menge CURRENCY, Betrag CURRENCY)"));
    const int rows = 100000;
    QRandomGenerator rng(42);
    // Timed in a single run, given by the 1 at the end: a repeat would add another 100,000 rows
    // and change what the queries below measure.
    const double insertMs = timeMs(
        [&] {
            TransactionGuard tx(ours);
            QSqlQuery q(ours);
            q.prepare(QStringLiteral("INSERT INTO Bewegungen (Bezeichnung, Datum, Menge, Betrag) VALUES (?,?,?,?)"));
            for (int i = 0; i < rows; ++i) {
                const QString name =
                    QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000));
                // Every third name, from row 0 on, is stored in capitals, so the case folding and
                // the collation have differing spellings to deal with.
                q.bindValue(0, i % 3 ? name : name.toUpper());
                // The upper bounds are exclusive: months 1 to 12 and days 1 to 28, which exist in
                // every month. Padded to two digits, they give texts such as "20260307".
                q.bindValue(1, QStringLiteral("2026%1%2")
                                   .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                   .arg(rng.bounded(1, 29), 2, 10, QChar(u'0')));
                q.bindValue(2, Currency::fromRaw(qint64(rng.bounded(100000000))).toSql());
                q.bindValue(3, Currency::fromRaw(qint64(rng.bounded(1000000000)) * 100).toSql());
                q.exec();
            }
            tx.commit();
        },
        1);

    // The same file through a connection with SQLite's own LIKE and no collation of ours.
    QSqlDatabase builtin = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("builtin"));
    // Opened only after the insert has committed, as a second connection does not see uncommitted
    // rows.
    builtin.setDatabaseName(path);
    builtin.open();

    const QString likeSql = QStringLiteral("SELECT lnummer FROM Bewegungen WHERE Bezeichnung LIKE ? ESCAPE '\\'");
    // Both connections get the same statement and the same bound pattern, so only their LIKE
    // differs.
    const QVariantList likeArg{Db::likePrefixPattern(QStringLiteral("mais"))};
    const double likeOurs = timeMs([&] { drain(ours, likeSql, likeArg); });
    const double likeBuiltin = timeMs([&] { drain(builtin, likeSql, likeArg); });
    const double sortOurs = timeMs(
        [&] { drain(ours, QStringLiteral("SELECT Bezeichnung FROM Bewegungen ORDER BY Bezeichnung COLLATE DE")); });
    // Runs on the same connection as the sort before it, so the two statements differ in nothing
    // but the collation.
    const double sortBinary = timeMs(
        [&] { drain(ours, QStringLiteral("SELECT Bezeichnung FROM Bewegungen ORDER BY Bezeichnung COLLATE BINARY")); });
    const double sumCurrency = timeMs([&] { drain(ours, QStringLiteral("SELECT sum(Betrag) FROM Bewegungen")); });
    const double sumReal =
        timeMs([&] { drain(ours, QStringLiteral("SELECT sum(CAST(Betrag AS REAL)) FROM Bewegungen")); });

    std::printf("fermo-bench, %d rows\n", rows);
    // The insert has nothing to be set against, so it is printed plainly and does not enter the
    // run's count of ratios.
    std::printf("%-40s %10.1f ms\n", "insert in one transaction", insertMs);
    ratioLine(QStringLiteral("LIKE prefix, case folding"), likeOurs,
              {{QStringLiteral("built-in"), likeBuiltin, Against::Yardstick}});
    ratioLine(QStringLiteral("ORDER BY with collation"), sortOurs,
              {{QStringLiteral("BINARY"), sortBinary, Against::Yardstick}});
    ratioLine(QStringLiteral("Sum over a Currency column"), sumCurrency,
              {{QStringLiteral("as REAL"), sumReal, Against::Yardstick}});
    return 0;
}

// The items are registered as a side effect of initialising this constant, whose value is not
// read. The two lambdas ignore the folder, as their benches work in memory, and they report
// success regardless of the figures.
[[maybe_unused]] const bool registered =
    Bench::add(QStringLiteral("datalayer"),
               {
                   {QStringLiteral("data-layer"),
                    QStringLiteral("insert, LIKE with case folding, ORDER BY with collation and sum over 100,000 rows"),
                    dataLayerBench},
                   {QStringLiteral("pattern"),
                    QStringLiteral("a million amounts through the number pattern against the German locale"),
                    [](const QString &) {
                        musterBench();
                        return 0;
                    }},
                   {QStringLiteral("rich-text"),
                    QStringLiteral("an article text of 1 MB written as RTF and read back against Qt's own round trip"),
                    [](const QString &) {
                        richTextBench();
                        return 0;
                    }},
               });

} // namespace
