/*
 * Maps the progress of a step onto its part of the run's bar and passes it on at a limited rate.
 * Both classes keep the last percentage shown; once a report repeats it, they add the elapsed time
 * through timedStepText and keep it in the text from then on.
 */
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
    // From 20 to 60, a share of 0.5 gives 40; clamping keeps the bar inside the step's part.
    const int percent = m_from + int((m_to - m_from) * std::clamp(share, 0.0, 1.0));
    if (!m_sinceStart.isValid())
        m_sinceStart.start();
    // The box is told a few times a second: its text stays, and painting it on every piece of a
    // big file would cost more than the piece.
    const bool due = !m_sinceReport.isValid() || m_sinceReport.elapsed() >= 200;
    const bool still = m_sinceReport.isValid() && m_sinceReport.elapsed() >= 250;
    if (due && (percent != m_shown || still)) {
        m_timed = m_timed || percent == m_shown;
        m_progress->report(m_timed ? timedStepText(m_text, m_sinceStart.elapsed()) : m_text, percent);
        m_shown = percent;
        m_sinceReport.start();
    }
    m_stopped = m_progress->stopRequested();
    return !m_stopped;
}

void PartProgress::report(const QString &, int percent)
{
    if (!m_outer)
        return;
    if (!m_sinceStart.isValid())
        m_sinceStart.start();
    // The division drops fractions: on a part from 40 to 60, inner 50 and 52 both give 50, so the
    // second counts as standing still.
    const int outer = m_from + (m_to - m_from) * percent / 100;
    const bool still = outer == m_shown;
    if (still && m_sinceReport.isValid() && m_sinceReport.elapsed() < 200)
        return;
    m_timed = m_timed || still;
    m_outer->report(m_timed ? timedStepText(m_text, m_sinceStart.elapsed()) : m_text, outer);
    m_shown = outer;
    m_sinceReport.start();
}

QString timedStepText(const QString &text, qint64 ms)
{
    return QStringLiteral("%1 (%2 s)").arg(text, QString::number(ms / 1000.0, 'f', 1).replace(u'.', u','));
}
