// The record windows the journal opens, each on a real plant as the journal hands it a new
// record: what holds for all of them alike.
#include "common/file.h"
#include "common/journallink.h"
#include "common/scalesettings.h"
#include "platform/dialogs.h"
#include "shell/start.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// A biogas plant with every window of the program registered, the record windows opening in
// the work area of a bare main window.
class Anlage : public WindowFixture
{
public:
    explicit Anlage(const QString &editor) : WindowFixture({editor}, optionen())
    {
        g().BenutzerNr = 7;
        // No scale on a port: the weighing window waits for none.
        scaleSettings() = {};
        // The report templates the program ships: the windows that print look for their forms.
        g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        Start::hooksInstallieren();
        // The windows open in the stage's work area, not in a program window that is not there.
        upcalls().mainWindow = [this]() -> QWidget * { return &buehne.haupt; };
        zeigen();
    }
    ~Anlage() override { resetUpcalls(); }

    static Options optionen()
    {
        Options o;
        o.vorlage = QStringLiteral("Stammdaten Biogas Deutschland.0000");
        return o;
    }

    // The rows of every table: a new record typed into a window and never stored changes none.
    static QStringList bestand()
    {
        QStringList tabellen;
        {
            QSqlQuery q(PlantDb::plantDatabase());
            Db::query(q, QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
            while (q.next())
                tabellen << q.value(0).toString();
        }
        QStringList zeilen;
        for (const QString &t : tabellen)
            zeilen << t + u'=' + wert(QStringLiteral("select count(*) from \"%1\"").arg(t)).toString();
        return zeilen;
    }
};

} // namespace

class tst_satzfenster : public QObject
{
    Q_OBJECT

private slots:
    void escapePrueftNichts_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<bool>("meldet"); // the field reports its refusal when it is left
        QTest::newRow("document") << "vorgänge1" << 4 << "txtdatum" << "31022024" << true;
        QTest::newRow("stock-taking") << "bestand" << 20 << "txtdatum" << "31022024" << true;
        QTest::newRow("feeding") << "befüllung" << 25 << "txtdatum" << "31022024" << true;
        QTest::newRow("shrinkage") << "schwund" << 27 << "txtdatum" << "31022024" << true;
        QTest::newRow("own consumption") << "eigen" << 28 << "txtdatum" << "31022024" << true;
        QTest::newRow("representation") << "repr" << 29 << "txtdatum" << "31022024" << true;
        QTest::newRow("maintenance") << "Wartung" << 41 << "txtdatum" << "31022024" << true;
        QTest::newRow("fuelling") << "Tanken" << 42 << "txtdatum" << "31022024" << true;
        QTest::newRow("measured values") << "Messwerte" << 43 << "txtdatum" << "31022024" << true;
        QTest::newRow("weighing") << "Wiegungen" << 44 << "txtdatum" << "31022024" << true;
        QTest::newRow("analysis, sampling") << "frmAnalysen" << 46 << "txtdatum" << "31022024" << true;
        QTest::newRow("analysis, examination") << "frmAnalysen" << 46 << "txtUntersuchungDatum" << "31022024" << true;
        QTest::newRow("analysis, examination hour") << "frmAnalysen" << 46 << "txthUntersuchung" << "30" << true;
        QTest::newRow("analysis, sampling time") << "frmAnalysen" << 46 << "txtzeit" << "2599" << true;
        QTest::newRow("working time") << "frmArbeitszeit" << 47 << "txtdatum" << "31022024" << true;
        QTest::newRow("working time, from") << "frmArbeitszeit" << 47 << "txtZeitVon" << "2599" << false;
    }

    // An entry the field refused and kept, then Escape: the window goes without a check message
    // and stores nothing.
    void escapePrueftNichts()
    {
        QFETCH(QString, editor);
        QFETCH(int, art);
        QFETCH(QString, feld);
        QFETCH(QString, getippt);
        QFETCH(bool, meldet);
        Anlage a(editor);
        auto *w = a.oeffnen<RecordEditor>(editor, art, JournalLink::Neu, 0, editor);
        auto *f = w->findChild<EntryField *>(feld);
        QVERIFY(f);
        const QStringList vorher = Anlage::bestand();
        // The field's own message, each window with its texts.
        if (meldet)
            a.dialogs().expectMessage(Dialogs::Answer::Ok);
        WindowFixture::tippen(f, getippt, w->findChild<QPushButton *>(QStringLiteral("cmdok")),
                              WindowFixture::zeichenweise());
        QTRY_COMPARE(a.dialogs().pending(), 0);
        if (!meldet)
            WindowFixture::betreten(f, WindowFixture::Eingabe::Maus);
        QTRY_COMPARE(QApplication::focusWidget(), f);
        QVERIFY(f->hasRefusedEntry());
        const qsizetype gezeigt = a.dialogs().shown().size();
        // What was typed is a change: the one question, and "Nein" gives it up unchecked.
        a.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("geändert. Sollen"));
        QTest::keyClick(f, Qt::Key_Escape);
        WindowFixture::warten();
        QTest::qWait(50);
        QCOMPARE(a.dialogs().pending(), 0);
        QCOMPARE(a.dialogs().texts().mid(gezeigt).size(), 1);
        QCOMPARE(Anlage::bestand(), vorher);
        QVERIFY(QApplication::focusWidget() != f);
    }
};

QTEST_MAIN(tst_satzfenster)
#include "tst_satzfenster.moc"
