#pragma once

#include "ui_vorgaengere.h"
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

// "Wiegungen verrechnen": the weighings of a period, narrowed by dry matter, direction, tare
// mode and seven selection lists, become one document per address of the journal's kind; the
// same selection prints as the weighing list.
class VorgaengeRe : public WindowBase, public Ui::VorgaengeRe
{
    Q_OBJECT
public:
    explicit VorgaengeRe(QWidget *parent = nullptr);
    ~VorgaengeRe() override;

    std::array<QCheckBox *, 4> chkart;
    Druckschalter *druck;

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
    static void chooseAll(QListWidget *liste);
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
    QWidget *enterSuccessor(QObject *watched) const;

    std::array<QListWidget *, WiegungenFiltern::ListenAnzahl> m_listen{};
    Wiegungsverrechnung m_verrechnung;
    // The window's own positions: a run never touches a document an editor holds.
    PositionArray m_positionen;
    bool m_gezeigt = false;
};

// Registers the window with the window factory.
void vorgaengeReRegistrieren();
