/*
 * Runs the same text lookup before and after gemeinsameDiensteVerbinden(): unconnected, the hook
 * answers with an empty string; connected, it gives the same text as Texte::textlesen, and two
 * further slots are filled.
 */
#include "common/betrieb.h"
#include "common/diensteverbinden.h"
#include "common/formsupport.h"
#include "common/hooks.h"
#include "common/texte.h"
#include "support/testenvironment.h"

#include <QTest>

// The shared routines reach the texts, and the data controls reach the open plant, once the
// program has connected them.
class tst_diensteverbinden : public QObject
{
    Q_OBJECT

private slots:
    void sharedRoutinesReadTheTexts()
    {
        TestEnvironment env;
        QCOMPARE(Hook::textlesen(QStringLiteral("Allgemein"), QStringLiteral("pf2"), {}, {}), QString());
        gemeinsameDiensteVerbinden();
        const QString viaHook = Hook::textlesen(QStringLiteral("Allgemein"), QStringLiteral("pf2"), {}, {});
        QVERIFY(!viaHook.isEmpty());
        QCOMPARE(viaHook, Texte::textlesen(QStringLiteral("Allgemein"), QStringLiteral("pf2")));
        QVERIFY(FormSupport::betriebDatenbank());
        QVERIFY(Texte::protokollHook());
        resetCommonHooks();
        // These two slots are reached through static accessors and keep their value beyond env, so
        // they are emptied here along with the hooks.
        FormSupport::betriebDatenbank() = nullptr;
        Texte::protokollHook() = nullptr;
    }
};

QTEST_MAIN(tst_diensteverbinden)
#include "tst_diensteverbinden.moc"
