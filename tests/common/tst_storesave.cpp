// The save frame every widget-free store runs its check and write in: one transaction, all or
// nothing, whatever step ends it.
#include "common/storesave.h"
#include "support/platformenvironment.h"

#include "platform/db.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

namespace {

// The result type handed to StoreSave::inTransaction as its template argument. The check returns
// one, and the test then looks at what the frame made of it.
struct Result
{
    // From the check, Saved means that the write may go ahead; as the final outcome it means that
    // the commit went through.
    enum Outcome { Saved, NumberTaken, RecordGone, Failed };
    Outcome outcome = Failed;
    // Stays 0 unless the save succeeds, also when the write had already returned a key.
    qint64 lnummer = 0;
    DbError fehler;
    int position = 0;
};

// What the check does: give an outcome, or fail reading the plant.
enum class Check { Passes, Refuses, Throws };
// What the write does after it has added its row.
enum class Write { GivesKey, RowGone, Throws, BreaksAtCommit };

// Counts the rows of Satz after the save. A failed query gives -1, which matches neither expected
// count, 0 or 1.
int rows(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (Db::query(q, "select count(*) from Satz") || !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace

// The macro specialises a Qt template, so it has to stand outside the anonymous namespace that
// holds the enums.
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(Write)

class tst_storesave : public QObject
{
    Q_OBJECT

private slots:
    void inTransaction_data()
    {
        QTest::addColumn<Check>("check");
        QTest::addColumn<Write>("write");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("keyGiven");
        // A fragment looked for in the error text, whatever its case; empty means that the result
        // may carry no error.
        QTest::addColumn<QString>("fehler");

        QTest::newRow("saved") << Check::Passes << Write::GivesKey << int(Result::Saved) << true << "";
        QTest::newRow("check refuses") << Check::Refuses << Write::GivesKey << int(Result::NumberTaken) << false
                                       << "";
        QTest::newRow("check cannot read") << Check::Throws << Write::GivesKey << int(Result::Failed) << false
                                           << "gelesen";
        QTest::newRow("row gone") << Check::Passes << Write::RowGone << int(Result::RecordGone) << false << "";
        QTest::newRow("write fails") << Check::Passes << Write::Throws << int(Result::Failed) << false
                                     << "geschrieben";
        // The fragment comes from SQLite's own message for a broken foreign key.
        QTest::newRow("commit refused") << Check::Passes << Write::BreaksAtCommit << int(Result::Failed) << false
                                        << "FOREIGN KEY";
    }
    void inTransaction()
    {
        QFETCH(Check, check);
        QFETCH(Write, write);
        QFETCH(int, outcome);
        QFETCH(bool, keyGiven);
        QFETCH(QString, fehler);
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("storesave.0001"), "storesave"));
        // Closes the connection on an early return by a failed check too. Being declared after
        // env, the guard runs before the environment is destroyed.
        const auto schliessen = qScopeGuard([] { Db::close("storesave"); });
        const QSqlDatabase db = Db::connection("storesave");
        // SQLite does not enforce foreign keys unless told to on the connection; without this the
        // "commit refused" case would be saved.
        QVERIFY(!Db::exec(db, "pragma foreign_keys = on"));
        QVERIFY(!Db::exec(db, "create table Eltern (Lnummer integer primary key)"));
        // The deferred reference is checked at commit and not at the insert, so a row with an
        // unknown parent gets through the write and fails only at the end.
        QVERIFY(!Db::exec(db, "create table Satz (Lnummer integer primary key, Eltern integer references "
                              "Eltern (Lnummer) deferrable initially deferred)"));

        bool written = false;
        const auto pruefen = [&] {
            Result r;
            switch (check) {
            case Check::Passes:
                r.outcome = Result::Saved;
                break;
            case Check::Refuses:
                r.outcome = Result::NumberTaken;
                // A mark that only this branch sets, to show that the frame returns the check's
                // own result.
                r.position = 7;
                break;
            case Check::Throws:
                throw DbError::make(DbError::Kind::Other, 3021, "nicht gelesen");
            }
            return r;
        };
        // Adds its row first and only then chooses how to end. In the cases "row gone" and "write
        // fails" there is thus an insert to undo, and the row count of 0 proves the rollback.
        const auto schreiben = [&]() -> std::optional<qint64> {
            // Set before the insert, so that a write which throws also counts as run.
            written = true;
            QSqlQuery q(db);
            // A Null parent breaks no foreign key; 99 does, as Eltern has no rows.
            StoreSave::run(q, "insert into Satz (Lnummer, Eltern) values (41, ?)",
                           {write == Write::BreaksAtCommit ? QVariant(99) : QVariant()});
            switch (write) {
            case Write::GivesKey:
            // Returns the key as a good write would, since the fault shows only at commit.
            case Write::BreaksAtCommit:
                return 41;
            case Write::RowGone:
                return std::nullopt;
            case Write::Throws:
                throw DbError::make(DbError::Kind::Other, 3021, "nicht geschrieben");
            }
            return std::nullopt;
        };
        const Result r = StoreSave::inTransaction<Result>(db, 7, pruefen, schreiben);

        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.lnummer, qint64(keyGiven ? 41 : 0));
        // A check that refuses or throws must keep the write from running at all.
        QCOMPARE(written, check == Check::Passes);
        // A refusal comes back as the check gave it.
        QCOMPARE(r.position, check == Check::Refuses ? 7 : 0);
        QCOMPARE(r.fehler.isError(), !fehler.isEmpty());
        if (!fehler.isEmpty())
            QVERIFY2(r.fehler.text.contains(fehler, Qt::CaseInsensitive), qPrintable(r.fehler.text));
        // Only a commit that went through leaves the row.
        QCOMPARE(rows(db), keyGiven ? 1 : 0);
    }

    void nextNumber_data()
    {
        QTest::addColumn<QString>("bedingung");
        QTest::addColumn<QVariantList>("werte");
        QTest::addColumn<double>("naechste");
        // The highest Nummer in the table is 11, which gives 12; the Null numbers do not count.
        QTest::newRow("whole table") << "" << QVariantList{} << 12.0;
        // Kind 2 holds 5 and a Null, so the next number is 6.
        QTest::newRow("within a kind") << "Art = ?" << QVariantList{2} << 6.0;
        // Kind 3 has no row and so no highest number; the count starts at 1.
        QTest::newRow("an empty kind starts at one") << "Art = ?" << QVariantList{3} << 1.0;
    }
    void nextNumber()
    {
        QFETCH(QString, bedingung);
        QFETCH(QVariantList, werte);
        QFETCH(double, naechste);
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("storesave.0001"), "storesave"));
        const auto schliessen = qScopeGuard([] { Db::close("storesave"); });
        const QSqlDatabase db = Db::connection("storesave");
        // The umlaut in the table name needs quotes in this SQL, while nextNumber is given the
        // bare name.
        QVERIFY(!Db::exec(db, "create table \"Vorgänge\" (Lnummer integer primary key, Art integer, Nummer real)"));
        QVERIFY(!Db::exec(db, "insert into \"Vorgänge\" (Art, Nummer) values (1, 11), (2, 5), (2, null), (4, null)"));
        QCOMPARE(StoreSave::nextNumber<double>(db, "Vorgänge", bedingung, werte), naechste);
        // The column is real, yet the next number must come out the same as a whole number.
        QCOMPARE(StoreSave::nextNumber<qint64>(db, "Vorgänge", bedingung, werte), qint64(naechste));
    }
};

// Runs with a QCoreApplication only, so nothing here may need a window or the screen.
QTEST_GUILESS_MAIN(tst_storesave)
#include "tst_storesave.moc"
