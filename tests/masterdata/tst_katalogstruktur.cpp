/*
 * Builds a plant database with the upgrade chain and drives six master-data editors on it, one
 * after the other, inside one main window. For each table name the test opens the window, starts a
 * new record, fills what is still empty, presses Ok and reads the row back with its own query. The
 * path of the plant comes from a helper that builds the file on its first call and returns the
 * same path on later ones.
 */
#include "support/windowfixture.h"

#include "common/plantdb.h"
#include "masterdata/katalogformular.h"
#include "masterdata/stamm.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "shell/mdi0.h"
#include "ui/formsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The six editors on a plant made by the real upgrade chain: every field they read and write
// exists there, and a new row is saved with its stamps.
class TestKatalogstruktur : public QObject
{
    Q_OBJECT
private slots:
    void neueZeile();
};

namespace {

// A plant the upgrade chain makes at its current version, made once for the test program.
QString kettenAnlage()
{
    // Declared before the path, which lies inside it: the directory is deleted with its contents
    // when this static is destroyed at program end, so the file outlasts every use of the path.
    static QTemporaryDir ordner;
    static const QString pfad = [] {
        const QString p = ordner.filePath(QStringLiteral("kette.0001"));
        const QString c = QStringLiteral("kette");
        if (const DbError e = Upgrade::createPlantAtVersion(p, Upgrade::Registry::instance().currentVersion(), c))
            qFatal("%s", qPrintable(e.text));
        // Closed before the path is handed out, so that the building connection is gone when a
        // fixture starts from the file.
        Db::close(c);
        return p;
    }();
    return pfad;
}

} // namespace

void TestKatalogstruktur::neueZeile()
{
    WindowFixture a({}, {.vorlage = kettenAnlage(), .jetzt = std::nullopt, .standardwerte = false,
                         .programmfenster = true});
    // This user number is what the saved row must carry in LNrAnlage; the last comparison of the
    // loop expects 3.
    g().BenutzerNr = 3;
    g().ProgramTypeNr = 7;
    auto *haupt = static_cast<MDI0 *>(&a.buehne.haupt);
    a.zeigen();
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
        // Read before Ok is pressed, because the query below finds the new row by it.
        const QString nummer = ed->txtnummer->text();
        ed->txtbezeichnung->setText(QStringLiteral("Probe"));
        for (QLineEdit *f : ed->findChildren<QLineEdit *>())
            if (f->isEnabled() && f->text().isEmpty() && f->objectName().startsWith(QLatin1String("txt")))
                f->setText(QStringLiteral("x"));
        ed->cmdok->click();
        // Checked before the query: an editor that refused the record would still be in its mode
        // for new rows.
        QCOMPARE(ed->Modus, WindowMode::Change);
        QSqlQuery q(PlantDb::plantDatabase());
        QVERIFY(!Db::query(q,
                           QStringLiteral("select LNrAnlage, bezeichnung from \"%1\" where nummer = ?").arg(schluessel),
                           {nummer.toInt()}));
        QVERIFY2(q.next(), qPrintable(schluessel));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Probe"));
        QCOMPARE(q.value(0).toInt(), 3);
    }
    QCOMPARE(a.dialogs().shown().size(), 0);
}

QTEST_MAIN(TestKatalogstruktur)
#include "tst_katalogstruktur.moc"
