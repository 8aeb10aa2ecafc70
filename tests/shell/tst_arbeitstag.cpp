// A short working day in each program type, by keys alone in the started program: the journal by
// the menu's letters, a kind chosen in its tree by typing, a new offer of two rows typed along
// Enter and stored by its letter, Escape out of the journal, and no message on the way.
#include "common/betrieb.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "shell/mdi0.h"
#include "shell/start.h"
#include "support/testenvironment.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeWidget>
#include <QLineEdit>
#include <QAbstractButton>

namespace {

QString wo(QWidget *f)
{
    QStringList kette;
    for (QWidget *p = f; p; p = p->parentWidget())
        kette << QStringLiteral("%1(%2)").arg(p->metaObject()->className(), p->objectName());
    return kette.join(u'<');
}

// The rows of a query on the open plant, their values joined by "|".
QStringList zeilen(const QString &sql)
{
    QSqlQuery q(Betrieb::datenbank());
    QStringList out;
    if (const DbError e = Db::query(q, sql))
        return {e.text};
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i).toString();
        out << r.join(u'|');
    }
    return out;
}

QWidget *fokus()
{
    QCoreApplication::processEvents();
    QWidget *f = QApplication::focusWidget();
    return f;
}

} // namespace

class tst_arbeitstag : public QObject
{
    Q_OBJECT

private slots:
    void tag_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("vorlage");
        QTest::newRow("Biogas") << "Biogas" << "Stammdaten Biogas Deutschland.0000";
        QTest::newRow("Warenwirtschaft") << "Warenwirtschaft" << "Stammdaten Deutschland.0000";
    }
    void tag()
    {
        QFETCH(QString, typ);
        QFETCH(QString, vorlage);
        Globals &gl = g();
        gl.Programmtyp = typ;
        gl.Programmtitel = QStringLiteral("Ferovia-") + typ;
        TestEnvironment env;
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        const QDir programm(env.programDir());
        const QString hof = programm.filePath(QStringLiteral("Hof.0001"));
        QVERIFY(QFile::copy(QDir(gl.installFolder).filePath(vorlage), hof));
        QFile::setPermissions(hof, QFile::ReadOwner | QFile::WriteOwner);
        for (const auto &[name, inhalt] : {std::pair{"SPRACHE.DAT", QByteArray("1\r\n")},
                                           std::pair{"PFAD.DAT", env.programDir().toUtf8() + "\r\n"},
                                           std::pair{"FERMO.DAT", QByteArray("Hof.0001\r\n")}}) {
            QFile f(programm.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }
        {
            const QString c = QStringLiteral("arbeitstag");
            QVERIFY(!Db::openExisting(hof, c));
            const QSqlDatabase db = Db::connection(c);
            for (const char *sql :
                 {"insert into Kunden (\"kürzel\", Name, Namenszeile, Ort, aktiv, ZuordnungKunde) values "
                  "('HU', 'Huber', 'Huber Agrar', 'Dorf', 1, 1)",
                  "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
                  "lagerstelle, gebinde1, Verrechnungeinheit, kommapreis, kommamenge) select 'ZE', 'Zeolith', 1, 'd', "
                  "(select min(lnummer) from Artikelgruppen), (select min(lnummer) from Einheiten), "
                  "(select min(lnummer) from Lagerstellen), 1, 1, 2, 2",
                  "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
                  "lagerstelle, gebinde1, Verrechnungeinheit, kommapreis, kommamenge) select 'QU', 'Quarzsand', 1, 's', "
                  "(select min(lnummer) from Artikelgruppen), (select min(lnummer) from Einheiten), "
                  "(select min(lnummer) from Lagerstellen), 1, 1, 2, 2",
                  "insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) select a.lnummer, "
                  "(select min(lnummer) from Preislisten where aktiv <> 0), case a.\"kürzel\" when 'ZE' then 125000 "
                  "else 40000 end, 0, 0, 0 from Artikel a where a.\"kürzel\" in ('ZE', 'QU')"})
                QVERIFY2(!Db::exec(db, QString::fromUtf8(sql)), sql);
            Db::close(c);
        }
        Start::hooksInstallieren();
        QVERIFY(Start::Main());
        MDI0 *mdi = Start::hauptfenster();
        QVERIFY(mdi);
        QVERIFY(QTest::qWaitForWindowActive(mdi));
        QCOMPARE(mdi->mnu()->actions().constFirst()->text(), QStringLiteral("&Eingabe"));

        // Alt+E opens "Eingabe", its letter V the journal.
        QTest::keyClick(fokus() ? fokus() : mdi, Qt::Key_E, Qt::AltModifier);
        QCOMPARE(QApplication::activePopupWidget(), mdi->band(QStringLiteral("Menü_Eingabe")));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_V);
        QWidget *journal = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (journal = WindowFactory::find(WindowName::Journal)); }));
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
        // The offscreen platform leaves the closed menu the active window, where a window manager
        // gives the main window back its activation.
        QTest::qWait(50);
        QApplication::setActiveWindow(mdi);
        QVERIFY2(fokus() && journal->isAncestorOf(fokus()), qPrintable(wo(fokus())));

        // Tab reaches the tree; typing a kind's name picks its node, and the list follows.
        auto *baum = journal->findChild<QTreeWidget *>(QStringLiteral("tvvorgänge"));
        QVERIFY(baum);
        for (int i = 0; i < 60 && fokus() != baum; ++i)
            QTest::keyClick(fokus(), Qt::Key_Tab);
        QCOMPARE(fokus(), baum);
        QTest::keyClicks(baum, QStringLiteral("Angebote"));
        QVERIFY(baum->currentItem());
        QCOMPARE(baum->currentItem()->text(0), QStringLiteral("Angebote"));
        QCOMPARE(env.dialogs().texts(), QStringList());

        // Alt+N makes a new offer; Enter walks its head into the rows, each look-up takes the
        // row its typed start leaves, a quantity typed replaces the field's value, and Alt+N on
        // the last price adds the second row. Alt+O stores the offer.
        QTest::keyClick(baum, Qt::Key_N, Qt::AltModifier);
        QTest::qWait(200);
        const QList<std::pair<QString, QString>> plan{{"cboKunde", "Hub"},    {"cboArtikel_0", "Zeo"},
                                                      {"txtmenge_0", "8"},    {"txtPreis_0", "+"},
                                                      {"cboArtikel_1", "Quarz"}, {"txtmenge_1", "150"},
                                                      {"txtPreis_1", "!"}};
        qsizetype schritt = 0;
        QStringList weg;
        for (int i = 0; i < 40 && schritt < plan.size(); ++i) {
            QWidget *f = fokus();
            QVERIFY(f);
            QWidget *feld = f->objectName() == u"eingabe" ? f->parentWidget() : f;
            weg << feld->objectName();
            if (feld->objectName() == plan[schritt].first) {
                const QString t = plan[schritt++].second;
                if (t == u"!")
                    break;
                if (t == u"+") {
                    QTest::keyClick(f, Qt::Key_N, Qt::AltModifier);
                    QTest::qWait(300); // the button's press shows before it acts
                    continue;
                }
                QTest::keyClicks(f, t);
                QTest::qWait(300);
            }
            QTest::keyClick(fokus(), Qt::Key_Return);
        }
        QVERIFY2(schritt == plan.size(), qPrintable(weg.join(u',')));
        QCOMPARE(env.dialogs().texts(), QStringList());
        QTest::keyClick(fokus(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return fokus() && journal->isAncestorOf(fokus()); }));
        QCOMPARE(zeilen(QStringLiteral("select Art, nummer, Kundenname, Nettosumme from \"Vorgänge\"")),
                 QStringList{"1|1|Huber|7000000"});
        QCOMPARE(zeilen(QStringLiteral("select b.position, a.\"kürzel\", b.mengeist, b.preis, b.wert from Bewegungen b "
                                       "join Artikel a on a.lnummer = b.artikel order by b.position")),
                 (QStringList{"1|ZE|80000|125000|1000000", "2|QU|1500000|40000|6000000"}));
        QCOMPARE(env.dialogs().texts(), QStringList());

        // Escape closes the journal, and nothing of the day asked anything.
        QTest::keyClick(fokus(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(WindowName::Journal); }));
        QCOMPARE(env.dialogs().texts(), QStringList());
        Start::zuruecksetzen();
    }
};

QTEST_MAIN(tst_arbeitstag)
#include "tst_arbeitstag.moc"
