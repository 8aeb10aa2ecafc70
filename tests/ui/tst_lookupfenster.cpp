// The look-up fields in the real windows of each family, on a plant made from a template: one
// Escape with a look-up's list open runs the window's cancel, typing opens the list at the first
// key (after a click, in a record's field as in a row of positions), and Enter takes the single
// row that typing left.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/file.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "feeding/befuellung.h"
#include "masterdata/kunden.h"
#include "masterdata/stamm.h"
#include "masterdata/stammfahrzeuge.h"
#include "masterdata/stammlaender.h"
#include "masterdata/stammschlaege.h"
#include "operations/analysisstore.h"
#include "operations/contractstore.h"
#include "operations/frmanalysen.h"
#include "operations/fuellingstore.h"
#include "operations/tanken.h"
#include "operations/vertrag.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/rights.h"
#include "stock/bestand.h"
#include "support/windowfixture.h"
#include "ui/lookupcombo.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const QStringList Editoren{QStringLiteral("frmAnalysen"), QStringLiteral("Vertrag"), QStringLiteral("bestand"),
                           QStringLiteral("befüllung"), QStringLiteral("Tanken")};

// A plant from the biogas template, whose feeding component "Maissilage" (short name MS) is a fuel
// article as well.
class Anlage : public WindowFixture
{
public:
    Anlage() : WindowFixture(Editoren, {.vorlage = QStringLiteral("Stammdaten Biogas Deutschland.0000")})
    {
        Globals &gl = g();
        gl.Programmtyp = QStringLiteral("Biogas");
        gl.ProgramTypeNr = 7;
        gl.BenutzerNr = 7;
        // The shipped report forms, which the contract window offers.
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        // The fuelling rows offer fuel articles only.
        exec("update Artikel set TankstellenArtikel = 1 where \"kürzel\" = 'MS'");
        maissilage = wert("select lnummer from Artikel where \"kürzel\" = 'MS'").toLongLong();
        analysenFensterRegistrieren();
        vertragFensterRegistrieren();
        bestandFensterRegistrieren();
        befuellungFensterRegistrieren();
        tankenFensterRegistrieren();
        kundenFensterRegistrieren();
        zeigen();
    }
    ~Anlage() override
    {
        // What a case left typed goes with it, without a question it did not script.
        editorenVerbergen();
        for (QMdiSubWindow *s : buehne.flaeche->subWindowList())
            s->close();
        QCoreApplication::processEvents();
        WindowFactory::unregisterWindow(WindowName::Addresses);
    }

    // A new record in the record editor `name` of kind `art`, as the journal hands it over.
    RecordEditor *neu(const QString &name, int art)
    {
        return WindowFixture::oeffnen<RecordEditor>(name, art, JournalLink::Neu, 0, name);
    }

    qint64 maissilage = 0;
};

// A window of a family opened as its user opens it, with the look-up field the test types into
// and how the window shows that its cancel ran. A cancel may close the window and delete it with
// its fields, so both are held as guarded pointers.
struct Fall
{
    QPointer<QWidget> fenster;
    QPointer<LookupCombo> feld;
    std::function<bool()> abgebrochen;
};

// The record editors cancel by their cancel button, which takes the focus.
Fall editor(RecordEditor *w, LookupCombo *feld)
{
    return {w, feld, [w] {
                QWidget *f = QApplication::focusWidget();
                return w && f && f->objectName() == QLatin1String("cmdabbrechen");
            }};
}

Fall oeffnen(Anlage &a, const QString &lookupFamily)
{
    if (lookupFamily == "analysis kind" || lookupFamily == "analysis sampler") {
        auto *w = qobject_cast<frmAnalysen *>(a.neu(QStringLiteral("frmAnalysen"), AnalysisStore::Art));
        return editor(w, lookupFamily == "analysis kind" ? w->cboAnalyse : w->cboProbenehmer);
    }
    if (lookupFamily == "contract field") {
        auto *w = qobject_cast<Vertrag *>(a.neu(QStringLiteral("Vertrag"), ContractStore::Art));
        return editor(w, w->cboSchlag[0]);
    }
    if (lookupFamily == "stock voucher row") {
        auto *w = qobject_cast<bestand *>(a.neu(QStringLiteral("bestand"), 20));
        return editor(w, w->cboArtikel[0]);
    }
    if (lookupFamily == "feeding row") {
        auto *w = qobject_cast<befuellung *>(a.neu(QStringLiteral("befüllung"), 25));
        return editor(w, w->cboArtikel[0]);
    }
    if (lookupFamily == "fuelling row") {
        auto *w = qobject_cast<Tanken *>(a.neu(QStringLiteral("Tanken"), FuellingStore::Art));
        return editor(w, w->cboArtikel[0]);
    }
    if (lookupFamily == "address window") {
        // A new address: its cancel shows the addresses again.
        auto *w = qobject_cast<kunden *>(WindowFactory::open(WindowName::Addresses));
        QCoreApplication::processEvents();
        w->cmdneu->click();
        QCoreApplication::processEvents();
        // The plant holds only the built-in address: no number is proposed.
        w->txtkundenkuerzel->setText(QStringLiteral("1"));
        return {w, w->cbo[kunden::Staat], [w = QPointer<kunden>(w)] { return w && w->Modus == WindowMode::Change; }};
    }
    // A catalogue with a parent look-up, showing its first row: Escape closes it.
    a.exec("insert into \"Länder\" (nummer, bezeichnung, aktiv, status, Staat) values (1, 'Bayern', 1, 0, ?)",
           {a.wert("select lnummer from Staaten where aktiv = -1")});
    g().StammdatenKnoten = QStringLiteral("Länder");
    stamm *s = stamm::oeffnen(a.buehne.flaeche);
    QCoreApplication::processEvents();
    auto *w = qobject_cast<stammlaender *>(s->editor());
    QPointer<stamm> baum(s);
    return {w, w->cbostaat, [baum] {
                QCoreApplication::processEvents();
                return !baum;
            }};
}

void klicken(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
}

// Clicks into the field, replaces its text by the first key of `text`: true when the list opened
// at that key and the field kept the focus; the rest of the text is typed after it.
bool klickenUndTippen(LookupCombo *feld, const QString &text)
{
    klicken(feld->lineEdit());
    if (!feld->hasFocus())
        return false;
    feld->lineEdit()->selectAll();
    QTest::keyClicks(feld->lineEdit(), text.left(1));
    const bool offen = feld->isDroppedDown();
    QTest::keyClicks(feld->lineEdit(), text.mid(1));
    QCoreApplication::processEvents();
    return offen;
}

} // namespace

class TestLookupFenster : public QObject
{
    Q_OBJECT
private slots:
    void escapeBeiOffenerListe_data();
    void escapeBeiOffenerListe();
    void tippenUndEnter_data();
    void tippenUndEnter();
    void neuerDatensatz_data();
    void neuerDatensatz();
};

void TestLookupFenster::escapeBeiOffenerListe_data()
{
    QTest::addColumn<QString>("familie");
    for (const char *f : {"analysis kind", "analysis sampler", "contract field", "stock voucher row", "feeding row",
                          "fuelling row", "address window", "catalogue parent"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TestLookupFenster::escapeBeiOffenerListe()
{
    QFETCH(QString, familie);
    Anlage a;
    Fall fall = oeffnen(a, familie);
    QVERIFY(fall.fenster && fall.feld);
    // The number of the built-in row: a text every family takes, so that no check speaks.
    QVERIFY(klickenUndTippen(fall.feld, QStringLiteral("0")));
    QVERIFY(fall.feld->isDroppedDown());
    // The new record was typed into: dropping it is asked first (the address window in its own
    // words); a catalogue's new row goes back to the list.
    const bool gefragt = familie != u"catalogue parent";
    if (gefragt)
        a.env.dialogs().expectMessage(Dialogs::Answer::No, familie == u"address window"
                                                                ? QStringLiteral("noch nicht gespeichert")
                                                                : QStringLiteral("wurde geändert"));
    QTest::keyClick(fall.feld->lineEdit(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!fall.feld || !fall.feld->isDroppedDown());
    QVERIFY(fall.abgebrochen());
    QCOMPARE(a.env.dialogs().shown().size(), gefragt ? 1 : 0);
}

void TestLookupFenster::tippenUndEnter_data()
{
    QTest::addColumn<QString>("familie");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("gezeigt");
    QTest::addColumn<bool>("zeile"); // a look-up in a row of positions, where Enter goes on
    QTest::newRow("stock voucher row") << "stock voucher row"
                                       << "Mais"
                                       << "MS Maissilage" << true;
    QTest::newRow("feeding row") << "feeding row"
                                 << "Mais"
                                 << "MS Maissilage" << true;
    QTest::newRow("fuelling row") << "fuelling row"
                                  << "Mais"
                                  << "MS Maissilage" << true;
    QTest::newRow("contract field") << "contract field"
                                    << "nicht"
                                    << "   0 nicht zugeordnet" << true;
    QTest::newRow("address window") << "address window"
                                    << "nicht"
                                    << "  0 nicht zugeordnet" << false;
    QTest::newRow("catalogue parent") << "catalogue parent"
                                      << "nicht"
                                      << "  0 nicht zugeordnet" << false;
}

void TestLookupFenster::tippenUndEnter()
{
    QFETCH(QString, familie);
    QFETCH(QString, getippt);
    QFETCH(QString, gezeigt);
    QFETCH(bool, zeile);
    Anlage a;
    Fall fall = oeffnen(a, familie);
    QVERIFY(fall.fenster && fall.feld);
    g().EnterAlsTab = 1;
    QVERIFY2(klickenUndTippen(fall.feld, getippt), "the first key opens the list");
    QCOMPARE(fall.feld->dataControl()->recordCount(), 1);
    QTest::keyClick(fall.feld->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(!fall.feld->isDroppedDown());
    QCOMPARE(fall.feld->text(), gezeigt);
    if (zeile) {
        // The row taken, Enter has gone on: what is typed next is not added to the field.
        QWidget *weiter = QApplication::focusWidget();
        QVERIFY(weiter && !fall.feld->isAncestorOf(weiter));
        QTest::keyClicks(weiter, QStringLiteral("12"));
        QCoreApplication::processEvents();
        QCOMPARE(fall.feld->text(), gezeigt);
    }
    QCOMPARE(a.env.dialogs().texts(), QStringList());
    if (getippt == "Mais")
        QCOMPARE(fall.feld->tag().toLongLong(), a.maissilage);
}

void TestLookupFenster::neuerDatensatz_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::newRow("vehicle owner") << "Fahrzeuge";
    QTest::newRow("field owner") << "Schläge";
}

// A new row of a catalogue whose owner the window fills: on a plant from a template the owner
// is the built-in address, which leaving the field takes.
void TestLookupFenster::neuerDatensatz()
{
    QFETCH(QString, knoten);
    Anlage a;
    g().StammdatenKnoten = knoten;
    stamm *s = stamm::oeffnen(a.buehne.flaeche);
    QCoreApplication::processEvents();
    auto *ed = qobject_cast<Katalogformular *>(s->editor());
    QVERIFY(ed);
    ed->cmdneu->click();
    QCoreApplication::processEvents();
    ParentLookup &eigentuemer = knoten == "Fahrzeuge" ? static_cast<stammFahrzeuge *>(ed)->eigentuemer
                                                      : static_cast<stammschlaege *>(ed)->eigentuemer;
    QCOMPARE(eigentuemer.cbo->text(), QStringLiteral("0 nicht zugeordnet"));
    g().EnterAlsTab = 1;
    klicken(ed->txtbezeichnung);
    QTest::keyClicks(ed->txtbezeichnung, QStringLiteral("Neu"));
    // Enter walks through the owner and on without a word.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QVERIFY(!eigentuemer.cbo->hasFocus());
    QCOMPARE(eigentuemer.cbo->text(), QStringLiteral("0 nicht zugeordnet"));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

QTEST_MAIN(TestLookupFenster)
#include "tst_lookupfenster.moc"
