#include "stammzapfsaeulen.h"

#include "common/datacontrol.h"
#include "masterdata/stamm.h"
#include "ui/lookupcombo.h"

#include <QLabel>
#include <QLineEdit>

namespace {

CatalogueParameters pumpParameters()
{
    CatalogueParameters p{QStringLiteral("StammZapfsäulen"), QStringLiteral("Zapfsäulen"),
                          QStringLiteral("Zapfsäulen"),      QStringLiteral("panZapfsäulen"),
                          QStringLiteral("tabZapfsäulen"),   QStringLiteral("Zapfsäulen")};
    p.nummerSpalte = {QStringLiteral("Kürzel"), true};
    p.nummerSortierung = QStringLiteral("Kürzel");
    return p;
}

// The fuel-station articles: a new pump is offered the active ones and the built-in row, a stored
// one keeps its own article even when it is no longer active or sold at the station.
LookupFamily tankstellenArtikel()
{
    LookupFamily f = Families::Artikel(0);
    const QString aktive = QStringLiteral("(aktiv = 1 and TankstellenArtikel = 1)");
    f.neuBedingung = aktive + QStringLiteral(" or aktiv = -1");
    f.ladenBedingung = QStringLiteral("TankstellenArtikel = 1 or lnummer = ?");
    f.oeffnenBedingung = aktive + QStringLiteral(" or lnummer = ?");
    f.suchenBedingung = f.neuBedingung;
    f.armed = LookupFamily::Armed::ClearWindow;
    return f;
}

} // namespace

StammZapfsaeulen::StammZapfsaeulen(stamm *baum, QWidget *parent)
    : Katalogformular(pumpParameters(), baum, parent), m_formular(formular<Ui::StammZapfsaeulen>(*this)),
      artikel(*this, panArtikel, cboArtikel, QStringLiteral("Artikel"), QStringLiteral("Artikel"), tankstellenArtikel())
{
    txtKuerzel = txtnummer;
    txtKuerzel->setObjectName(QStringLiteral("txtKürzel"));
    panKuerzel = pannummer;
    panKuerzel->setObjectName(QStringLiteral("panKürzel"));
    formZeilen(m_formular);
    m_formular = nullptr;
    // The article, a new pump's the first its list offers.
    setStoredFields({{"Artikel", RecordField::Kind::Key, nullptr, &artikel, {}, false, true}});
    nachschlagAnmelden(artikel);
}

void StammZapfsaeulen::beforeLoad()
{
    artikel.listeLaden(wert(QStringLiteral("Artikel")));
}

void StammZapfsaeulen::checkExtra()
{
    if (artikel.LostFocus() == 0)
        Fehler = 1;
}

QList<QWidget *> StammZapfsaeulen::enterChain() const
{
    return {txtbezeichnung, artikel.cbo};
}

void StammZapfsaeulen::registrieren()
{
    stamm::editorRegistrieren(QStringLiteral("Zapfsäulen"),
                              [](stamm *b) -> QWidget * { return new StammZapfsaeulen(b); });
}
