#include "datefield.h"

#include "formsupport.h"

#include "common/texte.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QStyle>

#include <utility>

namespace {
const QDate Earliest(1000, 1, 1);
const QDate Latest(9999, 12, 31);

// The calendar button's arrow. The style reads its image files anew for each icon it is asked
// for, which every date field of a window paid for again; the icon is kept with the style that
// made it, for the date fields after it, and goes with that style.
QIcon calendarArrow(QStyle *style)
{
    static const char *const keptAs = "fermoCalendarArrow";
    const QVariant kept = style->property(keptAs);
    if (kept.canConvert<QIcon>())
        return kept.value<QIcon>();
    const QIcon arrow = style->standardIcon(QStyle::SP_ArrowDown);
    style->setProperty(keptAs, QVariant::fromValue(arrow));
    return arrow;
}
} // namespace

DateField::DateField(QWidget *parent) : EntryField(parent), m_minimum(Earliest), m_maximum(Latest)
{
    setInputMask(QStringLiteral("99.99.9999;_"));
    QAction *kalender = addAction(calendarArrow(style()), QLineEdit::TrailingPosition);
    connect(kalender, &QAction::triggered, this, &DateField::showCalendar);
}

QDate DateField::date() const
{
    return QDate::fromString(m_value, QStringLiteral("yyyyMMdd"));
}

void DateField::setValue(const QString &yyyymmdd)
{
    // Every load empties the field first; parsing by a format is slow even for an empty text.
    if (yyyymmdd.isEmpty()) {
        setStored(QString());
        setText(QString());
        return;
    }
    const QDate d = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    setStored(d.isValid() && d >= m_minimum && d <= m_maximum ? yyyymmdd : QString());
    showValue(shown());
}

void DateField::setStored(const QString &value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

void DateField::setRange(const QDate &minimum, const QDate &maximum)
{
    m_minimum = std::max(minimum, Earliest);
    m_maximum = std::min(maximum, Latest);
}

QString DateField::shown() const
{
    return date().toString(QStringLiteral("dd.MM.yyyy"));
}

int DateField::take(const QString &text)
{
    // The mask leaves out what was not typed: ".." is an empty field.
    if (QString(text).remove(u'.').trimmed().isEmpty()) {
        setStored(QString());
        return 0;
    }
    const QDate d = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        return NotAValue;
    if (d < m_minimum)
        return BelowMinimum;
    if (d > m_maximum)
        return AboveMaximum;
    setStored(d.toString(QStringLiteral("yyyyMMdd")));
    return 0;
}

void DateField::refusedUnheard(int refusal)
{
    Q_UNUSED(refusal);
    // One message for a refusal that a leave and a check of the same entry both found.
    if (std::exchange(m_reportPending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, eingabe = text()] {
            m_reportPending = false;
            // A leave check of the window that knows nothing of the refusal may have put its
            // default for an empty field over the entry: the entry stands again, refused, so
            // that nothing is saved until the user corrects it.
            if (!hasRefusedEntry()) {
                if (!isVisible())
                    return;
                setText(eingabe);
                setModified(true);
            }
            showPagesHolding(this, window());
            dialogs().message(textlesen(QStringLiteral("Allgemein"), QStringLiteral("Datum"), {},
                                        QStringLiteral("fehler1")) +
                                  QStringLiteral("\n\n") +
                                  textlesen(QStringLiteral("Allgemein"), QStringLiteral("Datum"), {},
                                            QStringLiteral("fehler2")),
                              MessageTitle(1), Dialogs::Icon::Critical);
            setFocus(Qt::OtherFocusReason);
            selectAll();
        },
        Qt::QueuedConnection);
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    EntryField::keyPressEvent(event);
}

void DateField::focusInEvent(QFocusEvent *event)
{
    EntryField::focusInEvent(event);
    // Entered by Enter, the window moving the focus on: the date shown is selected, so a date
    // typed replaces it, as it does where the field is entered by Tab.
    if (event->reason() == Qt::OtherFocusReason && !text().remove(u'.').trimmed().isEmpty())
        selectAll();
}

void DateField::showCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateField::dateChosen);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateField::dateChosen);
    }
    m_calendar->setDateRange(m_minimum, m_maximum);
    const QDate start = date().isValid() ? date() : Clock::today();
    m_calendar->setSelectedDate(start);
    m_calendar->setCurrentPage(start.year(), start.month());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateField::dateChosen(const QDate &date)
{
    m_calendar->hide();
    // A choice in the calendar is the user's entry, as if typed.
    setText(date.toString(QStringLiteral("dd.MM.yyyy")));
    setModified(true);
    commit();
    setFocus(Qt::PopupFocusReason);
}
