#pragma once

#include "common/datacontrol.h"

#include "adresssatz.h"

#include "platform/dberror.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>

class DataControl;
class Progress;
class QSqlQuery;

// The SQL of the address window apart from the window: the list of addresses with its filter
// cells, role filter and sort keys, the address rows of one address, and the save of an address
// with its rows.
namespace AddressTable {

// A column of the address list: its heading, the field it shows, the field its filter cell
// compares, and the sort key a click on its heading chooses.
struct Spalte
{
    QString caption;
    QString feld;
    QString filter;
    QString sortierung;
};
const QList<Spalte> &spalten();

// The sort key as stored; a text that is none of the columns' keys counts as "Kürzel".
QString sortierung(const QString &gespeichert);
// The fixed condition of an entry of the role and activity filter (0 to 23); "" for entry 2
// (all addresses) and for no entry.
QString rollenBedingung(int eintrag);

struct Listing
{
    QString condition; // the list's condition, as `ListenFilter` holds it
    QString sql;
    QVariantList binds;
    // The same list held by its parts.
    RecordSource source;
};
// The list: every address but the built-in row, the filter cells as literal prefixes of their
// fields (compared without case, blanks around them ignored), the entry's condition, in the
// order of the sort key (ties by key).
Listing listing(const QStringList &filterTexte, int eintrag, const QString &sortierung);

// The address rows of an address in the order they were saved (by `nummer`, then by key).
// Throws DbError.
QVector<Adresssatz> adressen(const QSqlDatabase &db, qint64 kunde);
// The same through a statement prepared by `adressenAbfrage`, for reading many addresses.
QString adressenAbfrage();
QVector<Adresssatz> adressen(QSqlQuery &vorbereitet, qint64 kunde);

// The role flags of `Kunden` in the order a save sets them.
const QStringList &roleColumns();

// How a save writes the `Kunden` row: the list's current row changed (stamped as changed), or a
// new row appended to the list (stamped as made, mode 4 new, 5 copy).
enum class Speichern { Aendern = 3, Neu = 4, Kopie = 5 };
// The columns of `Kunden` the window sets, in the order it sets them (the address columns and
// the name line are the save's).
using Felder = QList<QPair<QString, QVariant>>;

// Writes the address in one transaction on `dat`'s connection: the record stamp, the `Kunden`
// row (`felder`, then the 28 address columns of the first address row and the name line) and
// in place of the address's `Adressen` rows one row per element of `saetze` (`Kunde`, `status`
// 0, `aktiv`, the 28 columns), which must hold at least one. Returns the address's key. On any
// failure nothing is stored, `dat` holds no edit buffer and no appended row, and the DbError
// goes on to the caller.
// `konto`, when given, writes the address's user account inside the same transaction, with the
// address's key: before the row for a changed address, after it for a new one. What it throws
// undoes the whole save. A change is written only while the stored `Kunden` row is still the one
// `geladen` read, the address's whole row as the window loaded it (without it the list's row
// `dat` holds), else the error of SaveConflict; afterwards it holds the row as stored.
qint64 speichern(DataControl &dat, Speichern art, const Felder &felder, int aktiv, const QVector<Adresssatz> &saetze,
                 const std::function<void(qint64)> &konto = {}, DataControl *geladen = nullptr);

// What the address window makes of a stored address it shows and writes back unchanged, so
// that a run over many addresses writes the same rows without showing each one.
struct RewriteRules
{
    // What the window's field of an address column (its index in `Adressspalten()`) keeps of a
    // text set into it; what the number field (`kürzel`) and the key-code field
    // (`Schlüsselcode`) keep. None: the whole text.
    std::function<QString(int, const QString &)> field;
    std::function<QString(const QString &)> number;
    std::function<QString(const QString &)> keyCode;
    // The columns the window shows through look-up lists, with the table each list reads: a key
    // its table does not hold shows nothing and is written as 0. `references` are columns of
    // `Kunden` in the order a save sets them; `rowReferences` columns of the first address row.
    QList<QPair<QString, QString>> references;
    QList<QPair<QString, QString>> rowReferences;
    // The report-form columns in the order a save sets them, each with its chooser's entries:
    // a stored name among them stays, any other gives the first entry (none: empty).
    QList<QPair<QString, QStringList>> forms;
    // The note as the note field gives back a text it was given.
    std::function<QString(const QString &)> note;
};
struct RewriteResult
{
    int done = 0;         // addresses of the list dealt with, from the first on
    bool stopped = false; // the user stopped the run before address `done`
    DbError error;        // the database refused address `done`; nothing of it is stored
};
// Writes each address of `keys` again as the window writes a shown address that F5 saves: the
// `Kunden` row with its change stamp, the address rows replaced. Every address is stored whole
// before the next one starts; `progress` tells which one is next and may stop the run there. An
// address the window could not load whole (a flag other than 0 or 1, a user account with a
// rights string it cannot show) is passed over, as the window passes it over.
RewriteResult rewrite(const QSqlDatabase &db, const QList<qint64> &keys, const RewriteRules &rules,
                      Progress *progress);

// The next address number after the highest one in text order: "1" for an empty table, empty
// when the highest does not begin with a number other than 0. Throws DbError.
QString neueNummer(const QSqlDatabase &db);

// A kind of record that names an address, and how many of them name it.
struct Verweis
{
    int anzahl;
    QString text; // the line's text after the count
};
// Every kind of record that names the address, in the order the refusal lists them; empty
// when nothing names it. Throws DbError.
QList<Verweis> verweise(const QSqlDatabase &db, qint64 kunde);
// The counting statements behind `verweise`, for measuring them on their own.
QStringList verweisAbfragen();
// The sentence that refuses the delete, with one line per kind of record.
QString loeschenVerweigert(const QList<Verweis> &verweise);
// Deletes the address at `dat`'s current row with its user account and its address rows, in one
// transaction; on failure nothing is deleted and the DbError goes on.
void loeschen(DataControl &dat);

// The user account of an address as the account page shows it.
struct Konto
{
    bool vorhanden = false;
    QString benutzername;
    bool kennwort = false; // a password is stored
    int admin = 0;
    QString rechte;
};
Konto konto(const QSqlDatabase &db, qint64 kunde);
// The account rows of an address as stored, every column, in row order: what a window read, so
// that its save writes only over the account as it was shown. Throws DbError.
using AccountRows = QList<QVariantList>;
AccountRows accountRows(const QSqlDatabase &db, qint64 kunde);
// Writes the account of an address: the first row of the address, or a new one. An empty
// `kennwortHash` keeps the stored password (none for a new row). With `rechteBehalten` the row
// keeps its administrator flag and rights string. Writes nothing and throws SaveConflict::changed
// when the account's rows are no longer `gelesen` (another workstation removed, created or changed
// it). Joins a transaction that is open. Throws DbError.
void kontoSchreiben(const QSqlDatabase &db, qint64 kunde, const AccountRows &gelesen, const QString &benutzername,
                    const QString &kennwortHash, int admin, const QString &rechte, bool rechteBehalten);
// Deletes the account rows of an address. Throws DbError.
void kontoLoeschen(const QSqlDatabase &db, qint64 kunde);
// The same, only where the rows are still `gelesen`; SaveConflict::changed otherwise.
void kontoLoeschen(const QSqlDatabase &db, qint64 kunde, const AccountRows &gelesen);

} // namespace AddressTable
