#include "journalloeschen.h"

#include "common/wiegungsbilder.h"
#include "platform/db.h"

#include <QDir>
#include <QSqlQuery>

namespace JournalLoeschen {

namespace {

struct DeviceStep
{
    const char *sql;
};

// The statements of one kind, dependants first; each binds the record's key once.
QList<DeviceStep> schritte(int art)
{
    switch (art) {
    case 43:
        return {{"DELETE FROM MesswerteStunde WHERE Lnummer = ?"}};
    case 44:
        return {{"DELETE FROM MesswerteWaage WHERE Gewicht IN (SELECT lnummer FROM Gewichte WHERE Wiegung = ?)"},
                {"DELETE FROM Gewichte WHERE Wiegung = ?"},
                {"DELETE FROM Wiegungen WHERE Lnummer = ?"}};
    case 45:
        return {{"DELETE FROM VertraegeDetails WHERE LNrVertrag = ?"}, {"DELETE FROM Vertraege WHERE Lnummer = ?"}};
    case 46:
        return {{"DELETE FROM Analysen WHERE Lnummer = ?"}};
    case 47:
        return {{"DELETE FROM Arbeitszeit WHERE Lnummer = ?"}};
    default:
        return {{"DELETE FROM Bewegungen WHERE Vorgang = ?"}, {"DELETE FROM \"Vorgänge\" WHERE lnummer = ?"}};
    }
}

} // namespace

DbError datensatz(const QSqlDatabase &db, int art, qint64 lnummer, QStringList *bilder)
{
    qint64 wiegung = 0;
    if (art == 44) {
        QSqlQuery q(db);
        if (const DbError e = Db::query(q, QStringLiteral("SELECT nummer FROM Wiegungen WHERE Lnummer = ?"), {lnummer}))
            return e;
        if (q.next())
            wiegung = q.value(0).toLongLong();
    }
    TransactionGuard t(db);
    if (t.beginError())
        return t.beginError();
    for (const DeviceStep &s : schritte(art))
        if (const DbError e = Db::exec(db, QString::fromUtf8(s.sql), {lnummer}))
            return e;
    if (const DbError e = t.commit())
        return e;
    if (art == 44 && bilder)
        *bilder = wiegebilder(bildordner(db), wiegung);
    return {};
}

QString bildordner(const QSqlDatabase &db)
{
    QSqlQuery q(db);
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
        const QString bild = name.mid(praefix.size(), name.size() - praefix.size() - 4);
        bool zahl = false;
        const int n = bild.toInt(&zahl);
        const bool form = (bild.size() == 3 && n >= 1) || bild == QLatin1String("1000");
        if (zahl && form && std::all_of(bild.cbegin(), bild.cend(), [](QChar c) { return c.isDigit(); }))
            out << dir.filePath(name);
    }
    return out;
}

} // namespace JournalLoeschen
