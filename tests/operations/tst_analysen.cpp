// The analysis window on a real plant, opened in a real work area and activated as the journal
// hands a record over: the defaults of a new record, the save of each action with its stamps and
// copies, loading with inactive references, the kind filling the parameter slots and the
// refusals of the look-ups.
#include "common/betrieb.h"
#include "common/datacontrol.h"
#include "common/journallink.h"
#include "common/standardwerte.h"
#include "operations/frmanalysen.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/editorstage.h"
#include "support/testenvironment.h"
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
class Anlage
{
public:
    Anlage()
    {
        if (!env.plantFromTemplate())
            qFatal("cannot copy the plant");
        Globals &gl = g();
        gl.EnterAlsTab = 0;
        gl.BenutzerNr = 7;
        StandardwerteLaden();
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(8, 30)));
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
        buehne.zeigen();
    }
    ~Anlage()
    {
        RecordEditor::entladen({Editor});
        QCoreApplication::processEvents();
        Clock::reset();
        for (const QString &n : QSqlDatabase::connectionNames())
            Db::close(n);
    }

    void exec(const char *sql, const QVariantList &v = {}) const { exec(QString::fromUtf8(sql), v); }
    void exec(const QString &sql, const QVariantList &v = {}) const
    {
        if (const DbError e = Db::exec(Betrieb::datenbank(), sql, v))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
    }
    QVariant wert(const char *sql, const QVariantList &v = {}) const
    {
        QSqlQuery q(Betrieb::datenbank());
        if (Db::query(q, QString::fromUtf8(sql), v) || !q.next())
            return {};
        return q.value(0);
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
        return buehne.oeffnen<frmAnalysen>(Editor, 46, aktion, schluessel, QStringLiteral("Analysen"));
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

    // Types into a look-up and leaves it for the number field, as a user does.
    static void tippen(frmAnalysen *w, LookupCombo *feld, const QString &text)
    {
        feld->setFocus();
        QCoreApplication::processEvents();
        feld->lineEdit()->selectAll();
        QTest::keyClicks(feld->lineEdit(), text);
        w->txtnummer->setFocus();
        QCoreApplication::processEvents();
    }

    TestEnvironment env;
    EditorStage buehne;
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
    void ladenEigeneVerweise();
    void artFuellt_data();
    void artFuellt();
    void nachschlagenAbgelehnt_data();
    void nachschlagenAbgelehnt();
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
        w->txtanmerkung->clear(); // emptying keeps the stored remark
    w->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    QCOMPARE(a.anzahl(), vorher + zuwachs);
    const int nummer = aktion == 4 ? 1 : aktion == 3 ? 5 : 6;
    QCOMPARE(g().JournalNummer, double(nummer));
    QSqlQuery q(Betrieb::datenbank());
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
    QCOMPARE(q.value(6).toString(), geladen ? QStringLiteral("20240105") : QStringLiteral("00000000"));
    QCOMPARE(q.value(7).toString(), geladen ? QStringLiteral("070509") : QStringLiteral("000000"));
    QCOMPARE(q.value(8).toString(), QStringLiteral("20240229"));
    QCOMPARE(q.value(9).toString(), QStringLiteral("000000"));
    QCOMPARE(q.value(10).toInt(), 2);
    QCOMPARE(q.value(11).toInt(), 45);
    QCOMPARE(q.value(12).toString(), QStringLiteral("nicht zugeordnet"));
    QCOMPARE(q.value(13).toString(), geladen ? QStringLiteral("trüb") : QString());
    QCOMPARE(!q.value(14).isNull(), anlage);
    QCOMPARE(!q.value(15).isNull(), aenderung);
}

// A new record's number that another record holds is refused before anything is written; the
// journal is still told the number.
void tst_analysen::nummerVergeben()
{
    Anlage a;
    a.gespeichert(3);
    frmAnalysen *w = a.oeffnen(JournalLink::Neu);
    w->txtnummer->setValue(Currency::fromInt(3));
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
    w->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    QCOMPARE(g().JournalNummer, 3.0);
    QCOMPARE(a.anzahl(), 1);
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
        Anlage::tippen(w, w->cboAnalyse, art);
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
    Anlage::tippen(w, c, text);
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

QTEST_MAIN(tst_analysen)
#include "tst_analysen.moc"
