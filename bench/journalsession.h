// The journal open on a plant in a program folder of its own, as the journal and decade items
// drive it.
#pragma once

#include "benchsupport.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "documents/vorgaenge.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "ui/filtergrid.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <functional>

// Until the list's count of the rows before its record, which runs beside the window, is in
// (ten seconds at most).
inline void placeAbwarten(const DataControl *d)
{
    QElapsedTimer t;
    t.start();
    while (d->placePending() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The journal open on a plant in its own program folder and settings, on a main window's work
// area; every dialog answered at once.
class JournalSitzung
{
public:
    // `jahr` is the journal's stored year (0: all years); without `oeffnen` the journal stays
    // closed until journalOeffnen().
    JournalSitzung(const QString &folder, const QString &datei, int jahr = 2024, bool oeffnen = true)
    {
        const QString programm = folder + QStringLiteral("/journalprogramm");
        QDir().mkpath(programm);
        QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
        SettingsStore::instance().useFile(folder + QStringLiteral("/journal.ini"));
        Dialogs::install(std::make_unique<StilleDialoge>());
        resetGlobals();
        resetUpcalls();
        Globals &gl = g();
        gl.Programmpfad = programm;
        // The report templates a started program has in its folder: without them every window
        // with a print chooser reports that no form was found.
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        gl.installFolder = programm;
        gl.Datenpfad = folder;
        gl.Betriebsdatei = datei;
        gl.ProgramTypeNr = 7;
        gl.JournalJahr = jahr;
        for (int m = 1; m <= 12; ++m)
            gl.Monatsnamen[m] = Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("monat%1").arg(m));
        SettingsStore::instance().save(QStringLiteral("vorgänge_Settings"), QStringLiteral("ZuletztVorgänge"),
                                       QStringLiteral("Lieferscheine"));
        haupt.setCentralWidget(new QMdiArea);
        haupt.resize(1200, 800);
        haupt.show();
        upcalls().mainWindow = [this]() -> QWidget * { return &haupt; };
        vorgaengeFensterRegistrieren();
        if (oeffnen)
            journalOeffnen();
    }
    void journalOeffnen()
    {
        w = qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal));
        QCoreApplication::processEvents();
        if (!w)
            std::fprintf(stderr, "journal did not open\n");
    }
    ~JournalSitzung()
    {
        WindowFactory::close(WindowName::Journal);
        QCoreApplication::processEvents();
        PlantDb::schliessen();
        Dialogs::install(nullptr);
    }
    // The journal opened on the node's list, painted; false when it did not open.
    bool knotenZeigen(const QString &knoten)
    {
        journalOeffnen();
        if (!w)
            return false;
        w->ArtAusKnoten(knoten);
        gemalt();
        return true;
    }
    // A record window's OK up to the journal on show again with its list painted, in ms.
    template <class Editor> double okZumJournal(Editor *editor) const
    {
        QElapsedTimer t;
        t.start();
        editor->cmdok_Click();
        QCoreApplication::processEvents();
        gemalt();
        return t.nsecsElapsed() / 1e6;
    }
    // The list is on show once its grid has painted the rows in view.
    void gemalt() const
    {
        if (FilterGrid *grd = w->JournalGridHolen())
            grd->viewport()->repaint();
    }
    // The floor of the journal's list on show: the bare statements of its last read with their
    // binds (a chunked list's first rows), painted in a plain table of its grid's size and
    // columns (whole, or with `Gemalt::Zeilen` its rows' area and what they made stale).
    // `auch` is bare work the step does besides (an activity-log entry), run with the reading.
    double firstScreenFloor(int runs = 3, Gemalt was = Gemalt::Ganz, const std::function<void()> &auch = {}) const
    {
        const FilterGrid *grd = w->JournalGridHolen();
        return grd ? listeGemalt(w->datvorgaenge, grd, runs, was, auch) : listeBar(w->datvorgaenge, runs);
    }

    // The floor of a header sort: the rows the list shows after it, those from the record it
    // keeps on top (its current record) on in the new order, read bare: that record's values of
    // the order looked up by its key, the rows before it counted and come in above the rows in
    // view (the list shows the record's place; `countBefore` false leaves that out, as a list
    // counts them beside the window), and a first screen of rows from those values
    // on by the engine's comparison of row values, painted as firstScreenFloor paints. A short list (four
    // blocks of rows at most, which the list reads from its top), a list without a current
    // record, or one in an order with a descending term or a Null value of the record, has the
    // floor of its first screen.
    double sortFloor(int runs = 3, Gemalt was = Gemalt::Zeilen, bool countBefore = true) const
    {
        const DataControl *d = w->datvorgaenge;
        const FilterGrid *grd = w->JournalGridHolen();
        const QString sql = d->recordSource();
        const qsizetype ordnung = sql.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
        QStringList spalten;
        bool aufsteigend = ordnung >= 0;
        for (const QString &t : sql.mid(ordnung + 10).split(u',', Qt::SkipEmptyParts)) {
            spalten << t.trimmed();
            aufsteigend = aufsteigend && !spalten.last().contains(u' ');
        }
        const QVariant schluessel =
            d->currentRow() >= 0 && d->hasField(QStringLiteral("lnummer")) ? d->field(QStringLiteral("lnummer")) : QVariant();
        if (!grd || !aufsteigend || spalten.isEmpty() || schluessel.isNull())
            return firstScreenFloor(runs, was);
        const QString basis = sql.left(ordnung);
        const QString glieder = spalten.join(u',');
        const QString werteSql = QStringLiteral("SELECT %1 FROM (%2) WHERE lnummer = ?").arg(glieder, basis);
        const QString abSql = QStringLiteral("SELECT * FROM (%1) WHERE (%2) >= (%3) ORDER BY %2 LIMIT %4")
                                  .arg(basis, glieder, QStringList(spalten.size(), QStringLiteral("?")).join(u','))
                                  .arg(DataControl::FirstRows);
        // The rows before the record, counted by the range of the first term and, among the
        // rows of its value, by a comparison of the other terms' row values.
        const QString erster = spalten.first();
        const QString restGlieder = QStringList(spalten.mid(1)).join(u',');
        const QString restWerte = QStringList(spalten.size() - 1, QStringLiteral("?")).join(u',');
        const QString zaehlSql =
            spalten.size() > 1
                ? QStringLiteral("SELECT (SELECT count(*) FROM (%1) WHERE %2 < ?) + "
                                 "(SELECT count(*) FROM (%1) WHERE %2 = ? AND (%3) < (%4))")
                      .arg(basis, erster, restGlieder, restWerte)
                : QStringLiteral("SELECT count(*) FROM (%1) WHERE %2 < ?").arg(basis, erster);
        const QVariantList binds = d->binds();
        const auto werteLesen = [&](QSqlQuery &q, QVariantList &werte) {
            if (Db::query(q, werteSql, binds + QVariantList{schluessel}) || !q.next())
                return false;
            for (int i = 0; i < spalten.size(); ++i)
                werte << q.value(i);
            q.finish();
            return std::none_of(werte.cbegin(), werte.cend(), [](const QVariant &v) { return v.isNull(); });
        };
        {
            QSqlQuery probe(PlantDb::plantDatabase());
            QVariantList werte;
            if (!werteLesen(probe, werte))
                return firstScreenFloor(runs, was);
            if (Db::query(probe, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM (%1) LIMIT 257)").arg(basis), binds) ||
                !probe.next() || probe.value(0).toInt() <= 256)
                return firstScreenFloor(runs, was);
        }
        int davor = 0;
        return abfrageGemalt(
            grd,
            [&](QSqlQuery &q) {
                QVariantList werte;
                if (!werteLesen(q, werte))
                    return false;
                if (countBefore) {
                    QVariantList zaehlBinds = binds + QVariantList{werte.first()};
                    if (spalten.size() > 1)
                        zaehlBinds += binds + QVariantList{werte.first()} + werte.mid(1);
                    if (Db::query(q, zaehlSql, zaehlBinds) || !q.next())
                        return false;
                    davor = q.value(0).toInt();
                    q.finish();
                }
                return !Db::query(q, abSql, binds + werte);
            },
            runs, was, countBefore ? std::function<int()>([&davor] { return davor; }) : std::function<int()>());
    }

    // A header click stores the sort choice in the program's settings file, which is written out
    // once the click's events are handled: the same value set and written out bare, in a copy of
    // that file, best of `runs` (each run a change, as the click's is).
    double sortChoiceWrittenBare(const FilterGrid *grd, int runs = 3) const
    {
        const QString kopie = SettingsStore::instance().fileName() + QStringLiteral(".bar.ini");
        SettingsStore::instance().sync();
        QFile::remove(kopie);
        QFile::copy(SettingsStore::instance().fileName(), kopie);
        double best = 1e100;
        {
            QSettings datei(kopie, QSettings::IniFormat);
            const QString schluessel = QStringLiteral("Grd_Sortierung/") + grd->objectName();
            QString wert = datei.value(schluessel).toString();
            QElapsedTimer t;
            for (int i = 0; i < runs; ++i) {
                wert = wert == u"Kundenname,Nummer" ? QStringLiteral("Nummer,Datum1") : QStringLiteral("Kundenname,Nummer");
                t.start();
                datei.setValue(schluessel, wert);
                datei.sync();
                best = std::min(best, t.nsecsElapsed() / 1e6);
            }
        }
        QFile::remove(kopie);
        return best;
    }

    // Puts the list's order of now back (in the process and in the stored choice of `grd`) and
    // shows the list in it again, as a header click does, up to the rows before its record
    // counted beside the window: the list as it stands when the user clicks a header next.
    std::function<void()> ownOrder(const FilterGrid *grd) const
    {
        return [this, name = grd->objectName(), ordnung = g().SortierungVorgaenge,
                gespeichert = SortierungLaden(grd->objectName(), g().SortierungVorgaenge)] {
            SortierungSpeichern(name, gespeichert);
            g().SortierungVorgaenge = ordnung;
            w->Anzeige();
            placeAbwarten(w->datvorgaenge);
        };
    }

    QMainWindow haupt;
    vorgaenge *w = nullptr;
};

