// Two workstations on one record: a save writes only over the record as its window loaded it.
// Another workstation is a second connection to the plant file here, and in the chain test two
// processes of this program started again with "--arbeitsplatz" on one plant file.
#include "editoranlage.h"
#include "masterdata/kundenfixture.h"

#include "platform/dialogs.h"
#include "support/anderswo.h"

#include <QProcess>
#include <QTextStream>

#include <memory>

namespace {

using Anderswo::Geaendert;
using Anderswo::Geloescht;

// ---- The other workstation's process ------------------------------------------------------------

// The user of a workstation process: every message is written to standard output as it shows
// ("meldung <text>"), a question answered with No.
class Aufzeichnen : public Dialogs
{
public:
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        QString t = m.text;
        QTextStream(stdout) << "meldung " << t.replace(u'\n', u' ') << Qt::endl;
        return m.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return {}; }
    std::optional<QFont> chooseFont(const QFont &, int, int, bool) override { return {}; }
    void beep() override {}
};

// "--arbeitsplatz", "beleg" or "adresse", the plant's data folder and file, and the document's
// key or the address's number. Opens the record, then follows the lines on standard input:
// "tippen <text>" types into the document's info field or the address's name, "speichern" saves
// (OK, or the move to the address "K2"), "protokoll" writes the activity log; each answer is a line,
// "fertig" after the messages a command showed.
template <class Fixture> int arbeitsplatzLaeuft(Fixture &f, const QStringList &a)
{
    Globals &gl = g();
    gl.Datenpfad = a.value(3);
    gl.Betriebsdatei = a.value(4);
    StandardwerteLaden();
    Dialogs::install(std::make_unique<Aufzeichnen>());
    QTextStream aus(stdout);
    QTextStream ein(stdin);
    const bool beleg = a.value(2) == u"beleg";
    vorgaenge1 *editor = nullptr;
    kunden *adressen = nullptr;
    QWidget *feld = nullptr;
    if (beleg) {
        editor = static_cast<WindowFixture &>(f).oeffnen<vorgaenge1>(Editor, 1, JournalLink::Aendern,
                                                                     a.value(5).toLongLong(), QStringLiteral("Beleg"));
        feld = editor->txtInfo;
    } else {
        adressen = qobject_cast<kunden *>(WindowFactory::open(WindowName::Addresses));
        QCoreApplication::processEvents();
        zeileWaehlen(adressen, a.value(5));
        feld = adressen->txtkundenname;
    }
    const auto text = [&] { return beleg ? editor->txtInfo->text() : adressen->txtkundenname->text(); };
    aus << "geladen " << text() << Qt::endl;
    for (QString z = ein.readLine(); !z.isNull(); z = ein.readLine()) {
        if (z.startsWith(u"tippen ")) {
            WindowFixture::tippen(feld, z.mid(7), nullptr, WindowFixture::ersetzt());
        } else if (z == u"speichern") {
            if (beleg)
                WindowFixture::betreten(editor->cmdok, WindowFixture::Eingabe::Klick);
            else
                zeileWaehlen(adressen, QStringLiteral("K2"));
            aus << "feld " << text() << Qt::endl;
        } else if (z == u"protokoll") {
            for (const QString &p : TestEnvironment::activityLog())
                aus << "meldung " << QString(p).replace(u'\n', u' ') << Qt::endl;
        }
        aus << "fertig" << Qt::endl;
    }
    return 0;
}

int zweiterArbeitsplatz(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    // The workstation's own plant and windows as the tests have them, then the shared plant.
    if (a.value(2) == u"beleg") {
        Anlage f;
        return arbeitsplatzLaeuft(f, a);
    }
    KundenAnlage f;
    return arbeitsplatzLaeuft(f, a);
}

// A workstation process on the open plant, started and followed by the test.
class Arbeitsplatz
{
public:
    Arbeitsplatz(const QString &was, const QString &satz)
    {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_p.setProcessEnvironment(umgebung);
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--arbeitsplatz"), was, g().Datenpfad, g().Betriebsdatei, satz});
        m_p.waitForStarted(20000);
    }
    ~Arbeitsplatz()
    {
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(20000))
            m_p.kill();
        m_p.waitForFinished(20000);
    }
    QString zeile()
    {
        while (!m_p.canReadLine() && m_p.waitForReadyRead(30000)) {
        }
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    // A command; the lines it answered up to "fertig".
    QStringList befehl(const QString &b)
    {
        m_p.write((b + u'\n').toUtf8());
        m_p.waitForBytesWritten(20000);
        QStringList out;
        for (QString z = zeile(); z != u"fertig" && !z.isEmpty(); z = zeile())
            out << z;
        return out;
    }

private:
    QProcess m_p;
};

QStringList meldungen(const QStringList &zeilen)
{
    QStringList out;
    for (const QString &z : zeilen)
        if (z.startsWith(u"meldung "))
            out << z.mid(8);
    return out;
}

} // namespace

class tst_arbeitsplatzkonflikt : public QObject
{
    Q_OBJECT

private slots:
    // A change another workstation stored meanwhile (in the head or in a position) or a delete:
    // the editor's save writes nothing, says so, keeps what the user typed and notes it in the
    // activity log.
    void belegAnderswoGeaendert_data()
    {
        QTest::addColumn<QStringList>("anderswo");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("head changed") << QStringList{"update \"Vorgänge\" set info = 'Anderswo' where Lnummer = ?"}
                                      << Geaendert << "Fehler 3197";
        QTest::newRow("position changed")
            << QStringList{"update Bewegungen set preis = preis + 10000 where Vorgang = ? and position = 1"}
            << Geaendert << "Fehler 3197";
        QTest::newRow("deleted") << QStringList{"delete from Bewegungen where Vorgang = ?",
                                                "delete from \"Vorgänge\" where Lnummer = ?"}
                                 << Geloescht << "Fehler 3167";
    }
    void belegAnderswoGeaendert()
    {
        QFETCH(QStringList, anderswo);
        QFETCH(QString, meldung);
        QFETCH(QString, fehler);
        Anlage anlage;
        vorgaenge1 *w = anlage.oeffnen(1, JournalLink::Aendern, anlage.angebot);
        WindowFixture::tippen(w->txtInfo, QStringLiteral("Meine Eingabe"), nullptr, WindowFixture::ersetzt());
        Anderswo::ausfuehren(anderswo, {anlage.angebot});
        const QStringList gespeichert = Anderswo::belegZeilen(anlage.angebot);
        anlage.dialogs().expectMessage(Dialogs::Answer::No, meldung);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage.dialogs().pending(), 0);
        QCOMPARE(Anderswo::belegZeilen(anlage.angebot), gespeichert);
        QCOMPARE(w->txtInfo->text(), QStringLiteral("Meine Eingabe"));
        QVERIFY(Anderswo::protokolliert(fehler));
    }

    // Yes loads the document as stored now; from then on, and after each save of its own, the
    // window saves without a word.
    void belegNeuLaden()
    {
        Anlage anlage;
        vorgaenge1 *w = anlage.oeffnen(1, JournalLink::Aendern, anlage.angebot);
        WindowFixture::tippen(w->txtInfo, QStringLiteral("Meine Eingabe"), nullptr, WindowFixture::ersetzt());
        Anderswo::ausfuehren({"update \"Vorgänge\" set info = 'Anderswo' where Lnummer = ?"}, {anlage.angebot});
        anlage.dialogs().expectMessage(Dialogs::Answer::Yes, Geaendert);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->txtInfo->text(), QStringLiteral("Anderswo"));
        for (const QString &info : {QStringLiteral("Zweiter Versuch"), QStringLiteral("Dritter")}) {
            WindowFixture::tippen(w->txtInfo, info, nullptr, WindowFixture::ersetzt());
            WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
            QCOMPARE(anlage.wert("select info from \"Vorgänge\" where Lnummer = ?", {anlage.angebot}).toString(), info);
        }
        QCOMPARE(anlage.dialogs().texts().size(), 1);
    }

    // A save another workstation's lock made fail leaves the document as loaded: once the lock is
    // gone, the same save goes through without a word about a change.
    void gescheitertesSpeichernBehaeltGeladenen()
    {
        Anlage anlage;
        vorgaenge1 *w = anlage.oeffnen(1, JournalLink::Aendern, anlage.angebot);
        WindowFixture::tippen(w->txtInfo, QStringLiteral("Meine Eingabe"), nullptr, WindowFixture::ersetzt());
        Db::exec(PlantDb::plantDatabase(), QStringLiteral("pragma busy_timeout = 100"));
        QVERIFY(!Db::openExisting(PlantDb::pfad(), QStringLiteral("sperre")));
        {
            QSqlQuery q(Db::connection(QStringLiteral("sperre")));
            QVERIFY(!Db::query(q, QStringLiteral("begin")));
            QVERIFY(!Db::query(q, QStringLiteral("select * from \"Vorgänge\"")));
            while (q.next()) {
            }
        }
        anlage.dialogs().expectMessage(Dialogs::Answer::Ok);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage.dialogs().pending(), 0);
        QVERIFY(!anlage.dialogs().shown().last().text.contains(Geaendert));
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("sperre")), QStringLiteral("rollback")));
        Db::close(QStringLiteral("sperre"));
        QCOMPARE(anlage.wert("select info from \"Vorgänge\" where Lnummer = ?", {anlage.angebot}).toString(),
                 QStringLiteral("Info 100"));
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage.dialogs().shown().size(), 1);
        QCOMPARE(anlage.wert("select info from \"Vorgänge\" where Lnummer = ?", {anlage.angebot}).toString(),
                 QStringLiteral("Meine Eingabe"));
    }

    // Two workstations, two processes on one plant file, load the same record and change it: the
    // first save is stored, the later one is refused with the message, and the second user's
    // entry stays in his window; the activity log of his workstation notes it.
    void zweiArbeitsplaetze_data()
    {
        QTest::addColumn<QString>("was");
        QTest::newRow("document") << "beleg";
        QTest::newRow("address") << "adresse";
    }
    void zweiArbeitsplaetze()
    {
        QFETCH(QString, was);
        std::unique_ptr<WindowFixture> anlage;
        QString satz;
        QString gespeichert;
        if (was == u"beleg") {
            auto b = std::make_unique<Anlage>();
            satz = QString::number(b->angebot);
            gespeichert = QStringLiteral("select info from \"Vorgänge\" where Lnummer = %1").arg(satz);
            anlage = std::move(b);
        } else {
            auto k = std::make_unique<KundenAnlage>();
            k->adresse(QStringLiteral("K1"), QStringLiteral("Erster Name"), QStringLiteral("Dorf"));
            k->adresse(QStringLiteral("K2"), QStringLiteral("Nachbar"), QStringLiteral("Dorf"));
            satz = QStringLiteral("K1");
            gespeichert = QStringLiteral("select Name from Kunden where \"kürzel\" = 'K1'");
            anlage = std::move(k);
        }
        Arbeitsplatz erster(was, satz);
        Arbeitsplatz zweiter(was, satz);
        for (Arbeitsplatz *a : {&erster, &zweiter}) {
            const QString z = a->zeile();
            QVERIFY2(z.startsWith(u"geladen"), qPrintable(z));
        }
        erster.befehl(QStringLiteral("tippen Vom ersten"));
        zweiter.befehl(QStringLiteral("tippen Vom zweiten"));

        QCOMPARE(meldungen(erster.befehl(QStringLiteral("speichern"))), QStringList());
        QCOMPARE(anlage->wert(gespeichert).toString(), QStringLiteral("Vom ersten"));

        const QStringList zweite = zweiter.befehl(QStringLiteral("speichern"));
        QCOMPARE(meldungen(zweite).size(), 1);
        QVERIFY2(meldungen(zweite).first().startsWith(Geaendert), qPrintable(zweite.join(u'\n')));
        QVERIFY(zweite.contains(QStringLiteral("feld Vom zweiten")));
        QCOMPARE(anlage->wert(gespeichert).toString(), QStringLiteral("Vom ersten"));
        QVERIFY(meldungen(zweiter.befehl(QStringLiteral("protokoll"))).join(u'\n').contains(u"Fehler 3197"));
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--arbeitsplatz") == 0)
        return zweiterArbeitsplatz(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_arbeitsplatzkonflikt tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_arbeitsplatzkonflikt.moc"
