#pragma once

#include "ui_frmeinstwaage.h"

#include "ui/settingspage.h"

#include <QHash>
#include <QList>

class CaptureView;
class DataControl;
class QCheckBox;
class QComboBox;

// The axle-load scale installation: which devices are fitted (scale with measuring amplifier,
// light barriers, additional display, camera, two printers), their ports and rates, the measuring
// method, thresholds and times, the camera's picture options, what the weighing ticket prints and
// the quality limits of an in-motion weighing. The row `EinstellungenWaage` and the flag
// `Feroviaverwenden` of `Einstellungen`.
class frmEinstWaage : public SettingsPage, public Ui::frmEinstWaage
{
    Q_OBJECT
public:
    explicit frmEinstWaage(QWidget *parent = nullptr);
    ~frmEinstWaage() override;

    enum Seite { Allgemein, WaageMessverstaerker, Lichtschranken, Zusatzanzeige, Kamera, Protokolldruck, Qualitaet };

    // Page "Protokolldruck": `chkprotokoll0` .. `chkprotokoll12`
    QList<QCheckBox *> chkprotokoll;
    DataControl *dateinstellungen;

    // 1 after a save that changed a device, a port, a rate, the frequency or the interval.
    int GeraeteGeaendert = 0;
    // 1: leaving a field tests it; 0 right after a range message, so the next leave does not.
    int FeldKontrolle = 0;
    int FeldFehler = 0;
    // The values as loaded, against which a save tells a changed device (the rates: the position
    // of the matching entry).
    int WaageAlt = 0, AnzeigeAlt = 0, KameraAlt = 0, PortwaageAlt = 0, FrequenzwaageAlt = 0, PortanzeigeAlt = 0,
        IntervallAlt = 0, BaudwaageAlt = 0, BaudanzeigeAlt = 0;

    void Laden() override;
    void Speichern();
    void cmdok_Click();
    void cmdtarieren_Click();
    void cmdwiegungen_Click();
    // The range message of a field: its page to the front, its message, the focus back.
    void bereichMelden(QWidget *feld);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<LoadedRecord::Part> settingsParts() const override;

private:
    struct Wertfeld;
    const Wertfeld *wertfeld(const QWidget *feld) const;
    void feldVerlassen(QWidget *feld);
    void pictureFolderLeft();
    void switchPages();
    void richtung(QComboBox *gewaehlt, QComboBox *andere);
    void kameraDialog(bool (*dialog)(CaptureView *));

    // Where Enter goes from a control while `EnterAlsTab` is 1.
    QHash<QWidget *, QWidget *> m_enter;

    QList<Wertfeld> m_valueFields;
    bool m_richtung = false;
    // A value field that refused an entry as the focus left it.
    QWidget *m_refused = nullptr;
    // The value field whose refused entry was last reported and not edited since.
    QWidget *m_gemeldet = nullptr;
    // False while a value field holds an entry it refused: the entry is reported (unless it was
    // just now) and the focus goes back to it, so that no save passes it over.
    bool entriesAccepted();
};

void waageSeiteRegistrieren();
