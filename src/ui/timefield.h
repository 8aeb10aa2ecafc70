#pragma once

#include "entryfield.h"

#include <QTime>

// A time field: shown and typed as hh:mm:ss, its value is the stored form "hhmmss", or empty
// while the field holds no time. Seconds left open count as 0 ("12:30" is 12:30:00); a time that
// does not exist ("25:00:00") or one without minutes is refused. A value set by code that is no
// time leaves the field empty.
class TimeField : public EntryField
{
    Q_OBJECT
public:
    explicit TimeField(QWidget *parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString &hhmmss);
    QTime time() const;

protected:
    int take(const QString &text) override;
    QString shown() const override;

private:
    QString m_value;
};
