// Kills real writes of the program at many moments and proves after each kill that the plant is
// whole: it opens through the program's own opening, the engine finds nothing wrong with it, and
// its rows are either exactly as before the action or exactly as after it.
//
// A write path is one user action through the program's own code, run by this program as a
// driver on a copy of a prepared plant. The driver reports a numbered event right after each of
// its transactions begins to write and right before each commit; the harness kills it with
// SIGKILL at one of those events, or at a moment drawn uniformly from the duration of a full run.
//
//   killpoints                 a sample of 100 kill points over every path (the tests run this)
//   killpoints --all           1,000 kill points
//   killpoints --points N      N kill points
//   killpoints --path NAME     only that path (repeatable)
//   killpoints --jobs N        N kill points at a time (6 unless told)
//   killpoints --list          the paths, one a line
// Internal modes, each one process: --prepare PATH FILE, --driver PATH FILE, --check PATH FILE.
#include "common/voucherstore.h"
#include "common/belegumwandlung.h"
#include "common/betrieb.h"
#include "common/datacontrol.h"
#include "common/dateien.h"
#include "common/journaldevicehost.h"
#include "common/journallink.h"
#include "common/documentstore.h"
#include "common/positionarray.h"
#include "common/standardwerte.h"
#include "common/upcalls.h"
#include "documents/wiegungenfiltern.h"
#include "documents/wiegungsverrechnung.h"
#include "feeding/befuellung.h"
#include "feeding/biovorluxstart.h"
#include "feeding/ladelauf.h"
#include "masterdata/addresstable.h"
#include "masterdata/stammkostenstellen.h"
#include "operations/analysisstore.h"
#include "operations/frmarbeitszeit.h"
#include "operations/schluesselbuchung.h"
#include "operations/measuredvaluestore.h"
#include "operations/fuellingstore.h"
#include "operations/tankungimport.h"
#include "operations/contractstore.h"
#include "platform/textfile.h"
#include "operations/maintenancestore.h"
#include "weighing/weighingstore.h"
#include "stock/bestand.h"
#include "stock/eigen.h"
#include "stock/repr.h"
#include "stock/schwund.h"
#include "plant/plantopening.h"
#include "plant/rsichern.h"
#include "plant/sichern.h"
#include "plant/sicherung.h"
#include "plant/upgrade.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "common/texte.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "support/editorstage.h"
#include "support/fakefeedingpause.h"
#include "support/fakeserialline.h"
#include "support/silentdialogs.h"
#include "support/vorluxsimulator.h"
#include "ui/timefield.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

[[noreturn]] void scheitern(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::_Exit(2);
}

// ---- The driver's events ----------------------------------------------------------------------

int g_ereignis = 0;
int g_halt = -1;
bool g_schreibt = false;
// The event at which the data folder becomes read-only, and the folder.
int g_nurLesenAb = -1;
QString g_datenordner;

// Every folder and file under `ordner`, the folder itself too, made writable for its owner again
// or read-only for everyone.
void schreibbar(const QString &ordner, bool ja)
{
    QStringList pfade{ordner};
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pfade << it.next();
    for (const QString &p : pfade) {
        const QByteArray n = QFile::encodeName(p);
        struct stat st;
        if (::lstat(n.constData(), &st) != 0 || S_ISLNK(st.st_mode))
            continue;
        const mode_t schreiben = S_IWUSR | S_IWGRP | S_IWOTH;
        ::chmod(n.constData(), ja ? (st.st_mode | S_IWUSR) : (st.st_mode & ~schreiben));
    }
}

// The driver gives up the capabilities that let it write where the permission bits forbid it:
// run as root it then meets a read-only folder as any user does.
void rechteBinden()
{
    __user_cap_header_struct kopf{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct daten[2]{};
    if (::syscall(SYS_capget, &kopf, daten) != 0)
        scheitern(QStringLiteral("capget failed"));
    for (const int c : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        daten[c / 32].effective &= ~(1u << (c % 32));
        daten[c / 32].permitted &= ~(1u << (c % 32));
        daten[c / 32].inheritable &= ~(1u << (c % 32));
    }
    if (::syscall(SYS_capset, &kopf, daten) != 0)
        scheitern(QStringLiteral("capset failed"));
}

// Numbers the event on standard output; at the event the harness chose the driver waits there
// to be killed, or the data folder becomes read-only under the running action.
void ereignis(const char *was)
{
    ++g_ereignis;
    std::printf("event %d %s\n", g_ereignis, was);
    std::fflush(stdout);
    if (g_ereignis == g_nurLesenAb)
        schreibbar(g_datenordner, false);
    if (g_ereignis == g_halt)
        for (;;)
            ::pause();
}

int vorCommit(void *)
{
    ereignis("commit");
    g_schreibt = false;
    return 0;
}

void nachRollback(void *)
{
    g_schreibt = false;
}

void beiAenderung(void *, int, const char *, const char *, sqlite3_int64)
{
    // The first change after a commit: the transaction has begun to write.
    if (!g_schreibt) {
        g_schreibt = true;
        ereignis("begin");
    }
}

void beobachten(const QSqlDatabase &db)
{
    sqlite3 *h = Db::rawHandle(db);
    if (!h)
        return;
    sqlite3_commit_hook(h, vorCommit, nullptr);
    sqlite3_rollback_hook(h, nachRollback, nullptr);
    sqlite3_update_hook(h, beiAenderung, nullptr);
}

// ---- A quiet world for the program's code -----------------------------------------------------


// The messages of failures the user was shown.
int g_fehlermeldungen = 0;

// The user, who reads every message and confirms every question when the path asks for it (the
// restore asks twice before it overwrites).
class Dialoge : public SilentDialogs
{
public:
    explicit Dialoge(bool ja) : SilentDialogs("message"), m_ja(ja) {}
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        if (m.icon == Icon::Critical)
            ++g_fehlermeldungen;
        const Answer a = SilentDialogs::message(m);
        return m_ja && (m.buttons == Buttons::YesNo || m.buttons == Buttons::YesNoCancel) ? Answer::Yes : a;
    }

private:
    bool m_ja;
};

// A program folder with the build's texts (the harness makes one for each path) and the
// plant's own folder as the data folder.
class Welt
{
public:
    explicit Welt(const QString &plant)
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        resetGlobals();
        resetUpcalls();
        QString programm = qEnvironmentVariable("KILLPOINTS_PROGRAM");
        if (programm.isEmpty()) {
            programm = m_eigenes.emplace().filePath(QStringLiteral("program"));
            programmordner(programm);
        }
        Globals &gl = g();
        gl.Programmpfad = programm;
        gl.installFolder = programm;
        gl.Datenpfad = QFileInfo(plant).absolutePath();
        gl.Betriebsdatei = QFileInfo(plant).fileName();
        gl.MeldungTitel2 = QStringLiteral("killpoints");
        gl.BenutzerNr = 7;
        SettingsStore::instance().useFile(QDir(programm).filePath(QStringLiteral("settings.ini")));
        Dialogs::install(std::make_unique<Dialoge>(qEnvironmentVariableIsSet("KILLPOINTS_YES")));
        upcalls().programmBeenden = [](int) { return true; };
        Clock::set(QDateTime(QDate(2024, 5, 6), QTime(10, 11, 12)));
    }
    ~Welt()
    {
        Betrieb::schliessen();
        Texte::schliessen();
        for (const QString &n : QSqlDatabase::connectionNames())
            Db::close(n);
        Dialogs::install(nullptr);
    }
    static void programmordner(const QString &ordner)
    {
        QDir().mkpath(ordner);
        QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(ordner).filePath(QStringLiteral("texte.db")));
    }

private:
    // Only where no program folder was given: a killed driver leaves no folder behind.
    std::optional<QTemporaryDir> m_eigenes;
};

void exec(const QSqlDatabase &db, const QString &sql, const QVariantList &v = {})
{
    if (const DbError e = Db::exec(db, sql, v))
        scheitern(sql + QStringLiteral(": ") + e.text);
}

QVariant wert(const QSqlDatabase &db, const QString &sql, const QVariantList &v = {})
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, sql, v))
        scheitern(sql + QStringLiteral(": ") + e.text);
    return q.next() ? q.value(0) : QVariant();
}

// A count the action reads back to see what it did; -1 when the plant cannot be read any more
// (after a failed write the program may have closed it, or cannot open it again).
int nachzaehlen(const QString &sql)
{
    DbError e;
    const QSqlDatabase db = Betrieb::datenbank(&e);
    QSqlQuery q(db);
    if (e || Db::query(q, sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// ---- The write paths ---------------------------------------------------------------------------

const QString Vorlage = QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Biogas Deutschland.0000");

QString str(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// n positions over the template's articles, as the editor hands them to the save.
void positionenFuellen(PositionArray &a, int n, int versatz)
{
    const QSqlDatabase db = Betrieb::datenbank();
    QList<qint64> artikel;
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("SELECT Lnummer FROM Artikel WHERE Lnummer <> ? ORDER BY Lnummer"),
              {g().StdLNrArtikel});
    while (q.next())
        artikel << q.value(0).toLongLong();
    if (artikel.isEmpty())
        scheitern(QStringLiteral("the template has no articles"));
    a.neu(g().StdLNrEinheiten);
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            a.add(g().StdLNrEinheiten);
        Belegposition &p = a[i];
        p.artikel = artikel[(i + versatz) % artikel.size()];
        p.einheit = g().StdLNrEinheiten;
        p.ustsatz = g().StdLNrSteuersaetze;
        p.lagerstelle = g().StdLNrLagerstellen;
        p.anzahl = Currency::fromInt(i);
        p.mengeist = Currency::fromInt(i + versatz);
        p.preis = Currency::fromInt(3);
        p.wert = Currency::fromInt(3 * (i + versatz));
    }
}

DocumentStore::SaveResult belegSpeichern(int aktion, qint64 lnummer, double nummer, int positionen, int versatz)
{
    PositionArray a;
    positionenFuellen(a, positionen, versatz);
    DocumentStore::SaveRequest r;
    r.aktion = aktion;
    if (aktion == 3) {
        DocumentError e;
        const std::optional<DocumentHead> alt = DocumentStore::readHead(lnummer, &e);
        if (!alt)
            scheitern(QStringLiteral("no document to change: ") + e.text);
        r.kopf = *alt;
        r.loadedNumber = alt->nummer;
    } else {
        r.kopf.Art = 4;
        r.kopf.nummer = nummer;
        r.kopf.Datum1 = QStringLiteral("20240506");
        r.kopf.Kunde = g().StdLNrKunden;
        r.kopf.steuergruppe = g().StdLNrSteuergruppen;
        r.kopf.preisliste = g().StdLNrPreislisten;
        r.kopf.Standort = g().StdLNrStandorte;
        r.kopf.Mitarbeiter = g().StdLNrKunden;
        r.kopf.Tour = g().StdLNrTouren;
        r.kopf.Bankverbindung = g().StdLNrBankverbindungen;
        r.kopf.zahlungsziel = g().StdLNrZahlungsziele;
        r.kopf.Lagerbewegung = 1;
    }
    r.kopf.info = QStringLiteral("Lauf %1").arg(versatz);
    DocumentError e;
    const SumTables t = SumTables::read(Betrieb::datenbank(), &e);
    r.kopf.takeTotals(BelegSummen::berechnen(BelegSummen::positionsOf(a), t,
                                             {false, Currency(), Currency(), g().StdLNrSteuersaetze, "Rabatt"}));
    return DocumentStore::save(r, a);
}

// A voucher of 30 positions saved new through the vouchers' store, with its window's switches.
bool belegSpeichern(const Belegschalter &schalter)
{
    const QSqlDatabase db = Betrieb::datenbank();
    PositionArray a;
    positionenFuellen(a, 30, 0);
    VoucherStore::SaveRequest auftrag;
    auftrag.schalter = schalter;
    auftrag.aktion = 4;
    auftrag.kopf.art = schalter.art;
    auftrag.kopf.nummer = VoucherStore::nextNumber(db, schalter.art);
    auftrag.kopf.datum1 = QStringLiteral("20240506");
    auftrag.kopf.preisliste = g().StdLNrPreislisten;
    auftrag.kopf.info = QStringLiteral("Lauf");
    return VoucherStore::save(db, auftrag, a).outcome == VoucherStore::SaveResult::Saved;
}

qint64 ersterArtikel()
{
    return wert(Betrieb::datenbank(), QStringLiteral("SELECT min(Lnummer) FROM Artikel WHERE Lnummer <> ?"),
                {g().StdLNrArtikel})
        .toLongLong();
}

bool wiegungSpeichern()
{
    WeighingStore::SaveRequest a;
    a.aktion = 4;
    a.nummer = 1 + wert(Betrieb::datenbank(), QStringLiteral("SELECT coalesce(max(nummer), 0) FROM Wiegungen")).toLongLong();
    a.felder = {{QStringLiteral("Datum"), QStringLiteral("20240506")}, {QStringLiteral("Zeit"), QStringLiteral("101112")}};
    a.rechnung.gewicht = Currency::fromInt(24000);
    a.adresse = g().StdLNrKunden;
    a.artikel = ersterArtikel();
    a.fahrer = g().StdLNrKunden;
    for (qint64 &f : a.fahrzeug)
        f = g().StdLNrFahrzeuge;
    const WeighingStore::SaveResult r = WeighingStore::save(a);
    if (r.outcome != WeighingStore::Outcome::Saved)
        std::fprintf(stderr, "weighing: %s\n", qPrintable(r.fehler.text));
    return r.outcome == WeighingStore::Outcome::Saved;
}

bool tankungSpeichern()
{
    const QSqlDatabase db = Betrieb::datenbank();
    PositionArray a;
    positionenFuellen(a, 5, 0);
    FuellingStore::Kopf k;
    k.nummer = FuellingStore::nextNumber(db);
    k.datum = QStringLiteral("20240506");
    k.zeit = QStringLiteral("101112");
    k.zapfsaeule = g().StdLNrZapfsaeulen;
    k.fahrzeug = g().StdLNrFahrzeuge;
    k.preisliste = g().StdLNrPreislisten;
    k.mengensumme = Currency::fromInt(15);
    k.betragssumme = Currency::fromInt(45);
    return FuellingStore::save(db, 4, 0, k, a).outcome == FuellingStore::SaveResult::Saved;
}

bool stundeSpeichern()
{
    MeasuredValueStore::Stunde h;
    h.datum = QStringLiteral("20240506");
    h.stunde = 10;
    for (int i = 0; i < 10; ++i)
        h.werte[size_t(i)] = Currency::fromInt(100 + i);
    return MeasuredValueStore::save(Betrieb::datenbank(), 4, 0, h).outcome == MeasuredValueStore::SaveResult::Saved;
}

bool analyseSpeichern()
{
    const QSqlDatabase db = Betrieb::datenbank();
    AnalysisStore::Satz a;
    a.nummer = AnalysisStore::nextNumber(db);
    a.artikel.lnummer = ersterArtikel();
    a.analyse.lnummer = g().StdLNrAnalyse;
    a.lagerstelle.lnummer = g().StdLNrLagerstellen;
    a.probenehmer.lnummer = g().StdLNrKunden;
    a.untersucher.lnummer = g().StdLNrKunden;
    for (AnalysisStore::Verweis &v : a.parameter)
        v.lnummer = g().StdLNrAnalyseparameter;
    a.datumProbennahme = QStringLiteral("20240506");
    a.uhrzeitProbennahme = QStringLiteral("101112");
    a.anmerkung = QStringLiteral("Lauf");
    for (int i = 0; i < AnalysisStore::Slots; ++i)
        a.werte[size_t(i)] = Currency::fromInt(i);
    const AnalysisStore::SaveResult r = AnalysisStore::save(db, 4, 0, a);
    if (r.outcome != AnalysisStore::SaveResult::Saved)
        std::fprintf(stderr, "analysis: %s\n", qPrintable(r.fehler.text));
    return r.outcome == AnalysisStore::SaveResult::Saved;
}

// A new address with two address rows, as the address window saves it.
bool adresseSpeichern()
{
    DataControl dat;
    dat.setDatabase(Betrieb::datenbank());
    dat.setRecordSource(QStringLiteral("select * from Kunden where aktiv <> -1 order by Lnummer"));
    dat.refresh();
    Adresssatz erste, zweite;
    erste.Name = Adresssatz::fest(QStringLiteral("Neu"), 60);
    erste.Vorname = Adresssatz::fest(QStringLiteral("Nora"), 30);
    zweite.Ort = Adresssatz::fest(QStringLiteral("Lager"), 60);
    try {
        AddressTable::speichern(dat, AddressTable::Speichern::Neu,
                                 {{QStringLiteral("kürzel"), QStringLiteral("KP1")}, {QStringLiteral("status"), 0},
                                  {QStringLiteral("Aktiv"), 1}},
                                 1, {erste, zweite});
    } catch (const DbError &e) {
        std::fprintf(stderr, "address: %s\n", qPrintable(e.text));
        return false;
    }
    return true;
}

void ausVorlage(const QString &datei);

// A supply contract of `positionen` positions saved new, as the contract window hands it over.
bool vertragSpeichern(int positionen)
{
    const QSqlDatabase db = Betrieb::datenbank();
    ContractStore::Kopf k;
    k.nummer = ContractStore::nextNumber(db);
    k.datum = QStringLiteral("20240506");
    k.erntejahr = 2024;
    k.lieferant = g().StdLNrKunden;
    k.artikel = ersterArtikel();
    k.einheit = g().StdLNrEinheiten;
    k.preis = Currency::fromInt(12);
    k.vertragsmenge = Currency::fromInt(10 * positionen);
    k.anmerkung = QStringLiteral("Lauf");
    // As the window fills its rows: each names a field and a variety (the entry row of a bare
    // PositionArray::neu names neither, and the save then finds no field row to copy).
    PositionArray a;
    a.neu(g().StdLNrEinheiten);
    a.setAnzahl(0);
    for (int i = 1; i <= positionen; ++i) {
        a.setAnzahl(i);
        Belegposition &p = a[i];
        p = Belegposition();
        p.position = i;
        p.schlag = g().StdLNrSchlaege;
        p.sorte = g().StdLNrSorten;
        p.menge = Currency::fromInt(10);
        p.flaeche = Currency::fromInt(i);
    }
    const ContractStore::SaveResult e = ContractStore::save(db, 4, 0, k, a);
    if (e.outcome != ContractStore::SaveResult::Saved)
        std::fprintf(stderr, "contract: %s\n", qPrintable(e.fehler.text));
    return e.outcome == ContractStore::SaveResult::Saved;
}

// The dispenser's file the import reads: 40 dispensings of pump 1 to the vehicle TR1.
constexpr int Abgaben = 40;
QString zapfdatei(const QString &datei)
{
    const QString pfad = QFileInfo(datei).absoluteDir().filePath(QStringLiteral("zapf.txt"));
    QStringList zeilen;
    for (int i = 0; i < Abgaben; ++i) {
        for (int z = 1; z <= 10; ++z)
            zeilen << QStringLiteral("Kopf %1").arg(z);
        const QString zeit = QStringLiteral("%1:%2:00").arg(6 + i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
        zeilen << QStringList{QStringLiteral("06.05.2024"), u'"' + zeit, QStringLiteral("1"), QStringLiteral("x"),
                              QStringLiteral("812"), QStringLiteral("\"TR1\""), QString::number(100 + i),
                              QStringLiteral("EUR")}
                      .join(u'\t');
    }
    if (!TextFile::write(pfad, zeilen, TextFile::LineEnd::CRLF))
        scheitern(QStringLiteral("cannot write ") + pfad);
    return pfad;
}

// The plant with a fuel article on pump 1 and the vehicle tagged TR1.
void zapfanlage(const QString &datei)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen())
        scheitern(QStringLiteral("the prepared plant does not open"));
    const QSqlDatabase db = Betrieb::datenbank();
    exec(db, QStringLiteral("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, lagerstelle, kommamenge, "
                            "kommapreis, TankstellenArtikel, gebinde1, gebinde2, gebinde3) "
                            "values (1, 'D', 'Diesel', ?, ?, 1, 4, 1, ?, ?, ?)"),
         {g().StdLNrEinheiten, g().StdLNrLagerstellen, g().StdLNrGebinde, g().StdLNrGebinde, g().StdLNrGebinde});
    const qint64 diesel = wert(db, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'D'")).toLongLong();
    exec(db, QStringLiteral("insert into Preise (artikel, preisliste, preis, preis1) values (?, ?, 12390, 9990)"),
         {diesel, g().StdLNrPreislisten});
    exec(db, QStringLiteral("insert into \"Zapfsäulen\" (Aktiv, \"Kürzel\", Bezeichnung, Artikel) values (1, '1', 'Hof', ?)"),
         {diesel});
    exec(db, QStringLiteral("insert into Fahrzeuge (aktiv, nummer, bezeichnung, TBezeichnung, Tanken) "
                            "values (1, 5, 'Traktor', 'TR1', 1)"));
}

bool zapfImport(const QString &datei)
{
    const Tankungimport::Lauf l = Tankungimport::importieren(
        Betrieb::datenbank(), zapfdatei(datei), {},
        [](const DbError &e) { std::fprintf(stderr, "dispenser: %s\n", qPrintable(e.text)); });
    return !l.fehler && l.gebucht == Abgaben;
}

// Stock movements whose document head is missing, of any kind of document: a movement's own
// `Art` is not its document's kind, so only the missing head tells such a row.
int zeilenOhneKopf(const QSqlDatabase &db)
{
    return wert(db, QStringLiteral("select count(*) from Bewegungen b where not exists "
                                   "(select 1 from \"Vorgänge\" v where v.Lnummer = b.Vorgang)"))
        .toInt();
}

// The plant of the feeding paths: the mixer, the units t and kg, and three components that the
// feeding controller names by their short names and the recipe of a loading run lists.
void futteranlage(const QString &datei)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen())
        scheitern(QStringLiteral("the prepared plant does not open"));
    const QSqlDatabase db = Betrieb::datenbank();
    exec(db, QStringLiteral("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, faktor, aktiv) values "
                            "(61, 't', 'Tonne', 10000000, 1), (62, 'kg', 'Kilogramm', 10000, 1)"));
    const QVariant tonne = wert(db, QStringLiteral("select lnummer from Einheiten where nummer = 61"));
    const QVariant kilo = wert(db, QStringLiteral("select lnummer from Einheiten where nummer = 62"));
    exec(db, QStringLiteral("update Lagerstellen set Art = 0 where Art = 1"));
    exec(db, QStringLiteral("insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (91, 'Mischer', 1, 1), "
                            "(97, 'Silo', 1, 0)"));
    const QVariant silo = wert(db, QStringLiteral("select lnummer from Lagerstellen where nummer = 97"));
    exec(db, QStringLiteral("insert into Artikel (\"kürzel\", kurzbezeichnung, Bezeichnungbiovorlux, bezeichnung, aktiv, "
                            "komponente, Zusatzkomponente, Einheit, TM, kommamenge, gebinde1, lagerstelle) values "
                            "('MAIS', 'MAIS', 'MAIS', 'Mais', 1, 1, 0, ?, 300000, 2, ?, ?), "
                            "('GUELLE', 'GUELLE', 'GUELLE', 'Guelle', 1, 1, 0, ?, 100000, 0, ?, ?), "
                            "('ROGGEN', 'ROGGEN', 'ROGGEN', 'Roggen', 1, 1, 0, ?, 250000, 1, ?, ?)"),
         {tonne, g().StdLNrGebinde, silo, kilo, g().StdLNrGebinde, silo, tonne, g().StdLNrGebinde, silo});
    QStringList rezept;
    for (int i = 1; i <= Ladelauf::Komponenten; ++i)
        rezept << QStringLiteral("\"Befüllungsartikel%1\" = NULL").arg(i);
    exec(db, QStringLiteral("update Einstellungen set biovorluxverwenden = 1, Comportbiovorlux = 2, "
                            "funkdisplayverwenden = 0, %1").arg(rezept.join(u',')));
    const QStringList komponenten{QStringLiteral("MAIS"), QStringLiteral("GUELLE"), QStringLiteral("ROGGEN")};
    for (int i = 0; i < komponenten.size(); ++i)
        exec(db, QStringLiteral("update Einstellungen set \"Befüllungsartikel%1\" = (select Lnummer from Artikel "
                                "where \"kürzel\" = ?)").arg(i + 1),
             {komponenten[i]});
}

// The feeding controller's days: day d of March holds one to three components.
constexpr int FutterTage = 10;
int futterKomponenten(int tag)
{
    return 1 + tag % 3;
}

// The journal's import of the controller's days, as the user starts it, against a simulated
// controller on a fake line. Each day is booked in a transaction of its own.
bool futterImport()
{
    static VorluxSimulator sim;
    sim = {};
    const char *namen[] = {"MAIS", "GUELLE", "ROGGEN"};
    for (int d = 1; d <= FutterTage; ++d) {
        VorluxSimulator::Tag t{QDate(2024, 3, d), {}};
        for (int k = 0; k < futterKomponenten(d); ++k)
            t.eintraege << VorluxSimulator::Eintrag{VorluxSimulator::name(namen[k]), quint32(1000 * (k + 1) + d)};
        sim.tage << t;
    }
    VorluxTelegramm::leitung() = [] {
        auto l = std::make_unique<FakeSerialLine>();
        l->geraet = [](const QByteArray &b) { return sim.antwort(b); };
        return std::unique_ptr<SerialLine>(std::move(l));
    };
    Waiter::useVirtualClock(true);
    const int fehler = g_fehlermeldungen;
    bioVorluxImportStarten();
    return g_fehlermeldungen == fehler &&
           nachzaehlen(QStringLiteral("select count(*) from \"Vorgänge\" where Art = 25")) == FutterTage;
}

// Every booked day whole and once: its head with two rows for each of the day's components.
QString futtertageGanz(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select v.datum1, count(distinct v.Lnummer), count(b.Lnummer) from \"Vorgänge\" v "
                                "left join Bewegungen b on b.Vorgang = v.Lnummer where v.Art = 25 group by v.datum1"));
    QStringList kaputt;
    while (q.next()) {
        const QDate datum = QDate::fromString(q.value(0).toString(), QStringLiteral("yyyyMMdd"));
        if (q.value(1).toInt() != 1)
            kaputt << QStringLiteral("%1 booked %2 times").arg(q.value(0).toString()).arg(q.value(1).toInt());
        else if (q.value(2).toInt() != 2 * futterKomponenten(datum.day()))
            kaputt << QStringLiteral("%1 with %2 rows").arg(q.value(0).toString()).arg(q.value(2).toInt());
    }
    if (const int lose = zeilenOhneKopf(db))
        kaputt << QStringLiteral("%1 rows without their head").arg(lose);
    return kaputt.join(QStringLiteral("; "));
}

// A loading run at the mixer from the Start key to the booking, on the journal's devices with a
// fake clock: the display's keys and the mixer's weights come on fake lines, the feeding pause
// is released at once. The run's end books the three components in one transaction.
bool ladelaufBuchen()
{
    static FakeFeedingPause::Zustand pause;
    pause = {};
    FakeFeedingPause::installieren(&pause);
    JournalDeviceHost::lineFactory() = [] { return std::unique_ptr<SerialLine>(std::make_unique<FakeSerialLine>()); };
    Ladelauf::registrieren();
    Waiter::useVirtualClock(true);
    JournalDeviceHost host;
    JournalDeviceHost::Geraete geraete;
    geraete.funkdisplayverwenden = 1;
    geraete.Comportfunkdisplay = 0;
    geraete.Comportmischer = 1;
    host.oeffnen(geraete);
    const auto taste = [&host](quint8 code) {
        static_cast<FakeSerialLine &>(host.comfunkdisplay()).antworten(QByteArray(1, char(code)));
        host.tick(JournalDeviceHost::Timer::Funkdisplay);
    };
    const auto wiegen = [&host](qint64 kg) {
        static_cast<FakeSerialLine &>(host.commischerwaage())
            .antworten((Mischerwaage::Stx + QByteArray::number(kg).rightJustified(Mischerwaage::Textlaenge, ' '))
                           .repeated(10));
        host.tick(JournalDeviceHost::Timer::Mischerwaage);
    };
    const int fehler = g_fehlermeldungen;
    wiegen(1000);
    taste(FunkdisplayProtokoll::TasteStart);
    pause.freigabe = 1;
    host.tick(JournalDeviceHost::Timer::Pausierungskontrolle);
    wiegen(1500);
    taste(FunkdisplayProtokoll::TasteWeiter);
    wiegen(1800);
    taste(FunkdisplayProtokoll::TasteWeiter);
    wiegen(2300);
    taste(FunkdisplayProtokoll::TasteStart);
    return g_fehlermeldungen == fehler &&
           nachzaehlen(QStringLiteral("select count(*) from Bewegungen b join \"Vorgänge\" v on v.Lnummer = b.Vorgang "
                                       "where v.Art = 25")) == 6;
}

// The key the standard address carries at the reader, and its booking now.
const QString Schluessel = QStringLiteral("KP00000000000001");
void schluesselanlage(const QString &datei, bool offen)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen())
        scheitern(QStringLiteral("the prepared plant does not open"));
    exec(Betrieb::datenbank(), QStringLiteral("UPDATE Kunden SET \"Schlüsselcode\" = ? WHERE Lnummer = ?"),
         {Schluessel, g().StdLNrKunden});
    // An open working time from the morning, which the next key closes.
    if (offen && KeyBooking::book(Betrieb::datenbank(), Schluessel, QDateTime(QDate(2024, 5, 6), QTime(7, 0)))
                         .art != KeyBooking::Art::Start)
        scheitern(QStringLiteral("the morning's working time was not opened"));
}
bool schluesselBuchen(KeyBooking::Art erwartet)
{
    const KeyBooking b = KeyBooking::book(Betrieb::datenbank(), Schluessel, Clock::now());
    if (!b.fehler.isEmpty())
        std::fprintf(stderr, "key: %s\n", qPrintable(b.fehler));
    return b.fehler.isEmpty() && b.art == erwartet;
}

// Six addresses with three weighings each of a feed article billed by weight, on one day.
constexpr int VerrechnungAdressen = 6;
void wiegeanlage(const QString &datei)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen())
        scheitern(QStringLiteral("the prepared plant does not open"));
    const QSqlDatabase db = Betrieb::datenbank();
    exec(db, QStringLiteral("update Einstellungen set Feroviaverwenden = 0, TalvikRichtunglinks = 0, "
                            "TalvikRichtungrechts = 1"));
    exec(db, QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, Einheit, Artikelgruppe, gebinde1, aktiv, "
                            "kommamenge, kommapreis) values ('MAIS', 'Mais', 3, 3, 1, 1, 2, 2)"));
    const qint64 mais = wert(db, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'MAIS'")).toLongLong();
    exec(db, QStringLiteral("insert into Preise (artikel, preisliste, preis) values (?, 2, ?)"),
         {mais, Currency::fromInt(5).toSql()});
    int nummer = 0;
    for (int i = 1; i <= VerrechnungAdressen; ++i) {
        exec(db, QStringLiteral("insert into Kunden (\"kürzel\", Name, Vorname, Namenszeile, Ort, aktiv, "
                                "ZuordnungKunde, ZuordnungLieferant, Staat) values (?, ?, 'Hans', ?, 'Dorf', 1, 1, 1, 1)"),
             {QStringLiteral("W%1").arg(i), QStringLiteral("Bauer%1").arg(i), QStringLiteral("Bauer %1").arg(i)});
        const qint64 adresse = wert(db, QStringLiteral("select lnummer from Kunden where \"kürzel\" = ?"),
                                    {QStringLiteral("W%1").arg(i)})
                                   .toLongLong();
        for (int k = 0; k < 3; ++k)
            exec(db, QStringLiteral("insert into Wiegungen (nummer, Datum, Richtung, Adresse, Adressenummer, artikel, "
                                    "Schlag, zuordnung, Lagerstelle, Fahrzeug1, Fahrzeug2, Fahrzeug3, Fahrer, "
                                    "Leergewichtverwenden, Nettogewicht, NettoTM, TM, FTM) select ?, '20240603', 1, ?, "
                                    "\"kürzel\", ?, 1, 1, 1, 1, 1, 1, 1, 1, ?, ?, ?, ? from Kunden where Lnummer = ?"),
                 {++nummer, adresse, mais, Currency::fromInt(10000 + 100 * k).toSql(),
                  Currency::fromInt(3000 + 30 * k).toSql(), Currency::fromInt(30).toSql(), Currency::fromInt(30).toSql(),
                  adresse});
    }
}

// The day's weighings invoiced as the window runs it: the whole selection, one delivery note per
// address from number 500 on. A rerun finds the numbers of the notes already written taken and
// writes only the rest.
bool wiegungenVerrechnen()
{
    const QSqlDatabase db = Betrieb::datenbank();
    WiegungenFiltern::Auswahl a;
    a.datumVon = a.datumBis = QStringLiteral("20240603");
    a.tmBis = Currency::fromInt(999);
    a.ein = a.aus = true;
    const WiegungenFiltern::Angebot o = WiegungenFiltern::angebot(db, a.datumVon, a.datumBis, 7);
    for (int l = 0; l < WiegungenFiltern::ListenAnzahl; ++l) {
        a.listen[size_t(l)].eintraege = int(o.listen[size_t(l)].size());
        for (const WiegungenFiltern::Eintrag &e : o.listen[size_t(l)])
            a.listen[size_t(l)].gewaehlt << e.schluessel;
    }
    const std::optional<SqlFilter> f = WiegungenFiltern::bedingung(db, a, false);
    const std::optional<QList<qint64>> adressen = f ? WiegungenFiltern::adressen(db, *f, a) : std::nullopt;
    if (!adressen || adressen->size() != VerrechnungAdressen) {
        std::fprintf(stderr, "invoicing: the selection finds no addresses\n");
        return false;
    }
    Wiegungsverrechnung v;
    PositionArray p;
    bool fehler = false;
    const bool ok = v.Lauf(db, *f, *adressen, 500, {7, QStringLiteral("20240603"), QString(), Wiegungsverrechnung::Gruppierung::Wiegung}, p,
                           [&fehler](const Wiegungsverrechnung::Meldung &m) {
                               if (m.art != Wiegungsverrechnung::Meldung::NummerVergeben) {
                                   fehler = true;
                                   std::fprintf(stderr, "invoicing: %s\n", qPrintable(m.fehler.text));
                               }
                           });
    return ok && !fehler;
}

// The cost-centre catalogue as its window shows it: a new row entered and saved with OK, or the
// second row deleted with the user's yes.
bool kostenstelleSpeichern()
{
    stammKostenstellen ed;
    ed.show();
    ed.Form_Load();
    ed.cmdneu_Click();
    ed.txtbezeichnung->setText(QStringLiteral("Lauf"));
    ed.cmdok_Click();
    return ed.SpeicherFehler == 0 &&
           nachzaehlen(QStringLiteral("SELECT count(*) FROM Kostenstellen WHERE bezeichnung = 'Lauf'")) == 1;
}
bool kostenstelleLoeschen()
{
    const QSqlDatabase db = Betrieb::datenbank();
    const int vorher = wert(db, QStringLiteral("SELECT count(*) FROM Kostenstellen")).toInt();
    stammKostenstellen ed;
    ed.show();
    ed.Form_Load();
    if (!ed.dat->moveTo(1))
        return false;
    ed.cmdloeschen_Click();
    return nachzaehlen(QStringLiteral("SELECT count(*) FROM Kostenstellen")) == vorher - 1;
}
void kostenstellenanlage(const QString &datei)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen())
        scheitern(QStringLiteral("the prepared plant does not open"));
    for (int i = 1; i <= 3; ++i)
        exec(Betrieb::datenbank(),
             QStringLiteral("INSERT INTO Kostenstellen (nummer, bezeichnung, aktiv) VALUES (?, ?, 1)"),
             {900 + i, QStringLiteral("Stelle %1").arg(i)});
}

// A working time entered by hand in its window, opened as the journal opens a new record.
bool arbeitszeitFenster()
{
    const QSqlDatabase db = Betrieb::datenbank();
    const int vorher = wert(db, QStringLiteral("SELECT count(*) FROM Arbeitszeit")).toInt();
    arbeitszeitFensterRegistrieren();
    EditorStage buehne;
    buehne.zeigen();
    frmArbeitszeit *w = buehne.oeffnen<frmArbeitszeit>(QStringLiteral("frmArbeitszeit"), 47, JournalLink::Neu, 0,
                                                       QStringLiteral("Arbeitszeit"));
    w->txtZeitVon->setValue(QStringLiteral("074500"));
    w->txtZeitBis->setValue(QStringLiteral("161000"));
    w->cmdok->click();
    QCoreApplication::processEvents();
    const bool ok = nachzaehlen(QStringLiteral("SELECT count(*) FROM Arbeitszeit")) == vorher + 1;
    RecordEditor::unloadEditors({QStringLiteral("frmArbeitszeit")});
    QCoreApplication::processEvents();
    return ok;
}

// Beside the plant: the folder backups go to, and the archive a restore reads.
QString sicherungsordner(const QString &datei)
{
    return QFileInfo(datei).absoluteDir().filePath(QStringLiteral("sicherung"));
}
QString archivVon(const QString &datei)
{
    return QDir(sicherungsordner(datei)).filePath(Sicherung::archivName(QFileInfo(datei).fileName()));
}

// An archive in the backup folder is whole: it unpacks, and what it holds is a sound plant.
QString archivZustand(const QString &datei)
{
    const QString archiv = archivVon(datei);
    if (!QFileInfo::exists(archiv))
        return QStringLiteral("none");
    QTemporaryDir tmp;
    const QString ziel = tmp.filePath(QStringLiteral("probe.0001"));
    if (Sicherung::entpacken(archiv, QFileInfo(datei).fileName(), ziel) || Sicherung::datenbankPruefen(ziel))
        return QStringLiteral("broken");
    return QStringLiteral("whole");
}

bool sichernNach(const QString &datei)
{
    QDir().mkpath(sicherungsordner(datei));
    sichern frm;
    frm.Form_Load();
    frm.txtpfad->setText(sicherungsordner(datei));
    frm.chkkomprimieren->setChecked(true);
    frm.cmdok_Click();
    return archivZustand(datei) == QLatin1String("whole");
}

// The rows of every table without their own keys, in the order of their contents, hashed: a
// booking made again in place takes new keys for the rows it rewrites, yet holds the same rows.
QByteArray inhalt(const QSqlDatabase &db)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QSqlQuery t(db);
    Db::query(t, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                                "ORDER BY name"));
    QStringList namen;
    while (t.next())
        namen << t.value(0).toString();
    for (const QString &n : namen) {
        // The column that is the rowid: the table's only key column, of type INTEGER.
        QString schluessel;
        int schluesselSpalten = 0;
        QSqlQuery info(db);
        Db::query(info, QStringLiteral("PRAGMA table_info(%1)").arg(Db::quotedName(n)));
        while (info.next())
            if (info.value(5).toInt() > 0) {
                ++schluesselSpalten;
                if (info.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    schluessel = info.value(1).toString();
            }
        if (schluesselSpalten != 1)
            schluessel.clear();
        QSqlQuery q(db);
        if (Db::query(q, QStringLiteral("SELECT * FROM %1").arg(Db::quotedName(n))))
            continue;
        QStringList zeilen;
        while (q.next()) {
            QString z;
            for (int i = 0; i < q.record().count(); ++i)
                if (q.record().fieldName(i).compare(schluessel, Qt::CaseInsensitive) != 0 || schluessel.isEmpty())
                    z += str(q.value(i)) + u'\x1f';
            zeilen << z;
        }
        zeilen.sort();
        h.addData(n.toUtf8());
        h.addData(zeilen.join(u'\x1e').toUtf8());
    }
    return h.result().toHex();
}

// Every row of every table of the plant in key order, hashed: two plants with the same digest
// hold the same rows.
QByteArray digest(const QSqlDatabase &db, QStringList *tabellen = nullptr)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QSqlQuery t(db);
    Db::query(t, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList namen;
    while (t.next())
        namen << t.value(0).toString();
    for (const QString &n : namen) {
        QSqlQuery q(db);
        if (Db::query(q, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Db::quotedName(n))))
            continue; // a table without rowid
        QCryptographicHash tabelle(QCryptographicHash::Sha256);
        tabelle.addData(n.toUtf8());
        int zeilen = 0;
        while (q.next()) {
            ++zeilen;
            for (int i = 0; i < q.record().count(); ++i) {
                tabelle.addData(str(q.value(i)).toUtf8());
                tabelle.addData(QByteArrayView("\x1f", 1));
            }
            tabelle.addData(QByteArrayView("\x1e", 1));
        }
        h.addData(tabelle.result());
        if (tabellen)
            *tabellen << QStringLiteral("%1:%2:%3").arg(n).arg(zeilen).arg(QString::fromLatin1(tabelle.result().toHex().left(8)));
    }
    return h.result().toHex();
}

// The tables whose rows differ between two lists of `digest`, with their row counts.
QString unterschied(const QString &a, const QString &b)
{
    const QStringList links = a.split(u' ', Qt::SkipEmptyParts), rechts = b.split(u' ', Qt::SkipEmptyParts);
    QStringList r;
    for (const QString &t : links)
        if (!rechts.contains(t)) {
            const QString name = t.section(u':', 0, 0);
            QString dort = QStringLiteral("none");
            for (const QString &u : rechts)
                if (u.section(u':', 0, 0) == name)
                    dort = u.section(u':', 1, 1);
            r << QStringLiteral("%1 %2/%3").arg(name, t.section(u':', 1, 1), dort);
        }
    for (const QString &u : rechts)
        if (!links.contains(u) && std::none_of(links.begin(), links.end(), [&u](const QString &t) {
                return t.section(u':', 0, 0) == u.section(u':', 0, 0);
            }))
            r << QStringLiteral("%1 none/%2").arg(u.section(u':', 0, 0), u.section(u':', 1, 1));
    return r.join(QStringLiteral(", "));
}

struct Pfad
{
    QString name;
    QString was;
    // Makes the plant the path starts from (a copy of the template, more rows where it needs them).
    std::function<void(const QString &datei)> vorbereiten;
    // The user action on the open plant; false when the program reported a failure.
    std::function<bool(const QString &datei)> ausfuehren;
    // Whether the action needs the plant open through the program's opening.
    bool geoeffnet = true;
    // Whether the action changes rows; a compaction only rewrites the file.
    bool aendertZeilen = true;
    // A failed run may keep the whole steps it made before the failing one, when a later run goes
    // on from there to the same end (the upgrade chain names the step that failed and keeps the
    // plant at the version before it).
    bool schrittweise = false;
    // The user confirms the action's questions.
    bool bestaetigt = false;
    // The action books its work in many transactions of its own: a killed run may leave the
    // ones it finished, and a rerun books the rest, each exactly once.
    bool fortsetzbar = false;
    // What must hold of the plant at any kill; empty when it holds, else what is broken.
    std::function<QString(const QSqlDatabase &db)> invariante{};
    // The action shows the user its own message of a failure (a window or an import as the
    // user starts it); the others hand their failure to the window that called them.
    bool meldet = false;
};

void ausVorlage(const QString &datei)
{
    QFile::remove(datei);
    if (!QFile::copy(Vorlage, datei))
        scheitern(QStringLiteral("cannot copy the template to ") + datei);
    QFile::setPermissions(datei, QFile::ReadOwner | QFile::WriteOwner);
}

const QList<Pfad> &pfade()
{
    static const QList<Pfad> p{
        {QStringLiteral("document-new"), QStringLiteral("a delivery note of 2,000 positions saved as new"), ausVorlage,
         [](const QString &) { return belegSpeichern(4, 0, 901, 2000, 0).ok(); }},
        {QStringLiteral("document-changed"), QStringLiteral("a delivery note of 300 positions changed to 400"),
         [](const QString &datei) {
             ausVorlage(datei);
             Welt w(datei);
             if (!BetriebOeffnen())
                 scheitern(QStringLiteral("the prepared plant does not open"));
             if (!belegSpeichern(4, 0, 902, 300, 0).ok())
                 scheitern(QStringLiteral("the prepared document was not saved"));
         },
         [](const QString &) {
             const qint64 k = wert(Betrieb::datenbank(),
                                   QStringLiteral("SELECT Lnummer FROM \"Vorgänge\" WHERE nummer = 902 AND Art = 4"))
                                  .toLongLong();
             return belegSpeichern(3, k, 902, 400, 7).ok();
         }},
        {QStringLiteral("conversion"), QStringLiteral("two delivery notes of 300 positions converted into an invoice"),
         [](const QString &datei) {
             ausVorlage(datei);
             Welt w(datei);
             if (!BetriebOeffnen() || !belegSpeichern(4, 0, 904, 300, 0).ok() || !belegSpeichern(4, 0, 905, 300, 3).ok())
                 scheitern(QStringLiteral("the delivery notes were not saved"));
         },
         [](const QString &) {
             const QSqlDatabase db = Betrieb::datenbank();
             QList<qint64> quellen;
             QSqlQuery q(db);
             Db::query(q, QStringLiteral("SELECT Lnummer FROM \"Vorgänge\" WHERE Art = 4 AND nummer IN (904, 905) "
                                         "ORDER BY nummer"));
             while (q.next())
                 quellen << q.value(0).toLongLong();
             Belegumwandlung::Optionen o;
             o.verarbeitet = true;
             o.verweis = true;
             return !Belegumwandlung::BelegeUmwandeln(db, 7, quellen, o, QStringLiteral("20240506"));
         }},
        {QStringLiteral("stock-voucher"), QStringLiteral("a stock voucher of 30 positions"), ausVorlage,
         [](const QString &) { return belegSpeichern(bestand::schalterwerte()); }},
        {QStringLiteral("shrinkage"), QStringLiteral("a shrinkage voucher of 30 positions"), ausVorlage,
         [](const QString &) { return belegSpeichern(schwund::schalterwerte()); }},
        {QStringLiteral("own-consumption"), QStringLiteral("an own-consumption voucher of 30 positions"), ausVorlage,
         [](const QString &) { return belegSpeichern(eigen::schalterwerte()); }},
        {QStringLiteral("representation"), QStringLiteral("a representation voucher of 30 positions"), ausVorlage,
         [](const QString &) { return belegSpeichern(repr::schalterwerte()); }},
        {QStringLiteral("feeding-record"), QStringLiteral("a feeding record of 30 components"), ausVorlage,
         [](const QString &) { return belegSpeichern(befuellung::schalterwerte()); }},
        {QStringLiteral("maintenance"), QStringLiteral("a maintenance record of 30 positions"), ausVorlage,
         [](const QString &) { return belegSpeichern(MaintenanceStore::schalterwerte()); }},
        {QStringLiteral("weighing"), QStringLiteral("a weighing saved"), ausVorlage,
         [](const QString &) { return wiegungSpeichern(); }},
        {QStringLiteral("fuelling"), QStringLiteral("a fuelling of five lines"), ausVorlage,
         [](const QString &) { return tankungSpeichern(); }},
        {QStringLiteral("hourly-values"), QStringLiteral("an hour of measured values"), ausVorlage,
         [](const QString &) { return stundeSpeichern(); }},
        {QStringLiteral("analysis"), QStringLiteral("a laboratory analysis"), ausVorlage,
         [](const QString &) { return analyseSpeichern(); }},
        {QStringLiteral("address"), QStringLiteral("a new address with two address rows"), ausVorlage,
         [](const QString &) { return adresseSpeichern(); }},
        {QStringLiteral("contract"), QStringLiteral("a supply contract of 20 positions"), ausVorlage,
         [](const QString &) { return vertragSpeichern(20); }},
        {QStringLiteral("dispenser-import"), QStringLiteral("a dispenser's file of 40 dispensings imported"), zapfanlage,
         [](const QString &datei) { return zapfImport(datei); }, true, true, false, false, true,
         [](const QSqlDatabase &db) {
             // Every fuelling booked whole: its head with its one line, never the one without the other.
             const int halbe = wert(db, QStringLiteral("SELECT count(*) FROM \"Vorgänge\" v WHERE v.Art = 42 AND "
                                                       "(SELECT count(*) FROM Bewegungen b WHERE b.Vorgang = v.Lnummer) <> 1"))
                                   .toInt();
             const int lose = zeilenOhneKopf(db);
             return halbe + lose == 0 ? QString()
                                      : QStringLiteral("%1 fuellings without their line, %2 lines without their head")
                                            .arg(halbe)
                                            .arg(lose);
         }},
        {QStringLiteral("feeding-import"), QStringLiteral("ten days of the feeding controller imported"), futteranlage,
         [](const QString &) { return futterImport(); }, true, true, false, false, true, futtertageGanz, true},
        {QStringLiteral("loading-run"), QStringLiteral("a loading run of three components booked at its end"),
         futteranlage, [](const QString &) { return ladelaufBuchen(); }, true, true, false, false, false, {}, true},
        {QStringLiteral("key-start"), QStringLiteral("a key at the reader opens a working time"),
         [](const QString &datei) { schluesselanlage(datei, false); },
         [](const QString &) { return schluesselBuchen(KeyBooking::Art::Start); }},
        {QStringLiteral("key-stop"), QStringLiteral("a key at the reader closes the open working time"),
         [](const QString &datei) { schluesselanlage(datei, true); },
         [](const QString &) { return schluesselBuchen(KeyBooking::Art::Stop); }},
        {QStringLiteral("invoicing"), QStringLiteral("the weighings of six addresses invoiced, a note for each"),
         wiegeanlage, [](const QString &) { return wiegungenVerrechnen(); }, true, true, false, false, true,
         [](const QSqlDatabase &db) {
             // Every note whole: its three weighings as positions, each with its stock movement.
             const int halbe = wert(db, QStringLiteral("SELECT count(*) FROM \"Vorgänge\" v WHERE v.Art = 7 AND "
                                                       "v.nummer >= 500 AND (SELECT count(*) FROM Bewegungen b "
                                                       "WHERE b.Vorgang = v.Lnummer) <> 3"))
                                   .toInt();
             return halbe == 0 ? QString() : QStringLiteral("%1 notes without all their positions").arg(halbe);
         }},
        {QStringLiteral("catalogue-save"), QStringLiteral("a cost centre entered in its catalogue window"),
         kostenstellenanlage, [](const QString &) { return kostenstelleSpeichern(); }, true, true, false, false, false,
         {}, true},
        {QStringLiteral("catalogue-delete"), QStringLiteral("a cost centre deleted in its catalogue window"),
         kostenstellenanlage, [](const QString &) { return kostenstelleLoeschen(); }, true, true, false, true, false,
         {}, true},
        {QStringLiteral("working-time"), QStringLiteral("a working time entered in its window"), ausVorlage,
         [](const QString &) { return arbeitszeitFenster(); }, true, true, false, false, false, {}, true},
        {QStringLiteral("backup"), QStringLiteral("the open plant backed up to a zip archive"),
         [](const QString &datei) {
             ausVorlage(datei);
             Welt w(datei);
             if (!BetriebOeffnen() || !belegSpeichern(4, 0, 906, 300, 0).ok())
                 scheitern(QStringLiteral("the plant was not filled"));
         },
         [](const QString &datei) { return sichernNach(datei); }, true, true, false, false, false, {}, true},
        {QStringLiteral("restore"), QStringLiteral("the open plant restored from a zip archive of another state"),
         [](const QString &datei) {
             ausVorlage(datei);
             {
                 Welt w(datei);
                 if (!BetriebOeffnen() || !belegSpeichern(4, 0, 907, 300, 0).ok() || !sichernNach(datei))
                     scheitern(QStringLiteral("the archive was not made"));
                 // The plant moves on after its backup: the restore takes it back.
                 if (!belegSpeichern(4, 0, 908, 100, 0).ok())
                     scheitern(QStringLiteral("the plant was not changed"));
             }
         },
         [](const QString &datei) {
             rsichern frm;
             frm.Form_Load();
             frm.txtpfad->setText(archivVon(datei));
             frm.cmdok_Click();
             return nachzaehlen(QStringLiteral("SELECT count(*) FROM \"Vorgänge\" WHERE nummer = 908")) == 0;
         },
         true, true, false, true, false, {}, true},
        {QStringLiteral("compaction"), QStringLiteral("the open plant compacted"),
         [](const QString &datei) {
             ausVorlage(datei);
             Welt w(datei);
             if (!BetriebOeffnen() || !belegSpeichern(4, 0, 903, 500, 0).ok())
                 scheitern(QStringLiteral("the prepared plant was not filled"));
             // Deleted rows leave free pages for the compaction to take away.
             exec(Betrieb::datenbank(), QStringLiteral("DELETE FROM Bewegungen WHERE Lnummer % 2 = 0"));
         },
         [](const QString &) { return !DatenbankKompaktieren(); }, true, false},
        {QStringLiteral("upgrade"), QStringLiteral("the upgrade chain from structure version 0"),
         [](const QString &datei) {
             QFile::remove(datei);
             if (const DbError e = Upgrade::createPlantAtVersion(datei, 0, QStringLiteral("alt")))
                 scheitern(e.text);
             Db::close(QStringLiteral("alt"));
         },
         [](const QString &datei) { return Upgrade::DatenbankAnpassen1(datei) == Upgrade::Outcome::Completed; },
         false, true, true, false, false, {}, true},
    };
    return p;
}

const Pfad *pfad(const QString &name)
{
    for (const Pfad &p : pfade())
        if (p.name == name)
            return &p;
    return nullptr;
}

// ---- The three modes of one process ------------------------------------------------------------

int vorbereiten(const Pfad &p, const QString &datei)
{
    p.vorbereiten(datei);
    return 0;
}

int fahren(const Pfad &p, const QString &datei)
{
    g_halt = qEnvironmentVariableIntValue("KILLPOINTS_STOP");
    if (g_halt == 0)
        g_halt = -1;
    // Before the program's code may start threads: they take the capabilities this one has.
    if (qEnvironmentVariableIsSet("KILLPOINTS_READONLY"))
        rechteBinden();
    Welt w(datei);
    if (p.geoeffnet) {
        if (!BetriebOeffnen())
            scheitern(QStringLiteral("the plant does not open"));
        beobachten(Betrieb::datenbank());
    } else {
        // The chain opens its own connection: watch every connection it opens.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(+[](sqlite3 *h, char **, const void *) -> int {
            sqlite3_commit_hook(h, vorCommit, nullptr);
            sqlite3_rollback_hook(h, nachRollback, nullptr);
            sqlite3_update_hook(h, beiAenderung, nullptr);
            return SQLITE_OK;
        }));
    }
    // A write that the file system refuses: no file may grow past the size the plant has now.
    if (qEnvironmentVariableIsSet("KILLPOINTS_FSIZE")) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t grenze = rlim_t(QFileInfo(datei).size());
        const rlimit r{grenze, grenze};
        setrlimit(RLIMIT_FSIZE, &r);
    }
    // The data folder made read-only while the action runs (at the start for an action without
    // transactions): what the action opened stays open, nothing can be made, renamed or removed.
    if (qEnvironmentVariableIsSet("KILLPOINTS_READONLY")) {
        g_nurLesenAb = qEnvironmentVariableIntValue("KILLPOINTS_READONLY");
        g_datenordner = QFileInfo(datei).absolutePath();
    }
    std::printf("action\n");
    std::fflush(stdout);
    if (g_nurLesenAb == 0)
        schreibbar(g_datenordner, false);
    const bool ok = p.ausfuehren(datei);
    std::printf("messages %d\ndone %d\n", g_fehlermeldungen, ok ? 1 : 0);
    std::fflush(stdout);
    return ok ? 0 : 1;
}

// Opens the plant as the program does, checks it with the engine and prints its digest, its
// structure version and whether temporary files stayed beside it.
int pruefen(const Pfad &p, const QString &datei)
{
    const int version = [&] {
        const QString c = QStringLiteral("version");
        if (Db::openExisting(datei, c))
            return -1;
        const std::optional<int> v = Upgrade::storedVersion(Db::connection(c));
        Db::close(c);
        return v.value_or(-1);
    }();
    Welt w(datei);
    if (version == Upgrade::Registry::instance().currentVersion() && !BetriebOeffnen())
        scheitern(QStringLiteral("the plant does not open through the program's opening"));
    const QString c = QStringLiteral("pruefung");
    if (const DbError e = Db::openExisting(datei, c))
        scheitern(QStringLiteral("the plant does not open: ") + e.text);
    const QSqlDatabase db = Db::connection(c);
    const QString integritaet = wert(db, QStringLiteral("PRAGMA integrity_check")).toString();
    if (integritaet != QLatin1String("ok"))
        scheitern(QStringLiteral("integrity_check: ") + integritaet);
    QSqlQuery fk(db);
    Db::query(fk, QStringLiteral("PRAGMA foreign_key_check"));
    if (fk.next())
        scheitern(QStringLiteral("foreign_key_check: a row of %1 names a missing row").arg(fk.value(0).toString()));
    if (p.invariante)
        if (const QString kaputt = p.invariante(db); !kaputt.isEmpty())
            std::printf("broken %s\n", qPrintable(kaputt));
    QStringList tabellen;
    const QByteArray d = digest(db, &tabellen);
    std::printf("version %d\ndigest %s\ntables %s\nrows %s\narchive %s\n", version, d.constData(),
                qPrintable(tabellen.join(u' ')), inhalt(db).constData(), qPrintable(archivZustand(datei)));
    Db::close(c);
    // What the next start clears of runs that ended.
    Datei::clearTemporaryFolder();
    // The engine's own journal may stay behind a killed write until the next one (it is no longer
    // hot once the opening rolled it back); the program's copies must not.
    const QDir ordner = QFileInfo(datei).absoluteDir();
    QStringList reste = ordner.entryList({QStringLiteral("DATEN.SIC"), QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString &f : QDir(ordner.filePath(QStringLiteral(".fermo-temp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        reste << QStringLiteral(".fermo-temp/") + f;
    std::printf("leftovers %s\n", qPrintable(reste.join(u',')));
    std::fflush(stdout);
    return 0;
}

// ---- The harness -----------------------------------------------------------------------------

struct Lauf
{
    int exitCode = -1;
    bool getoetet = false;
    QStringList zeilen;
    qint64 ms = 0;
    int ereignisse = 0;
};

// The program folder of the drivers a thread of the harness starts.
thread_local QString t_programm;

// A write the file system refuses: no file may grow past the plant's size, or the data folder
// becomes read-only at a transaction event of the action (0: at its start).
struct Zwang
{
    bool dateigroesse = false;
    int nurLesenAb = -1;
};

Lauf starten(const QString &modus, const QString &pfadName, const QString &datei, int halt = 0, int nachMs = -1,
             Zwang zwang = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!t_programm.isEmpty())
        env.insert(QStringLiteral("KILLPOINTS_PROGRAM"), t_programm);
    if (zwang.dateigroesse)
        env.insert(QStringLiteral("KILLPOINTS_FSIZE"), QStringLiteral("1"));
    if (zwang.nurLesenAb >= 0)
        env.insert(QStringLiteral("KILLPOINTS_READONLY"), QString::number(zwang.nurLesenAb));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (halt > 0)
        env.insert(QStringLiteral("KILLPOINTS_STOP"), QString::number(halt));
    if (const Pfad *pf = pfad(pfadName); pf && pf->bestaetigt)
        env.insert(QStringLiteral("KILLPOINTS_YES"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer uhr;
    p.start(QCoreApplication::applicationFilePath(), {modus, pfadName, datei});
    uhr.start();
    Lauf l;
    if (!p.waitForStarted())
        return l;
    QByteArray puffer;
    // The moments are counted from the start of the action, after the driver's own start.
    qint64 aktion = -1;
    const auto seitAktion = [&] { return aktion < 0 ? -1 : uhr.elapsed() - aktion; };
    for (;;) {
        const int warten = nachMs >= 0 && aktion >= 0 ? int(std::max<qint64>(1, nachMs - seitAktion())) : 100;
        p.waitForReadyRead(std::min(warten, 100));
        puffer += p.readAllStandardOutput();
        while (puffer.contains('\n')) {
            const int n = int(puffer.indexOf('\n'));
            const QString z = QString::fromUtf8(puffer.left(n));
            puffer.remove(0, n + 1);
            l.zeilen << z;
            if (z.startsWith(QLatin1String("event ")))
                l.ereignisse = z.section(u' ', 1, 1).toInt();
            if (z == QLatin1String("action"))
                aktion = uhr.elapsed();
            if (z.startsWith(QLatin1String("done ")))
                l.ms = seitAktion();
        }
        const bool zeitUm = nachMs >= 0 && aktion >= 0 && seitAktion() >= nachMs;
        const bool amHalt = halt > 0 && l.ereignisse >= halt;
        if ((zeitUm || amHalt) && p.state() == QProcess::Running) {
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished(-1);
            l.getoetet = true;
            break;
        }
        if (p.state() == QProcess::NotRunning)
            break;
        if (uhr.elapsed() > 120000) {
            p.kill();
            p.waitForFinished(-1);
            l.zeilen << QStringLiteral("timeout");
            break;
        }
    }
    l.exitCode = l.getoetet ? -9 : p.exitCode();
    if (!l.getoetet && l.exitCode != 0)
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
    return l;
}

QString zeile(const Lauf &l, const QString &anfang)
{
    for (const QString &z : l.zeilen)
        if (z.startsWith(anfang))
            return z.mid(anfang.size());
    return {};
}

// The prepared plant and the backups beside it into the folder of a run.
void kopieren(const QString &basis, const QString &probe)
{
    QDir(QFileInfo(probe).absolutePath()).removeRecursively();
    QDir().mkpath(QFileInfo(probe).absolutePath());
    QFile::copy(basis, probe);
    const QDir von(sicherungsordner(basis));
    if (!von.exists())
        return;
    QDir().mkpath(sicherungsordner(probe));
    for (const QString &f : von.entryList(QDir::Files))
        QFile::copy(von.filePath(f), QDir(sicherungsordner(probe)).filePath(f));
}

struct Referenz
{
    QString vorher, nachher;
    // The tables before and after, for a failure to name those that differ.
    QString tabellenVorher, tabellenNachher;
    // The rows after the action without their own keys.
    QString zeilenNachher;
    int versionVorher = -1, versionNachher = -1;
    int ereignisse = 0;
    qint64 ms = 0;
    // Empty when the full run went as it should.
    QString fehler;
};

// The states before and after one full run of the path on a copy of its prepared plant in the
// folder of `probe`, the run's transaction events and its duration.
Referenz messen(const QString &n, const QString &basis, const QString &probe)
{
    kopieren(basis, probe);
    Referenz r;
    const Lauf vor = starten(QStringLiteral("--check"), n, probe);
    r.vorher = zeile(vor, QStringLiteral("digest "));
    r.tabellenVorher = zeile(vor, QStringLiteral("tables "));
    r.versionVorher = zeile(vor, QStringLiteral("version ")).toInt();
    const Lauf voll = starten(QStringLiteral("--driver"), n, probe);
    if (voll.exitCode != 0) {
        r.fehler = QStringLiteral("the action failed on the prepared plant");
        return r;
    }
    r.ereignisse = voll.ereignisse;
    r.ms = voll.ms;
    const Lauf nach = starten(QStringLiteral("--check"), n, probe);
    r.nachher = zeile(nach, QStringLiteral("digest "));
    r.tabellenNachher = zeile(nach, QStringLiteral("tables "));
    r.zeilenNachher = zeile(nach, QStringLiteral("rows "));
    r.versionNachher = zeile(nach, QStringLiteral("version ")).toInt();
    if (r.vorher.isEmpty() || r.nachher.isEmpty() || (pfad(n)->aendertZeilen && r.vorher == r.nachher))
        r.fehler = QStringLiteral("the action changed nothing that can be told apart");
    return r;
}

// Runs `aufgabe(0)` to `aufgabe(anzahl - 1)` on `arbeiter` threads.
void parallel(int arbeiter, int anzahl, const std::function<void(int)> &aufgabe)
{
    std::atomic<int> naechste{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < arbeiter; ++w)
        threads.emplace_back([&] {
            for (int i = naechste++; i < anzahl; i = naechste++)
                aufgabe(i);
        });
    for (std::thread &t : threads)
        t.join();
}

// One kill point: at a transaction event, or at a moment of the action.
struct Punkt
{
    int ereignis = 0;
    int ms = -1;
    QString text;
};

// A share of a path's kill points, run one after the other in a folder of its own against the
// states before and after that a full run shows in that folder. The first share of a path runs
// in the folder of the path's measurement and takes the forced write failures too.
struct Auftrag
{
    QString name;
    int teil = 0;
    QList<Punkt> punkte;
    int gezaehlt = 0, ueberlebt = 0, verweigert = 0, heil = 0;
    qint64 zeilenVerloren = 0;
    QStringList meldungen;
};

void killpunkte(Auftrag &a, const Referenz &r, const QString &basis, const QString &probe)
{
    const QString n = a.name;
    for (const Punkt &punkt : a.punkte) {
        kopieren(basis, probe);
        const Lauf l = punkt.ereignis > 0 ? starten(QStringLiteral("--driver"), n, probe, punkt.ereignis)
                                          : starten(QStringLiteral("--driver"), n, probe, 0, punkt.ms);
        ++a.gezaehlt;
        const Lauf c = starten(QStringLiteral("--check"), n, probe);
        const QString d = zeile(c, QStringLiteral("digest "));
        const int version = zeile(c, QStringLiteral("version ")).toInt();
        QString fehler;
        const bool fortsetzbar = pfad(n)->fortsetzbar;
        QString weiter;
        if (c.exitCode == 0 && fortsetzbar) {
            // What the killed run booked stays; a rerun books the rest, and nothing twice.
            const Lauf rest = starten(QStringLiteral("--driver"), n, probe);
            const Lauf c2 = starten(QStringLiteral("--check"), n, probe);
            if (rest.exitCode != 0 || c2.exitCode != 0)
                weiter = QStringLiteral("the rerun after the kill failed");
            else if (zeile(c2, QStringLiteral("rows ")) != r.zeilenNachher)
                weiter = QStringLiteral("the rerun after the kill did not end at the rows of one whole run");
        }
        if (c.exitCode != 0)
            fehler = QStringLiteral("the plant is damaged or does not open");
        else if (!zeile(c, QStringLiteral("broken ")).isEmpty())
            fehler = zeile(c, QStringLiteral("broken "));
        else if (!weiter.isEmpty())
            fehler = weiter;
        else if (!fortsetzbar && d != r.vorher && d != r.nachher)
            fehler = QStringLiteral("the rows are neither as before nor as after the action (against after: %1)")
                         .arg(unterschied(r.tabellenNachher, zeile(c, QStringLiteral("tables "))));
        else if (version != r.versionVorher && version != r.versionNachher)
            fehler = QStringLiteral("the structure version %1 is neither the start's nor the end's").arg(version);
        else if (!l.getoetet && d != r.nachher)
            fehler = QStringLiteral("the run ended without being killed but did not finish its action");
        else if (zeile(c, QStringLiteral("archive ")) == QLatin1String("broken"))
            fehler = QStringLiteral("a broken archive stands where backups are found");
        else if (!zeile(c, QStringLiteral("leftovers ")).isEmpty())
            fehler = QStringLiteral("left beside the plant: ") + zeile(c, QStringLiteral("leftovers "));
        if (fehler.isEmpty()) {
            ++a.ueberlebt;
        } else {
            a.meldungen << QStringLiteral("FAILED %1 at %2: %3").arg(n, punkt.text, fehler);
            if (c.exitCode != 0)
                ++a.zeilenVerloren;
        }
    }
}

// The path twice more with a write the file system refuses: a file-size limit at the plant's
// size, and the data folder made read-only half-way through (at the middle one of the action's
// transaction events). The action fails as a failure the program reports, and the plant stays
// as it was.
void erzwungen(Auftrag &a, const Referenz &r, const QString &basis, const QString &probe)
{
    const QString n = a.name;
    const std::pair<const char *, Zwang> zwaenge[] = {
        {"with a full disk", {true, -1}}, {"with the data folder read-only half-way", {false, (r.ereignisse + 1) / 2}}};
    for (const auto &[wie, zwang] : zwaenge) {
        kopieren(basis, probe);
        const Lauf l = starten(QStringLiteral("--driver"), n, probe, 0, -1, zwang);
        // The user makes the folder writable again before the next start.
        schreibbar(QFileInfo(probe).absolutePath(), true);
        const Lauf c = starten(QStringLiteral("--check"), n, probe);
        const QString d = zeile(c, QStringLiteral("digest "));
        ++a.verweigert;
        QString fehler;
        if (c.exitCode != 0)
            fehler = QStringLiteral("the plant is damaged or does not open");
        else if (l.exitCode == 0 && d != r.nachher)
            fehler = QStringLiteral("the action reported success but its rows are not stored");
        else if (l.exitCode != 0 && zeile(l, QStringLiteral("done ")) != QLatin1String("0"))
            fehler = QStringLiteral("the action broke off without reporting its failure (exit %1)").arg(l.exitCode);
        else if (l.exitCode != 0 && pfad(n)->meldet && zeile(l, QStringLiteral("messages ")).toInt() == 0)
            fehler = QStringLiteral("the action failed without telling the user");
        else if (l.exitCode != 0 && d != r.vorher) {
            // Whole steps kept: a run without the forced failure goes on to the same end.
            const bool fortsetzbar = pfad(n)->fortsetzbar;
            if (!pfad(n)->schrittweise && !fortsetzbar) {
                fehler = QStringLiteral("the action failed but left rows changed");
            } else if (const Lauf rest = starten(QStringLiteral("--driver"), n, probe); rest.exitCode != 0) {
                fehler = QStringLiteral("the action failed, and a rerun from the steps it kept fails too (exit %1)")
                             .arg(rest.exitCode);
            } else if (const Lauf c2 = starten(QStringLiteral("--check"), n, probe);
                       zeile(c2, fortsetzbar ? QStringLiteral("rows ") : QStringLiteral("digest ")) !=
                       (fortsetzbar ? r.zeilenNachher : r.nachher)) {
                fehler = QStringLiteral("the action failed, and a rerun from the steps it kept ends elsewhere (%1)")
                             .arg(unterschied(r.tabellenNachher, zeile(c2, QStringLiteral("tables "))));
            }
        }
        if (fehler.isEmpty())
            ++a.heil;
        else
            a.meldungen << QStringLiteral("FAILED %1 %2: %3").arg(n, QString::fromLatin1(wie), fehler);
    }
}

// The folder the runs work in. A kill ends the process, not the machine: what the program wrote
// before it stays in the page cache whether or not it reached the disk, so a folder in memory
// proves the same as one on disk, without the waits for the disk that hundreds of commits cost.
QString arbeitsordner()
{
    const QString speicher = QStringLiteral("/dev/shm");
    const QStorageInfo platz(speicher);
    if (QFileInfo(speicher).isDir() && QFileInfo(speicher).isWritable() && platz.isValid() &&
        platz.bytesAvailable() > qint64(1) << 30)
        return speicher;
    return QDir::tempPath();
}

int harness(const QStringList &namen, int punkte, int arbeiter)
{
    QTemporaryDir dir(QDir(arbeitsordner()).filePath(QStringLiteral("killpoints-XXXXXX")));
    // A program folder for each path: a plant may note where the program is.
    const auto programmVon = [&dir](const QString &n) { return dir.filePath(n + QStringLiteral("/program")); };
    const auto basisVon = [&dir](const QString &n) { return dir.filePath(n + QStringLiteral("/basis/probe.0001")); };
    const auto probeVon = [&dir](const QString &n, int teil) {
        return dir.filePath(n + QStringLiteral("/lauf%1/probe.0001").arg(teil));
    };
    // A prepared plant and a full run of each path: the states before and after, the events and
    // the duration the kill points are drawn from. Every later run of a share of a path's points
    // is in one folder: a plant may note where it was backed up.
    std::vector<Referenz> refs(size_t(namen.size()));
    parallel(arbeiter, int(namen.size()), [&](int i) {
        const QString &n = namen[i];
        Welt::programmordner(programmVon(n));
        t_programm = programmVon(n);
        QDir().mkpath(QFileInfo(basisVon(n)).absolutePath());
        if (starten(QStringLiteral("--prepare"), n, basisVon(n)).exitCode != 0)
            refs[size_t(i)].fehler = QStringLiteral("the plant could not be prepared");
        else
            refs[size_t(i)] = messen(n, basisVon(n), probeVon(n, 0));
    });
    int gesamtEreignisse = 0;
    for (int i = 0; i < namen.size(); ++i) {
        const Referenz &r = refs[size_t(i)];
        if (!r.fehler.isEmpty()) {
            std::printf("%s: %s\n", qPrintable(namen[i]), qPrintable(r.fehler));
            return 1;
        }
        gesamtEreignisse += std::max(1, r.ereignisse);
        std::printf("%-18s %d transaction events, %lld ms\n", qPrintable(namen[i]), r.ereignisse, r.ms);
    }
    std::fflush(stdout);

    // The points of each path in proportion to its transactions, at least two, the remainders
    // given to the largest fractions so that the points add up to the number asked for.
    std::vector<int> anteile(size_t(namen.size()));
    {
        int vergeben = 0;
        QList<std::pair<double, int>> reste;
        for (int i = 0; i < namen.size(); ++i) {
            const double genau = double(punkte) * std::max(1, refs[size_t(i)].ereignisse) / gesamtEreignisse;
            anteile[size_t(i)] = std::max(2, int(genau));
            vergeben += anteile[size_t(i)];
            reste.append({genau - int(genau), i});
        }
        std::sort(reste.begin(), reste.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (int i = 0; vergeben < punkte && !reste.isEmpty(); i = (i + 1) % int(reste.size())) {
            ++anteile[size_t(reste[i].second)];
            ++vergeben;
        }
    }
    // Half of the points of a path at its transaction events in turn, half at a moment of its
    // run; a path with many points in shares that run side by side.
    QRandomGenerator zufall(20241219);
    const int anteilGroesse = std::max(4, punkte / (4 * arbeiter));
    QList<Auftrag> auftraege;
    QList<int> referenzVon;
    for (int p = 0; p < namen.size(); ++p) {
        const Referenz &r = refs[size_t(p)];
        QList<Punkt> alle;
        for (int i = 0; i < anteile[size_t(p)]; ++i) {
            Punkt punkt;
            if (i % 2 == 0 && r.ereignisse > 0) {
                punkt.ereignis = 1 + (i / 2) % r.ereignisse;
                punkt.text = QStringLiteral("event %1 of %2").arg(punkt.ereignis).arg(r.ereignisse);
            } else {
                punkt.ms = int(zufall.bounded(std::max<qint64>(1, r.ms)));
                punkt.text = QStringLiteral("%1 ms of %2").arg(punkt.ms).arg(r.ms);
            }
            alle << punkt;
        }
        for (int teil = 0; teil * anteilGroesse < alle.size() || teil == 0; ++teil) {
            Auftrag a;
            a.name = namen[p];
            a.teil = teil;
            a.punkte = alle.mid(teil * anteilGroesse, anteilGroesse);
            auftraege << a;
            referenzVon << p;
        }
    }
    // The longest shares first, so that no long one starts last.
    QList<int> reihenfolge;
    for (int i = 0; i < auftraege.size(); ++i)
        reihenfolge << i;
    const auto kosten = [&](int i) {
        const Referenz &r = refs[size_t(referenzVon[i])];
        return double(auftraege[i].punkte.size() + 2) * double(r.ms + 100) *
               (pfad(auftraege[i].name)->fortsetzbar ? 2 : 1);
    };
    std::stable_sort(reihenfolge.begin(), reihenfolge.end(), [&](int a, int b) { return kosten(a) > kosten(b); });
    QElapsedTimer uhr;
    uhr.start();
    parallel(arbeiter, int(reihenfolge.size()), [&](int k) {
        Auftrag &a = auftraege[reihenfolge[k]];
        t_programm = programmVon(a.name);
        const QString basis = basisVon(a.name);
        const QString probe = probeVon(a.name, a.teil);
        Referenz r = refs[size_t(referenzVon[reihenfolge[k]])];
        if (a.teil > 0) {
            // The states before and after in this share's own folder.
            const Referenz hier = messen(a.name, basis, probe);
            if (!hier.fehler.isEmpty()) {
                a.meldungen << QStringLiteral("FAILED %1 in share %2: %3").arg(a.name).arg(a.teil).arg(hier.fehler);
                return;
            }
            r.vorher = hier.vorher;
            r.nachher = hier.nachher;
            r.tabellenVorher = hier.tabellenVorher;
            r.tabellenNachher = hier.tabellenNachher;
            r.zeilenNachher = hier.zeilenNachher;
        }
        killpunkte(a, r, basis, probe);
        if (a.teil == 0)
            erzwungen(a, r, basis, probe);
        QDir(QFileInfo(probe).absolutePath()).removeRecursively();
    });
    int gezaehlt = 0, ueberlebt = 0, verweigert = 0, heil = 0;
    qint64 zeilenVerloren = 0;
    bool ganz = true;
    for (const Auftrag &a : auftraege) {
        for (const QString &m : a.meldungen)
            std::printf("%s\n", qPrintable(m));
        gezaehlt += a.gezaehlt;
        ueberlebt += a.ueberlebt;
        verweigert += a.verweigert;
        heil += a.heil;
        zeilenVerloren += a.zeilenVerloren;
        ganz = ganz && a.gezaehlt == a.punkte.size();
    }
    std::printf("%d forced write failures, %d left the plant whole\n", verweigert, heil);
    std::printf("%d kill points, %d survived, %lld rows lost (%lld s)\n", gezaehlt, ueberlebt, zeilenVerloren,
                uhr.elapsed() / 1000);
    return ganz && ueberlebt == gezaehlt && heil == verweigert && verweigert == 2 * namen.size() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform: the program's code may make widgets, nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() == 3 && a[0].startsWith(QLatin1String("--")) && a[0] != QLatin1String("--path")) {
        const Pfad *p = pfad(a[1]);
        if (!p)
            scheitern(QStringLiteral("no path ") + a[1]);
        if (a[0] == QLatin1String("--prepare"))
            return vorbereiten(*p, a[2]);
        if (a[0] == QLatin1String("--driver"))
            return fahren(*p, a[2]);
        if (a[0] == QLatin1String("--check"))
            return pruefen(*p, a[2]);
    }
    int punkte = 100;
    // Points run side by side: their waits for the disk overlap.
    int arbeiter = 6;
    QStringList namen;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--all"))
            punkte = 1000;
        else if (a[i] == QLatin1String("--points") && i + 1 < a.size())
            punkte = a[++i].toInt();
        else if (a[i] == QLatin1String("--jobs") && i + 1 < a.size())
            arbeiter = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--path") && i + 1 < a.size())
            namen << a[++i];
        else if (a[i] == QLatin1String("--list")) {
            for (const Pfad &p : pfade())
                std::printf("%-18s %s\n", qPrintable(p.name), qPrintable(p.was));
            return 0;
        } else {
            std::fprintf(stderr, "usage: killpoints [--all | --points N] [--jobs N] [--path NAME]... | --list\n");
            return 2;
        }
    }
    if (namen.isEmpty())
        for (const Pfad &p : pfade())
            namen << p.name;
    for (const QString &n : namen)
        if (!pfad(n))
            scheitern(QStringLiteral("no path ") + n);
    return harness(namen, punkte, arbeiter);
}
