#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace Db {

// Bounds [lower, upper) in the DE collation that hold every text the prefix pattern of `typed`
// (Db::likePrefixPattern) matches: "col >= lower and col < upper" added to "col LIKE pattern" on
// a DE column lets an index on the column narrow the rows first, and selects the same rows.
// Nothing where no such bounds are known (nothing typed, or a first character whose LIKE
// variants do not all sort together).
std::optional<std::pair<QString, QString>> likePrefixBounds(const QString &typed);

} // namespace Db
