/*
 * Drives the vehicle window and the other catalogue windows through their widgets and checks the
 * outcome in the plant's database, in the widgets and in the scripted dialogs. A fixture fills a
 * plant, notes the keys of its rows and opens the window; a test then clicks, types or sets
 * values, and reads the stored row back with SQL. Dialogs are answered from a queue, so a message
 * is announced before the step that raises it, and an empty queue afterwards shows that it came.
 * The clock and the settings behind g() are shared by the whole process, so a test sets the ones
 * it depends on before the step that reads them. Tests with several cases take their rows from the
 * function of the same name ending in _data.
 */
#include "eingabe.h"
#include "fieldtable.h"
#include "vorlagenanlage.h"

#include "common/datacontrol.h"
#include "masterdata/stammfahrzeuge.h"
#include "masterdata/stammkg.h"
#include "platform/clock.h"
#include "platform/currency.h"
#include "ui/datefield.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/recordfields.h"
#include "ui/timefield.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The biogas template plant with two addresses (an owner "12 Meier", a driver "D1 Fahrer"), a
// measured value 3 "Stunden", a trailer 7 "Kipper" and a tractor 8 "Traktor", and the vehicle
// window open on it. The clock stands at 07:05:09 on 3 March 2025.
class FahrzeugAnlage : public Anlage
{
public:
    // The rows come first and the window last, so that the window opens on a filled plant. The
    // clock is set before either, because the defaults of a new vehicle and the record stamps are
    // compared with that moment.
    FahrzeugAnlage() : Anlage(true)
    {
        // The single-digit hour, minute and second make lost leading zeros visible: the time has
        // to read 070509, not 759.
        Clock::set(QDateTime(QDate(2025, 3, 3), QTime(7, 5, 9)));
        exec("insert into Kunden (aktiv, kürzel, Namenszeile, ZuordnungEigentuemer, ZuordnungMitarbeiter) "
             "values (1, '12', 'Meier', 1, 0)");
        // Records refer to each other by lnummer, which the database assigns, so each key is read
        // back after its insert. The visible number or short name is just the way to find the row.
        meier = wert("select lnummer from Kunden where kürzel = '12'").toLongLong();
        exec("insert into Kunden (aktiv, kürzel, Namenszeile, ZuordnungEigentuemer, ZuordnungMitarbeiter) "
             "values (1, 'D1', 'Fahrer', 0, 1)");
        fahrer = wert("select lnummer from Kunden where kürzel = 'D1'").toLongLong();
        exec("insert into Messwerte (aktiv, status, nummer, bezeichnung) values (1, 0, 3, 'Stunden')");
        stunden = wert("select lnummer from Messwerte where nummer = 3").toLongLong();
        exec("insert into Fahrzeuge (aktiv, status, nummer, bezeichnung, zugmaschine, wiegen, Anhänger1, Anhänger2) "
             "values (1, 0, 7, 'Kipper', 0, 1, 1, 1)");
        kipper = wert("select lnummer from Fahrzeuge where nummer = 7").toLongLong();
        exec("insert into Fahrzeuge (aktiv, status, nummer, bezeichnung, zugmaschine, wiegen, Anhänger1, Anhänger2) "
             "values (1, 0, 8, 'Traktor', 1, 1, 1, 1)");
        traktor = wert("select lnummer from Fahrzeuge where nummer = 8").toLongLong();
        // The rows with aktiv = -1 are the built-in ones that stand for "not assigned". Where the
        // query is ordered by lnummer, the lowest key comes first.
        keinFahrzeug = wert("select lnummer from Fahrzeuge where aktiv = -1").toLongLong();
        keineAdresse = wert("select lnummer from Kunden where aktiv = -1 order by lnummer").toLongLong();
        keinMesswert = wert("select lnummer from Messwerte where aktiv = -1 order by lnummer").toLongLong();
        // There is no where clause, so the built-in vehicle gets these references as well as the
        // trailer and the tractor. Tests that need a real owner, driver or measured value set it
        // themselves.
        exec("update Fahrzeuge set Eigentümer = ?, Mitarbeiter = ?, Messwert = ?",
             {keineAdresse, keineAdresse, keinMesswert});
        // The QVERIFY macros leave a function with a plain return, which would let a test run on
        // with a half-built fixture. A missing window therefore ends the whole program through
        // qFatal, and the tests can use ed without checking it.
        ed = editor<stammFahrzeuge>(QStringLiteral("Fahrzeuge"));
        if (!ed)
            qFatal("fixture: no vehicle window");
    }
    // Hands the clock back with a null date-time, also when a failed check leaves the test early,
    // so that the fixed moment does not reach the next test.
    ~FahrzeugAnlage() { Clock::set({}); }

    // Keys (lnummer) of the rows inserted by the constructor, not their visible numbers: kipper is
    // the key of the vehicle numbered 7.
    qint64 meier = 0, fahrer = 0, stunden = 0, kipper = 0, traktor = 0;
    // Keys of the built-in rows, which a new vehicle shows in its look-up fields until something
    // is chosen.
    qint64 keinFahrzeug = 0, keineAdresse = 0, keinMesswert = 0;
    // A plain pointer that the fixture never deletes; it is set once the constructor has returned.
    stammFahrzeuge *ed = nullptr;
};

// Finds a look-up by the object name of its combo box, so that data rows can name a field as text.
// An unknown name gives nullptr, which the caller has to check.
ParentLookup *nachschlag(stammFahrzeuge *ed, const QString &name)
{
    for (ParentLookup *l : {&ed->eigentuemer, &ed->mitarbeiter, &ed->messwert, &ed->anhaenger1, &ed->anhaenger2})
        if (l->cbo->objectName() == name)
            return l;
    return nullptr;
}

// The list read again and the row `nummer` loaded from it.
void zeigen(Katalogformular *ed, int nummer)
{
    // Reading the list again comes first, since the row is looked up by its number in the fresh
    // records. Setting the current index moves the list to it, the event loop then runs what that
    // has queued, and Laden fills the fields. If no record has the number, the current row stays
    // where Anzeige left it, so callers check a field afterwards.
    ed->Anzeige();
    for (int r = 0; r < ed->dat->recordCount(); ++r)
        if (ed->dat->value(r, QStringLiteral("nummer")).toInt() == nummer)
            ed->grd->setCurrentIndex(ed->grd->model()->index(r, 0));
    QCoreApplication::processEvents();
    ed->Laden();
}

} // namespace

// Qt Test runs each private slot as a test of its own, in the order of declaration. A slot whose
// name ends in _data is not a test: it runs before the slot it is named after and supplies its
// rows, so the two names have to be changed together.
class TestFahrzeuge : public QObject
{
    Q_OBJECT
private slots:
    void neuUndRundreise();
    void neuNachVollem();
    void feldtabelle_data();
    void feldtabelle();
    void neuNachVollemJeKatalog_data();
    void neuNachVollemJeKatalog();
    void langeAdresslisten();
    void nachschlagen_data();
    void nachschlagen();
    void abweisung_data();
    void abweisung();
    void leererZeitpunkt();
    void loeschen();
    void speicherVerweigert();
    void enterChain();
    void imKleinenHauptfenster();
    void gemeinde_data();
    void gemeinde();
    void gemeindeLoeschen();
};

// A new vehicle starts with its defaults; every field saved comes back as typed (keys and
// amounts unscaled), and a copy keeps them all under its own number.
void TestFahrzeuge::neuUndRundreise()
{
    // Goes through four stages on one window: the defaults of a new vehicle, the stored row after
    // Ok, the fields after a reload, and a copy. Each stage builds on the one before, so a failure
    // early on ends the test there.
    FahrzeugAnlage a;
    stammFahrzeuge *ed = a.ed;
    ed->cmdneu->click();
    QCOMPARE(ed->Modus, WindowMode::New);
    QVERIFY(ed->chkaktiv->isChecked());
    QVERIFY(ed->chkwiegen->isChecked());
    QVERIFY(!ed->chkZugmaschine->isChecked() && !ed->chktanken->isChecked());
    QCOMPARE(ed->eigentuemer.schluessel().toLongLong(), a.keineAdresse);
    QCOMPARE(ed->mitarbeiter.schluessel().toLongLong(), a.keineAdresse);
    QCOMPARE(ed->messwert.schluessel().toLongLong(), a.keinMesswert);
    QCOMPARE(ed->anhaenger1.schluessel().toLongLong(), a.keinFahrzeug);
    // The display text pads the number to three places, which is why the built-in vehicle reads "
    // 0 nicht zugeordnet" and the trailer "  7 Kipper".
    QCOMPARE(ed->anhaenger1.cbo->text(), QStringLiteral("  0 nicht zugeordnet"));
    QCOMPARE(ed->txteigengewichtdatum->value(), QStringLiteral("20250303"));
    QCOMPARE(ed->txteigengewichtuhrzeit->value(), QStringLiteral("070509"));
    // The proposal is one above the highest number: the fixture holds 7 and 8, so 9 is next. The
    // later query finds the row by this number.
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("9"));

    // The blanks around the name, the licence plate and the dispenser number are dropped on
    // saving, while the remark keeps its own. The expected values below hold both cases.
    ed->txtbezeichnung->setText(QStringLiteral("  Hänger  "));
    ed->chkZugmaschine->setChecked(false);
    // The call returns 1 if the key was found in the field's list and 0 if not. The refused driver
    // comes first, so the owner chosen next also shows that a miss does no lasting harm to the
    // field.
    QCOMPARE(ed->TextAnzeigeEigentuemer(a.fahrer), 0); // the owner list holds no driver
    QCOMPARE(ed->TextAnzeigeEigentuemer(a.meier), 1);
    ed->mitarbeiter.GotFocus();
    QCOMPARE(ed->TextAnzeigeMitarbeiter(a.fahrer), 1);
    ed->messwert.GotFocus();
    QCOMPARE(ed->TextAnzeigeMesswert(a.stunden), 1);
    QCOMPARE(ed->TextAnzeigeAnhaenger1(a.kipper), 1);
    // The refused tractor leaves the second trailer on the built-in vehicle, and that key is
    // expected in the stored row.
    QCOMPARE(ed->TextAnzeigeAnhaenger2(a.traktor), 0); // a tractor is no trailer
    // Amounts are held in ten-thousandths: 12345 is stored as 123450000. The fixed cost below is
    // given raw, 9999999900 being 999999.99, and the variable cost of 500 is 0.05.
    ed->txteigengewicht->setValue(Currency::fromInt(12345));
    // A leap day and one second past midnight: the date must not be rejected or moved, and the
    // time must keep its five leading zeros.
    ed->txteigengewichtdatum->setValue(QStringLiteral("20240229"));
    ed->txteigengewichtuhrzeit->setValue(QStringLiteral("000001"));
    ed->txtkennzeichen->setText(QStringLiteral(" AB-C 12 "));
    ed->txtFixeKosten->setValue(Currency::fromRaw(9999999900));
    ed->txtVariableKosten->setValue(Currency::fromRaw(500));
    ed->chkverrechnen->setChecked(true);
    ed->chkwarten->setChecked(true);
    ed->chktanken->setChecked(true);
    ed->chkwiegen->setChecked(false);
    ed->txtTNummer->setText(QStringLiteral(" T1 "));
    ed->txtTBezeichnung->setText(QStringLiteral("Hänger Zapf"));
    // The leading zeros show that the PIN is kept as text: stored as a number it would come back
    // as 42.
    ed->txtTPin->setText(QStringLiteral("0042"));
    ed->txtTKey->setText(QStringLiteral("K-9"));
    ed->txtanmerkung->setPlainText(QStringLiteral(" wie getippt "));
    ed->cmdok->click();
    // The change of mode is the sign that the save went through; after a refused save the window
    // stays in New.
    QCOMPARE(ed->Modus, WindowMode::Change);

    QSqlQuery q(a.db());
    // The columns stand in the same order as the expected values below, which are matched by
    // position. A column added here needs its value at the same place there.
    QVERIFY(q.exec("select bezeichnung, zugmaschine, Eigentümer, Mitarbeiter, Messwert, Anhänger1, Anhänger2, "
                   "Eigengewicht, Eigengewichtdatum, Eigengewichtuhrzeit, Kennzeichen, fixkostenh, variablekostenh, "
                   "wiegen, verrechnen, warten, Tanken, TNummer, TBezeichnung, TPin, TKey, Anmerkung, DatumAnlage, "
                   "aktiv, typeof(Anhänger1) from Fahrzeuge where nummer = 9"));
    QVERIFY(q.next());
    // The creation date near the end comes from the fixture's clock, not from any field of the
    // window.
    const QVariantList erwartet{QStringLiteral("Hänger"),
                                0,
                                a.meier,
                                a.fahrer,
                                a.stunden,
                                a.kipper,
                                a.keinFahrzeug,
                                qint64(12345) * Currency::Scale,
                                QStringLiteral("20240229"),
                                QStringLiteral("000001"),
                                QStringLiteral("AB-C 12"),
                                qint64(9999999900),
                                qint64(500),
                                0,
                                1,
                                1,
                                1,
                                QStringLiteral("T1"),
                                QStringLiteral("Hänger Zapf"),
                                QStringLiteral("0042"),
                                QStringLiteral("K-9"),
                                QStringLiteral(" wie getippt "),
                                QStringLiteral("20250303"),
                                1,
                                QStringLiteral("integer")};
    // Both sides are compared as text, so the integer type of a value does not matter. It also
    // means that a key stored as the text '7' would pass as 7, which is why typeof of the
    // trailer's column is checked as the last value.
    for (int i = 0; i < erwartet.size(); ++i)
        QCOMPARE(q.value(i).toString(), erwartet[i].toString());

    // Reload: another row first, then the saved one.
    zeigen(ed, 9);
    // From here on the widgets are checked, not the row: the look-ups have to turn the stored keys
    // back into their display texts, and the amounts have to come back without a shift of the
    // decimal places.
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Hänger"));
    QCOMPARE(ed->eigentuemer.cbo->text(), QStringLiteral("12 Meier"));
    QCOMPARE(ed->mitarbeiter.cbo->text(), QStringLiteral("D1 Fahrer"));
    QCOMPARE(ed->messwert.cbo->text(), QStringLiteral("  3 Stunden"));
    QCOMPARE(ed->anhaenger1.cbo->text(), QStringLiteral("  7 Kipper"));
    QCOMPARE(ed->anhaenger2.schluessel().toLongLong(), a.keinFahrzeug);
    QCOMPARE(ed->txteigengewicht->value(), Currency::fromInt(12345));
    QCOMPARE(ed->txteigengewichtdatum->value(), QStringLiteral("20240229"));
    QCOMPARE(ed->txteigengewichtuhrzeit->value(), QStringLiteral("000001"));
    QCOMPARE(ed->txtFixeKosten->value(), Currency::fromRaw(9999999900));
    QCOMPARE(ed->txtVariableKosten->value(), Currency::fromRaw(500));
    QVERIFY(!ed->chkwiegen->isChecked() && ed->chkverrechnen->isChecked() && ed->chkwarten->isChecked() &&
            ed->chktanken->isChecked());
    QCOMPARE(ed->txtTPin->text(), QStringLiteral("0042"));
    QCOMPARE(ed->txtanmerkung->toPlainText(), QStringLiteral(" wie getippt "));

    // The copy is made from the vehicle just loaded and proposes the next number, 9 + 1 = 10. It
    // is saved without any typing, so whatever it holds was carried over.
    ed->cmdkopieren->click();
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("10"));
    ed->cmdok->click();
    // Both rows have to match on name, trailer, key and date of the tare weight. A count of 1
    // would mean that the copy lost one of them.
    QVERIFY(q.exec("select count(*) from Fahrzeuge where bezeichnung = 'Hänger' and Anhänger1 = " +
                   QString::number(a.kipper) + " and TKey = 'K-9' and Eigengewichtdatum = '20240229'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
}

void TestFahrzeuge::feldtabelle_data()
{
    // The text serves twice: it names the window to open and the database table whose columns are
    // compared, so it has to be the table's exact name.
    QTest::addColumn<QString>("katalog");
    // The columns a save fills beyond the field table, each for the reason given with its row.
    QTest::addColumn<QStringList>("ohneFeld");
    QTest::newRow("vehicles") << "Fahrzeuge" << QStringList{};
    QTest::newRow("cadastral communities") << "Katastralgemeinde" << QStringList{};
    QTest::newRow("storage places") << "Lagerstellen" << QStringList{};
    QTest::newRow("states") << "Staaten" << QStringList{};
    QTest::newRow("units") << "Einheiten" << QStringList{};
    QTest::newRow("payment terms") << "Zahlungsziele" << QStringList{};
    // The crop's short name and contract name: copied from the crop at every save.
    QTest::newRow("varieties") << "Sorten" << QStringList{"kulturkürzel", "kulturbezeichnung"};
    QTest::newRow("VAT rates") << "Steuersätze" << QStringList{};
    QTest::newRow("bank connections") << "Bankverbindungen" << QStringList{};
    QTest::newRow("price lists") << "Preislisten" << QStringList{};
    // The owner's name line: copied from the address at every save, for the list's third column.
    QTest::newRow("fields") << "Schläge" << QStringList{"eigentuemerbez"};
    // Only the template's columns; the tax matrix is rows of a table of its own.
    QTest::newRow("article groups") << "Artikelgruppen" << QStringList{};
    QTest::newRow("Länder") << "Länder" << QStringList{};
    QTest::newRow("districts") << "Bezirke" << QStringList{};
}

// A catalogue window with a field table holds every column of its table in it, as a column of
// the template itself, as a record stamp or as a column its save fills for a listed reason; every
// field names a column of the table once, with its control, and is enabled with the others.
void TestFahrzeuge::feldtabelle()
{
    QFETCH(QString, katalog);
    QFETCH(QStringList, ohneFeld);
    Anlage a(true);
    auto *ed = a.editor<Katalogformular>(katalog);
    QVERIFY(ed);
    // The count in the next check comes from this split. A table with twelve columns plus the
    // listed ones has nothing of its own to show and needs no field table; for "Sorten" that limit
    // is 12 + 2 = 14. With one column more the window must have stored fields, and without it must
    // have none.
    FieldTable::holdColumns(*ed, katalog, ohneFeld);
    // A table with columns of its own has a field table.
    QCOMPARE(ed->storedFields().isEmpty(), FieldTable::columns(katalog).size() == 12 + ohneFeld.size());

    FieldTable::enabledWithName(ed);
}

namespace {

// What a field shows and what a save would write of it.
QString feldStand(const RecordField &f)
{
    // Turns a field into one line of text, so that two states of a window can be compared as
    // string lists and a difference names its column. The first cast that fits decides how the
    // control is read. A control of another kind leaves the shown part empty and is then told
    // apart by its written value alone.
    QWidget *w = RecordFields::control(f);
    QString gezeigt;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        gezeigt = b->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    else if (auto *c = qobject_cast<QComboBox *>(w))
        gezeigt = c->currentText();
    else if (auto *l = qobject_cast<QLineEdit *>(w))
        gezeigt = l->text();
    else if (auto *k = qobject_cast<LookupCombo *>(w))
        gezeigt = k->text();
    // A field made of a pair of options shows the state of both, so a pair with neither option set
    // differs from one with the second set.
    if (f.otherOption)
        gezeigt += f.otherOption->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    // A null becomes the word NULL, to keep it apart from an empty text. A Currency is given as
    // its raw number, so an amount of 3 reads 30000 and a difference in the last of the four
    // decimal places still shows.
    const QVariant v = RecordFields::written(f);
    const QString geschrieben = v.isNull()                                       ? QStringLiteral("NULL")
                                : v.metaType() == QMetaType::fromType<Currency>() ? QString::number(v.value<Currency>().raw())
                                                                                  : v.toString();
    return QStringLiteral("%1: '%2' -> %3").arg(QString::fromUtf8(f.column), gezeigt, geschrieben);
}

} // namespace

void TestFahrzeuge::neuNachVollemJeKatalog_data()
{
    // Window and table name at once, as in the test of the field tables.
    QTest::addColumn<QString>("katalog");
    // Statements run before the row itself is inserted, because the full row refers to the records
    // they create.
    QTest::addColumn<QStringList>("vorbereitung"); // rows the full row names
    // The right-hand side of an SQL update. References are written as sub-selects on a number or
    // short name, since the keys are not known until the rows exist.
    QTest::addColumn<QString>("voll");             // the full row's columns, beyond the template's
    // Values have to differ from what the window shows for an untouched row, because the test
    // demands a visible difference in each field. A field added to a window therefore needs a
    // value here as well.
    QTest::newRow("cadastral communities") << "Katastralgemeinde" << QStringList{}
                                           << "Entfernung = 120000, Fahrzeit = 30000";
    QTest::newRow("storage places") << "Lagerstellen" << QStringList{} << "Art = 2";
    QTest::newRow("states") << "Staaten" << QStringList{} << "kürzel = 'XY'";
    QTest::newRow("units") << "Einheiten" << QStringList{} << "kurzbezeichnung = 'dt', faktor = 1000000";
    QTest::newRow("payment terms")
        << "Zahlungsziele" << QStringList{}
        << "Text = 'Voll', Skontotage1 = 1, Skontoprozent1 = 20000, Skontotage2 = 2, Skontoprozent2 = 30000, "
           "Zieltage = 3, Mahntage1 = 4, Mahntage2 = 5, Mahntage3 = 6";
    // Two crops are prepared and the full row names 'WE', the later one by short name. The copied
    // short name and contract name are given along with the key, so that the row agrees with its
    // crop.
    QTest::newRow("varieties") << "Sorten"
                               << QStringList{"insert into Artikel (aktiv, status, kürzel, bezeichnung, "
                                              "bezeichnungvertrag, Zuordnungvertrag) values (1, 0, 'MA', 'Mais', "
                                              "'Mais', 1)",
                                              "insert into Artikel (aktiv, status, kürzel, bezeichnung, "
                                              "bezeichnungvertrag, Zuordnungvertrag) values (1, 0, 'WE', 'Weizen', "
                                              "'Weizen', 1)"}
                               << "Züchter = 'Saatzucht', Kultur = (select lnummer from Artikel where kürzel = 'WE'), "
                                  "Kulturkürzel = 'WE', Kulturbezeichnung = 'Weizen'";
    QTest::newRow("VAT rates") << "Steuersätze" << QStringList{} << "Prozent = 190000";
    QTest::newRow("bank connections")
        << "Bankverbindungen" << QStringList{}
        << "KontoNr = '123', blz = '456', BankBezeichnung = 'Bank', iban = 'DE00', bic = 'BIC1', "
           "KontoInhaber = 'Inhaber'";
    QTest::newRow("price lists") << "Preislisten" << QStringList{}
                                 << "netto = 1, DatumVon = '20200101', DatumBis = '20301231'";
    // The owner needs its role flag, ZuordnungEigentuemer = 1, to be in the owner list; without it
    // the look-up could not show the name. The copied name line is set to the same 'Eigner'.
    QTest::newRow("fields") << "Schläge"
                            << QStringList{"insert into Kunden (aktiv, kürzel, Namenszeile, ZuordnungEigentuemer) "
                                           "values (1, 'E1', 'Eigner', 1)",
                                           "insert into Katastralgemeinde (aktiv, status, nummer, bezeichnung, "
                                           "Entfernung, Fahrzeit) values (1, 0, 5, 'Au', 0, 0)"}
                            << "MFA = 77, Eigentümer = (select lnummer from Kunden where kürzel = 'E1'), "
                               "Kg = (select lnummer from Katastralgemeinde where nummer = 5), Fläche = 10000, "
                               "Entfernung = 20000, Fahrzeit = 30000, EigentuemerBez = 'Eigner'";
    // A state and a federal state, each numbered 55, serve as parents in this row and the next;
    // each case runs in a plant of its own, so the numbers do not meet.
    QTest::newRow("Länder") << "Länder"
                            << QStringList{"insert into Staaten (aktiv, status, nummer, bezeichnung, kürzel) "
                                           "values (1, 0, 55, 'Fernland', 'FL')"}
                            << "Staat = (select lnummer from Staaten where nummer = 55)";
    QTest::newRow("districts") << "Bezirke"
                               << QStringList{"insert into Länder (aktiv, status, nummer, bezeichnung) "
                                              "values (1, 0, 55, 'Fernland')"}
                               << "Land = (select lnummer from Länder where nummer = 55)";
}

// A new row made right after a full one was shown holds what a new row made right after an empty
// one holds, in every field of the field table: nothing of the row shown before is carried over.
// Each plant holds the one row, full or empty; the full one shows something else in every field.
void TestFahrzeuge::neuNachVollemJeKatalog()
{
    QFETCH(QString, katalog);
    QFETCH(QStringList, vorbereitung);
    QFETCH(QString, voll);
    // Both plants have to see the same moment. With a running clock a default taken from the time
    // could differ between the two runs although nothing was carried over.
    Clock::set(QDateTime(QDate(2025, 3, 3), QTime(7, 5, 9)));
    // Runs one complete pass and hands back two lists: the fields with row 99 shown, and the
    // fields after New. Each call builds a fresh plant that ends with the call, so the two passes
    // share no rows. A failed check inside leaves just the lambda, and the checks after both calls
    // still run.
    const auto stand = [&](bool gefuellt, QStringList &gezeigt, QStringList &neu) {
        Anlage a(true);
        for (const QString &sql : vorbereitung)
            a.exec(sql);
        // The table name is put in double quotes because several of the names contain umlauts.
        a.exec(QStringLiteral("insert into \"%1\" (aktiv, status, nummer, bezeichnung) values (1, 0, 99, 'Probe')")
                   .arg(katalog));
        // Both texts go into one call of arg, which replaces the two markers in a single pass.
        // With chained calls, a percent sign followed by a digit in the first text would be taken
        // for a marker.
        if (gefuellt)
            a.exec(QStringLiteral("update \"%1\" set %2 where nummer = 99").arg(katalog, voll));
        auto *ed = a.editor<Katalogformular>(katalog);
        QVERIFY(ed);
        zeigen(ed, 99);
        // Proves that row 99 is the one on show. Otherwise an empty window could pass for the
        // empty row.
        QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Probe"));
        // Has to be collected before New is clicked, because the click replaces what the fields
        // show.
        for (const RecordField &f : ed->storedFields())
            gezeigt << feldStand(f);
        ed->cmdneu->click();
        QCOMPARE(ed->Modus, WindowMode::New);
        for (const RecordField &f : ed->storedFields())
            neu << feldStand(f);
    };
    QStringList vollGezeigt, vollNeu, leerGezeigt, leerNeu;
    stand(true, vollGezeigt, vollNeu);
    stand(false, leerGezeigt, leerNeu);
    // The clock is released before the checks below, since a failing check returns at once and
    // would leave the fixed moment to the next test.
    Clock::set({});
    // With empty lists the loop would compare nothing and the test would pass without a result.
    QVERIFY(!vollGezeigt.isEmpty());
    QCOMPARE(vollGezeigt.size(), leerGezeigt.size());
    // The control of the test itself: a field that looks the same for the full and the empty row
    // could not reveal a value carried over. The message shows the column concerned.
    for (int i = 0; i < vollGezeigt.size(); ++i)
        QVERIFY2(vollGezeigt[i] != leerGezeigt[i], qPrintable(vollGezeigt[i]));
    QCOMPARE(vollNeu, leerNeu);
}

// A new vehicle made right after a full one was shown keeps nothing of it: saved with only its
// name typed, it holds what every new vehicle holds.
void TestFahrzeuge::neuNachVollem()
{
    FahrzeugAnlage a;
    stammFahrzeuge *ed = a.ed;
    // The tractor is used because its flag already differs from the default. Each other value here
    // also differs from the one expected at the end, including the weighing flag, which is on by
    // default and is switched off.
    a.exec("update Fahrzeuge set Eigentümer = ?, Mitarbeiter = ?, Messwert = ?, Anhänger1 = ?, Anhänger2 = ?, "
           "Eigengewicht = 50000000, Eigengewichtdatum = '20200101', Eigengewichtuhrzeit = '101010', "
           "Kennzeichen = 'X-1', fixkostenh = 10000, variablekostenh = 20000, wiegen = 0, verrechnen = 1, "
           "warten = 1, Tanken = 1, TNummer = 'T', TBezeichnung = 'B', TPin = 'P', TKey = 'K', Anmerkung = 'voll' "
           "where nummer = 8",
           {a.meier, a.fahrer, a.stunden, a.kipper, a.kipper});
    // The two checks after loading make sure that the full row really was in the fields before New
    // was clicked.
    zeigen(ed, 8);
    QCOMPARE(ed->txtkennzeichen->text(), QStringLiteral("X-1"));
    QVERIFY(ed->chkZugmaschine->isChecked());
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Neu"));
    ed->cmdok->click();
    // No dialog at all: the defaults alone, with a name, pass the checks of a save.
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QSqlQuery q(a.db());
    // Null and an empty text both read as an empty string on the C++ side, so the remark is
    // wrapped in ifnull to show that it is stored as Null. The other text columns are accepted
    // either way.
    QVERIFY(q.exec("select zugmaschine, Eigentümer, Mitarbeiter, Messwert, Anhänger1, Anhänger2, Eigengewicht, "
                   "Eigengewichtdatum, Eigengewichtuhrzeit, Kennzeichen, fixkostenh, variablekostenh, wiegen, "
                   "verrechnen, warten, Tanken, TNummer, TBezeichnung, TPin, TKey, ifnull(Anmerkung, 'NULL') "
                   "from Fahrzeuge where bezeichnung = 'Neu'"));
    QVERIFY(q.next());
    // Matched to the columns of the query by position. The single 1 is the weighing flag, which a
    // new vehicle has set; date and time are those of the fixture's clock.
    const QVariantList erwartet{0,
                                a.keineAdresse,
                                a.keineAdresse,
                                a.keinMesswert,
                                a.keinFahrzeug,
                                a.keinFahrzeug,
                                0,
                                QStringLiteral("20250303"),
                                QStringLiteral("070509"),
                                QString(),
                                0,
                                0,
                                1,
                                0,
                                0,
                                0,
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                QStringLiteral("NULL")};
    for (int i = 0; i < erwartet.size(); ++i)
        QCOMPARE(q.value(i).toString(), erwartet[i].toString());
}

// Over 150 owners and drivers the lists are read as they are shown: an owner and a driver far
// down their lists are found by their name lines as they stand, saved, and shown on loading.
void TestFahrzeuge::langeAdresslisten()
{
    FahrzeugAnlage a;
    stammFahrzeuge *ed = a.ed;
    adressenAnlegen(150, {QStringLiteral("ZuordnungEigentuemer"), QStringLiteral("ZuordnungMitarbeiter")});
    // Adds the numbers 10 to 159. Those divisible by ten, 15 of them, are tractors, which leaves
    // 135 possible trailers besides the "Kipper" of the fixture.
    for (int i = 10; i < 160; ++i)
        a.exec("insert into Fahrzeuge (aktiv, status, nummer, bezeichnung, zugmaschine) values (1, 0, ?, ?, ?)",
               {i, QStringLiteral("Wagen %1").arg(i), i % 10 == 0 ? 1 : 0});
    ed->cmdneu->click();
    // So the trailers: the built-in vehicle alone, then every vehicle that is no tractor.
    const QList<qint64> anhaenger =
        a.ids("select lnummer from Fahrzeuge where aktiv <> 0 and zugmaschine = 0 order by nummer");
    // Guards the test against becoming trivial: with a short list, reading it in part and reading
    // it whole would look the same.
    QVERIFY(anhaenger.size() > 130);
    for (ParentLookup *l : {&ed->anhaenger1, &ed->anhaenger2}) {
        QCOMPARE(l->schluessel().toLongLong(), g().StdLNrFahrzeuge);
        // Has to be checked before the next line, which has the list offered and so read in full.
        // Until then a single row, the one on display, is all that was read.
        QCOMPARE(l->dat->rowCount(), 1);
        QCOMPARE(angeboteneListe(l->cbo), anhaenger);
        // Once the whole list is there, the current row has to move from the first place to the
        // position of the built-in vehicle, or the field would stand on another one.
        QCOMPARE(l->dat->currentRow(), anhaenger.indexOf(g().StdLNrFahrzeuge));
    }
    // The new vehicle reads the built-in address it shows alone; each list, once shown, is the
    // whole one in order of short names, past the rows read first, standing on that address.
    for (const auto &[l, rolle] : {std::pair{&ed->eigentuemer, "ZuordnungEigentuemer"},
                                   std::pair{&ed->mitarbeiter, "ZuordnungMitarbeiter"}}) {
        QCOMPARE(l->schluessel().toLongLong(), a.keineAdresse);
        QCOMPARE(l->dat->rowCount(), 1);
        // The expected order comes straight from the database. The built-in address belongs to
        // both lists although the role is asked of the others, hence the second half of the
        // condition.
        const QList<qint64> liste =
            a.ids(QStringLiteral("select lnummer from Kunden where (aktiv = 1 and %1 = 1) or aktiv = -1 order by kürzel")
                      .arg(QLatin1String(rolle)));
        QCOMPARE(angeboteneListe(l->cbo), liste);
        QCOMPARE(l->dat->currentRow(), liste.indexOf(a.keineAdresse));
        // Asked again after the list was offered: reading the rest of it must not change the key
        // that a save would write.
        QCOMPARE(l->schluessel().toLongLong(), a.keineAdresse);
    }
    ed->txtbezeichnung->setText(QStringLiteral("Fernlaster"));
    textNachschlagen(ed->eigentuemer.cbo->lineEdit(), QStringLiteral("Zeile 140"), ed->mitarbeiter.cbo->lineEdit());
    textNachschlagen(ed->mitarbeiter.cbo->lineEdit(), QStringLiteral("Zeile 120"), ed->txtbezeichnung);
    // Vehicle 151 is not divisible by ten and so is a trailer. Its number fills all three places,
    // which is why the display text checked below has no leading blanks.
    textNachschlagen(ed->anhaenger1.cbo->lineEdit(), QStringLiteral("Wagen 151"), ed->txtbezeichnung);
    QCOMPARE(a.dialoge().shown().size(), 0);
    QCOMPARE(ed->anhaenger1.cbo->text(), QStringLiteral("151 Wagen 151"));
    QCOMPARE(ed->eigentuemer.cbo->text(), QStringLiteral("Z140 Zeile 140"));
    QCOMPARE(ed->mitarbeiter.cbo->text(), QStringLiteral("Z120 Zeile 120"));
    ed->cmdok->click();
    QCOMPARE(ed->Modus, WindowMode::Change);
    // Joins from the saved keys to the addresses, so it is the stored reference that is checked
    // and not the text in the field.
    QCOMPARE(a.wert("select k.kürzel || '/' || m.kürzel from Fahrzeuge f join Kunden k on k.lnummer = f.Eigentümer "
                    "join Kunden m on m.lnummer = f.Mitarbeiter where f.bezeichnung = 'Fernlaster'")
                 .toString(),
             QStringLiteral("Z140/Z120"));
    QCOMPARE(a.wert("select a.nummer from Fahrzeuge f join Fahrzeuge a on a.lnummer = f.Anhänger1 "
                    "where f.bezeichnung = 'Fernlaster'")
                 .toInt(),
             151);

    // Emptied first, so that the texts checked below can only come from loading the row and are
    // not left over from typing.
    ed->eigentuemer.cbo->setText({});
    ed->mitarbeiter.cbo->setText({});
    ed->Laden();
    QCOMPARE(ed->eigentuemer.cbo->text(), QStringLiteral("Z140 Zeile 140"));
    QCOMPARE(ed->mitarbeiter.cbo->text(), QStringLiteral("Z120 Zeile 120"));
}

void TestFahrzeuge::nachschlagen_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<int>("filterArtikel");
    QTest::addColumn<QString>("getippt");
    // The name is compared with the record the field's key leads to, so a case fails if the right
    // text is shown over a wrong key.
    QTest::addColumn<QString>("schluessel"); // the key's row by name; empty: refused
    QTest::newRow("trailer by name") << "cboanhänger1" << 0 << "Kipper"
                                     << "Kipper";
    QTest::newRow("trailer by display text") << "cboanhänger1" << 0 << "  7 Kipper"
                                             << "Kipper";
    // A bare number finds the vehicle by its number. The "0" two cases further down works the same
    // way and leads to the built-in row.
    QTest::newRow("trailer by number") << "cboanhänger1" << 0 << "7"
                                       << "Kipper";
    QTest::newRow("name case counts") << "cboanhänger1" << 0 << "kipper"
                                      << "";
    QTest::newRow("no number, no name: built-in") << "cboanhänger1" << 0 << "0"
                                                  << "nicht zugeordnet";
    QTest::newRow("a tractor is no trailer") << "cboanhänger2" << 0 << "Traktor"
                                             << "";
    QTest::newRow("empty") << "cboanhänger2" << 0 << ""
                           << "";
    QTest::newRow("measured value by name") << "cboMesswert" << 0 << "Stunden"
                                            << "Stunden";
    QTest::newRow("owner by name line") << "cboeigentümer" << 0 << "Meier"
                                        << "Meier";
    // The name is misspelt on purpose: "12 Meyer" still finds "12 Meier", so the short name in
    // front decides here and not the rest of the text.
    QTest::newRow("owner by short name") << "cboeigentümer" << 0 << "12 Meyer"
                                         << "Meier";
    QTest::newRow("owner name case counts") << "cboeigentümer" << 0 << "meier"
                                            << "";
    // With the setting at 1 the short name alone is enough. The case before the last but one shows
    // the other side, where the setting is 0 and the name line is typed.
    QTest::newRow("owner short names searched") << "cboeigentümer" << 1 << "12"
                                                << "Meier";
    QTest::newRow("a driver is no owner") << "cboeigentümer" << 0 << "Fahrer"
                                          << "";
    QTest::newRow("driver by name line") << "cboMitarbeiter" << 1 << "D1"
                                         << "Fahrer";
}

// Typing into a look-up field and leaving it: the row it resolves to, or the field's message
// with the focus back and the check disarmed.
void TestFahrzeuge::nachschlagen()
{
    QFETCH(QString, feld);
    QFETCH(int, filterArtikel);
    QFETCH(QString, getippt);
    QFETCH(QString, schluessel);
    FahrzeugAnlage a;
    // Set before New is clicked, so that the setting is in force for everything the look-ups do in
    // this test.
    g().FilterArtikel = filterArtikel;
    stammFahrzeuge *ed = a.ed;
    ed->cmdneu->click();
    ParentLookup *l = nachschlag(ed, feld);
    QVERIFY(l);
    // Kept to compare with after a refusal: a text that leads nowhere must leave the key as it
    // was.
    const QVariant vorher = l->schluessel();
    WindowFixture::betreten(l->cbo->lineEdit(), WindowFixture::Eingabe::Maus);
    l->cbo->setText({});
    schreiben(l->cbo->lineEdit(), getippt);
    l->cbo->closeUp();
    ScriptedDialogs &d = a.dialoge();
    // Announced before the focus moves, because the message comes up while the field is being
    // left. For a text that resolves nothing is announced, so an unexpected message is not
    // answered by this test.
    if (schluessel.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("aus der Liste"));
    // The licence plate serves merely as a place to go; leaving the look-up is what starts its
    // check.
    WindowFixture::betreten(ed->txtkennzeichen, WindowFixture::Eingabe::Maus);
    QCOMPARE(d.pending(), 0);
    if (schluessel.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), l->cbo->lineEdit());
        QCOMPARE(l->schluessel(), vorher);
        QCOMPARE(d.shown().last().icon, Dialogs::Icon::Critical);
        return;
    }
    // Addresses carry their name in another column than the numbered catalogues do, so the column
    // depends on the table the look-up reads.
    const QString tabelle = l->beschreibung().tabelle;
    const QString name =
        tabelle == QLatin1String("Kunden") ? QStringLiteral("Namenszeile") : QStringLiteral("bezeichnung");
    QCOMPARE(a.wert(QStringLiteral("select %1 from \"%2\" where lnummer = ?").arg(name, tabelle), {l->schluessel()})
                 .toString(),
             schluessel);
}

void TestFahrzeuge::abweisung_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    // The refusals of date and time come without an icon, the others with the critical one.
    QTest::addColumn<bool>("ohneSymbol");
    // Whether the field the focus went to (holding a wrong value too) checks itself after the
    // refusal: number, name, look-up, date and time refusals disarm it (the date and time checks
    // re-arm only once the focus is back), weight and cost refusals do not.
    QTest::addColumn<bool>("nachbarPrueft");
    QTest::newRow("number 1000") << "txtnummer"
                                 << "1000"
                                 << "zwischen 0 und 999" << false << false;
    QTest::newRow("empty name") << "txtbezeichnung"
                                << ""
                                << "gültige Bezeichnung" << false << false;
    // A name that consists of a year is refused like an empty one, with the same message.
    QTest::newRow("name a year") << "txtbezeichnung"
                                 << "2006"
                                 << "gültige Bezeichnung" << false << false;
    QTest::newRow("owner naming nobody") << "cboeigentümer"
                                         << "Niemand"
                                         << "Eigentümer" << false << false;
    // The first whole number above the range: 1000000 is refused. The costs below have the same
    // limit, and the round trip test stores 999999.99 just under it.
    QTest::newRow("weight 1000000") << "txteigengewicht"
                                    << "1000000"
                                    << "Eigengewicht" << false << true;
    QTest::newRow("weight negative") << "txteigengewicht"
                                     << "-1"
                                     << "Eigengewicht" << false << true;
    QTest::newRow("fixed cost 1000000,00") << "txtFixeKosten"
                                           << "1000000,00"
                                           << "fixen Kosten" << false << true;
    QTest::newRow("variable cost negative") << "txtVariableKosten"
                                            << "-0,01"
                                            << "variablen Kosten" << false << true;
    QTest::newRow("impossible date") << "txteigengewichtdatum"
                                     << "31.02.2025"
                                     << "gültiges Datum" << true << false;
    QTest::newRow("impossible time") << "txteigengewichtuhrzeit"
                                     << "25:00:00"
                                     << "gültige Uhrzeit" << true << false;
}

// The field's message of its kind, the first page, nothing saved; and the refusal rule: whether
// the neighbour the focus went to checks itself as well.
void TestFahrzeuge::abweisung()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    QFETCH(bool, ohneSymbol);
    QFETCH(bool, nachbarPrueft);
    FahrzeugAnlage a;
    stammFahrzeuge *ed = a.ed;
    ed->cmdneu->click();
    // A valid name keeps the name check quiet in the cases about other fields. It also serves at
    // the end to show that no such vehicle was stored.
    ed->txtbezeichnung->setText(QStringLiteral("Neu"));
    auto *w = ed->findChild<QWidget *>(feld);
    QVERIFY(w);
    auto *l = qobject_cast<QLineEdit *>(w);
    // A look-up is not itself a line edit but holds one, and the typing and the focus go to that
    // inner field.
    if (auto *c = qobject_cast<LookupCombo *>(w))
        l = c->lineEdit();
    QVERIFY(l);
    WindowFixture::betreten(l, WindowFixture::Eingabe::Maus);
    // The neighbour holds a value it refuses.
    QLineEdit *nachbar = feld == QLatin1String("txtnummer") ? ed->txtbezeichnung : ed->txtnummer;
    // The neighbour is made wrong so that it has something to complain about if its check runs.
    // For the number field it is the emptied name; for the other fields it is the number 1000,
    // which is out of range.
    nachbar->setText(feld == QLatin1String("txtnummer") ? QString() : QStringLiteral("1000"));
    // The old content is selected so that the typing replaces it. An empty input has no keys to
    // type, so the field is cleared directly.
    l->selectAll();
    if (eingabe.isEmpty())
        l->clear();
    else
        schreiben(l, eingabe);
    ScriptedDialogs &d = a.dialoge();
    d.expectMessage(Dialogs::Answer::Ok, meldung);
    // The second message is the neighbour's own, raised in those cases where the first refusal
    // does not disarm it. Its text is left open.
    if (nachbarPrueft)
        d.expectMessage(Dialogs::Answer::Ok);
    // Moving the focus starts the check of the field under test. The event loop then runs whatever
    // this has queued, so the count of dialogs is final when it is compared.
    WindowFixture::betreten(nachbar, WindowFixture::Eingabe::Maus);
    QCoreApplication::processEvents();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(d.shown().size(), nachbarPrueft ? 2 : 1);
    QCOMPARE(d.shown().first().icon, ohneSymbol ? Dialogs::Icon::None : Dialogs::Icon::Critical);
    QCOMPARE(ed->tab->currentIndex(), 0);
    // Checked just for the cases with one message. Where the neighbour complains too, the focus is
    // left out of the comparison.
    if (!nachbarPrueft)
        QCOMPARE(QApplication::focusWidget(), l);
    QCOMPARE(ed->Fehler, 1);
    QCOMPARE(ed->Modus, WindowMode::New);
    QCOMPARE(a.wert("select count(*) from Fahrzeuge where bezeichnung = 'Neu'").toInt(), 0);
}

// An emptied tare date or time is filled with now when left and by the check before a save;
// a changed tare weight leaves them as they are.
void TestFahrzeuge::leererZeitpunkt()
{
    FahrzeugAnlage a;
    stammFahrzeuge *ed = a.ed;
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Leer"));
    ed->txteigengewichtdatum->setValue({});
    ed->txteigengewichtuhrzeit->setValue({});
    // The clock is moved after New was clicked. The stored 20250401090007 therefore proves that
    // the empty fields were filled at saving, since the defaults of the new vehicle were 20250303
    // and 070509.
    Clock::set(QDateTime(QDate(2025, 4, 1), QTime(9, 0, 7)));
    ed->cmdok->click();
    QCOMPARE(
        a.wert("select Eigengewichtdatum || Eigengewichtuhrzeit from Fahrzeuge where bezeichnung = 'Leer'").toString(),
        QStringLiteral("20250401090007"));

    // Gives all vehicles the same old date and time, so the check below works whichever of them
    // the list stands on.
    a.exec("update Fahrzeuge set Eigengewichtdatum = '20200101', Eigengewichtuhrzeit = '101010'");
    ed->Anzeige();
    WindowFixture::betreten(ed->txteigengewicht, WindowFixture::Eingabe::Maus);
    // Typed through the keyboard and then left, so that the field sees a real change by the user
    // and not just a value set by code.
    ed->txteigengewicht->selectAll();
    QTest::keyClicks(ed->txteigengewicht, QStringLiteral("500"));
    WindowFixture::betreten(ed->txtkennzeichen, WindowFixture::Eingabe::Maus);
    ed->Speichern();
    // The typed 500 is stored as 500 x 10000 = 5000000. The count of 1 says that one vehicle got
    // the weight and that its old date and time are still there.
    QCOMPARE(a.wert("select count(*) from Fahrzeuge where Eigengewicht = 5000000 and Eigengewichtdatum = '20200101' "
                    "and Eigengewichtuhrzeit = '101010'")
                 .toInt(),
             1);

    // This part does not save: leaving the emptied field is enough to fill it, with the time of
    // the clock as it was moved above.
    WindowFixture::betreten(ed->txteigengewichtuhrzeit, WindowFixture::Eingabe::Maus);
    ed->txteigengewichtuhrzeit->clear();
    WindowFixture::betreten(ed->txtkennzeichen, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed->txteigengewichtuhrzeit->value(), QStringLiteral("090007"));
}

// A vehicle that a record of Vorgänge names stays, with the delete's message; one that only a
// weighing or another vehicle's trailer names goes, and they keep its key.
void TestFahrzeuge::loeschen()
{
    FahrzeugAnlage a;
    stammFahrzeuge *ed = a.ed;
    // Sets up both kinds of reference: the trailer is named by the tractor and by a weighing, the
    // tractor by a record of Vorgänge.
    a.exec("update Fahrzeuge set Anhänger1 = ? where nummer = 8", {a.kipper});
    a.exec("insert into Wiegungen (Fahrzeug2) values (?)", {a.kipper});
    a.exec("insert into Vorgänge (Fahrzeug) values (?)", {a.traktor});
    ed->Anzeige();
    // Two, because the built-in vehicle does not appear in the list. The row positions used below
    // depend on that count and on the order by number.
    QCOMPARE(ed->dat->recordCount(), 2);
    ScriptedDialogs &d = a.dialoge();

    // The refused delete is tried first, while both rows are still in place: 7 "Kipper" at
    // position 0 and 8 "Traktor" at position 1.
    ed->grd->setCurrentIndex(ed->grd->model()->index(1, 0));
    QCoreApplication::processEvents();
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Traktor"));
    // Two dialogs in this order: the question whether to delete is answered with yes, and the
    // refusal follows it. For the trailer below just the question is expected.
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich"));
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("verweisen"));
    ed->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert("select count(*) from Fahrzeuge where nummer = 8").toInt(), 1);

    ed->grd->setCurrentIndex(ed->grd->model()->index(0, 0));
    QCoreApplication::processEvents();
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Kipper"));
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich"));
    ed->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert("select count(*) from Fahrzeuge where nummer = 7").toInt(), 0);
    // The key in the weighing and in the tractor's row now leads to no vehicle. Deleting neither
    // clears such references nor removes the records that hold them.
    QCOMPARE(a.wert("select Fahrzeug2 from Wiegungen").toLongLong(), a.kipper);
    QCOMPARE(a.wert("select Anhänger1 from Fahrzeuge where nummer = 8").toLongLong(), a.kipper);
}

// An owner whose address went meanwhile: the database refuses the row, the save's message names
// the error's number, and the window stays in its mode with nothing stored.
void TestFahrzeuge::speicherVerweigert()
{
    FahrzeugAnlage a;
    stammFahrzeuge *ed = a.ed;
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Waise"));
    ed->eigentuemer.GotFocus();
    // The owner has to be resolved while its address exists; the field then keeps the key after
    // the row is gone.
    QCOMPARE(ed->TextAnzeigeEigentuemer(a.meier), 1);
    a.exec("delete from Kunden where lnummer = ?", {a.meier});
    // The window's own check has to pass here, or the save would stop at it and never reach the
    // database, whose refusal is the point of the test.
    ed->kontrollieren(); // the owner was resolved before the address went
    QCOMPARE(ed->Fehler, 0);
    ScriptedDialogs &d = a.dialoge();
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gespeichert"));
    ed->Speichern();
    QCOMPARE(d.pending(), 0);
    // The message has to hold at least one digit. The exact number is left open.
    QVERIFY(d.shown().last().text.contains(QRegularExpression(QStringLiteral("\\d"))));
    QCOMPARE(ed->SpeicherFehler, 1);
    QCOMPARE(ed->Modus, WindowMode::New);
    QCOMPARE(a.wert("select count(*) from Fahrzeuge where bezeichnung = 'Waise'").toInt(), 0);
}

// With Enter as Tab: the last field of the first page goes to OK while entering and to the list
// while browsing; the dispenser fields form a ring; the tractor flag goes to the name.
// In a main window of 1024 x 768 the editor beside the master-data tree shows Ok and Schließen.
void TestFahrzeuge::imKleinenHauptfenster()
{
    // A plain plant is used and not the vehicle fixture, because the main window has to get its
    // size before the editor opens in it.
    Anlage a(true);
    a.haupt->showNormal();
    a.haupt->setGeometry(0, 0, 1024, 768);
    QCoreApplication::processEvents();
    auto *ed = a.editor<stammFahrzeuge>(QStringLiteral("Fahrzeuge"));
    QVERIFY(ed);
    QCoreApplication::processEvents();
    QWidget *flaeche = a.haupt->mdiArea()->viewport();
    for (const char *name : {"cmdok", "cmdschliessen"}) {
        auto *b = ed->findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY(b);
        // Translates the button into the coordinates of the area that holds the editor windows.
        // The whole rectangle has to lie inside it, so a button cut off at the edge fails as well,
        // and the message gives its position.
        const QRect r(b->mapTo(flaeche, QPoint(0, 0)), b->size());
        QVERIFY2(flaeche->rect().contains(r), qPrintable(QStringLiteral("%1 at %2, %3 in %4 x %5")
                                                            .arg(QString::fromLatin1(name))
                                                            .arg(r.x())
                                                            .arg(r.y())
                                                            .arg(flaeche->width())
                                                            .arg(flaeche->height())));
    }
}

// Each step presses Return in one field and checks which widget has the focus next. The same field
// is tried in both modes, because where the last one leads depends on whether there is something
// to save.
void TestFahrzeuge::enterChain()
{
    FahrzeugAnlage a;
    stammFahrzeuge *ed = a.ed;
    g().EnterAlsTab = 1;
    // Puts the focus into the field as a mouse click would, presses Return and lets the event loop
    // finish before reading the focus, since the move may be queued.
    const auto enter = [](QWidget *w) {
        WindowFixture::betreten(w, WindowFixture::Eingabe::Maus);
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    };
    // The shown vehicle only entered has no change for Ok: the chain's last field goes back to the
    // list.
    QCOMPARE(enter(ed->chktanken), static_cast<QWidget *>(ed->grd));
    QCOMPARE(enter(ed->chkZugmaschine), ed->txtbezeichnung);
    QCOMPARE(enter(ed->txtVariableKosten), ed->anhaenger1.cbo->lineEdit());
    // The dispenser fields are on the second page. A widget on a hidden page cannot take the
    // focus, so the page is brought to the front first.
    ed->tab->setCurrentIndex(1);
    // Closes the ring: the last dispenser field leads back to the first, so Return does not leave
    // the page.
    QCOMPARE(enter(ed->txtTKey), ed->txtTNummer);
    QCOMPARE(enter(ed->txtTNummer), ed->txtTBezeichnung);
    // With a new vehicle and a name typed there is something to save, and the same check box that
    // led to the list above now leads to Ok.
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Kette"));
    QCOMPARE(enter(ed->chktanken), ed->cmdok);
}

void TestFahrzeuge::gemeinde_data()
{
    // In ten-thousandths the bounds read as follows: 9999990000 is 999999, and 9999995000 is
    // 999999.5, half a unit too much. For the driving time 9999900 is 999.99 and 10000000 is 1000.
    QTest::addColumn<qint64>("entfernung"); // ten-thousandths
    QTest::addColumn<qint64>("fahrzeit");
    QTest::addColumn<QString>("meldung"); // empty: saved as given
    QTest::newRow("both at their bounds") << qint64(9999990000) << qint64(9999900) << "";
    QTest::newRow("distance 999999.5") << qint64(9999995000) << qint64(0) << "Entfernung";
    QTest::newRow("distance negative") << qint64(-10000) << qint64(0) << "Entfernung";
    QTest::newRow("driving time 1000") << qint64(0) << qint64(10000000) << "Fahrzeit";
    // Both values are out of range, so the message tells which field is checked first.
    QTest::newRow("both out: driving time first") << qint64(9999995000) << qint64(10000000) << "Fahrzeit";
}

// A new community with its distance and driving time: stored as given, or the message of the
// field checked first, the focus there, nothing stored.
void TestFahrzeuge::gemeinde()
{
    QFETCH(qint64, entfernung);
    QFETCH(qint64, fahrzeit);
    QFETCH(QString, meldung);
    Anlage a(true);
    auto *ed = a.editor<stammkg>(QStringLiteral("Katastralgemeinde"));
    QVERIFY(ed);
    ed->cmdneu->click();
    QCOMPARE(ed->txtentfernung->value(), Currency::fromInt(0));
    ed->txtbezeichnung->setText(QStringLiteral("Au"));
    // Set as raw values, so that the case at 999999.5 reaches the check of the save as it is,
    // without going through typed text.
    ed->txtentfernung->setValue(Currency::fromRaw(entfernung));
    ed->txtFahrzeit->setValue(Currency::fromRaw(fahrzeit));
    ScriptedDialogs &d = a.dialoge();
    if (!meldung.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, meldung);
    ed->cmdok->click();
    QCOMPARE(d.pending(), 0);
    // If there is no such community the query has no row and the value is null; that is what the
    // refusal cases check below.
    const QVariant gespeichert = a.wert("select Entfernung || '/' || Fahrzeit from Katastralgemeinde where "
                                        "bezeichnung = 'Au'");
    if (meldung.isEmpty()) {
        QCOMPARE(gespeichert.toString(), QStringLiteral("%1/%2").arg(entfernung).arg(fahrzeit));
        return;
    }
    QVERIFY(gespeichert.isNull());
    // The cast gives both branches the common type QWidget pointer, which the comparison with the
    // focus widget needs.
    QCOMPARE(QApplication::focusWidget(),
             meldung == QLatin1String("Fahrzeit") ? static_cast<QWidget *>(ed->txtFahrzeit) : ed->txtentfernung);
    QCOMPARE(ed->Modus, WindowMode::New);
}

// A community that a field names stays, with the delete's message.
void TestFahrzeuge::gemeindeLoeschen()
{
    Anlage a(true);
    a.exec("insert into Katastralgemeinde (aktiv, status, nummer, bezeichnung, Entfernung, Fahrzeit) "
           "values (1, 0, 4, 'Au', 0, 0)");
    const QVariant kg = a.wert("select lnummer from Katastralgemeinde where nummer = 4");
    // The field refers to the community by its key, not by its visible number 4, and this
    // reference is what makes the delete fail.
    a.exec("insert into Schläge (aktiv, status, nummer, bezeichnung, Kg) values (1, 0, 1, 'Acker', ?)", {kg});
    auto *ed = a.editor<stammkg>(QStringLiteral("Katastralgemeinde"));
    QVERIFY(ed);
    // The window opens with the community already loaded, so the delete button acts on it without
    // a row being chosen.
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Au"));
    ScriptedDialogs &d = a.dialoge();
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich"));
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("verweisen"));
    ed->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert("select count(*) from Katastralgemeinde where nummer = 4").toInt(), 1);
}

// Creates the application object that widgets need, runs the slots and returns the number of
// failures as the exit code. The include after it brings in the meta-object code of the test
// class, which is needed here because the class is declared in a source file and not in a header.
QTEST_MAIN(TestFahrzeuge)
#include "tst_fahrzeuge.moc"
