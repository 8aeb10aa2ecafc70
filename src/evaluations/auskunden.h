#pragma once

#include "ui_auskunden.h"
#include "stammauswertung.h"

// The address evaluation: address lists, form letters and address labels, chosen by role and
// activity, e-mail presence and region, or by marks; the e-mail addresses of the global selection
// go to the clipboard. Its own controls are the window's form (auskunden.ui), each placed beside
// the base's controls of its kind: the e-mail choice by the role filter, the arrangement by the
// sort order, the address labels by the other kinds, the e-mail button in the print row.
class AusKunden : public Stammauswertung, public Ui::AusKunden
{
    Q_OBJECT
public:
    explicit AusKunden(QWidget *parent = nullptr);

    bool etiketten() const override;
    void cmdLL_Click() override;
    void opt3_Click();
    void cmdEMail_Click();
    void extraVariables(Report::ReportEngine &engine) override;

protected:
    // The role and activity of `cboKunden`, then the e-mail choice.
    void aktivitaet(SqlFilter &f, int index) const override;
    void listsLoaded() override;
    QStringList filterEntries() const override;
    QString filterField(int spalte) const override;
    QString printOrder() const override;
    QString labelQuery() const override;
    void labelVariables() override;
    QWidget *enterSuccessor(QObject *watched) override;
};
