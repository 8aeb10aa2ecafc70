#include "stammfahrzeuge.h"

#include "common/datacontrol.h"
#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>

namespace {

CatalogueParameters vehicleParameters()
{
    return {QStringLiteral("stammFahrzeuge"), QStringLiteral("Fahrzeuge"),    QStringLiteral("Fahrzeuge"),
            QStringLiteral("panFahrzeuge"),   QStringLiteral("tabFahrzeuge"), QStringLiteral("Fahrzeuge")};
}

// The owners and drivers: addresses of the role and the built-in one, by short name. A single
// typed letter chooses the short names only while the article filter setting is on; this window
// reads that setting, not the address filter.
LookupFamily adressen(const QString &rolle)
{
    // "+aktiv" keeps the state's index out of the plan: the list's first rows then come along the
    // short-name index instead of from a sort of every address of the role.
    const QString rollenZeilen = QStringLiteral("(+aktiv = 1 and %1 = 1) or +aktiv = -1").arg(rolle);
    LookupFamily f = Families::Kunde();
    f.neuBedingung = rollenZeilen;
    f.ladenBedingung = QStringLiteral("%1 or lnummer = ?").arg(rollenZeilen);
    f.oeffnenBedingung = f.ladenBedingung;
    f.suchenBedingung = rollenZeilen;
    f.armed = LookupFamily::Armed::ClearWindow;
    f.codeColumn = LookupFamily::Switches::FilterArtikel;
    f.codeFilter = LookupFamily::Switches::FilterArtikel;
    f.messageMaster = false;
    f.longList = true;
    return f;
}

// The trailers: the vehicles that are no tractors, and the built-in one. The vehicles grow with
// the plant: read as the list is shown.
LookupFamily anhaenger()
{
    LookupFamily f = ParentLookup::katalogFamilie(QStringLiteral("Fahrzeuge"));
    f.neuBedingung = QStringLiteral("aktiv <> 0 and zugmaschine = 0");
    f.ladenBedingung = QStringLiteral("(aktiv <> 0 and zugmaschine = 0) or lnummer = ?");
    f.oeffnenBedingung = f.ladenBedingung;
    f.suchenBedingung = f.neuBedingung;
    f.longList = true;
    return f;
}

// The first key of the built-in row of a table; Null when there is none.
QVariant eingebaut(DataControl &d, const QString &tabelle)
{
    QSqlQuery q(d.database());
    if (q.exec(QStringLiteral("select lnummer from \"%1\" where aktiv = -1 order by lnummer limit 1").arg(tabelle)) &&
        q.next())
        return q.value(0);
    return {};
}

} // namespace

stammFahrzeuge::stammFahrzeuge(stamm *baum, QWidget *parent)
    : Katalogformular(vehicleParameters(), baum, parent), m_formular(formular<Ui::stammFahrzeuge>(*this)),
      eigentuemer(*this, paneigentuemer, cboeigentuemer, QStringLiteral("Kunden"), QStringLiteral("Eigentümer"),
                  adressen(QStringLiteral("ZuordnungEigentuemer"))),
      mitarbeiter(*this, panMitarbeiter, cboMitarbeiter, QStringLiteral("Kunden"), QStringLiteral("Mitarbeiter"),
                  adressen(QStringLiteral("ZuordnungMitarbeiter"))),
      messwert(*this, panMesswert, cboMesswert, QStringLiteral("Messwerte"), QStringLiteral("Messwert"),
               ParentLookup::katalogFamilie(QStringLiteral("Messwerte"))),
      anhaenger1(*this, panAnhaenger1, cboanhaenger1, QStringLiteral("Fahrzeuge"), QStringLiteral("Anhänger1"),
                 anhaenger()),
      anhaenger2(*this, panAnhaenger2, cboanhaenger2, QStringLiteral("Fahrzeuge"), QStringLiteral("Anhänger2"),
                 anhaenger())
{
    // The stored fields beyond the template's, in the order of the load, with what a new vehicle
    // shows: the built-in address, measured value and vehicle, no weight or costs, the tare taken
    // now, weighed.
    using K = RecordField::Kind;
    const auto adresse = [this] { return eingebaut(*dattemp, QStringLiteral("Kunden")); };
    const auto null = [] { return QVariant::fromValue(Currency::fromInt(0)); };
    // A trailer field that holds no key names the built-in vehicle, so the vehicle's road train
    // still joins in every list that reads it.
    const auto ohneAnhaenger = [] { return QVariant(g().StdLNrFahrzeuge); };
    setStoredFields({
        {"zugmaschine", K::Flag, chkZugmaschine},
        {"Eigentümer", K::Key, nullptr, &eigentuemer, adresse},
        {"Mitarbeiter", K::Key, nullptr, &mitarbeiter, adresse},
        {"Messwert", K::Key, nullptr, &messwert, [this] { return eingebaut(*dattemp, QStringLiteral("Messwerte")); }},
        {"Anhänger1", K::Key, nullptr, &anhaenger1, ohneAnhaenger, true},
        {"Anhänger2", K::Key, nullptr, &anhaenger2, ohneAnhaenger, true},
        {"Eigengewicht", K::Amount, txteigengewicht, nullptr, null},
        {"Eigengewichtdatum", K::Date, txteigengewichtdatum, nullptr,
         [] { return QVariant(Clock::now().date().toString(QStringLiteral("yyyyMMdd"))); }},
        {"Eigengewichtuhrzeit", K::Time, txteigengewichtuhrzeit, nullptr,
         [] { return QVariant(Clock::now().time().toString(QStringLiteral("HHmmss"))); }},
        {"Kennzeichen", K::Trimmed, txtkennzeichen},
        {"fixkostenh", K::Amount, txtFixeKosten, nullptr, null},
        {"variablekostenh", K::Amount, txtVariableKosten, nullptr, null},
        {"wiegen", K::Flag, chkwiegen, nullptr, [] { return QVariant(1); }},
        {"verrechnen", K::Flag, chkverrechnen},
        {"warten", K::Flag, chkwarten},
        {"Tanken", K::Flag, chktanken},
        {"TNummer", K::Trimmed, txtTNummer},
        {"TBezeichnung", K::Trimmed, txtTBezeichnung},
        {"TPin", K::Trimmed, txtTPin},
        {"TKey", K::Trimmed, txtTKey},
    });
    betragsfeld(txteigengewicht, QStringLiteral("###,##0"), Currency::fromInt(999999));
    betragsfeld(txtFixeKosten, QStringLiteral("###,##0.00"), Currency::fromRaw(9999999900));
    betragsfeld(txtVariableKosten, QStringLiteral("###,##0.00"), Currency::fromRaw(9999999900));
    formZeilen(fahrzeugRows);
    seiteEinfuegen(panTanken, QStringLiteral("Tanken"));
    delete m_formular;
    m_formular = nullptr;

    // The look-up fields: entering lists, typing searches, a chosen row is taken, leaving checks.
    for (ParentLookup *l : {&eigentuemer, &mitarbeiter, &messwert, &anhaenger1, &anhaenger2})
        nachschlagAnmelden(*l);

    feldAnmelden(txteigengewicht, [this] { txteigengewicht_LostFocus(); });
    feldAnmelden(txtFixeKosten, [this] { txtFixeKosten_LostFocus(); });
    feldAnmelden(txtVariableKosten, [this] { txtVariableKosten_LostFocus(); });
    zahlfeldAnmelden(txteigengewicht, [this] { txteigengewicht_LostFocus(); });
    zahlfeldAnmelden(txtFixeKosten, [this] { txtFixeKosten_LostFocus(); });
    zahlfeldAnmelden(txtVariableKosten, [this] { txtVariableKosten_LostFocus(); });
    feldAnmelden(txteigengewichtdatum, [this] { txteigengewichtdatum_LostFocus(); });
    feldAnmelden(txteigengewichtuhrzeit, [this] { txteigengewichtuhrzeit_LostFocus(); });
    // A date or time the field refuses (none such, incomplete) is the field's own error.
    connect(txteigengewichtdatum, &EntryField::invalidEntry, this, [this] { txteigengewichtdatum_Error(); });
    connect(txteigengewichtuhrzeit, &EntryField::invalidEntry, this, [this] { txteigengewichtuhrzeit_Error(); });

    // Fields without a check of their own only re-arm the checks when left.
    for (QWidget *w : std::initializer_list<QWidget *>{txtkennzeichen, chkwiegen, chkverrechnen, chkwarten, chktanken})
        feldAnmelden(w, [this] { Kontrolle = 1; });
    onGotFocus(chkZugmaschine, [this] { feldBetreten(); });
    onLostFocus(chkZugmaschine, [this] { Kontrolle = 1; });
    onKeyPress(chkZugmaschine, [this](int &k) {
        if (g().EnterAlsTab != 1 || k != 13)
            return;
        k = 0;
        txtbezeichnung->setFocus(Qt::TabFocusReason);
    });
    // The dispenser fields form a ring of their own: Enter never leaves their page.
    const QList<QLineEdit *> ring{txtTNummer, txtTBezeichnung, txtTPin, txtTKey};
    for (int i = 0; i < ring.size(); ++i) {
        QLineEdit *naechstes = ring[(i + 1) % ring.size()];
        onGotFocus(ring[i], [this] { feldBetreten(); });
        onLostFocus(ring[i], [this] { Kontrolle = 1; });
        onKeyPress(ring[i], [naechstes](int &k) {
            if (g().EnterAlsTab != 1 || k != 13)
                return;
            k = 0;
            naechstes->setFocus(Qt::TabFocusReason);
        });
    }
}

QList<ParentLookup *> stammFahrzeuge::lookups()
{
    return {&eigentuemer, &mitarbeiter, &messwert, &anhaenger1, &anhaenger2};
}

int stammFahrzeuge::TextAnzeigeEigentuemer(qint64 lnummer)
{
    return eigentuemer.textanzeige(lnummer);
}

int stammFahrzeuge::TextAnzeigeMitarbeiter(qint64 lnummer)
{
    return mitarbeiter.textanzeige(lnummer);
}

int stammFahrzeuge::TextAnzeigeMesswert(qint64 lnummer)
{
    return messwert.textanzeige(lnummer);
}

int stammFahrzeuge::TextAnzeigeAnhaenger1(qint64 lnummer)
{
    return anhaenger1.textanzeige(lnummer);
}

int stammFahrzeuge::TextAnzeigeAnhaenger2(qint64 lnummer)
{
    return anhaenger2.textanzeige(lnummer);
}

void stammFahrzeuge::kontrollieren()
{
    if (!isVisible())
        return;
    pruefungen({
        [this] { txtnummer_LostFocus(); },
        [this] { txtbezeichnung_LostFocus(); },
        [this] { eigentuemer.LostFocus(); },
        [this] { mitarbeiter.LostFocus(); },
        [this] { messwert.LostFocus(); },
        [this] { txteigengewicht_LostFocus(); },
        [this] { txteigengewichtdatum_LostFocus(); },
        [this] { txteigengewichtuhrzeit_LostFocus(); },
        [this] { txtFixeKosten_LostFocus(); },
        [this] { txtVariableKosten_LostFocus(); },
    });
}

void stammFahrzeuge::beforeLoad()
{
    for (ParentLookup *l : lookups())
        l->listeLaden(wert(l->beschreibung().feld));
}

QList<QWidget *> stammFahrzeuge::enterChain() const
{
    return {txtbezeichnung,
            eigentuemer.cbo,
            mitarbeiter.cbo,
            messwert.cbo,
            txteigengewicht,
            txteigengewichtdatum,
            txteigengewichtuhrzeit,
            txtkennzeichen,
            txtFixeKosten,
            txtVariableKosten,
            anhaenger1.cbo,
            anhaenger2.cbo,
            chkwiegen,
            chkverrechnen,
            chkwarten,
            chktanken};
}

QList<QWidget *> stammFahrzeuge::tabReihenfolge() const
{
    QList<QWidget *> r = Katalogformular::tabReihenfolge();
    r.insert(r.indexOf(chkaktiv) + 1, chkZugmaschine);
    const qsizetype anmerkung = r.indexOf(static_cast<QWidget *>(txtanmerkung));
    for (QWidget *t : std::initializer_list<QWidget *>{txtTKey, txtTPin, txtTBezeichnung, txtTNummer})
        r.insert(anmerkung, t);
    return r;
}

// ---- checks of the weight, cost, date and time fields ---------------------------------------

void stammFahrzeuge::txteigengewicht_LostFocus()
{
    betragPruefen(txteigengewicht, 99999900, false);
}

void stammFahrzeuge::txteigengewicht_Error()
{
    rejectField(txteigengewicht, false);
}

void stammFahrzeuge::txtFixeKosten_LostFocus()
{
    betragPruefen(txtFixeKosten, 99999999, false);
}

void stammFahrzeuge::txtFixeKosten_Error()
{
    rejectField(txtFixeKosten, false);
}

void stammFahrzeuge::txtVariableKosten_LostFocus()
{
    betragPruefen(txtVariableKosten, 99999999, false);
}

void stammFahrzeuge::txtVariableKosten_Error()
{
    rejectField(txtVariableKosten, false);
}

void stammFahrzeuge::checkMoment(const std::function<QString()> &wert, const std::function<void()> &jetzt,
                                 const std::function<void()> &fehler)
{
    if (Kontrolle == 1) {
        Fehler = 0;
        if (wert().isEmpty())
            jetzt();
        if (wert().isEmpty())
            fehler();
    }
    Kontrolle = 1;
}

void stammFahrzeuge::txteigengewichtdatum_LostFocus()
{
    checkMoment([this] { return txteigengewichtdatum->value(); },
                [this] { txteigengewichtdatum->setValue(Clock::today().toString(QStringLiteral("yyyyMMdd"))); },
                [this] { txteigengewichtdatum_Error(); });
}

void stammFahrzeuge::txteigengewichtdatum_Error()
{
    momentError(txteigengewichtdatum, QStringLiteral("txtdatum"));
}

void stammFahrzeuge::txteigengewichtuhrzeit_LostFocus()
{
    checkMoment([this] { return txteigengewichtuhrzeit->value(); },
                [this] { txteigengewichtuhrzeit->setValue(Clock::now().time().toString(QStringLiteral("HHmmss"))); },
                [this] { txteigengewichtuhrzeit_Error(); });
}

void stammFahrzeuge::txteigengewichtuhrzeit_Error()
{
    momentError(txteigengewichtuhrzeit, QStringLiteral("txtzeit"));
}

void stammFahrzeuge::momentError(QWidget *feld, const QString &element)
{
    Fehler = 1;
    tab->setCurrentIndex(0);
    dialogs().plainMessage(text(element, {}, QStringLiteral("fehler1")));
    Kontrolle = 0;
    if (feld->isVisible())
        feld->setFocus(Qt::OtherFocusReason);
}
