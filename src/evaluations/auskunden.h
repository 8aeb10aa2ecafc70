#pragma once

#include "stammauswertung.h"

// The address evaluation: address lists, form letters and address labels, chosen by role and
// activity, e-mail presence and region, or by marks; the e-mail addresses of the global selection
// go to the clipboard.
class AusKunden : public Stammauswertung
{
    Q_OBJECT
public:
    explicit AusKunden(QWidget *parent = nullptr);

    QComboBox *cboEMail;
    QComboBox *cboAnordnung;
    QRadioButton *opt3;
    QPushButton *cmdEMail;

    bool etiketten() const override;
    void cmdLL_Click() override;
    void opt3_Click();
    void cmdEMail_Click();
    void extraVariables(Report::ReportEngine &engine) override;

protected:
    // The role and activity of `cboKunden`, then the e-mail choice.
    void aktivitaet(SqlFilter &f, int index) const override;
    void listenGeladen() override;
    QStringList filterEintraege() const override;
    QString filterFeld(int spalte) const override;
    QString druckOrdnung() const override;
    QString etikettenAbfrage() const override;
    void etikettenVariablen() override;
    QWidget *enterZiel(QObject *watched) override;
};
