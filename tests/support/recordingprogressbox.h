#pragma once

// The progress box as the user sees it, for window tests: while installed, every box a run opens
// writes its title (with "(ohne Abbrechen)" when it offers no cancel), each new text with the
// percentage it came with (the bar moving on under the same text is not written, nor a step's
// time of work, " (3,5 s)") and its close into `log`; "Abbrechen" counts as pressed once the text
// `stopAt` shows.
#include "platform/report/progressbox.h"
#include "platform/report/reportengine.h"

#include <QRegularExpression>
#include <QStringList>

#include <memory>

class RecordingProgressBoxes
{
public:
    QStringList log;
    QString stopAt;

    RecordingProgressBoxes()
    {
        Report::ReportEngine::setProgressBoxFactory([this] { return std::make_unique<Box>(*this); });
    }
    ~RecordingProgressBoxes() { Report::ReportEngine::setProgressBoxFactory({}); }
    RecordingProgressBoxes(const RecordingProgressBoxes &) = delete;
    RecordingProgressBoxes &operator=(const RecordingProgressBoxes &) = delete;

private:
    struct Box : Report::ProgressBox
    {
        explicit Box(RecordingProgressBoxes &o) : owner(o) {}
        RecordingProgressBoxes &owner;
        bool cancellable = true;
        bool stopped = false;
        QString shown;
        void setCancellable(bool c) override { cancellable = c; }
        void open(const QString &title) override
        {
            owner.log << QStringLiteral("open ") + title + (cancellable ? QString() : QStringLiteral(" (ohne Abbrechen)"));
        }
        void setText(const QString &ganz, int percent) override
        {
            // The time a step that stands still shows depends on the machine, not on the run.
            static const QRegularExpression zeit(QStringLiteral(" \\(\\d+,\\d s\\)$"));
            const QString text = QString(ganz).remove(zeit);
            if (text != shown)
                owner.log << QStringLiteral("%1 %2").arg(text).arg(percent);
            shown = text;
            stopped = stopped || (!owner.stopAt.isEmpty() && text == owner.stopAt);
        }
        bool aborted() override { return stopped; }
        void close() override { owner.log << QStringLiteral("close"); }
    };
};
