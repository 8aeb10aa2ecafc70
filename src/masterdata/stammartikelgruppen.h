#pragma once

#include "ui_stammartikelgruppen.h"
#include "katalogformular.h"
#include "taxmatrix.h"

#include <QVector>

#include <array>
#include <memory>

class LookupCombo;
class NumberField;
class QScrollBar;
struct LookupBinding;
struct LookupFamily;

// The article groups, each with its tax matrix: for every tax group in use, for sales and for
// purchases, the VAT rate, the share to settle, the cost centre and two accounts. The page
// "Steuersätze/Konten" shows five rows of the matrix at a time over the row store, paged with a
// scroll bar; a save writes the group's row and its matrix rows in one transaction.
class stammartikelgruppen : public Katalogformular, public Ui::stammartikelgruppen
{
    Q_OBJECT
public:
    explicit stammartikelgruppen(stamm *baum = nullptr, QWidget *parent = nullptr);
    ~stammartikelgruppen() override;

    // The matrix procedures, in interface order; `index` is the visible row 0 to 4.
    void felderaktivierensteuergruppen(int index);
    void felderdeaktivierensteuergruppen(int index);
    void anzeigesteuergruppen();
    void ladensteuergruppen();
    void speichernsteuergruppen();
    bool textanzeigesteuergruppenverkaufkst(int index, qint64 lnummer);
    bool textanzeigesteuergruppenverkaufustsatz(int index, qint64 lnummer);
    bool textanzeigesteuergruppenzukaufkst(int index, qint64 lnummer);
    bool textanzeigesteuergruppenzukaufustsatz(int index, qint64 lnummer);

    // Event handlers of the matrix, each taking the visible row. Dragging the scroll bar's thumb
    // changes its value as it goes, so paging has the one handler.
    void vsbsteuergruppen_Change();
    void cbosteuergruppenverkaufustsatz_GotFocus(int Index);
    void cbosteuergruppenverkaufustsatz_Change(int Index);
    void cbosteuergruppenverkaufustsatz_Click(int Index);
    void cbosteuergruppenverkaufustsatz_KeyPress(int Index, int &KeyAscii);
    void cbosteuergruppenverkaufustsatz_LostFocus(int Index);
    void txtsteuergruppenverkaufverrechnen_GotFocus(int Index);
    void txtsteuergruppenverkaufverrechnen_KeyPress(int Index, int &KeyAscii);
    void txtsteuergruppenverkaufverrechnen_LostFocus(int Index);
    void txtsteuergruppenverkaufverrechnen_Error(int Index);
    void cbosteuergruppenverkaufkst_GotFocus(int Index);
    void cbosteuergruppenverkaufkst_Change(int Index);
    void cbosteuergruppenverkaufkst_Click(int Index);
    void cbosteuergruppenverkaufkst_KeyPress(int Index, int &KeyAscii);
    void cbosteuergruppenverkaufkst_LostFocus(int Index);
    void txtsteuergruppenverkaufkonto_GotFocus(int Index);
    void txtsteuergruppenverkaufkonto_KeyPress(int Index, int &KeyAscii);
    void txtsteuergruppenverkaufkonto_LostFocus(int Index);
    void txtsteuergruppenverkaufkontoanz_GotFocus(int Index);
    void txtsteuergruppenverkaufkontoanz_KeyPress(int Index, int &KeyAscii);
    void txtsteuergruppenverkaufkontoanz_LostFocus(int Index);
    void cbosteuergruppenzukaufustsatz_GotFocus(int Index);
    void cbosteuergruppenzukaufustsatz_Change(int Index);
    void cbosteuergruppenzukaufustsatz_Click(int Index);
    void cbosteuergruppenzukaufustsatz_KeyPress(int Index, int &KeyAscii);
    void cbosteuergruppenzukaufustsatz_LostFocus(int Index);
    void txtsteuergruppenzukaufverrechnen_GotFocus(int Index);
    void txtsteuergruppenzukaufverrechnen_KeyPress(int Index, int &KeyAscii);
    void txtsteuergruppenzukaufverrechnen_LostFocus(int Index);
    void txtsteuergruppenzukaufverrechnen_Error(int Index);
    void cbosteuergruppenzukaufkst_GotFocus(int Index);
    void cbosteuergruppenzukaufkst_Change(int Index);
    void cbosteuergruppenzukaufkst_Click(int Index);
    void cbosteuergruppenzukaufkst_KeyPress(int Index, int &KeyAscii);
    void cbosteuergruppenzukaufkst_LostFocus(int Index);
    void txtsteuergruppenzukaufkonto_GotFocus(int Index);
    void txtsteuergruppenzukaufkonto_KeyPress(int Index, int &KeyAscii);
    void txtsteuergruppenzukaufkonto_LostFocus(int Index);
    void txtsteuergruppenzukaufkontoanz_GotFocus(int Index);
    void txtsteuergruppenzukaufkontoanz_KeyPress(int Index, int &KeyAscii);
    void txtsteuergruppenzukaufkontoanz_LostFocus(int Index);

    // The five visible rows (control arrays, index = visible row), in the order of a row.
    QVector<QLabel *> pansteuergruppe;
    QVector<LookupCombo *> cbosteuergruppenverkaufustsatz;
    QVector<NumberField *> txtsteuergruppenverkaufverrechnen;
    QVector<LookupCombo *> cbosteuergruppenverkaufkst;
    QVector<QLineEdit *> txtsteuergruppenverkaufkonto;
    QVector<QLineEdit *> txtsteuergruppenverkaufkontoanz;
    QVector<LookupCombo *> cbosteuergruppenzukaufustsatz;
    QVector<NumberField *> txtsteuergruppenzukaufverrechnen;
    QVector<LookupCombo *> cbosteuergruppenzukaufkst;
    QVector<QLineEdit *> txtsteuergruppenzukaufkonto;
    QVector<QLineEdit *> txtsteuergruppenzukaufkontoanz;
    // The look-ups' lists. The matrix itself (the tax groups, `Steuertabellen`) is read and
    // written through TaxMatrix.
    QVector<DataControl *> datsteuergruppenverkaufustsatz;
    QVector<DataControl *> datsteuergruppenverkaufkst;
    QVector<DataControl *> datsteuergruppenzukaufustsatz;
    QVector<DataControl *> datsteuergruppenzukaufkst;

    // The row store: element k (1-based, as the scroll bar counts) is Steuergruppenzeilen[k - 1].
    QVector<Steuergruppenzeile> Steuergruppenzeilen;
    int SteuergruppenAnzahl = 0;
    int SteuergruppeErsteZeile = 1;
    std::array<int, 5> ZeileBearbeitet{};
    int ScrollenAktiv = 0;
    // The page of the matrix.
    int matrixPage = 1;

protected:
    void loadExtra() override;
    void checkExtra() override;
    QList<QWidget *> tabReihenfolge() const override;
    QList<LoadedRecord::Part> sideParts() const override;
    QStringList sideValues() const override;
    void afterRowWritten(qint64 schluessel) override;
    void beforeRowDeleted(qint64 schluessel) override;
    CatalogueTable::NumberMatch numberMatching() const override { return CatalogueTable::NumberMatch::DecimalPrefix; }
    void nameRefused() override;

private:
    // The four look-ups of a row, in the order of the row.
    enum Nachschlag { VerkaufUst, VerkaufKst, ZukaufUst, ZukaufKst };
    LookupCombo *combo(Nachschlag n, int index) const;
    DataControl *daten(Nachschlag n, int index) const;
    static const LookupFamily &familie(Nachschlag n);
    LookupBinding bindung(Nachschlag n, int index);
    // The key of the element shown in the row, or 0 when the row shows none.
    qint64 schluessel(Nachschlag n, int index) const;
    bool textanzeige(Nachschlag n, int index, qint64 lnummer);
    void lookupEntered(Nachschlag n, int index);
    void lookupKey(Nachschlag n, int index, int &KeyAscii);
    void lookupSearch(Nachschlag n, int index);
    void lookupChosen(Nachschlag n, int index);
    void lookupLeft(Nachschlag n, int index);

    // Entering any field of a row marks the row; the template's step of the general fields
    // (close and Escape disarmed) is not taken.
    void matrixEntered(int index);
    void kontoPruefen(QLineEdit *feld, const QString &element);
    void checkShare(NumberField *feld, const QString &element);
    void refuseMatrixValue(QWidget *feld, const QString &element);
    // Enter as Tab from a field of row `index` to `naechstes`.
    void enterNach(QWidget *naechstes, int &KeyAscii);
    // The ten fields of a visible row, in the order of the row.
    QList<QWidget *> zeile(int index) const;
    void zeigen(int k, int index);
    Steuergruppenzeile *element(int index);

    std::array<bool, 5> m_gefuellt{};
    bool m_browsing = false;
};
