#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Every message box, question, input box, colour, font, file or folder choice and beep of the
// program goes through this interface, so that tests can answer and count them.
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
        // Own labels of the buttons, in their order (Yes, No, Cancel, ...), for a box whose
        // answers are actions; empty keeps the standard labels.
        QStringList buttonTexts = {};
    };

    virtual ~Dialogs() = default;

    virtual Answer message(const Message &m) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) = 0;
    // The chosen file, or an empty text when the user cancelled.
    virtual QString openFile(const QString &title, const QString &folder, const QString &filter) = 0;
    // The chosen folder, or an empty text when the user cancelled.
    virtual QString chooseFolder(const QString &title, const QString &folder) = 0;
    // The chosen colour, or nothing when the user cancelled.
    virtual std::optional<QColor> chooseColor(const QColor &initial, const QString &title) = 0;
    // The chosen font (name, size, bold, italic, underline, strike-through), or nothing when the
    // user cancelled. A size outside minPoints..maxPoints is asked again, offered at the nearest
    // limit; `scalableOnly` offers only fonts that scale to any size.
    virtual std::optional<QFont> chooseFont(const QFont &initial, int minPoints, int maxPoints, bool scalableOnly) = 0;
    // The system's default sound.
    virtual void beep() = 0;

    Answer message(const QString &text, const QString &title, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                   std::optional<Answer> defaultButton = std::nullopt)
    {
        return message(Message{text, title, icon, buttons, defaultButton});
    }
    // A message without icon under the program's title, with the OK button.
    void plainMessage(const QString &text);
    // A message without icon and with an empty title bar, with the OK button.
    void untitledMessage(const QString &text);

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

// A file filter written the older way, "description|patterns|description|patterns" with the
// patterns separated by ";", as the file dialog takes it: "description (patterns);;...".
QString qtFileFilter(const QString &vbFilter);

// The real dialogs, shown over the active window.
class QtDialogs : public Dialogs
{
public:
    using Dialogs::message;
    Answer message(const Message &m) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFile(const QString &title, const QString &folder, const QString &filter) override;
    QString chooseFolder(const QString &title, const QString &folder) override;
    std::optional<QColor> chooseColor(const QColor &initial, const QString &title) override;
    std::optional<QFont> chooseFont(const QFont &initial, int minPoints, int maxPoints, bool scalableOnly) override;
    void beep() override;
};
