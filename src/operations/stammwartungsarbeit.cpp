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
    // The stored fields beyond the template's, in the order of the load: a new job names the
    // built-in rows, with no interval.
    using K = RecordField::Kind;
    setStoredFields({
        {"Analyse", K::Key, nullptr, &analyse, [] { return QVariant(g().StdLNrAnalyse); }},
        {"Arbeitsbereich", K::Key, nullptr, &arbeitsbereich, [] { return QVariant(g().StdLNrArbeitsbereiche); }},
        {"Mitarbeiter", K::Key, nullptr, &kunde, [] { return QVariant(g().StdLNrKunden); }},
        {"Fahrzeug", K::Key, nullptr, &fahrzeug, [] { return QVariant(g().StdLNrFahrzeuge); }},
        {"Intervall", K::Whole, txtIntervall, nullptr, [] { return QVariant(0); }},
    });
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

void StammWartungsarbeit::beforeLoad()
{
    for (ParentLookup *l : verweise())
        l->listeLaden(wert(l->beschreibung().feld));
}

void StammWartungsarbeit::checkExtra()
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
