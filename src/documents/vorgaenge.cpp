#include "vorgaenge.h"

#include "platform/systemshell.h"
#include "platform/collationkey.h"
#include "ui_vorgaenge.h"

#include "journalliste.h"
#include "journalsummen.h"

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/documentstore.h"
#include "common/journaldevicehost.h"
#include "common/journalkinds.h"
#include "common/plantdb.h"
#include "common/recordnotice.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "ui/datefield.h"
#include "ui/filtergrid.h"
#include "ui/formularuebersetzen.h"
#include "ui/recordeditor.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <sqlite3.h>

#include <algorithm>
#include <iterator>

namespace {

const QString Formular = QStringLiteral("vorgänge");
const QString SettingsSection = QStringLiteral("vorgänge_Settings");
const QString LastNodeKey = QStringLiteral("ZuletztVorgänge");
const QString DefaultNode = QStringLiteral("Analysen");

// The grids whose layout is kept in "Schemen", by scheme name, in the order of loading.
const QList<std::pair<const char *, const char *>> SavedGridLayouts{
    {"Analysen", "grdAnalysen"},
    {"Arbeitszeit", "grdArbeitszeit"},
    {"Befüllungen", "grdbefüllungen"},
    {"Bestände", "grdbestand"},
    {"Erzeugungen", "grderzeugungen"},
    {"Messwerte", "grdmesswerte"},
    {"Tankungen", "grdTankungen"},
    {"Vertrag", "grdVertrag"},
    {"Wartungen", "grdWartungen"},
    {"Wiegungen", "grdWiegungen"},
    {"Angebote", "grdAngebote"},
    {"Rechnungen", "grdRechnungen"},
    {"EingangsRechnungen", "grdEingangsRechnung"},
};

// The record windows the journal opens; closing the journal closes them, in this order.
const char *const RecordWindows[] = {
    "frmAnalysen", "frmArbeitszeit", "bestand",   "erzeugung", "befüllung", "schwund",   "eigen",      "repr",
    "Wartung",     "Tanken",         "Messwerte", "Vertrag",   "Wiegungen", "vorgänge1", "VorgängeRe", "VorgängeKonv"};

QPointer<vorgaenge> &offen()
{
    static QPointer<vorgaenge> o;
    return o;
}

// Kinds whose grid the journal's commands work on.
bool hasChoiceGrid(int art)
{
    switch (art) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 13:
    case 14:
    case 17:
    case 20:
    case 25:
        return true;
    default:
        return art >= 40 && art <= 47;
    }
}

bool aktivAuswahl(int art)
{
    return Journalliste::art(art).aktivAuswahl;
}

// A step whose failure is passed over: the next step runs all the same.
template <class F> void schritt(F &&f)
{
    try {
        f();
    } catch (...) {
    }
}

// The pictures of the weighings' direction (arrows, 52 x 17) and check (cross or tick, 17 x 17),
// drawn on white; other values have none.
QVariant bild(bool richtung, int wert)
{
    if (wert != 0 && wert != 1)
        return {};
    static QPixmap cache[2][2];
    QPixmap &p = cache[richtung ? 0 : 1][wert];
    if (!p.isNull())
        return p;
    p = QPixmap(richtung ? 52 : 17, 17);
    p.fill(Qt::white);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    if (richtung) {
        const QColor farbe = wert == 0 ? QColor(255, 128, 64) : QColor(0, 0, 255);
        m.setPen(QPen(farbe, 3));
        m.setBrush(farbe);
        m.drawLine(6, 8, 46, 8);
        const QPolygon spitze = wert == 0 ? QPolygon({QPoint(2, 8), QPoint(12, 2), QPoint(12, 14)})
                                          : QPolygon({QPoint(50, 8), QPoint(40, 2), QPoint(40, 14)});
        m.drawPolygon(spitze);
    } else if (wert == 0) {
        m.setPen(QPen(QColor(255, 0, 0), 3));
        m.drawLine(3, 3, 13, 13);
        m.drawLine(13, 3, 3, 13);
    } else {
        m.setPen(QPen(QColor(0, 128, 0), 3));
        m.drawPolyline(QPolygon({QPoint(3, 9), QPoint(7, 13), QPoint(14, 3)}));
    }
    return p;
}

// A text as wide as the widest a column of that display shows.
QString widestText(const Journalliste::Anzeige &a)
{
    switch (a.kind) {
    case Journalliste::Anzeige::Date:
        return QStringLiteral("00.00.0000");
    case Journalliste::Anzeige::ShortDate:
        return QStringLiteral("00.00.00");
    case Journalliste::Anzeige::SampleTime:
        return QStringLiteral("00:00:00");
    case Journalliste::Anzeige::Month:
        return QStringLiteral("September.0000");
    case Journalliste::Anzeige::Pattern:
        return Format::muster(888888.8888, a.pattern);
    case Journalliste::Anzeige::Values: {
        QString breitester;
        for (const auto &w : a.values)
            if (w.second.size() > breitester.size())
                breitester = w.second;
        return breitester;
    }
    default:
        return {};
    }
}

// Wide enough for the whole caption and for what the column's display shows; run again once the
// captions are translated.
void setColumnWidths(FilterGrid *grd, const Journalliste::Grid &g)
{
    for (int c = 0; c < grd->columnsCount(); ++c)
        grd->setColumnWidth(c, std::max({grd->horizontalHeader()->sectionSizeHint(c), 75,
                                         grd->fontMetrics().horizontalAdvance(widestText(g.spalten[c].anzeige)) + 12}));
}

// The names, texts and numbers a narrow column cuts are shown whole where the list has room
// beside its columns, measured on the rows read.
void widenCutColumns(FilterGrid *grd)
{
    const Journalliste::Grid *g = Journalliste::grid(grd->objectName());
    if (!g)
        return;
    QList<int> texte;
    for (int c = 0; c < grd->columnsCount() && c < g->spalten.size(); ++c)
        if (g->spalten[c].anzeige.kind != Journalliste::Anzeige::Picture)
            texte << c;
    grd->widenCutColumns(texte);
}

// Each grid whose layout is kept, with its scheme name.
template <class F> void forEachSchema(const QWidget *w, F &&f)
{
    for (const auto &[schema, grid] : SavedGridLayouts) {
        QString name = QString::fromUtf8(schema);
        if (auto *grd = w->findChild<FilterGrid *>(QString::fromUtf8(grid)))
            f(name, grd);
    }
}

} // namespace

vorgaenge::vorgaenge(QWidget *parent)
    : WindowBase(WindowName::Journal, parent), m_devices(new JournalDeviceHost(this)),
      m_totalsCalculator(std::make_unique<JournalSummen::Rechner>())
{
    setupUi(this);
    setWindowTitle(QStringLiteral("Vorgänge"));
    // Twips of the smallest journal, at 15 twips to the pixel.
    setMinimumSize(14200 / 15, 3270 / 15);
    grids = {grdAngebote,
             grdReservierungen,
             grdBestellungen,
             grdLieferscheine,
             grdRechnungen,
             grdLieferantenBestellungen,
             grdEingangsLieferscheine,
             grdEingangsRechnung,
             grdbestand,
             grdschwund,
             grdeigen,
             grdrepr,
             grdbefuellungen,
             grderzeugungen,
             grdWartungen,
             grdTankungen,
             grdmesswerte,
             grdWiegungen,
             grdVertrag,
             grdAnalysen,
             grdArbeitszeit,
             grdvorgaenge};

    auto data = [this](const char *name) { return new DataControl(QString::fromUtf8(name), this); };
    datvorgaenge = data("datvorgänge");
    // The lists grow with the plant: the grids read the rows they show.
    datvorgaenge->setChunked(true);
    // A filter keystroke or a header click shows the first rows at once; the rest are counted as
    // the list is scrolled to their end or a command needs them all.
    datvorgaenge->setCountOnDemand(true);
    datvorgaenge->setOtherColumnsByKey(true);
    datvorgaengetemp = data("datvorgängetemp");
    dattemp = data("dattemp");
    datTemp1 = data("datTemp1");
    datBewegungen = data("datBewegungen");
    dateinstellungen = data("dateinstellungen");
    datbetrieb2 = data("datbetrieb2");
    datkostenstellen = data("datkostenstellen");
    dateinheiten = data("dateinheiten");

    // Every grid shows the one list, each with its own columns.
    for (FilterGrid *grd : grids) {
        const Journalliste::Grid *g = Journalliste::grid(grd->objectName());
        QList<Column> spalten;
        for (const Column &s : g->spalten)
            spalten << Column{s.caption, s.feld};
        grd->bindControl(datvorgaenge, spalten);
        setColumnWidths(grd, *g);
        grd->setFixedColumns(g->fest);
        grd->hide();
        grd->setFormatter([grd, g](int spalte, const QVariant &wert) -> std::optional<QString> {
            // A number format the window set (the measured values') replaces the column's rule.
            if (const QString format = grd->zahlenformat(spalte); !format.isEmpty())
                return Journalliste::anzeigen({Journalliste::Anzeige::Pattern, format, false, {}, {}}, wert);
            return Journalliste::anzeigen(g->spalten.value(spalte).anzeige, wert);
        });
        grd->setPictureSource([g](int spalte, const QVariant &wert) -> QVariant {
            if (g->spalten.value(spalte).anzeige.kind != Journalliste::Anzeige::Picture || wert.isNull())
                return {};
            return bild(g->spalten.value(spalte).feld == QStringLiteral("Richtung"), wert.toInt());
        });
        connect(grd, &FilterGrid::click, this, &vorgaenge::grd_Click);
        connect(grd, &FilterGrid::rowActivate, this, [this, grd] { grd_DblClick(grd); });
        connect(grd, &FilterGrid::filterChange, this, &vorgaenge::grd_FilterChange);
        connect(grd, &FilterGrid::headClick, this, [this, grd](int spalte) { grd_HeadClick(grd, spalte); });
        // The row the user makes current becomes the list's current record.
        connect(grd, &FilterGrid::rowPicked, this, [this, grd](int zeile) {
            if (datvorgaenge->moveTo(zeile))
                grd_RowColChange(grd);
        });
        onGotFocus(grd, [this] { grd_GotFocus(); });
        onLostFocus(grd, [this, grd] { grd_LostFocus(grd); });
    }
    // The grids whose selected rows the delete and print commands take.
    for (const int art : {1, 2, 3, 4, 7, 13, 14, 17, 20, 25, 40, 41, 42, 43, 44, 45, 46, 47})
        if (auto *grd = findChild<FilterGrid *>(Journalliste::art(art).grid))
            grd->setMultiSelection(true);
    cmdaendern->setProperty("Tag", QStringLiteral("0"));
    cmdLL->setProperty("Tag", QStringLiteral("0"));
    cmdRechnung->setProperty("Tag", QStringLiteral("0"));
    connect(cmdloeschen, &QPushButton::clicked, this, &vorgaenge::cmdloeschen_Click);
    connect(cmdimport, &QPushButton::clicked, this, &vorgaenge::cmdimport_Click);
    connect(cmdLL, &QPushButton::clicked, this, &vorgaenge::cmdLL_Click);
    connect(cboLL, &QComboBox::activated, this, &vorgaenge::cboLL_Click);
    connect(cmdRechnung, &QPushButton::clicked, this, &vorgaenge::cmdRechnung_Click);
    connect(cboRechnung, &QComboBox::activated, this, &vorgaenge::cboRechnung_Click);
    connect(cmdneu, &QPushButton::clicked, this, &vorgaenge::cmdneu_Click);
    connect(cmdaendern, &QPushButton::clicked, this, &vorgaenge::cmdaendern_Click);
    connect(cmdkopieren, &QPushButton::clicked, this, &vorgaenge::cmdkopieren_Click);
    connect(cboAendern, &QComboBox::activated, this, &vorgaenge::cboAendern_Click);

    // The combo boxes of the drop-down commands lie beneath their buttons; the arrow opens them.
    for (QComboBox *c : {cboAendern, cboLL, cboRechnung})
        c->setFocusPolicy(Qt::NoFocus);
    connect(cmdDownAendern, &QPushButton::clicked, cboAendern, &QComboBox::showPopup);
    connect(cmdLLDown, &QPushButton::clicked, cboLL, &QComboBox::showPopup);
    connect(cmdRechnungDown, &QPushButton::clicked, cboRechnung, &QComboBox::showPopup);
    pananzeige->hide();
    panampelrot->hide();
    panampelgruen->hide();
    cmdgegen->hide();

    // A node made current (by the arrow keys, a letter, or the press of a click) chooses its kind
    // at once; the click that follows the press chooses nothing more.
    connect(tvvorgaenge, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *i) {
        m_chosenItem = i;
        tvvorgaenge_NodeClick(i);
    });
    connect(tvvorgaenge, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i) {
        if (std::exchange(m_chosenItem, nullptr) != i)
            tvvorgaenge_NodeClick(i);
    });
    // The user's choice; a choice the program makes runs the handler itself.
    connect(cbojahr, &QComboBox::activated, this, &vorgaenge::cbojahr_Click);
    connect(cbomonat, &QComboBox::activated, this, &vorgaenge::cbomonat_Click);
    connect(cboTag, &QComboBox::activated, this, &vorgaenge::cboTag_Click);
    connect(cboFilter, &QComboBox::activated, this, &vorgaenge::cboFilter_Click);
    connect(cmdjahrealle, &QPushButton::clicked, this, &vorgaenge::cmdjahrealle_Click);
    connect(cmdjahrezurueck, &QPushButton::clicked, this, &vorgaenge::cmdjahrezurueck_Click);
    connect(cmdjahreweiter, &QPushButton::clicked, this, &vorgaenge::cmdjahreweiter_Click);
    connect(cmdmonatalle, &QPushButton::clicked, this, &vorgaenge::cmdmonatalle_Click);
    connect(cmdmonatzurueck, &QPushButton::clicked, this, &vorgaenge::cmdmonatzurueck_Click);
    connect(cmdmonatweiter, &QPushButton::clicked, this, &vorgaenge::cmdmonatweiter_Click);
    connect(cmdTagAlle, &QPushButton::clicked, this, &vorgaenge::cmdTagAlle_Click);
    connect(cmdTagZurueck, &QPushButton::clicked, this, &vorgaenge::cmdTagZurueck_Click);
    connect(cmdTagWeiter, &QPushButton::clicked, this, &vorgaenge::cmdTagWeiter_Click);
    connect(cmdTagHeute, &QPushButton::clicked, this, &vorgaenge::cmdTagHeute_Click);
    connect(cmdschliessen, &QPushButton::clicked, this, &vorgaenge::cmdschliessen_Click);
    connect(txtDatumVon, &DateField::valueChanged, this, &vorgaenge::txtDatumVon_Change);
    connect(txtDatumBis, &DateField::valueChanged, this, &vorgaenge::txtDatumBis_Change);
    panjahr->installEventFilter(this);

    // The window sees F1 and Escape whatever control has the focus.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, [this] { Form_KeyDown(112, 0); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        int k = 27;
        Form_KeyPress(k);
    });

    // The second scale's display and lamps follow its terminal.
    connect(m_devices, &JournalDeviceHost::anzeige, pananzeige, &QLabel::setText);
    connect(&m_devices->terminal(), &TalvikTerminal::redVisible, this, [this](bool sichtbar) {
        QPalette p = panampelrot->palette();
        p.setColor(QPalette::Window, cmdLL->palette().color(QPalette::Button));
        panampelrot->setPalette(p);
        panampelrot->setVisible(sichtbar);
    });
    connect(&m_devices->terminal(), &TalvikTerminal::greenVisible, this, [this](bool sichtbar) {
        QPalette p = panampelgruen->palette();
        p.setColor(QPalette::Window, QColor(0, 192, 0));
        panampelgruen->setPalette(p);
        panampelgruen->setVisible(sichtbar);
    });
    const auto lampe = [this](QWidget *panel, const QColor &farbe, bool an) {
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, an ? farbe : cmdLL->palette().color(QPalette::Button));
        panel->setPalette(p);
    };
    connect(&m_devices->terminal(), &TalvikTerminal::redLit, this,
            [this, lampe](bool an) { lampe(panampelrot, QColor(255, 0, 0), an); });
    connect(&m_devices->terminal(), &TalvikTerminal::greenLit, this,
            [this, lampe](bool an) { lampe(panampelgruen, QColor(0, 192, 0), an); });
    connect(m_devices, &JournalDeviceHost::deviceFailure, this, [this](const DeviceError &e) {
        dialogs().message(textlesen(Formular, QStringLiteral("Allgemein"), QStringLiteral("waage"),
                                    QStringLiteral("fehler"), e.number, e.text),
                          MessageTitle(2), Dialogs::Icon::Critical);
    });

    // The journal opened last is the one the user works in: an earlier one closed to make room
    // for it (a menu's "neu …" closes the journal and opens it anew) may still wait for its
    // deletion, and the dialogs that act on the journal's rows must not be left without one.
    offen() = this;
    JournalLink::signOn(this);
    // A record changed anywhere: the list is read again and stands on what the notice names,
    // while this is the journal the editors work with.
    connect(&RecordNotice::instance(), &RecordNotice::changed, this, &vorgaenge::recordChanged);
}

void vorgaenge::recordChanged(const RecordChange &c)
{
    if (JournalLink::journal() != this)
        return;
    using What = RecordChange::What;
    const int art = g().JournalArt;
    const bool eigeneArt = c.key != 0 && (c.art == art || c.art == handedOverKind(true));
    if (c.what == What::Deleted) {
        if (!eigeneArt)
            return;
        // The journal's own delete reads its list again once, when every one of its rows is gone.
        if (m_deleting)
            return;
        standOn() = followingRow({c.key});
        refreshView();
        return;
    }
    if (eigeneArt)
        standOn() = c.key;
    // A list of the sources (the documents converted, the weighings invoiced) stands on the first.
    else if (!c.sources.isEmpty() && ((c.what == What::Converted && Journalliste::art(art).inVorgaengen()) ||
                                      (c.what == What::Invoiced && art == 44)))
        standOn() = c.sources.first();
    refreshView();
    // The period chosen stays for every kind: a record of the list's kind stored outside it (a
    // year chosen for another kind, a record dated in another year) would be missing from the
    // list behind its window. The choosers give up their choice, and the list stands on it.
    if (eigeneArt && aktuellerSchluessel() != c.key && periodChosen()) {
        periodAll();
        positionieren();
    }
}

qint64 vorgaenge::followingRow(const QList<qint64> &geloescht) const
{
    if (!datvorgaenge->hasField(QStringLiteral("lnummer")))
        return 0;
    const int n = datvorgaenge->recordCount();
    int erste = -1;
    for (int r = 0; r < n && erste < 0; ++r)
        if (geloescht.contains(datvorgaenge->value(r, QStringLiteral("lnummer")).toLongLong()))
            erste = r;
    if (erste < 0)
        return 0;
    for (int r = erste + 1; r < n; ++r)
        if (const qint64 k = datvorgaenge->value(r, QStringLiteral("lnummer")).toLongLong(); !geloescht.contains(k))
            return k;
    for (int r = n - 1; r >= 0; --r)
        if (const qint64 k = datvorgaenge->value(r, QStringLiteral("lnummer")).toLongLong(); !geloescht.contains(k))
            return k;
    return 0;
}

vorgaenge::~vorgaenge() = default;

qint64 &vorgaenge::standOn()
{
    return g().journalStandOn;
}

vorgaenge *vorgaenge::instanz()
{
    return offen();
}

void vorgaengeFensterRegistrieren()
{
    // The window loads when it is first shown in its frame, so that its place and size are the
    // frame's.
    WindowFactory::registerWindow(WindowName::Journal,
                                  [](QWidget *parent) -> QWidget * { return new vorgaenge(parent); });
}

void vorgaenge::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_loadTried)
        return;
    m_loadTried = true;
    try {
        Form_Load();
        if (m_activateAfterLoad) {
            m_activateAfterLoad = false;
            QMetaObject::invokeMethod(this, &vorgaenge::Form_Activate, Qt::QueuedConnection);
        }
    } catch (const DbError &e) {
        // The load stops at the failing step, and the window goes again.
        dialogs().message(textlesen(Formular, QStringLiteral("Allgemein"), QStringLiteral("laden"),
                                    QStringLiteral("fehler"), Fehlernummer::von(e), e.text),
                          MessageTitle(2), Dialogs::Icon::Critical);
        m_unloaded = true;
        QMetaObject::invokeMethod(Windows::frameOf(this), &QWidget::close, Qt::QueuedConnection);
    }
}

void vorgaenge::fehler(const QString &aktion, const DbError &e)
{
    reportError(aktion, e);
}

// ---- Load, activation, keys, unload ---------------------------------------------------------

void vorgaenge::Form_Load()
{
    Globals &gl = g();
    FensterPositionieren(this);
    formularuebersetzen(this);
    for (FilterGrid *grd : grids)
        setColumnWidths(grd, *Journalliste::grid(grd->objectName()));
    gl.ReportFehlerGezeigt = 0;
    forEachSchema(this, [](QString &name, FilterGrid *grd) { GridSchemaLaden(name, grd); });
    // The size until the user's is stored.
    Windows::frameOf(this)->resize(Windows::SmallWidth, Windows::SmallHeight);
    FensterstatusLaden(this, 1, 0);
    buildTree();
    gl.JournalAktion = 3;
    const QSqlDatabase db = PlantDb::databaseOrError();
    for (DataControl *d : {dateinstellungen, datbetrieb2, datvorgaenge, datvorgaengetemp, datBewegungen,
                           datkostenstellen, dattemp, datTemp1, dateinheiten})
        d->setDatabase(db);
    StandardwerteLaden();
    gl.SortierungVorgaenge = QStringLiteral("Nummer,Datum1");
    gl.SortierungMesswerte = QStringLiteral("Datum,Stunde");
    gl.SortierungWiegungen = QStringLiteral("Nummer,Datum");
    gl.SortierungVertraege = QStringLiteral("Nummer,Datum");
    gl.SortierungArbeitszeit = QStringLiteral("Datum");
    gl.SortierungAnalysen = QStringLiteral("Nummer");
    fillPeriodLists();
    fillCommandLists();
    dateinstellungen->setRecordSource(QStringLiteral("select * from Einstellungen"));
    dateinstellungen->refresh();
    openDevices();
    QString knoten = SettingsStore::instance().getText(SettingsSection, LastNodeKey, DefaultNode);
    // A stored node that the tree no longer holds (other rights, another program type) is not
    // chosen again: the default, else the tree's first kind with a list.
    if (tvvorgaenge->topLevelItemCount() > 0 && !knotenMitSchluessel(knoten)) {
        knoten = DefaultNode;
        if (!knotenMitSchluessel(knoten)) {
            for (QTreeWidgetItemIterator it(tvvorgaenge); *it; ++it) {
                const QString k = (*it)->data(0, Qt::UserRole).toString();
                const auto auswahl = JournalKinds::kindOfNode(k);
                if (auswahl && Journalliste::art(auswahl->art).eigeneListe) {
                    knoten = k;
                    break;
                }
            }
        }
    }
    m_geladen = true;
    ArtAusKnoten(gl.Eingabeart.isEmpty() ? knoten : gl.Eingabeart);
}

void vorgaenge::openDevices()
{
    JournalDeviceHost::Devices d;
    if (dateinstellungen->recordCount() > 0) {
        auto zahl = [this](const char *feld) {
            const QString f = QString::fromUtf8(feld);
            return dateinstellungen->hasField(f) ? dateinstellungen->field(f).toInt() : 0;
        };
        d.funkdisplayverwenden = zahl("funkdisplayverwenden");
        d.Comportfunkdisplay = zahl("Comportfunkdisplay");
        d.Comportmischer = zahl("Comportmischer");
        d.TalvikVerwenden = zahl("TalvikVerwenden");
        d.Comporttalvik = zahl("Comporttalvik");
        d.talvikampelverwenden = zahl("talvikampelverwenden");
    }
    m_devices->launch(d);
}

void vorgaenge::fillPeriodLists()
{
    const Globals &gl = g();
    const QString alle = text(QStringLiteral("filtereintrag0"));
    auto fuellen = [&](QComboBox *liste, const QList<std::pair<QString, int>> &eintraege, int wert) {
        const QSignalBlocker b(liste);
        liste->clear();
        liste->addItem(alle, 0);
        int index = 0;
        for (const auto &[t, v] : eintraege) {
            liste->addItem(t, v);
            if (v == wert)
                index = liste->count() - 1;
        }
        liste->setCurrentIndex(index);
    };
    QList<std::pair<QString, int>> jahre, monate, tage;
    for (int j = gl.ErstesJahr; j <= gl.LetztesJahr; ++j)
        jahre.append({QString::number(j), j});
    for (int m = 1; m <= 12; ++m)
        monate.append({gl.Monatsnamen[m], m});
    for (int t = 1; t <= 31; ++t)
        tage.append({QString::number(t), t});
    fuellen(cbojahr, jahre, gl.JournalJahr);
    fuellen(cbomonat, monate, gl.JournalMonat);
    fuellen(cboTag, tage, gl.JournalTag);
}

void vorgaenge::fillCommandLists()
{
    auto fuellen = [this](QComboBox *liste, std::initializer_list<const char *> elemente) {
        const QSignalBlocker b(liste);
        liste->clear();
        for (const char *e : elemente)
            liste->addItem(text(QString::fromUtf8(e)));
        liste->setCurrentIndex(-1);
    };
    fuellen(cboLL, {"Vorschau", "Drucken", "Designer", "Auswahl", "Excel", "Pdf"});
    fuellen(cboRechnung, {"BelegKonvertieren", "WiegungVerrechnen"});
    fuellen(cboAendern, {"ändern", "Stornieren"});
}

void vorgaenge::Form_Activate()
{
    if (m_unloaded)
        return;
    // The frame became active before the window was loaded: the activation follows the load.
    if (!m_geladen) {
        m_activateAfterLoad = true;
        return;
    }
    QWidget *rahmen = Windows::frameOf(this);
    if (rahmen != this && (rahmen->isMinimized() || rahmen->isMaximized()))
        rahmen->showNormal();
    Anzeige();
    try {
        funktionen();
    } catch (const DbError &e) {
        fehler(QStringLiteral("anzeige"), e);
    }
    positionieren();
    try {
        summenZeileBerechnen();
    } catch (const DbError &e) {
        fehler(QStringLiteral("anzeige"), e);
    }
    if (cmdneu->isEnabled())
        cmdneu->setFocus();
    else
        cmdschliessen->setFocus();
    DoEvents();
    Globals &gl = g();
    // An entry series opens the next new record, as the new command would: not where that
    // command is not offered. The import the feeding tool asks for comes with the import command.
    if (!gl.Eingabeart.isEmpty() && gl.ImportStarten != 1 && cmdneu->isEnabled()) {
        cmdneu_Click();
        DoEvents();
    }
}

void vorgaenge::Form_KeyDown(int KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode == 112)
        systemShell().openHelpPage(g().installFolder, QStringLiteral("vorgänge.HTM"));
}

void vorgaenge::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 27) {
        KeyAscii = 0;
        cmdschliessen_Click();
    }
}

void vorgaenge::keyPressEvent(QKeyEvent *event)
{
    // Unless Enter moves on like Tab, it runs the close command, the window's default button;
    // in a filter cell it only ends the typing there, as the list already follows the text.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && g().EnterAlsTab != 1) {
        for (QWidget *w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
            if (qobject_cast<FilterGrid *>(w))
                return;
        cmdschliessen_Click();
        return;
    }
    WindowBase::keyPressEvent(event);
}

bool vorgaenge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panjahr && event->type() == QEvent::MouseButtonRelease) {
        panjahr_Click();
        return true;
    }
    return WindowBase::eventFilter(watched, event);
}

void vorgaenge::cmdschliessen_Click()
{
    g().Eingabeart.clear();
    Windows::frameOf(this)->close();
}

void vorgaenge::closeEvent(QCloseEvent *event)
{
    if (m_importLaeuft) {
        event->ignore();
        return;
    }
    // An editor the journal opened goes with it: one that shows a changed record asks first, and
    // kept, it keeps the journal open as well.
    for (const char *name : RecordWindows)
        if (QWidget *w = WindowFactory::find(QString::fromUtf8(name));
            w && w->isVisible() && !Windows::frameOf(w)->close()) {
            event->ignore();
            return;
        }
    WindowBase::closeEvent(event);
    if (!event->isAccepted())
        return;
    Form_Unload();
}

void vorgaenge::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Every step runs, whatever failed before it.
    schritt([this] { FensterstatusSpeichern(this, 0); });
    schritt([this] { forEachSchema(this, [](QString &name, FilterGrid *grd) { GridSchemaSpeichern(name, grd); }); });
    schritt([this] { m_devices->closeTalvik(); });
    schritt([] {
        QStringList namen;
        for (const char *name : RecordWindows)
            namen << QString::fromUtf8(name);
        RecordEditor::unloadEditors(namen);
    });
    JournalLink::signOff(this);
    schritt([] { SettingsStore::instance().save(SettingsSection, LastNodeKey, g().JournalKnoten); });
    schritt([this] { m_devices->closeRadioDisplay(); });
}

// ---- Kind tree ------------------------------------------------------------------------------

void vorgaenge::buildTree()
{
    tvvorgaenge->clear();
    const int typ = g().ProgramTypeNr;
    for (const JournalKinds::Node &n : JournalKinds::tree(typ, g().Rechte)) {
        if (n.parent.isEmpty())
            KnotenHinzufuegen(1, n.codes, n.key, n.key);
        else
            KnotenHinzufuegen(2, n.codes, n.parent, n.key);
    }
    // Wide enough for the longest node text.
    tvvorgaenge->resizeColumnToContents(0);
    const int breite = tvvorgaenge->columnWidth(0) + 2 * tvvorgaenge->frameWidth() +
                       tvvorgaenge->verticalScrollBar()->sizeHint().width();
    tvvorgaenge->setFixedWidth(qMax(2740 / 15, breite));
}

void vorgaenge::KnotenHinzufuegen(int ebene, const QString &codes, const QString &eltern, const QString &schluessel)
{
    // The tree table has already applied the rights rule to the codes.
    Q_UNUSED(codes)
    QTreeWidgetItem *knoten = nullptr;
    if (ebene == 1) {
        knoten = new QTreeWidgetItem(tvvorgaenge);
    } else if (ebene == 2) {
        QTreeWidgetItem *vater = knotenMitSchluessel(eltern);
        if (!vater)
            return;
        knoten = new QTreeWidgetItem(vater);
    } else {
        return;
    }
    knoten->setData(0, Qt::UserRole, schluessel);
    knoten->setText(0, text(schluessel));
    knoten->setExpanded(true);
}

QTreeWidgetItem *vorgaenge::knotenMitSchluessel(const QString &schluessel) const
{
    for (QTreeWidgetItemIterator it(tvvorgaenge); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == schluessel)
            return *it;
    return nullptr;
}

void vorgaenge::tvvorgaenge_NodeClick(QTreeWidgetItem *node)
{
    if (node)
        ArtAusKnoten(node->data(0, Qt::UserRole).toString());
}

void vorgaenge::ArtAusKnoten(const QString &knoten)
{
    Globals &gl = g();
    // Each step runs even when one before it failed; nothing is reported.
    {
        WaitCursor s;
        const QScopedValueRollback wechsel(m_nodeChanging, true);
        schritt([&] {
            if (QTreeWidgetItem *i = knotenMitSchluessel(knoten)) {
                const QSignalBlocker b(tvvorgaenge);
                tvvorgaenge->setCurrentItem(i);
            }
        });
        gl.JournalKnoten = knoten;
        if (const auto auswahl = JournalKinds::kindOfNode(knoten)) {
            // The record remembered is one of the kind left: a number of the new kind's list is
            // another record.
            if (auswahl->art != gl.JournalArt)
                standOn() = 0;
            gl.JournalArt = auswahl->art;
            m_nurArt = auswahl->onlyKind;
        }
        // The grids go out of sight before the new kind's list is read: a grid still on show
        // would take the new rows in (reset) only to be hidden, and the new kind's grid would
        // be hidden and taken in again by the second showing.
        for (FilterGrid *grd : grids)
            grd->hide();
        // The kind's list is shown once more where the active-state list did not show it or
        // failed; either way the switch ends on the first row of the list.
        m_shown = false;
        schritt([this] { FilterEintraegeSetzen(); });
        schritt([this] {
            if (!m_shown)
                Anzeige();
            else if (!datvorgaenge->isEmpty())
                datvorgaenge->moveFirst();
        });
        if (m_gridAfterChange)
            m_gridAfterChange->show();
        m_gridAfterChange = nullptr;
    }
    const bool wiegungen = knoten == QLatin1String("Wiegungen");
    const bool anzeigen = wiegungen && m_devices->TalvikAktiv == 1;
    pananzeige->setVisible(anzeigen);
    if (anzeigen)
        m_devices->timer(JournalDeviceHost::Timer::Timer1)->start();
    else
        m_devices->timer(JournalDeviceHost::Timer::Timer1)->stop();
    if (m_devices->AmpelAktiv == 1) {
        if (wiegungen)
            m_devices->terminal().lightWeighings();
        else
            m_devices->terminal().lightOff();
    }
}

// ---- Active-state list ----------------------------------------------------------------------

void vorgaenge::FilterEintraegeSetzen()
{
    const int art = g().JournalArt;
    {
        const QSignalBlocker b(cboFilter);
        cboFilter->clear();
        if (!aktivAuswahl(art)) {
            cboFilter->addItem(text(QStringLiteral("filtereintrag1")));
            cboFilter->setEnabled(false);
            cboFilter->setCurrentIndex(-1);
            return;
        }
        cboFilter->setEnabled(true);
        for (int n = 1; n <= 3; ++n)
            cboFilter->addItem(
                text(QStringLiteral("FilterEintrag"), QString::number(art), QStringLiteral("Eintrag%1").arg(n)));
        cboFilter->setCurrentIndex(1);
    }
    // Choosing the entry for active records runs the list as the user's choice would.
    cboFilter_Click();
}

void vorgaenge::cboFilter_Click()
{
    Anzeige();
}

// ---- List query -----------------------------------------------------------------------------

QString &vorgaenge::sortierung(const QString &tabelle) const
{
    Globals &gl = g();
    if (tabelle == QLatin1String("MesswerteStunde"))
        return gl.SortierungMesswerte;
    if (tabelle == QLatin1String("Wiegungen"))
        return gl.SortierungWiegungen;
    if (tabelle == QLatin1String("Vertraege"))
        return gl.SortierungVertraege;
    if (tabelle == QLatin1String("Analysen"))
        return gl.SortierungAnalysen;
    if (tabelle == QLatin1String("Arbeitszeit"))
        return gl.SortierungArbeitszeit;
    return gl.SortierungVorgaenge;
}

FilterGrid *vorgaenge::JournalGridHolen() const
{
    const int art = g().JournalArt;
    if (!hasChoiceGrid(art))
        return nullptr;
    return findChild<FilterGrid *>(Journalliste::art(art).grid);
}

void vorgaenge::Anzeige()
{
    m_shown = false;
    if (cbomonat->currentIndex() < 0 || cboTag->currentIndex() < 0)
        return;
    Globals &gl = g();
    WaitCursor s;
    bool gelungen = true;
    const Journalliste::Art art = Journalliste::art(gl.JournalArt);
    panvorgaenge->show();
    cmdneu->setEnabled(true);
    cmdgegen->hide();
    try {
        gl.JournalFilter = Journalliste::bedingung(gl.JournalArt, m_nurArt);
        const SqlFilter ohnePeriode = gl.JournalFilter;
        SqlFilter zeitraum;
        if (art.datumsspalte == QLatin1String("Datum1"))
            zeitraum = DatumFilterDatum1();
        else if (art.datumsspalte == QLatin1String("DatumProbennahme"))
            zeitraum = DatumFilterProbennahme();
        else
            zeitraum = DatumFilterDatum();
        const SqlFilter periode = gl.JournalFilter != ohnePeriode ? gl.JournalFilter : SqlFilter();
        Journalliste::aktivAnhaengen(gl.JournalFilter, cboFilter->currentIndex());
        // The invoicing commands are set for the kind at once: hidden and shown again, they
        // would lay the command row out and paint it anew at each switch.
        SpaltenFilter();
        if (const int monat = cbomonat->currentData().toInt(); monat > 0 && monat <= 12)
            setWindowTitle(windowTitle() + u' ' + gl.Monatsnamen[monat].trimmed());
        if (const int jahr = cbojahr->currentData().toInt(); jahr > 0)
            setWindowTitle(windowTitle() + u' ' + QString::number(jahr));

        datvorgaenge->setDatabase(PlantDb::databaseOrError());
        QVariant erster;
        if (art.erstenSuchen && gl.JournalArt != 0 && !datvorgaenge->isEmpty() &&
            datvorgaenge->hasField(QStringLiteral("lnummer")))
            erster = datvorgaenge->firstValue(QStringLiteral("lnummer"));
        // The list reads its rows through the period's range of numbers where that serves its
        // order; the condition the user chose is what its sums and prints take.
        SqlFilter liste = gl.JournalFilter;
        const QList<int> arten = m_nurArt != 0 && art.inVorgaengen() ? QList<int>{m_nurArt} : art.kinds;
        if (const SqlFilter bereich = Journalliste::nummernbereich(periode, zeitraum, arten, art.tabelle,
                                                                   sortierung(art.tabelle), datvorgaenge->database());
            !bereich.sql().isEmpty())
            liste.add(bereich.sql(), bereich.binds());
        // The list reads the columns its grid shows, sorts and hands on; a step that needs another
        // column of the current record reads it by the record's key.
        QStringList spaltenListe;
        if (const Journalliste::Grid *grid = Journalliste::grid(art.grid))
            spaltenListe =
                Journalliste::listColumns(*grid, sortierung(art.tabelle), spalten(art.tabelle).namen);
        const RecordSource quelle =
            Journalliste::recordSource(art.tabelle, liste, sortierung(art.tabelle), spaltenListe);
        const QString sql = quelle.sql();
        // The same list asked for again within a node switch or while no row changed (the
        // activation after the load or after a look at another window) is the one just read,
        // with the record found first current.
        const Db::ChangeStamp stand = Db::changeStamp(datvorgaenge->database());
        if ((m_nodeChanging || stand == m_readStamp) && sql == datvorgaenge->recordSource() &&
            gl.JournalFilter == m_gelesen) {
            if (!datvorgaenge->isEmpty())
                datvorgaenge->moveFirst();
        } else if (sql == datvorgaenge->recordSource() && gl.JournalFilter == m_gelesen &&
                   datvorgaenge->readChangedRows()) {
            // Only rows on show were changed, in place (a record saved): those rows are read
            // again, the list stays, and the sum row follows off the list's way.
            m_readStamp = stand;
            if (!datvorgaenge->isEmpty())
                datvorgaenge->moveFirst();
        } else {
            datvorgaenge->setRecordSource(quelle);
            // The period's range of numbers holds every row of the period: a row is found by its
            // key under the condition alone, without the range's walk over the period's rows.
            if (liste.sql() != gl.JournalFilter.sql())
                datvorgaenge->setRowSource(Journalliste::abfrage(art.tabelle, gl.JournalFilter, {}, spaltenListe),
                                           gl.JournalFilter.binds());
            m_gelesen = SqlFilter();
            // The record that stood first stays current: the list is read from its place on.
            if (erster.isValid())
                datvorgaenge->refreshAt(QStringLiteral("lnummer"), erster);
            else
                datvorgaenge->refresh();
            m_gelesen = gl.JournalFilter;
            m_readStamp = stand;
        }
    } catch (const DbError &e) {
        // No grid shows rows of another condition, and the sum rows find none either.
        SqlFilter keine;
        keine.in(QStringLiteral("lnummer"), {});
        gl.JournalFilter = keine;
        // The rows are gone whatever step failed: the next node switch reads its list again.
        m_gelesen = SqlFilter();
        datvorgaenge->release();
        // The failure is told once: the sums of that list are not looked for.
        m_totalsCalculator->abbrechen();
        m_totalsRunning.reset();
        gelungen = false;
        fehler(QStringLiteral("anzeige"), e);
    }
    try {
        funktionen();
    } catch (const DbError &e) {
        gelungen = false;
        fehler(QStringLiteral("anzeige"), e);
    }
    m_shown = gelungen;
    if (gelungen)
        if (auto *grd = findChild<FilterGrid *>(art.grid))
            QTimer::singleShot(0, grd, [grd] { widenCutColumns(grd); });
}

void vorgaenge::SpaltenFilter()
{
    const int artNr = g().JournalArt;
    const Journalliste::Art art = Journalliste::art(artNr);
    for (QWidget *w : {static_cast<QWidget *>(cmdRechnung), static_cast<QWidget *>(cmdRechnungDown),
                       static_cast<QWidget *>(cboRechnung)})
        w->setVisible(art.konvertieren);
    if (!art.konvertieren)
        cmdimport->hide();
    if (art.eigeneListe && (art.inVorgaengen() || artNr == 43 || artNr == 44))
        setUpList(artNr);
    FilterWeitere();
}

void vorgaenge::FilterWeitere()
{
    const int artNr = g().JournalArt;
    const Journalliste::Art art = Journalliste::art(artNr);
    if (artNr == 45 || artNr == 46 || artNr == 47) {
        setUpList(artNr);
        return;
    }
    if (art.eigeneListe)
        return;
    setWindowTitle(text(art.titel, {}, {}, 1));
    cmdimport->hide();
    panvorgaenge->hide();
    cmdneu->setEnabled(false);
}

void vorgaenge::setUpList(int artNr)
{
    Globals &gl = g();
    const Journalliste::Art art = Journalliste::art(artNr);
    setWindowTitle(text(art.titel, {}, {}, art.titelProtokollieren ? 1 : 0));
    auto *grd = findChild<FilterGrid *>(art.grid);
    if (!grd)
        return;
    if (m_nodeChanging)
        m_gridAfterChange = grd;
    else
        grd->show();
    // The import belongs to the kinds that have one: it goes with the list of any other.
    cmdimport->hide();
    if (artNr == 25) {
        // The feeding import: from the feeding controller, or the recipe of the radio display.
        dateinstellungen->setRecordSource(QStringLiteral("select * from Einstellungen"));
        dateinstellungen->refresh();
        const auto an = [this](const char *feld) {
            const QString f = QString::fromUtf8(feld);
            return dateinstellungen->recordCount() > 0 && dateinstellungen->hasField(f) &&
                   dateinstellungen->field(f).toInt() == 1;
        };
        if (an("biovorluxverwenden")) {
            cmdimport->setText(QStringLiteral("&Import"));
            cmdimport->show();
        }
        if (an("funkdisplayverwenden")) {
            cmdimport->setText(QStringLiteral("Rezept"));
            cmdimport->show();
        }
    } else if (artNr == 42) {
        cmdimport->setText(QStringLiteral("&Import"));
        cmdimport->show();
    }
    const Journalliste::Grid *g = Journalliste::grid(grd->objectName());
    const Spalten &tabelle = spalten(art.tabelle);
    for (int c = 0; c < g->spalten.size(); ++c) {
        const Column &s = g->spalten[c];
        if (s.filter == Journalliste::Filter::NoFilter)
            continue;
        const QString feld = s.filterColumn.isEmpty() ? s.feld : s.filterColumn;
        const QByteArray u = feld.toUtf8();
        // A name the table does not have is compared as a number column's.
        const QString typ = tabelle.typen.value(Db::collationKey(u.constData(), int(u.size())));
        Journalliste::filterAnhaengen(gl.JournalFilter, s, grd->filterText(c), Journalliste::wertart(typ));
    }
    // A stored order that is no list of the table's columns leaves the current one.
    if (g->sortierungSpeichern) {
        QString &sort = sortierung(art.tabelle);
        if (const auto gespeichert =
                Journalliste::sortierungPruefen(SortierungLaden(grd->objectName(), sort), tabelle.namen))
            sort = *gespeichert;
    }
    if (artNr == 43) {
        MesswerteSpalten();
        for (int n = 1; n <= 50; ++n)
            grd->setColumnAlignment(grd->spalte(QStringLiteral("Messwert%1").arg(n)),
                                    Qt::AlignRight | Qt::AlignVCenter);
    }
    summenZeileBerechnen();
}

const vorgaenge::Spalten &vorgaenge::spalten(const QString &tabelle)
{
    const auto it = m_spalten.constFind(tabelle);
    if (it != m_spalten.constEnd())
        return *it;
    Spalten s;
    QSqlQuery q(PlantDb::plantDatabase());
    if (const DbError e = Db::query(q, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {tabelle}))
        throw e;
    while (q.next()) {
        const QString name = q.value(0).toString();
        const QByteArray u = name.toUtf8();
        s.namen << name;
        s.typen.insert(Db::collationKey(u.constData(), int(u.size())), q.value(1).toString());
    }
    return *m_spalten.insert(tabelle, s);
}

void vorgaenge::MesswerteSpalten()
{
    QSqlQuery q(PlantDb::plantDatabase());
    if (const DbError e = Db::query(q, QStringLiteral("SELECT m.nummer, m.kurzbezeichnung, m.dezimalstellen, "
                                                      "e.kurzbezeichnung FROM Messwerte m LEFT JOIN Einheiten e ON "
                                                      "e.Lnummer = m.Einheit WHERE m.aktiv = 1 ORDER BY m.nummer")))
        throw e;
    m_meanOnlyFields.clear();
    static const char *const formate[] = {"###,###,##0", "###,###,##0.0", "###,###,##0.00", "###,###,##0.000",
                                          "###,###,##0.0000"};
    while (q.next()) {
        const int spalte = grdmesswerte->spalte(QStringLiteral("Messwert%1").arg(q.value(0).toInt()));
        if (spalte < 0)
            throw DbError::make(DbError::Kind::Other, 9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
        grdmesswerte->columnModel()->setHeaderData(spalte, Qt::Horizontal, q.value(1).toString());
        const QVariant stellen = q.value(2);
        if (!stellen.isNull() && stellen.toInt() >= 0 && stellen.toInt() <= 4)
            grdmesswerte->setZahlenformat(spalte, QString::fromUtf8(formate[stellen.toInt()]));
        // Hourly shares and temperatures do not add up over hours: their footer is the mean.
        const QString einheit = q.value(3).toString().trimmed();
        if (einheit == u"%" || einheit.contains(u'°'))
            m_meanOnlyFields.insert(QStringLiteral("Messwert%1").arg(q.value(0).toInt()));
    }
}

void vorgaenge::summenZeileBerechnen()
{
    const int art = g().JournalArt;
    const int zeilen = JournalSummen::zeilen(art);
    auto *grd = zeilen > 0 ? findChild<FilterGrid *>(Journalliste::art(art).grid) : nullptr;
    if (!grd)
        return;
    const QSqlDatabase db = PlantDb::databaseOrError();
    const Summen fuer{art, g().JournalFilter, Db::changeStamp(db)};
    if (m_totalsRead == fuer || (m_totalsCalculator->laeuft() && m_totalsRunning == fuer))
        return;
    m_totalsRead.reset();
    m_totalsRunning.reset();
    grd->setFooterRows(zeilen);
    const JournalSummen::Zahlenformat format = [grd](const QString &feld) {
        const int c = grd->spalte(feld);
        return c < 0 ? QString() : grd->zahlenformat(c);
    };
    const JournalSummen::MeanOnly nurMittel = [felder = art == 43 ? m_meanOnlyFields : QSet<QString>()](
                                                  const QString &feld) { return felder.contains(feld); };
    const auto zeigen = [grd](const JournalSummen::Texte &texte) {
        for (auto it = texte.cbegin(); it != texte.cend(); ++it)
            if (const int c = it.key() == JournalSummen::Beschriftung ? 0 : grd->spalte(it.key()); c >= 0)
                grd->setFooterText(c, *it);
    };
    // Inside a transaction the rows this connection wrote are not in the file yet: the aggregate
    // runs here, on this connection.
    const QString pfad = Db::filePathOf(db.connectionName());
    if (pfad.isEmpty() || !sqlite3_get_autocommit(Db::rawHandle(db))) {
        m_totalsCalculator->abbrechen();
        JournalSummen::Texte texte;
        const DbError e = JournalSummen::berechnen(db, art, g().JournalFilter, &texte, format, nurMittel);
        // The label stands even when the query fails; the value cells keep what they showed.
        zeigen(texte);
        if (e)
            throw e;
        m_totalsRead = fuer;
        return;
    }
    // The label at once, the values once the aggregate over the whole selection is in: the rows
    // in view do not wait for it.
    JournalSummen::Texte beschriftung;
    JournalSummen::texte(art, {}, &beschriftung);
    grd->clearFooterTexts();
    zeigen(beschriftung);
    m_totalsRunning = fuer;
    m_totalsCalculator->starten(pfad, art, g().JournalFilter,
                                [this, fuer, grd = QPointer<FilterGrid>(grd), format, nurMittel,
                                 zeigen](const DbError &e, const QVariantList &zeile) {
                                    m_totalsRunning.reset();
                                    if (e) {
                                        fehler(QStringLiteral("anzeige"), e);
                                        return;
                                    }
                                    if (!grd)
                                        return;
                                    JournalSummen::Texte texte;
                                    JournalSummen::texte(fuer.art, zeile, &texte, format, nurMittel);
                                    zeigen(texte);
                                    m_totalsRead = fuer;
                                });
}

// ---- Period ---------------------------------------------------------------------------------

SqlFilter vorgaenge::DatumFilterDatum1()
{
    return datumFilter(QStringLiteral("Datum1"));
}

SqlFilter vorgaenge::DatumFilterDatum()
{
    return datumFilter(QStringLiteral("Datum"));
}

SqlFilter vorgaenge::DatumFilterProbennahme()
{
    return datumFilter(QStringLiteral("DatumProbennahme"));
}

SqlFilter vorgaenge::datumFilter(const QString &spalte)
{
    Globals &gl = g();
    Journalliste::Periode p;
    p.von = txtDatumVon->value();
    p.bis = txtDatumBis->value();
    if (!p.bereich()) {
        p.jahr = cbojahr->currentData().toInt();
        p.monat = cbomonat->currentData().toInt();
        p.tag = cboTag->currentData().toInt();
        if (p.jahr > 0)
            gl.JournalJahr = p.jahr;
        if (p.monat > 0)
            gl.JournalMonat = p.monat;
        if (p.tag > 0)
            gl.JournalTag = p.tag;
    }
    SqlFilter zeitraum;
    Journalliste::periodeAnhaengen(zeitraum, spalte, p);
    gl.JournalFilter.add(zeitraum.sql(), zeitraum.binds());
    return p.bereich() || p.jahr > 0 ? zeitraum : SqlFilter();
}

void vorgaenge::waehlen(QComboBox *liste, int index)
{
    {
        const QSignalBlocker b(liste);
        liste->setCurrentIndex(index);
    }
    if (liste == cbojahr)
        cbojahr_Click();
    else if (liste == cbomonat)
        cbomonat_Click();
    else if (liste == cboTag)
        cboTag_Click();
}

void vorgaenge::weiter(QComboBox *liste)
{
    const int i = liste->currentIndex();
    waehlen(liste, i < liste->count() - 1 ? i + 1 : 1);
}

void vorgaenge::zurueck(QComboBox *liste)
{
    const int i = liste->currentIndex();
    waehlen(liste, i < 2 ? liste->count() - 1 : i - 1);
}

void vorgaenge::periodChosen(QComboBox *liste, const char *feld)
{
    DatumVonBisLeeren();
    Anzeige();
    if (liste->currentIndex() > 0)
        storePeriod(feld, liste->currentData().toInt());
}

void vorgaenge::storePeriod(const char *feld, int wert)
{
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    if (!e)
        e = Db::exec(db, QStringLiteral("UPDATE Betrieb2 SET %1 = ?").arg(Db::quotedName(QString::fromUtf8(feld))),
                     {wert});
    // The list stands as queried; only the stored period is missing.
    if (e)
        fehler(QStringLiteral("speichern"), e);
}

void vorgaenge::cbojahr_Click()
{
    periodChosen(cbojahr, "Journaljahr");
}

void vorgaenge::cbomonat_Click()
{
    periodChosen(cbomonat, "Journalmonat");
}

void vorgaenge::cboTag_Click()
{
    periodChosen(cboTag, "JournalTag");
}

void vorgaenge::cmdjahrealle_Click()
{
    waehlen(cbojahr, 0);
}

void vorgaenge::cmdjahrezurueck_Click()
{
    zurueck(cbojahr);
}

void vorgaenge::cmdjahreweiter_Click()
{
    weiter(cbojahr);
}

void vorgaenge::cmdmonatalle_Click()
{
    waehlen(cbomonat, 0);
}

void vorgaenge::cmdmonatzurueck_Click()
{
    zurueck(cbomonat);
}

void vorgaenge::cmdmonatweiter_Click()
{
    weiter(cbomonat);
}

void vorgaenge::cmdTagAlle_Click()
{
    waehlen(cboTag, 0);
}

void vorgaenge::cmdTagZurueck_Click()
{
    zurueck(cboTag);
}

void vorgaenge::cmdTagWeiter_Click()
{
    weiter(cboTag);
}

void vorgaenge::cmdTagHeute_Click()
{
    const QDate heute = Clock::today();
    waehlen(cboTag, heute.day());
    waehlen(cbomonat, heute.month());
    int n = 1;
    for (int j = g().ErstesJahr; j <= g().LetztesJahr; ++j, ++n) {
        if (j == heute.year()) {
            waehlen(cbojahr, n);
            Anzeige();
            break;
        }
    }
}

void vorgaenge::txtDatumVon_Change()
{
    JahrMonatTagZuruecksetzen();
    Anzeige();
}

void vorgaenge::txtDatumBis_Change()
{
    JahrMonatTagZuruecksetzen();
    Anzeige();
}

void vorgaenge::panjahr_Click()
{
    waehlen(cbojahr, 0);
    waehlen(cbomonat, 0);
    waehlen(cboTag, 0);
    DatumVonBisLeeren();
}

bool vorgaenge::periodChosen() const
{
    return cbojahr->currentIndex() > 0 || cbomonat->currentIndex() > 0 || cboTag->currentIndex() > 0 ||
           !txtDatumVon->value().isEmpty() || !txtDatumBis->value().isEmpty();
}

void vorgaenge::periodAll()
{
    // What choosing the first entry in each of the three would do, with one query of the list.
    for (QComboBox *liste : {cbojahr, cbomonat, cboTag}) {
        const QSignalBlocker b(liste);
        liste->setCurrentIndex(0);
    }
    DatumVonBisLeeren();
    Anzeige();
}

void vorgaenge::JahrMonatTagZuruecksetzen()
{
    DatumSperre = !txtDatumVon->value().isEmpty() || !txtDatumBis->value().isEmpty();
    if (DatumSperre) {
        waehlen(cbojahr, 0);
        waehlen(cbomonat, 0);
        waehlen(cboTag, 0);
    }
    DatumSperre = false;
}

void vorgaenge::DatumVonBisLeeren()
{
    if (DatumSperre)
        return;
    // Emptied by the program: the fields report no change.
    for (DateField *f : {txtDatumVon, txtDatumBis}) {
        const QSignalBlocker b(f);
        f->setValue(QString());
    }
}

// ---- Rights and command states --------------------------------------------------------------

void vorgaenge::funktionen()
{
    const int art = g().JournalArt;
    const bool liste = !datvorgaenge->isEmpty();
    if (liste) {
        for (QWidget *w : {static_cast<QWidget *>(cmdaendern), static_cast<QWidget *>(cmdkopieren),
                           static_cast<QWidget *>(cmdloeschen), static_cast<QWidget *>(cmdDownAendern)})
            w->setEnabled(true);
        static const QList<int> drucken{1, 2, 3, 4, 7, 8, 13, 14, 17, 18, 44, 45};
        for (QWidget *w :
             {static_cast<QWidget *>(cmdLL), static_cast<QWidget *>(cmdLLDown), static_cast<QWidget *>(cboLL)})
            w->setEnabled(drucken.contains(art));
        // Working times are changed, never cancelled.
        cboAendern->setEnabled(art != 47);
        cmdDownAendern->setEnabled(art != 47);
        if (art == 44) {
            // Weighings taken over from the scale program are not entered here.
            const bool fremd =
                vorhanden(QStringLiteral("SELECT 1 FROM Einstellungen WHERE Feroviaverwenden = 1 LIMIT 1"));
            cmdneu->setEnabled(!fremd);
            cmdkopieren->setEnabled(!fremd);
        }
    } else {
        for (QWidget *w : {static_cast<QWidget *>(cmdaendern), static_cast<QWidget *>(cmdkopieren),
                           static_cast<QWidget *>(cmdloeschen), static_cast<QWidget *>(cmdDownAendern),
                           static_cast<QWidget *>(cmdLL), static_cast<QWidget *>(cmdLLDown),
                           static_cast<QWidget *>(cboLL), static_cast<QWidget *>(cboAendern)})
            w->setEnabled(false);
    }
    if (art == 43) {
        // Measured values are entered and changed, never copied, cancelled or printed here.
        for (QWidget *w : {static_cast<QWidget *>(cmdLL), static_cast<QWidget *>(cmdLLDown),
                           static_cast<QWidget *>(cboLL), static_cast<QWidget *>(cmdkopieren),
                           static_cast<QWidget *>(cboAendern), static_cast<QWidget *>(cmdDownAendern)})
            w->setEnabled(false);
        cmdaendern->setProperty("Tag", QStringLiteral("0"));
        cmdaendern->setText(text(QStringLiteral("cmdändern"), {}, QStringLiteral("Caption")));
    }
    BenutzerVerwaltung(0);
}

int vorgaenge::BenutzerVerwaltung(int modus, QWidget *frm)
{
    // A user without an account row may do everything.
    if (!JournalLink::accountPresent())
        return 0;
    // Every check starts afresh: no right is taken over from the kind checked before.
    ArtNurLesen = 0;
    if (const QString code = JournalKinds::rightCode(g().JournalArt); !code.isEmpty())
        RechteCodesPruefen(code);
    if (modus == 1 && frm) {
        if (auto *ok = frm->findChild<QPushButton *>(QStringLiteral("cmdok")))
            ok->setEnabled(ArtNurLesen == 0);
        return ArtNurLesen == -1 ? 1 : 0;
    }
    if (ArtNurLesen == -1) {
        // A reader opens records with change and previews them in the mode last chosen.
        cmdaendern->setEnabled(true);
        for (QWidget *w :
             {static_cast<QWidget *>(cmdkopieren), static_cast<QWidget *>(cmdloeschen), static_cast<QWidget *>(cmdneu),
              static_cast<QWidget *>(cmdimport), static_cast<QWidget *>(cmdDownAendern),
              static_cast<QWidget *>(cboAendern), static_cast<QWidget *>(cmdRechnung),
              static_cast<QWidget *>(cmdRechnungDown), static_cast<QWidget *>(cboRechnung)})
            w->setEnabled(false);
        if (g().JournalArt != 46) {
            cmdLL->setEnabled(true);
            cmdLLDown->setEnabled(false);
            cboLL->setEnabled(false);
        }
    }
    return 0;
}

void vorgaenge::RechteCodesPruefen(const QString &codes)
{
    ArtNurLesen = JournalLink::rechteCodesPruefen(codes, g().Rechte);
}

bool vorgaenge::darfAendern(int art)
{
    try {
        return JournalLink::artNurLesen(art).value_or(0) == 0;
    } catch (const DbError &e) {
        fehler(QStringLiteral("anzeige"), e);
        return false;
    }
}

void vorgaenge::cboAendern_Click()
{
    if (!cboAendern->isVisible())
        return;
    const QString tag = QString::number(cboAendern->currentIndex());
    cmdaendern->setProperty("Tag", tag);
    if (tag == QLatin1String("0"))
        cmdaendern->setText(text(QStringLiteral("cmdändern"), {}, QStringLiteral("Caption")));
    else if (tag == QLatin1String("1"))
        cmdaendern->setText(text(QStringLiteral("cmdändern"), {}, QStringLiteral("Caption1")));
    cmdaendern_Click();
}

void vorgaenge::KonvertierungOeffnen(int art, qint64 schluessel, bool abziehen)
{
    // The kinds a conversion makes, by the names the editor's caption and the tree's nodes give
    // them (German, whatever language the windows show).
    struct Ziel
    {
        int art;
        const char *einzahl;
        const char *mehrzahl;
    };
    static const Ziel ziele[] = {{1, "Angebot", "Angebote"},
                                 {2, "Reservierung", "Reservierungen"},
                                 {3, "Bestellung", "Bestellungen"},
                                 {4, "Lieferschein", "Lieferscheine"},
                                 {7, "Rechnung", "Rechnungen"},
                                 {13, "Lieferantenbestellung", "Lieferantenbestellungen"},
                                 {14, "Eingangslieferschein", "Eingangslieferscheine"},
                                 {17, "Eingangsrechnung", "Eingangsrechnungen"}};
    const auto ziel = std::find_if(std::begin(ziele), std::end(ziele), [art](const Ziel &z) { return z.art == art; });
    if (ziel == std::end(ziele))
        return;
    const QString titel = QString::fromUtf8(ziel->einzahl);
    QString name = QString::fromUtf8(ziel->mehrzahl);
    QTreeWidgetItem *knoten = knotenMitSchluessel(name);
    // A tree without the kind's own node lists it under the node of its credit documents, where
    // a new invoice of the kind stands (the merchandise tree's "Zielrechnungen").
    if (!knoten) {
        for (QTreeWidgetItemIterator it(tvvorgaenge); *it && !knoten; ++it) {
            const QString k = (*it)->data(0, Qt::UserRole).toString();
            if (const auto a = JournalKinds::kindOfNode(k);
                a && a->art == art && (a->onlyKind == 0 || a->onlyKind == art)) {
                knoten = *it;
                name = k;
            }
        }
    }
    // The choice makes the node current itself.
    if (!knoten)
        return;
    ArtAusKnoten(name);
    try {
        datvorgaenge->refresh();
    } catch (const DbError &e) {
        fehler(QStringLiteral("anzeige"), e);
        return;
    }
    DoEvents();
    datvorgaenge->findFirst(QStringLiteral("lnummer"), schluessel);
    if (aktuellerSchluessel() != schluessel)
        return;
    {
        const QSignalBlocker b(cboAendern);
        cboAendern->setCurrentIndex(0);
    }
    cboAendern_Click();
    if (QWidget *editor = WindowFactory::find(QStringLiteral("vorgänge1")))
        editor->setWindowTitle(titel +
                               (abziehen
                                    ? QStringLiteral(" fertigstellen, Mengen beim zugrundeliegenden Beleg abziehen")
                                    : QStringLiteral(" fertigstellen")));
}

// ---- Opening the editors --------------------------------------------------------------------

bool vorgaenge::vorhanden(const QString &sql, const QVariantList &werte)
{
    QSqlQuery q(PlantDb::databaseOrError());
    if (const DbError e = Db::query(q, sql, werte))
        throw e;
    return q.next();
}

void vorgaenge::meldung(const QString &text)
{
    dialogs().message(text, MessageTitle(2), Dialogs::Icon::Critical);
}

int vorgaenge::KontrolleKunden()
{
    QString rolle, teil;
    switch (g().JournalArt) {
    case 1:
    case 2:
    case 3:
    case 4:
        rolle = QStringLiteral("(ZuordnungInteressent = 1 OR ZuordnungKunde = 1)");
        teil = QStringLiteral("1");
        break;
    case 7:
    case 8:
        rolle = QStringLiteral("ZuordnungKunde = 1");
        teil = QStringLiteral("3");
        break;
    case 13:
    case 14:
    case 17:
    case 18:
        rolle = QStringLiteral("ZuordnungLieferant = 1");
        teil = QStringLiteral("2");
        break;
    default:
        return 1;
    }
    if (vorhanden(QStringLiteral("SELECT 1 FROM Kunden WHERE aktiv = 1 AND %1 LIMIT 1").arg(rolle)))
        return 1;
    meldung(text(QStringLiteral("Allgemein"), QStringLiteral("Wiegungverrechnen"), teil));
    return 0;
}

int vorgaenge::KontrolleArtikel()
{
    if (vorhanden(QStringLiteral("SELECT 1 FROM Artikel WHERE aktiv = 1 LIMIT 1")))
        return 1;
    meldung(textlesen(QStringLiteral("Allgemein"), QStringLiteral("Lieferant"), {}, QStringLiteral("vorhanden")));
    return 0;
}

qint64 vorgaenge::aktuellerSchluessel() const
{
    if (datvorgaenge->currentRow() < 0 || datvorgaenge->eof() || !datvorgaenge->hasField(QStringLiteral("lnummer")))
        return 0;
    return datvorgaenge->field(QStringLiteral("lnummer")).toLongLong();
}

int vorgaenge::handedOverKind(bool neu) const
{
    const int art = g().JournalArt;
    // A new invoice opens as the editor's invoice kind; a list of cash invoices alone makes it a
    // cash invoice through the editor's option.
    if (neu) {
        const int k = m_nurArt != 0 ? m_nurArt : art;
        return k == 8 ? 7 : k == 18 ? 17 : k;
    }
    // A list of several kinds (cash and credit invoices) opens each record as its own kind.
    if (Journalliste::art(art).inVorgaengen() && datvorgaenge->currentRow() >= 0 && !datvorgaenge->eof() &&
        datvorgaenge->hasField(QStringLiteral("Art")))
        if (const QVariant a = datvorgaenge->field(QStringLiteral("Art")); !a.isNull())
            return a.toInt();
    return art;
}

void vorgaenge::editorOeffnen(int art, int aktion)
{
    const QString editor = JournalKinds::editorOf(art);
    const auto titel = Journalliste::editorTitel(art, aktion);
    if (editor.isEmpty() || !titel)
        return;
    JournalLink::handOver({editor, art, aktion, aktion == JournalLink::Neu ? 0 : aktuellerSchluessel()});
    const QString caption =
        titel->fest.isEmpty() ? text(Journalliste::aktionswort(aktion), {}, titel->schluessel, titel->protokoll ? 1 : 0)
                              : titel->fest;
    RecordEditor::launch(editor, caption);
}

void vorgaenge::cmdneu_Click()
{
    try {
        if (KontrolleKunden() == 0 || KontrolleArtikel() == 0)
            return;
        const int art = handedOverKind(true);
        if (!darfAendern(art))
            return;
        WaitCursor s;
        // The kind's own master data; the hand-over is given only once they are there.
        struct Test
        {
            const char *sql;
            const char *element;
            const char *teil;
        };
        QList<Test> tests;
        if (art == 25)
            tests = {{"SELECT 1 FROM Artikel WHERE aktiv = 1 AND Komponente = 1 LIMIT 1", "artikel", ""},
                     {"SELECT 1 FROM Lagerstellen WHERE aktiv = 1 AND Art = 1 LIMIT 1", "mischer", ""}};
        else if (art == 40)
            tests = {{"SELECT 1 FROM Artikel WHERE aktiv = 1 AND Erzeugnis = 1 LIMIT 1", "erzeugnis", ""}};
        else if (art == 42)
            tests = {{"SELECT 1 FROM Artikel WHERE aktiv = 1 AND Tankstellenartikel = 1 LIMIT 1", "Tankung", ""},
                     {"SELECT 1 FROM Fahrzeuge WHERE aktiv = 1 AND Tanken = 1 LIMIT 1", "Tankung", "Fahrzeug"}};
        for (const Test &t : tests)
            if (!vorhanden(QString::fromUtf8(t.sql))) {
                s.restore();
                meldung(textlesen(QStringLiteral("Allgemein"), QString::fromUtf8(t.element), QString::fromUtf8(t.teil),
                                  QStringLiteral("vorhanden")));
                return;
            }
        editorOeffnen(art, JournalLink::Neu);
    } catch (const DbError &e) {
        fehler(QStringLiteral("anzeige"), e);
    }
}

void vorgaenge::cmdaendern_Click()
{
    g().Eingabeart.clear();
    const bool aendern = cmdaendern->property("Tag").toString() == QLatin1String("0");
    WaitCursor s;
    if (datvorgaenge->isEmpty())
        return;
    const int art = handedOverKind(false);
    // A reader opens the record to read it; cancelling writes.
    if (!aendern && !darfAendern(art))
        return;
    // A document is cancelled once: the editor is not opened for a second cancellation.
    if (!aendern && JournalKinds::editorOf(art) == QStringLiteral("vorgänge1")) {
        std::optional<double> storno;
        if (const DbError e = DocumentStore::reversalOf(PlantDb::databaseOrError(), aktuellerSchluessel(), &storno)) {
            fehler(QStringLiteral("anzeige"), e);
            return;
        }
        if (storno) {
            dialogs().message(textlesen(QStringLiteral("Allgemein"), QStringLiteral("Storno"), {},
                                        QStringLiteral("vorhanden"))
                                  .arg(QLocale().toString(*storno, 'g', 15)),
                              MessageTitle(6), Dialogs::Icon::Information);
            return;
        }
    }
    editorOeffnen(art, aendern ? JournalLink::Aendern : JournalLink::Stornieren);
}

void vorgaenge::cmdkopieren_Click()
{
    WaitCursor s;
    if (datvorgaenge->isEmpty())
        return;
    const int art = handedOverKind(false);
    if (!darfAendern(art))
        return;
    editorOeffnen(art, JournalLink::Kopieren);
}

// ---- Grid events ----------------------------------------------------------------------------

void vorgaenge::rememberRow(FilterGrid *grd)
{
    const Journalliste::Grid *grid = Journalliste::grid(grd->objectName());
    const int art = handedOverKind(false);
    JournalLink::renew(JournalKinds::editorOf(art), art, aktuellerSchluessel());
    if (datvorgaenge->isEmpty())
        return;
    try {
        if (const qint64 k = aktuellerSchluessel(); k != 0)
            standOn() = k;
    } catch (const DbError &e) {
        if (grid->reportError)
            fehler(QStringLiteral("laden"), e);
    }
}

void vorgaenge::grd_Click()
{
    g().Eingabeart.clear();
}

void vorgaenge::grd_DblClick(FilterGrid *grd)
{
    if (grd->filterEditing())
        return;
    rememberRow(grd);
    DoEvents();
    if (!cmdaendern->isEnabled())
        return;
    if (Journalliste::grid(grd->objectName())->aendernZuruecksetzen) {
        cmdaendern->setProperty("Tag", QStringLiteral("0"));
        cmdaendern->setText(text(QStringLiteral("cmdändern"), {}, QStringLiteral("Caption")));
    }
    cmdaendern->setFocus(Qt::OtherFocusReason);
    cmdaendern_Click();
}

void vorgaenge::grd_FilterChange()
{
    Anzeige();
}

void vorgaenge::grd_GotFocus()
{
    g().KontrolleGlobal = 1;
}

void vorgaenge::grd_LostFocus(FilterGrid *grd)
{
    g().KontrolleGlobal = 1;
    grd->endFilterEditing();
}

void vorgaenge::grd_HeadClick(FilterGrid *grd, int ColIndex)
{
    const Journalliste::Grid *g = Journalliste::grid(grd->objectName());
    QString &sort = sortierung(g->tabelle);
    if (ColIndex >= 0 && ColIndex < g->spalten.size() && !g->spalten[ColIndex].sortierung.isEmpty())
        sort = g->spalten[ColIndex].sortierung;
    if (g->sortierungSpeichern)
        SortierungSpeichern(grd->objectName(), sort);
    Anzeige();
}

void vorgaenge::grd_RowColChange(FilterGrid *grd)
{
    rememberRow(grd);
}

void vorgaenge::positionieren()
{
    if (g().JournalArt == 43 || standOn() == 0)
        return;
    try {
        datvorgaenge->findFirst(QStringLiteral("lnummer"), standOn());
    } catch (const DbError &e) {
        fehler(QStringLiteral("laden"), e);
    }
    DoEvents();
}

// ---- The editors' services ------------------------------------------------------------------

std::optional<qint64> vorgaenge::browse(int richtung)
{
    const bool bewegt = richtung > 0 ? datvorgaenge->moveNext() : datvorgaenge->movePrevious();
    if (!bewegt) {
        if (richtung > 0)
            datvorgaenge->moveLast();
        else
            datvorgaenge->moveFirst();
        return std::nullopt;
    }
    if (const qint64 k = aktuellerSchluessel(); k != 0)
        standOn() = k;
    return aktuellerSchluessel();
}

void vorgaenge::refreshView()
{
    Anzeige();
    positionieren();
}

int vorgaenge::talvikAktiv() const
{
    return m_devices->TalvikAktiv;
}

void vorgaenge::focusBack()
{
    WindowFactory::open(WindowName::Journal);
}
