#pragma once

#include <QString>
#include <QStringList>

// The picture files of the weighings: the weighing number, then the picture's running number of
// three digits, then ".bmp", in the scale settings' picture folder.
namespace Wiegungsbilder {

// The first characters of the picture names of weighing `nummer`: the number padded to five
// digits; a number above 99999 is written whole, so that 100012 never shares the pictures of 12.
QString picturePrefix(qint64 nummer);
// The name of picture `bildnummer` (1 to 1000; 1000 is written "000") of weighing `nummer`.
QString pictureFileName(qint64 nummer, int bildnummer);
// The pictures of weighing `nummer` in `ordner`, their names in the folder's order: the prefix,
// three digits and ".bmp", the ending found without regard to case. No folder: none.
QStringList pictureFiles(const QString &ordner, qint64 nummer);

} // namespace Wiegungsbilder
