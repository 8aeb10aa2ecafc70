/*
 * Runs the tree of settings pages and passes each choice on to `SettingsNavigatorHost`, which
 * loads and unloads the pages. The first show queues `Form_Load`, which fills the tree and reopens
 * the node remembered in `g().EinstellungenKnoten`. Clicks and that first selection both go
 * through `knotensetzen`, so the remembered key, the selected node and the page shown change
 * together. Escape reaches `Form_KeyPress` from a shortcut or from the frame's event filter.
 */
#include "ein.h"

#include "eindrucker.h"
#include "einst.h"
#include "eintalvik.h"
#include "frmeinstwaage.h"

#include "common/texte.h"
#include "platform/globals.h"
#include "ui/formularuebersetzen.h"
#include "ui/settingsnavigatorhost.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QTreeWidget>

namespace {

constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

// Serves as the root's key and also as the key under which its caption is looked up.
const QString RootNode = QStringLiteral("Einstellungen");

} // namespace

ein::ein(QWidget *parent) : WindowBase(WindowName::Settings, parent)
{
    // The frame may be wider than the tree asks for (its caption); the tree then fills it.
    setupUi(this);
    // `itemClicked` comes from the mouse only, so `setCurrentItem` in `knotensetzen` does not lead
    // back here.
    connect(tveinstellungen, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { tveinstellungen_NodeClick(item); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        int k = 27;
        Form_KeyPress(k);
    });
}

void ein::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_geladen)
        return;
    // Set before the call is queued: a second show event that arrives before `Form_Load` has run
    // queues no second load.
    m_geladen = true;
    // Loading shows a page beside the navigator: after this show has ended, when the frame has
    // its place.
    QMetaObject::invokeMethod(this, &ein::Form_Load, Qt::QueuedConnection);
}

void ein::Form_Load()
{
    Windows::toolWindow(this);
    // While a page locks the tree, the frame holds the focus of an active navigator; Escape must
    // close it from there too.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->installEventFilter(this);
    FensterPositionieren(this);
    FensterstatusLaden(this, 1, 0);
    formularuebersetzen(this);
    tveinstellungen->clear();
    const QString form = objectName();
    knotenAnlegen(RootNode, Texte::textlesen(form, RootNode), nullptr);
    QTreeWidgetItem *wurzel = tveinstellungen->topLevelItem(0);
    // The keys double as page names: "Drucker" and "Vorgänge" must match the names registered at
    // the end letter for letter, or the node selects but shows no page.
    for (const char *k : {"BIO-Vorlux", "Waage-Talwek", "Ferovia-Achslastwaage", "Briefkopf", "Drucker", "Vorgänge"}) {
        const QString key = QString::fromUtf8(k);
        knotenAnlegen(key, Texte::textlesen(form, key), wurzel);
    }
    // These two carry their key as their text in every language.
    knotenAnlegen(QStringLiteral("Funkdisplay"), QStringLiteral("Funkdisplay"), wurzel);
    knotenAnlegen(QStringLiteral("Magnetschloss"), QStringLiteral("Magnetschloss"), wurzel);
    wurzel->setExpanded(true);
    tveinstellungen->scrollToItem(wurzel->child(wurzel->childCount() - 1));
    Windows::frameOf(this)->show();
    // Comes last because it searches the filled tree and shows a page beside the visible frame.
    // With no key remembered yet, nothing is selected.
    knotensetzen(g().EinstellungenKnoten);
}

// The key is kept apart from the caption, so a translated caption does not change which page a
// node opens. The tree owns the item once it is added.
void ein::knotenAnlegen(const QString &schluessel, const QString &beschriftung, QTreeWidgetItem *eltern)
{
    auto *item = new QTreeWidgetItem;
    item->setData(0, Qt::UserRole, schluessel);
    item->setText(0, beschriftung);
    if (eltern)
        eltern->addChild(item);
    else
        tveinstellungen->addTopLevelItem(item);
}

QTreeWidgetItem *ein::knotenMitSchluessel(const QString &schluessel) const
{
    // Walks the whole tree, root included, and compares with regard to case.
    for (QTreeWidgetItemIterator it(tveinstellungen); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == schluessel)
            return *it;
    return nullptr;
}

void ein::knotensetzen(const QString &schluessel)
{
    WaitCursor warten;
    if (QTreeWidgetItem *k = knotenMitSchluessel(schluessel))
        tveinstellungen->setCurrentItem(k);
    else
        tveinstellungen->setCurrentItem(nullptr);
    // The key is stored even when no node has it. The old page is unloaded before the new one is
    // shown, which keeps at most one loaded.
    g().EinstellungenKnoten = schluessel;
    formulareentladen();
    SettingsNavigatorHost::showPage(schluessel);
}

void ein::formulareentladen()
{
    SettingsNavigatorHost::unloadPages();
}

void ein::tveinstellungen_NodeClick(QTreeWidgetItem *node)
{
    if (node)
        knotensetzen(node->data(0, Qt::UserRole).toString());
}

void ein::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 27)
        return;
    // Zero tells the caller that the key has been used up.
    KeyAscii = 0;
    SettingsNavigatorHost::close();
}

bool ein::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        int k = 27;
        Form_KeyPress(k);
        // Consumed here, so the frame does not handle the same Escape once more after the close
        // has been requested.
        return true;
    }
    return WindowBase::eventFilter(watched, event);
}

void ein::frameActivated()
{
    Windows::showNormally(this);
    DoEvents();
}

void ein::closeEvent(QCloseEvent *event)
{
    // The base class may refuse the close; the window state is saved and the page unloaded only
    // once the event is accepted.
    WindowBase::closeEvent(event);
    if (!event->isAccepted())
        return;
    FensterstatusSpeichern(this, 0);
    formulareentladen();
}

void einstellungenFensterRegistrieren()
{
    // Only the way to build each window is registered; the window itself is created when the
    // function is called with its parent.
    WindowFactory::registerWindow(WindowName::Settings, [](QWidget *parent) -> QWidget * { return new ein(parent); });
    SettingsNavigatorHost::registerPage(QStringLiteral("Drucker"),
                                        [](QWidget *parent) -> QWidget * { return new EinDrucker(parent); });
    SettingsNavigatorHost::registerPage(QStringLiteral("Vorgänge"),
                                        [](QWidget *parent) -> QWidget * { return new Einst(parent); });
    talvikSeiteRegistrieren();
    waageSeiteRegistrieren();
}
