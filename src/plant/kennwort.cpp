/*
 * Turns passwords into salted stored forms and checks entries against them. KennwortHashBilden
 * writes the text form and lesen is its strict counterpart, which both checks pass before derive
 * runs. Salt and iteration count are taken from the stored form, so forms with another count than
 * Iterationen still verify. A non-empty form that lesen rejects matches no password.
 */
#include "kennwort.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace Kennwort {

namespace {

const QString Schema = QStringLiteral("pbkdf2-sha256");
constexpr int SaltLength = 16;
constexpr int HashLength = 32;
// A stored form cannot make the check run for minutes.
constexpr int MostIterations = 2000000;

QByteArray derive(const QString &kennwort, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, kennwort.toUtf8(), salt, iterations,
                                              HashLength);
}

// Goes through all bytes instead of stopping at the first difference, so the running time does not
// tell how much of the hash matched.
bool gleich(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct Form
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// On false, f may be partly filled and must not be used.
bool lesen(const QString &gespeichert, Form &f)
{
    // The leading "$" yields an empty first part, so a valid form splits into five: empty, scheme,
    // "i=60000", salt, hash.
    const QStringList teile = gespeichert.split(u'$');
    if (teile.size() != 5 || !teile[0].isEmpty() || teile[1] != Schema || !teile[2].startsWith(u"i="))
        return false;
    bool ok = false;
    f.iterations = teile[2].mid(2).toInt(&ok);
    if (!ok || f.iterations < 1 || f.iterations > MostIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(teile[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(teile[4].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Decoding stops at a foreign character instead of skipping it, and the exact lengths rule out
    // shortened values.
    if (!salt || !hash || salt.decoded.size() != SaltLength || hash.decoded.size() != HashLength)
        return false;
    f.salt = salt.decoded;
    f.hash = hash.decoded;
    return true;
}

} // namespace

QString KennwortHashBilden(const QString &kennwort)
{
    QByteArray salt(SaltLength, Qt::Uninitialized);
    // The buffer starts uninitialised and is filled in 32-bit words: 16 / 4 = 4 words cover it.
    // SaltLength must therefore stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltLength / 4);
    const QByteArray hash = derive(kennwort, salt, Iterationen);
    // The salt takes 24 Base64 characters and the hash 44, which makes 92 in all with 60000
    // iterations.
    return QStringLiteral("$%1$i=%2$%3$%4")
        .arg(Schema)
        .arg(Iterationen)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool istHashform(const QString &gespeichert)
{
    Form f;
    return lesen(gespeichert.trimmed(), f);
}

bool KennwortPruefen(const QString &gespeichert, const QString &kandidat)
{
    const QString form = gespeichert.trimmed();
    if (form.isEmpty())
        return kandidat == OhneSperre;
    Form f;
    if (!lesen(form, f))
        return false;
    return gleich(derive(kandidat, f.salt, f.iterations), f.hash);
}

// Unlike KennwortPruefen, an empty stored form matches nothing here, not even the marker word.
bool BenutzerKennwortPruefen(const QString &gespeichert, const QString &eingabe)
{
    Form f;
    if (!lesen(gespeichert.trimmed(), f))
        return false;
    return gleich(derive(eingabe, f.salt, f.iterations), f.hash);
}

Regel neuesKennwortPruefen(const QString &kennwort)
{
    if (kennwort.isEmpty())
        return Regel::Leer;
    for (const QChar c : kennwort) {
        const ushort u = c.unicode();
        if (u != 32 && (u < 48 || u > 122))
            return Regel::UngueltigesZeichen;
    }
    // front() and back() need a non-empty string, which the first check ensures.
    if (kennwort.front() == u' ' || kennwort.back() == u' ')
        return Regel::UngueltigesZeichen;
    return Regel::Ok;
}

} // namespace Kennwort
