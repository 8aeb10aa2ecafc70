/*
 * Makes, reads, counts in and damages small SQLite plant files, each found by its path. The
 * database helpers work through connection names of their own and close them at the end, so the
 * file can then be opened again or changed byte by byte. Helpers that check with QVERIFY return
 * nothing, because the macro leaves its function with a plain return: the test is marked as
 * failed, but the caller goes on.
 */
#pragma once

#include "platform/db.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

// Small plant files for the tests of opening, listing and closing plants: the settings rows and
// a few master tables, nothing of the real structure.
namespace SmallPlant {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// A plant file with the settings rows and a few master tables.
// `version` is the structure version it claims.
inline void makePlant(const QString &path, const QStringList &extra = {}, int version = 0)
{
    const QString c = QStringLiteral("fixture");
    QVERIFY(!Db::create(path, c));
    QSqlDatabase db = Db::connection(c);
    const QStringList sql = {
        "CREATE TABLE Betrieb1 (FilterArtikel INTEGER, FilterKunde INTEGER, AuswertungPfad TEXT, "
        "einstellungenter INTEGER, \"Währung\" TEXT, \"währungskürzel\" TEXT, \"Währungsfaktor\" CURRENCY, "
        "Druckendatum INTEGER)",
        "CREATE TABLE Betrieb2 (einstellungzusatzansicht INTEGER, einstellungzusatzansicht1 INTEGER, "
        "einstellungzusatzansicht2 INTEGER, einstellungzusatzansicht3 INTEGER, einstellungzusatzansicht4 INTEGER, "
        "JournalTag INTEGER, Journalmonat INTEGER, Journaljahr INTEGER, Kontrollesicherung INTEGER, "
        "Emailadresse TEXT, sicherungsdatum TEXT, datenbankversion3 INTEGER, programmversion1 INTEGER, "
        "programmversion2 INTEGER, programmversion3 INTEGER)",
        "INSERT INTO Betrieb1 VALUES (1, 0, '/srv/reporte/', 1, 'Euro', 'EUR-Kurz', 19558300, 1)",
        "INSERT INTO Betrieb2 VALUES (1, 0, 1, 0, 1, 5, 3, 2024, 7, '', '0', " + QString::number(version) +
            ", NULL, NULL, NULL)",
        "CREATE TABLE \"Vorgänge\" (lnummer INTEGER PRIMARY KEY, Datum1 TEXT, nummer DOUBLE)",
        "CREATE TABLE Kunden (lnummer INTEGER PRIMARY KEY, aktiv INTEGER)",
        "CREATE TABLE Lagerstellen (lnummer INTEGER PRIMARY KEY, aktiv INTEGER)",
        "CREATE TABLE \"Steuersätze\" (lnummer INTEGER PRIMARY KEY, aktiv INTEGER)",
        "CREATE TABLE MesswerteTM (lnummer INTEGER PRIMARY KEY, Datum TEXT, Zeit TEXT)",
        "CREATE TABLE System (Kunde INTEGER, Benutzername TEXT)",
    };
    // The caller's statements run last, so they can fill or alter the tables made above; the first
    // one that fails is named in the test's failure.
    for (const QString &s : sql + extra)
        QVERIFY2(!Db::exec(db, s), qPrintable(s));
    Db::close(c);
}

// Gives -1 when the file cannot be opened or the query fails, and 0 for an empty table. The name
// goes into the SQL as written, so one that needs quotes must bring them.
inline int count(const QString &path, const QString &table)
{
    const QString c = QStringLiteral("counter");
    if (Db::openExisting(path, c))
        return -1;
    QSqlQuery q(Db::connection(c));
    int n = -1;
    if (!Db::query(q, QStringLiteral("SELECT COUNT(*) FROM ") + table) && q.next())
        n = q.value(0).toInt();
    // The query is still in scope when the connection closes, so its statement is ended first.
    q.finish();
    Db::close(c);
    return n;
}

// Overwrites the pages of a table with garbage: the file stays a database whose table is damaged.
inline void damageTable(const QString &path, const QString &table)
{
    const QString c = QStringLiteral("damage");
    QVERIFY(!Db::openExisting(path, c));
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        QSqlQuery q(Db::connection(c));
        QVERIFY(!Db::query(q, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table}));
        QVERIFY(q.next());
        page = q.value(0).toLongLong();
        QVERIFY(!Db::query(q, QStringLiteral("PRAGMA page_size")));
        QVERIFY(q.next());
        pageSize = q.value(0).toLongLong();
    }
    Db::close(c);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // SQLite counts pages from 1: root page 5 with 4096-byte pages starts at byte 16384. Just this
    // one page is overwritten, so the schema that names the table stays readable.
    QVERIFY(f.seek((page - 1) * pageSize));
    f.write(QByteArray(int(pageSize), '\xff'));
}

} // namespace SmallPlant
