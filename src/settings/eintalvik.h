#pragma once

#include "ui_eintalvik.h"

#include "ui/settingspage.h"

#include <QList>

class CaptureView;
class QRadioButton;

// The second scale, the camera and the moisture meter: which scale the weighing window works
// with, the terminal's port, light and driving directions, the picture folder, and the moisture
// meter's port, direction, calibration curve and allocation rule. Fields of both settings rows.
class einTalvik : public SettingsPage, public Ui::einTalvik
{
    Q_OBJECT
public:
    explicit einTalvik(QWidget *parent = nullptr);

    QList<QRadioButton *> optZuordnung;

    void Laden() override;
    void Speichern();
    void cmdok_Click();
    // Sends the feeding controller's start and end frames at 19200 baud; changes no setting.
    void cmdcomporttest_Click();
    void cmdwiegungen_Click();
    // Shows the calibration with this key when it is among the offered rows.
    bool TextAnzeigeKalibrierung(qint64 lnummer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<LoadedRecord::Part> settingsParts() const override;

private:
    // Typing in the calibration field: a first digit searches by number, anything else narrows
    // the list to the names that begin with the text.
    void calibrationTyped(const QString &text);
    // Where Enter goes from a control while `EnterAlsTab` is 1; null: nowhere.
    QWidget *enterSuccessor(QWidget *von) const;
    void deviceChoice();
    void richtung(QComboBox *gewaehlt, QComboBox *andere);
    void fillCalibrations(const QString &where, const QVariantList &werte);
    void checkCalibration();
    // A camera button: its question, then on Yes its dialog on the program's capture window.
    void kameraDialog(bool (*dialog)(CaptureView *));

    // The calibration the page regards as chosen (the older combo's Tag); 0 for none.
    qint64 m_kalibrierung = 0;
    int FeldFehler = 0;
    bool m_checking = false;
    bool m_searchByName = false;
};

void talvikSeiteRegistrieren();
