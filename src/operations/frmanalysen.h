#pragma once

#include "ui_frmanalysen.h"
#include "analysisstore.h"

#include "ui/keyfieldlookup.h"
#include "ui/lookupfamily.h"
#include "ui/recordeditor.h"
#include "ui/recordfields.h"

#include <QVariantMap>

#include <array>
#include <deque>

class DataControl;
class DateField;
class LookupCombo;
class NumberField;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TimeField;

// One laboratory analysis: kind, sampled article and storage place, sampler and examiner with
// their dates and times, the examination's duration and ten parameter values. One record of
// kind 46, opened from the journal.
class frmAnalysen : public RecordEditor, public Ui::frmAnalysen
{
    Q_OBJECT
public:
    static constexpr int Slots = AnalysisStore::Slots;

    explicit frmAnalysen(QWidget *parent = nullptr);

    DataControl *datAnalyse = nullptr, *datArtikel = nullptr, *datlagerstelle = nullptr;
    DataControl *datProbenehmer = nullptr, *datUntersucher = nullptr;
    // Slot i stands for the columns Aparameter<i + 1> and AWert<i + 1>.
    std::array<LookupCombo *, Slots> cboAParameter{};
    std::array<DataControl *, Slots> datAParameter{};
    std::array<NumberField *, Slots> txtWert{};

    void Neu() override;
    void Laden() override;
    void AParameter_Laden();
    int TextAnzeigeAnalyse(qint64 lnummer);
    int TextAnzeigeAParameter(qint64 lnummer, int slot);
    int TextAnzeigeProbenehmer(qint64 lnummer);
    int TextAnzeigeUntersucher(qint64 lnummer);
    // The leave checks of every field in the window's order; stops at the first refusal
    // (`FehlerGlobal` 1).
    void Kontrolle();
    void Speichern();

    void cboAnalyse_GotFocus();
    // The check; a kind changed since the field was entered fills the slots while slot 1 holds the
    // built-in parameter.
    void cboAnalyse_LostFocus();
    void cboAParameter_LostFocus(int index);
    void txtWert_GotFocus(int index);
    // "n" and "N" press the window's command with the access key N; "." types ",".
    void txtWert_KeyPress(int index, int &KeyAscii);
    void txtWert_LostFocus(int index);
    void txtnummer_LostFocus();
    void txthUntersuchung_LostFocus();
    void txtminUntersuchung_LostFocus();
    // An empty date becomes 1 January of this year; the check ends armed, also after a refusal.
    void txtdatum_LostFocus();
    void txtUntersuchungDatum_LostFocus();
    // An empty time becomes the time of now.
    void txtzeit_LostFocus();
    void txtUntersuchungZeit_LostFocus();

    // The families of the window's look-ups.
    static const LookupFamily &probenehmerFamilie();
    static const LookupFamily &untersucherFamilie();
    static const LookupFamily &parameterFamily();
    static const LookupFamily &artikelFamilie();

    // The stored head fields, in the order of the load, with what a new record shows; the
    // parameter slots stand beside them.
    const QList<RecordField> &storedFields() const { return m_fields; }

protected:
    QWidget *firstField() const override;
    void beginTakeOver() override;
    void checkFields() override { Kontrolle(); }
    void executeSave() override { Speichern(); }
    QList<LoadedRecord::Part> recordParts() const override;

private:
    void buildForm();
    void anbinden(LookupCombo *c, DataControl *d, const LookupFamily &f);
    LookupBinding bindung(LookupCombo *c, DataControl *d) const;
    // Runs one step of Neu or Laden; a failure is reported under `teil` and the next step runs.
    // The kind's parameters into the slots and their targets into the values.
    void fillIn();
    // The range check on leaving a number field; `emptyError`: an empty field is refused too.
    void rangeLeft(NumberField *feld, const QString &element, bool emptyError = false);
    void timeLeft(TimeField *feld, const QString &element);
    AnalysisStore::Verweis verweis(const DataControl *d, const char *nummer, const char *name) const;

    std::deque<KeyFieldLookup> m_lookups;
    QList<RecordField> m_fields;
    QString m_analysisOnEntry;
};

void analysenFensterRegistrieren();
