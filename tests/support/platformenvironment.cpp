/*
 * Answers the dialogs of the code under test from a script and gives a test its own folders,
 * settings file and globals. A test queues expectations in the order the dialogs will come; a
 * dialog is first recorded as shown, then take() matches it with the head of the queue and hands
 * back the answer. PlatformEnvironment installs these dialogs for its lifetime, and its destructor
 * fails a test that leaves expectations unused, unless that test has failed already.
 */
#include "platformenvironment.h"

#include "platform/clock.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QLocale>
#include <QTest>

void ScriptedDialogs::expectMessage(Answer answer, const QString &textPart)
{
    m_queue.append({QStringLiteral("message"), textPart, answer, std::nullopt});
}

void ScriptedDialogs::expectInput(std::optional<QString> answer, const QString &promptPart)
{
    // No answer means a cancelled input, which the hasText flag keeps apart from an empty text.
    m_queue.append({QStringLiteral("input"), promptPart, Answer::Ok, answer});
}

void ScriptedDialogs::expectOpenFile(const QString &answer)
{
    m_queue.append({QStringLiteral("openFile"), {}, Answer::Ok, answer});
}

void ScriptedDialogs::expectChooseFolder(const QString &answer)
{
    m_queue.append({QStringLiteral("chooseFolder"), {}, Answer::Ok, answer});
}

void ScriptedDialogs::expectColor(std::optional<QColor> answer)
{
    Expected e(QStringLiteral("chooseColor"), {}, Answer::Ok);
    e.color = answer;
    m_queue.append(e);
}

void ScriptedDialogs::expectFont(std::optional<QFont> answer)
{
    Expected e(QStringLiteral("chooseFont"), {}, Answer::Ok);
    e.font = answer;
    m_queue.append(e);
}

// Matching is strictly first in, first out. The kind must be equal and the text must contain
// textPart, where an empty part fits any text. A mismatch uses up its entry too: with "input"
// queued before "message", a message box takes the input entry and fails, and the message entry
// stays for the next dialog.
std::optional<ScriptedDialogs::Expected> ScriptedDialogs::take(const QString &kind, const QString &text)
{
    if (m_queue.isEmpty()) {
        // qFail records the failure but does not make this function return, so the callers need an
        // answer for the empty result.
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1: %2").arg(kind, text)), __FILE__, __LINE__);
        return std::nullopt;
    }
    const Expected e = m_queue.takeFirst();
    if (e.kind != kind || (!e.textPart.isEmpty() && !text.contains(e.textPart))) {
        QTest::qFail(
            qPrintable(QStringLiteral("expected %1 with \"%2\", got %3: %4").arg(e.kind, e.textPart, kind, text)),
            __FILE__, __LINE__);
        return std::nullopt;
    }
    return e;
}

Dialogs::Answer ScriptedDialogs::message(const Message &m)
{
    // Recorded before the callback runs, so the callback finds this box last in shown(). As take()
    // comes later, the callback can still queue the expectation for it.
    m_shown.append({QStringLiteral("message"), m.text, m.title, m.icon, m.buttons});
    m_shown.last().defaultButton = m.defaultButton;
    m_shown.last().buttonTexts = m.buttonTexts;
    if (m_waehrend)
        m_waehrend();
    const auto e = take(QStringLiteral("message"), m.text);
    if (!e) {
        // Unexpected: the safest answer, so the code under test stops rather than acts.
        switch (m.buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::AbortRetryIgnore:
            return Answer::Abort;
        default:
            return Answer::Cancel;
        }
    }
    return e->answer;
}

std::optional<QString> ScriptedDialogs::input(const QString &prompt, const QString &title, const QString &)
{
    m_shown.append({QStringLiteral("input"), prompt, title, Icon::None, Buttons::OkCancel});
    const auto e = take(QStringLiteral("input"), prompt);
    return e ? e->answerText() : std::nullopt;
}

QString ScriptedDialogs::openFile(const QString &title, const QString &folder, const QString &)
{
    m_shown.append({QStringLiteral("openFile"), {}, title, Icon::None, Buttons::OkCancel});
    m_shown.last().folder = folder;
    // expectOpenFile queues no text part, so the title given here serves only the failure text.
    const auto e = take(QStringLiteral("openFile"), title);
    return e ? e->text : QString();
}

QString ScriptedDialogs::chooseFolder(const QString &title, const QString &folder)
{
    m_shown.append({QStringLiteral("chooseFolder"), {}, title, Icon::None, Buttons::OkCancel});
    m_shown.last().folder = folder;
    const auto e = take(QStringLiteral("chooseFolder"), title);
    return e ? e->text : QString();
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor &initial, const QString &title)
{
    Shown s{QStringLiteral("chooseColor"), {}, title, Icon::None, Buttons::OkCancel};
    s.color = initial;
    m_shown.append(s);
    const auto e = take(QStringLiteral("chooseColor"), title);
    return e ? e->color : std::nullopt;
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QFont &initial, int minPoints, int maxPoints, bool scalableOnly)
{
    Shown s{QStringLiteral("chooseFont"), {}, {}, Icon::None, Buttons::OkCancel};
    s.font = initial;
    s.minPoints = minPoints;
    s.maxPoints = maxPoints;
    s.scalableOnly = scalableOnly;
    m_shown.append(s);
    const auto e = take(QStringLiteral("chooseFont"), initial.family());
    return e ? e->font : std::nullopt;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList t;
    // Dialogs without a text add an empty string, so the positions agree with shown().
    for (const Shown &s : m_shown)
        t << s.text;
    return t;
}

void ScriptedDialogs::clear()
{
    m_queue.clear();
    m_shown.clear();
    m_beeps = 0;
}

PlatformEnvironment::PlatformEnvironment()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    // Comes before the paths are set below, as a reset afterwards would undo them.
    resetGlobals();
    Clock::reset();
    // One folder serves as install and program-data folder; a test of the filling sets its own.
    g().Programmpfad = programDir();
    g().installFolder = programDir();
    g().Datenpfad = dataDir();
    SettingsStore::instance().useFile(tempPath(QStringLiteral("settings.ini")));
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The plain pointer is taken before the move gives up ownership; it is valid only while these
    // dialogs stay installed.
    m_dialogs = scripted.get();
    Dialogs::install(std::move(scripted));
}

PlatformEnvironment::~PlatformEnvironment()
{
    // Must run before install(nullptr), after which m_dialogs may no longer be used. A test that
    // has failed often ends early with entries left over, so it gets no second failure for them.
    if (m_dialogs->pending() > 0 && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("%1 expected dialog(s) never shown").arg(m_dialogs->pending())),
                     __FILE__, __LINE__);
    Dialogs::install(nullptr);
    // m_dir is a member and removed only after this body, so the folder still exists here.
    SettingsStore::instance().useFile(tempPath(QStringLiteral("settings-after.ini")));
    Clock::reset();
    resetGlobals();
}

QString PlatformEnvironment::programDir() const
{
    return m_dir.filePath(QStringLiteral("program"));
}

QString PlatformEnvironment::dataDir() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

QString PlatformEnvironment::tempPath(const QString &name) const
{
    return m_dir.filePath(name);
}
