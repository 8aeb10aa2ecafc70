// The conversion of journal documents into one new document of another kind: the number range,
// the copied head and positions, the reference line, a failure at any point leaving the plant as
// it was; and the dialog on the real journal and document editor.
#include "editoreingabe.h"

#include "common/documentconversion.h"
#include "common/positionarray.h"
#include "common/protokoll.h"
#include "common/texte.h"
#include "documents/vorgaengekonv.h"
#include "stock/figure/artikelbestand.h"
#include "ui/accesskeys.h"

#include <QAbstractButton>
#include <QGroupBox>

namespace {

const QString HeuteText = QStringLiteral("20240603");
const QString Konv = QStringLiteral("VorgängeKonv");
// The kinds the dialog offers on each side.
const QStringList Verkauf{"Angebot", "Reservierung", "Bestellung", "Lieferschein", "Rechnung"};
const QStringList Zukauf{"Lieferantenbestellung", "Eingangslieferschein", "Eingangsrechnung"};

} // namespace

class tst_vorgaengekonv : public QObject
{
    Q_OBJECT

    std::unique_ptr<Anlage> anlage;

    QVariant wert(const QString &sql, const QVariantList &v = {}) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        if (Db::query(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    void exec(const QString &sql, const QVariantList &v = {}) const
    {
        if (const DbError e = Db::exec(PlantDb::plantDatabase(), sql, v))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
    }
    // A head of the kind with rows of article 2 whose texts are given (empty text: Null), moving
    // stock or not.
    qint64 beleg(int art, int nummer, const QStringList &texte, const QString &datum1 = QStringLiteral("20070305"),
                 int lagerbewegung = 1)
    {
        exec(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Datum2, Aktiv, Nettosumme) "
                            "VALUES (?, ?, ?, '20070301', 1, 5)"),
             {art, nummer, datum1});
        const qint64 k = wert(QStringLiteral("SELECT max(Lnummer) FROM \"Vorgänge\"")).toLongLong();
        int p = 0;
        for (const QString &t : texte)
            exec(QStringLiteral("INSERT INTO Bewegungen (Vorgang, position, Belegeart, Richtung, Lagerbewegung, "
                                "artikeltext, Datum, artikel, mengeist, mengesoll) VALUES (?, ?, ?, 1, ?, ?, "
                                "'20070305', 2, 10000, 10000)"),
                 {k, ++p, art, lagerbewegung, t.isEmpty() ? QVariant() : QVariant(t)});
        return k;
    }
    // Every row of a table in key order, as text: what a failed run must leave alone.
    QString abbild(const QString &tabelle) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("SELECT * FROM \"%1\" ORDER BY Lnummer").arg(tabelle));
        QStringList zeilen;
        while (q.next()) {
            QStringList z;
            for (int i = 0; i < q.record().count(); ++i)
                z << q.value(i).toString();
            zeilen << z.join(u'|');
        }
        return zeilen.join(u'\n');
    }
    // One column of the new document's rows in position order.
    QStringList spalte(qint64 vorgang, const QString &feld) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("SELECT %1 FROM Bewegungen WHERE Vorgang = ? ORDER BY position").arg(feld),
                  {vorgang});
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static DocumentStore::ConvertResult umwandeln(int ziel, const QList<qint64> &quellen, bool processed,
                                                  bool reference)
    {
        DocumentConversion::Options o;
        o.processed = processed;
        o.reference = reference;
        const DocumentStore::ConvertResult e =
            DocumentConversion::BelegeUmwandeln(PlantDb::plantDatabase(), ziel, quellen, o, HeuteText);
        if (!e.ok())
            qWarning("%s", qPrintable(e.fehler.text));
        return e;
    }
    // A document of the two goods as the editor stores it: 10 of article 2 at 3,00 and 5 of
    // article 3 at 2,00, at the standard rate, net prices, the quantities entered.
    qint64 ware(int art, int lagerbewegung)
    {
        PositionArray a;
        a.neu(g().StdLNrEinheiten);
        a.add(g().StdLNrEinheiten);
        const qint64 regelsatz = wert(QStringLiteral("SELECT Lnummer FROM \"Steuersätze\" WHERE Nummer = 1")).toLongLong();
        const std::array<std::pair<qint64, int>, 2> zeilen{{{2, 10}, {3, 5}}};
        for (int i = 1; i <= 2; ++i) {
            Belegposition &p = a[i];
            p.position = i;
            p.artikel = zeilen[i - 1].first;
            p.ustsatz = regelsatz;
            p.lagerstelle = g().StdLNrLagerstellen;
            p.mengeist = Currency::fromInt(zeilen[i - 1].second);
            p.preis = Currency::fromInt(4 - i);
            p.wert = p.mengeist * p.preis;
            p.preiseingabe = 1;
        }
        DocumentStore::SaveRequest r = anlage->kopf(art, 500, 2);
        r.head.Datum1 = QStringLiteral("20240520");
        r.head.Lagerbewegung = lagerbewegung;
        return Anlage::speichern(r, a);
    }
    static Currency bestand(qint64 artikel)
    {
        std::optional<Lagerbestand::Stand> s;
        if (const DbError e =
                Lagerbestand::ArtikelBestand(PlantDb::plantDatabase(), artikel, QStringLiteral("99991231"), {}, s))
            qFatal("stock: %s", qPrintable(e.text));
        return s ? s->menge : Currency();
    }
    // The head's totals against those the program reckons from its stored rows.
    void kopfWieZeilen(qint64 vorgang, const char *was)
    {
        const std::optional<DocumentHead> kopf = DocumentStore::readHead(PlantDb::plantDatabase(), vorgang);
        QVERIFY2(kopf, was);
        std::optional<DocumentTotals::StoredTotals> soll;
        QVERIFY2(!DocumentStore::totalsOfRows(PlantDb::plantDatabase(), vorgang, &soll), was);
        QVERIFY2(soll, was);
        QVERIFY2(kopf->Nettosumme == soll->Nettosumme, was);
        QVERIFY2(kopf->ustsumme == soll->ustsumme, was);
        QVERIFY2(kopf->Bruttosumme == soll->Bruttosumme, was);
        QVERIFY2(kopf->Mengensumme == soll->Mengensumme, was);
    }
    // The sum discount the document grants, on its head and on its rows: the head's percentage on
    // the rows whose article takes it, 0 on the others, and the head's subtotals as an independent
    // reckoning of its rows gives them (each row's value less the discount, rounded to the cent).
    void rabattWieZeilen(qint64 vorgang, const Currency &prozent, const QString &was)
    {
        const QByteArray w = was.toUtf8();
        const std::optional<DocumentHead> kopf = DocumentStore::readHead(PlantDb::plantDatabase(), vorgang);
        QVERIFY2(kopf, w);
        QVERIFY2(kopf->Rabattprozent1 == prozent, w + " " + kopf->Rabattprozent1.toString(2).toUtf8());
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q,
                  QStringLiteral("SELECT b.wert, b.summenrabattprozent1, a.\"SummenRabattfähig1\" FROM Bewegungen b "
                                 "JOIN Artikel a ON a.Lnummer = b.artikel WHERE b.Vorgang = ?"),
                  {vorgang});
        Currency vorher, nachher;
        while (q.next()) {
            const Currency wert = Currency::fromSql(q.value(0));
            const Currency satz = q.value(2).toInt() == 1 ? prozent : Currency();
            QVERIFY2(Currency::fromSql(q.value(1)) == satz, w + " row percentage");
            vorher += wert;
            nachher += Currency::mulDiv(wert, Currency::fromInt(100) - satz, Currency::fromInt(100)).rounded(2);
        }
        QVERIFY2(kopf->ZwSumme1 == vorher, w + " " + kopf->ZwSumme1.toString(2).toUtf8());
        QVERIFY2(kopf->ZwSumme2 == nachher,
                 w + " " + kopf->ZwSumme2.toString(2).toUtf8() + " / " + nachher.toString(2).toUtf8());
        kopfWieZeilen(vorgang, w.constData());
    }
    // "P2", priced like "P1" at 4,00 without tiers, takes no sum discount; "P1" takes it.
    qint64 rabattArtikel(const Preisartikel &a)
    {
        exec(QStringLiteral("UPDATE Artikel SET \"SummenRabattfähig1\" = 1 WHERE Lnummer = ?"), {a.p1});
        exec(
            QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, "
                           "Einheit, lagerstelle, gebinde1, Verrechnungeinheit, Inhalt1, Fix1, kommapreis, kommamenge, "
                           "\"SummenRabattfähig1\") SELECT 'P2', 'Pakete', 1, 'k', Artikelgruppe, Einheit, "
                           "lagerstelle, gebinde1, Verrechnungeinheit, Inhalt1, Fix1, kommapreis, kommamenge, 0 FROM "
                           "Artikel WHERE Lnummer = ?"),
            {a.p1});
        const qint64 p2 = wert(QStringLiteral("SELECT Lnummer FROM Artikel WHERE \"kürzel\" = 'P2'")).toLongLong();
        exec(QStringLiteral("INSERT INTO Preise (artikel, preisliste, preis, preis1, preis2, preis3) SELECT ?, "
                            "preisliste, 40000, 0, 0, 0 FROM Preise WHERE artikel = ?"),
             {p2, a.p1});
        return p2;
    }
    // The quantity of the article in the document's rows.
    Currency menge(qint64 vorgang, qint64 artikel) const
    {
        return Currency::fromSql(
            wert(QStringLiteral("SELECT total(mengeist) FROM Bewegungen WHERE Vorgang = ? AND artikel = ?"),
                 {vorgang, artikel}));
    }
    // The forms of the kinds the editor's fixture has none for.
    void formulare()
    {
        for (const char *n : {"Vorgänge_Bestellungen_Formular", "Vorgänge_Eingangslieferscheine_Formular"}) {
            QFile f(QDir(anlage->env.programDir()).filePath(QStringLiteral("Reporte/%1.lst").arg(QString::fromUtf8(n))));
            f.open(QIODevice::WriteOnly);
        }
    }
    void schalter(int verkaufRechnung, int verkaufLieferschein, int zukaufRechnung = 0, int zukaufLieferschein = 0)
    {
        exec(QStringLiteral("UPDATE Einstellungen SET LagerbewegungVerkaufRechnung = ?, "
                            "LagerbewegungVerkaufLieferschein = ?, LagerbewegungZukaufRechnung = ?, "
                            "LagerbewegungZukaufLieferschein = ?"),
             {verkaufRechnung, verkaufLieferschein, zukaufRechnung, zukaufLieferschein});
    }
    // The journal's convert command on its current document, the target and the subtract box
    // chosen, OK; the editor that comes up to complete the new document.
    vorgaenge1 *konvertieren(vorgaenge *j, int ziel, bool abziehen)
    {
        QTest::mouseClick(j->cmdRechnung, Qt::LeftButton);
        QCoreApplication::processEvents();
        auto *d = qobject_cast<VorgaengeKonv *>(WindowFactory::find(Konv));
        if (!d)
            return nullptr;
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(ziel));
        d->chkabziehen->setChecked(abziehen);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (!QTest::qWaitFor([] { return !WindowFactory::find(Konv); }))
            return nullptr;
        return qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
    }
    // The key of the journal's current document.
    static qint64 aktuell(vorgaenge *j)
    {
        return j->datvorgaenge->isEmpty() ? 0 : j->datvorgaenge->field(QStringLiteral("Lnummer")).toLongLong();
    }
    // The editor's OK, as a user clicks it.
    static void ok(vorgaenge1 *w)
    {
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
    }
    VorgaengeKonv *dialog(const QString &knoten, int programmtyp = 7)
    {
        vorgaenge *j = anlage->journal(programmtyp);
        if (knoten != QLatin1String("Angebote"))
            j->ArtAusKnoten(knoten);
        QCoreApplication::processEvents();
        auto *d = qobject_cast<VorgaengeKonv *>(WindowFactory::open(Konv));
        QCoreApplication::processEvents();
        return d;
    }

private slots:
    void init()
    {
        anlage = std::make_unique<Anlage>();
        vorgaengeKonvRegistrieren();
        g().MeldungTitel2 = QStringLiteral("Titel2");
    }
    void cleanup()
    {
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        WindowFactory::close(Konv);
        anlage.reset();
    }

    // Invoices count with cash invoices, incoming ones with theirs, the other kinds alone.
    void nummer_data()
    {
        QTest::addColumn<int>("ziel");
        QTest::addColumn<qint64>("erwartet");
        QTest::newRow("offer after 100") << 1 << qint64(101);
        QTest::newRow("invoice after cash 57") << 7 << qint64(58);
        QTest::newRow("empty range") << 3 << qint64(1);
        QTest::newRow("incoming after 18") << 17 << qint64(10);
        QTest::newRow("supplier order alone") << 13 << qint64(1);
    }
    void nummer()
    {
        QFETCH(int, ziel);
        QFETCH(qint64, erwartet);
        beleg(18, 9, {});
        beleg(14, 30, {});
        const auto e = umwandeln(ziel, {anlage->angebot}, false, false);
        QCOMPARE(qint64(e.nummer), erwartet);
        QCOMPARE(wert(QStringLiteral("SELECT nummer FROM \"Vorgänge\" WHERE Lnummer = ?"), {e.lnummer}).toLongLong(),
                 erwartet);
    }

    // Several sources make one document: the head of the first with the totals of all their rows
    // and no down payment, the rows of all numbered on without a gap, keeping the sources' kinds.
    void zusammenfassen_data()
    {
        QTest::addColumn<bool>("verarbeitet");
        QTest::newRow("sources marked") << true;
        QTest::newRow("sources untouched") << false;
    }
    void zusammenfassen()
    {
        QFETCH(bool, verarbeitet);
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 1"));
        const qint64 leer = beleg(4, 12, {});
        const qint64 rechnung = anlage->rechnung;
        const QStringList quellArtikel =
            spalte(rechnung, QStringLiteral("artikel")) + spalte(anlage->angebot, QStringLiteral("artikel"));
        const QStringList quellArten =
            spalte(rechnung, QStringLiteral("Belegeart")) + spalte(anlage->angebot, QStringLiteral("Belegeart"));
        const auto e = umwandeln(4, {rechnung, anlage->angebot, leer}, verarbeitet, false);
        QVERIFY(e.lnummer > 0);

        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q,
                  QStringLiteral("SELECT Art, Aktiv, Datum1, Datum2, Kunde, info, Nettosumme, Bruttosumme, ustsumme, "
                                 "Anzahlung FROM \"Vorgänge\" WHERE Lnummer = ?"),
                  {e.lnummer});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 4);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toString(), HeuteText);
        QCOMPARE(q.value(3).toString(), QStringLiteral("20240512"));
        QCOMPARE(q.value(4).toLongLong(), anlage->kunde);
        QCOMPARE(q.value(5).toString(), QStringLiteral("Info 57"));
        // The invoice's rows are worth 2 to 14, the offer's 2 to 16, at the built-in rate of 0 %.
        const QList<qint64> summen{128, 128, 0, 0};
        for (int i = 6; i <= 9; ++i)
            QCOMPARE(Currency::fromSql(q.value(i)), Currency::fromInt(summen[i - 6]));

        QCOMPARE(spalte(e.lnummer, QStringLiteral("artikel")), quellArtikel);
        // The rows are of the new document's kind.
        QCOMPARE(spalte(e.lnummer, QStringLiteral("Belegeart")), QStringList(quellArten.size(), QStringLiteral("4")));
        QStringList nummern;
        for (int i = 1; i <= quellArtikel.size(); ++i)
            nummern << QString::number(i);
        QCOMPARE(spalte(e.lnummer, QStringLiteral("position")), nummern);
        QCOMPARE(spalte(e.lnummer, QStringLiteral("Datum")), QStringList(quellArtikel.size(), HeuteText));

        const int aktiv = verarbeitet ? 0 : 1;
        for (const qint64 k : {rechnung, anlage->angebot, leer})
            QCOMPARE(wert(QStringLiteral("SELECT Aktiv FROM \"Vorgänge\" WHERE Lnummer = ?"), {k}).toInt(), aktiv);
    }

    // Only each source's first row carries the line naming it, in the form its text allows.
    void verweis_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        const QString voll = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3079{\\fonttbl{\\f0\\fnil"
                                            "\\fcharset0 Arial;}}\\viewkind4\\uc1\\pard\\fs20 ");
        QTest::newRow("empty text, delivery note") << 4 << QString() << voll + "Lieferschein 12 vom 05.03.2007 \\par }";
        QTest::newRow("cash invoice named invoice") << 8 << QString() << voll + "Rechnung 12 vom 05.03.2007 \\par }";
        QTest::newRow("cash incoming invoice")
            << 18 << QString() << voll + "Eingangsrechnung 12 vom 05.03.2007 \\par }";
        QTest::newRow("rich text keeps its header and body")
            << 13 << QStringLiteral("{\\rtf1\\ansi{\\fonttbl}\\viewkind4\\uc1\\pard Alt\\par }")
            << QStringLiteral("{\\rtf1\\ansi{\\fonttbl}\\viewkind4\\fs20 Lief. Bestellung 12 vom 05.03.2007 "
                              "\\par\\uc1\\pard Alt\\par }");
        QTest::newRow("plain text escaped after the line")
            << 14 << QStringLiteral("Größe {A}\\B\nzwei")
            << voll + QStringLiteral("Ein. Lieferschein 12 vom 05.03.2007 \\par Gr\\u246?\\u223?e \\{A\\}\\\\B\\par "
                                     "zwei \\par }");
    }
    void verweis()
    {
        QFETCH(int, art);
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        const qint64 erste = beleg(art, 12, {text, QStringLiteral("zweite")});
        const qint64 zweite = beleg(3, 7, {QString(), QString()}, QStringLiteral("20240101"));
        const auto e = umwandeln(7, {erste, zweite}, false, true);
        const QStringList texte = spalte(e.lnummer, QStringLiteral("artikeltext"));
        QCOMPARE(texte.size(), 4);
        QCOMPARE(texte[0], erwartet);
        QCOMPARE(texte[1], QStringLiteral("zweite"));
        QVERIFY(texte[2].contains(QStringLiteral("Bestellung 7 vom 01.01.2024 \\par }")));
        QCOMPARE(texte[3], QString());
    }

    // Whatever step fails, the run leaves heads, rows and the sources' states as they were.
    void fehlschlag_data()
    {
        QTest::addColumn<QString>("ausloeser");
        QTest::newRow("head") << QStringLiteral("BEFORE INSERT ON \"Vorgänge\"");
        QTest::newRow("third row") << QStringLiteral("BEFORE INSERT ON Bewegungen WHEN NEW.position = 3");
        QTest::newRow("second source's mark")
            << QStringLiteral("BEFORE UPDATE OF Aktiv ON \"Vorgänge\" WHEN OLD.nummer = 57");
        QTest::newRow("the new head's totals") << QStringLiteral("BEFORE UPDATE OF Nettosumme ON \"Vorgänge\"");
    }
    void fehlschlag()
    {
        QFETCH(QString, ausloeser);
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 1"));
        const QString koepfe = abbild(QStringLiteral("Vorgänge"));
        const QString zeilen = abbild(QStringLiteral("Bewegungen"));
        exec(
            QStringLiteral("CREATE TEMP TRIGGER stoerung %1 BEGIN SELECT RAISE(ABORT, 'gestört'); END").arg(ausloeser));
        DocumentConversion::Options o;
        o.processed = o.reference = true;
        const DocumentStore::ConvertResult e = DocumentConversion::BelegeUmwandeln(
            PlantDb::plantDatabase(), 7, {anlage->angebot, anlage->rechnung}, o, HeuteText);
        exec(QStringLiteral("DROP TRIGGER temp.stoerung"));
        QCOMPARE(e.outcome, DocumentStore::SaveResult::Outcome::Failed);
        QCOMPARE(e.lnummer, 0);
        QCOMPARE(abbild(QStringLiteral("Vorgänge")), koepfe);
        QCOMPARE(abbild(QStringLiteral("Bewegungen")), zeilen);
    }

    // The sum discount goes with the document: whole or combined, the new head takes the first
    // source's percentages, its rows take them where their article does, and its totals are its
    // rows'. A source row without an article refuses the conversion, naming the row.
    void summenrabatt_data()
    {
        QTest::addColumn<int>("ziel");
        QTest::addColumn<bool>("zweiQuellen");
        QTest::newRow("offer to order") << 3 << false;
        QTest::newRow("offer to delivery note") << 4 << false;
        QTest::newRow("offer to invoice") << 7 << false;
        QTest::newRow("two offers to invoice: the first one's discount") << 7 << true;
    }
    void summenrabatt()
    {
        QFETCH(int, ziel);
        QFETCH(bool, zweiQuellen);
        const Preisartikel artikel(*anlage);
        const qint64 p2 = rabattArtikel(artikel);
        const auto angebot = [&](const char *prozent) {
            PositionArray a;
            a.neu(g().StdLNrEinheiten);
            a.add(g().StdLNrEinheiten);
            for (int i = 1; i <= 2; ++i) {
                Belegposition &p = a[i];
                p.position = i;
                p.artikel = i == 1 ? artikel.p1 : p2;
                p.summenrabattfaehig1 = i == 1 ? 1 : 0;
                p.summenrabattprozent1 = i == 1 ? c(prozent) : Currency();
                p.ustsatz = g().StdLNrSteuersaetze;
                p.einheit = 2;
                p.lagerstelle = g().StdLNrLagerstellen;
                p.mengeist = Currency::fromInt(i == 1 ? 25 : 8);
                p.preis = c(i == 1 ? "7" : "4");
                p.zeilenrabattprozent1 = i == 1 ? c("10") : Currency();
                p.wert = i == 1 ? c("157,5") : c("32");
            }
            DocumentStore::SaveRequest r = anlage->kopf(1, 300 + a[1].mengeist.toDouble(), 2);
            r.head.Rabattprozent1 = c(prozent);
            return Anlage::speichern(r, a);
        };
        const qint64 erste = angebot("5");
        rabattWieZeilen(erste, c("5"), QStringLiteral("offer"));
        QList<qint64> quellen{erste};
        if (zweiQuellen) {
            exec(QStringLiteral("UPDATE \"Vorgänge\" SET nummer = 400 WHERE Lnummer = ?"), {erste});
            quellen << angebot("12");
        }
        const auto e = umwandeln(ziel, quellen, false, false);
        QVERIFY(e.ok());
        rabattWieZeilen(e.lnummer, c("5"), QStringLiteral("converted"));
        QCOMPARE(DocumentStore::readHead(PlantDb::plantDatabase(), e.lnummer)->WertRabatt1, zweiQuellen ? c("-15,74") : c("-7,87"));
    }
    void ohneArtikel()
    {
        const QString koepfe = abbild(QStringLiteral("Vorgänge"));
        exec(QStringLiteral("UPDATE Bewegungen SET artikel = 0 WHERE Vorgang = ? AND position = 2"),
             {anlage->rechnung});
        const QString vorher = abbild(QStringLiteral("Bewegungen"));
        const auto e = umwandeln(4, {anlage->angebot, anlage->rechnung}, true, true);
        QCOMPARE(e.outcome, DocumentStore::SaveResult::Outcome::NoArticle);
        // The offer's eight rows come first.
        QCOMPARE(e.zeile, 10);
        QCOMPARE(abbild(QStringLiteral("Vorgänge")), koepfe);
        QCOMPARE(abbild(QStringLiteral("Bewegungen")), vorher);
    }

    // An offer with row and sum discounts, typed in the editor, goes on through the journal, the
    // conversion dialog and the editor in several orders, whole and in parts, in both program
    // types: after every step each document's head is its rows' and the offered sum discount is on
    // every document that follows, on the rows whose article takes it.
    void rabattKette_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<QStringList>("schritte"); // target:quantity of the first row ("" whole):subtract
        for (const int typ : {7, 3}) {
            const char *name = typ == 7 ? "biogas" : "merchandise";
            QTest::addRow("%s, order, part delivered, invoiced", name) << typ << QStringList{"3::0", "4:4:1", "7::0"};
            QTest::addRow("%s, part delivered, part invoiced", name) << typ << QStringList{"4:4:1", "7:3:1"};
            QTest::addRow("%s, invoiced whole", name) << typ << QStringList{"7::0"};
        }
    }
    void rabattKette()
    {
        QFETCH(int, programmtyp);
        QFETCH(QStringList, schritte);
        schalter(1, 1);
        formulare();
        const Preisartikel artikel(*anlage);
        rabattArtikel(artikel);
        const Currency fuenf = Currency::fromInt(5);

        // The discount typed before the rows reaches them as well as one typed after.
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        WindowFixture::tippen(w->cboKunde, QStringLiteral("Kunde Eins"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtsummenrabattprozent1, QStringLiteral("5"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Pellets"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("25"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtrabatt[0], QStringLiteral("10"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->cmdneu, WindowFixture::Eingabe::Klick);
        WindowFixture::tippen(w->cboArtikel[1], QStringLiteral("Pakete"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtmenge[1], QStringLiteral("8"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->txtsummenrabattbetrag1->value(), c("-7,87"));
        ok(w);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        const qint64 angebot =
            wert(QStringLiteral("SELECT Lnummer FROM \"Vorgänge\" WHERE Art = 1 ORDER BY Lnummer DESC")).toLongLong();
        rabattWieZeilen(angebot, fuenf, QStringLiteral("offer"));
        QCOMPARE(DocumentStore::readHead(PlantDb::plantDatabase(), angebot)->WertRabatt1, c("-7,87"));

        vorgaenge *j = anlage->journal(programmtyp);
        QList<qint64> belege{angebot};
        for (const QString &schritt : std::as_const(schritte)) {
            const QStringList teile = schritt.split(u':');
            QCOMPARE(aktuell(j), belege.last());
            w = konvertieren(j, teile[0].toInt(), teile[2] == u"1");
            QVERIFY(w);
            belege << w->schluessel();
            rabattWieZeilen(belege.last(), fuenf, schritt + QStringLiteral(" at the conversion's OK"));
            if (!teile[1].isEmpty())
                WindowFixture::tippen(w->txtmenge[0], teile[1], nullptr, WindowFixture::geklickt());
            ok(w);
            QCOMPARE(anlage->env.dialogs().pending(), 0);
            QCOMPARE(g().FehlerGlobal, 0);
            for (int i = 0; i < belege.size(); ++i)
                rabattWieZeilen(belege[i], fuenf, QStringLiteral("%1, document %2").arg(schritt).arg(i));
        }
    }

    // The dialog offers the kinds of the journal's side and preselects the usual next step; what
    // the user chose stays when the dialog is left for another window and activated again, and a
    // journal turned to another side meanwhile makes it offer that side's kinds afresh.
    void vorbelegung_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QString>("gewaehlt");
        QTest::addColumn<bool>("verarbeitet");
        QTest::addColumn<bool>("abziehen");
        QTest::newRow("offers") << "Angebote" << Verkauf << "Bestellung" << true << false;
        QTest::newRow("reservations") << "Reservierungen" << Verkauf << "Bestellung" << false << true;
        QTest::newRow("invoices") << "Rechnungen" << Verkauf << "Angebot" << true << false;
        QTest::newRow("supplier orders") << "Lieferantenbestellungen" << Zukauf << "Eingangslieferschein" << true
                                         << false;
    }
    void vorbelegung()
    {
        QFETCH(QString, knoten);
        QFETCH(QStringList, liste);
        QFETCH(QString, gewaehlt);
        QFETCH(bool, verarbeitet);
        QFETCH(bool, abziehen);
        VorgaengeKonv *d = dialog(knoten);
        QVERIFY(d);
        QCOMPARE(eintraege(d->cboBelegeart), liste);
        QCOMPARE(d->cboBelegeart->currentText(), gewaehlt);
        QCOMPARE(d->chkVerarbeitet->isChecked(), verarbeitet);
        QCOMPARE(d->chkabziehen->isChecked(), abziehen);
        QVERIFY(!d->chkverweis->isChecked());

        d->chkVerarbeitet->setChecked(!verarbeitet);
        d->chkabziehen->setChecked(!abziehen);
        d->cboBelegeart->setCurrentIndex(0);
        WindowFactory::open(WindowName::Journal);
        QCoreApplication::processEvents();
        WindowFactory::open(Konv);
        QCoreApplication::processEvents();
        QCOMPARE(d->chkVerarbeitet->isChecked(), !verarbeitet);
        QCOMPARE(d->chkabziehen->isChecked(), !abziehen);
        QCOMPARE(d->cboBelegeart->currentIndex(), 0);

        const bool anderer = liste == Zukauf;
        qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal))
            ->ArtAusKnoten(anderer ? QStringLiteral("Angebote") : QStringLiteral("Lieferantenbestellungen"));
        QCoreApplication::processEvents();
        WindowFactory::open(Konv);
        QCoreApplication::processEvents();
        QCOMPARE(eintraege(d->cboBelegeart), anderer ? Verkauf : Zukauf);
        QCOMPARE(d->cboBelegeart->currentText(),
                 anderer ? QStringLiteral("Bestellung") : QStringLiteral("Eingangslieferschein"));
        QVERIFY(d->chkVerarbeitet->isChecked());
        QVERIFY(!d->chkabziehen->isChecked());
    }

    // OK converts the journal's offer, shows the new delivery note in its list and opens it in the
    // editor for completion, with the subtract choice handed on; the dialog closes.
    void konvertieren_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::newRow("biogas plant") << 7;
        QTest::newRow("merchandise") << 3;
    }
    void konvertieren()
    {
        QFETCH(int, programmtyp);
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 1"));
        VorgaengeKonv *d = dialog(QStringLiteral("Angebote"), programmtyp);
        QVERIFY(d);
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(4));
        d->chkabziehen->setChecked(true);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        const qint64 neu = wert(QStringLiteral("SELECT Lnummer FROM \"Vorgänge\" WHERE Art = 4")).toLongLong();
        QVERIFY(neu > 0);
        QCOMPARE(spalte(neu, QStringLiteral("position")).size(), 8);
        QCOMPARE(wert(QStringLiteral("SELECT Aktiv FROM \"Vorgänge\" WHERE Lnummer = ?"), {anlage->angebot}).toInt(),
                 0);
        QCOMPARE(g().JournalArt, 4);
        QWidget *editor = WindowFactory::find(Editor);
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(),
                 QStringLiteral("Lieferschein fertigstellen, Mengen beim zugrundeliegenden Beleg abziehen"));
    }

    // The new document's stock mark: its kind's preset when no source row moves stock; nothing
    // when one does, whatever the switches say, so that goods moved once do not move again.
    void lagerbewegung_data()
    {
        QTest::addColumn<int>("quelle");
        QTest::addColumn<int>("quelleBewegt");
        QTest::addColumn<int>("ziel");
        QTest::addColumn<QList<int>>("schalter"); // sales invoice, sales delivery note, purchase ...
        QTest::addColumn<int>("erwartet");
        QTest::newRow("offer to delivery note, its own switch") << 1 << 0 << 4 << QList<int>{0, 1, 0, 0} << 1;
        QTest::newRow("offer to delivery note, invoice switch") << 1 << 0 << 4 << QList<int>{1, 0, 0, 0} << 1;
        QTest::newRow("offer to delivery note, no switch") << 1 << 0 << 4 << QList<int>{0, 0, 1, 1} << 0;
        QTest::newRow("offer to order") << 1 << 0 << 3 << QList<int>{1, 1, 1, 1} << 0;
        QTest::newRow("order to invoice") << 3 << 0 << 7 << QList<int>{1, 0, 0, 0} << 1;
        // No delivery note moved the ordered goods: the invoice does.
        QTest::newRow("order to invoice, delivery-note switch") << 3 << 0 << 7 << QList<int>{0, 1, 0, 0} << 1;
        QTest::newRow("moving delivery note to invoice") << 4 << 1 << 7 << QList<int>{1, 1, 1, 1} << 1;
        QTest::newRow("moving invoice copied") << 7 << 1 << 7 << QList<int>{1, 1, 1, 1} << 1;
        QTest::newRow("supplier order to incoming delivery note") << 13 << 0 << 14 << QList<int>{0, 0, 0, 1} << 1;
        QTest::newRow("moving incoming delivery note to incoming invoice")
            << 14 << 1 << 17 << QList<int>{1, 1, 1, 1} << 1;
        QTest::newRow("incoming delivery note to incoming invoice") << 14 << 0 << 17 << QList<int>{0, 0, 1, 0} << 1;
    }
    void lagerbewegung()
    {
        QFETCH(int, quelle);
        QFETCH(int, quelleBewegt);
        QFETCH(int, ziel);
        QFETCH(QList<int>, schalter);
        QFETCH(int, erwartet);
        this->schalter(schalter[0], schalter[1], schalter[2], schalter[3]);
        // A second source that moves nothing does not decide for the first.
        const qint64 erste = beleg(quelle, 12, {QString(), QString()}, QStringLiteral("20070305"), quelleBewegt);
        const qint64 zweite = beleg(quelle, 13, {QString()}, QStringLiteral("20070305"), 0);
        const auto e = umwandeln(ziel, {erste, zweite}, false, false);
        QVERIFY(e.lnummer > 0);
        QCOMPARE(wert(QStringLiteral("SELECT Lagerbewegung FROM \"Vorgänge\" WHERE Lnummer = ?"), {e.lnummer}).toInt(),
                 erwartet);
        // The rows of a source that moved the goods move nothing here, since nothing was taken off
        // it; those of the other source move by the kind's preset.
        const QString vorgabe = QString::number(erwartet);
        const QStringList zeilen = quelleBewegt ? QStringList{"0", "0", vorgabe} : QStringList(3, vorgabe);
        QCOMPARE(spalte(e.lnummer, QStringLiteral("Lagerbewegung")), zeilen);
    }

    // Offer, order, delivery note and invoice, each made from the one before in the journal, the
    // conversion dialog and the editor, whole or in part, with or without subtracting: each
    // delivered quantity leaves the stock once (nothing when both sales switches are off), each
    // head holds the totals of its rows, and a source gives up exactly what was subtracted.
    void kette_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("rechnungSchalter");
        QTest::addColumn<int>("lieferscheinSchalter");
        QTest::addColumn<bool>("abziehen");
        QTest::addColumn<bool>("teilweise");
        for (const int typ : {7, 3})
            for (const auto &[r, l] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{0, 0}})
                for (const bool abziehen : {false, true})
                    for (const bool teilweise : {false, true})
                        QTest::addRow("%s, switches %d%d, %s, %s", typ == 7 ? "biogas" : "merchandise", r, l,
                                      abziehen ? "subtracted" : "kept", teilweise ? "in part" : "whole")
                            << typ << r << l << abziehen << teilweise;
    }
    void kette()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, rechnungSchalter);
        QFETCH(int, lieferscheinSchalter);
        QFETCH(bool, abziehen);
        QFETCH(bool, teilweise);
        schalter(rechnungSchalter, lieferscheinSchalter);
        formulare();
        const qint64 angebot = ware(1, 0);
        const Currency vorher2 = bestand(2), vorher3 = bestand(3);
        vorgaenge *j = anlage->journal(programmtyp);
        QCOMPARE(aktuell(j), angebot);

        // Each step: target, the quantity typed for the first row (none: taken whole), caption.
        struct ConversionStep
        {
            int ziel;
            const char *menge;
            QString titel;
        };
        const QList<ConversionStep> schritte{{3, nullptr, QStringLiteral("Bestellung")},
                                         {4, teilweise ? "4" : nullptr, QStringLiteral("Lieferschein")},
                                         {7, teilweise ? "3" : nullptr, QStringLiteral("Rechnung")}};
        QList<qint64> belege{angebot};
        for (const ConversionStep &schritt : schritte) {
            vorgaenge1 *w = konvertieren(j, schritt.ziel, abziehen);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), schritt.titel + (abziehen ? " fertigstellen, Mengen beim zugrundeliegenden "
                                                                   "Beleg abziehen"
                                                                 : " fertigstellen"));
            QCOMPARE(w->Belegart, schritt.ziel);
            QVERIFY(w->schluessel() != belege.last());
            belege << w->schluessel();
            if (schritt.menge)
                WindowFixture::tippen(w->txtmenge[0], QString::fromLatin1(schritt.menge), nullptr,
                                      WindowFixture::geklickt());
            ok(w);
            QCOMPARE(anlage->env.dialogs().pending(), 0);
            QCOMPARE(g().FehlerGlobal, 0);
            QCOMPARE(aktuell(j), belege.last());
        }

        const Currency geliefert = Currency::fromInt(teilweise ? 4 : 10);
        const Currency berechnet = Currency::fromInt(teilweise ? 3 : 10);
        const bool bewegt = rechnungSchalter == 1 || lieferscheinSchalter == 1;
        QCOMPARE(bestand(2), bewegt ? vorher2 - geliefert : vorher2);
        QCOMPARE(bestand(3), bewegt ? vorher3 - Currency::fromInt(5) : vorher3);
        const char *namen[] = {"offer", "order", "delivery note", "invoice"};
        for (int i = 0; i < belege.size(); ++i)
            kopfWieZeilen(belege[i], namen[i]);
        // Each document holds what it was given, less what the next took when subtracting; marked
        // processed, it stays open while a rest of it was not taken on.
        const QList<Currency> gegeben{Currency::fromInt(10), Currency::fromInt(10), geliefert, berechnet};
        for (int i = 0; i < belege.size(); ++i) {
            const Currency genommen = i + 1 < belege.size() && abziehen ? gegeben[i + 1] : Currency();
            QCOMPARE(menge(belege[i], 2), gegeben[i] - genommen);
            const bool rest = abziehen && gegeben[i] - genommen != Currency();
            QCOMPARE(wert(QStringLiteral("SELECT Aktiv FROM \"Vorgänge\" WHERE Lnummer = ?"), {belege[i]}).toInt(),
                     i + 1 < belege.size() && !rest ? 0 : 1);
        }
    }

    // A delivery note or order, or their purchase counterparts, made an invoice in the journal:
    // the invoice holds its totals from the conversion's OK on, the journal stands on it in the
    // tree of the program type, the editor is captioned and laid out for the invoice, and its
    // OK saves the invoice, never the source.
    void zurRechnung_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("quelle");
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<int>("ziel");
        QTest::addColumn<QString>("zielknoten");
        QTest::addColumn<QString>("titel");
        QTest::newRow("merchandise, delivery note") << 3 << 4 << "Lieferscheine" << 7 << "Zielrechnungen"
                                                    << "Rechnung";
        QTest::newRow("merchandise, order") << 3 << 3 << "Bestellungen" << 7 << "Zielrechnungen"
                                            << "Rechnung";
        QTest::newRow("merchandise, incoming delivery note")
            << 3 << 14 << "Eingangslieferscheine" << 17 << "Ziel-Eingangsrechnungen"
            << "Eingangsrechnung";
        QTest::newRow("biogas plant, delivery note") << 7 << 4 << "Lieferscheine" << 7 << "Rechnungen"
                                                     << "Rechnung";
        QTest::newRow("biogas plant, incoming delivery note")
            << 7 << 14 << "Eingangslieferscheine" << 17 << "Eingangsrechnungen"
            << "Eingangsrechnung";
    }
    void zurRechnung()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, quelle);
        QFETCH(QString, knoten);
        QFETCH(int, ziel);
        QFETCH(QString, zielknoten);
        QFETCH(QString, titel);
        if (quelle >= 13)
            exec(QStringLiteral("UPDATE Kunden SET ZuordnungLieferant = 1 WHERE Lnummer = ?"), {anlage->kunde});
        formulare();
        const qint64 beleg = ware(quelle, quelle == 3 ? 0 : 1);
        vorgaenge *j = anlage->journal(programmtyp, knoten);
        QCOMPARE(aktuell(j), beleg);
        vorgaenge1 *w = konvertieren(j, ziel, false);
        QVERIFY(w);
        const qint64 rechnung = w->schluessel();
        QCOMPARE(wert(QStringLiteral("SELECT Art FROM \"Vorgänge\" WHERE Lnummer = ?"), {rechnung}).toInt(), ziel);
        kopfWieZeilen(rechnung, "at the conversion's OK");
        QCOMPARE(Currency::fromSql(wert(QStringLiteral("SELECT Bruttosumme FROM \"Vorgänge\" WHERE Lnummer = ?"),
                                        {rechnung})),
                 c("47,6"));
        QCOMPARE(g().JournalKnoten, zielknoten);
        QCOMPARE(aktuell(j), rechnung);
        QCOMPARE(w->windowTitle(), titel + " fertigstellen");
        QCOMPARE(w->Belegart, ziel);
        QVERIFY(w->tabStamm->isTabEnabled(1));
        QVERIFY(w->optziel->isVisibleTo(w));
        QCOMPARE(w->pandatum->text(),
                 Texte::textOrEmpty(QStringLiteral("vorgänge1"), QStringLiteral("pandatum"), {},
                                    QStringLiteral("caption")));

        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("8"), nullptr, WindowFixture::geklickt());
        ok(w);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(wert(QStringLiteral("SELECT Aktiv FROM \"Vorgänge\" WHERE Lnummer = ?"), {beleg}).toInt(), 0);
        QCOMPARE(menge(beleg, 2), Currency::fromInt(10));
        QCOMPARE(menge(rechnung, 2), Currency::fromInt(8));
        kopfWieZeilen(rechnung, "saved");
        kopfWieZeilen(beleg, "source");
    }

    // A click on one delivery note and Ctrl+End leave that row selected and the last current: the
    // two are never combined for different addresses (the message names both, nothing is
    // written); for one address the dialog names both before it writes, and the user decides.
    void auswahl_data()
    {
        QTest::addColumn<bool>("andereAdresse");
        QTest::addColumn<int>("antwort"); // -1: no question, the refusal
        QTest::newRow("two addresses") << true << -1;
        QTest::newRow("one address, declined") << false << int(Dialogs::Answer::No);
        QTest::newRow("one address, confirmed") << false << int(Dialogs::Answer::Yes);
    }
    void auswahl()
    {
        QFETCH(bool, andereAdresse);
        QFETCH(int, antwort);
        formulare();
        exec(QStringLiteral("INSERT INTO Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungKunde) VALUES "
                            "('SW', 'Schwarz', 'Schwarz Hof', 1, 1)"));
        const qint64 schwarz = wert(QStringLiteral("SELECT Lnummer FROM Kunden WHERE \"kürzel\" = 'SW'")).toLongLong();
        const qint64 erste = ware(4, 1);
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET nummer = 28 WHERE Lnummer = ?"), {erste});
        const qint64 zweite = ware(4, 1);
        if (andereAdresse)
            exec(QStringLiteral("UPDATE \"Vorgänge\" SET Kunde = ?, Kundenname = 'Schwarz' WHERE Lnummer = ?"),
                 {schwarz, zweite});
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Kundenname = 'Kunde' WHERE Lnummer = ?"), {erste});
        vorgaenge *j = anlage->journal(7, QStringLiteral("Lieferscheine"));
        FilterGrid *grd = j->JournalGridHolen();
        QVERIFY(grd);
        const QModelIndex oben = grd->model()->index(0, 1);
        QTest::mouseClick(grd->viewport(), Qt::LeftButton, {}, grd->visualRect(oben).center());
        QTest::keyClick(grd, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        const qint64 unten = aktuell(j);
        QCOMPARE(grd->selectedKeys().size(), 1);
        QVERIFY(unten != grd->selectedKeys().value(0));
        const QString koepfe = abbild(QStringLiteral("Vorgänge"));
        const QString zeilen = abbild(QStringLiteral("Bewegungen"));
        if (antwort < 0)
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("verschiedener Adressen"));
        else
            anlage->env.dialogs().expectMessage(Dialogs::Answer(antwort), QStringLiteral("zusammengefasst"));
        QTest::mouseClick(j->cmdRechnung, Qt::LeftButton);
        QCoreApplication::processEvents();
        auto *d = qobject_cast<VorgaengeKonv *>(WindowFactory::find(Konv));
        QVERIFY(d);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        const QString gezeigt = anlage->env.dialogs().shown().constLast().text;
        if (antwort < 0)
            for (const char *name : {"„Kunde“", "„Schwarz“"})
                QVERIFY2(gezeigt.contains(QString::fromUtf8(name)), qPrintable(gezeigt));
        if (antwort != int(Dialogs::Answer::Yes)) {
            QCOMPARE(abbild(QStringLiteral("Vorgänge")), koepfe);
            QCOMPARE(abbild(QStringLiteral("Bewegungen")), zeilen);
            QVERIFY(WindowFactory::find(Konv));
            QCOMPARE(aktuell(j), unten);
            return;
        }
        // Both named, the current one first, as they are combined.
        for (const qint64 k : {erste, zweite})
            QVERIFY2(gezeigt.contains(QStringLiteral("Lieferschein %1 vom")
                                          .arg(wert(QStringLiteral("SELECT nummer FROM \"Vorgänge\" WHERE Lnummer = ?"),
                                                    {k}).toInt())),
                     qPrintable(gezeigt));
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        const qint64 rechnung = wert(QStringLiteral("SELECT Lnummer FROM \"Vorgänge\" WHERE Art = 7 AND Lnummer > ?"),
                                     {zweite}).toLongLong();
        QVERIFY(rechnung > 0);
        QCOMPARE(spalte(rechnung, QStringLiteral("position")).size(), 4);
        QCOMPARE(aktuell(j), rechnung);
    }

    // The editor the journal reuses, as a day uses it: order → delivery note → invoice, each new
    // document shown under its own caption and stored by OK without a word; then a new invoice
    // typed in it from a node of invoices is cash or credit as the node lists them, moves the
    // stock as its kind's preset says and takes the plant's price list and net or gross, not
    // those of the documents shown before.
    void wiederverwendet_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<bool>("bar");
        QTest::newRow("biogas plant, invoices") << 7 << "Rechnungen" << false;
        QTest::newRow("merchandise, cash invoices") << 3 << "Barrechnungen" << true;
        QTest::newRow("merchandise, credit invoices") << 3 << "Zielrechnungen" << false;
    }
    void wiederverwendet()
    {
        QFETCH(int, programmtyp);
        QFETCH(QString, knoten);
        QFETCH(bool, bar);
        schalter(1, 0);
        formulare();
        exec(QStringLiteral("INSERT INTO Preislisten (Nummer, Bezeichnung, aktiv, netto) VALUES (8, 'Netto', 1, 1), "
                            "(9, 'Brutto', 1, 0)"));
        const qint64 netto = wert(QStringLiteral("SELECT Lnummer FROM Preislisten WHERE Nummer = 8")).toLongLong();
        const qint64 brutto = wert(QStringLiteral("SELECT Lnummer FROM Preislisten WHERE Nummer = 9")).toLongLong();
        exec(QStringLiteral("UPDATE Einstellungen SET preisliste = ?"), {netto});
        exec(QStringLiteral("UPDATE Kunden SET preisliste = ? WHERE Lnummer = ?"), {g().StdLNrPreislisten, anlage->kunde});
        exec(QStringLiteral("INSERT INTO Preise (artikel, preisliste, preis, preis1, preis2, preis3) VALUES "
                            "(2, ?, 50000, 0, 0, 0), (2, ?, 90000, 0, 0, 0)"),
             {netto, brutto});
        const qint64 bestellung = ware(3, 0);
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET preisliste = ?, netto = 0 WHERE Lnummer = ?"), {brutto, bestellung});
        vorgaenge *j = anlage->journal(programmtyp, QStringLiteral("Bestellungen"));
        QCOMPARE(aktuell(j), bestellung);
        qint64 vorher = bestellung;
        for (const auto &[ziel, titel] : {std::pair{4, "Lieferschein"}, std::pair{7, "Rechnung"}}) {
            vorgaenge1 *w = konvertieren(j, ziel, false);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QString::fromUtf8(titel) + QStringLiteral(" fertigstellen"));
            QCOMPARE(w->Belegart, ziel);
            QVERIFY(w->schluessel() != vorher);
            QCOMPARE(w->schluessel(), aktuell(j));
            QCOMPARE(j->JournalGridHolen()->selectedKeys(), QList<qint64>{aktuell(j)});
            vorher = w->schluessel();
            ok(w);
            QCOMPARE(anlage->env.dialogs().texts(), QStringList());
            QCOMPARE(g().FehlerGlobal, 0);
        }
        const Currency bestand2 = bestand(2);
        j->ArtAusKnoten(knoten);
        QCoreApplication::processEvents();
        QTest::mouseClick(j->cmdneu, Qt::LeftButton);
        QCoreApplication::processEvents();
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        QVERIFY(w);
        QVERIFY(QTest::qWaitFor([&] { return w->isVisible() && w->aktion() == JournalLink::Neu; }));
        QCOMPARE(w->optbar->isChecked(), bar);
        QCOMPARE(w->optziel->isChecked(), !bar);
        QVERIFY(w->chkRe->isChecked());
        QVERIFY(w->chkRe->isEnabled());
        WindowFixture::tippen(w->cboKunde, QStringLiteral("Kunde Eins"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->cboArtikel[0],
                              wert(QStringLiteral("SELECT Bezeichnung FROM Artikel WHERE Lnummer = 2")).toString(), nullptr,
                              WindowFixture::geklickt());
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("3"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->cbopreisliste->tag().toLongLong(), netto);
        QCOMPARE(w->NettoPreise, 1);
        QCOMPARE(wertText(w->txtPreis[0]), QStringLiteral("5,0000"));
        ok(w);
        QCOMPARE(anlage->env.dialogs().texts(), QStringList());
        const qint64 neu = wert(QStringLiteral("SELECT max(Lnummer) FROM \"Vorgänge\"")).toLongLong();
        QCOMPARE(wert(QStringLiteral("SELECT Art FROM \"Vorgänge\" WHERE Lnummer = ?"), {neu}).toInt(), bar ? 8 : 7);
        QCOMPARE(wert(QStringLiteral("SELECT Lagerbewegung FROM \"Vorgänge\" WHERE Lnummer = ?"), {neu}).toInt(), 1);
        QCOMPARE(wert(QStringLiteral("SELECT preisliste FROM \"Vorgänge\" WHERE Lnummer = ?"), {neu}).toLongLong(), netto);
        QCOMPARE(bestand(2), bestand2 - Currency::fromInt(3));
    }

    // A failed or refused conversion says so, writes nothing and leaves the journal and the dialog
    // where they were.
    void fehlschlagImDialog_data()
    {
        QTest::addColumn<bool>("ohneArtikel");
        QTest::addColumn<QString>("grund");
        QTest::newRow("a write fails") << false << QString();
        QTest::newRow("a row without article") << true << QStringLiteral("\n\nDie Position 2 hat keinen Artikel.");
    }
    void fehlschlagImDialog()
    {
        QFETCH(bool, ohneArtikel);
        QFETCH(QString, grund);
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 1"));
        if (ohneArtikel)
            exec(QStringLiteral("UPDATE Bewegungen SET artikel = NULL WHERE Vorgang = ? AND position = 2"),
                 {anlage->angebot});
        VorgaengeKonv *d = dialog(QStringLiteral("Angebote"));
        QVERIFY(d);
        const QString koepfe = abbild(QStringLiteral("Vorgänge"));
        if (!ohneArtikel)
            exec(QStringLiteral("CREATE TEMP TRIGGER stoerung BEFORE INSERT ON Bewegungen "
                                "BEGIN SELECT RAISE(ABORT, 'gestört'); END"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, Texte::textOrEmpty(QStringLiteral("VorgängeRe"),
                                                                                    QStringLiteral("Allgemein"), {},
                                                                                    QStringLiteral("Fehler1")) +
                                                                     grund);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (!ohneArtikel)
            exec(QStringLiteral("DROP TRIGGER temp.stoerung"));
        QCOMPARE(abbild(QStringLiteral("Vorgänge")), koepfe);
        QCOMPARE(g().JournalArt, 1);
        QVERIFY(WindowFactory::find(Konv));
        QVERIFY(!WindowFactory::find(Editor));
    }

    // A conversion that cannot start says why, in the message and in the activity log, and
    // writes nothing: no document to convert (the journal gone meanwhile), no kind to convert
    // into.
    void abgewiesenMitGrund_data()
    {
        QTest::addColumn<QString>("teil");
        QTest::newRow("no source") << "Quelle";
        QTest::newRow("no target") << "Ziel";
    }
    void abgewiesenMitGrund()
    {
        QFETCH(QString, teil);
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 1"));
        VorgaengeKonv *d = dialog(QStringLiteral("Angebote"));
        QVERIFY(d);
        if (teil == u"Quelle") {
            WindowFactory::close(WindowName::Journal);
            QVERIFY(QTest::qWaitFor([] { return !vorgaenge::instanz(); }));
        } else {
            d->cboBelegeart->clear();
        }
        const QString koepfe = abbild(QStringLiteral("Vorgänge"));
        const QString grund = Texte::textOrEmpty(QStringLiteral("VorgängeRe"), QStringLiteral("Allgemein"), teil,
                                                 QStringLiteral("fehler"));
        QVERIFY(!grund.isEmpty());
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("\n\n") + grund);
        d->cmdVerbuchen_Click();
        QCOMPARE(abbild(QStringLiteral("Vorgänge")), koepfe);
        const QString c = QStringLiteral("protokoll");
        QVERIFY(!Db::openExisting(Protokoll::pfad(), c));
        {
            QSqlQuery q(Db::connection(c));
            QVERIFY(!Db::query(q, QStringLiteral("SELECT Text FROM Protokoll ORDER BY rowid DESC LIMIT 1")));
            QVERIFY(q.next());
            QVERIFY2(q.value(0).toString().startsWith(Konv + QStringLiteral(": ") + grund),
                     qPrintable(q.value(0).toString()));
        }
        Db::close(c);
    }

    // A user who may only read offers converts nothing, as if the button were disabled.
    void nurLesen()
    {
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 1"));
        VorgaengeKonv *d = dialog(QStringLiteral("Angebote"));
        QVERIFY(d);
        QString rechte(23, u'2');
        rechte[0] = u'1';
        exec(QStringLiteral("INSERT INTO Kunden (aktiv, Namenszeile) VALUES (1, 'Benutzer')"));
        g().BenutzerNr = wert(QStringLiteral("SELECT max(lnummer) FROM Kunden")).toLongLong();
        g().Rechte = Rights(rechte, true);
        exec(QStringLiteral("INSERT INTO System (Kunde, Benutzername, Anmerkung) VALUES (?, 'probe', ?)"),
             {g().BenutzerNr, rechte});
        const QString koepfe = abbild(QStringLiteral("Vorgänge"));
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(abbild(QStringLiteral("Vorgänge")), koepfe);
        QCOMPARE(g().JournalArt, 1);
        QVERIFY(!WindowFactory::find(Editor));
        g().BenutzerNr = 0;
        g().Rechte = Rights();
    }

    // Enter confirms from the choice and from each check box, whether Enter moves on like Tab or
    // not; every caption has its letter.
    void enterBestaetigt_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<int>("enterAlsTab");
        for (const char *f : {"cboBelegeart", "chkVerarbeitet", "chkabziehen", "chkverweis"})
            for (int e : {0, 1})
                QTest::addRow("%s, Enter als Tab %d", f, e) << QString::fromLatin1(f) << e;
    }
    void enterBestaetigt()
    {
        QFETCH(QString, feld);
        QFETCH(int, enterAlsTab);
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 1"));
        g().EnterAlsTab = enterAlsTab;
        VorgaengeKonv *d = dialog(QStringLiteral("Angebote"));
        QVERIFY(d);
        for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
            QVERIFY2(!AccessKeys::letter(b->text()).isNull(), qPrintable(b->text()));
        QVERIFY(!AccessKeys::letter(d->fraBelegsarten->title()).isNull());
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(4));
        auto *w = d->findChild<QWidget *>(feld);
        QVERIFY(w);
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_Return);
        g().EnterAlsTab = 0;
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        QVERIFY(wert(QStringLiteral("SELECT Lnummer FROM \"Vorgänge\" WHERE Art = 4")).toLongLong() > 0);
        WindowFactory::close(Editor);
    }

    // Escape closes the dialog without converting.
    void escape()
    {
        VorgaengeKonv *d = dialog(QStringLiteral("Angebote"));
        QVERIFY(d);
        const QString koepfe = abbild(QStringLiteral("Vorgänge"));
        QTest::keyClick(d->cboBelegeart, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        QCOMPARE(abbild(QStringLiteral("Vorgänge")), koepfe);
    }
};

QTEST_MAIN(tst_vorgaengekonv)
#include "tst_vorgaengekonv.moc"
