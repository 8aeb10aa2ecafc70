#include "common/datacontrol.h"
#include "common/textfixture.h"
#include "support/testenvironment.h"
#include "ui/lookupcombo.h"
#include "ui/lookupfamily.h"
#include "ui/lookuproutines.h"
#include "ui/plantfixture.h"
#include "ui/windowbase.h"

#include "platform/db.h"
#include "platform/globals.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A record window with the look-up fields of the families under test, bound by field name
// ("Artikel" binds cboArtikel and datArtikel).
class Probefenster : public WindowBase
{
public:
    Probefenster() : WindowBase(QStringLiteral("probe"))
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *n : {"Artikel", "Kunde", "Einheit", "lagerstelle", "Lieferant"}) {
            const QString name = QString::fromLatin1(n);
            auto *cbo = new LookupCombo(QStringLiteral("cbo") + name, this);
            auto *dat = new DataControl(QStringLiteral("dat") + name, this);
            cbo->setDataControl(dat);
            layout->addWidget(cbo);
        }
        txtA = new QLineEdit(this);
        txtA->setObjectName("txtA");
        txtB = new QLineEdit(this);
        txtB->setObjectName("txtB");
        cmdok = new QPushButton("OK", this);
        cmdok->setObjectName("cmdok");
        layout->addWidget(txtA);
        layout->addWidget(txtB);
        layout->addWidget(cmdok);
    }
    LookupCombo *cbo(const QString &name) { return findChild<LookupCombo *>(name); }
    DataControl *dat(const QString &name) { return findChild<DataControl *>(name); }
    LookupBinding bindung(const QString &feld)
    {
        return {.combo = cbo("cbo" + feld), .data = dat("dat" + feld), .window = this, .editState = &zustand};
    }
    EditState zustand;
    QLineEdit *txtA, *txtB;
    QPushButton *cmdok;
};

void stammdaten(const PlantFixture &p)
{
    for (const QVariantList &r : QList<QVariantList>{{"0", "nicht zugeordnet", -1},
                                                     {"A1", "Äpfel", 1},
                                                     {"B%", "Birnen_grün", 1},
                                                     {"X", "Alt", 0},
                                                     {"a1x", "apfelsaft", 1}})
        p.exec("insert into Artikel (Kürzel, Bezeichnung, aktiv, bezeichnungvertrag, ZuordnungVertrag) "
               "values (?, ?, ?, 'V ' || ?, 0)",
               r + QVariantList{r[1]});
    for (const QVariantList &r : QList<QVariantList>{{"0", "nicht zugeordnet", -1, 0},
                                                     {"MU", "Müller Hans", 1, 1},
                                                     {"50%", "Prozent_Kunde", 1, 0},
                                                     {"IN", "Inaktiv", 0, 1}})
        p.exec("insert into Kunden (Kürzel, Namenszeile, aktiv, ZuordnungMitarbeiter, ZuordnungLieferant) "
               "values (?, ?, ?, ?, 1)",
               r);
    for (const QVariantList &r : QList<QVariantList>{{0, "keine", -1}, {5, "kg", 1}, {12, "Stück", 1}, {7, "alt", 0}})
        p.exec("insert into Einheiten (Nummer, Bezeichnung, aktiv) values (?, ?, ?)", r);
    for (const QVariantList &r : QList<QVariantList>{{0, "Hauptlager", -1}, {3, "Silo", 1}})
        p.exec("insert into Lagerstellen (Nummer, Bezeichnung, aktiv) values (?, ?, ?)", r);
    for (const QVariantList &r : QList<QVariantList>{{0, "kein Schlag", -1}, {1, "Acker", 1}, {2, "Wiese", 0}})
        p.exec("insert into \"Schläge\" (Nummer, Bezeichnung, aktiv) values (?, ?, ?)", r);
}

// The family by the name the test tables use, and the field of the test window it serves.
const LookupFamily &familie(const QString &name)
{
    if (name == "Artikel")
        return Families::Artikel(0);
    if (name == "Vertragsartikel")
        return Families::Artikel(1);
    if (name == "ArtikelKurz") {
        // The rows of goods of the document editor: a whole short name typed finds its article.
        static const LookupFamily shortText = [] {
            LookupFamily f = Families::Artikel(0);
            f.codeInName = true;
            return f;
        }();
        return shortText;
    }
    if (name == "Kunde")
        return Families::Kunde(0);
    if (name == "Mitarbeiter")
        return Families::Kunde(1);
    if (name == "Lieferant")
        return Families::Lieferant();
    if (name == "Einheit")
        return Families::Einheit();
    return Families::Lagerstelle();
}

QString feld(const QString &lookupFamily)
{
    if (lookupFamily == "Vertragsartikel" || lookupFamily == "ArtikelKurz")
        return "Artikel";
    if (lookupFamily == "Mitarbeiter")
        return "Kunde";
    return lookupFamily == "Lagerstelle" ? "lagerstelle" : lookupFamily;
}

QList<qint64> keys(const DataControl &d)
{
    QList<qint64> k;
    for (int r = 0; r < d.recordCount(); ++r)
        k << d.value(r, "lnummer").toLongLong();
    return k;
}

// Texts of the window-named messages (the windows bring their own rows).
void fensterTexte(const TestEnvironment &env)
{
    QList<QVariantList> rows;
    for (const char *e : {"cboArtikel", "cboLieferant", "cbolagerstelle"})
        for (const char *p : {"fehler1", "fehler2"})
            rows << QVariantList{"probe", e, "", p, QString("%1 %2").arg(e, p)};
    texteHinzufuegen(env.programDir(), rows);
}

// What a look-up shows of a list read in part or whole, once the whole list is needed.
struct ListenStand
{
    QList<qint64> zeilen;
    int aktuell = -1;
    QString text, tag;
    int ergebnis = -1;
};

// A step on a list before the whole of it is needed (2 another key shown, 3 `text` checked, 4
// the list dropped down; else none), added to the result in `s`; then the list as the combo
// offers it and the field.
void schrittUndStand(const LookupFamily &f, Probefenster &w, const LookupBinding &b, int schritt, qint64 andererSchluessel,
                     const QString &text, ListenStand &s)
{
    if (schritt == 2)
        s.ergebnis = s.ergebnis * 10 + f.Anzeigen(andererSchluessel, b);
    if (schritt == 3) {
        b.combo->setText(text);
        w.zustand.Kontrolle = 1;
        s.ergebnis = s.ergebnis * 10 + f.Pruefen(b);
    }
    if (schritt == 4) {
        w.show();
        b.combo->dropDown();
        s.ergebnis = s.ergebnis * 1000 + b.data->recordCount();
    }
    // Whatever is asked of the list then sees it whole.
    b.combo->listView();
    s.zeilen = keys(*b.data);
    s.aktuell = b.data->currentRow();
    s.text = b.combo->text();
    s.tag = b.combo->tag();
}

void gleicherStand(const ListenStand &erhalten, const ListenStand &erwartet)
{
    QCOMPARE(erhalten.zeilen, erwartet.zeilen);
    QCOMPARE(erhalten.aktuell, erwartet.aktuell);
    QCOMPARE(erhalten.text, erwartet.text);
    QCOMPARE(erhalten.tag, erwartet.tag);
    QCOMPARE(erhalten.ergebnis, erwartet.ergebnis);
}

// 700 addresses of which every 97th is named "Kunde gleich", and the names a check must tell
// apart: equal names, names differing in case or by blanks around them, a number, a blob, no
// name, an inactive row.
void kundenMitTuecken(const PlantFixture &plant)
{
    plant.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 699) "
               "insert into Kunden (Kürzel, Namenszeile, aktiv, ZuordnungLieferant) select printf('K%04d', i), "
               "case when i % 97 = 5 then 'Kunde gleich' else 'Kunde ' || i end, 1, 1 from n");
    for (const QVariantList &r : QList<QVariantList>{{"Y1", "Gleich"},
                                                     {"Y0", "Gleich"},
                                                     {"Y2", "müller"},
                                                     {"Y3", "Straße"},
                                                     {"Y4", "STRASSE"},
                                                     {"Y5", QVariant()},
                                                     {"Y6", 42},
                                                     {"Y7", "MÜLLER"},
                                                     {"Z9", "Müller"},
                                                     {QVariant(), "ohne Kürzel"},
                                                     {"Y8", "Gleichmut!"},
                                                     {"K0100a", "\u3000Weit\u00a0"},
                                                     {"K0150a", "\u2003Weit"},
                                                     {"Z1", "Weit"},
                                                     {"K0200a", "\tTab"},
                                                     {"Z3", "Tab"},
                                                     {"Z4", "Gleichmut"},
                                                     {"K0300a", "Hinten\u2028"},
                                                     {"Z6", "Hinten"}})
        plant.exec("insert into Kunden (Kürzel, Namenszeile, aktiv, ZuordnungLieferant) values (?, ?, 1, 1)", r);
    plant.exec("insert into Kunden (Kürzel, Namenszeile, aktiv, ZuordnungLieferant) values ('Z7', cast('Roh' as blob), 1, 1)");
    plant.exec("insert into Kunden (Kürzel, Namenszeile, aktiv, ZuordnungLieferant) values ('Z8', 'Ruhend', 0, 1)");
}

} // namespace

class TestLookup : public QObject
{
    Q_OBJECT
private slots:
    void pruefen_data();
    void pruefen();
    void suchen_data();
    void suchen();
    void uebernehmenUndAnzeigen();
    void listen();
    void auswahl();
    void spaltenNachNeuabfrage();
    void meldungenDesFensters();
    void zuLangerWert_data();
    void zuLangerWert();
    void fokusfolge_data();
    void fokusfolge();
    void fokusMitEchterMeldung();
    void fokusBeiAufgeklappterListe();
    void schliessenFragtDatenelemente();
    void katastralgemeinde_data();
    void katastralgemeinde();
    void steuerelementFeld();
    void familieKopieren();
    void langeListe_data();
    void langeListe();
    void pruefenOhneListe();
    void neueListe_data();
    void neueListe();
    void stueckweiseListe_data();
    void stueckweiseListe();
    void stueckweiseListeBlaettern();
    void geaenderteZeilenGefunden_data();
    void geaenderteZeilenGefunden();
    void einzigeZeile_data();
    void einzigeZeile();
};

void TestLookup::pruefen_data()
{
    QTest::addColumn<QString>("fam");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<QString>("tagDanach");
    QTest::addColumn<QString>("textDanach");
    QTest::addColumn<int>("kontrolleDanach"); // the family's arming flag after the check
    QTest::addColumn<QString>("meldung");

    QTest::newRow("article by name") << "Artikel"
                                     << ""
                                     << " Äpfel " << 1 << "2"
                                     << "A1 Äpfel" << 1 << "";
    QTest::newRow("article by short name") << "Artikel"
                                           << ""
                                           << "A1 irgendwas" << 1 << "2"
                                           << "A1 Äpfel" << 1 << "";
    QTest::newRow("article name case differs") << "Artikel"
                                               << ""
                                               << "äpfel" << 0 << ""
                                               << "äpfel" << 0 << "cboArtikel fehler1\n\ncboArtikel fehler2";
    QTest::newRow("article empty") << "Artikel"
                                   << ""
                                   << "" << 0 << ""
                                   << "" << 0 << "cboArtikel fehler1";
    QTest::newRow("article inactive not listed") << "Artikel"
                                                 << ""
                                                 << "Alt" << 0 << ""
                                                 << "Alt" << 0 << "cboArtikel";
    QTest::newRow("article inactive but referenced") << "Artikel"
                                                     << "4"
                                                     << "Alt" << 1 << "4"
                                                     << "X Alt" << 1 << "";
    QTest::newRow("article wildcard typed literally") << "Artikel"
                                                      << ""
                                                      << "B% Birnen" << 1 << "3"
                                                      << "B% Birnen_grün" << 1 << "";
    QTest::newRow("contract article name column") << "Vertragsartikel"
                                                  << ""
                                                  << "V nicht zugeordnet" << 1 << "1"
                                                  << "0 V nicht zugeordnet" << 1 << "";
    QTest::newRow("address by name") << "Kunde"
                                     << ""
                                     << "Müller Hans" << 1 << "2"
                                     << "MU Müller Hans" << 1 << "";
    QTest::newRow("address fails, window flag kept") << "Kunde"
                                                     << ""
                                                     << "XY" << 0 << ""
                                                     << "XY" << 1 << "Die eingegebene Person ist nicht vorhanden.";
    QTest::newRow("employee role excludes others") << "Mitarbeiter"
                                                   << ""
                                                   << "50%" << 0 << ""
                                                   << "50%" << 1 << "Person";
    QTest::newRow("supplier by short name") << "Lieferant"
                                            << ""
                                            << "50%" << 1 << "3"
                                            << "50% Prozent_Kunde" << 1 << "";
    QTest::newRow("unit by number") << "Einheit"
                                    << ""
                                    << "12" << 1 << "3"
                                    << " 12 Stück" << 1 << "";
    QTest::newRow("unit by shown text") << "Einheit"
                                        << ""
                                        << "  5 kg" << 1 << "2"
                                        << "  5 kg" << 1 << "";
    QTest::newRow("unit empty fails and disarms") << "Einheit"
                                                  << ""
                                                  << "" << 0 << ""
                                                  << "" << 0 << "Die eingegebene Einheit ist nicht vorhanden.";
    QTest::newRow("storage empty is row 0") << "Lagerstelle"
                                            << ""
                                            << "" << 1 << "1"
                                            << "  0 Hauptlager" << 1 << "";
    QTest::newRow("storage number rounded") << "Lagerstelle"
                                            << ""
                                            << "2.6" << 1 << "2"
                                            << "  3 Silo" << 1 << "";
    // A text that starts with no number reads as 0, the built-in row.
    QTest::newRow("storage name reads as 0") << "Lagerstelle"
                                             << ""
                                             << "Keller" << 1 << "1"
                                             << "  0 Hauptlager" << 1 << "";
    QTest::newRow("storage unknown") << "Lagerstelle"
                                     << ""
                                     << "9" << 0 << ""
                                     << "9" << 0 << "cbolagerstelle fehler1";
}

void TestLookup::pruefen()
{
    QFETCH(QString, fam);
    QFETCH(QString, tag);
    QFETCH(QString, text);
    QFETCH(int, ergebnis);
    QFETCH(QString, tagDanach);
    QFETCH(QString, textDanach);
    QFETCH(int, kontrolleDanach);
    QFETCH(QString, meldung);
    TestEnvironment env;
    fensterTexte(env);
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    const LookupFamily &f = familie(fam);
    Probefenster w;
    const LookupBinding b = w.bindung(feld(fam));
    LookupCombo *cbo = b.combo;
    DataControl *dat = b.data;
    cbo->setTag(tag);
    f.OpenList(b);
    cbo->setText(text);
    const bool global = f.armed == LookupFamily::Armed::Global;
    QCOMPARE(global ? g().KontrolleGlobal : w.zustand.Kontrolle, 1);
    if (!meldung.isEmpty())
        env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    QCOMPARE(f.Pruefen(b), ergebnis);
    QCOMPARE(cbo->tag(), tagDanach);
    QCOMPARE(cbo->text(), textDanach);
    QCOMPARE(global ? g().KontrolleGlobal : w.zustand.Kontrolle, kontrolleDanach);
    QCOMPARE(global ? g().FehlerGlobal : w.zustand.Fehler, ergebnis ? 0 : 1);
    if (ergebnis) // the windows save from the row the data control stands on
        QCOMPARE(dat->field("lnummer").toString(), tagDanach);
    else
        QCOMPARE(env.dialogs().shown().last().title, Texte::MessageTitle(1));

    // A second check while disarmed only re-arms (or leaves the window's flag) and says nothing.
    if (!ergebnis && kontrolleDanach == 0) {
        QCOMPARE(f.Pruefen(b), 1);
        QCOMPARE(env.dialogs().shown().size(), 1);
    }
}

void TestLookup::suchen_data()
{
    QTest::addColumn<QString>("fam");
    QTest::addColumn<int>("filter"); // FilterArtikel and FilterKunde
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QList<qint64>>("liste");
    QTest::addColumn<QString>("listField");
    // The row Enter takes then (its key; -1 none): the first match the list shows.
    QTest::addColumn<qint64>("enter");

    QTest::newRow("umlaut prefix, any case") << "Artikel" << 0 << "ä" << QList<qint64>{2} << "Bezeichnung" << qint64(2);
    QTest::newRow("plain letter is not the umlaut, inactive left out")
        << "Artikel" << 0 << "A" << QList<qint64>{5} << "Bezeichnung" << qint64(5);
    QTest::newRow("name narrows") << "Artikel" << 0 << "Bi" << QList<qint64>{3} << "Bezeichnung" << qint64(3);
    QTest::newRow("underscore literal") << "Artikel" << 0 << "Birnen_" << QList<qint64>{3} << "Bezeichnung"
                                        << qint64(3);
    QTest::newRow("underscore is no wildcard") << "Artikel" << 0 << "Birnenx" << QList<qint64>{} << "Bezeichnung"
                                               << qint64(-1);
    QTest::newRow("percent literal") << "Artikel" << 0 << "%" << QList<qint64>{} << "Bezeichnung" << qint64(-1);
    QTest::newRow("digit picks short name, list stays, no short name starts so")
        << "Artikel" << 0 << "1" << QList<qint64>{1, 2, 5, 3} << "Kürzel" << qint64(-1);
    QTest::newRow("short-name filter narrows, Enter takes the first of several")
        << "Artikel" << 1 << "a" << QList<qint64>{2, 5} << "Kürzel" << qint64(2);
    QTest::newRow("whole short name typed, as a name search")
        << "ArtikelKurz" << 0 << "a1" << QList<qint64>{2} << "Bezeichnung" << qint64(2);
    QTest::newRow("whole short name typed, on top of the names")
        << "ArtikelKurz" << 0 << "B%" << QList<qint64>{3} << "Bezeichnung" << qint64(3);
    QTest::newRow("a short name only begun finds names alone")
        << "ArtikelKurz" << 0 << "a" << QList<qint64>{5} << "Bezeichnung" << qint64(5);
    QTest::newRow("without the switch a short name is no name")
        << "Artikel" << 0 << "a1" << QList<qint64>{} << "Bezeichnung" << qint64(-1);
    QTest::newRow("address short name with percent") << "Kunde" << 1 << "50%" << QList<qint64>{3} << "Kürzel"
                                                     << qint64(3);
    QTest::newRow("address name") << "Kunde" << 0 << "mü" << QList<qint64>{2} << "Namenszeile" << qint64(2);
    QTest::newRow("unit digit keeps list, Enter takes the first number begun so")
        << "Einheit" << 0 << "1" << QList<qint64>{1, 2, 3} << "Nummer" << qint64(3);
    QTest::newRow("unit name") << "Einheit" << 0 << "st" << QList<qint64>{3} << "Bezeichnung" << qint64(3);
}

void TestLookup::suchen()
{
    QFETCH(QString, fam);
    QFETCH(int, filter);
    QFETCH(QString, getippt);
    QFETCH(QList<qint64>, liste);
    QFETCH(QString, listField);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    g().FilterArtikel = g().FilterKunde = filter;
    const LookupFamily &f = familie(fam);
    Probefenster w;
    const LookupBinding b = w.bindung(feld(fam));
    LookupCombo *cbo = b.combo;
    f.OpenList(b);
    connect(cbo, &LookupCombo::userTextChanged, [&] { f.Search(b); });
    for (const QChar c : getippt) { // typed one key at a time, umlauts included
        QTest::sendKeyEvent(QTest::Press, cbo->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, cbo->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QCOMPARE(cbo->listField(), listField);
    QCOMPARE(keys(*b.data), liste);
    QVERIFY(cbo->isDroppedDown());
    QFETCH(qint64, enter);
    const int zeile = cbo->enterRow();
    QCOMPARE(zeile < 0 ? qint64(-1) : b.data->value(zeile, "lnummer").toLongLong(), enter);
    // Text set by code never narrows the list.
    const QList<qint64> vorher = keys(*b.data);
    cbo->setText("zzz");
    QCOMPARE(keys(*b.data), vorher);
}

void TestLookup::uebernehmenUndAnzeigen()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    const LookupFamily &f = Families::EinheitVorgang();
    Probefenster w;
    const LookupBinding b = w.bindung("Einheit");
    LookupCombo *cbo = b.combo;
    DataControl *dat = b.data;
    g().KontrolleGlobal = 0;
    f.OpenList(b);
    QCOMPARE(g().KontrolleGlobal, 1);
    connect(cbo, &LookupCombo::rowChosen, [&] { f.Take(b); });
    cbo->setListField("Bezeichnung");
    cbo->chooseRow(2);
    QCOMPARE(cbo->tag(), QStringLiteral("3"));
    QCOMPARE(cbo->text(), QStringLiteral(" 12 Stück"));
    QCOMPARE(dat->currentRow(), 2);
    // A key the list does not hold changes nothing.
    QCOMPARE(f.Anzeigen(4, b), 0);
    QCOMPARE(cbo->tag(), QStringLiteral("3"));
    QCOMPARE(dat->currentRow(), 2);
    QCOMPARE(f.Anzeigen(1, b), 1);
    QCOMPARE(cbo->text(), QStringLiteral("  0 keine"));
    QCOMPARE(dat->currentRow(), 0);
}

void TestLookup::listen()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    Probefenster w;
    const LookupFamily &a = Families::Artikel(0);
    a.NewList(w.bindung("Artikel"));
    QCOMPARE(keys(*w.dat("datArtikel")), (QList<qint64>{1, 2, 5, 3}));
    a.LoadList(w.bindung("Artikel"), 4); // an inactive article that the record refers to
    QCOMPARE(keys(*w.dat("datArtikel")), (QList<qint64>{1, 2, 5, 3, 4}));
    const LookupBinding einheit = w.bindung("Einheit");
    EinheitListeNeu(einheit);
    QCOMPARE(keys(*w.dat("datEinheit")), (QList<qint64>{1, 2, 3}));
    // Entering a catalogue's look-up starts editing.
    w.zustand.SpeicherStatus = 0;
    w.zustand.exitsperre1 = 1;
    g().EscapeAktiv = 1;
    w.cbo("cboEinheit")->setTag("4");
    EinheitListeOeffnen(einheit);
    QCOMPARE(keys(*w.dat("datEinheit")), (QList<qint64>{1, 2, 4, 3}));
    QCOMPARE(w.zustand.SpeicherStatus, 1);
    QCOMPARE(w.zustand.exitsperre1, 0);
    QCOMPARE(g().EscapeAktiv, 0);
    QCOMPARE(w.zustand.Kontrolle, 1);
    // A family armed by the window's flags cannot run on a binding without them.
    QVERIFY_THROWS_EXCEPTION(FormError, EinheitListeOeffnen({.combo = einheit.combo, .data = einheit.data}));

    // The employee look-up shows every active address for a new or a loaded record (so that a
    // stored key still shows) and narrows to the employees only when the field is entered.
    const LookupBinding kunde = w.bindung("Kunde");
    KundeListeNeu(kunde, 1);
    QCOMPARE(keys(*w.dat("datKunde")), (QList<qint64>{1, 3, 2}));
    KundeListeLaden(kunde, 4, 1);
    QCOMPARE(keys(*w.dat("datKunde")), (QList<qint64>{1, 3, 4, 2}));
    w.cbo("cboKunde")->setTag({});
    KundeListeOeffnen(kunde, 1);
    QCOMPARE(keys(*w.dat("datKunde")), (QList<qint64>{1, 2}));
}

void TestLookup::auswahl()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    DataControl dat("datSchlag");
    LookupCombo cbo("cboSchlag");
    cbo.setDataControl(&dat);
    cbo.setTag("3");
    GeneralLookup::AuswahlListeOeffnen(dat, 8, cbo);
    QCOMPARE(keys(dat), (QList<qint64>{1, 2, 3}));
    QCOMPARE(GeneralLookup::AuswahlAnzeigen(2, dat, cbo, 0), 1);
    QCOMPARE(cbo.text(), QStringLiteral("   1 Acker"));
    // A key that names no row shows the built-in row.
    QCOMPARE(GeneralLookup::AuswahlAnzeigen(99, dat, cbo, 0), 1);
    QCOMPARE(cbo.tag(), QStringLiteral("1"));
    QCOMPARE(cbo.text(), QStringLiteral("   0 kein Schlag"));
    cbo.setText("   2");
    QWidget frm;
    frm.setObjectName("probe");
    QCOMPARE(GeneralLookup::AuswahlPruefen(&frm, dat, 1, cbo), 1);
    QCOMPARE(cbo.tag(), QStringLiteral("3"));
    QCOMPARE(GeneralLookup::AuswahlPruefen(&frm, dat, 0, cbo), 1);
    // Only tables of a fixed list can be named.
    QVERIFY_THROWS_EXCEPTION(DbError, GeneralLookup::AuswahlListeOeffnen(dat, 9, cbo, "Kunden"));
    // The numbers of the other tables are not served here: no list of the wrong table.
    QVERIFY_THROWS_EXCEPTION(DbError, GeneralLookup::AuswahlListeOeffnen(dat, 3, cbo));
    cbo.setText("A");
    QVERIFY_THROWS_EXCEPTION(DbError, GeneralLookup::AuswahlSuchen(dat, 3, cbo));
    QCOMPARE(GeneralLookup::tabelle(9, "fahrzeuge"), QStringLiteral("Fahrzeuge"));
}

// The list shows only the chosen columns after every requery, made while it was open or closed.
void TestLookup::spaltenNachNeuabfrage()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    DataControl dat("datEinheit");
    dat.setDatabase(plant.db());
    LookupCombo cbo("cboEinheit");
    cbo.setDataControl(&dat);
    cbo.setColumns({"nummer", "Bezeichnung"});
    const QTableView *liste = nullptr;
    const auto versteckt = [&] {
        QList<int> v;
        for (int c = 0; c < liste->model()->columnCount(); ++c)
            if (liste->isColumnHidden(c))
                v << c;
        return v;
    };
    dat.setRecordSource("select lnummer, Nummer, Bezeichnung, aktiv from Einheiten");
    QVERIFY(dat.refresh());
    cbo.dropDown();
    // Read past the accessor, which could bring the columns up to date itself.
    liste = cbo.findChild<QTableView *>("liste");
    QVERIFY(liste);
    QCOMPARE(versteckt(), (QList<int>{0, 3}));
    dat.setRecordSource("select Bezeichnung, lnummer, Nummer from Einheiten");
    QVERIFY(dat.refresh());
    QCOMPARE(versteckt(), (QList<int>{1}));
    cbo.closeUp();
    dat.setRecordSource("select aktiv, Nummer from Einheiten");
    QVERIFY(dat.refresh());
    QCOMPARE(cbo.listView(), liste);
    QCOMPARE(versteckt(), (QList<int>{0}));
    // A column without a caption of its own is headed by its field as a word; a caption set wins.
    dat.setRecordSource("select bezeichnung, aktiv, Nummer from Einheiten");
    QVERIFY(dat.refresh());
    cbo.setColumnCaption("nummer", "Nr.");
    QStringList koepfe;
    for (int c = 0; c < liste->model()->columnCount(); ++c)
        koepfe << liste->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(koepfe, (QStringList{"Bezeichnung", "Aktiv", "Nr."}));
}

void TestLookup::meldungenDesFensters()
{
    TestEnvironment env;
    texteHinzufuegen(env.programDir(), {{"probe", "Allgemein", "speichern", "fehler", "Speichern ging nicht."}});
    Probefenster w;
    env.dialogs().expectMessage(Dialogs::Answer::Ok, "Speichern ging nicht.\n\n3022: doppelt");
    w.reportError("speichern", DbError::make(DbError::Kind::DuplicateKey, 2067, "doppelt"));
    QCOMPARE(env.dialogs().shown().last().title, Texte::MessageTitle(2));
    QCOMPARE(env.dialogs().shown().last().icon, Dialogs::Icon::Critical);
}

// A value that the structure's length or range check refuses is the field's failure, with the
// caption the user reads beside the field; the engine's words go to the activity log only.
void TestLookup::zuLangerWert_data()
{
    QTest::addColumn<QString>("check"); // the column's check on the value 'abcd'
    QTest::addColumn<QString>("meldung");
    QTest::newRow("length") << "length(\"Anrede\") <= 3"
                            << "Der Wert im Feld Anrede ist zu lang oder ungültig.";
    QTest::newRow("umlaut in the column") << "length(\"Straße\") <= 3"
                                          << "Der Wert im Feld Straße und Hausnummer ist zu lang oder ungültig.";
    QTest::newRow("no field shows it") << "length(\"Geheim\") <= 3"
                                       << "Der Wert im Feld Geheim ist zu lang oder ungültig.";
    // The engine names such a check by its bare column.
    QTest::newRow("refused text") << "\"Anrede\" <> 'abcd'"
                                  << "Der Wert im Feld Anrede ist zu lang oder ungültig.";
}

void TestLookup::zuLangerWert()
{
    QFETCH(QString, check);
    QFETCH(QString, meldung);
    TestEnvironment env;
    texteHinzufuegen(env.programDir(), {{"probe", "Allgemein", "speichern", "fehler", "Speichern ging nicht."}});
    Probefenster w;
    auto *form = new QFormLayout;
    auto *anrede = new QComboBox(&w);
    anrede->setObjectName("cbokundenanrede");
    anrede->setEditable(true);
    form->addRow("&Anrede:", anrede);
    auto *strasse = new QLineEdit(&w);
    strasse->setObjectName("txtkundenstrasse");
    auto *zeile = new QHBoxLayout;
    zeile->addWidget(strasse);
    form->addRow(" Straße und Hausnummer:", zeile);
    qobject_cast<QVBoxLayout *>(w.layout())->addLayout(form);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    const QString spalte = QRegularExpression("\"([^\"]+)\"").match(check).captured(1);
    const QString pfad = QDir(env.dataDir()).filePath("probe.db");
    QVERIFY(!Db::create(pfad, "probe"));
    QVERIFY(!Db::exec(Db::connection("probe"), QString("create table t (\"%1\" text check (%2))").arg(spalte, check)));
    const DbError e = Db::exec(Db::connection("probe"), QString("insert into t values ('abcd')"));
    Db::close("probe");
    QVERIFY(e);
    env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    w.reportError("speichern", e);
    QCOMPARE(env.dialogs().pending(), 0);
    QCOMPARE(env.dialogs().shown().last().text, meldung);
    QCOMPARE(env.dialogs().shown().last().title, Texte::MessageTitle(2));
    QVERIFY2(TestEnvironment::activityLog().join('\n').contains("CHECK constraint failed: " + e.text.section(": ", 1)),
             qPrintable(TestEnvironment::activityLog().join('\n')));
    QWidget *feld = spalte == u"Anrede" ? static_cast<QWidget *>(anrede) : spalte == u"Straße" ? strasse : nullptr;
    if (feld)
        QVERIFY(feld->hasFocus() || feld->isAncestorOf(QApplication::focusWidget()));
}

namespace {
// The leave checks of two fields as the record windows write them.
struct Fokusprobe
{
    Probefenster w;
    QStringList log;
    Fokusprobe()
    {
        w.onGotFocus(w.txtA, [this] { eintreten("A"); });
        w.onGotFocus(w.txtB, [this] { eintreten("B"); });
        w.onGotFocus(w.cmdok, [this] { log << "ok got"; });
        w.onLostFocus(w.txtA, [this] {
            if (g().KontrolleGlobal != 1) {
                g().KontrolleGlobal = 1;
                log << "A skipped";
                return;
            }
            g().FehlerGlobal = 0;
            if (w.txtA->text() == "falsch") {
                g().FehlerGlobal = 1;
                g().KontrolleGlobal = 0;
                log << "A refused";
                dialogs().message("A ist falsch", "Probe", Dialogs::Icon::Critical);
                w.txtA->setFocus();
                return;
            }
            log << "A checked";
        });
        w.onLostFocus(w.txtB, [this] {
            if (g().KontrolleGlobal != 1) {
                g().KontrolleGlobal = 1;
                log << "B skipped";
                return;
            }
            log << "B checked";
        });
        QObject::connect(w.cmdok, &QPushButton::clicked,
                         [this] { log << (g().FehlerGlobal == 1 ? "ok stopped" : "ok click"); });
    }
    void eintreten(const QString &name)
    {
        g().KontrolleGlobal = 1;
        log << name + " got";
    }
    bool zeigen()
    {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        w.txtA->setFocus();
        QCoreApplication::processEvents();
        log.clear();
        return true;
    }
    // A real click: press and release through the application, one right after the other.
    static void klick(QWidget *target) { QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5), 20); }
};
} // namespace

void TestLookup::fokusfolge_data()
{
    QTest::addColumn<QString>("textA");
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<QString>("fokusDanach");
    QTest::newRow("valid, click a field") << "gut"
                                          << "txtB" << QStringList{"A checked", "B got"} << "txtA|txtB";
    QTest::newRow("valid, click a button") << "gut"
                                           << "cmdok" << QStringList{"A checked", "ok got", "ok click"} << "cmdok";
    // The refused field takes the focus back; the field that was about to get it loses it
    // again without checking, and shows no second message.
    QTest::newRow("refused, click a field") << "falsch"
                                            << "txtB" << QStringList{"A refused", "B skipped", "A got"} << "txtA";
    // The click still reaches the button, whose command stops at the failed check.
    QTest::newRow("refused, click a button") << "falsch"
                                             << "cmdok" << QStringList{"A refused", "A got", "ok stopped"} << "txtA";
}

void TestLookup::fokusfolge()
{
    QFETCH(QString, textA);
    QFETCH(QString, ziel);
    QFETCH(QStringList, erwartet);
    QFETCH(QString, fokusDanach);
    TestEnvironment env;
    Fokusprobe p;
    QVERIFY(p.zeigen());
    p.w.txtA->setText(textA);
    g().KontrolleGlobal = 1;
    if (textA == "falsch")
        env.dialogs().expectMessage(Dialogs::Answer::Ok, "A ist falsch");
    Fokusprobe::klick(p.w.findChild<QWidget *>(ziel));
    QTRY_COMPARE(p.log, erwartet);
    QTest::qWait(30);
    QCOMPARE(p.log, erwartet);
    QCOMPARE(QApplication::focusWidget()->objectName(), fokusDanach.section('|', -1));
    QCOMPARE(env.dialogs().shown().size(), textA == "falsch" ? 1 : 0);
}

void TestLookup::fokusMitEchterMeldung()
{
    // A real message box takes the focus and gives it back: neither move is a control change.
    // (The scripted dialogs of the test environment never take the focus, so none here.)
    resetGlobals();
    Dialogs::install(nullptr);
    Fokusprobe p;
    QVERIFY(p.zeigen());
    p.w.txtA->setText("falsch");
    g().KontrolleGlobal = 1;
    int geschlossen = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->accept();
            ++geschlossen;
        }
    });
    closer.start(30);
    Fokusprobe::klick(p.w.txtB);
    QTRY_COMPARE(geschlossen, 1);
    QCOMPARE(p.log, QStringList{"A refused"});
    // The window manager gives the window back its activation after the box.
    p.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.w));
    QTRY_COMPARE(p.log, (QStringList{"A refused", "B skipped", "A got"}));
    QTRY_COMPARE(QApplication::focusWidget(), p.w.txtA);
    QTest::qWait(50);
    QCOMPARE(p.log.size(), 3);
    resetGlobals();
}

void TestLookup::fokusBeiAufgeklappterListe()
{
    // Choosing a row in the dropped-down list keeps the focus in the combo: no leave check.
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    Fokusprobe p;
    LookupCombo *cbo = p.w.cbo("cboEinheit");
    p.w.onLostFocus(cbo, [&] { p.log << "cbo lost"; });
    p.w.onGotFocus(cbo, [&] { p.log << "cbo got"; });
    QObject::connect(cbo, &LookupCombo::rowChosen, [&] {
        EinheitUebernehmen(p.w.bindung("Einheit"));
        p.log << "chosen " + cbo->tag();
    });
    QVERIFY(p.zeigen());
    Fokusprobe::klick(cbo->lineEdit());
    QTRY_COMPARE(p.log, (QStringList{"A checked", "cbo got"}));
    EinheitListeNeu(p.w.bindung("Einheit"));
    cbo->setListField("Bezeichnung");
    cbo->dropDown();
    QVERIFY(cbo->isDroppedDown());
    QTableView *liste = cbo->listView();
    QTRY_VERIFY(!liste->visualRect(liste->model()->index(2, 2)).isEmpty()); // laid out
    const QRect zeile = liste->visualRect(liste->model()->index(2, 2));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zeile.center());
    QTRY_COMPARE(p.log, (QStringList{"A checked", "cbo got", "chosen 3"}));
    QCOMPARE(cbo->text(), QStringLiteral(" 12 Stück"));
    QCOMPARE(QApplication::focusWidget(), cbo->lineEdit());
    QVERIFY(!cbo->isDroppedDown());
}

void TestLookup::schliessenFragtDatenelemente()
{
    // A window whose record cannot be stored stays open when it is closed; nothing is lost.
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    Probefenster w;
    EinheitListeNeu(w.bindung("Einheit"));
    QList<int> aktionen;
    bool behalten = true;
    connect(w.dat("datEinheit"), &DataControl::validate, [&](int aktion, bool &cancel) {
        aktionen << aktion;
        cancel = behalten;
    });
    w.show();
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    behalten = false;
    QVERIFY(w.close());
    QVERIFY(!w.isVisible());
    QCOMPARE(aktionen, (QList<int>{DataControl::Close, DataControl::Close}));

    // The same inside the main window's area.
    QMdiArea bereich;
    auto *fenster = new Probefenster;
    EinheitListeNeu(fenster->bindung("Einheit"));
    connect(fenster->dat("datEinheit"), &DataControl::validate, [](int, bool &cancel) { cancel = true; });
    QMdiSubWindow *sub = bereich.addSubWindow(fenster);
    bereich.show();
    sub->show();
    QVERIFY(!sub->close());
    QVERIFY(sub->isVisible());
}

void TestLookup::katastralgemeinde_data()
{
    QTest::addColumn<int>("kontrolle");
    QTest::addColumn<bool>("mitRegister"); // the window binds its tab control to the field
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tagDanach");
    QTest::addColumn<int>("fehlerDanach");
    QTest::addColumn<int>("seiteDanach");
    QTest::newRow("by name") << 1 << true << "Nordfeld"
                             << "2" << 0 << 1;
    QTest::newRow("by number of the shown text") << 1 << true << " 14 irgendwas"
                                                 << "3" << 0 << 1;
    QTest::newRow("inactive not listed") << 1 << true << "9"
                                         << "" << 1 << 0;
    // A text that starts with no number reads as number 0, the built-in row.
    QTest::newRow("no number reads 0") << 1 << true << "Alt"
                                       << "1" << 0 << 1;
    QTest::newRow("empty refused, no tab control bound keeps the page") << 1 << false << ""
                                                                        << "" << 1 << 1;
    // Disarmed: nothing is checked and the window's flag is not re-armed.
    QTest::newRow("disarmed") << 0 << true << "Alt"
                              << "" << 7 << 1;
}

void TestLookup::katastralgemeinde()
{
    // The cadastral look-up of the catalogues never changes the window's Kontrolle, and a refused
    // entry shows the first page of the tab control the window bound to the field.
    QFETCH(int, kontrolle);
    QFETCH(bool, mitRegister);
    QFETCH(QString, text);
    QFETCH(QString, tagDanach);
    QFETCH(int, fehlerDanach);
    QFETCH(int, seiteDanach);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    for (const QVariantList &r :
         QList<QVariantList>{{0, "keine", -1}, {7, "Nordfeld", 1}, {14, "Süd", 1}, {9, "Alt", 0}})
        plant.exec("insert into Katastralgemeinde (Nummer, Bezeichnung, aktiv) values (?, ?, ?)", r);
    WindowBase w("StammSchlaege");
    EditState zustand;
    auto *cbo = new LookupCombo("cboKg", &w);
    auto *dat = new DataControl("datKg", &w);
    cbo->setDataControl(dat);
    auto *tab = new QTabWidget(&w);
    tab->setObjectName(QStringLiteral("tabschläge"));
    tab->addTab(new QWidget, "1");
    tab->addTab(new QWidget, "2");
    tab->setCurrentIndex(1);
    const LookupBinding b{
        .combo = cbo, .data = dat, .window = &w, .editState = &zustand, .tab = mitRegister ? tab : nullptr};
    KatastralgemeindeListeOeffnen(b);
    QCOMPARE(keys(*dat), (QList<qint64>{1, 2, 3}));
    QCOMPARE(zustand.Kontrolle, 1);
    zustand.Kontrolle = kontrolle;
    zustand.Fehler = 7;
    cbo->setText(text);
    if (fehlerDanach == 1)
        env.dialogs().expectMessage(Dialogs::Answer::Ok, "Die eingegebene Katastralgemeinde ist nicht vorhanden.");
    KatastralgemeindePruefen(b);
    QCOMPARE(cbo->tag(), tagDanach);
    QCOMPARE(zustand.Fehler, fehlerDanach);
    QCOMPARE(zustand.Kontrolle, kontrolle);
    QCOMPARE(tab->currentIndex(), seiteDanach);
    QCOMPARE(env.dialogs().shown().size(), fehlerDanach == 1 ? 1 : 0);
}

void TestLookup::steuerelementFeld()
{
    // Two rows of article fields in one window, each combo with its own data control: a check of
    // row 1 resolves or refuses row 1 only.
    TestEnvironment env;
    fensterTexte(env);
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    WindowBase w("probe");
    auto *layout = new QVBoxLayout(&w);
    QList<LookupBinding> zeile;
    for (int i = 0; i < 2; ++i) {
        auto *cbo = new LookupCombo(QStringLiteral("cboArtikel_%1").arg(i), &w);
        auto *dat = new DataControl(QStringLiteral("datArtikel_%1").arg(i), &w);
        cbo->setDataControl(dat);
        layout->addWidget(cbo);
        zeile << LookupBinding{.combo = cbo, .data = dat, .window = &w, .index = i};
        ArtikelListeOeffnen(zeile[i], 0);
    }
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    zeile[0].combo->setText("Äpfel");
    QCOMPARE(ArtikelPruefen(zeile[0]), 1);
    const int zeile0 = zeile[0].data->currentRow();

    zeile[1].combo->setText("Birnen_grün");
    QCOMPARE(ArtikelPruefen(zeile[1]), 1);
    QCOMPARE(zeile[1].combo->tag(), QStringLiteral("3"));
    QCOMPARE(zeile[1].combo->text(), QStringLiteral("B% Birnen_grün"));
    QCOMPARE(zeile[1].data->field("lnummer").toLongLong(), 3);

    zeile[1].combo->setText("Kirschen");
    env.dialogs().expectMessage(Dialogs::Answer::Ok, "cboArtikel fehler1\n\ncboArtikel fehler2");
    QCOMPARE(ArtikelPruefen(zeile[1]), 0);
    QCOMPARE(zeile[1].combo->text(), QStringLiteral("Kirschen"));
    QTRY_COMPARE(QApplication::focusWidget(), zeile[1].combo->lineEdit());

    QCOMPARE(zeile[0].combo->tag(), QStringLiteral("2"));
    QCOMPARE(zeile[0].combo->text(), QStringLiteral("A1 Äpfel"));
    QCOMPARE(zeile[0].data->currentRow(), zeile0);
}

void TestLookup::familieKopieren()
{
    // A window narrows a family to its own condition on a copy; the shared family stays.
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    Probefenster w;
    const LookupBinding b = w.bindung("Einheit");
    LookupFamily ab10 = Families::Einheit();
    ab10.oeffnenBedingung = QStringLiteral("aktiv <> 0 and Nummer >= 10 or lnummer = ?");
    ab10.OpenList(b);
    QCOMPARE(keys(*b.data), (QList<qint64>{3}));
    b.combo->setText("kg");
    env.dialogs().expectMessage(Dialogs::Answer::Ok, "Die eingegebene Einheit ist nicht vorhanden.");
    QCOMPARE(ab10.Pruefen(b), 0);
    ab10.OpenList(b);
    b.combo->setText("12");
    QCOMPARE(ab10.Pruefen(b), 1);
    QCOMPARE(b.combo->tag(), QStringLiteral("3"));

    b.combo->setTag({});
    EinheitListeOeffnen(b);
    QCOMPARE(keys(*b.data), (QList<qint64>{1, 2, 3}));
}

void TestLookup::langeListe_data()
{
    // What is done on a loaded record's list before the whole list is needed: 0 nothing, 1 the
    // loaded key shown, 2 another key shown, 3 a text checked, 4 the list entered.
    QTest::addColumn<qint64>("geladen");
    QTest::addColumn<int>("schritt");
    QTest::addColumn<QString>("text");
    QTest::newRow("own key shown") << qint64(5) << 1 << QString();
    QTest::newRow("another key shown") << qint64(5) << 2 << QString();
    QTest::newRow("key without a row") << qint64(99) << 1 << QString();
    QTest::newRow("inactive supplier of the record") << qint64(4) << 1 << QString();
    QTest::newRow("twin name resolved in list order") << qint64(5) << 3 << QStringLiteral("Müller Hans");
    QTest::newRow("short name resolved") << qint64(5) << 3 << QStringLiteral("50% Prozent");
    QTest::newRow("list entered") << qint64(5) << 4 << QString();
    QTest::newRow("nothing") << qint64(2) << 0 << QString();
}

// The supplier list of a loaded article read in part must end as the list read whole: the same
// rows in the same order, the same row current, the same text and key in the field.
void TestLookup::langeListe()
{
    QFETCH(qint64, geladen);
    QFETCH(int, schritt);
    QFETCH(QString, text);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    plant.exec("insert into Kunden (Kürzel, Namenszeile, aktiv, ZuordnungMitarbeiter, ZuordnungLieferant) "
               "values ('MX', 'Müller Hans', 1, 0, 1)");
    const LookupFamily &teil = Families::Artikelfenster::Lieferant();
    QVERIFY(teil.longList);
    LookupFamily ganz = teil;
    ganz.longList = false;
    const auto ablauf = [&](const LookupFamily &f, ListenStand &s, int &gelesen) {
        Probefenster w;
        const LookupBinding b = w.bindung("Lieferant");
        f.LoadList(b, geladen);
        gelesen = b.data->recordCount();
        if (schritt == 1 || schritt == 3)
            s.ergebnis = f.Anzeigen(geladen, b);
        schrittUndStand(f, w, b, schritt, 3, text, s);
        QCOMPARE(b.combo->listView()->model()->rowCount(), b.data->recordCount());
    };
    ListenStand erwartet, erhalten;
    int ganzGelesen = 0, teilGelesen = 0;
    ablauf(ganz, erwartet, ganzGelesen);
    ablauf(teil, erhalten, teilGelesen);
    QCOMPARE(ganzGelesen, geladen == 4 ? 5 : 4);
    QCOMPARE(teilGelesen, geladen == 99 ? 0 : 1);
    gleicherStand(erhalten, erwartet);
}

// The check on leaving (a record window's OK) of a loaded record's long list: the text of the
// record's own row, which no other row of the list bears, passes by one keyed look-up and leaves
// the list unread; another text is resolved in the list read whole, as before.
void TestLookup::pruefenOhneListe()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    plant.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 299) "
               "insert into Kunden (Kürzel, Namenszeile, aktiv, ZuordnungLieferant) "
               "select printf('K%04d', i), 'Lieferant ' || i, 1, 1 from n");
    const qint64 eigener = plant.wert("select lnummer from Kunden where Kürzel = '50%'").toLongLong();
    const qint64 anderer = plant.wert("select lnummer from Kunden where Kürzel = 'K0007'").toLongLong();
    const LookupFamily &f = Families::Artikelfenster::Lieferant();
    QVERIFY(f.longList);
    for (const QString &text : {QString(), QStringLiteral("Lieferant 7"), QStringLiteral("50%")}) {
        Probefenster w;
        const LookupBinding b = w.bindung("Lieferant");
        f.LoadList(b, eigener);
        QCOMPARE(f.Anzeigen(eigener, b), 1);
        const QString gezeigt = b.combo->text();
        if (!text.isEmpty())
            b.combo->setText(text);
        w.zustand.Kontrolle = 1;
        QCOMPARE(f.Pruefen(b), 1);
        const bool eigenerText = text != QStringLiteral("Lieferant 7");
        QCOMPARE(b.combo->listPending(), eigenerText);
        QCOMPARE(b.data->recordCount() == 1, eigenerText);
        QCOMPARE(b.combo->tag(), QString::number(eigenerText ? eigener : anderer));
        if (eigenerText)
            QCOMPARE(b.combo->text(), gezeigt);
        QCOMPARE(b.data->field("lnummer").toLongLong(), eigenerText ? eigener : anderer);
    }
}

void TestLookup::neueListe_data()
{
    // The row the new record shows: a short name, or none for the list's first row; then what is
    // done before the whole list is needed: 0 nothing, 2 another key shown, 3 a text checked,
    // 4 the list dropped down.
    QTest::addColumn<QString>("standard");
    QTest::addColumn<int>("schritt");
    QTest::addColumn<QString>("text");
    QTest::newRow("first row") << QString() << 0 << QString();
    QTest::newRow("first row, list dropped down") << QString() << 4 << QString();
    QTest::newRow("key in the first rows") << "K0003" << 0 << QString();
    QTest::newRow("key past the first chunk") << "K0250" << 0 << QString();
    QTest::newRow("key past the first chunk, list dropped down") << "K0250" << 4 << QString();
    QTest::newRow("inactive address") << "IN" << 0 << QString();
    QTest::newRow("inactive address, list dropped down") << "IN" << 4 << QString();
    QTest::newRow("key without a row") << "-" << 0 << QString();
    QTest::newRow("another key shown") << "K0003" << 2 << QString();
    QTest::newRow("name past the first chunk checked") << "K0003" << 3 << "Lieferant 270";
    QTest::newRow("name checked, first row") << QString() << 3 << "Lieferant 270";
}

// The supplier list of a new record, of which only the row it shows is read at first, must end
// as the list read whole: the same rows in the same order, the same row current, the same text
// and key in the field.
void TestLookup::neueListe()
{
    QFETCH(QString, standard);
    QFETCH(int, schritt);
    QFETCH(QString, text);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    plant.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 299) "
               "insert into Kunden (Kürzel, Namenszeile, aktiv, ZuordnungLieferant) "
               "select printf('K%04d', i), 'Lieferant ' || i, 1, 1 from n");
    const auto schluessel = [&](const QString &kuerzel) {
        return kuerzel == "-" ? 999999 : plant.wert("select lnummer from Kunden where Kürzel = ?", {kuerzel}).toLongLong();
    };
    const LookupFamily &teil = Families::Artikelfenster::Lieferant();
    QVERIFY(teil.longList);
    LookupFamily ganz = teil;
    ganz.longList = false;
    // Also the current row's key, which a save that passes the field by takes.
    const auto ablauf = [&](bool stueckweise, ListenStand &s, qint64 &gespeichert, int &gelesen) {
        Probefenster w;
        const LookupBinding b = w.bindung("Lieferant");
        const std::optional<qint64> zeile =
            standard.isEmpty() ? std::nullopt : std::optional<qint64>(schluessel(standard));
        if (stueckweise)
            teil.NewList(b, zeile);
        else
            ganz.NewList(b);
        const LookupFamily &f = stueckweise ? teil : ganz;
        // As the windows show the new record's row: the given one, or the list's first.
        if (zeile)
            s.ergebnis = f.Anzeigen(*zeile, b);
        else if (!b.data->isEmpty())
            s.ergebnis = f.Anzeigen(b.data->value(0, "lnummer").toLongLong(), b);
        gelesen = b.data->rowCount();
        gespeichert = b.data->currentRow() >= 0 ? b.data->field("lnummer").toLongLong() : -1;
        schrittUndStand(f, w, b, schritt, schluessel("K0280"), text, s);
    };
    ListenStand erwartet, erhalten;
    qint64 ganzGespeichert = 0, teilGespeichert = 0;
    int ganzGelesen = 0, teilGelesen = 0;
    ablauf(false, erwartet, ganzGespeichert, ganzGelesen);
    ablauf(true, erhalten, teilGespeichert, teilGelesen);
    QCOMPARE(ganzGelesen, 303);
    // A key the list does not hold reads the list's first rows at once.
    QCOMPARE(teilGelesen, standard == "IN" || standard == "-" ? 64 : 1);
    gleicherStand(erhalten, erwartet);
    QCOMPARE(teilGespeichert, ganzGespeichert);
}

// A customer list of several hundred rows read in chunks as the list shows them, its count
// waiting: what the field resolves, shows and chooses is what the list read whole gives.
void TestLookup::stueckweiseListe_data()
{
    // The list: "neu" the list of a new record (ordered by short name), or a typed prefix
    // (ordered by name, with ties); then what is asked: a text resolved, or a key shown.
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("schluessel");
    const auto neu = [](const char *name, const char *text) {
        QTest::newRow(name) << QStringLiteral("neu") << QString::fromUtf8(text) << qint64(-1);
    };
    neu("name with umlaut, in the last chunk", "Müller");
    neu("name differing in case only", "MÜLLER");
    neu("name with sharp s", "Straße");
    neu("sharp s written out", "STRASSE");
    neu("tied names: the first in the list's order", "Gleich");
    neu("name with blanks around it", "  Gleich  ");
    neu("short name in the last chunk", "Z9 irgendwer");
    neu("short name in the first rows", "K0003 egal");
    neu("short name differing in case", "z9 egal");
    neu("no match", "Niemand");
    neu("part of a name only", "Glei");
    neu("a number as name", "42");
    // Blanks that trimming removes, of several kinds, around names chunks before the same name
    // without them; and names that only begin with the text.
    neu("name with blanks of other kinds around it", "Weit");
    neu("name with a tab before it", "Tab");
    neu("name followed by a blank of another kind", "Hinten");
    neu("name stored as bytes", "Roh");
    neu("name only in a row not listed", "Ruhend");
    neu("name continuing after the text", "Gleichmut");
    QTest::newRow("key in the last chunk") << QStringLiteral("neu") << QString() << qint64(-2);
    QTest::newRow("key in the first rows") << QStringLiteral("neu") << QString() << qint64(3);
    QTest::newRow("key not in the list") << QStringLiteral("neu") << QString() << qint64(999999);
    QTest::newRow("typed, tied names") << QStringLiteral("Kunde") << QStringLiteral("Kunde gleich") << qint64(-1);
    QTest::newRow("typed, the last name") << QStringLiteral("Kunde") << QStringLiteral("Kunde 699") << qint64(-1);
    QTest::newRow("typed, key of a tied row") << QStringLiteral("Kunde") << QString() << qint64(-3);
    // The article window's suppliers, a list that grows with the plant: read in chunks by itself.
    QTest::newRow("supplier list, name in the last chunk") << QStringLiteral("Lieferant") << QStringLiteral("Müller")
                                                           << qint64(-1);
    QTest::newRow("supplier list, key in the last chunk") << QStringLiteral("Lieferant") << QString() << qint64(-2);
}

void TestLookup::stueckweiseListe()
{
    QFETCH(QString, liste);
    QFETCH(QString, text);
    QFETCH(qint64, schluessel);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    kundenMitTuecken(plant);
    const bool lieferant = liste == "Lieferant";
    const LookupFamily &lang = lieferant ? Families::Artikelfenster::Lieferant() : Families::Kunde(0);
    LookupFamily ganz = lang;
    ganz.longList = false;
    struct Stand
    {
        QList<qint64> zeilen;
        int zeile = -2, aktuell = -1, ergebnis = -1;
        QString text, tag;
    };
    const auto ablauf = [&](bool stueckweise, Stand &s, int &gelesen) {
        const LookupFamily &f = stueckweise ? lang : ganz;
        Probefenster w;
        const LookupBinding b = w.bindung(lieferant ? "Lieferant" : "Kunde");
        if (!lieferant) {
            b.data->setChunked(stueckweise);
            b.data->setCountOnDemand(stueckweise);
        }
        if (liste != "Kunde") {
            f.NewList(b);
        } else {
            b.combo->setListField(f.nameColumnName);
            b.combo->setText(liste);
            f.Search(b);
        }
        gelesen = b.data->rowCount();
        qint64 key = schluessel;
        if (key == -2)
            key = plant.wert("select lnummer from Kunden where Kürzel = 'Z9'").toLongLong();
        if (key == -3)
            key = plant.wert("select max(lnummer) from Kunden where Namenszeile = 'Kunde gleich'").toLongLong();
        if (key == -1) {
            s.zeile = f.resolveText(*b.data, text);
            b.combo->setText(text);
            w.zustand.Kontrolle = 1;
            if (s.zeile >= 0)
                s.ergebnis = f.Pruefen(b);
        } else {
            s.ergebnis = f.Anzeigen(key, b);
            s.zeile = b.data->currentRow();
        }
        s.aktuell = b.data->currentRow();
        s.text = b.combo->text();
        s.tag = b.combo->tag();
        s.zeilen = keys(*b.data);
    };
    Stand erwartet, erhalten;
    int ganzGelesen = 0, teilGelesen = 0;
    ablauf(false, erwartet, ganzGelesen);
    ablauf(true, erhalten, teilGelesen);
    QVERIFY(ganzGelesen > 256);
    QCOMPARE(teilGelesen, 64);
    QCOMPARE(erhalten.zeilen, erwartet.zeilen);
    QCOMPARE(erhalten.zeile, erwartet.zeile);
    QCOMPARE(erhalten.aktuell, erwartet.aktuell);
    QCOMPARE(erhalten.ergebnis, erwartet.ergebnis);
    QCOMPARE(erhalten.text, erwartet.text);
    QCOMPARE(erhalten.tag, erwartet.tag);
}

// The drop-down of a list whose count waits: a screen of rows shown, Enter not taking a row by
// itself, the arrow keys going on past the rows read, and the whole list once scrolled to.
// The check on leaving asks the table with statements kept on the connection, and knows whether
// any row is no text or begins with a blank while the rows stay as they were: a row renamed after a
// first check, through this connection or another, or found on another plant opened in its place,
// is found by the second.
void TestLookup::geaenderteZeilenGefunden_data()
{
    QTest::addColumn<QString>("wie");
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("renamed here") << "hier" << QVariant("Neu") << "Neu";
    QTest::newRow("renamed here, a blank before it") << "hier" << QVariant("\u3000Neu") << "Neu";
    QTest::newRow("renamed here, stored as bytes") << "hier" << QVariant(QByteArray("Neu")) << "Neu";
    QTest::newRow("renamed by another connection, a blank before it")
        << "andere Verbindung" << QVariant("\u2003Neu") << "Neu";
    QTest::newRow("another plant opened, a blank before it") << "andere Anlage" << QVariant("\tNeu") << "Neu";
}

void TestLookup::geaenderteZeilenGefunden()
{
    QFETCH(QString, wie);
    QFETCH(QVariant, name);
    QFETCH(QString, text);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    plant.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 699) "
               "insert into Kunden (Kürzel, Namenszeile, aktiv) select printf('K%04d', i), 'Kunde ' || i, 1 from n");
    const LookupFamily &f = Families::Kunde(0);
    Probefenster w;
    const LookupBinding b = w.bindung("Kunde");
    b.data->setChunked(true);
    b.data->setCountOnDemand(true);
    f.NewList(b);
    QCOMPARE(b.data->rowCount(), 64);
    QCOMPARE(f.resolveText(*b.data, text), -1);
    const QString umbenennen = "update Kunden set Namenszeile = ? where Kürzel = 'K0650'";
    if (wie == "andere Verbindung") {
        QVERIFY(!Db::openExisting(QDir(env.dataDir()).filePath("probe.0001"), "zweite"));
        QVERIFY(!Db::exec(Db::connection("zweite"), umbenennen, {name}));
        Db::close("zweite");
    } else if (wie == "andere Anlage") {
        const QString andere = QDir(env.dataDir()).filePath("andere.0001");
        QVERIFY(!Db::exec(plant.db(), "vacuum into ?", {andere}));
        // As a plant switch does: the window's lists let go of the connection before it closes.
        b.data->release();
        g().Betriebsdatei = "andere.0001";
        QVERIFY(Db::filePathOf(PlantFixture::name()) != QFileInfo(andere).canonicalFilePath());
        f.NewList(b);
        QCOMPARE(Db::filePathOf(PlantFixture::name()), QFileInfo(andere).canonicalFilePath());
        plant.exec(umbenennen, {name});
    } else {
        plant.exec(umbenennen, {name});
    }
    f.NewList(b);
    const int r = f.resolveText(*b.data, text);
    QVERIFY(r >= 64);
    QCOMPARE(b.data->value(r, "Kürzel").toString(), "K0650");
}

void TestLookup::stueckweiseListeBlaettern()
{
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    plant.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 299) "
               "insert into Kunden (Kürzel, Namenszeile, aktiv) select printf('K%04d', i), 'Kunde ' || i, 1 from n");
    for (const bool tasten : {true, false}) {
        Probefenster w;
        const LookupBinding b = w.bindung("Kunde");
        b.data->setChunked(true);
        b.data->setCountOnDemand(true);
        b.combo->setListField("Namenszeile");
        Families::Kunde(0).NewList(b);
        w.show();
        b.combo->dropDown();
        QAbstractItemModel *m = b.combo->listView()->model();
        QTest::qWait(20);
        QCOMPARE(m->rowCount(), 64);
        QVERIFY(m->canFetchMore({}));
        if (!tasten) {
            // Scrolled to its end, the view fetches the rest; the list read anew starts again
            // from its first rows.
            b.combo->listView()->scrollToBottom();
            QTRY_COMPARE(m->rowCount(), 303);
            b.combo->listView()->scrollToBottom();
            QTest::qWait(20);
            b.combo->closeUp();
            Families::Kunde(0).NewList(b);
            b.combo->dropDown();
            QTest::qWait(20);
            QCOMPARE(m->rowCount(), 64);
            continue;
        }
        QCOMPARE(b.combo->enterRow(), -1);
        b.combo->listView()->setCurrentIndex(m->index(63, 0));
        QTest::keyClick(b.combo->lineEdit(), Qt::Key_Down);
        QCOMPARE(b.combo->listView()->currentIndex().row(), 64);
        QCOMPARE(m->rowCount(), 303);
        QVERIFY(!m->canFetchMore({}));
        const QString letzte = b.data->value(302, "Kürzel").toString();
        QVERIFY(!letzte.isEmpty());
        QCOMPARE(m->index(302, b.data->fieldIndex("Kürzel")).data().toString(), letzte);
        QTest::keyClick(b.combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(b.combo->boundText(), b.data->value(64, "lnummer").toString());
        QCOMPARE(b.combo->text(), b.data->value(64, "Namenszeile").toString());
    }
}

// The row of a text asked of the table alone is the one the whole list gives, and is told only
// where no other row of the list can come before it: a single row of that name, or else of that
// second key; equal names, too many candidates and texts no row of the list has tell nothing.
void TestLookup::einzigeZeile_data()
{
    QTest::addColumn<QString>("fam");
    QTest::addColumn<QString>("gebunden"); // short name of the row the list's key names
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gesagt");
    QTest::addColumn<bool>("gefunden"); // whether the whole list has a row for it
    QTest::newRow("name") << "Kunde" << "" << "Müller" << true << true;
    QTest::newRow("name, blanks around it") << "Kunde" << "" << "  Müller " << true << true;
    QTest::newRow("name in another case") << "Kunde" << "" << "MÜLLER HANS" << false << false;
    QTest::newRow("short name") << "Kunde" << "" << "MU irgendwas" << true << true;
    QTest::newRow("short name with a pattern character") << "Kunde" << "" << "50% x" << true << true;
    QTest::newRow("equal names") << "Kunde" << "" << "Gleich" << false << true;
    QTest::newRow("name with blanks around it in other rows") << "Kunde" << "" << "Weit" << false << true;
    QTest::newRow("name stored as a number") << "Kunde" << "" << "42" << true << true;
    QTest::newRow("name stored as a blob") << "Kunde" << "" << "Roh" << true << true;
    QTest::newRow("inactive row of the list's key") << "Kunde" << "Z8" << "Ruhend" << true << true;
    QTest::newRow("inactive row outside the list") << "Kunde" << "" << "Z8 Ruhend" << false << false;
    QTest::newRow("unknown") << "Kunde" << "" << "Niemand" << false << false;
    QTest::newRow("every row a candidate") << "Kunde" << "" << "" << false << true;
    QTest::newRow("article short name") << "Artikel" << "" << "a1x" << true << true;
    QTest::newRow("inactive article of the list's key") << "Artikel" << "X" << "X Alt" << true << true;
    QTest::newRow("number") << "Lagerstelle" << "" << "  3 Silo" << true << true;
    QTest::newRow("number's name") << "Lagerstelle" << "" << "Silo" << true << true;
    QTest::newRow("unknown number") << "Lagerstelle" << "" << "9" << false << false;
}

void TestLookup::einzigeZeile()
{
    QFETCH(QString, fam);
    QFETCH(QString, gebunden);
    QFETCH(QString, text);
    QFETCH(bool, gesagt);
    QFETCH(bool, gefunden);
    TestEnvironment env;
    PlantFixture plant(env.dataDir());
    stammdaten(plant);
    kundenMitTuecken(plant);
    const LookupFamily &f = familie(fam);
    Probefenster w;
    const LookupBinding b = w.bindung(feld(fam));
    const qint64 schluessel =
        gebunden.isEmpty()
            ? 0
            : plant.wert(QStringLiteral("select lnummer from %1 where Kürzel = ?").arg(f.tabelle), {gebunden}).toLongLong();
    f.fillList(*b.data, f.ladenBedingung, {schluessel});
    const int zeile = f.resolveText(*b.data, text);
    QCOMPARE(zeile >= 0, gefunden);
    const std::optional<qint64> k = f.soleMatch(plant.db(), b.data->recordSource(), {schluessel}, text);
    QCOMPARE(k.has_value(), gesagt);
    if (k)
        QCOMPARE(*k, b.data->value(zeile, "lnummer").toLongLong());
}

QTEST_MAIN(TestLookup)
#include "tst_lookup.moc"
