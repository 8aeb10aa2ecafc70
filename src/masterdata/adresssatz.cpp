/*
 * Moves address values between database columns and a fixed-width record in memory. One table of
 * columns drives it: an entry points to a text member, to a key member or to neither, which means
 * the gender, and the conversions test in that order. lesen takes a stored value in, wert gives
 * back what a save writes, and gespeichert works out that same result without a record.
 */
#include "adresssatz.h"

#include <QStringList>

Adresssatz::Adresssatz()
{
    // The numbers have their 0 from the header. Entries without a text pointer are skipped, since
    // a null member pointer must not be dereferenced.
    for (const AdressSpalte &s : Adressspalten())
        if (s.text)
            this->*s.text = QString(s.breite, u' ');
}

QString Adresssatz::fest(const QString &text, int breite)
{
    // leftJustified alone pads but does not cut, hence left first: at width 10, "Wien" gets six
    // blanks.
    return text.left(breite).leftJustified(breite, u' ');
}

QVariant AdressSpalte::wert(const Adresssatz &satz) const
{
    if (text)
        return (satz.*text).trimmed();
    if (schluessel)
        return satz.*schluessel;
    return satz.Geschlecht;
}

void AdressSpalte::lesen(Adresssatz &satz, const QVariant &v) const
{
    if (text)
        satz.*text = Adresssatz::fest(v.isNull() ? QString() : v.toString(), breite);
    else if (schluessel)
        satz.*schluessel = v.isNull() ? 0 : qint32(v.toLongLong());
    else
        satz.Geschlecht = v.isNull() ? 0 : qint16(v.toInt());
}

QVariant AdressSpalte::gespeichert(const QVariant &v) const
{
    if (text)
        return gekuerzt(v.isNull() ? QString() : v.toString());
    if (schluessel) {
        const qint32 k = v.isNull() ? 0 : qint32(v.toLongLong());
        return k;
    }
    // Narrowed to 16 bits as in lesen, so that both agree even on a value out of range.
    const qint16 g = v.isNull() ? 0 : qint16(v.toInt());
    return g;
}

QString AdressSpalte::gekuerzt(const QString &t) const
{
    // The member pads what it keeps, so what a save writes of an empty text is empty, not null.
    // A text that fits and has no blanks around it is given back as it is, without a copy.
    QString k = t.left(breite).trimmed();
    return k.isNull() ? QStringLiteral("") : k;
}

const QList<AdressSpalte> &Adressspalten()
{
    using A = Adresssatz;
    auto t = [](const char *spalte, QString A::*m, int breite) {
        return AdressSpalte{QString::fromUtf8(spalte), m, breite, nullptr};
    };
    auto k = [](const char *spalte, qint32 A::*m) { return AdressSpalte{QString::fromUtf8(spalte), nullptr, 0, m}; };
    // Built once, on the first call, so references to it stay valid.
    static const QList<AdressSpalte> spalten{
        AdressSpalte{QStringLiteral("Geschlecht"), nullptr, 0, nullptr},
        t("Anrede", &A::Anrede, 30),
        t("Titel", &A::Titel, 30),
        t("Vorname", &A::Vorname, 30),
        t("Name", &A::Name, 60),
        t("Namezusatz", &A::Namezusatz, 60),
        t("Straße", &A::Strasse, 60),
        t("Plz", &A::Plz, 10),
        t("Ort", &A::Ort, 60),
        k("Land", &A::Land),
        k("Staat", &A::Staat),
        k("Bezirk", &A::Bezirk),
        t("Briefanrede", &A::Briefanrede, 60),
        t("Branche", &A::Branche, 60),
        t("Kontaktperson", &A::Kontaktperson, 60),
        t("Geschäftszeit", &A::Geschaeftszeit, 60),
        t("Bank", &A::Bank, 30),
        t("BLZ", &A::BLZ, 10),
        t("Kontonummer", &A::Kontonummer, 15),
        t("IBAN", &A::IBAN, 34),
        t("BIC", &A::BIC, 11),
        t("BetriebNr", &A::BetriebNr, 10),
        t("UID", &A::UID, 20),
        t("Telefon", &A::Telefon, 30),
        t("Telefax", &A::Telefax, 30),
        t("Mobil", &A::Mobil, 30),
        t("EMail", &A::EMail, 60),
        t("Internet", &A::Internet, 60),
    };
    return spalten;
}

QString Namenszeile(const QString &name, const QString &vorname, const QString &titel)
{
    QStringList teile;
    for (const QString &t : {name, vorname, titel})
        if (!t.trimmed().isEmpty())
            teile << t.trimmed();
    // The cut can fall right behind a joining blank: a name of 59 characters and "Anna" make 64,
    // the cut leaves 60 with a blank at the end, and the loop brings that to 59.
    QString zeile = teile.join(u' ').left(60);
    while (zeile.endsWith(u' '))
        zeile.chop(1);
    return zeile;
}
