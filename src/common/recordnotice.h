#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSqlDatabase>

// What one commit changed of one record.
struct RecordChange
{
    enum class What {
        // Stored, new or changed (a cancellation is the new credit note stored).
        Saved,
        // A new document made from `sources`.
        Converted,
        // A new invoice made from the weighings `sources`.
        Invoiced,
        // Deleted with its dependants.
        Deleted,
    };
    What what = What::Saved;
    // The record's kind (`Art`) and key: the new document of a conversion or an invoicing. Key 0:
    // a batch of the kind (an import), however many it stored.
    int art = 0;
    qint64 key = 0;
    // The records the new one was made from (documents converted, weighings invoiced).
    QList<qint64> sources;

    friend bool operator==(const RecordChange &, const RecordChange &) = default;
};
Q_DECLARE_METATYPE(RecordChange)

// The one notice of a changed record. The store that changes a record queues its notice inside
// its transaction; the notice goes out once that transaction is committed, and never when it is
// rolled back or the store refused. The windows that show such records (the journal first)
// listen and bring themselves up to date from what the notice names; no window that saves
// reaches into another to refresh it, nor announces a save itself.
class RecordNotice : public QObject
{
    Q_OBJECT
public:
    // The program's one notifier.
    static RecordNotice &instance();

    // Announces `change` once the transaction open on `db` is committed (at once when none is
    // open). The listeners of this thread run inside that commit's call, after COMMIT.
    static void afterCommit(const QSqlDatabase &db, const RecordChange &change);

    // A run that changes many records (an import, an invoicing run): while it is open on this
    // thread, the notices that go out are held, and when it ends each kind they named is announced
    // once, after every commit of the run: as a batch of the kind (key 0), or with `Last` as the
    // last change of the kind, the sources of all of them together. A batch inside another joins
    // it.
    class Batch
    {
    public:
        enum class Announce { AsBatch, Last };
        explicit Batch(Announce announce = Announce::AsBatch);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
    };

signals:
    void changed(const RecordChange &change);

private:
    RecordNotice() = default;
    static void send(const RecordChange &change);
};
