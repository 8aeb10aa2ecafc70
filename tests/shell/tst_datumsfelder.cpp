// Every date field of every window the program opens by name, in the started program: a date that
// does not exist, typed and left with Tab, is refused at the field with a German message, the
// field keeping its value and the focus.
#include "platform/globals.h"
#include "programmvorlage.h"
#include "shell/mdi0.h"
#include "shell/start.h"
#include "support/answeringdialogs.h"
#include "support/testenvironment.h"
#include "ui/datefield.h"
#include "ui/evaluationtree.h"
#include "ui/formsupport.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// Keeps what it was asked; a question is answered No, so that nothing typed here is stored.
class Dialoge : public AnsweringDialogs
{
public:
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        texte << m.text;
        return plainAnswer(m.buttons, false);
    }
    QStringList texte;
};

// Five rounds, because handling one event can post further ones. It waits for no set time, so a
// timer that is not yet due may stay pending.
void warten()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The program is started once and serves every row, so each row has to leave its windows closed
// and the field values as it found them.
class tst_datumsfelder : public QObject
{
    Q_OBJECT

    TestEnvironment *m_env = nullptr;
    // Borrowed: Dialogs::install takes over the ownership, and the pointer stays only to read and
    // clear the recorded texts.
    Dialoge *m_dialoge = nullptr;

private slots:
    // The dialogs go in before Start::Main, so that a message during the start is answered by them
    // too. If a check fails here, Qt Test runs none of the rows.
    void initTestCase()
    {
        m_env = new TestEnvironment;
        QVERIFY(!programmvorlageAnlegen(m_env->programDir()).isEmpty());
        auto dialoge = std::make_unique<Dialoge>();
        m_dialoge = dialoge.get();
        Dialogs::install(std::move(dialoge));
        Start::hooksInstallieren();
        QVERIFY(Start::Main());
        QVERIFY(QTest::qWaitForWindowExposed(Start::hauptfenster()));
        warten();
    }

    void cleanupTestCase()
    {
        Start::zuruecksetzen();
        QDir(m_env->tempPath(QString())).removeRecursively();
    }

    // One row a window, tagged with its name, so that a single window can be run from the command
    // line.
    void datum_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : WindowFactory::names())
            if (name != WindowName::SignOn)
                QTest::newRow(qPrintable(name)) << name;
    }

    void datum()
    {
        QFETCH(QString, name);
        m_dialoge->texte.clear();
        if (EvaluationTree::has(name) && name != WindowName::EvaluationTree) {
            WindowFactory::open(WindowName::EvaluationTree);
            warten();
        }
        // The evaluation's tree was opened above, before the evaluation itself is shown.
        QWidget *w = EvaluationTree::has(name) ? EvaluationTree::show(name) : WindowFactory::open(name);
        warten();
        // A pointer alone is not enough: the factory must still find the window by its name after
        // the events have run.
        if (!w || !WindowFactory::find(name))
            QSKIP("does not open without more");
        QList<DateField *> felder;
        // A field on a page that is not in front counts as hidden, so its page is shown before
        // visibility is asked.
        for (DateField *f : w->findChildren<DateField *>()) {
            showPagesHolding(f, w);
            if (f->isVisibleTo(w) && f->isEnabled() && !f->isReadOnly())
                felder << f;
        }
        if (felder.isEmpty()) {
            // QSKIP leaves the function at once, so the window is closed before it.
            Windows::frameOf(w)->close();
            warten();
            QSKIP("no date field to type into");
        }
        // Day, month, year without separators: 29022023 fails because 2023 is no leap year,
        // 31022024 although 2024 is one, 15132024 by its month 13.
        const QStringList unmoeglich{"31022024", "29022023", "31042024", "32012024",
                                     "00012024", "15132024", "15002024"};
        for (DateField *f : felder) {
            for (const QString &datum : unmoeglich) {
                const QString wo = name + u'/' + f->objectName() + u'/' + datum;
                const QString vorher = f->value();
                // Collecting the fields may have left another page in front, and a hidden field
                // cannot take the focus.
                showPagesHolding(f, w);
                f->window()->activateWindow();
                QApplication::setActiveWindow(f->window());
                f->setFocus(Qt::TabFocusReason);
                warten();
                if (QApplication::focusWidget() != f)
                    QFAIL(qPrintable(wo + QStringLiteral(": the field takes no focus, it is in ") +
                                     (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                  : QStringLiteral("nothing"))));
                // Messages caused by moving the focus here are dropped, so that only those of the
                // Tab below count.
                m_dialoge->texte.clear();
                // Armed as the leave of the field before leaves the checks.
                g().KontrolleGlobal = 1;
                // The digits then replace the old text instead of being added to it.
                f->selectAll();
                QTest::keyClicks(f, datum);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                warten();
                QVERIFY2(!m_dialoge->texte.isEmpty(),
                         qPrintable(wo + QStringLiteral(": taken without a word (shows %1, focus in %2)")
                                             .arg(f->text(), QApplication::focusWidget()
                                                                 ? QApplication::focusWidget()->objectName()
                                                                 : QStringLiteral("nothing"))));
                // "atum" matches both "Datum" and a word ending in "datum". A second message for
                // the same entry fails as well.
                QVERIFY2(m_dialoge->texte.size() == 1 && m_dialoge->texte.first().contains(QStringLiteral("atum")),
                         qPrintable(wo + u' ' + m_dialoge->texte.join(u'|')));
                QVERIFY2(QApplication::focusWidget() == f,
                         qPrintable(wo + QStringLiteral(": the focus is in ") +
                                    (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                 : QStringLiteral("nothing"))));
                // An empty field may take the window's default; a date it held stays.
                if (!vorher.isEmpty())
                    QCOMPARE(f->value(), vorher);
                // The value as it was, set by code: the refused entry goes.
                f->setValue(vorher);
                warten();
            }
        }
        m_dialoge->texte.clear();
        Windows::frameOf(w)->close();
        warten();
    }
};

QTEST_MAIN(tst_datumsfelder)
#include "tst_datumsfelder.moc"
