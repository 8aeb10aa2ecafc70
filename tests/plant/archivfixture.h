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

// Writes `wert` into the one entry's own header and its record in the archive's directory, at
// the given offsets of each.
template <class T> inline void kopfSetzen(const QString &archiv, int imKopf, int imVerzeichnis, T wert)
{
    QFile f(archiv);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    QVERIFY(b.startsWith(QByteArray("PK\x03\x04", 4)));
    qToLittleEndian(wert, b.data() + imKopf);
    const qsizetype verzeichnis = b.indexOf(QByteArray("PK\x01\x02", 4));
    QVERIFY(verzeichnis > 0);
    qToLittleEndian(wert, b.data() + verzeichnis + imVerzeichnis);
    QVERIFY(f.seek(0));
    QCOMPARE(f.write(b), b.size());
}

// Makes the one entry of the archive state `groesse` bytes, as a hostile archive does: a few
// packed bytes that claim to be a huge file, or a huge file that claims to be small.
inline void groesseAngeben(const QString &archiv, quint32 groesse)
{
    kopfSetzen(archiv, 22, 24, groesse);
}

// Makes the one entry of the archive state the packing method `verfahren` (9: Deflate64).
inline void verfahrenAngeben(const QString &archiv, quint16 verfahren)
{
    kopfSetzen(archiv, 8, 10, verfahren);
}

} // namespace Archivfixture
