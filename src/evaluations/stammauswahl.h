#pragma once

#include "platform/dberror.h"
#include "platform/sqlfilter.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The widget-free part of the master-data evaluations: which catalogue rows a selection list
// offers, and the writers of the selection mark `Status` of a master table. Table and column
// names come from the windows' fixed tables, never from input; every value is bound.
namespace Stammauswahl {

struct Eintrag
{
    QString text;
    qint64 schluessel = 0;
};

// The rows of `katalog` that at least one row of `master` names through `referenz` (rows of any
// activity, the built-in row too), in the order `ordnung`, their name `nameColumnName` trimmed.
// `jedeZeile`: every row of `master` read, for a column that nearly every row fills with a key
// of its own. `limit`: the first rows of the order only (-1: all).
QList<Eintrag> verwendeteZeilen(const QSqlDatabase &db, const QString &katalog, const QString &nameColumnName,
                                const QString &ordnung, const QString &master, const QString &referenz,
                                bool jedeZeile = false, int limit = -1);

// Distinct texts in the order of their bytes, held as the bytes read: a list of thousands becomes
// strings only as far as it is shown.
class Texte
{
public:
    qsizetype size() const { return qsizetype(m_stellen.size()); }
    // The first `anzahl` texts (every one for -1).
    QStringList erste(qsizetype anzahl = -1) const;

private:
    friend Texte verwendeteTexte(const QSqlDatabase &, const QString &, const QString &);
    QByteArray m_bytes;
    // Where each text begins in `m_bytes`, and its length.
    std::vector<std::pair<qsizetype, qsizetype>> m_stellen;
};

// The distinct texts of `spalte` in the active rows of `master`, trimmed, none empty, in order.
Texte verwendeteTexte(const QSqlDatabase &db, const QString &master, const QString &spalte);

// The take-over: every mark of `tabelle` to 0, then the rows of `auswahl` to 1, in one
// transaction. A selection that matches nothing leaves every mark at 0 and runs no query for it.
DbError uebernehmen(const QSqlDatabase &db, const QString &tabelle, const SqlFilter &auswahl);

// The marks of the rows of `liste` that hold `von` become `nach`; other values stay.
DbError markieren(const QSqlDatabase &db, const QString &tabelle, const SqlFilter &liste, int von, int nach);

// One row's mark, by key: `von` becomes `nach`, anything else stays. True when it changed.
bool zeileMarkieren(const QSqlDatabase &db, const QString &tabelle, qint64 lnummer, int von, int nach, DbError &fehler);

// The filter-bar piece "column begins with the typed text", the old wildcards * and ? kept.
SqlFilter &beginntMit(SqlFilter &f, const QString &spalte, const QString &getippt);

} // namespace Stammauswahl
