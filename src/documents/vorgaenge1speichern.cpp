// The document editor's save: the head as the window shows it with the totals last computed,
// and the position array, written in one transaction by the document store, by the key the
// hand-over captured.

#include "vorgaenge1.h"

#include "common/datacontrol.h"
#include "common/documentstore.h"
#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>

QList<LoadedRecord::Part> vorgaenge1::recordParts() const
{
    return documentParts();
}

qint64 vorgaenge1::Speichern()
{
    Globals &gl = g();
    if (!saveAllowed())
        return 0;
    // Totals that could not be computed are never stored as zeros.
    if (m_summen.fehler) {
        gl.FehlerGlobal = 1;
        reportError(QStringLiteral("speichern"), StepError{m_summen.fehler.nummer, m_summen.fehler.text});
        return 0;
    }
    DocumentStore::SaveRequest r;
    r.aktion = aktion();
    DocumentHead &k = r.head;
    if (r.aktion == JournalLink::Aendern) {
        k.lnummer = schluessel();
        DocumentError fehler;
        if (const std::optional<DocumentHead> alt =
                DocumentStore::readHead(PlantDb::plantDatabase(), schluessel(), &fehler))
            r.loadedNumber = alt->nummer;
    }
    // A cancellation keeps which document it reverses.
    if (r.aktion == JournalLink::Stornieren)
        r.reverses = schluessel();
    const bool barziel = Belegart == 7 || Belegart == 17;
    r.bar = barziel && optbar->isChecked();
    k.Art = Belegart;
    if (barziel && (optbar->isChecked() || optziel->isChecked()))
        k.Art = Belegart + (optbar->isChecked() ? 1 : 0);
    k.status = 0;
    k.Aktiv = chkVerarbeitet->isChecked() ? 0 : 1;
    k.nummer = txtbelegnummer->value().value_or(Currency()).toDouble();
    k.Datum1 = txtdatum->value();
    k.Datum2 = txtlieferdatum->value();
    k.Kunde = cboKunde->tag().toLongLong();
    for (int i = 0; i < 6; ++i) {
        k.InvoiceAddress[i] = txtrechnungsadresse[i]->text();
        k.DeliveryAddress[i] = txtlieferadresse[i]->text();
    }
    k.kommastellenmenge = MengenKommastellen;
    k.KommastellenPreis = PreisKommastellen;
    k.takeTotals(m_summen);
    k.netto = NettoPreise;
    k.Rabattprozent1 = txtsummenrabattprozent1->value().value_or(Currency());
    k.Rabattprozent2 = txtsummenrabattprozent2->value().value_or(Currency());
    k.Anzahlung = txtanzahlung->value().value_or(Currency());
    k.steuergruppe = cbosteuergruppe->tag().toLongLong();
    k.preisliste = cbopreisliste->tag().toLongLong();
    k.Standort = cbostandort->tag().toLongLong();
    k.Mitarbeiter = cbovertreter->tag().toLongLong();
    k.Tour = cbotour->tag().toLongLong();
    k.Bankverbindung = cbobankverbindung->tag().toLongLong();
    k.zahlungsziel = cbozahlungsziel->tag().toLongLong();
    const std::array<QComboBox *, 3> drucker = druckerlisten();
    const std::array<NumberField *, 3> kopien = kopienfelder();
    for (int n = 0; n < 3; ++n) {
        k.Kopien[n] = int(kopien[n]->value().value_or(Currency()).toDouble());
        k.Vorschau[n] = drucker[n]->currentIndex();
        k.FormularName[n] = cboLLFilter[n]->currentText();
    }
    k.werbetext = txtwerbetext->toPlainText();
    k.Lagerbewegung = chkRe->isChecked() ? 1 : 0;
    k.Bezahlt = txtbetragbezahlt->value().value_or(Currency());
    k.BezahltAm = txtletztezahlungam->value();
    k.BezahltAbgeschlossen = chkzahlungabgeschlossen->isChecked() ? 1 : 0;
    k.Mahnen = chkmahnen->isChecked() ? 1 : 0;
    k.info = txtInfo->text();
    k.info2 = txtInfo1->text();

    r.loadedRecord = loadedRecord();
    const DocumentStore::SaveResult s = DocumentStore::save(PlantDb::databaseOrError(), r, m_positionen);
    using Outcome = DocumentStore::SaveResult::Outcome;
    if (s.outcome == Outcome::Saved) {
        if (r.bar)
            txtletztezahlungam->setValue(s.BezahltAm);
        // Saved once, the document is changed by its key: a second save never adds it again.
        changeHandover(JournalLink::Aendern, s.lnummer);
    }
    const bool gespeichert = reportSaveOutcome(s, [&](Outcome o) {
        switch (o) {
        case Outcome::NoArticle: {
            // The row's own article message, with the focus there when the row is on show.
            const int r0 = s.zeile - m_positionen.PositionErsteZeile();
            if (r0 >= 0 && r0 < PositionRows::RowCount && m_zeilen->rowActive(r0)) {
                fieldError(cboArtikel[r0], QStringLiteral("cboArtikel"));
            } else {
                dialogs().message(text(QStringLiteral("cboArtikel"), {}, QStringLiteral("fehler1")) +
                                      QStringLiteral("\n\n") +
                                      text(QStringLiteral("cboArtikel"), {}, QStringLiteral("fehler2")),
                                  MessageTitle(1), Dialogs::Icon::Critical);
            }
            break;
        }
        case Outcome::AlreadyReversed:
            dialogs().message(
                textlesen(QStringLiteral("Allgemein"), QStringLiteral("Storno"), {}, QStringLiteral("vorhanden"))
                    .arg(QLocale().toString(s.reversalNumber, 'g', 15)),
                MessageTitle(6), Dialogs::Icon::Information);
            break;
        case Outcome::RowTakenFrom:
        case Outcome::Reversed:
            // A row later documents took from stays in its document (its quantity may change);
            // what a credit note reverses stays as it reverses it (its texts may change).
            dialogs().message(
                text(QStringLiteral("Allgemein"), QStringLiteral("speichern"),
                     o == Outcome::Reversed ? QStringLiteral("storniert") : QStringLiteral("übernommen")) +
                    QStringLiteral("\n") + s.takenBy.join(u'\n'),
                MessageTitle(1), Dialogs::Icon::Exclamation);
            break;
        case Outcome::Saved:
        case Outcome::NumberTaken:
        case Outcome::RecordGone:
        case Outcome::Failed:
        case Outcome::NothingLeft: // a save of the editor converts nothing
            break;                 // reported by the base
        }
        return false;
    });
    return gespeichert ? s.lnummer : 0;
}
