#pragma once

#include <QtGlobal>

// The report variables of a supply contract beyond its own row: "Steuersatz", the purchase VAT
// percentage the tax matrix gives for the article's group and the supplier's tax group ("0"
// without a row there), then the seventeen "Lieferant_..." values of the supplier's address,
// all as texts. One routine for every print of a contract. A missing supplier or article, or a
// supplier without `Namenszeile`, is a failure (3021, 94).
void VertragsvariablenDefinieren(qint64 lieferant, qint64 artikel);
