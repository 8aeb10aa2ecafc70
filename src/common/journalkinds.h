#pragma once

#include "platform/rights.h"

#include <QList>
#include <QString>

#include <optional>

// The record kinds of the journal as one table: the node keys of its kind tree (German kind
// names, whatever language the tree shows), the kind each key selects, where each node stands in
// the tree of a program type, the right codes that admit it, and the right code by which an
// editor of a kind checks the user's write right. The tree, the rights checks, the editors and
// the main window's tools all read it here.
namespace JournalKinds {

// Group kinds of the tree's roots.
inline constexpr int SalesGroup = 9;
inline constexpr int PurchaseGroup = 19;
inline constexpr int Intern = 39;

struct Node
{
    QString key;
    QString parent; // "" for a root
    // Right codes that admit the node to the biogas tree, two digits each; a root holds the
    // union of its children's.
    QString codes;
};

// The kind a node key selects: `art` is the kind whose list is shown; `onlyKind`, when not 0,
// narrows that list to one stored `Art` (the merchandise tree's cash and credit invoice nodes).
struct Selection
{
    int art = 0;
    int onlyKind = 0;
    bool operator==(const Selection &) const = default;
};

// The nodes of the tree of a program type (7 biogas plant, 3 merchandise management) in the
// order they are inserted; any other program type has none. The biogas tree holds a node only
// when the rights grant one of its codes (an empty rights text grants every code).
QList<Node> tree(int programmtyp, const Rights &rechte);

// The kind of a node key, compared exactly; nothing for a key no node selects.
std::optional<Selection> kindOfNode(const QString &key);

// The right code an editor of the kind checks its write right by; "" for a kind that has none.
// Cash invoices go by the invoices' code, incoming cash invoices by the incoming invoices'.
QString rightCode(int art);

// The window name of the editor of a kind; "" for a kind that has none (the groups and the kinds
// without an entry window).
QString editorOf(int art);

} // namespace JournalKinds
