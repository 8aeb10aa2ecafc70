#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// Dialogs for tests: every dialog is recorded; answers come from a queue the test fills.
// A dialog the test did not expect fails the running test.
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        Shown(const QString &kind, const QString &text, const QString &title, Icon icon, Buttons buttons)
            : kind(kind), text(text), title(title), icon(icon), buttons(buttons)
        {
        }
        QString kind; // "message", "input", "openFile", "chooseFolder", "chooseColor", "chooseFont"
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        // The button a message box offered to Enter; empty means its first button.
        std::optional<Answer> defaultButton;
        QStringList buttonTexts;
        // The folder a file or folder choice started in.
        QString folder;
        // What a colour or font choice was offered.
        QColor color;
        QFont font;
        int minPoints = 0;
        int maxPoints = 0;
        bool scalableOnly = false;
    };

    // Expect a message box (its text must contain `textPart` when given) answered with `answer`.
    void expectMessage(Answer answer = Answer::Ok, const QString &textPart = {});
    void expectInput(std::optional<QString> answer, const QString &promptPart = {});
    void expectOpenFile(const QString &answer);
    void expectChooseFolder(const QString &answer);
    // Nothing answers as a cancel.
    void expectColor(std::optional<QColor> answer);
    void expectFont(std::optional<QFont> answer);

    using Dialogs::message;
    Answer message(const Message &m) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFile(const QString &title, const QString &folder, const QString &filter) override;
    QString chooseFolder(const QString &title, const QString &folder) override;
    std::optional<QColor> chooseColor(const QColor &initial, const QString &title) override;
    std::optional<QFont> chooseFont(const QFont &initial, int minPoints, int maxPoints, bool scalableOnly) override;
    // Beeps need no expectation; the test counts them.
    void beep() override { ++m_beeps; }
    int beeps() const { return m_beeps; }

    // Runs while each message is up, where a real box would hold its own event loop (a test shows
    // one, so that the windows lose and regain the activation as they do in the program).
    void whileMessageShown(std::function<void()> f) { m_waehrend = std::move(f); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    int pending() const { return int(m_queue.size()); }
    void clear();

private:
    struct Expected
    {
        Expected(const QString &kind, const QString &textPart, Answer answer, std::optional<QString> text = {})
            : kind(kind), textPart(textPart), answer(answer), text(text.value_or(QString())), hasText(text.has_value())
        {
        }
        // The text answered, none for a cancelled input.
        std::optional<QString> answerText() const { return hasText ? std::optional<QString>(text) : std::nullopt; }
        QString kind;
        QString textPart;
        Answer answer = Answer::Ok;
        // A plain text and its flag rather than an optional: an optimised build cannot tell that
        // a disengaged optional's string is never read, and warns on every copy of it.
        QString text;
        bool hasText = false;
        std::optional<QColor> color;
        std::optional<QFont> font;
    };
    std::optional<Expected> take(const QString &kind, const QString &text);
    QList<Expected> m_queue;
    QList<Shown> m_shown;
    std::function<void()> m_waehrend;
    int m_beeps = 0;
};

// A clean world for one test of the lowest layer: a temporary program folder and data folder, a
// settings file in the temporary folder, scripted dialogs, a reset `g()` and the real clock.
class PlatformEnvironment
{
public:
    PlatformEnvironment();
    ~PlatformEnvironment();

    QString programDir() const;
    QString dataDir() const;
    QString tempPath(const QString &name) const;
    ScriptedDialogs &dialogs() { return *m_dialogs; }

private:
    QTemporaryDir m_dir;
    ScriptedDialogs *m_dialogs = nullptr;
};
