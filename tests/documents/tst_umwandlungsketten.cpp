// Conversions through the real journal, its conversion dialog and the editor that completes the
// new document, in both program types: every converted row keeps the source row it came from, so
// "Mengen abziehen" takes each row off its own source row (a note holding one article in two
// places, two notes combined into one invoice), a movement passed on counts at its source row's
// moment (a stock-taking between note and invoice), a deleted invoice gives its notes back what
// it took, and a note another workstation converted meanwhile is not converted again. Throughout,
// every delivered quantity leaves the stock once and stands in exactly one open or invoiced
// document.
#include "editoreingabe.h"
#include "wiegungsanlage.h"

#include "support/anderswo.h"

#include "common/documentconversion.h"
#include "common/voucherstore.h"
#include "documents/vorgaengekonv.h"
#include "ui/windownames.h"
#include "stock/bestand.h"
#include "stock/figure/artikelbestand.h"

namespace {

const QString Konv = QStringLiteral("VorgängeKonv");

struct Zeile
{
    qint64 artikel;
    int menge;
    qint64 lagerstelle;
};

QString programm(int typ)
{
    return typ == 7 ? QStringLiteral("biogas") : QStringLiteral("merchandise");
}

} // namespace

class tst_umwandlungsketten : public QObject
{
    Q_OBJECT

    std::unique_ptr<Wiegungsanlage> a;
    qint64 halle = 0, zweiter = 0;

    void schalter(int rechnung, int lieferschein)
    {
        a->exec("update Einstellungen set LagerbewegungVerkaufRechnung = ?, LagerbewegungVerkaufLieferschein = ?, "
                "LagerbewegungZukaufRechnung = ?, LagerbewegungZukaufLieferschein = ?",
                {rechnung, lieferschein, rechnung, lieferschein});
    }
    Currency bestand(qint64 artikel, qint64 lagerstelle = 0) const
    {
        std::optional<Lagerbestand::Stand> s;
        const QList<qint64> plaetze = lagerstelle ? QList<qint64>{lagerstelle} : QList<qint64>{};
        if (const DbError e =
                Lagerbestand::ArtikelBestand(PlantDb::plantDatabase(), artikel, QStringLiteral("99991231"), plaetze, s))
            qFatal("stock: %s", qPrintable(e.text));
        return s ? s->menge : Currency();
    }
    // A document as the editor stores a new one of its kind: its kind's stock mark, today's date.
    qint64 beleg(int art, double nummer, const QList<Zeile> &zeilen)
    {
        PositionArray p;
        p.neu(g().StdLNrEinheiten);
        for (int i = 1; i <= zeilen.size(); ++i) {
            if (i > 1)
                p.add(g().StdLNrEinheiten);
            Belegposition &z = p[i];
            z.position = i;
            z.artikel = zeilen[i - 1].artikel;
            z.ustsatz = g().StdLNrSteuersaetze;
            z.lagerstelle = zeilen[i - 1].lagerstelle;
            z.mengeist = Currency::fromInt(zeilen[i - 1].menge);
            z.preis = Currency::fromInt(5);
            z.wert = z.mengeist * z.preis;
            z.anzahleingabe = 0;
            z.preiseingabe = 1;
        }
        DocumentStore::SaveRequest r = a->kopf(art, nummer, 2);
        r.head.Kunde = a->adressen[0];
        r.head.Datum1 = Clock::today().toString(QStringLiteral("yyyyMMdd"));
        r.head.FormularName = {QStringLiteral("Vorgänge_Lieferscheine_Formular"), QStringLiteral(" "),
                               QStringLiteral(" ")};
        std::optional<int> mark;
        DocumentStore::stockMarkPreset(PlantDb::plantDatabase(), art, &mark);
        r.head.Lagerbewegung = mark.value_or(0);
        return Anlage::speichern(r, p);
    }
    // A stock-taking of the article's whole quantity in the main store, saved now.
    void zaehlen(qint64 artikel, int menge)
    {
        PositionArray p;
        p.neu(g().StdLNrEinheiten);
        p.setCount(1);
        p[1].position = 1;
        p[1].artikel = artikel;
        p[1].mengeist = Currency::fromInt(menge);
        p[1].lagerstelle = g().StdLNrLagerstellen;
        VoucherStore::SaveRequest r;
        r.switches = bestand::schalterwerte();
        r.head.art = r.switches.art;
        r.head.nummer = 1;
        r.head.datum1 = Clock::today().toString(QStringLiteral("yyyyMMdd"));
        r.head.preisliste = g().StdLNrPreislisten;
        QCOMPARE(VoucherStore::save(PlantDb::plantDatabase(), r, p).outcome, VoucherStore::SaveResult::Outcome::Saved);
    }
    static void zeile(vorgaenge *j, qint64 schluessel, Qt::KeyboardModifiers mit = {})
    {
        journalZeile(j, schluessel, mit);
    }
    // The conversion dialog opened from the journal, as the user chooses "konvertieren".
    VorgaengeKonv *dialog(vorgaenge *j)
    {
        j->cboRechnung->setCurrentIndex(0);
        emit j->cboRechnung->activated(0);
        QCoreApplication::processEvents();
        return qobject_cast<VorgaengeKonv *>(WindowFactory::find(Konv));
    }
    // The journal's current document (with the rows selected) converted into `ziel`, the boxes
    // set as given; the new document's key.
    qint64 konvertieren(vorgaenge *j, int ziel, bool abziehen, bool verarbeitet = true)
    {
        VorgaengeKonv *d = dialog(j);
        if (!d)
            return 0;
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(ziel));
        d->chkabziehen->setChecked(abziehen);
        d->chkVerarbeitet->setChecked(verarbeitet);
        const qint64 vorher = a->id("select coalesce(max(Lnummer), 0) from \"Vorgänge\"");
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        return a->id("select coalesce(max(Lnummer), 0) from \"Vorgänge\" where Lnummer > ? and Art = ?",
                     {vorher, ziel});
    }
    // The editor that completes the new document: the journal opened it, or the user opens it
    // with "Ändern"; a quantity typed into its first row, then OK or "Abbrechen".
    void fertigstellen(int ziel, qint64 neu, const QString &menge, bool abbrechen)
    {
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        if (!w || !w->isVisible() || w->schluessel() != neu)
            w = a->oeffnen(ziel, JournalLink::Aendern, neu);
        QVERIFY(w);
        QCOMPARE(w->schluessel(), neu);
        if (!menge.isEmpty())
            WindowFixture::tippen(w->txtmenge[0], menge, nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(abbrechen ? w->cmdabbrechen : w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
    }
    Currency summe(const QString &sql, const QVariantList &werte) const
    {
        return Currency::fromSql(a->wert(sql, werte));
    }
    // Each delivered quantity is in exactly one open document or in an invoice, and leaves the
    // stock once (when a switch of its side is set).
    void einmal(const QList<qint64> &scheine, qint64 rechnung, int geliefert, bool bewegt)
    {
        Currency offen;
        for (const qint64 s : scheine)
            if (a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {s}).toInt() == 1)
                offen += summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {s});
        QCOMPARE(offen + summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {rechnung}),
                 Currency::fromInt(geliefert));
        Currency bewegung;
        QList<qint64> belege = scheine;
        belege << rechnung;
        for (const qint64 v : std::as_const(belege))
            bewegung += summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ? and Lagerbewegung = 1", {v});
        QVERIFY2(bewegung == (bewegt ? Currency::fromInt(geliefert) : Currency()),
                 qPrintable(bewegung.toString(4) + u' ' +
                            Anderswo::zeilen("select Vorgang, mengeist, Lagerbewegung from Bewegungen").join(u',')));
    }

private slots:
    void init()
    {
        a = std::make_unique<Wiegungsanlage>();
        vorgaengeKonvRegistrieren();
        g().MeldungTitel2 = QStringLiteral("Titel2");
        g().FilterArtikel = 0;
        a->exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (5, 'Halle', 1)");
        halle = a->id("select Lnummer from Lagerstellen where nummer = 5");
        zweiter = a->id("select min(Lnummer) from Artikel where Lnummer <> ? and aktiv = 1", {a->mais});
    }
    void cleanup()
    {
        const int offen = a->env.dialogs().pending();
        WindowFactory::close(Konv);
        a.reset();
        QCOMPARE(offen, 0);
    }

    // A delivery note holding one article in two rows (10 in the main store, 5 in the Halle)
    // converted whole into an invoice with "Mengen abziehen" and "verarbeitet": each row takes
    // its own note row, so the stock moves by 15 (10 and 5 as delivered), the note is empty and
    // processed; 4 typed into the first row leave 6 of it on the note, which stays open. The
    // invoice's rows are of its own kind and its head prints on the invoice's form, whether the
    // editor is left by OK or by "Abbrechen".
    void zeilenweise_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("rechnungSchalter");
        QTest::addColumn<int>("lieferscheinSchalter");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<bool>("abbrechen");
        for (const int typ : {7, 3})
            for (const auto &[r, l] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{0, 0}})
                for (const auto &[getippt, abbrechen] :
                     {std::pair{QString(), false}, std::pair{QStringLiteral("4"), false}, std::pair{QString(), true}})
                    QTest::addRow("%s, switches %d%d, %s", qPrintable(programm(typ)), r, l,
                                  abbrechen         ? "cancelled"
                                  : getippt.isEmpty() ? "OK"
                                                      : "4 typed")
                        << typ << r << l << getippt << abbrechen;
    }
    void zeilenweise()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, rechnungSchalter);
        QFETCH(int, lieferscheinSchalter);
        QFETCH(QString, getippt);
        QFETCH(bool, abbrechen);
        schalter(rechnungSchalter, lieferscheinSchalter);
        const bool bewegt = rechnungSchalter || lieferscheinSchalter;
        const qint64 haupt = g().StdLNrLagerstellen;
        const qint64 ls = beleg(4, 69, {{a->mais, 10, haupt}, {a->mais, 5, halle}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        const qint64 re = konvertieren(j, 7, true);
        QVERIFY(re > 0);
        fertigstellen(7, re, getippt, abbrechen);
        if (QTest::currentTestFailed())
            return;

        const int erster = getippt.isEmpty() ? 10 : getippt.toInt();
        QCOMPARE(bestand(a->mais), bewegt ? Currency::fromInt(-15) : Currency());
        QCOMPARE(bestand(a->mais, haupt), bewegt ? Currency::fromInt(-10) : Currency());
        QCOMPARE(bestand(a->mais, halle), bewegt ? Currency::fromInt(-5) : Currency());
        QCOMPARE(Anderswo::zeilen("select mengeist / 10000 from Bewegungen where Vorgang = ? order by laufnummer", {ls}),
                 (QStringList{QString::number(10 - erster), QStringLiteral("0")}));
        QCOMPARE(a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {ls}).toInt(), erster == 10 ? 0 : 1);
        einmal({ls}, re, 15, bewegt);
        QCOMPARE(Anderswo::zeilen("select Belegeart || '/' || laufnummer from Bewegungen where Vorgang = ? order by "
                                  "laufnummer",
                                  {re}),
                 (QStringList{"7/1", "7/2"}));
        QCOMPARE(a->wert("select FormularName1 from \"Vorgänge\" where Lnummer = ?", {re}).toString(),
                 vorgaenge1::standardFormular(PlantDb::plantDatabase(), 7, a->adressen[0]));
        // The note's head holds what is left of it.
        QCOMPARE(summe("select Nettosumme from \"Vorgänge\" where Lnummer = ?", {ls}).toString(2),
                 Currency::fromInt(5 * (10 - erster)).toString(2));
    }

    // Workstation 1 opens the conversion dialog on a delivery note and ticks "Mengen abziehen";
    // workstation 2 changes the note meanwhile, on its own connection to the plant file, while
    // workstation 1 works in the journal. Back in the dialog, it still holds what the user ticked
    // and what it read as it opened: its OK is refused with the other-workstation message and
    // writes nothing. The second OK, after the message, converts the note as it stands now.
    void dialogBehaelt_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<QString>("aenderung");
        for (const int typ : {7, 3}) {
            QTest::addRow("%s, a row changed", qPrintable(programm(typ)))
                << typ << "update Bewegungen set mengeist = 80000, Anzahl = 80000 where Vorgang = ?";
            QTest::addRow("%s, the head changed", qPrintable(programm(typ)))
                << typ << "update \"Vorgänge\" set info = 'anderswo' where Lnummer = ?";
        }
    }
    void dialogBehaelt()
    {
        QFETCH(int, programmtyp);
        QFETCH(QString, aenderung);
        schalter(1, 0);
        const qint64 ls = beleg(4, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        VorgaengeKonv *d = dialog(j);
        QVERIFY(d);
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(7));
        d->chkabziehen->setChecked(true);
        d->chkVerarbeitet->setChecked(false);
        WindowFactory::open(WindowName::Journal);
        QCoreApplication::processEvents();
        Anderswo::ausfuehren({aenderung}, {ls});
        WindowFactory::open(Konv);
        QCoreApplication::processEvents();
        QCOMPARE(WindowFactory::find(Konv), d);
        QVERIFY(d->chkabziehen->isChecked());
        QVERIFY(!d->chkVerarbeitet->isChecked());
        QCOMPARE(d->cboBelegeart->currentData().toInt(), 7);
        const QStringList vorher = Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                                   Anderswo::zeilen("select * from Bewegungen order by Lnummer");
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, Anderswo::Geaendert);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                     Anderswo::zeilen("select * from Bewegungen order by Lnummer"),
                 vorher);
        QCOMPARE(WindowFactory::find(Konv), d);
        QVERIFY(d->chkabziehen->isChecked());
        // Told, the user converts the note as it stands now.
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        const qint64 re = a->id("select coalesce(max(Lnummer), 0) from \"Vorgänge\" where Art = 7");
        QVERIFY(re > ls);
        const int geliefert = aenderung.contains(QStringLiteral("mengeist")) ? 8 : 10;
        fertigstellen(7, re, QString(), false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bestand(a->mais), Currency::fromInt(-geliefert));
        einmal({ls}, re, geliefert, true);
    }

    // In the English interface the dialog offers its kinds in English, and the conversion goes as
    // in German: the journal goes to the new document's kind and stands on it, and the editor
    // opens it for completion under the kind's caption; in both program types, on both sides.
    void englisch_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("quelle");
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<int>("ziel");
        QTest::addColumn<QString>("angeboten");
        QTest::addColumn<QString>("titel");
        for (const int typ : {7, 3}) {
            QTest::addRow("%s, note into invoice", qPrintable(programm(typ)))
                << typ << 4 << "Lieferscheine" << 7 << "Invoice" << "Rechnung fertigstellen";
            QTest::addRow("%s, order into note", qPrintable(programm(typ)))
                << typ << 3 << "Bestellungen" << 4 << "Delivery note"
                << "Lieferschein fertigstellen, Mengen beim zugrundeliegenden Beleg abziehen";
            QTest::addRow("%s, incoming note into incoming invoice", qPrintable(programm(typ)))
                << typ << 14 << "Eingangslieferscheine" << 17 << "Incoming invoice" << "Eingangsrechnung fertigstellen";
        }
    }
    void englisch()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, quelle);
        QFETCH(QString, knoten);
        QFETCH(int, ziel);
        QFETCH(QString, angeboten);
        QFETCH(QString, titel);
        g().SpracheNr = 2;
        const qint64 q = beleg(quelle, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(programmtyp, knoten);
        zeile(j, q);
        VorgaengeKonv *d = dialog(j);
        QVERIFY(d);
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(ziel));
        QCOMPARE(d->cboBelegeart->currentText(), angeboten);
        const bool abziehen = titel.contains(QStringLiteral("abziehen"));
        d->chkabziehen->setChecked(abziehen);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        const qint64 neu = a->id("select max(Lnummer) from \"Vorgänge\" where Art = ?", {ziel});
        QVERIFY(neu > q);
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        QCOMPARE(g().JournalArt, ziel);
        QCOMPARE(j->datvorgaenge->field(QStringLiteral("Lnummer")).toLongLong(), neu);
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->schluessel(), neu);
        QCOMPARE(w->aktion(), int(JournalLink::Aendern));
        QCOMPARE(w->windowTitle(), titel);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {q}).toInt(), 0);
    }

    // A stock-taking saved between a delivery note and its invoice counted the note's goods: the
    // invoice that takes them off the note moves them at the note's moment, so the stock stays
    // what was counted; on the purchase side the same.
    void stichtag_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<bool>("einkauf");
        QTest::addColumn<QString>("getippt");
        for (const int typ : {7, 3})
            for (const bool einkauf : {false, true})
                for (const QString &getippt : {QString(), QStringLiteral("4")})
                    QTest::addRow("%s, %s, %s", qPrintable(programm(typ)), einkauf ? "purchase" : "sales",
                                  getippt.isEmpty() ? "whole" : "4 typed")
                        << typ << einkauf << getippt;
    }
    void stichtag()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, einkauf);
        QFETCH(QString, getippt);
        schalter(1, 0);
        Clock::set(QDateTime(QDate(2024, 6, 3), QTime(8, 0)));
        const qint64 ls = beleg(einkauf ? 14 : 4, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        Clock::set(QDateTime(QDate(2024, 6, 4), QTime(9, 0)));
        const int gezaehlt = einkauf ? 10 : 90;
        zaehlen(a->mais, gezaehlt);
        Clock::set(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        vorgaenge *j =
            a->journal(programmtyp, einkauf ? QStringLiteral("Eingangslieferscheine") : QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        const int ziel = einkauf ? 17 : 7;
        const qint64 re = konvertieren(j, ziel, true);
        QVERIFY(re > 0);
        fertigstellen(ziel, re, getippt, false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bestand(a->mais), Currency::fromInt(gezaehlt));
        einmal({ls}, re, 10, true);
        // The invoice keeps its own date for everything else.
        QCOMPARE(a->wert("select min(Datum) from Bewegungen where Vorgang = ?", {re}).toString(),
                 QStringLiteral("20240605"));
    }

    // Two delivery notes of one customer (10 of the article; 3 of it and 5 of another) combined
    // into one invoice with "Mengen abziehen": both notes are taken off row by row and marked
    // processed, the invoice's rows are numbered on; the stock moves by what was delivered.
    void zusammengefasst_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("rechnungSchalter");
        for (const int typ : {7, 3})
            for (const int r : {1, 0})
                QTest::addRow("%s, %s", qPrintable(programm(typ)), r ? "invoice switch" : "no switch")
                    << typ << r;
    }
    void zusammengefasst()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, rechnungSchalter);
        schalter(rechnungSchalter, 0);
        const qint64 haupt = g().StdLNrLagerstellen;
        const Currency zweiterVorher = bestand(zweiter);
        const qint64 ls1 = beleg(4, 106, {{a->mais, 10, haupt}});
        const qint64 ls2 = beleg(4, 107, {{a->mais, 3, haupt}, {zweiter, 5, haupt}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls1);
        zeile(j, ls2, Qt::ControlModifier);
        const qint64 re = konvertieren(j, 7, true);
        QVERIFY(re > 0);
        fertigstellen(7, re, {}, false);
        if (QTest::currentTestFailed())
            return;
        const bool bewegt = rechnungSchalter == 1;
        QCOMPARE(bestand(a->mais), bewegt ? Currency::fromInt(-13) : Currency());
        QCOMPARE(bestand(zweiter) - zweiterVorher, bewegt ? Currency::fromInt(-5) : Currency());
        for (const qint64 s : {ls1, ls2}) {
            QCOMPARE(a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {s}).toInt(), 0);
            QCOMPARE(summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {s}), Currency());
        }
        QCOMPARE(Anderswo::zeilen("select laufnummer from Bewegungen where Vorgang = ? order by laufnummer", {re}),
                 (QStringList{"1", "2", "3"}));
        einmal({ls1, ls2}, re, 18, bewegt);
    }

    // A converted invoice deleted in the journal: its note gets back what the invoice took (and
    // moves it again) and is open again, to be invoiced anew; the question says so.
    void loeschen_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<bool>("abziehen");
        QTest::addColumn<QString>("rechnungen");
        for (const int typ : {7, 3})
            for (const bool abziehen : {true, false})
                QTest::addRow("%s, %s", qPrintable(programm(typ)), abziehen ? "subtracted" : "kept")
                    << typ << abziehen << (typ == 7 ? QStringLiteral("Rechnungen") : QStringLiteral("Zielrechnungen"));
    }
    void loeschen()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, abziehen);
        QFETCH(QString, rechnungen);
        schalter(1, 0);
        const qint64 ls = beleg(4, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        const qint64 re = konvertieren(j, 7, abziehen);
        QVERIFY(re > 0);
        fertigstellen(7, re, {}, false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {ls}).toInt(), 0);
        QCOMPARE(bestand(a->mais), Currency::fromInt(-10));

        j = a->journal(programmtyp, rechnungen);
        zeile(j, re);
        a->env.dialogs().expectMessage(Dialogs::Answer::Yes,
                                       QStringLiteral("wirklich löschen?\n\nWas aus diesen Belegen übernommen wurde, geht "
                                                      "an sie zurück; sie sind wieder offen:\nLieferschein 69 vom "
                                                      "03.06.2024"));
        QTest::mouseClick(j->cmdloeschen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(a->id("select count(*) from \"Vorgänge\" where Lnummer = ?", {re}), 0);
        QCOMPARE(a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {ls}).toInt(), 1);
        QCOMPARE(summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {ls}), Currency::fromInt(10));
        QCOMPARE(summe("select Nettosumme from \"Vorgänge\" where Lnummer = ?", {ls}), Currency::fromInt(50));
        QCOMPARE(bestand(a->mais), Currency::fromInt(-10));
    }

    // An offer converted into a delivery note with "Mengen abziehen": the offer moved nothing, so
    // the note's rows move the goods by the editor's stock box, which starts as the kind's preset
    // and which the user may clear.
    void lagerbewegungImEditor_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<bool>("abwaehlen");
        for (const int typ : {7, 3})
            for (const bool abwaehlen : {false, true})
                QTest::addRow("%s, %s", qPrintable(programm(typ)), abwaehlen ? "box cleared" : "box kept")
                    << typ << abwaehlen;
    }
    void lagerbewegungImEditor()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, abwaehlen);
        schalter(1, 0);
        const qint64 angebot = beleg(1, 16, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Angebote"));
        zeile(j, angebot);
        const qint64 ls = konvertieren(j, 4, true);
        QVERIFY(ls > 0);
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        if (!w || !w->isVisible() || w->schluessel() != ls)
            w = a->oeffnen(4, JournalLink::Aendern, ls);
        QVERIFY(w->chkRe->isChecked());
        if (abwaehlen)
            QTest::mouseClick(w->chkRe, Qt::LeftButton, {}, QPoint(4, w->chkRe->height() / 2));
        QCOMPARE(w->chkRe->isChecked(), !abwaehlen);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(bestand(a->mais), abwaehlen ? Currency() : Currency::fromInt(-10));
        QCOMPARE(summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {angebot}), Currency());
    }

    // Workstation 1 opens the conversion dialog on a delivery note; workstation 2 converts the
    // same note meanwhile, on its own connection to the plant file: workstation 1's OK is
    // refused with the other-workstation message, and the note is invoiced once.
    void zweiterArbeitsplatz_data()
    {
        QTest::addColumn<bool>("abziehen");
        QTest::newRow("subtracted there") << true;
        QTest::newRow("marked there") << false;
    }
    void zweiterArbeitsplatz()
    {
        QFETCH(bool, abziehen);
        schalter(1, 0);
        const qint64 ls = beleg(4, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(7, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        VorgaengeKonv *d = dialog(j);
        QVERIFY(d);
        {
            const QString name = QStringLiteral("arbeitsplatz2");
            QVERIFY(!Db::openExisting(PlantDb::pfad(), name));
            DocumentStore::ConvertRequest r;
            r.zielArt = 7;
            r.sources = {ls};
            r.subtract = abziehen;
            r.processed = true;
            r.today = QStringLiteral("20240603");
            QVERIFY(DocumentStore::convert(Db::connection(name), r).ok());
            Db::close(name);
        }
        const QStringList vorher = Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                                   Anderswo::zeilen("select * from Bewegungen order by Lnummer");
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(7));
        d->chkabziehen->setChecked(true);
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, Anderswo::Geaendert);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                     Anderswo::zeilen("select * from Bewegungen order by Lnummer"),
                 vorher);
        QCOMPARE(a->id("select count(*) from \"Vorgänge\" where Art = 7 and Kunde = ?", {a->adressen[0]}), 1);
        QVERIFY(Anderswo::protokolliert(QStringLiteral("VorgängeKonv")));
    }
};

QTEST_MAIN(tst_umwandlungsketten)
#include "tst_umwandlungsketten.moc"
