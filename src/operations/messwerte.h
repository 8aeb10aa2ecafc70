#pragma once

#include "ui_messwerte.h"
#include "measuredvaluestore.h"

#include "ui/recordeditor.h"
#include "ui/recordfields.h"

#include <QVector>

class DateField;
class NumberField;
class QGroupBox;
class QLabel;
class QPushButton;

// The readings of one date and hour: one value row per measured-value definition, numbered as
// the definitions are. One record of kind 43, opened from the journal.
class Messwerte : public RecordEditor, public Ui::Messwerte
{
    Q_OBJECT
public:
    explicit Messwerte(QWidget *parent = nullptr);

    // Row i stands for the definition numbered i + 1 and the column Messwert<i + 1>.
    QVector<QLabel *> panMesswert;
    QVector<NumberField *> txtMesswert;

    // The value rows from the definitions: captions, patterns and which rows may be edited.
    void ZeilenAufbauen();
    void Neu() override;
    void Laden() override;
    // The checks before a save: date and hour present, the hour within the day.
    void Kontrolle();
    void Speichern();

    // The stored head fields, in the order of the load, with what a new record shows; the value
    // rows stand beside them.
    const QList<RecordField> &storedFields() const { return m_fields; }

protected:
    QWidget *firstField() const override;
    void beginTakeOver() override;
    void checkFields() override { Kontrolle(); }
    void executeSave() override { Speichern(); }
    QList<LoadedRecord::Part> recordParts() const override;

private:
    void buildForm();
    // Neu without setting the values: date and hour of now, the rows built.
    void newWithoutValues();
    // Enter moves from the hour and from each value to the next value that may be edited.
    void setEnterChain();
    void showValues(const MeasuredValueStore::Stunde &s, bool negieren);

    QList<RecordField> m_fields;
    // The moment a new record is made at.
    QDateTime m_now;
    qint64 m_lnummer = 0;
    std::optional<int> m_loadedHour;
    bool m_chainSet = false;
};

void messwerteFensterRegistrieren();
