#include "wiegungsbilder.h"

#include <QDir>

namespace Wiegungsbilder {

QString picturePrefix(qint64 nummer)
{
    return nummer > 99999 ? QString::number(nummer) : QStringLiteral("%1").arg(nummer, 5, 10, QLatin1Char('0'));
}

QString pictureFileName(qint64 nummer, int bildnummer)
{
    return picturePrefix(nummer) + QStringLiteral("%1").arg(bildnummer % 1000, 3, 10, QLatin1Char('0')) +
           QStringLiteral(".bmp");
}

QStringList pictureFiles(const QString &ordner, qint64 nummer)
{
    if (ordner.trimmed().isEmpty())
        return {};
    const QString p = picturePrefix(nummer);
    // The prefix narrows the listing; the rest of the name is checked here, so that the pictures
    // of 100012 never count for 10001.
    const QStringList namen = QDir(ordner).entryList({p + QStringLiteral("*")}, QDir::Files);
    QStringList out;
    for (const QString &name : namen) {
        if (name.size() != p.size() + 7 || !name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
            continue;
        const QStringView lauf = QStringView(name).mid(p.size(), 3);
        if (std::all_of(lauf.begin(), lauf.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            out << name;
    }
    return out;
}

} // namespace Wiegungsbilder
