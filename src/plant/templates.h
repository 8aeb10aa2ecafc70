#pragma once

#include "platform/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The template databases of the program folder and the demo plant, made at build time: the base
// structure, the whole upgrade chain, then the rows of readable seed files (resources/seed/).
//
// Seed files are tab-separated text in UTF-8. Lines starting with "#" and empty lines are skipped.
//   [insert T]   the next line names columns of table T, each following line is one new row;
//   [update T]   the same, but the one row below sets those columns in every row of T (the
//                single-row settings tables).
// A cell is a value as the column takes it: empty is Null, '' is the empty text, Currency
// columns take a decimal number with a comma ("19" or "7,5"), and "@T.F=v" is the key
// (`Lnummer`) of the row of table T whose field F equals v, which must exist. Table and field
// names are checked against the plant's structure before any SQL is made from them.
//
// The manifest (vorlagen.tsv) lists the files to make: file name, the seed sets applied in
// order (blank-separated, each resources/seed/<set>.tsv) and the plant name.
namespace Templates {

// The placeholder of `Betrieb1.AuswertungPfad` in every template: the opening of a plant that
// still holds it sets the folder "Eigene Reporte" of the program folder instead.
inline const QString AuswertungPfadVorlage = QStringLiteral("//vorlagen/Eigene Reporte");

struct Entry
{
    QString file;
    QStringList seedSets;
    QString betriebname;
};

// Reads the manifest of `seedDir`.
QList<Entry> manifest(const QString &seedDir, DbError *error = nullptr);

// Applies one seed file to an open plant, inside the caller's transaction.
DbError applySeed(const QSqlDatabase &db, const QString &seedFile);

// Makes one file: a new plant at the current version with the entry's seed sets. An existing
// file is replaced only when the new one is complete.
DbError make(const QString &path, const Entry &entry, const QString &seedDir);
// Makes every file of the manifest in `outDir`.
DbError makeAll(const QString &seedDir, const QString &outDir);

// The structure of a plant as normalised text (tables, fields with their engine types,
// indexes, relations, version), the same for every file with the same structure.
QString structureDump(const QSqlDatabase &db);

} // namespace Templates
