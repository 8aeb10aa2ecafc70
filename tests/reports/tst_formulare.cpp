#include "support/anderswo.h"
#include "support/windowfixture.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/upcalls.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "reports/formulare.h"
#include "reports/formulare1.h"
#include "ui/filtergrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// A plant from a template with forms 1 to 3 ("Angebot A", "Rechnung B", inactive "Lieferschein
// C") besides the built-in row, and the catalogue window shown on it.
class FormAnlage : public WindowFixture
{
public:
    FormAnlage() : WindowFixture({}, freistehend())
    {
        exec("delete from Formulare where aktiv <> -1");
        exec("insert into Formulare (nummer, bezeichnung, Art, Aktiv, status) values (1, 'Angebot A', 1, 1, 0)");
        exec("insert into Formulare (nummer, bezeichnung, Art, Aktiv, status) values (2, 'Rechnung B', 8, 1, 0)");
        exec("insert into Formulare (nummer, bezeichnung, Art, Aktiv, status) values (3, 'Lieferschein C', 4, 0, 0)");
    }
    ~FormAnlage() override
    {
        fenster.reset();
        QCoreApplication::processEvents();
    }
    formulare *zeigen()
    {
        fenster = std::make_unique<formulare>();
        fenster->show();
        if (!QTest::qWaitForWindowExposed(fenster.get()))
            qFatal("fixture: window not shown");
        QCoreApplication::processEvents();
        return fenster.get();
    }
    QStringList liste() const
    {
        QStringList out;
        for (int r = 0; r < fenster->datformulare->recordCount(); ++r)
            out << fenster->datformulare->value(r, QStringLiteral("bezeichnung")).toString();
        return out;
    }

    std::unique_ptr<formulare> fenster;
};

} // namespace

class TestFormulare : public QObject
{
    Q_OBJECT
private slots:
    void filter_data();
    void filter();
    void neuUndKopie();
    void pruefungen_data();
    void pruefungen();
    void loeschen();
    void anderswoGeaendert_data();
    void anderswoGeaendert();
    void unbekannteArt();
    void nummerNull();
    void escapeBrichtAb();
    void skizze();
    void skizzeKnoepfe();
};

void TestFormulare::filter_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("aktivitaet");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("active") << ""
                            << "" << 0 << "" << QStringList{"Angebot A", "Rechnung B"};
    QTest::newRow("inactive") << ""
                              << "" << 1 << "" << QStringList{"Lieferschein C"};
    QTest::newRow("number") << "2"
                            << "" << 2 << "" << QStringList{"Rechnung B"};
    QTest::newRow("name prefix, any case") << ""
                                           << "rech" << 2 << "" << QStringList{"Rechnung B"};
    QTest::newRow("quote in the name") << ""
                                       << "O'" << 2 << "" << QStringList{};
    QTest::newRow("letters as number: all but the built-in row")
        << "ab"
        << "" << 0 << "ungültige Bedingung" << QStringList{"Angebot A", "Rechnung B", "Lieferschein C"};
}

// The list: activity, number and name filters bound as values; a number filter of letters is
// refused with its message and lists every form but the built-in one.
void TestFormulare::filter()
{
    QFETCH(QString, nummer);
    QFETCH(QString, name);
    QFETCH(int, aktivitaet);
    QFETCH(QString, meldung);
    QFETCH(QStringList, erwartet);
    FormAnlage a;
    formulare *w = a.zeigen();
    QCOMPARE(a.liste(), (QStringList{"Angebot A", "Rechnung B"}));
    w->cboformulare->setCurrentIndex(aktivitaet);
    if (!meldung.isEmpty())
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    w->grdformulare->filterCell(0)->setText(nummer);
    w->grdformulare->filterCell(1)->setText(name);
    w->anzeigeformulare();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.liste(), erwartet);
}

// A new form proposes the next number, starts as an active offer and is stored with the fixed
// fields; a copy keeps name, kind and note; the proposal after 999 is 0, refused as a duplicate.
void TestFormulare::neuUndKopie()
{
    FormAnlage a;
    ScriptedDialogs &d = a.env.dialogs();
    formulare *w = a.zeigen();
    w->cmdneu->click();
    QCOMPARE(w->windowTitle(), QStringLiteral("formulare neu anlegen"));
    QCOMPARE(w->txtnummer->text(), QStringLiteral("4"));
    QCOMPARE(w->cboart->currentText(), QStringLiteral("Angebot"));
    QVERIFY(w->chkaktiv->isChecked());
    w->txtbezeichnung->setText(QStringLiteral("  Zukauf D "));
    w->cboart->setCurrentIndex(7);
    w->cmdok->click();
    QCOMPARE(w->Aktion, 3);
    QCOMPARE(w->windowTitle(), QStringLiteral("Formulare bearbeiten"));
    QCOMPARE(a.wert("select bezeichnung || '/' || Art || '/' || Aktiv from Formulare where nummer = 4").toString(),
             QStringLiteral("Zukauf D/18/1"));
    QCOMPARE(w->txtbezeichnung->text(), QStringLiteral("Zukauf D"));

    a.exec("update Formulare set nummer = 999 where nummer = 3");
    w->cmdkopieren->click();
    QCOMPARE(w->txtnummer->text(), QStringLiteral("0"));
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("existiert bereits"));
    w->cmdok->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(w->Aktion, 5);
    w->txtnummer->setText(QStringLiteral("5"));
    w->cmdok->click();
    QCOMPARE(a.wert("select bezeichnung || '/' || Art from Formulare where nummer = 5").toString(),
             QStringLiteral("Zukauf D/18"));
}

void TestFormulare::pruefungen_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("number above 999") << "1000"
                                      << "X"
                                      << "ungültige Nummer";
    QTest::newRow("no number") << ""
                               << "X"
                               << "keine Nummer";
    QTest::newRow("name of blanks") << "7"
                                    << "   "
                                    << "ungültige Bezeichnung";
    QTest::newRow("name of digits") << "7"
                                    << "2024"
                                    << "";
}

// The checks of a new form before OK: fixed German messages, nothing written on a refusal.
void TestFormulare::pruefungen()
{
    QFETCH(QString, nummer);
    QFETCH(QString, name);
    QFETCH(QString, meldung);
    FormAnlage a;
    formulare *w = a.zeigen();
    w->cmdneu->click();
    QCoreApplication::processEvents(); // the number field takes the focus
    w->txtnummer->setText(nummer);
    w->txtbezeichnung->setText(name);
    if (!meldung.isEmpty())
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    w->cmdok->click();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.wert("select count(*) from Formulare where aktiv <> -1").toInt(), meldung.isEmpty() ? 4 : 3);
    QCOMPARE(w->Aktion, meldung.isEmpty() ? 3 : 4);
}

// Deleting asks with the form's name; the list and fields follow.
void TestFormulare::loeschen()
{
    FormAnlage a;
    ScriptedDialogs &d = a.env.dialogs();
    formulare *w = a.zeigen();
    d.expectMessage(Dialogs::Answer::No, QStringLiteral("Wollen Sie das Formular Angebot A wirklich löschen?"));
    w->cmdloeschen->click();
    QCOMPARE(a.liste().size(), 2);
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("Angebot A"));
    w->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.liste(), QStringList{"Rechnung B"});
    QCOMPARE(w->txtbezeichnung->text(), QStringLiteral("Rechnung B"));
    QCOMPARE(a.wert("select count(*) from Formulare where nummer = 1").toInt(), 0);
}

void TestFormulare::anderswoGeaendert_data()
{
    QTest::addColumn<QString>("anderswo");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("renamed") << "update Formulare set bezeichnung = 'Angebot X' where nummer = 1"
                             << Anderswo::Geaendert;
    QTest::newRow("remark") << "update Formulare set Anmerkung = 'von dort' where nummer = 1" << Anderswo::Geaendert;
    QTest::newRow("deleted") << "delete from Formulare where nummer = 1" << Anderswo::Geloescht;
}

// Another workstation changed or deleted the form shown: leaving it with a change of its own
// writes nothing and says so, the entry kept; Yes shows the stored form, whose next change is
// written, and so is the one after it.
void TestFormulare::anderswoGeaendert()
{
    QFETCH(QString, anderswo);
    QFETCH(QString, meldung);
    FormAnlage a;
    ScriptedDialogs &d = a.env.dialogs();
    formulare *w = a.zeigen();
    WindowFixture::betreten(w->txtbezeichnung, WindowFixture::Eingabe::Maus);
    w->txtbezeichnung->setText(QStringLiteral("Angebot hier"));
    Anderswo::ausfuehren({anderswo});
    const QStringList gespeichert = Anderswo::zeilen("select * from Formulare order by lnummer");
    d.expectMessage(Dialogs::Answer::No, meldung);
    QVERIFY(!w->datformulare->moveTo(1));
    QCOMPARE(d.pending(), 0);
    QCOMPARE(Anderswo::zeilen("select * from Formulare order by lnummer"), gespeichert);
    QCOMPARE(w->txtbezeichnung->text(), QStringLiteral("Angebot hier"));
    QVERIFY(Anderswo::protokolliert(QStringLiteral("formulare: Fehler 31")));
    if (meldung != Anderswo::Geaendert)
        return;
    d.expectMessage(Dialogs::Answer::Yes, meldung);
    QVERIFY(!w->datformulare->moveTo(1));
    QVERIFY(w->txtbezeichnung->text() != QStringLiteral("Angebot hier"));
    // Typed on in the field that kept the focus, and once more after entering it again.
    for (const QString &name : {QStringLiteral("Angebot eins"), QStringLiteral("Angebot zwei")}) {
        if (name.endsWith(QStringLiteral("zwei"))) {
            QVERIFY(w->datformulare->moveTo(0));
            WindowFixture::betreten(w->txtnummer, WindowFixture::Eingabe::Maus);
            WindowFixture::betreten(w->txtbezeichnung, WindowFixture::Eingabe::Maus);
        }
        QCOMPARE(QApplication::focusWidget(), w->txtbezeichnung);
        w->txtbezeichnung->setText(name);
        QVERIFY(w->datformulare->moveTo(1));
        QCOMPARE(a.wert("select bezeichnung from Formulare where nummer = 1").toString(), name);
    }
    QCOMPARE(d.pending(), 0);
}

// A stored kind outside the eight shows none and is kept when the row is written again.
void TestFormulare::unbekannteArt()
{
    FormAnlage a;
    a.exec("update Formulare set Art = 99 where nummer = 1");
    formulare *w = a.zeigen();
    QCOMPARE(w->cboart->currentIndex(), -1);
    WindowFixture::betreten(w->txtbezeichnung, WindowFixture::Eingabe::Maus);
    w->txtbezeichnung->setText(QStringLiteral("Angebot neu"));
    WindowFixture::betreten(w->txtnummer, WindowFixture::Eingabe::Maus);
    QVERIFY(w->datformulare->moveTo(1));
    QCOMPARE(a.wert("select bezeichnung || '/' || Art from Formulare where nummer = 1").toString(),
             QStringLiteral("Angebot neu/99"));
}

// A listed form numbered 0 keeps its number in change mode: refused, and the field shows 0 again.
void TestFormulare::nummerNull()
{
    FormAnlage a;
    a.exec("delete from Formulare where aktiv = -1");
    a.exec("update Formulare set nummer = 0 where nummer = 1");
    formulare *w = a.zeigen();
    QCOMPARE(w->txtnummer->text(), QStringLiteral("0"));
    WindowFixture::betreten(w->txtnummer, WindowFixture::Eingabe::Maus);
    w->txtnummer->setText(QStringLiteral("5"));
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Nummer 0 können Sie nicht ändern"));
    WindowFixture::betreten(w->txtbezeichnung, WindowFixture::Eingabe::Maus);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(w->txtnummer->text(), QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), w->txtnummer);
}

// Escape while a new form is entered drops it and shows the current form again.
void TestFormulare::escapeBrichtAb()
{
    FormAnlage a;
    formulare *w = a.zeigen();
    w->cmdneu->click();
    QCoreApplication::processEvents();
    w->txtbezeichnung->setText(QStringLiteral("Verworfen"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(w->Aktion, 3);
    QCOMPARE(w->txtbezeichnung->text(), QStringLiteral("Angebot A"));
    QCOMPARE(w->cmdschliessen->text(), QStringLiteral("&Schließen"));
    QCOMPARE(a.wert("select count(*) from Formulare where bezeichnung = 'Verworfen'").toInt(), 0);
    QVERIFY(w->isVisible());
}

// The sketch: light grey, each band's name written from its upper edge at the left, a line across
// at its lower edge; "Design" shows it modally.
void TestFormulare::skizze()
{
    FormAnlage a;
    formulare *w = a.zeigen();
    formulare1 *gezeigt = nullptr;
    QImage bild;
    upcalls().showModal = [&](QDialog &dlg) {
        gezeigt = qobject_cast<formulare1 *>(&dlg);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        bild = gezeigt->pic0->grab().toImage();
        dlg.close();
    };
    w->cmddesign->click();
    upcalls().showModal = nullptr;
    QVERIFY(gezeigt);
    const int m = FormSkizze::Massstab;
    const QColor grau(0xE0, 0xE0, 0xE0);
    const auto dunkel = [&](int x, int y) { return qGray(bild.pixel(x, y)) < 0x80; };
    QCOMPARE(QColor(bild.pixel(bild.width() - 2, 1)), grau);
    for (const FormSkizze::Band &b : FormSkizze::baender()) {
        const int y = b.unten * m;
        int linie = 0;
        for (int x = 0; x <= FormSkizze::Breite * m; x += 10)
            linie += dunkel(x, y) ? 1 : 0;
        QVERIFY2(linie == FormSkizze::Breite * m / 10 + 1, qPrintable(b.name));
        // The name stands in the top of its band, at the left, and nowhere further right.
        int schrift = 0, rechts = 0;
        for (int yy = b.oben * m + 1; yy < b.oben * m + 10; ++yy)
            for (int x = 0; x < FormSkizze::Breite * m; ++x)
                if (dunkel(x, yy))
                    ++(x < 80 ? schrift : rechts);
        QVERIFY2(schrift > 10, qPrintable(b.name));
        QCOMPARE(rechts, 0);
    }
}

// Only "Abbrechen" closes the sketch; "Vorschau" and "Ok" do nothing and the list stays empty.
void TestFormulare::skizzeKnoepfe()
{
    TestEnvironment env;
    formulare1 dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.Command1->click();
    dlg.cmdok->click();
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.List1->count(), 0);
    dlg.cmdabbrechen->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestFormulare)
#include "tst_formulare.moc"
