#include "vorgaenge.h"
#include "ui_vorgaenge.h"

#include "journalliste.h"

#include "common/betrieb.h"
#include "common/datacontrol.h"
#include "common/journaldevicehost.h"
#include "common/journalkinds.h"
#include "common/standardwerte.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "ui/datefield.h"
#include "ui/fenster.h"
#include "ui/filtergrid.h"
#include "ui/formularuebersetzen.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {

const QString Formular = QStringLiteral("vorgänge");
const QString Einstellungsabschnitt = QStringLiteral("vorgänge_Settings");
const QString KnotenWert = QStringLiteral("ZuletztVorgänge");
const QString StandardKnoten = QStringLiteral("Analysen");

// The grids whose layout is kept in "Schemen", by scheme name, in the order of loading.
const QList<std::pair<const char *, const char *>> Schemata{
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
const char *const Satzfenster[] = {"frmAnalysen", "frmArbeitszeit", "bestand",    "erzeugung",   "befüllung", "schwund",
                                   "eigen",       "repr",           "Wartung",    "Tanken",      "Messwerte", "Vertrag",
                                   "Wiegungen",   "vorgänge1",      "VorgängeRe", "VorgängeKonv"};

QPointer<vorgaenge> &offen()
{
    static QPointer<vorgaenge> o;
    return o;
}

// Kinds whose grid the journal's commands work on.
bool hatAuswahlGrid(int art)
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

// Each grid whose layout is kept, with its scheme name.
template <class F> void jedesSchema(const QWidget *w, F &&f)
{
    for (const auto &[schema, grid] : Schemata) {
        QString name = QString::fromUtf8(schema);
        if (auto *grd = w->findChild<FilterGrid *>(QString::fromUtf8(grid)))
            f(name, grd);
    }
}

} // namespace

vorgaenge::vorgaenge(QWidget *parent)
    : WindowBase(WindowName::Journal, parent), ui(std::make_unique<Ui::vorgaenge>()),
      m_geraete(new JournalDeviceHost(this))
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Vorgänge"));
    // Twips of the smallest journal, at 15 twips to the pixel.
    setMinimumSize(14200 / 15, 3270 / 15);
    tvvorgaenge = ui->tvvorgaenge;
    panvorgaenge = ui->panvorgaenge;
    grdAngebote = ui->grdAngebote;
    grdReservierungen = ui->grdReservierungen;
    grdBestellungen = ui->grdBestellungen;
    grdLieferscheine = ui->grdLieferscheine;
    grdRechnungen = ui->grdRechnungen;
    grdLieferantenBestellungen = ui->grdLieferantenBestellungen;
    grdEingangsLieferscheine = ui->grdEingangsLieferscheine;
    grdEingangsRechnung = ui->grdEingangsRechnung;
    grdbestand = ui->grdbestand;
    grdschwund = ui->grdschwund;
    grdeigen = ui->grdeigen;
    grdrepr = ui->grdrepr;
    grdbefuellungen = ui->grdbefuellungen;
    grderzeugungen = ui->grderzeugungen;
    grdWartungen = ui->grdWartungen;
    grdTankungen = ui->grdTankungen;
    grdmesswerte = ui->grdmesswerte;
    grdWiegungen = ui->grdWiegungen;
    grdVertrag = ui->grdVertrag;
    grdAnalysen = ui->grdAnalysen;
    grdArbeitszeit = ui->grdArbeitszeit;
    grdvorgaenge = ui->grdvorgaenge;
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
    cbojahr = ui->cbojahr;
    cbomonat = ui->cbomonat;
    cboTag = ui->cboTag;
    cboFilter = ui->cboFilter;
    cmdjahrealle = ui->cmdjahrealle;
    cmdjahrezurueck = ui->cmdjahrezurueck;
    cmdjahreweiter = ui->cmdjahreweiter;
    cmdmonatalle = ui->cmdmonatalle;
    cmdmonatzurueck = ui->cmdmonatzurueck;
    cmdmonatweiter = ui->cmdmonatweiter;
    cmdTagAlle = ui->cmdTagAlle;
    cmdTagZurueck = ui->cmdTagZurueck;
    cmdTagWeiter = ui->cmdTagWeiter;
    cmdTagHeute = ui->cmdTagHeute;
    panjahr = ui->panjahr;
    panmonat = ui->panmonat;
    panTag = ui->panTag;
    panDatum = ui->panDatum;
    panbis = ui->panbis;
    panfilter = ui->panfilter;
    txtDatumVon = ui->txtDatumVon;
    txtDatumBis = ui->txtDatumBis;
    cmdneu = ui->cmdneu;
    cmdkopieren = ui->cmdkopieren;
    cmdloeschen = ui->cmdloeschen;
    cmdaendern = ui->cmdaendern;
    cmdDownAendern = ui->cmdDownAendern;
    cmdLL = ui->cmdLL;
    cmdLLDown = ui->cmdLLDown;
    cmdRechnung = ui->cmdRechnung;
    cmdRechnungDown = ui->cmdRechnungDown;
    cmdimport = ui->cmdimport;
    cmdschliessen = ui->cmdschliessen;
    cmdgegen = ui->cmdgegen;
    cmdvorgaenge = ui->cmdvorgaenge;
    cboAendern = ui->cboAendern;
    cboLL = ui->cboLL;
    cboRechnung = ui->cboRechnung;
    pananzeige = ui->pananzeige;
    panampelrot = ui->panampelrot;
    panampelgruen = ui->panampelgruen;

    auto data = [this](const char *name) { return new DataControl(QString::fromUtf8(name), this); };
    datvorgaenge = data("datvorgänge");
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
        QList<FilterGridModel::Spalte> spalten;
        for (const Journalliste::Spalte &s : g->spalten)
            spalten << FilterGridModel::Spalte{s.caption, s.feld};
        grd->binden(datvorgaenge, spalten);
        // Wide enough for the whole caption.
        for (int c = 0; c < grd->spaltenAnzahl(); ++c)
            grd->setColumnWidth(c, qMax(grd->horizontalHeader()->sectionSizeHint(c), 75));
        grd->setFesteSpalten(g->fest);
        grd->hide();
    }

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

    connect(tvvorgaenge, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i) { tvvorgaenge_NodeClick(i); });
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
    connect(m_geraete, &JournalDeviceHost::anzeige, pananzeige, &QLabel::setText);
    connect(&m_geraete->terminal(), &TalvikTerminal::rotSichtbar, this, [this](bool sichtbar) {
        QPalette p = panampelrot->palette();
        p.setColor(QPalette::Window, cmdLL->palette().color(QPalette::Button));
        panampelrot->setPalette(p);
        panampelrot->setVisible(sichtbar);
    });
    connect(&m_geraete->terminal(), &TalvikTerminal::gruenSichtbar, this, [this](bool sichtbar) {
        QPalette p = panampelgruen->palette();
        p.setColor(QPalette::Window, QColor(0, 192, 0));
        panampelgruen->setPalette(p);
        panampelgruen->setVisible(sichtbar);
    });
    connect(m_geraete, &JournalDeviceHost::ausfall, this, [this](const DeviceError &e) {
        dialogs().message(textlesen(Formular, QStringLiteral("Allgemein"), QStringLiteral("waage"),
                                    QStringLiteral("fehler"), e.number, e.text),
                          MeldungTitel(2), Dialogs::Icon::Critical);
    });

    if (!offen())
        offen() = this;
}

vorgaenge::~vorgaenge() = default;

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
    if (m_ladeversuch)
        return;
    m_ladeversuch = true;
    try {
        Form_Load();
    } catch (const DbError &e) {
        // The load stops at the failing step, and the window goes again.
        dialogs().message(textlesen(Formular, QStringLiteral("Allgemein"), QStringLiteral("laden"),
                                    QStringLiteral("fehler"), Fehlernummer::von(e), e.text),
                          MeldungTitel(2), Dialogs::Icon::Critical);
        m_entladen = true;
        QMetaObject::invokeMethod(Fenster::rahmen(this), &QWidget::close, Qt::QueuedConnection);
    }
}

void vorgaenge::fehler(const QString &aktion, const DbError &e)
{
    fehlerMelden(aktion, e);
}

// ---- Load, activation, keys, unload ---------------------------------------------------------

void vorgaenge::Form_Load()
{
    Globals &gl = g();
    FensterPositionieren(this);
    formularuebersetzen(this);
    gl.ReportFehlerGezeigt = 0;
    gl.KonvertierungUrsprung = 0;
    gl.KonvertierungAbziehen = 0;
    jedesSchema(this, [](QString &name, FilterGrid *grd) { GridSchemaLaden(name, grd); });
    // The size until the user's is stored.
    Fenster::rahmen(this)->resize(Fenster::KleineBreite, Fenster::KleineHoehe);
    FensterstatusLaden(this, 1, 0);
    baumAufbauen();
    gl.JournalAktion = 3;
    DbError e;
    const QSqlDatabase db = Betrieb::datenbank(&e);
    if (e)
        throw e;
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
    periodenlistenFuellen();
    befehlslistenFuellen();
    dateinstellungen->setRecordSource(QStringLiteral("select * from Einstellungen"));
    dateinstellungen->refresh();
    geraeteOeffnen();
    QString knoten = SettingsStore::instance().getText(Einstellungsabschnitt, KnotenWert, StandardKnoten);
    // A stored node that the tree no longer holds (other rights, another program type) is not
    // chosen again: the default, else the tree's first kind with a list.
    if (tvvorgaenge->topLevelItemCount() > 0 && !knotenMitSchluessel(knoten)) {
        knoten = StandardKnoten;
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

void vorgaenge::geraeteOeffnen()
{
    JournalDeviceHost::Geraete d;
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
    m_geraete->oeffnen(d);
}

void vorgaenge::periodenlistenFuellen()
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

void vorgaenge::befehlslistenFuellen()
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
    if (!m_geladen || m_entladen)
        return;
    QWidget *rahmen = Fenster::rahmen(this);
    if (rahmen != this && (rahmen->isMinimized() || rahmen->isMaximized()))
        rahmen->showNormal();
    Anzeige();
    summenZeileBerechnen();
    if (cmdneu->isEnabled())
        cmdneu->setFocus();
    else
        cmdschliessen->setFocus();
    DoEvents();
}

void vorgaenge::Form_KeyDown(int KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode == 112)
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(Files::resolve(g().installFolder, QStringLiteral("vorgänge.HTM"))));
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
    // Unless Enter moves on like Tab, it runs the close command, the window's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && g().EnterAlsTab != 1) {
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
    Fenster::rahmen(this)->close();
}

void vorgaenge::closeEvent(QCloseEvent *event)
{
    WindowBase::closeEvent(event);
    if (!event->isAccepted())
        return;
    Form_Unload();
}

void vorgaenge::Form_Unload()
{
    if (m_entladen)
        return;
    m_entladen = true;
    // Every step runs, whatever failed before it.
    schritt([this] { FensterstatusSpeichern(this, 0); });
    schritt([this] { jedesSchema(this, [](QString &name, FilterGrid *grd) { GridSchemaSpeichern(name, grd); }); });
    schritt([this] { m_geraete->talvikSchliessen(); });
    schritt([] {
        for (const char *name : Satzfenster)
            WindowFactory::close(QString::fromUtf8(name));
    });
    schritt([] { SettingsStore::instance().save(Einstellungsabschnitt, KnotenWert, g().JournalKnoten); });
    schritt([this] { m_geraete->funkdisplaySchliessen(); });
}

// ---- Kind tree ------------------------------------------------------------------------------

void vorgaenge::baumAufbauen()
{
    tvvorgaenge->clear();
    const int typ = g().ProgrammtypNr;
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
        const QScopedValueRollback wechsel(m_knotenWechsel, true);
        schritt([&] {
            if (QTreeWidgetItem *i = knotenMitSchluessel(knoten)) {
                const QSignalBlocker b(tvvorgaenge);
                tvvorgaenge->setCurrentItem(i);
            }
        });
        gl.JournalKnoten = knoten;
        if (const auto auswahl = JournalKinds::kindOfNode(knoten)) {
            gl.JournalArt = auswahl->art;
            m_nurArt = auswahl->nurArt;
        }
        schritt([this] { FilterEintraegeSetzen(); });
        for (FilterGrid *grd : grids)
            grd->hide();
        schritt([this] { Anzeige(); });
    }
    const bool wiegungen = knoten == QLatin1String("Wiegungen");
    const bool anzeigen = wiegungen && m_geraete->TalvikAktiv == 1;
    pananzeige->setVisible(anzeigen);
    if (anzeigen)
        m_geraete->timer(JournalDeviceHost::Timer::Timer1)->start();
    else
        m_geraete->timer(JournalDeviceHost::Timer::Timer1)->stop();
    if (m_geraete->AmpelAktiv == 1) {
        if (wiegungen)
            m_geraete->terminal().ampelWiegungen();
        else
            m_geraete->terminal().ampelAus();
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
    if (!hatAuswahlGrid(art))
        return nullptr;
    return findChild<FilterGrid *>(Journalliste::art(art).grid);
}

void vorgaenge::Anzeige()
{
    if (cbomonat->currentIndex() < 0 || cboTag->currentIndex() < 0)
        return;
    Globals &gl = g();
    WaitCursor s;
    const Journalliste::Art art = Journalliste::art(gl.JournalArt);
    panvorgaenge->show();
    cmdneu->setEnabled(true);
    cmdgegen->hide();
    try {
        gl.JournalFilter = Journalliste::bedingung(gl.JournalArt, m_nurArt);
        if (art.datumsspalte == QLatin1String("Datum1"))
            DatumFilterDatum1();
        else if (art.datumsspalte == QLatin1String("DatumProbennahme"))
            DatumFilterProbennahme();
        else
            DatumFilterDatum();
        Journalliste::aktivAnhaengen(gl.JournalFilter, cboFilter->currentIndex());
        cmdRechnung->hide();
        SpaltenFilter();
        if (const int monat = cbomonat->currentData().toInt(); monat > 0 && monat <= 12)
            setWindowTitle(windowTitle() + u' ' + gl.Monatsnamen[monat].trimmed());
        if (const int jahr = cbojahr->currentData().toInt(); jahr > 0)
            setWindowTitle(windowTitle() + u' ' + QString::number(jahr));

        DbError e;
        datvorgaenge->setDatabase(Betrieb::datenbank(&e));
        if (e)
            throw e;
        QVariant erster;
        if (art.erstenSuchen && gl.JournalArt != 0 && datvorgaenge->recordCount() > 0 &&
            datvorgaenge->hasField(QStringLiteral("lnummer")))
            erster = datvorgaenge->value(0, QStringLiteral("lnummer"));
        const QString sql = Journalliste::abfrage(art.tabelle, gl.JournalFilter, sortierung(art.tabelle));
        // A node switch asks for the kind's list twice in a row (once when the active-state list
        // is set); nothing can be written in between, so the second time the rows just read are
        // the answer, and the record found first stays current.
        if (m_knotenWechsel && sql == datvorgaenge->recordSource() && gl.JournalFilter == m_gelesen) {
            if (datvorgaenge->recordCount() > 0)
                datvorgaenge->moveFirst();
            return;
        }
        datvorgaenge->setRecordSource(sql, gl.JournalFilter.binds());
        m_gelesen = SqlFilter();
        datvorgaenge->refresh();
        m_gelesen = gl.JournalFilter;
        if (erster.isValid())
            datvorgaenge->findFirst(QStringLiteral("lnummer"), erster);
    } catch (const DbError &e) {
        // No grid shows rows of another condition, and the sum rows find none either.
        SqlFilter keine;
        keine.in(QStringLiteral("lnummer"), {});
        gl.JournalFilter = keine;
        datvorgaenge->release();
        fehler(QStringLiteral("anzeige"), e);
    }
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
    if (art.eigeneListe && art.inVorgaengen()) {
        setWindowTitle(text(art.titel, {}, {}, art.titelProtokollieren ? 1 : 0));
        if (auto *grd = findChild<FilterGrid *>(art.grid))
            grd->show();
        summenZeileBerechnen();
    }
    FilterWeitere();
}

void vorgaenge::FilterWeitere()
{
    const Journalliste::Art art = Journalliste::art(g().JournalArt);
    if (art.eigeneListe && art.inVorgaengen())
        return;
    setWindowTitle(text(art.titel, {}, {}, 1));
    if (art.eigeneListe) {
        if (auto *grd = findChild<FilterGrid *>(art.grid))
            grd->show();
        summenZeileBerechnen();
        return;
    }
    cmdimport->hide();
    panvorgaenge->hide();
    cmdneu->setEnabled(false);
}

void vorgaenge::summenZeileBerechnen()
{
    // The sum and mean rows of the kinds that have them come with the journal's sum rows.
}

// ---- Period ---------------------------------------------------------------------------------

void vorgaenge::DatumFilterDatum1()
{
    datumFilter(QStringLiteral("Datum1"));
}

void vorgaenge::DatumFilterDatum()
{
    datumFilter(QStringLiteral("Datum"));
}

void vorgaenge::DatumFilterProbennahme()
{
    datumFilter(QStringLiteral("DatumProbennahme"));
}

void vorgaenge::datumFilter(const QString &spalte)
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
    Journalliste::periodeAnhaengen(gl.JournalFilter, spalte, p);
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

void vorgaenge::periodeGewaehlt(QComboBox *liste, const char *feld)
{
    DatumVonBisLeeren();
    Anzeige();
    if (liste->currentIndex() > 0)
        periodeSpeichern(feld, liste->currentData().toInt());
}

void vorgaenge::periodeSpeichern(const char *feld, int wert)
{
    DbError e;
    const QSqlDatabase db = Betrieb::datenbank(&e);
    if (!e)
        e = Db::exec(db, QStringLiteral("UPDATE Betrieb2 SET %1 = ?").arg(Db::quotedName(QString::fromUtf8(feld))),
                     {wert});
    // The list stands as queried; only the stored period is missing.
    if (e)
        fehler(QStringLiteral("speichern"), e);
}

void vorgaenge::cbojahr_Click()
{
    periodeGewaehlt(cbojahr, "Journaljahr");
}

void vorgaenge::cbomonat_Click()
{
    periodeGewaehlt(cbomonat, "Journalmonat");
}

void vorgaenge::cboTag_Click()
{
    periodeGewaehlt(cboTag, "JournalTag");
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
