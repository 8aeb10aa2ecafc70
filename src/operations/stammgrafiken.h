#pragma once

#include "ui_stammgrafiken.h"
#include "masterdata/parentlookup.h"

#include <QVector>

#include <memory>
#include <vector>

class ColorSwatch;
class NumberField;
class QCheckBox;
class QPushButton;

// The plant's chart definitions: which measured values (ten rows), feedstock articles (ten rows)
// and products (two rows) a chart draws, each with its colour, the target lines and dry-matter
// flags, the two fill sums, the period a chart opens with and from which period on it shows daily
// averages. Control arrays are named by the array name and the element's index ("cboArtikel_3").
// Its stored fields are one table (`storedFields`), which the template loads, presets, saves and
// enables.
class StammGrafiken : public Katalogformular, public Ui::StammGrafiken
{
    Q_OBJECT
public:
    static constexpr int Messwertzeilen = 10;
    static constexpr int Artikelzeilen = 12;
    static constexpr int Befuellungszeilen = 10; // article rows 0-9 feed, 10 and 11 are products

    explicit StammGrafiken(stamm *baum = nullptr, QWidget *parent = nullptr);
    ~StammGrafiken() override;

    // The colour dialog without a preset colour: the chosen colour, or `AltFarbe` when cancelled.
    qint64 Farbe(qint64 AltFarbe);
    void kontrollieren() override;
    void txtPerioden_LostFocus(NumberField *feld);
    // Leaving a look-up row; a row left with another key than it was entered with takes that
    // row's own colour, unless the whole check runs.
    void cboWert_LostFocus(int n);        // 1 to 10
    void cboArtikel_LostFocus(int index); // 0 to 11
    int TextAnzeigeWert(int n, qint64 lnummer);
    int TextAnzeigeArtikel(int index, qint64 lnummer);

    ParentLookup &cboWert(int n) { return *m_werte[n - 1]; }
    ParentLookup &cboArtikel(int index) { return *m_artikel[index]; }

    QVector<ColorSwatch *> txtFarbeWert;    // 0-9
    QVector<QPushButton *> cmdFarbeWert;    // 0-9
    QVector<QCheckBox *> chkSollwert;       // 0-11
    QVector<ColorSwatch *> txtSollWert;     // 0-11
    QVector<QPushButton *> cmdSollwert;     // 0-11
    QVector<ColorSwatch *> txtFarbeArtikel; // 0-11
    QVector<QPushButton *> cmdFarbeArtikel; // 0-11
    QVector<QCheckBox *> chkTM;             // 0-9
    ColorSwatch *txtFarbeFM;
    QPushButton *cmdFarbeFM;
    ColorSwatch *txtFarbeTM;
    QPushButton *cmdFarbeTM;

    int Gesamtkontrolle = 0;
    QVector<qint64> AltWert;    // 0-9 for rows 1-10
    QVector<qint64> AltArtikel; // 0-11

    static void registrieren();

protected:
    void beforeLoad() override;
    void saveExtra() override;
    void enableExtra(bool ein) override;
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
    QList<QWidget *> tabReihenfolge() const override;

private:
    // The stored fields beyond the template's, in the order of the load, with what a new chart
    // shows: periods 7 and 30, each look-up row the first of its list, red colours, no boxes
    // ticked.
    void declareStoredFields();
    // The colour rows' swatches and buttons in one place, with the button each swatch belongs to.
    QList<ColorSwatch *> farbfelder() const;
    QList<QPushButton *> farbknoepfe() const;
    QList<QCheckBox *> kaesten() const;
    ColorSwatch *farbe(const QString &feld, const QString &knopf, QWidget *&zeile, QPushButton *&b);
    void registerLookupField(ParentLookup &l, qint64 &alt, std::function<void()> verlassen);
    void articleEnter(QWidget *von, int &KeyAscii);
    // The check on leaving a look-up row; a row left with another key than it was entered with
    // takes that row's colour from `spalte` into `felder`, unless the whole check runs.
    void zeileVerlassen(ParentLookup &l, qint64 &alt, const QString &tabelle, const QString &spalte,
                        const QList<ColorSwatch *> &felder);

    std::vector<std::unique_ptr<ParentLookup>> m_werte;
    std::vector<std::unique_ptr<ParentLookup>> m_artikel;
};
