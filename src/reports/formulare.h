#pragma once

#include "ui/windowbase.h"

#include "ui_formulare.h"

#include <QString>

class DataControl;

// The catalogue of report forms: a filtered list of table `Formulare` beside the form's number,
// name, document kind, activity and note, with new, copy, delete, OK and close, and "Design",
// which shows the layout sketch. Its messages are fixed German texts but for those it came to
// need later, read from its text table; it applies no user rights and writes no record stamps.
class formulare : public WindowBase, public Ui::formulare
{
    Q_OBJECT
public:
    explicit formulare(QWidget *parent = nullptr);

    // Public procedures in their interface order.
    void aktivierenformulare(int zwang);
    void anzeigeformulare();
    void funktionenformulare();
    void kontrollierenformulare();
    void ladenformulare();
    void loeschenformulare();
    void neueformularnummer();
    void neuformulare();
    void speichernformulare();
    void ueberschrift();

    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int KeyCode);
    void Form_KeyPress(int &KeyAscii);
    void txtnummer_GotFocus();
    void txtnummer_LostFocus();
    void txtbezeichnung_LostFocus();
    void grdformulare_HeadClick(int ColIndex);
    void datformulare_Reposition();
    void datformulare_Validate(int &Action);
    void cmdneu_Click();
    void cmdkopieren_Click();
    void cmdloeschen_Click();
    void cmdok_Click();
    void cmdschliessen_Click();
    void cmddesign_Click();

    DataControl *datformulare;
    DataControl *dattemp;

    int Aktion = 3;
    int SpeicherStatus = 0;
    int Kontrolle = 0;
    int Fehler = 0;
    int SpeicherFehler = 0;
    int Ladesperre = 0;
    qint64 AlteNummer = 0;
    int exitsperre1 = 0;
    int EscapeSperre = 0;
    QString Bedingung;
    QString Sortierung = QStringLiteral("Nummer");

protected:
    void frameActivated() override { Form_Activate(); }
    bool canReloadRecord() const override;
    void reloadRecord() override;
    // Loads once, when first shown.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void feldBetreten();
    // New (4) or copy (5): caption, buttons, the proposed number, focus on it.
    void beginEntry(int aktion, const QString &titel);
    // A field check's failure: message, first page, checks disarmed, focus back.
    void refuse(QWidget *feld, const QString &meldung);
    void enterWeiter(QWidget *von);
    // The refusal of a form without a number.
    QString missingNumber() const;
    void zurZeile();
    bool m_geladen = false;
};

// Registers "formulare" with the window factory (the main window's menu opens it by name).
void formulareRegistrieren();
