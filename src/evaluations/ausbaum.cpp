/*
 * Builds the evaluation tree from a fixed node table at the first showing, leaving out nodes the
 * user's rights refuse and disabling those without a registered window. Choosing a node stores its
 * key in the global state, closes the open evaluation windows and opens the one belonging to the
 * key. That stored key is chosen again when a tree is next loaded. Windows are found by a name
 * made from the key, so the registration at the end has to run before the tree is filled, and its
 * names must equal what fensterZu returns.
 */
#include "ausbaum.h"

#include "ausarbeitszeit.h"
#include "ausartikel.h"
#include "ausbefuellungen.h"
#include "ausbetriebstagebuch.h"
#include "auskunden.h"
#include "auslagerbestand.h"
#include "auslagerbewegung.h"
#include "auspreise.h"
#include "ausrechnungen.h"
#include "austankungen.h"
#include "ausumsaetze.h"
#include "auswiegungen.h"
#include "katalogliste.h"

#include "common/defaults.h"
#include "common/texte.h"
#include "platform/dberror.h"
#include "platform/globals.h"
#include "ui/evaluationtree.h"
#include "ui/formularuebersetzen.h"
#include "ui/waitcursor.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Name = WindowName::EvaluationTree;

} // namespace

const QList<AusBaum::Knoten> &AusBaum::nodeTable()
{
    // A heading stands before its children, because a child is hung under a node already in the
    // tree and is dropped when that is absent. The codes have two digits each: "2728" of Lager is
    // 27 and 28, the codes of its two children. A heading that is refused takes its children with
    // it, so a new child's code belongs in the heading's string too. Keys must be unique across
    // both levels, since lookups stop at the first match.
    static const QList<Knoten> t = {
        {1, "23", "Artikel", "Artikel"},
        {1, "24", "Kunden", "Kunden"},
        {1, "25", "Preise", "Preise"},
        {1, "26", "Aufzeichnungen", "Aufzeichnungen"},
        {2, "26", "Aufzeichnungen", "Betriebstagebuch"},
        {1, "2728", "Lager", "Lager"},
        {2, "27", "Lager", "Lagerbestand"},
        {2, "28", "Lager", "Lagerbewegung"},
        {1, "09172229040720", "Vorgänge", "Vorgänge"},
        {2, "09", "Vorgänge", "Arbeitszeit"},
        {2, "09", "Vorgänge", "Befuellungen"},
        {2, "0407", "Vorgänge", "Rechnungen"},
        {2, "17", "Vorgänge", "Tankungen"},
        {2, "29", "Vorgänge", "Umsaetze"},
        {2, "20", "Vorgänge", "Vertraege"},
        {2, "22", "Vorgänge", "Wiegungen"},
        {1, "31323334353637383940414243444546474849505253545556575860", "Stammdaten", "Stammdaten"},
        {2, "31", "Stammdaten", "Analyse"},
        {2, "32", "Stammdaten", "Analyseparameter"},
        {2, "33", "Stammdaten", "Arbeitsbereiche"},
        {2, "34", "Stammdaten", "Artikelgruppen"},
        {2, "35", "Stammdaten", "Bankverbindungen"},
        {2, "36", "Stammdaten", "Bezirke"},
        {2, "37", "Stammdaten", "Einheiten"},
        {2, "38", "Stammdaten", "Fahrzeuge"},
        {2, "39", "Stammdaten", "Gebinde"},
        {2, "40", "Stammdaten", "Grafik"},
        {2, "41", "Stammdaten", "Kalibrierung"},
        {2, "42", "Stammdaten", "Kostenstellen"},
        {2, "43", "Stammdaten", "Kundengruppen"},
        {2, "44", "Stammdaten", "Lagerstellen"},
        {2, "45", "Stammdaten", "Länder"},
        {2, "46", "Stammdaten", "Messwerte"},
        {2, "47", "Stammdaten", "Preislisten"},
        {2, "48", "Stammdaten", "Qualitätskriterien"},
        {2, "49", "Stammdaten", "Schläge"},
        {2, "50", "Stammdaten", "Staaten"},
        {2, "52", "Stammdaten", "Standorte"},
        {2, "53", "Stammdaten", "Steuergruppen"},
        {2, "54", "Stammdaten", "Steuersätze"},
        {2, "55", "Stammdaten", "Wartungsarbeit"},
        {2, "56", "Stammdaten", "Touren"},
        {2, "57", "Stammdaten", "Zahlungsziele"},
        {2, "58", "Stammdaten", "Zapfsäulen"},
        {2, "60", "Stammdaten", "Zuordnungen"},
    };
    return t;
}

QString AusBaum::fensterZu(const QString &schluessel)
{
    for (const Knoten &k : nodeTable()) {
        if (schluessel != QString::fromUtf8(k.schluessel))
            continue;
        // A level-1 row is a heading only if some level-2 row names it as parent. So "Lager" gives
        // an empty name, while "Artikel", which has no children, gives "AusArtikel".
        const bool ueberschrift =
            k.ebene == 1 && std::any_of(nodeTable().begin(), nodeTable().end(), [&](const Knoten &c) {
                // Top-level rows carry their own key as parent; without the level test each of
                // them would count as its own child and open nothing.
                return c.ebene == 2 && schluessel == QString::fromUtf8(c.eltern);
            });
        if (ueberschrift)
            return {};
        // "Preislisten" opens the price-list window of its singular name.
        if (schluessel == QStringLiteral("Preislisten"))
            return QStringLiteral("AusPreisliste");
        return QStringLiteral("Aus") + schluessel;
    }
    return {};
}

AusBaum::AusBaum(QWidget *parent) : WindowBase(Name, parent)
{
    setupUi(this);
    resize(sizeHint());
    connect(tvAusBaum, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { knotensetzen(item->data(0, Qt::UserRole).toString()); });
    // Enter on a node opens it as a click does.
    connect(tvAusBaum, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { knotensetzen(item->data(0, Qt::UserRole).toString()); });
}

void AusBaum::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Escape closes the tree, and it is not passed on; with a modifier it goes to the
    // base like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        EvaluationTree::close();
        return;
    }
    WindowBase::keyPressEvent(event);
}

void AusBaum::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // A window gets a show event each time it is shown, but the nodes may be added only once. The
    // flag is set before loading, so a show event raised meanwhile does not fill the tree twice.
    if (!m_geladen) {
        m_geladen = true;
        Form_Load();
    }
}

void AusBaum::Form_Load()
{
    StandardwerteLaden();
    FensterPositionieren(this);
    FensterstatusLaden(this, 1, 0);
    try {
        formularuebersetzen(this);
    } catch (const DbError &) {
        // Without the text database the German caption stays.
    }
    for (const Knoten &k : nodeTable())
        RechteCodesPruefen(k.ebene, QString::fromUtf8(k.codes), QString::fromUtf8(k.eltern),
                           QString::fromUtf8(k.schluessel));
    // Comes last because the node must be in the tree before it can be selected and its window
    // opened. A remembered key that the rights kept out opens nothing.
    knotensetzen(g().Auswertungsart);
}

bool AusBaum::RechteCodesPruefen(int ebene, const QString &codes, const QString &eltern, const QString &schluessel)
{
    if (!g().Rechte.mayEvaluate(codes))
        return false;
    QTreeWidgetItem *item = nullptr;
    if (ebene == 1) {
        item = new QTreeWidgetItem(tvAusBaum);
    } else {
        QTreeWidgetItem *oben = knoten(eltern);
        if (!oben)
            return false;
        item = new QTreeWidgetItem(oben);
    }
    item->setData(0, Qt::UserRole, schluessel);
    item->setText(0, Texte::textOrEmpty(Name, schluessel));
    const QString fenster = fensterZu(schluessel);
    // Headings have no window name and stay enabled; a node whose window nobody registered stays
    // visible but cannot be chosen.
    if (!fenster.isEmpty() && !EvaluationTree::has(fenster))
        item->setDisabled(true);
    return true;
}

QTreeWidgetItem *AusBaum::knoten(const QString &schluessel) const
{
    // The search goes by the stored key, not the caption, which is a looked-up text. The iterator
    // also visits children, so both levels are found.
    for (QTreeWidgetItemIterator it(tvAusBaum); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == schluessel)
            return *it;
    return nullptr;
}

void AusBaum::knotensetzen(const QString &schluessel)
{
    WaitCursor warten;
    QTreeWidgetItem *item = knoten(schluessel);
    if (item) {
        // Selecting in code emits neither itemClicked nor itemActivated, so this does not lead
        // back into knotensetzen.
        tvAusBaum->setCurrentItem(item);
        tvAusBaum->scrollToItem(item);
    }
    // Stored even for a heading or a key without a node. In those cases the open evaluation
    // windows are still closed and no new one follows.
    g().Auswertungsart = schluessel;
    formulareentladen();
    const QString fenster = fensterZu(schluessel);
    if (item && !item->isDisabled() && !fenster.isEmpty())
        EvaluationTree::show(fenster);
}

void AusBaum::formulareentladen()
{
    EvaluationTree::closeWindows();
}

void AusBaum::closeEvent(QCloseEvent *event)
{
    // Closing the evaluation windows can bring another close event to the tree; the flag sends
    // that one straight to the base, so saving and unloading are not repeated.
    if (m_schliesst) {
        WindowBase::closeEvent(event);
        return;
    }
    m_schliesst = true;
    FensterstatusSpeichern(this, 0);
    formulareentladen();
    WindowBase::closeEvent(event);
    // If the base refuses to close, the flag is taken back so that the next attempt saves the
    // window state and unloads again. The evaluation windows are already closed by then.
    if (!event->isAccepted())
        m_schliesst = false;
}

void AusBaum::frameActivated()
{
    // Acts only when the tree sits in a frame other than itself. Just the minimised and maximised
    // bits are cleared; other state bits stay as they are.
    if (QWidget *r = Windows::frameOf(this); r != this)
        r->setWindowState(r->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    DoEvents();
}

void auswertungenFensterRegistrieren()
{
    // Only factories are stored here, and no window is built until one is asked for. A new node
    // needs its window registered under the exact name fensterZu makes, or it appears disabled.
    WindowFactory::registerWindow(WindowName::EvaluationTree,
                                  [](QWidget *parent) -> QWidget * { return new AusBaum(parent); });
    Katalogliste::registrieren();
    EvaluationTree::registerWindow(QStringLiteral("AusArbeitszeit"),
                                   [](QWidget *parent) -> QWidget * { return new AusArbeitszeit(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusArtikel"),
                                   [](QWidget *parent) -> QWidget * { return new AusArtikel(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusPreise"),
                                   [](QWidget *parent) -> QWidget * { return new AusPreise(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusLagerbestand"),
                                   [](QWidget *parent) -> QWidget * { return new AusLagerbestand(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusLagerbewegung"),
                                   [](QWidget *parent) -> QWidget * { return new AusLagerbewegung(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusKunden"),
                                   [](QWidget *parent) -> QWidget * { return new AusKunden(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusRechnungen"),
                                   [](QWidget *parent) -> QWidget * { return new AusRechnungen(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusTankungen"),
                                   [](QWidget *parent) -> QWidget * { return new AusTankungen(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusUmsaetze"),
                                   [](QWidget *parent) -> QWidget * { return new AusUmsaetze(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusWiegungen"),
                                   [](QWidget *parent) -> QWidget * { return new AusWiegungen(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusBefuellungen"),
                                   [](QWidget *parent) -> QWidget * { return new AusBefuellungen(parent); });
    EvaluationTree::registerWindow(QStringLiteral("AusBetriebstagebuch"),
                                   [](QWidget *parent) -> QWidget * { return new AusBetriebstagebuch(parent); });
}
