#pragma once

#include "common/datacontrol.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QList>
#include <QPointer>
#include <QTableView>

class QLineEdit;

// The designed columns of a list over a data control: the query may return every field of its
// table, the grid shows only these, in this order, and keeps them across every new query.
class FilterGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Spalte
    {
        QString caption;
        QString feld;
    };
    FilterGridModel(DataControl *quelle, const QList<Spalte> &spalten, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Qt::UserRole gives the column's data field (the translation keys the caption by it).
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    DataControl *m_quelle;
    QList<Spalte> m_spalten;
};

// A header with one filter cell under each column heading.
class FilterHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit FilterHeader(QWidget *parent);
    void setZellen(int anzahl);
    QLineEdit *zelle(int spalte) const { return m_zellen.value(spalte); }
    int zellenAnzahl() const { return int(m_zellen.size()); }
    QSize sizeHint() const override;

signals:
    void filterChange();

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void updateGeometries() override;

private:
    void ausrichten();
    QList<QLineEdit *> m_zellen;
};

// The list of a record window: a grid bound to a data control with a filter cell per column.
// It reports what the windows handle: a changed filter cell, a click on a column heading, the
// activation of a row, and a row the user made current (the window moves its data control and
// may refuse the move). Its caption (property "caption") is set by the translation.
class FilterGrid : public QTableView
{
    Q_OBJECT
public:
    explicit FilterGrid(QWidget *parent = nullptr);

    void binden(DataControl *dat, const QList<FilterGridModel::Spalte> &spalten);
    DataControl *datenelement() const { return m_dat; }

    QString caption() const;
    QString filterText(int spalte) const;
    QLineEdit *filterZelle(int spalte) const;
    // True while the user types in the filter row.
    bool filterBearbeitung() const;
    void filterBearbeitungBeenden() { m_filterBearbeitung = false; }
    // Shows the data control's current row as the grid's current row; raises nothing.
    void zeileAbgleichen();

signals:
    void filterChange();
    void headClick(int spalte);
    void rowActivate();
    // The user made another row current; the window moves its data control to it.
    void zeileGewaehlt(int zeile);

private:
    void aktuelleZeileGeaendert(const QModelIndex &neu);

    FilterHeader *m_header;
    QPointer<DataControl> m_dat;
    FilterGridModel *m_spalten = nullptr;
    bool m_abgleich = false;
    bool m_filterBearbeitung = false;
};
