#include "progress.h"

#include <algorithm>

StepProgress::StepProgress(Progress *progress, QString text, int from, int to)
    : m_progress(progress), m_text(std::move(text)), m_from(from), m_to(to)
{
}

bool StepProgress::tick(double share)
{
    if (!m_progress || m_stopped)
        return !m_stopped;
    const int percent = m_from + int((m_to - m_from) * std::clamp(share, 0.0, 1.0));
    // The box is told a few times a second: its text stays, and painting it on every piece of a
    // big file would cost more than the piece.
    if (percent != m_shown && (!m_sinceReport.isValid() || m_sinceReport.elapsed() >= 200)) {
        m_progress->report(m_text, percent);
        m_shown = percent;
        m_sinceReport.start();
    }
    m_stopped = m_progress->stopRequested();
    return !m_stopped;
}
