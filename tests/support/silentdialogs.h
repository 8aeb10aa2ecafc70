#pragma once

#include "answeringdialogs.h"

#include <QString>

#include <cstdio>

// Answers every dialog at once as a user who confirms nothing would, and names each message on
// standard error: for runs that no person watches (the bench, the kill-point drivers, a second
// workstation in a test).
class SilentDialogs : public AnsweringDialogs
{
public:
    explicit SilentDialogs(const char *label = "dialog") : m_label(label) {}
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        std::fprintf(stderr, "%s: %s\n", m_label, qPrintable(m.text));
        return m.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }

private:
    const char *m_label;
};
