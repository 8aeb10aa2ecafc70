// Measures the data layer on a plant-sized table, the upgrade of a large plant and the start of
// the program. Run by hand: build/bench/fermo-bench
#include "common/betrieb.h"
#include "common/documentstore.h"
#include "common/positionarray.h"
#include "common/standardwerte.h"
#include "common/upcalls.h"
#include "masterdata/kunden.h"
#include "masterdata/kundentabelle.h"
#include "plant/upgrade.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/formatierung.h"
#include "platform/globals.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporttexts.h"
#include "platform/richtext.h"
#include "platform/settingsstore.h"
#include "shell/mdi0.h"
#include "shell/start.h"
#include "ui/filtergrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double timeMs(const std::function<void()> &f, int runs = 3)
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

void drain(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (DbError e = Db::query(q, sql, values)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return;
    }
    while (q.next()) {
    }
}

const char *Words[] = {"Maissilage", "Grassilage", "Gülle", "Ölrettich", "Zuckerrüben", "Getreide",
                       "Äpfel",      "Straße",     "Mist",  "Roggen",    "Weizen",      "Übergabe"};

// Answers every dialog at once, so a run never waits for a person.
class StilleDialoge : public Dialogs
{
public:
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        std::fprintf(stderr, "dialog during the start: %s\n", qPrintable(m.text));
        return m.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont &, int, int, bool) override { return std::nullopt; }
    void beep() override {}
};

void schreiben(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

// From the start procedure to the shown main window with the demo plant open; the median of
// several runs in milliseconds, or a negative value when the program did not start.
double startZeit(int runs)
{
    QTemporaryDir dir;
    const QString programm = dir.filePath(QStringLiteral("program"));
    const QString daten = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(programm);
    QDir().mkpath(daten);
    const QString demo = QDir(daten).filePath(QStringLiteral("Demobetrieb.0001"));
    if (DbError e = Upgrade::createPlantAtVersion(demo, Upgrade::Registry::instance().currentVersion(),
                                                  QStringLiteral("bench_demo"))) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return -1;
    }
    // What the start reads that a chain still being built may not make yet; a failing statement
    // means the chain has it already.
    for (const char *sql :
         {"CREATE TABLE IF NOT EXISTS System (Kunde INTEGER, Benutzername TEXT, Kennwort TEXT, admin INTEGER, "
          "Anmerkung TEXT)",
          "ALTER TABLE Kunden ADD COLUMN Name TEXT", "ALTER TABLE Betrieb1 ADD COLUMN AuswertungPfad TEXT",
          "ALTER TABLE Betrieb1 ADD COLUMN VorgaengeFensterStarten INTEGER",
          "ALTER TABLE Einstellungen ADD COLUMN NameDr1 TEXT", "ALTER TABLE Einstellungen ADD COLUMN BezDr1 TEXT",
          "ALTER TABLE Einstellungen ADD COLUMN magnetschlossverwenden INTEGER",
          "ALTER TABLE Einstellungen ADD COLUMN magnetschlossverwendenb INTEGER",
          "ALTER TABLE Einstellungen ADD COLUMN Comportmagnetschloss INTEGER",
          "UPDATE Kunden SET Name = 'nicht zugeordnet' WHERE Namenszeile = 'nicht zugeordnet'",
          "UPDATE Einstellungen SET NameDr1 = 'Drucker', magnetschlossverwenden = 0"})
        Db::exec(Db::connection(QStringLiteral("bench_demo")), QString::fromLatin1(sql));
    Db::close(QStringLiteral("bench_demo"));
    for (const QString &v : Start::vorlagen())
        QFile::copy(demo, QDir(programm).filePath(v));
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    SettingsStore::instance().useFile(dir.filePath(QStringLiteral("settings.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());

    QList<double> zeiten;
    for (int i = 0; i < runs; ++i) {
        resetGlobals();
        resetUpcalls();
        g().Programmpfad = programm;
        g().installFolder = programm;
        schreiben(QDir(programm).filePath(QStringLiteral("PFAD.DAT")), daten.toUtf8() + "\r\n");
        schreiben(QDir(programm).filePath(QStringLiteral("FERMO.DAT")), "Demobetrieb.0001\r\n");
        schreiben(QDir(programm).filePath(QStringLiteral("SPRACHE.DAT")), "1\r\n");
        schreiben(QDir(programm).filePath(QStringLiteral("STATUS.DAT")), "0\r\n");
        Start::hooksInstallieren();
        QElapsedTimer t;
        t.start();
        const bool ok = Start::Main() && Start::hauptfenster() && Start::hauptfenster()->isVisible() &&
                        g().BenutzerName == u"-1" && !g().Druckername.isEmpty();
        zeiten << t.nsecsElapsed() / 1e6;
        Start::zuruecksetzen();
        for (const QString &name : QSqlDatabase::connectionNames())
            Db::close(name);
        if (!ok)
            return -1;
    }
    Dialogs::install(nullptr);
    std::sort(zeiten.begin(), zeiten.end());
    return zeiten[zeiten.size() / 2];
}

// A plant at version 0 with `rows` rows in each of its large tables, upgraded through the whole
// chain, against one online copy of the upgraded file (the cost of rewriting it once).
int upgradeBench(const QString &folder, int rows)
{
    const QString base = folder + QStringLiteral("/v0.0001");
    const QString conn = QStringLiteral("upgrade");
    if (DbError e = Upgrade::createPlantAtVersion(base, 0, conn)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return 1;
    }
    {
        const QSqlDatabase db = Db::connection(conn);
        TransactionGuard tx(db);
        QRandomGenerator rng(7);
        QSqlQuery head(db), line(db), weighing(db);
        head.prepare(QStringLiteral("INSERT INTO Vorgänge (status, Aktiv, Art, nummer, Datum1, Kunde, Kundenname, "
                                    "Nettosumme, Bruttosumme) VALUES (0, 1, ?, ?, ?, (SELECT Lnummer FROM Kunden "
                                    "WHERE Aktiv = -1), ?, ?, ?)"));
        line.prepare(QStringLiteral("INSERT INTO Bewegungen (Vorgang, Richtung, Datum, Belegeart, artikel, mengeist, "
                                    "preis, wert, Text) VALUES (?, 1, ?, ?, (SELECT Lnummer FROM Artikel WHERE Aktiv = "
                                    "-1), ?, ?, ?, ?)"));
        // Weighings name the built-in rows where nothing was chosen, as the weighing window writes.
        weighing.prepare(QStringLiteral(
            "INSERT INTO Wiegungen (status, Aktiv, nummer, Datum, Zeit, Gesamtgewicht, Richtung, "
            "artikelbezeichnung, Anmerkung, Ok, Schlag, Adresse, artikel, Fahrzeug1, Fahrzeug2, Fahrzeug3, "
            "zuordnung) VALUES (0, 1, ?, ?, '120000', ?, 1, ?, '', 1, (SELECT Lnummer FROM Schläge WHERE Aktiv = "
            "-1), (SELECT Lnummer FROM Kunden WHERE Aktiv = -1), (SELECT Lnummer FROM Artikel WHERE Aktiv = -1), "
            "(SELECT Lnummer FROM Fahrzeuge WHERE Aktiv = -1), (SELECT Lnummer FROM Fahrzeuge WHERE Aktiv = -1), "
            "(SELECT Lnummer FROM Fahrzeuge WHERE Aktiv = -1), (SELECT Lnummer FROM Zuordnungen WHERE Aktiv = -1))"));
        for (int i = 1; i <= rows; ++i) {
            const QString date = QStringLiteral("2024%1%2")
                                     .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                     .arg(rng.bounded(1, 29), 2, 10, QChar(u'0'));
            const QString word = QString::fromUtf8(Words[rng.bounded(12)]);
            const QVariant amount = Currency::fromRaw(qint64(rng.bounded(100000000))).toSql();
            head.bindValue(0, 1 + i % 12);
            head.bindValue(1, double(i));
            head.bindValue(2, date);
            head.bindValue(3, word);
            head.bindValue(4, amount);
            head.bindValue(5, amount);
            if (DbError e = Db::exec(head)) {
                std::fprintf(stderr, "%s\n", qPrintable(e.text));
                return 1;
            }
            line.bindValue(0, head.lastInsertId());
            line.bindValue(1, date);
            line.bindValue(2, 1 + i % 12);
            line.bindValue(3, amount);
            line.bindValue(4, amount);
            line.bindValue(5, amount);
            line.bindValue(6, word);
            weighing.bindValue(0, i);
            weighing.bindValue(1, date);
            weighing.bindValue(2, amount);
            weighing.bindValue(3, word);
            for (QSqlQuery *q : {&line, &weighing})
                if (DbError e = Db::exec(*q)) {
                    std::fprintf(stderr, "%s\n", qPrintable(e.text));
                    return 1;
                }
        }
        tx.commit();
    }
    Db::close(conn);

    // The chain works on a copy; the figure it is measured against is one online copy of the file
    // it produces, the larger of the two.
    const QString copy = folder + QStringLiteral("/copy.0001");
    const auto vacuumInto = [&](const QString &from, const QString &to) {
        Db::openExisting(from, conn);
        QElapsedTimer t;
        t.start();
        if (DbError e = Db::exec(Db::connection(conn), QStringLiteral("VACUUM INTO ?"), {to}))
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
        const double ms = t.nsecsElapsed() / 1e6;
        Db::close(conn);
        return ms;
    };
    vacuumInto(base, copy);
    Db::openExisting(copy, conn);
    QElapsedTimer t;
    t.start();
    // FERMO_BENCH_STEPS=1: one step at a time, and the slowest steps listed.
    std::optional<Upgrade::Failure> failure;
    QList<std::pair<double, int>> steps;
    if (qEnvironmentVariableIsSet("FERMO_BENCH_STEPS")) {
        for (int v = 1; v <= Upgrade::Registry::instance().currentVersion() && !failure; ++v) {
            QElapsedTimer st;
            st.start();
            failure = Upgrade::runChain(Db::connection(conn), v, copy);
            steps << std::pair{st.nsecsElapsed() / 1e6, v - 1};
        }
    } else {
        failure = Upgrade::runChain(Db::connection(conn), 1 << 30, copy);
    }
    const double upgradeMs = t.nsecsElapsed() / 1e6;
    const int reached = Upgrade::storedVersion(Db::connection(conn)).value_or(-1);
    Db::close(conn);
    if (failure) {
        std::fprintf(stderr, "step %d: %s\n", failure->version, qPrintable(failure->error.text));
        return 1;
    }
    const double vacuumMs = vacuumInto(copy, folder + QStringLiteral("/upgraded.0001"));
    std::printf("%-40s %10.1f ms  VACUUM INTO %6.1f ms  ratio %.2f (version %d, %d rows in 3 tables)\n",
                "upgrade from version 0", upgradeMs, vacuumMs, upgradeMs / vacuumMs, reached, rows);
    std::sort(steps.begin(), steps.end(), std::greater<>());
    for (int i = 0; i < steps.size() && i < 20; ++i)
        std::printf("  step %3d %10.1f ms\n", steps[i].second, steps[i].first);
    return 0;
}

// A list job of 20,000 rows and 8 columns written as a PDF through the report engine, as a list
// print drives it (declare the row, printFields, a new page on -998), against the floor of the
// same work done bare: the SELECT of those rows and their texts drawn with QPainter on a
// QPdfWriter in one loop.
int reportBench(const QString &folder)
{
    const int rows = 20000;
    const QString conn = QStringLiteral("report");
    const QString dbPath = folder + QStringLiteral("/report.0001");
    if (DbError e = Db::create(dbPath, conn)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return 1;
    }
    const QSqlDatabase db = Db::connection(conn);
    Db::exec(db, QStringLiteral("CREATE TABLE Liste (Nummer INTEGER, Bezeichnung TEXT, Datum TEXT, Menge CURRENCY, "
                                "Preis CURRENCY, Betrag CURRENCY, Lager TEXT, Anmerkung TEXT)"));
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Liste VALUES (?,?,?,?,?,?,?,?)"));
        QRandomGenerator rng(11);
        for (int i = 1; i <= rows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000)));
            q.bindValue(2, QStringLiteral("2025%1%2")
                               .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                               .arg(rng.bounded(1, 29), 2, 10, QChar(u'0')));
            q.bindValue(3, Currency::fromRaw(qint64(rng.bounded(100000000))).toSql());
            q.bindValue(4, Currency::fromRaw(qint64(rng.bounded(10000000))).toSql());
            q.bindValue(5, Currency::fromRaw(qint64(rng.bounded(1000000000))).toSql());
            q.bindValue(6, QStringLiteral("Lager %1").arg(rng.bounded(20)));
            q.bindValue(7, QString::fromUtf8(Words[rng.bounded(12)]));
            q.exec();
        }
        tx.commit();
    }
    const QString select = QStringLiteral("SELECT * FROM Liste ORDER BY Nummer");
    const double widths[8] = {15, 40, 20, 20, 20, 25, 20, 20};

    const double floorMs = timeMs(
        [&] {
            QPdfWriter writer(folder + QStringLiteral("/floor.pdf"));
            writer.setResolution(1200);
            QPainter p(&writer);
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSizeF(9);
            p.setFont(font);
            const double mm = 1200 / 25.4;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(select);
            int onPage = 0;
            while (q.next()) {
                if (onPage == 58) {
                    writer.newPage();
                    onPage = 0;
                }
                double x = 15;
                const double y = (20 + onPage * 4.5) * mm;
                for (int c = 0; c < 8; ++c) {
                    p.drawText(QPointF(x * mm, y), q.value(c).toString());
                    x += widths[c];
                }
                ++onPage;
            }
        },
        2);

    g().Programmpfad = folder;
    // The start measured above is gone, and its text database with it.
    Report::setTextProvider({});
    const QString tpl = folder + QStringLiteral("/Liste.lst");
    QString body = QStringLiteral("#FERMO-REPORT 1 list\n#TITLE Liste\nSORT=default\n"
                                  "PAGE size=A4 margins=15,10,15,10 font=\"Liberation Sans\",9\n"
                                  "KOPF every\n  TEXT x=10 y=7 bold \"{Titel}\"\n"
                                  "FUSS every\n  TEXT x=150 y=287 w=50 right \"Seite {Page}\"\nTABLE *\n");
    const char *cols[8] = {"right \"Nr.\" \"{Nummer|0}\"",
                           "\"Bezeichnung\" \"{Bezeichnung}\"",
                           "\"Datum\" \"{Datum|date}\"",
                           "right \"Menge\" \"{Menge|#,##0.00}\"",
                           "right \"Preis\" \"{Preis|#,##0.0000}\"",
                           "right \"Betrag\" \"{Betrag|#,##0.00}\" sum",
                           "\"Lager\" \"{Lager}\"",
                           "\"Anmerkung\" \"{Anmerkung}\""};
    for (int c = 0; c < 8; ++c)
        body += QStringLiteral("  COL w=%1 %2\n").arg(widths[c]).arg(QString::fromUtf8(cols[c]));
    schreiben(tpl, body.toUtf8());
    int pages = 0;
    bool failed = false;
    const double engineMs = timeMs(
        [&] {
            Report::ReportEngine e;
            e.defineVariable(QStringLiteral("Titel"), QStringLiteral("Liste"), Report::ValueType::Text);
            if (e.printWithBoxStart(Report::ProjectKind::List, tpl, Report::ReportEngine::ToExport,
                                    QStringLiteral("Drucken")) != 0 ||
                e.setOptionString(QStringLiteral("PDF")) != 0) {
                failed = true;
                return;
            }
            e.xSetParameter(QStringLiteral("PDF"), QStringLiteral("Export.File"), QStringLiteral("Liste.PDF"));
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(select);
            const QSqlRecord r = q.record();
            e.print();
            while (q.next()) {
                e.defineFieldStart();
                for (int c = 0; c < 8; ++c) {
                    const QVariant v = q.value(c);
                    // Currency columns arrive as ten-thousandths and are declared as German numbers.
                    const bool money = c >= 3 && c <= 5;
                    e.defineField(r.fieldName(c), money ? Currency::fromSql(v).toString(4) : v.toString(),
                                  money || c == 0 ? Report::ValueType::Number : Report::ValueType::Text);
                }
                while (e.printFields() == Report::Code::Repeat)
                    e.print();
            }
            while (e.printFieldsEnd() == Report::Code::Repeat) {
            }
            pages = e.document().pages.size();
            failed = e.printEnd() != 0;
        },
        2);
    Db::close(conn);
    if (failed) {
        std::fprintf(stderr, "report job failed\n");
        return 1;
    }
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (%d rows x 8 columns, %d pages)\n",
                "report list job to PDF", engineMs, floorMs, engineMs / floorMs, rows, pages);
    return 0;
}

// Reads every value of every row, as a load does.
int readAll(QSqlQuery &q)
{
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            q.value(i);
        ++rows;
    }
    return rows;
}

int documentFigures(const QSqlDatabase &db, int count);

// A document of 2,000 positions on a plant made from a template: the save (number check, head,
// stamps, rows, all in one transaction) against bare INSERTs of the same head and rows in one
// transaction; the load by key against bare SELECTs of them; the totals over the positions.
int documentBench(const QString &folder)
{
    const int count = 2000;
    const QString datei = QStringLiteral("beleg.0001");
    if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"),
                     QDir(folder).filePath(datei))) {
        std::fprintf(stderr, "no template database\n");
        return 1;
    }
    QFile::setPermissions(QDir(folder).filePath(datei), QFile::ReadOwner | QFile::WriteOwner);
    g().Datenpfad = folder;
    g().Betriebsdatei = datei;
    StandardwerteLaden();
    const int rc = documentFigures(Betrieb::datenbank(), count);
    Betrieb::schliessen();
    return rc;
}

int documentFigures(const QSqlDatabase &db, int count)
{
    Db::exec(db, QStringLiteral("insert into Kunden (\"kürzel\", Name, aktiv) values ('BENCH', 'Bench', 1)"));

    PositionArray positionen;
    positionen.neu(g().StdLNrEinheiten);
    QRandomGenerator rng(3);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            positionen.add(g().StdLNrEinheiten);
        Belegposition &p = positionen[i];
        p.artikel = 2 + i % 5;
        p.ustsatz = 2 + i % 3;
        p.einheit = 2;
        p.anzahl = Currency::fromInt(rng.bounded(1, 50));
        p.mengeist = Currency::fromRaw(qint64(rng.bounded(1, 10000000)));
        p.preis = Currency::fromRaw(qint64(rng.bounded(1, 1000000)));
        p.wert = (p.mengeist * p.preis).rounded(2);
        p.tm = Currency::fromInt(88);
        p.lagerstelle = g().StdLNrLagerstellen;
        p.text = QString::fromUtf8(Words[i % 12]);
        p.artikeltext = i % 10 ? QString() : QStringLiteral("{\\rtf1 Zeile %1}").arg(i);
    }
    DocumentHead kopf;
    kopf.Art = 1;
    kopf.Datum1 = QStringLiteral("20240506");
    {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select Lnummer from Kunden where \"kürzel\" = 'BENCH'"));
        q.next();
        kopf.Kunde = q.value(0).toLongLong();
    }
    kopf.netto = 1;
    for (qint64 *k : {&kopf.steuergruppe, &kopf.preisliste, &kopf.Standort, &kopf.Mitarbeiter, &kopf.Tour,
                      &kopf.Bankverbindung, &kopf.zahlungsziel})
        *k = 1;
    DocumentError fehler;
    const SumTables tabellen = SumTables::read(db, &fehler);
    const BelegSummen::Head summenKopf{true, Currency(), Currency(), g().StdLNrSteuersaetze, QStringLiteral("Rabatt")};
    kopf.takeTotals(BelegSummen::berechnen(BelegSummen::positionsOf(positionen), tabellen, summenKopf));

    double nummer = 0;
    qint64 key = 0;
    const double saveMs = timeMs(
        [&] {
            DocumentStore::SaveRequest r;
            r.kopf = kopf;
            r.kopf.nummer = ++nummer;
            const DocumentStore::SaveResult e = DocumentStore::save(r, positionen);
            if (!e.ok())
                std::fprintf(stderr, "save: %s\n", qPrintable(e.fehler.text));
            key = e.lnummer;
        },
        5);

    // The same head and rows as the save wrote them, inserted bare.
    QList<QSqlRecord> kopfZeile, zeilen;
    {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {key});
        while (q.next())
            kopfZeile << q.record();
        Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by laufnummer"), {key});
        while (q.next())
            zeilen << q.record();
    }
    const auto insertSql = [](const QString &table, const QSqlRecord &r) {
        QStringList names, marks;
        for (int i = 1; i < r.count(); ++i) {
            names << u'"' + r.fieldName(i) + u'"';
            marks << QStringLiteral("?");
        }
        return QStringLiteral("insert into \"%1\" (%2) values (%3)").arg(table, names.join(u','), marks.join(u','));
    };
    const double bareInsertMs = timeMs(
        [&] {
            TransactionGuard tx(db);
            QSqlQuery h(db), z(db);
            h.prepare(insertSql(QStringLiteral("Vorgänge"), kopfZeile[0]));
            for (int i = 1; i < kopfZeile[0].count(); ++i)
                h.bindValue(i - 1, i == kopfZeile[0].indexOf(QStringLiteral("nummer")) ? QVariant(++nummer)
                                                                                       : kopfZeile[0].value(i));
            Db::exec(h);
            const QVariant neu = h.lastInsertId();
            z.prepare(insertSql(QStringLiteral("Bewegungen"), zeilen[0]));
            const int vorgang = zeilen[0].indexOf(QStringLiteral("Vorgang"));
            for (const QSqlRecord &r : zeilen) {
                for (int i = 1; i < r.count(); ++i)
                    z.bindValue(i - 1, i == vorgang ? neu : r.value(i));
                Db::exec(z);
            }
            tx.commit();
        },
        5);

    PositionArray geladen;
    const double loadMs = timeMs(
        [&] {
            const std::optional<DocumentHead> h = DocumentStore::readHead(key);
            geladen.neu(g().StdLNrEinheiten);
            DocumentStore::readPositions(*h, 3, geladen);
        },
        5);
    const double bareSelectMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {key});
            readAll(q);
            Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by position"), {key});
            readAll(q);
        },
        5);
    const double summenMs = timeMs(
        [&] {
            DocumentError e;
            BelegSummen::berechnen(BelegSummen::positionsOf(geladen), SumTables::read(db, &e), summenKopf);
        },
        5);
    if (geladen.PositionenAnzahl() != count) {
        std::fprintf(stderr, "load: %d positions\n", geladen.PositionenAnzahl());
        return 1;
    }
    std::printf("%-40s %10.1f ms  bare INSERT %6.1f ms  ratio %.2f (%d positions)\n", "document save", saveMs,
                bareInsertMs, saveMs / bareInsertMs, count);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f\n", "document load by key", loadMs, bareSelectMs,
                loadMs / bareSelectMs);
    std::printf("%-40s %10.1f ms\n", "document totals (BelegSummen)", summenMs);
    return 0;
}

// A million amounts through the number pattern of the lists and reports, against the German
// locale formatting the same values as doubles.
void musterBench()
{
    const int count = 1000000;
    QRandomGenerator rng(7);
    QVector<Currency> amounts;
    QVector<double> doubles;
    amounts.reserve(count);
    doubles.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Currency c = Currency::fromRaw(qint64(rng.bounded(2000000000)) * 1000 - 1000000000000LL);
        amounts << c;
        doubles << c.toDouble();
    }
    const QString pattern = QStringLiteral("###,###,##0.00");
    const QLocale german(QLocale::German, QLocale::Germany);
    qsizetype length = 0;
    const double ours = timeMs([&] {
        for (const Currency &c : amounts)
            length += Format::muster(c, pattern).size();
    });
    const double qt = timeMs([&] {
        for (double d : doubles)
            length += german.toString(d, 'f', 2).size();
    });
    std::printf("%-40s %10.1f ms  QLocale  %8.1f ms  ratio %.2f (%d values, %lld characters)\n",
                "amounts through a number pattern", ours, qt, ours / qt, count, qlonglong(length));
}

// An article text of 1 MB with words in bold, italic and colour, written as RTF and read back,
// against Qt's own round trip of the same document through HTML.
void richTextBench()
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(&document);
    QTextCharFormat plain, bold, italic, red;
    bold.setFontWeight(QFont::Bold);
    italic.setFontItalic(true);
    italic.setFontFamilies({QStringLiteral("Times New Roman")});
    red.setForeground(QColor(Qt::red));
    red.setFontPointSize(12);
    QRandomGenerator rng(11);
    for (int word = 1; document.characterCount() < 1000000; ++word) {
        const QTextCharFormat &format = word % 7 == 0 ? bold : word % 11 == 0 ? italic : word % 13 == 0 ? red : plain;
        cursor.insertText(QString::fromUtf8(Words[rng.bounded(12)]) + QStringLiteral(" 12,5 m³ € "), format);
        if (word % 15 == 0)
            cursor.insertBlock();
    }
    qsizetype rtfSize = 0;
    const double rtfMs = timeMs([&] {
        const QString rtf = RichText::write(document);
        rtfSize = rtf.size();
        QTextDocument copy;
        RichText::read(rtf, copy);
    });
    const double htmlMs = timeMs([&] {
        QTextDocument copy;
        copy.setHtml(document.toHtml());
    });
    std::printf("%-40s %10.1f ms  HTML     %8.1f ms  ratio %.2f (%d characters, %lld of RTF)\n",
                "rich text written and read", rtfMs, htmlMs, rtfMs / htmlMs, document.characterCount(),
                qint64(rtfSize));
}

// The address window over 20,000 addresses. (1) A keystroke in the "Name" filter cell: the list
// queried anew, its first address loaded and the list painted, against the bare SELECT with the
// same bound LIKE and ORDER BY read to its last row. (2) F5 over 2,000 listed addresses, each
// saved again with its address rows and the next one loaded, against bare UPDATEs of the same
// rows, one transaction per address.
int addressBench(const QString &folder)
{
    const int count = 20000;
    const int listed = 2000;
    const QString datei = QStringLiteral("adressen.0001");
    if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"),
                     QDir(folder).filePath(datei))) {
        std::fprintf(stderr, "no template database\n");
        return 1;
    }
    QFile::setPermissions(QDir(folder).filePath(datei), QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(folder).filePath(QStringLiteral("texte.db")));
    g().installFolder = folder;
    g().Programmpfad = folder;
    g().Datenpfad = folder;
    g().Betriebsdatei = datei;
    SettingsStore::instance().useFile(QDir(folder).filePath(QStringLiteral("adressen.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    const QSqlDatabase db = Betrieb::datenbank();
    const auto eingebaut = [&](const char *t) {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select Lnummer from \"%1\" where aktiv = -1").arg(QString::fromUtf8(t)));
        return q.next() ? q.value(0) : QVariant(0);
    };
    {
        const QStringList refs{"Gruppe1",      "Gruppe2",        "Gruppe3",     "steuergruppe", "preisliste",
                               "zahlungsziel", "Bankverbindung", "Mitarbeiter", "Tour",         "Standort",
                               "kostenstelle", "Staat",          "Land",        "Bezirk"};
        const QVariantList refWerte{
            eingebaut("Kundengruppen"),    eingebaut("Kundengruppen"), eingebaut("Kundengruppen"),
            eingebaut("Steuergruppen"),    eingebaut("Preislisten"),   eingebaut("Zahlungsziele"),
            eingebaut("Bankverbindungen"), eingebaut("Kunden"),        eingebaut("Touren"),
            eingebaut("Standorte"),        eingebaut("Kostenstellen"), eingebaut("Staaten"),
            eingebaut("Länder"),           eingebaut("Bezirke")};
        TransactionGuard tx(db);
        QSqlQuery k(db), a(db);
        QStringList spalten{"\"kürzel\"", "Name",       "Vorname", "Namenszeile",    "Ort",
                            "Plz",        "\"Straße\"", "Aktiv",   "Zuordnungkunde", "Geschlecht"};
        for (const QString &r : refs)
            spalten << r;
        k.prepare(QStringLiteral("insert into Kunden (%1) values (%2)")
                      .arg(spalten.join(u','), QStringList(spalten.size(), QStringLiteral("?")).join(u',')));
        a.prepare(QStringLiteral("insert into Adressen (Kunde, nummer, status, Aktiv, Geschlecht, Name, Vorname, Ort, "
                                 "Plz, \"Straße\", Staat, Land, Bezirk) values (?,0,0,1,1,?,?,?,?,?,?,?,?)"));
        QRandomGenerator rng(7);
        for (int i = 1; i <= count; ++i) {
            const QString name = QString::fromUtf8(Words[rng.bounded(12)]) + QString::number(i);
            const QString vorname = QString::fromUtf8(Words[rng.bounded(12)]);
            const QString ort = i <= listed ? QStringLiteral("Prüfstadt") : QString::fromUtf8(Words[rng.bounded(12)]);
            QVariantList v{QString::number(i),
                           name,
                           vorname,
                           name + u' ' + vorname,
                           ort,
                           QString::number(10000 + i),
                           QStringLiteral("Weg %1").arg(i),
                           1,
                           1,
                           1};
            v << refWerte;
            for (int j = 0; j < v.size(); ++j)
                k.bindValue(j, v[j]);
            Db::exec(k);
            const QVariantList w{k.lastInsertId(),
                                 name,
                                 vorname,
                                 ort,
                                 QString::number(10000 + i),
                                 QStringLiteral("Weg %1").arg(i),
                                 refWerte[11],
                                 refWerte[12],
                                 refWerte[13]};
            for (int j = 0; j < w.size(); ++j)
                a.bindValue(j, w[j]);
            Db::exec(a);
        }
        tx.commit();
    }

    auto *fenster = new kunden;
    fenster->show();
    QCoreApplication::processEvents();
    QLineEdit *nameZelle = fenster->grdKunden->filterZelle(1);
    QLineEdit *ortZelle = fenster->grdKunden->filterZelle(3);
    if (fenster->datkunden->recordCount() != count) {
        std::fprintf(stderr, "address list: %d rows\n", fenster->datkunden->recordCount());
        return 1;
    }
    // From the keystroke to the painted list, the full list restored before each run.
    double tasteMs = 1e100;
    for (int i = 0; i < 5; ++i) {
        nameZelle->setText(QString());
        fenster->AnzeigeKunden();
        QElapsedTimer t;
        t.start();
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("M"));
        QApplication::sendEvent(nameZelle, &taste);
        fenster->grdKunden->viewport()->repaint();
        tasteMs = std::min(tasteMs, t.nsecsElapsed() / 1e6);
        // What the window leaves to the event loop (freeing the list before) is not the keystroke's.
        QCoreApplication::processEvents();
    }
    const int gefunden = fenster->datkunden->recordCount();
    const KundenTabelle::Listing liste =
        KundenTabelle::listing({QString(), QStringLiteral("M")}, 0, fenster->Sortierung);
    const double selectMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q, liste.sql, liste.binds);
            const int n = q.record().count();
            while (q.next())
                for (int c = 0; c < n; ++c)
                    q.value(c);
        },
        5);

    // F5 over the listed addresses of one town.
    nameZelle->setText(QString());
    ortZelle->setText(QStringLiteral("Prüf"));
    fenster->AnzeigeKunden();
    if (fenster->datkunden->recordCount() != listed) {
        std::fprintf(stderr, "F5 list: %d rows\n", fenster->datkunden->recordCount());
        return 1;
    }
    QList<qint64> schluessel;
    for (int r = 0; r < listed; ++r)
        schluessel << fenster->datkunden->value(r, QStringLiteral("Lnummer")).toLongLong();
    QElapsedTimer t;
    t.start();
    int f5 = 116;
    fenster->Form_KeyDown(f5, 0);
    const double f5Ms = t.nsecsElapsed() / 1e6;
    int gestempelt = 0;
    {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select count(*) from Kunden where DatumAenderung is not null"));
        gestempelt = q.next() ? q.value(0).toInt() : 0;
    }
    t.restart();
    // The rows F5 writes: the address and its address row.
    for (int i = 0; i < listed - 1; ++i) {
        TransactionGuard tx(db);
        Db::exec(db, QStringLiteral("update Kunden set status = 0 where Lnummer = ?"), {schluessel[i]});
        Db::exec(db, QStringLiteral("update Adressen set status = 0 where Kunde = ?"), {schluessel[i]});
        tx.commit();
    }
    const double updateMs = t.nsecsElapsed() / 1e6;
    delete fenster;
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d of %d addresses)\n",
                "address list, keystroke in Name", tasteMs, selectMs, tasteMs / selectMs, gefunden, count);
    std::printf("%-40s %10.1f ms  bare UPDATE %6.1f ms  ratio %.2f (%d addresses, %d saved)\n", "address window F5",
                f5Ms, updateMs, f5Ms / updateMs, listed, gestempelt);
    return gestempelt == listed - 1 ? 0 : 1;
}

} // namespace

int run();

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = run();
    for (const QString &name : QSqlDatabase::connectionNames())
        Db::close(name);
    return rc;
}

int run()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.0001"));
    if (DbError e = Db::create(path, QStringLiteral("ours"))) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return 1;
    }
    const QSqlDatabase ours = Db::connection(QStringLiteral("ours"));
    Db::exec(ours, QStringLiteral("CREATE TABLE Bewegungen (lnummer INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "Bezeichnung TEXT, Datum TEXT, Menge CURRENCY, Betrag CURRENCY)"));
    const int rows = 100000;
    QRandomGenerator rng(42);
    const double insertMs = timeMs(
        [&] {
            TransactionGuard tx(ours);
            QSqlQuery q(ours);
            q.prepare(QStringLiteral("INSERT INTO Bewegungen (Bezeichnung, Datum, Menge, Betrag) VALUES (?,?,?,?)"));
            for (int i = 0; i < rows; ++i) {
                const QString name =
                    QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000));
                q.bindValue(0, i % 3 ? name : name.toUpper());
                q.bindValue(1, QStringLiteral("2026%1%2")
                                   .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                   .arg(rng.bounded(1, 29), 2, 10, QChar(u'0')));
                q.bindValue(2, Currency::fromRaw(qint64(rng.bounded(100000000))).toSql());
                q.bindValue(3, Currency::fromRaw(qint64(rng.bounded(1000000000)) * 100).toSql());
                q.exec();
            }
            tx.commit();
        },
        1);

    // The same file through a connection with SQLite's own LIKE and no collation of ours.
    QSqlDatabase builtin = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("builtin"));
    builtin.setDatabaseName(path);
    builtin.open();

    const QString likeSql = QStringLiteral("SELECT lnummer FROM Bewegungen WHERE Bezeichnung LIKE ? ESCAPE '\\'");
    const QVariantList likeArg{Db::likePrefixPattern(QStringLiteral("mais"))};
    const double likeOurs = timeMs([&] { drain(ours, likeSql, likeArg); });
    const double likeBuiltin = timeMs([&] { drain(builtin, likeSql, likeArg); });
    const double sortOurs = timeMs(
        [&] { drain(ours, QStringLiteral("SELECT Bezeichnung FROM Bewegungen ORDER BY Bezeichnung COLLATE DE")); });
    const double sortBinary = timeMs(
        [&] { drain(ours, QStringLiteral("SELECT Bezeichnung FROM Bewegungen ORDER BY Bezeichnung COLLATE BINARY")); });
    const double sumCurrency = timeMs([&] { drain(ours, QStringLiteral("SELECT sum(Betrag) FROM Bewegungen")); });
    const double sumReal =
        timeMs([&] { drain(ours, QStringLiteral("SELECT sum(CAST(Betrag AS REAL)) FROM Bewegungen")); });

    std::printf("fermo-bench, %d rows\n", rows);
    std::printf("%-40s %10.1f ms\n", "insert in one transaction", insertMs);
    std::printf("%-40s %10.1f ms  built-in %8.1f ms  ratio %.2f\n", "LIKE prefix, case folding", likeOurs, likeBuiltin,
                likeOurs / likeBuiltin);
    std::printf("%-40s %10.1f ms  BINARY   %8.1f ms  ratio %.2f\n", "ORDER BY with collation", sortOurs, sortBinary,
                sortOurs / sortBinary);
    std::printf("%-40s %10.1f ms  as REAL  %8.1f ms  ratio %.2f\n", "Sum over a Currency column", sumCurrency, sumReal,
                sumCurrency / sumReal);
    musterBench();
    richTextBench();
    const int startRuns = 7;
    const double start = startZeit(startRuns);
    if (start < 0)
        std::printf("%-40s did not start\n", "start to the shown main window");
    else
        std::printf("%-40s %10.1f ms  (median of %d, offscreen)\n", "start to the shown main window", start, startRuns);
    const int report = reportBench(dir.path());
    const int documents = documentBench(dir.path());
    const int adressen = addressBench(dir.path());
    return upgradeBench(dir.path(), rows) | documents | report | adressen;
}
