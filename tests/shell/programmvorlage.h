#pragma once

#include "platform/globals.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The program folder of a started program in a test: the plant "Hof.0001" made from the
// program type's template, with the language, data folder and plant files naming it. Returns the
// plant's path (empty when it could not be made).
inline QString programmvorlageAnlegen(const QString &programDir)
{
    Globals &gl = g();
    gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
    const QString vorlage = gl.Programmtyp == u"Biogas" ? QStringLiteral("Stammdaten Biogas Deutschland.0000")
                                                        : QStringLiteral("Stammdaten Deutschland.0000");
    const QDir programm(programDir);
    const QString hof = programm.filePath(QStringLiteral("Hof.0001"));
    if (!QFile::copy(QDir(gl.installFolder).filePath(vorlage), hof))
        return {};
    QFile::setPermissions(hof, QFile::ReadOwner | QFile::WriteOwner);
    for (const auto &[name, inhalt] : {std::pair{"SPRACHE.DAT", QByteArray("1\r\n")},
                                       std::pair{"PFAD.DAT", programDir.toUtf8() + "\r\n"},
                                       std::pair{"FERMO.DAT", QByteArray("Hof.0001\r\n")}}) {
        QFile f(programm.filePath(QString::fromLatin1(name)));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(inhalt);
    }
    return hof;
}
