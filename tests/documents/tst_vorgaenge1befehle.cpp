// The document editor's commands: what OK, ">>" and "<<" store and where they leave the window,
// a failed save, the row commands (new, delete, up, down), scrolling, the payment box and the
// read-only user.
#include "editoreingabe.h"

#include "common/recordnotice.h"

namespace {

// The journal as the editor sees it: a list of keys with a current row, what it was asked, and
// the notices of stored records it heard.
class Journalliste : public JournalLink
{
public:
    Journalliste()
    {
        signOn(this);
        QObject::connect(&RecordNotice::instance(), &RecordNotice::changed, &empfaenger,
                         [this](const RecordChange &c) {
                             gemeldet << QStringLiteral("%1 %2 %3").arg(int(c.what)).arg(c.art).arg(c.key);
                         });
    }
    ~Journalliste() override { signOff(this); }
    std::optional<qint64> browse(int richtung) override
    {
        const int n = zeile + richtung;
        if (n < 0 || n >= schluessel.size())
            return std::nullopt;
        zeile = n;
        return schluessel[n];
    }
    void focusBack() override { ++zurueck; }

    QList<qint64> schluessel;
    int zeile = 0;
    // Kind, key and number of each notice.
    QStringList gemeldet;
    int zurueck = 0;
    QObject empfaenger;
};

} // namespace

class tst_vorgaenge1befehle : public QObject
{
    Q_OBJECT
    std::unique_ptr<Anlage> anlage;
    std::unique_ptr<Preisartikel> artikel;
    std::unique_ptr<Journalliste> journal;

    QVariant wert(const char *sql) { return anlage->wert(sql); }
    int koepfe() { return wert("select count(*) from \"Vorgänge\"").toInt(); }
    // The articles of a document's rows in their order.
    QList<qint64> artikelfolge(qint64 vorgang)
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("select artikel from Bewegungen where Vorgang = ? order by position"), {vorgang});
        QList<qint64> a;
        while (q.next())
            a << q.value(0).toLongLong();
        return a;
    }
    // A new offer with one row of P1, 3 pieces.
    vorgaenge1 *neuesAngebot()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        WindowFixture::tippen(w->cboKunde, QStringLiteral("Kunde Eins"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Pellets"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("3"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        return w;
    }

private slots:
    void init()
    {
        anlage = std::make_unique<Anlage>();
        artikel = std::make_unique<Preisartikel>(*anlage);
        journal = std::make_unique<Journalliste>();
        g().FilterArtikel = 0;
    }
    void cleanup()
    {
        journal.reset();
        anlage.reset();
        g().EnterAlsTab = 0;
        g().BenutzerNr = 0;
        g().Rechte = Rights();
    }

    // Escape in an open list of the editor closes the list only: the document in hand stays;
    // with no list open Escape gives it up, once the user says so (its rows were typed).
    void escapeInEinerListe()
    {
        vorgaenge1 *w = neuesAngebot();
        QComboBox *liste = w->cboLL;
        liste->setFocus();
        liste->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(liste->view()->window()));
        QTest::keyClick(liste->view(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!liste->view()->isVisible());
        QCOMPARE(journal->zurueck, 0);
        QCOMPARE(w->txtmenge[0]->value(), Currency::fromInt(3));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("wurde geändert"));
        QTest::keyClick(liste, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(journal->zurueck, 1);
    }

    // OK stores the document with its rows and totals and hands the focus to the journal; a second
    // OK changes the same document. A refused field or a taken number stores nothing and keeps the
    // window, with the focus on the field.
    void ok_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("new offer") << "neu"
                                   << "";
        QTest::newRow("saved twice") << "zweimal"
                                     << "";
        QTest::newRow("refused discount") << "rabatt"
                                          << "Rabatt-Prozentsatz";
        QTest::newRow("number taken") << "nummer"
                                      << "bereits vergeben";
        QTest::newRow("added row without article") << "leerzeile"
                                                   << "Artikel ist nicht vorhanden";
    }
    void ok()
    {
        QFETCH(QString, fall);
        QFETCH(QString, meldung);
        vorgaenge1 *w = neuesAngebot();
        const int vorher = koepfe();
        if (fall == "rabatt")
            WindowFixture::tippen(w->txtrabatt[0], QStringLiteral("150"), nullptr, WindowFixture::geklickt());
        if (fall == "nummer")
            w->txtbelegnummer->setValue(Currency::fromInt(100));
        if (fall == "leerzeile") {
            WindowFixture::betreten(w->cmdneu, WindowFixture::Eingabe::Klick);
            QCOMPARE(w->positionen().PositionenAnzahl(), 2);
        }
        if (!meldung.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        if (fall == "zweimal") {
            WindowFixture::tippen(w->txtmenge[0], QStringLiteral("4"), nullptr, WindowFixture::geklickt());
            WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        }
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        if (!meldung.isEmpty()) {
            QCOMPARE(koepfe(), vorher);
            QCOMPARE(g().FehlerGlobal, 1);
            QCOMPARE(journal->zurueck, 0);
            QVERIFY(journal->gemeldet.isEmpty());
            if (fall == "rabatt")
                QCOMPARE(QApplication::focusWidget(), w->txtrabatt[0]);
            if (fall == "leerzeile")
                QVERIFY(w->cboArtikel[1]->isAncestorOf(QApplication::focusWidget()));
            return;
        }
        QCOMPARE(koepfe(), vorher + 1);
        const qint64 neu = wert("select max(lnummer) from \"Vorgänge\"").toLongLong();
        QCOMPARE(artikelfolge(neu), QList<qint64>{artikel->p1});
        const Currency betrag = Currency::fromSql(wert("select wert from Bewegungen order by lnummer desc"));
        QCOMPARE(betrag, Currency::fromInt(fall == "zweimal" ? 40 : 30));
        const Currency grossAmount =
            Currency::fromSql(wert("select Bruttosumme from \"Vorgänge\" order by lnummer desc"));
        QCOMPARE(grossAmount, *w->txtbruttosumme->value());
        QVERIFY(grossAmount >= betrag);
        QCOMPARE(journal->zurueck, fall == "zweimal" ? 2 : 1);
        // Each save is announced once as saved, with the document's kind and key.
        const QString notiz = QStringLiteral("%1 1 %2").arg(int(RecordChange::What::Saved)).arg(neu);
        QCOMPARE(journal->gemeldet, QStringList(fall == "zweimal" ? 2 : 1, notiz));
    }

    // ">>" and "<<" save the edits, then show the neighbour; at the end of the list the document
    // stays and the button of that direction goes off.
    void weiterZurueck()
    {
        const qint64 zweites = anlage->speichern(1, 101, 2, 2);
        journal->schluessel = {anlage->angebot, zweites};
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        WindowFixture::tippen(w->txtInfo, QStringLiteral("geändert"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->cmdweiter, WindowFixture::Eingabe::Klick);
        QCOMPARE(wert("select info from \"Vorgänge\" where nummer = 100").toString(), QStringLiteral("geändert"));
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(101));
        QCOMPARE(w->positionen().PositionenAnzahl(), 2);
        QVERIFY(w->cmdzurueck->isEnabled());
        WindowFixture::betreten(w->cmdweiter, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(101));
        QVERIFY(!w->cmdweiter->isEnabled());
        WindowFixture::betreten(w->cmdzurueck, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(100));
        QCOMPARE(koepfe(), 4);
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
    }

    // A save that fails is undone whole: the head keeps its old values, the rows are all there,
    // the edits stay on show and ">>" does not move.
    void speichernScheitert()
    {
        const qint64 zweites = anlage->speichern(1, 101, 2, 2);
        journal->schluessel = {anlage->angebot, zweites};
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        // The rows stay as stored (an unchanged row is not written again): the head's write fails.
        anlage->exec("create trigger nein before update on \"Vorgänge\" begin select raise(abort, 'gesperrt'); end");
        WindowFixture::tippen(w->txtInfo, QStringLiteral("geändert"), nullptr, WindowFixture::geklickt());
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gespeichert"));
        WindowFixture::betreten(w->cmdweiter, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(wert("select info from \"Vorgänge\" where nummer = 100").toString(), QStringLiteral("Info 100"));
        QCOMPARE(artikelfolge(anlage->angebot).size(), 8);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(100));
        QCOMPARE(w->txtInfo->text(), QStringLiteral("geändert"));
        QCOMPARE(journal->zeile, 0);
    }

    // Totals that cannot be computed (an eleventh VAT rate) are never stored: OK refuses with
    // the save's message, and the document stays as it was.
    void elfSteuersaetze()
    {
        const qint64 beleg = anlage->speichern(1, 300, 11, 2);
        for (int i = 1; i <= 11; ++i) {
            anlage->exec("insert into \"Steuersätze\" (nummer, bezeichnung, aktiv, Prozent) values (?, 'S', 1, ?)",
                         {100 + i, i * 10000});
            anlage->exec("update Bewegungen set ustsatz = (select lnummer from \"Steuersätze\" where nummer = ?) "
                         "where Vorgang = ? and position = ?",
                         {100 + i, beleg, i});
        }
        const QVariant vorher = wert("select Bruttosumme from \"Vorgänge\" where nummer = 300");
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, beleg);
        QCOMPARE(w->txtbruttosumme->value(), Currency());
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gespeichert"));
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(wert("select Bruttosumme from \"Vorgänge\" where nummer = 300"), vorher);
        QCOMPARE(journal->zurueck, 0);
    }

    // New row: one more position, entered as the last one was, the rows scrolled so that it
    // shows at the bottom with the focus in its article field.
    void neueZeile()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        WindowFixture::betreten(w->cmdneu, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->positionen().PositionenAnzahl(), 9);
        QCOMPARE(w->positionen().PositionErsteZeile(), 2);
        QCOMPARE(w->vsb1->value(), 2);
        QCOMPARE(w->panPos[7]->text(), QStringLiteral("9"));
        QVERIFY(w->cboArtikel[7]->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(w->positionen()[9].preiseingabe, w->positionen()[8].preiseingabe);
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
    }

    // Delete row: never the only one; No keeps it; Yes removes the current position, and the
    // others are numbered from 1 again.
    void zeileLoeschen_data()
    {
        QTest::addColumn<int>("positionen");
        QTest::addColumn<bool>("ja");
        QTest::addColumn<int>("zeile"); // the row entered before the command
        QTest::addColumn<QList<qint64>>("artikelDanach"); // of the positions, by array order
        QTest::newRow("the only row") << 1 << true << 0 << QList<qint64>{2};
        QTest::newRow("answered No") << 3 << false << 1 << QList<qint64>{2, 3, 4};
        QTest::newRow("second of three") << 3 << true << 1 << QList<qint64>{2, 4};
        QTest::newRow("first of three") << 3 << true << 0 << QList<qint64>{3, 4};
    }
    void zeileLoeschen()
    {
        QFETCH(int, positionen);
        QFETCH(bool, ja);
        QFETCH(int, zeile);
        QFETCH(QList<qint64>, artikelDanach);
        const qint64 beleg = anlage->speichern(1, 200, positionen, 2);
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, beleg);
        WindowFixture::betreten(w->txtmenge[zeile], WindowFixture::Eingabe::Klick);
        if (positionen == 1)
            anlage->env.dialogs().expectMessage(
                Dialogs::Answer::Ok, QStringLiteral("Eine Zeile muss mindestens in der Eingabe verbleiben."));
        else
            anlage->env.dialogs().expectMessage(ja ? Dialogs::Answer::Yes : Dialogs::Answer::No,
                                                QStringLiteral("Wollen Sie diese Zeile wirklich löschen?"));
        WindowFixture::betreten(w->cmdloeschen, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        if (positionen > 1) // Enter must not delete
            QCOMPARE(anlage->env.dialogs().shown().last().defaultButton, std::optional(Dialogs::Answer::No));
        QList<qint64> a;
        for (int i = 1; i <= w->positionen().PositionenAnzahl(); ++i)
            a << w->positionen()[i].artikel;
        QCOMPARE(a, artikelDanach);
        for (int i = 1; i <= w->positionen().PositionenAnzahl(); ++i) {
            QCOMPARE(w->positionen()[i].position, i);
            QCOMPARE(w->panPos[i - 1]->text(), QString::number(i));
        }
    }

    // Up and down: the current position changes place with its neighbour, the numbers run from 1
    // again, and the focus follows into the moved position's article field; at the edges of the
    // rows or of the document nothing happens.
    void verschieben_data()
    {
        QTest::addColumn<int>("positionen");
        QTest::addColumn<int>("ersteZeile"); // scroll bar value
        QTest::addColumn<int>("zeile");      // visible row entered, 0-7
        QTest::addColumn<bool>("hoch");
        QTest::addColumn<int>("getauscht"); // lower element exchanged, 0 = none
        QTest::newRow("up from row 3") << 5 << 1 << 2 << true << 2;
        QTest::newRow("down, scrolled") << 12 << 5 << 6 << false << 11;
        QTest::newRow("up in the first row") << 12 << 3 << 0 << true << 0;
        QTest::newRow("down in the last row") << 20 << 1 << 7 << false << 0;
        QTest::newRow("down from the last position") << 3 << 1 << 2 << false << 0;
        QTest::newRow("down from the second of three") << 3 << 1 << 1 << false << 2;
    }
    void verschieben()
    {
        QFETCH(int, positionen);
        QFETCH(int, ersteZeile);
        QFETCH(int, zeile);
        QFETCH(bool, hoch);
        QFETCH(int, getauscht);
        const qint64 beleg = anlage->speichern(1, 200, positionen, 2);
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, beleg);
        w->vsb1->setValue(ersteZeile);
        WindowFixture::warten();
        QList<qint64> vorher;
        for (int i = 1; i <= positionen; ++i)
            vorher << w->positionen()[i].artikel;
        WindowFixture::betreten(w->txtmenge[zeile], WindowFixture::Eingabe::Klick);
        WindowFixture::betreten(hoch ? w->cmdoben : w->cmdunten, WindowFixture::Eingabe::Klick);
        QList<qint64> erwartet = vorher;
        if (getauscht)
            erwartet.swapItemsAt(getauscht - 1, getauscht);
        QList<qint64> nachher;
        for (int i = 1; i <= positionen; ++i) {
            nachher << w->positionen()[i].artikel;
            QCOMPARE(w->positionen()[i].position, i);
        }
        QCOMPARE(nachher, erwartet);
        const int neueZeile = getauscht ? zeile + (hoch ? -1 : 1) : zeile;
        if (getauscht) {
            QCOMPARE(w->positionen().PositionAktuell(), neueZeile + 1);
            QVERIFY(w->cboArtikel[neueZeile]->isAncestorOf(QApplication::focusWidget()));
        }
        QCOMPARE(w->positionen().PositionErsteZeile(), ersteZeile);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(artikelfolge(beleg), erwartet);
    }

    // Scrolling checks the document first: a refused discount keeps the rows and the bar, which
    // stays usable; once corrected the rows move.
    void browse()
    {
        const qint64 beleg = anlage->speichern(1, 200, 20, 2);
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, beleg);
        QCOMPARE(w->vsb1->maximum(), 13);
        WindowFixture::tippen(w->txtrabatt[0], QStringLiteral("150"), nullptr, WindowFixture::geklickt());
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Rabatt-Prozentsatz"));
        w->vsb1->triggerAction(QAbstractSlider::SliderPageStepAdd);
        WindowFixture::warten();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->vsb1->value(), 1);
        QVERIFY(w->vsb1->isEnabled());
        QCOMPARE(w->panPos[0]->text(), QStringLiteral("1"));
        WindowFixture::tippen(w->txtrabatt[0], QStringLiteral("10"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        w->vsb1->triggerAction(QAbstractSlider::SliderPageStepAdd);
        WindowFixture::warten();
        QCOMPARE(w->panPos[0]->text(), QStringLiteral("9"));
        QCOMPARE(w->positionen()[1].zeilenrabattprozent1, Currency::fromInt(10));
    }

    // Ticking "Zahlung abgeschlossen" pays the open amount; clearing it pays nothing.
    void zahlungAbgeschlossen()
    {
        vorgaenge1 *w = anlage->oeffnen(7, JournalLink::Aendern,
                                        wert("select lnummer from \"Vorgänge\" where "
                                             "nummer = 56")
                                            .toLongLong());
        const Currency rest = *w->txtrestbetrag->value();
        QVERIFY(rest > Currency());
        w->tabStamm->setCurrentIndex(1);
        QTest::mouseClick(w->chkzahlungabgeschlossen, Qt::LeftButton);
        WindowFixture::warten();
        QCOMPARE(w->txtbetragbezahlt->value(), rest);
        QCOMPARE(w->txtoffen->value(), Currency());
        QTest::mouseClick(w->chkzahlungabgeschlossen, Qt::LeftButton);
        WindowFixture::warten();
        QCOMPARE(w->txtbetragbezahlt->value(), Currency());
        QCOMPARE(w->txtoffen->value(), rest);
    }

    // Escape anywhere in a new document with rows typed asks first; "Nein" gives it up: nothing
    // stored, the checks disarmed, the journal in front.
    void escape()
    {
        vorgaenge1 *w = neuesAngebot();
        const int vorher = koepfe();
        QTest::mouseClick(w->txtmenge[0], Qt::LeftButton);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("wurde geändert"));
        QTest::keyClick(w->txtmenge[0], Qt::Key_Escape);
        WindowFixture::warten();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(koepfe(), vorher);
        QCOMPARE(journal->zurueck, 1);
        QCOMPARE(anlage->env.dialogs().shown().size(), 1);
    }

    // A user who may only read offers: OK and the print choices are off, the previews stay, and
    // ">>" and "<<" browse without a message and without storing what was typed, a row's
    // discount among it.
    void nurLesen()
    {
        g().BenutzerNr = 5;
        g().Rechte = Rights(QStringLiteral("1"), true);
        anlage->exec("insert into System (Kunde, Anmerkung) values (5, '1')");
        const qint64 zweites = anlage->speichern(1, 101, 2, 2);
        journal->schluessel = {anlage->angebot, zweites};
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        QVERIFY(!w->cmdok->isEnabled());
        for (QWidget *aus : std::initializer_list<QWidget *>{w->cmdLLDown, w->cmdLLDown1, w->cboLL, w->cboLL3})
            QVERIFY(!aus->isEnabled());
        QVERIFY(w->cmdLL->isEnabled());
        QVERIFY(w->cmdLL2->isEnabled());
        WindowFixture::tippen(w->txtInfo, QStringLiteral("gelesen"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtrabatt[0], QStringLiteral("1"), w->txtInfo, WindowFixture::geklickt());
        WindowFixture::betreten(w->cmdweiter, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(101));
        QCOMPARE(wert("select info from \"Vorgänge\" where nummer = 100").toString(), QStringLiteral("Info 100"));
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        WindowFixture::betreten(w->cmdzurueck, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(100));
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
    }

    // "n" on the OK button adds a row instead of saving.
    void nAufOk()
    {
        vorgaenge1 *w = neuesAngebot();
        const int vorher = koepfe();
        w->cmdok->setFocus();
        WindowFixture::warten();
        QTest::keyClick(w->cmdok, Qt::Key_N);
        WindowFixture::warten();
        QCOMPARE(koepfe(), vorher);
        QCOMPARE(w->positionen().PositionenAnzahl(), 2);
    }
};

QTEST_MAIN(tst_vorgaenge1befehle)
#include "tst_vorgaenge1befehle.moc"
