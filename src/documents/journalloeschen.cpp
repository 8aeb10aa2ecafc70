/*
 * Removes a journal record and, for kind 44, finds the picture files that belong to it. The
 * record's rows go first through RecordRemoval; the file names are then matched in the folder
 * named by the settings.
 */
#include "journalloeschen.h"

#include "common/recordremoval.h"
#include "common/wiegungsbilder.h"
#include "platform/db.h"

#include <QDir>
#include <QSqlQuery>

namespace JournalLoeschen {

DbError datensatz(const QSqlDatabase &db, int art, qint64 lnummer, QStringList *bilder)
{
    qint64 wiegung = 0;
    // The number must be read while the row still exists; without a row it stays 0, which yields
    // no pictures.
    if (art == 44) {
        QSqlQuery q(db);
        if (const DbError e = Db::query(q, QStringLiteral("SELECT nummer FROM Wiegungen WHERE Lnummer = ?"), {lnummer}))
            return e;
        if (q.next())
            wiegung = q.value(0).toLongLong();
    }
    if (const DbError e = RecordRemoval::remove(db, art, lnummer))
        return e;
    if (art == 44 && bilder)
        *bilder = wiegebilder(bildordner(db), wiegung);
    return {};
}

QString bildordner(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // A failed query counts as no folder, so datensatz still reports success after the removal.
    if (Db::query(q, QStringLiteral("SELECT Bildpfad FROM EinstellungenWaage LIMIT 1")) || !q.next())
        return {};
    return q.value(0).toString().trimmed();
}

QString bildpraefix(qint64 nummer)
{
    return Wiegungsbilder::picturePrefix(nummer);
}

QStringList wiegebilder(const QString &ordner, qint64 nummer)
{
    if (ordner.isEmpty() || nummer <= 0)
        return {};
    const QDir dir(ordner);
    if (!dir.exists())
        return {};
    const QString praefix = bildpraefix(nummer);
    QStringList out;
    const QStringList namen = dir.entryList({praefix + QStringLiteral("*")}, QDir::Files);
    for (const QString &name : namen) {
        if (!name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
            continue;
        // For weighing 10001, 100012001.bmp leaves 2001 and is skipped: it is picture 001 of
        // weighing 100012.
        const QString bild = name.mid(praefix.size(), name.size() - praefix.size() - 4);
        bool zahl = false;
        const int n = bild.toInt(&zahl);
        const bool form = (bild.size() == 3 && n >= 1) || bild == QLatin1String("1000");
        // toInt also accepts a sign, so +12 would pass without the digit check.
        if (zahl && form && std::all_of(bild.cbegin(), bild.cend(), [](QChar c) { return c.isDigit(); }))
            out << dir.filePath(name);
    }
    return out;
}

} // namespace JournalLoeschen
