#include "texte.h"

#include "protokoll.h"

#include "platform/db.h"
#include "platform/collationkey.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace Texte {

namespace {

const QString ConnectionName = QStringLiteral("texte");

QString &openFile()
{
    static QString path;
    return path;
}

MissHandler &missHandler()
{
    static MissHandler h;
    return h;
}

// The install folder the open text database was found in: the database is part of the install
// and the program never writes it, so it is looked for once per folder and kept open.
QString &openFolder()
{
    static QString folder;
    return folder;
}

QSqlDatabase plantDatabase()
{
    if (openFolder() == g().installFolder && !openFile().isEmpty() && Db::isOpen(ConnectionName))
        return Db::connection(ConnectionName);
    const QString path = Files::findNoCase(g().installFolder, QString::fromLatin1(FileName));
    if (path.isEmpty())
        throw DbError::make(
            DbError::Kind::MissingFile, 0,
            QStringLiteral("Die Textdatenbank '%1' fehlt im Programmordner").arg(QString::fromLatin1(FileName)));
    if (!Db::isOpen(ConnectionName) || openFile() != path) {
        Db::close(ConnectionName);
        openFile().clear();
        Db::Options o;
        o.readOnly = true;
        if (const DbError e = Db::openExisting(path, ConnectionName, o))
            throw e;
        openFile() = path;
    }
    openFolder() = g().installFolder;
    return Db::connection(ConnectionName);
}

struct TextMatch
{
    bool found = false;
    QVariant sprache;
    QVariant german;
};

// One row of a form's texts, its keys as the collation compares them.
struct TextRow
{
    QByteArray element, teil, eigenschaft;
    QVariant sprache, german;
};

struct Formular
{
    QVector<TextRow> rows;
    // The rows of each element (by its collation key) in the stored order: a window asks for
    // hundreds of keys of a form of hundreds of rows.
    QHash<QByteArray, QVector<int>> byElement;
};

// The texts read from the open text database in the language they were read for: the rows of
// each form asked for (the table has no index the collation could use) and the match of each
// key as it was asked (a window asks for the same keys at every switch of what it shows).
struct ReadTexts
{
    QString folder; // the install folder whose text database they were read from
    QString spalte;
    QHash<QString, Formular> formulare;
    QHash<QString, TextMatch> hits;
};

ReadTexts &readTexts()
{
    static ReadTexts g;
    return g;
}

// The rows of a form in the stored order.
const Formular &formRows(const QString &spalte, const QString &formular)
{
    ReadTexts &gl = readTexts();
    const auto it = gl.formulare.constFind(formular);
    if (it != gl.formulare.constEnd())
        return *it;
    const QSqlDatabase db = plantDatabase();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(
            q,
            QStringLiteral("select element, teil, eigenschaft, %1, deutsch from Texte where formular = ? collate DE "
                           "order by rowid")
                .arg(spalte),
            {formular}))
        throw e;
    Formular f;
    while (q.next())
        f.rows.append({q.value(0).toString().toUtf8(), q.value(1).toString().toUtf8(),
                               q.value(2).toString().toUtf8(), q.value(3), q.value(4)});
    for (int i = 0; i < f.rows.size(); ++i)
        f.byElement[Db::collationKey(f.rows[i].element.constData(), int(f.rows[i].element.size()))] << i;
    return *gl.formulare.insert(formular, std::move(f));
}

bool equal(const QByteArray &gespeichert, const QByteArray &gesucht)
{
    return Db::compareUtf8(gespeichert.constData(), int(gespeichert.size()), gesucht.constData(),
                           int(gesucht.size())) == 0;
}

// The key is matched as the look-up rules say; of several rows the one without a part comes
// first, then the stored order.
TextMatch lookUp(const QString &spalte, const QString &formular, const QString &element, const QString &teil,
                 const QString &eigenschaft, bool teilLeer)
{
    const QByteArray e = element.toUtf8(), t = teil.toUtf8(), p = eigenschaft.toUtf8();
    const auto passt = [&](const TextRow &z) {
        if (teilLeer)
            return z.teil.isEmpty() && equal(z.eigenschaft, p);
        if (!teil.isEmpty())
            return equal(z.teil, t) && equal(z.eigenschaft, p);
        return eigenschaft.isEmpty() || equal(z.eigenschaft, p);
    };
    const TextRow *found = nullptr;
    const Formular &f = formRows(spalte, formular.isNull() ? QStringLiteral("") : formular);
    for (const int i : f.byElement.value(Db::collationKey(e.constData(), int(e.size())))) {
        const TextRow &z = f.rows[i];
        if (!passt(z))
            continue;
        if (z.teil.isEmpty()) {
            found = &z;
            break;
        }
        if (!found)
            found = &z;
    }
    TextMatch m;
    if (found) {
        m.found = true;
        m.sprache = found->sprache;
        m.german = found->german;
    }
    return m;
}

TextMatch findText(const QString &formular, const QString &element, const QString &teil, const QString &eigenschaft,
                   bool teilLeer = false)
{
    const QString spalte = languageColumn(g().SpracheNr);
    ReadTexts &gl = readTexts();
    if (gl.spalte != spalte || gl.folder != g().installFolder) {
        gl.formulare.clear();
        gl.hits.clear();
        gl.spalte = spalte;
        gl.folder = g().installFolder;
    }
    // The key as asked: the same words in another case or another part are looked up once more.
    QString schluessel;
    schluessel.reserve(formular.size() + element.size() + teil.size() + eigenschaft.size() + 4);
    schluessel += formular;
    schluessel += u'\n';
    schluessel += element;
    schluessel += u'\n';
    schluessel += teil;
    schluessel += u'\n';
    schluessel += eigenschaft;
    schluessel += teilLeer ? u'1' : u'0';
    if (const auto it = gl.hits.constFind(schluessel); it != gl.hits.constEnd())
        return *it;
    const TextMatch m = lookUp(spalte, formular, element, teil, eigenschaft, teilLeer);
    gl.hits.insert(schluessel, m);
    return m;
}

void logText(const QString &text)
{
    ProtokollSchreiben(text);
}

} // namespace

QString languageColumn(int spracheNr)
{
    static const QStringList columns{"deutsch", "englisch", "franzoesisch", "italienisch", "ungarisch"};
    return spracheNr >= 1 && spracheNr <= 5 ? columns[spracheNr - 1] : columns[0];
}

QString textlesen(const QString &formular, const QString &element, const QString &teil, const QString &eigenschaft,
                  int fehlernummer, const QString &fehlertext, int protokoll)
{
    const QString f = formular.trimmed(), e = element.trimmed(), t = teil.trimmed(), p = eigenschaft.trimmed();
    const TextMatch hit = findText(f, e, t, p);
    QString text;
    if (hit.found)
        text = !hit.sprache.isNull() ? hit.sprache.toString() : hit.german.toString();
    if ((!hit.found || hit.german.toString().isEmpty()) && missHandler())
        missHandler()(QStringLiteral("(%1, %2, %3, %4)").arg(f, e, t, p));
    if (protokoll == 1 && hit.found && !hit.sprache.isNull())
        logText(hit.sprache.toString());
    if (fehlernummer != 0)
        text += QStringLiteral("\n\n%1: %2").arg(fehlernummer).arg(fehlertext.trimmed());
    return text;
}

std::optional<QString> languageText(const QString &formular, const QString &element, const QString &teil,
                                    const QString &eigenschaft, bool teilLeer)
{
    const TextMatch t = findText(formular, element, teil, eigenschaft, teilLeer);
    if (!t.found || t.sprache.isNull())
        return std::nullopt;
    return t.sprache.toString();
}

QString MessageTitle(int n)
{
    return g().ProgramTitle + u' ' + textlesen(QStringLiteral("Allgemein"), QStringLiteral("pf%1").arg(n));
}

bool readLanguage()
{
    const QString path = Files::findNoCase(g().Programmpfad, QString::fromLatin1(LanguageFile));
    if (path.isEmpty())
        return false;
    const auto inhalt = Files::readTextFile(path);
    int nr = 0;
    if (inhalt) {
        // The first field of the first line; its first character is the number.
        QString feld = inhalt->section(u'\n', 0, 0).section(u',', 0, 0).trimmed();
        feld.remove(u'"');
        if (!feld.isEmpty() && feld[0] >= u'0' && feld[0] <= u'9')
            nr = feld[0].digitValue();
    }
    // A number the program has no texts for reads German.
    g().SpracheNr = (nr >= 1 && nr <= 5) ? nr : 1;
    return true;
}

bool sprachespeichern()
{
    const QString path = Files::resolve(g().Programmpfad, QString::fromLatin1(LanguageFile));
    QString fehler;
    if (Files::writeTextFile(path, QString::number(g().SpracheNr) + u'\n', &fehler))
        return true;
    dialogs().message(
        textlesen(QStringLiteral("spracheneu"), QStringLiteral("sprachespeichern"), {}, QStringLiteral("fehler")) +
            QStringLiteral("\n\n") + fehler,
        MessageTitle(2), Dialogs::Icon::Critical);
    return false;
}

QString textOrEmpty(const QString &formular, const QString &element, const QString &teil, const QString &eigenschaft)
{
    try {
        return textlesen(formular, element, teil, eigenschaft);
    } catch (const DbError &) {
        return QString();
    }
}

MissHandler setMissHandler(MissHandler handler)
{
    MissHandler old = std::move(missHandler());
    missHandler() = std::move(handler);
    return old;
}

void schliessen()
{
    readTexts() = ReadTexts();
    Db::close(ConnectionName);
    openFile().clear();
    openFolder().clear();
}

} // namespace Texte
