/*
 * Runs the address list and its saving against a plant file made afresh from a template for each
 * test function and data row. The early tests check pure record work: the joined name line,
 * fixed-width text members and the conversion of stored values. The later ones write rows by plain
 * SQL, call AddressTable and read the result back by SQL, so that it is judged by what the
 * database holds. The db handle is shared by the helpers and the tests, and is valid only between
 * init and cleanup. The two save tests also hold a DataControl on the same connection, because a
 * save must keep its list in step with the tables.
 */
#include "support/testenvironment.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "masterdata/addresstable.h"
#include "masterdata/adresssatz.h"
#include "plant/upgrade.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

class TestAddressTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // A QSqlDatabase is a shared handle to a connection, and holding one keeps that connection in
    // use. It therefore has to be let go before the plant is closed.
    QSqlDatabase db;

    // A DbError that tests true means the statement failed. QFAIL records the failure and returns
    // from this helper alone, so the calling test runs on to its next line.
    void exec(const QString &sql, const QVariantList &v = {})
    {
        if (const DbError e = Db::exec(db, sql, v))
            QFAIL(qPrintable(e.text));
    }
    // Gives an invalid QVariant on an error as well as without a row. Converted, that reads as 0
    // or an empty string, the same as a stored NULL, so a check expecting one of those values
    // can't tell these cases apart.
    QVariant wert(const QString &sql, const QVariantList &v = {})
    {
        QSqlQuery q(db);
        if (Db::query(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    // Adds an active address and finds its key through the number, so a number may be used once
    // per test. The name 'Alt' is what the failing-save test later expects to find unchanged.
    qint64 kunde(const QString &kuerzel)
    {
        exec("insert into Kunden (\"kürzel\", Name, Aktiv) values (?, 'Alt', 1)", {kuerzel});
        return wert("select Lnummer from Kunden where \"kürzel\" = ?", {kuerzel}).toLongLong();
    }

private slots:
    // QtTest calls this before each test function and again before each of its data rows, so no
    // row sees what another one wrote. User 7 is the value speichernNeu expects in LNrAnlage.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(env->plantFromTemplate());
        g().BenutzerNr = 7;
        db = PlantDb::plantDatabase();
        QVERIFY(db.isOpen());
    }
    void cleanup()
    {
        // The order matters: first this class's own handle goes, then the plant is closed, and the
        // environment it was made in is destroyed last. The clock is reset because speichernNeu
        // sets it to a fixed time.
        db = QSqlDatabase();
        PlantDb::schliessen();
        Clock::reset();
        env.reset();
    }

    void namenszeile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vorname");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("name and first name") << "Meier"
                                             << "Hans"
                                             << ""
                                             << "Meier Hans";
        QTest::newRow("all three, blanks removed") << " Meier "
                                                   << " Hans"
                                                   << "Dr. "
                                                   << "Meier Hans Dr.";
        QTest::newRow("no name") << ""
                                 << "Hans"
                                 << "Dr."
                                 << "Hans Dr.";
        QTest::newRow("nothing") << " "
                                 << ""
                                 << "  "
                                 << "";
        // The joined text would be 50 + 1 + 8 + 1 + 3 = 63 characters. Cut to 60 it ends in the
        // blank before "Dr.", and with that blank removed 59 are left.
        QTest::newRow("cut before the title, its blank removed")
            << QString(50, u'N') << QString(8, u'V') << "Dr." << QString(50, u'N') + u' ' + QString(8, u'V');
        // Here 50 + 1 leaves room for 9 of the 30 letters of the first name, which makes exactly
        // 60 and leaves no blank to remove.
        QTest::newRow("cut inside the first name")
            << QString(50, u'N') << QString(30, u'V') << "" << QString(50, u'N') + u' ' + QString(9, u'V');
    }
    void namenszeile()
    {
        QFETCH(QString, name);
        QFETCH(QString, vorname);
        QFETCH(QString, titel);
        QFETCH(QString, zeile);
        QCOMPARE(Namenszeile(name, vorname, titel), zeile);
    }

    // Text members hold their width: cut, padded with blanks, read without them.
    void festeBreite()
    {
        Adresssatz a;
        QCOMPARE(a.Plz, QString(10, u' '));
        // Finds a column's description by name and returns a copy. The names are compared as UTF-8
        // because column names may contain umlauts. An unknown name gives an empty description, so
        // the callers below must use existing columns.
        const auto spalte = [](const char *n) {
            for (const AdressSpalte &s : Adressspalten())
                if (s.spalte == QString::fromUtf8(n))
                    return s;
            return AdressSpalte{};
        };
        spalte("Plz").lesen(a, QStringLiteral("1010"));
        QCOMPARE(a.Plz, QStringLiteral("1010      "));
        spalte("IBAN").lesen(a, QString(40, u'9'));
        QCOMPARE(a.IBAN.size(), 34);
        // A NULL text becomes a member full of blanks, not an empty string, and a NULL key becomes
        // 0. Code that reads the record can therefore rely on the width even for missing values.
        spalte("Vorname").lesen(a, QVariant());
        QCOMPARE(a.Vorname, QString(30, u' '));
        spalte("Staat").lesen(a, QVariant());
        QCOMPARE(a.Staat, 0);
        QCOMPARE(spalte("Plz").wert(a).toString(), QStringLiteral("1010"));
        // Pins the size of the column list, so adding or dropping a column there means changing
        // this number too.
        QCOMPARE(Adressspalten().size(), 28);
    }

    // What a save writes of a stored value is what reading it into a record and writing the
    // record back gives: of the same type, as NULL or not, with the same value.
    void gespeichertWieGelesen_data()
    {
        // The rows give inputs without expected results, since the test only asks that both ways
        // agree. Plz is 10 wide, which sets the cut cases: "123456789012" loses its last two
        // digits, ten blanks and "12" shrink to blanks alone, and "123456789 12" is cut just after
        // its blank.
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QVariant>("wert");
        QTest::newRow("text NULL") << "Plz" << QVariant();
        QTest::newRow("text null string") << "Plz" << QVariant(QString());
        QTest::newRow("text empty") << "Plz" << QVariant(QString(""));
        QTest::newRow("text blanks only") << "Plz" << QVariant(QString(12, u' '));
        QTest::newRow("text fits") << "Plz" << QVariant("1010");
        QTest::newRow("text with blanks and tab") << "Plz" << QVariant(" \t1010 \n");
        QTest::newRow("text cut") << "Plz" << QVariant("123456789012");
        QTest::newRow("text cut to blanks") << "Plz" << QVariant(QString(10, u' ') + "12");
        QTest::newRow("text cut after a blank") << "Plz" << QVariant("123456789 12");
        QTest::newRow("text as blob") << "Plz" << QVariant(QByteArray("0815"));
        QTest::newRow("text as integer") << "Name" << QVariant(qint64(42));
        QTest::newRow("text as double") << "Name" << QVariant(2.5);
        QTest::newRow("key NULL") << "Staat" << QVariant();
        QTest::newRow("key") << "Staat" << QVariant(qint64(7));
        QTest::newRow("key as text") << "Land" << QVariant("12");
        QTest::newRow("key as double") << "Bezirk" << QVariant(3.0);
        QTest::newRow("gender NULL") << "Geschlecht" << QVariant();
        QTest::newRow("gender") << "Geschlecht" << QVariant(qint64(2));
        QTest::newRow("gender as text") << "Geschlecht" << QVariant("3");
    }
    void gespeichertWieGelesen()
    {
        QFETCH(QString, spalte);
        QFETCH(QVariant, wert);
        for (const AdressSpalte &s : Adressspalten()) {
            if (s.spalte != spalte)
                continue;
            Adresssatz a;
            s.lesen(a, wert);
            const QVariant gelesen = s.wert(a);
            const QVariant direkt = s.gespeichert(wert);
            // Type and null state are compared on their own because QVariant's comparison is too
            // lenient: it can find numbers of different types equal, such as an int and a qint64
            // of the same value.
            QCOMPARE(direkt.metaType(), gelesen.metaType());
            QCOMPARE(direkt.isNull(), gelesen.isNull());
            QCOMPARE(direkt, gelesen);
            // A null QString equals an empty one, and in Qt 6 a QVariant holding a null QString is
            // not null itself. Only this check notices when one way gives a null string and the
            // other an empty one.
            if (s.text)
                QCOMPARE(direkt.toString().isNull(), gelesen.toString().isNull());
            return;
        }
        // Reached only if no column has the name in the data row, so that a misspelt name fails
        // instead of passing with nothing compared.
        QFAIL("no such column");
    }

    // Rows come back in the order they were saved: by number, equal numbers by key.
    void adressenReihenfolge()
    {
        const qint64 k = kunde("1");
        // The numbers go in as 2, 1, 5, 0, 0, so insertion order can't pass for number order. Of
        // the two rows numbered 0, x was inserted first and must come first.
        for (const auto &[nummer, name] : QList<QPair<int, QString>>{{2, "b"}, {1, "a"}, {5, "e"}, {0, "x"}, {0, "y"}})
            exec("insert into Adressen (Kunde, nummer, Name) values (?, ?, ?)", {k, nummer, name});
        QStringList namen;
        for (const Adresssatz &a : AddressTable::adressen(db, k))
            namen << a.Name.trimmed();
        QCOMPARE(namen, (QStringList{"x", "y", "a", "b", "e"}));
    }

    void sortierung()
    {
        // The sort order becomes part of the SQL text and can't be bound as a value. A known order
        // comes back unchanged, while the text with a second statement and the null string both
        // fall back to the number.
        QCOMPARE(AddressTable::sortierung(QStringLiteral("Ort,Name,Vorname")), QStringLiteral("Ort,Name,Vorname"));
        QCOMPARE(AddressTable::sortierung(QStringLiteral("Ort; delete from Kunden")), QStringLiteral("Kürzel"));
        QCOMPARE(AddressTable::sortierung(QString()), QStringLiteral("Kürzel"));
        // A role condition starts with " and " so that it can be appended to an existing where
        // clause, and it is empty where the entry sets no limit. Entry 13 also asks for aktiv = 0,
        // whereas entry 23 looks at the role alone.
        QCOMPARE(AddressTable::rollenBedingung(2), QString());
        QCOMPARE(AddressTable::rollenBedingung(13), QStringLiteral(" and ZuordnungEigentuemer = 1 and aktiv = 0"));
        QCOMPARE(AddressTable::rollenBedingung(23), QStringLiteral(" and ZuordnungFirma = 1"));
        QCOMPARE(AddressTable::rollenBedingung(24), QString());
    }

    // A letter typed into the number or name filter cell lists the same rows in the same order
    // as the pattern alone did; the name's count reads only the letter's range of its index.
    void listeWieVorher_data()
    {
        // sortierung is what the list is asked for, and ordnung is the order by clause the result
        // must match, written out by hand. It ends in Lnummer because names and first names
        // repeat, and without a last unique key rows that tie could come in any order.
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("eintrag");
        QTest::addColumn<QString>("sortierung");
        QTest::addColumn<QString>("ordnung");
        const QString name = QStringLiteral("Name,Vorname");
        const QString nachName = QStringLiteral("\"Name\" collate DE,\"Vorname\" collate DE,Lnummer");
        const QString nachKuerzel = QStringLiteral("\"kürzel\" collate DE,Lnummer");
        QTest::newRow("name m, active") << 1 << "m" << 0 << name << nachName;
        QTest::newRow("name MÜ, active") << 1 << "MÜ" << 0 << name << nachName;
        QTest::newRow("name k, inactive") << 1 << "k" << 1 << name << nachName;
        QTest::newRow("name S, all, by number") << 1 << "S" << 2 << "Kürzel" << nachKuerzel;
        QTest::newRow("name a, customers") << 1 << "a" << 3 << name << nachName;
        QTest::newRow("name ä, unbounded") << 1 << "ä" << 0 << name << nachName;
        // The underscore is a wildcard in LIKE, so this row would list far too many names if the
        // typed text were not escaped.
        QTest::newRow("name _, active") << 1 << "_" << 0 << name << nachName;
        QTest::newRow("name 9, active") << 1 << "9" << 0 << name << nachName;
        QTest::newRow("number K, active") << 0 << "K" << 0 << "Kürzel" << nachKuerzel;
        QTest::newRow("number m, all") << 0 << "m" << 2 << name << nachName;
    }
    void listeWieVorher()
    {
        QFETCH(int, spalte);
        QFETCH(QString, typed);
        QFETCH(int, eintrag);
        QFETCH(QString, sortierung);
        QFETCH(QString, ordnung);
        // Case and umlaut variants, the Kelvin sign and the long s, signs, empty and missing
        // names, and texts that are no clean UTF-8 (an overlong M, a stray byte).
        const QStringList namen{"Müller", "MUELLER", "mueller", "Maß", "ßler", "Meier", "M", "m", "", "Ärzte",
                                "ärzte", "Öko", "\u212Aarl", "karl", "Karl", "\u017Fchön", "Schön", "schön",
                                "Zeller", "_x", "%y", "9er", "1 Mühle", "@home", "Apfel", "äpfel"};
        int i = 0;
        // One transaction around the inserts spares a commit for each of the more than 150 rows.
        exec("begin");
        for (int runde = 0; runde < 6; ++runde)
            for (const QString &n : namen) {
                ++i;
                // Multiplying by 7, which shares no factor with the 26 names, pairs a row's number
                // with a different place in the list than its name, and the suffix keeps numbers
                // unique. Row 5 gets the number "Ärzte#5", the name "ßler" and the first name
                // "V2", and is an active customer. Every 11th number and every 13th name is NULL,
                // and a quarter of the rows have aktiv -1, which the list must leave out.
                const QVariant kuerzel = i % 11 == 0 ? QVariant() : QVariant(namen[(i * 7) % namen.size()] + u'#' + QString::number(i));
                exec("insert into Kunden (\"kürzel\", Name, Vorname, Aktiv, Zuordnungkunde) values (?, ?, ?, ?, ?)",
                     {kuerzel, i % 13 == 0 ? QVariant() : QVariant(n), QStringLiteral("V%1").arg(i % 3),
                      QList<int>{1, 1, 0, -1}[i % 4], i % 2});
            }
        // A bound QString couldn't carry these bytes. Casting a blob to text makes SQLite keep
        // them as they are.
        exec("insert into Kunden (\"kürzel\", Name, Aktiv, Zuordnungkunde) values "
             "(cast(x'C18D31' as text), cast(x'C18D6565' as text), 1, 1), "
             "(cast(x'FF4D32' as text), cast(x'FF4D6565' as text), 1, 1)");
        exec("commit");
        QVERIFY(!Upgrade::ensureSpeedIndexes(db));
        // The listing takes one filter text per column. The others stay empty, so only the typed
        // cell narrows the rows.
        QStringList filter(AddressTable::spalten().size());
        filter[spalte] = typed;
        const AddressTable::Listing l = AddressTable::listing(filter, eintrag, sortierung);
        // Collects the keys in row order, so comparing two lists compares both content and order.
        // It reads column 0, which must be Lnummer, and gives an empty list if the query fails.
        const auto schluessel = [this](const QString &sql, const QVariantList &binds) {
            QList<qint64> k;
            QSqlQuery q(db);
            if (!Db::query(q, sql, binds))
                while (q.next())
                    k << q.value(0).toLongLong();
            return k;
        };
        const QList<qint64> jetzt = schluessel(l.sql, l.binds);
        const QString feld = spalte == 0 ? QStringLiteral("\"kürzel\"") : QStringLiteral("\"name\"");
        // The reference query filters by the pattern alone, without a range on the name. It takes
        // its role condition from the same function as the listing, so a wrong condition would not
        // show here; the sortierung test covers some of those texts.
        const QList<qint64> vorher =
            schluessel(QStringLiteral("select Lnummer from Kunden where aktiv <> -1 and %1 like ? escape '\\' %2 order by %3")
                           .arg(feld, AddressTable::rollenBedingung(eintrag), ordnung),
                       {Db::likePrefixPattern(typed)});
        // Without this, two failed or empty queries would count as equal.
        QVERIFY(!vorher.isEmpty());
        QCOMPARE(jetzt, vorher);
        if (spalte == 1 && eintrag == 0 && typed == u"m") {
            QSqlQuery q(db);
            // The count is planned without the order by clause, as sorting plays no part in it.
            // The binds are passed on whole, so none of them may belong to the part cut off.
            QVERIFY(!Db::query(q, QStringLiteral("explain query plan select count(*) from (") +
                                      l.sql.left(l.sql.indexOf(QStringLiteral(" order by "))) + u')',
                               l.binds));
            QStringList plan;
            while (q.next())
                plan << q.value(3).toString();
            // Column 3 of the plan is SQLite's description of a step. The expected text means that
            // the index is entered by an equal Aktiv and bounded on both sides by Name, so equal
            // rows alone would not satisfy the test if the range were lost. The wording is
            // SQLite's own.
            QVERIFY2(plan.join(u'|').contains(QStringLiteral("AktivName (Aktiv=? AND Name>? AND Name<?)")),
                     qPrintable(plan.join(u'|')));
        }
    }

    // A new address: its row with creation and change stamp, its address rows naming it, and
    // the row at the end of the list.
    void speichernNeu()
    {
        // The fixed time makes the stamps predictable: 20240506 for the date and 070809 for the
        // time.
        Clock::set(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        kunde("1");
        DataControl dat;
        dat.setDatabase(db);
        // Leaves out built-in rows, so the list holds just the address made above. The new one
        // must then be row 1 of 2.
        dat.setRecordSource(QStringLiteral("select * from Kunden where aktiv <> -1 order by Lnummer"));
        QVERIFY(dat.refresh());
        Adresssatz erste, zweite;
        erste.Name = Adresssatz::fest(QStringLiteral("Neu"), 60);
        erste.Vorname = Adresssatz::fest(QStringLiteral("Nora"), 30);
        zweite.Ort = Adresssatz::fest(QStringLiteral("Lager"), 60);
        const qint64 key = AddressTable::speichern(dat, AddressTable::Speichern::Neu,
                                                    {{"kürzel", "2"}, {"status", 0}, {"Aktiv", 1}}, 1, {erste, zweite});
        QCOMPARE(dat.recordCount(), 2);
        QCOMPARE(dat.value(1, "Lnummer").toLongLong(), key);
        // The name line comes from the first address record, "Neu" and "Nora" with no title. The
        // second record has only a place and adds nothing to it.
        QCOMPARE(wert("select Namenszeile from Kunden where Lnummer = ?", {key}).toString(),
                 QStringLiteral("Neu Nora"));
        QCOMPARE(wert("select LNrAnlage from Kunden where Lnummer = ?", {key}).toLongLong(), 7);
        QCOMPARE(wert("select DatumAnlage || UhrzeitAnlage from Kunden where Lnummer = ?", {key}).toString(),
                 QStringLiteral("20240506070809"));
        QCOMPARE(wert("select DatumAenderung from Kunden where Lnummer = ?", {key}).toString(),
                 QStringLiteral("20240506"));
        // Aktiv was given only in the column values for Kunden, yet both address rows must carry
        // it.
        QCOMPARE(wert("select count(*) from Adressen where Kunde = ? and Aktiv = 1", {key}).toInt(), 2);
        // The second record's name is nothing but blanks. Finding it by Name = '' shows that it is
        // stored as an empty text, neither as NULL nor with its padding.
        QCOMPARE(wert("select Ort from Adressen where Kunde = ? and Name = ''", {key}).toString(),
                 QStringLiteral("Lager"));
    }

    // Any failure leaves everything as it was: the row, its address rows, its stamp, the list.
    void speichernScheitert_data()
    {
        // art is cast to AddressTable::Speichern in the test: 3 changes the existing address and 4
        // adds a new one. ausloeser completes the trigger's text and so picks the statement that
        // is refused.
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("ausloeser");
        QTest::newRow("change, address row refused") << 3 << "insert on main.Adressen";
        QTest::newRow("change, row refused") << 3 << "update on main.Kunden";
        QTest::newRow("new, address row refused") << 4 << "insert on main.Adressen";
    }
    void speichernScheitert()
    {
        QFETCH(int, art);
        QFETCH(QString, ausloeser);
        const qint64 k = kunde("1");
        exec("insert into Adressen (Kunde, nummer, Name) values (?, 0, 'Alt')", {k});
        // A known stamp that no save would write by chance at most times of day, so a change stamp
        // left behind shows up below.
        exec("update Kunden set UhrzeitAenderung = '000000'");
        // Created after the test's own inserts and update, which it would otherwise refuse too. In
        // SQLite, raise(abort) undoes only the failing statement and leaves the transaction open,
        // so what the save had written before it must be rolled back by the save itself.
        exec(QStringLiteral("create temp trigger scheitern before %1 begin select raise(abort, 'nein'); end")
                 .arg(ausloeser));
        DataControl dat;
        dat.setDatabase(db);
        dat.setRecordSource(QStringLiteral("select * from Kunden where aktiv <> -1 order by Lnummer"));
        QVERIFY(dat.refresh());
        Adresssatz a;
        a.Name = Adresssatz::fest(QStringLiteral("Neu"), 60);
        bool gescheitert = false;
        try {
            // A change keeps the number "1", while a new address takes "2", so that the refusal
            // comes from the trigger and not from a number used twice.
            AddressTable::speichern(dat, AddressTable::Speichern(art), {{"kürzel", art == 3 ? "1" : "2"}}, 1, {a});
        } catch (const DbError &) {
            gescheitert = true;
        }
        QVERIFY(gescheitert);
        exec("drop trigger scheitern");
        QCOMPARE(wert("select count(*) from Kunden where aktiv <> -1").toInt(), 1);
        QCOMPARE(wert("select Name from Kunden where Lnummer = ?", {k}).toString(), QStringLiteral("Alt"));
        QCOMPARE(wert("select UhrzeitAenderung from Kunden where Lnummer = ?", {k}).toString(),
                 QStringLiteral("000000"));
        // One check for two things: the old address row is still there, and no new one stayed
        // behind, which would give a second name after a comma.
        QCOMPARE(wert("select group_concat(Name) from Adressen").toString(), QStringLiteral("Alt"));
        // The list in memory must be back as well: one row with its old name, and the control in
        // Browse rather than stuck in an unfinished edit or insert.
        QCOMPARE(dat.recordCount(), 1);
        QCOMPARE(dat.value(0, "Name").toString(), QStringLiteral("Alt"));
        QCOMPARE(dat.modus(), DataControl::Modus::Browse);
    }
};

// Supplies main, which runs the private slots as tests. The moc output is included below because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestAddressTable)
#include "tst_addresstable.moc"
