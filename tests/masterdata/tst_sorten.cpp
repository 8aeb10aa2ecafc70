#include "eingabe.h"
#include "vorlagenanlage.h"

#include "common/datacontrol.h"
#include "masterdata/stammsorten.h"
#include "ui/lookupcombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The biogas template plant with the contract articles "MA Mais" and "WE Weizen", an article
// "DU Dünger" not marked for contracts, and the variety window open on it.
class SortenAnlage : public Anlage
{
public:
    explicit SortenAnlage(const std::function<void(SortenAnlage &)> &vorher = {}) : Anlage(true)
    {
        const auto artikel = [this](const char *kuerzel, const char *name, int vertrag) {
            exec("insert into Artikel (aktiv, status, kürzel, bezeichnung, bezeichnungvertrag, Zuordnungvertrag) "
                 "values (1, 0, ?, ?, ?, ?)",
                 {QString::fromUtf8(kuerzel), QString::fromUtf8(name), QString::fromUtf8(name), vertrag});
            return wert("select lnummer from Artikel where kürzel = ?", {QString::fromUtf8(kuerzel)}).toLongLong();
        };
        mais = artikel("MA", "Mais", 1);
        weizen = artikel("WE", "Weizen", 1);
        duenger = artikel("DU", "Dünger", 0);
        if (vorher)
            vorher(*this);
        ed = editor<StammSorten>(QStringLiteral("Sorten"));
        if (!ed)
            qFatal("fixture: no variety window");
    }

    void sorte(int nummer, const QString &name, const QString &zuechter, int aktiv = 1)
    {
        exec("insert into Sorten (aktiv, status, nummer, bezeichnung, Kultur, Kulturkürzel, Kulturbezeichnung, "
             "Züchter) values (?, 0, ?, ?, ?, 'MA', 'Mais', ?)",
             {aktiv, nummer, name, mais, zuechter});
    }

    qint64 mais = 0, weizen = 0, duenger = 0;
    StammSorten *ed = nullptr;
};

} // namespace

class TestSorten : public QObject
{
    Q_OBJECT
private slots:
    void rundreise();
    void kultur_data();
    void kultur();
    void zuechter();
    void loeschen();
    void enterChain();
};

// A new variety proposes the first contract article by short name; the saved variety keeps
// the crop's key and copies its short name and contract name, taken anew at each save; the
// breeder is trimmed, an emptied remark is stored Null.
void TestSorten::rundreise()
{
    SortenAnlage a;
    StammSorten *ed = a.ed;
    ed->cmdneu->click();
    QCOMPARE(ed->txtnummer->objectName(), QStringLiteral("txtKürzel"));
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("1"));
    QCOMPARE(ed->artikel.schluessel(),
             a.wert("select lnummer from Artikel where (aktiv = 1 and Zuordnungvertrag = 1) or aktiv = -1 "
                    "order by kürzel limit 1"));
    ed->txtbezeichnung->setText(QStringLiteral("Amadeo"));
    WindowFixture::tippen(ed->txtzuechter->lineEdit(), QStringLiteral(" Saatzucht Nord "), nullptr,
                          WindowFixture::zeichenweise());
    WindowFixture::tippen(ed->artikel.cbo->lineEdit(), QStringLiteral("Weizen"), nullptr,
                          WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed->artikel.cbo->text(), QStringLiteral("WE Weizen"));
    ed->txtanmerkung->setPlainText(QStringLiteral("früh"));
    ed->cmdok->click();
    QCOMPARE(ed->Modus, WindowMode::Change);
    QCOMPARE(a.wert("select Kultur || '/' || Kulturkürzel || '/' || Kulturbezeichnung || '/' || Züchter || '/' || "
                    "typeof(Kultur) from Sorten where bezeichnung = 'Amadeo'")
                 .toString(),
             QStringLiteral("%1/WE/Weizen/Saatzucht Nord/integer").arg(a.weizen));

    a.exec("update Artikel set bezeichnungvertrag = 'Winterweizen' where lnummer = ?", {a.weizen});
    ed->Laden();
    QCOMPARE(ed->txtzuechter->currentText(), QStringLiteral("Saatzucht Nord"));
    QCOMPARE(ed->artikel.cbo->text(), QStringLiteral("WE Winterweizen"));
    WindowFixture::betreten(ed->txtanmerkung, WindowFixture::Eingabe::Maus);
    ed->txtanmerkung->clear();
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    ed->Speichern();
    QCOMPARE(a.wert("select Kulturbezeichnung from Sorten where bezeichnung = 'Amadeo'").toString(),
             QStringLiteral("Winterweizen"));
    QVERIFY(a.wert("select Anmerkung from Sorten where bezeichnung = 'Amadeo'").isNull());
}

void TestSorten::kultur_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("erwartet"); // the crop shown; empty: refused
    QTest::newRow("contract name") << "Mais"
                                   << "MA Mais";
    QTest::newRow("short name") << "WE"
                                << "WE Weizen";
    QTest::newRow("case differs") << "mais"
                                  << "";
    QTest::newRow("no contract article") << "Dünger"
                                         << "";
    QTest::newRow("empty") << ""
                           << "";
}

// The crop is an active contract article, found by contract name, then by short name; what
// names none is refused with the window's message, the focus back on the field, nothing saved.
void TestSorten::kultur()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, erwartet);
    SortenAnlage a;
    StammSorten *ed = a.ed;
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Neu"));
    QLineEdit *l = ed->artikel.cbo->lineEdit();
    WindowFixture::tippen(l, eingabe, nullptr, WindowFixture::zeichenweise());
    ScriptedDialogs &d = a.dialoge();
    if (erwartet.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Kultur"));
    ed->cmdok->click();
    QCOMPARE(d.pending(), 0);
    if (erwartet.isEmpty()) {
        QCOMPARE(d.shown().first().icon, Dialogs::Icon::Critical);
        QCOMPARE(QApplication::focusWidget(), l);
        QCOMPARE(ed->Modus, WindowMode::New);
        QCOMPARE(a.wert("select count(*) from Sorten where bezeichnung = 'Neu'").toInt(), 0);
    } else {
        QCOMPARE(ed->artikel.cbo->text(), erwartet);
        QCOMPARE(a.wert("select count(*) from Sorten where bezeichnung = 'Neu'").toInt(), 1);
    }
}

// Entering the breeder lists each breeder of an active variety once, in order, the current text
// first; a longer text is cut at 30 characters.
void TestSorten::zuechter()
{
    SortenAnlage a([](SortenAnlage &s) {
        s.sorte(1, "Eins", "Nord");
        s.sorte(2, "Zwei", " Nord ");
        s.sorte(3, "Drei", "Ost");
        s.sorte(4, "Vier", "");
        s.sorte(5, "Fünf", "Alt", 0);
    });
    StammSorten *ed = a.ed;
    ed->cmdneu->click();
    ed->txtzuechter->setEditText(QStringLiteral("West"));
    WindowFixture::betreten(ed->txtzuechter, WindowFixture::Eingabe::Maus);
    QStringList liste;
    for (int i = 0; i < ed->txtzuechter->count(); ++i)
        liste << ed->txtzuechter->itemText(i);
    QCOMPARE(liste, (QStringList{"West", "Nord", "Ost"}));
    QCOMPARE(ed->txtzuechter->currentText(), QStringLiteral("West"));
    WindowFixture::tippen(ed->txtzuechter->lineEdit(), QString(35, u'x'), nullptr, WindowFixture::zeichenweise());
    QCOMPARE(ed->txtzuechter->currentText(), QString(30, u'x'));
}

// A variety that contract positions use is deleted all the same; the positions keep its key.
void TestSorten::loeschen()
{
    SortenAnlage a([](SortenAnlage &s) { s.sorte(1, "Vertragssorte", "Nord"); });
    const QVariant sorte = a.wert("select lnummer from Sorten where nummer = 1");
    a.exec("insert into VertraegeDetails (Sorte) values (?)", {sorte});
    ScriptedDialogs &d = a.dialoge();
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich"));
    a.ed->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert("select count(*) from Sorten where nummer = 1").toInt(), 0);
    QCOMPARE(a.wert("select count(*) from VertraegeDetails where Sorte = ?", {sorte}).toInt(), 1);
}

// With Enter as Tab the name goes on to the breeder, the breeder to the crop, the crop to OK.
void TestSorten::enterChain()
{
    SortenAnlage a;
    StammSorten *ed = a.ed;
    g().EnterAlsTab = 1;
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Kette"));
    QCOMPARE(enterIn(ed->txtnummer), ed->txtbezeichnung);
    QWidget *zuechter = enterIn(ed->txtbezeichnung);
    QVERIFY(zuechter == ed->txtzuechter || zuechter == ed->txtzuechter->lineEdit());
    QCOMPARE(enterIn(ed->txtzuechter->lineEdit()), ed->artikel.cbo->lineEdit());
    QCOMPARE(enterIn(ed->artikel.cbo->lineEdit()), ed->cmdok);
}

QTEST_MAIN(TestSorten)
#include "tst_sorten.moc"
