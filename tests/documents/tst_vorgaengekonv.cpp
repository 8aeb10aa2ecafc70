// The conversion of journal documents into one new document of another kind: the number range,
// the copied head and positions, the reference line, a failure at any point leaving the plant as
// it was; and the dialog on the real journal and document editor.
#include "editoranlage.h"

#include "common/belegumwandlung.h"
#include "common/texte.h"
#include "documents/vorgaengekonv.h"
#include "ui/accesskeys.h"

#include <QAbstractButton>
#include <QGroupBox>

namespace {

const QString HeuteText = QStringLiteral("20240603");
const QString Konv = QStringLiteral("VorgängeKonv");

} // namespace

class tst_vorgaengekonv : public QObject
{
    Q_OBJECT

    std::unique_ptr<Anlage> anlage;

    QVariant wert(const QString &sql, const QVariantList &v = {}) const
    {
        QSqlQuery q(Betrieb::datenbank());
        if (Db::query(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    void exec(const QString &sql, const QVariantList &v = {}) const
    {
        if (const DbError e = Db::exec(Betrieb::datenbank(), sql, v))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
    }
    // A head of the kind with rows whose texts are given (empty text: Null).
    qint64 beleg(int art, int nummer, const QStringList &texte, const QString &datum1 = QStringLiteral("20070305"))
    {
        exec(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Datum2, Aktiv, Nettosumme) "
                            "VALUES (?, ?, ?, '20070301', 1, 5)"),
             {art, nummer, datum1});
        const qint64 k = wert(QStringLiteral("SELECT max(Lnummer) FROM \"Vorgänge\"")).toLongLong();
        int p = 0;
        for (const QString &t : texte)
            exec(QStringLiteral("INSERT INTO Bewegungen (Vorgang, position, Belegeart, Richtung, Lagerbewegung, "
                                "artikeltext, Datum) VALUES (?, ?, ?, 1, 1, ?, '20070305')"),
                 {k, ++p, art, t.isEmpty() ? QVariant() : QVariant(t)});
        return k;
    }
    // Every row of a table in key order, as text: what a failed run must leave alone.
    QString abbild(const QString &tabelle) const
    {
        QSqlQuery q(Betrieb::datenbank());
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
        QSqlQuery q(Betrieb::datenbank());
        Db::query(q, QStringLiteral("SELECT %1 FROM Bewegungen WHERE Vorgang = ? ORDER BY position").arg(feld),
                  {vorgang});
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static Belegumwandlung::Ergebnis umwandeln(int ziel, const QList<qint64> &quellen, bool verarbeitet, bool verweis)
    {
        Belegumwandlung::Ergebnis e;
        const DbError f = Belegumwandlung::BelegeUmwandeln(Betrieb::datenbank(), ziel, quellen, {verarbeitet, verweis},
                                                           HeuteText, &e);
        if (f)
            qWarning("%s", qPrintable(f.text));
        return e;
    }
    VorgaengeKonv *dialog(const QString &knoten)
    {
        vorgaenge *j = anlage->journal();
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
        g().KonvertierungAbziehen = 0;
        g().KonvertierungUrsprung = 0;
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
        QCOMPARE(e.nummer, erwartet);
        QCOMPARE(wert(QStringLiteral("SELECT nummer FROM \"Vorgänge\" WHERE Lnummer = ?"), {e.lnummer}).toLongLong(),
                 erwartet);
    }

    // Several sources make one document: the head of the first, its totals zeroed, the rows of
    // all numbered on without a gap, keeping the sources' kinds and flags.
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

        QSqlQuery q(Betrieb::datenbank());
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
        for (int i = 6; i <= 9; ++i)
            QCOMPARE(q.value(i).toLongLong(), 0);

        QCOMPARE(spalte(e.lnummer, QStringLiteral("artikel")), quellArtikel);
        QCOMPARE(spalte(e.lnummer, QStringLiteral("Belegeart")), quellArten);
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
        QTest::newRow("reference line") << QStringLiteral("BEFORE UPDATE OF artikeltext ON Bewegungen");
    }
    void fehlschlag()
    {
        QFETCH(QString, ausloeser);
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 1"));
        const QString koepfe = abbild(QStringLiteral("Vorgänge"));
        const QString zeilen = abbild(QStringLiteral("Bewegungen"));
        exec(
            QStringLiteral("CREATE TEMP TRIGGER stoerung %1 BEGIN SELECT RAISE(ABORT, 'gestört'); END").arg(ausloeser));
        Belegumwandlung::Ergebnis e;
        const DbError f = Belegumwandlung::BelegeUmwandeln(Betrieb::datenbank(), 7, {anlage->angebot, anlage->rechnung},
                                                           {true, true}, HeuteText, &e);
        exec(QStringLiteral("DROP TRIGGER temp.stoerung"));
        QVERIFY(f);
        QCOMPARE(e.lnummer, 0);
        QCOMPARE(abbild(QStringLiteral("Vorgänge")), koepfe);
        QCOMPARE(abbild(QStringLiteral("Bewegungen")), zeilen);
    }

    // The dialog offers the kinds of the journal's side, preselects the usual next step and sets
    // its boxes afresh on every activation.
    void vorbelegung_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QString>("gewaehlt");
        QTest::addColumn<bool>("verarbeitet");
        QTest::addColumn<bool>("abziehen");
        const QStringList verkauf{"Angebot", "Reservierung", "Bestellung", "Lieferschein", "Rechnung"};
        const QStringList zukauf{"Lieferantenbestellung", "Eingangslieferschein", "Eingangsrechnung"};
        QTest::newRow("offers") << "Angebote" << verkauf << "Bestellung" << true << false;
        QTest::newRow("reservations") << "Reservierungen" << verkauf << "Bestellung" << false << true;
        QTest::newRow("invoices") << "Rechnungen" << verkauf << "Angebot" << true << false;
        QTest::newRow("supplier orders") << "Lieferantenbestellungen" << zukauf << "Eingangslieferschein" << true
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
        WindowFactory::open(WindowName::Journal);
        QCoreApplication::processEvents();
        WindowFactory::open(Konv);
        QCoreApplication::processEvents();
        QCOMPARE(d->chkVerarbeitet->isChecked(), verarbeitet);
        QCOMPARE(d->chkabziehen->isChecked(), abziehen);
    }

    // OK converts the journal's offer, shows the new delivery note in its list and opens it in the
    // editor for completion, with the subtract choice handed on; the dialog closes.
    void konvertieren()
    {
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 1"));
        VorgaengeKonv *d = dialog(QStringLiteral("Angebote"));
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
        QCOMPARE(g().KonvertierungAbziehen, 1);
        QCOMPARE(g().KonvertierungUrsprung, anlage->angebot);
        QWidget *editor = WindowFactory::find(Editor);
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(),
                 QStringLiteral("Lieferschein fertigstellen, Mengen beim zugrundeliegenden Beleg abziehen"));
    }

    // A failed conversion says so, writes nothing and leaves the journal and the dialog where they were.
    void fehlschlagImDialog()
    {
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET Aktiv = 1"));
        VorgaengeKonv *d = dialog(QStringLiteral("Angebote"));
        QVERIFY(d);
        const QString koepfe = abbild(QStringLiteral("Vorgänge"));
        exec(QStringLiteral("CREATE TEMP TRIGGER stoerung BEFORE INSERT ON Bewegungen "
                            "BEGIN SELECT RAISE(ABORT, 'gestört'); END"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, Texte::textOrEmpty(QStringLiteral("VorgängeRe"),
                                                                                    QStringLiteral("Allgemein"), {},
                                                                                    QStringLiteral("Fehler1")));
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        exec(QStringLiteral("DROP TRIGGER temp.stoerung"));
        QCOMPARE(abbild(QStringLiteral("Vorgänge")), koepfe);
        QCOMPARE(g().JournalArt, 1);
        QCOMPARE(g().KonvertierungUrsprung, 0);
        QVERIFY(WindowFactory::find(Konv));
        QVERIFY(!WindowFactory::find(Editor));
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
