// The changes this program made to one shared record file, kept in memory
// in order until they are on disk. A change that finds the lock busy or
// whose save fails waits here: this program's readers see it at once, and
// it is saved with the next change or, after a busy lock, by a retry a
// moment later that does not wait for the lock at all.
#pragma once

#include "shared_record_file.h"

#include <memory>
#include <vector>

class ChangeQueue : public std::enable_shared_from_this<ChangeQueue> {
public:
    // Told the record as saved, whenever waiting changes reach the disk.
    using SavedHandler = std::function<void(const JsonRecord &record)>;

    // Made with std::make_shared: the retry holds it only weakly.
    explicit ChangeQueue(SharedRecordFile &file, SavedHandler on_saved = {});

    // Queues the edit, in place of a waiting one of the same non-empty slot
    // (one that sets the same thing), and saves every waiting edit at once,
    // waiting a moment at most for the lock.
    SharedRecordFile::Result submit(RecordEdit edit, const QString &slot = {});
    // Queues the edit likewise but saves it a moment later (SOON) with every
    // other edit queued meanwhile: the minute's steps and rewards of many
    // pets become one save instead of one each, and one write to the disk.
    // Without an event loop it is saved at once.
    void submit_soon(RecordEdit edit, const QString &slot = {});
    static constexpr std::chrono::milliseconds SOON{1000};
    // The record with every waiting edit applied.
    JsonRecord with_waiting(JsonRecord record) const;
    bool empty() const { return waiting_.empty(); }
    void clear() { waiting_.clear(); }
    // Saves every waiting edit, waiting at most `wait` for the lock; true
    // when nothing waits any more (the program may end).
    bool save_waiting(std::chrono::milliseconds wait);

private:
    void queue(RecordEdit edit, const QString &slot);
    SharedRecordFile::Result flush(std::chrono::milliseconds wait);
    // Saves what waits after `delay`, waiting at most `wait` for the lock,
    // unless such a save is already on its way (`scheduled`).
    void schedule_flush(bool ChangeQueue::*scheduled, std::chrono::milliseconds delay,
                        std::chrono::milliseconds wait);

    struct Waiting {
        QString slot;
        RecordEdit edit;
    };
    SharedRecordFile &file_;
    SavedHandler on_saved_;
    std::vector<Waiting> waiting_;
    bool retry_scheduled_ = false;
    bool soon_scheduled_ = false;
};
