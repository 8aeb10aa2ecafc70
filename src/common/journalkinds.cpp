/*
 * Ties each tree node's key to a record kind, and each kind to its right code and its editor's
 * window name, through constant tables. A caller gets the nodes from `tree`, turns a chosen key
 * into a `Selection` with `kindOfNode`, and looks the kind number up in `rightCode` and
 * `editorOf`. Tree and kind are linked by the key text alone, so a key must be spelled alike in
 * the node tables and in `kinds`. The tables are built at first use and stay unchanged afterwards.
 */
#include "journalkinds.h"

namespace JournalKinds {

namespace {

// The biogas plant's tree in insertion order, with the right codes of each node.
const QList<Node> &biogas()
{
    // These codes agree with `rightCode` and must stay so: Tankungen carries 17 here, `kindOfNode`
    // gives kind 42 for it, and `rightCode(42)` gives 17 again. Otherwise a node would be shown by
    // one right and its editor checked by another. A child's new code also belongs in its root's
    // string.
    static const QList<Node> t{
        {"Intern", "", "080910131517202122"},
        {"Analysen", "Intern", "08"},
        {"Arbeitszeit", "Intern", "08"},
        {"Befüllungen", "Intern", "09"},
        {"Bestände", "Intern", "10"},
        {"Erzeugungen", "Intern", "13"},
        {"Messwerte", "Intern", "15"},
        {"Tankungen", "Intern", "17"},
        {"Vertrag", "Intern", "20"},
        {"Wartungen", "Intern", "21"},
        {"Wiegungen", "Intern", "22"},
        {"Verkauf", "", "0001020304"},
        {"Angebote", "Verkauf", "00"},
        {"Reservierungen", "Verkauf", "01"},
        {"Bestellungen", "Verkauf", "02"},
        {"Lieferscheine", "Verkauf", "03"},
        {"Rechnungen", "Verkauf", "04"},
        {"Zukauf", "", "050607"},
        {"Lieferantenbestellungen", "Zukauf", "05"},
        {"Eingangslieferscheine", "Zukauf", "06"},
        {"Eingangsrechnungen", "Zukauf", "07"},
    };
    return t;
}

// The merchandise management's tree in insertion order; it asks for no right.
const QList<Node> &merchandise()
{
    // The lambda runs once and writes each root before its children, so a parent is already in the
    // list when a node names it. The codes stay empty because `tree` returns this list without
    // asking the rights.
    static const QList<Node> t = [] {
        QList<Node> out;
        const QList<std::pair<const char *, QList<const char *>>> groups{
            {"Verkauf",
             {"Angebote", "Reservierungen", "Bestellungen", "Lieferscheine", "Tageslosungen", "Barrechnungen",
              "Zielrechnungen"}},
            {"Zukauf",
             {"Lieferantenbestellungen", "Eingangslieferscheine", "Bar-Eingangsrechnungen", "Ziel-Eingangsrechnungen"}},
            {"Intern",
             {"Bestände", "Ernten", "Verarbeitungen", "Umlagerungen", "Um/Abfüllungen", "Befüllungen", "Behandlungen",
              "Schwunde", "Eigenverbräuche", "Repräsentationen", "Kontrollen", "Beobachtungen", "Erzeugungen"}},
        };
        for (const auto &[root, children] : groups) {
            // The names are `char` literals, some with umlauts. They are decoded as UTF-8 here
            // just as `kindOfNode` decodes its keys; otherwise Bestände would not find its kind.
            out << Node{QString::fromUtf8(root), {}, {}};
            for (const char *c : children)
                out << Node{QString::fromUtf8(c), QString::fromUtf8(root), {}};
        }
        return out;
    }();
    return t;
}

struct KindRow
{
    const char *key;
    Selection selection;
};

// Node keys and the kinds they select. The four invoice nodes of the merchandise tree show the
// invoice lists narrowed to cash (8, 18) or credit (7, 17) invoices.
const QList<KindRow> &kinds()
{
    // A single number leaves `onlyKind` at 0: Rechnungen {7} shows the whole invoice list, while
    // Barrechnungen {7, 8} shows list 7 narrowed to kind 8. A key found in both trees, such as
    // Befüllungen, has one row and selects the same kind in either.
    static const QList<KindRow> t{
        {"Angebote", {1}},
        {"Reservierungen", {2}},
        {"Bestellungen", {3}},
        {"Lieferscheine", {4}},
        {"Tageslosungen", {6}},
        {"Rechnungen", {7}},
        {"Verkauf", {SalesGroup}},
        {"Lieferantenbestellungen", {13}},
        {"Eingangslieferscheine", {14}},
        {"Eingangsrechnungen", {17}},
        {"Zukauf", {PurchaseGroup}},
        {"Bestände", {20}},
        {"Ernten", {21}},
        {"Verarbeitungen", {22}},
        {"Umlagerungen", {23}},
        {"Um/Abfüllungen", {24}},
        {"Befüllungen", {25}},
        {"Behandlungen", {26}},
        {"Schwunde", {27}},
        {"Eigenverbräuche", {28}},
        {"Repräsentationen", {29}},
        {"Kontrollen", {30}},
        {"Beobachtungen", {31}},
        {"Intern", {Intern}},
        {"Erzeugungen", {40}},
        {"Wartungen", {41}},
        {"Tankungen", {42}},
        {"Messwerte", {43}},
        {"Vertrag", {45}},
        {"Wiegungen", {44}},
        {"Analysen", {46}},
        {"Arbeitszeit", {47}},
        {"Barrechnungen", {7, 8}},
        {"Zielrechnungen", {7, 7}},
        {"Bar-Eingangsrechnungen", {17, 18}},
        {"Ziel-Eingangsrechnungen", {17, 17}},
    };
    return t;
}

} // namespace

QList<Node> tree(int programmtyp, const Rights &rechte)
{
    if (programmtyp == 3)
        return merchandise();
    if (programmtyp != 7)
        return {};
    QList<Node> out;
    // Roots are tested like their children. With code 17 alone granted, Intern stays because its
    // string contains 17, Tankungen stays below it, and Verkauf and Zukauf drop out with all their
    // nodes.
    for (const Node &n : biogas())
        if (rechte.maySee(n.codes))
            out << n;
    return out;
}

std::optional<Selection> kindOfNode(const QString &key)
{
    for (const KindRow &r : kinds())
        if (key == QString::fromUtf8(r.key))
            return r.selection;
    return std::nullopt;
}

// Kinds 21 to 24, 26, 30 and 31 and the group kinds end in the default. `JournalLink::artNurLesen`
// takes the empty code as no restriction, so a new kind that needs a right check must get a case
// here.
QString rightCode(int art)
{
    switch (art) {
    case 1:
        return QStringLiteral("00");
    case 2:
        return QStringLiteral("01");
    case 3:
        return QStringLiteral("02");
    case 4:
        return QStringLiteral("03");
    case 6:
    case 7:
    case 8:
        return QStringLiteral("04");
    case 13:
        return QStringLiteral("05");
    case 14:
        return QStringLiteral("06");
    case 17:
    case 18:
        return QStringLiteral("07");
    // Working times go by the code that admits their node to the tree; shrinkage, own
    // consumption and representation by the stock-taking's, as the vouchers of that family.
    case 46:
    case 47:
        return QStringLiteral("08");
    case 25:
        return QStringLiteral("09");
    case 20:
    case 27:
    case 28:
    case 29:
        return QStringLiteral("10");
    case 40:
        return QStringLiteral("13");
    case 43:
        return QStringLiteral("15");
    case 42:
        return QStringLiteral("17");
    case 45:
        return QStringLiteral("20");
    case 41:
        return QStringLiteral("21");
    case 44:
        return QStringLiteral("22");
    default:
        return {};
    }
}

// The kinds named here are the same ones that have a code in `rightCode`, so a new editor needs a
// case in both. Upper and lower case count, since `JournalLink::fetch` compares editor names
// exactly.
QString editorOf(int art)
{
    switch (art) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 13:
    case 14:
    case 17:
    case 18:
        return QStringLiteral("vorgänge1");
    case 20:
        return QStringLiteral("bestand");
    case 25:
        return QStringLiteral("befüllung");
    case 27:
        return QStringLiteral("schwund");
    case 28:
        return QStringLiteral("eigen");
    case 29:
        return QStringLiteral("repr");
    case 40:
        return QStringLiteral("erzeugung");
    case 41:
        return QStringLiteral("Wartung");
    case 42:
        return QStringLiteral("Tanken");
    case 43:
        return QStringLiteral("Messwerte");
    case 44:
        return QStringLiteral("Wiegungen");
    case 45:
        return QStringLiteral("Vertrag");
    case 46:
        return QStringLiteral("frmAnalysen");
    case 47:
        return QStringLiteral("frmArbeitszeit");
    default:
        return {};
    }
}

} // namespace JournalKinds
