// The feeding window on a real plant, opened in a real work area as the journal hands a feeding
// over: what each action shows and writes, the sums over every position, how typed look-up texts
// resolve, the refused values, and the save's failures.
#include "feedingplant.h"

#include "common/journallink.h"
#include "feeding/befuellung.h"
#include "feeding/feedingstore.h"
#include "support/gehoertenotizen.h"
#include "platform/dialogs.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The name is used twice, in the list handed to the fixture's constructor and in every call that
// opens the window, so both have to come from this one constant.
const QString Editor = QStringLiteral("befüllung");

// The parse result is dereferenced without a check, so the text has to be a readable number; the
// literals here use a point as decimal sign or none at all.
Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

// An empty field reads as zero here, so a comparison through this helper cannot tell the two
// apart; a test that needs an empty field looks at its text instead. In the test class the bare
// name means this function, while a.wert runs a query on the plant.
Currency wert(const NumberField *f)
{
    return f->value().value_or(Currency());
}

// Plant, work area and window in one local object. The base class has inserted the master data by
// the time this constructor runs, so beleg and oeffnen can rely on keys such as mais, silo and
// mischer.
class Windows : public FeedingPlant
{
public:
    Windows() : FeedingPlant({Editor})
    {
        befuellungFensterRegistrieren();
        zeigen();
    }

    // A stored feeding of `n` positions of MAIS from the Silo: position i fed i t of a target of
    // i + 1 t, 30 % dry matter.
    qint64 beleg(double nummer, int n)
    {
        // 4 is the action that the rows of pruefen_data call new, and 0 goes with it because no
        // stored head exists yet.
        FeedingStore::Feeding f = FeedingStore::ausFenster(4, 0);
        f.nummer = nummer;
        f.datum1 = QStringLiteral("20240110");
        f.mischer = mischer;
        // The same two decimals that the component MAIS carries in the plant.
        f.kommastellenmenge = 2;
        // Positions count from 1, while the window's field arrays count from 0. With n = 2 the
        // feeding holds position 1 with target 2 t and actual 1 t, and position 2 with target 3 t
        // and actual 2 t. In the braces the target stands before the actual quantity.
        for (int i = 1; i <= n; ++i)
            f.components.append(
                {i, mais, 0, 0, 0, tonne, c("30"), Currency::fromInt(i + 1), Currency::fromInt(i), silo});
        // Returns the key of the new head, which the tests pass on to oeffnen and bewegungen. The
        // result is dereferenced directly, so the write has to succeed; the number must therefore
        // not be used twice within one test.
        return *FeedingStore::write(PlantDb::plantDatabase(), f);
    }

    // A new feeding needs no key, hence the default 0; change, copy and cancel get the key that
    // beleg returned. The base class's function is named in full because this one hides it.
    befuellung *oeffnen(int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<befuellung>(Editor, 25, aktion, schluessel, QStringLiteral("Befüllung"));
    }
};

} // namespace

// Each test function builds its own Windows object as a local variable, and a function with a
// _data slot runs once per row, so every row starts from a fresh plant and no row depends on what
// another has written.
class tst_befuellung : public QObject
{
    Q_OBJECT

private slots:
    // The feeding save's check on its own: a new, copied or cancelled feeding needs a free number
    // of its kind, a change one only when its number was edited; nothing is written.
    void pruefen_data()
    {
        using P = FeedingStore::SaveResult::Outcome;
        // The rows are laid out against two stored feedings of kind 25 with the numbers 1 and 2,
        // the second being the one that the change rows edit. Number 3 is therefore free and
        // number 1 is taken.
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("art");
        QTest::addColumn<double>("nummer");
        QTest::addColumn<bool>("lesbar");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("new, free number") << 4 << 25 << 3.0 << true << int(P::Saved);
        QTest::newRow("new, number in use") << 4 << 25 << 1.0 << true << int(P::NumberTaken);
        // Number 1 is in use for kind 25 only, so the same number under kind 26 counts as free.
        QTest::newRow("new, number of another kind") << 4 << 26 << 1.0 << true << int(P::Saved);
        QTest::newRow("cancellation, number in use") << 6 << 25 << 1.0 << true << int(P::NumberTaken);
        // The feeding finds its own number 2 in the table, which must not count as a clash with
        // itself.
        QTest::newRow("change under its number") << 3 << 25 << 2.0 << true << int(P::Saved);
        QTest::newRow("change to a number in use") << 3 << 25 << 1.0 << true << int(P::NumberTaken);
        QTest::newRow("plant unreadable") << 4 << 25 << 3.0 << false << int(P::Failed);
    }
    // Calls the check without a window, so a wrong outcome here points to the store and not to the
    // fields or the OK button.
    void pruefen()
    {
        QFETCH(int, aktion);
        QFETCH(int, art);
        QFETCH(double, nummer);
        QFETCH(bool, lesbar);
        QFETCH(int, erwartet);
        Windows a;
        a.beleg(1, 1);
        // The head that the change rows work on; it is stored under number 2, next to the feeding
        // that occupies number 1.
        const qint64 eigener = a.beleg(2, 1);
        // With the table renamed, any query on it fails, which stands for a plant that cannot be
        // read.
        if (!lesbar)
            a.exec("alter table \"Vorgänge\" rename to Weg");
        // The count would fail as well once the table is renamed, so it is taken and compared only
        // in the readable rows.
        const int vorher = lesbar ? a.wert("select count(*) from \"Vorgänge\"").toInt() : 0;
        // Only a change, action 3, refers to a stored head; the other actions start with key 0.
        FeedingStore::Feeding f = FeedingStore::ausFenster(aktion, aktion == 3 ? eigener : 0);
        f.art = art;
        f.nummer = nummer;
        // The 2 beside the feeding is the number under which eigener is stored. The change row
        // with number 2 still agrees with it and passes, the one with number 1 differs and meets
        // the other feeding.
        const FeedingStore::SaveResult p = FeedingStore::checkSave(PlantDb::plantDatabase(), {f, 2});
        QCOMPARE(int(p.outcome), erwartet);
        // The error is set only when the plant could not be read. A taken number is an ordinary
        // outcome and comes without one.
        QCOMPARE(bool(p.fehler), !lesbar);
        if (lesbar)
            QCOMPARE(a.wert("select count(*) from \"Vorgänge\"").toInt(), vorher);
    }

    // Qt Test calls this after every test function and every data row, even when a check has
    // failed and left the function early. Without it, settings made by one test, such as
    // EnterAlsTab or the reader's rights, would reach the next one.
    void cleanup()
    {
        Clock::reset();
        g() = Globals();
    }

    // A new feeding as a user enters it: the proposals, the component's data and defaults taken
    // into the row, the sums in kg, and the save of the head with one movement pair.
    void neu()
    {
        Windows a;
        a.beleg(5, 1);
        befuellung *w = a.oeffnen(JournalLink::Neu);
        // The stored feeding has number 5, so the next one is proposed.
        QCOMPARE(wert(w->txtbelegnummer), Currency::fromInt(6));
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20240305"));
        // A storage place is shown as its number, padded to three characters, a blank and its
        // name. The mixer is proposed without any typing; it is the only place of kind 1 in the
        // plant.
        QCOMPARE(w->cbomischer->text(), QStringLiteral(" 91 Mischer"));
        QVERIFY(w->cboArtikel[0]->isEnabled());
        QVERIFY(!w->cboArtikel[1]->isEnabled());
        // Without the feeding controller no target quantity is entered.
        QVERIFY(!w->txtmengesoll[0]->isEnabled());

        // Typing alone settles nothing; the component is resolved when the focus moves on, here to
        // the dry matter field. The checks below depend on that leave.
        FeedingPlant::tippen(w->cboArtikel[0], QStringLiteral("MAIS"), w->txtTM[0]);
        QCOMPARE(w->cboArtikel[0]->text(), QStringLiteral("MAIS Mais"));
        // The plant stores the value as 300000, that is 30 with four implied decimals.
        QCOMPARE(wert(w->txtTM[0]), c("30"));
        QCOMPARE(w->paneinheit[0]->text(), QStringLiteral(" t"));
        QCOMPARE(w->cbolagerstelle[0]->text(), QStringLiteral("  7 Silo"));
        // The component brings its two decimals along. They set the format of the quantity fields
        // and are saved in the head as kommastellenmenge further down.
        QCOMPARE(w->MengenStellen, 2);
        QCOMPARE(w->txtmengeist[0]->displayFormat(), QStringLiteral("###,###,##0.00"));
        FeedingPlant::tippen(w->txtmengeist[0], QStringLiteral("2"), w->cbolagerstelle[0]);
        // 2 t times the unit's factor 1000 gives 2000 kg, and 30 % of that gives the 600 kg dry
        // matter checked next.
        QCOMPARE(wert(w->txtSummeIst), c("2000"));
        QCOMPARE(wert(w->txtSumme2Ist), c("600"));
        // The text is checked because the helper wert would report an empty field as zero.
        QVERIFY(w->txtSummeTM->text().isEmpty());

        // Created only now, after the setup has written its feeding, so that the list holds just
        // what the click on OK announces.
        GehoerteNotizen notizen;
        w->cmdok->click();
        QCOMPARE(g().FehlerGlobal, 0);
        // The key is not known beforehand, so the new head is found by the number the window
        // proposed.
        const qint64 k = a.wert("select Lnummer from \"Vorgänge\" where Art = 25 and nummer = 6").toLongLong();
        QCOMPARE(notizen.liste, QList<RecordChange>{GehoerteNotizen::gespeichert(25, k)});
        const QSqlRecord h = a.kopf(k);
        QCOMPARE(Currency::fromSql(h.value("Mengensumme")), c("2000"));
        QCOMPARE(Currency::fromSql(h.value("mengensumme2")), c("600"));
        QCOMPARE(h.value("kommastellenmenge").toInt(), 2);
        QCOMPARE(h.value("lagerstelle").toLongLong(), a.mischer);
        const QList<QSqlRecord> b = a.bewegungen(k);
        // One position makes two movements, the mixer's first and the storage place's second. The
        // second is the one read for quantity and dry matter, still in the row's own unit: 2 t,
        // whereas the head holds 2000 kg.
        QCOMPARE(b.size(), 2);
        QCOMPARE(b[0].value("lagerstelle").toLongLong(), a.mischer);
        QCOMPARE(b[1].value("lagerstelle").toLongLong(), a.silo);
        QCOMPARE(Currency::fromSql(b[1].value("mengeist")), c("2"));
        QCOMPARE(Currency::fromSql(b[1].value("TM")), c("30"));
    }

    // A row left on the built-in storage place books its component's own place; the row shows
    // that place as soon as the field is left, and the save books what it shows.
    void eingebauteLagerstelle_data()
    {
        QTest::addColumn<QString>("komponente");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<bool>("eigeneEingebaut"); // the component's own place is the built-in one
        QTest::addColumn<QString>("gezeigt");
        QTest::newRow("emptied") << "MAIS" << "" << false << "  7 Silo";
        QTest::newRow("number 0") << "MAIS" << "0" << false << "  7 Silo";
        QTest::newRow("component on the built-in place") << "MAIS" << "" << true << "  0 nicht zugeordnet";
        // Shown by the last three digits of its number, and saved all the same.
        QTest::newRow("component on a place of four digits") << "GUELLE" << "" << false << "234 Lager";
    }
    void eingebauteLagerstelle()
    {
        QFETCH(QString, komponente);
        QFETCH(QString, getippt);
        QFETCH(bool, eigeneEingebaut);
        QFETCH(QString, gezeigt);
        Windows a;
        // Changed before the window opens, so that the component already points to the built-in
        // place when it is typed.
        if (eigeneEingebaut)
            a.exec("update Artikel set lagerstelle = ? where \"kürzel\" = 'MAIS'", {g().StdLNrLagerstellen});
        befuellung *w = a.oeffnen(JournalLink::Neu);
        // The component has to come first, since a row field entered without one is answered with
        // a message.
        FeedingPlant::tippen(w->cboArtikel[0], komponente, w->txtTM[0]);
        FeedingPlant::tippen(w->txtmengeist[0], QStringLiteral("2"), w->cbolagerstelle[0]);
        FeedingPlant::tippen(w->cbolagerstelle[0], getippt, w->txtmengeist[0]);
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(w->cbolagerstelle[0]->text(), gezeigt);
        w->cmdok->click();
        QCOMPARE(g().FehlerGlobal, 0);
        const qint64 k = a.wert("select Lnummer from \"Vorgänge\" where Art = 25").toLongLong();
        // Builds the text the field shows from what was really booked, so that both can be
        // compared directly. The last three characters of two blanks and the number give "  7" for
        // 7 and "234" for 1234. Richtung 0 picks the movement on the storage place's side of the
        // pair; with a single position the inner query finds one row.
        const QString gebucht =
            a.wert("select substr('  ' || nummer, -3) || ' ' || bezeichnung from Lagerstellen where lnummer = (select "
                   "lagerstelle from Bewegungen where Vorgang = ? and Richtung = 0)",
                   {k})
                .toString();
        QCOMPARE(gebucht, gezeigt);
    }

    // Change, copy and cancel of a stored feeding: number, date and sign shown, and what OK
    // writes (a change rewrites its own head, the others add one with their own pairs).
    void aktionen_data()
    {
        // The stored feeding has number 3 and date 20240110. A change keeps both, a copy takes the
        // next number and a new date, and a cancellation takes the next number but keeps the date
        // and turns the sign of the quantities.
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("vorzeichen");
        QTest::addColumn<int>("koepfe");
        QTest::newRow("change") << int(JournalLink::Aendern) << 3 << "20240110" << 1 << 1;
        QTest::newRow("copy") << int(JournalLink::Kopieren) << 4 << "20240305" << 1 << 2;
        QTest::newRow("cancel") << int(JournalLink::Stornieren) << 4 << "20240110" << -1 << 2;
    }
    void aktionen()
    {
        QFETCH(int, aktion);
        QFETCH(int, nummer);
        QFETCH(QString, datum);
        QFETCH(int, vorzeichen);
        QFETCH(int, koepfe);
        Windows a;
        // Switched on before the window opens, because this test also compares target quantities.
        a.exec("update Einstellungen set biovorluxverwenden = 1");
        const qint64 k = a.beleg(3, 2);
        befuellung *w = a.oeffnen(aktion, k);
        QCOMPARE(wert(w->txtbelegnummer), Currency::fromInt(nummer));
        QCOMPARE(w->txtdatum->value(), datum);
        // Index 1 is position 2, stored with actual 2 t and target 3 t.
        QCOMPARE(wert(w->txtmengeist[1]), Currency::fromInt(2 * vorzeichen));
        QCOMPARE(wert(w->txtmengesoll[1]), Currency::fromInt(3 * vorzeichen));
        // The positions hold 1 t and 2 t, together 3000 kg, negative for the cancellation.
        QCOMPARE(wert(w->txtSummeIst), Currency::fromInt(3000 * vorzeichen));
        QCOMPARE(w->cmdweiter->isEnabled(), aktion == JournalLink::Aendern);
        // Two positions are stored, so the third row stays locked.
        QVERIFY(!w->cboArtikel[2]->isEnabled());

        w->cmdok->click();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(a.koepfe(), koepfe);
        // For a change this finds the old head again, for the others the added one; the comparison
        // of the keys below tells them apart.
        const qint64 neu =
            a.wert("select Lnummer from \"Vorgänge\" where Art = 25 and nummer = ?", {nummer}).toLongLong();
        QCOMPARE(neu == k, aktion == JournalLink::Aendern);
        const QList<QSqlRecord> b = a.bewegungen(neu);
        // Two positions with two movements each. Index 3 is the storage place's side of the second
        // position, so it carries laufnummer 2.
        QCOMPARE(b.size(), 4);
        QCOMPARE(Currency::fromSql(b[3].value("mengeist")), Currency::fromInt(2 * vorzeichen));
        QCOMPARE(Currency::fromSql(b[3].value("mengesoll")), Currency::fromInt(3 * vorzeichen));
        QCOMPARE(b[3].value("laufnummer").toInt(), 2);
        // For a change this shows that the old rows were replaced and not added to; for a copy or
        // cancellation, that the original kept its own.
        QCOMPARE(a.bewegungen(k).size(), 4);
    }

    // The sums count every position: those scrolled out of view from the array, the visible
    // rows from what they show; an emptied dry matter adds nothing to the dry-matter sums.
    void summen_data()
    {
        // Ten positions hold 1 to 10 t actual and 2 to 11 t target, so the totals are 55 t and 65
        // t, and 30 % of them 16500 kg and 19500 kg. In the last row position 3 loses its dry
        // matter: 30 % of 3 t and of 4 t are 900 kg and 1200 kg, which leaves 15600 and 18300.
        QTest::addColumn<int>("erste");
        QTest::addColumn<bool>("tmLeeren");
        QTest::addColumn<QString>("tmIst");
        QTest::addColumn<QString>("tmSoll");
        QTest::newRow("first rows shown") << 1 << false << "16500"
                                          << "19500";
        QTest::newRow("last rows shown") << 3 << false << "16500"
                                         << "19500";
        QTest::newRow("last rows shown, first visible dry matter emptied") << 3 << true << "15600"
                                                                           << "18300";
    }
    void summen()
    {
        QFETCH(int, erste);
        QFETCH(bool, tmLeeren);
        QFETCH(QString, tmIst);
        QFETCH(QString, tmSoll);
        Windows a;
        a.exec("update Einstellungen set biovorluxverwenden = 1");
        befuellung *w = a.oeffnen(JournalLink::Aendern, a.beleg(3, 10));
        // The bar's value is the position shown in the top row. At its maximum 3, positions 1 and
        // 2 are out of view and can reach the sums only from the array.
        QCOMPARE(w->vsb1->maximum(), 3);
        w->vsb1->setValue(erste);
        QCOMPARE(w->panPos[0]->text(), QString::number(erste));
        if (tmLeeren) {
            // The value is set without the focus leaving the field, so the sums are recalculated
            // by a direct call.
            w->txtTM[0]->setValue(std::nullopt);
            w->Berechnen();
        }
        // Both quantity totals are the same in all rows, since emptying the dry matter takes away
        // no quantity.
        QCOMPARE(wert(w->txtSummeIst), c("55000"));
        QCOMPARE(wert(w->txtSummeSoll), c("65000"));
        QCOMPARE(wert(w->txtSumme2Ist), c(qPrintable(tmIst)));
        QCOMPARE(wert(w->txtSumme2Soll), c(qPrintable(tmSoll)));
        // Each sum stands under the column it sums, its unit under the rows' units.
        auto *kg = w->findChild<QLabel *>(QStringLiteral("panEinheiten_2"));
        QVERIFY(kg);
        QCOMPARE(w->txtSummeIst->x(), w->txtmengeist[0]->x());
        QCOMPARE(w->txtSumme2Ist->x(), w->txtmengeist[0]->x());
        QCOMPARE(w->txtSummeSoll->x(), w->txtmengesoll[0]->x());
        QCOMPARE(kg->x(), w->paneinheit[0]->x());
    }

    // Leaving a look-up resolves the typed text in its list: by name, then by short name or by
    // the number in its first three characters; exactly, letter case included. A leave towards
    // the date field checks nothing.
    void verlassen_data()
    {
        // The first column is the object name of the field, with the row's index at its end. A row
        // with a message expects a refusal, and its ergebnis is then not compared.
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ergebnis");
        QTest::addColumn<QString>("meldung");
        // A digit first searches by short name without narrowing the list.
        QTest::newRow("component by short name and more") << "cboArtikel_0"
                                                          << "12 frisch"
                                                          << "12 Roggen"
                                                          << "";
        QTest::newRow("component by name") << "cboArtikel_0"
                                           << "Guelle"
                                           << "GUELLE Guelle"
                                           << "";
        QTest::newRow("component by name in another case") << "cboArtikel_0"
                                                           << "guelle"
                                                           << ""
                                                           << "Komponente";
        // Accepted in the same field although it is not marked as komponente in the plant, only as
        // Zusatzkomponente.
        QTest::newRow("additional component") << "cboArtikel_0"
                                              << "Zusatz"
                                              << "ZUS Zusatz"
                                              << "";
        QTest::newRow("inactive component") << "cboArtikel_0"
                                            << "Altfutter"
                                            << ""
                                            << "Komponente";
        QTest::newRow("empty component") << "cboArtikel_0"
                                         << ""
                                         << ""
                                         << "Komponente";
        QTest::newRow("storage place by number") << "cbolagerstelle_0"
                                                 << "7"
                                                 << "  7 Silo"
                                                 << "";
        QTest::newRow("storage place by name") << "cbolagerstelle_0"
                                               << "Lager"
                                               << "234 Lager"
                                               << "";
        // Only the first three characters are read as a number. From 1234 that is 123, which no
        // storage place has, so the place Lager is not found this way.
        QTest::newRow("storage place by four digits") << "cbolagerstelle_0"
                                                      << "1234"
                                                      << ""
                                                      << "Lagerstelle";
        QTest::newRow("storage place empty: the component's own") << "cbolagerstelle_0"
                                                                  << ""
                                                                  << "  7 Silo"
                                                                  << "";
        QTest::newRow("mixer by number") << "cbomischer"
                                         << "91"
                                         << " 91 Mischer"
                                         << "";
        // Silo exists and is active, but it has kind 0, and the mixer field accepts places of kind
        // 1 only.
        QTest::newRow("mixer: a storage place that is none") << "cbomischer"
                                                             << "Silo"
                                                             << ""
                                                             << "Mischer";
        QTest::newRow("empty mixer") << "cbomischer"
                                     << ""
                                     << ""
                                     << "Mischer";
    }
    void verlassen()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, ergebnis);
        QFETCH(QString, meldung);
        Windows a;
        // A stored feeding fills mixer, component and storage place, so each field starts valid
        // and only the typed text can cause a message.
        befuellung *w = a.oeffnen(JournalLink::Aendern, a.beleg(3, 1));
        auto *f = w->findChild<LookupCombo *>(feld);
        QVERIFY(f);
        // The message has to be announced before the typing, because leaving the field brings it
        // up.
        if (!meldung.isEmpty())
            a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        FeedingPlant::tippen(f, text, w->txtmengeist[0]);
        a.alleMeldungen();
        QCOMPARE(a.env.dialogs().shown().size(), meldung.isEmpty() ? 0 : 1);
        QCOMPARE(g().FehlerGlobal, meldung.isEmpty() ? 0 : 1);
        // After a refusal the focus is back in the edit line inside the look-up, which is the
        // widget that really holds it, not the look-up itself.
        if (meldung.isEmpty())
            QCOMPARE(f->text(), ergebnis);
        else
            QCOMPARE(QApplication::focusWidget(), f->lineEdit());

        // Towards the date field nothing is checked, whatever the text.
        if (meldung.isEmpty()) {
            // This text matches no entry, so it would be refused on any checked leave; here it
            // stays in the field as typed.
            FeedingPlant::tippen(f, QStringLiteral("xyz"), w->txtdatum);
            QCOMPARE(a.env.dialogs().shown().size(), 0);
            QCOMPARE(f->text(), QStringLiteral("xyz"));
        }
    }

    // Values out of range are refused with their field's message and keep the focus.
    void falscheEingabe_data()
    {
        // The rows sit on the edges of the ranges: 999,99 is accepted and 1000 refused for dry
        // matter, and -99999999,9999 accepted and -100000000 refused for the actual quantity. An
        // empty meldung means the value is accepted.
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("dry matter 999,99") << "txtTM_0"
                                           << "999,99"
                                           << "";
        QTest::newRow("dry matter 1000") << "txtTM_0"
                                         << "1000"
                                         << "Trockenmasse";
        QTest::newRow("dry matter below 0") << "txtTM_0"
                                            << "-0,01"
                                            << "Trockenmasse";
        QTest::newRow("lowest actual quantity") << "txtmengeist_0"
                                                << "-99999999,9999"
                                                << "";
        QTest::newRow("actual quantity below") << "txtmengeist_0"
                                               << "-100000000"
                                               << "ungültige Menge";
        QTest::newRow("target quantity above") << "txtmengesoll_0"
                                               << "1000000000"
                                               << "ungültige Menge";
        QTest::newRow("number 0") << "txtbelegnummer"
                                  << "0"
                                  << "Nummer muss";
        QTest::newRow("number 99999999") << "txtbelegnummer"
                                         << "99999999"
                                         << "";
    }
    void falscheEingabe()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        Windows a;
        a.exec("update Einstellungen set biovorluxverwenden = 1");
        befuellung *w = a.oeffnen(JournalLink::Aendern, a.beleg(3, 1));
        // The feeding is stored with two decimals. Four are needed so that the lowest quantity can
        // be typed with all its digits.
        w->MengenFormat(4);
        auto *f = w->findChild<QLineEdit *>(feld);
        QVERIFY(f);
        if (!meldung.isEmpty())
            a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        FeedingPlant::tippen(f, text, w->cbolagerstelle[0]);
        a.alleMeldungen();
        QCOMPARE(a.env.dialogs().shown().size(), meldung.isEmpty() ? 0 : 1);
        // The focus stays in the field exactly when a message was shown; an accepted value lets it
        // go on to the storage place.
        QCOMPARE(QApplication::focusWidget() == f, !meldung.isEmpty());
    }

    // Enter as Tab leads through the head and along a row, past a target quantity that is not
    // entered, and from the storage place to the next row in use or to OK.
    void enter_data()
    {
        // Dry matter is no stop on the way from the component, yet Enter pressed in it leads on to
        // the actual quantity. The feeding has two positions, so the storage place at index 1
        // belongs to the last row in use and leads to OK.
        QTest::addColumn<bool>("steuerung");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("nach");
        QTest::newRow("number") << false << "txtbelegnummer"
                                << "txtdatum";
        QTest::newRow("date") << false << "txtdatum"
                              << "cbomischer";
        QTest::newRow("mixer") << false << "cbomischer"
                               << "cboArtikel_0";
        QTest::newRow("component, no controller") << false << "cboArtikel_0"
                                                  << "txtmengeist_0";
        QTest::newRow("component, controller") << true << "cboArtikel_0"
                                               << "txtmengesoll_0";
        QTest::newRow("target") << true << "txtmengesoll_0"
                                << "txtmengeist_0";
        QTest::newRow("dry matter") << true << "txtTM_0"
                                    << "txtmengeist_0";
        QTest::newRow("actual") << false << "txtmengeist_0"
                                << "cbolagerstelle_0";
        QTest::newRow("storage place, next row") << false << "cbolagerstelle_0"
                                                 << "cboArtikel_1";
        QTest::newRow("storage place, last row") << false << "cbolagerstelle_1"
                                                 << "cmdok";
    }
    void enter()
    {
        QFETCH(bool, steuerung);
        QFETCH(QString, von);
        QFETCH(QString, nach);
        Windows a;
        g().EnterAlsTab = 1;
        a.exec("update Einstellungen set biovorluxverwenden = ?", {steuerung ? 1 : 0});
        befuellung *w = a.oeffnen(JournalLink::Aendern, a.beleg(3, 2));
        auto *start = w->findChild<QWidget *>(von);
        auto *ziel = w->findChild<QWidget *>(nach);
        QVERIFY(start && ziel);
        // A look-up takes its keys in the edit line inside it, so the key press has to go there.
        QWidget *taste = start;
        if (auto *cbo = qobject_cast<LookupCombo *>(start))
            taste = cbo->lineEdit();
        taste->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(taste, Qt::Key_Return);
        QCoreApplication::processEvents();
        QWidget *f = QApplication::focusWidget();
        // When the target is a look-up, the focus lies in its edit line, whose parent is the
        // look-up; for the other fields and OK it is the widget itself.
        QVERIFY2(f == ziel || f->parentWidget() == ziel, qPrintable(f->objectName()));
        QCOMPARE(a.env.dialogs().shown().size(), 0);
    }

    // A row field entered before its component says so and sends the focus to the component.
    void ohneKomponente()
    {
        Windows a;
        befuellung *w = a.oeffnen(JournalLink::Neu);
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("zuerst eine Komponente"));
        // Entering the field is enough; nothing is typed. The message is therefore announced one
        // line earlier.
        w->txtTM[0]->setFocus();
        a.alleMeldungen();
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        QCOMPARE(QApplication::focusWidget(), w->cboArtikel[0]->lineEdit());
    }

    // A taken number is refused for a new feeding, and for a change whose number was edited;
    // nothing is written.
    void nummer()
    {
        Windows a;
        // Number 8 is the one both rounds try to take, while the feeding to be changed keeps
        // number 3.
        a.beleg(8, 1);
        const qint64 k = a.beleg(3, 1);
        for (int aktion : {int(JournalLink::Neu), int(JournalLink::Aendern)}) {
            // The new feeding the refused save left typed goes only as the user says.
            if (aktion == JournalLink::Aendern)
                a.env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("wurde geändert"));
            befuellung *w = a.oeffnen(aktion, k);
            if (aktion == JournalLink::Neu)
                FeedingPlant::tippen(w->cboArtikel[0], QStringLiteral("MAIS"), w->txtmengeist[0]);
            // For the new feeding this replaces the free number proposed, for the change it edits
            // the stored number 3; both then clash with the same head.
            w->txtbelegnummer->setValue(Currency::fromInt(8));
            a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
            w->cmdok->click();
            a.alleMeldungen();
            QCOMPARE(g().FehlerGlobal, 1);
            // The two feedings from the setup are still the only heads after either round, and the
            // changed one keeps number 3 in the plant.
            QCOMPARE(a.koepfe(), 2);
            QCOMPARE(a.kopf(k).value("nummer").toInt(), 3);
        }
    }

    // ">>" with a failing check says "Fehler" after the field's own message; "<<" says nothing more.
    void blaetternMitFehler()
    {
        Windows a;
        befuellung *w = a.oeffnen(JournalLink::Aendern, a.beleg(3, 1));
        for (QPushButton *b : {w->cmdweiter, w->cmdzurueck}) {
            // Empties the list of shown messages, so that each button is counted on its own.
            a.env.dialogs().clear();
            // Sets the number to zero, which the field's check refuses.
            w->txtbelegnummer->setValue(Currency());
            // As after the user entered a field.
            g().KontrolleGlobal = 1;
            a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Nummer muss"));
            if (b == w->cmdweiter)
                a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler"));
            b->click();
            a.alleMeldungen();
            // Two messages for ">>", the field's own and then "Fehler"; one for "<<". The last
            // message shown is therefore the general one, whose title and missing icon are checked
            // below.
            QCOMPARE(a.env.dialogs().shown().size(), b == w->cmdweiter ? 2 : 1);
            if (b == w->cmdweiter) {
                const auto &box = a.env.dialogs().shown().last();
                QCOMPARE(box.text, QStringLiteral("Fehler"));
                QCOMPARE(box.title, g().ProgramTitle);
                QCOMPARE(box.icon, Dialogs::Icon::None);
            }
            // Puts the stored number back, so that the second button starts from a valid window.
            w->txtbelegnummer->setValue(Currency::fromInt(3));
        }
    }

    // A failing save leaves the changed feeding with its old rows and says so; a reader saves
    // nothing and finds OK disabled; without a mixer a new feeding cannot start.
    void fehlschlaege()
    {
        Windows a;
        const qint64 k = a.beleg(3, 2);
        befuellung *w = a.oeffnen(JournalLink::Aendern, k);
        w->txtmengeist[0]->setValue(c("9"));
        // The trigger lets the head be written but no movement. In SQLite an abort takes back only
        // the failing statement and not earlier ones of the same transaction, so it is up to the
        // save that the four old rows are still there afterwards.
        a.exec("create trigger kaputt before insert on Bewegungen begin select raise(abort, 'kaputt'); end");
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gespeichert"));
        w->cmdok->click();
        a.alleMeldungen();
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(a.bewegungen(k).size(), 4);
        // Index 1 is the storage place's side of position 1, stored with 1 t; the 9 typed above
        // must not appear.
        QCOMPARE(Currency::fromSql(a.bewegungen(k)[1].value("mengeist")), c("1"));
        // The trigger has to go before the reader's part. Otherwise the unchanged quantity there
        // could be owed to the trigger and would prove nothing about the rights.
        a.exec("drop trigger kaputt");

        g().BenutzerNr = g().StdLNrKunden;
        // The same text goes into the global rights and into the System row of this user, so the
        // rights in memory and in the plant agree.
        g().Rechte = Rights(QString(8, u'2') + QStringLiteral("1"), true);
        a.exec("insert into System (Kunde, Anmerkung) values (?, ?)",
               {g().StdLNrKunden, QString(8, u'2') + QStringLiteral("1")});
        w = a.oeffnen(JournalLink::Aendern, k);
        QVERIFY(!w->cmdok->isEnabled());
        w->txtmengeist[0]->setValue(c("9"));
        // Both steps are called directly, past the disabled OK button, so the refusal is shown to
        // lie in the save as well and not only in the button.
        w->felderspeichern();
        w->Speichern();
        QCOMPARE(Currency::fromSql(a.bewegungen(k)[1].value("mengeist")), c("1"));

        // No storage place has kind 1 any more, so the plant is left without a mixer.
        a.exec("update Lagerstellen set Art = 0");
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("kein aktiver Mischer"));
        a.oeffnen(JournalLink::Neu);
        a.alleMeldungen();
        // A failed check inside alleMeldungen ends only that helper and not the test function, so
        // the caller checks again for itself.
        QCOMPARE(a.env.dialogs().pending(), 0);
    }
};

// Supplies the main function with an application object for the widgets. The moc include after it
// is needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_befuellung)
#include "tst_befuellung.moc"
