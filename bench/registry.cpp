/*
 * Holds the bench items in a function-local list, built on first use, so registration during
 * static initialisation finds it ready.
 */
#include "registry.h"

namespace Bench {
namespace {

QList<Item> &registered()
{
    static QList<Item> list;
    return list;
}

} // namespace

const QList<Item> &items()
{
    return registered();
}

bool add(const QString &area, std::initializer_list<Item> items)
{
    for (Item item : items) {
        item.area = area;
        registered().append(std::move(item));
    }
    return true;
}

} // namespace Bench
