/*
 * Sends change notices to the listeners, at once or gathered while a Batch is open. The path runs
 * from afterCommit through send, which either emits or adds to a list that the outermost Batch
 * empties when it ends. Depth and list belong to one thread, so a batch does not hold back notices
 * sent on another.
 */
#include "recordnotice.h"

#include "platform/db.h"

namespace {

struct HeldNotices
{
    int depth = 0;
    RecordNotice::Batch::Announce announce = RecordNotice::Batch::Announce::AsBatch;
    QList<RecordChange> held;
};

HeldNotices &heldNotices()
{
    thread_local HeldNotices h;
    return h;
}

} // namespace

RecordNotice &RecordNotice::instance()
{
    static RecordNotice notice;
    return notice;
}

void RecordNotice::afterCommit(const QSqlDatabase &db, const RecordChange &change)
{
    Db::whenCommitted(db, [change] { send(change); });
}

void RecordNotice::send(const RecordChange &change)
{
    if (HeldNotices &h = heldNotices(); h.depth > 0) {
        h.held << change;
        return;
    }
    emit instance().changed(change);
}

RecordNotice::Batch::Batch(Announce announce)
{
    HeldNotices &h = heldNotices();
    // Only the outermost batch sets the mode.
    if (h.depth++ == 0)
        h.announce = announce;
}

RecordNotice::Batch::~Batch()
{
    HeldNotices &h = heldNotices();
    if (--h.depth > 0)
        return;
    // Emptied before emitting, so a batch opened by a listener starts without these notices.
    const QList<RecordChange> held = std::exchange(h.held, {});
    // One notice per kind, in the order the kinds first changed.
    QList<RecordChange> eine;
    for (const RecordChange &c : held) {
        auto it = std::find_if(eine.begin(), eine.end(), [&](const RecordChange &e) { return e.art == c.art; });
        if (it == eine.end()) {
            eine << (h.announce == Announce::AsBatch ? RecordChange{RecordChange::What::Saved, c.art, 0, {}} : c);
            continue;
        }
        // Sources 1, 2 followed by 3 give the later change with 1, 2, 3.
        if (h.announce == Announce::Last) {
            QList<qint64> quellen = it->sources + c.sources;
            *it = c;
            it->sources = quellen;
        }
    }
    for (const RecordChange &c : std::as_const(eine))
        emit instance().changed(c);
}
