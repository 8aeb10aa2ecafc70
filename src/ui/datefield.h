#pragma once

#include <QLineEdit>

// A date field whose value is the eight-digit text year, month, day; shown as dd.mm.yyyy.
class DateField : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);
    QString wert() const { return m_wert; }
    void setWert(const QString &yyyymmdd);

signals:
    void wertGeaendert();

private:
    void bearbeitet();
    QString m_wert;
};
