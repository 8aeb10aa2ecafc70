#include "eingabe.h"
#include "vorlagenanlage.h"

#include "common/datacontrol.h"
#include "masterdata/stammschlaege.h"
#include "platform/currency.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The biogas template plant with an owner "12 Meier", a supplier "L5 Müller", an active address
// "X9 Mustermann" of neither role, a community 4 "Au" (12,50 away, 0,75 h) and a community 5
// "Berg" (3,00, 0,10 h), and the field window open on it.
class SchlagAnlage : public Anlage
{
public:
    explicit SchlagAnlage(const std::function<void(SchlagAnlage &)> &vorher = {}) : Anlage(true)
    {
        const auto adresse = [this](const char *kuerzel, const char *name, int eigentuemer, int lieferant) {
            exec("insert into Kunden (aktiv, kürzel, Namenszeile, ZuordnungEigentuemer, ZuordnungLieferant) "
                 "values (1, ?, ?, ?, ?)",
                 {QString::fromUtf8(kuerzel), QString::fromUtf8(name), eigentuemer, lieferant});
            return wert("select lnummer from Kunden where kürzel = ?", {QString::fromUtf8(kuerzel)}).toLongLong();
        };
        meier = adresse("12", "Meier", 1, 0);
        mueller = adresse("L5", "Müller", 0, 1);
        muster = adresse("X9", "Mustermann", 0, 0);
        keineAdresse = wert("select lnummer from Kunden where aktiv = -1 order by lnummer").toLongLong();
        exec("insert into Katastralgemeinde (aktiv, status, nummer, bezeichnung, Entfernung, Fahrzeit) "
             "values (1, 0, 4, 'Au', 125000, 7500), (1, 0, 5, 'Berg', 30000, 1000)");
        au = wert("select lnummer from Katastralgemeinde where nummer = 4").toLongLong();
        berg = wert("select lnummer from Katastralgemeinde where nummer = 5").toLongLong();
        keineKg = wert("select lnummer from Katastralgemeinde where aktiv = -1").toLongLong();
        if (vorher)
            vorher(*this);
        ed = editor<stammschlaege>(QStringLiteral("Schläge"));
        if (!ed)
            qFatal("fixture: no field window");
    }

    void schlag(int nummer, const QString &name, qint64 eigentuemer, const QString &eigentuemerBez)
    {
        exec("insert into Schläge (aktiv, status, nummer, MFA, bezeichnung, Eigentümer, Kg, EigentuemerBez, Fläche, "
             "Entfernung, Fahrzeit) values (1, 0, ?, 0, ?, ?, ?, ?, 0, 0, 0)",
             {nummer, name, eigentuemer, keineKg, eigentuemerBez});
    }

    qint64 meier = 0, mueller = 0, muster = 0, keineAdresse = 0, au = 0, berg = 0, keineKg = 0;
    stammschlaege *ed = nullptr;
};

QLineEdit *eingabefeld(QWidget *w)
{
    if (auto *c = qobject_cast<LookupCombo *>(w))
        return c->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}

} // namespace

class TestSchlaege : public QObject
{
    Q_OBJECT
private slots:
    void neuUndRundreise();
    void nummernvorschlag_data();
    void nummernvorschlag();
    void eigentuemer_data();
    void eigentuemer();
    void langeEigentuemerliste();
    void abweisung_data();
    void abweisung();
    void gemeindeUebernahme();
    void eigentuemerSpalte();
    void loeschen();
    void enterChain();
};

// A new field starts with the first owner by short name, the built-in community, MFA number 0
// and amounts 0; the number copies itself into an MFA number of 0; every field saved comes back
// as typed, amounts unscaled, with the owner's name line copied beside its key.
void TestSchlaege::neuUndRundreise()
{
    SchlagAnlage a;
    stammschlaege *ed = a.ed;
    ed->cmdneu->click();
    QCOMPARE(ed->Modus, WindowMode::New);
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("1"));
    QCOMPARE(ed->txtMFA->text(), QStringLiteral("0"));
    QCOMPARE(ed->kg.schluessel().toLongLong(), a.keineKg);
    QCOMPARE(ed->eigentuemer.schluessel(), a.wert("select lnummer from Kunden where aktiv = -1 or (aktiv <> 0 and "
                                                  "ZuordnungEigentuemer = 1) order by kürzel limit 1"));
    QCOMPARE(ed->txtflaeche->text(), QStringLiteral("0,00"));

    WindowFixture::tippen(ed->txtnummer, QStringLiteral("9999"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtMFA, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed->txtMFA->text(), QStringLiteral("9999"));
    WindowFixture::tippen(ed->txtbezeichnung, QStringLiteral(" Hausacker "), nullptr, WindowFixture::zeichenweise());
    WindowFixture::tippen(ed->eigentuemer.cbo, QStringLiteral("Meier"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->kg.cbo, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed->eigentuemer.cbo->text(), QStringLiteral("12 Meier"));
    ed->txtflaeche->setValue(Currency::fromRaw(9999999900));
    ed->txtentfernung->setValue(Currency::fromRaw(9999990000));
    ed->txtFahrzeit->setValue(Currency::fromRaw(9999900));
    ed->txtanmerkung->setPlainText(QStringLiteral(" lehmig "));
    ed->cmdok->click();
    QCOMPARE(ed->Modus, WindowMode::Change);

    QSqlQuery q(a.db());
    QVERIFY(q.exec("select nummer, MFA, bezeichnung, Eigentümer, typeof(Eigentümer), Kg, EigentuemerBez, Fläche, "
                   "Entfernung, Fahrzeit, Anmerkung, status from Schläge where nummer = 9999"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toInt(), 9999);
    QCOMPARE(q.value(2).toString(), QStringLiteral("Hausacker"));
    QCOMPARE(q.value(3).toLongLong(), a.meier);
    QCOMPARE(q.value(4).toString(), QStringLiteral("integer"));
    QCOMPARE(q.value(5).toLongLong(), a.keineKg);
    QCOMPARE(q.value(6).toString(), QStringLiteral("Meier"));
    QCOMPARE(q.value(7).toLongLong(), 9999999900LL);
    QCOMPARE(q.value(8).toLongLong(), 9999990000LL);
    QCOMPARE(q.value(9).toLongLong(), 9999900LL);
    QCOMPARE(q.value(10).toString(), QStringLiteral(" lehmig "));
    QCOMPARE(q.value(11).toInt(), 0);

    // Reloaded, the fields show what was stored; a new owner replaces the copied name, and an
    // emptied remark is stored Null.
    ed->Laden();
    QCOMPARE(ed->txtMFA->text(), QStringLiteral("9999"));
    QCOMPARE(ed->eigentuemer.cbo->text(), QStringLiteral("12 Meier"));
    QCOMPARE(ed->kg.cbo->text(), QStringLiteral("  0 nicht zugeordnet"));
    QCOMPARE(ed->txtentfernung->text(), QStringLiteral("999.999,00"));
    QCOMPARE(ed->txtFahrzeit->text(), QStringLiteral("999,99"));
    WindowFixture::tippen(ed->eigentuemer.cbo, QStringLiteral("Müller"), nullptr, WindowFixture::zeichenweise());
    ed->txtanmerkung->clear();
    WindowFixture::betreten(ed->txtanmerkung, WindowFixture::Eingabe::Maus);
    WindowFixture::betreten(ed->grd, WindowFixture::Eingabe::Maus);
    ed->dat->moveFirst();
    ed->Speichern();
    QCOMPARE(a.wert("select EigentuemerBez from Schläge where nummer = 9999").toString(), QStringLiteral("Müller"));
    QVERIFY(a.wert("select Anmerkung from Schläge where nummer = 9999").isNull());
}

void TestSchlaege::nummernvorschlag_data()
{
    QTest::addColumn<int>("hoechste");
    QTest::addColumn<QString>("vorschlag");
    QTest::newRow("below the end") << 9998 << "9999";
    QTest::newRow("at the end") << 9999 << "0";
}

// Numbers run to 9999; from there the proposal is 0, which the user has to replace.
void TestSchlaege::nummernvorschlag()
{
    QFETCH(int, hoechste);
    QFETCH(QString, vorschlag);
    SchlagAnlage a([hoechste](SchlagAnlage &s) { s.schlag(hoechste, "Ried", s.meier, "Meier"); });
    a.ed->cmdneu->click();
    QCOMPARE(a.ed->txtnummer->text(), vorschlag);
}

void TestSchlaege::eigentuemer_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("betreten");    // the list of entering the field, not the one of a search
    QTest::addColumn<QString>("erwartet"); // the shown owner; empty: refused
    QTest::newRow("owner by name") << "Meier" << false << "12 Meier";
    QTest::newRow("supplier by name") << "Müller" << false << "L5 Müller";
    QTest::newRow("supplier by short name") << "L5" << true << "L5 Müller";
    QTest::newRow("shown text again") << "L5 Müller" << true << "L5 Müller";
    QTest::newRow("case differs") << "meier" << false << "";
    QTest::newRow("start of a name") << "Mül" << false << "";
    QTest::newRow("neither role") << "Mustermann" << false << "";
    QTest::newRow("empty") << "" << true << "";
}

// The owner field offers owners and suppliers; a name matches exactly, then the first word as a
// short name; what matches nothing is refused with the field's message on the first page.
void TestSchlaege::eigentuemer()
{
    QFETCH(QString, eingabe);
    QFETCH(bool, betreten);
    QFETCH(QString, erwartet);
    SchlagAnlage a;
    stammschlaege *ed = a.ed;
    ed->cmdneu->click();
    QLineEdit *l = ed->eigentuemer.cbo->lineEdit();
    WindowFixture::betreten(l, WindowFixture::Eingabe::Maus);
    l->selectAll();
    l->del();
    if (betreten)
        l->setText(eingabe); // no typed search: the list of entering stays
    else
        schreiben(l, eingabe);
    ScriptedDialogs &d = a.dialoge();
    if (erwartet.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Eigentümer"));
    WindowFixture::betreten(ed->kg.cbo, WindowFixture::Eingabe::Maus);
    QCOMPARE(d.pending(), 0);
    if (erwartet.isEmpty()) {
        QCOMPARE(ed->Fehler, 1);
        QCOMPARE(QApplication::focusWidget(), l);
    } else {
        QCOMPARE(ed->eigentuemer.cbo->text(), erwartet);
    }
}

// Over 200 owners the lists are read as they are shown: an owner far down the list of entering
// is found by its name as it stands, saved with its name line, and shown when the field loads.
void TestSchlaege::langeEigentuemerliste()
{
    SchlagAnlage a([](SchlagAnlage &) { adressenAnlegen(200, {QStringLiteral("ZuordnungEigentuemer")}); });
    const qint64 weit = a.id("select lnummer from Kunden where kürzel = 'Z190'");
    stammschlaege *ed = a.ed;
    ed->cmdneu->click();
    // The new field reads the owner it shows alone; its list, once shown, is the whole one in
    // order of short names, past the rows read first, standing on that owner.
    QCOMPARE(ed->eigentuemer.dat->rowCount(), 1);
    const QList<qint64> liste = a.ids("select lnummer from Kunden where aktiv = -1 or (aktiv <> 0 and "
                                      "ZuordnungEigentuemer = 1) order by kürzel");
    QCOMPARE(ed->eigentuemer.schluessel().toLongLong(), liste.first());
    QCOMPARE(angeboteneListe(ed->eigentuemer.cbo), liste);
    QCOMPARE(ed->eigentuemer.dat->currentRow(), 0);
    textNachschlagen(ed->eigentuemer.cbo->lineEdit(), QStringLiteral("Zeile 190"), ed->kg.cbo);
    QCOMPARE(a.dialoge().pending(), 0);
    QCOMPARE(ed->eigentuemer.cbo->text(), QStringLiteral("Z190 Zeile 190"));
    WindowFixture::tippen(ed->txtbezeichnung, QStringLiteral("Fernacker"), nullptr, WindowFixture::zeichenweise());
    ed->cmdok->click();
    QCOMPARE(ed->Modus, WindowMode::Change);
    QCOMPARE(a.wert("select Eigentümer from Schläge where bezeichnung = 'Fernacker'").toLongLong(), weit);
    QCOMPARE(a.wert("select EigentuemerBez from Schläge where bezeichnung = 'Fernacker'").toString(),
             QStringLiteral("Zeile 190"));

    ed->eigentuemer.cbo->setText({});
    ed->Laden();
    QCOMPARE(ed->eigentuemer.cbo->text(), QStringLiteral("Z190 Zeile 190"));
    QCOMPARE(ed->eigentuemer.schluessel().toLongLong(), weit);
}

void TestSchlaege::abweisung_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<bool>("nachbarPrueft");
    QTest::newRow("number 10000") << "txtnummer"
                                  << "10000"
                                  << "9999" << false;
    QTest::newRow("MFA 10000") << "txtMFA"
                               << "10000"
                               << "MFA" << false;
    QTest::newRow("owner naming no address") << "cboeigentümer"
                                             << "Niemand"
                                             << "Eigentümer" << false;
    QTest::newRow("community naming none") << "cboKg"
                                           << "Xyz"
                                           << "Katastralgemeinde" << true;
    QTest::newRow("distance 999999.5") << "txtentfernung"
                                       << "999999,5"
                                       << "Entfernung" << true;
    QTest::newRow("driving time 1000") << "txtFahrzeit"
                                       << "1000"
                                       << "Fahrzeit" << true;
}

// A refused number, MFA number or owner disarms the check of the field the focus went to; a
// refused community, area, distance or driving time keeps it armed, so that field (holding a
// wrong value too) checks itself as well. The first page shows and nothing is saved.
void TestSchlaege::abweisung()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    QFETCH(bool, nachbarPrueft);
    SchlagAnlage a;
    stammschlaege *ed = a.ed;
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Neu"));
    auto *w = ed->findChild<QWidget *>(feld);
    QVERIFY(w);
    QLineEdit *l = eingabefeld(w);
    QVERIFY(l);
    // The neighbour the focus goes to holds a value it refuses.
    QLineEdit *nachbar = feld == QLatin1String("txtMFA") ? ed->txtnummer : ed->txtMFA;
    WindowFixture::tippen(w, eingabe, nullptr, WindowFixture::zeichenweise());
    nachbar->setText(QStringLiteral("10000"));
    ScriptedDialogs &d = a.dialoge();
    d.expectMessage(Dialogs::Answer::Ok, meldung);
    if (nachbarPrueft)
        d.expectMessage(Dialogs::Answer::Ok);
    WindowFixture::betreten(nachbar, WindowFixture::Eingabe::Maus);
    QCoreApplication::processEvents();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(d.shown().size(), nachbarPrueft ? 2 : 1);
    QCOMPARE(d.shown().first().icon, Dialogs::Icon::Critical);
    QCOMPARE(ed->tab->currentIndex(), 0);
    if (!nachbarPrueft)
        QCOMPARE(QApplication::focusWidget(), l);
    QCOMPARE(ed->Fehler, 1);
    QCOMPARE(ed->Modus, WindowMode::New);
    QCOMPARE(a.wert("select count(*) from Schläge where bezeichnung = 'Neu'").toInt(), 0);
}

// Leaving the community takes its distance and driving time into fields that hold 0, each by
// itself; values other than 0 stay. OK checks a community the field was not left with, and
// takes its values over.
void TestSchlaege::gemeindeUebernahme()
{
    SchlagAnlage a;
    stammschlaege *ed = a.ed;
    ed->cmdneu->click();
    ed->txtentfernung->setValue(Currency::fromInt(7));
    WindowFixture::tippen(ed->kg.cbo, QStringLiteral("Au"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtflaeche, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed->kg.schluessel().toLongLong(), a.au);
    QCOMPARE(ed->txtentfernung->text(), QStringLiteral("7,00"));
    QCOMPARE(ed->txtFahrzeit->text(), QStringLiteral("0,75"));

    // Another community keeps the values taken; a distance cleared to 0 takes the new one.
    ed->txtentfernung->setValue(Currency::fromInt(0));
    WindowFixture::tippen(ed->kg.cbo, QStringLiteral("Berg"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtflaeche, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed->txtentfernung->text(), QStringLiteral("3,00"));
    QCOMPARE(ed->txtFahrzeit->text(), QStringLiteral("0,75"));

    // A community put in without leaving the field is checked by OK, which takes its values.
    ed->txtentfernung->setValue(Currency::fromInt(0));
    ed->txtFahrzeit->setValue(Currency::fromInt(0));
    ed->txtbezeichnung->setText(QStringLiteral("Au-Acker"));
    WindowFixture::betreten(ed->kg.cbo, WindowFixture::Eingabe::Maus);
    ed->kg.cbo->setText(QStringLiteral("Au"));
    ed->cmdok->click();
    QCOMPARE(a.wert("select Entfernung || '/' || Fahrzeit || '/' || (Kg = ?) from Schläge where bezeichnung = "
                    "'Au-Acker'",
                    {a.au})
                 .toString(),
             QStringLiteral("125000/7500/1"));
}

// The owner column shows the built-in address blank, its filter cell narrows by a literal
// prefix, and a click on its heading sorts by it and is kept for the next opening.
void TestSchlaege::eigentuemerSpalte()
{
    SchlagAnlage a([](SchlagAnlage &s) {
        s.schlag(1, "Eins", s.meier, "Meier");
        s.schlag(2, "Zwei", s.mueller, "Müller");
        s.schlag(3, "Drei", s.keineAdresse, "nicht zugeordnet");
        s.schlag(4, "Vier", s.muster, "M_ster");
    });
    stammschlaege *ed = a.ed;
    QCOMPARE(ed->dat->recordCount(), 4);
    QCOMPARE(ed->grd->model()->index(2, 2).data().toString(), QStringLiteral(" "));
    QCOMPARE(ed->grd->model()->index(0, 2).data().toString(), QStringLiteral("Meier"));

    const auto namen = [ed] {
        QStringList r;
        for (int i = 0; i < ed->dat->recordCount(); ++i)
            r << ed->dat->value(i, QStringLiteral("bezeichnung")).toString();
        return r;
    };
    WindowFixture::betreten(ed->grd->filterCell(2), WindowFixture::Eingabe::Maus);
    schreiben(ed->grd->filterCell(2), QStringLiteral("Mü"));
    QCOMPARE(namen(), QStringList{QStringLiteral("Zwei")});
    QCOMPARE(QApplication::focusWidget(), ed->grd->filterCell(2));
    WindowFixture::tippen(ed->grd->filterCell(2), QStringLiteral("M_"), nullptr, WindowFixture::zeichenweise());
    QCOMPARE(namen(), QStringList{QStringLiteral("Vier")});
    WindowFixture::tippen(ed->grd->filterCell(2), {}, nullptr, WindowFixture::zeichenweise());

    ed->grd_HeadClick(2);
    QCOMPARE(namen(), (QStringList{"Vier", "Eins", "Zwei", "Drei"}));
    QCOMPARE(SortierungLaden(ed->grd->caption(), QStringLiteral("Nummer")), QStringLiteral("Eigentuemerbez"));
}

// A field a contract position names is not deleted (the database refuses); the message says so.
void TestSchlaege::loeschen()
{
    SchlagAnlage a([](SchlagAnlage &s) { s.schlag(1, "Vertragsacker", s.meier, "Meier"); });
    const QVariant schlag = a.wert("select lnummer from Schläge where nummer = 1");
    a.exec("insert into VertraegeDetails (Schlag) values (?)", {schlag});
    stammschlaege *ed = a.ed;
    ScriptedDialogs &d = a.dialoge();
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich"));
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("verweisen"));
    ed->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert("select count(*) from Schläge where nummer = 1").toInt(), 1);
}

// With Enter as Tab the fields follow each other from the number through the MFA number, the
// name, the two look-ups and the three amounts to OK; the active box goes to the name.
void TestSchlaege::enterChain()
{
    SchlagAnlage a;
    stammschlaege *ed = a.ed;
    g().EnterAlsTab = 1;
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Kette"));
    QCOMPARE(enterIn(ed->txtnummer), ed->txtMFA);
    QCOMPARE(enterIn(ed->txtMFA), ed->txtbezeichnung);
    QCOMPARE(enterIn(ed->chkaktiv), ed->txtbezeichnung);
    QCOMPARE(enterIn(ed->txtbezeichnung), ed->eigentuemer.cbo->lineEdit());
    QCOMPARE(enterIn(ed->eigentuemer.cbo->lineEdit()), ed->kg.cbo->lineEdit());
    QCOMPARE(enterIn(ed->kg.cbo->lineEdit()), ed->txtflaeche);
    QCOMPARE(enterIn(ed->txtflaeche), ed->txtentfernung);
    QCOMPARE(enterIn(ed->txtentfernung), ed->txtFahrzeit);
    QCOMPARE(enterIn(ed->txtFahrzeit), ed->cmdok);
}

QTEST_MAIN(TestSchlaege)
#include "tst_schlaege.moc"
