#include "progressdisplay.h"

#include "platform/report/reportengine.h"

ProgressDisplay::ProgressDisplay(const QString &title, bool cancellable)
    : m_box(Report::ReportEngine::makeProgressBox()), m_cancellable(cancellable)
{
    if (!m_box)
        return;
    m_box->setCancellable(cancellable);
    m_box->open(title);
}

ProgressDisplay::~ProgressDisplay()
{
    if (m_box)
        m_box->close();
}

void ProgressDisplay::report(const QString &text, int percent)
{
    if (m_box)
        m_box->setText(text, percent);
}

bool ProgressDisplay::stopRequested()
{
    // Only a run that may stop lets the box's button (and so other events) have a turn.
    return m_cancellable && m_box && m_box->aborted();
}
