// The named items of the bench. Each area's source registers its items at start-up; fermo-bench
// lists them, runs the named ones, or runs them all.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

namespace Bench {

struct Item
{
    QString name;    // what `fermo-bench NAME` takes
    QString summary; // one line for `fermo-bench --list`
    // Runs the item in `folder` (shared by the items of one run) and prints its lines; 0 when
    // it ran through.
    std::function<int(const QString &folder)> run;
    // Items on a plant of ten years run only with --decade.
    bool decade = false;
    QString area{}; // filled in by add()
};

// Every registered item, in the order of registration.
const QList<Item> &items();

// Registers the items of one area; returns true so that it can initialise a static.
bool add(const QString &area, std::initializer_list<Item> items);

} // namespace Bench
