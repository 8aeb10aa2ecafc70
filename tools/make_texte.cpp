// Builds the text database from the text tables in resources/texte: one row per line with the
// key (formular, element, teil, eigenschaft) and the texts in German, English, French, Italian
// and Hungarian, separated by tabs. "\n", "\t" and "\\" stand for a line feed, a tab and a
// backslash. Lines starting with "#" and empty lines are skipped. Every key must be unique
// without regard to case and must have a German text. A line "@kopie<TAB>FROM<TAB>TO" gives form
// TO every row of form FROM as well (two windows that read the same texts under their names).

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

namespace {

// A single left-to-right pass, so an escaped backslash is used up before the next character is
// looked at: backslash, backslash, n gives a backslash and the letter n, not a line feed. A
// backslash before any other character is dropped and that character kept; a lone backslash at the
// end of the string stays.
QString unescape(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            out += c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Always returns 1, so a caller can print the message and set the exit code in one expression.
int fail(const QString &message)
{
    std::fprintf(stderr, "make_texte: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return fail(QStringLiteral("usage: make_texte OUTPUT.db INPUT.tsv..."));
    const QString output = args[0];
    // Everything is built in a file beside the output, so an existing database stays untouched
    // until the new one is complete. A leftover from an earlier run has to go first, because
    // creating the table in it again would fail.
    const QString temp = output + QStringLiteral(".tmp");
    QFile::remove(temp);
    // Stays 0 until the first error. The loops below test it, so later steps are skipped once
    // something has failed.
    int rc = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(temp);
        if (!db.open())
            return fail(db.lastError().text());
        QSqlQuery q(db);
        // No rollback journal is needed, since a failed build throws the whole file away.
        q.exec(QStringLiteral("pragma journal_mode = off"));
        if (!q.exec(
                QStringLiteral("create table Texte (formular text not null, element text not null, "
                               "teil text not null default '', eigenschaft text not null default '', "
                               "deutsch text, englisch text, franzoesisch text, italienisch text, ungarisch text)")))
            return fail(q.lastError().text());
        db.transaction();
        q.prepare(QStringLiteral("insert into Texte values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Rows are collected before any is inserted, so a @kopie line may name a form that comes
        // later or in another input file.
        QList<QStringList> rows;
        QList<QPair<QString, QString>> kopien;
        QSet<QString> keys;
        // Reports a duplicate only through rc, so callers must check rc afterwards.
        auto add = [&](const QStringList &cells, const QString &where) {
            // The separator keeps the parts distinct: "a" + "bc" and "ab" + "c" would otherwise
            // give the same key.
            const QString key = cells.mid(0, 4).join(u'\x1f').toCaseFolded();
            if (keys.contains(key)) {
                rc = fail(QStringLiteral("%1: key given twice: %2").arg(where, cells.mid(0, 4).join(u'/')));
                return;
            }
            keys.insert(key);
            rows << cells;
        };
        for (const QString &path : args.mid(1)) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                rc = fail(QStringLiteral("%1: cannot read").arg(path));
                break;
            }
            QTextStream in(&f);
            in.setEncoding(QStringConverter::Utf8);
            int lineNo = 0;
            while (!in.atEnd() && rc == 0) {
                const QString line = in.readLine();
                ++lineNo;
                if (line.trimmed().isEmpty() || line.startsWith(u'#'))
                    continue;
                const QString where = QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(lineNo);
                // Splitting comes before unescaping, so a written "\t" inside a text does not
                // start a new column.
                QStringList cells = line.split(u'\t');
                if (cells[0] == QLatin1String("@kopie")) {
                    if (cells.size() != 3 || cells[1].trimmed().isEmpty() || cells[2].trimmed().isEmpty())
                        rc = fail(QStringLiteral("%1: @kopie needs two forms").arg(where));
                    else
                        kopien.append({cells[1].trimmed(), cells[2].trimmed()});
                    continue;
                }
                // Five columns are the four key parts and the German text. Missing translations
                // are padded, so a line with six cells gets three empty ones.
                if (cells.size() < 5) {
                    rc = fail(QStringLiteral("%1: fewer than five columns").arg(where));
                    break;
                }
                while (cells.size() < 9)
                    cells << QString();
                if (cells.size() > 9) {
                    rc = fail(QStringLiteral("%1: more than nine columns").arg(where));
                    break;
                }
                // Key parts are trimmed, but the texts below keep their leading and trailing
                // spaces.
                for (int i = 0; i < 4; ++i)
                    cells[i] = unescape(cells[i]).trimmed();
                for (int i = 4; i < 9; ++i)
                    cells[i] = unescape(cells[i]);
                if (cells[0].isEmpty() || cells[1].isEmpty()) {
                    rc = fail(QStringLiteral("%1: form and element must not be empty").arg(where));
                    break;
                }
                if (cells[4].trimmed().isEmpty()) {
                    rc = fail(QStringLiteral("%1: no German text").arg(where));
                    break;
                }
                add(cells, where);
            }
            if (rc != 0)
                break;
        }
        // Copies run in the order read and see the rows added by earlier ones: A to B followed by
        // B to C also gives C the rows of A.
        for (const auto &[von, nach] : kopien) {
            // Iterates over a snapshot, because add() appends to rows during the loop.
            const QList<QStringList> quelle = rows;
            int n = 0;
            for (QStringList cells : quelle) {
                if (cells[0].compare(von, Qt::CaseInsensitive) != 0 || rc != 0)
                    continue;
                cells[0] = nach;
                add(cells, QStringLiteral("@kopie %1 %2").arg(von, nach));
                ++n;
            }
            // The rc test avoids a second, misleading message when an earlier error caused the
            // rows to be skipped.
            if (n == 0 && rc == 0)
                rc = fail(QStringLiteral("@kopie: form %1 has no rows").arg(von));
        }
        for (const QStringList &cells : rows) {
            if (rc != 0)
                break;
            for (int i = 0; i < 5; ++i)
                q.bindValue(i, cells[i]);
            // An empty translation is stored as NULL, which keeps it distinct from a real text.
            for (int i = 5; i < 9; ++i)
                q.bindValue(i, cells[i].isEmpty() ? QVariant() : QVariant(cells[i]));
            if (!q.exec())
                rc = fail(q.lastError().text());
        }
        if (rc == 0)
            db.commit();
        q.finish();
        db.close();
    }
    // Qt requires that no QSqlDatabase or QSqlQuery still uses the connection here, which is why
    // both live in the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    if (rc != 0) {
        QFile::remove(temp);
        return rc;
    }
    // QFile::rename does not overwrite an existing file, so the old output is removed first.
    QFile::remove(output);
    if (!QFile::rename(temp, output))
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
