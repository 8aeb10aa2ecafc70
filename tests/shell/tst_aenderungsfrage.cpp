// The question before a change goes: every record window of the journal and of the master data,
// on the demo plant with the journal open behind it, left by Escape, by its close command, by its
// frame's close, by the journal handing it another record and by the journal closed, with a
// change, with one typed and taken back, and with a field only entered.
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

// How the row's window opens: as the journal opens the first record of a node for a change or a
// new record of it, as the main window opens a window by name, or as the master-data window opens
// a catalogue.
enum class Weg { Journal, Neu, Fenster, Katalog };

// What the row does in the field before the window is left.
enum class Eingabe {
    Geaendert,   // a character typed
    Zurueck,     // a character typed and deleted again
    NurBetreten, // the field clicked into, nothing typed
};

} // namespace

class tst_aenderungsfrage : public QObject
{
    Q_OBJECT

    std::unique_ptr<Tag> m_tag;

    // The window of the row, opened on its first record; null when it did not open.
    QWidget *oeffnen(Weg weg, const QString &schluessel)
    {
        Tag &t = *m_tag;
        // A row that closed the journal leaves the next one to open it again.
        if (!t.journal) {
            t.journal = qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal));
            WindowFixture::warten();
        }
        switch (weg) {
        case Weg::Journal:
        case Weg::Neu: {
            WindowFront::activate(t.journal);
            t.journal->ArtAusKnoten(schluessel);
            if (weg == Weg::Neu) {
                t.journal->cmdneu_Click();
                WindowFixture::warten();
                QWidget *w = WindowFactory::find(JournalKinds::editorOf(g().JournalArt));
                return w && w->isVisible() ? w : nullptr;
            }
            if (t.journal->datvorgaenge->recordCount() < 2)
                return nullptr;
            t.journal->datvorgaenge->moveTo(0);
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
        if (const auto *c = qobject_cast<const LookupCombo *>(feld))
            return c->lineEdit()->text();
        return qobject_cast<const QPlainTextEdit *>(feld)->toPlainText();
    }

    // The window goes as the row says: Escape in the field, its close command, its frame closed,
    // the journal's change command on the list's next record, the journal closed.
    void verlassen(QWidget *w, const QString &wie)
    {
        if (wie == u"Uebergabe") {
            vorgaenge *j = m_tag->journal;
            WindowFront::activate(j);
            WindowFixture::warten();
            j->datvorgaenge->moveTo(1);
            j->cmdaendern_Click();
        } else if (wie == u"Journal")
            Windows::frameOf(m_tag->journal)->close();
        else if (wie == u"Escape")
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
        QTest::addColumn<int>("eingabe");
        QTest::addColumn<QString>("wie");        // Escape, Befehl (the close command), Rahmen,
                                                 // Uebergabe (another record), Journal (closed)
        QTest::addColumn<bool>("fragt");         // the question is asked
        struct Fenster
        {
            const char *name;
            Weg weg;
            const char *schluessel;
            const char *feld;
            const char *getippt;
            // A look-up takes the row typed at once (the row's other fields with it): what is
            // typed there and deleted again is no way back to the record as it was.
            bool zurueck = true;
            // The field shows its value rounded: typed into and deleted again, it holds the
            // rounded value once it is left (for the journal).
            bool rundet = false;
        };
        QList<Fenster> fenster{
            {"document", Weg::Journal, "Lieferscheine", "txtInfo", "x"},
            {"stock-taking", Weg::Journal, "Bestände", "txtanmerkung", "x"},
            {"feeding", Weg::Journal, "Befüllungen", "txtmengeist_0", "1"},
            {"production", Weg::Journal, "Erzeugungen", "txtzählerstand1_0", "1"},
            {"maintenance", Weg::Journal, "Wartungen", "txtanmerkung", "x"},
            {"fuelling", Weg::Journal, "Tankungen", "txtanmerkung", "x"},
            {"measured values", Weg::Journal, "Messwerte", "txtMesswert_0", "1", true, true},
            {"weighing", Weg::Journal, "Wiegungen", "txtanmerkung", "x"},
            {"contract", Weg::Journal, "Vertrag", "txtanmerkung", "x"},
            {"analysis", Weg::Journal, "Analysen", "txtanmerkung", "x"},
            {"working time", Weg::Journal, "Arbeitszeit", "txtanmerkung", "x"},
            {"new invoice", Weg::Neu, "Rechnungen", "txtInfo", "x"},
            {"new feeding", Weg::Neu, "Befüllungen", "cboArtikel_0", "1", false},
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
            const bool abbrechen = f.weg == Weg::Journal || f.weg == Weg::Neu;
            QList<const char *> wege{"Escape", "Befehl", "Rahmen"};
            // The journal hands its editor the next row of its list; it closes with its editors.
            if (f.weg == Weg::Journal)
                wege << "Uebergabe";
            if (abbrechen)
                wege << "Journal";
            for (const char *wie : std::as_const(wege)) {
                const bool befehlFragt = !(abbrechen && QByteArray(wie) == "Befehl");
                const QString weg = QByteArray(wie) == "Befehl" ? (abbrechen ? "Abbrechen" : "Schließen") : wie;
                QTest::addRow("%s, %s, changed", f.name, qPrintable(weg))
                    << int(f.weg) << f.schluessel << f.feld << f.getippt << int(Eingabe::Geaendert) << wie
                    << befehlFragt;
                if (f.zurueck && !(f.rundet && QByteArray(wie) == "Uebergabe"))
                    QTest::addRow("%s, %s, unchanged", f.name, qPrintable(weg))
                        << int(f.weg) << f.schluessel << f.feld << f.getippt << int(Eingabe::Zurueck) << wie << false;
                QTest::addRow("%s, %s, entered", f.name, qPrintable(weg))
                    << int(f.weg) << f.schluessel << f.feld << f.getippt << int(Eingabe::NurBetreten) << wie << false;
            }
        }
    }

    // A changed record asks before it goes: "Abbrechen" keeps the window in front with the
    // change (and the record it shows), "Nein" lets it go without storing anything, and the
    // window behind comes to the front, or the window takes the record handed over. A record only
    // entered goes without a question and stores nothing either.
    void fragt()
    {
        QFETCH(int, weg);
        QFETCH(QString, schluessel);
        QFETCH(QString, feld);
        QFETCH(QString, getippt);
        QFETCH(int, eingabe);
        QFETCH(QString, wie);
        QFETCH(bool, fragt);
        Tag &t = *m_tag;
        QWidget *w = oeffnen(Weg(weg), schluessel);
        QVERIFY2(w, qPrintable(schluessel));
        QPointer<QWidget> fenster(w);
        QTRY_VERIFY(WindowFront::isFront(w));
        auto *editor = qobject_cast<RecordEditor *>(w);
        const qint64 geladen = editor ? editor->schluessel() : 0;
        // The window opened behind it: the master-data window for a catalogue, else the journal.
        QWidget *dahinter =
            Weg(weg) == Weg::Katalog && wie == u"Rahmen" ? static_cast<QWidget *>(stamm::instanz()) : t.journal.data();
        auto *f = w->findChild<QWidget *>(feld);
        QVERIFY2(f && f->isEnabled(), qPrintable(feld));
        showPagesHolding(f, w);
        QVERIFY2(f->isVisible(), qPrintable(feld));
        const qint64 vorher = Tag::geschrieben();
        const qsizetype gezeigt = t.dialogs().shown().size();
        if (Eingabe(eingabe) == Eingabe::NurBetreten) {
            WindowFixture::betreten(f, WindowFixture::Eingabe::Klick);
        } else {
            // Typed in front of what the field shows: a number stays a number of its format.
            const QString vorTippen = text(f);
            WindowFixture::betreten(f, WindowFixture::Eingabe::Maus);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            WindowFixture::tippen(f, getippt, nullptr,
                                  {WindowFixture::Eingabe::Drin, WindowFixture::Eingabe::Behalten,
                                   WindowFixture::Eingabe::Zeichen, false});
            QVERIFY(text(f) != vorTippen);
        }
        // Unchanged: what was typed deleted again, the field shows what its load showed.
        if (Eingabe(eingabe) == Eingabe::Zurueck) {
            QTest::keyClick(f, Qt::Key_Backspace);
            WindowFixture::warten();
        }
        const QString getipptGezeigt = text(f);
        // A catalogue's Ok stores only a row that shows a change.
        if (Weg(weg) == Weg::Katalog)
            QTRY_COMPARE(w->findChild<QPushButton *>(QStringLiteral("cmdok"))->isEnabled(),
                         Eingabe(eingabe) == Eingabe::Geaendert);
        const QString frage = Texte::textlesen(w->objectName(), QStringLiteral("Allgemein"),
                                               QStringLiteral("schliessen"), QStringLiteral("frage"));
        QVERIFY(!frage.isEmpty());
        if (fragt) {
            // "Abbrechen": the window stays in front with what was typed.
            t.dialogs().expectMessage(Dialogs::Answer::Cancel, frage);
            verlassen(w, wie);
            QCOMPARE(t.dialogs().pending(), 0);
            QVERIFY(fenster && w->isVisible());
            QTRY_VERIFY(WindowFront::isFront(w));
            // What was typed stays; left for the journal, the field shows it in its own format.
            if (wie != u"Uebergabe")
                QCOMPARE(text(f), getipptGezeigt);
            if (editor)
                QCOMPARE(editor->schluessel(), geladen);
            if (wie == u"Journal")
                QVERIFY(t.journal && t.journal->isVisible());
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
        QCOMPARE(Tag::geschrieben(), vorher);
        if (wie == u"Uebergabe") {
            // The window stays for the record handed over, in front.
            QVERIFY(fenster && fenster->isVisible());
            QVERIFY(editor->schluessel() != geladen);
            QTRY_VERIFY(WindowFront::isFront(w));
            return;
        }
        QVERIFY(!fenster || !fenster->isVisible());
        if (wie == u"Journal") {
            QVERIFY(!t.journal);
            return;
        }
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
