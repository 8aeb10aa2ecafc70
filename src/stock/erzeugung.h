#pragma once

#include "common/positionarray.h"
#include "ui/positionrows.h"
#include "ui/recordeditor.h"

#include "productionstore.h"
#include "ui_erzeugung.h"

#include <QPointer>
#include <QVector>

#include <map>

class DataControl;
class LookupCombo;
class NumberField;
class TimeField;
class QComboBox;
class QLabel;
class QPushButton;

// Production of one month: per day a meter reading and its time for up to two products, the
// day's quantity and rates, the month's totals. One record of kind 40, opened from the journal.
class erzeugung : public RecordEditor, public Ui::erzeugung
{
    Q_OBJECT
public:
    static constexpr int RowCount = 16;

    explicit erzeugung(QWidget *parent = nullptr);

    // The head, the column heads, the sums and the commands are the form's (erzeugung.ui); the
    // day rows are made in code, into the rows between the heads and the sums.
    QVector<QLabel *> panPos;
    QVector<TimeField *> txtzeit1, txtzeit2;
    QVector<NumberField *> txtzaehlerstand1, txtmenge1, txteinheitenh1, txteinheitent1;
    QVector<NumberField *> txtzaehlerstand2, txtmenge2, txteinheitenh2, txteinheitent2;
    DataControl *datArtikel1 = nullptr;
    DataControl *datartikel2 = nullptr;

    int KommastellenMenge = 0;

    // The procedures of the month.
    void Berechnen();
    void felderladen();
    void felderspeichern();
    void Kontrolle();
    void Neu() override;
    void NeuDirektvorgang();
    void Eingabe();
    void Laden() override;
    void felderanzeige();
    void Speichern();
    void MengenFormat(int Kommastellen);
    bool textanzeigeartikel1(qint64 key);
    bool textanzeigeartikel2(qint64 key);

    // Handlers.
    void cbomonat_Click();
    void cbojahr_Click();
    void txtbelegnummer_LostFocus();
    void cboartikel_GotFocus(int produkt);
    void cboartikel_Change(int produkt);
    void cboartikel_LostFocus(int produkt);
    void txtmenge_LostFocus(int produkt, int Index);
    void txteinheitenh_LostFocus(int produkt, int Index);
    void txtzeit_GotFocus(int produkt, int Index);
    void txtzeit_LostFocus(int produkt, int Index);
    void txtzaehlerstand_LostFocus(int produkt, int Index);
    void vsb1_Change();

    PositionArray &tage() { return m_tage; }
    PositionRows *zeilen() const { return m_zeilen; }

protected:
    QWidget *firstField() const override;
    void beginTakeOver() override;
    void takeOverNew() override;
    void prepareWindow() override;
    void checkFields() override { Kontrolle(); }
    void prepareSave() override { felderspeichern(); }
    void executeSave() override { Speichern(); }
    QList<LoadedRecord::Part> recordParts() const override;

private:
    void buildForm();
    void zeileFuellen(int z, const Belegposition &p);
    void zeileSpeichern(int z, Belegposition &p);
    void zeileGeholt(int z);
    void bereichPruefen(NumberField *feld, const QString &element);
    void listenLaden();
    bool textanzeigeartikel(int produkt, qint64 key);
    void showUnits(int produkt, qint64 artikel);
    LookupCombo *combo(int produkt) const { return produkt == 1 ? cboartikel1 : cboartikel2; }
    qint64 productKey(int produkt) const;
    int monat() const;
    int jahr() const;
    void jahrWaehlen(int jahr);
    void chooseMonth(int monat);
    // The previous reading of a row: the nearest earlier non-zero reading, with the days between.
    struct Vorher
    {
        Currency stand;
        QString zeit;
        int tage = 1;
    };
    Vorher previousReading(int produkt, int Index);

    PositionArray m_tage{RowCount};
    PositionRows *m_zeilen = nullptr;
    qint64 m_lnummer = 0;
    // The unit columns' heads as the window was given them, before a product's unit replaced them.
    std::map<QLabel *, QString> m_unitHeadings;
    double m_geladeneNummer = 0;
};

void erzeugungFensterRegistrieren();
