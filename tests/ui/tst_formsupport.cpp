/*
 * Exercises the form helpers, DataControl and the window classes against a fresh test environment,
 * with real SQL run on a plant database. Apart from the list test, a test first builds a
 * TestEnvironment; those that need tables then put a PlantFixture on its data directory and check
 * through plant.wert what was really stored. Inputs that the helpers take from shared state, such
 * as the fields of g() and the Clock, must be set before the call under test. Dialogs are scripted
 * the same way: the expected message or colour answer is queued first, then the helper runs, then
 * the shown list is inspected.
 */
#include "common/datacontrol.h"
#include "common/steps.h"
#include "common/textfixture.h"
#include "support/testenvironment.h"
#include "ui/formsupport.h"
#include "ui/lookupcombo.h"
#include "ui/plantfixture.h"
#include "ui/windowbase.h"
#include "ui/windowfactory.h"

#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Qt Test calls the private slots in turn, and a slot named with _data fills the table for the
// slot of the same name, which then runs once per row. Both names must therefore change together,
// and QFETCH must use the column's exact name and type.
class TestFormSupport : public QObject
{
    Q_OBJECT
private slots:
    void schreibrecht();
    void schaltflaechenSperren();
    void aenderungStempeln_data();
    void aenderungStempeln();
    void aenderungStempelnImAufrufer();
    void datenOeffnen_data();
    void datenOeffnen();
    void datenOeffnenFehler();
    void geteilteLesungen();
    void dataControlValidate();
    void dataControlNeuAmEnde();
    void dataControlBearbeitenNachFremdemSchreiben();
    void dataControlBetragLesen_data();
    void dataControlBetragLesen();
    void dataControlBetragSchreiben();
    void dataControlFehlernummern();
    void listenauswahl();
    void pflichtUndBereich_data();
    void pflichtUndBereich();
    void farbeWaehlen_data();
    void farbeWaehlen();
    void vorgaengeFenster_data();
    void vorgaengeFenster();
    void tasten_data();
    void tasten();
};

// The check answers from the signed-on user's rights, code by code, and leaves nothing behind:
// a read-only answer never carries over to the next check. The rules of the digits are Rights'.
void TestFormSupport::schreibrecht()
{
    TestEnvironment env;
    // Counted from zero, the 24 nines fill places 0 to 23, so '1' stands at 24 and '2' at 25. That
    // matches the answers below: "24" gives -1 and "25" gives 0.
    g().Rechte = Rights(QString(24, u'9') + "12", true);
    QCOMPARE(SchreibrechtPruefen("24"), -1);
    QCOMPARE(SchreibrechtPruefen("25"), 0);
    // Two codes in one string, the refused one first: a single granted code is enough, and the
    // refusal of 25 must not end the search before 24 is looked at.
    QCOMPARE(SchreibrechtPruefen("2524"), -1);
    g().Rechte = Rights();
    QCOMPARE(SchreibrechtPruefen("24"), 0);
}

// The helper finds its buttons by object name among the window's children, so the test needs plain
// buttons with the right names and no real form. A button outside the locked three, cmdok, has to
// stay usable.
void TestFormSupport::schaltflaechenSperren()
{
    TestEnvironment env;
    QWidget w;
    QList<QPushButton *> buttons;
    // The names are decoded as UTF-8 because of the umlaut in cmdlöschen; read as another
    // encoding, the name would not match and the lookup would fail.
    for (const char *n : {"cmdNeu", "cmdkopieren", "cmdlöschen", "cmdok"}) {
        buttons << new QPushButton(&w);
        buttons.last()->setObjectName(QString::fromUtf8(n));
    }
    SchaltflaechenSperren(&w);
    QCOMPARE(buttons[0]->isEnabled(), false);
    QCOMPARE(buttons[1]->isEnabled(), false);
    QCOMPARE(buttons[2]->isEnabled(), false);
    QCOMPARE(buttons[3]->isEnabled(), true);
    // Deleting a child also takes it out of the window, so one of the three names can no longer be
    // found. The helper then throws instead of locking just the rest. buttons[1] dangles from here
    // on and must not be used again.
    delete buttons[1];
    QVERIFY_THROWS_EXCEPTION(FormError, SchaltflaechenSperren(&w));
}

// The mode decides which stamps are written: 3 sets the change stamp, 4 and 5 set the change and
// the creation stamp, 6 sets none. A key without a row, as in "3 missing row" and "4 empty table",
// stamps nothing and raises no error.
void TestFormSupport::aenderungStempeln_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<qint64>("schluessel"); // 0: the key the insert of a fourth row gave
    QTest::addColumn<bool>("zeilen");
    QTest::addColumn<int>("gestempelt"); // row key that carries the stamp, 0 none
    QTest::addColumn<bool>("anlage");
    QTest::newRow("3 change") << 3 << qint64(2) << true << 2 << false;
    QTest::newRow("3 missing row") << 3 << qint64(9) << true << 0 << false;
    QTest::newRow("4 new row by its inserted key") << 4 << qint64(0) << true << 4 << true;
    QTest::newRow("5 copy by its inserted key") << 5 << qint64(0) << true << 4 << true;
    QTest::newRow("4 empty table") << 4 << qint64(1) << false << 0 << false;
    QTest::newRow("6 cancel writes nothing") << 6 << qint64(0) << true << 0 << false;
}

// Checks both that the right row is stamped and that no other is: the count of stamped rows is
// compared first, then the values in the row with the expected key.
void TestFormSupport::aenderungStempeln()
{
    QFETCH(int, modus);
    QFETCH(qint64, schluessel);
    QFETCH(bool, zeilen);
    QFETCH(int, gestempelt);
    QFETCH(bool, anlage);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    if (zeilen)
        for (const char *k : {"A", "B", "C"})
            plant.exec("insert into Artikel (Kürzel, aktiv) values (?, 1)", {k});
    // Month, day, hour, minute and second are single digits on purpose of the check: the stamps
    // must come out padded, as "20260304" and "070809". The clock and the user number have to be
    // set before the stamping call reads them.
    Clock::set(QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)));
    g().BenutzerNr = 17;
    if (schluessel == 0) {
        // A row that takes a key below the highest: the stamp follows the key the insert gave.
        plant.exec("insert into Artikel (lnummer, Kürzel, aktiv) values (9, 'Z', 1)");
        // The insert runs on a query object held here because lastInsertId is asked of that same
        // object. Db::query yields something false on success, hence the negation. With row 9
        // already present, a stamp placed by the highest key would land on 9 and the checks for
        // row 4 would fail.
        QSqlQuery q(plant.db());
        QVERIFY(!Db::query(q, "insert into Artikel (lnummer, Kürzel, aktiv) values (4, 'D', 1)"));
        schluessel = q.lastInsertId().toLongLong();
        QCOMPARE(schluessel, 4);
    }
    // The table was created as Artikel; the lower-case name shows that the table is recognised
    // without regard to case.
    AenderungStempeln("artikel", schluessel, modus);
    QCOMPARE(plant.wert("select count(*) from Artikel where DatumAenderung is not null").toInt(), gestempelt ? 1 : 0);
    if (gestempelt) {
        QCOMPARE(plant.wert("select LNrAenderung from Artikel where lnummer = ?", {gestempelt}).toInt(), 17);
        QCOMPARE(plant.wert("select DatumAenderung from Artikel where lnummer = ?", {gestempelt}).toString(),
                 QStringLiteral("20260304"));
        QCOMPARE(plant.wert("select UhrzeitAenderung from Artikel where lnummer = ?", {gestempelt}).toString(),
                 QStringLiteral("070809"));
        // A change leaves the creation date Null, while a new or copied row gets one. Comparing
        // isNull with !anlage covers both cases in one line.
        QCOMPARE(plant.wert("select DatumAnlage from Artikel where lnummer = ?", {gestempelt}).isNull(), !anlage);
        if (anlage)
            QCOMPARE(plant.wert("select UhrzeitAnlage from Artikel where lnummer = ?", {gestempelt}).toString(),
                     QStringLiteral("070809"));
    }
}

void TestFormSupport::aenderungStempelnImAufrufer()
{
    // The stamp joins the caller's transaction: a save that fails leaves no stamp behind.
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    plant.exec("insert into Artikel (Kürzel, aktiv) values ('A', 1)");
    {
        // The guard is left without a commit, so the end of the block rolls back. The count of 1
        // inside the block shows that the stamp was really written first; without it, the 0
        // afterwards would prove nothing.
        TransactionGuard save(plant.db());
        AenderungStempeln("Artikel", qint64(1), 3);
        QCOMPARE(plant.wert("select count(*) from Artikel where DatumAenderung is not null").toInt(), 1);
    }
    QCOMPARE(plant.wert("select count(*) from Artikel where DatumAenderung is not null").toInt(), 0);
    // A table the database does not hold is refused before any statement is made of it.
    QVERIFY_THROWS_EXCEPTION(DbError, AenderungStempeln("Artikel; drop table Artikel", qint64(1), 3));
    // The one row is still there, so the second half of the name was not run as SQL.
    QCOMPARE(plant.wert("select count(*) from Artikel").toInt(), 1);
}

// The two flags ask for the first or the last row: with three rows that is index 0 or 2, and -1
// means no current row. Mode words are matched without regard to case. On an empty table "add"
// succeeds, since a new row needs no existing one, but "load" and "edit" return false and stay in
// Browse. An unknown word such as "open" still loads and stands on row 0, yet returns false.
void TestFormSupport::datenOeffnen_data()
{
    QTest::addColumn<QString>("modus");
    QTest::addColumn<bool>("zeilen");
    QTest::addColumn<bool>("erster");
    QTest::addColumn<bool>("letzter");
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<int>("zeile");
    QTest::addColumn<int>("zustand");
    QTest::newRow("load") << "load" << true << true << true << true << 0 << int(DataControl::Modus::Browse);
    QTest::newRow("LOAD last") << "LOAD" << true << false << true << true << 2 << int(DataControl::Modus::Browse);
    QTest::newRow("load empty") << "Load" << false << true << true << false << -1 << int(DataControl::Modus::Browse);
    QTest::newRow("edit") << "edit" << true << false << true << true << 2 << int(DataControl::Modus::Edit);
    QTest::newRow("edit empty") << "EDIT" << false << true << false << false << -1 << int(DataControl::Modus::Browse);
    QTest::newRow("add") << "add" << true << true << false << true << 0 << int(DataControl::Modus::New);
    QTest::newRow("add empty") << "ADD" << false << false << false << true << -1 << int(DataControl::Modus::New);
    QTest::newRow("other") << "open" << true << true << false << false << 0 << int(DataControl::Modus::Browse);
}

// Result, current row and mode are checked together because they can differ: false may go with a
// control that has rows loaded, as the "other" case shows.
void TestFormSupport::datenOeffnen()
{
    QFETCH(QString, modus);
    QFETCH(bool, zeilen);
    QFETCH(bool, erster);
    QFETCH(bool, letzter);
    QFETCH(bool, ergebnis);
    QFETCH(int, zeile);
    QFETCH(int, zustand);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    if (zeilen)
        for (const char *k : {"A", "B", "C"})
            plant.exec("insert into Artikel (Kürzel, aktiv) values (?, 1)", {k});
    // The control is handed over without a database or record source; DatenOeffnen supplies both.
    // The trailing {1} is bound to the placeholder in the where clause.
    DataControl dat("dat");
    QCOMPARE(DatenOeffnen("Artikel", dat, "select * from Artikel where aktiv = ? order by Kürzel", modus, erster,
                          letzter, {1}),
             ergebnis);
    QCOMPARE(dat.currentRow(), zeile);
    QCOMPARE(int(dat.modus()), zustand);
}

void TestFormSupport::datenOeffnenFehler()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    DataControl dat("dat");
    // Just the start of the message is given here, up to the blank line. The database's own
    // wording follows it, so the end of the text is checked separately below.
    env.dialogs().expectMessage(Dialogs::Answer::Ok, "Beim Laden der Tabelle 'Lagerorte' ist folgender Fehler "
                                                     "aufgetreten:\n\n");
    // The caller and its caller both show the busy pointer; the error leaves the normal one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCOMPARE(DatenOeffnen("Lagerorte", dat, "select * from Lagerorte", "LOAD", true, false), false);
    // Override cursors form a stack, and overrideCursor() is null once it is empty. Two were
    // pushed, so restoring a single one would leave the busy pointer and fail here.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    const auto &shown = env.dialogs().shown().last();
    QVERIFY(shown.text.endsWith(u'.'));
    QVERIFY(shown.text.contains("Lagerorte"));
    QCOMPARE(shown.icon, Dialogs::Icon::Critical);
    QCOMPARE(shown.title, Texte::MessageTitle(2));

    // A window that keeps its current row (its change could not be stored) stops the opening:
    // neither the old rows nor the old row may pass for the new query.
    for (const char *k : {"A", "B"})
        plant.exec("insert into Artikel (Kürzel, aktiv) values (?, 1)", {k});
    QVERIFY(DatenOeffnen("Artikel", dat, "select * from Artikel where Kürzel = 'A'", "LOAD", true, false));
    // Connected after the first opening, so that row A loads unhindered. From here on each offer
    // to leave the row is refused.
    connect(&dat, &DataControl::validate, [](int, bool &cancel) { cancel = true; });
    QCOMPARE(DatenOeffnen("Artikel", dat, "select * from Artikel where Kürzel = 'B'", "EDIT", true, false), false);
    // The refused opening must not go on to its "EDIT" step: that would put the old row A into
    // edit mode while the caller asked for B.
    QCOMPARE(dat.modus(), DataControl::Modus::Browse);
    QCOMPARE(dat.field("Kürzel").toString(), QStringLiteral("A"));
    QCOMPARE(DatenOeffnen("Artikel", dat, "select * from Artikel", "LOAD", true, false), false);
    // Still the one message from the missing table: a refusal by validate is reported through the
    // return value, without a dialog.
    QCOMPARE(env.dialogs().shown().size(), 1);
}

// A window's shared reads hold one read of the plant for their life: another workstation's write
// waits until they end, an inner scope's end ends nothing, and a message of the window ends them
// before it is on show, so that the write goes through while the user reads it.
void TestFormSupport::geteilteLesungen()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    texteHinzufuegen(env.programDir(), {{"probe", "Allgemein", "laden", "fehler", "Laden fehlgeschlagen."}});
    // A second connection to the same file plays the other workstation. The short timeout of 50 ms
    // lets a blocked write come back as Locked quickly instead of holding up the test.
    QVERIFY(!Db::openExisting(QDir(env.dataDir()).filePath("probe.0001"), "zweite", {.busyTimeoutMs = 50}));
    int nummer = 0;
    // The number grows with each attempt, failed ones included, so that a later insert never
    // collides with the unique short name and the result reflects the lock alone.
    const auto schreiben = [&] {
        return Db::exec(Db::connection("zweite"), "insert into Artikel (Kürzel, aktiv) values (?, 1)",
                        {QString::number(++nummer)})
            .kind;
    };
    WindowBase w("probe");
    {
        const WindowBase::SharedReads lesen(w, plant.db());
        QCOMPARE(schreiben(), DbError::Kind::Locked);
        { const WindowBase::SharedReads innen(w, plant.db()); }
        QCOMPARE(schreiben(), DbError::Kind::Locked);
        // Not asked until the message is on show.
        std::optional<DbError::Kind> waehrend;
        // Must be registered before reportError, since the function runs while the message is
        // open. The optional tells "never called" apart from a result, and that is checked before
        // it is dereferenced.
        env.dialogs().whileMessageShown([&] { waehrend = schreiben(); });
        env.dialogs().expectMessage(Dialogs::Answer::Ok, "Laden fehlgeschlagen.");
        w.reportError("laden", StepError{7, QStringLiteral("Probe")});
        QVERIFY(waehrend);
        QCOMPARE(*waehrend, DbError::Kind::None);
        // lesen is still in scope here, yet the write succeeds: the message ended the shared read
        // for good, and closing the dialog does not take it up again. Code after a message can
        // therefore no longer count on an unchanged plant.
        QCOMPARE(schreiben(), DbError::Kind::None);
    }
    QCOMPARE(schreiben(), DbError::Kind::None);
    QCOMPARE(env.dialogs().shown().size(), 1);
    Db::close("zweite");
}

namespace {
// In a fresh table the rows get the keys 1 to 3 in the order A, B, C. Callers rely on that, for
// example when they expect key 4 for the next insert or address row A as key 1.
void dreiArtikel(const PlantFixture &plant)
{
    for (const char *k : {"A", "B", "C"})
        plant.exec("insert into Artikel (Kürzel, Bezeichnung, aktiv) values (?, ?, 1)", {k, QString("Name ") + k});
}
} // namespace

// Records validate and reposition in one list, so that their order relative to each other is
// tested as well as their number.
void TestFormSupport::dataControlValidate()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    dreiArtikel(plant);
    DataControl dat("dat");
    dat.setDatabase(plant.db());
    dat.setRecordSource("select * from Artikel order by Kürzel");
    QStringList events;
    bool ablehnen = false;
    connect(&dat, &DataControl::validate, [&](int aktion, bool &cancel) {
        // currentRow is read inside the handler: validate fires before the move and still sees the
        // old row, reposition fires after it and sees the new one.
        events << QStringLiteral("validate %1 at %2").arg(aktion).arg(dat.currentRow());
        cancel = ablehnen;
    });
    connect(&dat, &DataControl::reposition, [&] { events << QStringLiteral("reposition %1").arg(dat.currentRow()); });
    QVERIFY(dat.refresh());
    QVERIFY(dat.moveNext());
    ablehnen = true;
    QVERIFY(!dat.moveLast());
    QCOMPARE(dat.currentRow(), 1);
    ablehnen = false;
    QVERIFY(dat.findFirst("kürzel", "c"));
    // The first refresh has no row to leave and so gives just "reposition 0". moveNext gives
    // validate 3 at 0, then the move to 1. The refused moveLast gives validate 4 at 1 with no
    // reposition after it. findFirst gives validate 8, then the move to 2, and finds 'C' by "c" in
    // a column named in lower case.
    QCOMPARE(events, QStringList({"reposition 0", "validate 3 at 0", "reposition 1", "validate 4 at 1",
                                  "validate 8 at 1", "reposition 2"}));
    // A pending edit is offered to validate before a requery; refusing keeps it.
    dat.edit();
    ablehnen = true;
    QVERIFY(!dat.refresh());
    QCOMPARE(dat.modus(), DataControl::Modus::Edit);
    // Closing the window offers the row too.
    QVERIFY(!dat.schliessen());
    ablehnen = false;
    QVERIFY(dat.schliessen());
    // mid(6) skips the six events compared above. The requery of the pending edit gives 6, and
    // closing gives 10 twice: once refused, once accepted. The refused requery leaves no
    // reposition.
    QCOMPARE(events.mid(6), QStringList({"validate 6 at 2", "validate 10 at 2", "validate 10 at 2"}));
}

// Follows a new row from setField through update to the next requery, first in a table with an
// lnummer key and then in one without.
void TestFormSupport::dataControlNeuAmEnde()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    dreiArtikel(plant);
    DataControl dat("dat");
    QVERIFY(DatenOeffnen("Artikel", dat, "select * from Artikel order by Kürzel", "ADD", true, false));
    dat.setField("Kürzel", "0");
    dat.setField("aktiv", 1);
    // update returns the key of the inserted row. With A, B and C holding 1 to 3, that is 4.
    const qint64 key = dat.update();
    QCOMPARE(key, 4);
    // The new row stands at the end until the next requery, though it sorts first.
    QCOMPARE(dat.recordCount(), 4);
    QCOMPARE(dat.value(3, "Kürzel").toString(), QStringLiteral("0"));
    QCOMPARE(dat.value(3, "lnummer").toLongLong(), 4);
    // Saving does not move to the new row: the control stays on row 0, where the opening had put
    // it.
    QCOMPARE(dat.currentRow(), 0);
    // The requery applies the order by again, and "0" sorts before "A", so the row moves from
    // index 3 to index 0. Code that remembers row indexes must not carry them across a refresh.
    dat.refresh();
    QCOMPARE(dat.value(0, "Kürzel").toString(), QStringLiteral("0"));

    // A table without the usual key: the stored row is reported as stored and shown.
    plant.exec("create table Notizen (Text text, Nummer integer default 7)");
    QVERIFY(DatenOeffnen("Notizen", dat, "select * from Notizen", "ADD", true, false));
    dat.setField("Text", "eins");
    // There is no lnummer to report here, yet the result is 1, which matches the row id SQLite
    // gives the first row of a table.
    QCOMPARE(dat.update(), 1);
    QCOMPARE(dat.recordCount(), 1);
    // The test never sets Nummer, so the 7 can come only from the column default: the row shown
    // was read back from the database and not assembled from the fields set above.
    QCOMPARE(dat.value(0, "Nummer").toInt(), 7);
}

namespace {
// Adds a price table beside the three articles, so that a price can be joined to an article by
// key.
void preise(const PlantFixture &plant)
{
    dreiArtikel(plant);
    // SQLite keeps the declared type CURRENCY as the column's description and stores the plain
    // integer. menge is declared integer to give a column with the same kind of content but
    // another declared type.
    plant.exec("create table Preise (lnummer integer primary key autoincrement, artikel integer, preis CURRENCY, "
               "menge integer)");
}
} // namespace

// A CURRENCY column reads as a Currency and shows as money, also when it comes through a join
// under another name; an integer column beside it stays a number.
void TestFormSupport::dataControlBetragLesen_data()
{
    QTest::addColumn<QVariant>("gespeichert");
    QTest::addColumn<QString>("anzeige");
    // Amounts are stored as ten-thousandths: 15000 / 10000 is shown as "1,5" and 123456789 as
    // "12345,6789". The display uses a decimal comma and drops trailing zeros, so 20000 becomes
    // "2".
    QTest::newRow("one and a half") << QVariant(15000) << "1,5";
    QTest::newRow("whole") << QVariant(20000) << "2";
    QTest::newRow("four decimals") << QVariant(123456789) << "12345,6789";
    QTest::newRow("smallest negative") << QVariant(-1) << "-0,0001";
    QTest::newRow("zero") << QVariant(0) << "0";
    QTest::newRow("Null") << QVariant() << "";
}

void TestFormSupport::dataControlBetragLesen()
{
    QFETCH(QVariant, gespeichert);
    QFETCH(QString, anzeige);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    preise(plant);
    // Article 2 exists, so the join yields exactly one row. menge gets 15000 as well: as money it
    // would read 1,5, and so a mix-up of the two columns would show.
    plant.exec("insert into Preise (artikel, preis, menge) values (2, ?, 15000)", {gespeichert});
    DataControl dat("dat");
    dat.setDatabase(plant.db());
    dat.setRecordSource("select a.Kürzel as kuerzel, p.preis as betrag, p.menge from Preise p "
                        "join Artikel a on a.lnummer = p.artikel");
    QVERIFY(dat.refresh());
    const QVariant v = dat.field("betrag");
    // Null must not turn into an amount of zero: the field is a null variant and read reports
    // false. The "zero" case takes the other branch and yields a real Currency.
    if (gespeichert.isNull()) {
        QVERIFY(v.isNull());
        Currency c;
        QVERIFY(!dat.read("betrag", c));
    } else {
        QCOMPARE(v.metaType(), QMetaType::fromType<Currency>());
        QCOMPARE(v.value<Currency>(), Currency::fromRaw(gespeichert.toLongLong()));
    }
    const QModelIndex zelle = dat.index(0, dat.fieldIndex("betrag"));
    // The display role gives formatted text, the edit role the same value as field. Calculations
    // must use the latter, since the text is already in its shown form.
    QCOMPARE(dat.data(zelle).toString(), anzeige);
    QCOMPARE(dat.data(zelle, Qt::EditRole), v);
    QCOMPARE(dat.value(0, "menge").toLongLong(), 15000);
    QCOMPARE(dat.data(dat.index(0, dat.fieldIndex("menge"))).toLongLong(), 15000);
}

// A Currency written goes in as the scaled integer and reads back as a Currency; a plain number
// is not taken for money.
void TestFormSupport::dataControlBetragSchreiben()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    preise(plant);
    DataControl dat("dat");
    QVERIFY(DatenOeffnen("Preise", dat, "select * from Preise", "ADD", true, false));
    dat.setField("artikel", 1);
    // Both a double and an integer are refused, even 25000, which would be the correct scaled
    // value: a bare number does not say whether it is scaled. The throw leaves the new row
    // pending, so the next setField can go on with it.
    QVERIFY_THROWS_EXCEPTION(DbError, dat.setField("preis", 2.5));
    QVERIFY_THROWS_EXCEPTION(DbError, dat.setField("preis", 25000));
    dat.setField("preis", QVariant::fromValue(Currency::fromDouble(2.5)));
    const qint64 key = dat.update();
    // 2.5 times 10000 is 25000. The stored integer is read directly from the database, past the
    // control's own conversion.
    QCOMPARE(plant.wert("select preis from Preise where lnummer = ?", {key}).toLongLong(), 25000);
    QCOMPARE(dat.value(0, "preis").value<Currency>(), Currency::fromRaw(25000));
    // Edited after another writer changed the amount: the stored amount is read, and Null clears it.
    plant.exec("update Preise set preis = 30000 where lnummer = ?", {key});
    // edit reads the row again. Without that, the field would still hold the 25000 this control
    // saved itself.
    dat.edit();
    QCOMPARE(dat.field("preis").value<Currency>(), Currency::fromRaw(30000));
    // A null variant is accepted although it is no Currency; it is the way to empty the column.
    dat.setField("preis", QVariant());
    dat.update();
    QVERIFY(plant.wert("select preis from Preise where lnummer = ?", {key}).isNull());
    QVERIFY(dat.value(0, "preis").isNull());
}

void TestFormSupport::dataControlBearbeitenNachFremdemSchreiben()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    dreiArtikel(plant);
    DataControl dat("dat");
    QVERIFY(DatenOeffnen("Artikel", dat, "select * from Artikel order by Kürzel", "LOAD", true, false));
    // Another writer stamps the row after it was read; editing and saving another field keeps
    // the stamp.
    g().BenutzerNr = 5;
    AenderungStempeln("Artikel", qint64(1), 3);
    dat.edit();
    // The stamp was written after the control had loaded the row, so the 5 shows that edit fetched
    // the current values.
    QCOMPARE(dat.field("LNrAenderung").toInt(), 5);
    dat.setField("Bezeichnung", "neu");
    dat.update();
    QCOMPARE(plant.wert("select LNrAenderung from Artikel where lnummer = 1").toInt(), 5);
    QCOMPARE(plant.wert("select Bezeichnung from Artikel where lnummer = 1").toString(), QStringLiteral("neu"));
    QCOMPARE(dat.field("Bezeichnung").toString(), QStringLiteral("neu"));
    QString out;
    // An existing column with a Null gives false, a column the query does not have throws. Callers
    // can thus tell an empty value from a misspelt name.
    QVERIFY(!dat.read("bezeichnungvertrag", out)); // Null leaves the target
    QVERIFY_THROWS_EXCEPTION(DbError, dat.field("gibtsnicht"));
}

// Checks that database errors arrive as the numbers callers branch on, and that the control
// remains usable after each of them.
void TestFormSupport::dataControlFehlernummern()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    dreiArtikel(plant);
    DataControl dat("dat");
    QVERIFY(DatenOeffnen("Artikel", dat, "select * from Artikel order by Kürzel", "ADD", true, false));
    // "b" collides with the existing "B".
    dat.setField("Kürzel", "b"); // the short name is unique without regard to case
    int nummer = 0;
    try {
        dat.update();
    } catch (const DbError &e) {
        nummer = Fehlernummer::von(e);
    }
    QCOMPARE(nummer, Fehlernummer::DuplicateKeyError);
    // The rejected row was not added to the control's list; the three loaded rows remain.
    QCOMPARE(dat.recordCount(), 3);

    QVERIFY(DatenOeffnen("Artikel", dat, "select * from Artikel order by Kürzel", "LOAD", true, false));
    // Deleted behind the control's back: it still stands on this row, and the loss is noticed when
    // edit reads it again.
    plant.exec("delete from Artikel where lnummer = 1");
    try {
        dat.edit();
        // nummer still holds the duplicate-key number from above; 0 marks an edit that wrongly
        // went through.
        nummer = 0;
    } catch (const DbError &e) {
        nummer = Fehlernummer::von(e);
    }
    QCOMPARE(nummer, Fehlernummer::RecordDeleted);
    // A damaged file and a file that is no database at all read alike to the callers.
    QCOMPARE(Fehlernummer::von(DbError::fromSqlite(11, "database disk image is malformed")),
             Fehlernummer::DatabaseDamaged);
    // 779 is one of SQLite's extended codes, 11 + 3 * 256. Its low byte is the primary code 11, so
    // it has to map to the same number as the plain code above.
    QCOMPARE(Fehlernummer::von(DbError::fromSqlite(779, "malformed index")), Fehlernummer::DatabaseDamaged);
    QCOMPARE(Fehlernummer::von(DbError::fromSqlite(26, "file is not a database")), Fehlernummer::DatabaseDamaged);
    // The control moves from the vanished row at index 0 to B at index 1 and deletes it. Of three
    // rows one is left in the table, and the control still stands at index 1.
    dat.moveNext();
    dat.deleteCurrent();
    QCOMPARE(plant.wert("select count(*) from Artikel").toInt(), 1);
    QCOMPARE(dat.currentRow(), 1);
}

// The selected keys come out from the bottom of the list to the top: items 0, 2 and 3 give 40, 30,
// 10. Text and key list must agree in this order. With nothing selected both are empty.
void TestFormSupport::listenauswahl()
{
    QListWidget lst;
    lst.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int k : {10, 20, 30, 40}) {
        auto *item = new QListWidgetItem(QString::number(k), &lst);
        // The key is kept as item data apart from the visible text. The item belongs to the list
        // given to its constructor, which deletes it.
        item->setData(Qt::UserRole, k);
    }
    QCOMPARE(ListenauswahlAlsListe(&lst), QString());
    QVERIFY(ListChoiceKeys(&lst).isEmpty());
    lst.item(0)->setSelected(true);
    lst.item(2)->setSelected(true);
    lst.item(3)->setSelected(true);
    QCOMPARE(ListenauswahlAlsListe(&lst), QStringLiteral("40,30,10"));
    QCOMPARE(ListChoiceKeys(&lst), (QList<qint64>{40, 30, 10}));
    // Three keys need three question marks, so a placeholder list for binding is built from the
    // number of selected keys.
    QCOMPARE(placeholders(3), QStringLiteral("?,?,?"));
}

// kontrolle arms the check and fehler is passed in and changed; the result is 1 for accepted and 0
// for refused. Unarmed checks pass, and the required check also passes silently when fehler is
// already 2, leaving it so. The range check with fehler 3 runs though kontrolle is 0, refuses the
// empty text and sets fehler to 1.
void TestFormSupport::pflichtUndBereich_data()
{
    QTest::addColumn<bool>("bereich");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kontrolle");
    QTest::addColumn<int>("fehler");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<int>("fehlerDanach");
    QTest::newRow("required filled") << false << "x" << 1 << 0 << 1 << 0;
    QTest::newRow("required blank") << false << "  " << 1 << 0 << 0 << 1;
    QTest::newRow("required unarmed") << false << "" << 0 << 0 << 1 << 0;
    QTest::newRow("required after earlier failure") << false << "" << 1 << 2 << 1 << 2;
    QTest::newRow("range inside") << true << "5,5" << 1 << 0 << 1 << 0;
    QTest::newRow("range above") << true << "10,5" << 1 << 0 << 0 << 1;
    QTest::newRow("range empty allowed") << true << "" << 1 << 0 << 1 << 0;
    QTest::newRow("range empty with 3") << true << "" << 0 << 3 << 0 << 1;
    QTest::newRow("range unarmed") << true << "99" << 0 << 0 << 1 << 0;
}

void TestFormSupport::pflichtUndBereich()
{
    QFETCH(bool, bereich);
    QFETCH(QString, text);
    QFETCH(int, kontrolle);
    QFETCH(int, fehler);
    QFETCH(int, ergebnis);
    QFETCH(int, fehlerDanach);
    TestEnvironment env;
    // Both texts are filed under the form's object name and the control's name, so frm and txt
    // must carry exactly "probe" and "txtWert". The message joins the two with a blank line.
    texteHinzufuegen(env.programDir(), {{"probe", "txtWert", "", "fehler1", "Wert fehlt."},
                                        {"probe", "txtWert", "", "fehler2", "Bitte eingeben."}});
    QWidget frm;
    frm.setObjectName("probe");
    auto *tab = new QTabWidget(&frm);
    tab->addTab(new QWidget, "a");
    tab->addTab(new QWidget, "b");
    // Starts on the second page, while the check is told that the field is on page 0. A refusal
    // must bring page 0 to the front; an accepted value must leave the page alone.
    tab->setCurrentIndex(1);
    auto *txt = new QLineEdit(text, &frm);
    txt->setObjectName("txtWert");
    if (ergebnis == 0)
        env.dialogs().expectMessage(Dialogs::Answer::Ok, "Wert fehlt.\n\nBitte eingeben.");
    // The range is 0 to 10 and the text uses a decimal comma: "5,5" lies inside, "10,5" above.
    // fehler is handed over as a variable because the helper changes it.
    const int r = bereich ? ZahlBereichPruefen(&frm, txt, kontrolle, tab, 0, fehler, 0, 10)
                          : PflichtfeldPruefen(&frm, txt, kontrolle, tab, 0, fehler);
    QCOMPARE(r, ergebnis);
    QCOMPARE(fehler, fehlerDanach);
    QCOMPARE(tab->currentIndex(), ergebnis == 0 ? 0 : 1);
}

void TestFormSupport::farbeWaehlen_data()
{
    QTest::addColumn<bool>("mitFeld");
    QTest::addColumn<bool>("abbrechen");
    QTest::addColumn<QString>("farbe");
    QTest::newRow("chosen") << true << false << "#102030";
    QTest::newRow("cancelled") << true << true << "#ffffff";
    QTest::newRow("window without colour field") << false << false << "";
}

// The window state is checked the same way in the three cases: a choice, a cancelled dialog and a
// window without the field all mark the state and clear EscapeAktiv.
void TestFormSupport::farbeWaehlen()
{
    QFETCH(bool, mitFeld);
    QFETCH(bool, abbrechen);
    QFETCH(QString, farbe);
    TestEnvironment env;
    QWidget frm;
    frm.setObjectName("artikel");
    QLineEdit *txtFarbe = nullptr;
    if (mitFeld) {
        txtFarbe = new QLineEdit(&frm);
        txtFarbe->setObjectName("txtFarbe");
        QPalette p = txtFarbe->palette();
        // A known starting colour, so that a cancelled dialog can be seen to leave the field as it
        // was.
        p.setColor(QPalette::Base, Qt::white);
        txtFarbe->setPalette(p);
    } else {
        env.dialogs().expectMessage(Dialogs::Answer::Ok, Texte::textlesen("artikel", "cmdhintergrund", "", "fehler"));
    }
    if (mitFeld)
        env.dialogs().expectColor(abbrechen ? std::nullopt : std::optional<QColor>(QColor(0x10, 0x20, 0x30)));
    EditState zustand;
    // Set to 1 beforehand so that the 0 afterwards is the work of FarbeWaehlen.
    g().EscapeAktiv = 1;
    FarbeWaehlen(&frm, zustand);
    QCOMPARE(zustand.SpeicherStatus, 1);
    QCOMPARE(zustand.Kontrolle, 1);
    QCOMPARE(g().EscapeAktiv, 0);
    if (txtFarbe)
        QCOMPARE(txtFarbe->palette().color(QPalette::Base).name(), farbe);
}

void TestFormSupport::vorgaengeFenster_data()
{
    QTest::addColumn<int>("starten");
    QTest::addColumn<bool>("sperre");
    QTest::addColumn<int>("geoeffnet");
    QTest::newRow("on") << 1 << false << 1;
    QTest::newRow("off") << 0 << false << 0;
    QTest::newRow("locked") << 1 << true << 0;
}

// The window opens when the plant's setting is 1 and the lock in g() is off; either one alone can
// prevent it. The factory is replaced by a counter, so no real window is needed.
void TestFormSupport::vorgaengeFenster()
{
    QFETCH(int, starten);
    QFETCH(bool, sperre);
    QFETCH(int, geoeffnet);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    plant.exec("insert into Betrieb1 values (1, ?)", {starten});
    int n = 0;
    // The creator returns no window, so the opening helper has to cope with a null result. It
    // captures n by reference and must not outlive this function.
    WindowFactory::registerWindow(QStringLiteral("vorgänge"), [&](QWidget *) -> QWidget * {
        ++n;
        return nullptr;
    });
    g().SperreVorgaengeFensterStart = sperre;
    VorgaengeFensterOeffnen();
    // Unregistered before the comparison, because a failing QCOMPARE returns at once and would
    // leave the factory with a reference to the dead n.
    WindowFactory::unregisterWindow(QStringLiteral("vorgänge"));
    QCOMPARE(n, geoeffnet);
}

void TestFormSupport::tasten_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("umschalt");
    QTest::addColumn<int>("enterAlsTab");
    QTest::addColumn<QString>("fokus");      // the control with the focus afterwards
    QTest::addColumn<QString>("textDanach"); // the combo's text afterwards ("abcdef", "cd" selected)
    QTest::newRow("Return moves on") << int(Qt::Key_Return) << 0 << 1 << "txtNaechstes"
                                     << "abcdef";
    QTest::newRow("keypad Enter moves on") << int(Qt::Key_Enter) << 0 << 1 << "txtNaechstes"
                                           << "abcdef";
    QTest::newRow("Enter without the setting stays") << int(Qt::Key_Return) << 0 << 0 << "eingabe"
                                                     << "abcdef";
    QTest::newRow("Backspace deletes the selection") << int(Qt::Key_Backspace) << 0 << 1 << "eingabe"
                                                     << "abef";
    QTest::newRow("Shift+Backspace leaves it") << int(Qt::Key_Backspace) << 1 << 1 << "eingabe"
                                               << "abcdef";
    QTest::newRow("other key") << int(Qt::Key_A) << 0 << 1 << "eingabe"
                               << "abcdef";
}

// Calls the key handler directly and sends no key event. That is why the "other key" case leaves
// the text at "abcdef": the handler ignores the key, and nothing types the letter.
void TestFormSupport::tasten()
{
    QFETCH(int, qtKey);
    QFETCH(int, umschalt);
    QFETCH(int, enterAlsTab);
    QFETCH(QString, fokus);
    QFETCH(QString, textDanach);
    TestEnvironment env;
    g().EnterAlsTab = enterAlsTab;
    QWidget w;
    auto *cbo = new LookupCombo("cboArtikel", &w);
    auto *naechstes = new QLineEdit(&w);
    naechstes->setObjectName("txtNaechstes");
    w.show();
    w.activateWindow();
    // Keyboard focus exists only in an active window. Without this wait focusWidget() could be
    // null when it is used below.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    cbo->setFocus();
    cbo->setText("abcdef");
    // Selects two characters from position 2, the "cd" of "abcdef", so Backspace leaves "abef".
    // The selection comes last because setting a line edit's text drops it.
    cbo->lineEdit()->setSelection(2, 2);
    // The handler expects the older key codes together with a separate shift state, so the Qt key
    // is translated first.
    ComboTasteBehandeln(cbo, naechstes, legacyKeyCode(qtKey), umschalt);
    QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
    QCOMPARE(cbo->text(), textDanach);
}

// QTEST_MAIN sets up the QApplication that the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFormSupport)
#include "tst_formsupport.moc"
