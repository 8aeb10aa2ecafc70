// The question before a change goes: every record window of the journal and of the master data,
// on the demo plant with the journal open behind it, left by Escape, by its close command and by
// its frame's close, with a change and without one.
#include "common/file.h"
#include "common/journalkinds.h"
#include "common/journallink.h"
#include "common/scalesettings.h"
#include "common/texte.h"
#include "documents/vorgaenge.h"
#include "masterdata/katalogformular.h"
#include "masterdata/stamm.h"
#include "platform/dialogs.h"
#include "platform/windowfront.h"
#include "shell/start.h"
#include "support/windowfixture.h"
#include "ui/formsupport.h"
#include "ui/windows.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

const QString Demo = QStringLiteral(FERMO_TEMPLATE_FOLDER "/Demobetrieb.0001");

// The demo plant on the last day of its year, every window of the program registered, the
// journal open in the program's main window, whose work area hands the front back.
class Tag : public WindowFixture
{
public:
    Tag()
        : WindowFixture({}, {.vorlage = Demo,
                             .datei = QStringLiteral("Demobetrieb.0001"),
                             .jetzt = QFileInfo(Demo).lastModified(),
                             .programmfenster = true})
    {
        Globals &gl = g();
        gl.ProgramTypeNr = 7;
        gl.Programmtyp = QStringLiteral("Biogas");
        gl.BenutzerNr = 7;
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        scaleSettings() = {};
        Start::hooksInstallieren();
        upcalls().mainWindow = [this]() -> QWidget * { return &buehne.haupt; };
        buehne.haupt.resize(1400, 900);
        Windows::setScreenWidthOverride(1280);
        zeigen();
        journal = qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal));
        warten();
    }
    ~Tag() override
    {
        WindowFactory::close(WindowName::MasterData);
        WindowFactory::close(WindowName::Addresses);
        WindowFactory::close(WindowName::Articles);
        warten();
        buehne.schliessen();
        Windows::setScreenWidthOverride(std::nullopt);
        resetUpcalls();
    }

    // The rows this connection changed since it opened: a window left without storing changes
    // none.
    static qint64 geschrieben() { return wert(QStringLiteral("select total_changes()")).toLongLong(); }

    QPointer<vorgaenge> journal;
};

// How the row's window opens: as the journal opens the first record of a node for a change, as
// the main window opens a window by name, or as the master-data window opens a catalogue.
enum class Weg { Journal, Fenster, Katalog };

} // namespace

class tst_aenderungsfrage : public QObject
{
    Q_OBJECT

    std::unique_ptr<Tag> m_tag;

    // The window of the row, opened on its first record; null when it did not open.
    QWidget *oeffnen(Weg weg, const QString &schluessel)
    {
        Tag &t = *m_tag;
        switch (weg) {
        case Weg::Journal: {
            WindowFront::activate(t.journal);
            t.journal->ArtAusKnoten(schluessel);
            if (t.journal->datvorgaenge->recordCount() == 0)
                return nullptr;
            t.journal->cmdaendern_Click();
            WindowFixture::warten();
            QWidget *w = WindowFactory::find(JournalKinds::editorOf(g().JournalArt));
            return w && w->isVisible() ? w : nullptr;
        }
        case Weg::Fenster: {
            QWidget *w = WindowFactory::open(schluessel);
            WindowFixture::warten();
            return w;
        }
        case Weg::Katalog: {
            g().StammdatenKnoten = schluessel;
            WindowFactory::open(WindowName::MasterData);
            if (!QTest::qWaitFor([] { return stamm::instanz() && stamm::instanz()->editor(); }, 2000))
                return nullptr;
            WindowFixture::warten();
            // A catalogue the demo plant leaves empty gets a row to change.
            auto *ed = qobject_cast<Katalogformular *>(stamm::instanz()->editor());
            if (ed && ed->dat->isEmpty()) {
                WindowFixture::exec(
                    QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv) values (1, 'Probe', 1)")
                        .arg(ed->parameter().tabelle));
                ed->Anzeige();
                WindowFixture::warten();
            }
            return ed;
        }
        }
        return nullptr;
    }

    static QString text(const QWidget *feld)
    {
        if (const auto *l = qobject_cast<const QLineEdit *>(feld))
            return l->text();
        return qobject_cast<const QPlainTextEdit *>(feld)->toPlainText();
    }

    // The window goes as the row says: Escape in the field, its close command, its frame closed.
    static void verlassen(QWidget *w, const QString &wie)
    {
        if (wie == u"Escape")
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
        else if (wie == u"Befehl")
            w->findChild<QPushButton *>(w->findChild<QPushButton *>(QStringLiteral("cmdschliessen"))
                                            ? QStringLiteral("cmdschliessen")
                                            : QStringLiteral("cmdabbrechen"))
                ->click();
        else
            Windows::frameOf(w)->close();
        WindowFixture::warten();
    }

private slots:
    void initTestCase()
    {
        // The merchandise build makes the trade demo plant, which holds no plant records.
        if (QStringLiteral(FERMO_PROGRAM_TYPE) != u"Biogas")
            QSKIP("the biogas demo plant is made by the biogas build");
        m_tag = std::make_unique<Tag>();
    }
    void cleanupTestCase()
    {
        RecordEditor::unloadEditors(WindowFactory::names());
        m_tag.reset();
    }
    void cleanup()
    {
        // Nothing of a row stays for the next: the windows it opened close without a question.
        WindowFactory::close(WindowName::MasterData);
        WindowFactory::close(WindowName::Addresses);
        WindowFactory::close(WindowName::Articles);
        WindowFixture::warten();
    }

    void fragt_data()
    {
        QTest::addColumn<int>("weg");
        QTest::addColumn<QString>("schluessel"); // node, window or catalogue
        QTest::addColumn<QString>("feld");       // the field a change is typed into
        QTest::addColumn<QString>("getippt");    // what is typed there
        QTest::addColumn<bool>("geaendert");     // false: what was typed is deleted again
        QTest::addColumn<QString>("wie");        // Escape, Befehl (the close command), Rahmen
        QTest::addColumn<bool>("fragt");         // the question is asked
        struct Fenster
        {
            const char *name;
            Weg weg;
            const char *schluessel;
            const char *feld;
            const char *getippt;
        };
        QList<Fenster> fenster{
            {"document", Weg::Journal, "Lieferscheine", "txtInfo", "x"},
            {"stock-taking", Weg::Journal, "Bestände", "txtanmerkung", "x"},
            {"feeding", Weg::Journal, "Befüllungen", "txtmengeist_0", "1"},
            {"production", Weg::Journal, "Erzeugungen", "txtzählerstand1_0", "1"},
            {"maintenance", Weg::Journal, "Wartungen", "txtanmerkung", "x"},
            {"fuelling", Weg::Journal, "Tankungen", "txtanmerkung", "x"},
            {"measured values", Weg::Journal, "Messwerte", "txtMesswert_0", "1"},
            {"weighing", Weg::Journal, "Wiegungen", "txtanmerkung", "x"},
            {"contract", Weg::Journal, "Vertrag", "txtanmerkung", "x"},
            {"analysis", Weg::Journal, "Analysen", "txtanmerkung", "x"},
            {"working time", Weg::Journal, "Arbeitszeit", "txtanmerkung", "x"},
            {"address", Weg::Fenster, "kunden", "txtkundenort", "x"},
            {"article", Weg::Fenster, "artikel", "txtbezeichnung", "x"},
        };
        // Every catalogue of the biogas program's master-data window.
        QList<QByteArray> kataloge;
        for (const CatalogueEntry &e : stamm::katalogTabelle())
            if (e.platzBiogas > 0)
                kataloge << e.schluessel.toUtf8();
        for (const QByteArray &k : std::as_const(kataloge))
            fenster.append({k.constData(), Weg::Katalog, k.constData(), "txtbezeichnung", "x"});
        for (const Fenster &f : fenster) {
            // The editors of the journal have no close command: "Abbrechen" gives up what they
            // show, as it says, without a question.
            const bool abbrechen = f.weg == Weg::Journal;
            for (const char *wie : {"Escape", "Befehl", "Rahmen"}) {
                const bool befehlFragt = !(abbrechen && QByteArray(wie) == "Befehl");
                const QString weg = QByteArray(wie) == "Befehl" ? (abbrechen ? "Abbrechen" : "Schließen") : wie;
                QTest::addRow("%s, %s, changed", f.name, qPrintable(weg))
                    << int(f.weg) << f.schluessel << f.feld << f.getippt << true << wie << befehlFragt;
                QTest::addRow("%s, %s, unchanged", f.name, qPrintable(weg))
                    << int(f.weg) << f.schluessel << f.feld << f.getippt << false << wie << false;
            }
        }
    }

    // A changed record asks before it goes: "Abbrechen" keeps the window in front with the
    // change, "Nein" lets it go without storing anything, and the window behind comes to the
    // front. A record only entered goes without a question and stores nothing either.
    void fragt()
    {
        QFETCH(int, weg);
        QFETCH(QString, schluessel);
        QFETCH(QString, feld);
        QFETCH(QString, getippt);
        QFETCH(bool, geaendert);
        QFETCH(QString, wie);
        QFETCH(bool, fragt);
        Tag &t = *m_tag;
        QWidget *w = oeffnen(Weg(weg), schluessel);
        QVERIFY2(w, qPrintable(schluessel));
        QPointer<QWidget> fenster(w);
        QTRY_VERIFY(WindowFront::isFront(w));
        // The window opened behind it: the master-data window for a catalogue, else the journal.
        QWidget *dahinter =
            Weg(weg) == Weg::Katalog && wie == u"Rahmen" ? static_cast<QWidget *>(stamm::instanz()) : t.journal.data();
        auto *f = w->findChild<QWidget *>(feld);
        QVERIFY2(f && f->isEnabled(), qPrintable(feld));
        showPagesHolding(f, w);
        QVERIFY2(f->isVisible(), qPrintable(feld));
        const qint64 vorher = Tag::geschrieben();
        const qsizetype gezeigt = t.dialogs().shown().size();
        WindowFixture::tippen(
            f, getippt, nullptr,
            {WindowFixture::Eingabe::Maus, WindowFixture::Eingabe::Behalten, WindowFixture::Eingabe::Zeichen, false});
        // Unchanged: what was typed deleted again, the field shows what its load showed.
        if (!geaendert) {
            QTest::keyClick(f, Qt::Key_Backspace);
            WindowFixture::warten();
        }
        const QString frage = Texte::textlesen(w->objectName(), QStringLiteral("Allgemein"),
                                               QStringLiteral("schliessen"), QStringLiteral("frage"));
        QVERIFY(!frage.isEmpty());
        if (fragt) {
            // "Abbrechen": the window stays in front with what was typed.
            t.dialogs().expectMessage(Dialogs::Answer::Cancel, frage);
            verlassen(w, wie);
            QCOMPARE(t.dialogs().pending(), 0);
            QVERIFY(fenster && w->isVisible());
            QVERIFY(WindowFront::isFront(w));
            // Back in the field, as the user goes on.
            WindowFixture::betreten(f, WindowFixture::Eingabe::Maus);
            t.dialogs().expectMessage(Dialogs::Answer::No, frage);
        }
        verlassen(w, wie);
        QCOMPARE(t.dialogs().pending(), 0);
        QStringList erwartet;
        if (fragt)
            erwartet << frage << frage;
        QCOMPARE(t.dialogs().texts().mid(gezeigt), erwartet);
        QVERIFY(!fenster || !fenster->isVisible());
        QCOMPARE(Tag::geschrieben(), vorher);
        QTRY_VERIFY2_WITH_TIMEOUT(WindowFront::isFront(dahinter),
                                  qPrintable(WindowFront::front() ? WindowFront::front()->objectName() : QString()),
                                  1000);
    }

    void jaSpeichert_data()
    {
        QTest::addColumn<int>("weg");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wie");
        QTest::newRow("fuelling, Escape") << int(Weg::Journal) << "Tankungen"
                                          << "txtanmerkung"
                                          << "Escape";
        QTest::newRow("fuelling, Rahmen") << int(Weg::Journal) << "Tankungen"
                                          << "txtanmerkung"
                                          << "Rahmen";
        QTest::newRow("weighing, Escape") << int(Weg::Journal) << "Wiegungen"
                                          << "txtanmerkung"
                                          << "Escape";
        QTest::newRow("cost centres, Escape") << int(Weg::Katalog) << "Kostenstellen"
                                              << "txtbezeichnung"
                                              << "Escape";
        QTest::newRow("cost centres, Schließen") << int(Weg::Katalog) << "Kostenstellen"
                                                 << "txtbezeichnung"
                                                 << "Befehl";
        QTest::newRow("units, Rahmen") << int(Weg::Katalog) << "Einheiten"
                                       << "txtbezeichnung"
                                       << "Rahmen";
    }
    // "Ja" stores the change as Ok does, and the window goes: opened again, it shows what was
    // stored.
    void jaSpeichert()
    {
        QFETCH(int, weg);
        QFETCH(QString, schluessel);
        QFETCH(QString, feld);
        QFETCH(QString, wie);
        Tag &t = *m_tag;
        QPointer<QWidget> w = oeffnen(Weg(weg), schluessel);
        QVERIFY2(w, qPrintable(schluessel));
        QWidget *f = w->findChild<QWidget *>(feld);
        QVERIFY2(f, qPrintable(feld));
        showPagesHolding(f, w);
        const QString gespeichert = text(f) + QStringLiteral("y");
        const qint64 vorher = Tag::geschrieben();
        WindowFixture::tippen(
            f, QStringLiteral("y"), nullptr,
            {WindowFixture::Eingabe::Maus, WindowFixture::Eingabe::Behalten, WindowFixture::Eingabe::Zeichen, false});
        t.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("wurde geändert"));
        const qsizetype gezeigt = t.dialogs().shown().size();
        verlassen(w, wie);
        QCOMPARE(t.dialogs().pending(), 0);
        QCOMPARE(t.dialogs().shown().size(), gezeigt + 1);
        QVERIFY(!w || !w->isVisible());
        QVERIFY(Tag::geschrieben() > vorher);
        cleanup();
        w = oeffnen(Weg(weg), schluessel);
        QVERIFY(w);
        QCOMPARE(text(w->findChild<QWidget *>(feld)), gespeichert);
        verlassen(w, QStringLiteral("Rahmen"));
        QCOMPARE(t.dialogs().shown().size(), gezeigt + 1);
    }
};

QTEST_MAIN(tst_aenderungsfrage)
#include "tst_aenderungsfrage.moc"
