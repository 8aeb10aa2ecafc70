/*
 * Turns the chosen direction, payment boxes and period into one condition on `Vorgänge` and hands
 * it to the report, sorted by date and number. The user's rights decide which directions can be
 * picked when the window sets its initial selection. Before printing, a choice with no box ticked
 * is refused; the condition is then built and tried with a short query, and `KeineDaten` carries
 * the outcome to the step that makes the report filter.
 */
#include "ausrechnungen.h"

#include "reports/reporthost.h"

#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// Payment state narrows only the invoices on terms; cash ones are taken whatever their state.
// Outgoing with cash and open ticked gives "(Art = 8 or (Art in (7) and BezahltAbgeschlossen =
// 0))". The outer brackets hold the "or" together when the period is joined to it.
QString Rechnungsarten(bool eingang, bool bar, bool offen, bool bezahlt)
{
    const QString ziel = eingang ? QStringLiteral("17") : QStringLiteral("7");
    const QString barArt = eingang ? QStringLiteral("18") : QStringLiteral("8");
    const QString zielOffen = QStringLiteral("Art in (%1) and BezahltAbgeschlossen = 0").arg(ziel);
    const QString zielBezahlt = QStringLiteral("Art in (%1) and BezahltAbgeschlossen = 1").arg(ziel);
    if (bar) {
        // With both states ticked the state is not tested at all: incoming gives "Art in (17,18)".
        if (offen && bezahlt)
            return QStringLiteral("Art in (%1,%2)").arg(ziel, barArt);
        if (offen)
            return QStringLiteral("(Art = %1 or (%2))").arg(barArt, zielOffen);
        if (bezahlt)
            return QStringLiteral("(Art = %1 or (%2))").arg(barArt, zielBezahlt);
        return QStringLiteral("Art in (%1)").arg(barArt);
    }
    if (offen && bezahlt)
        return QStringLiteral("Art in (%1)").arg(ziel);
    if (offen)
        return zielOffen;
    if (bezahlt)
        return zielBezahlt;
    return {};
}

AusRechnungen::AusRechnungen(QWidget *parent) : Zeitraumauswertung(QStringLiteral("AusRechnungen"), {}, parent)
{
    setWindowTitle(QStringLiteral("Auswertung Rechnungen"));
    Ui::AusRechnungenAuswahl::setupUi(choiceContainer());

    for (QWidget *w : {static_cast<QWidget *>(optAusgangsrechnungen), static_cast<QWidget *>(optEingangsrechnung),
                       static_cast<QWidget *>(chkBarrechnung), static_cast<QWidget *>(chkZielrechnungOffen),
                       static_cast<QWidget *>(chkZielrechnungBezahlt)})
        enterChain(w);
    tabToPrintGroup(chkZielrechnungOffen);
}

QString AusRechnungen::reportFilter() const
{
    return QStringLiteral("Allgemein_Rechnungen_Liste");
}

QString AusRechnungen::allQuery() const
{
    // Covers all four kinds, whatever direction and boxes are chosen at the moment.
    return QStringLiteral("SELECT Datum FROM Bewegungen WHERE Belegeart IN (7, 8, 17, 18) ORDER BY Datum");
}

void AusRechnungen::initialSelection()
{
    chkBarrechnung->setChecked(true);
    chkZielrechnungBezahlt->setChecked(true);
    chkZielrechnungOffen->setChecked(true);
    // The order matters: each permitted call checks its own button, so the later "04" wins and a
    // user with both rights starts on outgoing invoices. With only "07" the incoming button stays
    // chosen.
    RechteCodesPruefen(QStringLiteral("07"));
    RechteCodesPruefen(QStringLiteral("04"));
}

void AusRechnungen::RechteCodesPruefen(const QString &codes)
{
    QRadioButton *opt = codes == QStringLiteral("04")   ? optAusgangsrechnungen
                        : codes == QStringLiteral("07") ? optEingangsrechnung
                                                        : nullptr;
    // Any other code leaves both buttons untouched.
    if (!opt)
        return;
    const bool erlaubt = g().Rechte.mayEvaluate(codes);
    opt->setEnabled(erlaubt);
    if (erlaubt)
        opt->setChecked(true);
}

QWidget *AusRechnungen::firstSelection()
{
    return optAusgangsrechnungen->isChecked() ? optAusgangsrechnungen : optEingangsrechnung;
}

// Enter runs from either direction to cash, paid, open and then `cboLLFilter`; other widgets get
// no successor from here.
QWidget *AusRechnungen::enterSuccessor(QObject *watched)
{
    if (watched == optAusgangsrechnungen || watched == optEingangsrechnung)
        return chkBarrechnung;
    if (watched == chkBarrechnung)
        return chkZielrechnungBezahlt;
    if (watched == chkZielrechnungBezahlt)
        return chkZielrechnungOffen;
    if (watched == chkZielrechnungOffen)
        return cboLLFilter;
    return nullptr;
}

// With no box ticked `Rechnungsarten` returns an empty clause, which would name no kind of
// invoice, so the print stops here with a message.
bool AusRechnungen::vorbedingung()
{
    if (chkBarrechnung->isChecked() || chkZielrechnungOffen->isChecked() || chkZielrechnungBezahlt->isChecked())
        return true;
    dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("NullEingabe"), QStringLiteral("fehler")),
                      g().MeldungTitel2, Dialogs::Icon::Critical);
    return false;
}

SqlFilter AusRechnungen::GlobalerFilter()
{
    // Cleared on each run; a 1 left from an earlier empty search would make `auswahl` give up
    // although rows exist.
    KeineDaten = 0;
    SqlFilter f = zeitraum(QStringLiteral("Datum1"));
    f.add(Rechnungsarten(optEingangsrechnung->isChecked(), chkBarrechnung->isChecked(),
                         chkZielrechnungOffen->isChecked(), chkZielrechnungBezahlt->isChecked()));
    // An emptied date field can match no row: that is "nothing found", without a query.
    if (f.matchesNothing()) {
        KeineDaten = 1;
        keineDatensaetze();
        return f;
    }
    // One row is enough to know that the list will not be empty, hence the limit. When there is
    // none, the returned condition has an empty list of kinds, so a caller that uses it anyway
    // matches nothing.
    if (!zeilenVorhanden(QStringLiteral("SELECT 1 FROM Vorgänge") + f.whereClause() + QStringLiteral(" LIMIT 1"),
                         f.binds()))
        return SqlFilter().in(QStringLiteral("Art"), {});
    return f;
}

std::optional<ReportFilter> AusRechnungen::auswahl()
{
    // `GlobalerFilter` must run first, since it sets the `KeineDaten` tested next; by then the
    // user has seen the message, so the print just ends without a filter.
    const SqlFilter f = GlobalerFilter();
    if (KeineDaten == 1)
        return std::nullopt;
    ReportFilter r = ReportFilter::bedingung(QStringLiteral(" WHERE ") + f.sql(), f.binds());
    r.sortierung(QStringLiteral("Datum1, Nummer"), frmAus9().schemaFelder());
    return r;
}
