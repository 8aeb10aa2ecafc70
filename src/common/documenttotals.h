#pragma once

#include "platform/currency.h"
#include "platform/dberror.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

class PositionArray;

// An error of the totals or of a save, as the editor shows it after its message text: the old
// engine's error number and a description.
struct DocumentError
{
    int nummer = 0;
    QString text;

    bool isError() const { return nummer != 0; }
    explicit operator bool() const { return isError(); }
};

// The numbers are the old engine's (`Fehlernummer`).
namespace DocumentErrors {
// A value out of range (or divided by zero) in a computation.
DocumentError overflowError(const CurrencyError &e);
DocumentError noSuchRecord(const QString &was);
} // namespace DocumentErrors

// The quantity sum a voucher shows under its rows: rows of one unit add up in that unit; rows of
// several units have no sum, as their quantities do not add up.
class UnitSum
{
public:
    void add(qint64 einheit, Currency menge);
    // The unit of every row added; nothing before the first row and once the units differ.
    std::optional<qint64> unit() const { return m_mixed ? std::nullopt : m_unit; }
    bool mixed() const { return m_mixed; }
    Currency menge() const { return m_quantity; }

private:
    std::optional<qint64> m_unit;
    bool m_mixed = false;
    Currency m_quantity;
};
// The short name of a unit (`Einheiten.kurzbezeichnung`); empty for a key that names none.
DbError unitShortName(const QSqlDatabase &db, qint64 einheit, QString *name);

// The rows of `Steuersätze` and `Einheiten` the totals read: percentage and factor by key. An
// empty (Null) value is kept as such: an empty percentage never equals another, an empty factor
// adds nothing.
struct SumTables
{
    QHash<qint64, std::optional<Currency>> prozent;
    QHash<qint64, std::optional<Currency>> faktor;
    // The plant's built-in VAT rate ("nicht zugeordnet"), 0 where it has none.
    qint64 builtInRate = 0;

    static SumTables read(const QSqlDatabase &db, DocumentError *error);
};

// The totals of a document: up to ten VAT groups in the order their percentage is first met
// (four shown and stored), two sum discounts with the bases they are granted on, net and gross
// mode, the amount due after the down payment, the amount still open, and the quantity and
// dry-matter sums. A pure computation: the window hands in its positions and head values and
// shows what comes back. VAT is rounded once per group to cents from the exact value, never per
// position; the VAT sum is the sum of the groups' cents, so net + VAT = gross. A group with a
// negative sum (a cancellation) has its VAT row as a positive one has.
//
// A document holds at most ten distinct VAT percentages; an eleventh is refused with an error,
// and so is a position whose unit has no row. Positions whose rate has an empty percentage share
// one group.
class DocumentTotals
{
public:
    static constexpr int MaxGroups = 10;
    static constexpr int ShownGroups = 4;

    // One position as the totals see it. An absent value (an empty field of a visible row) adds
    // nothing where it is needed; an absent VAT key skips the position's value entirely.
    struct Position
    {
        std::optional<qint64> ustsatz;
        qint64 einheit = 0;
        std::optional<Currency> wert;
        std::optional<Currency> mengeist;
        std::optional<Currency> tm;
        Currency summenrabattprozent1;
        Currency summenrabattprozent2;
    };

    struct Head
    {
        bool netto = false;    // `NettoPreise`
        Currency anzahlung;    // as the field shows it
        Currency bezahlt;      // `txtbetragbezahlt`
        qint64 stdTaxRate = 0; // key of a group not in use
        QString discountWord;  // the text key "Rabatt" of the editor, for the discount captions
    };

    // One of the four VAT rows: the key for the head (`panUstSatz` n `Tag`), captions and values.
    struct VatRow
    {
        qint64 schluessel = 0;
        QString vatRateText;  // panUstSatz
        QString text;         // panUstText
        Currency grossAmount; // txtUstBrutto: the group's sum after both discounts
        QString equal;        // panGleich
        Currency tara;        // txtUstTara: the group's VAT
    };

    // The positions of an array, in order: the whole array, as it stands when every visible row
    // has been stored.
    static QVector<Position> positionsOf(const PositionArray &array);

    static DocumentTotals berechnen(const QVector<Position> &positions, const SumTables &tabellen, const Head &kopf);

    // The error that ended the computation; every value below is then 0.
    DocumentError fehler;

    // Values as the fields show them, so that a save stores what the window shows.
    std::array<VatRow, ShownGroups> ust;
    Currency subtotal1;
    Currency subtotal2;
    Currency sumDiscountAmount1;
    Currency sumDiscountAmount2;
    Currency discountBase1;
    Currency discountBase2;
    Currency nettosumme;
    Currency ustsumme;
    Currency bruttosumme;
    Currency remainingAmount;
    Currency outstanding;
    Currency quantitySum; // quantity sum, stored: the weight in kilograms by the units' factors
    // The quantity sum as the editor shows it, in the rows' own unit; none for rows of several
    // units (their quantities do not add up).
    UnitSum shownQuantity;
    Currency summeTM;     // dry-matter sum
    QString panRabatt1;
    QString panRabatt2;

    // "###,###,##0.00": every amount field outside the VAT rows shows its value so.
    static QString text(Currency value);
    // A value read back from a field with two decimals: further decimals are cut off, not rounded.
    static Currency readBack(Currency value);
    // A percentage as the VAT row's caption shows it: "19", "7,5".
    static QString percentText(Currency value);

    // The stored totals of a document recomputed from its stored rows, as a conversion does for
    // its source: every row's stored discount percentages apply, a row without its rate row is
    // left out of the quantity sums too, and nothing is rounded for display. Each group's VAT is
    // the same cents the editor shows, so a document stored here and saved unchanged in the editor
    // keeps its totals.
    struct StoredRow
    {
        qint64 ustsatz = 0;
        qint64 einheit = 0;
        Currency wert;
        Currency mengeist;
        Currency tm;
        Currency summenrabattprozent1;
        Currency summenrabattprozent2;
    };
    struct StoredTotals
    {
        std::array<qint64, ShownGroups> UstLn{};
        std::array<Currency, ShownGroups> Bemessungsgrundlage{};
        std::array<Currency, ShownGroups> UstWert{};
        Currency ZwSumme1, ZwSumme2, WertRabatt1, WertRabatt2;
        Currency Nettosumme, ustsumme, Bruttosumme, EndSumme;
        Currency Mengensumme, mengensumme2;

        bool operator==(const StoredTotals &) const = default;
    };
    static StoredTotals recompute(const QVector<StoredRow> &rows, const SumTables &tabellen, bool netto,
                                  Currency anzahlung, qint64 stdTaxRate, DocumentError *error);
};
