#pragma once

#include "ui_rezept.h"

#include <QDialog>
#include <QVector>

class DataControl;
class FocusDispatcher;
class LookupCombo;
class NumberField;
class QLabel;
class QPushButton;

// The plant's one feeding recipe: ten lines of a component and its quantity, kept in the settings
// row, which the loading runs of the radio display take their components from. A modal dialog
// the journal's import opens; it reads what it shows from the plant and writes it back there in
// one update, so a reader sees the whole old recipe or the whole new one.
class rezept : public QDialog, public Ui::rezept
{
    Q_OBJECT
public:
    static constexpr int RowCount = 10;

    explicit rezept(QWidget *parent = nullptr);

    QVector<QLabel *> panartikel;
    QVector<LookupCombo *> cboArtikel;
    QVector<NumberField *> txtmenge;
    QVector<QLabel *> paneinheit;
    QVector<DataControl *> datArtikel;

    // 1: leaving a field checks it; 1 in `FeldFehler`: the last check failed.
    int FeldKontrolle = 0;
    int FeldFehler = 0;
    // The decimals of the quantities: the most of the articles confirmed so far.
    int MengenStellen = 0;

    void Laden();
    void Speichern();
    bool TextAnzeigeArtikel(int Index, qint64 lnummer);
    void artikeldatenladen(int Index);
    void MengenFormat(int stellen);

    void cboArtikel_GotFocus(int Index);
    void cboArtikel_Change(int Index);
    void cboArtikel_LostFocus(int Index);
    void txtmenge_GotFocus(int Index);
    void txtmenge_LostFocus(int Index);
    void txtmenge_KeyPress(int Index, int &KeyAscii);
    void cmd1_Click();

    // The article a line stands for, -1 until one is resolved.
    qint64 artikelwert(int Index) const { return m_artikel[Index]; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void quantityRefused(int Index);
    void meldung(const QString &element);

    FocusDispatcher *m_focus = nullptr;
    QVector<qint64> m_artikel;
    // The recipe as stored when it was loaded (or last saved): a save over another
    // workstation's change since is refused.
    QVariantList m_loadedRecipe;
    bool m_gezeigt = false;
};

// Registers the journal's import of kind 25: with the radio display in use it opens the recipe.
void feedingImportRegistrieren();
