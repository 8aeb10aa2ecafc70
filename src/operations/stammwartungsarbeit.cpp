#include "stammwartungsarbeit.h"

#include "common/datacontrol.h"
#include "masterdata/stamm.h"
#include "platform/globals.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr qint64 HighestInterval = 999;

CatalogueParameters jobParameter()
{
    CatalogueParameters p{QStringLiteral("StammWartungsarbeit"), QStringLiteral("Wartungsarbeit"),
                          QStringLiteral("Wartungsarbeit"),      QStringLiteral("panWartungsarbeit"),
                          QStringLiteral("TabWartungsarbeit"),   QStringLiteral("Wartungsarbeit")};
    // Two jobs may share a number; both are listed.
    p.eindeutigeNummer = false;
    return p;
}

// The employee: a new job's list holds every address, which grows with the plant.
LookupFamily mitarbeiter()
{
    LookupFamily f = Families::KundeStamm();
    f.longList = true;
    return f;
}

// The vehicles grow with the plant too.
LookupFamily fahrzeuge()
{
    LookupFamily f = Families::Fahrzeug();
    f.longList = true;
    return f;
}

} // namespace

StammWartungsarbeit::StammWartungsarbeit(stamm *baum, QWidget *parent)
    : Katalogformular(jobParameter(), baum, parent), m_formular(formular<Ui::StammWartungsarbeit>(*this)),
      analyse(*this, panAnalyse, cboAnalyse, QStringLiteral("Analyse"), QStringLiteral("Analyse"), Families::Analyse()),
      arbeitsbereich(*this, panArbeitsbereich, cboArbeitsbereich, QStringLiteral("Arbeitsbereiche"),
                     QStringLiteral("Arbeitsbereich"), Families::Arbeitsbereich()),
      kunde(*this, panKunde, cboKunde, QStringLiteral("Kunden"), QStringLiteral("Mitarbeiter"), mitarbeiter()),
      fahrzeug(*this, panFahrzeug, cboFahrzeug, QStringLiteral("Fahrzeuge"), QStringLiteral("Fahrzeug"),
               fahrzeuge())
{
    betragsfeld(txtIntervall, QStringLiteral("##0"), Currency::fromInt(HighestInterval));
    formZeilen(m_formular);
    m_formular = nullptr;
    for (ParentLookup *l : verweise())
        nachschlagAnmelden(*l);
    txtbezeichnung->setMaxLength(30);
    feldAnmelden(txtIntervall, [this] { txtIntervall_LostFocus(); });
    zahlfeldAnmelden(txtIntervall, [this] { txtIntervall_LostFocus(); });
}

QList<ParentLookup *> StammWartungsarbeit::verweise()
{
    return {&analyse, &arbeitsbereich, &kunde, &fahrzeug};
}

void StammWartungsarbeit::txtIntervall_LostFocus()
{
    betragPruefen(txtIntervall, HighestInterval * 100, true);
}

void StammWartungsarbeit::vorLaden()
{
    for (ParentLookup *l : verweise())
        l->listeLaden(wert(l->beschreibung().feld));
}

void StammWartungsarbeit::ladenExtra()
{
    for (ParentLookup *l : verweise())
        l->zeigen(wert(l->beschreibung().feld));
    const QVariant intervall = wert(QStringLiteral("Intervall"));
    txtIntervall->setValue(intervall.isNull() ? std::nullopt
                                              : std::optional(Currency::fromInt(intervall.toLongLong())));
}

void StammWartungsarbeit::neuExtra()
{
    const Globals &gl = g();
    analyse.neu(gl.StdLNrAnalyse);
    arbeitsbereich.neu(gl.StdLNrArbeitsbereiche);
    kunde.neu(gl.StdLNrKunden);
    fahrzeug.neu(gl.StdLNrFahrzeuge);
    txtIntervall->setValue(Currency::fromInt(0));
}

void StammWartungsarbeit::speichernExtra()
{
    for (ParentLookup *l : verweise())
        setzen(l->beschreibung().feld, l->schluessel());
    // A whole number: stored as such, not as an amount.
    const std::optional<Currency> intervall = txtIntervall->value();
    setzen(QStringLiteral("Intervall"), intervall ? intervall->raw() / Currency::fromInt(1).raw() : 0);
}

void StammWartungsarbeit::aktivierenExtra(bool ein)
{
    for (ParentLookup *l : verweise())
        l->cbo->setEnabled(ein);
    txtIntervall->setEnabled(ein);
}

void StammWartungsarbeit::kontrollierenExtra()
{
    // The look-ups in the order of the Enter key, then the interval; the first refusal stops.
    QList<std::function<void()>> reihe;
    for (ParentLookup *l : verweise())
        reihe << [this, l] {
            if (l->LostFocus() == 0)
                Fehler = 1;
        };
    reihe << [this] { txtIntervall_LostFocus(); };
    pruefungen(reihe);
}

QList<QWidget *> StammWartungsarbeit::enterChain() const
{
    return {txtbezeichnung, analyse.cbo, arbeitsbereich.cbo, kunde.cbo, fahrzeug.cbo, txtIntervall};
}

void StammWartungsarbeit::registrieren()
{
    stamm::editorRegistrieren(QStringLiteral("Wartungsarbeit"),
                              [](stamm *b) -> QWidget * { return new StammWartungsarbeit(b); });
}
