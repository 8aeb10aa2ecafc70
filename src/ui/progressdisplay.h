#pragma once

#include "common/progress.h"

#include <memory>

namespace Report {
class ProgressBox;
}

// The report jobs' progress box for a long run that a window starts: open from construction to
// destruction, with "Abbrechen" only where the run can stop cleanly. Without a widget
// application (or with a factory that makes none) the run goes on without a box.
class ProgressDisplay : public Progress
{
public:
    ProgressDisplay(const QString &title, bool cancellable);
    ~ProgressDisplay() override;
    void report(const QString &text, int percent) override;
    bool stopRequested() override;

    ProgressDisplay(const ProgressDisplay &) = delete;
    ProgressDisplay &operator=(const ProgressDisplay &) = delete;

private:
    std::unique_ptr<Report::ProgressBox> m_box;
    bool m_cancellable;
};
