// The fuel dispenser import on a real plant: the cut of a data line, what one dispensing books,
// reruns that book nothing twice, Windows-1252 files with every line end, and the faults that end
// a run while what it booked before stays.
#include "anlagesql.h"
#include "common/defaults.h"
#include "common/journalimports.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "operations/fuellingstore.h"
#include "operations/tankungimport.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/rights.h"
#include "platform/textfile.h"
#include "support/recordingprogressbox.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <sys/stat.h>

using namespace Tankungimport;

namespace {

// One dispensing as the dispenser writes it: date, a quoted time, pump, an unused field, hours,
// the quoted vehicle tag, the quantity in hundredths, and what follows.
QString datenzeile(const QString &pumpe, const QString &fahrzeug, const QString &menge,
                   const QString &zeit = QStringLiteral("08:15:33"),
                   const QString &datum = QStringLiteral("05.03.2024"))
{
    return QStringList{
        datum, u'"' + zeit,          pumpe, QStringLiteral("x"), QStringLiteral("812"), u'"' + fahrzeug + u'"',
        menge, QStringLiteral("EUR")}
        .join(u'\t');
}

// A block: ten lines the import passes over, then the data line.
QStringList block(const QString &daten)
{
    QStringList b;
    for (int i = 1; i <= 10; ++i)
        b << QStringLiteral("Kopf %1").arg(i);
    b << daten;
    return b;
}

// A plant with the fuel article Diesel (2 and 3 decimals, own storage place) on pump 1, an
// inactive pump 2, the vehicle tagged TR1, the first active price list and a second one that is
// valid from March 2024 on only.
class Anlage : public AnlageSql
{
public:
    Anlage()
    {
        if (!env.plantFromTemplate())
            qFatal("fixture: no template");
        Globals &gl = g();
        gl.BenutzerNr = 7;
        gl.Rechte = Rights();
        gl.Programmpfad = env.dataDir();
        StandardwerteLaden();
        exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (93, 'Tank', 1)");
        tank = id("select lnummer from Lagerstellen where nummer = 93");
        exec("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, lagerstelle, kommamenge, kommapreis, "
             "TankstellenArtikel, gebinde1, gebinde2, gebinde3) values (1, 'D', 'Diesel', ?, ?, 1, 4, 1, ?, ?, ?)",
             {gl.StdLNrEinheiten, tank, gl.StdLNrGebinde, gl.StdLNrGebinde, gl.StdLNrGebinde});
        diesel = id("select lnummer from Artikel where \"kürzel\" = 'D'");
        erste = id("select lnummer from Preislisten where aktiv > 0 order by nummer");
        exec("update Preislisten set DatumVon = '20000101', DatumBis = '20231231' where lnummer = ?", {erste});
        exec("insert into Preislisten (aktiv, nummer, bezeichnung, DatumVon, DatumBis, netto) values "
             "(1, 98, 'Ab März', '20240301', '20991231', 0)");
        maerz = id("select lnummer from Preislisten where nummer = 98");
        exec("insert into Preise (artikel, preisliste, preis, preis1) values (?, ?, 12390, 9990)", {diesel, erste});
        exec("insert into Preise (artikel, preisliste, preis, preis1) values (?, ?, 15000, 9990)", {diesel, maerz});
        exec("insert into \"Zapfsäulen\" (Aktiv, \"Kürzel\", Bezeichnung, Artikel) values (1, '1', 'Hof', ?)",
             {diesel});
        hof = id("select lnummer from \"Zapfsäulen\" where Bezeichnung = 'Hof'");
        exec("insert into \"Zapfsäulen\" (Aktiv, \"Kürzel\", Bezeichnung, Artikel) values (0, '2', 'Alt', ?)",
             {diesel});
        alt = id("select lnummer from \"Zapfsäulen\" where Bezeichnung = 'Alt'");
        exec("insert into Fahrzeuge (aktiv, nummer, bezeichnung, TBezeichnung, Tanken) values (1, 5, 'Traktor', "
             "'TR1', 1)");
        traktor = id("select lnummer from Fahrzeuge where nummer = 5");
        exec("insert into Fahrzeuge (aktiv, nummer, bezeichnung, TBezeichnung, Tanken) values (1, 6, 'Lader', "
             "'Übel', 1)");
        lader = id("select lnummer from Fahrzeuge where nummer = 6");
    }
    ~Anlage()
    {
        g().Rechte = Rights();
        PlantDb::schliessen();
    }

    int anzahl() const { return wert(QStringLiteral("select count(*) from \"Vorgänge\" where Art = 42")).toInt(); }

    QString datei(const QStringList &zeilen, TextFile::LineEnd ende = TextFile::LineEnd::CRLF)
    {
        const QString pfad = QDir(env.dataDir()).filePath(QStringLiteral("zapf%1.txt").arg(++n));
        if (!TextFile::write(pfad, zeilen, ende))
            qFatal("fixture: cannot write the file");
        return pfad;
    }

    // A key of the fixture by its name in the expectations, per table.
    QString pumpe(qint64 k) const
    {
        return k == hof ? "Hof" : k == alt ? "Alt" : k == g().StdLNrZapfsaeulen ? "eingebaut" : "?";
    }
    QString fahrzeug(qint64 k) const
    {
        return k == traktor ? "Traktor" : k == lader ? "Lader" : k == g().StdLNrFahrzeuge ? "eingebaut" : "?";
    }
    QString liste(qint64 k) const
    {
        return k == erste ? "Erste" : k == maerz ? "März" : k == g().StdLNrPreislisten ? "eingebaut" : "?";
    }

    // The stored fuelling: the head, then its one movement.
    QString gebucht(qint64 lnummer) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q,
                  QStringLiteral("select \"Zapfsäule\", Fahrzeug, werbetext, info, info2, preisliste, "
                                 "kommastellenmenge || '/' || KommastellenPreis, Nettosumme, Bruttosumme, "
                                 "mengensumme2, Mengensumme, Bh, Zeit, ifnull(LNrAnlage, '-'), Lagerbewegung, Kunde "
                                 "from \"Vorgänge\" where Lnummer = ?"),
                  {lnummer});
        if (!q.next())
            return {};
        auto geld = [](const QVariant &v) { return Currency::fromSql(v).toString(4); };
        QStringList k{pumpe(q.value(0).toLongLong()),
                      fahrzeug(q.value(1).toLongLong()),
                      q.value(2).toString(),
                      q.value(3).toString(),
                      q.value(4).toString(),
                      liste(q.value(5).toLongLong()),
                      q.value(6).toString(),
                      geld(q.value(7)),
                      geld(q.value(8)),
                      geld(q.value(9)),
                      geld(q.value(10)),
                      geld(q.value(11)),
                      q.value(12).toString(),
                      q.value(13).toString(),
                      q.value(14).toString(),
                      q.value(15).toLongLong() == g().StdLNrKunden ? QStringLiteral("StdKunde") : QStringLiteral("?")};
        Db::query(q,
                  QStringLiteral("select artikel, preis, wert, mengeist, lagerstelle, anzahleingabe || '/' || "
                                 "preiseingabe, Richtung from Bewegungen where Vorgang = ?"),
                  {lnummer});
        QStringList b;
        while (q.next())
            b << QString(q.value(0).toLongLong() == diesel ? "Diesel" : "?") + u'|' +
                     Currency::fromSql(q.value(1)).toString(4) + u'|' + Currency::fromSql(q.value(2)).toString(4) +
                     u'|' + Currency::fromSql(q.value(3)).toString(4) + u'|' +
                     (q.value(4).toLongLong() == tank ? "Tank" : "?") + u'|' + q.value(5).toString() + u'|' +
                     q.value(6).toString();
        return k.join(u'|') + QStringLiteral(" # ") + b.join(QStringLiteral(" # "));
    }

    TestEnvironment env;
    qint64 tank = 0, diesel = 0, erste = 0, maerz = 0, hof = 0, alt = 0, traktor = 0, lader = 0;
    int n = 0;
};

} // namespace

class TestTankungimport : public QObject
{
    Q_OBJECT
private slots:
    void schneiden_data();
    void schneiden();
    void buchen_data();
    void buchen();
    void wiederholung();
    void duplikatsuche();
    void zeilenenden_data();
    void zeilenenden();
    void abbruch_data();
    void abbruch();
    void fortschritt();
    void sonderdatei_data();
    void sonderdatei();
    void befehl();
};

void TestTankungimport::schneiden_data()
{
    QTest::addColumn<QString>("zeile");
    // date|time|pump|hours|vehicle|quantity, or the reason the line is refused
    QTest::addColumn<QString>("erwartet");
    const QString ok = datenzeile("1", "TR1", "250");
    QTest::newRow("well formed") << ok << "20240305|081500|1|812,00|TR1|2,50";
    QTest::newRow("quantity with comma") << datenzeile("1", "TR1", "12,5") << "20240305|081500|1|812,00|TR1|0,125";
    QTest::newRow("quantity with point") << datenzeile("1", "TR1", "12.5") << "20240305|081500|1|812,00|TR1|0,125";
    QTest::newRow("blanks around values")
        << datenzeile(" 7 ", " TR1 ", " 1000 ") << "20240305|081500|7|812,00|TR1|10,00";
    QTest::newRow("comma in the pump is ~") << datenzeile("3,1", "TR1", "100") << "20240305|081500|3~1|812,00|TR1|1,00";
    QTest::newRow("empty vehicle tag") << datenzeile("1", "", "100") << "20240305|081500|1|812,00||1,00";
    QTest::newRow("no hours") << QString(ok).replace("\t812\t", "\t\t") << "20240305|081500|1|0,00|TR1|2,50";
    QTest::newRow("seconds dropped") << datenzeile("1", "TR1", "100", "23:59:59")
                                     << "20240305|235900|1|812,00|TR1|1,00";
    QTest::newRow("six TABs") << QString(ok).section(u'\t', 0, 6) << "zu wenige Tabulatoren";
    QTest::newRow("empty line") << QString() << "zu wenige Tabulatoren";
    QTest::newRow("no date") << datenzeile("1", "TR1", "100", "08:15", "          ") << "Datum";
    QTest::newRow("impossible date") << datenzeile("1", "TR1", "100", "08:15", "31.02.2024") << "Datum";
    QTest::newRow("no time") << datenzeile("1", "TR1", "100", "     ") << "Zeit";
    QTest::newRow("no pump") << datenzeile("  ", "TR1", "100") << "Zapfsäule fehlt";
    QTest::newRow("no quantity") << datenzeile("1", "TR1", "  ") << "Menge fehlt";
    QTest::newRow("quantity no number") << datenzeile("1", "TR1", "1x") << "Menge ist keine Zahl";
    QTest::newRow("hours with decimal comma") << QString(ok).replace("\t812\t", "\t812,5\t") << "Betriebsstunden";
}

void TestTankungimport::schneiden()
{
    QFETCH(QString, zeile);
    QFETCH(QString, erwartet);
    const Schnitt s = Tankungimport::schneiden(zeile);
    if (!s.abgabe) {
        QVERIFY2(s.grund.contains(erwartet), qPrintable(s.grund));
        QVERIFY(s.fehlernummer != 0);
        return;
    }
    const Abgabe &a = *s.abgabe;
    QCOMPARE(QStringList({a.datum, a.zeit, a.zapfsaeule, a.bh.toString(2), a.fahrzeug,
                          a.menge.toString(a.menge.rounded(2) == a.menge ? 2 : 3)})
                 .join(u'|'),
             erwartet);
}

void TestTankungimport::buchen_data()
{
    QTest::addColumn<QString>("pumpe");
    QTest::addColumn<QString>("fahrzeug");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("erwartet");
    // 12.345 units at 1.239: 15.295455, four decimals 15.2955, as amount 15.30. The head names
    // the pump and the vehicle it found and carries no stamps; the movement leaves the
    // article's own storage place at the base price of the list valid on the date.
    QTest::newRow("pump and vehicle known")
        << "1"
        << "TR1"
        << "05.12.2023"
        << "Hof|Traktor||Hof|Traktor|Erste|1/4|15,3000|15,3000|1,2390|12,3450|812,0000|081500|-|1|StdKunde # "
           "Diesel|1,2390|15,3000|12,3450|Tank|0/1|0";
    QTest::newRow("list valid on the date, not the first")
        << "1"
        << "TR1"
        << "05.03.2024"
        << "Hof|Traktor||Hof|Traktor|März|1/4|18,5200|18,5200|1,5000|12,3450|812,0000|081500|-|1|StdKunde # "
           "Diesel|1,5000|18,5200|12,3450|Tank|0/1|0";
    QTest::newRow("unknown vehicle tag kept as remark")
        << "1"
        << "XY 9"
        << "05.12.2023"
        << "Hof|eingebaut|XY 9|Hof|nicht zugeordnet|Erste|1/4|15,3000|15,3000|1,2390|12,3450|812,0000|081500|-|1|"
           "StdKunde # Diesel|1,2390|15,3000|12,3450|Tank|0/1|0";
    QTest::newRow("tag compared without case") << "1"
                                               << "tr1"
                                               << "05.12.2023"
                                               << "Hof|Traktor||Hof|Traktor|Erste|1/4|15,3000|15,3000|1,2390|"
                                                  "12,3450|812,0000|081500|-|1|StdKunde # "
                                                  "Diesel|1,2390|15,3000|12,3450|Tank|0/1|0";
    QTest::newRow("inactive pump: no price, its article")
        << "2"
        << "TR1"
        << "05.12.2023"
        << "Alt|Traktor||Alt|Traktor|Erste|2/3|0,0000|0,0000|0,0000|12,3450|812,0000|081500|-|1|StdKunde # "
           "Diesel|1,2390|15,3000|12,3450|Tank|0/1|0";
    QTest::newRow("no list valid on the date")
        << "1"
        << "TR1"
        << "05.12.1999"
        << "Hof|Traktor||Hof|Traktor|eingebaut|1/4|0,0000|0,0000|0,0000|12,3450|812,0000|081500|-|1|StdKunde # "
           "Diesel|0,0000|0,0000|12,3450|Tank|0/1|0";
}

// What one dispensing books (head fields as the fuelling window writes them, one movement).
void TestTankungimport::buchen()
{
    QFETCH(QString, pumpe);
    QFETCH(QString, fahrzeug);
    QFETCH(QString, datum);
    QFETCH(QString, erwartet);
    Anlage a;
    const Schnitt s = Tankungimport::schneiden(datenzeile(pumpe, fahrzeug, "1234,5", "08:15", datum));
    QVERIFY(s.abgabe);
    const Buchung b = Tankungimport::buchen(PlantDb::plantDatabase(), *s.abgabe);
    QCOMPARE(b.art, Buchung::Neu);
    QCOMPARE(a.gebucht(b.lnummer), erwartet);
    QCOMPARE(a.wert("select nummer from \"Vorgänge\" where Lnummer = ?", {b.lnummer}).toInt(), 1);
}

// A dispensing booked before is booked again in place; one that differs in pump, vehicle or
// quantity in the same minute, and a fuelling typed by hand, stay fuellings of their own.
void TestTankungimport::wiederholung()
{
    Anlage a;
    a.exec("insert into \"Vorgänge\" (Art, nummer, Datum1, Zeit, \"Zapfsäule\", Fahrzeug, Mengensumme, werbetext) "
           "values (42, 1, '20240305', '081500', ?, ?, 30000, '')",
           {a.hof, a.traktor});
    const qint64 vonHand = a.id("select lnummer from \"Vorgänge\" where Art = 42");
    QStringList zeilen = block(datenzeile("1", "TR1", "250"));
    zeilen << block(datenzeile("1", "Übel", "250")) << block(datenzeile("1", "TR1", "251"))
           << block(datenzeile("9", "TR1", "250"));
    const QString pfad = a.datei(zeilen);
    QList<Buchung> erste, zweite;
    const Lauf l1 = importieren(PlantDb::plantDatabase(), pfad, [&](const Buchung &b) { erste << b; });
    QVERIFY(!l1.fehler);
    QCOMPARE(l1.gebucht, 4);
    QCOMPARE(a.anzahl(), 5);
    QCOMPARE(a.wert("select Mengensumme from \"Vorgänge\" where Lnummer = ?", {vonHand}).toLongLong(), 30000);
    const QString vorher = a.gebucht(erste[0].lnummer);
    const Lauf l2 = importieren(PlantDb::plantDatabase(), pfad, [&](const Buchung &b) { zweite << b; });
    QCOMPARE(l2.gebucht, 4);
    QCOMPARE(a.anzahl(), 5);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(zweite[i].art, Buchung::Wiederholt);
        QCOMPARE(zweite[i].lnummer, erste[i].lnummer);
    }
    QCOMPARE(a.gebucht(erste[0].lnummer), vorher);
    QCOMPARE(a.wert("select count(*) from Bewegungen b join \"Vorgänge\" v on v.Lnummer = b.Vorgang where v.Art = 42")
                 .toInt(),
             4);
    QCOMPARE(a.wert("select group_concat(n) from (select cast(nummer as integer) as n from \"Vorgänge\" where Art = 42 "
                    "order by nummer)")
                 .toString(),
             QStringLiteral("1,2,3,4,5"));
}

// The search for a booked dispensing reads the fuellings of its day: an index leading with pump
// and vehicle would read every fuelling of the few pumps and vehicles a file names.
void TestTankungimport::duplikatsuche()
{
    Anlage a;
    QSqlQuery q(PlantDb::plantDatabase());
    QVERIFY(!Db::query(q, QStringLiteral("explain query plan ") + duplikatSuche(),
                       {42, QStringLiteral("20240305"), QStringLiteral("081500"), a.hof, a.traktor, QString(""), 30000}));
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    QVERIFY2(plan.join(u' ').contains(QRegularExpression(QStringLiteral(R"(ArtDatum1(Kundenname)? \(Art=\? AND Datum1=\?\))"))),
             qPrintable(plan.join(QStringLiteral("; "))));
}

void TestTankungimport::zeilenenden_data()
{
    QTest::addColumn<TextFile::LineEnd>("ende");
    QTest::addColumn<bool>("letzteOhneEnde");
    QTest::newRow("CRLF") << TextFile::LineEnd::CRLF << false;
    QTest::newRow("LF") << TextFile::LineEnd::LF << false;
    QTest::newRow("CR") << TextFile::LineEnd::CR << false;
    QTest::newRow("last data line without end") << TextFile::LineEnd::CRLF << true;
}

// Every kind of line end; the last block is booked also when its data line ends the file; a
// tag with an umlaut is read from its Windows-1252 byte.
void TestTankungimport::zeilenenden()
{
    QFETCH(TextFile::LineEnd, ende);
    QFETCH(bool, letzteOhneEnde);
    Anlage a;
    QStringList zeilen = block(datenzeile("1", "TR1", "250")) + block(datenzeile("1", "Übel", "100", "09:00"));
    zeilen << QStringLiteral("Rest");
    QString pfad = a.datei(zeilen, ende);
    if (letzteOhneEnde) {
        zeilen.removeLast();
        pfad = a.datei(zeilen, ende);
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.resize(f.size() - 2);
    }
    QFile roh(pfad);
    QVERIFY(roh.open(QIODevice::ReadOnly));
    QVERIFY(roh.readAll().contains("\"\xDC"
                                   "bel\""));
    const Lauf l = importieren(PlantDb::plantDatabase(), pfad);
    QVERIFY(!l.fehler);
    QCOMPARE(l.gebucht, 2);
    QCOMPARE(a.wert("select group_concat(Fahrzeug) from (select Fahrzeug from \"Vorgänge\" where Art = 42 order by "
                    "nummer)")
                 .toString(),
             QStringLiteral("%1,%2").arg(a.traktor).arg(a.lader));
}

void TestTankungimport::abbruch_data()
{
    QTest::addColumn<QString>("zweite");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("six TABs") << datenzeile("1", "TR1", "250").section(u'\t', 0, 6) << "Zeile 22: zu wenige";
    QTest::newRow("no pump") << datenzeile("", "TR1", "250") << "Zeile 22: Zapfsäule";
    QTest::newRow("no quantity") << datenzeile("1", "TR1", "") << "Zeile 22: Menge";
    QTest::newRow("no date") << datenzeile("1", "TR1", "250", "08:15", "") << "Zeile 22: Datum";
    QTest::newRow("vehicle tag beyond its field")
        << datenzeile("1", QString(256, u'T'), "250") << "Zeile 22: Fahrzeug ist länger als 255 Zeichen";
}

// A faulty data line ends the run with its number in the message: the dispensing before it
// stays booked, nothing of it or after it is.
void TestTankungimport::abbruch()
{
    QFETCH(QString, zweite);
    QFETCH(QString, meldung);
    Anlage a;
    const QString pfad =
        a.datei(block(datenzeile("1", "TR1", "250")) + block(zweite) + block(datenzeile("1", "TR1", "300", "10:00")));
    a.env.dialogs().expectOpenFile(pfad);
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    Tankung_Importieren();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QVERIFY(a.env.dialogs().shown().last().text.contains(
        textlesen(QStringLiteral("vorgänge"), QStringLiteral("Tankung_Importieren"), {}, QStringLiteral("fehler"))));
    QCOMPARE(a.anzahl(), 1);
    QCOMPARE(a.wert("select Mengensumme from \"Vorgänge\" where Art = 42").toLongLong(), 25000);
}

// The command's box names each dispensing as it books it; "Abbrechen" before the second one
// leaves the first booked whole, and a rerun of the file books the other two beside it.
void TestTankungimport::fortschritt()
{
    Anlage a;
    const QString pfad = a.datei(block(datenzeile("1", "TR1", "250")) + block(datenzeile("1", "TR1", "300", "10:00")) +
                                 block(datenzeile("1", "TR1", "350", "11:00")));
    {
        RecordingProgressBoxes boxen;
        boxen.stopAt = QStringLiteral("Tankung 2 buchen");
        a.env.dialogs().expectOpenFile(pfad);
        Tankung_Importieren();
        QCOMPARE(boxen.log, (QStringList{"open Tankungen importieren", "Tankung 1 buchen 0", "Tankung 2 buchen 33",
                                         "close"}));
    }
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.anzahl(), 1);
    QCOMPARE(a.wert("select Mengensumme from \"Vorgänge\" where Art = 42").toLongLong(), 25000);

    QList<Buchung> zweite;
    const Lauf l = importieren(PlantDb::plantDatabase(), pfad, [&](const Buchung &b) { zweite << b; });
    QVERIFY(!l.gestoppt);
    QCOMPARE(l.gebucht, 3);
    QCOMPARE(zweite.value(0).art, Buchung::Wiederholt);
    QCOMPARE(a.anzahl(), 3);
    QCOMPARE(a.wert("select sum(Mengensumme) from \"Vorgänge\" where Art = 42").toLongLong(), 90000);
}

void TestTankungimport::sonderdatei_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("FIFO") << "fifo" << "keine gewöhnliche Datei";
    QTest::newRow("endless device") << "/dev/zero" << "keine gewöhnliche Datei";
    QTest::newRow("beyond the size limit") << "gross" << "größer als 64 MB";
}

// A file the user can point the picker at that is no dispenser's file: a pipe nobody writes to,
// a device without end, a file too large to be one. Each gets the import's message at once and
// books nothing.
void TestTankungimport::sonderdatei()
{
    QFETCH(QString, art);
    QFETCH(QString, meldung);
    Anlage a;
    QString pfad = art;
    if (art == QLatin1String("fifo")) {
        pfad = QDir(a.env.dataDir()).filePath(QStringLiteral("zapf.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    } else if (art == QLatin1String("gross")) {
        pfad = a.datei(block(datenzeile("1", "TR1", "250")));
        QFile f(pfad);
        QVERIFY(f.resize(TextFile::Reader::MaxFileSize + 1)); // sparse: no disk is spent
    }
    a.env.dialogs().expectOpenFile(pfad);
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    Tankung_Importieren();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.anzahl(), 0);
}

// The journal's command: registered for the fuellings; a cancelled picker books nothing and says
// nothing; a missing file gets the import's message; a user who may only read fuellings is not
// even asked for a file.
void TestTankungimport::befehl()
{
    Anlage a;
    Tankungimport::registrieren();
    QVERIFY(JournalImports::isRegistered(FuellingStore::Art));
    ScriptedDialogs &d = a.env.dialogs();
    d.expectOpenFile(QString());
    QVERIFY(JournalImports::runImport(FuellingStore::Art));
    QCOMPARE(d.shown().size(), 1);
    QCOMPARE(d.shown().first().title, QStringLiteral("Datenbank auswählen"));

    d.expectOpenFile(QDir(a.env.dataDir()).filePath(QStringLiteral("fehlt.txt")));
    d.expectMessage(Dialogs::Answer::Ok, textlesen(QStringLiteral("vorgänge"), QStringLiteral("Tankung_Importieren"),
                                                   {}, QStringLiteral("fehler")));
    Tankung_Importieren();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.anzahl(), 0);

    const QString rechte = QString(16, u'2') + QStringLiteral("1");
    g().BenutzerNr = g().StdLNrKunden;
    g().Rechte = Rights(rechte, true);
    a.exec("insert into System (Kunde, Anmerkung) values (?, ?)", {g().StdLNrKunden, rechte});
    const int vorher = int(d.shown().size());
    Tankung_Importieren();
    QCOMPARE(int(d.shown().size()), vorher);
    JournalImports::registerImport(FuellingStore::Art, {});
}

QTEST_MAIN(TestTankungimport)
#include "tst_tankungimport.moc"
