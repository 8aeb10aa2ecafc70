#include "settingsnavigatorhost.h"

#include "fenster.h"
#include "windownames.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

namespace SettingsNavigatorHost {
namespace {

struct Eintrag
{
    Page page;
    bool registeredFor = false;
};

// The unload order is fixed: the pages of the devices first, then report, printer and document
// settings, then the radio display and the key reader. The axle-scale page follows the
// second-scale page.
QList<Eintrag> &tabelle()
{
    static QList<Eintrag> t{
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

Eintrag *eintrag(const QString &key)
{
    for (Eintrag &e : tabelle())
        if (e.page.key == key)
            return &e;
    return nullptr;
}

} // namespace

const QList<Page> &pages()
{
    static const QList<Page> p = [] {
        QList<Page> out;
        for (const Eintrag &e : tabelle())
            out << e.page;
        return out;
    }();
    return p;
}

void registerPage(const QString &key, WindowFactory::Factory factory)
{
    Eintrag *e = eintrag(key);
    if (!e)
        return;
    WindowFactory::registerWindow(e->page.window, std::move(factory));
    e->registeredFor = true;
}

bool has(const QString &key)
{
    const Eintrag *e = eintrag(key);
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
    for (const Eintrag &e : tabelle())
        WindowFactory::unload(e.page.window);
}

QWidget *showPage(const QString &key)
{
    if (!has(key))
        return nullptr;
    const Eintrag *e = eintrag(key);
    QWidget *w = WindowFactory::open(e->page.window);
    if (w && !e->page.tabStrip.isEmpty())
        if (auto *tab = w->findChild<QTabWidget *>(e->page.tabStrip))
            tab->setCurrentIndex(0);
    return w;
}

} // namespace SettingsNavigatorHost
