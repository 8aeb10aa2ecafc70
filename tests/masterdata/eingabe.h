#pragma once

#include "support/windowfixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

// Types text into a control as the user does, character by character (umlauts too, which
// QTest::keyClicks refuses).
inline void schreiben(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
    }
}

// Enter in a control, as the user presses it there: where the focus went.
inline QWidget *enterIn(QWidget *w)
{
    WindowFixture::betreten(w, WindowFixture::Eingabe::Maus);
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &los);
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}
