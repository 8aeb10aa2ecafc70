#pragma once

#include <QString>

// Steps on stored dates ("yyyymmdd"). A text that is not a valid date of that form is left as it
// is: a step never turns it into a longer or different garbage text.
void NaechsterTag(QString &datum);
void VorigerTag(QString &datum);
// Days from d2 to d1 (d1 - d2) by the Gregorian calendar; 0 when either is not a valid date.
qint64 DatumDifferenz(const QString &d1, const QString &d2);
