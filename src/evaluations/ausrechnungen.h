#pragma once

#include "zeitraumauswertung.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

// The kinds of the invoice evaluation: the outgoing (7 on payment terms, 8 cash) or the incoming
// invoices (17, 18), narrowed by payment state. The clause on `Vorgänge` for the three boxes;
// empty when none is ticked.
QString Rechnungsarten(bool eingang, bool bar, bool offen, bool bezahlt);

// `AusRechnungen`: the invoice heads of a period as the list "Allgemein_Rechnungen_Liste", by
// direction (as the user's rights allow: code "04" outgoing, "07" incoming) and payment state.
class AusRechnungen : public Zeitraumauswertung
{
    Q_OBJECT
public:
    explicit AusRechnungen(QWidget *parent = nullptr);

    QGroupBox *fraRechnungen;
    QRadioButton *optAusgangsrechnungen;
    QRadioButton *optEingangsrechnung;
    QGroupBox *fraKomponenten;
    QCheckBox *chkBarrechnung;
    QCheckBox *chkZielrechnungOffen;
    QCheckBox *chkZielrechnungBezahlt;

    // The condition on `Vorgänge`: the period on `Datum1` and the kinds. Sets `KeineDaten`; after
    // a message (nothing found, a failure) the condition matches nothing.
    SqlFilter GlobalerFilter();

protected:
    QString berichtsfilter() const override;
    QString alleAbfrage() const override;
    void anfangsauswahl() override;
    QWidget *ersteAuswahl() override;
    QWidget *enterZiel(QObject *watched) override;
    bool vorbedingung() override;
    std::optional<ReportFilter> auswahl() override;

private:
    void RechteCodesPruefen(const QString &codes);
};
