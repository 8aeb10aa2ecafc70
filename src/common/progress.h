#pragma once

#include <QElapsedTimer>
#include <QString>

// What a long run tells while it goes, and whether its user asked it to stop. The run calls it
// between its units of work, so a stop never cuts one in half; the window that started the run
// decides how it is shown (code below the windows shows nothing itself).
class Progress
{
public:
    virtual ~Progress() = default;
    // What the run does now and how far it has got (0 to 100).
    virtual void report(const QString &text, int percent) = 0;
    // Whether the user asked the run to stop; a run that cannot stop cleanly never asks.
    virtual bool stopRequested() = 0;
};

// One step of a run that reports from inside its work (a file packed in pieces, a statement of
// the engine): the step's text stays, the bar moves over the step's part of the run as the share
// done grows, a few times a second at most; every tick asks whether the user wants to stop. A
// step whose bar stands still for a quarter of a second (a percent of a big file, the end of a
// check) shows from then on how long it has been at work, "Prüfen: Hof.0001 (3,5 s)", so the box
// never stands still for a second while the step runs, even where the engine goes a while
// between two ticks (the end of a copy).
class StepProgress
{
public:
    // Without `progress` the step goes on silently and never stops.
    StepProgress(Progress *progress, QString text, int from, int to);
    // The share done, 0 to 1; false once a stop is asked for.
    bool tick(double share);
    bool stopped() const { return m_stopped; }
    Progress *progress() const { return m_progress; }

private:
    Progress *m_progress;
    QString m_text;
    int m_from;
    int m_to;
    int m_shown = -1;
    QElapsedTimer m_sinceReport;
    QElapsedTimer m_sinceStart;
    bool m_timed = false;
    bool m_stopped = false;
};

// The steps of an inner run (the compaction a backup starts) shown as one step of the outer run:
// the outer run's text stays, the inner percentages move the bar over the step's part, and a stop
// asked for in the outer run's box stops the inner run. Where the inner run moves on under one
// percent of the outer bar, each of its reports (a few a second) shows how long the step has been
// at work, as a StepProgress does: held for half a second here as well, the two waits added up
// to most of a second between two changes of the box.
class PartProgress : public Progress
{
public:
    PartProgress(Progress *outer, QString text, int from, int to)
        : m_outer(outer), m_text(std::move(text)), m_from(from), m_to(to)
    {
    }
    void report(const QString &, int percent) override;
    bool stopRequested() override { return m_outer && m_outer->stopRequested(); }

private:
    Progress *m_outer;
    QString m_text;
    int m_from;
    int m_to;
    int m_shown = -1;
    QElapsedTimer m_sinceReport;
    QElapsedTimer m_sinceStart;
    bool m_timed = false;
};

// A step's text with the time it has been at work: "Prüfen: Hof.0001 (3,5 s)".
QString timedStepText(const QString &text, qint64 ms);
