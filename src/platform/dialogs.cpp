/*
 * Carries the program's dialogs from one shared slot to Qt's modal dialogs. instance() hands out
 * the object in that slot and fills it with a QtDialogs when it is empty; install() swaps the
 * object. The short message helpers build a Message and end in the virtual message(), so an
 * installed replacement receives them too. Each QtDialogs dialog blocks until the user answers,
 * then turns Qt's result into the interface's own answer, text or empty optional.
 */
#include "dialogs.h"
#include "windowfront.h"

#include "globals.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Returned by reference, so instance() and install() work on the same pointer. As a local static
// it is made at the first call and does not depend on the order in which other static objects are
// set up.
std::unique_ptr<Dialogs> &current()
{
    static std::unique_ptr<Dialogs> d;
    return d;
}

QMessageBox::StandardButton toButton(Dialogs::Answer a)
{
    switch (a) {
    case Dialogs::Answer::Ok:
        return QMessageBox::Ok;
    case Dialogs::Answer::Cancel:
        return QMessageBox::Cancel;
    case Dialogs::Answer::Yes:
        return QMessageBox::Yes;
    case Dialogs::Answer::No:
        return QMessageBox::No;
    case Dialogs::Answer::Retry:
        return QMessageBox::Retry;
    case Dialogs::Answer::Abort:
        return QMessageBox::Abort;
    case Dialogs::Answer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// The order counts in message(): own labels are matched to it by index, the first answer is the
// standard default, and the last is the fallback of a box without Cancel.
QList<Dialogs::Answer> answersOf(Dialogs::Buttons b)
{
    using A = Dialogs::Answer;
    switch (b) {
    case Dialogs::Buttons::Ok:
        return {A::Ok};
    case Dialogs::Buttons::OkCancel:
        return {A::Ok, A::Cancel};
    case Dialogs::Buttons::YesNo:
        return {A::Yes, A::No};
    case Dialogs::Buttons::YesNoCancel:
        return {A::Yes, A::No, A::Cancel};
    case Dialogs::Buttons::RetryCancel:
        return {A::Retry, A::Cancel};
    case Dialogs::Buttons::AbortRetryIgnore:
        return {A::Abort, A::Retry, A::Ignore};
    }
    return {A::Ok};
}
} // namespace

Dialogs &Dialogs::instance()
{
    // Tested at each call rather than once, so that a slot emptied by install() is filled again at
    // the next use.
    if (!current())
        current() = std::make_unique<QtDialogs>();
    return *current();
}

void Dialogs::install(std::unique_ptr<Dialogs> dialogs)
{
    // The assignment destroys the previous object. A reference obtained from instance() before
    // this call must not be used after it.
    current() = std::move(dialogs);
}

QString Dialogs::iconName(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QStringLiteral("None");
    case Icon::Critical:
        return QStringLiteral("Critical");
    case Icon::Question:
        return QStringLiteral("Question");
    case Icon::Exclamation:
        return QStringLiteral("Exclamation");
    case Icon::Information:
        return QStringLiteral("Information");
    }
    // Reached only by a value outside the enumerators. With no default branch above, compilers can
    // warn when a new icon has no name yet.
    return {};
}

QString Dialogs::answerName(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("Ok");
    case Answer::Cancel:
        return QStringLiteral("Cancel");
    case Answer::Yes:
        return QStringLiteral("Yes");
    case Answer::No:
        return QStringLiteral("No");
    case Answer::Retry:
        return QStringLiteral("Retry");
    case Answer::Abort:
        return QStringLiteral("Abort");
    case Answer::Ignore:
        return QStringLiteral("Ignore");
    }
    return {};
}

void Dialogs::plainMessage(const QString &text)
{
    message(text, g().ProgramTitle, Icon::None, Buttons::Ok);
}

void Dialogs::untitledMessage(const QString &text)
{
    // The empty title travels on as it is; QtDialogs::message() turns it into a single space.
    message(text, QString(), Icon::None, Buttons::Ok);
}

int Dialogs::titleWidth(const QString &title)
{
    // Title bars draw in a bold face of about the application's size; the frame's icon and its
    // buttons take the rest.
    QFont f = QApplication::font();
    f.setBold(true);
    // The allowance grows with the font: a bold line height of 20 pixels gives 3 * 20 + 100 = 160
    // pixels on top of the text's own width.
    const int frame = 3 * QFontMetrics(f).height() + 100;
    return QFontMetrics(f).horizontalAdvance(title) + frame;
}

Dialogs::Answer QtDialogs::message(const Message &m)
{
    // Made before the box and ended after it: the keys go back where they were.
    const WindowFront::FocusReturn zurueck;
    QMessageBox box(QApplication::activeWindow());
    box.setText(m.text);
    // An empty title would be replaced by the program's name; a box asked for without a title
    // shows none.
    box.setWindowTitle(m.title.isEmpty() ? QStringLiteral(" ") : m.title);
    switch (m.icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    const QList<Answer> answers = answersOf(m.buttons);
    // Joining the flags loses the order of the answers, and Qt arranges the buttons in the
    // platform's way. Labels are therefore set through the button's identity and not by its place
    // in the box.
    QMessageBox::StandardButtons buttons;
    for (Answer a : answers)
        buttons |= toButton(a);
    box.setStandardButtons(buttons);
    // An action's own label goes without the standard answer's icon (a tick, a "no" sign).
    for (qsizetype i = 0; i < m.buttonTexts.size() && i < answers.size(); ++i) {
        // Works only after setStandardButtons(), which creates the buttons. With two labels for
        // YesNoCancel, Yes and No are renamed and Cancel keeps its text; labels beyond the last
        // answer are ignored.
        QAbstractButton *b = box.button(toButton(answers[i]));
        b->setText(m.buttonTexts[i]);
        b->setIcon(QIcon());
    }
    box.setDefaultButton(toButton(m.defaultButton.value_or(answers.first())));
    if (answers.contains(Answer::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    // The box sizes itself from its text alone and ignores a minimum width; a row of that width
    // below its contents keeps a long title whole.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth(m.title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // The result is translated back by running the answers through toButton() again, so one table
    // serves both directions.
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (Answer a : answers)
        if (toButton(a) == pressed)
            return a;
    // Closed by the window frame: the cancel answer where there is one, else the last button.
    return answers.contains(Answer::Cancel) ? Answer::Cancel : answers.last();
}

std::optional<QString> QtDialogs::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    const WindowFront::FocusReturn zurueck;
    bool ok = false;
    // The flag is needed because an empty text has two meanings: OK pressed on an empty field
    // returns an empty string, while a cancelled box returns nothing.
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::openFile(const QString &title, const QString &folder, const QString &filter)
{
    const WindowFront::FocusReturn zurueck;
    // The filter is passed on unchanged, so it must already be in the form that qtFileFilter()
    // returns.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

QString QtDialogs::chooseFolder(const QString &title, const QString &folder)
{
    const WindowFront::FocusReturn zurueck;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
}

std::optional<QColor> QtDialogs::chooseColor(const QColor &initial, const QString &title)
{
    const WindowFront::FocusReturn zurueck;
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow(), title);
    // getColor() has no separate sign for a cancelled dialog; it returns an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

// minPoints must not exceed maxPoints, since std::clamp requires ordered limits. The loop ends
// only with a size inside the limits or a cancelled dialog, and cancelling a later round drops the
// earlier choices as well.
std::optional<QFont> QtDialogs::chooseFont(const QFont &initial, int minPoints, int maxPoints, bool scalableOnly)
{
    // Stands outside the loop, so one guard spans all rounds and ends after the last dialog is
    // gone.
    const WindowFront::FocusReturn zurueck;
    QFont start = initial;
    for (;;) {
        QFontDialog dlg(start, QApplication::activeWindow());
        if (scalableOnly)
            dlg.setOption(QFontDialog::ScalableFonts);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        QFont f = dlg.selectedFont();
        const qreal size = f.pointSizeF();
        if (size >= minPoints && size <= maxPoints)
            return f;
        // The dialog has no size limits of its own: the choice is offered again at the limit.
        f.setPointSizeF(std::clamp<qreal>(size, minPoints, maxPoints));
        // Family and style of the choice are kept for the next round. With limits 8 to 72, a
        // chosen 100 reopens the dialog at 72, and accepting that returns it.
        start = f;
    }
}

void QtDialogs::beep()
{
    QApplication::beep();
}

QString qtFileFilter(const QString &vbFilter)
{
    const QStringList teile = vbFilter.split(u'|');
    QStringList filter;
    // Takes the parts in pairs: "Text|*.txt;*.csv|All|*.*" becomes "Text (*.txt *.csv);;All
    // (*.*)". A last description without patterns is left out, and an empty filter gives an empty
    // result.
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        QStringList muster = teile[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &m : muster)
            m = m.trimmed();
        filter << teile[i] + QStringLiteral(" (") + muster.join(u' ') + u')';
    }
    return filter.join(QStringLiteral(";;"));
}
