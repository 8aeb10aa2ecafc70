#pragma once

#include "wiegungenfiltern.h"
#include "wiegungsverrechnung.h"

#include "common/positionarray.h"
#include "ui/windowbase.h"

#include <memory>

class DateField;
class Druckschalter;
class NumberField;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace Ui {
class VorgaengeRe;
}

// "Wiegungen verrechnen": the weighings of a period, narrowed by dry matter, direction, tare
// mode and seven selection lists, become one document per address of the journal's kind; the
// same selection prints as the weighing list.
class VorgaengeRe : public WindowBase
{
    Q_OBJECT
public:
    explicit VorgaengeRe(QWidget *parent = nullptr);
    ~VorgaengeRe() override;

    NumberField *txtbelegnummer, *txtTMVon, *txtTMBis;
    DateField *txtReDatum, *txtLiDatum, *txtDatumVon, *txtDatumBis;
    QRadioButton *optWiegung, *optTM, *optArtikel;
    std::array<QCheckBox *, 4> chkart;
    QCheckBox *chkEin, *chkAus;
    QPushButton *cmdAlle, *cmdHeute, *cmdMonat, *cmdJahr;
    QListWidget *lstArtikel, *lstKunde, *lstSchlag, *lstZuordnung, *lstLagerstelle, *lstFahrzeug, *lstFahrer;
    QPushButton *cmdArtikel, *cmdKunde, *cmdSchlag, *cmdZuordnung, *cmdLagerstelle, *cmdFahrzeug, *cmdFahrer;
    QComboBox *cboLLFilter;
    Druckschalter *druck;
    QPushButton *cmdVerbuchen, *cmdschliessen;

    void Form_Load();
    void Form_Activate();
    void AuswahllistenFuellen();
    void BelegnummerVorschlagen();
    void cmdAlle_Click();
    void cmdHeute_Click();
    void cmdMonat_Click();
    void cmdJahr_Click();
    void txtLiDatum_GotFocus();
    // "Alle" of a list: the first entry deselected, then every entry selected from the last.
    static void alleWaehlen(QListWidget *liste);
    void chkart_Click(int index);
    void cmdLL_Click();
    void cmdVerbuchen_Click();
    void cmdschliessen_Click();

    // The selection as the filter reads it.
    WiegungenFiltern::Auswahl auswahl() const;
    QListWidget *liste(int l) const { return m_listen[l]; }

protected:
    void frameActivated() override { Form_Activate(); }
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void filterFehler();
    void periode(const QString &von, const QString &bis);
    QWidget *enterZiel(QObject *watched) const;

    std::unique_ptr<Ui::VorgaengeRe> ui;
    std::array<QListWidget *, WiegungenFiltern::ListenAnzahl> m_listen{};
    Wiegungsverrechnung m_verrechnung;
    // The window's own positions: a run never touches a document an editor holds.
    PositionArray m_positionen;
    bool m_gezeigt = false;
};

// Registers the window with the window factory.
void vorgaengeReRegistrieren();
