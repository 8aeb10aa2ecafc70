#include "plantfixture.h"

#include "common/datacontrol.h"
#include "common/upcalls.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/recordeditor.h"
#include "ui/timefield.h"
#include "ui/windowfactory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

// A record window on two tab pages. It borrows the plant window's name, whose field texts the
// messages read.
class Probe : public RecordEditor
{
public:
    explicit Probe(QWidget *parent = nullptr) : RecordEditor(QStringLiteral("Betriebe"), parent)
    {
        auto *l = new QVBoxLayout(this);
        tab = new QTabWidget(this);
        auto *seite0 = new QWidget;
        auto *seite1 = new QWidget;
        auto *l0 = new QVBoxLayout(seite0);
        auto *l1 = new QVBoxLayout(seite1);
        txtbetriebname = feld<QLineEdit>("txtbetriebname", l0);
        txtzahl = feld<NumberField>("txtzahl", l0);
        txtdatum = feld<DateField>("txtdatum", l0);
        cboliste = feld<QComboBox>("cboliste", l0);
        cboliste->addItems({"a", "b"});
        cbonachschlagen = feld<LookupCombo>("cbonachschlagen", l0);
        chkaktiv = feld<QCheckBox>("chkaktiv", l0);
        txtanmerkung = feld<QPlainTextEdit>("txtanmerkung", l0);
        txtrand = feld<QLineEdit>("txtrand", l1);
        txtzeit = feld<TimeField>("txtzeit", l1);
        txtmenge = feld<QSpinBox>("txtmenge", l1);
        tab->addTab(seite0, QStringLiteral("1"));
        tab->addTab(seite1, QStringLiteral("2"));
        l->addWidget(tab);
        for (const char *n : {"cmdok", "cmdabbrechen", "cmdweiter", "cmdzurück"}) {
            auto *b = new QPushButton(QString::fromUtf8(n), this);
            b->setObjectName(QString::fromUtf8(n));
            l->addWidget(b);
        }
        cmdok = findChild<QPushButton *>(QStringLiteral("cmdok"));
        cmdabbrechen = findChild<QPushButton *>(QStringLiteral("cmdabbrechen"));
        cmdweiter = findChild<QPushButton *>(QStringLiteral("cmdweiter"));
        connect(cmdok, &QPushButton::clicked, this, [this] { ++okGedrueckt; });
        enterChain({{txtbetriebname, txtrand}, {txtrand, cmdok}});
    }

    QTabWidget *tab;
    QLineEdit *txtbetriebname, *txtrand;
    NumberField *txtzahl;
    DateField *txtdatum;
    TimeField *txtzeit;
    QSpinBox *txtmenge;
    QComboBox *cboliste;
    LookupCombo *cbonachschlagen;
    QCheckBox *chkaktiv;
    QPlainTextEdit *txtanmerkung;
    QPushButton *cmdok, *cmdabbrechen, *cmdweiter;
    int okGedrueckt = 0;
    // What the activations did, with the caption at that moment.
    QStringList protokoll;

    using RecordEditor::beginLoad;
    using RecordEditor::emptyFields;
    using RecordEditor::endLoad;
    using RecordEditor::setEscapeKey;

protected:
    QWidget *firstField() const override { return txtrand; }
    void Neu() override { protokoll << QStringLiteral("Neu ") + windowTitle(); }
    void Laden() override { protokoll << QStringLiteral("Laden %1 %2").arg(aktion()).arg(schluessel()); }

private:
    template <class T> T *feld(const char *name, QVBoxLayout *l)
    {
        T *w = nullptr;
        if constexpr (std::is_same_v<T, LookupCombo>)
            w = new T(QString(), this);
        else
            w = new T(this);
        w->setObjectName(QString::fromUtf8(name));
        l->addWidget(w);
        return w;
    }
};

// A record window that prepares itself through the base; it logs the steps of a hand-over, whose
// first step empties the window. Its name has no texts, which the preparation would look for.
class VorbereiteteProbe : public RecordEditor
{
public:
    VorbereiteteProbe() : RecordEditor(QStringLiteral("Vorbereitet"))
    {
        txtnummer = new QLineEdit(this);
        txtnummer->setObjectName(QStringLiteral("txtnummer"));
        requestPreparation({.dataSources = false});
    }

    QLineEdit *txtnummer;
    QStringList protokoll;

protected:
    QWidget *firstField() const override { return txtnummer; }
    void prepareWindow() override { protokoll << QStringLiteral("vorbereitet"); }
    void beginTakeOver() override
    {
        protokoll << QStringLiteral("beginnen");
        beginLoad();
    }
    void Neu() override { protokoll << QStringLiteral("Neu"); }
    void Laden() override { protokoll << QStringLiteral("Laden %1 %2").arg(aktion()).arg(schluessel()); }
};

// The base of the record windows: the activation protocol, the default button and Enter chains,
// Escape, refused fields on their tab page, fields emptied before a load, the save blocked after
// an incomplete load or for a reader, and the registry that keeps each editor once.
class tst_recordeditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    Probe *zeigen()
    {
        auto *w = new Probe;
        auto *sub = f->buehne.flaeche->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        QCoreApplication::processEvents();
        return w;
    }
    static void enter(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        WindowFixture::Options o = WindowFixture::schlicht();
        o.vorlage.clear();
        f = std::make_unique<WindowFixture>(QStringList(), o);
        PlantFixture::tabellenAnlegen();
        WindowFixture::exec(QStringLiteral("create table System (Kunde integer, Anmerkung text)"));
        f->zeigen();
        g().MeldungTitel1 = QStringLiteral("Titel1");
    }
    void cleanup()
    {
        QCOMPARE(f->dialogs().pending(), 0);
        f->buehne.schliessen();
        f.reset();
    }

    // Enter presses the save button unless it moves on like Tab; a text box keeps it for its line
    // break; the chain moves across tab pages.
    void handleEnter_data()
    {
        QTest::addColumn<int>("enterAlsTab");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<bool>("okAn");
        QTest::addColumn<int>("gedrueckt");
        QTest::addColumn<QString>("fokus");
        QTest::newRow("default button") << 0 << "txtbetriebname" << true << 1 << "txtbetriebname";
        QTest::newRow("number field") << 0 << "txtzahl" << true << 1 << "txtzahl";
        QTest::newRow("text box keeps Enter") << 0 << "txtanmerkung" << true << 0 << "txtanmerkung";
        QTest::newRow("save button off") << 0 << "txtbetriebname" << false << 0 << "txtbetriebname";
        QTest::newRow("chain to the other page") << 1 << "txtbetriebname" << true << 0 << "txtrand";
        QTest::newRow("chain to the button") << 1 << "txtrand" << true << 0 << "cmdok";
        QTest::newRow("not in the chain") << 1 << "txtzahl" << true << 0 << "txtzahl";
    }
    void handleEnter()
    {
        QFETCH(int, enterAlsTab);
        QFETCH(QString, feld);
        QFETCH(bool, okAn);
        g().EnterAlsTab = enterAlsTab;
        Probe *w = zeigen();
        w->Form_Activate();
        w->cmdok->setEnabled(okAn);
        QCOMPARE(w->cmdok->isDefault(), enterAlsTab == 0);
        enter(w->findChild<QWidget *>(feld));
        QTEST(w->okGedrueckt, "gedrueckt");
        QTEST(QApplication::focusWidget()->objectName(), "fokus");
        if (QApplication::focusWidget() == w->txtrand)
            QCOMPARE(w->tab->currentIndex(), 1);
    }

    // Escape runs the cancel command, closes the window or does nothing, as the window says.
    void escape()
    {
        Probe *w = zeigen();
        g().Eingabeart = QStringLiteral("Angebote");
        g().KontrolleGlobal = 1;
        QTest::keyClick(w->txtbetriebname, Qt::Key_Escape);
        QVERIFY(g().Eingabeart.isEmpty());
        QCOMPARE(g().KontrolleGlobal, 0);
        QCOMPARE(QApplication::focusWidget(), w->cmdabbrechen);
        QCOMPARE(g().EscapeAktiv, 0);
        w->setEscapeKey(RecordEditor::EscapeKey::Nothing);
        g().Eingabeart = QStringLiteral("Angebote");
        QTest::keyClick(w->txtbetriebname, Qt::Key_Escape);
        QCOMPARE(g().Eingabeart, QStringLiteral("Angebote"));
        QPointer<QWidget> rahmen = w->parentWidget();
        w->setEscapeKey(RecordEditor::EscapeKey::Schliessen);
        QTest::keyClick(w->txtrand, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!rahmen || !rahmen->isVisible());
    }

    // A refused field: its message, the flags, and the focus back to it on its page.
    void feldfehler()
    {
        Probe *w = zeigen();
        w->tab->setCurrentIndex(0);
        w->txtbetriebname->setFocus();
        g().KontrolleGlobal = 1;
        f->dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Rand"));
        w->fieldError(w->txtrand);
        QCoreApplication::processEvents();
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(g().KontrolleGlobal, 0);
        QCOMPARE(w->tab->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), w->txtrand);
    }

    // A load begins with every field empty, nothing signalling, and blocks the save until it ends.
    void leerenVorDemLaden()
    {
        Probe *w = zeigen();
        w->txtbetriebname->setText(QStringLiteral("alt"));
        w->txtzahl->setValue(Currency::fromRaw(50000));
        w->txtdatum->setValue(QStringLiteral("20240102"));
        w->cboliste->setCurrentIndex(1);
        w->cbonachschlagen->setText(QStringLiteral("Mais"));
        w->cbonachschlagen->setTag(QStringLiteral("7"));
        w->chkaktiv->setChecked(true);
        w->txtanmerkung->setPlainText(QStringLiteral("alt"));
        w->txtzeit->setValue(QStringLiteral("123456"));
        w->txtmenge->setValue(5);
        int signale = 0;
        connect(w->chkaktiv, &QCheckBox::toggled, this, [&] { ++signale; });
        connect(w->cboliste, &QComboBox::currentIndexChanged, this, [&] { ++signale; });
        QVERIFY(w->saveAllowed());
        w->beginLoad();
        QVERIFY(w->txtbetriebname->text().isEmpty());
        QVERIFY(!w->txtzahl->value());
        QVERIFY(w->txtdatum->value().isEmpty());
        QCOMPARE(w->txtdatum->text(), QStringLiteral(".."));
        QCOMPARE(w->cboliste->currentIndex(), -1);
        QVERIFY(w->cbonachschlagen->text().isEmpty());
        QVERIFY(w->cbonachschlagen->tag().isEmpty());
        QVERIFY(!w->chkaktiv->isChecked());
        QVERIFY(w->txtanmerkung->toPlainText().isEmpty());
        QVERIFY(w->txtzeit->value().isEmpty());
        QCOMPARE(w->txtzeit->text(), QStringLiteral("::"));
        // The text inside a spin box is its own, not a field of the window.
        QCOMPARE(w->txtmenge->text(), QStringLiteral("5"));
        QCOMPARE(signale, 0);
        QVERIFY(!w->saveAllowed());
        w->endLoad();
        QVERIFY(w->saveAllowed());
    }

    // The activation carries out a hand-over for this window once, leaves one for another window,
    // and takes the kind's right into the window.
    void aktivierung_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("aktion");
        QTest::addColumn<QString>("rechteText"); // "-" = no account row
        QTest::addColumn<QString>("protokoll");
        QTest::addColumn<bool>("blaettern");
        QTest::addColumn<int>("nurLesen");
        QTest::newRow("change") << "Betriebe" << 3 << "-"
                                << "Laden 3 42" << true << 0;
        QTest::newRow("new") << "Betriebe" << 4 << "-"
                             << "Neu " << false << 0;
        QTest::newRow("copy") << "Betriebe" << 5 << "-"
                              << "Laden 5 42" << false << 0;
        QTest::newRow("for another window") << "vorgänge1" << 3 << "-"
                                            << "" << false << 0;
        QTest::newRow("reader") << "Betriebe" << 3 << "22221"
                                << "Laden 3 42" << true << 1;
        QTest::newRow("writer") << "Betriebe" << 3 << "22222"
                                << "Laden 3 42" << true << 0;
        QTest::newRow("digit missing") << "Betriebe" << 3 << "2222"
                                       << "Laden 3 42" << true << 1;
    }
    void aktivierung()
    {
        QFETCH(QString, editor);
        QFETCH(int, aktion);
        QFETCH(QString, rechteText);
        QFETCH(QString, protokoll);
        QFETCH(bool, blaettern);
        QFETCH(int, nurLesen);
        if (rechteText != QLatin1String("-")) {
            g().BenutzerNr = 5;
            g().Rechte = Rights(rechteText, true);
            WindowFixture::exec(QStringLiteral("insert into System (Kunde, Anmerkung) values (5, ?)"), {rechteText});
        }
        Probe *w = zeigen();
        w->cmdweiter->setEnabled(false);
        // Without an account row the save button keeps its state.
        w->cmdok->setEnabled(false);
        JournalLink::handOver({editor, 7, aktion, aktion == 4 ? 0 : 42});
        w->Form_Activate();
        QTEST(w->protokoll.join(u';'), "protokoll");
        QCOMPARE(g().JournalAktionOffen, protokoll.isEmpty() ? 1 : 0);
        QCOMPARE(w->cmdweiter->isEnabled(), blaettern);
        QCOMPARE(w->nurLesen(), nurLesen);
        QCOMPARE(w->cmdok->isEnabled(), rechteText != QLatin1String("-") && nurLesen == 0);
        QCOMPARE(w->saveAllowed(), nurLesen == 0);
        if (!protokoll.isEmpty())
            QCOMPARE(QApplication::focusWidget(), w->txtrand);
        // A second activation finds nothing to carry out.
        w->Form_Activate();
        QCOMPARE(w->protokoll.size(), protokoll.isEmpty() ? 0 : 1);
    }

    // The preparation runs once, before the hand-over or at the first showing, whichever comes
    // first; the hand-over's first step comes before Neu or Laden; a new record may be saved at
    // once, a record whose load has not ended may not.
    void vorbereitungUndUebernahme_data()
    {
        QTest::addColumn<bool>("zuerstZeigen");
        QTest::addColumn<int>("aktion");
        QTest::addColumn<QString>("protokoll");
        QTest::addColumn<bool>("speichern");
        QTest::newRow("new, handed over before showing") << false << 4 << "vorbereitet;beginnen;Neu" << true;
        QTest::newRow("new, shown first") << true << 4 << "vorbereitet;beginnen;Neu" << true;
        QTest::newRow("change") << true << 3 << "vorbereitet;beginnen;Laden 3 42" << false;
    }
    void vorbereitungUndUebernahme()
    {
        QFETCH(bool, zuerstZeigen);
        QFETCH(int, aktion);
        auto *w = new VorbereiteteProbe;
        auto *sub = f->buehne.flaeche->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        const auto zeigen = [sub] {
            sub->show();
            QCoreApplication::processEvents();
        };
        if (zuerstZeigen)
            zeigen();
        JournalLink::handOver({QStringLiteral("Vorbereitet"), 7, aktion, aktion == 4 ? 0 : 42});
        w->Form_Activate();
        if (!zuerstZeigen)
            zeigen();
        QTEST(w->protokoll.join(u';'), "protokoll");
        QTEST(w->saveAllowed(), "speichern");
    }

    // The registry makes an editor once and keeps it while it is closed; the caption is set before
    // its activation; unloading ends it.
    void registry()
    {
        RecordEditor::registerEditor(QStringLiteral("Betriebe"), [](QWidget *p) {
            auto *w = new Probe;
            w->setParent(p);
            return w;
        });
        JournalLink::handOver({QStringLiteral("Betriebe"), 1, 4, 0});
        auto *w = dynamic_cast<Probe *>(RecordEditor::launch(QStringLiteral("Betriebe"), QStringLiteral("Erster")));
        QCoreApplication::processEvents();
        QVERIFY(w);
        QCOMPARE(w->protokoll, QStringList({"Neu Erster"}));
        WindowFactory::close(QStringLiteral("Betriebe"));
        QCoreApplication::processEvents();
        QVERIFY(!w->isVisible());
        JournalLink::handOver({QStringLiteral("Betriebe"), 1, 4, 0});
        QCOMPARE(RecordEditor::launch(QStringLiteral("Betriebe"), QStringLiteral("Zweiter")), w);
        QCoreApplication::processEvents();
        QCOMPARE(w->protokoll, QStringList({"Neu Erster", "Neu Zweiter"}));
        QPointer<Probe> weg = w;
        RecordEditor::unloadEditors({QStringLiteral("Betriebe")});
        QCoreApplication::processEvents();
        QVERIFY(!weg);
        QVERIFY(!RecordEditor::launch(QStringLiteral("unbekannt"), {}));
        WindowFactory::unregisterWindow(QStringLiteral("Betriebe"));
    }
};

QTEST_MAIN(tst_recordeditor)
#include "tst_recordeditor.moc"
