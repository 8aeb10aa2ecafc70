#pragma once

#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Deleting one journal record with every row that depends on it, through the store of its kind
// (RecordRemoval): the stock movements of a document, voucher, feeding or fuelling; the axle
// weights with their measured points of a weighing; the positions of a contract. Each record goes
// in one transaction, whole or not at all. The picture files of a weighing are only named here: the caller deletes them once the
// transaction is committed, so a refused delete never costs a picture.
namespace JournalLoeschen {

// Deletes the record `lnummer` of kind `art` (the journal's kind on show) with its dependants.
// `bilder` receives the picture files of a deleted weighing (none for other kinds). A relation
// that still holds rows arrives as an error of kind ForeignKey.
DbError datensatz(const QSqlDatabase &db, int art, qint64 lnummer, QStringList *bilder);

// The picture folder of the weighings, from the scale settings; empty when none is set.
QString bildordner(const QSqlDatabase &db);

// The first characters of the picture names of weighing `nummer`: the number padded to five
// digits; a number above 99999 is written whole, so that 100012 never takes the pictures of 12.
QString bildpraefix(qint64 nummer);

// Every picture file of weighing `nummer` in `ordner`: the prefix, then the picture's number of
// three digits (1000 as four), then ".bmp", found without regard to case. No folder or no
// number: none.
QStringList wiegebilder(const QString &ordner, qint64 nummer);

} // namespace JournalLoeschen
