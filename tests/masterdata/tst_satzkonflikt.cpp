// The master-data windows beside another workstation: a save writes only over the row as the
// window loaded it. The other workstation is a second connection to the plant file.
#include "artikelfixture.h"
#include "katalogfixture.h"
#include "kundenfixture.h"

#include "masterdata/artikel.h"
#include "masterdata/katalogformular.h"
#include "plant/kennwort.h"
#include "platform/rights.h"
#include "support/anderswo.h"

#include <QTabWidget>

namespace {

using Anderswo::Geaendert;
using Anderswo::Geloescht;
using Anderswo::protokolliert;

// What another workstation does to the row meanwhile.
enum class Fall { Aendert, Loescht };

// Table and column names cannot be bound as SQL parameters, so they are written into the text in
// double quotes; only the key is bound. Because every column is selected, comparing two results
// shows a change in any column, not just the one a test typed into.
QStringList zeilen(const QString &tabelle, const QString &spalte, const QVariant &schluessel)
{
    return Anderswo::zeilen(QStringLiteral("select * from \"%1\" where \"%2\" = ?").arg(tabelle, spalte), {schluessel});
}

// The address window on the first of two addresses; `k1` its key.
kunden *adresseGezeigt(KundenAnlage &a, qint64 &k1)
{
    // The key goes back through the reference because the tests need it for the other
    // workstation's statements and for reading the row directly.
    k1 = a.adresse(QStringLiteral("K1"), QStringLiteral("Erster"), QStringLiteral("Dorf"));
    a.adresse(QStringLiteral("K2"), QStringLiteral("Nachbar"), QStringLiteral("Dorf"));
    kunden *k = a.oeffnen();
    zeileWaehlen(k, QStringLiteral("K1"));
    // The edit is left pending: K1 is still the selected row, so nothing has been saved yet.
    // Callers change the row from the second connection first and then select K2, which sets off
    // the save.
    WindowFixture::tippen(k->txtkundenname, QStringLiteral("Meine Eingabe"), nullptr, WindowFixture::ersetzt());
    return k;
}

// Shared by adresse, katalog and artikel, so each of them runs once per case. The column names
// must match the QFETCH names in those tests. A changed row and a deleted one differ in both the
// message shown and the error number logged.
void fall()
{
    QTest::addColumn<Fall>("was");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("fehler");
    QTest::newRow("changed") << Fall::Aendert << Geaendert << "Fehler 3197";
    QTest::newRow("deleted") << Fall::Loescht << Geloescht << "Fehler 3167";
}

} // namespace

// Lets QTest carry a Fall in its data table. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fall)

class tst_satzkonflikt : public QObject
{
    Q_OBJECT

private slots:
    // The address window saves a changed address when the list leaves it: refused, the address
    // stays shown with what was typed, nothing of it is written.
    void adresse_data() { fall(); }
    void adresse()
    {
        QFETCH(Fall, was);
        QFETCH(QString, meldung);
        QFETCH(QString, fehler);
        KundenAnlage a;
        qint64 k1 = 0;
        kunden *k = adresseGezeigt(a, k1);
        // Every statement in the list has one placeholder, filled with the same key. The address
        // rows go before the customer they name, so none is left pointing to a missing one.
        Anderswo::ausfuehren(was == Fall::Aendert ? QStringList{"update Kunden set Telefon = '0123' where Lnummer = ?"}
                                                  : QStringList{"delete from Adressen where Kunde = ?",
                                                                "delete from Kunden where Lnummer = ?"},
                             {k1});
        // Taken after the other workstation's change and before the window tries to save, so this
        // is the state that must survive. In the deleted case no row is left, and the later
        // comparison then also shows that the save did not insert it again.
        const QStringList kunde = zeilen(QStringLiteral("Kunden"), QStringLiteral("Lnummer"), k1);
        const QStringList adressen = zeilen(QStringLiteral("Adressen"), QStringLiteral("Kunde"), k1);
        // The answer has to be queued before the selection moves, since that move triggers the
        // save and its message. A pending count of 0 afterwards shows that the message really
        // came.
        a.dialogs().expectMessage(Dialogs::Answer::No, meldung);
        zeileWaehlen(k, QStringLiteral("K2"));
        QCOMPARE(a.dialogs().pending(), 0);
        QCOMPARE(zeilen(QStringLiteral("Kunden"), QStringLiteral("Lnummer"), k1), kunde);
        QCOMPARE(zeilen(QStringLiteral("Adressen"), QStringLiteral("Kunde"), k1), adressen);
        QCOMPARE(k->txtkundenname->text(), QStringLiteral("Meine Eingabe"));
        QVERIFY(protokolliert(fehler));
    }

    // Yes shows the address as stored now; a change typed then is saved, and so is the next one.
    void adresseNeuLaden()
    {
        KundenAnlage a;
        qint64 k1 = 0;
        kunden *k = adresseGezeigt(a, k1);
        // Another column than the one typed into: the conflict concerns the whole row, so a
        // foreign remark is enough to refuse a new name.
        Anderswo::ausfuehren({"update Kunden set Anmerkung = 'Anderswo' where Lnummer = ?"}, {k1});
        a.dialogs().expectMessage(Dialogs::Answer::Yes, Geaendert);
        zeileWaehlen(k, QStringLiteral("K2"));
        // Yes drops the typed "Meine Eingabe". The name is the stored "Erster" again, as the other
        // workstation touched only the remark.
        QCOMPARE(k->txtkundenname->text(), QStringLiteral("Erster"));
        QCOMPARE(k->txtkundenanmerkung->toPlainText(), QStringLiteral("Anderswo"));
        // The first round saves over the row as reloaded, the second over the row as the window
        // itself last wrote it. If either step left the old state behind for comparison, the
        // window would report a conflict with its own data.
        for (const QString &name : {QStringLiteral("Zweiter"), QStringLiteral("Dritter")}) {
            zeileWaehlen(k, QStringLiteral("K1"));
            WindowFixture::tippen(k->txtkundenname, name, nullptr, WindowFixture::ersetzt());
            zeileWaehlen(k, QStringLiteral("K2"));
            QCOMPARE(a.wert("select Name from Kunden where Lnummer = ?", {k1}).toString(), name);
        }
        // The one message is the conflict answered above; neither save in the loop raised another.
        QCOMPARE(a.dialogs().texts().size(), 1);
    }

    // A catalogue editor saves a changed row when the list leaves it: refused the same way.
    void katalog_data() { fall(); }
    void katalog()
    {
        QFETCH(Fall, was);
        QFETCH(QString, meldung);
        QFETCH(QString, fehler);
        KatalogAnlage a;
        a.fuellen(QStringLiteral("Kundengruppen"), {"Bauern", "Händler"});
        const qint64 bauern = a.wert("select lnummer from Kundengruppen where nummer = 1").toLongLong();
        auto *ed = a.editor<Katalogformular>(QStringLiteral("Kundengruppen"));
        WindowFixture::tippen(ed->txtbezeichnung, QStringLiteral("Landwirte"), ed->txtanmerkung,
                              WindowFixture::gesetzt());
        Anderswo::ausfuehren({was == Fall::Aendert ? "update Kundengruppen set Anmerkung = 'Anderswo' where lnummer = ?"
                                                   : "delete from Kundengruppen where lnummer = ?"},
                             {bauern});
        const QStringList gespeichert = zeilen(QStringLiteral("Kundengruppen"), QStringLiteral("lnummer"), bauern);
        a.dialogs().expectMessage(Dialogs::Answer::No, meldung);
        ed->grd->setFocus();
        // Row 1 is "Händler"; leaving row 0 starts the save of "Landwirte".
        ed->grd->setCurrentIndex(ed->grd->model()->index(1, 1));
        QCoreApplication::processEvents();
        QCOMPARE(a.dialogs().pending(), 0);
        // The refused save also undoes the move: the grid was sent to row 1, but the data stays on
        // row 0 with the typed text.
        QCOMPARE(ed->dat->currentRow(), 0);
        QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Landwirte"));
        QCOMPARE(zeilen(QStringLiteral("Kundengruppen"), QStringLiteral("lnummer"), bauern), gespeichert);
        QVERIFY(protokolliert(fehler));
        // Only a changed row still exists to be loaded again.
        if (was == Fall::Aendert) {
            // Loaded again, the row takes the next change without a word.
            a.dialogs().expectMessage(Dialogs::Answer::Yes, Geaendert);
            ed->grd->setCurrentIndex(ed->grd->model()->index(1, 1));
            QCoreApplication::processEvents();
            QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Bauern"));
            WindowFixture::tippen(ed->txtbezeichnung, QStringLiteral("Landwirte"), ed->txtanmerkung,
                                  WindowFixture::gesetzt());
            ed->grd->setCurrentIndex(ed->grd->model()->index(1, 1));
            QCoreApplication::processEvents();
            // The window's name and the other workstation's remark must both be there. In SQL,
            // joining with Null gives Null, so a lost remark would fail here too.
            QCOMPARE(a.wert("select bezeichnung || Anmerkung from Kundengruppen where lnummer = ?", {bauern}),
                     QVariant(QStringLiteral("LandwirteAnderswo")));
            QCOMPARE(a.dialogs().pending(), 0);
        }
    }

    // The account page of an employee saves a new password over the account as the window loaded
    // it: an account another workstation removed, changed or created meanwhile is not written, and
    // a removed administrator does not come back.
    void konto_data()
    {
        QTest::addColumn<bool>("gezeigt"); // the window loaded an account
        QTest::addColumn<QString>("anderswo");
        QTest::newRow("removed") << true << "delete from System where Kunde = ?";
        // The account is loaded with admin 1 and full rights. A save that wrote the whole loaded
        // row back would restore both.
        QTest::newRow("rights changed") << true << "update System set admin = 0, Anmerkung = '0' where Kunde = ?";
        QTest::newRow("created") << false
                                 << "insert into System (status, Kunde, Benutzername, admin, Anmerkung) "
                                    "values (0, ?, 'anderswo', 0, '0')";
    }
    void konto()
    {
        QFETCH(bool, gezeigt);
        QFETCH(QString, anderswo);
        KundenAnlage a;
        const QVariantMap mitarbeiter{{"Zuordnungkunde", 0}, {"ZuordnungMitarbeiter", 1}};
        const qint64 meier = a.adresse(QStringLiteral("M"), QStringLiteral("Meier"), QStringLiteral("Ulm"), 1, mitarbeiter);
        a.adresse(QStringLiteral("N"), QStringLiteral("Nachbar"), QStringLiteral("Ulm"), 1, mitarbeiter);
        // Inserted before the window opens, so that it loads the account. In the "created" case
        // there is none yet, and the user name has to be typed below.
        if (gezeigt)
            a.einfuegen(QStringLiteral("System"), {{"status", 0},
                                                   {"Kunde", meier},
                                                   {"Benutzername", QStringLiteral("meier")},
                                                   {"Kennwort", Kennwort::KennwortHashBilden(QStringLiteral("alt"))},
                                                   {"admin", 1},
                                                   {"Anmerkung", Rights::fullRights()}});
        kunden *k = a.oeffnen();
        zeileWaehlen(k, QStringLiteral("M"));
        k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
        if (!gezeigt)
            WindowFixture::tippen(k->txtbenutzername, QStringLiteral("meier"), nullptr, WindowFixture::ersetzt());
        WindowFixture::tippen(k->txtKennwort1, QStringLiteral("neu"), nullptr, WindowFixture::ersetzt());
        WindowFixture::tippen(k->txtKennwort2, QStringLiteral("neu"), nullptr, WindowFixture::ersetzt());
        Anderswo::ausfuehren({anderswo}, {meier});
        // Includes the password column, so a hash of "neu" written despite the refusal would show.
        const QStringList konten = zeilen(QStringLiteral("System"), QStringLiteral("Kunde"), meier);
        // Unlike the cases from fall(), a removed account is reported as changed too, with error
        // 3197 and not 3167.
        a.dialogs().expectMessage(Dialogs::Answer::No, Geaendert);
        zeileWaehlen(k, QStringLiteral("N"));
        QCOMPARE(a.dialogs().pending(), 0);
        QCOMPARE(zeilen(QStringLiteral("System"), QStringLiteral("Kunde"), meier), konten);
        QCOMPARE(k->txtKennwort1->text(), QStringLiteral("neu"));
        QVERIFY(protokolliert(QStringLiteral("Fehler 3197")));
    }

    // The article window's save: refused, the article shown with what was typed.
    void artikel_data() { fall(); }
    void artikel()
    {
        QFETCH(Fall, was);
        QFETCH(QString, meldung);
        QFETCH(QString, fehler);
        ArtikelAnlage a;
        const qint64 apfel = a.artikelAnlegen(QStringLiteral("A1"), QStringLiteral("Apfel"));
        ::artikel *w = a.oeffnen();
        // Returns from the test on a null window, before w is used.
        QVERIFY(w);
        WindowFixture::tippen(w->txtbezeichnung, QStringLiteral("Meine Eingabe"), nullptr, WindowFixture::ersetzt());
        Anderswo::ausfuehren(was == Fall::Aendert ? QStringList{"update Artikel set barcode = '999' where lnummer = ?"}
                                                  : QStringList{"delete from Preise where artikel = ?",
                                                                "delete from Artikel where lnummer = ?"},
                             {apfel});
        const QStringList gespeichert = zeilen(QStringLiteral("Artikel"), QStringLiteral("lnummer"), apfel);
        a.dialogs().expectMessage(Dialogs::Answer::No, meldung);
        // Called directly, without leaving a row in a list; the refusal is therefore also read
        // from SpeicherFehler.
        w->speichernartikel();
        QCOMPARE(w->SpeicherFehler, 1);
        QCOMPARE(a.dialogs().pending(), 0);
        QCOMPARE(w->txtbezeichnung->text(), QStringLiteral("Meine Eingabe"));
        QCOMPARE(zeilen(QStringLiteral("Artikel"), QStringLiteral("lnummer"), apfel), gespeichert);
        QVERIFY(protokolliert(fehler));
    }
};

QTEST_MAIN(tst_satzkonflikt)
#include "tst_satzkonflikt.moc"
