#pragma once

#include "platform/dialogs.h"

#include <QString>

#include <cstdio>

// Answers every dialog at once as a user who confirms nothing would, and names each message on
// standard error: for runs that no person watches (the bench, the kill-point drivers, a second
// workstation in a test).
class SilentDialogs : public Dialogs
{
public:
    explicit SilentDialogs(const char *label = "dialog") : m_label(label) {}
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        std::fprintf(stderr, "%s: %s\n", m_label, qPrintable(m.text));
        return m.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont &, int, int, bool) override { return std::nullopt; }
    void beep() override {}

private:
    const char *m_label;
};
