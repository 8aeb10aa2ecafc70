#pragma once

#include <QByteArray>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

// Archives for the tests of the restore.
namespace Archivfixture {

// An archive holding `inhalt` as its one entry `name`.
inline void bauen(const QString &archiv, const QString &name, const QByteArray &inhalt)
{
    QuaZip zip(archiv);
    QVERIFY(zip.open(QuaZip::mdCreate));
    QuaZipFile f(&zip);
    QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
    f.write(inhalt);
    f.close();
    zip.close();
}

// Makes the one entry of the archive state `groesse` bytes, in its own header and in the
// archive's directory, as a hostile archive does: a few packed bytes that claim to be a huge
// file, or a huge file that claims to be small.
inline void groesseAngeben(const QString &archiv, quint32 groesse)
{
    QFile f(archiv);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    QVERIFY(b.startsWith(QByteArray("PK\x03\x04", 4)));
    qToLittleEndian(groesse, b.data() + 22);
    const qsizetype verzeichnis = b.indexOf(QByteArray("PK\x01\x02", 4));
    QVERIFY(verzeichnis > 0);
    qToLittleEndian(groesse, b.data() + verzeichnis + 24);
    QVERIFY(f.seek(0));
    QCOMPARE(f.write(b), b.size());
}

} // namespace Archivfixture
