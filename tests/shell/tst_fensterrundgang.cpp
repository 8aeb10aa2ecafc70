// Every window the program opens by name, opened in the started program on a 1280 x 800 screen:
// it fits the main window's work area (or the screen) with every button whole in sight, no two of
// its captions share an access letter, Tab gets from its last stop round to its first, and its focus
// chain is the one kept in tabketten.txt beside this file.
#include "common/texte.h"
#include "platform/globals.h"
#include "shell/mdi0.h"
#include "shell/start.h"
#include "support/answeringdialogs.h"
#include "support/testenvironment.h"
#include "ui/accesskeys.h"
#include "ui/evaluationtree.h"
#include "ui/lookupcombo.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QTableView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers every box as Enter would (a retry excepted), and keeps what it was asked.
class EnterDialoge : public AnsweringDialogs
{
public:
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        texte << m.text;
        return m.defaultButton ? *m.defaultButton : plainAnswer(m.buttons, true);
    }
    QStringList texte;
};

bool kopieren(const QString &von, const QString &nach)
{
    QFile::remove(nach);
    if (!QFile::copy(von, nach))
        return false;
    return QFile::setPermissions(nach, QFile::ReadOwner | QFile::WriteOwner);
}

// The part of `w` its window shows: cut by every parent up to the window's frame.
QRect sichtbar(const QWidget *w, const QWidget *rahmen)
{
    QRect r(w->mapTo(rahmen, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p->mapTo(rahmen, QPoint(0, 0)), p->size());
        if (p == rahmen)
            break;
    }
    return r;
}

// The controls Tab stops at, in the window's order.
QList<QWidget *> tabStopps(QWidget *frm)
{
    QList<QWidget *> stopps;
    QWidget *w = frm;
    do {
        w = w->nextInFocusChain();
        if (w != frm && frm->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(frm) &&
            w->isEnabled())
            stopps << w;
    } while (w != frm && stopps.size() < 1000);
    return stopps;
}

// A control by its objectName; one without a name by its nearest named parent and its class.
QString kettenname(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    const QWidget *p = w->parentWidget();
    while (p && p->objectName().isEmpty())
        p = p->parentWidget();
    return QStringLiteral("%1/%2").arg(p ? p->objectName() : QString(), QString::fromLatin1(w->metaObject()->className()));
}

// The window's focus chain from the window on: every control of it that takes Tab, shown or not,
// in the order Qt moves the focus between them.
QStringList fokuskette(QWidget *frm)
{
    QStringList kette;
    for (QWidget *w = frm->nextInFocusChain(); w != frm && kette.size() < 2000; w = w->nextInFocusChain())
        if (frm->isAncestorOf(w) && w->window() == frm->window() && (w->focusPolicy() & Qt::TabFocus))
            kette << kettenname(w);
    return kette;
}

// The kept chains: a line "[window]", then one stop a line.
QString kettendatei()
{
    return QStringLiteral(FERMO_SOURCE_DIR "/tests/shell/tabketten.txt");
}

QHash<QString, QStringList> kettenLesen()
{
    QHash<QString, QStringList> r;
    QFile f(kettendatei());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return r;
    QString fenster;
    for (const QString &zeile : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (zeile.startsWith(u'[') && zeile.endsWith(u']'))
            r[fenster = zeile.mid(1, zeile.size() - 2)];
        else
            r[fenster] << zeile;
    }
    return r;
}

} // namespace

class tst_fensterrundgang : public QObject
{
    Q_OBJECT

    TestEnvironment *m_env = nullptr;
    EnterDialoge *m_dialoge = nullptr;
    MDI0 *m_mdi = nullptr;
    QHash<QString, QStringList> m_ketten;
    // FERMO_WALK_CHAINS=write writes the chains the walk finds into tabketten.txt instead of
    // comparing them: after a change of a window's Tab order, look at the file's diff.
    bool m_kettenSchreiben = qgetenv("FERMO_WALK_CHAINS") == "write";

    // Windows that are no window of their own to walk: the sign-on runs before the main window
    // and is walked with it; the activity log needs the log database of a running day.
    static bool ausgenommen(const QString &name) { return name == WindowName::SignOn; }
    // Windows still laid out for a main window of 1280 pixels: the document editor and its
    // conversion's invoicing window are wider than 1024, the weighing taller than 768.
    static bool nurBreit(const QString &name)
    {
        return name == QStringLiteral("vorgänge1") || name == QStringLiteral("VorgängeRe") ||
               name == QStringLiteral("Wiegungen");
    }

private slots:
    void initTestCase()
    {
        // Left to the end of the program: its dialogs are replaced below.
        m_env = new TestEnvironment;
        // The start fills the program folder from the build's install folder: templates, demo
        // plant and report templates.
        g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        const QDir vorlagen(g().installFolder);
        const QDir programm(m_env->programDir());
        QVERIFY(kopieren(vorlagen.filePath(QStringLiteral("Stammdaten Biogas Österreich.0000")),
                         programm.filePath(QStringLiteral("Hof.0001"))));
        auto schreiben = [&](const char *name, const QByteArray &inhalt) {
            QFile f(programm.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        };
        schreiben("SPRACHE.DAT", "1\r\n");
        schreiben("PFAD.DAT", m_env->programDir().toUtf8() + "\r\n");
        schreiben("FERMO.DAT", "Hof.0001\r\n");
        auto dialoge = std::make_unique<EnterDialoge>();
        m_dialoge = dialoge.get();
        Dialogs::install(std::move(dialoge));
        Start::hooksInstallieren();
        QVERIFY(Start::Main());
        m_mdi = Start::hauptfenster();
        QVERIFY(m_mdi);
        QVERIFY(QTest::qWaitForWindowExposed(m_mdi));
        QCoreApplication::processEvents();
        m_ketten = kettenLesen();
        QVERIFY2(m_kettenSchreiben || !m_ketten.isEmpty(), qPrintable(kettendatei()));
    }

    void cleanupTestCase()
    {
        if (m_kettenSchreiben) {
            QStringList namen = m_ketten.keys();
            namen.sort();
            QFile f(kettendatei());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (const QString &n : namen)
                f.write((u'[' + n + QStringLiteral("]\n") + m_ketten.value(n).join(u'\n') + u'\n').toUtf8());
        }
        Start::zuruecksetzen();
        // The environment itself stays to the end of the program; its folders go now.
        QDir(m_env->tempPath(QString())).removeRecursively();
    }

    // The main window takes the screen the first time, and its menus are reached from the keyboard.
    void hauptfenster()
    {
        QVERIFY(m_mdi->isMaximized());
        QCOMPARE(m_mdi->frameGeometry().size(), m_mdi->screen()->availableGeometry().size());
    }

    // An evaluation chosen from the menu takes the focus from the tree that opened it, so its
    // letters answer at once.
    void auswertungAusDemMenue()
    {
        m_mdi->mnu_WerkzeugKlick(QStringLiteral("Menü_Auswertung_Lagerbestand"));
        QCoreApplication::processEvents();
        QWidget *auswertung = EvaluationTree::shown();
        QVERIFY(auswertung);
        QVERIFY(EvaluationTree::tree());
        QWidget *fokus = QApplication::focusWidget();
        QVERIFY2(fokus && auswertung->isAncestorOf(fokus), qPrintable(fokus ? fokus->objectName() : QStringLiteral("-")));
        QCOMPARE(m_mdi->mdiArea()->activeSubWindow(), Windows::frameOf(auswertung));

        // Enter on another node of the tree opens its evaluation with the focus in it.
        const QString erste = auswertung->objectName();
        auto *baum = EvaluationTree::tree()->findChild<QTreeWidget *>();
        QVERIFY(baum);
        const QList<QTreeWidgetItem *> knoten = baum->findItems(QStringLiteral("Lagerbewegung"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(knoten.size(), 1);
        WindowFactory::open(EvaluationTree::tree()->objectName());
        baum->setFocus();
        baum->setCurrentItem(knoten.first());
        QTest::keyClick(baum, Qt::Key_Return);
        QCoreApplication::processEvents();
        QWidget *zweite = EvaluationTree::shown();
        QVERIFY(zweite && zweite->objectName() != erste);
        fokus = QApplication::focusWidget();
        const auto wo = [](QWidget *f) {
            QStringList kette;
            for (QWidget *p = f; p; p = p->parentWidget())
                kette << QStringLiteral("%1(%2)").arg(p->metaObject()->className(), p->objectName());
            return kette.join(u'<');
        };
        QVERIFY2(fokus && zweite->isAncestorOf(fokus), qPrintable(wo(fokus)));
    }

    void fenster_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("klein");
        // Each window once in the main window that takes the screen, and once in a main window of
        // 1024 x 768, the smallest the program is used in.
        for (const bool klein : {false, true})
            for (const QString &name : WindowFactory::names())
                if (!ausgenommen(name) && !(klein && nurBreit(name)))
                    QTest::newRow(qPrintable(klein ? name + QStringLiteral(" 1024") : name)) << name << klein;
    }

    void fenster()
    {
        QFETCH(QString, name);
        QFETCH(bool, klein);
        if (klein && m_mdi->isMaximized()) {
            m_mdi->showNormal();
            m_mdi->setGeometry(0, 0, 1024, 768);
            QCoreApplication::processEvents();
        }
        m_dialoge->texte.clear();
        // An evaluation opens beside its tree, as the tree's node opens it.
        if (EvaluationTree::has(name) && name != WindowName::EvaluationTree) {
            WindowFactory::open(WindowName::EvaluationTree);
            QCoreApplication::processEvents();
        }
        QWidget *w = EvaluationTree::has(name) ? EvaluationTree::show(name) : WindowFactory::open(name);
        QCoreApplication::processEvents();
        if (!w || !WindowFactory::find(name)) {
            QStringList offen;
            for (QWidget *f : Windows::loadedWindows())
                offen << f->objectName();
            QSKIP(qPrintable(QStringLiteral("does not open without more: %1 %2 [%3]").arg(w ? "w" : "-").arg(m_dialoge->texte.join(u'|')).arg(offen.join(u','))));
        }
        // The focus chain as it was kept: a change of it shows here.
        const QStringList kette = fokuskette(w);
        if (m_kettenSchreiben)
            m_ketten.insert(name, kette);
        else
            QCOMPARE(kette, m_ketten.value(name));
        QWidget *rahmen = Windows::frameOf(w);
        // FERMO_WALK_SHOTS names a folder that takes a picture of every window walked, to look at.
        if (const QString bilder = qEnvironmentVariable("FERMO_WALK_SHOTS"); !bilder.isEmpty())
            rahmen->grab().save(QDir(bilder).filePath(name + QStringLiteral(".png")));
        const bool kind = qobject_cast<QMdiSubWindow *>(rahmen) != nullptr;
        const QRect flaeche = kind ? QRect(QPoint(0, 0), m_mdi->mdiArea()->viewport()->size())
                                   : m_mdi->screen()->availableGeometry();
        const QRect platz = kind ? rahmen->geometry() : rahmen->frameGeometry();
        QVERIFY2(flaeche.contains(platz), qPrintable(QStringLiteral("%1 x %2 at %3, %4 in %5 x %6")
                                                         .arg(platz.width())
                                                         .arg(platz.height())
                                                         .arg(platz.x())
                                                         .arg(platz.y())
                                                         .arg(flaeche.width())
                                                         .arg(flaeche.height())
                                                     + QStringLiteral(" (at least %1 x %2)")
                                                           .arg(rahmen->minimumSizeHint().width())
                                                           .arg(rahmen->minimumSizeHint().height())));

        // Nothing of it is squeezed below the size its texts need.
        const QSize mindest = rahmen->minimumSizeHint();
        QVERIFY2(platz.width() >= mindest.width() && platz.height() >= mindest.height(),
                 qPrintable(QStringLiteral("%1 x %2 below %3 x %4")
                                .arg(platz.width())
                                .arg(platz.height())
                                .arg(mindest.width())
                                .arg(mindest.height())));

        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            if (!b->isVisibleTo(w) || b->window() != w->window())
                continue;
            QVERIFY2(sichtbar(b, rahmen).size() == b->size(),
                     qPrintable(QStringLiteral("button %1 (%2) cut off").arg(b->objectName(), b->text())));
        }

        // Captions read as sentences: no run of blanks inside them.
        static const QRegularExpression luecke(QStringLiteral("\\S  +\\S"));
        for (QWidget *c : w->findChildren<QWidget *>()) {
            QString text;
            if (auto *l = qobject_cast<QLabel *>(c))
                text = l->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(c))
                text = b->text();
            else if (auto *g = qobject_cast<QGroupBox *>(c))
                text = g->title();
            QVERIFY2(!luecke.match(text).hasMatch(), qPrintable(QStringLiteral("%1: \"%2\"").arg(c->objectName(), text)));
        }

        // A list's headings are texts of their own, not the names of the fields they show.
        QStringList feldnamen;
        for (QAbstractItemView *v : w->findChildren<QAbstractItemView *>()) {
            auto *t = qobject_cast<QTableView *>(v);
            if (!t || !v->model() || !v->isVisibleTo(w) || !v->objectName().startsWith(QLatin1String("grd")))
                continue;
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                const QString feld = v->model()->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
                const QString kopf = v->model()->headerData(c, Qt::Horizontal).toString();
                if (!t->isColumnHidden(c) && !feld.isEmpty() && kopf == feld &&
                    !Texte::languageText(name, v->objectName(), feld, QStringLiteral("caption")))
                    feldnamen << QStringLiteral("%1\t%2\t%3\tcaption\t%3").arg(name, v->objectName(), feld);
            }
        }
        QVERIFY2(feldnamen.isEmpty(), qPrintable(QStringLiteral("headings that are field names:\n") + feldnamen.join(u'\n')));

        // Alt and a menu title's letter opens its menu, so no control takes one.
        QHash<QChar, QString> buchstaben;
        for (QAction *a : m_mdi->mnu()->actions())
            if (const QChar l = AccessKeys::letter(a->text()); !l.isNull())
                buchstaben.insert(l, QStringLiteral("menu ") + AccessKeys::plain(a->text()));
        QVERIFY(buchstaben.size() >= 5);
        for (const auto &[l, text] : AccessKeys::windowLetters(w)) {
            QVERIFY2(!buchstaben.contains(l), qPrintable(QStringLiteral("Alt+%1: \"%2\" and \"%3\"")
                                                             .arg(l.toUpper(), buchstaben.value(l), text)));
            buchstaben.insert(l, text);
        }

        const auto vergeben = [&] {
            QStringList out;
            for (auto it = buchstaben.cbegin(); it != buchstaben.cend(); ++it)
                out << QStringLiteral("%1 %2").arg(it.key(), it.value());
            out.sort();
            return out.join(u',');
        };
        // Every page is chosen by its letter, and Ctrl+Tab and Ctrl+PageDown walk round all of
        // them (Ctrl+Shift+Tab back).
        for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible() || !tabs->tabBar()->isVisible() || tabs->window() != w->window())
                continue;
            QSet<int> erreichbar;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                QVERIFY2(!AccessKeys::letter(tabs->tabText(i)).isNull(),
                         qPrintable(QStringLiteral("page without a letter: \"%1\" (taken: %2)")
                                        .arg(tabs->tabText(i), vergeben())));
                if (tabs->isTabEnabled(i))
                    erreichbar.insert(i);
            }
            if (erreichbar.size() < 2)
                continue;
            tabs->tabBar()->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != tabs->tabBar())
                continue;
            const int anfang = tabs->currentIndex();
            QSet<int> gesehen{anfang};
            for (int n = 0; n < tabs->count(); ++n) {
                QTest::keyClick(QApplication::focusWidget(), n % 2 ? Qt::Key_PageDown : Qt::Key_Tab, Qt::ControlModifier);
                QCoreApplication::processEvents();
                gesehen.insert(tabs->currentIndex());
            }
            QVERIFY2(gesehen == erreichbar, qPrintable(QStringLiteral("%1: Ctrl+Tab reaches %2 of %3 pages")
                                                           .arg(tabs->objectName())
                                                           .arg(gesehen.size())
                                                           .arg(erreichbar.size())));
            tabs->setCurrentIndex(anfang);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
            QCoreApplication::processEvents();
            QVERIFY(tabs->currentIndex() != anfang);
            tabs->setCurrentIndex(anfang);
        }

        // The first and the last Tab stop come into sight when they take the focus, and Tab
        // from the last one stays in the window.
        const QList<QWidget *> stopps = tabStopps(w);
        if (stopps.size() >= 2) {
            for (QWidget *stopp : {stopps.first(), stopps.last()}) {
                stopp->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                if (QApplication::focusWidget() != stopp)
                    continue; // a leave check kept the focus where it was
                if (stopp->isVisible())
                    QVERIFY2(sichtbar(stopp, rahmen).size() == stopp->size() ||
                                 qobject_cast<QAbstractScrollArea *>(stopp->parentWidget()->parentWidget()),
                             qPrintable(QStringLiteral("%1 out of sight").arg(stopp->objectName())));
            }
            QWidget *letzter = stopps.last();
            if (QApplication::focusWidget() == letzter) {
                QTest::keyClick(letzter, Qt::Key_Tab);
                QCoreApplication::processEvents();
                QWidget *jetzt = QApplication::focusWidget();
                QVERIFY2(jetzt && (jetzt == w || w->isAncestorOf(jetzt)),
                         qPrintable(QStringLiteral("Tab from %1 left the window for %2")
                                        .arg(letzter->objectName(), jetzt ? jetzt->objectName() : "nothing")));
            }
        }
        if (klein)
            return;

        // A look-up reached by Tab shows its text selected, so that typing replaces it.
        for (int i = 1; i < stopps.size(); ++i) {
            auto *cbo = qobject_cast<LookupCombo *>(stopps[i]->parentWidget());
            if (!cbo || !w->isAncestorOf(cbo) || cbo->text().isEmpty())
                continue;
            stopps[i - 1]->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            if (QApplication::focusWidget() != stopps[i - 1])
                continue;
            QTest::keyClick(stopps[i - 1], Qt::Key_Tab);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            if (QApplication::focusWidget() != cbo->lineEdit())
                continue; // a leave check kept the focus, or the order is another
            QVERIFY2(cbo->lineEdit()->selectedText() == cbo->text(),
                     qPrintable(QStringLiteral("%1 entered by Tab: \"%2\" of \"%3\" selected")
                                    .arg(cbo->objectName(), cbo->lineEdit()->selectedText(), cbo->text())));
        }

        const auto zurueck = qScopeGuard([alt = std::exchange(g().EnterAlsTab, 1)] { g().EnterAlsTab = alt; });
        // Where Enter steps on as Tab, a look-up it reaches shows its text selected too.
        for (QWidget *stopp : stopps) {
            if (qobject_cast<QAbstractButton *>(stopp) || qobject_cast<QAbstractItemView *>(stopp) ||
                !WindowFactory::find(name) || !stopp->isVisible())
                continue;
            stopp->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            if (QApplication::focusWidget() != stopp)
                continue;
            QTest::keyClick(stopp, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QWidget *jetzt = QApplication::focusWidget();
            auto *cbo = jetzt && jetzt != stopp ? qobject_cast<LookupCombo *>(jetzt->parentWidget()) : nullptr;
            if (!cbo || !w->isAncestorOf(cbo) || cbo->text().isEmpty() || cbo->isAncestorOf(stopp))
                continue;
            QVERIFY2(cbo->lineEdit()->selectedText() == cbo->text(),
                     qPrintable(QStringLiteral("%1 entered by Enter: \"%2\" of \"%3\" selected")
                                    .arg(cbo->objectName(), cbo->lineEdit()->selectedText(), cbo->text())));
        }

        // Enter, stepping on as Tab, at the last field of a position row and once more after it
        // never presses OK: it goes to the next row or on along the chain.
        auto *ok = w->findChild<QPushButton *>(QStringLiteral("cmdok"));
        if (!ok)
            return;
        static const QRegularExpression zeilenfeld(QStringLiteral("^(txtPreis|txtbetrag|txtrabatt|cbolagerstelle)_0$"));
        for (QWidget *stopp : stopps) {
            QWidget *feld = qobject_cast<LookupCombo *>(stopp->parentWidget()) ? stopp->parentWidget() : stopp;
            if (!zeilenfeld.match(feld->objectName()).hasMatch() || !WindowFactory::find(name))
                continue;
            QSignalSpy gedrueckt(ok, &QPushButton::clicked);
            stopp->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            for (int n = 0; n < 2 && QApplication::focusWidget(); ++n) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            QVERIFY2(gedrueckt.isEmpty(), qPrintable(QStringLiteral("Enter twice from %1 pressed OK").arg(feld->objectName())));
        }
    }

    // Words and heads of windows as a German user reads them: umlauts written, each sum row
    // named by what it sums, no head left empty.
    void woerter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("element"); // a label's objectName; "" for the window's title
        QTest::addColumn<QString>("text");
        QTest::newRow("turnover title") << "AusUmsaetze" << "" << "Auswertung Umsätze";
        QTest::newRow("feeding's mass sum") << "befüllung" << "panüsumme" << "Summe:";
        QTest::newRow("feeding's dry-matter sum") << "befüllung" << "panüsumme_1" << "Summe TM:";
        QTest::newRow("production's units") << "erzeugung" << "panüeinheiten1" << "Einheiten";
        QTest::newRow("production's units per hour") << "erzeugung" << "panüeinheitenh2" << "Einheiten/h";
        QTest::newRow("production's units per day") << "erzeugung" << "panüeinheitent1" << "Einheiten/Tag";
    }
    void woerter()
    {
        QFETCH(QString, name);
        QFETCH(QString, element);
        QWidget *w = WindowFactory::open(name);
        QVERIFY(w);
        QCoreApplication::processEvents();
        QString gezeigt = w->windowTitle();
        if (!element.isEmpty()) {
            auto *l = w->findChild<QLabel *>(element);
            QVERIFY2(l, qPrintable(element));
            gezeigt = l->text();
        }
        QTEST(gezeigt.trimmed(), "text");
    }

    // A field's caption reads as a caption, not as a raised button beside its field.
    void beschriftungen_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"befüllung", "Wartung", "Tanken", "Messwerte"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void beschriftungen()
    {
        QFETCH(QString, name);
        QWidget *w = WindowFactory::open(name);
        QVERIFY(w);
        QCoreApplication::processEvents();
        QStringList erhaben;
        int gezaehlt = 0;
        for (QLabel *l : w->findChildren<QLabel *>()) {
            if (!l->text().trimmed().endsWith(u':') && !l->objectName().startsWith(u"panMesswert"))
                continue;
            ++gezaehlt;
            if (l->frameShape() != QFrame::NoFrame)
                erhaben << l->objectName();
        }
        QVERIFY(gezaehlt > 0);
        QVERIFY2(erhaben.isEmpty(), qPrintable(erhaben.join(u',')));
    }

    void cleanup()
    {
        // What one window left open does not stand in the next one's way.
        for (QWidget *w : Windows::loadedWindows())
            if (!w->objectName().isEmpty())
                WindowFactory::unload(w->objectName());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w) && w->isVisible())
                static_cast<QDialog *>(w)->reject();
        QCoreApplication::processEvents();
    }
};

int main(int argc, char *argv[])
{
    // One screen of 1280 x 800, as the smallest screen the program is used on.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 800,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toUtf8());
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    tst_fensterrundgang t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_fensterrundgang.moc"
