/*
 * Drives the address window `kunden` through simulated input against a fresh fixture per test and
 * checks the rows it leaves in `System` and `Kunden`. A test first inserts the accounts it needs
 * and picks the signed-on user, then opens the window, because the account page decides what it
 * offers when an address is loaded. Edits are mostly saved by moving to another row of the list,
 * so a message expected from a save is queued before that move. The rights are 61 digits, one per
 * code, and the box of a code has the index code + 61 * column, with read 0, write 1 and evaluate
 * 2.
 */
#include "kundenfixture.h"

#include "common/texte.h"
#include "masterdata/kunden.h"
#include "plant/kennwort.h"
#include "platform/rights.h"
#include "ui/filtergrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

// The user account of an employee address on the page "Benutzerverwaltung": who is offered it,
// how the rights boxes make the rights string, and what a save writes to `System`.
class TestKundenKonten : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs `init` and `cleanup` around each data row, not only around each test function,
    // so no row sees the accounts or the window of the one before.
    void init();
    void cleanup();

    // Qt Test finds a table by the suffix `_data`: `seite_data` fills the rows, then `seite` runs
    // once per row. Renaming one of the two without the other breaks the link.
    void seite_data();
    void seite();
    void boxen_data();
    void boxen();
    void anzeigen_data();
    void anzeigen();
    void speichern();
    void eigenesKonto();
    void regeln_data();
    void regeln();
    void ohneNameUndKennwort();
    void fremdesKontoKopiert();
    void scheitertMitAdresse();
    void doppelterName();
    void kaputteRechte();
    void enterChain_data();
    void enterChain();

private:
    // Opens the window and selects the row with this `kuerzel`. Accounts and `BenutzerNr` have to
    // be set before the call, since the selection already loads the address.
    kunden *oeffnenAuf(const QString &kuerzel);
    // Inserts an account directly, past the window. Without `rechte` it gets the full rights,
    // without `kennwort` the column stays null.
    qint64 konto(qint64 kunde, const QString &name, int admin, const QString &rechte = Rights::fullRights(),
                 const QString &kennwort = {});

    std::unique_ptr<KundenAnlage> a;
    // The `Lnummer` of the four addresses, which is what `System.Kunde` and `BenutzerNr` hold. The
    // list is searched by `kuerzel` instead, "1" to "4" in this order.
    qint64 chef = 0, meier = 0, huber = 0, kunde = 0;
};

void TestKundenKonten::init()
{
    // Starts with no row in `System`. Tests that add none therefore run in the state "no
    // accounts", in which the page is open for every employee.
    a = std::make_unique<KundenAnlage>();
    chef = a->adresse("1", "Chef", "Ulm", 1, {{"Zuordnungkunde", 0}, {"ZuordnungMitarbeiter", 1}});
    meier = a->adresse("2", "Meier", "Ulm", 1, {{"Zuordnungkunde", 0}, {"ZuordnungMitarbeiter", 1}});
    huber = a->adresse("3", "Huber", "Ulm", 1, {{"Zuordnungkunde", 0}, {"ZuordnungMitarbeiter", 1}});
    // The only address without the employee flags of the three above; the account page has to stay
    // closed for it.
    kunde = a->adresse("4", "Kunde", "Ulm");
}

void TestKundenKonten::cleanup()
{
    // An expected message that never appeared is still pending here and fails the test. This is
    // how a missing notice is noticed even where the test itself looks only at the database.
    QCOMPARE(a->env.dialogs().pending(), 0);
    a.reset();
}

kunden *TestKundenKonten::oeffnenAuf(const QString &kuerzel)
{
    kunden *k = a->oeffnen();
    zeileWaehlen(k, kuerzel);
    return k;
}

// The parameter `kunde` hides the member of the same name, so the account goes to the address
// passed in and not to the fourth fixture address.
qint64 TestKundenKonten::konto(qint64 kunde, const QString &name, int admin, const QString &rechte,
                               const QString &kennwort)
{
    // An empty password is written as null and not as the hash of an empty text, which is the same
    // state the window leaves when a name is saved without a password.
    a->einfuegen("System", {{"status", 0},
                            {"Kunde", kunde},
                            {"Benutzername", name},
                            {"Kennwort", kennwort.isEmpty() ? QVariant() : Kennwort::KennwortHashBilden(kennwort)},
                            {"Admin", admin},
                            {"Anmerkung", rechte}});
    // Takes the highest number as that of the row just inserted, which holds as long as `Lnummer`
    // rises with each insert.
    return a->wert("select max(Lnummer) from System").toLongLong();
}

void TestKundenKonten::seite_data()
{
    QTest::addColumn<int>("angemeldet"); // 0 no accounts, 1 administrator, 2 ordinary user Meier
    QTest::addColumn<QString>("gezeigt");
    QTest::addColumn<bool>("angeboten");
    QTest::addColumn<bool>("allesFrei"); // name, delete, administrator and rights enabled

    // With no account at all, any employee's page is fully open, so that a first account can be
    // made. An address that is no employee is refused even then.
    QTest::newRow("no accounts, employee") << 0 << "2" << true << true;
    QTest::newRow("no accounts, no employee") << 0 << "4" << false << false;
    QTest::newRow("administrator, other employee") << 1 << "3" << true << true;
    QTest::newRow("administrator, own address") << 1 << "1" << true << true;
    // The one row where the page is offered but not free: the user may change the password and key
    // code, not the name, rights or administrator flag.
    QTest::newRow("user, own address") << 2 << "2" << true << false;
    QTest::newRow("user, other employee") << 2 << "3" << false << false;
    QTest::newRow("user, the administrator") << 2 << "1" << false << false;
}

void TestKundenKonten::seite()
{
    QFETCH(int, angemeldet);
    QFETCH(QString, gezeigt);
    QFETCH(bool, angeboten);
    QFETCH(bool, allesFrei);
    if (angemeldet > 0) {
        konto(chef, "chef", 1);
        konto(meier, "meier", 0, QString(61, u'2'));
        // The signed-on user is given as the `Lnummer` of an address, not as the number of the
        // account row. It is set before the window opens because the first load already depends on
        // it.
        g().BenutzerNr = angemeldet == 1 ? chef : meier;
    }
    kunden *k = oeffnenAuf(gezeigt);
    QCOMPARE(k->tabKunden->isTabEnabled(kunden::SeiteBenutzer), angeboten);
    if (!angeboten)
        return;
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    // These three stay enabled in every case where the page is offered, also for an ordinary user
    // on his own address.
    QVERIFY(k->txtKennwort1->isEnabled() && k->txtKennwort2->isEnabled() && k->txtschluesselcode->isEnabled());
    // One box and one panel stand for the whole rights area. `isEnabledTo(k)` also takes the
    // parents up to the window into account, so a control inside a disabled container counts as
    // disabled although its own flag is still set.
    for (QWidget *w : std::initializer_list<QWidget *>{k->txtbenutzername, k->cmdBenutzerLoeschen, k->chkAdministrator,
                                                       k->chkRecht[0], k->panLesen[0]})
        QVERIFY2(w->isEnabledTo(k) == allesFrei, qPrintable(w->objectName()));
    // Another address of the list decides anew: the user's own page is not carried to it.
    if (angemeldet == 2) {
        // The account page is in front at this moment. Moving to Huber must close it and bring the
        // address page forward, otherwise a disabled page would stay in view.
        zeileWaehlen(k, "3");
        QVERIFY(!k->tabKunden->isTabEnabled(kunden::SeiteBenutzer));
        QCOMPARE(k->tabKunden->currentIndex(), int(kunden::SeiteAdressen));
    }
}

void TestKundenKonten::boxen_data()
{
    QTest::addColumn<QStringList>("klicks"); // panels by name, boxes as "chkRecht_<index>"
    QTest::addColumn<QString>("rechte");

    // One digit for each of the 61 codes; "0" means no box is ticked.
    const QString leer(61, u'0');
    // Builds the expected string from inclusive ranges of codes, the rest staying "0". For
    // example, `{{0, 4}}` with "2" gives five twos followed by 56 zeros.
    auto mit = [&](std::initializer_list<std::pair<int, int>> bereiche, QChar d) {
        QString r = leer;
        for (const auto &[von, bis] : bereiche)
            for (int c = von; c <= bis; ++c)
                r[c] = d;
        return r;
    };
    QTest::newRow("administrator") << QStringList{"chkAdministrator"} << Rights::fullRights();
    QTest::newRow("administrator off again") << QStringList{"chkAdministrator", "chkAdministrator"} << leer;
    // Ticking the write column also ticks read, yet the digit is "2": write decides, whether or
    // not read is ticked beside it. Only with evaluate ticked as well does the digit become "5".
    QTest::newRow("write column ticks read") << QStringList{"panSchreiben1"} << mit({{0, 4}}, u'2');
    QTest::newRow("write column twice") << QStringList{"panSchreiben1", "panSchreiben1"} << leer;
    QTest::newRow("read column") << QStringList{"panLesen3"} << mit({{8, 22}}, u'1');
    QTest::newRow("read and evaluate") << QStringList{"panLesen2", "panAuswertung2"} << mit({{5, 7}}, u'4');
    QTest::newRow("evaluation page, evaluate column") << QStringList{"panAuswertung6"} << mit({{23, 29}}, u'3');
    // The read column covers codes 23 and 24 only, while the evaluate column of the same group
    // runs to 29. Codes 25 to 29 therefore stay "0" here, but become "5" through the group panel
    // in the next row.
    QTest::newRow("evaluation page, read column stops at 24") << QStringList{"panLesen6"} << mit({{23, 24}}, u'1');
    QTest::newRow("evaluation page, group panel ticks the hidden boxes")
        << QStringList{"panBezeichnung6"} << mit({{23, 29}}, u'5');
    QTest::newRow("master data group") << QStringList{"panBezeichnung5"} << mit({{46, 60}}, u'5');
    // Index 92 is 61 + 31, the write box of code 31. Its read box has the index 31, which the last
    // row clicks to take read away again.
    QTest::newRow("write box ticks its read box") << QStringList{"chkRecht_92"} << mit({{31, 31}}, u'2');
    QTest::newRow("clearing write clears read") << QStringList{"chkRecht_92", "chkRecht_92"} << leer;
    QTest::newRow("clearing read keeps write") << QStringList{"chkRecht_92", "chkRecht_31"} << mit({{31, 31}}, u'2');
}

void TestKundenKonten::boxen()
{
    QFETCH(QStringList, klicks);
    QFETCH(QString, rechte);
    // No account exists yet, so all the boxes are free to click and the save has to create the
    // row.
    kunden *k = oeffnenAuf("2");
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    for (const QString &name : klicks) {
        QWidget *w = nullptr;
        if (name.startsWith("chkRecht_"))
            w = k->chkRecht[name.mid(9).toInt()];
        else
            w = k->findChild<QWidget *>(name);
        // A misspelt panel name in the table fails here with its name instead of as a crash in the
        // click.
        QVERIFY2(w, qPrintable(name));
        // Brings the rights page that holds the control to the front, since a click needs a
        // visible target. A control outside these pages, such as `chkAdministrator`, matches none
        // and leaves the page as it is.
        for (int p = 0; p < k->tabBenutzerrechte->count(); ++p)
            if (k->tabBenutzerrechte->widget(p)->isAncestorOf(w))
                k->tabBenutzerrechte->setCurrentIndex(p);
        klicken(w);
    }
    // The clicks alone must mark the account as changed, also in the rows whose second click
    // restores the starting state.
    QCOMPARE(k->SpeicherStatusBenutzer, 1);
    // Saved with the next move, and loaded again as it was shown.
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Benutzerverwaltung", {}, "ändern"));
    // An employee with neither name nor password gets no account, so without a name there would be
    // no row whose rights could be read.
    k->txtbenutzername->setText("meier");
    zeileWaehlen(k, "3");
    QCOMPARE(a->wert("select Anmerkung from System where Kunde = ?", {meier}).toString(), rechte);
    // Loaded again, the boxes show each digit's pattern, which composes to the same string.
    zeileWaehlen(k, "2");
    // Composed by hand because nothing is saved here. The strings agree although the boxes may
    // not: read and write are saved as "2", "2" is loaded as write alone, and write alone composes
    // to "2" again.
    k->RechteZusammenstellen();
    QCOMPARE(k->BenutzerRechte, rechte);
}

void TestKundenKonten::anzeigen_data()
{
    QTest::addColumn<QChar>("ziffer");
    QTest::addColumn<QString>("muster"); // read, write, evaluate
    // The patterns that loading produces. Read with write has no digit of its own, so "2" shows
    // only the write box.
    QTest::newRow("0") << QChar(u'0') << "000";
    QTest::newRow("1") << QChar(u'1') << "100";
    QTest::newRow("2") << QChar(u'2') << "010";
    QTest::newRow("3") << QChar(u'3') << "001";
    QTest::newRow("4") << QChar(u'4') << "101";
    QTest::newRow("5") << QChar(u'5') << "111";
}

void TestKundenKonten::anzeigen()
{
    QFETCH(QChar, ziffer);
    QFETCH(QString, muster);
    // The address shown before has every box of code 40 ticked: the digit shows its pattern exactly.
    konto(huber, "huber", 0, QString(61, u'5'));
    QString r(61, u'5');
    r[40] = ziffer;
    konto(meier, "meier", 0, r);
    // Huber comes first on purpose: a load that only sets boxes and never clears them would pass
    // on a new window, but fails after his fully ticked one.
    kunden *k = oeffnenAuf("3");
    zeileWaehlen(k, "2");
    QString gezeigt;
    // Reads the three boxes of code 40, with the indexes 40, 101 and 162, into a text such as
    // "101" for the digit "4".
    for (int s = 0; s < 3; ++s)
        gezeigt += k->chkRecht[40 + 61 * s]->isChecked() ? u'1' : u'0';
    QCOMPARE(gezeigt, muster);
    k->RechteZusammenstellen();
    QCOMPARE(k->BenutzerRechte, r);
}

void TestKundenKonten::speichern()
{
    kunden *k = oeffnenAuf("2");
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    // The blanks around the name have to be gone in the table, as the comparison with "meier"
    // below shows.
    WindowFixture::tippen(k->txtbenutzername, "  meier ", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtKennwort1, "Geheim7", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtKennwort2, "Geheim7", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtschluesselcode, "KEY-42", nullptr, WindowFixture::ersetzt());
    klicken(k->chkAdministrator);
    // Queued before the row change because the save, and with it the message, happens inside that
    // call.
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Benutzerverwaltung", {}, "ändern"));
    zeileWaehlen(k, "3");
    QCOMPARE(a->env.dialogs().shown().last().title, MessageTitle(5));
    // One query fetches the whole account; the window count in the last column also tells how many
    // rows the address has, so a save that inserted twice would be noticed.
    QSqlQuery q(a->db());
    QVERIFY(q.exec(QStringLiteral("select Benutzername, Kennwort, Admin, Anmerkung, status, VorgängeIntern, "
                                  "VorgängeVerkauf, VorgängeZukauf, Stammdaten, AuswertungIntern, AuswertungVerkauf, "
                                  "AuswertungZukauf, count(*) over () from System where Kunde = %1")
                       .arg(meier)));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("meier"));
    const QString hash = q.value(1).toString();
    // The hash is checked through the function that verifies a password, not against a fixed text.
    // The second check shows that upper and lower case count.
    QVERIFY(Kennwort::BenutzerKennwortPruefen(hash, "Geheim7"));
    QVERIFY(!Kennwort::BenutzerKennwortPruefen(hash, "geheim7"));
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toString(), Rights::fullRights());
    QList<int> gruppen;
    for (int i = 4; i <= 11; ++i)
        gruppen << q.value(i).toInt();
    // `status` comes first with 0, then 0 to 3 for the three `Vorgänge` columns and `Stammdaten`,
    // then 0 to 2 for the three `Auswertung` columns.
    QCOMPARE(gruppen, (QList<int>{0, 0, 1, 2, 3, 0, 1, 2}));
    QCOMPARE(q.value(12).toInt(), 1);
    // The key code is typed on the account page but belongs to the address, so it is stored in
    // `Kunden` and not in `System`.
    QCOMPARE(a->wert("select \"Schlüsselcode\" from Kunden where Lnummer = ?", {meier}).toString(),
             QStringLiteral("KEY-42"));
    // The password is never shown, neither in a message nor in the fields after loading.
    for (const auto &m : a->env.dialogs().shown())
        QVERIFY(!m.text.contains("Geheim7"));
    zeileWaehlen(k, "2");
    QVERIFY(k->txtKennwort1->text().isEmpty() && k->txtKennwort2->text().isEmpty());
    QCOMPARE(k->txtbenutzername->text(), QStringLiteral("meier"));
    QVERIFY(k->chkAdministrator->isChecked());
    // Saved again without a new password: the stored one stays.
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    // Only the name changes and both password fields are empty after the load. Empty therefore has
    // to mean "keep", or each later save would wipe the password.
    WindowFixture::tippen(k->txtbenutzername, "meier2", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Benutzerverwaltung", {}, "ändern"));
    zeileWaehlen(k, "3");
    QCOMPARE(a->wert("select Kennwort from System where Kunde = ?", {meier}).toString(), hash);
    QCOMPARE(a->wert("select Benutzername from System where Kunde = ?", {meier}).toString(), QStringLiteral("meier2"));
    // "Benutzerdaten löschen" removes the account at once, the address stays.
    zeileWaehlen(k, "2");
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    // Needs no row change to take effect: the very next query no longer finds the account, and the
    // fields are emptied along with it.
    klicken(k->cmdBenutzerLoeschen);
    QCOMPARE(a->wert("select count(*) from System where Kunde = ?", {meier}).toInt(), 0);
    QVERIFY(k->txtbenutzername->text().isEmpty() && !k->chkAdministrator->isChecked());
    QCOMPARE(a->wert("select count(*) from Kunden where Lnummer = ?", {meier}).toInt(), 1);
}

void TestKundenKonten::eigenesKonto()
{
    // An ordinary user changes his password; administrator flag and rights stay as they were, even
    // when the boxes were changed behind the disabled page.
    const QString rechte(61, u'1');
    konto(chef, "chef", 1);
    konto(meier, "meier", 0, rechte, "alt");
    g().BenutzerNr = meier;
    kunden *k = oeffnenAuf("2");
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    // `setChecked` works on a disabled box too, where a click would do nothing. The save must
    // therefore not take the flag from the box when an ordinary user is signed on.
    k->chkAdministrator->setChecked(true);
    WindowFixture::tippen(k->txtKennwort1, "neu", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtKennwort2, "neu", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Benutzerverwaltung", {}, "ändern"));
    zeileWaehlen(k, "3");
    QCOMPARE(a->wert("select Admin from System where Kunde = ?", {meier}).toInt(), 0);
    QCOMPARE(a->wert("select Anmerkung from System where Kunde = ?", {meier}).toString(), rechte);
    QVERIFY(Kennwort::BenutzerKennwortPruefen(
        a->wert("select Kennwort from System where Kunde = ?", {meier}).toString(), "neu"));
}

void TestKundenKonten::regeln_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kennwort1");
    QTest::addColumn<QString>("kennwort2");
    // Names the entry in the text table and not the widget, hence the capital B in
    // "txtBenutzername" where the field is called `txtbenutzername`.
    QTest::addColumn<QString>("element"); // the refusal's element, empty when accepted
    QTest::addColumn<bool>("mitarbeiter");

    QTest::newRow("password without name") << ""
                                           << "abc"
                                           << "abc"
                                           << "txtBenutzername" << true;
    QTest::newRow("repeat differs") << "meier"
                                    << "abc"
                                    << "abd"
                                    << "txtKennwort" << true;
    QTest::newRow("repeat differs in case only") << "meier"
                                                 << "abc"
                                                 << "ABC"
                                                 << "txtKennwort" << true;
    QTest::newRow("repeat without password") << "meier"
                                             << ""
                                             << "abc"
                                             << "txtKennwort" << true;
    // A name alone is enough: the account is saved with a null password.
    QTest::newRow("name without password") << "meier"
                                           << ""
                                           << ""
                                           << "" << true;
    // The same passwords on an employee would be refused, since the empty repeat differs from
    // "abc". Here neither a message nor an account may result.
    QTest::newRow("not an employee: no rule") << ""
                                              << "abc"
                                              << ""
                                              << "" << false;
}

void TestKundenKonten::regeln()
{
    QFETCH(QString, name);
    QFETCH(QString, kennwort1);
    QFETCH(QString, kennwort2);
    QFETCH(QString, element);
    QFETCH(bool, mitarbeiter);
    kunden *k = oeffnenAuf("2");
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    WindowFixture::tippen(k->txtbenutzername, name, nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtKennwort1, kennwort1, nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtKennwort2, kennwort2, nullptr, WindowFixture::ersetzt());
    if (!mitarbeiter) {
        // The employee box is on the address page, so that page has to be in front before it can
        // be clicked. Taking the flag away closes the account page while the typed values are
        // still in its fields.
        k->tabKunden->setCurrentIndex(kunden::SeiteAdressen);
        WindowFixture::betreten(k->chkMitarbeiter, WindowFixture::Eingabe::Maus);
        klicken(k->chkMitarbeiter);
        QVERIFY(!k->tabKunden->isTabEnabled(kunden::SeiteBenutzer));
    }
    if (!element.isEmpty())
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", element, {}, "fehler1"));
    else if (mitarbeiter)
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Benutzerverwaltung", {}, "ändern"));
    zeileWaehlen(k, "3");
    if (!element.isEmpty()) {
        // The expectation names only the first text. The complete message is compared here: both
        // texts with an empty line between them.
        QCOMPARE(a->env.dialogs().shown().last().text,
                 textlesen("kunden", element, {}, "fehler1") + "\n\n" + textlesen("kunden", element, {}, "fehler2"));
        QCOMPARE(a->env.dialogs().shown().last().title, MessageTitle(2));
        // Nothing saved, and the address stays shown.
        QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("2"));
        // Counts the whole table, which is possible because no account was inserted before.
        QCOMPARE(a->wert("select count(*) from System").toInt(), 0);
        // Mended, the next move saves.
        k->txtKennwort1->clear();
        k->txtKennwort2->clear();
        k->txtbenutzername->setText("meier");
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Benutzerverwaltung", {}, "ändern"));
        // The fields still hold the refused input until they are mended, so this move also shows
        // that a refusal does not block later saves.
        zeileWaehlen(k, "3");
        return;
    }
    QCOMPARE(a->wert("select count(*) from System").toInt(), mitarbeiter ? 1 : 0);
    if (mitarbeiter)
        QVERIFY(a->wert("select Kennwort from System where Kunde = ?", {meier}).isNull());
}

void TestKundenKonten::ohneNameUndKennwort()
{
    // An employee whose name and password are emptied loses his account with the save.
    konto(meier, "meier", 0, QString(61, u'2'));
    kunden *k = oeffnenAuf("2");
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    // The account was made without a password, so clearing the name leaves both empty, and the
    // move deletes the row without a message being expected.
    WindowFixture::tippen(k->txtbenutzername, "", nullptr, WindowFixture::ersetzt());
    zeileWaehlen(k, "3");
    QCOMPARE(a->wert("select count(*) from System where Kunde = ?", {meier}).toInt(), 0);
    // A new employee entered without either removes no account, neither its own nor the shown one.
    konto(huber, "huber", 0, QString(61, u'2'));
    k->cmdneu->click();
    WindowFixture::tippen(k->txtkundenname, "Neu", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenplz, "1", nullptr, WindowFixture::ersetzt());
    WindowFixture::betreten(k->chkMitarbeiter, WindowFixture::Eingabe::Maus);
    klicken(k->chkMitarbeiter);
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    // Enters the account page's name field without typing, so the page has been visited but holds
    // neither name nor password when the new address is saved.
    WindowFixture::betreten(k->txtbenutzername, WindowFixture::Eingabe::Maus);
    klicken(k->cmdok);
    // A successful save of a new address leaves the window in the change mode; a refused one would
    // keep the mode it was in, as the copy test shows.
    QVERIFY(k->Modus == WindowMode::Change);
    QCOMPARE(a->wert("select count(*) from System where Kunde = ?", {huber}).toInt(), 1);
    QCOMPARE(a->wert("select count(*) from Kunden where Name = 'Neu'").toInt(), 1);
}

void TestKundenKonten::fremdesKontoKopiert()
{
    // An ordinary user copies his own address: the copy's account would be another user's.
    konto(chef, "chef", 1);
    konto(meier, "meier", 0, QString(61, u'1'));
    g().BenutzerNr = meier;
    kunden *k = oeffnenAuf("2");
    // Counted before the copy starts, so the comparison below proves that the refused account also
    // kept the copied address from being inserted.
    const int adressen = a->wert("select count(*) from Kunden").toInt();
    k->cmdkopieren->click();
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    WindowFixture::tippen(k->txtKennwort1, "x", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtKennwort2, "x", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Benutzerverwaltung", {}, "fremd"));
    klicken(k->cmdok);
    QCOMPARE(a->wert("select count(*) from Kunden").toInt(), adressen);
    QCOMPARE(a->wert("select count(*) from System").toInt(), 2);
    // The window stays in the copy mode, so the input is not lost and nothing was half saved.
    QVERIFY(k->Modus == WindowMode::Copy);
}

void TestKundenKonten::scheitertMitAdresse()
{
    // The address save is refused (its number is taken): the account typed with it is not written.
    kunden *k = oeffnenAuf("2");
    // Number "3" is Huber's, which makes the address save fail while the account data typed
    // afterwards is valid in itself.
    WindowFixture::tippen(k->txtkundenkuerzel, "3", nullptr, WindowFixture::ersetzt());
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    WindowFixture::tippen(k->txtbenutzername, "meier", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtKennwort1, "abc", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtKennwort2, "abc", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Allgemein", "speichern", "vorhanden1"));
    zeileWaehlen(k, "4");
    QCOMPARE(a->wert("select count(*) from System").toInt(), 0);
    QCOMPARE(a->wert("select \"kürzel\" from Kunden where Lnummer = ?", {meier}).toString(), QStringLiteral("2"));
    // A free number: address and account are written together.
    WindowFixture::tippen(k->txtkundenkuerzel, "22", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Benutzerverwaltung", {}, "ändern"));
    zeileWaehlen(k, "4");
    // Name and passwords are not typed again: they survived the refusal in the fields and are
    // saved together with the new number.
    QCOMPARE(a->wert("select count(*) from System where Kunde = ?", {meier}).toInt(), 1);
}

void TestKundenKonten::doppelterName()
{
    // Differs from the name typed below only in its capital letter, so the test also covers that
    // names are compared without regard to case.
    konto(huber, "Meier", 0, QString(61, u'1'));
    kunden *k = oeffnenAuf("2");
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    WindowFixture::tippen(k->txtbenutzername, "meier", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Benutzerverwaltung", {}, "ändern"));
    // The double name is a notice and no refusal: the save is reported as well, and both messages
    // have to appear.
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Benutzerverwaltung", {}, "doppelt"));
    zeileWaehlen(k, "3");
    // Both are stored: sign-on tries the password on each.
    QCOMPARE(a->wert("select count(*) from System where Benutzername = 'meier' collate DE").toInt(), 2);
}

void TestKundenKonten::kaputteRechte()
{
    // A rights string with a character that is no digit: the codes before it are shown, the load
    // reports the failure, and the address is not written back from the half-loaded page.
    konto(meier, "meier", 0, "45x" + QString(58, u'5'));
    // Queued before the window is opened, since the load that fails already runs inside
    // `oeffnenAuf`.
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Allgemein", "laden", "fehler"));
    kunden *k = oeffnenAuf("2");
    // The first digit "4" gives read and evaluate without write, boxes 0, 61 and 122. The second,
    // "5", gives all three boxes of code 1. The third is the "x" at which the load stops.
    QVERIFY(k->chkRecht[0]->isChecked() && !k->chkRecht[61]->isChecked() && k->chkRecht[122]->isChecked());
    QVERIFY(k->chkRecht[1]->isChecked() && k->chkRecht[62]->isChecked() && k->chkRecht[123]->isChecked());
    WindowFixture::tippen(k->txtkundenort, "Augsburg", nullptr, WindowFixture::ersetzt());
    zeileWaehlen(k, "3");
    // The typed town must not arrive: writing back after a failed load could replace stored data
    // with fields that were never filled.
    QCOMPARE(a->wert("select Ort from Kunden where Lnummer = ?", {meier}).toString(), QStringLiteral("Ulm"));
}

void TestKundenKonten::enterChain_data()
{
    // Other entries are object names for `findChild`, which can differ from the member's spelling:
    // the member `txtschluesselcode` has the object name "txtschlüsselcode".
    QTest::addColumn<QString>("von"); // a box as "chkRecht_<index>"
    QTest::addColumn<int>("seite");   // the page of tabBenutzerrechte shown
    QTest::addColumn<QString>("nach");
    QTest::newRow("name to password") << "txtbenutzername" << 0 << "txtKennwort1";
    QTest::newRow("repeat to key code") << "txtKennwort2" << 0 << "txtschlüsselcode";
    // Starts with page 2 in front although the first box is not on it, so the step has to change
    // the page as well as the focus.
    QTest::newRow("key code to the first box") << "txtschlüsselcode" << 2 << "chkRecht_0";
    // Index 64 is 61 + 3, so Enter goes from read to write within code 3. From there the next row
    // leaves for the Ok button instead of going to evaluate.
    QTest::newRow("read to write") << "chkRecht_3" << 0 << "chkRecht_64";
    QTest::newRow("write on Vorgänge to Ok") << "chkRecht_64" << 0 << "cmdok";
    // Index 167 is 122 + 45, the evaluate box of code 45; the chain goes on with the read box of
    // code 46. With 182, which is 122 + 60, the last code is reached and Ok follows.
    QTest::newRow("evaluate to the next code") << "chkRecht_167" << 1 << "chkRecht_46";
    QTest::newRow("last box to Ok") << "chkRecht_182" << 1 << "cmdok";
    QTest::newRow("Auswertung to Ok") << "chkRecht_145" << 2 << "cmdok";
}

void TestKundenKonten::enterChain()
{
    QFETCH(QString, von);
    QFETCH(int, seite);
    QFETCH(QString, nach);
    // Makes Enter move the focus; set before the window is opened so that it applies from the
    // start.
    g().EnterAlsTab = 1;
    kunden *k = oeffnenAuf("2");
    k->tabKunden->setCurrentIndex(kunden::SeiteBenutzer);
    auto finden = [k](const QString &name) -> QWidget * {
        return name.startsWith("chkRecht_") ? k->chkRecht[name.mid(9).toInt()] : k->findChild<QWidget *>(name);
    };
    k->tabBenutzerrechte->setCurrentIndex(seite);
    QWidget *w = finden(von);
    WindowFixture::betreten(w, WindowFixture::Eingabe::Maus);
    // Sent to the widget that really has the focus and not to `w`, because a composite control can
    // pass the focus on to a child.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets focus changes that were queued rather than made at once happen before the result is
    // read.
    QCoreApplication::processEvents();
    QWidget *ziel = finden(nach);
    QVERIFY(ziel);
    // The focus may be on the target itself or on a child inside it. On failure the message names
    // the widget that got the focus instead.
    QVERIFY2(QApplication::focusWidget() == ziel || ziel->isAncestorOf(QApplication::focusWidget()),
             qPrintable(QApplication::focusWidget()->objectName()));
}

// Supplies `main` with the application object that the widgets need. The moc file has to be
// included after it because the `Q_OBJECT` class is declared in a source file and not in a header.
QTEST_MAIN(TestKundenKonten)
#include "tst_kundenkonten.moc"
