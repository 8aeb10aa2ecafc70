#pragma once

#include "platform/currency.h"
#include "platform/dberror.h"
#include "platform/globals.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

// Column values of one row, in the order they are written.
using ColumnValues = QList<std::pair<QString, QVariant>>;

// The head row of `Vorgänge` of the stock documents (vouchers, production) that no address,
// tax or print setting belongs to: what the window gives, the rest fixed values or the built-in
// rows of the catalogues.
namespace StockDocumentHead {

struct Werte
{
    int art = 0;
    double nummer = 0;
    QString datum1;
    int kommastellenmenge = 0;
    int kommastellenPreis = 0;
    Currency nettosumme;
    Currency bruttosumme;
    Currency mengensumme;
    Currency mengensumme2;
    int netto = 0;
    qint64 preisliste = 0;
    QString info;
    QString info2;
};

// Every column of the head: the customer is the built-in address (its short name and its name
// parts joined, at most 60 characters), every other catalogue its built-in row of `standard`
// (the plant's, as readBuiltInRows read them on `db`). Throws DbError.
ColumnValues columns(const QSqlDatabase &db, const Werte &w, const BuiltInRows &standard);

// Gives the columns named in `eigene` their values there; a column `columns` lacks is added.
void mergeColumnValues(ColumnValues &columns, const ColumnValues &eigene);

// Whether another head of the kind (not `ausser`) has the number.
bool assignNumber(const QSqlDatabase &db, int art, double nummer, qint64 ausser);

// The number check of a store's save, as its result: NumberTaken when `pruefen` and another
// head of the kind (not `ausser`) has the number, Failed with the error when the plant could not
// be read, else Saved.
template <class SaveResult>
SaveResult checkNumber(const QSqlDatabase &db, bool pruefen, int art, double nummer, qint64 ausser)
{
    SaveResult e;
    try {
        e.outcome = pruefen && assignNumber(db, art, nummer, ausser) ? SaveResult::Outcome::NumberTaken
                                                                     : SaveResult::Outcome::Saved;
    } catch (const DbError &f) {
        e.outcome = SaveResult::Outcome::Failed;
        e.fehler = f;
    }
    return e;
}

// Writes the head inside the caller's transaction: for action 3 the row `lnummer` is rewritten
// (nothing when it no longer exists), otherwise a row is added. With `stempeln` the record
// stamps follow the action (a change stamped before it is written). The row's key, nothing when
// the changed row is gone. Throws DbError.
std::optional<qint64> writeHead(const QSqlDatabase &db, int aktion, qint64 lnummer, const ColumnValues &columns,
                                bool stempeln);

} // namespace StockDocumentHead
