// The record windows' stored head fields, declared once in each window's field table: every
// column of the window's table is in the table or listed with its reason, and a new record made
// right after a full one was shown holds nothing of it, neither shown nor stored.
#include "common/file.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "operations/contractstore.h"
#include "operations/frmanalysen.h"
#include "operations/frmarbeitszeit.h"
#include "operations/maintenancestore.h"
#include "operations/measuredvaluestore.h"
#include "operations/messwerte.h"
#include "operations/vertrag.h"
#include "operations/wartung.h"
#include "platform/currency.h"
#include "platform/globals.h"
#include "reports/reporthost.h"
#include "support/windowfixture.h"
#include "ui/recordfields.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// A record window: how the journal opens it, the table its records stand in (none: the columns
// its head query reads) and the columns of that table outside its field table, each group with
// the reason.
struct Fenster
{
    QString editor;
    int art = 0;
    QString tabelle;
    QList<std::pair<QStringList, const char *>> ausserhalb;
};

QStringList reihe(const char *muster, int anzahl)
{
    QStringList r;
    for (int i = 1; i <= anzahl; ++i)
        r << QString::fromLatin1(muster).arg(i);
    return r;
}

const std::pair<QStringList, const char *> Stempel{
    {"lnummer", "lnranlage", "datumanlage", "uhrzeitanlage", "lnraenderung", "datumaenderung", "uhrzeitaenderung"},
    "the key and the record stamps, which the store writes"};
const std::pair<QStringList, const char *> Zustand{{"status"}, "the row's state, which the store writes"};

const QMap<QString, Fenster> &fenster()
{
    static const QMap<QString, Fenster> alle{
        {QStringLiteral("measured values"),
         {QStringLiteral("Messwerte"),
          MeasuredValueStore::Art,
          QStringLiteral("MesswerteStunde"),
          {Stempel, {reihe("messwert%1", MesswerteAnzahl), "the value rows, one a definition"}}}},
        {QStringLiteral("analyses"),
         {QStringLiteral("frmAnalysen"),
          46,
          QStringLiteral("Analysen"),
          {Stempel,
           Zustand,
           {{"analysenummer", "analysebezeichnung", "artikelkuerzel", "artikelbezeichnung", "lagerstellenummer",
             "lagerstellebezeichnung", "probenehmerkuerzel", "probenehmerbezeichnung", "untersucherkuerzel",
             "untersucherbezeichnung"},
            "the number and name beside a key, copied from the look-up's row on saving"},
           {reihe("aparameter%1", frmAnalysen::Slots) + reihe("aparameternummer%1", frmAnalysen::Slots) +
                reihe("aparameterbezeichnung%1", frmAnalysen::Slots) + reihe("awert%1", frmAnalysen::Slots),
            "the parameter slots"}}}},
        {QStringLiteral("maintenance"),
         {QStringLiteral("Wartung"),
          MaintenanceStore::Art,
          QString(),
          {{{"werbetext"}, "the voucher's remark, a field of the voucher's own head"},
           {{"mengensumme"}, "the consumable rows' total"}}}},
        {QStringLiteral("working time"),
         {QStringLiteral("frmArbeitszeit"),
          47,
          QStringLiteral("Arbeitszeit"),
          {Stempel,
           Zustand,
           {{"mitarbeiterkürzel", "mitarbeiternamenszeile", "arbeitsbereichnummer", "arbeitsbereichbezeichnung"},
            "the names beside a key, copied from the look-up's row on saving"},
           {{"manuell"}, "marked by the store: entered by hand"}}}},
        {QStringLiteral("contracts"),
         {QStringLiteral("Vertrag"),
          ContractStore::Art,
          QStringLiteral("Vertraege"),
          {Stempel,
           Zustand,
           {{"lieferantkuerzel", "lieferantbezeichnung", "artikelkuerzel", "artikelbezeichnung", "einheitnummer",
             "einheitbezeichnung"},
            "the number and name beside a key, copied from the look-up's row on saving"},
           {{"vertragsflaeche", "vertragsmenge"}, "the position rows' totals"},
           {{"kommastellenmenge", "kommastellenpreis"}, "the number formats, which follow the article"}}}},
    };
    return alle;
}

// A plant with rows for every look-up of the five windows beside the built-in ones: a job and a
// vehicle to maintain, an analysis kind, an article that is a contract article, a storage place,
// an employee who supplies too, a working area, a unit; the shipped forms for the contract's print.
class Anlage : public WindowFixture
{
public:
    Anlage()
        : WindowFixture({QStringLiteral("Messwerte"), QStringLiteral("frmAnalysen"), QStringLiteral("Wartung"),
                         QStringLiteral("frmArbeitszeit"), QStringLiteral("Vertrag")},
                        {.jetzt = QDateTime(QDate(2024, 3, 5), QTime(8, 30, 15))})
    {
        Globals &gl = g();
        gl.BenutzerNr = 7;
        // The harvest years offered: a span without this year, so a new contract takes the first.
        gl.LetztesJahr = 2026;
        gl.ErstesJahr = 2025;
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        gl.Auswertungspfad.clear();
        ReportHost::reset();

        exec("insert into Wartungsarbeit (Status, Aktiv, Nummer, Bezeichnung, Arbeitsbereich, Mitarbeiter, Fahrzeug, "
             "Analyse, Intervall) values (0, 1, 9, 'Ölwechsel', ?, ?, ?, ?, 0)",
             {gl.StdLNrArbeitsbereiche, gl.StdLNrKunden, gl.StdLNrFahrzeuge, gl.StdLNrAnalyse});
        job = id("select lnummer from Wartungsarbeit where Nummer = 9");
        exec("insert into Fahrzeuge (aktiv, nummer, bezeichnung, warten) values (1, 5, 'Traktor', 1)");
        traktor = id("select lnummer from Fahrzeuge where nummer = 5");
        exec(
            "insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv, faktor) values (97, 't', 'Tonnen', 1, "
            "10000000)");
        tonne = id("select lnummer from Einheiten where nummer = 97");
        exec("insert into Artikel (aktiv, \"kürzel\", bezeichnung, BezeichnungVertrag, ZuordnungVertrag, Einheit, "
             "kommamenge, kommapreis, gebinde1, gebinde2, gebinde3) values (1, 'SM', 'Silomais', 'Silomais', 1, ?, 2, "
             "2, ?, ?, ?)",
             {tonne, gl.StdLNrGebinde, gl.StdLNrGebinde, gl.StdLNrGebinde});
        mais = id("select lnummer from Artikel where \"kürzel\" = 'SM'");
        exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (93, 'Silo', 1)");
        silo = id("select lnummer from Lagerstellen where nummer = 93");
        exec("insert into Kunden (\"Kürzel\", Namenszeile, aktiv, status, ZuordnungMitarbeiter, ZuordnungLieferant) "
             "values ('HU', 'Huber Anna', 1, 0, 1, 1)");
        huber = id("select lnummer from Kunden where \"Kürzel\" = 'HU'");
        exec("insert into Arbeitsbereiche (status, aktiv, nummer, bezeichnung) values (0, 1, 4, 'Stall')");
        stall = id("select lnummer from Arbeitsbereiche where nummer = 4");
        exec("insert into Analyse (Status, Aktiv, Nummer, Bezeichnung) values (0, 1, 3, 'Gärrest')");
        gaerrest = id("select lnummer from Analyse where Nummer = 3");

        messwerteFensterRegistrieren();
        analysenFensterRegistrieren();
        wartungFensterRegistrieren();
        arbeitszeitFensterRegistrieren();
        vertragFensterRegistrieren();
        zeigen();
    }
    ~Anlage() override { ReportHost::reset(); }

    // A stored record of the window with a value in every field of its table that no new record
    // shows; its key.
    qint64 voll(const QString &name)
    {
        if (name == QStringLiteral("measured values")) {
            exec("insert into MesswerteStunde (Datum, Stunde, Messwert1) values ('20200101', 15, 10000)");
            return id("select max(Lnummer) from MesswerteStunde");
        }
        if (name == QStringLiteral("analyses")) {
            QString spalten, werte;
            for (int i = 1; i <= frmAnalysen::Slots; ++i) {
                spalten += QStringLiteral(", Aparameter%1, AWert%1").arg(i);
                werte += QStringLiteral(", %1, 0").arg(g().StdLNrAnalyseparameter);
            }
            exec(
                QStringLiteral("insert into Analysen (Status, Aktiv, Nummer, Analyse, Artikel, Lagerstelle, "
                               "Probenehmer, Untersucher, DatumProbennahme, UhrzeitProbennahme, DatumUntersuchung, "
                               "UhrzeitUntersuchung, StundenUntersuchung, MinutenUntersuchung, Anmerkung%1) values "
                               "(0, 0, 777, ?, ?, ?, ?, ?, '20200101', '101010', '20200102', '111111', 5, 7, 'voll'%2)")
                    .arg(spalten, werte),
                {gaerrest, mais, silo, huber, huber});
            return id("select max(Lnummer) from Analysen");
        }
        if (name == QStringLiteral("maintenance")) {
            MaintenanceStore::Kopf k;
            k.nummer = 777;
            k.datum = QStringLiteral("20200101");
            k.wartungsarbeit = job;
            k.fahrzeug = traktor;
            k.bh = Currency::fromInt(812);
            k.anmerkung = QStringLiteral("voll");
            PositionArray keine;
            const VoucherStore::SaveResult e =
                MaintenanceStore::save(PlantDb::plantDatabase(), {4, 0, 0, k, nullptr}, keine);
            if (e.outcome != VoucherStore::SaveResult::Outcome::Saved)
                qFatal("no maintenance record: %s", qPrintable(e.fehler.text));
            return e.lnummer;
        }
        if (name == QStringLiteral("working time")) {
            exec("insert into Arbeitszeit (Status, Mitarbeiter, \"MitarbeiterKürzel\", MitarbeiterNamenszeile, "
                 "Arbeitsbereich, ArbeitsbereichNummer, ArbeitsbereichBezeichnung, Datum, UhrzeitVon, UhrzeitBis, "
                 "Arbeitszeit, manuell, Anmerkung) values (0, ?, 'HU', 'Huber Anna', ?, 4, 'Stall', '20200101', "
                 "'080000', '093000', '1,50', 1, 'voll')",
                 {huber, stall});
            return id("select max(Lnummer) from Arbeitszeit");
        }
        // Of a harvest year outside the span the plant offers: the list takes it in for the
        // contract, and a new contract must not find it there as the list's first year.
        exec("insert into Vertraege (Status, Aktiv, Nummer, Datum, Erntejahr, Lieferant, Artikel, Einheit, Preis, "
             "VerrechnungTM, VerrechnungTMBasis, TMBasis, ZuschlagTMBasis, AbschlagTMBasis, KommastellenMenge, "
             "KommastellenPreis, Anmerkung, Vertragsbedingungen, FormularName, Kopien) values (0, 0, 777, "
             "'20200101', '2023', ?, ?, ?, 400000, 1, 1, 300000, 15000, 20000, 2, 2, 'voll', 'streng', "
             "'Vorgänge_Vertraege_Liste', 7)",
             {huber, mais, tonne});
        return id("select max(Lnummer) from Vertraege");
    }

    RecordEditor *oeffnen(const Fenster &f, int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<RecordEditor>(f.editor, f.art, aktion, schluessel, f.editor);
    }

    // The newest record of the window, the columns of its field table by name.
    QSqlRecord neuester(const Fenster &f) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        const QString sql =
            f.tabelle.isEmpty()
                ? QStringLiteral("select * from \"Vorgänge\" where Art = %1 order by Lnummer desc").arg(f.art)
                : QStringLiteral("select * from \"%1\" order by Lnummer desc").arg(f.tabelle);
        if (!q.exec(sql) || !q.next())
            return {};
        return q.record();
    }

    qint64 job = 0, traktor = 0, tonne = 0, mais = 0, silo = 0, huber = 0, stall = 0, gaerrest = 0;
};

QList<RecordField> felder(RecordEditor *w)
{
    if (auto *m = qobject_cast<Messwerte *>(w))
        return m->storedFields();
    if (auto *a = qobject_cast<frmAnalysen *>(w))
        return a->storedFields();
    if (auto *m = qobject_cast<Wartung *>(w))
        return m->storedFields();
    if (auto *z = qobject_cast<frmArbeitszeit *>(w))
        return z->storedFields();
    if (auto *v = qobject_cast<Vertrag *>(w))
        return v->storedFields();
    return {};
}

// A value as it is compared: an amount by its raw figure, Null apart from an empty text.
QString text(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType() == QMetaType::fromType<Currency>())
        return QString::number(v.value<Currency>().raw());
    return v.toString();
}

// What the window's fields write now, by column.
QMap<QString, QString> geschrieben(RecordEditor *w)
{
    QMap<QString, QString> r;
    for (const RecordField &f : felder(w))
        r.insert(QString::fromUtf8(f.column), text(RecordFields::written(f)));
    return r;
}

} // namespace

class TestFeldtabellen : public QObject
{
    Q_OBJECT
private slots:
    void feldtabelle_data();
    void feldtabelle();
    void neuNachVollem_data() { feldtabelle_data(); }
    void neuNachVollem();
};

void TestFeldtabellen::feldtabelle_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &n : fenster().keys())
        QTest::newRow(qPrintable(n)) << n;
}

// Every field names a column of the window's table once, with its control; every column of the
// table is a field's or listed with its reason, and no listed column is a field's as well.
void TestFeldtabellen::feldtabelle()
{
    QFETCH(QString, name);
    const Fenster &f = fenster()[name];
    Anlage a;
    RecordEditor *w = a.oeffnen(f, JournalLink::Neu);
    QStringList spalten;
    if (f.tabelle.isEmpty()) {
        const QRegularExpression kopf(QStringLiteral("select (.*) from"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = kopf.match(MaintenanceStore::HeadSql);
        QVERIFY(m.hasMatch());
        for (const QString &s : m.captured(1).split(u','))
            spalten << s.trimmed().toLower();
    } else {
        QSqlQuery q(PlantDb::plantDatabase());
        QVERIFY(q.exec(QStringLiteral("select name from pragma_table_info('%1')").arg(f.tabelle)));
        while (q.next())
            spalten << q.value(0).toString().toLower();
    }
    QVERIFY(!spalten.isEmpty());
    QStringList gelistet;
    for (const auto &[liste, grund] : f.ausserhalb) {
        QVERIFY(grund && *grund);
        for (const QString &c : liste) {
            QVERIFY2(spalten.contains(c), qPrintable(c));
            gelistet << c;
        }
    }
    QStringList feld;
    const QList<RecordField> tabelle = felder(w);
    QVERIFY(!tabelle.isEmpty());
    for (const RecordField &r : tabelle) {
        const QString c = QString::fromUtf8(r.column).toLower();
        QVERIFY2(spalten.contains(c), qPrintable(c));
        QVERIFY2(!feld.contains(c), qPrintable(c));
        QVERIFY2(!gelistet.contains(c), qPrintable(c));
        QVERIFY2(RecordFields::control(r) && RecordFields::control(r)->window() == w->window(), qPrintable(c));
        feld << c;
    }
    for (const QString &c : std::as_const(spalten))
        QVERIFY2(feld.contains(c) || gelistet.contains(c), qPrintable(c));
}

// The window shows a full record, then a new one: every field shows what a new record in the
// untouched window showed (the full record stored already, so that the next number is the same),
// and the saved record holds none of the full record's values.
void TestFeldtabellen::neuNachVollem()
{
    QFETCH(QString, name);
    const Fenster &f = fenster()[name];
    Anlage a;
    const qint64 schluessel = a.voll(name);
    RecordEditor *w = a.oeffnen(f, JournalLink::Neu);
    const QMap<QString, QString> frisch = geschrieben(w);
    RecordEditor *gezeigt = a.oeffnen(f, JournalLink::Aendern, schluessel);
    const QMap<QString, QString> voll = geschrieben(gezeigt);
    for (auto it = frisch.cbegin(); it != frisch.cend(); ++it)
        QVERIFY2(voll.value(it.key()) != it.value(), qPrintable(it.key() + QStringLiteral(" = ") + it.value()));
    const QSqlRecord gespeichert = a.neuester(f);

    RecordEditor *neu = a.oeffnen(f, JournalLink::Neu);
    QCOMPARE(neu, gezeigt);
    const QMap<QString, QString> danach = geschrieben(neu);
    for (auto it = frisch.cbegin(); it != frisch.cend(); ++it)
        QCOMPARE(it.key() + QStringLiteral(" = ") + danach.value(it.key()),
                 it.key() + QStringLiteral(" = ") + it.value());

    auto *ok = neu->findChild<QPushButton *>(QStringLiteral("cmdok"));
    QVERIFY(ok);
    ok->click();
    QCoreApplication::processEvents();
    QCOMPARE(a.dialogs().texts(), QStringList());
    const QSqlRecord gesichert = a.neuester(f);
    QVERIFY(gesichert.value(QStringLiteral("Lnummer")) != gespeichert.value(QStringLiteral("Lnummer")));
    for (auto it = frisch.cbegin(); it != frisch.cend(); ++it)
        QVERIFY2(text(gesichert.value(it.key())) != text(gespeichert.value(it.key())),
                 qPrintable(it.key() + QStringLiteral(" = ") + text(gesichert.value(it.key()))));
}

QTEST_MAIN(TestFeldtabellen)
#include "tst_feldtabellen.moc"
