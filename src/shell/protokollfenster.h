#pragma once

#include "ui_protokollfenster.h"

#include "ui/datefield.h"
#include "ui/windowbase.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace Shell {

// The activity log: the entries of a period, newest first. The class is the window `Protokoll`.
class Protokoll : public WindowBase, public Ui::Protokoll
{
    Q_OBJECT
public:
    explicit Protokoll(QWidget *parent = nullptr);
    ~Protokoll() override;

    void Form_Load();
    void ProtokollAnzeigen();
    void cmdHeute_Click();
    void cmdMonat_Click();
    void cmdJahr_Click();
    void cmdAlle_Click();
    void cmdschliessen_Click();

    // The month names of the month button (by the journal's month).
    static const QStringList &monatsnamen();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the window, as its button does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void zeitraumSetzen(const QString &von, const QString &bis);

    QStandardItemModel *m_model;
    QString m_verbindung;
    bool m_geladen = false;
    bool m_setting = false;
};

} // namespace Shell
