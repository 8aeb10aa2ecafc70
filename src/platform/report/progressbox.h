#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Report {

// The box a job shows while it runs: the title, a text with a bar, and "Abbrechen". It is
// application-modal, so no second job can start meanwhile; once the user aborts, every further
// call of the job answers -99.
class ProgressBox
{
public:
    virtual ~ProgressBox() = default;
    // A run that cannot stop halfway shows no "Abbrechen"; asked before open().
    virtual void setCancellable(bool) {}
    virtual void open(const QString &title) = 0;
    virtual void setText(const QString &text, int percent) = 0;
    // A line under the text for the step of a long run and how far it has got ("12.345 von
    // 287.500 Zeilen"); an empty one hides it.
    virtual void setDetail(const QString &) {}
    // The text, the bar's value (from 0; -1 leaves it) and the count under them, as one report:
    // the box shows them together, so that the bar never stands at another step than the count.
    virtual void setStepCount(const QString &text, int percent, const QString &detail)
    {
        if (percent >= 0)
            setText(text, percent);
        setDetail(detail);
    }
    // Whether the user has aborted; lets the box see its button now and then.
    virtual bool aborted() = 0;
    virtual void close() = 0;

    // The box of the program (null without a widget application).
    static std::unique_ptr<ProgressBox> createDefault();
};

using ProgressBoxFactory = std::function<std::unique_ptr<ProgressBox>()>;

} // namespace Report
