#pragma once

#include "ui_befuellung.h"

#include "ui/belegformular.h"

// A feeding of the digester's mixer (kind 25): the mixer in the head, and per component its dry
// matter, its target and actual quantity in its own unit and the storage place it is taken from;
// under the rows the mass and the dry matter of all target and all actual quantities in kg. The
// target quantity is entered only while the feeding controller is in use. Each component with an
// actual quantity is booked out of its storage place into the mixer.
class befuellung : public Belegformular, public Ui::befuellungKopf
{
    Q_OBJECT
public:
    explicit befuellung(QWidget *parent = nullptr);

    static VoucherSwitches schalterwerte();

    // The mixer in the head is the feeding's own form (befuellung.ui), in the voucher's head
    // where the price list stands in the other vouchers.
    DataControl *datmischer = nullptr;
    QLabel *panuemengesoll = nullptr;
    QVector<NumberField *> txtmengesoll;
    // The actual quantities are the voucher's quantity fields.
    QVector<NumberField *> &txtmengeist = txtmenge;
    QLabel *panuesumme2 = nullptr, *panEinheiten2 = nullptr;
    NumberField *txtSummeTM = nullptr, *txtSummeSoll = nullptr, *txtSummeIst = nullptr;
    NumberField *txtSumme2TM = nullptr, *txtSumme2Soll = nullptr, *txtSumme2Ist = nullptr;

    void Neu() override;
    void Laden() override;
    void Kontrolle() override;
    void Speichern() override;
    void Berechnen() override;
    void MengenFormat(int stellen) override;
    void artikeldatenladen(int Index) override;
    bool textanzeigemischer(qint64 lnummer);

    void cboArtikel_LostFocus(int Index) override;
    void cbolagerstelle_LostFocus(int Index) override;
    void cbomischer_GotFocus();
    void cbomischer_Change();
    void cbomischer_LostFocus();
    void number_GotFocus(Feld feld, int Index) override;
    void number_LostFocus(Feld feld, int Index) override;
    void number_KeyPress(Feld feld, int Index, int &KeyAscii) override;
    void txtmengesoll_GotFocus(int Index);
    void txtmengesoll_LostFocus(int Index);
    void txtmengesoll_KeyPress(int Index, int &KeyAscii);

protected:
    // ">>" says more than "<<" when the check fails.
    void checkFields() override;
    void fillRow(int z, Belegposition &p, PositionRows::Filling art) override;
    void saveRow(int z, Belegposition &p) override;
    void clearRow(int z) override;
    void paintRow(int z, const Belegposition &p) override;
    RecordSource articleEntry() const override;
    RecordSource articleTyped(const QString &spalte) const override;
    QString storagePlaceEntry() const override;
    QString storagePlaceTyped() const override;

private:
    enum class Zahl { Soll, Ist, TM };
    void buildForm();
    using Belegformular::numberField;
    NumberField *numberField(Zahl z, int Index) const;
    static QString elementName(Zahl z);
    void numberEntered(Zahl z, int Index);
    void numberLeft(Zahl z, int Index);
    void numberKey(Zahl z, int Index, int &KeyAscii);
    // A look-up left towards the date field is not checked.
    bool isForDate() const;
    // The component's dry matter and default storage place, where the row has none of its own.
    void rowDefaultsFromArticle(int Index);
    // The component's own storage place in place of the built-in one the row holds.
    void ownStoragePlace(int Index, qint64 lagerstelle);
    void mixerMissing();

    double m_geladeneNummer = 0;
};

// Registers the window with the journal's editors.
void befuellungFensterRegistrieren();
