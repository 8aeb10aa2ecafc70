#include "stammfunksender.h"

#include "common/datacontrol.h"
#include "masterdata/stamm.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

constexpr qint64 HighestKey = 999;

CatalogueParameters senderParameter()
{
    CatalogueParameters p{QStringLiteral("stammFunksender"), QStringLiteral("Funksender"),
                          QStringLiteral("Sender"),          QStringLiteral("panFunksender"),
                          QStringLiteral("tabFunksender"),   QStringLiteral("Funksender")};
    // Transmitters are chosen by their key as often as by name: it gets a column and a filter cell.
    p.zusatzSpalte = QStringLiteral("Taste");
    p.zusatzSortierung = QStringLiteral("Taste");
    p.nameMitZahl = true;
    return p;
}

// A refused preset keeps the window's checks from going on, the article's too: no transmitter is
// stored with a preset its user did not choose.
LookupFamily preset(LookupFamily f)
{
    f.armed = LookupFamily::Armed::ClearWindow;
    // The articles grow with the plant: read as the list is shown.
    f.longList = true;
    return f;
}

// The address preset: every address that is not switched off; a loaded transmitter's list holds
// only customers and suppliers beside its own address, as it always has.
LookupFamily adresse()
{
    LookupFamily f = Families::Kunde(0);
    f.ladenBedingung =
        QStringLiteral("aktiv = -1 or (aktiv = 1 and (ZuordnungKunde = 1 or ZuordnungLieferant = 1)) or lnummer = ?");
    f.armed = LookupFamily::Armed::KeepWindow;
    f.messageMaster = true;
    f.longList = true;
    return f;
}

// The presets over numbered catalogues: shown and typed with the number in four places. The
// fields and vehicles grow with the plant: read as the list is shown.
LookupFamily nummern(const QString &tabelle)
{
    LookupFamily f = Families::numberFamily(tabelle, {});
    f.anzeige = LookupFamily::Anzeige::N4;
    f.secondKey = LookupFamily::SecondKey::Number4;
    f.armed = LookupFamily::Armed::ClearWindow;
    f.longList = true;
    return f;
}

} // namespace

stammFunksender::stammFunksender(stamm *baum, QWidget *parent)
    : Katalogformular(senderParameter(), baum, parent), m_formular(formular<Ui::stammFunksender>(*this)),
      artikel(*this, panArtikel, cboArtikel, QStringLiteral("Artikel"), QStringLiteral("Artikel"),
              preset(Families::Artikel(0))),
      kunde(*this, panKunde, cboKunde, QStringLiteral("Kunden"), QStringLiteral("Adresse"), adresse()),
      schlag(*this, pansenderschlag, cbosenderschlag, QStringLiteral("Schläge"), QStringLiteral("Schlag"),
             nummern(QStringLiteral("Schläge"))),
      zuordnung(*this, pansenderzuordnung, cbosenderzuordnung, QStringLiteral("Zuordnungen"),
                QStringLiteral("Zuordnung"), nummern(QStringLiteral("Zuordnungen"))),
      fahrzeug1(*this, pansenderfahrzeug1, cbosenderfahrzeug1, QStringLiteral("Fahrzeuge"), QStringLiteral("Fahrzeug1"),
                nummern(QStringLiteral("Fahrzeuge"))),
      fahrzeug2(*this, pansenderfahrzeug2, cbosenderfahrzeug2, QStringLiteral("Fahrzeuge"), QStringLiteral("Fahrzeug2"),
                nummern(QStringLiteral("Fahrzeuge"))),
      fahrzeug3(*this, pansenderfahrzeug3, cbosenderfahrzeug3, QStringLiteral("Fahrzeuge"), QStringLiteral("Fahrzeug3"),
                nummern(QStringLiteral("Fahrzeuge")))
{
    artikel.cbo->setColumns({QStringLiteral("Kürzel"), QStringLiteral("Bezeichnung")});
    kunde.cbo->setColumns({QStringLiteral("Kürzel"), QStringLiteral("Name")});

    betragsfeld(txtsendertaste, QStringLiteral("##0"), Currency::fromInt(HighestKey));
    // The stored fields beyond the template's, in the order of the load: a new transmitter is
    // offered the next key, each preset the first row of its list, the vehicles' tare unused.
    using K = RecordField::Kind;
    setStoredFields({
        {"Taste", K::Whole, txtsendertaste, nullptr, [this] { return QVariant(neueTaste()); }},
        {"Artikel", K::Key, nullptr, &artikel, {}, false, true},
        {"Adresse", K::Key, nullptr, &kunde, {}, false, true},
        {"Schlag", K::Key, nullptr, &schlag, {}, false, true},
        {"Zuordnung", K::Key, nullptr, &zuordnung, {}, false, true},
        {"Fahrzeug1", K::Key, nullptr, &fahrzeug1, {}, false, true},
        {"Fahrzeug2", K::Key, nullptr, &fahrzeug2, {}, false, true},
        {"Fahrzeug3", K::Key, nullptr, &fahrzeug3, {}, false, true},
        {"Leergewichtverwenden", K::Flag, chksenderleergewicht},
    });
    formZeilen(m_formular);
    m_formular = nullptr;
    for (ParentLookup *l : voreinstellungen())
        nachschlagAnmelden(*l);

    feldAnmelden(txtsendertaste, [this] { txtsendertaste_LostFocus(); });
    zahlfeldAnmelden(txtsendertaste, [this] { txtsendertaste_LostFocus(); });
    feldAnmelden(chksenderleergewicht, [this] { Kontrolle = 1; });
}

QList<ParentLookup *> stammFunksender::voreinstellungen()
{
    return {&artikel, &kunde, &schlag, &zuordnung, &fahrzeug1, &fahrzeug2, &fahrzeug3};
}

qint64 stammFunksender::neueTaste() const
{
    QSqlQuery q(dattemp->database());
    if (const DbError e = Db::query(q, QStringLiteral("select max(Taste) from Sender")))
        throw e;
    if (!q.next() || q.value(0).isNull())
        return 1;
    const qint64 hoechste = q.value(0).toLongLong();
    return hoechste < HighestKey ? hoechste + 1 : 0;
}

void stammFunksender::txtsendertaste_LostFocus()
{
    betragPruefen(txtsendertaste, HighestKey * 100, true);
}

void stammFunksender::beforeLoad()
{
    for (ParentLookup *l : voreinstellungen())
        l->listeLaden(wert(l->beschreibung().feld));
}

void stammFunksender::checkExtra()
{
    // The key, then the presets in the order of the frame; the first refusal stops the save.
    pruefungen({[this] { txtsendertaste_LostFocus(); },
                [this] {
                    for (ParentLookup *l : voreinstellungen())
                        if (l->LostFocus() == 0) {
                            Fehler = 1;
                            return;
                        }
                }});
}

QList<QWidget *> stammFunksender::enterChain() const
{
    return {txtbezeichnung, txtsendertaste, artikel.cbo,   kunde.cbo,     schlag.cbo,
            zuordnung.cbo,  fahrzeug1.cbo,  fahrzeug2.cbo, fahrzeug3.cbo, chksenderleergewicht};
}

void stammFunksender::registrieren()
{
    stamm::editorRegistrieren(QStringLiteral("Funksender"),
                              [](stamm *baum) -> QWidget * { return new stammFunksender(baum); });
}
