#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One address row (`Adressen`) of the open address, in memory. Text members are fixed-width as
// in the address format: a stored text keeps its first characters up to the member's width and
// is padded with blanks, and whoever reads a member trims it. A new record holds blanks and 0.
struct Adresssatz
{
    Adresssatz();

    qint32 Kunde = 0;
    qint16 Nummer = 0;
    qint16 Geschlecht = 0;
    QString Anrede;
    QString Titel;
    QString Vorname;
    QString Name;
    QString Namezusatz;
    QString Strasse;
    QString Plz;
    QString Ort;
    qint32 Staat = 0;
    qint32 Land = 0;
    qint32 Bezirk = 0;
    QString Branche;
    QString Kontaktperson;
    QString Briefanrede;
    QString BetriebNr;
    QString UID;
    QString Telefon;
    QString Telefax;
    QString Mobil;
    QString EMail;
    QString Internet;
    QString Geschaeftszeit;
    QString Bank;
    QString BLZ;
    QString Kontonummer;
    QString BIC;
    QString IBAN;

    // A text as a member of `breite` characters holds it.
    static QString fest(const QString &text, int breite);
};

// One of the 28 address columns that `Adressen` rows and the copy in `Kunden` share, with the
// member of `Adresssatz` it fills.
struct AdressSpalte
{
    QString spalte;
    QString Adresssatz::*text = nullptr; // a text member of `breite` characters
    int breite = 0;
    qint32 Adresssatz::*schluessel = nullptr; // Staat, Land, Bezirk
    // Neither: the gender.

    // The value a save writes: texts without their blanks.
    QVariant wert(const Adresssatz &satz) const;
    // Takes a stored value into the member; Null leaves blanks or 0.
    void lesen(Adresssatz &satz, const QVariant &v) const;
    // What a save writes of a stored value taken into a record: `wert` after `lesen`, without
    // the record.
    QVariant gespeichert(const QVariant &v) const;
    // A text as the member keeps it and a save writes it: its first `breite` characters without
    // their blanks, never null.
    QString gekuerzt(const QString &text) const;
};

// The 28 columns in the order the save writes them.
const QList<AdressSpalte> &Adressspalten();

// The name line of an address: name, first name and title, each without its blanks, the
// non-empty ones joined by one blank, cut to 60 characters, trailing blanks removed.
QString Namenszeile(const QString &name, const QString &vorname, const QString &titel);
