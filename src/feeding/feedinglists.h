#pragma once

#include "common/datacontrol.h"

#include <QString>

// The lists the feeding window and the recipe offer for a component, a storage place and the
// mixer. The component lists differ on purpose from place to place (who sees an inactive or an
// additional component), so each is written out once here under its own name; a `?` is the key
// of the row the field holds now, a typed prefix is bound as a LIKE pattern. The component lists
// a row's field reads in chunks are held by their parts: their conditions, ordered by short name.
namespace FeedingLists {

// A row shown from the positions: the components, plus the row's own article whatever it is now.
inline const QString komponentenAnzeige = QStringLiteral("(aktiv = 1 and komponente = 1) or lnummer = ?");
// Entering a component field: components and additional components; the own article only while
// it is active.
inline const QString komponentenEintritt =
    QStringLiteral("aktiv = 1 and (komponente = 1 or Zusatzkomponente = 1 or lnummer = ?)");
// The two rows a row move exchanges: every active article, plus the row's own.
inline const QString komponentenVerschoben =
    QStringLiteral("select * from Artikel where aktiv = 1 or lnummer = ? order by \"kürzel\"");
// Typing in a component field narrows by name or by short name (%1 the column, which orders it).
inline const QString komponentenGetippt =
    QStringLiteral("aktiv = 1 and (komponente = 1 or Zusatzkomponente = 1) and %1 like ? escape '\\'");
// The recipe: as loaded (every component that is not inactive, plus the stored article), on
// entering a line (the built-in rows too), and narrowed while typing (%1 the column).
inline const QString rezeptLaden = QStringLiteral(
    "select * from Artikel where (aktiv <> 0 and (komponente = 1 or Zusatzkomponente = 1)) or lnummer = ? "
    "order by \"kürzel\"");
inline const QString rezeptEintritt =
    QStringLiteral("select * from Artikel where aktiv = -1 or (aktiv = 1 and (komponente = 1 or Zusatzkomponente = 1)) "
                   "or lnummer = ? order by \"kürzel\"");
inline const QString rezeptGetippt = QStringLiteral(
    "select * from Artikel where aktiv = -1 or (aktiv = 1 and (komponente = 1 or Zusatzkomponente = 1) and %1 like ? "
    "escape '\\') order by %1");
inline const QString artikel = QStringLiteral("select * from Artikel where lnummer = ?");

// Storage places: shown rows take the active ones; entering and typing offer every one that is
// not inactive (the built-in row and the mixers too).
inline const QString lagerstellenAnzeige =
    QStringLiteral("select * from Lagerstellen where aktiv = 1 or lnummer = ? order by nummer");
inline const QString lagerstellenEintritt =
    QStringLiteral("select * from Lagerstellen where aktiv <> 0 or lnummer = ? order by nummer");
inline const QString lagerstellenGetippt = QStringLiteral(
    "select * from Lagerstellen where aktiv <> 0 and bezeichnung like ? escape '\\' order by bezeichnung");
inline const QString lagerstelle = QStringLiteral("select * from Lagerstellen where lnummer = ?");

// Mixers: storage places of kind 1.
inline const QString mischer = QStringLiteral("select * from Lagerstellen where art = 1 order by nummer");
inline const QString mischerEintritt =
    QStringLiteral("select * from Lagerstellen where (aktiv = 1 and art = 1) or lnummer = ? order by nummer");
inline const QString mischerGetippt = QStringLiteral(
    "select * from Lagerstellen where aktiv <> 0 and art = 1 and bezeichnung like ? escape '\\' order by bezeichnung");
// A changed feeding looks its mixer up among every storage place.
inline const QString alleLagerstellen = QStringLiteral("select * from Lagerstellen order by nummer");

} // namespace FeedingLists
