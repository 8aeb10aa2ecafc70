#pragma once

// The progress box of a long job as a test of its phases watches it: when it opened after the
// click, the longest time it showed no change, the step lines it showed, and "Abbrechen" pressed
// once a step line begins with `stopAt`, with the moment the job first looked at it and the
// moment the box closed.
#include "platform/report/progressbox.h"
#include "platform/report/reportengine.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <memory>

// What the box of a job saw, in ms since the click.
struct Verlauf
{
    QString stopAt; // the phase to stop in, by the start of its step line; empty: none
    // The job tells its steps as the box's text (the jobs on the plant's file), not as its detail.
    bool stepsAsText = false;
    double offenMs = -1;
    double stopMs = -1;
    double zuMs = -1;
    double laengsteRuheMs = 0;
    double zuletztMs = 0; // the last change of any of the job's boxes
    QString ruhigNach;
    QStringList schritte; // the step lines, each once
    // The longest silence in each phase the job went through, in their order; a silence belongs
    // to the phase of the step shown during it.
    QList<std::pair<QString, double>> silenceByPhase;
};

// The phase a step line belongs to: its words before the first figure, name or sign ("Zeile 12
// von 300" is in "Zeile", "Kopieren: a -> b" in "Kopieren").
inline QString phaseOf(const QString &step)
{
    const QString s = step.trimmed();
    qsizetype n = 0;
    while (n < s.size() && (s[n].isLetter() || s[n] == u' '))
        ++n;
    return s.left(n).trimmed();
}

class PhasenBox : public Report::ProgressBox
{
public:
    PhasenBox(std::shared_ptr<Verlauf> v, const QElapsedTimer *klick) : m_v(std::move(v)), m_klick(klick) {}
    // A job may open a second box beside its own (the opening's wait for its check): the job's
    // box opened with the first, and it is silent only while none of them changes.
    void open(const QString &) override
    {
        if (m_v->offenMs >= 0)
            return;
        m_v->offenMs = jetzt();
        m_v->zuletztMs = m_v->offenMs;
    }
    void setText(const QString &text, int percent) override
    {
        if (text != m_text || percent != m_percent)
            geaendert();
        if (m_v->stepsAsText && text != m_text) {
            m_v->schritte << text;
            if (!m_v->stopAt.isEmpty() && text.startsWith(m_v->stopAt))
                m_stoppen = true;
        }
        m_text = text;
        m_percent = percent;
    }
    void setDetail(const QString &detail) override
    {
        if (detail == m_detail)
            return;
        geaendert();
        m_detail = detail;
        m_v->schritte << detail;
        if (!m_v->stopAt.isEmpty() && detail.startsWith(m_v->stopAt))
            m_stoppen = true;
    }
    bool aborted() override
    {
        if (m_stoppen && m_v->stopMs < 0)
            m_v->stopMs = jetzt();
        return m_stoppen;
    }
    void close() override
    {
        geaendert();
        m_v->zuMs = jetzt();
    }

private:
    double jetzt() const { return m_klick->nsecsElapsed() / 1e6; }
    void geaendert()
    {
        const double t = jetzt();
        const QString shown = m_detail.isEmpty() ? m_text : m_detail;
        if (t - m_v->zuletztMs > m_v->laengsteRuheMs) {
            m_v->laengsteRuheMs = t - m_v->zuletztMs;
            m_v->ruhigNach = shown;
        }
        const QString phase = phaseOf(shown);
        auto &phases = m_v->silenceByPhase;
        auto it = std::find_if(phases.begin(), phases.end(), [&](const auto &p) { return p.first == phase; });
        if (it == phases.end())
            it = phases.insert(phases.end(), {phase, 0.0});
        it->second = std::max(it->second, t - m_v->zuletztMs);
        m_v->zuletztMs = t;
    }
    std::shared_ptr<Verlauf> m_v;
    const QElapsedTimer *m_klick;
    QString m_text, m_detail;
    int m_percent = -1;
    bool m_stoppen = false;
};

// The figures of every cell run so far, for the table of jobs and phases.
struct PhaseCell
{
    QString job;   // the test function, and the data tag before "whole" or "stopped ..."
    Verlauf figures;
};
inline QList<PhaseCell> &phaseCells()
{
    static QList<PhaseCell> cells;
    return cells;
}

// The cells run so far as a table of jobs and phases: for each phase a job went through, the
// latest its box opened in any of its cells, the longest silence in the phase over its cells,
// and how long the job took to close its box after a stop in that phase.
inline void printPhaseTable()
{
    struct Row
    {
        QString job, phase;
        double openedMs = 0, silenceMs = 0, stopMs = -1;
    };
    QList<Row> rows;
    const auto row = [&rows](const QString &job, const QString &phase) -> Row & {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Row &r) { return r.job == job && r.phase == phase; });
        return it != rows.end() ? *it : rows.emplace_back(Row{job, phase});
    };
    for (const PhaseCell &c : std::as_const(phaseCells())) {
        for (const auto &[phase, silence] : c.figures.silenceByPhase) {
            Row &r = row(c.job, phase);
            r.silenceMs = std::max(r.silenceMs, silence);
        }
        if (c.figures.stopMs < 0)
            continue;
        const auto da = std::find_if(c.figures.schritte.cbegin(), c.figures.schritte.cend(),
                                     [&](const QString &s) { return s.startsWith(c.figures.stopAt); });
        row(c.job, phaseOf(da != c.figures.schritte.cend() ? *da : c.figures.stopAt)).stopMs =
            c.figures.zuMs - c.figures.stopMs;
    }
    for (Row &r : rows)
        for (const PhaseCell &c : std::as_const(phaseCells()))
            if (c.job == r.job)
                r.openedMs = std::max(r.openedMs, c.figures.offenMs);
    qsizetype jobWidth = 3, phaseWidth = 5;
    for (const Row &r : std::as_const(rows)) {
        jobWidth = std::max(jobWidth, r.job.size());
        phaseWidth = std::max(phaseWidth, r.phase.size());
    }
    // One message, so that the table stands in the output with no prefix on its lines.
    QString table = QStringLiteral("jobs and phases:");
    const auto line = [&](const QString &job, const QString &phase, const QString &opened, const QString &silence,
                          const QString &stop) {
        table += u'\n' + job.leftJustified(jobWidth) + QStringLiteral(" | ") + phase.leftJustified(phaseWidth) +
                 QStringLiteral(" | ") + opened.rightJustified(8) + QStringLiteral(" | ") + silence.rightJustified(15) +
                 QStringLiteral(" | ") + stop.rightJustified(13);
    };
    const auto ms = [](double t) { return t < 0 ? QStringLiteral("-") : QStringLiteral("%1 ms").arg(t, 0, 'f', 0); };
    line(QStringLiteral("job"), QStringLiteral("phase"), QStringLiteral("box"), QStringLiteral("longest silence"),
         QStringLiteral("stop answered"));
    for (const Row &r : std::as_const(rows))
        line(r.job, r.phase.isEmpty() ? QStringLiteral("(before a step)") : r.phase, ms(r.openedMs), ms(r.silenceMs),
             ms(r.stopMs));
    qInfo().noquote() << table;
}

// The cell's figures, in the test's output as a line of the table, then held to their bounds.
inline void phaseFigures(const Verlauf &v)
{
    {
        QString tag = QString::fromUtf8(QTest::currentDataTag());
        for (const QString &end : {QStringLiteral("whole"), QStringLiteral("stopped ")})
            if (const qsizetype at = tag.indexOf(end); at >= 0)
                tag.truncate(at);
        const QString function = QString::fromUtf8(QTest::currentTestFunction());
        tag = tag.trimmed();
        phaseCells().append({tag.isEmpty() ? function : function + QStringLiteral(": ") + tag, v});
    }
    qInfo().noquote() << QStringLiteral("box after %1 ms, longest silence %2 ms (after \"%4\"), stop answered in %3, "
                                        "box closed after %5 s")
                             .arg(v.offenMs, 0, 'f', 0)
                             .arg(v.laengsteRuheMs, 0, 'f', 0)
                             .arg(v.stopMs < 0 ? QStringLiteral("-") : QStringLiteral("%1 ms").arg(v.zuMs - v.stopMs, 0, 'f', 0))
                             .arg(v.ruhigNach)
                             .arg(v.zuMs / 1000, 0, 'f', 1);
    QVERIFY(v.offenMs >= 0);
    QVERIFY2(v.offenMs < 500, qPrintable(QString::number(v.offenMs)));
    QVERIFY2(v.laengsteRuheMs < 1000,
             qPrintable(QStringLiteral("%1 ms after \"%2\"").arg(v.laengsteRuheMs).arg(v.ruhigNach)));
}

// A stopped job: the phase was reached, the box closed within a second of the job's first look
// at the stop, and the job went no further than the step it was stopped in.
inline void phaseStopHeld(const Verlauf &v)
{
    QVERIFY2(v.stopMs >= 0, "the phase was not reached");
    QVERIFY2(v.zuMs - v.stopMs < 1000, qPrintable(QString::number(v.zuMs - v.stopMs)));
    const auto da = std::find_if(v.schritte.cbegin(), v.schritte.cend(),
                                 [&](const QString &s) { return s.startsWith(v.stopAt); });
    QVERIFY(da != v.schritte.cend());
    QVERIFY2(v.schritte.cend() - da <= 1, qPrintable(v.schritte.mid(da - v.schritte.cbegin()).join(u'|')));
}

// Every box a job opens from now on reports into the returned record, its times counted from
// the start of `klick`; `stepsAsText`: the job tells its steps as the box's text.
inline std::shared_ptr<Verlauf> watchPhases(const QString &stopAt, const QElapsedTimer &klick, bool stepsAsText)
{
    auto verlauf = std::make_shared<Verlauf>();
    verlauf->stopAt = stopAt;
    verlauf->stepsAsText = stepsAsText;
    Report::ReportEngine::setProgressBoxFactory(
        [verlauf, k = &klick] { return std::make_unique<PhasenBox>(verlauf, k); });
    return verlauf;
}
