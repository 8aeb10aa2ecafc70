#pragma once

#include "platform/rights.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The menu bar and tool bars of the main window, and which of them the program type and the
// signed-on user's rights leave in use.
namespace Menue {

inline const QString Menueleiste = QStringLiteral("mnu");

struct Werkzeug
{
    QString name; // "-" is a separator
    QString caption;
    QString tooltip;
    QString popup; // the band it opens, if any
};

struct Band
{
    QString name;
    QString caption;
    bool symbolleiste = false;
    QList<Werkzeug> werkzeuge;
};

// The menu bar first, then its pop-up bands, then the tool bars in their order on the dock line.
const QList<Band> &layout();
// The seven tool bars, in their order on the dock lines.
const QStringList &symbolleisten();
// The freedesktop icon name that pictures a tool of the tool bars; empty for a tool without
// one (it then shows its text alone).
QString symbol(const QString &werkzeug);

// A tool is named by its band and its own name.
inline QString schluessel(const QString &band, const QString &werkzeug)
{
    return band + u'|' + werkzeug;
}

// The signed-on user's row of `System`.
struct Benutzerrechte
{
    QString rechte; // `Anmerkung`: one digit per right code at position code + 1
    bool admin = false;
};

// What the menus look like for a program type and a user. Nothing of an earlier user carries
// over: every call starts from every tool in use.
struct Stand
{
    QSet<QString> sichtbareLeisten; // tool bars shown
    QSet<QString> aus;              // tools switched off, by `schluessel`
    bool sperreVorgaengeFensterStart = false;
    bool biogasKnoten = false; // the master-data and settings windows open at the biogas nodes
};

// `zeile` is the user's row of `System`; none means every right (no user accounts, or a user
// without a rights row).
Stand MnuVerwaltung(int programmtyp, const std::optional<Benutzerrechte> &zeile);

// Whether one of the two-digit codes grants the right that `art` tests (1, 3, 5 entry;
// 2, 4 evaluation). A code without a digit grants nothing.
bool rightGranted(int art, const QString &codes, const Rights &rechte);

} // namespace Menue
