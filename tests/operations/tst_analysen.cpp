// The analysis window on a real plant, opened in a real work area and activated as the journal
// hands a record over: the defaults of a new record, the save of each action with its stamps and
// copies, loading with inactive references, the kind filling the parameter slots and the
// refusals of the look-ups.
#include "../documents/journalfixture.h"
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "masterdata/eingabe.h"
#include "operations/analysisstore.h"
#include "operations/frmanalysen.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/gehoertenotizen.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Editor = QStringLiteral("frmAnalysen");

// A plant with parameters 12 "Schwefel" (target 1.50) and 123 "Stickstoff" (target 2.25), an
// inactive parameter 7 "Alt", a kind 1 "Duenger" using Schwefel and Stickstoff in its first two
// positions, and the employee "PN Probe".
class Anlage : public WindowFixture
{
public:
    Anlage() : WindowFixture({Editor})
    {
        g().BenutzerNr = 7;
        const QString sql = QStringLiteral("insert into Analyseparameter (Status, Aktiv, Nummer, Bezeichnung, Einheit, "
                                           "Farbe, SollWert, Von, Bis) values (0, ?, ?, ?, ?, 0, ?, 0, 0)");
        const QVariant einheit = wert("select lnummer from Einheiten where aktiv = -1");
        exec(sql, {1, 12, QStringLiteral("Schwefel"), einheit, 15000});
        exec(sql, {1, 123, QStringLiteral("Stickstoff"), einheit, 22500});
        exec(sql, {0, 7, QStringLiteral("Alt"), einheit, 0});
        schwefel = parameter(12);
        stickstoff = parameter(123);
        alt = parameter(7);
        eingebaut = g().StdLNrAnalyseparameter;
        gaerrest = art(1, QStringLiteral("Duenger"), {schwefel, stickstoff});
        exec("insert into Kunden (\"Kürzel\", Namenszeile, aktiv, status, ZuordnungMitarbeiter) "
             "values ('PN', 'Probe', 1, 0, 1)");
        probenehmer = wert("select lnummer from Kunden where \"Kürzel\" = 'PN'").toLongLong();

        analysenFensterRegistrieren();
        zeigen();
    }
    qint64 parameter(int nummer) const
    {
        return wert("select lnummer from Analyseparameter where Nummer = ?", {nummer}).toLongLong();
    }
    // A kind whose first positions hold these parameters, the built-in one after them.
    qint64 art(int nummer, const QString &name, const QList<qint64> &parameter, int aktiv = 1) const
    {
        QString felder, werte;
        for (int i = 0; i < 10; ++i) {
            felder += QStringLiteral(", AParameter%1, Farbe%1").arg(i + 1);
            werte += QStringLiteral(", %1, 0").arg(i < parameter.size() ? parameter[i] : eingebaut);
        }
        exec(QStringLiteral("insert into Analyse (Status, Aktiv, Nummer, Bezeichnung%1) values (0, ?, ?, ?%2)")
                 .arg(felder, werte),
             {aktiv, nummer, name});
        return wert("select lnummer from Analyse where Nummer = ?", {nummer}).toLongLong();
    }
    int anzahl() const { return wert("select count(*) from Analysen").toInt(); }

    frmAnalysen *oeffnen(int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<frmAnalysen>(Editor, 46, aktion, schluessel, QStringLiteral("Analysen"));
    }
    // A new record saved through the window with number `nummer`, slot 1 Schwefel at 3.75; its key.
    qint64 gespeichert(int nummer)
    {
        frmAnalysen *w = oeffnen(JournalLink::Neu);
        w->txtnummer->setValue(Currency::fromInt(nummer));
        w->TextAnzeigeAParameter(schwefel, 0);
        w->txtWert[0]->setValue(Currency::parse(u"3,75"));
        w->txtdatum->setValue(QStringLiteral("20240105"));
        w->txtzeit->setValue(QStringLiteral("070509"));
        w->txtanmerkung->setPlainText(QStringLiteral("trüb"));
        w->cmdok->click();
        QCoreApplication::processEvents();
        return wert("select lnummer from Analysen where Nummer = ?", {nummer}).toLongLong();
    }

    qint64 schwefel = 0, stickstoff = 0, alt = 0, eingebaut = 0, gaerrest = 0, probenehmer = 0;
};

} // namespace

class tst_analysen : public QObject
{
    Q_OBJECT

private slots:
    void neu_data();
    void neu();
    void speichern_data();
    void speichern();
    void nummerVergeben();
    void pruefen_data();
    void pruefen();
    void ladenEigeneVerweise();
    void artFuellt_data();
    void artFuellt();
    void nachschlagenAbgelehnt_data();
    void nachschlagenAbgelehnt();
    void adressenFilter_data();
    void adressenFilter();
    void datumZeit_data();
    void datumZeit();
    void verlassenEntschaerft();
    void nachschlagenPerEnterMarkiert();
    void bereich_data();
    void bereich();
    void wertTasten_data();
    void wertTasten();
    void enterLetzterWert_data();
    void enterLetzterWert();
    void browse();
    void langeListen();
};

void tst_analysen::neu_data()
{
    QTest::addColumn<QList<int>>("nummern");
    QTest::addColumn<int>("vorschlag");
    QTest::newRow("empty table") << QList<int>{} << 1;
    QTest::newRow("1, 2 and 10 by value, not by text") << QList<int>{1, 2, 10} << 11;
}

// A new record: the next number, every look-up on its built-in row, every slot the built-in
// parameter at 0, no date or time, a duration of 0:00.
void tst_analysen::neu()
{
    QFETCH(QList<int>, nummern);
    QFETCH(int, vorschlag);
    Anlage a;
    for (int n : nummern)
        a.gespeichert(n);
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    QCOMPARE(w->txtnummer->value(), std::optional(Currency::fromInt(vorschlag)));
    QVERIFY(w->chkaktiv->isChecked());
    QCOMPARE(w->cboAnalyse->tag(), QString::number(g().StdLNrAnalyse));
    QCOMPARE(w->cboAnalyse->text(), QStringLiteral("  0 nicht zugeordnet"));
    QCOMPARE(w->cboArtikel->tag(), QString::number(g().StdLNrArtikel));
    QCOMPARE(w->cboProbenehmer->tag(), QString::number(g().StdLNrKunden));
    QCOMPARE(w->cboUntersucher->tag(), QString::number(g().StdLNrKunden));
    for (int i = 0; i < frmAnalysen::Slots; ++i) {
        QCOMPARE(w->cboAParameter[i]->tag(), QString::number(a.eingebaut));
        QCOMPARE(w->txtWert[i]->value(), std::optional(Currency()));
    }
    QVERIFY(w->txtdatum->value().isEmpty());
    QVERIFY(w->txtUntersuchungZeit->value().isEmpty());
    QCOMPARE(w->txthUntersuchung->value(), std::optional(Currency()));
    QVERIFY(w->txtanmerkung->toPlainText().isEmpty());
}

void tst_analysen::speichern_data()
{
    QTest::addColumn<int>("aktion");
    QTest::addColumn<int>("zuwachs");
    QTest::addColumn<bool>("anlage");    // creation stamp on the saved row
    QTest::addColumn<bool>("aenderung"); // change stamp on the saved row
    QTest::newRow("new") << 4 << 1 << true << true;
    QTest::newRow("copy") << 5 << 1 << true << true;
    QTest::newRow("cancel: a plain copy") << 6 << 1 << false << false;
    QTest::newRow("change: its change stamp") << 3 << 0 << false << true;
}

// Every action writes the number, the copies of the referenced rows and the digits of dates and
// times; only new and copy stamp the creation, cancel stamps nothing.
void tst_analysen::speichern()
{
    QFETCH(int, aktion);
    QFETCH(int, zuwachs);
    QFETCH(bool, anlage);
    QFETCH(bool, aenderung);
    Anlage a;
    qint64 alt = 0;
    if (aktion != 4) {
        alt = a.gespeichert(5);
        a.exec("update Analysen set LNrAnlage = null, DatumAnlage = null, LNrAenderung = null, "
               "DatumAenderung = null");
    }
    const int vorher = a.anzahl();
    frmAnalysen *w = a.oeffnen(aktion, alt);
    w->txtUntersuchungDatum->setValue(QStringLiteral("20240229"));
    w->txthUntersuchung->setValue(Currency::fromInt(2));
    w->txtminUntersuchung->setValue(Currency::fromInt(45));
    w->TextAnzeigeAParameter(a.stickstoff, 9);
    w->txtWert[9]->setValue(Currency::parse(u"-0,5"));
    if (aktion == 3)
        w->txtanmerkung->clear(); // emptying clears the stored remark
    GehoerteNotizen notizen;
    w->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    QCOMPARE(a.anzahl(), vorher + zuwachs);
    const int nummer = aktion == 4 ? 1 : aktion == 3 ? 5 : 6;
    QCOMPARE(notizen.liste,
             QList<RecordChange>{GehoerteNotizen::gespeichert(
                 AnalysisStore::Art, a.wert(QStringLiteral("select lnummer from Analysen where Nummer = ?"), {nummer})
                                         .toLongLong())});
    QSqlQuery q(PlantDb::plantDatabase());
    QVERIFY(!Db::query(q,
                       QStringLiteral("select AparameterNummer1, AparameterBezeichnung1, AWert1, Aparameter10, "
                                      "AparameterNummer10, AWert10, DatumProbennahme, UhrzeitProbennahme, "
                                      "DatumUntersuchung, UhrzeitUntersuchung, StundenUntersuchung, "
                                      "MinutenUntersuchung, AnalyseBezeichnung, Anmerkung, LNrAnlage, "
                                      "LNrAenderung from Analysen where Nummer = ?"),
                       {nummer}));
    QVERIFY(q.next());
    const bool geladen = aktion != 4;
    QCOMPARE(q.value(0).toInt(), geladen ? 12 : 0);
    QCOMPARE(q.value(1).toString(), geladen ? QStringLiteral("Schwefel") : QStringLiteral("nicht zugeordnet"));
    QCOMPARE(q.value(2).toLongLong(), geladen ? 37500 : 0);
    QCOMPARE(q.value(3).toLongLong(), a.stickstoff);
    QCOMPARE(q.value(4).toInt(), 123);
    QCOMPARE(q.value(5).toLongLong(), -5000);
    // The check before the save fills an empty date with 1 January and an empty time with now.
    QCOMPARE(q.value(6).toString(), geladen ? QStringLiteral("20240105") : QStringLiteral("20240101"));
    QCOMPARE(q.value(7).toString(), geladen ? QStringLiteral("070509") : QStringLiteral("083000"));
    QCOMPARE(q.value(8).toString(), QStringLiteral("20240229"));
    QCOMPARE(q.value(9).toString(), QStringLiteral("083000"));
    QCOMPARE(q.value(10).toInt(), 2);
    QCOMPARE(q.value(11).toInt(), 45);
    QCOMPARE(q.value(12).toString(), QStringLiteral("nicht zugeordnet"));
    QCOMPARE(q.value(13).toString(), geladen && aktion != 3 ? QStringLiteral("trüb") : QString());
    if (aktion == 3)
        QVERIFY(q.value(13).isNull());
    QCOMPARE(!q.value(14).isNull(), anlage);
    QCOMPARE(!q.value(15).isNull(), aenderung);
}

// A new record's number that another record holds is refused before anything is written, and
// nothing is announced.
void tst_analysen::nummerVergeben()
{
    Anlage a;
    a.gespeichert(3);
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    w->txtnummer->setValue(Currency::fromInt(3));
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
    GehoerteNotizen notizen;
    w->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    QCOMPARE(notizen.liste, QList<RecordChange>{});
    QCOMPARE(a.anzahl(), 1);
}

void tst_analysen::pruefen_data()
{
    using O = AnalysisStore::SaveResult::Outcome;
    QTest::addColumn<int>("aktion");
    QTest::addColumn<qint64>("nummer");
    QTest::addColumn<bool>("lesbar");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("new, free number") << int(JournalLink::Neu) << qint64(4) << true << int(O::Saved);
    QTest::newRow("new, number taken") << int(JournalLink::Neu) << qint64(3) << true << int(O::NumberTaken);
    QTest::newRow("copy, number taken") << int(JournalLink::Kopieren) << qint64(3) << true << int(O::NumberTaken);
    QTest::newRow("cancel, number taken") << int(JournalLink::Stornieren) << qint64(3) << true
                                          << int(O::NumberTaken);
    // Only the unique index guards a change's number.
    QTest::newRow("change, another row's number") << int(JournalLink::Aendern) << qint64(3) << true << int(O::Saved);
    QTest::newRow("plant unreadable") << int(JournalLink::Neu) << qint64(4) << false << int(O::Failed);
}

// The save's own check, apart from the window: a new record needs a free number; nothing is
// written.
void tst_analysen::pruefen()
{
    QFETCH(int, aktion);
    QFETCH(qint64, nummer);
    QFETCH(bool, lesbar);
    QFETCH(int, erwartet);
    Anlage a;
    a.gespeichert(3);
    const qint64 eigener = a.gespeichert(5);
    if (!lesbar)
        a.exec("alter table Analysen rename to Weg");
    AnalysisStore::SaveRequest r;
    r.aktion = aktion;
    r.lnummer = aktion == JournalLink::Aendern ? eigener : 0;
    r.record.nummer = nummer;
    const AnalysisStore::SaveResult e = AnalysisStore::checkSave(PlantDb::plantDatabase(), r);
    QCOMPARE(int(e.outcome), erwartet);
    QCOMPARE(bool(e.fehler), !lesbar);
    if (lesbar)
        QCOMPARE(a.anzahl(), 2);
}

// A record whose kind and parameter became inactive still shows them: each list offers the
// record's own reference; a copy gets the next number, a change keeps its own.
void tst_analysen::ladenEigeneVerweise()
{
    Anlage a;
    const qint64 k = a.gespeichert(4);
    const qint64 inaktiv = a.art(9, QStringLiteral("Stillgelegt"), {}, 0);
    a.exec("update Analysen set Analyse = ?, Aparameter2 = ?, AWert2 = 12345, Anmerkung = null where lnummer = ?",
           {inaktiv, a.alt, k});
    for (int aktion : {JournalLink::Aendern, JournalLink::Kopieren}) {
        frmAnalysen *w = a.oeffnen(aktion, k);
        QCOMPARE(w->cboAnalyse->text(), QStringLiteral("  9 Stillgelegt"));
        QCOMPARE(w->cboAParameter[0]->text(), QStringLiteral(" 12 Schwefel"));
        QCOMPARE(w->cboAParameter[1]->text(), QStringLiteral("  7 Alt"));
        QCOMPARE(w->txtWert[1]->value(), Currency::parse(u"1,2345"));
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20240105"));
        QCOMPARE(w->txtzeit->value(), QStringLiteral("070509"));
        QVERIFY(w->txtanmerkung->toPlainText().isEmpty());
        QCOMPARE(w->txtnummer->value(), std::optional(Currency::fromInt(aktion == JournalLink::Aendern ? 4 : 5)));
    }
}

void tst_analysen::artFuellt_data()
{
    QTest::addColumn<QString>("art");       // typed into the kind field, empty: left as it is
    QTest::addColumn<qint64>("slot0");      // 0: the built-in parameter stays in slot 1
    QTest::addColumn<QString>("erwartet1"); // slot 1 afterwards
    QTest::addColumn<QString>("erwartet2"); // slot 2 afterwards
    QTest::addColumn<QString>("wert1");     // value of slot 1 afterwards
    QTest::newRow("entered and left unchanged") << "" << qint64(0) << "  0 nicht zugeordnet"
                                                << "  0 nicht zugeordnet"
                                                << "9";
    QTest::newRow("changed: parameters and targets") << "Duenger" << qint64(0) << " 12 Schwefel"
                                                     << "123 Stickstoff"
                                                     << "1,5";
    QTest::newRow("changed by number") << "1" << qint64(0) << " 12 Schwefel"
                                       << "123 Stickstoff"
                                       << "1,5";
    QTest::newRow("slot 1 holds a parameter: nothing filled") << "Duenger" << qint64(-1) << "123 Stickstoff"
                                                              << "  0 nicht zugeordnet"
                                                              << "9";
    QTest::newRow("built-in kind") << "nicht zugeordnet" << qint64(0) << "  0 nicht zugeordnet"
                                   << "  0 nicht zugeordnet"
                                   << "9";
}

// Leaving the kind field fills the slots only with a kind chosen anew while slot 1 holds the
// built-in parameter; a value typed before is otherwise never replaced.
void tst_analysen::artFuellt()
{
    QFETCH(QString, art);
    QFETCH(qint64, slot0);
    QFETCH(QString, erwartet1);
    QFETCH(QString, erwartet2);
    QFETCH(QString, wert1);
    Anlage a;
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    if (slot0 != 0)
        w->TextAnzeigeAParameter(a.stickstoff, 0);
    w->txtWert[0]->setValue(Currency::fromInt(9));
    if (art.isEmpty()) {
        w->cboAnalyse->setFocus();
        QCoreApplication::processEvents();
        w->txtnummer->setFocus();
        QCoreApplication::processEvents();
    } else {
        WindowFixture::tippen(w->cboAnalyse, art, w->txtnummer);
    }
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(w->cboAParameter[0]->text(), erwartet1);
    QCOMPARE(w->cboAParameter[1]->text(), erwartet2);
    QCOMPARE(w->txtWert[0]->value(), Currency::parse(wert1));
    // OK without another change of the kind keeps the values as they stand.
    w->txtWert[0]->setValue(Currency::fromInt(8));
    w->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(a.wert("select AWert1 from Analysen").toLongLong(), 80000);
}

void tst_analysen::nachschlagenAbgelehnt_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meldung"); // empty: accepted
    QTest::addColumn<QString>("anzeige"); // shown afterwards when accepted
    QTest::newRow("kind unknown") << "cboAnalyse"
                                  << "Kompost"
                                  << "Analyseart ist nicht"
                                  << "";
    QTest::newRow("parameter unknown") << "cboAParameter_3"
                                       << "Phosphor"
                                       << "Analyseparameter ist nicht"
                                       << "";
    QTest::newRow("parameter name in other case") << "cboAParameter_3"
                                                  << "schwefel"
                                                  << "Analyseparameter ist nicht"
                                                  << "";
    QTest::newRow("parameter by number") << "cboAParameter_3"
                                         << "123"
                                         << ""
                                         << "123 Stickstoff";
    QTest::newRow("inactive parameter not offered") << "cboAParameter_3"
                                                    << "Alt"
                                                    << "Analyseparameter ist nicht"
                                                    << "";
    QTest::newRow("sampler unknown") << "cboProbenehmer"
                                     << "XY Niemand"
                                     << "Probennehmer ist nicht"
                                     << "";
    QTest::newRow("sampler by name line") << "cboProbenehmer"
                                          << "Probe"
                                          << ""
                                          << "PN Probe";
    QTest::newRow("examiner unknown") << "cboUntersucher"
                                      << "XY"
                                      << "Untersuchende ist nicht"
                                      << "";
    QTest::newRow("article unknown") << "cboArtikel"
                                     << "ZZZ Nichts"
                                     << "Artikel ist nicht"
                                     << "";
}

// A look-up text that names no row of its list is refused with the field's message, the focus
// goes back to it, and OK then saves nothing.
void tst_analysen::nachschlagenAbgelehnt()
{
    QFETCH(QString, feld);
    QFETCH(QString, text);
    QFETCH(QString, meldung);
    QFETCH(QString, anzeige);
    Anlage a;
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    auto *c = w->findChild<LookupCombo *>(feld);
    QVERIFY(c);
    ScriptedDialogs &d = a.env.dialogs();
    if (!meldung.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, meldung);
    WindowFixture::tippen(c, text, w->txtnummer);
    QTRY_COMPARE(d.pending(), 0);
    if (meldung.isEmpty()) {
        QCOMPARE(c->text(), anzeige);
        return;
    }
    QTRY_VERIFY(c->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == c);
    QCOMPARE(c->text(), text);
    // A numbered catalogue's full list holds the built-in row numbered 0, which a text without a
    // leading number names; only the short-name look-ups refuse such a text again on OK.
    if (!feld.startsWith(QLatin1String("cboProbenehmer")) && !feld.startsWith(QLatin1String("cboUntersucher")) &&
        feld != QLatin1String("cboArtikel"))
        return;
    d.expectMessage(Dialogs::Answer::Ok, meldung);
    w->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    QCOMPARE(a.anzahl(), 0);
}

void tst_analysen::adressenFilter_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<int>("filterKunde");
    QTest::addColumn<int>("filterArtikel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spalte");   // searched while typing
    QTest::addColumn<int>("zeilen");       // rows of the list after typing; -1: the list as entered
    QTest::addColumn<QString>("ergebnis"); // the text after leaving, or the start of the message
    QTest::newRow("digit, settings off: short name, list kept") << "cboProbenehmer" << 0 << 0 << "1A"
                                                                << "Kürzel" << -1 << "1A Eins";
    QTest::newRow("letter, settings off: name narrows") << "cboProbenehmer" << 0 << 0 << "Eins"
                                                        << "Namenszeile" << 1 << "1A Eins";
    QTest::newRow("customer setting: short name, never narrowed") << "cboUntersucher" << 1 << 0 << "PN"
                                                                  << "Kürzel" << -1 << "PN Probe";
    QTest::newRow("article setting: a digit narrows by short name") << "cboUntersucher" << 0 << 1 << "1A"
                                                                    << "Kürzel" << 1 << "1A Eins";
    QTest::newRow("both settings: a letter narrows by short name") << "cboProbenehmer" << 1 << 1 << "PN"
                                                                   << "Kürzel" << 1 << "PN Probe";
    QTest::newRow("a firm is no sampler") << "cboProbenehmer" << 0 << 0 << "Labor"
                                          << "Namenszeile" << 0 << "Der eingegebene Probennehmer";
    QTest::newRow("a firm examines") << "cboUntersucher" << 0 << 0 << "Labor"
                                     << "Namenszeile" << 1 << "LAB Labor";
    QTest::newRow("an inactive employee is not found by typing")
        << "cboUntersucher" << 0 << 0 << "Ruhe"
        << "Namenszeile" << 0 << "Der eingegebene Untersuchende";
}

// Sampler and examiner: a single typed character chooses the column searched (a digit or the
// customer setting: the short name), the article setting lets a short name narrow the list, and
// leaving resolves the text within the list as it then stands.
void tst_analysen::adressenFilter()
{
    QFETCH(QString, feld);
    QFETCH(int, filterKunde);
    QFETCH(int, filterArtikel);
    QFETCH(QString, text);
    QFETCH(QString, spalte);
    QFETCH(int, zeilen);
    QFETCH(QString, ergebnis);
    Anlage a;
    const QString adresse = QStringLiteral("insert into Kunden (\"Kürzel\", Namenszeile, aktiv, status, "
                                           "ZuordnungMitarbeiter, ZuordnungFirma) values (?, ?, ?, 0, ?, ?)");
    a.exec(adresse, {QStringLiteral("1A"), QStringLiteral("Eins"), 1, 1, 0});
    a.exec(adresse, {QStringLiteral("LAB"), QStringLiteral("Labor"), 1, 0, 1});
    a.exec(adresse, {QStringLiteral("RU"), QStringLiteral("Ruhe"), 0, 1, 0});
    g().FilterKunde = filterKunde;
    g().FilterArtikel = filterArtikel;
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    auto *c = w->findChild<LookupCombo *>(feld);
    DataControl *d = c == w->cboProbenehmer ? w->datProbenehmer : w->datUntersucher;
    c->setFocus();
    QCoreApplication::processEvents();
    const int betreten = d->recordCount();
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), text);
    QCOMPARE(c->listField(), spalte);
    QCOMPARE(d->recordCount(), zeilen < 0 ? betreten : zeilen);
    const bool abgelehnt = ergebnis.startsWith(QLatin1String("Der "));
    if (abgelehnt)
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, ergebnis);
    w->txtnummer->setFocus();
    QCoreApplication::processEvents();
    QTRY_COMPARE(a.env.dialogs().pending(), 0);
    if (abgelehnt)
        QTRY_VERIFY(QApplication::focusWidget() == c || c->isAncestorOf(QApplication::focusWidget()));
    else
        QCOMPARE(c->text(), ergebnis);
}

void tst_analysen::datumZeit_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("getippt"); // null: entered and left; empty: emptied
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("date entered: today") << "txtdatum" << QString() << "20240305"
                                         << "";
    QTest::newRow("date emptied: 1 January") << "txtdatum"
                                             << ""
                                             << "20240101"
                                             << "";
    QTest::newRow("date typed") << "txtUntersuchungDatum"
                                << "31122024"
                                << "20241231"
                                << "";
    QTest::newRow("impossible date: kept, message") << "txtUntersuchungDatum"
                                                    << "31022024"
                                                    << "20240305"
                                                    << "Das eingegebene Datum ist ungültig";
    QTest::newRow("time entered: now") << "txtUntersuchungZeit" << QString() << "083000"
                                       << "";
    QTest::newRow("time emptied: now") << "txtzeit"
                                       << ""
                                       << "083000"
                                       << "";
    QTest::newRow("time typed") << "txtzeit"
                                << "080500"
                                << "080500"
                                << "";
    // Typed over the time proposed on entering (08:30:43), without selecting it first.
    QTest::newRow("time typed, four digits") << "txtUntersuchungZeit"
                                             << "+0900"
                                             << "090000"
                                             << "";
}

// The date and time fields through the keyboard: entering an empty field fills today or now,
// leaving an emptied date fills 1 January of this year, an emptied time now; an impossible date
// is refused with the field's message and the focus back, and the checks end armed.
void tst_analysen::datumZeit()
{
    QFETCH(QString, feld);
    QFETCH(QString, getippt);
    QFETCH(QString, wert);
    QFETCH(QString, meldung);
    Anlage a;
    // "+" types over the proposal as it stands.
    const bool ueberVorschlag = getippt.startsWith(u'+');
    if (ueberVorschlag) {
        getippt.remove(0, 1);
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(8, 30, 43)));
    }
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    auto *f = w->findChild<EntryField *>(feld);
    QVERIFY(f);
    f->setFocus();
    QCoreApplication::processEvents();
    if (ueberVorschlag)
        QCOMPARE(f->text(), QStringLiteral("08:30:43"));
    if (!getippt.isNull()) {
        if (!ueberVorschlag)
            f->selectAll();
        if (getippt.isEmpty())
            QTest::keyClick(f, Qt::Key_Backspace);
        else
            QTest::keyClicks(f, getippt);
    }
    if (!meldung.isEmpty())
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    w->chkaktiv->setFocus();
    QCoreApplication::processEvents();
    QTRY_COMPARE(a.env.dialogs().pending(), 0);
    const auto *datum = qobject_cast<DateField *>(f);
    QCOMPARE(datum ? datum->value() : qobject_cast<TimeField *>(f)->value(), wert);
    if (!meldung.isEmpty()) {
        QTRY_COMPARE(QApplication::focusWidget(), f);
        QCOMPARE(g().KontrolleGlobal, 1);
    }
}

// Leaving a field while the checks are disarmed (right after another field's refusal) fills
// nothing and only arms them.
// A look-up reached by Enter from the field before it shows its text selected, so that the name
// typed replaces "0 nicht zugeordnet" and the row it starts is taken.
void tst_analysen::nachschlagenPerEnterMarkiert()
{
    Anlage a;
    g().EnterAlsTab = 1;
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    WindowFixture::betreten(w->cbolagerstelle, WindowFixture::Eingabe::Klick);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    WindowFixture::warten();
    QCOMPARE(QApplication::focusWidget(), w->cboProbenehmer->lineEdit());
    QVERIFY(!w->cboProbenehmer->text().isEmpty());
    QCOMPARE(w->cboProbenehmer->lineEdit()->selectedText(), w->cboProbenehmer->text());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pro"));
    WindowFixture::warten();
    QCOMPARE(w->cboProbenehmer->text(), QStringLiteral("Pro"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    WindowFixture::warten();
    QCOMPARE(QApplication::focusWidget(), w->txtdatum);
    QCOMPARE(w->cboProbenehmer->tag(), QString::number(a.probenehmer));
    QCOMPARE(a.env.dialogs().texts(), QStringList());
}

void tst_analysen::verlassenEntschaerft()
{
    Anlage a;
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    g().KontrolleGlobal = 0;
    w->txtdatum_LostFocus();
    QVERIFY(w->txtdatum->value().isEmpty());
    QCOMPARE(g().KontrolleGlobal, 1);
    g().KontrolleGlobal = 0;
    w->txtUntersuchungZeit_LostFocus();
    QVERIFY(w->txtUntersuchungZeit->value().isEmpty());
    QCOMPARE(g().KontrolleGlobal, 1);
}

void tst_analysen::bereich_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");    // empty: no value
    QTest::addColumn<bool>("getippt");    // typed, else set as a stored record sets it
    QTest::addColumn<QString>("meldung"); // empty: saved
    QTest::newRow("number 0") << "txtnummer"
                              << "0" << true << "";
    QTest::newRow("number 99.999.999") << "txtnummer"
                                       << "99999999" << true << "";
    QTest::newRow("number 100.000.000 typed") << "txtnummer"
                                              << "100000000" << true << "Die Nummer muss";
    QTest::newRow("number 100.000.000 stored") << "txtnummer"
                                               << "100000000" << false << "Die Nummer muss";
    QTest::newRow("number empty") << "txtnummer"
                                  << "" << false << "Die Nummer muss";
    QTest::newRow("number not a number") << "txtnummer"
                                          << "1,2,3" << true << "Die Nummer muss";
    QTest::newRow("23 hours") << "txthUntersuchung"
                              << "23" << true << "";
    QTest::newRow("24 hours typed") << "txthUntersuchung"
                                    << "24" << true << "Die Stunden müssen";
    QTest::newRow("30 hours stored") << "txthUntersuchung"
                                     << "30" << false << "Die Stunden müssen";
    QTest::newRow("59 minutes") << "txtminUntersuchung"
                                << "59" << true << "";
    QTest::newRow("90 minutes stored, not carried") << "txtminUntersuchung"
                                                    << "90" << false << "Die Minuten müssen";
    QTest::newRow("empty minutes pass") << "txtminUntersuchung"
                                        << "" << false << "";
    QTest::newRow("lowest value") << "txtWert_4"
                                  << "-999999999,99" << true << "";
    QTest::newRow("value 1.000.000.000 stored") << "txtWert_4"
                                                << "1000000000" << false << "Der Wert muss";
}

// The number, the duration and the values within their limits, typed or set as a stored record
// sets them: a value outside is refused with the field's message on OK, the focus goes back to
// it, the value stays and nothing is saved.
void tst_analysen::bereich()
{
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    QFETCH(bool, getippt);
    QFETCH(QString, meldung);
    Anlage a;
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    auto *f = w->findChild<NumberField *>(feld);
    QVERIFY(f);
    ScriptedDialogs &d = a.env.dialogs();
    if (getippt) {
        f->setFocus();
        QCoreApplication::processEvents();
        f->selectAll();
        QTest::keyClicks(f, wert);
        if (!meldung.isEmpty())
            d.expectMessage(Dialogs::Answer::Ok, meldung);
        w->chkaktiv->setFocus();
        QCoreApplication::processEvents();
        QTRY_COMPARE(d.pending(), 0);
        if (!meldung.isEmpty()) {
            QTRY_COMPARE(QApplication::focusWidget(), f);
            return;
        }
    } else {
        f->setValue(wert.isEmpty() ? std::nullopt : Currency::parse(wert));
    }
    const std::optional<Currency> vorher = f->value();
    if (!meldung.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, meldung);
    w->cmdok->click();
    QCoreApplication::processEvents();
    QTRY_COMPARE(d.pending(), 0);
    QCOMPARE(a.anzahl(), meldung.isEmpty() ? 1 : 0);
    if (!meldung.isEmpty()) {
        QCOMPARE(g().FehlerGlobal, 1);
        QTRY_COMPARE(QApplication::focusWidget(), f);
        QCOMPARE(f->value(), vorher);
    }
}

void tst_analysen::wertTasten_data()
{
    QTest::addColumn<QString>("tasten");
    QTest::addColumn<QString>("wert");
    QTest::newRow("a full stop types a comma") << "1.5"
                                               << "1,5";
    QTest::newRow("n and N type nothing") << "2n5N"
                                          << "25";
}

void tst_analysen::wertTasten()
{
    QFETCH(QString, tasten);
    QFETCH(QString, wert);
    Anlage a;
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    NumberField *f = w->txtWert[2];
    f->setFocus();
    QCoreApplication::processEvents();
    f->selectAll();
    QTest::keyClicks(f, tasten);
    QVERIFY(f->commit());
    QCOMPARE(f->value(), Currency::parse(wert));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

void tst_analysen::enterLetzterWert_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("okAn");
    QTest::addColumn<QString>("ziel");
    QTest::newRow("slot 4: the next parameter") << 3 << true << "cboAParameter_4";
    QTest::newRow("slot 10: OK") << 9 << true << "cmdok";
    QTest::newRow("slot 10, OK off: cancel") << 9 << false << "cmdabbrechen";
}

// With Enter as Tab, Enter in a value moves to the next slot's parameter; from the last slot to
// OK, or to cancel while OK is off (a read-only user).
void tst_analysen::enterLetzterWert()
{
    QFETCH(int, slot);
    QFETCH(bool, okAn);
    QFETCH(QString, ziel);
    Anlage a;
    g().EnterAlsTab = 1;
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    w->cmdok->setEnabled(okAn);
    w->txtWert[slot]->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(w->txtWert[slot], Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(QApplication::focusWidget());
    const QWidget *fokus = QApplication::focusWidget();
    while (fokus && fokus->objectName() != ziel && fokus != w)
        fokus = fokus->parentWidget();
    QCOMPARE(fokus ? fokus->objectName() : QString(), ziel);
    QCOMPARE(a.anzahl(), 0);
}

// ">>" and "<<" through the journal: the analysis is checked and saved, then the journal's next
// or previous one is loaded; a refused check keeps the analysis unsaved; at the end of the list
// the button goes off and the analysis shown stays.
void tst_analysen::browse()
{
    Anlage a;
    for (int n : {3, 4, 5})
        a.gespeichert(n);
    g().ProgramTypeNr = 7;
    g().BenutzerNr = 0;
    g().Rechte = Rights();
    for (int m = 1; m <= 12; ++m)
        g().Monatsnamen[m] = Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("monat%1").arg(m));
    JournalDeviceHost::lineFactory() = [] { return std::make_unique<FakeSerialLine>(); };
    vorgaengeFensterRegistrieren();
    auto *j = qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal));
    QCoreApplication::processEvents();
    JournalAnlage::klicken(j, QStringLiteral("Analysen"));
    const QStringList liste = JournalAnlage::nummern(j);
    QVERIFY(liste.size() >= 3);
    const int mitte = liste.size() - 2;
    QVERIFY(j->datvorgaenge->moveTo(mitte));
    QTest::mouseClick(j->cmdaendern, Qt::LeftButton);
    QTRY_COMPARE(g().JournalAktionOffen, 0);
    auto *w = qobject_cast<frmAnalysen *>(WindowFactory::find(Editor));
    QVERIFY(w);
    const auto nummer = [w] { return QString::number(w->txtnummer->value().value_or(Currency()).toDouble()); };
    const auto anmerkung = [&a](const QString &n) {
        return a.wert("SELECT Anmerkung FROM Analysen WHERE Nummer = ?", {n.toInt()}).toString();
    };
    QCOMPARE(nummer(), liste[mitte]);
    QVERIFY(w->cmdweiter->isEnabled());
    w->txtanmerkung->setPlainText(QStringLiteral("klar"));
    w->txthUntersuchung->setValue(Currency::fromInt(25));
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die Stunden müssen"));
    QTest::mouseClick(w->cmdweiter, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(nummer(), liste[mitte]);
    QCOMPARE(anmerkung(liste[mitte]), QStringLiteral("trüb"));
    w->txthUntersuchung->setValue(Currency::fromInt(2));
    QTest::mouseClick(w->cmdweiter, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(anmerkung(liste[mitte]), QStringLiteral("klar"));
    QCOMPARE(nummer(), liste[mitte + 1]);
    QTest::mouseClick(w->cmdweiter, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!w->cmdweiter->isEnabled());
    QCOMPARE(nummer(), liste[mitte + 1]);
    QTest::mouseClick(w->cmdzurueck, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(nummer(), liste[mitte]);
    QCOMPARE(w->txtanmerkung->toPlainText(), QStringLiteral("klar"));
    QVERIFY(w->cmdweiter->isEnabled());
    QCOMPARE(a.env.dialogs().pending(), 0);
    WindowFactory::close(WindowName::Journal);
    QCoreApplication::processEvents();
    JournalDeviceHost::lineFactory() = [] { return std::make_unique<PortLine>(); };
}

QTEST_MAIN(tst_analysen)
// Over 150 samplers and articles the lists are read as they are shown: a sampler and an article
// far down their lists are found by their text as it stands, saved, and shown when the record
// loads.
void tst_analysen::langeListen()
{
    Anlage a;
    adressenAnlegen(150, {QStringLiteral("ZuordnungMitarbeiter")});
    artikelAnlegen(150);
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    // The new analysis reads the sampler, examiner and article it shows alone; each list, once
    // shown, is the whole one in order of short names, past the rows read first, standing on it.
    const QString adressen = QStringLiteral("select lnummer from Kunden where aktiv = -1 or (aktiv > 0 and %1) "
                                            "order by kürzel");
    for (const auto &[cbo, dat, standard, sql] :
         {std::tuple{w->cboProbenehmer, w->datProbenehmer, g().StdLNrKunden,
                     adressen.arg(QLatin1String("ZuordnungMitarbeiter = 1"))},
          std::tuple{w->cboUntersucher, w->datUntersucher, g().StdLNrKunden,
                     adressen.arg(QLatin1String("(ZuordnungMitarbeiter = 1 or ZuordnungFirma = 1)"))},
          std::tuple{w->cboArtikel, w->datArtikel, g().StdLNrArtikel,
                     QStringLiteral("select lnummer from Artikel where aktiv <> 0 order by kürzel")}}) {
        QCOMPARE(cbo->tag(), QString::number(standard));
        QCOMPARE(dat->rowCount(), 1);
        const QList<qint64> liste = a.ids(sql);
        QVERIFY(liste.size() > 150);
        QCOMPARE(angeboteneListe(cbo), liste);
        QCOMPARE(dat->currentRow(), liste.indexOf(standard));
        QCOMPARE(cbo->tag(), QString::number(standard));
    }
    w->txtnummer->setValue(Currency::fromInt(77));
    textNachschlagen(w->cboProbenehmer->lineEdit(), QStringLiteral("Zeile 140"), w->cboArtikel->lineEdit());
    textNachschlagen(w->cboArtikel->lineEdit(), QStringLiteral("Ware 130"), w->txtanmerkung);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(w->cboProbenehmer->text(), QStringLiteral("Z140 Zeile 140"));
    QCOMPARE(w->cboArtikel->text(), QStringLiteral("W130 Ware 130"));
    w->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(g().FehlerGlobal, 0);
    QCOMPARE(a.wert("select p.kürzel || '/' || r.kürzel from Analysen n join Kunden p on p.lnummer = n.Probenehmer "
                    "join Artikel r on r.lnummer = n.Artikel where n.Nummer = 77")
                 .toString(),
             QStringLiteral("Z140/W130"));

    w = a.oeffnen(JournalLink::Aendern, a.wert("select lnummer from Analysen where Nummer = 77").toLongLong());
    QCOMPARE(w->cboProbenehmer->text(), QStringLiteral("Z140 Zeile 140"));
    QCOMPARE(w->cboArtikel->text(), QStringLiteral("W130 Ware 130"));
}

#include "tst_analysen.moc"
