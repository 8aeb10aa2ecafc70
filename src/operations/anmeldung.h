#pragma once

#include "ui_anmeldung.h"

#include <QWidget>

class KeyReader;
class QTimer;

// The window the staff see after holding a key to the reader: who it is, START or STOP, and
// the hours of a closed record. Its load books the time; it closes itself after the configured
// duration. It stays on top so it is seen even when the main window is covered. Its fields are
// its form (anmeldung.ui).
class anmeldung : public QWidget, public Ui::anmeldung
{
    Q_OBJECT
public:
    // Shows the window for the key code the reader holds, booking it; while a window is open it
    // is only raised and the key books nothing.
    static void zeigen(KeyReader &reader);
    static anmeldung *offen();

    QTimer *Timer1;

private:
    explicit anmeldung(QWidget *parent = nullptr);
    void Form_Load(const QString &code);
};
