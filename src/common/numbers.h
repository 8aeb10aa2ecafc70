#pragma once

#include "platform/currency.h"

#include <QString>

// Reading typed numbers with a decimal comma. The text is trimmed, padded or cut to exactly
// `decimals` decimals (cut, never rounded) and left in that form in the argument, so callers that
// keep the field's text pass a copy. Of the part before the comma only digits and "-" count: the
// thousands points of German input vanish (so "2.5" reads as 25). No text is an error: what is
// not a number reads as 0.
double ZahlAusText2(QString &text);
double ZahlAusText4(QString &text);
double ZahlAusText8(QString &text);
double numberFromText(QString &text, int decimals);

// The number at the start of a text as the older programs read it: blanks, tabs and line breaks
// are left out wherever they stand ("1 2" is 12), then a sign, digits, one point as the decimal
// mark and an exponent (E or D) are read up to the first other character; 0 when nothing is read.
// A value beyond the range of a double raises error 6.
double Val(const QString &text);
// A whole number from a double, an exact half rounded to even (2.5 is 2, 3.5 is 4), as the old
// conversion did; beyond the range of a 64-bit integer (or not a number) raises error 6. Counters
// and keys have no 16-bit limit any more.
qint64 CIntChecked(double value);

// Commercial rounding, half away from zero, of a money value to 0..4 decimals or to a multiple
// of ten; exact in integers. The argument is overwritten with the result, which is also returned.
// A result outside the range of Currency raises CurrencyError.
Currency KaufmRunden0(Currency &wert);
Currency KaufmRunden1(Currency &wert);
Currency KaufmRunden2(Currency &wert);
Currency KaufmRunden3(Currency &wert);
Currency KaufmRunden4(Currency &wert);
Currency KaufmRunden10(Currency &wert);
