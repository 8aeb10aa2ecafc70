#include "stammschlaege.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace {

CatalogueParameters fieldParameters()
{
    CatalogueParameters p{QStringLiteral("stammschläge"), QStringLiteral("Schläge"),    QStringLiteral("Schläge"),
                          QStringLiteral("panschläge"),   QStringLiteral("tabschläge"), QStringLiteral("schläge")};
    p.hoechsteNummer = 9999;
    p.zusatzSpalte = QStringLiteral("EigentuemerBez");
    p.zusatzSortierung = QStringLiteral("Eigentuemerbez");
    return p;
}

// The owner lists. A new field offers the owners; a loaded one every address that is not
// inactive and its own owner; entering the field the owners and suppliers and the current one;
// typing narrows the active owners and suppliers (never the built-in row).
namespace OwnerLists {
const QString neu = QStringLiteral("aktiv = -1 or (aktiv <> 0 and ZuordnungEigentuemer = 1)");
const QString laden = QStringLiteral("aktiv <> 0 or lnummer = ?");
const QString launch =
    QStringLiteral("aktiv = -1 or (aktiv = 1 and (ZuordnungEigentuemer = 1 or ZuordnungLieferant = 1)) or lnummer = ?");
const QString suchen = QStringLiteral("aktiv = 1 and (ZuordnungEigentuemer = 1 or ZuordnungLieferant = 1)");
} // namespace OwnerLists

LookupFamily ownerFamily()
{
    LookupFamily f = Families::Kunde();
    f.neuBedingung = OwnerLists::neu;
    f.ladenBedingung = OwnerLists::laden;
    f.oeffnenBedingung = OwnerLists::launch;
    f.suchenBedingung = OwnerLists::suchen;
    f.armed = LookupFamily::Armed::ClearWindow;
    f.codeColumn = LookupFamily::Switches::FilterArtikel;
    f.codeFilter = LookupFamily::Switches::FilterArtikel;
    f.messageMaster = false;
    f.longList = true;
    return f;
}

// The leading number of a text, as the number fields read it: no digits count 0.
qint64 numberIn(const QString &text)
{
    return qint64(Val(text.trimmed()));
}

bool istNull(const NumberField *f)
{
    QString t = f->text();
    return qRound64(ZahlAusText2(t) * 100) == 0;
}

} // namespace

stammschlaege::stammschlaege(stamm *baum, QWidget *parent)
    : Katalogformular(fieldParameters(), baum, parent), m_formular(formular<Ui::stammschlaege>(*this)),
      eigentuemer(*this, paneigentuemer, cboeigentuemer, QStringLiteral("Kunden"), QStringLiteral("Eigentümer"),
                  ownerFamily()),
      kg(*this, panKg, cboKg, QStringLiteral("Katastralgemeinde"), QStringLiteral("Kg"), Families::Katastralgemeinde())
{
    // The owner column shows the built-in address as blank; its data stays as stored.
    grd->setFormatter([](int spalte, const QVariant &w) -> std::optional<QString> {
        if (spalte == 2 && w.toString() == QLatin1String("nicht zugeordnet"))
            return QStringLiteral(" ");
        return std::nullopt;
    });
    // Three columns share the list's width.
    grd->setColumnWidth(0, px(850));
    grd->setColumnWidth(1, px(1350));
    grd->setColumnWidth(2, px(1350));

    txtMFA->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), txtMFA));
    txtMFA->setAlignment(Qt::AlignRight);
    betragsfeld(txtflaeche, QStringLiteral("###,##0.00"), Currency::fromRaw(9999999900));
    betragsfeld(txtentfernung, QStringLiteral("###,##0.00"), Currency::fromRaw(9999999900));
    betragsfeld(txtFahrzeit, QStringLiteral("##0.00"), Currency::fromRaw(9999900));
    formZeilen(m_formular);
    m_formular = nullptr;

    // The stored fields, with what a new field shows: MFA number 0, the first owner and community
    // of their lists, no area, distance or driving time. The owner's name is no field: the save
    // copies it from the address.
    using K = RecordField::Kind;
    const auto null = [] { return QVariant::fromValue(Currency::fromInt(0)); };
    setStoredFields({
        {.column = "MFA",
         .kind = K::Trimmed,
         .control = txtMFA,
         .preset = [] { return QVariant(QStringLiteral("0")); },
         .readText = [](const QString &t) { return QVariant(numberIn(t)); }},
        {.column = "Eigentümer", .kind = K::Key, .control = nullptr, .lookup = &eigentuemer, .firstRow = true},
        {.column = "Kg", .kind = K::Key, .control = nullptr, .lookup = &kg, .firstRow = true},
        {"Fläche", K::Amount, txtflaeche, nullptr, null},
        {"Entfernung", K::Amount, txtentfernung, nullptr, null},
        {"Fahrzeit", K::Amount, txtFahrzeit, nullptr, null},
    });

    nachschlagAnmelden(eigentuemer);
    nachschlagAnmelden(kg, [this] { cboKg_LostFocus(); });

    feldAnmelden(txtMFA, [this] { txtMFA_LostFocus(); });
    // The MFA number is selected whole on entering.
    onGotFocus(txtMFA, [this] {
        feldBetreten();
        txtMFA->selectAll();
    });
    feldAnmelden(txtflaeche, [this] { txtflaeche_LostFocus(); });
    feldAnmelden(txtentfernung, [this] { txtentfernung_LostFocus(); });
    feldAnmelden(txtFahrzeit, [this] { txtFahrzeit_LostFocus(); });
    zahlfeldAnmelden(txtflaeche, [this] { txtflaeche_LostFocus(); });
    zahlfeldAnmelden(txtentfernung, [this] { txtentfernung_LostFocus(); });
    zahlfeldAnmelden(txtFahrzeit, [this] { txtFahrzeit_LostFocus(); });
}

int stammschlaege::TextAnzeigeEigentuemer(qint64 lnummer)
{
    return eigentuemer.textanzeige(lnummer);
}

void stammschlaege::kontrollieren()
{
    if (!isVisible())
        return;
    pruefungen({[this] { txtnummer_LostFocus(); }, [this] { txtMFA_LostFocus(); },
                [this] { txtbezeichnung_LostFocus(); }, [this] { eigentuemer.LostFocus(); },
                [this] { cboKg_LostFocus(); }, [this] { txtflaeche_LostFocus(); },
                [this] { txtentfernung_LostFocus(); }, [this] { txtFahrzeit_LostFocus(); }});
}

void stammschlaege::txtnummer_LostFocus()
{
    if (Kontrolle == 1 && numberIn(txtMFA->text()) == 0)
        txtMFA->setText(QString::number(numberIn(txtnummer->text())));
    Katalogformular::txtnummer_LostFocus();
}

void stammschlaege::txtMFA_LostFocus()
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = numberIn(txtMFA->text()) > 9999 ? 1 : 0;
    if (Fehler == 1)
        rejectField(txtMFA);
    else
        Kontrolle = 1;
}

void stammschlaege::cboKg_LostFocus()
{
    const bool pruefen = Kontrolle == 1;
    const int ergebnis = kg.LostFocus();
    if (pruefen && ergebnis == 1 && Fehler == 0) {
        const int zeile = kg.dat->currentRow();
        m_kg = {kg.schluessel(), kg.dat->value(zeile, QStringLiteral("Entfernung")),
                kg.dat->value(zeile, QStringLiteral("Fahrzeit"))};
    }
    if (Fehler == 0)
        takeOverMunicipality();
}

void stammschlaege::takeOverMunicipality()
{
    if (m_kg.schluessel.isNull() || m_kg.schluessel != kg.schluessel())
        return;
    if (istNull(txtentfernung))
        betragZeigen(txtentfernung, m_kg.entfernung);
    if (istNull(txtFahrzeit))
        betragZeigen(txtFahrzeit, m_kg.fahrzeit);
}

void stammschlaege::txtflaeche_LostFocus()
{
    betragPruefen(txtflaeche, 99999999, false);
}

void stammschlaege::txtentfernung_LostFocus()
{
    betragPruefen(txtentfernung, 99999900, false);
}

void stammschlaege::txtFahrzeit_LostFocus()
{
    betragPruefen(txtFahrzeit, 99999, false);
}

void stammschlaege::beforeLoad()
{
    eigentuemer.listeLaden(wert(QStringLiteral("Eigentümer")));
    kg.listeLaden(wert(QStringLiteral("Kg")));
    m_kg = {};
}

void stammschlaege::newExtra()
{
    m_kg = {};
}

void stammschlaege::saveExtra()
{
    const QVariant besitzer = eigentuemer.schluessel();
    // The owner's name line as it stands now: the list filters and sorts by it.
    QVariant name;
    QSqlQuery q(dat->database());
    if (const DbError e = Db::query(q, QStringLiteral("select Namenszeile from Kunden where lnummer = ?"), {besitzer}))
        throw e;
    if (q.next())
        name = q.value(0);
    setzen(QStringLiteral("EigentuemerBez"), name);
}

QList<QWidget *> stammschlaege::enterChain() const
{
    return {txtMFA, txtbezeichnung, eigentuemer.cbo, kg.cbo, txtflaeche, txtentfernung, txtFahrzeit};
}
