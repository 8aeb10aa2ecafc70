#include "support/testenvironment.h"

#include "masterdata/katalogformular.h"
#include "masterdata/stamm.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "shell/mdi0.h"
#include "ui/formsupport.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

// The six editors on a plant made by the real upgrade chain: every field they read and write
// exists there, and a new row is saved with its stamps.
class TestKatalogstruktur : public QObject
{
    Q_OBJECT
private slots:
    void neueZeile();
};

void TestKatalogstruktur::neueZeile()
{
    TestEnvironment env;
    const QString path = QDir(env.dataDir()).filePath(QStringLiteral("kette.0001"));
    const int version = Upgrade::Registry::instance().currentVersion();
    if (const DbError e = Upgrade::createPlantAtVersion(path, version, QStringLiteral("betrieb")))
        QFAIL(qPrintable(e.text));
    g().Betriebsdatei = QStringLiteral("kette.0001");
    g().BenutzerNr = 3;
    g().ProgrammtypNr = 7;
    auto haupt = std::make_unique<MDI0>();
    haupt->show();
    QVERIFY(QTest::qWaitForWindowActive(haupt.get()));
    for (const QString schluessel :
         {"Gebinde", "Kostenstellen", "Kundengruppen", "Einheiten", "Bankverbindungen", "Lagerstellen"}) {
        g().StammdatenKnoten = schluessel;
        stamm *s = stamm::oeffnen(haupt->mdiArea());
        s->knotensetzen(schluessel);
        QCoreApplication::processEvents();
        auto *ed = qobject_cast<Katalogformular *>(s->editor());
        QVERIFY2(ed, qPrintable(schluessel));
        ed->cmdneu->click();
        QCoreApplication::processEvents();
        const QString nummer = ed->txtnummer->text();
        ed->txtbezeichnung->setText(QStringLiteral("Probe"));
        for (QLineEdit *f : ed->findChildren<QLineEdit *>())
            if (f->isEnabled() && f->text().isEmpty() && f->objectName().startsWith(QLatin1String("txt")))
                f->setText(QStringLiteral("x"));
        ed->cmdok->click();
        QCOMPARE(ed->Modus, WindowMode::Change);
        QSqlQuery q(Db::connection(QStringLiteral("betrieb")));
        QVERIFY(!Db::query(q,
                           QStringLiteral("select LNrAnlage, bezeichnung from \"%1\" where nummer = ?").arg(schluessel),
                           {nummer.toInt()}));
        QVERIFY2(q.next(), qPrintable(schluessel));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Probe"));
        QCOMPARE(q.value(0).toInt(), 3);
    }
    QCOMPARE(env.dialogs().shown().size(), 0);
    haupt.reset();
    Db::close(QStringLiteral("betrieb"));
}

QTEST_MAIN(TestKatalogstruktur)
#include "tst_katalogstruktur.moc"
