#pragma once

#include "platform/currency.h"

#include <QHash>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// What the cash desk reads, apart from its window; it writes nothing. Every read throws DbError.
namespace CashDesk {

// The look of an article's key.
struct Key
{
    qint64 lnummer = 0;
    QString text;
    QVariant hintergrundfarbe; // a stored colour value, Null for none
    QString schriftname;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool durchgestrichen = false;
    QString bild; // a picture file's path, trimmed; empty for none
};

// The price list of the cash customer that the settings name: 0 when there is no settings row,
// no such address or no such price list (every price is 0 then).
qint64 preisliste(const QSqlDatabase &db);

// The highest `Zeile` and the highest `Spalte` of all articles, active or not; 0 without articles.
QPair<int, int> raster(const QSqlDatabase &db);

// The key of each cell (row, column) from 1 to `zeilen` and `spalten` that holds an article: of
// several on one cell, the one with the lowest key.
QHash<QPair<int, int>, Key> tasten(const QSqlDatabase &db, int zeilen, int spalten);

// The pressed article's name (trimmed) and its price in the price list (the base price; 0
// without a price row or price list); nothing when the article is gone.
struct Artikel
{
    QString bezeichnung;
    Currency preis;
};
std::optional<Artikel> artikel(const QSqlDatabase &db, qint64 lnummer, qint64 preisliste);

// The quantity of a key press from the display's text: 1 when it reads as 0, else the number with
// two decimals, further ones cut off.
Currency menge(const QString &anzeige);
// Quantity times price, rounded commercially to two decimals.
Currency wert(Currency menge, Currency preis);
// The four cells of a receipt line: quantity (decimals only when it has some), name, price and
// value, in German number form.
QStringList zeile(Currency menge, const QString &bezeichnung, Currency preis, Currency wert);

} // namespace CashDesk
