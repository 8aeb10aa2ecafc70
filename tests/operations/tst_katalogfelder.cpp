#include "masterdata/fieldtable.h"
#include "masterdata/vorlagenanlage.h"

#include "common/defaults.h"
#include "operations/stammanalyse.h"
#include "operations/stammanalyseparameter.h"
#include "operations/stammgrafiken.h"
#include "operations/stammmesswerte.h"
#include "operations/stammwartungsarbeit.h"
#include "operations/stammzapfsaeulen.h"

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

// Every column of the window's table is in its field table or kept by a step of its own.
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

QTEST_MAIN(TestKatalogfelder)
#include "tst_katalogfelder.moc"
