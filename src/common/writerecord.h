#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Writes one record row with its stamps inside the caller's transaction: for action 3 the row
// `lnummer`, stamped as changed before it is written; for the other actions a new row, stamped
// after by the key its insert gave (creation and change for 4 and 5, nothing else), which is put
// into `lnummer`. False when the row to change is gone (nothing written). Throws DbError.
bool WriteRecord(const QSqlDatabase &db, const QString &tabelle, int aktion, qint64 &lnummer, const QStringList &namen,
                 QVariantList werte);
