#pragma once

#include "ui_vertrag.h"
#include "contractstore.h"

#include "common/positionarray.h"
#include "ui/keyfieldlookup.h"
#include "ui/lookupfamily.h"
#include "ui/positionrows.h"
#include "ui/recordeditor.h"
#include "ui/recordfields.h"

#include <deque>

#include <QVector>

class DataControl;
class Druckschalter;
class DateField;
class LookupCombo;
class NumberField;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// One supply contract: a supplier delivers a crop article of one harvest year at a contract price,
// settled by fresh mass or dry matter, over positions of a field, a variety, an area and a
// quantity. One record of kind 45, opened from the journal.
class Vertrag : public RecordEditor, public Ui::Vertrag
{
    Q_OBJECT
public:
    static constexpr int RowCount = PositionRows::RowCount;

    explicit Vertrag(QWidget *parent = nullptr);

    // The head, the settings, the remarks and the positions' frame (column heads, sums, row
    // commands) are the form's (vertrag.ui); the position lines are made in code, into the rows
    // between the heads and the sums.
    QVector<QLabel *> panPos, paneinheit;
    QVector<LookupCombo *> cboSchlag, cbosorte;
    QVector<DataControl *> datSchlag, datsorte;
    QVector<NumberField *> txtFlaeche, txtmenge;
    DataControl *datLieferant = nullptr, *datArtikel = nullptr, *datEinheit = nullptr;

    int StellenMenge = 4;
    int StellenPreis = 2;
    double PreislisteLieferant = -1;
    double ArtikelLnummer = -1;

    void Neu() override;
    void Laden() override;
    // The leave checks of the head and of the entered rows in the window's order; stops at the
    // first refusal (`FehlerGlobal` 1).
    void Kontrolle();
    // Writes the contract; its key, or 0 when nothing was written (`FehlerGlobal` says why).
    qint64 Speichern();
    void Berechnen();
    void MengenFormat(int stellen);
    void PreisFormat(int stellen);
    void Schlag_Laden();
    void Sorte_Laden();
    bool TextAnzeigeSchlag(int zeile, qint64 lnummer);
    bool TextAnzeigeSorte(int zeile, qint64 lnummer);
    void LieferantenpreisLaden();

    // Leave checks and entering.
    void txtbelegnummer_LostFocus();
    void txtdatum_LostFocus();
    void txtPreis_LostFocus();
    void cboLieferant_LostFocus();
    void cboArtikel_LostFocus();
    void cboEinheit_LostFocus();
    void tm_LostFocus(NumberField *feld);
    void chk_Click(QCheckBox *box);
    void cboSchlag_GotFocus(int index);
    void cbosorte_GotFocus(int index);
    void cboSchlag_LostFocus(int index);
    void cbosorte_LostFocus(int index);
    void wert_GotFocus(int index, NumberField *feld);
    void wert_LostFocus(int index, NumberField *feld);

    // Commands.
    void cmdneu_Click() { m_zeilen->insertNewRow(); }
    void cmdloeschen_Click() { m_zeilen->deleteRow(); }
    void cmdoben_Click() { m_zeilen->moveRowUp(); }
    void cmdunten_Click() { m_zeilen->moveRowDown(); }
    // Saves the contract, then prints the stored one in the mode of `cmdLL`.
    void cmdLL_Click();

    PositionArray &positionen() { return m_pos; }
    PositionRows *zeilen() const { return m_zeilen; }
    // The key of the contract last saved or loaded for a change; 0 for none.
    qint64 gespeicherterSchluessel() const { return m_lnummer; }
    // The stored head fields, in the order of the load, with what a new contract shows; the
    // position rows stand beside them.
    const QList<RecordField> &storedFields() const { return m_fields; }

    static const LookupFamily &schlagFamilie();
    static const LookupFamily &supplierFamily();
    static const LookupFamily &varietyFamily();

protected:
    QWidget *firstField() const override;
    void beginTakeOver() override;
    void afterTakeOver() override;
    void prepareWindow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    // The row commands' switches and hooks.
    void zeilenbefehleEinrichten();
    void zeilenAufbauen();
    LookupBinding bindung(LookupCombo *c, DataControl *d, int index = -1) const;
    void kopfLookup(LookupCombo *c, DataControl *d, const LookupFamily &f);
    void zeilenLookup(int index, bool schlag);
    // The row list of a field or variety: the built-in row, the row's own and the active rows of
    // the supplier (field) or the crop (variety).
    void zeilenListe(int index, bool schlag, qint64 eigener);
    void zeileFuellen(int z, const Belegposition &p, PositionRows::Filling art);
    void zeileSpeichern(int z, Belegposition &p);
    void zeileLeeren(int z);
    void zeileMalen(int z);
    Belegposition &element(int z) { return m_pos[m_pos.PositionErsteZeile() + z]; }
    void jahrWaehlen(int jahr, bool hinzufuegen);
    void meldung(QWidget *feld, const QString &element);
    bool bereich(NumberField *feld, const QString &element, Currency von, Currency bis);
    qint64 aktuellerSchluessel(const DataControl *d) const;
    void articleDefaults();
    void checkFields() override { Kontrolle(); }
    void prepareSave() override { m_zeilen->storeRows(); }
    void executeSave() override { Speichern(); }
    QList<LoadedRecord::Part> recordParts() const override;
    void newPosition(int index);

    PositionArray m_pos;
    PositionRows *m_zeilen = nullptr;
    qint64 m_lnummer = 0;
    std::deque<KeyFieldLookup> m_lookups;
    QList<RecordField> m_fields;
    // The print preset a new contract read for its form and copies; none when it failed.
    std::optional<ContractStore::Druckvorgabe> m_printPreset;
};

void vertragFensterRegistrieren();
