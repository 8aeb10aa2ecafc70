#pragma once

#include <QString>

// A table or column name as an SQL identifier: in double quotes, inner quotes doubled. Names come
// from the program's fixed lists, never from input.
inline QString quoted(const QString &identifier)
{
    QString s = identifier;
    return u'"' + s.replace(u'"', QStringLiteral("\"\"")) + u'"';
}
