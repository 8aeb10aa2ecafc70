#pragma once

#include <QString>

class QWidget;

// The form print of one stored supply contract: the template `formular` ("*** " names one of the
// plant's own report folder), the printer of the contracts' form slot, the plant's and the
// contract's row and the supplier's variables (`VertragsvariablenDefinieren`), and a filter on the
// contract's key, so that a template on `Vertraege` prints exactly that contract. `modus` 0 to 5
// (Ausgabemodus); the copies count for paper only; `exportName` without extension. False when
// nothing was printed: the template is missing (after its message) or the user cancelled the job.
// Throws DbError and NumberedError (3021 when the contract is gone).
bool VertragDrucken(const QWidget *fenster, qint64 schluessel, int modus, const QString &formular, int kopien,
                    const QString &exportName);

// The device of a form slot's stored printer position (`Einstellungformulare.formular`) becomes
// `Druckername`; without the row, or for a position naming no printer, it stays. Throws DbError.
void FormulardruckerAnwenden(int formularslot);
