#pragma once

#include "platform/currency.h"

#include <QString>

// A text of exactly N characters: an assigned value is cut after N characters or filled up with
// blanks. Before its first assignment it holds N zero characters, which are never written to a
// database (`stored` gives the text without them).
template <int N> class FixedText
{
public:
    FixedText() : m_text(N, QChar(0)) {}
    FixedText(const QString &text) { *this = text; }
    FixedText &operator=(const QString &text)
    {
        m_text = text.left(N).leftJustified(N, u' ');
        return *this;
    }
    const QString &value() const { return m_text; }
    QString stored() const
    {
        QString s = m_text;
        s.remove(QChar(0));
        // Empty text, never Null, in the database.
        return s.isEmpty() ? QStringLiteral("") : s;
    }
    static constexpr int size() { return N; }
    bool operator==(const FixedText &) const = default;

private:
    QString m_text;
};

// One position (line) of a document or voucher while its window works on it. Keys are the
// `lnummer` of the referenced row, 0 for none; the 16-bit members hold small numbers and flags.
struct Belegposition
{
    int position = 0;
    qint64 artikel = 0;
    qint64 ustsatz = 0;
    qint64 gebinde1 = 0;
    qint64 gebinde2 = 0;
    qint64 gebinde3 = 0;
    qint64 einheit = 0;
    Currency anzahl;
    Currency tm;
    int artikeltm = 0;
    int verrechnungtm = 0;
    Currency mengesoll;
    Currency mengeist;
    Currency preis;
    int verrechnungeinheit = 0;
    Currency wert;
    Currency zeilenrabattprozent1;
    Currency zeilenrabattprozent2;
    int summenrabattfaehig1 = 0;
    int summenrabattfaehig2 = 0;
    // The head's percentage where the article takes the discount, else 0; not the stored
    // column of the same name, which holds the head's percentage on every row.
    Currency summenrabattprozent1;
    Currency summenrabattprozent2;
    int anzahleingabe = 0;
    int preiseingabe = 0;
    FixedText<60> text;
    // Taken over from the article; the document save writes the built-in cost centre instead.
    qint64 kostenstelle = 0;
    qint64 lagerstelle = 0;
    // Production recording only.
    Currency mengeist1;
    Currency mengeist2;
    FixedText<6> zeit1;
    FixedText<6> zeit2;
    Currency zaehlerstand1;
    Currency zaehlerstand2;
    QString artikeltext;
    // Supply contracts: the position's field and variety, its area in hectares and its quantity.
    qint64 schlag = 0;
    qint64 sorte = 0;
    Currency flaeche;
    Currency menge;
    // Business documents: the `Bewegungen` row a conversion copied the position from (0 for a
    // position typed in the editor), whether the position's quantities are taken off that row,
    // and whether the conversion marked that row's document processed.
    qint64 sourceRow = 0;
    bool takenFromSource = false;
    bool sourceMarked = false;
    // Business documents: the position's own stored row (0 for a new one), which a save of the
    // changed document writes in place, so that what later documents took from it stays known.
    qint64 storedRow = 0;
    // A credit note's position: the row of the reversed invoice it negates, whose stock movement
    // it reverses (0 for a position typed in the credit note).
    qint64 reversedRow = 0;

    bool operator==(const Belegposition &) const = default;
};
