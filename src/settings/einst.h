#pragma once

#include "ui_einst.h"

#include "ui/formsupport.h"
#include "ui/lookupfamily.h"
#include "ui/settingspage.h"

#include <QList>

class DataControl;
class LookupCombo;
class QComboBox;
class QLineEdit;

// The document settings page: the defaults new documents and addresses take (six catalogue rows,
// the representative and the cash customer), the stock-movement and dunning switches, and for each
// of the 26 document-form slots its report form, copies and printer. The settings row and the
// slots are saved together or not at all.
class Einst : public SettingsPage, public Ui::Einst
{
    Q_OBJECT
public:
    explicit Einst(QWidget *parent = nullptr);
    ~Einst() override;

    static constexpr int Formularslots = 26;

    // The look-up fields, in the order their lists are opened when the page loads.
    enum Nachschlag { Preisliste, Steuergruppe, Zahlungsziel, Standort, Vertreter, Tour, Bankverbindung, Kassakunde };
    static constexpr int NachschlagAnzahl = 8;

    // The two lines of the copies message, and the frames of the load and save failures (the
    // error's number, then its text).
    static const QStringList KopienMeldung;
    static const QString LadenFehler;
    static const QString SpeichernFehler;

    QList<QComboBox *> cboLLFilter;
    QList<QLineEdit *> txtkopien;
    QList<QComboBox *> cboDrucker;

    // The page's flags shared with its look-up fields.
    EditState zustand;
    int &Kontrolle = zustand.Kontrolle;
    int &Fehler = zustand.Fehler;

    void Laden() override;
    void kontrollieren();
    void Speichern();
    void cmdok_Click();
    void txtkopien_LostFocus(int Index);

    LookupCombo *nachschlag(Nachschlag n) const { return m_cbo[n]; }
    const LookupFamily &familie(Nachschlag n) const { return m_familie[n]; }
    LookupBinding bindung(Nachschlag n) const;
    // Shows the row of `key` in the field (`textanzeige...`); 1 when it is in the field's list.
    int textanzeige(Nachschlag n, qint64 key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<LoadedRecord::Part> settingsParts() const override;

private:
    // The switches with their columns of the settings row, in the order they are loaded.
    QList<std::pair<QCheckBox *, QString>> switchColumns() const;
    void DruckerAuswahlFuellen();
    void FormularAuswahlFuellen();
    void lookupGotFocus(Nachschlag n);
    void lookupLostFocus(Nachschlag n);
    void fieldGotFocus();
    void refuseCopies(int index);
    // Enter while it is to act as Tab: where the focus goes from `von`; null for no move.
    QWidget *enterSuccessor(QWidget *von) const;

    QList<LookupCombo *> m_cbo;
    QList<DataControl *> m_dat;
    QList<LookupFamily> m_familie;
};
