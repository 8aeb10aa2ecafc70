// The older engine's files through mdbtools' library. Each table the takeover asks for is copied
// once into a working SQLite file, where the two reads run as on the stand-in, with an index on
// each column they select by. The file is opened read-only, so the engine's "opened exclusively
// or read-only" failure (its 3051) cannot arise here: nothing ever asks for write access, and a
// file that the other program holds open is read as it stands.
#include "sourcedatabase.h"
#include "sqlitesource.h"

#include "platform/boundstatement.h"
#include "platform/db.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#ifdef FERMO_HAVE_LIBMDB
#include <mdbtools.h>

#include <vector>

namespace {

const QString UnknownFormatText = QStringLiteral("Nicht erkanntes Datenbankformat");

// The open file and the working copy; shared with the reader, which fills the copy table by table.
struct OpenFile
{
    MdbHandle *mdb = nullptr;
    QTemporaryDir dir;
    QString connection;

    ~OpenFile()
    {
        if (mdb)
            mdb_close(mdb);
    }

    enum class Art { Ganz, Komma, Text, Leer };
    static Art art(int colType)
    {
        switch (colType) {
        case MDB_BOOL:
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
            return Art::Ganz;
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC:
            return Art::Komma;
        case MDB_TEXT:
        case MDB_MEMO:
        case MDB_DATETIME:
            return Art::Text;
        default:
            return Art::Leer; // binary and OLE columns carry nothing the takeover reads
        }
    }

    // Copies the table `name` into the working copy whole, telling `watch` each row; a stop or a
    // failure leaves the copy without the table.
    SourceError kopieren(const QString &name, const std::function<bool(qint64)> &watch)
    {
        MdbCatalogEntry *eintrag = nullptr;
        for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
            auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
            if (e->object_type == MDB_TABLE &&
                QString::fromUtf8(e->object_name).compare(name, Qt::CaseInsensitive) == 0)
                eintrag = e;
        }
        if (!eintrag)
            return {}; // the reader reports the missing table by its name
        MdbTableDef *t = mdb_read_table(eintrag);
        if (!t)
            return {SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen,
                    QStringLiteral("Die Tabelle '%1' kann nicht gelesen werden").arg(name)};
        struct Frei
        {
            MdbTableDef *t;
            ~Frei() { mdb_free_tabledef(t); }
        } frei{t};
        if (!mdb_read_columns(t) || mdb_rewind_table(t) != 0)
            return {SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen,
                    QStringLiteral("Die Tabelle '%1' kann nicht gelesen werden").arg(name)};
        const int n = int(t->num_cols);
        std::vector<Art> arten(n);
        std::vector<std::vector<char>> puffer(n, std::vector<char>(MDB_BIND_SIZE + 1));
        std::vector<int> laengen(n, 0);
        QStringList spalten, platz;
        for (int i = 0; i < n; ++i) {
            auto *c = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
            arten[i] = art(c->col_type);
            const QString typ = arten[i] == Art::Ganz    ? QStringLiteral("INTEGER")
                                : arten[i] == Art::Komma ? QStringLiteral("REAL")
                                                         : QStringLiteral("TEXT");
            QString spalte = QString::fromUtf8(c->name);
            spalten << u'"' + spalte.replace(u'"', QStringLiteral("\"\"")) + QStringLiteral("\" ") + typ;
            platz << QStringLiteral("?");
            if (arten[i] != Art::Leer)
                mdb_bind_column(t, i + 1, puffer[i].data(), &laengen[i]);
        }
        QString tabelle = QString::fromUtf8(t->name);
        tabelle = u'"' + tabelle.replace(u'"', QStringLiteral("\"\"")) + u'"';
        const QSqlDatabase db = Db::connection(connection);
        TransactionGuard tx(db);
        if (tx.beginError())
            return {SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen, tx.beginError().text};
        if (const DbError e =
                Db::exec(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(tabelle, spalten.join(QStringLiteral(", ")))))
            return {SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen, e.text};
        QSqlQuery ins(db);
        if (!ins.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabelle, platz.join(QStringLiteral(", ")))))
            return {SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen, DbError::fromQt(ins.lastError()).text};
        qint64 kopiert = 0;
        while (mdb_fetch_row(t)) {
            if (!watch(kopiert++)) {
                ins.finish();
                return SourceError::stopped();
            }
            for (int i = 0; i < n; ++i) {
                // The library gives a Null as an empty value; an empty text is read as Null too,
                // which the takeover treats alike.
                if (arten[i] == Art::Leer || laengen[i] <= 0) {
                    Db::bindValue(ins, i, QVariant());
                    continue;
                }
                const QByteArray roh(puffer[i].data(), std::min(laengen[i], int(MDB_BIND_SIZE)));
                if (arten[i] == Art::Ganz) {
                    bool ok = false;
                    const qint64 v = roh.trimmed().toLongLong(&ok);
                    Db::bindValue(ins, i, ok ? QVariant(v) : QVariant(QString::fromUtf8(roh)));
                } else if (arten[i] == Art::Komma) {
                    // The library prints numbers in the process's locale.
                    QByteArray z = roh.trimmed();
                    z.replace(',', '.');
                    bool ok = false;
                    const double v = z.toDouble(&ok);
                    Db::bindValue(ins, i, ok ? QVariant(v) : QVariant(QString::fromUtf8(roh)));
                } else {
                    Db::bindValue(ins, i, QString::fromUtf8(roh));
                }
            }
            if (!ins.exec())
                return {SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen,
                        DbError::fromQt(ins.lastError()).text};
        }
        ins.finish();
        if (const DbError e = tx.commit())
            return {SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen, e.text};
        return {};
    }
};

class MdbSource : public SqliteSource
{
public:
    explicit MdbSource(std::shared_ptr<OpenFile> file)
        : SqliteSource(file->connection, true,
                       [file](const QString &table, const std::function<bool(qint64)> &watch) {
                           return file->kopieren(table, watch);
                       })
    {
    }
};

} // namespace

bool SourceDatabase::mdbLesbar()
{
    return true;
}

std::unique_ptr<SourceDatabase> mdbQuelle(const QString &path, SourceError &error)
{
    auto file = std::make_shared<OpenFile>();
    file->mdb = mdb_open(path.toLocal8Bit().constData(), MDB_NOFLAGS);
    // A file with a readable header whose catalogue cannot be read is no database either.
    if (!file->mdb || !mdb_read_catalog(file->mdb, MDB_TABLE)) {
        error = {SourceError::Kind::NotADatabase, SourceFehler::KeinDatenbankformat, UnknownFormatText};
        return nullptr;
    }
    static int n = 0;
    file->connection = QStringLiteral("waagekopie%1").arg(++n);
    if (!file->dir.isValid()) {
        error = {SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen,
                 QStringLiteral("Kein Platz für die Arbeitskopie der Quelldatenbank")};
        return nullptr;
    }
    if (const DbError e = Db::create(file->dir.filePath(QStringLiteral("quelle.db")), file->connection)) {
        error = {SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen, e.text};
        return nullptr;
    }
    error = {};
    return std::make_unique<MdbSource>(std::move(file));
}

#else

bool SourceDatabase::mdbLesbar()
{
    return false;
}

std::unique_ptr<SourceDatabase> mdbQuelle(const QString &, SourceError &error)
{
    // Built without mdbtools' library: only the stand-in can be read, so any other file is
    // reported as not a database this program reads.
    error = {SourceError::Kind::NotADatabase, SourceFehler::KeinDatenbankformat,
             QStringLiteral("Nicht erkanntes Datenbankformat (dieses Programm wurde ohne Leser für diese Dateien "
                            "erstellt)")};
    return nullptr;
}

#endif
