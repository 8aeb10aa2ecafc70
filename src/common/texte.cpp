#include "texte.h"

#include "protokoll.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>

namespace Texte {

namespace {

const QString Verbindung = QStringLiteral("texte");

QString &offeneDatei()
{
    static QString path;
    return path;
}

MissHandler &missHandler()
{
    static MissHandler h;
    return h;
}

QSqlDatabase datenbank()
{
    const QString path = Files::findNoCase(g().installFolder, QString::fromLatin1(DateiName));
    if (path.isEmpty())
        throw DbError::make(
            DbError::Kind::MissingFile, 0,
            QStringLiteral("Die Textdatenbank '%1' fehlt im Programmordner").arg(QString::fromLatin1(DateiName)));
    if (!Db::isOpen(Verbindung) || offeneDatei() != path) {
        Db::close(Verbindung);
        Db::Options o;
        o.readOnly = true;
        if (const DbError e = Db::openExisting(path, Verbindung, o))
            throw e;
        offeneDatei() = path;
    }
    return Db::connection(Verbindung);
}

struct TextMatch
{
    bool gefunden = false;
    QVariant sprache;
    QVariant deutsch;
};

// The key is matched as the look-up rules say; of several rows the one without a part comes
// first, then the stored order.
TextMatch suchen(const QString &formular, const QString &element, const QString &teil, const QString &eigenschaft,
                 bool teilLeer = false)
{
    // A key part that is not given is the empty text, never SQL's NULL, which equals nothing.
    const auto text = [](const QString &s) { return s.isNull() ? QStringLiteral("") : s; };
    QString sql =
        QStringLiteral("select %1, deutsch from Texte where formular = ? collate DE and element = ? collate DE")
            .arg(sprachSpalte(g().SpracheNr));
    QVariantList binds{text(formular), text(element)};
    if (teilLeer) {
        sql += QStringLiteral(" and teil = '' and eigenschaft = ? collate DE");
        binds << text(eigenschaft);
    } else if (!teil.isEmpty()) {
        sql += QStringLiteral(" and teil = ? collate DE and eigenschaft = ? collate DE");
        binds << text(teil) << text(eigenschaft);
    } else if (!eigenschaft.isEmpty()) {
        sql += QStringLiteral(" and eigenschaft = ? collate DE");
        binds << text(eigenschaft);
    }
    sql += QStringLiteral(" order by (teil = '') desc, rowid limit 1");
    QSqlQuery q(datenbank());
    if (const DbError e = Db::query(q, sql, binds))
        throw e;
    TextMatch t;
    if (q.next()) {
        t.gefunden = true;
        t.sprache = q.value(0);
        t.deutsch = q.value(1);
    }
    return t;
}

void protokollieren(const QString &text)
{
    ProtokollSchreiben(text);
}

} // namespace

QString sprachSpalte(int spracheNr)
{
    static const QStringList spalten{"deutsch", "englisch", "franzoesisch", "italienisch", "ungarisch"};
    return spracheNr >= 1 && spracheNr <= 5 ? spalten[spracheNr - 1] : spalten[0];
}

QString textlesen(const QString &formular, const QString &element, const QString &teil, const QString &eigenschaft,
                  int fehlernummer, const QString &fehlertext, int protokoll)
{
    const QString f = formular.trimmed(), e = element.trimmed(), t = teil.trimmed(), p = eigenschaft.trimmed();
    const TextMatch treffer = suchen(f, e, t, p);
    QString text;
    if (treffer.gefunden)
        text = !treffer.sprache.isNull() ? treffer.sprache.toString() : treffer.deutsch.toString();
    if ((!treffer.gefunden || treffer.deutsch.toString().isEmpty()) && missHandler())
        missHandler()(QStringLiteral("(%1, %2, %3, %4)").arg(f, e, t, p));
    if (protokoll == 1 && treffer.gefunden && !treffer.sprache.isNull())
        protokollieren(treffer.sprache.toString());
    if (fehlernummer != 0)
        text += QStringLiteral("\n\n%1: %2").arg(fehlernummer).arg(fehlertext.trimmed());
    return text;
}

std::optional<QString> sprachtext(const QString &formular, const QString &element, const QString &teil,
                                  const QString &eigenschaft, bool teilLeer)
{
    const TextMatch t = suchen(formular, element, teil, eigenschaft, teilLeer);
    if (!t.gefunden || t.sprache.isNull())
        return std::nullopt;
    return t.sprache.toString();
}

QString MeldungTitel(int n)
{
    return g().Programmtitel + u' ' + textlesen(QStringLiteral("Allgemein"), QStringLiteral("pf%1").arg(n));
}

bool spracheLesen()
{
    const QString path = Files::findNoCase(g().Programmpfad, QString::fromLatin1(SpracheDatei));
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
    const QString path = Files::resolve(g().Programmpfad, QString::fromLatin1(SpracheDatei));
    QString fehler;
    if (Files::writeTextFile(path, QString::number(g().SpracheNr) + u'\n', &fehler))
        return true;
    dialogs().message(
        textlesen(QStringLiteral("spracheneu"), QStringLiteral("sprachespeichern"), {}, QStringLiteral("fehler")) +
            QStringLiteral("\n\n") + fehler,
        MeldungTitel(2), Dialogs::Icon::Critical);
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
    Db::close(Verbindung);
    offeneDatei().clear();
}

} // namespace Texte
