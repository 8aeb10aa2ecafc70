#pragma once

#include <QObject>

// The one notice of a stored record. The side that stores a record announces it once, after its
// transaction went through; the windows that show such records (the journal first) listen and
// bring themselves up to date. No window that saves reaches into another to refresh it.
//
// The notice is about the store, not about a window: the shared values that steer the journal
// after a save (`JournalNummer`) are still set by the saving side as before, so that a journal
// opened later stands on the record too.
class RecordNotice : public QObject
{
    Q_OBJECT
public:
    // The program's one notifier.
    static RecordNotice &instance();

    // Announces a record of kind `art` stored under `key`, its number `nummer`. A run that
    // stores records of the kind in a batch (an import) announces its end once, with key 0 and
    // number 0, however many it stored. The listeners run before it returns.
    static void announce(int art, qint64 key, double nummer);

signals:
    void saved(int art, qint64 key, double nummer);

private:
    RecordNotice() = default;
};
