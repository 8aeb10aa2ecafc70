#pragma once

#include "ui/windowbase.h"

#include <QSize>
#include <QVector>

class NumberField;
class QLabel;
class QPushButton;
class QTableWidget;

// The cash desk: a key for every article with a cash-desk place on the left; on the right the
// receipt, its total, the quantity display, a keypad and the commands. A key press adds a line at
// the price of the cash customer's price list. It reads only: nothing is booked, printed or
// stored, and the receipt is gone when it is cleared or the window closes. A top-level window of
// its own, maximised; its captions are fixed German texts.
class kassa : public WindowBase
{
    Q_OBJECT
public:
    explicit kassa(QWidget *parent = nullptr);
    ~kassa() override;

    // Opening: the receipt's header, the cash customer's price list, the size of the key grid, and
    // the layout from the window's outer size in twips (the maximised window's, unless given).
    void Form_Load(QSize aussen = {});
    void Form_Activate();
    // The layout of the right-hand column and the key grid; made once, when the window opens.
    void anordnen(int W, int H);

    // Public procedures.
    void Berechnen();
    void markieren();

    // Event handlers.
    void cmdArtikel_Click(int Index);
    void cmdbar_Click();
    void cmdlfs_Click();
    void cmdloeschen_Click();
    void cmdschliessen_Click();
    void grdbon_Click();

    // The article keys: element 0 is the template of the others and never shown; element
    // (z - 1) * C + s stands in row z and column s.
    QVector<QPushButton *> cmdArtikel;
    QTableWidget *grdbon;
    NumberField *txtanzeige;
    NumberField *txtSumme;
    QLabel *panSumme;
    QPushButton *cmdbar;
    QPushButton *cmdlfs;
    QPushButton *cmdloeschen;
    QPushButton *cmdaendern;
    QPushButton *cmda;
    QPushButton *cmdschliessen;
    // The keypad; none of its keys has an action.
    QPushButton *cmd0, *cmd1, *cmd2, *cmd3, *cmd4, *cmd5, *cmd6, *cmd7, *cmd8, *cmd9, *cmd00, *cmdkomma;
    QPushButton *cmdplus, *cmdminus, *cmdist, *cmdmal, *cmddiv, *cmdback, *cmdprozent, *cmdc;

    // The key grid's rows and columns: the highest `Zeile` and `Spalte` of the articles.
    int R = 0;
    int C = 0;
    // The cash customer's price list, read when the window opens (0: none, every price 0).
    qint64 cashPriceList = 0;

protected:
    void changeEvent(QEvent *event) override;

private:
    QPushButton *taste(const QString &name, const QString &text, double punkte, const QColor &farbe = {});
    void faerben(int markiert);
    void layOutKeys(int W, int H);
    bool m_arranged = false;
};

// Registers the cash desk under its window name; nothing in the program opens it.
void kassaRegistrieren();
