/*
 * Drives the password dialogs kneu and keingabe, the sign-on dialog Benutzerkonto and the password
 * removal in Betriebe as a user would, against a plant database built fresh for the test. A test
 * fills the fields, calls the click handlers or sends real events, and then checks three places:
 * the dialog's own result, the globals behind g() and what is stored in Betrieb2. Message boxes
 * have to be announced with expectMessage before the action that raises them. Where the program
 * itself opens a dialog, the test replaces upcalls().showModal and plays the user there.
 */
#include "betriebefixture.h"
#include "plant/plantopening.h"

#include "plant/benutzerkonto.h"
#include "plant/betriebe.h"
#include "plant/keingabe.h"
#include "plant/kneu.h"
#include "plant/plantwindows.h"

#include "support/testenvironment.h"

#include "common/file.h"
#include "common/upcalls.h"
#include "platform/globals.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Betriebefixture;

namespace {

// The plant the tests start from. Resetting BetriebKennwort matters because g() is global: a
// password left by one test would otherwise let the next one open a plant without being asked.
struct Welt : HofAnlage
{
    Welt()
    {
        betriebeFensterRegistrieren();
        g().BetriebKennwort = Kennwort::OhneSperre;
    }
    // Reads the stored password form straight from the database, so a test sees what was really
    // written and not what a dialog or a global still holds. The form is kept in the column
    // Emailadresse.
    QString gespeichert() const { return Betriebefixture::wert(hof, QStringLiteral("SELECT Emailadresse FROM Betrieb2")).toString(); }
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, whose rows it runs one by one. There is no init or cleanup slot; a test that needs a
// plant creates its own Welt.
class tst_kennwortfenster : public QObject
{
    Q_OBJECT
private slots:
    void neuRegelnBeimVerlassen_data();
    void neuRegelnBeimVerlassen();
    void neuHoechstensZehnZeichen();
    void neuWiederholungAnders();
    void neuPruefungMitKlick_data();
    void neuPruefungMitKlick();
    void neuSpeichert();
    void eingabeDreiFehlversuche_data();
    void eingabeDreiFehlversuche();
    void eingabeOhneRandleerzeichen();
    void eingabeAbbrechen();
    void eingabeMitEnter();
    void oeffnenFragtEinmal();
    void loeschenHebtSchutzAuf();
    void anmelden_data();
    void anmelden();
    void anmeldenAbbrechen();
    void anmeldenOhneKonten();
};

void tst_kennwortfenster::neuRegelnBeimVerlassen_data()
{
    QTest::addColumn<QString>("kennwort");
    // A part of the expected message; empty means that the password is accepted and no message may
    // appear.
    QTest::addColumn<QString>("meldung");
    QTest::newRow("blank between letters") << "ab cd"
                                           << "";
    QTest::newRow("square brackets") << "[x]"
                                     << "";
    QTest::newRow("umlaut") << "Käse"
                            << "ungültiges Zeichen";
    QTest::newRow("hyphen") << "a-b"
                            << "ungültiges Zeichen";
    // A blank is allowed between letters, as in "ab cd", but not at the start.
    QTest::newRow("leading blank") << " ab"
                                   << "ungültiges Zeichen";
    QTest::newRow("empty") << ""
                           << "mindestens aus einem Buchstaben";
}

void tst_kennwortfenster::neuRegelnBeimVerlassen()
{
    QFETCH(QString, kennwort);
    QFETCH(QString, meldung);
    Welt w;
    kneu frm;
    frm.Form_Load();
    frm.txt1->setText(kennwort);
    frm.Kontrolle = 1;
    if (!meldung.isEmpty())
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    frm.txt1_LostFocus();
    // A refusal sets Fehler to 1 and Kontrolle back to 0. For "a-b" the pair is 1 and 0; for "ab
    // cd" it is 0 and the 1 set above.
    QCOMPARE(frm.Fehler, meldung.isEmpty() ? 0 : 1);
    QCOMPARE(frm.Kontrolle, meldung.isEmpty() ? 1 : 0);
}

void tst_kennwortfenster::neuHoechstensZehnZeichen()
{
    Welt w;
    kneu frm;
    // Eleven keys are typed and the eleventh, "k", must be dropped. Form_Load is not called here,
    // so the limit and the hidden echo have to be in place once the dialog is constructed.
    QTest::keyClicks(frm.txt1, QStringLiteral("abcdefghijk"));
    QTest::keyClicks(frm.txt2, QStringLiteral("abcdefghijk"));
    QCOMPARE(frm.txt1->text(), QStringLiteral("abcdefghij"));
    QCOMPARE(frm.txt2->text(), QStringLiteral("abcdefghij"));
    QCOMPARE(frm.txt1->echoMode(), QLineEdit::Password);
}

void tst_kennwortfenster::neuWiederholungAnders()
{
    Welt w;
    kneu frm;
    frm.Form_Load();
    frm.txt1->setText(QStringLiteral("Geheim"));
    // Differs from the first entry in case alone, which must already count as a different
    // password.
    frm.txt2->setText(QStringLiteral("geheim"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Ungültige Wiederholung!"));
    frm.cmd1_Click();
    QCOMPARE(frm.txt1->text(), QString());
    QCOMPARE(frm.txt2->text(), QString());
    QVERIFY(w.gespeichert().isEmpty());
    // Rejected is also the value a QDialog starts with, so this shows that OK did not accept the
    // dialog, not that it was closed.
    QCOMPARE(frm.result(), int(QDialog::Rejected));
    // An invalid first entry is refused by OK too, even after a check was skipped.
    frm.txt1->setText(QStringLiteral("ab-c"));
    frm.txt2->setText(QStringLiteral("ab-c"));
    frm.Kontrolle = 0;
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ungültiges Zeichen"));
    frm.cmd1_Click();
    QVERIFY(w.gespeichert().isEmpty());
}

void tst_kennwortfenster::neuPruefungMitKlick_data()
{
    QTest::addColumn<QString>("kennwort");
    // Object name of the widget to click; findChild looks it up by this name, so it must match the
    // name set in the dialog.
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<bool>("meldung");
    // Object name of the widget that has the focus afterwards; empty means that the click closes
    // the dialog.
    QTest::addColumn<QString>("fokusDanach");
    QTest::newRow("valid, click the repetition") << "abc"
                                                 << "txt2" << false << "txt2";
    QTest::newRow("invalid, click the repetition") << "ab-c"
                                                   << "txt2" << true << "txt1";
    // Leaving for Cancel checks nothing.
    QTest::newRow("invalid, click cancel") << "ab-c"
                                           << "cmd2" << false << "";
}

void tst_kennwortfenster::neuPruefungMitKlick()
{
    // The dialog raises the leave check of its field itself, on a real click.
    QFETCH(QString, kennwort);
    QFETCH(QString, ziel);
    QFETCH(bool, meldung);
    QFETCH(QString, fokusDanach);
    Welt w;
    kneu frm;
    frm.Form_Load();
    frm.show();
    frm.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    // The keys and the click below only cause a genuine change of focus if txt1 holds it first,
    // hence the wait.
    QTRY_COMPARE(QApplication::focusWidget(), frm.txt1);
    QTest::keyClicks(frm.txt1, kennwort);
    frm.Kontrolle = 1;
    if (meldung)
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ungültiges Zeichen"));
    QTest::mouseClick(frm.findChild<QWidget *>(ziel), Qt::LeftButton, {}, QPoint(5, 5));
    // Lets events still queued after the click run, so that a late message or a focus set back to
    // txt1 is counted too.
    QTest::qWait(30);
    QCOMPARE(w.env.dialogs().shown().size(), meldung ? 1 : 0);
    if (fokusDanach.isEmpty())
        QVERIFY(!frm.isVisible());
    else
        QCOMPARE(QApplication::focusWidget()->objectName(), fokusDanach);
}

void tst_kennwortfenster::neuSpeichert()
{
    Welt w;
    kneu frm;
    frm.Form_Load();
    frm.txt1->setText(QStringLiteral("Hof 2026"));
    frm.txt2->setText(QStringLiteral("Hof 2026"));
    frm.cmd1_Click();
    QCOMPARE(frm.result(), int(QDialog::Accepted));
    QCOMPARE(g().BetriebKennwort, QStringLiteral("Hof 2026"));
    const QString form = w.gespeichert();
    QVERIFY(!form.contains(QStringLiteral("Hof 2026")));
    // The stored form can't be compared with a fixed text; KennwortPruefen decides whether a
    // password fits it. It must fit the new password and must not fit the value for an unprotected
    // plant.
    QVERIFY(Kennwort::KennwortPruefen(form, QStringLiteral("Hof 2026")));
    QVERIFY(!Kennwort::KennwortPruefen(form, Kennwort::OhneSperre));
}

void tst_kennwortfenster::eingabeDreiFehlversuche_data()
{
    QTest::addColumn<bool>("ja");
    QTest::newRow("Yes: the template next time") << true;
    QTest::newRow("No: the last plant stays") << false;
}

void tst_kennwortfenster::eingabeDreiFehlversuche()
{
    QFETCH(bool, ja);
    Welt w;
    // Gives the file a known first line, so that the No row can show it unchanged and the Yes row
    // can show it replaced.
    QVERIFY(File::writeLine(File::FermoDat, QStringLiteral("Hof.0001")));
    keingabe frm(Kennwort::KennwortHashBilden(QStringLiteral("richtig")));
    frm.Form_Load();
    // The first two failures just report and clear the field. The third, below, ends the program.
    for (int i = 0; i < 2; ++i) {
        frm.txt1->setText(QStringLiteral("falsch"));
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Das Kennwort ist ungültig."));
        frm.cmd1_Click();
        QCOMPARE(frm.txt1->text(), QString());
    }
    // Wrong by its capital letter alone, so the third failure also shows that case counts.
    frm.txt1->setText(QStringLiteral("Richtig"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Leider muss das Programm beendet werden."));
    // The question follows the closing message; its answer decides which plant the file names for
    // the next start.
    w.env.dialogs().expectMessage(ja ? Dialogs::Answer::Yes : Dialogs::Answer::No,
                                  QStringLiteral("erste Stammdatenbetrieb"));
    frm.cmd1_Click();
    QVERIFY(!frm.akzeptiert());
    QVERIFY(g().ProgramEnds);
    QCOMPARE(g().BetriebKennwort, Kennwort::OhneSperre);
    QCOMPARE(File::ersteZeile(File::inProgramFolder(File::FermoDat)).value_or(QString()),
             ja ? QStringLiteral("Stammdaten allgemein.0000") : QStringLiteral("Hof.0001"));
}

void tst_kennwortfenster::eingabeOhneRandleerzeichen()
{
    Welt w;
    keingabe frm(Kennwort::KennwortHashBilden(QStringLiteral("ab cd")));
    frm.Form_Load();
    // The outer blanks are dropped and the inner one stays: "  ab cd " is checked, and kept in the
    // global, as "ab cd".
    frm.txt1->setText(QStringLiteral("  ab cd "));
    frm.cmd1_Click();
    QVERIFY(frm.akzeptiert());
    QCOMPARE(g().BetriebKennwort, QStringLiteral("ab cd"));
}

void tst_kennwortfenster::eingabeAbbrechen()
{
    Welt w;
    keingabe frm(Kennwort::KennwortHashBilden(QStringLiteral("x")));
    frm.Form_Load();
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Kennworteingabe unterbrochen"));
    frm.cmd2_Click();
    QVERIFY(!frm.akzeptiert());
    QVERIFY(g().ProgramEnds);
}

// With Enter as Tab, Enter leads from the entry to OK, and Enter there presses it.
void tst_kennwortfenster::eingabeMitEnter()
{
    Welt w;
    g().EnterAlsTab = 1;
    keingabe frm(Kennwort::KennwortHashBilden(QStringLiteral("richtig")));
    frm.Form_Load();
    frm.show();
    frm.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    QTRY_COMPARE(QApplication::focusWidget(), frm.txt1);
    QTest::keyClicks(frm.txt1, QStringLiteral("richtig"));
    QTest::keyClick(frm.txt1, Qt::Key_Return);
    // Compared without waiting, so the focus must have moved by the time the key press has been
    // handled.
    QCOMPARE(QApplication::focusWidget(), frm.cmd1);
    QTest::keyClick(frm.cmd1, Qt::Key_Return);
    QVERIFY(frm.akzeptiert());
    QCOMPARE(g().BetriebKennwort, QStringLiteral("richtig"));
}

void tst_kennwortfenster::oeffnenFragtEinmal()
{
    Welt w;
    const QString zeller = anlegen(w.env.dataDir(), QStringLiteral("Zeller.0001"));
    const QString form = Kennwort::KennwortHashBilden(QStringLiteral("gleich"));
    aendern(w.hof, QStringLiteral("UPDATE Betrieb2 SET Emailadresse = ?"), {form});
    // Zeller gets a form from a call of its own, so the test does not rely on two calls giving the
    // same text for one password.
    aendern(zeller, QStringLiteral("UPDATE Betrieb2 SET Emailadresse = ?"),
            {Kennwort::KennwortHashBilden(QStringLiteral("gleich"))});
    QStringList panels;
    // Stands in for the user and notes the plant named by each prompt. The QVERIFY inside leaves
    // just this lambda, though the test still counts as failed.
    upcalls().showModal = [&](QDialog &d) {
        auto *frm = qobject_cast<keingabe *>(&d);
        QVERIFY(frm);
        panels << frm->pana->text();
        frm->txt1->setText(QStringLiteral("gleich"));
        frm->cmd1_Click();
    };
    QVERIFY(BetriebOeffnen());
    // The second plant has the same password, which the first opening left in BetriebKennwort. It
    // must open with that, so panels keeps its single entry for Hof.
    g().Betriebsdatei = QStringLiteral("Zeller.0001");
    QVERIFY(BetriebOeffnen());
    QCOMPARE(panels, QStringList{QStringLiteral(" Betrieb: Hof")});
    QCOMPARE(g().BetriebKennwort, QStringLiteral("gleich"));
}

void tst_kennwortfenster::loeschenHebtSchutzAuf()
{
    Welt w;
    aendern(w.hof, QStringLiteral("UPDATE Betrieb2 SET Emailadresse = ?"),
            {Kennwort::KennwortHashBilden(QStringLiteral("alt"))});
    // Puts the globals in the state of a loaded plant that was opened with its password.
    g().BetriebKennwort = QStringLiteral("alt");
    g().BetriebGeladen = 1;
    Betriebe frm;
    frm.Form_Load();
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Kennwort des Betriebes wurde gelöscht"));
    frm.cmdkenn2_Click();
    QVERIFY(Kennwort::KennwortPruefen(w.gespeichert(), Kennwort::OhneSperre));
    // Another run of the program opens it without a prompt.
    g().BetriebKennwort = Kennwort::OhneSperre;
    // QFAIL returns from the lambda alone, but it marks the test as failed if a prompt appears.
    upcalls().showModal = [](QDialog &) { QFAIL("no prompt expected"); };
    QVERIFY(BetriebOeffnen());
}

void tst_kennwortfenster::anmelden_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kennwort");
    // Number of the account expected to be signed on; 0 means that the sign-on is refused.
    QTest::addColumn<qint64>("kunde");
    QTest::newRow("as stored") << "Meier"
                               << "pw 1" << qint64(7);
    // The name is matched without its outer blanks and without regard to case; the next two rows
    // show that the password is taken exactly as typed.
    QTest::newRow("other case, outer blanks") << "  mEIER "
                                              << "pw 1" << qint64(7);
    QTest::newRow("password with a blank more") << "Meier"
                                                << "pw 1 " << qint64(0);
    QTest::newRow("password in other case") << "Meier"
                                            << "PW 1" << qint64(0);
    QTest::newRow("apostrophe") << "O'Brien"
                                << "it's" << qint64(8);
    // The quotes are part of the name looked up, and none of the accounts bears that name.
    QTest::newRow("apostrophe as an attack") << "x' OR '1'='1"
                                             << "x" << qint64(0);
    QTest::newRow("unknown") << "Huber"
                             << "pw 1" << qint64(0);
    // Accounts 7 and 9 differ in name by case alone, so the search must not stop at account 7 when
    // its password does not fit.
    QTest::newRow("second account of the same name") << "Meier"
                                                     << "zwei" << qint64(9);
}

void tst_kennwortfenster::anmelden()
{
    QFETCH(QString, name);
    QFETCH(QString, kennwort);
    QFETCH(qint64, kunde);
    Welt w;
    kontoAnlegen(w.hof, 7, QStringLiteral("Meier"), QStringLiteral("pw 1"));
    kontoAnlegen(w.hof, 8, QStringLiteral("O'Brien"), QStringLiteral("it's"));
    kontoAnlegen(w.hof, 9, QStringLiteral("meier"), QStringLiteral("zwei"));
    // A number that belongs to no account: a refused sign-on has to reset it to 0, not merely
    // leave it alone.
    g().BenutzerNr = 99;
    Benutzerkonto frm;
    frm.Form_Load();
    // "Meier" and "meier" are listed separately, although either spelling finds both.
    QCOMPARE(frm.txtbenutzername->count(), 3);
    frm.txtbenutzername->setEditText(name);
    frm.txtKennwort1->setText(kennwort);
    if (kunde == 0)
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Benutzername oder das Kennwort"));
    frm.cmdok_Click();
    QCOMPARE(frm.angemeldet(), kunde != 0);
    QCOMPARE(g().BenutzerNr, kunde);
    QCOMPARE(g().BenutzerKennwort, kunde ? kennwort : QString());
}

void tst_kennwortfenster::anmeldenAbbrechen()
{
    Welt w;
    kontoAnlegen(w.hof, 7, QStringLiteral("Meier"), QStringLiteral("pw"));
    int beendet = 0;
    // Counts the request to end the program in place of carrying it out, so the test can go on and
    // check that it came exactly once.
    upcalls().programmBeenden = [&beendet](int) {
        ++beendet;
        return true;
    };
    upcalls().showModal = [](QDialog &d) { d.reject(); };
    QVERIFY(!BenutzerAnmelden());
    QCOMPARE(beendet, 1);
    QVERIFY(g().ProgramEnds);
}

// Without accounts the sign-on succeeds unasked: the user number comes from StdLNrKunden and the
// name becomes "-1". Success is not the same as being signed on here, since Rechte.signedOn()
// stays false.
void tst_kennwortfenster::anmeldenOhneKonten()
{
    Welt w;
    g().StdLNrKunden = 3;
    upcalls().showModal = [](QDialog &) { QFAIL("no sign-on expected"); };
    QVERIFY(BenutzerAnmelden());
    QCOMPARE(g().BenutzerName, QStringLiteral("-1"));
    QCOMPARE(g().BenutzerNr, 3);
    QVERIFY(!g().Rechte.signedOn());
}

// The dialogs are widgets and need the application object this macro creates. The moc file is
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_kennwortfenster)
#include "tst_kennwortfenster.moc"
