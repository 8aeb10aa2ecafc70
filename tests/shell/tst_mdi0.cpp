#include "platform/globals.h"
#include "shell/mdi0.h"
#include "support/testenvironment.h"

#include <QMdiArea>
#include <QTest>

class tst_mdi0 : public QObject
{
    Q_OBJECT

private slots:
    void showsTheProgramTitle()
    {
        TestEnvironment env;
        MDI0 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral(FERMO_TITLE));
        QVERIFY(QStringLiteral(FERMO_TITLE) == QLatin1String("Ferovia-Biogas") ||
                QStringLiteral(FERMO_TITLE) == QLatin1String("Ferovia-Warenwirtschaft"));
        QVERIFY(w.mdiArea()->subWindowList().isEmpty());
    }
};

QTEST_MAIN(tst_mdi0)
#include "tst_mdi0.moc"
