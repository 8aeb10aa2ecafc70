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
double zahlAusText(QString &text, int decimals);

// Commercial rounding, half away from zero, of a money value to 0..4 decimals or to a multiple
// of ten; exact in integers. The argument is overwritten with the result, which is also returned.
// A result outside the range of Currency raises CurrencyError.
Currency KaufmRunden0(Currency &wert);
Currency KaufmRunden1(Currency &wert);
Currency KaufmRunden2(Currency &wert);
Currency KaufmRunden3(Currency &wert);
Currency KaufmRunden4(Currency &wert);
Currency KaufmRunden10(Currency &wert);
