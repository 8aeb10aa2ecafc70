#pragma once

#include "common/windowbase.h"

#include <QLineEdit>

class QGroupBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace Shell {

// A date field whose value is the eight-digit text year, month, day; shown as dd.mm.yyyy.
class Datumsfeld : public QLineEdit
{
    Q_OBJECT
public:
    explicit Datumsfeld(QWidget *parent = nullptr);
    QString wert() const { return m_wert; }
    void setWert(const QString &yyyymmdd);

signals:
    void wertGeaendert();

private:
    void bearbeitet();
    QString m_wert;
};

// The activity log: the entries of a period, newest first. The class is the window `Protokoll`.
class Protokoll : public WindowBase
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

    QGroupBox *fraDatum;
    QLabel *panDatumVon;
    Datumsfeld *txtDatumVon;
    QLabel *panDatumBis;
    Datumsfeld *txtDatumBis;
    QPushButton *cmdHeute;
    QPushButton *cmdMonat;
    QPushButton *cmdJahr;
    QPushButton *cmdAlle;
    QTableView *grdProtokoll;
    QPushButton *cmdschliessen;

    // The month names of the month button (by the journal's month).
    static const QStringList &monatsnamen();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void zeitraumSetzen(const QString &von, const QString &bis);

    QStandardItemModel *m_model;
    QString m_verbindung;
    bool m_geladen = false;
    bool m_setzen = false;
};

} // namespace Shell
