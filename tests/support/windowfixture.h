#pragma once

#include "support/editorstage.h"
#include "support/testenvironment.h"

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/plantdb.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/rights.h"
#include "shell/mdi0.h"
#include "shell/storeregistry.h"
#include "ui/entryfield.h"
#include "ui/lookupcombo.h"
#include "ui/recordeditor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <optional>

// The world of a window test: a plant copied from a template the build made (or a new, empty one)
// and made the open plant, the program's defaults read from it, a fixed "now", a main window with
// a work area (a bare one or the program's own) in which the editors open as the journal opens
// them (EditorStage), scripted dialogs (the environment's), typing as a user does and reads of
// what was stored. A test derives its plant from it: the constructor adds the rows the cases
// need, registers the windows and shows the stage; the cases open the windows, type and read back.
class WindowFixture
{
public:
    struct Options
    {
        // A template database the build made, the absolute path of another plant file, or empty:
        // a new plant file without a table.
        QString vorlage = QStringLiteral("Stammdaten Deutschland.0000");
        // The plant file's name in the data folder.
        QString datei = QStringLiteral("probe.0001");
        // The clock the program reads; none leaves the real one.
        std::optional<QDateTime> jetzt = QDateTime(QDate(2024, 3, 5), QTime(8, 30));
        // Reads the plant's defaults (`StdLNr...`) as the program start does.
        bool standardwerte = true;
        // The program's main window (menu, tool bars, work area) in place of a bare one; it and
        // every window in it close before the plant does.
        bool programmfenster = false;
        // No main window at all: the window under test stands alone, as a top-level window.
        bool hauptfenster = true;
    };
    // The real clock and no defaults read, for windows that need neither.
    static Options schlicht()
    {
        Options o;
        o.jetzt.reset();
        o.standardwerte = false;
        return o;
    }
    // As `schlicht`, and the window under test stands alone without a main window.
    static Options freistehend()
    {
        Options o = schlicht();
        o.hauptfenster = false;
        return o;
    }

    // `editoren` are the record editors the test registers; they are unloaded at the end.
    explicit WindowFixture(const QStringList &editoren = {}) : WindowFixture(editoren, Options()) {}
    WindowFixture(const QStringList &editoren, const Options &o)
        : buehne(stage(o)), m_editoren(editoren), m_programmfenster(o.programmfenster)
    {
        if (!o.hauptfenster)
            upcalls().mainWindow = nullptr;
        if (o.vorlage.isEmpty() ? !env.emptyPlant(o.datei) : !env.plantFromTemplate(o.vorlage, o.datei))
            qFatal("cannot make the plant %s", qPrintable(o.vorlage));
        g().EnterAlsTab = 0;
        storesRegistrieren();
        if (o.standardwerte)
            StandardwerteLaden();
        if (o.jetzt)
            Clock::set(*o.jetzt);
    }
    virtual ~WindowFixture()
    {
        editorenVerbergen();
        if (m_programmfenster)
            buehne.schliessen();
        RecordEditor::unloadEditors(m_editoren);
        WindowFactory::close(WindowName::Journal);
        QCoreApplication::processEvents();
        Clock::reset();
        g().Rechte = Rights();
        for (const QString &n : QSqlDatabase::connectionNames())
            Db::close(n);
    }
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    // What a case left in the record editors goes with the test: they hide before they are
    // unloaded, so that no question of a change asks for an answer the case did not script.
    static void editorenVerbergen()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (qobject_cast<RecordEditor *>(w) && w->isVisible())
                w->hide();
    }
    // Shows the main window; call it once the windows are registered.
    void zeigen() { buehne.zeigen(); }
    // Opens the editor as the journal does with the record kind, action and key.
    template <class T> T *oeffnen(const QString &editor, int art, int aktion, qint64 schluessel, const QString &titel)
    {
        return buehne.oeffnen<T>(editor, art, aktion, schluessel, titel);
    }
    ScriptedDialogs &dialogs() { return env.dialogs(); }
    // Each message from now on shows a real box over the main window, which takes the activation
    // and gives it back after the box's caller has gone on, as the window manager does.
    void echteMeldungen()
    {
        env.dialogs().whileMessageShown([this] {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), QStringLiteral("Fehler"), QMessageBox::Ok,
                            &buehne.haupt);
            QTimer::singleShot(100, &box, &QDialog::accept);
            box.exec();
            buehne.haupt.activateWindow();
        });
    }

    // --- The plant -------------------------------------------------------------------------
    // A statement the test needs to succeed; a failing one stops the test.
    static void exec(const QString &sql, const QVariantList &v = {})
    {
        if (const DbError e = Db::exec(PlantDb::plantDatabase(), sql, v))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
    }
    // The first value of the first row; an invalid QVariant without a row or on an error.
    static QVariant wert(const QString &sql, const QVariantList &v = {})
    {
        QSqlQuery q(PlantDb::plantDatabase());
        if (Db::query(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    static qint64 id(const QString &sql, const QVariantList &v = {}) { return wert(sql, v).toLongLong(); }
    // The first value of every row, as keys; a failing statement stops the test.
    static QList<qint64> ids(const QString &sql, const QVariantList &v = {})
    {
        QSqlQuery q(PlantDb::plantDatabase());
        if (const DbError e = Db::query(q, sql, v))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
        QList<qint64> keys;
        while (q.next())
            keys << q.value(0).toLongLong();
        return keys;
    }
    // The key of the row of `tabelle` (as written in SQL) with that `Nummer`; a row the test
    // expects and the plant lacks stops the test.
    static qint64 schluessel(const QString &tabelle, int nummer)
    {
        const QVariant k = wert(QStringLiteral("select lnummer from %1 where Nummer = ?").arg(tabelle), {nummer});
        if (!k.isValid())
            qFatal("no row %d in %s", nummer, qPrintable(tabelle));
        return k.toLongLong();
    }
    static qint64 artikel(const QString &kuerzel)
    {
        return id(QStringLiteral("select lnummer from Artikel where \"kürzel\" = ?"), {kuerzel});
    }

    // --- Typing ----------------------------------------------------------------------------
    // How `tippen` enters a field, what becomes of its old text, and how the keys arrive.
    struct Eingabe
    {
        enum Betreten {
            Fokus, // the focus set on it
            Maus,  // the focus given to it as a mouse click gives it
            Klick, // a real mouse click into it
            Drin,  // it has the focus already
        };
        enum Alt {
            Loeschen,       // selected and deleted by its key first (an empty text clears it)
            Ueberschreiben, // selected and typed over
            Ersetzen,       // selected and typed over; an empty text deletes it by its key
            Behalten,       // kept: the text is typed at the cursor
            Setzen,         // replaced without keys
        };
        enum Tasten {
            Tastatur, // ASCII by its keys, other characters (umlauts, "€") as key events of their text
            Zeichen,  // every character as a key event of its text alone
        };
        Betreten betreten = Fokus;
        Alt alt = Loeschen;
        Tasten tasten = Tastatur;
        // An entry field's value taken at once (as leaving it would), which must succeed.
        bool festschreiben = false;
    };
    // After the focus a click gives, the old text typed over by characters as their text, an
    // empty text deleted.
    static Eingabe ersetzt() { return {Eingabe::Maus, Eingabe::Ersetzen, Eingabe::Zeichen, false}; }
    // After a click into the field, every character as its text (umlauts too).
    static Eingabe geklickt() { return {Eingabe::Klick, Eingabe::Loeschen, Eingabe::Zeichen, false}; }
    // After the focus a click gives, every character as its text.
    static Eingabe zeichenweise() { return {Eingabe::Maus, Eingabe::Loeschen, Eingabe::Zeichen, false}; }
    // After the focus a click gives, the old text deleted by its key, then the keys.
    static Eingabe geloescht() { return {Eingabe::Maus, Eingabe::Loeschen, Eingabe::Tastatur, false}; }
    // After the focus a click gives, the new text put in without keys.
    static Eingabe gesetzt() { return {Eingabe::Maus, Eingabe::Setzen, Eingabe::Tastatur, false}; }
    // After the focus is set, the old text selected and typed over; `festschreiben` as in Eingabe.
    static Eingabe ueberschrieben(bool festschreiben = false)
    {
        return {Eingabe::Fokus, Eingabe::Ueberschreiben, Eingabe::Tastatur, festschreiben};
    }
    // Types into a field of the window as a user does, then moves the focus to `weiter` (a field,
    // or a tab page turned to) the way the field was entered, so the field's leave check runs; without
    // `weiter` the focus stays in the field.
    static void tippen(QWidget *feld, const QString &text, QWidget *weiter = nullptr)
    {
        tippen(feld, text, weiter, Eingabe());
    }
    static void tippen(QWidget *feld, const QString &text, QWidget *weiter, const Eingabe &e)
    {
        // `ziel` takes the focus and the keys, `zeile` holds the text: a look-up's line takes both,
        // a list box passes the keys to its line; a control without a line takes the keys as they come.
        QWidget *ziel = feld->focusProxy() ? feld->focusProxy() : feld;
        auto *zeile = qobject_cast<QLineEdit *>(ziel);
        if (auto *cbo = qobject_cast<LookupCombo *>(ziel))
            ziel = zeile = cbo->lineEdit();
        else if (auto *cbo = qobject_cast<QComboBox *>(ziel))
            zeile = cbo->lineEdit();
        if (e.betreten != Eingabe::Drin)
            betreten(ziel, e.betreten);
        const bool loeschen = e.alt == Eingabe::Loeschen || (e.alt == Eingabe::Ersetzen && text.isEmpty());
        if (zeile && e.alt != Eingabe::Behalten)
            zeile->selectAll();
        if (loeschen)
            QTest::keyClick(ziel, Qt::Key_Delete);
        if (e.alt == Eingabe::Setzen) {
            if (!zeile)
                qFatal("%s holds no text to set", qPrintable(feld->objectName()));
            zeile->setText(text);
        } else {
            for (const QChar c : text) {
                if (e.tasten == Eingabe::Tastatur && c.unicode() < 128)
                    QTest::keyClick(ziel, c.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, ziel, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
        warten();
        if (e.festschreiben) {
            auto *eintrag = qobject_cast<EntryField *>(feld);
            QVERIFY2(eintrag && eintrag->commit(), qPrintable(feld->objectName()));
        }
        if (weiter)
            betreten(weiter, e.betreten == Eingabe::Drin ? Eingabe::Fokus : e.betreten);
    }
    // Moves the focus into `w` as a user does, by `wie`, and lets what it set off run (a leave
    // check runs after the event that moved the focus). A page of a tab control is turned to.
    static void betreten(QWidget *w, Eingabe::Betreten wie = Eingabe::Fokus)
    {
        auto *tab = w->parentWidget() ? qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()) : nullptr;
        if (tab && tab->indexOf(w) >= 0)
            tab->setCurrentWidget(w);
        else if (wie == Eingabe::Klick)
            QTest::mouseClick(w, Qt::LeftButton);
        else if (wie != Eingabe::Drin)
            w->setFocus(wie == Eingabe::Maus ? Qt::MouseFocusReason : Qt::OtherFocusReason);
        warten();
    }
    // Lets what the last step set off run.
    static void warten()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // A look-up entered by a click, its list dropped down and scrolled to its end twice (a list
    // read in chunks reads the rows shown), then its row `zeile` clicked; how many rows the list
    // showed when it dropped down and at its end.
    static std::pair<int, int> tiefWaehlen(LookupCombo *cbo, int zeile)
    {
        QTest::mouseClick(cbo->lineEdit(), Qt::LeftButton);
        warten();
        cbo->dropDown();
        QTableView *v = cbo->listView();
        const int zuerst = v->model()->rowCount();
        for (int i = 0; i < 2; ++i) {
            v->scrollToBottom();
            warten();
        }
        const int zuletzt = v->model()->rowCount();
        if (zeile < zuletzt) {
            v->scrollTo(v->model()->index(zeile, 1));
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(zeile, 1)).center());
            warten();
        }
        return {zuerst, zuletzt};
    }
    // Two article rows of a list of `alle` articles, each left for `weiter` without a message: in
    // `getippt` the article `gesucht` found by the start of its name typed and Enter; in
    // `gescrollt` its list's row `zeile`, the article `gewaehlt`, taken as tiefWaehlen takes it.
    // Each row then shows its article's short name and name and holds its key.
    void artikelFinden(LookupCombo *getippt, const QString &anfang, qint64 gesucht, LookupCombo *gescrollt, int zeile,
                       qint64 gewaehlt, int alle, QWidget *weiter)
    {
        const auto zeigt = [](LookupCombo *cbo, qint64 artikel) {
            QCOMPARE(cbo->tag(), QString::number(artikel));
            QCOMPARE(cbo->text(),
                     wert(QStringLiteral("select \"kürzel\" || ' ' || bezeichnung from Artikel where lnummer = ?"),
                          {artikel})
                         .toString());
        };
        tippen(getippt, anfang, nullptr, geklickt());
        QCOMPARE(getippt->enterRow(), 0);
        QTest::keyClick(getippt->lineEdit(), Qt::Key_Return);
        betreten(weiter, Eingabe::Klick);
        QCOMPARE(dialogs().shown().size(), 0);
        zeigt(getippt, gesucht);
        QCOMPARE(tiefWaehlen(gescrollt, zeile), (std::pair<int, int>{64, alle}));
        betreten(weiter, Eingabe::Klick);
        QCOMPARE(dialogs().shown().size(), 0);
        zeigt(gescrollt, gewaehlt);
    }

    TestEnvironment env;
    EditorStage buehne;

private:
    static EditorStage stage(const Options &o)
    {
        if (!o.programmfenster)
            return EditorStage();
        auto *mdi = new MDI0;
        return EditorStage(std::unique_ptr<QMainWindow>(mdi), mdi->mdiArea());
    }

    QStringList m_editoren;
    bool m_programmfenster = false;
};
