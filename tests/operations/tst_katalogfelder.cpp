#include "masterdata/fieldtable.h"
#include "masterdata/vorlagenanlage.h"

#include "common/defaults.h"
#include "operations/stammanalyse.h"
#include "operations/stammanalyseparameter.h"
#include "operations/stammgrafiken.h"
#include "operations/stammmesswerte.h"
#include "operations/stammwartungsarbeit.h"
#include "operations/stammzapfsaeulen.h"

#include "ui/colorswatch.h"

#include <QTest>

namespace {

// The biogas template plant with the operations' catalogue windows known to the master-data
// window.
class BetriebsAnlage : public Anlage
{
public:
    BetriebsAnlage() : Anlage(true)
    {
        StandardwerteLaden();
        stammMesswerte::registrieren();
        StammGrafiken::registrieren();
        stammAnalyse::registrieren();
        stammAnalyseParameter::registrieren();
        StammWartungsarbeit::registrieren();
        StammZapfsaeulen::registrieren();
    }
};

using Texte = QHash<QString, QString>;

} // namespace

class TestKatalogfelder : public QObject
{
    Q_OBJECT
private slots:
    void feldtabelle_data();
    void feldtabelle();
    void neuNachVollem_data();
    void neuNachVollem();
    void analyseFarbenNachVollem();
};

void TestKatalogfelder::feldtabelle_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QStringList>("eigene");
    QStringList farben;
    for (int i = 1; i <= stammAnalyse::Plaetze; ++i)
        farben << QStringLiteral("Farbe%1").arg(i);
    QTest::newRow("measured values") << "Messwerte" << "Messwerte" << QStringList();
    QTest::newRow("charts") << "Grafiken" << "Grafiken" << QStringList();
    // A slot's colour is the kind's own where it holds one, else its parameter's: the window loads
    // it after the slots.
    QTest::newRow("analysis kinds") << "Analyse" << "Analyse" << farben;
    QTest::newRow("analysis parameters") << "Analyseparameter" << "Analyseparameter" << QStringList();
    QTest::newRow("maintenance jobs") << "Wartungsarbeit" << "Wartungsarbeit" << QStringList();
    QTest::newRow("fuel pumps") << "Zapfsäulen" << "Zapfsäulen" << QStringList();
}

// Every column of the window's table is in its field table or kept by a step of its own; the
// fields are enabled with the name.
void TestKatalogfelder::feldtabelle()
{
    QFETCH(QString, knoten);
    QFETCH(QString, tabelle);
    QFETCH(QStringList, eigene);
    BetriebsAnlage a;
    Katalogformular *ed = a.editor<Katalogformular>(knoten);
    QVERIFY(ed);
    QVERIFY(!ed->storedFields().isEmpty());
    FieldTable::holdColumns(*ed, tabelle, eigene);
    if (QTest::currentTestFailed())
        return;
    FieldTable::enabledWithName(ed);
}

void TestKatalogfelder::neuNachVollem_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<Texte>("schluesselTabellen");
    QTest::addColumn<Texte>("getippt");
    Texte parameter;
    for (int i = 1; i <= stammAnalyse::Plaetze; ++i)
        parameter.insert(QStringLiteral("aparameter%1").arg(i), QStringLiteral("Analyseparameter"));
    QTest::newRow("measured values") << "Messwerte" << "Messwerte" << Texte()
                                     << Texte{{QStringLiteral("kurzbezeichnung"), QStringLiteral("NV")}};
    QTest::newRow("charts") << "Grafiken" << "Grafiken" << Texte() << Texte();
    QTest::newRow("analysis kinds") << "Analyse" << "Analyse" << parameter << Texte();
    QTest::newRow("analysis parameters") << "Analyseparameter" << "Analyseparameter" << Texte() << Texte();
    QTest::newRow("maintenance jobs") << "Wartungsarbeit" << "Wartungsarbeit" << Texte() << Texte();
    QTest::newRow("fuel pumps") << "Zapfsäulen" << "Zapfsäulen" << Texte() << Texte();
}

// A new record made right after a full one was shown keeps nothing of it.
void TestKatalogfelder::neuNachVollem()
{
    QFETCH(QString, knoten);
    QFETCH(QString, tabelle);
    QFETCH(Texte, schluesselTabellen);
    QFETCH(Texte, getippt);
    BetriebsAnlage a;
    Katalogformular *ed = a.editor<Katalogformular>(knoten);
    QVERIFY(ed);
    FieldTable::newAfterFull(a, ed, tabelle, schluesselTabellen, getippt);
}

// The slots' colours, which the analysis kind keeps by a step of its own: a new kind made right
// after one of its own colours takes each slot's colour from the slot's parameter, not from the
// kind shown.
void TestKatalogfelder::analyseFarbenNachVollem()
{
    BetriebsAnlage a;
    a.exec("insert into Analyseparameter (aktiv, status, nummer, bezeichnung, Farbe) values (1, 0, 5, 'pH', 255)");
    const qint64 ph = a.wert("select lnummer from Analyseparameter where nummer = 5").toLongLong();
    a.exec("insert into Analyse (aktiv, status, nummer, bezeichnung) values (1, 0, 44, 'Voll')");
    for (int i = 1; i <= stammAnalyse::Plaetze; ++i)
        a.exec(QStringLiteral("update Analyse set Aparameter%1 = ?, Farbe%1 = 1193046 where nummer = 44").arg(i), {ph});
    auto *ed = a.editor<stammAnalyse>(QStringLiteral("Analyse"));
    QVERIFY(ed);
    FieldTable::load(ed, QStringLiteral("44"));
    QCOMPARE(ed->txtFarbeWert[0]->vbColor(), 0x123456);
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Neu"));
    ed->cmdok->click();
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    for (int i = 1; i <= stammAnalyse::Plaetze; ++i)
        QCOMPARE(a.wert(QStringLiteral("select k.Farbe%1 = ifnull(p.Farbe, 0) from Analyse k left join "
                                       "Analyseparameter p on p.lnummer = k.Aparameter%1 where k.bezeichnung = 'Neu'")
                            .arg(i))
                     .toInt(),
                 1);
}

QTEST_MAIN(TestKatalogfelder)
#include "tst_katalogfelder.moc"
