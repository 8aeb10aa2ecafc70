// The real windows on a plant of ten busy years against the same on the demo plant of one year,
// and against the bare statements that return the same rows on the ten-year plant.
#include "benchsupport.h"
#include "journalsession.h"
#include "plainwindow.h"
#include "registry.h"

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/file.h"
#include "common/journalkinds.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "platform/rowchanges.h"
#include "common/texte.h"
#include "documents/vorgaenge1.h"
#include "evaluations/ausarbeitszeit.h"
#include "evaluations/ausartikel.h"
#include "evaluations/ausbefuellungen.h"
#include "evaluations/ausbetriebstagebuch.h"
#include "evaluations/auskunden.h"
#include "evaluations/auslagerbestand.h"
#include "evaluations/auslagerbewegung.h"
#include "evaluations/auspreise.h"
#include "evaluations/ausrechnungen.h"
#include "evaluations/austankungen.h"
#include "evaluations/ausumsaetze.h"
#include "evaluations/auswiegungen.h"
#include "evaluations/umsatzauswahl.h"
#include "evaluations/wiegungsauswahl.h"
#include "reports/reportoutput.h"
#include "feeding/stammfunksender.h"
#include "masterdata/artikel.h"
#include "masterdata/katalogformular.h"
#include "masterdata/kunden.h"
#include "masterdata/stamm.h"
#include "operations/ausvertraege.h"
#include "operations/chart.h"
#include "operations/chartdrawing.h"
#include "operations/chartplantreader.h"
#include "operations/frmanalysen.h"
#include "operations/frmarbeitszeit.h"
#include "operations/messwertspalte.h"
#include "operations/pictureboxsurface.h"
#include "operations/stammwartungsarbeit.h"
#include "operations/vertrag.h"
#include "plant/plantopening.h"
#include "plant/rsichern.h"
#include "plant/sichern.h"
#include "plant/sicherung.h"
#include "plant/upgrade.h"
#include "platform/globals.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporttexts.h"
#include "reports/druckschalter.h"
#include "reports/reporthost.h"
#include "settings/einst.h"
#include "stock/figure/artikelbestand.h"
#include "ui/picturebox.h"
#include "ui/recordeditor.h"
#include "ui/windows.h"
#include "weighing/wiegungen.h"

#include <QApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QXmlStreamWriter>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <ctime>
#include <string>
#include <type_traits>
#include <vector>
#include <cstdio>

#include <sqlite3.h>
#include <memory>

namespace {

// One figure of an item on one plant: the program's time and, where there is one, the bare
// statement's that returns the same rows (negative: none).
struct Figur
{
    QString was;
    double ms = -1;
    double bareMs = -1;
    int zeilen = -1;
    const char *einheit = "ms"; // "MB" for a peak of memory
    // A figure printed beside the floor for comparison, counted in no ratio (a floor's earlier
    // form, which did less than the step).
    QString yardstick = {};
    double yardstickMs = -1;
};

using Messung = std::function<QList<Figur>(const QString &folder, const QString &datei)>;

const QString DemoDatei = QStringLiteral("demo.0001");
const QString DekadeDatei = QStringLiteral("decade.0001");

bool dekadeMachen(const QDir &dir, const QString &install);
// The plant `datei` of `folder` as the program's opening leaves it: with the added fields and the
// indexes a big plant reads by.
void wieGeoeffnet(const QString &folder, const QString &datei);

// The demo plant as the build made it, and the ten-year plant made once per run, both in the
// run's folder; false when one is missing.
bool anlagen(const QString &folder)
{
    const QDir dir(folder);
    const QString install = QStringLiteral(FERMO_TEMPLATE_FOLDER);
    if (!QFileInfo::exists(dir.filePath(DemoDatei)) &&
        !QFile::copy(QDir(install).filePath(QStringLiteral("Demobetrieb.0001")), dir.filePath(DemoDatei))) {
        std::fprintf(stderr, "decade: no demo plant in %s\n", qPrintable(install));
        return false;
    }
    QFile::setPermissions(dir.filePath(DemoDatei), QFile::permissions(dir.filePath(DemoDatei)) | QFile::WriteOwner);
    // A ten-year plant made before (FERMO_DECADE_PLANT names it) is copied: making one takes a
    // minute, and the items write to their copy.
    if (const QString fertig = qEnvironmentVariable("FERMO_DECADE_PLANT");
        !QFileInfo::exists(dir.filePath(DekadeDatei)) && !fertig.isEmpty()) {
        if (!QFile::copy(fertig, dir.filePath(DekadeDatei))) {
            std::fprintf(stderr, "decade: %s could not be copied\n", qPrintable(fertig));
            return false;
        }
        QFile::setPermissions(dir.filePath(DekadeDatei),
                              QFile::permissions(dir.filePath(DekadeDatei)) | QFile::WriteOwner);
    }
    if (!QFileInfo::exists(dir.filePath(DekadeDatei)) && !dekadeMachen(dir, install))
        return false;
    // Both plants as the program's opening leaves them.
    for (const QString &datei : {DemoDatei, DekadeDatei})
        wieGeoeffnet(folder, datei);
    return true;
}

void wieGeoeffnet(const QString &folder, const QString &datei)
{
    g().Datenpfad = folder;
    g().Betriebsdatei = datei;
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    if (!e) {
        Upgrade::ensureAddedFields(db);
        Upgrade::ensureSpeedIndexes(db);
    }
    PlantDb::schliessen();
}

bool dekadeMachen(const QDir &dir, const QString &install)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(FERMO_MAKE_PLANT),
            {QStringLiteral("decade"), QDir(install).filePath(QStringLiteral("Stammdaten Biogas Deutschland.0000")),
             dir.filePath(DekadeDatei)});
    if (!p.waitForFinished(-1) || p.exitCode() != 0 || !QFileInfo::exists(dir.filePath(DekadeDatei))) {
        std::fprintf(stderr, "decade: the ten-year plant was not made\n");
        return false;
    }
    return true;
}

// Runs `messung` on the demo plant and on the ten-year plant and prints one line a figure.
// Two plants' figures side by side, one line a figure: those of the plant `gross` against the same
// of `klein` as a yardstick, with the floors the figures have. Where `grenze` is set, each line
// says whether the figure stays within that ratio of the other plant's.
struct Seiten
{
    QString praefix;
    QString gross, klein;
    QString kleinName;   // as the line names the other plant's figure
    QString grossOrt, kleinOrt; // "(on ten years)"
    double grenze = 0;
};

// How many figures stayed within their `grenze` and how many went over, in the run.
std::pair<int, int> &grenzZaehler()
{
    static std::pair<int, int> n;
    return n;
}

int nebeneinander(const QString &folder, const Messung &messung, const Seiten &seiten)
{
    const QList<Figur> klein = messung(folder, seiten.klein);
    const QList<Figur> gross = messung(folder, seiten.gross);
    if (klein.isEmpty() || klein.size() != gross.size()) {
        for (const Figur &f : klein.isEmpty() ? gross : klein)
            failedRatioLine(seiten.praefix + f.was, QStringLiteral("(not measured on both plants)"));
        return 1;
    }
    int rc = 0;
    for (qsizetype i = 0; i < gross.size(); ++i) {
        const Figur &d = gross[i];
        const Figur &e = klein[i];
        if (d.ms < 0 || e.ms < 0) {
            failedRatioLine(seiten.praefix + d.was, d.ms < 0 ? seiten.grossOrt : seiten.kleinOrt);
            rc = 1;
            continue;
        }
        QList<Comparison> gegen{{seiten.kleinName, e.ms, Against::Yardstick}};
        if (d.bareMs > 0)
            gegen << Comparison{QStringLiteral("bare"), d.bareMs};
        if (d.yardstickMs > 0)
            gegen << Comparison{d.yardstick, d.yardstickMs, Against::Yardstick};
        QString note =
            d.zeilen >= 0 ? QStringLiteral("(%1 rows, %2 %3)").arg(d.zeilen).arg(seiten.kleinName).arg(e.zeilen) : QString();
        if (seiten.grenze > 0) {
            const bool gehalten = d.ms <= e.ms * seiten.grenze;
            (gehalten ? grenzZaehler().first : grenzZaehler().second)++;
            note += gehalten ? QStringLiteral(" held within %1").arg(seiten.grenze)
                             : QStringLiteral(" grows: over %1").arg(seiten.grenze);
        }
        ratioLine(seiten.praefix + d.was, d.ms, gegen, note, d.einheit);
    }
    if (seiten.grenze > 0) {
        std::printf("%s: %d of %d figures within %.2f\n", qPrintable(seiten.praefix.trimmed()), grenzZaehler().first,
                    grenzZaehler().first + grenzZaehler().second, seiten.grenze);
        std::fflush(stdout);
    }
    return rc;
}

int vergleichen(const QString &folder, const Messung &messung)
{
    if (!anlagen(folder))
        return 1;
    return nebeneinander(folder, messung,
                         {QStringLiteral("decade "), DekadeDatei, DemoDatei, QStringLiteral("demo"),
                          QStringLiteral("(on ten years)"), QStringLiteral("(on the demo plant)")});
}

// Start to the shown main window and the master-data window opened in it (median of 5).
QList<Figur> startMessung(const QString &folder, const QString &datei)
{
    StartPlace place(QDir(folder).filePath(datei));
    QList<double> starts, stamm;
    for (int i = 0; i < 5; ++i) {
        const auto f = place.run();
        if (!f)
            return {{QStringLiteral("start"), -1}, {QStringLiteral("master-data window"), -1},
                    {QStringLiteral("start after a save"), -1}};
        starts << f->start;
        stamm << f->masterData;
    }
    // Each start after a session that saved, as every working day ends: the program's own writes
    // since the file was last found sound.
    QList<double> nachSpeichern;
    for (int i = 0; i < 5; ++i) {
        const auto f = place.run([] {
            Db::exec(PlantDb::plantDatabase(), QStringLiteral("UPDATE Betrieb2 SET JournalTag = JournalTag"));
        });
        if (!f)
            return {{QStringLiteral("start"), -1},
                    {QStringLiteral("master-data window"), -1},
                    {QStringLiteral("start after a save"), -1}};
        // The first follows no session of the program: the file was copied in.
        if (i > 0)
            nachSpeichern << f->start;
    }
    return {{QStringLiteral("start to the shown main window"), median(starts)},
            {QStringLiteral("master-data window opened"), median(stamm)},
            {QStringLiteral("start after a session that saved"), median(nachSpeichern)}};
}

// A plain window of a window's size holding, for each control on show, a plain one of its kind
// with its text in its place (a tree with the same items, a list as an empty table); frames and
// panels hold their controls the same way. It stands in the same work area, in a frame of its
// own whose title says what the window's says.
class SchlichtesFenster
{
public:
    // `panel` is the window's panel of the list's commands.
    SchlichtesFenster(const QWidget *vorlage, const QWidget *panel, QMdiArea *bereich)
        : m_vorlage(vorlage), m_panelVorlage(panel)
    {
        m_fenster = new QWidget;
        m_fenster->resize(vorlage->size());
        nachbilden(vorlage, m_fenster);
        m_rahmen = bereich->addSubWindow(m_fenster);
        m_rahmen->setWindowTitle(vorlage->windowTitle());
        m_rahmen->show();
        QCoreApplication::processEvents();
    }
    ~SchlichtesFenster() { delete m_rahmen; }
    SchlichtesFenster(const SchlichtesFenster &) = delete;
    SchlichtesFenster &operator=(const SchlichtesFenster &) = delete;
    // What the window shows that a switch changes: its title, the tree's current node and each
    // selection box's entries and state.
    struct Zustand
    {
        QString titel;
        int knoten = -1; // of the tree's nodes from the top
        QList<std::pair<QStringList, bool>> auswahl;
    };
    // The state of the window the plain one stands for, now.
    Zustand zustand() const
    {
        Zustand z;
        z.titel = m_vorlage->windowTitle();
        if (m_baumVorlage)
            z.knoten = knotenListe(m_baumVorlage).indexOf(m_baumVorlage->currentItem());
        for (const QComboBox *c : m_auswahlVorlage) {
            QStringList eintraege;
            for (int i = 0; i < c->count(); ++i)
                eintraege << c->itemText(i);
            z.auswahl.append({eintraege, c->isEnabled()});
        }
        return z;
    }
    // Under the wait cursor: the list and the command panel out of sight, the window from
    // `vorher` to `nachher`, the statements `bar` run and the window painted again, best of three.
    // `cpu`: by the GUI thread's CPU time, as the program's CPU lines are.
    double ohneListeGemalt(const Zustand &vorher, const Zustand &nachher, const std::function<void()> &bar,
                           bool cpu = false, int runs = 3)
    {
        double ms = 1e100;
        for (int i = 0; i < runs; ++i) {
            for (QWidget *x : m_weg)
                x->show();
            zeigen(vorher);
            m_fenster->repaint();
            QElapsedTimer t;
            t.start();
            const double cpuAb = threadCpuNowMs();
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            for (QWidget *x : m_weg)
                x->hide();
            zeigen(nachher);
            bar();
            QGuiApplication::restoreOverrideCursor();
            m_fenster->repaint();
            ms = std::min(ms, cpu ? threadCpuNowMs() - cpuAb : t.nsecsElapsed() / 1e6);
        }
        return ms;
    }

private:
    static QList<QTreeWidgetItem *> knotenListe(const QTreeWidget *baum)
    {
        QList<QTreeWidgetItem *> out;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(baum)); *it; ++it)
            out << *it;
        return out;
    }
    void zeigen(const Zustand &z)
    {
        m_rahmen->setWindowTitle(z.titel);
        if (m_baum)
            m_baum->setCurrentItem(knotenListe(m_baum).value(z.knoten));
        for (qsizetype i = 0; i < m_auswahl.size() && i < z.auswahl.size(); ++i) {
            QComboBox *c = m_auswahl[i];
            c->clear();
            c->addItems(z.auswahl[i].first);
            c->setEnabled(z.auswahl[i].second);
        }
    }

    void nachbilden(const QWidget *quelle, QWidget *ziel)
    {
        for (QWidget *c : quelle->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (c->isHidden() || c->isWindow())
                continue;
            QWidget *n = nullptr;
            bool weg = c == m_panelVorlage;
            if (const auto *b = qobject_cast<QAbstractButton *>(c)) {
                n = new QPushButton(b->text(), ziel);
            } else if (const auto *cb = qobject_cast<QComboBox *>(c)) {
                auto *k = new QComboBox(ziel);
                k->addItem(cb->currentText());
                m_auswahlVorlage << cb;
                m_auswahl << k;
                n = k;
            } else if (const auto *e = qobject_cast<QLineEdit *>(c)) {
                n = new QLineEdit(e->text(), ziel);
            } else if (const auto *l = qobject_cast<QLabel *>(c)) {
                n = new QLabel(l->text(), ziel);
            } else if (const auto *tw = qobject_cast<QTreeWidget *>(c)) {
                auto *baum = new QTreeWidget(ziel);
                baum->setHeaderHidden(tw->isHeaderHidden());
                for (int i = 0; i < tw->topLevelItemCount(); ++i)
                    baum->addTopLevelItem(tw->topLevelItem(i)->clone());
                baum->expandAll();
                if (!m_baum) {
                    m_baumVorlage = tw;
                    m_baum = baum;
                }
                n = baum;
            } else if (qobject_cast<const QAbstractItemView *>(c)) {
                n = new QTableView(ziel);
                weg = true;
            } else {
                n = new QFrame(ziel);
                nachbilden(c, n);
            }
            n->setGeometry(c->geometry());
            if (weg)
                m_weg << n;
        }
    }

    const QWidget *m_vorlage;
    QWidget *m_fenster = nullptr;
    QMdiSubWindow *m_rahmen = nullptr;
    const QWidget *m_panelVorlage;
    const QTreeWidget *m_baumVorlage = nullptr;
    QTreeWidget *m_baum = nullptr;
    QList<const QComboBox *> m_auswahlVorlage;
    QList<QComboBox *> m_auswahl;
    QList<QWidget *> m_weg;
};

// The period a user narrows the journal to: all years, the year the plant fills most, or that
// year's fullest month.
enum class Period { AlleJahre, Jahr, Monat };

// The year and the month ("yyyy", "yyyymm") that the plant's journal fills most, its documents
// and weighings together: a period item measures how a full month or year of the plant shows
// after years of others, not how few rows the plant's last days hold.
std::pair<int, int> vollsterZeitraum(const QSqlDatabase &db)
{
    const auto meist = [&](int stellen) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        Db::query(q, QStringLiteral("SELECT substr(d, 1, %1) AS p, count(*) AS n FROM (SELECT Datum1 AS d FROM "
                                    "\"Vorgänge\" UNION ALL SELECT Datum FROM Wiegungen) WHERE length(d) = 8 "
                                    "GROUP BY p ORDER BY n DESC, p DESC LIMIT 1")
                         .arg(stellen));
        return q.next() ? q.value(0).toString() : QString();
    };
    const QString monat = meist(6);
    return {meist(4).toInt(), monat.mid(4, 2).toInt()};
}

// Sets the journal's period: the year the plant fills most, or that year's fullest month.
void vollsterZeitraumSetzen(Period zeitraum)
{
    if (zeitraum == Period::AlleJahre)
        return;
    const QSqlDatabase db = PlantDb::plantDatabase();
    const auto [jahr, monat] = vollsterZeitraum(db);
    g().JournalJahr = jahr;
    if (zeitraum == Period::Monat) {
        // The fullest month of the fullest year.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        Db::query(q,
                  QStringLiteral("SELECT substr(d, 5, 2) AS m, count(*) AS n FROM (SELECT Datum1 AS d FROM "
                                 "\"Vorgänge\" UNION ALL SELECT Datum FROM Wiegungen) WHERE length(d) = 8 AND "
                                 "substr(d, 1, 4) = ? GROUP BY m ORDER BY n DESC, m DESC LIMIT 1"),
                  {QString::number(jahr)});
        g().JournalMonat = q.next() ? q.value(0).toInt() : monat;
    }
}

// The record-kind nodes of the journal's tree from the top, and those of them that show a list of
// their own (a group node shows none), each shown once to find out.
std::pair<QStringList, QStringList> journalKnoten(vorgaenge *w)
{
    QStringList knoten;
    for (QTreeWidgetItemIterator it(w->tvvorgaenge); *it; ++it) {
        const QString k = (*it)->data(0, Qt::UserRole).toString();
        if (JournalKinds::kindOfNode(k))
            knoten << k;
    }
    QStringList listen;
    for (const QString &k : knoten) {
        w->ArtAusKnoten(k);
        if (w->JournalGridHolen())
            listen << k;
    }
    return {knoten, listen};
}

// The journal as a user opens it on the period, each record kind of its tree, a character in a
// filter cell and a header click, each up to the rows in view painted, against the bare
// statements of the same first screen, read and painted.
QList<Figur> journalMessung(const QString &folder, const QString &datei, Period zeitraum)
{
    QList<Figur> f;
    std::unique_ptr<JournalSitzung> s;
    QElapsedTimer t;
    double oeffnen = 1e100;
    for (int i = 0; i < 3; ++i) {
        s.reset();
        s = std::make_unique<JournalSitzung>(folder, datei, 0, false);
        vollsterZeitraumSetzen(zeitraum);
        t.start();
        s->journalOeffnen();
        if (!s->w)
            return {};
        s->gemalt();
        oeffnen = std::min(oeffnen, t.nsecsElapsed() / 1e6);
    }
    vorgaenge *w = s->w;
    // The floor of the opening: a plain window of the journal's controls (its tree with the same
    // nodes, its grid with the same columns and first screen of rows read bare) in the same work
    // area, created, shown and painted.
    f << Figur{QStringLiteral("journal opened"), oeffnen, PlainWindow(w).floorMs(), w->datvorgaenge->recordCount()};
    const auto [knoten, listen] = journalKnoten(w);
    if (listen.isEmpty())
        return {};
    for (const QString &k : knoten) {
        // From another kind's list to this one. A node without a list of its own shows the
        // window without the list and its commands: that window painted again is part of the
        // switch, and the floor is a plain window of the same controls whose list and command
        // panel go out of sight, painted again. The switch writes the activity log (a title
        // logged at each showing), a commit each: the switch and its floor alternate, each the
        // median of its runs, so that a disk busy with other work moves both alike.
        const QString von = k == listen.first() ? listen.last() : listen.first();
        QList<double> ms, boden;
        for (int i = 0; i < 11; ++i) {
            w->ArtAusKnoten(von);
            const int vorher = protokollZeilen();
            t.start();
            w->ArtAusKnoten(k);
            const bool ohneListe = !w->JournalGridHolen();
            if (ohneListe)
                w->repaint();
            else
                s->gemalt();
            ms << t.nsecsElapsed() / 1e6;
            const int eintraege = protokollZeilen() - vorher;
            if (ohneListe) {
                w->ArtAusKnoten(von);
                SchlichtesFenster schlicht(w, w->panvorgaenge, qobject_cast<QMdiArea *>(s->haupt.centralWidget()));
                const SchlichtesFenster::Zustand davor = schlicht.zustand();
                w->ArtAusKnoten(k);
                // Such a node still reads the general list's rows of its kind and writes its
                // title to the activity log: the floor runs both bare.
                boden << schlicht.ohneListeGemalt(
                    davor, schlicht.zustand(),
                    [&] {
                        listeBarLesen(w->datvorgaenge);
                        protokollEintraegeBar(eintraege);
                    },
                    false, 1);
            } else {
                // The entries the switch wrote to the activity log are written bare with the
                // reading.
                boden << s->firstScreenFloor(1, Gemalt::Ganz, [eintraege] { protokollEintraegeBar(eintraege); });
            }
        }
        const double bar = median(boden);
        f << Figur{QStringLiteral("journal node ") + k, median(ms), bar, w->datvorgaenge->recordCount()};
    }
    const QString art = knoten.contains(QStringLiteral("Lieferscheine")) ? QStringLiteral("Lieferscheine") : knoten.first();
    w->ArtAusKnoten(art);
    FilterGrid *grd = w->JournalGridHolen();
    QLineEdit *zelle = grd ? grd->filterCell(4) : nullptr;
    if (!zelle)
        return {};
    double filterMs = 1e100;
    for (int i = 0; i < 3; ++i) {
        zelle->clear();
        w->grd_FilterChange();
        t.start();
        zelle->setText(QStringLiteral("M"));
        w->grd_FilterChange();
        s->gemalt();
        filterMs = std::min(filterMs, t.nsecsElapsed() / 1e6);
    }
    f << Figur{QStringLiteral("journal filter cell, one character"), filterMs, s->firstScreenFloor(),
               w->datvorgaenge->recordCount()};
    zelle->clear();
    w->grd_FilterChange();
    // Each click sorts from the list's own order, and that order is back afterwards (in the
    // process and in the stored choice): the other plant's items start where this one's did.
    const std::function<void()> zurueck = s->ownOrder(grd);
    double sortMs = 1e100;
    for (int i = 0; i < 3; ++i) {
        zurueck();
        t.start();
        w->grd_HeadClick(grd, 4);
        s->gemalt();
        sortMs = std::min(sortMs, t.nsecsElapsed() / 1e6);
    }
    // A header click shows the same list sorted anew from the record that stood first on: those
    // rows and the heading's sort mark are what is painted again, the rest of the grid stays.
    // The rows before the record are counted beside the window: the floor reads the record's
    // values and the rows from it on, bare; the count is a line of its own, from the click to the
    // rows before the record in the list, against the bare count added to that floor, the
    // counted rows coming in above those in view and the table painted whole, as the window is
    // painted while the count runs. The floor with the count, its rows' area painted, stays on
    // the first line as a yardstick.
    // The last click's count of the rows before the record still runs beside the window: the
    // floors wait for it, so that it does not run alongside their statements.
    placeAbwarten(w->datvorgaenge);
    const double sortBar = s->sortFloor(3, Gemalt::Zeilen, false);
    const double sortMitZaehlen = s->sortFloor(3, Gemalt::Zeilen);
    // The click's sort choice written out to the settings file comes before the count, as the
    // click's own events are handled first: the floor writes the same.
    const double gezaehltBar = s->sortFloor(3, Gemalt::Ganz) + s->sortChoiceWrittenBare(grd);
    const int sortZeilen = w->datvorgaenge->recordCount();
    double gezaehltMs = 1e100;
    for (int i = 0; i < 3; ++i) {
        zurueck();
        t.start();
        w->grd_HeadClick(grd, 4);
        s->gemalt();
        placeAbwarten(w->datvorgaenge);
        s->gemalt();
        gezaehltMs = std::min(gezaehltMs, t.nsecsElapsed() / 1e6);
    }
    zurueck();
    f << Figur{QStringLiteral("journal header sort"), sortMs, sortBar, sortZeilen, "ms",
               QStringLiteral("counted"), sortMitZaehlen};
    f << Figur{QStringLiteral("journal header sort, place counted"), gezaehltMs, gezaehltBar, sortZeilen};
    if (zeitraum != Period::AlleJahre)
        for (Figur &x : f)
            x.was += zeitraum == Period::Jahr ? QStringLiteral(", a year") : QStringLiteral(", a month");
    return f;
}

// The address and article windows opened, and a keystroke in the address list's name filter, each
// against the bare statements of the same first screen, read and painted.
QList<Figur> stammMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    QList<Figur> f;
    QElapsedTimer t;
    {
        double ms = 1e100;
        std::unique_ptr<kunden> k;
        for (int i = 0; i < 3; ++i) {
            k.reset();
            QCoreApplication::processEvents();
            t.start();
            k = std::make_unique<kunden>();
            k->show();
            QCoreApplication::processEvents();
            k->grdKunden->viewport()->repaint();
            ms = std::min(ms, t.nsecsElapsed() / 1e6);
        }
        // The floor: a plain window of the address window's controls (its pages and fields with
        // the first address's texts, its grid with the same columns and first screen of rows read
        // bare), created, shown and painted.
        f << Figur{QStringLiteral("address window opened"), ms, PlainWindow(k.get()).floorMs(),
                   k->datkunden->recordCount()};
        QLineEdit *name = k->grdKunden->filterCell(1);
        double taste = 1e100;
        for (int i = 0; i < 3; ++i) {
            name->setText(QString());
            k->AnzeigeKunden();
            t.start();
            QKeyEvent e(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("M"));
            QApplication::sendEvent(name, &e);
            k->grdKunden->viewport()->repaint();
            taste = std::min(taste, t.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
        }
        f << Figur{QStringLiteral("address list, keystroke in Name"), taste, listeGemalt(k->datkunden, k->grdKunden),
                   k->datkunden->recordCount()};
    }
    {
        double ms = 1e100;
        std::unique_ptr<artikel> a;
        for (int i = 0; i < 3; ++i) {
            a.reset();
            QCoreApplication::processEvents();
            t.start();
            a = std::make_unique<artikel>();
            a->show();
            QCoreApplication::processEvents();
            a->grdArtikel->viewport()->repaint();
            ms = std::min(ms, t.nsecsElapsed() / 1e6);
        }
        // The floor as for the address window.
        f << Figur{QStringLiteral("article window opened"), ms, PlainWindow(a.get()).floorMs(),
                   a->datArtikel->recordCount()};
    }
    return f;
}

// Each evaluation window opened with its filter lists filled (best of three).
template <typename W>
Figur auswertung(const char *was)
{
    double ms = 1e100;
    QElapsedTimer t;
    const QString name = QStringLiteral("evaluation %1 opened").arg(QString::fromLatin1(was));
    double fenster = -1;
    // The activity-log entries an opening writes (the window's title, logged as it loads).
    int eintraege = 0;
    for (int i = 0; i < 3; ++i) {
        const int vorher = protokollZeilen();
        std::optional<StatementProfile> profile;
        if (i == 2)
            profile.emplace();
        t.start();
        {
            W w;
            w.show();
            QCoreApplication::processEvents();
            ms = std::min(ms, t.nsecsElapsed() / 1e6);
            // A log not made yet holds no entries.
            eintraege = std::max(0, protokollZeilen()) - std::max(0, vorher);
            // The plain window: one of the same controls holding the same entries, built, shown
            // and painted (its grids' rows read bare).
            if (i == 0)
                fenster = PlainWindow(&w).floorMs();
        }
        if (profile)
            profile->print(name);
        QCoreApplication::processEvents();
    }
    // The floor is the plain window with the opening's activity-log entries written bare, each
    // committed on its own as the program commits it; the plain window alone stays on the line.
    const double protokoll = eintraege > 0 ? timeMs([&] { protokollEintraegeBar(eintraege); }) : 0;
    Figur f{name, ms, fenster < 0 ? -1 : fenster + protokoll};
    f.yardstickMs = fenster;
    f.yardstick = QStringLiteral("plain window without the log entry");
    return f;
}

// The report folders and the shared values an evaluation prints with, and no progress box.
void auswertungenVorbereiten(const QString &folder)
{
    g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
    File::fillFromInstallFolder({File::Reporte});
    const QString eigene = QDir(folder).filePath(QStringLiteral("eigene"));
    QDir().mkpath(eigene);
    g().Auswertungspfad = eigene + u'/';
    StandardwerteLaden();
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
}

QList<Figur> auswertungsMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    auswertungenVorbereiten(folder);
    QList<Figur> f{auswertung<AusKunden>("addresses"),         auswertung<AusArtikel>("articles"),
                   auswertung<AusPreise>("prices"),            auswertung<AusLagerbestand>("stock"),
                   auswertung<AusLagerbewegung>("stock movements"), auswertung<AusRechnungen>("invoices"),
                   auswertung<AusUmsaetze>("turnover"),        auswertung<AusWiegungen>("weighings"),
                   auswertung<AusArbeitszeit>("working time"), auswertung<AusTankungen>("fuellings"),
                   auswertung<AusBefuellungen>("fillings"),    auswertung<AusBetriebstagebuch>("plant diary"),
                   auswertung<AusVertraege>("contracts")};
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory({});
    return f;
}

// The stock evaluation's figures on the plant's last day: every article with a counted movement,
// its stock from its places' last stock-takings and the movements after them, against one bare
// grouped SELECT summing the same counted rows.
QList<Figur> bestandMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("SELECT max(Datum) FROM Bewegungen"));
    q.next();
    const QString stichtag = q.value(0).toString();
    Db::query(q, QStringLiteral("SELECT DISTINCT artikel FROM Bewegungen WHERE Lagerbewegung = 1 ORDER BY artikel"));
    QList<qint64> artikel;
    while (q.next())
        artikel << q.value(0).toLongLong();
    q.finish();
    QHash<qint64, Lagerbestand::Stand> staende;
    bool fehler = false;
    const double ms = timeMs(
        [&] {
            if (Lagerbestand::ArtikelBestaende(db, artikel, stichtag, {}, staende))
                fehler = true;
        },
        3);
    const double bareMs = timeMs(
        [&] {
            drain(db,
                  QStringLiteral("SELECT artikel, sum(Anzahl), sum(mengeist), sum(mengeist * TM) FROM Bewegungen "
                                 "WHERE Lagerbewegung = 1 AND Datum <= ? GROUP BY artikel"),
                  {stichtag});
        },
        3);
    return {{QStringLiteral("stock evaluation of every article"), fehler ? -1 : ms, bareMs, int(artikel.size())}};
}

double weighingListFloorMs(const AusWiegungen &w, bool pdf);

// The weighing evaluation of every year of the plant written as PDF, as a user prints it: its
// time and its peak of memory, which a plant of ten years keeps near the demo plant's.
QList<Figur> druckMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    auswertungenVorbereiten(folder);
    QSqlQuery q(PlantDb::plantDatabase());
    Db::query(q, QStringLiteral("SELECT min(Datum), max(Datum), count(*) FROM Wiegungen"));
    q.next();
    const QString von = q.value(0).toString(), bis = q.value(1).toString();
    const int zeilen = q.value(2).toInt();
    q.finish();
    double ms = -1, peak = -1, bareMs = -1, barePeak = -1;
    {
        AusWiegungen w;
        w.show();
        QCoreApplication::processEvents();
        w.txtDatumVon->setValue(von);
        w.txtDatumBis->setValue(bis);
        w.FilterlistenFuellen();
        const QDir exporte(File::inProgramFolder(File::Exporte));
        for (const QString &f : exporte.entryList(QDir::Files))
            QFile::remove(exporte.filePath(f));
        resetPeakMemory();
        QElapsedTimer t;
        t.start();
        w.druck->cboLL_Click(Ausgabemodus::Pdf);
        ms = t.nsecsElapsed() / 1e6;
        peak = peakMemoryMb();
        if (exporte.entryList({QStringLiteral("*.PDF")}, QDir::Files).size() != 1)
            ms = peak = -1;
        // The floor: the list's rows read bare and drawn on a bare PDF writer, with its peak from
        // what the process holds without the print's freed heap.
        malloc_trim(0);
        resetPeakMemory();
        bareMs = weighingListFloorMs(w, true);
        barePeak = peakMemoryMb();
        for (const QString &f : exporte.entryList(QDir::Files))
            QFile::remove(exporte.filePath(f));
    }
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory({});
    return {{QStringLiteral("weighing evaluation, all years to PDF"), ms, bareMs, zeilen},
            {QStringLiteral("weighing evaluation, all years, peak"), peak, barePeak, zeilen, "MB"}};
}

// The texts a box showed, each with when it came, then its close (an empty text).
using Zeilen = QList<std::pair<QString, double>>;

// How long the box showed the texts that begin with `schritt`, from the first of them on; 0 when
// it never showed one.
double dauer(const Zeilen &texte, const QString &schritt)
{
    for (qsizetype i = 0; i + 1 < texte.size(); ++i)
        if (texte[i].first.startsWith(schritt))
            for (qsizetype j = i + 1; j < texte.size(); ++j)
                if (!texte[j].first.startsWith(schritt) || j + 1 == texte.size())
                    return texte[j].second - texte[i].second;
    return 0;
}

// A box that notes when its text or bar moves, and that asks to stop a while after a step began.
class StopUhr : public Report::ProgressBox
{
public:
    struct Stand
    {
        QString stopAt;        // the step, by the start of its text; empty: never stops
        int nachMs = 0;        // how long into the step
        double stopMs = -1;    // when the user clicked "Abbrechen" (a while into the step), since the box opened
        double zuMs = -1;      // when the box closed
        double laengsteRuheMs = 0; // the longest time the box showed no change
        QString ruhigNach;         // the text it showed then
        Zeilen texte;              // each text the box showed and when, then its close
    };
    explicit StopUhr(std::shared_ptr<Stand> s) : m_s(std::move(s)) {}
    void open(const QString &) override
    {
        m_uhr.start();
        m_zuletzt = 0;
    }
    void setText(const QString &text, int percent) override
    {
        if (text == m_text && percent == m_percent)
            return;
        const double jetzt = m_uhr.nsecsElapsed() / 1e6;
        ruhe(jetzt);
        m_zuletzt = jetzt;
        if (text != m_text && !m_s->stopAt.isEmpty() && text.startsWith(m_s->stopAt) && m_schrittAb < 0)
            m_schrittAb = jetzt;
        if (text != m_text)
            m_s->texte.append({text, jetzt});
        m_text = text;
        m_percent = percent;
    }
    bool aborted() override
    {
        const double jetzt = m_uhr.nsecsElapsed() / 1e6;
        if (m_schrittAb >= 0 && jetzt - m_schrittAb >= m_s->nachMs) {
            // The stop is timed from the click, not from this look at the box that first sees it.
            if (m_s->stopMs < 0)
                m_s->stopMs = m_schrittAb + m_s->nachMs;
            return true;
        }
        return false;
    }
    void close() override
    {
        const double jetzt = m_uhr.nsecsElapsed() / 1e6;
        ruhe(jetzt);
        m_s->zuMs = jetzt;
        m_s->texte.append({QString(), jetzt});
    }

private:
    void ruhe(double jetzt)
    {
        if (jetzt - m_zuletzt > m_s->laengsteRuheMs) {
            m_s->laengsteRuheMs = jetzt - m_zuletzt;
            m_s->ruhigNach = m_text + QStringLiteral(" %1").arg(m_percent);
        }
    }
    std::shared_ptr<Stand> m_s;
    QElapsedTimer m_uhr;
    double m_zuletzt = 0;
    double m_schrittAb = -1;
    QString m_text;
    int m_percent = -1;
};

// Answers yes to every question, as the user who restores answers the restore's two.
class JaDialoge : public SilentDialogs
{
public:
    JaDialoge() : SilentDialogs("dialog of the backup") {}
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        return m.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
};

// The backup of the plant with packing, the restore of the archive it made and the compaction of
// the plant, each run whole and stopped in each of its steps a while after the step began: how
// long the stop takes to end the run, and the longest time its box showed no change.
QList<Figur> sicherungMessung(const QString &folder, const QString &datei)
{
    // A copy of its own: the backup compacts the plant it saves.
    const QString eigene = QStringLiteral("sicherung-") + datei;
    QFile::remove(QDir(folder).filePath(eigene));
    QFile::copy(QDir(folder).filePath(datei), QDir(folder).filePath(eigene));
    JournalSitzung s(folder, eigene, 0, false);
    Dialogs::install(std::make_unique<JaDialoge>());
    const QString ziel = QDir(folder).filePath(QStringLiteral("sicherungsziel"));
    QDir(ziel).removeRecursively();
    QDir().mkpath(ziel);
    const auto lauf = [&](const QString &stopAt, int nachMs) {
        auto stand = std::make_shared<StopUhr::Stand>();
        stand->stopAt = stopAt;
        stand->nachMs = nachMs;
        Report::ReportEngine::setProgressBoxFactory([stand] { return std::make_unique<StopUhr>(stand); });
        {
            sichern frm;
            frm.Form_Load();
            frm.txtpfad->setText(ziel);
            frm.chkkomprimieren->setChecked(true);
            frm.cmdok_Click();
        }
        Report::ReportEngine::setProgressBoxFactory({});
        return stand;
    };
    QList<Figur> f;
    // The whole run first: how long each step takes.
    const auto ganz = lauf(QString(), 0);
    // A while into each step, as a user clicks, and at most halfway through it: a small plant's
    // step is over sooner. The copy is asked at its first look at the box.
    for (const auto &[schritt, nachMs] : {std::pair{"Reorganisieren", 100}, std::pair{"Momentaufnahme", 100},
                                          std::pair{"Komprimieren", 100}, std::pair{"Kopieren", 0}}) {
        const QString name = QString::fromLatin1(schritt);
        const auto stand = lauf(name, std::min(nachMs, int(dauer(ganz->texte, name) / 2)));
        f << Figur{QStringLiteral("backup stopped in ") + name, stand->stopMs < 0 ? -1 : stand->zuMs - stand->stopMs};
    }
    f << Figur{QStringLiteral("backup box, longest without a change"), ganz->laengsteRuheMs};
    qInfo().noquote() << QStringLiteral("backup box: longest without a change after \"%1\"").arg(ganz->ruhigNach);
    const QString archiv = QDir(ziel).filePath(Sicherung::archivName(eigene));
    // The restore of the archive the whole run made, stopped in each of its steps at its first
    // look at the box (a demo plant's steps are over within moments; the plant stays), then whole.
    const auto ruecksichern = [&](const QString &stopAt, int nachMs) {
        auto stand = std::make_shared<StopUhr::Stand>();
        stand->stopAt = stopAt;
        stand->nachMs = nachMs;
        Report::ReportEngine::setProgressBoxFactory([stand] { return std::make_unique<StopUhr>(stand); });
        {
            rsichern frm;
            frm.Form_Load();
            frm.txtpfad->setText(archiv);
            frm.cmdok_Click();
        }
        Report::ReportEngine::setProgressBoxFactory({});
        return stand;
    };
    for (const char *schritt : {"Kopieren", "Expandieren", "Prüfen"}) {
        const auto stand = ruecksichern(QString::fromUtf8(schritt), 0);
        f << Figur{QStringLiteral("restore stopped in ") + QString::fromUtf8(schritt),
                   stand->stopMs < 0 ? -1 : stand->zuMs - stand->stopMs};
    }
    const auto stand = ruecksichern(QString(), 0);
    f << Figur{QStringLiteral("restore box, longest without a change"), QFileInfo::exists(archiv) ? stand->laengsteRuheMs : -1};
    qInfo().noquote() << QStringLiteral("restore box: longest without a change after \"%1\"").arg(stand->ruhigNach);
    // The compaction of the restored plant ("Reorganisieren"), stopped in each of its steps at its
    // first look at the box, then whole.
    const auto reorganisieren = [&](const QString &stopAt, int nachMs) {
        auto stand = std::make_shared<StopUhr::Stand>();
        stand->stopAt = stopAt;
        stand->nachMs = nachMs;
        Report::ReportEngine::setProgressBoxFactory([stand] { return std::make_unique<StopUhr>(stand); });
        int fehler = 0;
        DatenbankReorganisieren(fehler);
        Report::ReportEngine::setProgressBoxFactory({});
        return stand;
    };
    for (const char *schritt : {"Datenbank kopieren", "Kopie prüfen", "Datenbank ersetzen"}) {
        const auto gestoppt = reorganisieren(QString::fromUtf8(schritt), 0);
        f << Figur{QStringLiteral("compaction stopped in ") + QString::fromUtf8(schritt),
                   gestoppt->stopMs < 0 ? -1 : gestoppt->zuMs - gestoppt->stopMs};
    }
    const auto kompaktiert = reorganisieren(QString(), 0);
    f << Figur{QStringLiteral("compaction box, longest without a change"), kompaktiert->laengsteRuheMs};
    qInfo().noquote() << QStringLiteral("compaction box: longest without a change after \"%1\"").arg(kompaktiert->ruhigNach);
    QDir(ziel).removeRecursively();
    return f;
}

// A list job's box that notes when it opened after the click, each change of its text, bar or
// step line, and that asks to stop a while after a phase began (by the start of its step line).
class PhasenUhr : public Report::ProgressBox
{
public:
    struct Stand
    {
        const QElapsedTimer *klick = nullptr;
        QString stopAt; // the phase, by the start of the step line; empty: never stops
        int nachMs = 0;
        double offenMs = -1;       // when the box opened, since the click
        double stopMs = -1;        // when the user clicked "Abbrechen" (a while into the phase), since the click
        double zuMs = -1;          // when the box closed, since the click
        double laengsteRuheMs = 0; // the longest time the box showed no change
        QString ruhigNach;         // the step line before that time
        QSet<QString> phasen;      // the step lines' starts seen
        double heapMb = 0;         // the most heap in use seen, every 10 ms of the job
        Zeilen zeilen;             // each step line and when it came, then the close
    };
    explicit PhasenUhr(std::shared_ptr<Stand> s) : m_s(std::move(s)) {}
    void open(const QString &) override
    {
        if (m_s->offenMs < 0)
            m_s->offenMs = jetzt();
        m_zuletzt = m_s->offenMs;
    }
    void setText(const QString &text, int percent) override
    {
        if (text == m_text && percent == m_percent)
            return;
        geaendert();
        m_text = text;
        m_percent = percent;
    }
    void setDetail(const QString &detail) override
    {
        if (detail == m_detail)
            return;
        geaendert();
        m_detail = detail;
        m_s->zeilen.append({detail, jetzt()});
        const QString phase = detail.section(u':', 0, 0).section(QRegularExpression(QStringLiteral("\\d")), 0, 0).trimmed();
        m_s->phasen.insert(phase);
        if (!m_s->stopAt.isEmpty() && detail.startsWith(m_s->stopAt) && m_phaseAb < 0)
            m_phaseAb = jetzt();
    }
    bool aborted() override
    {
        const double t = jetzt();
        if (t - m_heapAm >= 10) {
            m_heapAm = t;
            const struct mallinfo2 m = mallinfo2();
            m_s->heapMb = std::max(m_s->heapMb, double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0));
        }
        if (m_phaseAb >= 0 && t - m_phaseAb >= m_s->nachMs) {
            // The stop is timed from the click, not from this look at the box that first sees it.
            if (m_s->stopMs < 0)
                m_s->stopMs = m_phaseAb + m_s->nachMs;
            return true;
        }
        return false;
    }
    void close() override
    {
        geaendert();
        m_s->zuMs = jetzt();
        m_s->zeilen.append({QString(), m_s->zuMs});
    }

private:
    double jetzt() const { return m_s->klick->nsecsElapsed() / 1e6; }
    void geaendert()
    {
        const double t = jetzt();
        if (t - m_zuletzt > m_s->laengsteRuheMs) {
            m_s->laengsteRuheMs = t - m_zuletzt;
            m_s->ruhigNach = m_detail.isEmpty() ? m_text : m_detail;
        }
        m_zuletzt = t;
    }
    std::shared_ptr<Stand> m_s;
    double m_zuletzt = 0;
    double m_phaseAb = -1;
    double m_heapAm = -10;
    QString m_text, m_detail;
    int m_percent = -1;
};

// The turnover evaluation whose period the bench sets to begin on a day, as a user types it.
struct UmsaetzeAb : AusUmsaetze
{
    void zeitraumAb(const QString &von)
    {
        txtDatumVon->setValue(von);
        periodSet();
    }
};

// The floor of a list job: the list's query read bare and its lines drawn by a bare writer, a
// line a row with one text a column: on a QPdfWriter, 58 rows a page, or as the rows and cells of
// the spreadsheet's XML. `cell` gives a cell's text where it is not the column's value.
double listenBodenMs(const QString &sql, const QVariantList &werte, const QList<double> &breiten, bool pdf,
                     const QString &datei, const CellText &cell = {})
{
    const CellText text = cell ? cell : [](const QSqlQuery &r, int c) { return r.value(c).toString(); };
    QElapsedTimer t;
    t.start();
    QSqlQuery q(PlantDb::plantDatabase());
    q.setForwardOnly(true);
    if (Db::query(q, sql, werte))
        return -1;
    const int spalten = int(breiten.size());
    if (pdf) {
        drawRowsAsPdf(q, breiten, datei, text);
    } else {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly))
            return -1;
        QXmlStreamWriter x(&f);
        x.setAutoFormatting(true);
        x.writeStartDocument();
        x.writeStartElement(QStringLiteral("Workbook"));
        x.writeStartElement(QStringLiteral("Table"));
        while (q.next()) {
            x.writeStartElement(QStringLiteral("Row"));
            for (int c = 0; c < spalten; ++c) {
                x.writeStartElement(QStringLiteral("Cell"));
                x.writeStartElement(QStringLiteral("Data"));
                x.writeCharacters(text(q, c));
                x.writeEndElement();
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndDocument();
    }
    return t.nsecsElapsed() / 1e6;
}

// The filling list's floor: the movements of the window's condition in the job's order, the
// template's seven columns, the article and the mixer by their names, as the window has them
// from its lists before the print starts.
double fillingListFloorMs(bool pdf)
{
    AusBefuellungen w;
    w.show();
    w.cmdAlle_Click();
    const SqlFilter f = w.GlobalerFilter();
    QHash<qint64, QString> artikel, mischer;
    for (const auto &[tabelle, namen] : {std::pair{"Artikel", &artikel}, std::pair{"Lagerstellen", &mischer}}) {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("SELECT Lnummer, bezeichnung FROM ") + QLatin1String(tabelle));
        while (q.next())
            namen->insert(q.value(0).toLongLong(), q.value(1).toString());
    }
    return listenBodenMs(QStringLiteral("SELECT Datum, Zeit, Vorgang, Artikel, Lagerstelle, mengeist, TM FROM "
                                        "Bewegungen WHERE ") +
                             f.sql() + QStringLiteral(" ORDER BY Vorgang, Datum, Lnummer"),
                         f.binds(), {20, 15, 15, 50, 35, 22, 14}, pdf,
                         QDir(File::inProgramFolder(File::Exporte)).filePath(QStringLiteral("boden.tmp")),
                         [&](const QSqlQuery &q, int c) {
                             if (c == 3)
                                 return artikel.value(q.value(c).toLongLong());
                             if (c == 4)
                                 return mischer.value(q.value(c).toLongLong());
                             return q.value(c).toString();
                         });
}

// The weighing list's floor: its query (the window's period alone restricts it) in the
// template's order, its seven columns.
double weighingListFloorMs(const AusWiegungen &w, bool pdf)
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    QString ordnung = SortierungAusVorlage(frmAus9().LLVorlage, Wiegungsauswahl::spalten(db));
    if (ordnung.startsWith(QStringLiteral(" ORDER BY ")))
        ordnung = ordnung.mid(10);
    const SqlFilter periode = Wiegungsauswahl::zeitraum(w.txtDatumVon->value(), w.txtDatumBis->value());
    return listenBodenMs(QStringLiteral("SELECT Datum, \"Wiegungen.nummer\", Namenszeile, \"Artikel.bezeichnung\", "
                                        "\"Fahrzeuge.Bezeichnung\", Nettogewicht, \"Wiegungen.TM\" FROM (") +
                             Wiegungsauswahl::abfrage(db, periode, ordnung) + u')',
                         periode.binds(), {20, 15, 39, 38, 28, 20, 15}, pdf,
                         QDir(File::inProgramFolder(File::Exporte)).filePath(QStringLiteral("boden.tmp")));
}

// The four long lists of all years written as PDF and as XLS, as a user prints them: the time,
// the peak of memory, when the box opened, the longest time it showed no change; then stopped a
// while into each phase (reading the rows, laying out the rows, writing the file): how long the
// stop took, and that no file was left.
template <class W>
QList<Figur> listeMessung(const char *name, bool schnell)
{
    QList<Figur> f;
    const QDir exporte(File::inProgramFolder(File::Exporte));
    const auto leeren = [&] {
        for (const QString &e : exporte.entryList(QDir::Files))
            QFile::remove(exporte.filePath(e));
    };
    // FERMO_BENCH_LISTS_TO names one target ("pdf" or "xls"); both by default.
    const QString nurZiel = qEnvironmentVariable("FERMO_BENCH_LISTS_TO").toLower();
    for (const int modus : {Ausgabemodus::Pdf, Ausgabemodus::Excel}) {
        if (!nurZiel.isEmpty() && nurZiel != (modus == Ausgabemodus::Pdf ? u"pdf" : u"xls"))
            continue;
        const QString was = QStringLiteral("%1 list, all years to %2")
                                .arg(QLatin1String(name), modus == Ausgabemodus::Pdf ? QStringLiteral("PDF")
                                                                                    : QStringLiteral("XLS"));
        // `ab`: the list from that day on instead of all years.
        const auto lauf = [&](const QString &stopAt, int nachMs, double *peak, const QString &ab = QString()) {
            auto stand = std::make_shared<PhasenUhr::Stand>();
            QElapsedTimer klick;
            stand->klick = &klick;
            stand->stopAt = stopAt;
            stand->nachMs = nachMs;
            Report::ReportEngine::setProgressBoxFactory([stand] { return std::make_unique<PhasenUhr>(stand); });
            W w;
            w.show();
            QCoreApplication::processEvents();
            w.cmdAlle_Click();
            if constexpr (requires { w.zeitraumAb(ab); }) {
                if (!ab.isEmpty())
                    w.zeitraumAb(ab);
            }
            QCoreApplication::processEvents();
            leeren();
            if (peak)
                resetPeakMemory();
            klick.start();
            w.druck->cboLL_Click(modus);
            const double ms = klick.nsecsElapsed() / 1e6;
            if (peak)
                *peak = peakMemoryMb();
            const int dateien = int(exporte.entryList(QDir::Files).size());
            Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
            return std::tuple{ms, stand, dateien};
        };
        double peak = -1;
        const auto [ms, ganz, dateien] = lauf(QString(), 0, &peak);
        // The stock-movement list's floor: its query in the template's order, its eight columns.
        double boden = -1;
        if constexpr (std::is_same_v<W, AusLagerbewegung>) {
            W w;
            w.show();
            w.cmdAlle_Click();
            w.GlobalerFilter();
            boden = listenBodenMs(
                QStringLiteral("SELECT Datum, Datum1, Datum2, \"Artikelkürzel\", Artikelbezeichnung, "
                               "Lagerstellenbezeichnung, mengeist, mengeist FROM (") +
                    w.AuswahlSQL + QStringLiteral(") ORDER BY Datum COLLATE DE, Zeit COLLATE DE, Lnummer"),
                w.AuswahlWerte, {19, 19, 19, 18, 32, 22, 23, 23}, modus == Ausgabemodus::Pdf,
                QDir(File::inProgramFolder(File::Exporte)).filePath(QStringLiteral("boden.tmp")));
            leeren();
        }
        // The weighing list's floor: its query (the period alone restricts it) in the template's
        // order, its seven columns.
        if constexpr (std::is_same_v<W, AusWiegungen>) {
            W w;
            w.show();
            w.cmdAlle_Click();
            boden = weighingListFloorMs(w, modus == Ausgabemodus::Pdf);
            leeren();
        }
        if constexpr (std::is_same_v<W, AusBefuellungen>) {
            boden = fillingListFloorMs(modus == Ausgabemodus::Pdf);
            leeren();
        }
        // The turnover list's floor: its query (the period alone restricts it) in the template's
        // order, its seven columns; and the list of the period's second half, which twice the rows
        // should take about twice the time of.
        int zeilen = -1;
        if constexpr (requires(W w) { w.zeitraumAb(QString()); }) {
            W w;
            w.show();
            w.cmdAlle_Click();
            const QSqlDatabase db = PlantDb::plantDatabase();
            const Umsatzauswahl::Period z{false, w.txtDatumVon->value(), w.txtDatumBis->value()};
            QString ordnung = SortierungAusVorlage(frmAus9().LLVorlage, Umsatzauswahl::spalten(db));
            if (ordnung.startsWith(QStringLiteral(" ORDER BY ")))
                ordnung = ordnung.mid(10);
            const SqlFilter periode = Umsatzauswahl::kopfbedingung(z);
            const QString abfrage = Umsatzauswahl::abfrage(db, periode, ordnung);
            QSqlQuery q(db);
            if (!Db::query(q, QStringLiteral("SELECT count(*) FROM (") + abfrage + u')', periode.binds()) && q.next())
                zeilen = q.value(0).toInt();
            q.finish();
            boden = listenBodenMs(QStringLiteral("SELECT Datum1, \"Vorgänge.nummer\", Namenszeile, \"Artikel.bezeichnung\", "
                                                 "mengeist, preis, wert FROM (") +
                                      abfrage + u')',
                                  periode.binds(), {20, 15, 38, 38, 22, 19, 22}, modus == Ausgabemodus::Pdf,
                                  QDir(File::inProgramFolder(File::Exporte)).filePath(QStringLiteral("boden.tmp")));
            leeren();
            // The day from which on the list holds half the rows.
            Db::query(q, QStringLiteral("SELECT Datum1 FROM (") + abfrage + QStringLiteral(") LIMIT 1 OFFSET ?"),
                      periode.binds() + QVariantList{zeilen / 2});
            const QString mitte = q.next() ? q.value(0).toString() : QString();
            q.finish();
            if (!mitte.isEmpty()) {
                Db::query(q, QStringLiteral("SELECT count(*) FROM (") + Umsatzauswahl::abfrage(db, Umsatzauswahl::kopfbedingung({false, mitte, z.bis}), QString()) + u')',
                          Umsatzauswahl::kopfbedingung({false, mitte, z.bis}).binds());
                const int halbeZeilen = q.next() ? q.value(0).toInt() : -1;
                q.finish();
                const auto [halbMs, halb, halbDateien] = lauf(QString(), 0, nullptr, mitte);
                if (halbDateien == 1 && halbeZeilen > 0 && zeilen > 0)
                    ratioLine(QStringLiteral("decade ") + was + QStringLiteral(", time a row, all years against the second half"),
                              ms / zeilen, {{QStringLiteral("second half"), halbMs / halbeZeilen, Against::Yardstick}},
                              QStringLiteral("(%1 rows in %2 ms, %3 rows in %4 ms)")
                                  .arg(zeilen)
                                  .arg(qRound(ms))
                                  .arg(halbeZeilen)
                                  .arg(qRound(halbMs)),
                              "ms");
                leeren();
            }
        }
        f << Figur{was, dateien == 1 ? ms : -1, boden, zeilen}
          << Figur{was + QStringLiteral(", peak"), dateien == 1 ? peak : -1, -1, -1, "MB"}
          << Figur{was + QStringLiteral(", heap in use at most"), dateien == 1 ? ganz->heapMb : -1, -1, -1, "MB"}
          << Figur{was + QStringLiteral(", box shown after"), ganz->offenMs}
          << Figur{was + QStringLiteral(", box longest without a change"), ganz->laengsteRuheMs};
        std::printf("  %s: longest quiet after \"%s\"; phases %s\n", qPrintable(was), qPrintable(ganz->ruhigNach),
                    qPrintable(QStringList(ganz->phasen.begin(), ganz->phasen.end()).join(QStringLiteral(" | "))));
        if (schnell)
            continue;
        // A while into each phase, and at most halfway through it: a small plant's phase is over
        // sooner.
        for (const auto &[phase, stopAt] : {std::pair{"reading", "Daten werden"}, std::pair{"rows", "Zeile"},
                                            std::pair{"writing", "Datei wird"}}) {
            const QString bei = QString::fromUtf8(stopAt);
            const auto [sms, stand, rest] = lauf(bei, std::min(300, int(dauer(ganz->zeilen, bei) / 2)), nullptr);
            // A phase over before the stop was asked for ends as a whole job (0); a stopped one
            // leaves no file.
            const double latenz = stand->stopMs < 0 ? 0 : rest == 0 ? stand->zuMs - stand->stopMs : -1;
            f << Figur{was + QStringLiteral(", stopped in ") + QLatin1String(phase), latenz};
        }
    }
    return f;
}

QList<Figur> listenMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    auswertungenVorbereiten(folder);
    const bool schnell = qEnvironmentVariableIsSet("FERMO_BENCH_LISTS_QUICK");
    // The box's texts as the program reads them.
    Report::setTextProvider([](const QString &form, const QString &element, const QString &property) {
        return Texte::textOrEmpty(form, element, QString(), property);
    });
    // FERMO_BENCH_LISTS names the lists to measure ("turnover,weighing"); all by default.
    const QStringList nur = qEnvironmentVariable("FERMO_BENCH_LISTS").split(u',', Qt::SkipEmptyParts);
    const auto gewaehlt = [&](const char *name) { return nur.isEmpty() || nur.contains(QLatin1String(name)); };
    QList<Figur> f;
    if (gewaehlt("stock-movement"))
        f += listeMessung<AusLagerbewegung>("stock-movement", schnell);
    if (gewaehlt("turnover"))
        f += listeMessung<UmsaetzeAb>("turnover", schnell);
    if (gewaehlt("weighing"))
        f += listeMessung<AusWiegungen>("weighing", schnell);
    if (gewaehlt("filling"))
        f += listeMessung<AusBefuellungen>("filling", schnell);
    Report::setTextProvider({});
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory({});
    return f;
}

// A weighing in the middle of the plant's opened by key as the journal hands it over and saved,
// against the bare SELECT of its row and the UPDATE of the changed field.
QList<Figur> wiegungMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery k(db);
    Db::query(k, QStringLiteral("SELECT lnummer FROM Wiegungen ORDER BY lnummer LIMIT 2 OFFSET "
                                "(SELECT count(*) / 2 FROM Wiegungen)"));
    if (!k.next())
        return {};
    const qint64 key = k.value(0).toLongLong();
    // The bare write goes to the next weighing: written under the open window, the window's own
    // weighing would be another workstation's change, which its save rightly refuses.
    const qint64 bareKey = k.next() ? k.value(0).toLongLong() : key;
    k.finish();
    Wiegungen w;
    JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, key});
    w.Form_Activate();
    // Each save ends in a commit: the save and its floor alternate, and each is the median of
    // its runs, so that a disk busy with other work moves both alike.
    int n = 0;
    QList<double> ms, bar;
    for (int i = 0; i < 7; ++i) {
        ms << timeMs(
            [&] {
                w.Laden();
                w.txtanmerkung->setPlainText(QStringLiteral("geändert %1").arg(++n));
                g().FehlerGlobal = 0;
                w.WiegungSpeichern();
            },
            1);
        if (g().FehlerGlobal == 1)
            return {{QStringLiteral("weighing opened and saved"), -1}};
        bar << timeMs([&] { wiegungBarLadenSpeichern(db, bareKey, QStringLiteral("bar %1").arg(++n)); }, 1);
    }
    return {{QStringLiteral("weighing opened and saved"), median(ms), median(bar)}};
}

// Waits until no other connection reads the plant (the journal's sums after a save): a write
// on the plant would wait for them at its commit.
void leserAbwarten(const QSqlDatabase &db)
{
    Db::exec(db, QStringLiteral("BEGIN EXCLUSIVE"));
    Db::exec(db, QStringLiteral("COMMIT"));
    QCoreApplication::processEvents();
}

// The floor of a weighing saved with OK back to the journal, taken after the save as the record
// window `w` closes: OK brings the journal to the front and leaves the record window behind it,
// inactive, so what of it the journal does not cover is painted again; the journal shows its
// first screen again as the window over it closes (a plain window of the journal's controls
// painted whole, its grid holding the list's first rows read bare: the count of a list whose
// rows were only changed stands, so the floor takes none); and the weighing written bare. The
// journal's sums are read on a connection of their own after the save: the bare write waits,
// untimed, until they are in, as it would otherwise wait for them. In ms.
double wiegungZurueckBodenMs(JournalSitzung &s, Wiegungen *w, qint64 key, const QString &anmerkung)
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    const PlainWindow satz(w);
    const QWidget *journalRahmen = s.w->parentWidget();
    const QRect oben = journalRahmen ? journalRahmen->geometry() : QRect();
    RecordEditor::unloadEditors({QStringLiteral("Wiegungen")});
    QCoreApplication::processEvents();
    leserAbwarten(db);
    const double liste = PlainWindow(s.w).shownAgainMs(DataControl::FirstRows);
    QCoreApplication::processEvents();
    const double dahinter = satz.uncoveredShownMs(oben);
    QCoreApplication::processEvents();
    leserAbwarten(db);
    return liste + dahinter + timeMs([&] { wiegungBarSpeichern(db, key, anmerkung); }, 1);
}

// A weighing of the period on show opened from the journal's list of weighings as the journal
// hands it over, changed and saved with OK, up to the journal on show again with its list
// painted; the floor is the bare read and write of the weighing, the journal's first screen and
// the part of the record window, left behind the journal, that the journal does not cover.
QList<Figur> wiegungJournalMessung(const QString &folder, const QString &datei, Period zeitraum)
{
    const QString was = zeitraum == Period::Jahr ? QStringLiteral("weighing saved (OK) back to the journal, a year")
                                                 : QStringLiteral("weighing saved (OK) back to the journal");
    JournalSitzung s(folder, datei, 0, false);
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery k(db);
    vollsterZeitraumSetzen(zeitraum);
    const QString jahr = zeitraum == Period::Jahr ? QString::number(g().JournalJahr) : QString();
    // The user's weighing: one on the journal's first screen of the period.
    Db::query(k,
              QStringLiteral("SELECT lnummer FROM Wiegungen WHERE Datum >= ? AND Datum < ? ORDER BY nummer, Datum "
                             "LIMIT 1 OFFSET 10"),
              {jahr.isEmpty() ? QStringLiteral("0") : jahr, jahr.isEmpty() ? QStringLiteral("a") : jahr + u'a'});
    if (!k.next())
        return {{was, -1}};
    const qint64 key = k.value(0).toLongLong();
    k.finish();
    if (!s.knotenZeigen(QStringLiteral("Wiegungen")))
        return {{was, -1}};
    wiegungenRegistrieren();
    // The save ends in a commit: it and its floor alternate, each the median of its runs.
    QList<double> ms, bar;
    for (int i = 0; i < 5; ++i) {
        JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, key});
        auto *w =
            qobject_cast<Wiegungen *>(RecordEditor::launch(QStringLiteral("Wiegungen"), QStringLiteral("Wiegung")));
        if (!w)
            return {{was, -1}};
        QCoreApplication::processEvents();
        if (w->aktion() != JournalLink::Aendern)
            w->Form_Activate();
        w->txtanmerkung->setPlainText(QStringLiteral("geändert %1").arg(i));
        g().FehlerGlobal = 0;
        std::optional<StatementProfile> profile;
        if (i == 2)
            profile.emplace();
        ms << s.okZumJournal(w);
        if (profile)
            profile->print(was);
        if (g().FehlerGlobal != 0)
            return {{was, -1}};
        bar << wiegungZurueckBodenMs(s, w, key, QStringLiteral("bar %1").arg(i));
    }
    return {{was, median(ms), median(bar)}};
}

// A weighing saved with OK right after the journal's list of all years appeared, while the
// journal's sums are still being read on their own connection, against the same save at a user's
// pace (the sums in before OK); both the best of three, alternating.
QList<Figur> sofortSpeichernMessung(const QString &folder, const QString &datei)
{
    const QString was = QStringLiteral("weighing saved (OK) right after the list appeared");
    const QString tempo = QStringLiteral("weighing saved (OK) at a user's pace");
    JournalSitzung s(folder, datei, 0, false);
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery k(db);
    Db::query(k, QStringLiteral("SELECT lnummer FROM Wiegungen ORDER BY nummer, Datum LIMIT 1 OFFSET 10"));
    if (!k.next())
        return {{was, -1}, {tempo, -1}};
    const qint64 key = k.value(0).toLongLong();
    k.finish();
    if (!s.knotenZeigen(QStringLiteral("Wiegungen")))
        return {{was, -1}, {tempo, -1}};
    wiegungenRegistrieren();
    double sofort = 1e100, gewartet = 1e100, bar = 1e100;
    for (int i = 0; i < 6; ++i) {
        const bool warten = i % 2 == 1;
        JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, key});
        auto *w =
            qobject_cast<Wiegungen *>(RecordEditor::launch(QStringLiteral("Wiegungen"), QStringLiteral("Wiegung")));
        if (!w)
            return {{was, -1}, {tempo, -1}};
        QCoreApplication::processEvents();
        if (w->aktion() != JournalLink::Aendern)
            w->Form_Activate();
        w->txtanmerkung->setPlainText(QStringLiteral("sofort %1").arg(i));
        // The list appears anew (a node switch and back) and its sums are read from now on.
        s.w->ArtAusKnoten(QStringLiteral("Lieferscheine"));
        s.w->ArtAusKnoten(QStringLiteral("Wiegungen"));
        s.gemalt();
        if (warten)
            leserAbwarten(db);
        g().FehlerGlobal = 0;
        const double ms = s.okZumJournal(w);
        if (g().FehlerGlobal != 0)
            return {{was, -1}, {tempo, -1}};
        (warten ? gewartet : sofort) = std::min(warten ? gewartet : sofort, ms);
        // The floor of both, taken after each save: as for a weighing saved back to the journal.
        bar = std::min(bar, wiegungZurueckBodenMs(s, w, key, QStringLiteral("bar %1").arg(i)));
    }
    ratioLine(QStringLiteral("%1: %2").arg(datei, was), sofort,
              {{QStringLiteral("at a user's pace"), gewartet, Against::Yardstick}});
    return {{was, sofort, bar}, {tempo, gewartet, bar}};
}

// A document in the middle of the plant's offers opened into the editor as the journal hands it
// over, changed and saved with OK, against a plain window of the editor's controls (its rows
// grid with the document's rows read bare) created, shown and painted, the bare reads of the
// document's head and rows and their bare insertion in one transaction.
QList<Figur> belegMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("SELECT lnummer FROM \"Vorgänge\" WHERE Art = 1 ORDER BY lnummer LIMIT 1 OFFSET "
                                "(SELECT count(*) / 2 FROM \"Vorgänge\" WHERE Art = 1)"));
    if (!q.next())
        return {{QStringLiteral("document opened and saved"), -1}};
    const qint64 key = q.value(0).toLongLong();
    q.finish();
    StandardwerteLaden();
    auto *flaeche = qobject_cast<QMdiArea *>(s.haupt.centralWidget());
    vorgaenge1FensterRegistrieren();
    double ms = 1e100, bar = 1e100;
    double nummer = 1e9;
    std::optional<PlainWindow> schlicht;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        vorgaenge1 *w = editorOeffnen(flaeche, JournalLink::Aendern, key);
        if (!w)
            return {{QStringLiteral("document opened and saved"), -1}};
        const qint64 offen = t.nsecsElapsed();
        if (!schlicht)
            schlicht.emplace(w);
        t.start();
        w->txtInfo->setText(QStringLiteral("geändert %1").arg(i));
        g().FehlerGlobal = 0;
        w->cmdok_Click();
        ms = std::min(ms, (offen + t.nsecsElapsed()) / 1e6);
        if (g().FehlerGlobal != 0)
            return {{QStringLiteral("document opened and saved"), -1}};
        RecordEditor::unloadEditors({QStringLiteral("vorgänge1")});
        QCoreApplication::processEvents();
        const double fenster = schlicht->floorMs(1);
        bar = std::min(bar, fenster + timeMs(
                                [&] {
                                    belegBarLesen(db, key);
                                    belegBarEinfuegen(db, belegLesen(db, key), ++nummer);
                                },
                                1));
    }
    return {{QStringLiteral("document opened and saved"), ms, bar}};
}

// An offer of the journal's list opened into the editor as the journal hands it over, changed
// and saved with OK, up to the journal on show again with its list painted; the floor is the
// document's bare read and insertion and the journal's first screen.
QList<Figur> belegJournalMessung(const QString &folder, const QString &datei)
{
    const QString was = QStringLiteral("document saved (OK) back to the journal");
    JournalSitzung s(folder, datei, 0, false);
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("SELECT lnummer FROM \"Vorgänge\" WHERE Art = 1 ORDER BY nummer, Datum1, Lnummer LIMIT 1 "
                                "OFFSET 10"));
    if (!q.next())
        return {{was, -1}};
    const qint64 key = q.value(0).toLongLong();
    q.finish();
    if (!s.knotenZeigen(QStringLiteral("Angebote")))
        return {{was, -1}};
    StandardwerteLaden();
    auto *flaeche = qobject_cast<QMdiArea *>(s.haupt.centralWidget());
    vorgaenge1FensterRegistrieren();
    double ms = 1e100, bar = 1e100;
    double nummer = 2e9;
    for (int i = 0; i < 3; ++i) {
        vorgaenge1 *w = editorOeffnen(flaeche, JournalLink::Aendern, key);
        if (!w)
            return {{was, -1}};
        w->txtInfo->setText(QStringLiteral("geändert %1").arg(i));
        g().FehlerGlobal = 0;
        ms = std::min(ms, s.okZumJournal(w));
        if (g().FehlerGlobal != 0)
            return {{was, -1}};
        RecordEditor::unloadEditors({QStringLiteral("vorgänge1")});
        QCoreApplication::processEvents();
        const double liste = s.firstScreenFloor(1);
        bar = std::min(bar, liste + timeMs(
                                        [&] {
                                            belegBarLesen(db, key);
                                            belegBarEinfuegen(db, belegLesen(db, key), ++nummer);
                                        },
                                        1));
    }
    return {{was, ms, bar}};
}

// A new offer opened in the editor as the journal's "new" hands it over, up to the window shown
// and activated, against the bare read of the customer list it offers (the rows the list shows
// when it is dropped down); then that list dropped down, as the first key typed into the field
// drops it.
QList<Figur> neuerBelegMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    const QSqlDatabase db = PlantDb::plantDatabase();
    StandardwerteLaden();
    auto *flaeche = qobject_cast<QMdiArea *>(s.haupt.centralWidget());
    vorgaenge1FensterRegistrieren();
    const QString fehlt[] = {QStringLiteral("new document of a customer kind opened"),
                             QStringLiteral("its customer list dropped down"),
                             QStringLiteral("a customer chosen from it and the field left")};
    double ms = 1e100, listeMs = 1e100, verlassen = 1e100, bar = 1e100, listBar = 1e100, leaveBar = 1e100,
           fensterBar = -1;
    int zeilen = -1;
    QString listeSql;
    QVariantList listeBinds;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        vorgaenge1 *w = editorOeffnen(flaeche, JournalLink::Neu, 0);
        if (!w)
            return {{fehlt[0], -1}, {fehlt[1], -1}, {fehlt[2], -1}};
        ms = std::min(ms, t.nsecsElapsed() / 1e6);
        // The opening's floor: a plain window of the editor's controls, created, shown and
        // painted, with the first rows of the customer list (what the window reads of it before
        // the list is dropped down) read bare.
        if (i == 0)
            fensterBar = PlainWindow(w).floorMs() +
                         timeMs([&] {
                             drain(db, w->datKunde->recordSource() + QStringLiteral(" LIMIT %1").arg(DataControl::FirstRows),
                                   w->datKunde->binds());
                         });
        // The list on show with its rows in view painted. Its rows were read when the window
        // opened (that opening's floor reads them): the floor is a plain table of the list's size
        // holding the rows in view, read bare beforehand, shown and painted.
        QTableView *liste = w->cboKunde->listView();
        t.start();
        w->cboKunde->dropDown();
        liste->viewport()->repaint();
        listeMs = std::min(listeMs, t.nsecsElapsed() / 1e6);
        {
            const int imBlick =
                liste->viewport()->height() / std::max(1, liste->verticalHeader()->defaultSectionSize()) + 1;
            QStandardItemModel modell;
            QSqlQuery k(db);
            k.setForwardOnly(true);
            Db::query(k, w->datKunde->recordSource() + QStringLiteral(" LIMIT %1").arg(imBlick), w->datKunde->binds());
            while (k.next()) {
                QList<QStandardItem *> zeile;
                for (int c = 0; c < liste->model()->columnCount() && c < k.record().count(); ++c)
                    zeile << new QStandardItem(k.value(c).toString());
                modell.appendRow(zeile);
            }
            QTableView tafel;
            tafel.setModel(&modell);
            tafel.resize(liste->size());
            listBar = std::min(listBar, timeMs(
                                            [&] {
                                                tafel.show();
                                                tafel.viewport()->repaint();
                                            },
                                            1));
        }
        // The fourth row taken, as Enter takes it, then the check of the field on leaving.
        t.start();
        w->cboKunde->chooseRow(std::min(3, w->datKunde->rowCount() - 1));
        g().KontrolleGlobal = 1;
        w->cboKunde_LostFocus();
        verlassen = std::min(verlassen, t.nsecsElapsed() / 1e6);
        if (g().FehlerGlobal != 0)
            return {{fehlt[0], -1}, {fehlt[1], -1}, {fehlt[2], -1}};
        // Its floor: the chosen address and the settings it is taken with, read bare by key, and
        // the address put into a field.
        const QVariant gewaehlt = w->cboKunde->boundText();
        QLineEdit adresse;
        leaveBar = std::min(leaveBar, timeMs(
                                          [&] {
                                              QSqlQuery k(db);
                                              k.setForwardOnly(true);
                                              Db::query(k, QStringLiteral("SELECT * FROM Kunden WHERE lnummer = ?"), {gewaehlt});
                                              if (k.next())
                                                  adresse.setText(k.value(QStringLiteral("Namenszeile")).toString());
                                              drain(db, QStringLiteral("SELECT * FROM Einstellungen"));
                                          },
                                          1));
        w->cboKunde->closeUp();
        zeilen = w->datKunde->recordCount();
        listeSql = w->datKunde->recordSource();
        listeBinds = w->datKunde->binds();
        RecordEditor::unloadEditors({QStringLiteral("vorgänge1")});
        QCoreApplication::processEvents();
    }
    // The customer list read whole, which the opening no longer does: a yardstick.
    bar = timeMs([&] { drain(db, listeSql, listeBinds); });
    return {{fehlt[0], ms, fensterBar, zeilen, "ms", QStringLiteral("the list read whole"), bar},
            {fehlt[1], listeMs, listBar, zeilen},
            {fehlt[2], verlassen, leaveBar, zeilen}};
}

// The chart's reads passed on to the plant's reader, with what they asked for noted: the period,
// its hourly columns and whether feedings or production were read.
class ChartLeseProtokoll : public ChartDataReader
{
public:
    explicit ChartLeseProtokoll(ChartDataReader &r) : m_r(r) {}
    void periode(const QString &von, const QString &bis, const QVector<int> &nummern) override
    {
        this->von = von;
        this->bis = bis;
        this->nummern = nummern;
        m_r.periode(von, bis, nummern);
    }
    std::vector<ChartStundenZeile> stunden(const QString &datum) override { return m_r.stunden(datum); }
    std::vector<ChartBewegung> fuetterungen(const QString &datum) override
    {
        mitFuetterungen = true;
        return m_r.fuetterungen(datum);
    }
    std::vector<ChartBewegung> erzeugungen(const QString &datum) override
    {
        mitErzeugungen = true;
        return m_r.erzeugungen(datum);
    }
    std::optional<Currency> einheitFaktor(qint64 lnummer) override { return m_r.einheitFaktor(lnummer); }

    QString von, bis;
    QVector<int> nummern;
    bool mitFuetterungen = false;
    bool mitErzeugungen = false;

private:
    ChartDataReader &m_r;
};

// A year's chart of measured values up to the plant's last measured day: the stored chart's
// series loaded, the period computed and drawn, against the bare SELECTs of the rows the chart
// reads (the period's hourly rows of its series, its feedings and production where a series
// takes them) and each series drawn as one line of a point a slot on a picture of the same size.
QList<Figur> chartMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("SELECT max(Datum) FROM MesswerteStunde"));
    const QString ende = q.next() ? q.value(0).toString() : QString();
    Db::query(q, QStringLiteral("SELECT * FROM Grafiken ORDER BY Lnummer LIMIT 1"));
    if (ende.isEmpty() || !q.next())
        return {{QStringLiteral("a year's chart drawn"), -1}};
    const QSqlRecord definition = q.record();
    q.finish();
    const QFontMetricsF metrik(QFont(QStringLiteral("Liberation Sans"), 8));
    const auto breite = [&](const QString &t) { return metrik.horizontalAdvance(t) * 15; };
    PictureBox box;
    box.resize(1200, 600);
    PictureBoxSurface flaeche(box);
    std::optional<ChartLeseProtokoll> gelesen;
    int linien = 0, punkte = 0;
    const double ms = timeMs([&] {
        Chart c;
        c.Tage = 365;
        c.TageswerteAb = 30;
        c.Bezugsdatum = ende;
        ChartPlantReader r(db);
        c.LinienLaden(definition, r);
        gelesen.emplace(r);
        c.berechnen(*gelesen, breite);
        ChartDrawing::Anzeige(c, flaeche);
        box.bild();
        linien = c.LinienAnzahl();
        punkte = int(c.Zeitpunkte.size());
    });
    if (!gelesen || gelesen->von.isEmpty())
        return {{QStringLiteral("a year's chart drawn"), -1}};
    QString spalten;
    for (const int n : gelesen->nummern)
        spalten += QStringLiteral(", ") + messwertSpalte(n);
    const QString bewegungen = QStringLiteral("SELECT Datum, artikel, mengeist, mengesoll, TM, Einheit FROM Bewegungen "
                                              "WHERE %1 AND Datum BETWEEN ? AND ? ORDER BY Datum, position, Lnummer");
    QImage bild(box.size(), QImage::Format_ARGB32_Premultiplied);
    const double bar = timeMs([&] {
        drain(db,
              QStringLiteral("SELECT Datum, Stunde%1 FROM MesswerteStunde WHERE Datum BETWEEN ? AND ? "
                             "ORDER BY Datum, Stunde, Lnummer")
                  .arg(spalten),
              {gelesen->von, gelesen->bis});
        if (gelesen->mitFuetterungen)
            drain(db, bewegungen.arg(QStringLiteral("Belegeart = 25 AND Richtung = 1")), {gelesen->von, gelesen->bis});
        if (gelesen->mitErzeugungen)
            drain(db, bewegungen.arg(QStringLiteral("Belegeart = 40")), {gelesen->von, gelesen->bis});
        bild.fill(Qt::white);
        QPainter p(&bild);
        QPolygonF linie(std::max(punkte, 2));
        for (int l = 0; l < linien; ++l) {
            for (qsizetype i = 0; i < linie.size(); ++i)
                linie[i] = QPointF(double(i) * bild.width() / double(linie.size()),
                                   bild.height() * (0.5 + 0.3 * std::sin(double(i) / 24 + l)));
            p.drawPolyline(linie);
        }
    });
    return {{QStringLiteral("a year's chart drawn"), ms, bar}};
}

// A catalogue's floor: the two windows its node opens, the tree and the catalogue's editor, each a
// plain window of its controls (the editor's list's first screen read bare), built, shown and
// painted, in a work area of the same size.
double katalogBodenMs(const stamm *baum)
{
    const double editor = baum->editor() ? PlainWindow(baum->editor()).floorMs() : 0;
    return PlainWindow(baum).floorMs() + editor;
}

// The settings page built, shown and painted, as the settings window shows it, against a plain
// window of its controls built, shown and painted with the page's look-up lists read bare, as the
// page reads them when it is built (best of three each).
QList<Figur> einstellungsSeiteMessung()
{
    const double ms = timeMs(
        [] {
            Einst e;
            e.show();
            QCoreApplication::processEvents();
            e.repaint();
        },
        3);
    Einst vorlage;
    vorlage.show();
    QCoreApplication::processEvents();
    QList<const DataControl *> listen;
    for (const DataControl *d : vorlage.findChildren<DataControl *>())
        listen << d;
    listen = distinctLists(listen);
    const PlainWindow schlicht(&vorlage);
    double boden = 1e100;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        for (const DataControl *d : std::as_const(listen))
            listeBarLesen(d);
        const double lesen = t.nsecsElapsed() / 1e6;
        boden = std::min(boden, lesen + schlicht.buildMs());
    }
    return {{QStringLiteral("settings page Einst built and shown"), ms, boden}};
}

// The windows whose look-ups offer addresses or articles: each opened for a new record (the
// record windows by the journal's "new", the catalogues by their node and "Neu", the settings
// page built), best of three.
QList<Figur> nachschlagMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    g().Programmtyp = QStringLiteral("Biogas");
    StandardwerteLaden();
    QList<Figur> f;
    const auto neuerSatz = [&](const char *was, const QString &fenster, int art, auto *w) {
        w->show();
        QCoreApplication::processEvents();
        const double ms = timeMs(
            [&] {
                JournalLink::handOver({fenster, art, JournalLink::Neu, 0});
                w->Form_Activate();
                QCoreApplication::processEvents();
            },
            3);
        f << Figur{QString::fromLatin1(was), ms};
        w->close();
    };
    {
        frmAnalysen w;
        neuerSatz("analysis new", QStringLiteral("frmAnalysen"), 46, &w);
    }
    {
        frmArbeitszeit w;
        neuerSatz("working time new", QStringLiteral("frmArbeitszeit"), 47, &w);
    }
    {
        Vertrag w;
        neuerSatz("contract new", QStringLiteral("Vertrag"), 45, &w);
    }
    {
        Wiegungen w;
        neuerSatz("weighing new", QStringLiteral("Wiegungen"), 44, &w);
    }
    auto *flaeche = qobject_cast<QMdiArea *>(s.haupt.centralWidget());
    stammFunksender::registrieren();
    StammWartungsarbeit::registrieren();
    for (const char *knoten : {"Schläge", "Fahrzeuge", "Funksender", "Wartungsarbeit"}) {
        g().StammdatenKnoten = QString::fromUtf8(knoten);
        // Opened three times, closed in between, as its floor is built: the best of three.
        stamm *st = nullptr;
        double geoeffnet = 1e100;
        for (int i = 0; i < 3; ++i) {
            if (st) {
                Windows::frameOf(st)->close();
                QCoreApplication::processEvents();
            }
            QElapsedTimer t;
            t.start();
            st = stamm::oeffnen(flaeche);
            QCoreApplication::processEvents();
            geoeffnet = std::min(geoeffnet, t.nsecsElapsed() / 1e6);
        }
        // The floor: plain windows of the tree's and the editor's controls in the same work area,
        // created, shown and painted.
        f << Figur{QStringLiteral("catalogue %1 opened").arg(QString::fromUtf8(knoten)), geoeffnet,
                   st ? katalogBodenMs(st) : -1};
        auto *neu = st ? qobject_cast<Katalogformular *>(st->editor()) : nullptr;
        if (!neu) {
            f << Figur{QStringLiteral("catalogue %1 new").arg(QString::fromUtf8(knoten)), -1};
            continue;
        }
        const double ms = timeMs(
            [&] {
                neu->Neu();
                QCoreApplication::processEvents();
            },
            3);
        {
            StatementProfile profile;
            neu->Neu();
            profile.print(QStringLiteral("catalogue %1 new").arg(QString::fromUtf8(knoten)));
        }
        f << Figur{QStringLiteral("catalogue %1 new").arg(QString::fromUtf8(knoten)), ms};
        st->close();
        QCoreApplication::processEvents();
    }
    f += einstellungsSeiteMessung();
    return f;
}

// The journal on show on the year of its period list whose list of the node on show holds the
// most rows: a kind of record (contracts, analyses) fills its own years, not those the documents
// and weighings fill.
void vollstesJahrDesKnotens(vorgaenge *w)
{
    int bestes = -1, meiste = -1;
    for (int i = 1; i < w->cbojahr->count(); ++i) {
        w->cbojahr->setCurrentIndex(i);
        w->cbojahr_Click();
        if (w->datvorgaenge->recordCount() > meiste) {
            meiste = w->datvorgaenge->recordCount();
            bestes = i;
        }
    }
    if (bestes > 0) {
        w->cbojahr->setCurrentIndex(bestes);
        w->cbojahr_Click();
    }
}

// The rows a save wrote through the plant's connection, written once more bare in one
// transaction and committed as the save commits: each row that is there after the save (written
// or inserted) gets one of its columns set to the value it holds. What the save deleted is left
// out, and so is what it computed: the least a save of those rows writes. In ms; -1 when the
// rows are not known or a statement failed.
double zeilenBarSchreiben(const QList<Db::RowChange> &geschrieben)
{
    QSqlDatabase db = PlantDb::plantDatabase();
    // The statement of each table, its column found untimed.
    QHash<QByteArray, QString> saetze;
    QList<std::pair<QByteArray, qint64>> zeilen;
    for (const Db::RowChange &c : geschrieben) {
        if (c.art == Db::RowChange::Delete || zeilen.contains(std::pair{c.table, c.rowid}))
            continue;
        zeilen.append({c.table, c.rowid});
        if (saetze.contains(c.table))
            continue;
        const QString tabelle = QString::fromUtf8(c.table);
        QSqlQuery q(db);
        if (Db::query(q, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid LIMIT 1"), {tabelle}) ||
            !q.next())
            return -1;
        const QString spalte = q.value(0).toString();
        saetze.insert(c.table, QStringLiteral("UPDATE \"%1\" SET \"%2\" = \"%2\" WHERE rowid = ?").arg(tabelle, spalte));
    }
    if (zeilen.isEmpty())
        return 0;
    QElapsedTimer t;
    t.start();
    if (!db.transaction())
        return -1;
    for (const auto &[tabelle, rowid] : std::as_const(zeilen)) {
        QSqlQuery q(db);
        if (Db::query(q, saetze.value(tabelle), {rowid})) {
            db.rollback();
            return -1;
        }
    }
    if (!db.commit())
        return -1;
    return t.nsecsElapsed() / 1e6;
}

// A record of a journal node, the eleventh of the list on show (all years or the year the node's
// list fills most), opened with the journal's "change" as the user opens it and saved unchanged
// with OK, up to the journal on show again with its list painted (best of three).
QList<Figur> knotenSpeichernMessung(const QString &folder, const QString &datei, const QString &knoten, Period zeitraum)
{
    const QString was = QStringLiteral("%1 record saved (OK) back to the journal%2")
                            .arg(knoten, zeitraum == Period::Jahr ? QStringLiteral(", a year") : QString());
    JournalSitzung s(folder, datei, 0, false);
    g().Programmtyp = QStringLiteral("Biogas");
    StandardwerteLaden();
    vorgaenge1FensterRegistrieren();
    wiegungenRegistrieren();
    vertragFensterRegistrieren();
    analysenFensterRegistrieren();
    arbeitszeitFensterRegistrieren();
    if (!s.knotenZeigen(knoten))
        return {{was, -1}};
    if (zeitraum == Period::Jahr) {
        vollstesJahrDesKnotens(s.w);
        s.gemalt();
    }
    if (s.w->datvorgaenge->recordCount() == 0)
        return {{was, -1}};
    auto *flaeche = qobject_cast<QMdiArea *>(s.haupt.centralWidget());
    const int zeile = std::min(10, s.w->datvorgaenge->recordCount() - 1);
    // The save ends in commits: it and its floor alternate, each the median of its runs, so that
    // a disk busy with other work moves both alike.
    QList<double> ms, ohneSchreiben, boden;
    for (int i = 0; i < 5; ++i) {
        if (!s.w->datvorgaenge->moveTo(zeile))
            return {{was, -1}};
        s.w->cmdaendern_Click();
        QCoreApplication::processEvents();
        QMdiSubWindow *fenster = flaeche->activeSubWindow();
        auto *editor = fenster ? qobject_cast<RecordEditor *>(fenster->widget()) : nullptr;
        if (!editor)
            return {{was, -1}};
        editorAktivieren(flaeche, editor);
        if (editor->aktion() != JournalLink::Aendern)
            return {{was, -1}};
        g().FehlerGlobal = 0;
        const Db::RowChangeMark marke = Db::rowChangeMark(PlantDb::plantDatabase());
        const int eintraegeVorher = protokollZeilen();
        std::optional<StatementProfile> profile;
        if (i == 2)
            profile.emplace();
        ms << s.okZumJournal(editor);
        if (profile)
            profile->print(was);
        if (g().FehlerGlobal != 0)
            return {{was, -1}};
        // What the save wrote: the record's rows, and the entries of the activity log (the
        // journal's title logged as it comes to the front again).
        const std::optional<QList<Db::RowChange>> geschrieben = Db::rowChangesSince(PlantDb::plantDatabase(), marke);
        const int eintraege = std::max(0, protokollZeilen()) - std::max(0, eintraegeVorher);
        // As for a weighing: the part of the record window that the journal leaves uncovered, and
        // the journal's first screen shown again, the rows read bare.
        const PlainWindow satz(editor);
        const QWidget *journalRahmen = s.w->parentWidget();
        const QRect oben = journalRahmen ? journalRahmen->geometry() : QRect();
        RecordEditor::unloadEditors({JournalKinds::editorOf(editor->art())});
        QCoreApplication::processEvents();
        leserAbwarten(PlantDb::plantDatabase());
        // The list shown again: where the save only changed rows of the list's table, those rows
        // read by key (the rows read before stay, as on screen); else its first screen read anew.
        const QString tabelle = s.w->datvorgaenge->table();
        QList<qint64> geaendert;
        bool nurGeaendert = geschrieben.has_value();
        for (const Db::RowChange &c : geschrieben ? *geschrieben : QList<Db::RowChange>{}) {
            if (QString::fromUtf8(c.table).compare(tabelle, Qt::CaseInsensitive) != 0)
                continue;
            nurGeaendert = nurGeaendert && c.art == Db::RowChange::Update;
            if (!geaendert.contains(c.rowid))
                geaendert << c.rowid;
        }
        const PlainWindow journal(s.w);
        const double liste = nurGeaendert ? journal.shownAgainMs(geaendert) : journal.shownAgainMs(DataControl::FirstRows);
        QCoreApplication::processEvents();
        const double gemalt = liste + satz.uncoveredShownMs(oben);
        QCoreApplication::processEvents();
        // The writes bare: the rows the save wrote, written once more and committed, and the
        // log's entries, each committed on its own as the program commits it.
        const double zeilen = geschrieben ? zeilenBarSchreiben(*geschrieben) : -1;
        if (zeilen < 0)
            return {{was, -1}};
        const double protokoll = eintraege > 0 ? timeMs([&] { protokollEintraegeBar(eintraege); }, 1) : 0;
        ohneSchreiben << gemalt;
        boden << gemalt + zeilen + protokoll;
    }
    // The floor of before, without the writes, stays on the line.
    Figur f{was, median(ms), median(boden)};
    f.yardstickMs = median(ohneSchreiben);
    f.yardstick = QStringLiteral("without the writes");
    return {f};
}

// A record of each record window's node saved back to the journal, on all years and on a year.
QList<Figur> alleKnotenSpeichern(const QString &folder, const QString &datei)
{
    QList<Figur> f;
    for (const char *knoten : {"Angebote", "Lieferscheine", "Wiegungen", "Vertrag", "Analysen", "Arbeitszeit"})
        for (const Period z : {Period::AlleJahre, Period::Jahr})
            f += knotenSpeichernMessung(folder, datei, QString::fromUtf8(knoten), z);
    return f;
}

// The address window's list sorted by a click on each header that sorts (best of three each),
// up to the rows in view painted.
QList<Figur> adressSortMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    kunden k;
    k.show();
    QCoreApplication::processEvents();
    // The list's new order starts from its top, and the window shows the address that stands
    // there: a plain window of the same controls (built untimed) shows it as the window's fields
    // show it, painting what changed.
    const PlainWindow schlicht(&k);
    schlicht.buildMs();
    QList<Figur> f;
    QElapsedTimer t;
    for (const int spalte : {1, 2, 4, 5}) {
        double ms = 1e100;
        PlainWindow::Stand vorher;
        for (int i = 0; i < 3; ++i) {
            k.grdKunden_HeadClick(0);
            k.grdKunden->viewport()->repaint();
            if (i == 2)
                vorher = schlicht.stand();
            const QString was = QStringLiteral("address list, header sort column %1").arg(spalte);
            std::optional<StatementProfile> profile;
            if (i == 2)
                profile.emplace();
            t.start();
            k.grdKunden_HeadClick(spalte);
            k.grdKunden->viewport()->repaint();
            ms = std::min(ms, t.nsecsElapsed() / 1e6);
            if (profile)
                profile->print(was);
        }
        const PlainWindow::Stand nachher = schlicht.stand();
        // The floor: the list's statement in its new order read bare and its rows in view painted
        // anew in a plain table of the grid's size, with the address the list now stands on and
        // its delivery addresses read bare by key, and the plain window turning from the address
        // before the click to that one (each run the other way: each shows another address).
        const QVariant erste = k.datkunden->field(QStringLiteral("Lnummer"));
        const QSqlDatabase db = PlantDb::plantDatabase();
        const auto adresse = [&] {
            drain(db, QStringLiteral("SELECT * FROM Kunden WHERE Lnummer = ?"), {erste});
            drain(db, QStringLiteral("SELECT * FROM Adressen WHERE Kunde = ? ORDER BY nummer, Lnummer"), {erste});
        };
        const double ohneFelder = listeGemalt(k.datkunden, k.grdKunden, 3, Gemalt::Zeilen, adresse);
        schlicht.shownMs(vorher);
        bool zurueck = false;
        const double bar = listeGemalt(k.datkunden, k.grdKunden, 3, Gemalt::Zeilen, [&] {
            adresse();
            schlicht.shownMs(zurueck ? vorher : nachher);
            zurueck = !zurueck;
        });
        f << Figur{QStringLiteral("address list, header sort column %1").arg(spalte),
                   ms,
                   bar,
                   k.datkunden->recordCount(),
                   "ms",
                   QStringLiteral("no fields"),
                   ohneFelder};
    }
    k.grdKunden_HeadClick(0);
    return f;
}

// The engine's own online backup of the plant at `plant` into the new file `kopie`, every page in
// one step.
bool engineBackup(const QString &plant, const QString &kopie)
{
    QFile::remove(kopie);
    sqlite3 *von = nullptr;
    sqlite3 *nach = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(plant).constData(), &von, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(QFile::encodeName(kopie).constData(), &nach, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup *b = sqlite3_backup_init(nach, "main", von, "main");
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        ok = b && sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
    sqlite3_close(nach);
    sqlite3_close(von);
    return ok;
}

// Its time in ms, -1 when it failed; the copy goes again.
double engineBackupMs(const QString &plant, const QString &kopie)
{
    QElapsedTimer t;
    t.start();
    const bool ok = engineBackup(plant, kopie);
    const double ms = t.nsecsElapsed() / 1e6;
    QFile::remove(kopie);
    return ok ? ms : -1;
}

// The whole backup of the plant, packed and as a copy, against the least a consistent backup does:
// the engine's copy of the plant, packed for the packed one, and that file copied to the target.
// The copy is the engine's compacted one where the backup compacts the plant (a twentieth of its
// pages free), else its online backup.
QList<Figur> sicherungsdauerMessung(const QString &folder, const QString &datei)
{
    const QString eigene = QStringLiteral("dauer-") + datei;
    QFile::remove(QDir(folder).filePath(eigene));
    QFile::copy(QDir(folder).filePath(datei), QDir(folder).filePath(eigene));
    JournalSitzung s(folder, eigene, 0, false);
    Dialogs::install(std::make_unique<JaDialoge>());
    const QString ziel = QDir(folder).filePath(QStringLiteral("dauerziel"));
    const QString boden = QDir(folder).filePath(QStringLiteral("dauerboden"));
    const bool verdichtet = sichern::compactionWorthwhile(QDir(folder).filePath(eigene));
    QList<Figur> f;
    for (const bool zip : {true, false}) {
        QDir(ziel).removeRecursively();
        QDir().mkpath(ziel);
        QElapsedTimer t;
        t.start();
        {
            sichern frm;
            frm.Form_Load();
            frm.txtpfad->setText(ziel);
            frm.chkkomprimieren->setChecked(zip);
            frm.cmdok_Click();
        }
        const double ms = t.nsecsElapsed() / 1e6;
        const QString gemacht = QDir(ziel).filePath(zip ? Sicherung::archivName(eigene) : eigene);
        QDir(boden).removeRecursively();
        QDir().mkpath(boden);
        t.restart();
        const QString kopie = QDir(boden).filePath(eigene);
        bool ok = verdichtet ? !kompaktKopieren(QDir(folder).filePath(eigene), kopie)
                             : engineBackup(QDir(folder).filePath(eigene), kopie);
        const QString archiv = QDir(boden).filePath(Sicherung::archivName(eigene));
        if (zip)
            ok = ok && !Sicherung::archivieren(kopie, archiv);
        ok = ok && QFile::copy(zip ? archiv : kopie, QDir(boden).filePath(QStringLiteral("ziel")));
        const double bare = t.nsecsElapsed() / 1e6;
        f << Figur{zip ? QStringLiteral("packed backup, whole run") : QStringLiteral("copied backup, whole run"),
                   QFileInfo::exists(gemacht) && ok ? ms : -1, bare};
    }
    QDir(ziel).removeRecursively();
    QDir(boden).removeRecursively();
    QFile::remove(QDir(folder).filePath(eigene));
    return f;
}

// The copied backup of the demo, ten-year and twenty-year plants side by side, each against the
// engine's own online backup of the same file in the same run (the best of two of each), with a
// plain file copy beside it.
int sicherungGegenMaschine(const QString &folder)
{
    if (!anlagen(folder))
        return 1;
    const QDir dir(folder);
    QList<std::pair<QString, QString>> plants{{DemoDatei, QStringLiteral("demo")},
                                              {DekadeDatei, QStringLiteral("ten years")}};
    // The twenty-year plant: one made before (FERMO_DECADES_PLANT), else made for the run.
    const QString zwanzig = QStringLiteral("decades.0001");
    if (const QString fertig = qEnvironmentVariable("FERMO_DECADES_PLANT"); !fertig.isEmpty())
        QFile::copy(fertig, dir.filePath(zwanzig));
    if (!QFileInfo::exists(dir.filePath(zwanzig))) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(FERMO_MAKE_PLANT),
                {QStringLiteral("decades"),
                 QDir(QStringLiteral(FERMO_TEMPLATE_FOLDER)).filePath(QStringLiteral("Stammdaten Biogas Deutschland.0000")),
                 dir.filePath(zwanzig)});
        p.waitForFinished(-1);
    }
    if (QFileInfo::exists(dir.filePath(zwanzig))) {
        QFile::setPermissions(dir.filePath(zwanzig), QFile::permissions(dir.filePath(zwanzig)) | QFile::WriteOwner);
        wieGeoeffnet(folder, zwanzig);
        plants << std::pair{zwanzig, QStringLiteral("twenty years")};
    } else {
        failedRatioLine(QStringLiteral("copied backup, twenty years"), QStringLiteral("(no twenty-year plant)"));
    }
    const QString ziel = dir.filePath(QStringLiteral("maschinenziel"));
    const QString boden = dir.filePath(QStringLiteral("maschinenboden"));
    int rc = 0;
    for (const auto &[datei, name] : plants) {
        const QString eigene = QStringLiteral("maschine-") + datei;
        QFile::remove(dir.filePath(eigene));
        QFile::copy(dir.filePath(datei), dir.filePath(eigene));
        QDir().mkpath(boden);
        double ms = 1e100, maschine = 1e100, kopie = 1e100;
        bool ok = true;
        for (int lauf = 0; lauf < 2 && ok; ++lauf) {
            const double m = engineBackupMs(dir.filePath(eigene), QDir(boden).filePath(eigene));
            ok = m >= 0;
            maschine = std::min(maschine, m);
            QElapsedTimer t;
            t.start();
            ok = ok && QFile::copy(dir.filePath(eigene), QDir(boden).filePath(eigene));
            kopie = std::min(kopie, t.nsecsElapsed() / 1e6);
            QFile::remove(QDir(boden).filePath(eigene));
            QDir(ziel).removeRecursively();
            QDir().mkpath(ziel);
            {
                JournalSitzung s(folder, eigene, 0, false);
                Dialogs::install(std::make_unique<JaDialoge>());
                t.restart();
                sichern frm;
                frm.Form_Load();
                frm.txtpfad->setText(ziel);
                frm.chkkomprimieren->setChecked(false);
                frm.cmdok_Click();
                ms = std::min(ms, t.nsecsElapsed() / 1e6);
            }
            ok = ok && QFileInfo::exists(QDir(ziel).filePath(eigene));
        }
        if (!ok) {
            failedRatioLine(QStringLiteral("copied backup, ") + name, QStringLiteral("(the run failed)"));
            rc = 1;
        } else {
            ratioLine(QStringLiteral("copied backup, ") + name, ms,
                      {{QStringLiteral("engine backup"), maschine},
                       {QStringLiteral("file copy"), kopie, Against::Yardstick}},
                      QStringLiteral("(%1 MB)").arg(QFileInfo(dir.filePath(eigene)).size() >> 20));
        }
        QFile::remove(dir.filePath(eigene));
    }
    QDir(ziel).removeRecursively();
    QDir(boden).removeRecursively();
    return rc;
}

// ---- The GUI thread's CPU time ---------------------------------------------------------------
// What the user waits for at a switch or a keystroke is the work of the GUI thread: its CPU time
// counts neither the sums read on a thread of their own nor the load other processes put on the
// machine, so that figures of a few milliseconds compare between the two plants.

// The CPU time the calling thread spends in `f`, in ms, the best of `runs`; `vorher` runs untimed
// before each run.
double threadCpuMs(const std::function<void()> &f, int runs = 5, const std::function<void()> &vorher = {})
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        if (vorher)
            vorher();
        const double a = threadCpuNowMs();
        f();
        best = std::min(best, threadCpuNowMs() - a);
    }
    return best;
}

// The journal on all years: each record kind's node shown from another kind's list up to its rows
// in view painted, a character in a filter cell and a header click, by the GUI thread's CPU time.
QList<Figur> journalCpuMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0);
    vorgaenge *w = s.w;
    if (!w)
        return {};
    s.gemalt();
    const auto [knoten, listen] = journalKnoten(w);
    if (listen.isEmpty())
        return {};
    QList<Figur> f;
    // FERMO_BENCH_NODE=NAME measures that node alone (for a profiler's run).
    const QString nur = qEnvironmentVariable("FERMO_BENCH_NODE");
    for (const QString &k : knoten) {
        if (!nur.isEmpty() && k != nur)
            continue;
        const QString von = k == listen.first() ? listen.last() : listen.first();
        const double ms = threadCpuMs(
            [&] {
                w->ArtAusKnoten(k);
                if (w->JournalGridHolen())
                    s.gemalt();
                else
                    w->repaint();
            },
            7, [&] { w->ArtAusKnoten(von); });
        // The floor of a node with a list: its first screen read bare and painted with the
        // scroll bars the grid shows, and the entries the switch writes to the activity log (its
        // title logged at each showing) written bare, by the same clock; of a node without a
        // list: a plain window of the same controls whose list and command panel go out of
        // sight, painted again, with the general list's rows of its kind read and its entries
        // written bare. The floor without those bars and entries is printed beside it.
        double bar = -1, vorher = -1;
        if (!w->JournalGridHolen()) {
            w->ArtAusKnoten(von);
            SchlichtesFenster schlicht(w, w->panvorgaenge, qobject_cast<QMdiArea *>(s.haupt.centralWidget()));
            const SchlichtesFenster::Zustand davor = schlicht.zustand();
            const int zeilen = protokollZeilen();
            w->ArtAusKnoten(k);
            const int eintraege = protokollZeilen() - zeilen;
            bar = schlicht.ohneListeGemalt(
                davor, schlicht.zustand(),
                [&] {
                    listeBarLesen(w->datvorgaenge);
                    protokollEintraegeBar(eintraege);
                },
                true, 7);
        } else {
            w->ArtAusKnoten(von);
            const int zeilen = protokollZeilen();
            w->ArtAusKnoten(k);
            const int eintraege = protokollZeilen() - zeilen;
            s.gemalt();
            const ThreadCpuClock uhr;
            bar = s.firstScreenFloor(7, Gemalt::GanzMitLeisten, [eintraege] { protokollEintraegeBar(eintraege); });
            vorher = s.firstScreenFloor(7);
        }
        if (qEnvironmentVariableIsSet("FERMO_BENCH_STATEMENTS")) {
            w->ArtAusKnoten(von);
            const StatementProfile profile;
            w->ArtAusKnoten(k);
            s.gemalt();
            profile.print(QStringLiteral("journal node ") + k);
        }
        f << Figur{QStringLiteral("journal node %1, CPU").arg(k), ms, bar, w->datvorgaenge->recordCount(), "ms",
                   QStringLiteral("bare without log, bars"), vorher};
    }
    w->ArtAusKnoten(QStringLiteral("Lieferscheine"));
    FilterGrid *grd = w->JournalGridHolen();
    QLineEdit *zelle = grd ? grd->filterCell(4) : nullptr;
    if (!zelle)
        return {};
    const double filterMs = threadCpuMs(
        [&] {
            zelle->setText(QStringLiteral("M"));
            w->grd_FilterChange();
            s.gemalt();
        },
        7,
        [&] {
            zelle->clear();
            w->grd_FilterChange();
        });
    double filterBar = -1;
    {
        const ThreadCpuClock uhr;
        filterBar = s.firstScreenFloor(7);
    }
    f << Figur{QStringLiteral("journal filter cell, one character, CPU"), filterMs, filterBar,
               w->datvorgaenge->recordCount()};
    zelle->clear();
    w->grd_FilterChange();
    const std::function<void()> zurueck = s.ownOrder(grd);
    const double sortMs = threadCpuMs(
        [&] {
            w->grd_HeadClick(grd, 4);
            s.gemalt();
        },
        7, zurueck);
    // The floor by the same clock: the record's values and the rows from it on read bare and
    // painted (the rows before it are counted beside the window's thread).
    double sortBar = -1;
    {
        const ThreadCpuClock uhr;
        sortBar = s.sortFloor(7, Gemalt::Zeilen, false);
    }
    f << Figur{QStringLiteral("journal header sort, CPU"), sortMs, sortBar, w->datvorgaenge->recordCount()};
    zurueck();
    return f;
}

// An evaluation's filter lists refilled as a change of its period refills them, on the period the
// window opens with (the day of today, which both plants' data reach), by the GUI thread's CPU time.
template <typename W>
Figur filterlistenCpu(const char *was)
{
    W w;
    w.show();
    QCoreApplication::processEvents();
    return {QStringLiteral("evaluation %1 filter lists refilled, CPU").arg(QString::fromLatin1(was)),
            threadCpuMs([&] { w.FilterlistenFuellen(); }, 9)};
}

QList<Figur> filterlistenCpuMessung(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei, 0, false);
    auswertungenVorbereiten(folder);
    const QList<Figur> f{filterlistenCpu<AusWiegungen>("weighings"), filterlistenCpu<AusBefuellungen>("fillings"),
                         filterlistenCpu<AusUmsaetze>("turnover"), filterlistenCpu<AusArbeitszeit>("working time"),
                         filterlistenCpu<AusVertraege>("contracts")};
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory({});
    return f;
}

[[maybe_unused]] const bool registeredCpu = Bench::add(
    QStringLiteral("decade"),
    {
        {QStringLiteral("decade-journal-cpu"),
         QStringLiteral("each journal node on all years, a filter character and a header sort, by the GUI thread's "
                        "CPU time, ten years against the demo plant"),
         [](const QString &folder) { return vergleichen(folder, journalCpuMessung); }, true},
        {QStringLiteral("decade-filter-lists-cpu"),
         QStringLiteral("the evaluations' filter lists refilled, by the GUI thread's CPU time, ten years against the "
                        "demo plant"),
         [](const QString &folder) { return vergleichen(folder, filterlistenCpuMessung); }, true},
    });

[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("decade"),
    {
        {QStringLiteral("decade-start"),
         QStringLiteral("start to the main window and the master-data window, ten years against the demo plant"),
         [](const QString &folder) { return vergleichen(folder, startMessung); }, true},
        {QStringLiteral("decade-journal"),
         QStringLiteral("the journal opened, each node, a filter character and a header sort on ten years"),
         [](const QString &folder) {
             return vergleichen(folder, [](const QString &folder, const QString &datei) {
                 return journalMessung(folder, datei, Period::AlleJahre);
             });
         },
         true},
        {QStringLiteral("decade-journal-year"),
         QStringLiteral("the journal on its fullest year and that year's fullest month: each node, a filter character "
                        "and a header sort on ten years"),
         [](const QString &folder) {
             int rc = vergleichen(folder, [](const QString &folder, const QString &datei) {
                 return journalMessung(folder, datei, Period::Jahr);
             });
             rc |= vergleichen(folder, [](const QString &folder, const QString &datei) {
                 return journalMessung(folder, datei, Period::Monat);
             });
             return rc;
         },
         true},
        {QStringLiteral("decade-masterdata"),
         QStringLiteral("the address and article windows opened and a keystroke in the address filter on ten years"),
         [](const QString &folder) { return vergleichen(folder, stammMessung); }, true},
        {QStringLiteral("decade-weighing"), QStringLiteral("a weighing opened by key and saved on ten years"),
         [](const QString &folder) { return vergleichen(folder, wiegungMessung); }, true},
        {QStringLiteral("decade-weighing-journal"),
         QStringLiteral(
             "a weighing opened from the journal and saved back to it, on all years and on a year, on ten years"),
         [](const QString &folder) {
             return vergleichen(folder, [](const QString &folder, const QString &datei) {
                 return wiegungJournalMessung(folder, datei, Period::AlleJahre) +
                        wiegungJournalMessung(folder, datei, Period::Jahr);
             });
         },
         true},
        {QStringLiteral("decade-save-after-list"),
         QStringLiteral("a weighing saved right after the journal's list of all years appeared, against the same "
                        "save at a user's pace, on ten years"),
         [](const QString &folder) { return vergleichen(folder, sofortSpeichernMessung); }, true},
        {QStringLiteral("decade-print"),
         QStringLiteral("the weighing evaluation of all years written as PDF on ten years: time and peak memory"),
         [](const QString &folder) { return vergleichen(folder, druckMessung); }, true},
        {QStringLiteral("decade-list-jobs"),
         QStringLiteral("the stock-movement, turnover, weighing and filling lists of all years to PDF and XLS on ten "
                        "years: time, peak memory, the box's silence, and a stop in each phase"),
         [](const QString &folder) { return vergleichen(folder, listenMessung); }, true},
        {QStringLiteral("decade-backup"),
         QStringLiteral("the packed backup, the restore and the compaction stopped in each step, and their boxes, "
                        "on ten years"),
         [](const QString &folder) { return vergleichen(folder, sicherungMessung); }, true},
        {QStringLiteral("decade-evaluations"),
         QStringLiteral("each evaluation window opened with its filter lists filled on ten years"),
         [](const QString &folder) { return vergleichen(folder, auswertungsMessung); }, true},
        {QStringLiteral("decade-stock"),
         QStringLiteral("the stock evaluation's figure of every article on the last day of ten years"),
         [](const QString &folder) { return vergleichen(folder, bestandMessung); }, true},
        {QStringLiteral("decade-document"),
         QStringLiteral("a document opened from the journal into the editor and saved on ten years"),
         [](const QString &folder) { return vergleichen(folder, belegMessung); }, true},
        {QStringLiteral("decade-document-journal"),
         QStringLiteral("an offer opened from the journal and saved back to it on ten years"),
         [](const QString &folder) { return vergleichen(folder, belegJournalMessung); }, true},
        {QStringLiteral("decade-newdocument"),
         QStringLiteral("a new document of a customer kind opened and its customer list dropped down on ten years"),
         [](const QString &folder) { return vergleichen(folder, neuerBelegMessung); }, true},
        {QStringLiteral("decade-backup-time"),
         QStringLiteral("the whole backup, packed and as a copy, against the engine's copy packed and copied, on "
                        "ten years"),
         [](const QString &folder) { return vergleichen(folder, sicherungsdauerMessung); }, true},
        {QStringLiteral("decade-backup-floor"),
         QStringLiteral("the copied backup of the demo, ten-year and twenty-year plants against the engine's own "
                        "online backup of each"),
         sicherungGegenMaschine, true},
        {QStringLiteral("decade-lookups"),
         QStringLiteral("windows with address and article look-ups opened for a new record on ten years"),
         [](const QString &folder) { return vergleichen(folder, nachschlagMessung); }, true},
        {QStringLiteral("decade-journal-saves"),
         QStringLiteral("a record of each record window's journal node opened with the journal's change and saved "
                        "back to it, on all years and on a year, on ten years"),
         [](const QString &folder) { return vergleichen(folder, alleKnotenSpeichern); },
         true},
        {QStringLiteral("decade-address-sort"),
         QStringLiteral("the address list sorted by a click on its headers on ten years"),
         [](const QString &folder) { return vergleichen(folder, adressSortMessung); }, true},
        {QStringLiteral("decade-chart"), QStringLiteral("a year's chart of measured values drawn on ten years"),
         [](const QString &folder) { return vergleichen(folder, chartMessung); }, true},
    });

// ---- Growth: the same window items on twenty years against ten ----------------------------

const QString ZwanzigDatei = QStringLiteral("twenty.0001");

// The twenty-year plant beside the ten-year one in the run's folder: the one FERMO_TWENTY_PLANT
// names is copied, otherwise the generator makes it (about two minutes); as the opening leaves it.
bool zwanzigAnlage(const QString &folder)
{
    const QDir dir(folder);
    const QString ziel = dir.filePath(ZwanzigDatei);
    if (!QFileInfo::exists(ziel)) {
        if (const QString fertig = qEnvironmentVariable("FERMO_TWENTY_PLANT"); !fertig.isEmpty()) {
            if (!QFile::copy(fertig, ziel)) {
                std::fprintf(stderr, "growth: %s could not be copied\n", qPrintable(fertig));
                return false;
            }
        } else {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(QStringLiteral(FERMO_MAKE_PLANT),
                    {QStringLiteral("decades"),
                     QDir(QStringLiteral(FERMO_TEMPLATE_FOLDER)).filePath(QStringLiteral("Stammdaten Biogas Deutschland.0000")),
                     ziel});
            if (!p.waitForFinished(-1) || p.exitCode() != 0 || !QFileInfo::exists(ziel)) {
                std::fprintf(stderr, "growth: the twenty-year plant was not made\n");
                return false;
            }
        }
        QFile::setPermissions(ziel, QFile::permissions(ziel) | QFile::WriteOwner);
    }
    g().Datenpfad = folder;
    g().Betriebsdatei = ZwanzigDatei;
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    if (!e) {
        Upgrade::ensureAddedFields(db);
        Upgrade::ensureSpeedIndexes(db);
    }
    PlantDb::schliessen();
    return !e;
}

// How an item grows with the years: twenty years against ten, one line a figure, held at 1.15
// (a plant twice as old makes no window step slower); the run's count of them at the end.
int wachstum(const QString &folder, const Messung &messung)
{
    if (!anlagen(folder) || !zwanzigAnlage(folder))
        return 1;
    // FERMO_GROWTH_PLANT "ten" or "twenty": that plant's figures alone, for a run under an
    // instruction counter, one process a plant.
    if (const QString nur = qEnvironmentVariable("FERMO_GROWTH_PLANT"); !nur.isEmpty()) {
        for (const Figur &f : messung(folder, nur == u"twenty" ? ZwanzigDatei : DekadeDatei))
            std::printf("%s %s: %.2f %s\n", qPrintable(nur), qPrintable(f.was), f.ms, f.einheit);
        return 0;
    }
    return nebeneinander(folder, messung,
                         {QStringLiteral("growth "), ZwanzigDatei, DekadeDatei, QStringLiteral("ten years"),
                          QStringLiteral("(on twenty years)"), QStringLiteral("(on ten years)"), 1.15});
}

// The steps whose cost must not grow with the years, a few runs each, lean enough to run under an
// instruction counter (valgrind's callgrind, its collection toggled on vorgaenge::grd_HeadClick
// and DataControl::readChangedRows): the journal's header sort on all years and on a year, a weighing saved
// back to the journal's year, a new document opened.
QList<Figur> flacheSchritte(const QString &folder, const QString &datei)
{
    QList<Figur> f;
    // On all years, and on the year the plant fills most: the rows of other years stand between
    // its rows in the order of the click.
    for (const Period zeitraum : {Period::AlleJahre, Period::Jahr}) {
        JournalSitzung s(folder, datei, 0, false);
        vollsterZeitraumSetzen(zeitraum);
        s.journalOeffnen();
        vorgaenge *w = s.w;
        if (!w)
            return {};
        w->ArtAusKnoten(QStringLiteral("Lieferscheine"));
        s.gemalt();
        FilterGrid *grd = w->JournalGridHolen();
        if (!grd)
            return {};
        const std::function<void()> zurueck = s.ownOrder(grd);
        const double sortMs = threadCpuMs(
            [&] {
                w->grd_HeadClick(grd, 4);
                s.gemalt();
            },
            3, zurueck);
        f << Figur{zeitraum == Period::Jahr ? QStringLiteral("journal header sort, a year, CPU")
                                            : QStringLiteral("journal header sort, CPU"),
                   sortMs, -1, w->datvorgaenge->recordCount()};
        zurueck();
    }
    f += knotenSpeichernMessung(folder, datei, QStringLiteral("Wiegungen"), Period::Jahr);
    f += neuerBelegMessung(folder, datei).mid(0, 1);
    return f;
}

[[maybe_unused]] const bool registeredGrowth = Bench::add(
    QStringLiteral("growth"),
    {
        {QStringLiteral("growth-journal-cpu"),
         QStringLiteral("each journal node, a filter character and a header sort by the GUI thread's CPU time, twenty "
                        "years against ten"),
         [](const QString &folder) { return wachstum(folder, journalCpuMessung); }, true},
        {QStringLiteral("growth-journal"),
         QStringLiteral("the journal opened, each node, a filter character and a header sort, twenty years against ten"),
         [](const QString &folder) {
             return wachstum(folder, [](const QString &folder, const QString &datei) {
                 return journalMessung(folder, datei, Period::AlleJahre) + journalMessung(folder, datei, Period::Jahr);
             });
         },
         true},
        {QStringLiteral("growth-filter-lists-cpu"),
         QStringLiteral("the evaluations' filter lists refilled by CPU time, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, filterlistenCpuMessung); }, true},
        {QStringLiteral("growth-start"), QStringLiteral("start and master-data window, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, startMessung); }, true},
        {QStringLiteral("growth-masterdata"),
         QStringLiteral("address and article windows and a keystroke in the address filter, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, stammMessung); }, true},
        {QStringLiteral("growth-weighing"),
         QStringLiteral("a weighing opened by key and saved, and from the journal, twenty years against ten"),
         [](const QString &folder) {
             return wachstum(folder, [](const QString &folder, const QString &datei) {
                 return wiegungMessung(folder, datei) + wiegungJournalMessung(folder, datei, Period::AlleJahre) +
                        wiegungJournalMessung(folder, datei, Period::Jahr);
             });
         },
         true},
        {QStringLiteral("growth-evaluations"),
         QStringLiteral("each evaluation window opened, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, auswertungsMessung); }, true},
        {QStringLiteral("growth-document"),
         QStringLiteral("a document opened and saved, from the journal and back, twenty years against ten"),
         [](const QString &folder) {
             return wachstum(folder, [](const QString &folder, const QString &datei) {
                 return belegMessung(folder, datei) + belegJournalMessung(folder, datei);
             });
         },
         true},
        {QStringLiteral("growth-newdocument"),
         QStringLiteral("a new document opened and its customer list dropped down, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, neuerBelegMessung); }, true},
        {QStringLiteral("growth-lookups"),
         QStringLiteral("windows with look-ups opened for a new record, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, nachschlagMessung); }, true},
        {QStringLiteral("growth-journal-saves"),
         QStringLiteral("a record of each record window's node saved back to the journal, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, alleKnotenSpeichern); },
         true},
        {QStringLiteral("growth-address-sort"),
         QStringLiteral("the address list sorted by each header, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, adressSortMessung); }, true},
        {QStringLiteral("growth-lists"),
         QStringLiteral("the list prints: time, memory and the box's silence, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, listenMessung); }, true},
        {QStringLiteral("growth-flat-steps"),
         QStringLiteral("the header sort, a save back to the journal and a new document, lean for an instruction "
                        "counter, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, flacheSchritte); }, true},
        {QStringLiteral("growth-chart"), QStringLiteral("a year's chart drawn, twenty years against ten"),
         [](const QString &folder) { return wachstum(folder, chartMessung); }, true},
    });

} // namespace
