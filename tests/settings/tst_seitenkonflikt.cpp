// The settings pages and another workstation on the same plant file: a page's OK over settings
// that the other workstation changed or deleted since the page loaded them writes nothing and says
// so (a change with the offer to load the settings again); over settings nobody else touched it
// saves as before.
#include "settings/einstellungenfixture.h"

#include "support/anderswo.h"

#include "feeding/einbiovorlux.h"
#include "feeding/einfunkdisplay.h"
#include "operations/einmagnetschloss.h"
#include "settings/frmeinstwaage.h"
#include "ui/settingspage.h"

#include <QPushButton>

#include <cstring>

class tst_seitenkonflikt : public QObject
{
    Q_OBJECT
    std::unique_ptr<EinstellungenFixture> f;

    static QString wert(const QString &tabelle, const QString &spalte)
    {
        return Anderswo::zeilen(QStringLiteral("select %1 from %2 order by rowid limit 1").arg(spalte, tabelle))
            .value(0, QStringLiteral("(none)"));
    }

private slots:
    void init()
    {
        f = std::make_unique<EinstellungenFixture>(QStringList{"Laser"});
        bioVorluxSeiteRegistrieren();
        funkdisplaySeiteRegistrieren();
        magnetschlossSeiteRegistrieren();
    }
    void cleanup() { f.reset(); }

    void ok_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("tabelle"); // the table whose column the other workstation changes
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QString>("anderswo"); // "changed", "changed, reloaded", "deleted", "" for nobody
        const struct
        {
            const char *knoten, *fenster, *tabelle, *spalte;
        } seiten[] = {
            {"Drucker", "EinDrucker", "Einstellungen", "NameDr2"},
            {"Vorgänge", "Einst", "Einstellungen", "Mahnen"},
            {"Vorgänge", "Einst", "Einstellungformulare", "Kopien"},
            {"Waage-Talwek", "einTalvik", "EinstellungenWaage", "FComPort"},
            {"Ferovia-Achslastwaage", "frmEinstWaage", "EinstellungenWaage", "Portwaage"},
            {"BIO-Vorlux", "einbiovorlux", "Einstellungen", "Comportbiovorlux"},
            {"Funkdisplay", "einfunkdisplay", "Einstellungen", "Comportmischer"},
            {"Magnetschloss", "einmagnetschloss", "Einstellungen", "Comportmagnetschloss"},
        };
        for (const auto &s : seiten)
            for (const char *a : {"changed", "changed, reloaded", "deleted", ""}) {
                // The page's form slots are rows beside its settings row: their loss is a change.
                if (std::strcmp(s.tabelle, "Einstellungformulare") == 0 && std::strcmp(a, "deleted") == 0)
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2, %3")
                                             .arg(QString::fromUtf8(s.fenster), QString::fromUtf8(s.tabelle),
                                                  *a ? QString::fromLatin1(a) : QStringLiteral("alone"))))
                    << QString::fromUtf8(s.knoten) << QString::fromUtf8(s.fenster) << QString::fromUtf8(s.tabelle)
                    << QString::fromUtf8(s.spalte) << QString::fromLatin1(a);
            }
    }
    void ok()
    {
        QFETCH(QString, knoten);
        QFETCH(QString, fenster);
        QFETCH(QString, tabelle);
        QFETCH(QString, spalte);
        QFETCH(QString, anderswo);
        f->oeffnen(knoten);
        auto *seite = EinstellungenFixture::seite<SettingsPage>(fenster);
        QVERIFY(seite);
        // A change entered on the page.
        seite->SpeicherStatus = 1;
        seite->SpeicherStatusSetzen();
        if (anderswo.startsWith(u"changed"))
            Anderswo::ausfuehren({QStringLiteral("update %1 set %2 = 7").arg(tabelle, spalte)});
        else if (anderswo == u"deleted")
            Anderswo::ausfuehren({QStringLiteral("delete from %1").arg(tabelle)});
        const QString vorher = wert(tabelle, spalte);
        if (anderswo == u"changed")
            f->env.dialogs().expectMessage(Dialogs::Answer::No, Anderswo::Geaendert);
        else if (anderswo == u"changed, reloaded")
            f->env.dialogs().expectMessage(Dialogs::Answer::Yes, Anderswo::Geaendert);
        else if (anderswo == u"deleted")
            f->env.dialogs().expectMessage(Dialogs::Answer::Ok, Anderswo::Geloescht);
        seite->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        if (anderswo.isEmpty()) {
            QCOMPARE(seite->SpeicherStatus, 0);
            return;
        }
        // Nothing of the page was written; the activity log notes the refusal.
        QCOMPARE(wert(tabelle, spalte), vorher);
        QVERIFY(Anderswo::protokolliert(fenster));
        if (anderswo == u"changed, reloaded") {
            // The page shows the settings as stored now, and its next OK saves over them.
            QCOMPARE(seite->SpeicherStatus, 0);
            seite->SpeicherStatus = 1;
            seite->SpeicherStatusSetzen();
            seite->cmdok->click();
            QCOMPARE(seite->SpeicherStatus, 0);
            QCOMPARE(f->env.dialogs().shown().size(), 1);
            return;
        }
        QCOMPARE(seite->SpeicherStatus, 1);
    }
};

QTEST_MAIN(tst_seitenkonflikt)
#include "tst_seitenkonflikt.moc"
