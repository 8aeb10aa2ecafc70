#pragma once

#include <QString>

#include <memory>
#include <optional>

// Every message box, question, input box and file or folder choice of the program goes
// through this interface, so that tests can answer them.
class Dialogs
{
public:
    enum class Icon { None, Critical, Question, Exclamation, Information };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    struct Message
    {
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        // The button that Enter presses; empty means the first button.
        std::optional<Answer> defaultButton;
    };

    virtual ~Dialogs() = default;

    virtual Answer message(const Message &m) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) = 0;
    // The chosen file, or an empty text when the user cancelled.
    virtual QString openFile(const QString &title, const QString &folder, const QString &filter) = 0;
    // The chosen folder, or an empty text when the user cancelled.
    virtual QString chooseFolder(const QString &title, const QString &folder) = 0;

    Answer message(const QString &text, const QString &title, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                   std::optional<Answer> defaultButton = std::nullopt)
    {
        return message(Message{text, title, icon, buttons, defaultButton});
    }

    static Dialogs &instance();
    // Replaces the dialogs in use (tests install a scripted one); null restores the real ones.
    static void install(std::unique_ptr<Dialogs> dialogs);

    static QString iconName(Icon icon);
    // The width a window needs so that the frame shows `title` whole: window managers cut a
    // title off rather than widen the window for it.
    static int titleWidth(const QString &title);
    static QString answerName(Answer answer);
};

inline Dialogs &dialogs()
{
    return Dialogs::instance();
}

// The real dialogs, shown over the active window.
class QtDialogs : public Dialogs
{
public:
    using Dialogs::message;
    Answer message(const Message &m) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFile(const QString &title, const QString &folder, const QString &filter) override;
    QString chooseFolder(const QString &title, const QString &folder) override;
};
