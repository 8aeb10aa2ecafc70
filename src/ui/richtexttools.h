#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QTextEdit;
class QToolBar;

// The formatting tools over a rich-text box: a tool bar of actions by key (bold, italic,
// underline, text colour, three alignments, cut, copy, paste, picture) and the font-name and
// size lists beside it. The buttons and lists follow the selection; cut, copy and paste move
// plain text only; a picture goes straight into the text at the caret, the clipboard stays as it
// was. Colour and file choices go through Dialogs.
class RichTextTools : public QObject
{
    Q_OBJECT
public:
    RichTextTools(QTextEdit *box, QToolBar *bar, QComboBox *fontName, QComboBox *fontSize, QObject *parent = nullptr);

    // The screen fonts in the system's order; a test sets its own list (nothing restores the
    // system's).
    static QStringList screenFonts();
    static void setScreenFonts(std::optional<QStringList> fonts);

    // One name per font, and one size per font from 8 on, at most 67 sizes; then "Arial" and "10".
    void fillLists(const QStringList &fonts);

    QAction *action(const QString &key) const { return m_actions.value(key); }
    // Brings the pressed states and the lists in step with the selection.
    void followSelection();
    // What the button with that key does; an unknown key does nothing.
    void buttonClick(const QString &key);
    void fontNameChosen(int index);
    void fontSizeChosen(int index);

    // Shows the failure of an action (error number and text); the window sets it.
    std::function<void(int number, const QString &text)> failure;

    // The folder in which the picture dialog opens, shared with the other text editors; empty
    // means the user's picture folder.
    static QString &pictureFolder();

protected:
    // The keyboard's cut, copy and paste in the box go the tool bar's way: plain text only.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setAlignmentButtons();
    void insertPicture();

    QTextEdit *m_box;
    QToolBar *m_bar;
    QComboBox *m_fontName;
    QComboBox *m_fontSize;
    QHash<QString, QAction *> m_actions;
};
