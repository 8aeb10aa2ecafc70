#pragma once

#include "common/datacontrol.h"
#include "common/journaldevicehost.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "documents/vorgaenge.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/fakeserialline.h"
#include "support/windowfixture.h"
#include "ui/filtergrid.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// A plant made once per test program by the real upgrade chain, with records of several kinds,
// years and active states in the journal's tables.
inline QString journalVorlage()
{
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("vorlage.0001"));
    const QString c = QStringLiteral("journalvorlage");
    if (const DbError e = Upgrade::createPlantAtVersion(path, Upgrade::Registry::instance().currentVersion(), c))
        qFatal("plant: %s", qPrintable(e.text));
    const QSqlDatabase db = Db::connection(c);
    auto exec = [&](const QString &sql, const QVariantList &v = {}) {
        if (const DbError e = Db::exec(db, sql, v))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
    };
    // kind, number, date, active
    const QList<std::tuple<int, int, const char *, int>> vorgaenge{
        {1, 1, "20230510", 1},   {1, 2, "20240115", 1},   {1, 3, "20240320", 0},   {1, 4, "20250101", 1},
        {1, 5, "20240305", 1},   {7, 10, "20240201", 1},  {8, 11, "20240202", 1},  {7, 12, "20240301", 0},
        {17, 20, "20240105", 1}, {18, 21, "20240106", 1}, {20, 30, "20240131", 1}, {20, 31, "20230131", 0},
        {27, 40, "20240110", 1}, {9, 50, "20240110", 1},
    };
    for (const auto &[art, nummer, datum, aktiv] : vorgaenge)
        exec(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Kundenname) VALUES (?, ?, ?, ?, ?)"),
             {art, nummer, QString::fromLatin1(datum), aktiv, QStringLiteral("Kunde %1").arg(nummer)});
    exec(QStringLiteral("INSERT INTO Wiegungen (nummer, Datum, Zeit, Aktiv) VALUES (1, '20240110', '080000', 1), "
                        "(2, '20240220', '090000', 1), (3, '20230220', '090000', 1)"));
    exec(QStringLiteral("INSERT INTO Analysen (Nummer, DatumProbennahme, Aktiv) VALUES (1, '20240312', 1), "
                        "(2, '20240401', 0)"));
    exec(QStringLiteral("INSERT INTO Vertraege (Nummer, Datum, Aktiv) VALUES (1, '20240101', 1)"));
    Db::close(c);
    return path;
}

// The plant open as the program has it (a copy of `vorlage`), a main window with its work area,
// the journal registered by name; the serial lines record their bytes.
class JournalAnlage : public WindowFixture
{
public:
    explicit JournalAnlage(const QString &vorlage = journalVorlage())
        : WindowFixture({}, {.vorlage = vorlage, .jetzt = std::nullopt, .standardwerte = false}), haupt(buehne.haupt)
    {
        Globals &gl = g();
        gl.ProgramTypeNr = 7;
        gl.MeldungTitel2 = QStringLiteral("Titel2");
        for (int m = 1; m <= 12; ++m)
            gl.Monatsnamen[m] = Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("monat%1").arg(m));
        haupt.resize(1200, 800);
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<FakeSerialLine>(); };
        vorgaengeFensterRegistrieren();
        zeigen();
    }
    ~JournalAnlage() override
    {
        editorenVerbergen();
        WindowFactory::close(WindowName::Journal);
        QCoreApplication::processEvents();
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<PortLine>(); };
    }

    vorgaenge *oeffnen()
    {
        auto *w = qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal));
        QCoreApplication::processEvents();
        return w;
    }
    // A click on the node, as the user does it.
    static void klicken(vorgaenge *w, const QString &schluessel)
    {
        QTreeWidgetItem *i = w->knotenMitSchluessel(schluessel);
        if (!i)
            qFatal("no node %s", qPrintable(schluessel));
        w->tvvorgaenge->scrollToItem(i);
        QTest::mouseClick(w->tvvorgaenge->viewport(), Qt::LeftButton, {}, w->tvvorgaenge->visualItemRect(i).center());
    }
    // The `nummer` of every row of the list on show.
    static QStringList nummern(vorgaenge *w)
    {
        QStringList out;
        for (int r = 0; r < w->datvorgaenge->recordCount(); ++r)
            out << QString::number(w->datvorgaenge->value(r, QStringLiteral("nummer")).toLongLong());
        return out;
    }
    static QString sichtbaresGrid(vorgaenge *w)
    {
        QStringList sichtbar;
        for (FilterGrid *g : w->grids)
            if (g->isVisibleTo(w))
                sichtbar << g->objectName();
        return sichtbar.join(u',');
    }
    // The column of the field (a test naming a column the grid does not show stops); none names
    // the first column of the scrolling pane.
    static int spalte(FilterGrid *grd, const QString &feld = {})
    {
        if (feld.isEmpty()) {
            for (int c = 0; c < grd->columnsCount(); ++c)
                if (!grd->fixedColumns().contains(grd->columnModel()->gridColumns()[c].feld, Qt::CaseInsensitive))
                    return c;
            return 0;
        }
        const int c = grd->spalte(feld);
        if (c < 0)
            qFatal("%s shows no column %s", qPrintable(grd->objectName()), qPrintable(feld));
        return c;
    }
    static FakeSerialLine &talvik(vorgaenge *w) { return static_cast<FakeSerialLine &>(w->geraete().sertalvik()); }

    QMainWindow &haupt;
};
