// The document editor's save: the head as the window shows it and the position array, written
// in one transaction by the document store, by the key the hand-over captured.

#include "vorgaenge1.h"

#include "common/belegsummen.h"
#include "common/datacontrol.h"
#include "common/documentstore.h"
#include "common/steps.h"
#include "common/zahlen.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

Currency wert(const NumberField *f)
{
    return f->value().value_or(Currency());
}

// A total as the field shows it, to two decimals.
Currency summe(const NumberField *f)
{
    return BelegSummen::readBack(wert(f));
}

qint64 schluesselVon(const LookupCombo *c)
{
    return qint64(Val(c->tag()));
}

} // namespace

DocumentHead vorgaenge1::kopfAusFenster() const
{
    const Globals &gl = g();
    DocumentHead k;
    k.lnummer = aktion() == JournalLink::Aendern ? schluessel() : 0;
    k.Aktiv = chkVerarbeitet->isChecked() ? 0 : 1;
    // Invoices keep cash and credit in one sequence; the option decides the stored kind.
    k.Art = Belegart;
    if (Belegart == 7 || Belegart == 17) {
        if (optbar->isChecked())
            k.Art = Belegart + 1;
        else if (optziel->isChecked())
            k.Art = Belegart;
    }
    k.nummer = Val(txtbelegnummer->text().trimmed());
    k.Datum1 = txtdatum->value();
    k.Datum2 = txtlieferdatum->value();
    k.Kunde = schluesselVon(cboKunde);
    for (int i = 0; i < 6; ++i) {
        k.Rechnungsadresse[i] = txtrechnungsadresse[i]->text();
        k.Lieferadresse[i] = txtlieferadresse[i]->text();
    }
    k.kommastellenmenge = MengenKommastellen;
    k.KommastellenPreis = PreisKommastellen;
    k.Nettosumme = summe(txtnettosumme);
    k.ustsumme = summe(txtustsumme);
    k.Bruttosumme = summe(txtbruttosumme);
    k.Mengensumme = wert(txtSumme);
    k.mengensumme2 = wert(txtSummeTM);
    k.netto = NettoPreise;
    k.Rabattprozent1 = wert(txtsummenrabattprozent1);
    k.Rabattprozent2 = wert(txtsummenrabattprozent2);
    k.Anzahlung = wert(txtanzahlung);
    k.steuergruppe = schluesselVon(cbosteuergruppe);
    k.preisliste = schluesselVon(cbopreisliste);
    k.Standort = schluesselVon(cbostandort);
    k.Mitarbeiter = schluesselVon(cbovertreter);
    k.Tour = schluesselVon(cbotour);
    k.Bankverbindung = schluesselVon(cbobankverbindung);
    k.zahlungsziel = schluesselVon(cbozahlungsziel);
    const std::array<QComboBox *, 3> drucker = druckerlisten();
    const std::array<NumberField *, 3> kopien = kopienfelder();
    for (int r = 0; r < 3; ++r) {
        k.Kopien[r] = int(wert(kopien[r]).toDouble());
        k.Vorschau[r] = drucker[r]->currentIndex();
        k.FormularName[r] = cboLLFilter[r]->currentText();
    }
    k.werbetext = txtwerbetext->toPlainText();
    k.Lagerbewegung = chkRe->isChecked() ? 1 : 0;
    k.Bezahlt = wert(txtbetragbezahlt);
    k.BezahltAm = txtletztezahlungam->value();
    k.BezahltAbgeschlossen = chkzahlungabgeschlossen->isChecked() ? 1 : 0;
    k.Mahnen = chkmahnen->isChecked() ? 1 : 0;
    const std::array<const QLabel *, 4> saetze{panUstSatz1, panUstSatz2, panUstSatz3, panUstSatz4};
    const std::array<const NumberField *, 4> basen{txtUstBrutto1, txtUstBrutto2, txtUstBrutto3, txtUstBrutto4};
    const std::array<const NumberField *, 4> steuern{txtUstTara1, txtUstTara2, txtUstTara3, txtUstTara4};
    for (int i = 0; i < 4; ++i) {
        // A VAT line the totals did not open names the built-in rate.
        const qint64 satz = qint64(Val(saetze[i]->property("Tag").toString()));
        k.UstLn[i] = satz != 0 ? satz : gl.StdLNrSteuersaetze;
        k.Bemessungsgrundlage[i] = summe(basen[i]);
        k.UstWert[i] = summe(steuern[i]);
    }
    k.ZwSumme1 = summe(txtzwischensumme1);
    k.ZwSumme2 = summe(txtzwischensumme2);
    k.WertRabatt1 = summe(txtsummenrabattbetrag1);
    k.WertRabatt2 = summe(txtsummenrabattbetrag2);
    k.EndSumme = summe(txtrestbetrag);
    k.info = txtInfo->text();
    k.info2 = txtInfo1->text();
    return k;
}

qint64 vorgaenge1::Speichern()
{
    Globals &gl = g();
    // A read-only user's save stores nothing and says nothing.
    if (!speichernErlaubt())
        return 0;
    DocumentStore::SaveRequest r;
    r.aktion = aktion();
    r.kopf = kopfAusFenster();
    r.geladeneNummer = gl.JournalNummer;
    r.bar = (Belegart == 7 || Belegart == 17) && optbar->isChecked();
    const DocumentStore::SaveResult s = DocumentStore::save(r, m_positionen);
    switch (s.ergebnis) {
    case DocumentStore::SaveResult::Outcome::Saved:
        gl.FehlerGlobal = 0;
        if (r.bar)
            txtletztezahlungam->setValue(s.BezahltAm);
        gespeichert(r.kopf.nummer);
        return s.lnummer;
    case DocumentStore::SaveResult::Outcome::NumberTaken:
        dialogs().message(
            text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden1")) +
                QStringLiteral("\n\n") +
                text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden2")),
            gl.MeldungTitel2, Dialogs::Icon::Critical);
        break;
    case DocumentStore::SaveResult::Outcome::NoArticle: {
        // The article message of the row.
        const int zeile = std::clamp(s.zeile - m_positionen.PositionErsteZeile(), 0, PositionRows::Zeilen - 1);
        fieldError(cboArtikel[zeile], QStringLiteral("cboArtikel"));
        break;
    }
    case DocumentStore::SaveResult::Outcome::RecordGone:
        datensatzFehlt();
        break;
    case DocumentStore::SaveResult::Outcome::Failed:
        fehlerMelden(QStringLiteral("speichern"), StepError{s.fehler.nummer, s.fehler.text});
        break;
    }
    gl.FehlerGlobal = 1;
    return 0;
}
