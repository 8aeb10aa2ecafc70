#pragma once

#include "platform/dialogs.h"

// Dialogs for a program run that no test script answers (a second workstation, a walk through
// every window): every chooser is cancelled and beeps are silent; the message boxes are the
// subclass's to answer.
class AnsweringDialogs : public Dialogs
{
public:
    using Dialogs::message;
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont &, int, int, bool) override { return std::nullopt; }
    void beep() override {}

    // The answer to a box of `buttons` that names no default: OK, Yes or No to a question as
    // `ja` says, Cancel or Abort where a retry is offered (a retry would ask again for ever).
    static Answer plainAnswer(Buttons buttons, bool ja)
    {
        switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel:
            return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return ja ? Answer::Yes : Answer::No;
        case Buttons::RetryCancel:
            return Answer::Cancel;
        case Buttons::AbortRetryIgnore:
            return Answer::Abort;
        }
        return Answer::Ok;
    }
};
