#pragma once

#include "ui_katalogliste.h"

#include "reports/auswertungsdruck.h"


// One row of the catalogue lists: the window, its caption, the table its template lists, the
// report name its templates contain, the column the rows are ordered by, whether the row filter
// is the wide one, and whether Enter walks row filter, report chooser and print button.
struct CatalogueListParameters
{
    const char *fenster;
    const char *titel;
    const char *tabelle;
    const char *bericht;
    const char *ordnung;
    bool breiterFilter;
    bool enterWeiter;
};

// The list print of one master-data catalogue: active, inactive or all rows (never the built-in
// row), through a list template whose name contains the catalogue's report name.
class Katalogliste : public AuswertungsDruck, public Ui::Katalogliste
{
    Q_OBJECT
public:
    Katalogliste(const CatalogueListParameters &p, QWidget *parent = nullptr);

    static const QList<CatalogueListParameters> &parameter();
    static const CatalogueListParameters *parameter(const QString &fenster);
    // Registers every catalogue list with the evaluation group.
    static void registrieren();

    const CatalogueListParameters &daten() const { return m_p; }

protected:
    std::optional<ReportFilter> auswahl() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    CatalogueListParameters m_p;
    bool m_geladen = false;
};

// The members, one line each.
#define FERMO_KATALOGLISTE(Klasse, Windows)                                                                    \
    class Klasse : public Katalogliste                                                                                 \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Klasse(QWidget *parent = nullptr) : Katalogliste(*parameter(QStringLiteral(Windows)), parent) \
        {                                                                                                              \
        }                                                                                                              \
    };
FERMO_KATALOGLISTE(AusArtikelgruppen, "AusArtikelgruppen")
FERMO_KATALOGLISTE(AusBankverbindungen, "AusBankverbindungen")
FERMO_KATALOGLISTE(AusBezirke, "AusBezirke")
FERMO_KATALOGLISTE(AusEigentuemer, "AusEigentümer")
FERMO_KATALOGLISTE(AusEinheiten, "AusEinheiten")
FERMO_KATALOGLISTE(AusFahrzeuge, "AusFahrzeuge")
FERMO_KATALOGLISTE(AusGebinde, "AusGebinde")
FERMO_KATALOGLISTE(AusKostenstellen, "AusKostenstellen")
FERMO_KATALOGLISTE(AusKundengruppen, "AusKundengruppen")
FERMO_KATALOGLISTE(AusLagerstellen, "AusLagerstellen")
FERMO_KATALOGLISTE(AusLaender, "AusLänder")
FERMO_KATALOGLISTE(AusMesswerte, "AusMesswerte")
FERMO_KATALOGLISTE(AusMitarbeiter, "AusMitarbeiter")
FERMO_KATALOGLISTE(AusPreisliste, "AusPreisliste")
FERMO_KATALOGLISTE(AusQualitaetskriterien, "AusQualitätskriterien")
FERMO_KATALOGLISTE(AusSchlaege, "AusSchläge")
FERMO_KATALOGLISTE(AusStaaten, "AusStaaten")
FERMO_KATALOGLISTE(AusStandorte, "AusStandorte")
FERMO_KATALOGLISTE(AusSteuergruppen, "AusSteuergruppen")
FERMO_KATALOGLISTE(AusSteuersaetze, "AusSteuersätze")
FERMO_KATALOGLISTE(AusTouren, "AusTouren")
FERMO_KATALOGLISTE(AusZahlungsziele, "AusZahlungsziele")
FERMO_KATALOGLISTE(AusZapfsaeulen, "AusZapfsäulen")
FERMO_KATALOGLISTE(AusWartungsarbeit, "AusWartungsarbeit")
FERMO_KATALOGLISTE(AusZuordnungen, "AusZuordnungen")
FERMO_KATALOGLISTE(AusGrafik, "AusGrafik")
FERMO_KATALOGLISTE(AusKalibrierung, "AusKalibrierung")
FERMO_KATALOGLISTE(AusArbeitsbereiche, "AusArbeitsbereiche")
FERMO_KATALOGLISTE(AusAnalyse, "AusAnalyse")
FERMO_KATALOGLISTE(AusAnalyseparameter, "AusAnalyseparameter")
#undef FERMO_KATALOGLISTE
