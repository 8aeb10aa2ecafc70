/*
 * Keeps one fixed table of settings pages and reaches their windows by name through WindowFactory.
 * An area registers a factory under a page's key; registerPage passes the factory on and marks the
 * entry, and showPage refuses a key without that mark. The table's order doubles as the unload
 * order. geometry and setTreeEnabled look the navigator up afresh on each call, so a closed
 * navigator gives a null rectangle or no effect.
 */
#include "settingsnavigatorhost.h"

#include "windownames.h"
#include "windows.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

namespace SettingsNavigatorHost {
namespace {

struct PageEntry
{
    Page page;
    bool registeredFor = false;
};

// The unload order is fixed: the pages of the devices first, then report, printer and document
// settings, then the radio display and the key reader. The axle-scale page follows the
// second-scale page.
QList<PageEntry> &tabelle()
{
    // After construction only `registeredFor` changes. No row is added or removed, so the pointers
    // entryFor hands out stay valid.
    static QList<PageEntry> t{
        {{QStringLiteral("BIO-Vorlux"), QStringLiteral("einbiovorlux"), QStringLiteral("tabbiovorlux")}},
        {{QStringLiteral("Waage-Talwek"), QStringLiteral("einTalvik"), QStringLiteral("tabTalvik")}},
        {{QStringLiteral("Ferovia-Achslastwaage"), QStringLiteral("frmEinstWaage"), QStringLiteral("tab1")}},
        {{QStringLiteral("Briefkopf"), QStringLiteral("EinBriefkopf"), {}}},
        {{QStringLiteral("Drucker"), QStringLiteral("EinDrucker"), {}}},
        {{QStringLiteral("Vorgänge"), QStringLiteral("Einst"), {}}},
        {{QStringLiteral("Funkdisplay"), QStringLiteral("einfunkdisplay"), QStringLiteral("tabfunkdisplay")}},
        {{QStringLiteral("Magnetschloss"), QStringLiteral("einmagnetschloss"), QStringLiteral("tabmagnetschloss")}},
    };
    return t;
}

PageEntry *entryFor(const QString &key)
{
    for (PageEntry &e : tabelle())
        if (e.page.key == key)
            return &e;
    return nullptr;
}

} // namespace

const QList<Page> &pages()
{
    // Built on the first call and then kept; the copy does not go stale, because registering
    // changes an entry's flag and not its page.
    static const QList<Page> p = [] {
        QList<Page> out;
        for (const PageEntry &e : tabelle())
            out << e.page;
        return out;
    }();
    return p;
}

void registerPage(const QString &key, WindowFactory::Factory factory)
{
    PageEntry *e = entryFor(key);
    if (!e)
        return;
    WindowFactory::registerWindow(e->page.window, std::move(factory));
    e->registeredFor = true;
}

bool has(const QString &key)
{
    // Needs both the mark set by registerPage and a factory known under the window's name; an
    // unknown key gives false.
    const PageEntry *e = entryFor(key);
    return e && e->registeredFor && WindowFactory::has(e->page.window);
}

QWidget *navigator()
{
    return WindowFactory::find(WindowName::Settings);
}

QRect geometry()
{
    QWidget *n = navigator();
    return n ? Windows::frameOf(n)->geometry() : QRect();
}

void setTreeEnabled(bool enabled)
{
    if (QWidget *n = navigator())
        if (auto *baum = n->findChild<QTreeWidget *>(QStringLiteral("tveinstellungen")))
            baum->setEnabled(enabled);
}

void close()
{
    WindowFactory::close(WindowName::Settings);
}

void unloadPages()
{
    // Goes through the whole table, registered or not.
    for (const PageEntry &e : tabelle())
        WindowFactory::unload(e.page.window);
}

QWidget *showPage(const QString &key)
{
    if (!has(key))
        return nullptr;
    // has() has already found the key, so this pointer is not null.
    const PageEntry *e = entryFor(key);
    QWidget *w = WindowFactory::open(e->page.window);
    if (w && !e->page.tabStrip.isEmpty())
        if (auto *tab = w->findChild<QTabWidget *>(e->page.tabStrip))
            tab->setCurrentIndex(0);
    return w;
}

} // namespace SettingsNavigatorHost
