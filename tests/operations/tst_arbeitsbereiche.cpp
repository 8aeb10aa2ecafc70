// The working-area catalogue on the biogas template plant: an empty name is refused without a
// word, and an area a working time uses stays.
#include "masterdata/eingabe.h"
#include "masterdata/vorlagenanlage.h"

#include "common/datacontrol.h"
#include "operations/stammarbeitsbereiche.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Seeds the plant with one area row before a test opens the list, so each test starts from the
// same "Stall" with the remark "Ostseite".
class BereichAnlage : public Anlage
{
public:
    BereichAnlage() : Anlage(true)
    {
        exec("insert into Arbeitsbereiche (Status, Aktiv, Nummer, Bezeichnung, Anmerkung) "
             "values (0, 1, 4, 'Stall', 'Ostseite')");
        // The key is read back by number and kept, because the tests rename the row and must still
        // find it afterwards.
        stall = wert("select lnummer from Arbeitsbereiche where Nummer = 4").toLongLong();
        stammArbeitsbereiche::registrieren();
    }
    // Opens the catalogue and steps through its rows by index until moveTo fails. On success the
    // editor is left standing on the "Stall" row, so callers can edit or delete at once. Without
    // an editor or such a row it returns nullptr, which each caller checks first.
    stammArbeitsbereiche *stallZeigen()
    {
        auto *ed = editor<stammArbeitsbereiche>(QStringLiteral("Arbeitsbereiche"));
        if (!ed)
            return nullptr;
        for (int i = 0; ed->dat->moveTo(i); ++i)
            if (ed->txtbezeichnung->text() == QStringLiteral("Stall"))
                return ed;
        return nullptr;
    }
    qint64 stall = 0;
};

} // namespace

class TestArbeitsbereiche : public QObject
{
    Q_OBJECT
private slots:
    // A change is stored when the list leaves the row; an emptied remark is stored as none.
    void emptiedRemarkIsCleared()
    {
        BereichAnlage a;
        stammArbeitsbereiche *ed = a.stallZeigen();
        QVERIFY(ed);
        QCOMPARE(ed->txtanmerkung->toPlainText(), QStringLiteral("Ostseite"));
        WindowFixture::betreten(ed->txtanmerkung, WindowFixture::Eingabe::Maus);
        ed->txtanmerkung->clear();
        WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
        // end(false) puts the cursor behind the text without selecting it, so the typed " neu"
        // extends "Stall" to "Stall neu".
        ed->txtbezeichnung->end(false);
        schreiben(ed->txtbezeichnung, QStringLiteral(" neu"));
        ed->Speichern();
        QCOMPARE(a.dialoge().pending(), 0);
        // ifnull makes NULL visible as "(null)". A remark stored as an empty string would give
        // "Stall neu/" and fail.
        QCOMPARE(a.wert("select Bezeichnung || '/' || ifnull(Anmerkung, '(null)') from Arbeitsbereiche where "
                        "Lnummer = ?",
                        {a.stall})
                     .toString(),
                 QStringLiteral("Stall neu/(null)"));
    }

    void emptyNameRefusedSilently()
    {
        BereichAnlage a;
        stammArbeitsbereiche *ed = a.stallZeigen();
        QVERIFY(ed);
        WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
        ed->txtbezeichnung->selectAll();
        ed->txtbezeichnung->del();
        // No message is expected: an unexpected one fails the test.
        ed->kontrollieren();
        QCOMPARE(ed->Fehler, 1);
        QCOMPARE(a.dialoge().pending(), 0);
    }

    void areaInUseIsNotDeleted()
    {
        BereichAnlage a;
        a.exec("insert into Kunden (\"Kürzel\", Namenszeile, aktiv, status, ZuordnungMitarbeiter) "
               "values ('HU', 'Huber', 1, 0, 1)");
        // The working time refers to the area by its key, and this reference is what must block
        // the deletion.
        a.exec("insert into Arbeitszeit (Status, Mitarbeiter, \"MitarbeiterKürzel\", Arbeitsbereich, Arbeitszeit, "
               "manuell) select 0, lnummer, 'HU', ?, '1,00', 1 from Kunden where \"Kürzel\" = 'HU'",
               {a.stall});
        stammArbeitsbereiche *ed = a.stallZeigen();
        QVERIFY(ed);
        ScriptedDialogs &d = a.dialoge();
        // Both answers are queued before the click because the dialogs come up while it runs:
        // first the question, then the refusal.
        d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich gelöscht"));
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gelöscht"));
        ed->cmdloeschen->click();
        QCOMPARE(d.pending(), 0);
        QCOMPARE(a.wert("select count(*) from Arbeitsbereiche where Lnummer = ?", {a.stall}).toInt(), 1);
    }
};

QTEST_MAIN(TestArbeitsbereiche)
#include "tst_arbeitsbereiche.moc"
