// Every voucher window on an empty plant: a number its field refuses stays in the field as typed,
// and OK then saves nothing but refuses the number again, until the user corrects it.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/journallink.h"
#include "feeding/befuellung.h"
#include "operations/tanken.h"
#include "operations/wartung.h"
#include "platform/clock.h"
#include "platform/globals.h"
#include "stock/bestand.h"
#include "stock/eigen.h"
#include "stock/erzeugung.h"
#include "stock/repr.h"
#include "stock/schwund.h"
#include "support/editorstage.h"
#include "support/testenvironment.h"
#include "support/windowfixture.h"
#include "ui/numberfield.h"
#include "ui/recordeditor.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

class tst_belegabweisung : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;
    TestEnvironment *env = nullptr;
    EditorStage *buehne = nullptr;

    const QList<ScriptedDialogs::Shown> &gezeigt()
    {
        if (!QTest::qWaitFor([this] { return env->dialogs().pending() == 0; }))
            qWarning("a scripted message was not shown");
        QCoreApplication::processEvents();
        return env->dialogs().shown();
    }

private slots:
    void initTestCase()
    {
        eigenFensterRegistrieren();
        reprFensterRegistrieren();
        bestandFensterRegistrieren();
        schwundFensterRegistrieren();
        befuellungFensterRegistrieren();
        wartungFensterRegistrieren();
        tankenFensterRegistrieren();
        erzeugungFensterRegistrieren();
    }
    void init()
    {
        // The defaults are read once the journal's year and the month names are set, the clock
        // set after them.
        WindowFixture::Options o = WindowFixture::schlicht();
        f = std::make_unique<WindowFixture>(
            QStringList{"eigen", "repr", "bestand", "schwund", "befüllung", "Wartung", "Tanken", "erzeugung"}, o);
        env = &f->env;
        buehne = &f->buehne;
        g().JournalJahr = 2024;
        for (int m = 1; m <= 12; ++m)
            g().Monatsnamen[m] = QLocale(QLocale::German).monthName(m);
        StandardwerteLaden();
        // The feeding voucher needs its mixer.
        WindowFixture::exec("insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (91, 'Mischer', 1, 1)");
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(8, 30)));
        f->zeigen();
    }
    void cleanup()
    {
        f.reset();
        g() = Globals();
    }

    void refusedNumber_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("nummer");
        const QList<std::pair<const char *, int>> belege{{"eigen", 28},   {"repr", 29},      {"bestand", 20},
                                                         {"schwund", 27}, {"befüllung", 25}, {"Wartung", 41},
                                                         {"Tanken", 42},  {"erzeugung", 40}};
        for (const auto &[fenster, art] : belege)
            for (const char *nummer : {"0", "100000000"})
                QTest::addRow("%s, %s", fenster, nummer) << QString::fromUtf8(fenster) << art << nummer;
    }
    void refusedNumber()
    {
        QFETCH(QString, fenster);
        QFETCH(int, art);
        QFETCH(QString, nummer);
        RecordEditor *w = buehne->oeffnen<RecordEditor>(fenster, art, JournalLink::Neu, 0, fenster);
        auto *feld = w->findChild<NumberField *>(QStringLiteral("txtbelegnummer"));
        QVERIFY(feld);
        const qint64 vorher = WindowFixture::wert("select count(*) from \"Vorgänge\"").toLongLong();
        const auto vorgeschlagen = feld->value();

        // Entered as the user does, from another control.
        auto *ok = w->findChild<QPushButton *>(QStringLiteral("cmdok"));
        ok->setFocus();
        QCoreApplication::processEvents();
        env->dialogs().expectMessage(Dialogs::Answer::Ok);
        feld->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        feld->selectAll();
        QTest::keyClicks(feld, nummer);
        QTest::keyClick(feld, Qt::Key_Tab);
        QCOMPARE(gezeigt().size(), 1);
        const QString meldung = gezeigt().last().text;
        QCOMPARE(QApplication::focusWidget(), feld);
        QCOMPARE(feld->text(), nummer);

        // OK (by its access key: the focus stays) refuses the same number again and stores nothing.
        env->dialogs().expectMessage(Dialogs::Answer::Ok);
        ok->click();
        QCOMPARE(gezeigt().size(), 2);
        QCOMPARE(gezeigt().last().text, meldung);
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(feld->text(), nummer);
        QCOMPARE(WindowFixture::wert("select count(*) from \"Vorgänge\"").toLongLong(), vorher);
        // A number outside the field's own limits never became its value.
        if (feld->hasRefusedEntry())
            QCOMPARE(feld->value(), vorgeschlagen);
    }
};

QTEST_MAIN(tst_belegabweisung)
#include "tst_belegabweisung.moc"
