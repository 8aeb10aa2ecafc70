#pragma once

#include <QColor>

// Colours as the older programs store them: a Long with red in the low byte, then green, then
// blue (&H00BBGGRR). A value with the high bit set names a system colour by its index
// (&H8000000F the face of a button, &H80000005 the background of a window); those are taken
// from the program's palette.
QColor fromVbColor(qint64 value);
// Always a plain colour, never a system colour.
qint32 toVbColor(const QColor &color);
