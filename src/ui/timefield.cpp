#include "timefield.h"

TimeField::TimeField(QWidget *parent) : EntryField(parent)
{
    setInputMask(QStringLiteral("99:99:99;_"));
    // "0700" typed over the time proposed on entering is 07:00:00, not 07:00 and its seconds.
    setProposalTypedOverWhole(true);
}

QTime TimeField::time() const
{
    return QTime::fromString(m_value, QStringLiteral("HHmmss"));
}

void TimeField::setValue(const QString &hhmmss)
{
    // Every load empties the field first; parsing by a format is slow even for an empty text.
    if (hhmmss.isEmpty()) {
        m_value.clear();
        setText(QString());
        return;
    }
    m_value = QTime::fromString(hhmmss, QStringLiteral("HHmmss")).isValid() ? hhmmss : QString();
    showValue(shown());
}

QString TimeField::shown() const
{
    return time().toString(QStringLiteral("HH:mm:ss"));
}

int TimeField::take(const QString &text)
{
    // The mask leaves out what was not typed: "::" is an empty field.
    const QStringList parts = text.split(u':');
    if (QString(text).remove(u':').trimmed().isEmpty()) {
        m_value.clear();
        return 0;
    }
    const QTime t = parts.size() == 3 && parts[2].isEmpty()
                        ? QTime::fromString(parts[0] + u':' + parts[1], QStringLiteral("H:m"))
                        : QTime::fromString(text, QStringLiteral("H:m:s"));
    if (!t.isValid())
        return NotAValue;
    m_value = t.toString(QStringLiteral("HHmmss"));
    return 0;
}
