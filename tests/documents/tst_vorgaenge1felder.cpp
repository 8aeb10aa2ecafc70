// The document editor's fields typed into as a user does: how a row's values derive one another
// and find their price, which entries are refused with which message and where the focus goes,
// the head fields' defaults and checks, and the keys.
#include "editoreingabe.h"
#include "ui/accesskeys.h"
#include "ui/lookupcombo.h"

#include <QSignalSpy>
#include <QSqlRecord>

// Qt Test runs the private slots as tests and pairs each with the _data slot of the same name; the
// two helpers above them stay plain methods. A test opens the editor through the fixture, types
// into its widgets, leaves the field by entering another one, and compares widgets, positions or
// stored rows. Two conventions run through it: SQL values carry four implied decimals, so 69000 is
// 6,90 and 250000 is 25, and the widgets of a row count from 0 while positionen() counts from 1,
// so txtmenge[0] belongs to positionen()[1].
class tst_vorgaenge1felder : public QObject
{
    Q_OBJECT
    std::unique_ptr<Anlage> anlage;
    std::unique_ptr<Preisartikel> artikel;

    // A new offer with the article typed into row 0.
    vorgaenge1 *zeileMit(const QString &kuerzel)
    {
        // Form 1 is the offer of these tests; abgelehnt() opens 7 for an invoice.
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        // Typing alone does not finish the entry. Entering the info line takes the focus out of
        // the article field, and only then is the tag looked at, which holds the key of the
        // article taken. The callers rely on a row that already has its article. A QVERIFY would
        // not do here: it leaves with a bare return, which a method returning a pointer cannot
        // have, so a failure ends the whole program instead.
        WindowFixture::tippen(w->cboArtikel[0], kuerzel, nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        if (w->cboArtikel[0]->tag().isEmpty())
            qFatal("article not taken");
        return w;
    }
    // Row fields are found by object name, the name and the zero-based row joined by an
    // underscore: "txtmenge" and row 0 give "txtmenge_0". A name that does not exist gives a null
    // pointer, so the names in the data tables must match the widgets exactly.
    NumberField *feld(vorgaenge1 *w, const QString &name, int zeile = 0)
    {
        return w->findChild<NumberField *>(QStringLiteral("%1_%2").arg(name).arg(zeile));
    }

private slots:
    // Runs before every test and again before every data row, so each row starts from a new
    // fixture and nothing typed or stored in one case reaches the next. Articles needed by one
    // test alone are inserted there, as artikelErsetzt() does.
    void init()
    {
        anlage = std::make_unique<Anlage>();
        // Built on the fixture, so it has to come after it.
        artikel = std::make_unique<Preisartikel>(*anlage);
        // "Kalk" as the article window stores a new article: priced per container, no content
        // given; base 6,90, from 100 on 6,50. "Sack" is priced per container of 25.
        anlage->exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Artikelgruppe, Einheit, lagerstelle, "
                     "gebinde1, Verrechnungeinheit, Inhalt1, Fix1, menge1, kommapreis, kommamenge) values "
                     "('KA', 'Kalk', 1, 2, 3, 2, 1, 0, 0, 0, 1000000, 2, 2), "
                     "('SK', 'Sack', 1, 2, 3, 2, 1, 0, 250000, 0, 0, 2, 2)");
        // "Basisware" priced per container, not charged on its dry matter (which it shows, 30 %
        // preset), but its price moved to a dry-matter basis of 30 % with factors of 1,5 either side.
        anlage->exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Artikelgruppe, Einheit, lagerstelle, "
                     "gebinde1, Verrechnungeinheit, Inhalt1, Fix1, VerrechnungTM, VerrechnungTMBasis, TMBasis, "
                     "ZuschlagTMBasis, AbschlagTMBasis, ArtikelTM, TM, kommapreis, kommamenge) values "
                     "('BW', 'Basisware', 1, 2, 3, 2, 1, 0, 0, 0, 0, 1, 300000, 15000, 15000, 1, 300000, 2, 2)");
        // The first active list by number receives the prices. artikelErsetzt() works with the
        // list named in the settings instead, because it also types an address.
        const qint64 liste = anlage->wert("select lnummer from Preislisten where aktiv <> 0 order by Nummer").toLongLong();
        // One statement prices all three articles: Kalk gets 69000 and 65000, which is 6,90 and,
        // from its menge1 of 100 on, 6,50; the other two get a flat 10,00. The 0 in preis1 to
        // preis3 stands for a tier without a price.
        anlage->exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) "
                     "select lnummer, ?, case \"kürzel\" when 'KA' then 69000 else 100000 end, "
                     "case \"kürzel\" when 'KA' then 65000 else 0 end, 0, 0 from Artikel where \"kürzel\" in ('KA', 'SK', 'BW')",
                     {liste});
        g().FilterArtikel = 0;
    }
    // Runs after every test, failed ones included. The key tests set EnterAlsTab to 1, and g() is
    // not a member of the fixture, so it is cleared here to keep Enter from stepping through
    // fields in the tests that follow.
    void cleanup()
    {
        anlage.reset();
        g().EnterAlsTab = 0;
    }

    // The sums under the rows each with its unit: the quantity in the rows' unit, the dry matter
    // in kilograms, as the document stores it.
    void summenMitEinheit()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Basisware"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtmenge[0], WindowFixture::Eingabe::Klick);
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("25"), w->txtInfo, WindowFixture::zeichenweise());
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        // Unit 3 is the one all articles of init() have. Its short name and its factor are read
        // from the table, so the test does not depend on their values.
        const QString tonne = anlage->wert("select kurzbezeichnung from Einheiten where lnummer = 3").toString();
        QCOMPARE(w->panSummeEinheit->text(), tonne);
        QCOMPARE(w->txtSumme->value(), c("25"));
        // The quantity is first converted by the unit's factor, then 30 of 100 is taken,
        // Basisware's preset dry matter. With a factor of 1 this would be 25 x 30 / 100 = 7,5. The
        // article is not charged on dry matter, yet the sum must still show it.
        const Currency kg = c("25") * Currency::fromSql(anlage->wert("select faktor from Einheiten where lnummer = 3"));
        QCOMPARE(w->txtSummeTM->value(), Currency::mulDiv(kg, c("30"), Currency::fromInt(100)));
        QCOMPARE(w->dryMatterSumUnit->text(), QStringLiteral("kg"));
        QVERIFY(w->dryMatterSumUnit->isVisible());
        // In the column of the quantity's unit, between the caption and the field.
        QCOMPARE(w->dryMatterSumUnit->geometry().right(), w->panSummeEinheit->geometry().right());
        QVERIFY(w->dryMatterSumUnit->geometry().right() < w->txtSummeTM->geometry().left());
    }

    // Values typed in the order given, each field left for the info line; then what every field
    // of the row shows. The field typed last is never rewritten; empty fields count as 0.
    void wertregel_data()
    {
        // Each row names the article, the entries in the order they are typed and the fields to
        // compare afterwards. The order matters, since a later entry works on what the earlier
        // ones have derived. Expected texts have four decimals because wertText() is compared as a
        // string: "9" would not match "9,0000".
        QTest::addColumn<QString>("artikel");
        QTest::addColumn<QStringList>("eingaben"); // field=value
        QTest::addColumn<QStringList>("erwartet"); // field=value as the field holds it
        QTest::newRow("quantity reaches tier 1")
            << "Pellets" << QStringList{"txtmenge=6"} << QStringList{"txtPreis=9,0000", "txtbetrag=54,0000"};
        // 12 reaches a tier whose price is 0; that tier is passed over and the 9,00 already seen
        // at 6 stays in force, 12 x 9 = 108. Taking the highest tier reached without looking at
        // its price would give the goods away.
        QTest::newRow("tier priced 0 does not count")
            << "Pellets" << QStringList{"txtmenge=12"} << QStringList{"txtPreis=9,0000", "txtbetrag=108,0000"};
        QTest::newRow("threshold met exactly")
            << "Pellets" << QStringList{"txtmenge=20"} << QStringList{"txtPreis=7,0000", "txtbetrag=140,0000"};
        QTest::newRow("below every tier: base price")
            << "Pellets" << QStringList{"txtmenge=4"} << QStringList{"txtPreis=10,0000", "txtbetrag=40,0000"};
        // Pellets have a content of 25 per container: 2 containers make 50, which lies above the
        // threshold of 20, so 50 x 7 = 350. The next row goes the other way, 10 / 25 = 0,4.
        QTest::newRow("count fills the empty quantity through the content")
            << "Pellets" << QStringList{"txtanzahl=2"}
            << QStringList{"txtmenge=50,0000", "txtPreis=7,0000", "txtbetrag=350,0000"};
        QTest::newRow("quantity gives a fractional count")
            << "Pellets" << QStringList{"txtmenge=10"} << QStringList{"txtanzahl=0,4000", "txtPreis=9,0000"};
        // The price is looked up once. 4 finds the base price 10, and 30, which typed first would
        // have found 7, keeps it: 30 x 10 = 300. Otherwise a price agreed for the row could change
        // with a later correction of the quantity.
        QTest::newRow("a found price stays when the quantity changes")
            << "Pellets" << QStringList{"txtmenge=4", "txtmenge=30"}
            << QStringList{"txtPreis=10,0000", "txtbetrag=300,0000"};
        // 3 x 10 = 30, less 10 % is 27.
        QTest::newRow("line discount lowers the amount") << "Pellets" << QStringList{"txtmenge=3", "txtrabatt=10"}
                                                         << QStringList{"txtPreis=10,0000", "txtbetrag=27,0000"};
        // The discount is typed last, after the amount, so the amount stays at 27 and the price is
        // worked back from it: 27 / (3 x 0,9) = 10. Had the amount not been typed, the discount
        // would have lowered it as in the row above.
        QTest::newRow("typed amount derives the price")
            << "Pellets" << QStringList{"txtmenge=3", "txtbetrag=27", "txtrabatt=10"}
            << QStringList{"txtPreis=10,0000", "txtbetrag=27,0000"};
        // 1 / 8 = 0,125 is rounded to two decimals, 0,13, and only then shown with four.
        QTest::newRow("price from amount to the document's price decimals")
            << "Pellets" << QStringList{"txtmenge=8", "txtbetrag=1"} << QStringList{"txtPreis=0,1300"};
        // With no quantity there is nothing to divide by, so the price becomes 0 while the typed
        // amount is kept.
        QTest::newRow("amount on quantity 0 gives price 0")
            << "Pellets" << QStringList{"txtbetrag=5"} << QStringList{"txtPreis=0,0000", "txtbetrag=5,0000"};
        // The price is per unit of dry matter, so 35 % counts: 13,3333 x 0,35 = 4,6667, rounded to
        // 4,67. The amount is rounded to two decimals although the field shows four.
        QTest::newRow("dry matter above the basis, charged on dry matter")
            << "Trester" << QStringList{"txtanzahl=1"}
            << QStringList{"txtTM=35,0000", "txtPreis=13,3333", "txtbetrag=4,6700"};
        QTest::newRow("no content: the typed quantity is the basis")
            << "Kalk" << QStringList{"txtmenge=150"} << QStringList{"txtPreis=6,5000", "txtbetrag=975,0000"};
        // Entering 0 as the count must not settle a price. If it fixed the base price 6,90, the
        // 150 typed next would keep it, as a found price stays, and the tier from 100 on would be
        // missed.
        QTest::newRow("no content: a count of 0 finds no price yet")
            << "Kalk" << QStringList{"txtanzahl=0", "txtmenge=150"}
            << QStringList{"txtPreis=6,5000", "txtbetrag=975,0000"};
        // 150 first finds the tier price 6,50. The count then becomes what is charged, 2 x 6,50 =
        // 13, while the price found before remains.
        QTest::newRow("no content: a count typed is the basis")
            << "Kalk" << QStringList{"txtmenge=150", "txtanzahl=2"}
            << QStringList{"txtPreis=6,5000", "txtbetrag=13,0000"};
        // The price is charged per container, not per unit of quantity: 100 / 25 = 4 containers, 4
        // x 10 = 40.
        QTest::newRow("per container with a content: the derived count is the basis")
            << "Sack" << QStringList{"txtmenge=100"}
            << QStringList{"txtanzahl=4,0000", "txtPreis=10,0000", "txtbetrag=40,0000"};
        // Two points above the basis of 30, times the factor 1,5, are 3, a tenth of 30, so the
        // price rises by a tenth from 10 to 11. The next row is the mirror case, 28 and a price of
        // 9, and the third, at 30 exactly, leaves the price alone.
        QTest::newRow("basis price above the dry-matter basis")
            << "Basisware" << QStringList{"txtTM=32", "txtanzahl=1"}
            << QStringList{"txtPreis=11,0000", "txtbetrag=11,0000"};
        QTest::newRow("basis price below the dry-matter basis")
            << "Basisware" << QStringList{"txtTM=28", "txtanzahl=1"}
            << QStringList{"txtPreis=9,0000", "txtbetrag=9,0000"};
        QTest::newRow("basis price at the dry-matter basis")
            << "Basisware" << QStringList{"txtTM=30", "txtanzahl=1"}
            << QStringList{"txtPreis=10,0000", "txtbetrag=10,0000"};
        // Dry matter typed after the price was found leaves 13,3333 as it is; only the amount is
        // worked out again, 13,3333 x 0,40 = 5,3333, rounded to 5,33.
        QTest::newRow("dry matter changes the amount only") << "Trester" << QStringList{"txtanzahl=1", "txtTM=40"}
                                                            << QStringList{"txtPreis=13,3333", "txtbetrag=5,3300"};
    }
    void wertregel()
    {
        // This local hides the fixture's member of the same name for the rest of the test.
        QFETCH(QString, artikel);
        QFETCH(QStringList, eingaben);
        QFETCH(QStringList, erwartet);
        vorgaenge1 *w = zeileMit(artikel);
        // Every entry is finished by entering the info line before the next one begins, so each is
        // checked and derived on its own. Repeated names are allowed: "txtmenge=4" and
        // "txtmenge=30" type into the same field twice.
        for (const QString &e : eingaben) {
            const QStringList t = e.split(u'=');
            WindowFixture::tippen(feld(w, t[0]), t[1], nullptr, WindowFixture::geklickt());
            WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        }
        // A message would mean an entry was refused, so this comes before the values, which would
        // then be misleading.
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        for (const QString &e : erwartet) {
            const QStringList t = e.split(u'=');
            QCOMPARE(wertText(feld(w, t[0])), t[1]);
        }
        // The totals follow the row.
        QCOMPARE(w->txtzwischensumme1->value(), w->txtbetrag[0]->value());
    }

    // A refused entry: the field's own message, the checks disarmed, the focus back in the field,
    // nothing derived; the field the user clicked shows no second message.
    void abgelehnt_data()
    {
        // The first column holds the full object name, with the row suffix for row fields and
        // without it for head fields. Some messages are written out and others only in part, so a
        // part of the text is enough for expectMessage().
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("no number in the quantity") << "txtmenge_0"
                                                   << "1,2,3"
                                                 << "Sie haben eine ungültige Menge eingegeben.\n\nGeben Sie eine Zahl "
                                                    "zwischen -99.999.999.99 und 999.999.999,99 ein.";
        QTest::newRow("count beyond the field") << "txtanzahl_0"
                                                << "100000"
                                                << "Sie haben eine ungültige Anzahl eingegeben.";
        // A line discount ends at 99,99, so 100 is already refused here, whereas a sum discount
        // may be 100, as kopf() shows, and is refused only from 100,01 on.
        QTest::newRow("discount of 100") << "txtrabatt_0"
                                         << "100"
                                         << "Sie haben einen ungültigen Rabatt-Prozentsatz eingegeben.\n\nGeben Sie "
                                            "eine Zahl zwischen 0 und 99,99 ein.";
        QTest::newRow("negative discount") << "txtrabatt_0"
                                           << "-1"
                                           << "ungültigen Rabatt-Prozentsatz";
        QTest::newRow("price beyond the field") << "txtPreis_0"
                                                << "100000"
                                                << "Sie haben einen ungültigen Nettobetrag eingegeben.\n\nGeben Sie "
                                                   "eine Zahl zwischen -999.999.999.99 und 999.999.999,99 ein.";
        QTest::newRow("sum discount above 100") << "txtsummenrabattprozent1"
                                                << "100,01"
                                                << "Sie haben einen ungültigen Rabattprozentsatz eingegeben.\n\nGeben "
                                                   "Sie eine Zahl zwischen 0 und 100 ein.";
        // Not typed as it stands. abgelehnt() replaces an entry beginning with "brutto" by the
        // invoice's gross total plus one cent, the smallest entry above the limit, because the
        // total is known only once the row has been worked out.
        QTest::newRow("down payment above the gross total")
            << "txtanzahlung"
            << "brutto + 0,01"
            << "Sie haben eine ungültige Anzahlung eingegeben.\n\nGeben Sie eine Zahl zwischen 0 und dem "
               "Rechnungsbetrag ein.";
        QTest::newRow("negative down payment") << "txtanzahlung"
                                               << "-0,01"
                                               << "ungültige Anzahlung";
    }
    void abgelehnt()
    {
        QFETCH(QString, feld);
        QFETCH(QString, eingabe);
        QFETCH(QString, meldung);
        // An invoice of 6 pieces at 10.
        vorgaenge1 *w = anlage->oeffnen(7, JournalLink::Neu);
        // The price is typed too, in place of the 9,00 that 6 pieces would find, so the amount is
        // 6 x 10 = 60 whatever the tiers say.
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Pellets"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("6"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtPreis[0], QStringLiteral("10"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        // Gross total and amount are kept before the bad entry; at the end both must be unchanged,
        // which shows that nothing was derived from it. value() is dereferenced, so the total has
        // to be filled by now, which the finished row sees to.
        const Currency grossAmount = *w->txtbruttosumme->value();
        const QString betrag = wertText(w->txtbetrag[0]);
        auto *f = w->findChild<NumberField *>(feld);
        if (eingabe.startsWith(QLatin1String("brutto")))
            eingabe = (grossAmount + c("0,01")).toString(2);
        WindowFixture::tippen(f, eingabe, nullptr, WindowFixture::geklickt());
        // The answer has to be set up before the field is left, since the message appears while
        // the click on the info line is being handled.
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        // None pending means the expected message came; exactly one shown means that the info
        // line, which the click was aimed at, added none of its own.
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(anlage->env.dialogs().shown().size(), 1);
        QCOMPARE(g().FehlerGlobal, 1);
        // The click went to the info line, yet the focus must be back in the refused field so the
        // user can correct it.
        QCOMPARE(QApplication::focusWidget(), f);
        QCOMPARE(wertText(w->txtbetrag[0]), betrag);
        QCOMPARE(*w->txtbruttosumme->value(), grossAmount);
    }

    // A derived value beyond its field is refused with that field's message; nothing changes.
    void abgeleitetZuGross()
    {
        vorgaenge1 *w = zeileMit(QStringLiteral("Pellets"));
        // 5000 / 0,01 would be a price of 500000, more than the price field takes, as 100000 is
        // already refused in abgelehnt(). The price keeps the 10,0000 found for the quantity, and
        // the focus goes to the price, the field that could not hold its value, not to the amount
        // that was typed.
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("0,01"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtbetrag[0], QStringLiteral("5000"), nullptr, WindowFixture::geklickt());
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ungültigen Nettobetrag"));
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(wertText(w->txtPreis[0]), QStringLiteral("10,0000"));
        QCOMPARE(QApplication::focusWidget(), w->txtPreis[0]);
    }

    // The head's texts typed one character longer than their columns take: the field keeps the
    // column's width, the document saves, and no message shows the engine's words.
    void kopftexteZuLang_data()
    {
        // Pairs each widget with the column it is stored in; between them the rows cover fields on
        // different pages and different widget types.
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("spalte");
        QTest::newRow("info") << "txtInfo"
                              << "info";
        QTest::newRow("info 2") << "txtInfo1"
                                << "info2";
        QTest::newRow("invoice address, first line") << "txtrechnungsadresse_0"
                                                     << "Rechnungsadresse1";
        QTest::newRow("delivery address, last line") << "txtlieferadresse_5"
                                                     << "Lieferadresse6";
        QTest::newRow("advertising text") << "txtwerbetext"
                                          << "werbetext";
    }
    void kopftexteZuLang()
    {
        QFETCH(QString, feld);
        QFETCH(QString, spalte);
        vorgaenge1 *w = zeileMit(QStringLiteral("Pellets"));
        WindowFixture::tippen(w->cboKunde, QStringLiteral("Kunde Eins"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("3"), nullptr, WindowFixture::geklickt());
        QWidget *f = w->findChild<QWidget *>(feld);
        QVERIFY(f);
        // The fields lie on different tab pages, and a widget on a hidden page can be neither
        // clicked nor focused.
        showPagesHolding(f, w);
        // 255 umlauts and one x, 256 characters. The umlaut takes two bytes in UTF-8, so a limit
        // counted in bytes would cut too early, and the x, being different, shows in the stored
        // text if one character too many gets through.
        const QString zuLang = QString(255, u'ö') + u'x';
        // Line edits go through the fixture's typing. Any other widget gets one key event per
        // character that carries the character as its text, so no key code for the umlaut is
        // needed.
        if (auto *l = qobject_cast<QLineEdit *>(f)) {
            WindowFixture::tippen(l, zuLang, nullptr, WindowFixture::geklickt());
        } else {
            WindowFixture::betreten(f, WindowFixture::Eingabe::Klick);
            for (const QChar ch : zuLang)
                QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            WindowFixture::warten();
        }
        // Leaving must go to some other field, so when the info line itself is under test the
        // second one is entered instead.
        WindowFixture::betreten(w->txtInfo == f ? static_cast<QWidget *>(w->txtInfo1) : w->txtInfo,
                                WindowFixture::Eingabe::Klick);
        // The same order as in artikelErsetzt(): the field contents are taken over first, then the
        // document is stored. Speichern() returns the key the row is read back with, and a value
        // above 0 means it was stored.
        w->felderspeichern();
        const qint64 beleg = w->Speichern();
        // Checked ahead of the count below so that a failure prints the database's own text
        // instead of just a number.
        for (const QString &t : anlage->env.dialogs().texts())
            QVERIFY2(!t.contains(QStringLiteral("constraint")), qPrintable(t));
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        QVERIFY(beleg > 0);
        // A column name cannot be bound as a parameter, so it is put into the text, in quotes
        // because of names with umlauts. The byte array stays in a variable since wert() is given
        // a pointer into it.
        const QByteArray sql =
            QStringLiteral("select \"%1\" from \"Vorgänge\" where lnummer = %2").arg(spalte).arg(beleg).toUtf8();
        QCOMPARE(anlage->wert(sql.constData()).toString(), QString(255, u'ö'));
    }

    // A position field entered before the row has an article sends the user to the article.
    void ohneArtikel_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("count") << "txtanzahl_0"
                               << "Geben Sie zuerst einen Artikel ein.";
        QTest::newRow("amount") << "txtbetrag_0"
                                << "Geben Sie zuerst einen Artikel ein.";
    }
    // Nothing is typed: merely entering the field has to bring the message. The expectation is
    // therefore set up before the click.
    void ohneArtikel()
    {
        QFETCH(QString, feld);
        QFETCH(QString, meldung);
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        w->zeilen().clearEdited();
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        WindowFixture::betreten(w->findChild<QWidget *>(feld), WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        // The focus sits on the line edit inside the combo, so the combo is asked whether it
        // contains the focus widget.
        QVERIFY(w->cboArtikel[0]->isAncestorOf(QApplication::focusWidget()));
        // Clicking the amount of a row without an article must not make it the typed one of price
        // and amount: the flag stays on the price, and the amount keeps its white background.
        QCOMPARE(w->positionen()[1].preiseingabe, 1);
        QCOMPARE(w->txtbetrag[0]->palette().color(QPalette::Base), PositionRows::weiss());
    }

    // Entering the count makes it the typed one of the pair; the quantity then reverses it.
    void eingabeFolge()
    {
        vorgaenge1 *w = zeileMit(QStringLiteral("Pellets"));
        // Entering is enough to switch the pair, no key is pressed. The flag and the colours have
        // to move together, since the colour is how the user sees which of the two is typed.
        WindowFixture::betreten(w->txtanzahl[0], WindowFixture::Eingabe::Klick);
        QCOMPARE(w->positionen()[1].anzahleingabe, 1);
        QCOMPARE(w->txtanzahl[0]->palette().color(QPalette::Base), PositionRows::inputColour());
        WindowFixture::betreten(w->txtmenge[0], WindowFixture::Eingabe::Klick);
        QCOMPARE(w->positionen()[1].anzahleingabe, 0);
        QCOMPARE(w->txtanzahl[0]->palette().color(QPalette::Base), PositionRows::weiss());
        QCOMPARE(w->txtmenge[0]->palette().color(QPalette::Base), PositionRows::inputColour());
    }

    // Another article typed over a filled row brings its own unit, VAT rate, storage place and
    // price, and the amount follows: on screen, in the totals and in the stored row.
    void artikelErsetzt()
    {
        // The articles refer to a storage place by lnummer, which the database assigns, not by the
        // nummer 2 given here, so the key is read back.
        anlage->exec("insert into Lagerstellen (nummer, bezeichnung, aktiv, status) values (2, 'Saatlager', 1, 0)");
        const qint64 saatlager = anlage->wert("select lnummer from Lagerstellen where nummer = 2").toLongLong();
        // The two differ in group, unit and storage place, so a value left over from the first
        // article shows. No VAT rate is given here; 19 % is expected for the article of group 2
        // and 7 % for that of group 4.
        anlage->exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Artikelgruppe, Einheit, lagerstelle, "
                     "gebinde1, Verrechnungeinheit, Inhalt1, kommapreis, kommamenge) values "
                     "('DU', 'Dünger', 1, 2, 4, 2, 1, 1, 0, 2, 2), ('SA', 'Saat', 1, 4, 3, ?, 1, 1, 0, 2, 2)",
                     {saatlager});
        // The settings' list, which the address without a list of its own gives the document.
        const qint64 liste = anlage->wert("select preisliste from Einstellungen").toLongLong();
        // 4500000 is 450,00 and 25000 is 2,50. With the quantity 200 the amounts are 90000 and
        // then 500, far enough apart that a price left standing cannot pass unnoticed.
        anlage->exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) select lnummer, ?, "
                     "case \"kürzel\" when 'DU' then 4500000 else 25000 end, 0, 0, 0 from Artikel "
                     "where \"kürzel\" in ('DU', 'SA')",
                     {liste});
        const qint64 saat = anlage->wert("select lnummer from Artikel where \"kürzel\" = 'SA'").toLongLong();
        const qint64 sieben = anlage->wert("select lnummer from \"Steuersätze\" where Prozent = 70000").toLongLong();

        vorgaenge1 *w = zeileMit(QStringLiteral("Dünger"));
        WindowFixture::tippen(w->cboKunde, QStringLiteral("Kunde Eins"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("200"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(wertText(w->txtbetrag[0]), QStringLiteral("90000,0000"));
        QVERIFY(w->cboustsatz[0]->text().endsWith(QStringLiteral(" 19%")));

        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Saat"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        QCOMPARE(w->cboArtikel[0]->tag().toLongLong(), saat);
        QCOMPARE(w->paneinheit[0]->text(), QStringLiteral(" kg"));
        // The quantity is the user's own entry and survives the change of article; price and
        // amount do not. This is the exception to the rule in wertregel() that a found price
        // stays: it holds only for the same article.
        QCOMPARE(wertText(w->txtmenge[0]), QStringLiteral("200,0000"));
        QCOMPARE(wertText(w->txtPreis[0]), QStringLiteral("2,5000"));
        QCOMPARE(wertText(w->txtbetrag[0]), QStringLiteral("500,0000"));
        QVERIFY2(w->cboustsatz[0]->text().endsWith(QStringLiteral(" 7%")), qPrintable(w->cboustsatz[0]->text()));
        QVERIFY2(w->cbolagerstelle[0]->text().contains(QStringLiteral("Saatlager")),
                 qPrintable(w->cbolagerstelle[0]->text()));
        QCOMPARE(w->txtzwischensumme1->value(), c("500"));

        w->felderspeichern();
        const qint64 beleg = w->Speichern();
        QVERIFY(beleg > 0);
        // Reads the one position of the document. The order of the columns in the select fixes the
        // indexes 0 to 6 used below. With no row the record is empty and the first comparison
        // fails, rather than the test reading past the result.
        const QSqlRecord r = [&] {
            QSqlQuery q(PlantDb::plantDatabase());
            q.exec(QStringLiteral("select artikel, mengeist, preis, wert, ustsatz, lagerstelle, Einheit from Bewegungen "
                                  "where Vorgang = %1")
                       .arg(beleg));
            return q.next() ? q.record() : QSqlRecord();
        }();
        QCOMPARE(r.value(0).toLongLong(), saat);
        QCOMPARE(Currency::fromSql(r.value(1)), c("200"));
        QCOMPARE(Currency::fromSql(r.value(2)), c("2,5"));
        QCOMPARE(Currency::fromSql(r.value(3)), c("500"));
        QCOMPARE(r.value(4).toLongLong(), sieben);
        QCOMPARE(r.value(5).toLongLong(), saatlager);
        QCOMPARE(r.value(6).toLongLong(), 3);
    }

    // The head: an empty date becomes 1 January of this year without a word; the delivery date
    // takes the document date when entered empty; a sum discount reaches the positions that take
    // it, the entry row included.
    void kopf()
    {
        vorgaenge1 *w = zeileMit(QStringLiteral("Pellets"));
        // The document date is filled when the field is left, the delivery date already when it is
        // entered. The document date must come first, because the delivery date copies it.
        w->txtdatum->setValue(QString());
        WindowFixture::betreten(w->txtdatum, WindowFixture::Eingabe::Klick);
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20240101"));
        w->txtlieferdatum->setValue(QString());
        WindowFixture::betreten(w->txtlieferdatum, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->txtlieferdatum->value(), QStringLiteral("20240101"));
        // The position is marked directly as taking sum discount 1, independent of what the
        // article brings along.
        w->positionen()[1].summenrabattfaehig1 = 1;
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("10"), nullptr, WindowFixture::geklickt());
        // 100 is the highest sum discount allowed, so it passes without a message and brings the
        // net total to 0. Only the first percentage reaches the position; the second stays at 0.
        WindowFixture::tippen(w->txtsummenrabattprozent1, QStringLiteral("100"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        QCOMPARE(w->positionen()[1].summenrabattprozent1, Currency::fromInt(100));
        QCOMPARE(w->positionen()[1].summenrabattprozent2, Currency());
        QCOMPARE(w->txtnettosumme->value(), Currency());
    }

    // Enter steps to the next field when the plant wants it.
    void enter_data()
    {
        // The columns are the field Enter is pressed in, whether the amount rather than the price
        // is the typed one, and the field expected next. The flag matters because Enter after
        // quantity or discount goes to whichever of the two is typed. Row 0 is the last row in
        // use, so Enter from its price goes on to the sum discount and not to the empty row below.
        QTest::addColumn<QString>("von");
        QTest::addColumn<bool>("betragGetippt");
        QTest::addColumn<QString>("nach");
        QTest::newRow("count") << "txtanzahl_0" << false << "txtmenge_0";
        QTest::newRow("quantity, price typed") << "txtmenge_0" << false << "txtPreis_0";
        QTest::newRow("quantity, amount typed") << "txtmenge_0" << true << "txtbetrag_0";
        QTest::newRow("discount, amount typed") << "txtrabatt_0" << true << "txtbetrag_0";
        QTest::newRow("price of the last row in use") << "txtPreis_0" << false << "txtsummenrabattprozent1";
        QTest::newRow("sum discount 1") << "txtsummenrabattprozent1" << false << "cmdok";
        QTest::newRow("document number") << "txtbelegnummer" << false << "txtdatum";
        QTest::newRow("invoice address, last line") << "txtrechnungsadresse_5" << false << "cmdok";
    }
    void enter()
    {
        QFETCH(QString, von);
        QFETCH(bool, betragGetippt);
        QFETCH(QString, nach);
        vorgaenge1 *w = zeileMit(QStringLiteral("Pellets"));
        // Switched on only after the row exists, so zeileMit() runs without it.
        g().EnterAlsTab = 1;
        // 1 means the price is typed, 0 the amount. Set directly, so the step can be tested
        // without typing an amount first.
        w->positionen()[1].preiseingabe = betragGetippt ? 0 : 1;
        auto *f = w->findChild<QWidget *>(von);
        // The invoice address is on page 3, the other fields on page 0; the page has to be in
        // front before its field can be clicked.
        w->tabStamm->setCurrentIndex(von.startsWith(QLatin1String("txtrechnung")) ? 3 : 0);
        QTest::mouseClick(f, Qt::LeftButton);
        WindowFixture::warten();
        QTest::keyClick(f, Qt::Key_Return);
        WindowFixture::warten();
        QCOMPARE(QApplication::focusWidget()->objectName(), nach);
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
    }

    // A row worked by keys alone, Enter stepping from field to field: each number field entered
    // shows its value selected, so typing replaces it; the quantity typed finds its tier.
    void zeileMitEnter_data()
    {
        // An empty text in the key list means Enter alone, which passes the field and leaves its
        // value. The list of fields must be as long as the list of keys, since both are read with
        // the same index.
        QTest::addColumn<QString>("artikel");
        QTest::addColumn<QStringList>("tasten"); // what is typed in each field, Enter after each
        QTest::addColumn<QStringList>("felder"); // the field each one lands in
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("betrag");
        // Count 2 derives the quantity 50, which would find 7,00; the 8 typed over it gives 50 x 8
        // = 400.
        QTest::newRow("count, quantity derived, price typed over")
            << "Pellets" << QStringList{"2", "", "8"} << QStringList{"txtanzahl_0", "txtmenge_0", "txtPreis_0"}
            << "8,0000"
            << "400,0000";
        // Passing the empty count must not fix the price: 150 still finds the tier, 150 x 6,50 =
        // 975.
        QTest::newRow("count passed, quantity finds the tier")
            << "Kalk" << QStringList{"", "150", ""} << QStringList{"txtanzahl_0", "txtmenge_0", "txtPreis_0"}
            << "6,5000"
            << "975,0000";
    }
    void zeileMitEnter()
    {
        QFETCH(QString, artikel);
        QFETCH(QStringList, tasten);
        QFETCH(QStringList, felder);
        QFETCH(QString, preis);
        QFETCH(QString, betrag);
        vorgaenge1 *w = zeileMit(artikel);
        g().EnterAlsTab = 1;
        // Enter along the storage place and the VAT rate into the row's first number field.
        QTest::mouseClick(w->cboustsatz[0]->lineEdit(), Qt::LeftButton);
        WindowFixture::warten();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        WindowFixture::warten();
        // Only for Pellets is it checked that Enter arrives at the count. For Kalk the count is
        // clicked, so the loop leaves out the check of the selection for that first field.
        if (artikel == QLatin1String("Pellets"))
            QCOMPARE(QApplication::focusWidget(), w->txtanzahl[0]);
        else
            QTest::mouseClick(w->txtanzahl[0], Qt::LeftButton);
        WindowFixture::warten();
        for (int i = 0; i < tasten.size(); ++i) {
            // The field is taken from the focus in every round, so the loop goes where Enter
            // leads. The cast is null if the focus is on something other than a number field, and
            // the test stops there.
            auto *f = qobject_cast<NumberField *>(QApplication::focusWidget());
            QVERIFY(f);
            QCOMPARE(f->objectName(), felder[i]);
            if (i > 0 || artikel == QLatin1String("Pellets"))
                QCOMPARE(f->selectedText(), f->text());
            // The field is not cleared first. This works only because its value is selected;
            // otherwise the 8 would be added to the price already shown.
            QTest::keyClicks(f, tasten[i]);
            QTest::keyClick(f, Qt::Key_Return);
            WindowFixture::warten();
        }
        QCOMPARE(anlage->env.dialogs().texts(), QStringList());
        QCOMPARE(wertText(w->txtPreis[0]), preis);
        QCOMPARE(wertText(w->txtbetrag[0]), betrag);
        QCOMPARE(w->txtzwischensumme1->value(), w->txtbetrag[0]->value());
    }

    // Enter twice from the last field of the last row goes on along the chain (sum discount, then
    // the OK button) and stores nothing; cancelling the new offer from its empty second row, or
    // going back from it by Shift+Tab, says nothing of a missing article.
    void zeilenendeSpeichertNicht_data()
    {
        QTest::addColumn<QString>("von");
        QTest::newRow("price") << "txtPreis_0";
        QTest::newRow("amount") << "txtbetrag_0";
    }
    void zeilenendeSpeichertNicht()
    {
        QFETCH(QString, von);
        vorgaenge1 *w = zeileMit(QStringLiteral("Pellets"));
        g().EnterAlsTab = 1;
        const int vorher = anlage->wert("select count(*) from \"Vorgänge\"").toInt();
        // The spy has to exist before the first key, as it counts only the clicks from then on.
        QSignalSpy ok(w->cmdok, &QPushButton::clicked);
        auto *f = w->findChild<QWidget *>(von);
        QTest::mouseClick(f, Qt::LeftButton);
        WindowFixture::warten();
        // The first Enter leads to the sum discount, the second to the OK button. Each goes to the
        // widget that has the focus at that moment. Arriving on the button must not press it; a
        // third Enter is deliberately not sent.
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            WindowFixture::warten();
        }
        QCOMPARE(ok.count(), 0);
        QCOMPARE(QApplication::focusWidget(), w->cmdok);
        // The number of stored documents and the window still being open show from outside what
        // the spy shows from inside: nothing was saved and nothing closed.
        QCOMPARE(anlage->wert("select count(*) from \"Vorgänge\"").toInt(), vorher);
        QVERIFY(w->isVisible());
        QCOMPARE(anlage->env.dialogs().texts(), QStringList());
    }
    // An empty article or address left by Shift+Tab or cancelled says nothing; left forward by
    // Tab it is refused with its message and keeps the focus.
    void leereZeileVerlassen_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wie");
        QTest::addColumn<QString>("meldung");
        // Two fields with three ways out make six silent cases. The one case with a message is
        // added after the loop, for the address only; an empty message column means that nothing
        // may be shown.
        for (const char *feld : {"cboArtikel_0", "cboKunde"}) {
            const QString f = QString::fromLatin1(feld);
            QTest::addRow("%s, Shift+Tab", feld) << f << "zurueck" << "";
            QTest::addRow("%s, cancel by a click", feld) << f << "klick" << "";
            QTest::addRow("%s, cancel by its letter", feld) << f << "buchstabe" << "";
        }
        QTest::newRow("cboKunde, Tab") << "cboKunde" << "vor" << "Die Adresse ist nicht vorhanden.";
    }
    void leereZeileVerlassen()
    {
        QFETCH(QString, feld);
        QFETCH(QString, wie);
        QFETCH(QString, meldung);
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        auto *cbo = w->findChild<LookupCombo *>(feld);
        QVERIFY(cbo);
        QTest::mouseClick(cbo->lineEdit(), Qt::LeftButton);
        WindowFixture::warten();
        // The test is only about fields left empty, so a preset entry would make it meaningless.
        QVERIFY(cbo->text().isEmpty());
        if (wie == u"klick") {
            QTest::mouseClick(w->cmdabbrechen, Qt::LeftButton);
        } else if (wie == u"buchstabe") {
            // The letter is taken from the button's own caption, so the test keeps working when
            // the caption or its letter changes.
            QTest::keyClick(QApplication::focusWidget(), AccessKeys::letter(w->cmdabbrechen->text()).toLatin1(),
                            Qt::AltModifier);
            // A Qt button triggered by its letter emits its click only after a short animated
            // press, so events have to run for a while.
            QTest::qWait(300);
        } else {
            if (!meldung.isEmpty())
                anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            wie == u"zurueck" ? Qt::ShiftModifier : Qt::NoModifier);
            WindowFixture::warten();
            // Both sides are yes or no: the focus stays in the combo exactly when a message is
            // expected. The cancelling cases skip this, as they are not about where the focus
            // goes.
            QCOMPARE(cbo->isAncestorOf(QApplication::focusWidget()), !meldung.isEmpty());
        }
        WindowFixture::warten();
        const QStringList texte = anlage->env.dialogs().texts();
        // The whole list of texts is compared, so an unexpected message is printed when the test
        // fails. With an expected one there must be exactly one, beginning with the given words.
        if (meldung.isEmpty())
            QCOMPARE(texte, QStringList());
        else
            QVERIFY2(texte.size() == 1 && texte.first().startsWith(meldung), qPrintable(texte.join(u'|')));
    }

    // "n" in a number field of a row adds a row and never shows; "." becomes ",".
    void zeichen()
    {
        vorgaenge1 *w = zeileMit(QStringLiteral("Pellets"));
        WindowFixture::tippen(w->cboKunde, QStringLiteral("Kunde Eins"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("1.5"), nullptr, WindowFixture::geklickt());
        // Checked while the field still has the focus: the point is replaced as it is typed, not
        // when the field is left.
        QCOMPARE(w->txtmenge[0]->text(), QStringLiteral("1,5"));
        // The letter acts as a command: a second position appears, the focus moves to its article,
        // and the first row's quantity is still 1,5.
        QTest::keyClicks(w->txtmenge[0], QStringLiteral("n"));
        WindowFixture::warten();
        QCOMPARE(w->positionen().PositionenAnzahl(), 2);
        QCOMPARE(w->txtmenge[0]->value(), c("1,5"));
        QVERIFY(w->cboArtikel[1]->isAncestorOf(QApplication::focusWidget()));
    }
};

// Supplies main() with a QApplication, which the widgets need. The include below it is required
// because the class with Q_OBJECT is declared in a source file, so its generated code has to be
// compiled here.
QTEST_MAIN(tst_vorgaenge1felder)
#include "tst_vorgaenge1felder.moc"
