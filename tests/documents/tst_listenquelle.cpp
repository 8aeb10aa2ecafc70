// A list read at a record's place holds the same rows in the same order as the whole list read
// from the top: for every order the journal's grids and settings sort by, and for the lists the
// look-ups, the document rows' articles and the master evaluations read, under a condition or
// none, with the record kept at the top, at block ends, far down, at the end, or not listed.
#include "common/datacontrol.h"
#include "documents/journalliste.h"
#include "evaluations/stammauswertung.h"
#include "support/platformenvironment.h"
#include "ui/belegformular.h"
#include "ui/lookupfamily.h"

#include "platform/db.h"
#include "platform/sqlfilter.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

namespace {

// The columns the orders name, each once, as the first spelling names it.
QStringList orderColumns(const QStringList &orders)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &o : orders)
        for (const QString &t : o.split(u',', Qt::SkipEmptyParts)) {
            const QString name = t.trimmed().section(u' ', 0, 0);
            if (!seen.contains(name.toLower())) {
                seen.insert(name.toLower());
                out << name;
            }
        }
    return out;
}

// The text columns the other lists order by, compared by the German collation as the master
// tables declare them.
const QStringList MasterTexts{QStringLiteral("Kürzel"), QStringLiteral("Bezeichnung")};

// Which list makes the source.
enum class Kind { Journal, Lookup, Articles, Masters };

QStringList journalOrders()
{
    QStringList out{QStringLiteral("Nummer,Datum1"), QStringLiteral("Datum,Stunde")};
    for (const Journalliste::Grid &g : Journalliste::grids())
        for (const Column &c : g.spalten)
            if (!c.sortierung.isEmpty() && !out.contains(c.sortierung))
                out << c.sortierung;
    return out;
}

} // namespace

class tst_listenquelle : public QObject
{
    Q_OBJECT

private slots:
    void readAtPlaceAsFromTop_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("order");
        // Each term compared by the German collation, as the catalogues' lists order by it.
        QTest::addColumn<bool>("collated");
        // The settings' orders, and of the grids' orders one of each shape: how many terms, and
        // whether the first compares numbers or texts (see the fixture's columns below).
        const QStringList columns = orderColumns(journalOrders());
        QSet<QString> shapes;
        const QStringList orders = journalOrders();
        for (qsizetype i = 0; i < orders.size(); ++i) {
            const QString &o = orders[i];
            const QString first = o.section(u',', 0, 0).trimmed();
            const qsizetype c = columns.indexOf(first);
            const QString shape = QStringLiteral("%1 %2").arg(o.count(u',')).arg(c % 2);
            if (i >= 2 && shapes.contains(shape))
                continue;
            shapes.insert(shape);
            const QString descending =
                first + QStringLiteral(" DESC") + (o.contains(u',') ? u',' + o.section(u',', 1) : QString());
            const int j = int(Kind::Journal);
            QTest::newRow(qPrintable(o)) << j << o << false;
            // A header click the second time sorts its first column the other way.
            QTest::newRow(qPrintable(o + QStringLiteral(" (first descending)"))) << j << descending << false;
            if (c % 2 == 1) {
                QTest::newRow(qPrintable(o + QStringLiteral(" (collated)"))) << j << o + QStringLiteral(",lnummer") << true;
                QTest::newRow(qPrintable(o + QStringLiteral(" (collated, first descending)")))
                    << j << descending + QStringLiteral(",lnummer") << true;
            }
        }
        // A look-up's list by its number or its short name, a row's articles by short name or by
        // name, a master evaluation's grid by two of its columns either way round.
        QTest::newRow("look-up by number") << int(Kind::Lookup) << QStringLiteral("Nummer") << false;
        QTest::newRow("look-up by short name") << int(Kind::Lookup) << QStringLiteral("Kürzel") << false;
        QTest::newRow("articles by short name") << int(Kind::Articles) << QStringLiteral("Kürzel") << false;
        QTest::newRow("articles by name") << int(Kind::Articles) << QStringLiteral("Bezeichnung") << false;
        QTest::newRow("masters by short name, name")
            << int(Kind::Masters) << QStringLiteral("Kürzel,Bezeichnung") << false;
        QTest::newRow("masters by name, short name")
            << int(Kind::Masters) << QStringLiteral("Bezeichnung,Kürzel") << false;
    }
    void readAtPlaceAsFromTop()
    {
        QFETCH(int, kind);
        QFETCH(QString, order);
        QFETCH(bool, collated);
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("quelle.0001"), "quelle"));
        const auto zu = qScopeGuard([] { Db::close("quelle"); });
        QSqlDatabase db = Db::connection("quelle");
        // Every column an order names, numbers and texts in turn: ties, Nulls, texts the collation
        // takes as near one another.
        QStringList columns = orderColumns(journalOrders());
        for (const QString &t : MasterTexts)
            if (!columns.contains(t, Qt::CaseInsensitive))
                columns << t;
        QStringList declared{QStringLiteral("lnummer INTEGER PRIMARY KEY"), QStringLiteral("aktiv INTEGER")};
        QStringList values{QStringLiteral("i"), QStringLiteral("CASE WHEN i % 13 = 0 THEN 0 ELSE 1 END")};
        for (int c = 0; c < columns.size(); ++c) {
            const QString name = columns[c];
            if (name.compare(u"lnummer", Qt::CaseInsensitive) == 0 || name.compare(u"aktiv", Qt::CaseInsensitive) == 0)
                continue;
            const int m = 3 + c % 9;
            if (c % 2 == 0 && !MasterTexts.contains(name)) {
                declared << Db::quotedName(name) + QStringLiteral(" INTEGER");
                // The number columns: one of them nearly unique, as a record's number is.
                values << (name.compare(u"Nummer", Qt::CaseInsensitive) == 0
                               ? QStringLiteral("CASE WHEN i % 97 = 0 THEN NULL ELSE (i * 7) % 1499 END")
                               : QStringLiteral("CASE WHEN i % %1 = 0 THEN NULL ELSE i % %2 END").arg(m + 4).arg(m));
            } else {
                declared << Db::quotedName(name) + QStringLiteral(" TEXT COLLATE DE");
                values << QStringLiteral("CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN 'Öl ' || (i % %1) WHEN 2 THEN "
                                         "'oel ' || (i % %1) WHEN 3 THEN 'Maß' || (i % 31) ELSE 'zeile' || i END")
                              .arg(m);
            }
        }
        QVERIFY(!Db::exec(db, QStringLiteral("CREATE TABLE Liste (%1)").arg(declared.join(u','))));
        QVERIFY(!Db::exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                                             "< 900) INSERT INTO Liste SELECT %1 FROM n")
                                  .arg(values.join(u','))));
        const std::pair<const char *, SqlFilter> filters[] = {
            {"every row", SqlFilter(QStringLiteral("1 = 1"))},
            {"active", SqlFilter(QStringLiteral("aktiv = ?"), {1})},
            {"a range", SqlFilter(QStringLiteral("aktiv = ? AND lnummer BETWEEN ? AND ?"), {1, 40, 860})},
            // A look-up's list of the active rows and the record's own.
            {"active or its own", SqlFilter(QStringLiteral("aktiv <> ? OR lnummer = ?"), {0, 26})},
        };
        const QString table = QStringLiteral("Liste");
        const QStringList terms = order.split(u',');
        for (const auto &[what, filter] : filters) {
            std::optional<RecordSource> source;
            switch (Kind(kind)) {
            case Kind::Journal:
                source = Journalliste::recordSource(table, filter, order);
                break;
            case Kind::Lookup: {
                LookupFamily f;
                f.tabelle = table;
                f.gridColumns = {QStringLiteral("lnummer"), order, QStringLiteral("Bezeichnung"), QStringLiteral("aktiv")};
                f.sortOrder = order;
                source = f.listSource(filter.sql(), filter.binds());
                break;
            }
            case Kind::Articles:
                source = Belegformular::articleList(filter.sql(), order);
                source->from = table;
                source->binds = filter.binds();
                break;
            case Kind::Masters: {
                QStringList fields{QStringLiteral("lnummer")};
                for (const QString &t : terms)
                    fields << Db::quotedName(t);
                source = Stammauswertung::gridSource(table, fields, filter, order);
                break;
            }
            }
            QVERIFY2(source->order.size() == terms.size() && source->plainOrder(), qPrintable(order));
            if (collated)
                for (RecordSource::OrderTerm &t : source->order)
                    t.collation = QStringLiteral("DE");
            DataControl whole;
            whole.setDatabase(db);
            whole.setRecordSource(source->sql(), source->allBinds());
            QVERIFY(whole.refresh());
            const int n = whole.recordCount();
            QVERIFY2(n > 300, what);
            QList<qint64> keys;
            for (int r = 0; r < n; ++r)
                keys << whole.value(r, "lnummer").toLongLong();
            for (const bool countLater : {false, true}) {
                DataControl atPlace;
                atPlace.setDatabase(db);
                atPlace.setChunked(true);
                atPlace.setCountOnDemand(countLater);
                atPlace.setRecordSource(*source);
                QCOMPARE(atPlace.recordSource(), whole.recordSource());
                // The top, block ends, far down, the end; an inactive row the list does not hold
                // (but for its own).
                for (const qint64 key :
                     {keys[0], keys[64], keys[n / 2], keys[n - 66], keys[n - 1], qint64(13), qint64(26)}) {
                    const QString where = QStringLiteral("%1, key %2, count later %3").arg(what).arg(key).arg(countLater);
                    QVERIFY(atPlace.refreshAt("lnummer", key));
                    const int expected = std::max(int(keys.indexOf(key)), 0);
                    QCOMPARE(atPlace.value(atPlace.currentRow(), "lnummer").toLongLong(), keys[expected]);
                    QVERIFY2(atPlace.recordCount() == n, qPrintable(where + QStringLiteral(": %1 rows").arg(atPlace.recordCount())));
                    QTRY_COMPARE(atPlace.currentRow(), expected);
                    for (int r = 0; r < n; ++r)
                        QVERIFY2(atPlace.value(r, "lnummer").toLongLong() == keys[r],
                                 qPrintable(where + QStringLiteral(", row %1").arg(r)));
                }
            }
        }
    }
};

QTEST_MAIN(tst_listenquelle)
#include "tst_listenquelle.moc"
