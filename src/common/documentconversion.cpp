#include "documentconversion.h"

#include "documentstore.h"

namespace DocumentConversion {

namespace {

const QString RtfHead =
    QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3079{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
                   "\\viewkind4\\uc1\\pard\\fs20 ");
const QString ViewKindKeyword = QStringLiteral("\\viewkind4");

// Plain text as rich-text characters: the control characters escaped, line breaks as paragraphs,
// everything beyond ASCII as Unicode escapes with a question mark for readers without them.
QString rtfEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("\\par ");
        } else if (c == u'\n') {
            out += QStringLiteral("\\par ");
        } else if (c.unicode() > 127) {
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString BelegartText(int art)
{
    switch (art) {
    case 1:
        return QStringLiteral("Angebot");
    case 2:
        return QStringLiteral("Reservierung");
    case 3:
        return QStringLiteral("Bestellung");
    case 4:
        return QStringLiteral("Lieferschein");
    case 7:
    case 8:
        return QStringLiteral("Rechnung");
    case 13:
        return QStringLiteral("Lief. Bestellung");
    case 14:
        return QStringLiteral("Ein. Lieferschein");
    case 17:
    case 18:
        return QStringLiteral("Eingangsrechnung");
    default:
        return {};
    }
}

QString insertReference(const QString &text, const QString &zeile)
{
    if (text.isEmpty())
        return RtfHead + zeile + QStringLiteral(" \\par }");
    const int stelle = text.indexOf(ViewKindKeyword, 0, Qt::CaseSensitive);
    if (stelle < 0)
        return RtfHead + zeile + QStringLiteral(" \\par ") + rtfEscaped(text) + QStringLiteral(" \\par }");
    return text.left(stelle) + QStringLiteral("\\viewkind4\\fs20 ") + zeile + QStringLiteral(" \\par") +
           text.mid(stelle + ViewKindKeyword.size());
}

QString referenceLine(int art, qint64 nummer, const QString &datum1)
{
    return BelegartText(art) + u' ' + QString::number(nummer) + QStringLiteral(" vom ") + datum1.mid(6, 2) + u'.' +
           datum1.mid(4, 2) + u'.' + datum1.mid(0, 4);
}

DocumentStore::ConvertResult BelegeUmwandeln(const QSqlDatabase &db, int zielArt, const QList<qint64> &quellen,
                                             const Options &optionen, const QString &heute)
{
    DocumentStore::ConvertRequest r;
    r.zielArt = zielArt;
    r.sources = quellen;
    r.processed = optionen.processed;
    r.reference = optionen.reference;
    r.subtract = optionen.subtract;
    r.today = heute;
    r.loaded = optionen.loaded;
    r.forms = optionen.forms;
    return DocumentStore::convert(db, r);
}

} // namespace DocumentConversion
