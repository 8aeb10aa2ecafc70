#pragma once

#include <QByteArray>

namespace Db {

// A key that two texts share exactly when the plant's collation finds them equal: for looking
// texts up by hash instead of comparing them one by one.
QByteArray collationKey(const char *s, int len);

} // namespace Db
