// The demo plants a newcomer opens first, one for each program type, and the generator that
// makes them: every record kind of the journal has rows, the evaluations and a document's print
// show data, a document saved unchanged stays as it was, a plant the generator makes opens as any
// plant does, and a base it cannot use is refused.
#include "journalfixture.h"
#include "report/reporttest.h"
#include "reports/reportplant.h"

#include "common/documenttotals.h"
#include "common/file.h"
#include "common/journalkinds.h"
#include "common/journallink.h"
#include "common/positionpricing.h"
#include "common/texte.h"
#include "documents/journalliste.h"
#include "documents/vorgaenge1.h"
#include "evaluations/ausbaum.h"
#include "evaluations/auslagerbestand.h"
#include "evaluations/auswiegungen.h"
#include "masterdata/kunden.h"
#include "operations/arbeitszeitstunden.h"
#include "operations/frmanalysen.h"
#include "plant/plantopening.h"
#include "platform/format.h"
#include "platform/report/printercatalog.h"
#include "platform/report/reportengine.h"
#include "reports/reporthost.h"
#include "shell/start.h"
#include "stock/erzeugung.h"
#include "stock/figure/artikelbestand.h"
#include "stock/productionstore.h"
#include "support/planttest.h"
#include "ui/evaluationtree.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/windows.h"

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

const QString Demo = QStringLiteral(FERMO_TEMPLATE_FOLDER "/Demobetrieb.0001");
const QString Editor = QStringLiteral("vorgänge1");

// The tables the generator fills besides the template's own.
const QStringList GefuellteTabellen{"Kunden",           "Artikel",        "Preise",          "Fahrzeuge",
                                    "Schläge",          "Messwerte",      "MesswerteStunde", "Grafiken",
                                    "Analyseparameter", "Analyse",        "Analysen",        "Vertraege",
                                    "VertraegeDetails", "Wiegungen",      "Vorgänge",        "Bewegungen",
                                    "Arbeitszeit",      "Wartungsarbeit", "Zapfsäulen",      "Arbeitsbereiche"};

const QString BiogasVorlage = QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Biogas Deutschland.0000");
const QString HandelVorlage = QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000");

// Program types as the journal's tree numbers them.
constexpr int Biogas = 7, Handel = 3;

// Runs the generator at `scale` on `vorlage`, its year ending on a fixed day; the path of the
// plant it made.
QString erzeugen(const QTemporaryDir &dir, const QString &scale, const QString &name,
                 const QString &vorlage = BiogasVorlage, const QString &moment = QStringLiteral("2026-03-15T10:00"))
{
    const QString ziel = dir.filePath(name);
    QProcess p;
    p.start(QStringLiteral(FERMO_MAKE_PLANT), {scale, vorlage, ziel, moment});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning("make_plant: %s", p.readAllStandardError().constData());
    return ziel;
}

// The demo plant of a program type: the build's own for the type being built, the other made
// as the other type's build makes it.
bool gebaut(int typ)
{
    return (typ == Handel) == (QStringLiteral(FERMO_PROGRAM_TYPE) == u"Warenwirtschaft");
}
QString demoVon(int typ)
{
    if (gebaut(typ))
        return Demo;
    static QTemporaryDir dir;
    static QString made;
    if (made.isEmpty())
        made = typ == Handel ? erzeugen(dir, QStringLiteral("trade"), QStringLiteral("Demobetrieb.0001"), HandelVorlage)
                             : erzeugen(dir, QStringLiteral("demo"), QStringLiteral("Demobetrieb.0001"));
    return made;
}

// The kind of the merchandise tree the trade demo has no rows of: feedings belong to a biogas
// plant.
const QSet<int> OhneHandel{25};

// The moment a demo plant was made, which no record of it is later than: when the build wrote
// the build's own, the moment given for one the test made.
QDateTime gemacht(int typ)
{
    return gebaut(typ) ? QFileInfo(Demo).lastModified() : QDateTime(QDate(2026, 3, 15), QTime(10, 0));
}
// The day a demo plant's year ends.
QDate letzterTag(int typ)
{
    return gemacht(typ).date();
}

using ReportTest::pdfText;

// A demo plant opened as the program opens it, on the last day of its year: the program type's
// defaults, the evaluation tree and the document editor registered, the shipped report forms in
// the program folder, PDF export without a printer, the engine's dialogs recorded.
class DemoSitzung : public WindowFixture
{
public:
    explicit DemoSitzung(int typ, const QStringList &editoren = {Editor})
        : WindowFixture(editoren, {.vorlage = demoVon(typ),
                                   .datei = QStringLiteral("Demobetrieb.0001"),
                                   .jetzt = QDateTime(letzterTag(typ), QTime(10, 0))})
    {
        Globals &gl = g();
        gl.ProgramTypeNr = typ;
        gl.Programmtyp = typ == Handel ? QStringLiteral("Warenwirtschaft") : QStringLiteral("Biogas");
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        gl.Auswertungspfad.clear();
        gl.Druckername.clear();
        gl.Rechte = Rights();
        QDir(File::inProgramFolder(File::Exporte)).removeRecursively();
        ReportHost::reset();
        Report::ReportEngine::setProgressBoxFactory(
            [b = std::make_shared<TestBox>()] { return std::make_unique<ScriptedBox>(b); });
        Report::ReportDialogs::install(std::make_unique<RecordedDialogs>());
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), env.tempPath("drucker")));
        Report::setTextProvider([](const QString &form, const QString &element, const QString &property) {
            return Texte::textOrEmpty(form, element, QString(), property);
        });
        Windows::setScreenWidthOverride(1280);
        buehne.haupt.resize(1400, 900);
        vorgaenge1FensterRegistrieren();
        auswertungenFensterRegistrieren();
        zeigen();
    }
    ~DemoSitzung() override
    {
        EvaluationTree::close();
        QCoreApplication::processEvents();
        buehne.schliessen();
        Report::PrinterCatalog::install(nullptr);
        Report::ReportDialogs::install(nullptr);
        Report::ReportEngine::setProgressBoxFactory({});
        Report::setTextProvider({});
        ReportHost::reset();
        Windows::setScreenWidthOverride(std::nullopt);
    }

    // An evaluation opened through its node of the evaluation tree, as the user opens it.
    template <class W> W *auswertung(const QString &name)
    {
        g().Auswertungsart = name.mid(3);
        WindowFactory::open(WindowName::EvaluationTree);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return qobject_cast<W *>(WindowFactory::find(name));
    }
    // The text of the one PDF the last output exported; empty when there is none.
    static QString exportierterText()
    {
        const QDir ordner(File::inProgramFolder(File::Exporte));
        const QStringList pdfs = ordner.entryList({QStringLiteral("*.PDF")}, QDir::Files);
        return pdfs.size() == 1 ? pdfText(ordner.filePath(pdfs.first())) : QString();
    }
    // The texts of the first column of every row of a statement.
    static QStringList texte(const QString &sql, const QVariantList &v = {})
    {
        QSqlQuery q(PlantDb::plantDatabase());
        if (const DbError e = Db::query(q, sql, v))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
        QStringList out;
        while (q.next())
            out << q.value(0).toString().simplified();
        return out;
    }
};

// Every column of a table's rows selected by `where`, in key order, but those named in `ohne`.
QList<QVariantMap> zeilenOhne(const QString &tabelle, const QString &where, const QVariantList &v,
                              const QStringList &ohne)
{
    QSqlQuery q(PlantDb::plantDatabase());
    if (const DbError e =
            Db::query(q, QStringLiteral("SELECT * FROM \"%1\" WHERE %2 ORDER BY Lnummer").arg(tabelle, where), v))
        qFatal("%s", qPrintable(e.text));
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap z;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            if (!ohne.contains(r.fieldName(i), Qt::CaseInsensitive))
                z.insert(r.fieldName(i), r.value(i));
        out << z;
    }
    return out;
}

// Every row of a statement, each as one text of its values, NULL marked.
QStringList zeilenText(const QSqlDatabase &db, const QString &sql, const QStringList &ohne = {})
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
    QStringList out;
    while (q.next()) {
        QStringList z;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            if (!ohne.contains(r.fieldName(i), Qt::CaseInsensitive))
                z << r.fieldName(i) + u'=' + (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        out << z.join(u'|');
    }
    return out;
}

// The demo plant of a type opened on a connection of its own.
class DemoDatei
{
public:
    explicit DemoDatei(int typ) : m_name(QStringLiteral("demo%1").arg(typ))
    {
        if (const DbError e = Db::openExisting(demoVon(typ), m_name))
            qFatal("%s", qPrintable(e.text));
    }
    ~DemoDatei() { Db::close(m_name); }
    QSqlDatabase db() const { return Db::connection(m_name); }
    QVariant wert(const QString &sql) const { return PlantTest::value(db(), sql); }

private:
    QString m_name;
};

void beideTypen()
{
    QTest::addColumn<int>("typ");
    QTest::newRow("biogas") << Biogas;
    QTest::newRow("trade") << Handel;
}

} // namespace

class TestDemobetrieb : public QObject
{
    Q_OBJECT

private slots:
    // Every node of each program type's tree that shows a list shows rows on its demo plant, and
    // its first record opens.
    void jedeArtHatZeilen_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<int>("typ");
        for (int typ : {Biogas, Handel})
            for (const JournalKinds::Node &n : JournalKinds::tree(typ, Rights())) {
                const auto kind = JournalKinds::kindOfNode(n.key);
                if (n.parent.isEmpty() || !kind || !Journalliste::art(kind->art).eigeneListe ||
                    (typ == Handel && OhneHandel.contains(kind->art)))
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(typ == Biogas ? "biogas" : "trade", n.key)))
                    << n.key << typ;
            }
    }
    void jedeArtHatZeilen()
    {
        QFETCH(QString, knoten);
        QFETCH(int, typ);
        JournalAnlage a(demoVon(typ));
        g().ProgramTypeNr = typ;
        // Every editor registered by name, as the program has them; the fixture's main window
        // stays the work area.
        Start::hooksInstallieren();
        // The program's note on a written export stays with this test: the later ones export
        // without it.
        const auto ohneHinweis = qScopeGuard([] { Report::ReportEngine::setShowResult({}); });
        upcalls().mainWindow = [&a]() -> QWidget * { return &a.haupt; };
        // The forms the program folder ships, which the editors look for.
        const QDir formulare(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Reporte"));
        const QDir ziel(QDir(a.env.programDir()).filePath(QStringLiteral("Reporte")));
        QVERIFY(ziel.mkpath(QStringLiteral(".")));
        for (const QString &f : formulare.entryList(QDir::Files))
            QVERIFY(QFile::copy(formulare.filePath(f), ziel.filePath(f)));
        vorgaenge *w = a.oeffnen();
        QVERIFY(w);
        w->ArtAusKnoten(knoten);
        QVERIFY2(w->datvorgaenge->recordCount() > 0, qPrintable(JournalAnlage::sichtbaresGrid(w)));
        // Its first record opens in its editor for a change, without a message.
        const QString editor = JournalKinds::editorOf(g().JournalArt);
        QVERIFY(!editor.isEmpty());
        w->cmdaendern_Click();
        QCoreApplication::processEvents();
        QWidget *fenster = WindowFactory::find(editor);
        QVERIFY2(fenster && fenster->isVisible(), qPrintable(editor));
        WindowFactory::close(editor);
        QCoreApplication::processEvents();
    }

    // The demo plant and a small plant of the generator hold only what the program itself would
    // have computed and stored, so that no window or print contradicts another.
    void wieDasProgramm_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<int>("typ");
        QTest::newRow("biogas demo") << QString() << Biogas;
        QTest::newRow("trade demo") << QString() << Handel;
        QTest::newRow("small") << QStringLiteral("small") << Biogas;
    }
    void wieDasProgramm()
    {
        QFETCH(QString, plant);
        QFETCH(int, typ);
        QTemporaryDir dir;
        const QString datei = plant.isEmpty() ? demoVon(typ) : erzeugen(dir, plant, QStringLiteral("Klein.0001"));
        const QString name = QStringLiteral("regeln");
        QVERIFY(!Db::openExisting(datei, name));
        const QSqlDatabase db = Db::connection(name);
        const auto cleanup = qScopeGuard([&] { Db::close(name); });

        // Every business document's head is what the totals compute from its rows, each row with
        // a VAT rate that has a percentage.
        DocumentError fehler;
        const SumTables tabellen = SumTables::read(db, &fehler);
        QVERIFY(!fehler);
        const qint64 ohneSatz = PlantTest::value(db, QStringLiteral("SELECT Lnummer FROM \"Steuersätze\" WHERE Aktiv = -1")).toLongLong();
        QSqlQuery kopf(db);
        QVERIFY(kopf.exec(QStringLiteral(
            "SELECT Lnummer, Art, netto, Nettosumme, ustsumme, Bruttosumme, Mengensumme, Bemessungsgrundlage1, "
            "UstWert1, Bemessungsgrundlage2, UstWert2, Lagerbewegung FROM \"Vorgänge\" WHERE Art BETWEEN 1 AND 18")));
        QSqlQuery zeilen(db);
        QVERIFY(zeilen.prepare(QStringLiteral("SELECT ustsatz, Einheit, wert, mengeist, TM, summenrabattprozent1, "
                                              "summenrabattprozent2, Lagerbewegung FROM Bewegungen WHERE Vorgang = ? "
                                              "ORDER BY laufnummer")));
        // Offers, reservations and orders never move stock; delivery notes and invoices follow
        // the plant's switches of their side.
        const auto switches = [&](const char *spalte) {
            return PlantTest::value(db, QStringLiteral("SELECT %1 FROM Einstellungen").arg(QString::fromUtf8(spalte))).toInt() == 1;
        };
        const bool vLi = switches("LagerbewegungVerkaufLieferschein"), vRe = switches("LagerbewegungVerkaufRechnung");
        const bool zLi = switches("LagerbewegungZukaufLieferschein"), zRe = switches("LagerbewegungZukaufRechnung");
        const QHash<int, bool> bewegt{{1, false}, {2, false}, {3, false}, {13, false}, {4, vLi || vRe}, {7, vRe},
                                      {8, vRe}, {14, zLi || zRe}, {17, zRe}, {18, zRe}};
        int belege = 0;
        const auto c = [&](int i) { return Currency::fromSql(kopf.value(i)); };
        while (kopf.next()) {
            ++belege;
            const qint64 k = kopf.value(0).toLongLong();
            const int art = kopf.value(1).toInt();
            zeilen.addBindValue(k);
            QVERIFY(zeilen.exec());
            QVector<DocumentTotals::Position> positionen;
            while (zeilen.next()) {
                const auto z = [&](int i) { return Currency::fromSql(zeilen.value(i)); };
                QVERIFY2(zeilen.value(0).toLongLong() != ohneSatz, qPrintable(QStringLiteral("Beleg %1").arg(k)));
                QCOMPARE(zeilen.value(7).toInt(), bewegt.value(art) ? 1 : 0);
                positionen.append({zeilen.value(0).toLongLong(), zeilen.value(1).toLongLong(), z(2), z(3), z(4), z(5), z(6)});
            }
            QVERIFY(!positionen.isEmpty());
            const DocumentTotals s =
                DocumentTotals::berechnen(positionen, tabellen, {kopf.value(2).toInt() != 0, {}, {}, ohneSatz, {}});
            QVERIFY(!s.fehler);
            const QString beleg = QStringLiteral("Beleg %1 (Art %2)").arg(k).arg(art);
            QVERIFY2(c(3) == s.nettosumme && c(4) == s.ustsumme && c(5) == s.bruttosumme && c(6) == s.quantitySum,
                     qPrintable(beleg + QStringLiteral(": ") + c(3).toString(2, false) + u'/' +
                                s.nettosumme.toString(2, false) + u' ' + c(4).toString(2, false) + u'/' +
                                s.ustsumme.toString(2, false) + u' ' + c(6).toString(2, false) + u'/' +
                                s.quantitySum.toString(2, false)));
            QVERIFY2(c(7) == s.ust[0].grossAmount && c(8) == s.ust[0].tara && c(9) == s.ust[1].grossAmount &&
                         c(10) == s.ust[1].tara,
                     qPrintable(beleg));
            // A credit note's VAT is negative as its amounts are.
            QVERIFY2(c(4) != Currency() && (c(4) > Currency()) == (c(5) > Currency()), qPrintable(beleg));
            QCOMPARE(kopf.value(11).toInt(), bewegt.value(art) ? 1 : 0);
        }
        QVERIFY(belege > 20);

        // A row of an article charged on its dry matter is priced on its dry matter, as the
        // editor prices it: its amount can be reckoned again from what it prints.
        QSqlQuery trocken(db);
        QVERIFY(trocken.exec(QStringLiteral(
            "SELECT b.Vorgang, b.mengeist, b.TM, b.preis, b.wert FROM Bewegungen b JOIN Artikel a ON a.Lnummer = "
            "b.artikel JOIN \"Vorgänge\" v ON v.Lnummer = b.Vorgang WHERE v.Art BETWEEN 1 AND 18 AND "
            "a.VerrechnungTM = 1 AND b.preiseingabe = 1")));
        int trockenZeilen = 0;
        while (trocken.next()) {
            ++trockenZeilen;
            const auto z = [&](int i) { return Currency::fromSql(trocken.value(i)); };
            const PositionRow zeile{Currency(), z(1), z(2), z(3), Currency(), Currency()};
            QVERIFY2(z(4) == PositionPricing::amountFromPrice(zeile, {true, true, true}),
                     qPrintable(QStringLiteral("Beleg %1: %2 zu %3 % TM zu %4 = %5")
                                    .arg(trocken.value(0).toLongLong())
                                    .arg(z(1).toString(2, false), z(2).toString(2, false), z(3).toString(2, false),
                                         z(4).toString(2, false))));
        }
        if (plant.isEmpty() && typ == Biogas)
            QVERIFY(trockenZeilen > 0);

        // Every credit note keeps the invoice it reverses, by its key and its number, and negates
        // its amounts and its down payment; no invoice is reversed twice.
        const auto anzahl = [&](const char *sql) { return PlantTest::value(db, QString::fromUtf8(sql)).toInt(); };
        const int gutschriften = anzahl("SELECT count(*) FROM \"Vorgänge\" WHERE Art IN (7, 8, 17, 18) AND Bruttosumme < 0");
        QCOMPARE(anzahl("SELECT count(*) FROM \"Vorgänge\" g WHERE g.Art IN (7, 8, 17, 18) AND g.Bruttosumme < 0 AND "
                        "EXISTS (SELECT 1 FROM \"Vorgänge\" r WHERE r.Lnummer = g.StornoZu AND r.nummer = "
                        "g.StornoZuNummer AND r.Bruttosumme = -g.Bruttosumme AND r.Anzahlung = -g.Anzahlung)"),
                 gutschriften);
        QCOMPARE(anzahl("SELECT count(DISTINCT StornoZu) FROM \"Vorgänge\""), gutschriften);
        QCOMPARE(anzahl("SELECT count(*) FROM \"Vorgänge\" WHERE StornoZu IS NOT NULL"), gutschriften);
        if (plant.isEmpty() && typ == Handel)
            QVERIFY(gutschriften > 0);

        // Times, dates and hours in the form the windows write them.
        const auto zeit = [](const QString &t) {
            return t.size() == 6 && QTime::fromString(t, QStringLiteral("HHmmss")).isValid();
        };
        const auto datum = [](const QString &t) {
            return t == u"0" || QDate::fromString(t, QStringLiteral("yyyyMMdd")).isValid();
        };
        const QList<std::tuple<QString, QString, std::function<bool(const QString &)>>> spalten{
            {"Vorgänge", "Zeit", zeit},
            {"Bewegungen", "Zeit", zeit},
            {"Wiegungen", "Zeit", zeit},
            {"Arbeitszeit", "UhrzeitVon", zeit},
            {"Arbeitszeit", "UhrzeitBis", zeit},
            {"Analysen", "UhrzeitProbennahme", zeit},
            {"Analysen", "UhrzeitUntersuchung", zeit},
            {"Vorgänge", "Datum1", datum},
            {"Vorgänge", "Datum2", datum},
            {"Wiegungen", "Datum", datum},
            {"Arbeitszeit", "Datum", datum},
            {"Vertraege", "Datum", datum}};
        for (const auto &[tabelle, spalte, gut] : spalten) {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\"").arg(spalte, tabelle)));
            while (q.next())
                QVERIFY2(gut(q.value(0).toString()),
                         qPrintable(tabelle + u'.' + spalte + QStringLiteral(": ") + q.value(0).toString()));
        }
        QSqlQuery stunden(db);
        QVERIFY(stunden.exec(QStringLiteral("SELECT UhrzeitVon, UhrzeitBis, Arbeitszeit FROM Arbeitszeit")));
        while (stunden.next())
            QCOMPARE(WorkingHours::fromText(stunden.value(2).toString()),
                     std::optional<int>(WorkingHours::hundredths(stunden.value(0).toString(), stunden.value(1).toString())));

        // The year runs up to the plant's last day: its month has weighings and documents.
        const QString letzter = PlantTest::value(db, QStringLiteral("SELECT max(Datum1) FROM \"Vorgänge\"")).toString();
        QStringList imLetztenMonat{"SELECT count(*) FROM \"Vorgänge\" WHERE Art = 7 AND substr(Datum1, 1, 6) = ?"};
        if (typ == Biogas)
            imLetztenMonat << QStringLiteral("SELECT count(*) FROM Wiegungen WHERE substr(Datum, 1, 6) = ?");
        if (plant.isEmpty() && gebaut(typ))
            for (const QString &sql : imLetztenMonat)
                QVERIFY2(PlantTest::value(db, sql, {letzter.left(6)}).toInt() > 0, qPrintable(sql));
        else
            QCOMPARE(letzter.left(6), QStringLiteral("202603"));

        if (typ == Handel) {
            // A trade keeps no plant records, and cancels an invoice now and then.
            for (const char *sql : {"SELECT count(*) FROM Wiegungen", "SELECT count(*) FROM MesswerteStunde",
                                    "SELECT count(*) FROM Grafiken WHERE Aktiv <> -1", "SELECT count(*) FROM Analysen",
                                    "SELECT count(*) FROM Vertraege", "SELECT count(*) FROM Arbeitszeit"})
                QVERIFY2(PlantTest::value(db, QString::fromUtf8(sql)).toInt() == 0, sql);
            QVERIFY(PlantTest::value(db, QStringLiteral("SELECT count(*) FROM \"Vorgänge\" WHERE Art IN (25, 41, 42)")).toInt() == 0);
            QVERIFY(PlantTest::value(db, QStringLiteral("SELECT count(*) FROM \"Vorgänge\" WHERE Art = 7 AND Bruttosumme < 0")).toInt() > 0);
            // A stock voucher's head sums its rows as its window does: the amounts, and the
            // quantities in kg for a stock-taking, as entered for the others.
            QCOMPARE(PlantTest::value(db, QStringLiteral(
                         "SELECT count(*) FROM \"Vorgänge\" v WHERE v.Art IN (20, 27, 28, 29) AND (v.Nettosumme <> "
                         "(SELECT sum(b.wert) FROM Bewegungen b WHERE b.Vorgang = v.Lnummer) OR v.Mengensumme <> "
                         "(SELECT sum(CASE WHEN v.Art = 20 THEN b.mengeist * e.faktor / 10000 ELSE b.mengeist END) "
                         "FROM Bewegungen b JOIN Einheiten e ON e.Lnummer = b.Einheit WHERE b.Vorgang = v.Lnummer))"))
                         .toInt(),
                     0);
        } else {
            // Weighings are weighed as a site weighs them: against the vehicles' tares, against an
            // empty weighing, and without a tare.
            for (int modus : {0, 1, 2, 3})
                QVERIFY2(PlantTest::value(db, QStringLiteral("SELECT count(*) FROM Wiegungen WHERE Leergewichtverwenden = ?"),
                                          {modus}).toInt() > 0,
                         qPrintable(QString::number(modus)));
        }

        // On a demo plant every column of every journal list shows a value in some row of its
        // kind, but those of devices and options the plant does not use.
        if (!plant.isEmpty())
            return;
        const QSet<QString> ungenutzt{"idwaage", "fahrzeugkosten1", "fahrzeugkosten2", "fahrzeugkosten3",
                                      "fahrerkosten", "h", "fahrzeug3bezeichnung", "anmerkung", "zuordnungbezeichnung",
                                      "lagerstelle", "erledigt", "weitergeleitet"};
        QSet<int> arten;
        QStringList leer;
        const int messwerte = PlantTest::value(db, QStringLiteral("SELECT count(*) FROM Messwerte WHERE Aktiv = 1")).toInt();
        for (const JournalKinds::Node &n : JournalKinds::tree(typ, Rights()))
            if (const auto sel = JournalKinds::kindOfNode(n.key);
                sel && !n.parent.isEmpty() && !(typ == Handel && OhneHandel.contains(sel->art)))
                arten.insert(sel->art);
        for (int art : arten) {
            const Journalliste::Art a = Journalliste::art(art);
            const Journalliste::Grid *grid = Journalliste::grid(a.grid);
            if (!a.eigeneListe || !grid)
                continue;
            for (const Column &sp : grid->spalten) {
                // The hourly list has a column for every measured value a plant may define.
                static const QRegularExpression messwert(QStringLiteral("^Messwert(\\d+)$"));
                if (const QRegularExpressionMatch m = messwert.match(sp.feld);
                    m.hasMatch() && m.captured(1).toInt() > messwerte)
                    continue;
                if (ungenutzt.contains(sp.feld.toLower()))
                    continue;
                const SqlFilter f = Journalliste::bedingung(art, 0);
                const QString sql = QStringLiteral("SELECT count(*) FROM \"%1\" WHERE (%2) AND \"%3\" IS NOT NULL AND "
                                                   "CAST(\"%3\" AS TEXT) NOT IN ('', '0')")
                                        .arg(a.tabelle, f.sql().isEmpty() ? QStringLiteral("1") : f.sql(), sp.feld);
                if (PlantTest::value(db, sql, f.binds()).toInt() == 0)
                    leer << QStringLiteral("%1.%2").arg(a.grid, sp.feld);
            }
        }
        for (const QString &l : leer)
            qWarning("empty column %s", qPrintable(l));
        QVERIFY(leer.isEmpty());
    }

    // The weighings evaluation and the stock evaluation, opened and printed with the settings
    // they open with, print the plant's records of its last day.
    void auswertungenMitDaten_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("fenster");
        QTest::newRow("biogas weighings") << Biogas << "AusWiegungen";
        QTest::newRow("biogas stock") << Biogas << "AusLagerbestand";
        QTest::newRow("trade stock") << Handel << "AusLagerbestand";
    }
    void auswertungenMitDaten()
    {
        QFETCH(int, typ);
        QFETCH(QString, fenster);
        DemoSitzung s(typ);
        const QString heute = Clock::today().toString(QStringLiteral("yyyyMMdd"));
        QStringList erwartet;
        if (fenster == u"AusWiegungen") {
            auto *w = s.auswertung<AusWiegungen>(fenster);
            QVERIFY(w);
            QCOMPARE(w->txtDatumVon->value(), heute);
            QCOMPARE(w->txtDatumBis->value(), heute);
            w->druck->cboLL_Click(Ausgabemodus::Pdf);
            // The day's weighings of the tare modes the window ticks at first, by their numbers.
            erwartet = DemoSitzung::texte(QStringLiteral("SELECT nummer FROM Wiegungen WHERE Datum = ? AND "
                                                         "Leergewichtverwenden IN (1, 2) ORDER BY nummer"),
                                          {heute});
        } else {
            auto *w = s.auswertung<AusLagerbestand>(fenster);
            QVERIFY(w);
            QCOMPARE(w->txtDatumVon->value(), heute);
            w->druck->cboLL_Click(Ausgabemodus::Pdf);
            erwartet << QStringLiteral("Lagerbestand am %1").arg(Clock::today().toString(QStringLiteral("dd.MM.yyyy")));
        }
        QCOMPARE(s.dialogs().texts(), QStringList());
        const QString text = DemoSitzung::exportierterText();
        QVERIFY2(!erwartet.isEmpty(), qPrintable(heute));
        for (const QString &t : erwartet)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" in: ") + text.left(3000)));
        if (fenster == u"AusLagerbestand") {
            // Some of the articles whose stock moved by then are printed with their stock.
            const QStringList bewegt = DemoSitzung::texte(
                QStringLiteral(
                    "SELECT DISTINCT a.bezeichnung FROM Artikel a JOIN Bewegungen b ON b.artikel = a.Lnummer "
                    "WHERE b.Lagerbewegung = 1 AND b.Datum <= ? AND a.aktiv = 1"),
                {heute});
            const qsizetype gedruckt =
                std::count_if(bewegt.cbegin(), bewegt.cend(), [&](const QString &a) { return text.contains(a); });
            QVERIFY2(gedruckt >= std::min<qsizetype>(3, bewegt.size()) && !bewegt.isEmpty(),
                     qPrintable(text.left(3000)));
        }
    }

    // The latest invoice of each demo plant printed from the editor on the shipped form: the
    // plant's own address, the invoice's number, the address block as stored, every position's
    // article, the VAT of each of its rates and the total.
    void belegDruck_data()
    {
        QTest::addColumn<int>("typ");
        QTest::newRow("biogas") << Biogas;
        QTest::newRow("trade") << Handel;
    }
    void belegDruck()
    {
        QFETCH(int, typ);
        DemoSitzung s(typ);
        const qint64 beleg = s.id(QStringLiteral("SELECT Lnummer FROM \"Vorgänge\" WHERE Art = 7 AND Bruttosumme > 0 "
                                                 "ORDER BY Datum1 DESC, nummer DESC LIMIT 1"));
        QVERIFY(beleg);
        auto *w = s.oeffnen<vorgaenge1>(Editor, 7, JournalLink::Aendern, beleg, QStringLiteral("Beleg"));
        QVERIFY(w);
        w->cmdLL->setProperty("Tag", QStringLiteral("5"));
        w->cmdLL->click();
        QCoreApplication::processEvents();
        QCOMPARE(s.dialogs().texts(), QStringList());
        const QString text = DemoSitzung::exportierterText();
        const auto kopf = [&](const QString &spalte) {
            return s.wert(QStringLiteral("SELECT \"%1\" FROM \"Vorgänge\" WHERE Lnummer = ?").arg(spalte), {beleg});
        };
        QStringList erwartet{QStringLiteral("Rechnung %1").arg(kopf(QStringLiteral("nummer")).toLongLong()),
                             Format::betrag(Currency::fromSql(kopf(QStringLiteral("Bruttosumme"))))};
        for (int i : {2, 4, 5})
            erwartet << kopf(QStringLiteral("Rechnungsadresse%1").arg(i)).toString().simplified();
        erwartet << DemoSitzung::texte(QStringLiteral("SELECT a.bezeichnung FROM Bewegungen b JOIN Artikel a ON "
                                                      "a.Lnummer = b.artikel WHERE b.Vorgang = ?"),
                                       {beleg});
        // The letterhead names the plant with its own address.
        erwartet << DemoSitzung::texte(QStringLiteral("SELECT Betriebname || ' · ' || Betriebstrasse || ' · ' || "
                                                      "Betriebort FROM Betrieb1"));
        // The seller's tax number and VAT id.
        const QStringList steuer = DemoSitzung::texte(QStringLiteral(
            "SELECT 'Steuernummer ' || Steuernummer FROM Betrieb1 WHERE trim(coalesce(Steuernummer, '')) <> '' "
            "UNION ALL SELECT 'UID ' || UID FROM Betrieb1 WHERE trim(coalesce(UID, '')) <> ''"));
        QCOMPARE(steuer.size(), 2);
        erwartet << steuer;
        QSqlQuery q(PlantDb::plantDatabase());
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(!Db::query(q,
                               QStringLiteral("SELECT s.Prozent, v.Bemessungsgrundlage%1, v.UstWert%1 FROM "
                                              "\"Vorgänge\" v JOIN \"Steuersätze\" s ON s.Lnummer = v.UstLn%1 "
                                              "WHERE v.Lnummer = ? AND v.Bemessungsgrundlage%1 <> 0")
                                   .arg(n),
                               {beleg}));
            if (q.next())
                erwartet << QStringLiteral("USt %1 % von %2 %3")
                                .arg(Currency::fromSql(q.value(0)).toString(0, false),
                                     Format::betrag(Currency::fromSql(q.value(1))),
                                     Format::betrag(Currency::fromSql(q.value(2))));
        }
        for (const QString &t : erwartet)
            QVERIFY2(!t.isEmpty() && text.contains(t), qPrintable(t + QStringLiteral(" in: ") + text));
    }

    // The weighings and contracts of a demo plant print from the journal: every contract, and a
    // weighing of each kind the plant holds (of each tare mode, stored form and copies), a weighing
    // with a tare its ticket, one without a tare and an empty weighing the message their check
    // gives; none fails to print. Stored without a form, they print on their kind's shipped one.
    void wiegungenUndVertraegeDrucken_data()
    {
        QTest::addColumn<int>("typ");
        QTest::newRow("biogas") << Biogas;
        QTest::newRow("trade") << Handel;
    }
    void wiegungenUndVertraegeDrucken()
    {
        QFETCH(int, typ);
        JournalAnlage a(demoVon(typ));
        g().ProgramTypeNr = typ;
        a.exec(QStringLiteral("UPDATE Betrieb2 SET Journaljahr = 0, Journalmonat = 0, JournalTag = 0"));
        g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        ReportHost::reset();
        auto aufgezeichnet = std::make_unique<RecordedDialogs>();
        RecordedDialogs *gezeigt = aufgezeichnet.get();
        Report::ReportDialogs::install(std::move(aufgezeichnet));
        const auto aufraeumen = qScopeGuard([] {
            Report::ReportDialogs::install(nullptr);
            ReportHost::reset();
        });
        vorgaenge *w = a.oeffnen();
        QVERIFY(w);
        int tickets = 0, meldungen = 0, vertraege = 0;
        for (const QString &knoten : {QStringLiteral("Wiegungen"), QStringLiteral("Vertrag")}) {
            const bool wiegungen = knoten == u"Wiegungen";
            w->ArtAusKnoten(knoten);
            QCoreApplication::processEvents();
            w->JournalGridHolen()->clearSelection();
            w->cboLL->setCurrentIndex(0);
            w->cmdLL->setProperty("Tag", QStringLiteral("0"));
            QSqlQuery q(PlantDb::plantDatabase());
            QVERIFY(!Db::query(q, wiegungen ? QStringLiteral("SELECT min(Lnummer), Leergewichtverwenden, nummer "
                                                             "FROM Wiegungen GROUP BY Leergewichtverwenden, "
                                                             "coalesce(FormularName, ''), Kopien IS NULL")
                                            : QStringLiteral("SELECT Lnummer, 0, Nummer FROM Vertraege ORDER BY "
                                                             "Lnummer")));
            while (q.next()) {
                QVERIFY(w->datvorgaenge->findFirst(QStringLiteral("lnummer"), q.value(0)));
                const int tara = q.value(1).toInt();
                const bool ticket = !wiegungen || tara == 1 || tara == 2;
                const qsizetype vorher = gezeigt->previews.size();
                const int gemeldet = int(a.env.dialogs().shown().size());
                if (!ticket)
                    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, tara == 3 ? QStringLiteral("Leerverwiegung")
                                                                                 : QStringLiteral("keine Tara"));
                w->cmdLL_Click();
                const QString nummer = q.value(2).toString();
                QVERIFY2(gezeigt->previews.size() == vorher + (ticket ? 1 : 0), qPrintable(knoten + u' ' + nummer));
                if (ticket) {
                    QCOMPARE(a.env.dialogs().shown().size(), gemeldet);
                    const QStringList seite = gezeigt->previews.last().texts(0);
                    const QString titel = wiegungen ? QStringLiteral("Wiegeschein ") : QStringLiteral("Liefervertrag ");
                    // A ticket of two weighings is headed by the heavier one; both are in its rows.
                    QVERIFY2(wiegungen ? seite.join(u'|').contains(titel) && seite.contains(nummer)
                                       : seite.join(u'|').contains(titel + nummer),
                             qPrintable(seite.join(u'|')));
                    gezeigt->previews.clear();
                    (wiegungen ? tickets : vertraege)++;
                } else {
                    // The check's own message, never the failure of the print.
                    QCOMPARE(a.env.dialogs().shown().size(), gemeldet + 1);
                    QVERIFY2(!a.env.dialogs().shown().last().text.contains(QStringLiteral("nicht gedruckt")),
                             qPrintable(a.env.dialogs().shown().last().text));
                    ++meldungen;
                }
            }
        }
        if (typ == Biogas)
            QVERIFY(tickets > 0 && meldungen > 0 && vertraege > 0);
        a.env.dialogs().clear();
    }

    // A document of each kind opened in the editor and saved unchanged writes its rows as they
    // were: the head and the positions column by column, but the positions' keys, and the
    // change stamps of a credit note, which its first change stamps.
    void unveraendertGespeichert_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("bedingung");
        for (int typ : {Biogas, Handel})
            for (int art : {1, 2, 3, 4, 7, 8, 13, 14, 17, 18})
                QTest::newRow(qPrintable(QStringLiteral("%1 kind %2").arg(typ == Biogas ? "biogas" : "trade").arg(art)))
                    << typ << art << QStringLiteral("Art = %1 AND Bruttosumme > 0").arg(art);
        QTest::newRow("trade credit note") << Handel << 7 << "Art = 7 AND Bruttosumme < 0";
    }
    void unveraendertGespeichert()
    {
        QFETCH(int, typ);
        QFETCH(int, art);
        QFETCH(QString, bedingung);
        DemoSitzung s(typ);
        const qint64 beleg =
            s.id(QStringLiteral("SELECT Lnummer FROM \"Vorgänge\" WHERE %1 ORDER BY Lnummer DESC LIMIT 1").arg(bedingung));
        QVERIFY2(beleg, "no such document");
        // Every save stamps the head and its rows with its moment (the time, the change stamps, a
        // cash document's day of payment): this one runs at the moment the document was saved.
        const auto kopf = [&](const char *spalte) {
            return s.wert(QStringLiteral("SELECT %1 FROM \"Vorgänge\" WHERE Lnummer = ?").arg(QString::fromUtf8(spalte)),
                          {beleg})
                .toString();
        };
        Clock::set(QDateTime(QDate::fromString(kopf("Datum1"), QStringLiteral("yyyyMMdd")),
                             QTime::fromString(kopf("Zeit"), QStringLiteral("HHmmss"))));
        QStringList stempel;
        if (bedingung.contains(u'<'))
            stempel << QStringLiteral("LNrAenderung") << QStringLiteral("DatumAenderung")
                    << QStringLiteral("UhrzeitAenderung");
        const QString where = QStringLiteral("Lnummer = ?"), zeilenWhere = QStringLiteral("Vorgang = ?");
        const QList<QVariantMap> kopfVorher = zeilenOhne(QStringLiteral("Vorgänge"), where, {beleg}, stempel);
        const QList<QVariantMap> zeilenVorher =
            zeilenOhne(QStringLiteral("Bewegungen"), zeilenWhere, {beleg}, {"Lnummer"});
        auto *w = s.oeffnen<vorgaenge1>(Editor, art == 8 || art == 18 ? art - 1 : art, JournalLink::Aendern, beleg,
                                        QStringLiteral("Beleg"));
        QVERIFY(w);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(s.dialogs().texts(), QStringList());
        const QList<QVariantMap> kopfNachher = zeilenOhne(QStringLiteral("Vorgänge"), where, {beleg}, stempel);
        const QList<QVariantMap> zeilenNachher =
            zeilenOhne(QStringLiteral("Bewegungen"), zeilenWhere, {beleg}, {"Lnummer"});
        QCOMPARE(kopfNachher.size(), 1);
        QCOMPARE(zeilenNachher.size(), zeilenVorher.size());
        QStringList anders;
        const auto vergleichen = [&](const QString &was, const QVariantMap &vorher, const QVariantMap &nachher) {
            for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) {
                const QVariant n = nachher.value(it.key());
                if (it.value().isNull() != n.isNull() || it.value().toString() != n.toString())
                    anders << QStringLiteral("%1 %2: %3 -> %4")
                                  .arg(was, it.key(),
                                       it.value().isNull() ? QStringLiteral("NULL") : it.value().toString(),
                                       n.isNull() ? QStringLiteral("NULL") : n.toString());
            }
        };
        vergleichen(QStringLiteral("head"), kopfVorher.first(), kopfNachher.first());
        for (int i = 0; i < zeilenVorher.size(); ++i)
            vergleichen(QStringLiteral("row %1").arg(i + 1), zeilenVorher[i], zeilenNachher[i]);
        QVERIFY2(anders.isEmpty(), qPrintable(anders.join(u'\n')));
    }


    // Every address of a demo plant has the address row the address window reads, in a state it
    // offers: the window shows the address and writes all of them back (F5) as they were.
    void adressenWieImFenster_data() { beideTypen(); }
    void adressenWieImFenster()
    {
        QFETCH(int, typ);
        DemoSitzung s(typ);
        const QSqlDatabase db = PlantDb::plantDatabase();
        QVERIFY(s.wert(QStringLiteral("SELECT count(*) FROM Kunden WHERE Aktiv <> -1")).toInt() > 50);
        QCOMPARE(s.wert(QStringLiteral("SELECT count(*) FROM Kunden k WHERE k.Aktiv <> -1 AND NOT EXISTS "
                                       "(SELECT 1 FROM Adressen a WHERE a.Kunde = k.Lnummer)"))
                     .toInt(),
                 0);
        QCOMPARE(s.wert(QStringLiteral("SELECT count(*) FROM Adressen a WHERE NOT EXISTS (SELECT 1 FROM Staaten t "
                                       "WHERE t.Lnummer = a.Staat AND t.Aktiv = 1)"))
                     .toInt(),
                 0);
        const QStringList stempel{"LNrAenderung", "DatumAenderung", "UhrzeitAenderung"};
        const QString kundenSql = QStringLiteral("SELECT * FROM Kunden ORDER BY Lnummer");
        const QString adressenSql = QStringLiteral("SELECT * FROM Adressen ORDER BY Kunde, nummer");
        const QStringList kundenVorher = zeilenText(db, kundenSql, stempel);
        const QStringList adressenVorher = zeilenText(db, adressenSql, {"Lnummer"});

        kundenFensterRegistrieren();
        const auto abmelden = qScopeGuard([] {
            WindowFactory::close(WindowName::Addresses);
            QCoreApplication::processEvents();
            WindowFactory::unregisterWindow(WindowName::Addresses);
        });
        auto *k = qobject_cast<kunden *>(WindowFactory::open(WindowName::Addresses));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(k);
        k->cboKunden->setCurrentIndex(2); // every address
        QCoreApplication::processEvents();
        // An address clicked in the list shows what its row holds.
        FilterGrid *liste = k->grdKunden;
        const int zeile = 3;
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualRect(liste->model()->index(zeile, 0)).center());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QString kuerzel = liste->model()->index(zeile, 0).data().toString();
        QSqlQuery q(db);
        QVERIFY(!Db::query(q,
                           QStringLiteral("SELECT a.Vorname, a.Name, a.\"Straße\", a.Plz, a.Ort, a.Telefon, t.Bezeichnung "
                                          "FROM Adressen a JOIN Kunden k ON k.Lnummer = a.Kunde JOIN Staaten t ON "
                                          "t.Lnummer = a.Staat WHERE k.\"kürzel\" = ?"),
                           {kuerzel}));
        QVERIFY2(q.next(), qPrintable(kuerzel));
        const QStringList gezeigt{k->txtkundenvorname->text(), k->txtkundenname->text(),
                                  k->txtkundenstrasse->text(), k->txtkundenplz->text(),
                                  k->txtkundenort->text(),     k->txtkundentelefon->text(),
                                  k->cbo[kunden::Staat]->text()};
        for (int i = 0; i < gezeigt.size(); ++i) {
            QVERIFY2(!q.value(i).toString().isEmpty() || i == 0, qPrintable(QString::number(i)));
            QVERIFY2(i < 6 ? gezeigt[i] == q.value(i).toString() : gezeigt[i].endsWith(u' ' + q.value(i).toString()),
                     qPrintable(gezeigt[i]));
        }
        // F5 writes every listed address again, as the window shows it.
        QTest::keyClick(liste, Qt::Key_F5);
        QCoreApplication::processEvents();
        QVERIFY(s.wert(QStringLiteral("SELECT count(*) FROM Kunden WHERE DatumAenderung = ?"),
                       {Clock::today().toString(QStringLiteral("yyyyMMdd"))})
                    .toInt() > 50);
        const QStringList kundenNachher = zeilenText(db, kundenSql, stempel);
        const QStringList adressenNachher = zeilenText(db, adressenSql, {"Lnummer"});
        QCOMPARE(kundenNachher.size(), kundenVorher.size());
        QCOMPARE(adressenNachher.size(), adressenVorher.size());
        const auto anders = [](const QString &vorher, const QString &nachher) {
            const QStringList a = vorher.split(u'|'), b = nachher.split(u'|');
            QStringList out;
            for (int i = 0; i < a.size(); ++i)
                if (i >= b.size() || a[i] != b[i])
                    out << a[i] + QStringLiteral(" -> ") + b.value(i);
            return out.join(QStringLiteral(", "));
        };
        for (int i = 0; i < kundenVorher.size(); ++i)
            QVERIFY2(kundenNachher[i] == kundenVorher[i], qPrintable(anders(kundenVorher[i], kundenNachher[i])));
        for (int i = 0; i < adressenVorher.size(); ++i)
            QVERIFY2(adressenNachher[i] == adressenVorher[i], qPrintable(anders(adressenVorher[i], adressenNachher[i])));
    }

    // No article's stock is below zero on any place at the end of any day, as the stock figure
    // reckons it: a stock-taking replaces what its place held, what moves stock adds or takes
    // away. The walk agrees with the stock figure at the end.
    void bestandNieUnterNull_data() { beideTypen(); }
    void bestandNieUnterNull()
    {
        QFETCH(int, typ);
        DemoDatei d(typ);
        struct Stand
        {
            Currency menge, tm;
        };
        using Ort = std::pair<qint64, qint64>;
        QHash<Ort, Stand> stand;
        QSet<Ort> heute;
        QHash<qint64, QString> namen;
        QString tag;
        QStringList unter;
        const auto tagesende = [&] {
            for (const Ort &o : std::as_const(heute))
                if (const Stand &st = stand[o]; st.menge < Currency() || st.tm < Currency())
                    unter << QStringLiteral("%1 at place %2 on %3: %4 (TM %5)")
                                 .arg(namen[o.first])
                                 .arg(o.second)
                                 .arg(tag, st.menge.toString(3, false), st.tm.toString(3, false));
            heute.clear();
        };
        QSqlQuery q(d.db());
        QVERIFY(q.exec(QStringLiteral(
            "SELECT b.artikel, coalesce(b.lagerstelle, -1), b.Datum, b.Richtung, b.mengeist, b.TM, b.Belegeart = 20, "
            "a.bezeichnung FROM Bewegungen b JOIN Artikel a ON a.Lnummer = b.artikel WHERE b.Belegeart = 20 OR "
            "b.Lagerbewegung = 1 ORDER BY b.Datum, substr('000000' || b.Zeit, -6), b.Belegeart <> 20, b.Lnummer")));
        int zeilen = 0;
        while (q.next()) {
            ++zeilen;
            if (q.value(2).toString() != tag) {
                tagesende();
                tag = q.value(2).toString();
            }
            const Ort o{q.value(0).toLongLong(), q.value(1).toLongLong()};
            namen[o.first] = q.value(7).toString();
            const Currency menge = Currency::fromSql(q.value(4));
            const Currency tm = Currency::mulDiv(menge, Currency::fromSql(q.value(5)), Currency::fromInt(100));
            Stand &st = stand[o];
            if (q.value(6).toInt() == 1) {
                st = {menge, tm};
            } else if (!q.value(3).isNull() && q.value(3).toInt() == 0) {
                st.menge -= menge;
                st.tm -= tm;
            } else {
                st.menge += menge;
                st.tm += tm;
            }
            heute.insert(o);
        }
        tagesende();
        QVERIFY(zeilen > 1000);
        QVERIFY2(unter.isEmpty(), qPrintable(QStringLiteral("%1 days below zero, the first: %2")
                                                 .arg(unter.size())
                                                 .arg(unter.mid(0, 12).join(u'\n'))));
        QSet<qint64> orte;
        for (auto it = stand.cbegin(); it != stand.cend(); ++it)
            if (it.key().second > 0)
                orte.insert(it.key().second);
        for (qint64 ort : std::as_const(orte)) {
            QHash<qint64, Lagerbestand::Stand> figur;
            QVERIFY(!Lagerbestand::ArtikelBestaende(d.db(), {}, QStringLiteral("99991231"), {ort}, figur));
            for (auto it = stand.cbegin(); it != stand.cend(); ++it)
                if (it.key().second == ort)
                    QVERIFY2(figur.value(it.key().first).menge == it->menge,
                             qPrintable(namen[it.key().first] + QStringLiteral(" at place ") + QString::number(ort)));
        }
    }

    // The salutation fits the first name and the gender the window ticks.
    void anredePasst_data() { beideTypen(); }
    void anredePasst()
    {
        QFETCH(int, typ);
        DemoDatei d(typ);
        static const QHash<QString, QString> Anreden{
            {"Anna", "Frau"},    {"Claudia", "Frau"}, {"Eva", "Frau"},    {"Gisela", "Frau"},   {"Ines", "Frau"},
            {"Karin", "Frau"},   {"Monika", "Frau"},  {"Petra", "Frau"},  {"Bernd", "Herr"},    {"Dieter", "Herr"},
            {"Frank", "Herr"},   {"Hans", "Herr"},    {"Jürgen", "Herr"}, {"Lukas", "Herr"},    {"Norbert", "Herr"},
            {"Rainer", "Herr"}};
        const QHash<int, QString> geschlecht{{1, "Herr"}, {2, "Frau"}, {3, "Firma"}};
        QSqlQuery q(d.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Vorname, Anrede, Geschlecht, Name FROM Adressen")));
        int bekannt = 0, alle = 0;
        while (q.next()) {
            ++alle;
            const QString vorname = q.value(0).toString(), anrede = q.value(1).toString();
            const QString wer = anrede + u' ' + vorname + u' ' + q.value(3).toString();
            QCOMPARE(geschlecht.value(q.value(2).toInt()), anrede);
            if (Anreden.contains(vorname)) {
                ++bekannt;
                QVERIFY2(Anreden.value(vorname) == anrede, qPrintable(wer));
            }
        }
        QVERIFY(alle > 50 && bekannt * 10 >= alle * 9);
    }

    // Production months as the production window reads them: one product in the days 1 to 31,
    // another in 32 to 62, each day on its date; the plant's electricity, heat and digestate
    // each a product of its own (the digestate at its own place), and the year's electricity
    // what the hours' readings give.
    void erzeugungWieImFenster_data() { beideTypen(); }
    void erzeugungWieImFenster()
    {
        QFETCH(int, typ);
        DemoDatei d(typ);
        QSqlQuery q(d.db());
        QVERIFY(q.exec(QStringLiteral(
            "SELECT v.Lnummer, v.Datum1, b.position, b.artikel, b.Datum FROM \"Vorgänge\" v JOIN Bewegungen b ON "
            "b.Vorgang = v.Lnummer WHERE v.Art = 40 ORDER BY v.Lnummer, b.position")));
        QHash<qint64, std::array<qint64, 2>> produkte;
        QSet<qint64> erzeugnisse;
        while (q.next()) {
            const qint64 beleg = q.value(0).toLongLong();
            const int position = q.value(2).toInt();
            const int n = position > ProductionStore::Produkt2Versatz ? 1 : 0;
            const int tag = position - n * ProductionStore::Produkt2Versatz;
            auto &p = produkte[beleg];
            if (tag == 1)
                p[n] = q.value(3).toLongLong();
            const QString was = QStringLiteral("document %1 position %2").arg(beleg).arg(position);
            QVERIFY2(p[n] == q.value(3).toLongLong(), qPrintable(was));
            QCOMPARE(q.value(4).toString(), q.value(1).toString().left(6) + QStringLiteral("%1").arg(tag, 2, 10, QChar(u'0')));
            if (n == 0 || p[1] != PlantTest::value(d.db(), QStringLiteral("SELECT Lnummer FROM Artikel WHERE Aktiv = -1")).toLongLong())
                erzeugnisse.insert(p[n]);
        }
        QVERIFY(produkte.size() >= 12);
        if (typ == Handel)
            return;
        const auto artikel = [&](const char *kuerzel) {
            return PlantTest::value(d.db(), QStringLiteral("SELECT Lnummer FROM Artikel WHERE \"kürzel\" = '%1'")
                                                .arg(QString::fromUtf8(kuerzel)))
                .toLongLong();
        };
        for (const char *k : {"STROM", "WAERME", "GR"})
            QVERIFY2(erzeugnisse.contains(artikel(k)), k);
        // The digestate is produced into its own storage place, which its sales then leave.
        const QString ort = QStringLiteral("SELECT count(*) FROM Bewegungen b JOIN Artikel a ON a.Lnummer = b.artikel "
                                           "WHERE b.artikel = %1 AND b.Belegeart IN (7, 8, 40) AND b.lagerstelle %2 "
                                           "a.lagerstelle")
                                .arg(artikel("GR"));
        QVERIFY(PlantTest::value(d.db(), ort.arg(QStringLiteral("="))).toInt() > 300);
        QCOMPARE(PlantTest::value(d.db(), ort.arg(QStringLiteral("<>"))).toInt(), 0);
        const double strom = Currency::fromSql(PlantTest::value(
            d.db(), QStringLiteral("SELECT sum(mengeist) FROM Bewegungen WHERE Belegeart = 40 AND artikel = %1")
                        .arg(artikel("STROM")))).toDouble();
        const QString messwert = PlantTest::value(d.db(), QStringLiteral("SELECT 'Messwert' || Nummer FROM Messwerte "
                                                                         "WHERE Bezeichnung = 'Stromerzeugung'"))
                                     .toString();
        const double stunden =
            Currency::fromSql(PlantTest::value(d.db(), QStringLiteral("SELECT sum(%1) FROM MesswerteStunde").arg(messwert)))
                .toDouble();
        QVERIFY2(strom > 1e6 && std::abs(strom - stunden) < stunden * 0.02,
                 qPrintable(QStringLiteral("%1 kWh produced, %2 kWh in the hours").arg(strom).arg(stunden)));

        // The last month of electricity and heat whose first day has passed whole, opened from the
        // journal: both products, and the month's first day with the kWh of its hours.
        DemoSitzung s(typ, {Editor, QStringLiteral("erzeugung")});
        erzeugungFensterRegistrieren();
        const qint64 beleg = s.id(QStringLiteral("SELECT v.Lnummer FROM \"Vorgänge\" v JOIN Bewegungen b ON b.Vorgang = "
                                                 "v.Lnummer AND b.position = 1 WHERE v.Art = 40 AND b.artikel = %1 "
                                                 "AND v.Datum1 < (SELECT max(Datum) FROM MesswerteStunde) "
                                                 "ORDER BY v.Datum1 DESC LIMIT 1")
                                      .arg(artikel("STROM")));
        auto *w = s.oeffnen<erzeugung>(QStringLiteral("erzeugung"), 40, JournalLink::Aendern, beleg,
                                       QStringLiteral("Erzeugung"));
        QVERIFY(w);
        QVERIFY2(w->cboartikel1->text().endsWith(QStringLiteral(" Strom")), qPrintable(w->cboartikel1->text()));
        QVERIFY2(w->cboartikel2->text().endsWith(QStringLiteral(" Wärme")), qPrintable(w->cboartikel2->text()));
        const QString erster = s.wert(QStringLiteral("SELECT Datum1 FROM \"Vorgänge\" WHERE Lnummer = ?"), {beleg}).toString();
        const double tag1 = Currency::fromSql(s.wert(QStringLiteral("SELECT sum(%1) FROM MesswerteStunde WHERE Datum = ?")
                                                         .arg(messwert),
                                                     {erster}))
                                .toDouble();
        QVERIFY(tag1 > 5000);
        QVERIFY2(std::abs(w->txtmenge1[0]->value().value_or(Currency()).toDouble() - tag1) <= 1,
                 qPrintable(QString::number(tag1)));
        QCOMPARE(s.dialogs().texts(), QStringList());
    }

    // Nothing of a demo plant is later than the moment it was made: no record, no hour still
    // to come, no stamp.
    void nichtsNachDemMoment_data() { beideTypen(); }
    void nichtsNachDemMoment()
    {
        QFETCH(int, typ);
        DemoDatei d(typ);
        const QString moment = gemacht(typ).toString(QStringLiteral("yyyyMMddHHmmss"));
        const auto zeit = [](const char *spalte) {
            return QStringLiteral("substr('000000' || %1, -6)").arg(QString::fromUtf8(spalte));
        };
        QStringList pruefungen{
            QStringLiteral("SELECT count(*) FROM \"Vorgänge\" WHERE Datum1 || %1 > ?").arg(zeit("Zeit")),
            QStringLiteral("SELECT count(*) FROM Bewegungen WHERE Datum || %1 > ?").arg(zeit("Zeit")),
            QStringLiteral("SELECT count(*) FROM Wiegungen WHERE Datum || %1 > ?").arg(zeit("Zeit")),
            QStringLiteral("SELECT count(*) FROM Arbeitszeit WHERE Datum || %1 > ?").arg(zeit("UhrzeitBis")),
            QStringLiteral("SELECT count(*) FROM Analysen WHERE DatumUntersuchung || %1 > ?").arg(zeit("UhrzeitUntersuchung")),
            QStringLiteral("SELECT count(*) FROM Vertraege WHERE Datum || '000000' > ?"),
            // An hour is stored once it has passed.
            QStringLiteral("SELECT count(*) FROM MesswerteStunde WHERE Datum || printf('%02d', Stunde + 1) || '0000' > ?")};
        QSqlQuery t(d.db());
        QVERIFY(t.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")));
        QStringList tabellen;
        while (t.next())
            tabellen << t.value(0).toString();
        for (const QString &tabelle : std::as_const(tabellen)) {
            QSqlQuery c(d.db());
            QVERIFY(c.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(tabelle)));
            QStringList spalten;
            while (c.next())
                spalten << c.value(0).toString().toLower();
            for (const char *stempel : {"anlage", "aenderung"})
                if (spalten.contains(QStringLiteral("datum") + QString::fromUtf8(stempel)))
                    pruefungen << QStringLiteral("SELECT count(*) FROM \"%1\" WHERE Datum%2 NOT IN ('', '0') AND "
                                                 "Datum%2 || substr('000000' || Uhrzeit%2, -6) > ?")
                                      .arg(tabelle, QString::fromUtf8(stempel));
        }
        for (const QString &sql : std::as_const(pruefungen)) {
            QSqlQuery c(d.db());
            QVERIFY(!Db::query(c, sql, {moment}) && c.next());
            QVERIFY2(c.value(0).toInt() == 0, qPrintable(sql + QStringLiteral(" (") + moment + u')'));
        }
        // The hours of the plant's last day are there up to the last one passed.
        if (typ == Biogas && gemacht(typ).time().hour() > 0)
            QCOMPARE(PlantTest::value(d.db(), QStringLiteral("SELECT max(Stunde) FROM MesswerteStunde WHERE Datum = '%1'")
                                                  .arg(moment.left(8)))
                         .toInt(),
                     gemacht(typ).time().hour() - 1);
    }

    // What no plant would have: a vehicle's operating hours that go back from one record to the
    // next, a job of the engine house booked on a vehicle, harvest work in winter, an examiner
    // the analysis window does not offer, a year's weighings far from what was fed, articles
    // told apart by a number, weighings without a kind.
    void keineUngereimtheiten_data() { beideTypen(); }
    void keineUngereimtheiten()
    {
        QFETCH(int, typ);
        DemoDatei d(typ);
        // A name that is another article's with a number after it.
        static const QRegularExpression nummeriert(QStringLiteral("^(.*?)(, Partie)? \\d+$"));
        QSqlQuery q(d.db());
        QVERIFY(q.exec(QStringLiteral("SELECT bezeichnung FROM Artikel WHERE Aktiv <> -1")));
        QSet<QString> artikel;
        while (q.next())
            artikel.insert(q.value(0).toString());
        for (const QString &a : std::as_const(artikel))
            if (const QRegularExpressionMatch m = nummeriert.match(a); m.hasMatch())
                QVERIFY2(!artikel.contains(m.captured(1)), qPrintable(a));
        if (typ == Handel)
            return;
        QVERIFY(q.exec(QStringLiteral("SELECT Fahrzeug, Datum1, Bh, Art FROM \"Vorgänge\" WHERE Art IN (41, 42) "
                                      "ORDER BY Fahrzeug, Datum1, substr('000000' || Zeit, -6), Art")));
        qint64 fahrzeug = -1;
        Currency bh;
        int saetze = 0;
        while (q.next()) {
            ++saetze;
            const Currency h = Currency::fromSql(q.value(2));
            if (q.value(0).toLongLong() == fahrzeug)
                QVERIFY2(h >= bh, qPrintable(QStringLiteral("vehicle %1 on %2: %3 after %4")
                                                 .arg(fahrzeug)
                                                 .arg(q.value(1).toString(), h.toString(0, false), bh.toString(0, false))));
            fahrzeug = q.value(0).toLongLong();
            bh = h;
        }
        QVERIFY(saetze > 100);
        const QString untersucher = frmAnalysen::untersucherFamilie().suchenBedingung;
        const QStringList keine{
            "SELECT count(*) FROM \"Vorgänge\" WHERE Art = 41 AND Info LIKE '%BHKW%'",
            "SELECT count(*) FROM Arbeitszeit WHERE ArbeitsbereichBezeichnung = 'Ernte' AND "
            "CAST(substr(Datum, 5, 2) AS INTEGER) NOT BETWEEN 4 AND 10",
            QStringLiteral("SELECT count(*) FROM Analysen WHERE Untersucher NOT IN (SELECT Lnummer FROM Kunden WHERE "
                           "Aktiv = 1 AND (%1))")
                .arg(untersucher),
            "SELECT count(*) FROM Wiegungen WHERE zuordnung IN (SELECT Lnummer FROM Zuordnungen WHERE Aktiv = -1)"};
        for (const QString &sql : keine)
            QVERIFY2(d.wert(sql).toInt() == 0, qPrintable(sql));
        const double gewogen = d.wert(QStringLiteral("SELECT sum(Nettogewicht) FROM Wiegungen WHERE Richtung = 1")).toDouble();
        const double gefuettert = d.wert(QStringLiteral("SELECT sum(Mengensumme) FROM \"Vorgänge\" WHERE Art = 25")).toDouble();
        QVERIFY2(gefuettert > 0 && gewogen > 0.8 * gefuettert && gewogen < 1.25 * gefuettert,
                 qPrintable(QStringLiteral("%1 weighed, %2 fed").arg(gewogen).arg(gefuettert)));
    }

    // A base the generator cannot use is refused with what is wrong with it, and the plant it
    // was to replace stays as it was, with no half-made file beside it.
    void unbrauchbareBasis_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("missing") << "demo" << "fehlt" << "no such base";
        QTest::newRow("text file") << "trade" << "text" << "not a plant";
        QTest::newRow("older structure") << "demo" << "alt" << "structure version";
        QTest::newRow("trade base for the biogas demo") << "demo" << HandelVorlage << "no row of Artikel with kürzel MS";
        QTest::newRow("empty plant for the trade") << "trade" << FERMO_TEMPLATE_FOLDER "/Leerdatenbank.0000"
                                                  << "no active row of Artikelgruppen with nummer 1";
    }
    void unbrauchbareBasis()
    {
        QFETCH(QString, scale);
        QFETCH(QString, basis);
        QFETCH(QString, meldung);
        QTemporaryDir dir;
        QString base = basis;
        if (basis == u"fehlt") {
            base = dir.filePath(QStringLiteral("Fehlt.0001"));
        } else if (basis == u"text") {
            base = dir.filePath(QStringLiteral("Notiz.0001"));
            QFile f(base);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("Kein Betrieb, nur eine Notiz.\n").repeated(200));
        } else if (basis == u"alt") {
            base = dir.filePath(QStringLiteral("Alt.0001"));
            const QString c = QStringLiteral("alt");
            QVERIFY(!Upgrade::createPlantAtVersion(base, Upgrade::Registry::instance().currentVersion() - 1, c));
            Db::close(c);
        }
        const QString ziel = dir.filePath(QStringLiteral("Demo.0001"));
        QFile vorher(ziel);
        QVERIFY(vorher.open(QIODevice::WriteOnly));
        vorher.write("der alte Betrieb");
        vorher.close();
        QProcess p;
        p.start(QStringLiteral(FERMO_MAKE_PLANT), {scale, base, ziel, QStringLiteral("2026-03-15")});
        QVERIFY(p.waitForFinished(60000));
        const QString fehler = QString::fromUtf8(p.readAllStandardError());
        QVERIFY(p.exitCode() != 0);
        QVERIFY2(fehler.contains(meldung) && fehler.contains(base), qPrintable(fehler));
        QFile nachher(ziel);
        QVERIFY(nachher.open(QIODevice::ReadOnly));
        QCOMPARE(nachher.readAll(), QByteArray("der alte Betrieb"));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The hourly values of a plant of several years run over every day, a leap day included, to
    // the last hour passed: no day is lost to a year counted as 365 days of hours.
    void stundenBisZurLetztenStunde()
    {
        QTemporaryDir dir;
        const QString datei = erzeugen(dir, QStringLiteral("phases"), QStringLiteral("Phasen.0001"), BiogasVorlage,
                                       QStringLiteral("2025-01-10T10:30"));
        const QString c = QStringLiteral("stunden");
        QVERIFY(!Db::openExisting(datei, c));
        const auto zu = qScopeGuard([&] { Db::close(c); });
        {
            const QSqlDatabase db = Db::connection(c);
            // Two years back from 10 January 2025: 731 days with 29 February 2024, the last of
            // them up to 09:00-10:00.
            QCOMPARE(PlantTest::value(db, QStringLiteral("SELECT min(Datum) FROM MesswerteStunde")).toString(),
                     QStringLiteral("20230111"));
            QCOMPARE(PlantTest::value(db, QStringLiteral("SELECT max(Datum || printf('%02d', Stunde)) FROM "
                                                         "MesswerteStunde")).toString(),
                     QStringLiteral("2025011009"));
            QCOMPARE(PlantTest::value(db, QStringLiteral("SELECT count(*) FROM MesswerteStunde WHERE Datum = '20240229'"))
                         .toInt(),
                     24);
            QCOMPARE(PlantTest::value(db, QStringLiteral("SELECT count(*) FROM MesswerteStunde")).toInt(), 730 * 24 + 10);
            Db::connection(c).close();
        }
    }

    // At a small scale: every table it fills has rows, the chain finds the plant current, the
    // program's own opening opens it without a message, and a second run makes the same rows.
    void kleinerBetrieb()
    {
        QTemporaryDir dir;
        const QString erster = erzeugen(dir, QStringLiteral("small"), QStringLiteral("Klein.0001"));
        const QString zweiter = erzeugen(dir, QStringLiteral("small"), QStringLiteral("Zweit.0001"));
        QVERIFY(QFileInfo::exists(erster));
        QVERIFY(QFileInfo::exists(zweiter));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("~Klein.0001"))));
        {
            const QString c1 = QStringLiteral("klein1"), c2 = QStringLiteral("klein2");
            QVERIFY(!Db::openExisting(erster, c1));
            QVERIFY(!Db::openExisting(zweiter, c2));
            const QSqlDatabase a = Db::connection(c1), b = Db::connection(c2);
            QCOMPARE(Upgrade::storedVersion(a).value_or(-1), Upgrade::Registry::instance().currentVersion());
            for (const QString &t : GefuellteTabellen) {
                QVERIFY2(PlantTest::value(a, QStringLiteral("SELECT count(*) FROM \"%1\" WHERE Lnummer > 0").arg(t))
                                 .toInt() > 0,
                         qPrintable(t));
                QCOMPARE(PlantTest::rows(a, t), PlantTest::rows(b, t));
            }
            // A document whose positions lack their article's unit cannot be saved again.
            QCOMPARE(PlantTest::value(a, QStringLiteral("SELECT count(*) FROM Bewegungen WHERE Einheit IS NULL AND "
                                                        "Vorgang IN (SELECT lnummer FROM \"Vorgänge\")"))
                         .toInt(),
                     0);
            Db::close(c1);
            Db::close(c2);
        }
        TestEnvironment env;
        QVERIFY(QFile::copy(erster, QDir(env.dataDir()).filePath(QStringLiteral("Klein.0001"))));
        g().Datenpfad = env.dataDir();
        g().Betriebsdatei = QStringLiteral("Klein.0001");
        QVERIFY(BetriebOeffnen());
        QCOMPARE(Upgrade::storedVersion(PlantDb::plantDatabase()).value_or(-1),
                 Upgrade::Registry::instance().currentVersion());
        PlantDb::schliessen();
    }
};

QTEST_MAIN(TestDemobetrieb)
#include "tst_demobetrieb.moc"
