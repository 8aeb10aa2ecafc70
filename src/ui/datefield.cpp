#include "datefield.h"

#include <QDate>

DateField::DateField(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99.99.9999;_"));
    connect(this, &QLineEdit::editingFinished, this, &DateField::bearbeitet);
}

void DateField::setWert(const QString &yyyymmdd)
{
    if (yyyymmdd == m_wert)
        return;
    m_wert = yyyymmdd;
    setText(yyyymmdd.mid(6, 2) + u'.' + yyyymmdd.mid(4, 2) + u'.' + yyyymmdd.left(4));
    emit wertGeaendert();
}

void DateField::bearbeitet()
{
    const QDate d = QDate::fromString(text(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid()) {
        // An incomplete date shows the value the field holds.
        setText(m_wert.mid(6, 2) + u'.' + m_wert.mid(4, 2) + u'.' + m_wert.left(4));
        return;
    }
    setWert(d.toString(QStringLiteral("yyyyMMdd")));
}
