#include "masterdata/eingabe.h"
#include "masterdata/fieldtable.h"
#include "masterdata/vorlagenanlage.h"

#include "common/datacontrol.h"
#include "feeding/stammfunksender.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The biogas template plant with a tractor "Traktor" (number 5), a customer "KU Huber" and the
// transmitter window open on it.
class SenderAnlage : public Anlage
{
public:
    SenderAnlage() : Anlage(true)
    {
        exec("insert into Fahrzeuge (aktiv, status, nummer, bezeichnung) values (1, 0, 5, 'Traktor')");
        traktor = wert("select lnummer from Fahrzeuge where bezeichnung = 'Traktor'").toLongLong();
        exec("insert into Kunden (aktiv, status, kürzel, namenszeile, ZuordnungKunde) values (1, 0, 'KU', 'Huber', 1)");
        huber = wert("select lnummer from Kunden where kürzel = 'KU'").toLongLong();
        stammFunksender::registrieren();
        ed = editor<stammFunksender>(QStringLiteral("Funksender"));
        if (!ed)
            qFatal("fixture: no transmitter window");
    }

    qint64 traktor = 0, huber = 0;
    stammFunksender *ed = nullptr;
};

} // namespace

class TestFunksender : public QObject
{
    Q_OBJECT
private slots:
    void rundreise();
    void nameMitZahl();
    void langeListen();
    void abgewiesen_data();
    void abgewiesen();
    void feldtabelle();
    void neuNachVollem();
};

// A new transmitter proposes its key after the highest; its presets are stored as the keys they
// name, whole and unscaled, and come back on loading; the key list filters by the key's text.
void TestFunksender::rundreise()
{
    SenderAnlage a;
    stammFunksender *ed = a.ed;
    a.exec("update Sender set taste = 41");
    ed->cmdneu->click();
    QCOMPARE(ed->txtsendertaste->text(), QStringLiteral("42"));
    ed->txtbezeichnung->setText(QStringLiteral("Silo"));
    WindowFixture::tippen(ed->fahrzeug2.cbo->lineEdit(), QStringLiteral("Traktor"), nullptr,
                          WindowFixture::zeichenweise());
    WindowFixture::tippen(ed->kunde.cbo->lineEdit(), QStringLiteral("Huber"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    ed->chksenderleergewicht->setChecked(true);
    ed->cmdok->click();
    QCOMPARE(ed->Modus, WindowMode::Change);
    QCOMPARE(a.wert("select Taste || '/' || Fahrzeug2 || '/' || typeof(Fahrzeug2) || '/' || Adresse || '/' || "
                    "Leergewichtverwenden from Sender where bezeichnung = 'Silo'")
                 .toString(),
             QStringLiteral("42/%1/integer/%2/1").arg(a.traktor).arg(a.huber));

    ed->Laden();
    QCOMPARE(ed->fahrzeug2.cbo->text().simplified(), QStringLiteral("5 Traktor"));
    QCOMPARE(ed->kunde.cbo->text(), QStringLiteral("KU Huber"));
    QCOMPARE(ed->txtsendertaste->text(), QStringLiteral("42"));

    a.exec("update Sender set taste = 999 where bezeichnung = 'Silo'");
    QCOMPARE(ed->neueTaste(), 0);
}

// A transmitter may be named by a number: "12" is stored; an empty name is still refused.
void TestFunksender::nameMitZahl()
{
    SenderAnlage a;
    stammFunksender *ed = a.ed;
    ed->cmdneu->click();
    WindowFixture::tippen(ed->txtbezeichnung, QStringLiteral("12"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtsendertaste, WindowFixture::Eingabe::Maus);
    QCOMPARE(a.dialoge().shown().size(), 0);
    ed->cmdok->click();
    QCOMPARE(a.dialoge().shown().size(), 0);
    QCOMPARE(a.wert("select count(*) from Sender where bezeichnung = '12'").toInt(), 1);
    ed->cmdneu->click();
    WindowFixture::tippen(ed->txtbezeichnung, QStringLiteral(" "), nullptr, WindowFixture::zeichenweise());
    a.dialoge().expectMessage(Dialogs::Answer::Ok);
    WindowFixture::betreten(ed->txtsendertaste, WindowFixture::Eingabe::Maus);
    QCOMPARE(a.dialoge().pending(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ed->txtbezeichnung));
}

// Over 150 addresses, articles, fields and vehicles the presets' lists are read as they are
// shown: a new transmitter reads the first field and vehicle alone, and each list, once shown,
// holds them all in order of numbers; an address, an article, a field and a vehicle far down
// their lists are found by their text as it stands, saved, and shown when the transmitter loads.
void TestFunksender::langeListen()
{
    SenderAnlage a;
    stammFunksender *ed = a.ed;
    adressenAnlegen(150, {QStringLiteral("ZuordnungKunde")});
    artikelAnlegen(150);
    for (int i = 10; i < 160; ++i) {
        a.exec("insert into Schläge (aktiv, status, nummer, bezeichnung) values (1, 0, ?, ?)",
               {i, QStringLiteral("Acker %1").arg(i)});
        a.exec("insert into Fahrzeuge (aktiv, status, nummer, bezeichnung) values (1, 0, ?, ?)",
               {i, QStringLiteral("Wagen %1").arg(i)});
    }
    const qint64 adresse = a.wert("select lnummer from Kunden where kürzel = 'Z140'").toLongLong();
    const qint64 artikel = a.wert("select lnummer from Artikel where kürzel = 'W140'").toLongLong();
    ed->cmdneu->click();
    QVERIFY(ed->kunde.dat->rowCount() < 150);
    QVERIFY(ed->artikel.dat->rowCount() < 150);
    for (const auto &[l, tabelle] :
         {std::pair{&ed->schlag, "Schläge"}, std::pair{&ed->fahrzeug1, "Fahrzeuge"}, std::pair{&ed->fahrzeug3, "Fahrzeuge"}}) {
        QCOMPARE(l->dat->rowCount(), 1);
        const QList<qint64> liste =
            a.ids(QStringLiteral("select lnummer from \"%1\" where aktiv = -1 or aktiv > 0 order by nummer")
                      .arg(QString::fromUtf8(tabelle)));
        QVERIFY(liste.size() > 150);
        QCOMPARE(l->schluessel().toLongLong(), liste.first());
        QCOMPARE(angeboteneListe(l->cbo), liste);
        QCOMPARE(l->dat->currentRow(), 0);
    }
    ed->txtbezeichnung->setText(QStringLiteral("Fern"));
    textNachschlagen(ed->kunde.cbo->lineEdit(), QStringLiteral("Zeile 140"), ed->artikel.cbo->lineEdit());
    textNachschlagen(ed->artikel.cbo->lineEdit(), QStringLiteral("Ware 140"), ed->schlag.cbo->lineEdit());
    textNachschlagen(ed->schlag.cbo->lineEdit(), QStringLiteral("150"), ed->fahrzeug1.cbo->lineEdit());
    textNachschlagen(ed->fahrzeug1.cbo->lineEdit(), QStringLiteral("Wagen 140"), ed->txtbezeichnung);
    QCOMPARE(a.dialoge().shown().size(), 0);
    const auto gezeigt = [ed] {
        return QStringList{ed->kunde.cbo->text(), ed->artikel.cbo->text(), ed->schlag.cbo->text(),
                           ed->fahrzeug1.cbo->text()};
    };
    const QStringList erwartet{QStringLiteral("Z140 Zeile 140"), QStringLiteral("W140 Ware 140"),
                               QStringLiteral(" 150 Acker 150"), QStringLiteral(" 140 Wagen 140")};
    QCOMPARE(gezeigt(), erwartet);
    ed->cmdok->click();
    QCOMPARE(ed->Modus, WindowMode::Change);
    QCOMPARE(a.wert("select t.Adresse || '/' || t.Artikel || '/' || s.nummer || '/' || f.nummer from Sender t "
                    "join Schläge s on s.lnummer = t.Schlag join Fahrzeuge f on f.lnummer = t.Fahrzeug1 "
                    "where t.bezeichnung = 'Fern'")
                 .toString(),
             QStringLiteral("%1/%2/150/140").arg(adresse).arg(artikel));

    for (ParentLookup *l : {&ed->kunde, &ed->artikel, &ed->schlag, &ed->fahrzeug1})
        l->cbo->setText({});
    ed->Laden();
    QCOMPARE(gezeigt(), erwartet);
}

void TestFunksender::abgewiesen_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("key above 999") << "txtsendertaste"
                                   << "1000"
                                   << "Taste";
    QTest::newRow("no such vehicle") << "cbosenderfahrzeug3"
                                     << "Bagger"
                                     << "Fahrzeug";
    QTest::newRow("vehicle name case differs") << "cbosenderfahrzeug1"
                                               << "traktor"
                                               << "Fahrzeug";
    QTest::newRow("no such address") << "cboKunde"
                                     << "Meier"
                                     << "Person";
    QTest::newRow("no such article") << "cboArtikel"
                                     << "Nichts"
                                     << "Artikel";
}

// A refused field shows its message, takes the focus back and keeps the whole row from being
// saved, the article as well.
void TestFunksender::abgewiesen()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    SenderAnlage a;
    stammFunksender *ed = a.ed;
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Neu"));
    auto *w = ed->findChild<QWidget *>(feld);
    QVERIFY(w);
    auto *l = qobject_cast<QLineEdit *>(w) ? qobject_cast<QLineEdit *>(w) : w->findChild<QLineEdit *>();
    QVERIFY(l);
    WindowFixture::tippen(l, eingabe, nullptr, WindowFixture::zeichenweise());
    ScriptedDialogs &d = a.dialoge();
    d.expectMessage(Dialogs::Answer::Ok, meldung);
    ed->cmdok->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(d.shown().first().icon, Dialogs::Icon::Critical);
    QVERIFY(QApplication::focusWidget() == l || QApplication::focusWidget() == w);
    QCOMPARE(ed->Modus, WindowMode::New);
    QCOMPARE(a.wert("select count(*) from Sender where bezeichnung = 'Neu'").toInt(), 0);
}

// Every column of the transmitters is in the window's field table; the fields are enabled with the
// name.
void TestFunksender::feldtabelle()
{
    SenderAnlage a;
    FieldTable::holdColumns(*a.ed, QStringLiteral("Sender"), {});
    if (QTest::currentTestFailed())
        return;
    FieldTable::enabledWithName(a.ed);
}

// A new transmitter made right after a full one was shown keeps nothing of it: no key, preset or
// tare flag of the transmitter shown.
void TestFunksender::neuNachVollem()
{
    SenderAnlage a;
    FieldTable::newAfterFull(a, a.ed, QStringLiteral("Sender"));
}

QTEST_MAIN(TestFunksender)
#include "tst_funksender.moc"
