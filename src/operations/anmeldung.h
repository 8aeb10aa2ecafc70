#pragma once

#include <QWidget>

class KeyReader;
class QLabel;
class QLineEdit;
class QTimer;

// The window the staff see after holding a key to the reader: who it is, START or STOP, and
// the hours of a closed record. Its load books the time; it closes itself after the configured
// duration. It stays on top so it is seen even when the main window is covered.
class anmeldung : public QWidget
{
    Q_OBJECT
public:
    // Shows the window for the key code the reader holds, booking it; while a window is open it
    // is only raised and the key books nothing.
    static void zeigen(KeyReader &reader);
    static anmeldung *offen();

    QLabel *panstart;
    QLineEdit *txtcode;
    QLabel *panname;
    QLabel *panzeit;
    QLabel *panstunden;
    QTimer *Timer1;

private:
    explicit anmeldung(QWidget *parent = nullptr);
    void Form_Load(const QString &code);
};
