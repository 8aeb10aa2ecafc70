// The moisture side of the weighing window: the calibration curve, the meter reading or a stored
// measurement give the moisture and the dry matter of the delivery.
#include "moisturecurve.h"
#include "wiegungen.h"

#include "common/datacontrol.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QPushButton>

namespace {

// An empty field counts as 0, so callers cannot tell it from a typed zero.
double zahl(const NumberField *f)
{
    return f->value().value_or(Currency()).toDouble();
}

// The key of the chosen row is kept as text in the combo's tag, apart from the text the user sees.
qint64 tagZahl(const LookupCombo *c)
{
    return qint64(Val(c->tag()));
}

} // namespace

// The fitted moisture is returned for every status, after a message for anything but Ok. Only
// KeinePaare raises FehlerGlobal, which kalibrierungUebernehmen reads afterwards to mark the curve
// field.
double Wiegungen::BerechnenFM(qint64 kalibrierung, double messwert)
{
    const MoistureCurve::MoistureFit e =
        MoistureCurve(PlantDb::plantDatabase()).BerechnenFM(kalibrierung, messwert);
    if (e.status == MoistureCurve::Status::KeinePaare)
        g().FehlerGlobal = 1;
    if (e.status != MoistureCurve::Status::Ok)
        dialogs().message(MoistureCurve::meldung(e), MessageTitle(5), Dialogs::Icon::Information);
    return e.feuchtigkeit;
}

// Computes moisture and dry matter from the current curve and reading; `kurve` tells whether the
// curve or the reading changed. Both dry matter fields receive the same value.
void Wiegungen::feuchteAktualisieren(bool kurve)
{
    const qint64 kalibrierung = tagZahl(cboKalibrierung);
    const double messwert = zahl(txtMesswert);
    // A dry matter above 0 is overwritten only on an explicit Yes; an empty or zero one is
    // replaced without a question.
    if (zahl(txtTrockenmasse) > 0 &&
        dialogs().message(text(QStringLiteral("cboKalibrierung"), {}, QStringLiteral("1")), MessageTitle(3),
                          Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes) {
        // After a refusal the current inputs become the new baseline, so leaving the field again
        // with the same reading does not repeat the question.
        MesswertAlt = messwert;
        KalibrierungAlt = kalibrierung;
        return;
    }
    const double feuchtigkeit = BerechnenFM(kalibrierung, messwert);
    txtFeuchtigkeit->setValue(Currency::fromDouble(feuchtigkeit));
    const Currency tm = MoistureCurve::trockenmasse(feuchtigkeit);
    txtTM->setValue(tm);
    txtTrockenmasse->setValue(tm);
    if (kurve)
        KalibrierungAlt = kalibrierung;
    else
        MesswertAlt = messwert;
}

void Wiegungen::kalibrierungUebernehmen()
{
    // BerechnenFM sets this flag but does not clear it, so an older 1 would mark the curve field
    // wrongly.
    g().FehlerGlobal = 0;
    feuchteAktualisieren(true);
    if (g().FehlerGlobal == 1)
        fieldError(cboKalibrierung);
}

// Looks for `k` only among the rows datMesswert has loaded, so messungenAnbieten decides what can
// be found. Returns 1 after filling the fields, or 0 with the fields and the tag untouched.
int Wiegungen::TextAnzeigeMesswert(qint64 k)
{
    for (int r = 0; r < datMesswert->recordCount(); ++r) {
        if (datMesswert->value(r, QStringLiteral("lnummer")).toLongLong() != k)
            continue;
        datMesswert->moveTo(r);
        cboMesswerte->setTag(QString::number(k));
        const QString datum = datMesswert->value(r, QStringLiteral("Datum")).toString();
        const Currency messwert = Currency::fromSql(datMesswert->value(r, QStringLiteral("Messwert")));
        if (datum == QLatin1String("0") && messwert == Currency()) {
            cboMesswerte->setText(QStringLiteral("  0 nicht zugeordnet"));
            txtTemperatur->setValue(Currency());
            txtMesswert->setValue(Currency());
            return 1;
        }
        const QString zeit = datMesswert->value(r, QStringLiteral("Zeit")).toString();
        // Date and time are cut by position: "20240307" and "0915" give "07.03.2024   09:15",
        // followed by the reading.
        cboMesswerte->setText(datum.mid(6, 2) + u'.' + datum.mid(4, 2) + u'.' + datum.left(4) + QStringLiteral("   ") +
                              zeit.left(2) + u':' + zeit.mid(2, 2) + QStringLiteral("   ") +
                              Format::shortText(messwert));
        // The fields show a whole reading and a temperature with one decimal.
        txtTemperatur->setValue(Currency::fromSql(datMesswert->value(r, QStringLiteral("Temperatur"))).rounded(1));
        txtMesswert->setValue(messwert.rounded(0));
        return 1;
    }
    return 0;
}

void Wiegungen::geladenAnzeigen()
{
    // The loaded values are the baseline against which later edits count as changes.
    KalibrierungAlt = tagZahl(cboKalibrierung);
    MesswertAlt = zahl(txtMesswert);
    if (Waagenmodus == 2 && GewichtBerechnenLaeuft == 0)
        AnzeigeGewichte();
}

void Wiegungen::feuchteEinrichten()
{
    txtMesswert->setFormat(QStringLiteral("#,##0"));
    bereich(txtMesswert, 0, 2000);
    txtTemperatur->setFormat(QStringLiteral("#0.#"));
    bereich(txtTemperatur, -99.9, 99.9);
    const auto armed = [] { g().KontrolleGlobal = 1; };
    onGotFocus(txtMesswert, [this, armed] {
        armed();
        MesswertAlt = zahl(txtMesswert);
    });
    onLostFocus(txtMesswert, [this] {
        zahlPruefen(txtMesswert);
        // Recalculates only if the check left no error and the reading differs from the one noted
        // on focus; merely passing through the field keeps the dry matter.
        if (g().FehlerGlobal == 0 && g().KontrolleGlobal == 1 && zahl(txtMesswert) != MesswertAlt)
            feuchteAktualisieren(false);
    });
    onGotFocus(txtTemperatur, armed);
    onLostFocus(txtTemperatur, [this] { zahlPruefen(txtTemperatur); });
    // The reading is noted before a row can be chosen, because rowChosen overwrites txtMesswert
    // and the comparison on leaving needs the old value.
    onGotFocus(cboMesswerte, [this, armed] {
        armed();
        MesswertAlt = zahl(txtMesswert);
        messungenAnbieten();
    });
    onLostFocus(cboMesswerte, [this, armed] {
        armed();
        if (zahl(txtMesswert) != MesswertAlt)
            feuchteAktualisieren(false);
    });
    connect(cboMesswerte, &LookupCombo::rowChosen, this,
            [this] { TextAnzeigeMesswert(qint64(Val(cboMesswerte->boundText()))); });
    // A typed dry matter detaches the weighing from its curve and measurement.
    connect(txtTM, &EntryField::keyPress, this, [this](int &taste) {
        // Enter and Escape do not edit the dry matter, so they keep the curve and the measurement.
        if (taste == 13 || taste == 27)
            return;
        TextAnzeigeKalibrierung(g().StdLNrKalibrierung);
        TextAnzeigeMesswert(g().StdLNrMesswerteTM);
        // The baselines follow the cleared reading and the default curve; with the old ones,
        // leaving the combo would count as a change and calculate over the typed dry matter. The
        // two fields are emptied last because TextAnzeigeMesswert may just have filled them.
        MesswertAlt = 0;
        KalibrierungAlt = g().StdLNrKalibrierung;
        txtMesswert->setValue(Currency());
        txtTemperatur->setValue(Currency());
    });
    enterChain({{txtMesswert, txtTemperatur}, {txtTemperatur, cmdok}});
}

void Wiegungen::messungenAnbieten()
{
    // The readings of the weighing's day and the days beside it, the built-in row and the one
    // the weighing refers to.
    const LoadedRecord *geladen = loadedRecord();
    // While changing, the date comes from the loaded record and not from the field. Without a
    // loaded record it stays empty, and the day range is left out of the query.
    const QString datum = aktion() != JournalLink::Aendern ? txtdatum->value()
                          : geladen                        ? geladen->ownValue(QStringLiteral("datum")).toString()
                                                           : QString();
    QString sql = QStringLiteral("SELECT * FROM MesswerteTM WHERE Datum = '0' OR lnummer = ?");
    QVariantList werte{tagZahl(cboMesswerte)};
    // Only a full yyyymmdd date gives a range: 20240310 offers the readings from 20240309 to
    // 20240311.
    if (datum.size() == 8) {
        QString vor = datum, nach = datum;
        VorigerTag(vor);
        NaechsterTag(nach);
        sql += QStringLiteral(" OR (Datum >= ? AND Datum <= ?)");
        werte << vor << nach;
    }
    Steps(Steps::Then::End, [this](const StepError &e) { reportError(QStringLiteral("anzeige"), e); })([&] {
        datMesswert->setRecordSource(sql + QStringLiteral(" ORDER BY Datum"), werte);
        datMesswert->refresh();
    });
}
