#pragma once

#include <QList>
#include <QString>

// The rights of the signed-on user, read once from the account at sign-on. A right code is two
// decimal digits ("31"); the user's digit for code c is the character at position c + 1 of the
// account's rights text, counting from 1. The value made without an account stands for a plant
// without user accounts: nobody has signed on and nothing is restricted. The account's
// administrator flag travels with its rights, so that a window can hold back what the menus
// offer administrators alone.
class Rights
{
public:
    // What a digit grants in the windows of its code. "0" and "3" grant nothing, "1" and "4"
    // reading, "2" and "5" changing; 3, 4 and 5 grant the code's evaluations besides.
    enum class Level { Unknown, None, Read, Write };

    Rights() = default;
    Rights(const QString &text, bool signedOn, bool administrator = false)
        : m_text(text), m_signedOn(signedOn), m_administrator(administrator)
    {
    }

    bool signedOn() const { return m_signedOn; }
    bool administrator() const { return m_administrator; }
    // Whether the administrators' commands are held back: only from a signed-on user who is none.
    bool restricted() const { return m_signedOn && !m_administrator; }
    const QString &text() const { return m_text; }

    // The codes of a string of two-digit codes written back to back, read two characters at a
    // time (an odd last character is no code); -1 for a pair that is no number.
    static QList<int> codes(const QString &codes);

    // The user's digit for a code; a null character when the text is too short for it.
    QChar digit(int code) const;
    // Unknown for a missing digit or any character but "0" to "5".
    Level level(int code) const;

    // The write right for the codes: the first code that grants no change decides against it.
    // A code without a digit grants none to a signed-on user; without a sign-on it restricts
    // nobody.
    bool mayWrite(const QString &codes) const;
    // The general write right of an area given by its codes: some code grants a change. Read as
    // the menus read a code string for the area as a whole; without a sign-on it restricts nobody.
    bool mayWriteSome(const QString &codes) const;
    // Whether a window of one of the codes is offered at all: some code grants reading or more.
    // An empty rights text offers everything.
    bool maySee(const QString &codes) const;
    // Whether an evaluation of one of the codes is offered: some code's digit is "3", "4" or "5".
    // An empty rights text offers everything; a text too short for a code grants nothing for it.
    bool mayEvaluate(const QString &codes) const;

    // The rights boxes of an account: three per code (read, write, evaluate), the box of code c in
    // column k at index c + Codes * k.
    static constexpr int Codes = 61;
    static constexpr int Boxes = 3 * Codes;
    // What ticking "Administrator" composes: everything but code 30, evaluation alone for the
    // codes that offer nothing else (25 to 29).
    static const QString &fullRights();
    // The string the boxes make, one digit per code; `boxes` holds Boxes values.
    static QString compose(const QList<bool> &boxes);
    // Sets the boxes of each code to its digit's pattern, in code order. A digit other than "0"
    // to "5" leaves its code's boxes alone; a character that is no digit, or a string shorter
    // than Codes, stops there with false (the boxes of the codes before it are set).
    static bool show(const QString &text, QList<bool> &boxes);

private:
    QString m_text;
    bool m_signedOn = false;
    bool m_administrator = false;
};
