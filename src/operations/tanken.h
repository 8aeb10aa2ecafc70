#pragma once

#include "fuellingstore.h"
#include "ui_tanken.h"

#include "common/positionarray.h"
#include "ui/lookupfamily.h"
#include "ui/positionrows.h"
#include "ui/recordeditor.h"

#include <QHash>
#include <QVector>

class DataControl;
class DateField;
class LookupCombo;
class NumberField;
class TimeField;
class QLabel;
class QLineEdit;
class QPushButton;

// One fuelling: date, time, pump, vehicle and its operating hours, and the fuel lines priced by
// quantity from the chosen price list. One record of kind 42, opened from the journal.
class Tanken : public RecordEditor, public Ui::Tanken
{
    Q_OBJECT
public:
    explicit Tanken(QWidget *parent = nullptr);

    // The head, the column heads, the sums and the commands are the form's (tanken.ui); the
    // lines are made in code, into the rows between the heads and the sums.
    QVector<LookupCombo *> cboArtikel, cbolagerstelle;
    QVector<NumberField *> txtmenge, txtPreis, txtbetrag;
    QVector<QLabel *> paneinheit, panpreiseinheit;

    int MengenStellen = 0;
    int PreisStellen = 0;

    void Neu() override;
    void Laden() override;
    // The leave checks of the head and of the entered open lines, in order; stops at the first
    // failure (`FehlerGlobal` 1).
    void Kontrolle();
    void Speichern();
    void Berechnen();
    void BruttoNetto();
    void artikeldatenladen(int index);
    void MengenFormat(int stellen);
    void PreisFormat(int stellen);

    // Leave checks.
    void txtbelegnummer_LostFocus();
    void txtdatum_LostFocus();
    void txtzeit_LostFocus();
    void txtBh_LostFocus();
    void cboFahrzeug_LostFocus();
    void cboArtikel_LostFocus(int index);
    void txtmenge_GotFocus(int index);
    void txtPreis_GotFocus(int index);
    void txtbetrag_GotFocus(int index);
    void txtmenge_LostFocus(int index);
    void txtPreis_LostFocus(int index);
    void txtbetrag_LostFocus(int index);

    // Commands.
    void cmdneu_Click() { m_zeilen->insertNewRow(); }
    void cmdloeschen_Click() { m_zeilen->deleteRow(); }
    void cmdoben_Click() { m_zeilen->moveRowUp(); }
    void cmdunten_Click() { m_zeilen->moveRowDown(); }
    void abbrechen() override;

    PositionArray &positionen() { return m_pos; }
    PositionRows *zeilen() const { return m_zeilen; }

protected:
    QWidget *firstField() const override;
    void beginTakeOver() override;
    // OK keeps the entry series: the journal opens the next new fuelling.
    void checkFields() override { Kontrolle(); }
    void prepareSave() override;
    void executeSave() override { Speichern(); }
    QList<LoadedRecord::Part> recordParts() const override;
    // An entry a number or date field refused: the message of that field's check.
    void rejectField(QWidget *feld, const QString &element) override;

private:
    // The row commands' switches and hooks.
    void zeilenbefehleEinrichten();
    // One look-up field: its family, its data control and its binding.
    struct Nachschlag
    {
        LookupFamily familie;
        LookupBinding bindung;
    };

    void buildForm();
    void lookupsEinrichten();
    void lookup(LookupCombo *cbo, DataControl *dat, const LookupFamily &lookupFamily, int index, QWidget *weiter);
    Nachschlag &n(LookupCombo *cbo) { return m_lookups[cbo]; }
    void anzeigen(LookupCombo *cbo, qint64 key, bool laden);
    qint64 tagSchluessel(const LookupCombo *cbo) const;
    void lookupVerlassen(LookupCombo *cbo);
    void zeileFuellen(int z, const Belegposition &p);
    void zeileSpeichern(int z, Belegposition &p);
    void zeileLeeren(int z);
    void zeileMalen(int z, const Belegposition &p);
    Belegposition &element(int z) { return m_pos[m_pos.PositionErsteZeile() + z]; }
    // Entering a number field of a row: false (with its message) while the row has no article.
    bool positionRowEntered(int z, bool menge);
    enum class Wert { Menge, Preis, Betrag };
    void valueLeft(int z, Wert w);
    // The range of one line field; false after its message.
    bool bereichPruefen(int z, Wert w);
    void meldung(QWidget *feld, const QString &element, const QString &erster, const QString &zweiter);
    // The date's message, its check failed.
    void refuseDate();
    bool kopfBereich(NumberField *feld, const QString &element, Currency von, Currency bis);
    Currency faktor(qint64 einheit);
    void einheitZeigen(int z, qint64 einheit);
    void applyFormats(const QList<NumberField *> &felder, int stellen);

    PositionArray m_pos;
    PositionRows *m_zeilen = nullptr;
    QHash<LookupCombo *, Nachschlag> m_lookups;
    QVector<DataControl *> datArtikel, datlagerstelle;
    DataControl *datWartung = nullptr, *datFahrzeug = nullptr, *datPreisliste = nullptr;
    QHash<qint64, Currency> m_faktoren;
    // The quantity sum the fuelling stores: its weight in kilograms, by the units' factors.
    Currency m_mengensumme;
    qint64 m_lnummer = 0;
    qint64 m_previousVehicle = 0;
    QHash<int, qint64> m_artikelAlt;
    // The line checks of Kontrolle leave the sums alone.
    bool m_berechnenGesperrt = false;
};

void tankenFensterRegistrieren();
