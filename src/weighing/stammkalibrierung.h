#pragma once

#include "ui_stammkalibrierung.h"
#include "masterdata/katalogformular.h"

#include <QVector>

// The calibration curves of the moisture meter: each a numbered, named row of `Kalibrierung`
// with its value pairs (meter reading, moisture) in `Kalibrierungswerte`. The pairs are edited in
// fifteen rows that scroll over all pairs of the curve, and drawn beside them. A saved curve's
// weighings can have their dry matter computed again; a curve that a weighing or the scale
// settings use is not deleted.
class StammKalibrierung : public Katalogformular, public Ui::StammKalibrierung
{
    Q_OBJECT
public:
    explicit StammKalibrierung(stamm *baum = nullptr, QWidget *parent = nullptr);
    ~StammKalibrierung() override;

    static constexpr int RowCount = 15;

    struct Wertepaar
    {
        int Position = 0;
        Currency Messwert;
        Currency Feuchtigkeit;
    };
    // Elements 1 to WertepaareAnzahl(); element 0 stays unused.
    QVector<Wertepaar> Wertepaare{1};
    int WertepaareAnzahl() const { return int(Wertepaare.size()) - 1; }

    int ErsteZeile = 1;
    int AktuelleZeile = 1;
    int ZeileBearbeitet[RowCount] = {};
    int WertePruefungAktiv = 1;
    int WerteFehler = 0;
    int ScrollenAktiv = 1;

    // The value rows, placed into the form's grid: a position panel (and the header "Pos" as
    // element 15), the reading and the moisture of each row.
    QVector<QLabel *> panPos;
    QVector<NumberField *> txtMesswert;
    QVector<NumberField *> txtFeuchtigkeit;

    void felderaktivieren(int zeile);
    void FelderDeaktivieren(int zeile);
    void felderanzeige();
    void felderladen();
    void felderspeichern();
    // Whether a row shows a pair.
    bool isRowActive(int zeile) const { return m_aktiv[zeile]; }
    void AnzeigeDiagramm();

    void cmdNeueZeile_Click();
    void cmdZeileLoeschen_Click();
    void vsb1_Change();
    void wert_LostFocus(NumberField *feld, int zeile);

    void Speichern() override;
    // Asks whether the weighings of the curve are to be computed again, and does it: refused with
    // the changed-elsewhere message when another workstation changed the curve since its save.
    void askToRecompute(qint64 kurve);

    // Gives the master-data window this editor for its node.
    static void registrieren();

protected:
    void loadExtra() override;
    void newExtra() override;
    void enableExtra(bool ein) override;
    void checkExtra() override;
    QList<LoadedRecord::Part> sideParts() const override;
    QStringList sideValues() const override;
    void afterRowWritten(qint64 schluessel) override;
    void beforeRowDeleted(qint64 schluessel) override;
    QList<QWidget *> enterChain() const override;
    QList<QWidget *> tabReihenfolge() const override;
    void frameActivated() override;

private:
    void valueEntered(int zeile);
    void valueKey(NumberField *feld, int zeile, int &taste);
    void bereichMelden(NumberField *feld);
    bool takeOverOpenField();
    bool m_aktiv[RowCount] = {};
    qint64 m_gespeichert = 0;
    // The curve as its last save wrote it, row and pairs: the recomputation of its weighings
    // writes only while it is still stored so.
    LoadedRecord m_savedCurve;
};
