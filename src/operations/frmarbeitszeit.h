#pragma once

#include "ui_frmarbeitszeit.h"
#include "ui/keyfieldlookup.h"
#include "ui/lookupfamily.h"
#include "ui/recordeditor.h"
#include "ui/recordfields.h"

#include <optional>

class DataControl;
class DateField;
class LookupCombo;
class NumberField;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class TimeField;

// One working time entered or corrected by hand: employee, working area, day, from and to, the
// hours that follow from the two times, and a remark. One record of kind 47, opened from the
// journal.
class frmArbeitszeit : public RecordEditor, public Ui::frmArbeitszeit
{
    Q_OBJECT
public:
    explicit frmArbeitszeit(QWidget *parent = nullptr);

    DataControl *datMitarbeiter = nullptr, *datArbeitsbereich = nullptr;

    void Neu() override;
    void Laden() override;
    int TextAnzeigeMitarbeiter(qint64 lnummer);
    // The leave checks in the save's order; stops at the first refusal (`FehlerGlobal` 1).
    void Kontrolle();
    void Speichern();

    // An empty date becomes 1 January of this year.
    void txtdatum_LostFocus();
    // The hours rule: the hours field follows the two times.
    void txtZeitBis_LostFocus();

    static const LookupFamily &employeeFamily();

    // The stored fields, in the order of the load, with what a new record shows.
    const QList<RecordField> &storedFields() const { return m_fields; }

protected:
    QWidget *firstField() const override;
    void beginTakeOver() override;
    void checkFields() override { Kontrolle(); }
    void executeSave() override { Speichern(); }
    QList<LoadedRecord::Part> recordParts() const override;
    // The employee's and the working area's columns are copied from their look-ups.
    QWidget *fieldOfColumn(const QString &column) const override;

private:
    void buildForm();
    LookupBinding bindung(LookupCombo *c, DataControl *d) const;
    Currency hours() const;

    std::optional<KeyFieldLookup> m_mitarbeiter, m_arbeitsbereich;
    QList<RecordField> m_fields;
};

void arbeitszeitFensterRegistrieren();
