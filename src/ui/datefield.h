#pragma once

#include "entryfield.h"

#include <QDate>

class QCalendarWidget;

// A date field: shown and typed as dd.mm.yyyy, its value is the stored form "yyyymmdd", or empty
// while the field holds no date. Days and months may be typed with one digit ("1.3.2024"); a
// date that does not exist ("31.02.2024"), an incomplete one or one outside the field's range is
// refused, with a German message where the window reports no refusals of its own. A value set by
// code outside the range (or no date at all) leaves the field empty.
// F4 or Alt+Down opens a calendar, which starts on the field's date or on today.
class DateField : public EntryField
{
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString &yyyymmdd);
    QDate date() const;

    // Within 01.01.1000 to 31.12.9999, the whole of it at first.
    void setRange(const QDate &minimum, const QDate &maximum);
    QDate minimum() const { return m_minimum; }
    QDate maximum() const { return m_maximum; }

    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }

signals:
    // The value changed, by the user or by code.
    void valueChanged();

protected:
    int take(const QString &text) override;
    // A window that does not report the field's refusals itself hears of them from the field: the
    // German message, once the event that refused is done, and the focus back in the field.
    void refusedUnheard(int refusal) override;
    QString shown() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void dateChosen(const QDate &date);
    void setStored(const QString &value);

    QString m_value;
    QDate m_minimum;
    QDate m_maximum;
    QCalendarWidget *m_calendar = nullptr;
    bool m_reportPending = false;
};
