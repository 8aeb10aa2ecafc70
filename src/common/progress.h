#pragma once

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
