/*
 * Collects edits to a shared record file and writes them together. Each way of submitting puts the
 * edit in one ordered list, and a flush replays that list on the record under a limited wait for
 * the lock. The list is emptied after a successful save, so edits survive a failed one; a busy
 * lock also schedules a retry.
 */
#include "change_queue.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace {

// Long enough for the other program's save to finish, short enough that
// the GUI thread never stalls visibly.
constexpr std::chrono::milliseconds LOCK_WAIT{150};
constexpr std::chrono::milliseconds RETRY_DELAY{1000};

} // namespace

ChangeQueue::ChangeQueue(SharedRecordFile &file, SavedHandler on_saved)
    : file_(file), on_saved_(std::move(on_saved))
{
}

// A replacement goes to the end, not into the old place: with slots A, B waiting, a new A leaves
// B, A. Edits with an empty slot never replace one another.
void ChangeQueue::queue(RecordEdit edit, const QString &slot)
{
    if (!slot.isEmpty()) {
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                      [&](const Waiting &waiting) { return waiting.slot == slot; }),
                       waiting_.end());
    }
    waiting_.push_back({slot, std::move(edit)});
}

SharedRecordFile::Result ChangeQueue::submit(RecordEdit edit, const QString &slot)
{
    queue(std::move(edit), slot);
    return flush(LOCK_WAIT);
}

void ChangeQueue::submit_soon(RecordEdit edit, const QString &slot)
{
    queue(std::move(edit), slot);
    if (QCoreApplication::instance())
        schedule_flush(&ChangeQueue::soon_scheduled_, SOON, LOCK_WAIT);
    else
        flush(LOCK_WAIT);
}

// Replays the edits in the order a flush uses, on the caller's copy; their repair reports are not
// needed here.
JsonRecord ChangeQueue::with_waiting(JsonRecord record) const
{
    for (const Waiting &waiting : waiting_)
        waiting.edit(record);
    return record;
}

bool ChangeQueue::save_waiting(std::chrono::milliseconds wait)
{
    if (!waiting_.empty())
        flush(wait);
    return waiting_.empty();
}

SharedRecordFile::Result ChangeQueue::flush(std::chrono::milliseconds wait)
{
    const auto all_waiting = [this](JsonRecord &record) {
        // One edit that replaced damaged values marks the whole save, whatever the later edits
        // report.
        Repair repair = Repair::None;
        for (const Waiting &waiting : waiting_) {
            if (waiting.edit(record) == Repair::ReplacedDamagedValues)
                repair = Repair::ReplacedDamagedValues;
        }
        return repair;
    };
    SharedRecordFile::Result result = file_.edit(all_waiting, wait);
    if (result.outcome == SharedRecordFile::Outcome::Saved) {
        // Cleared before the handler runs, so an edit the handler submits is not wiped with the
        // saved ones.
        waiting_.clear();
        if (on_saved_)
            on_saved_(result.record);
    } else if (result.outcome == SharedRecordFile::Outcome::Busy) {
        // The retry does not wait for the lock at all.
        schedule_flush(&ChangeQueue::retry_scheduled_, RETRY_DELAY, std::chrono::milliseconds(0));
    }
    return result;
}

void ChangeQueue::schedule_flush(bool ChangeQueue::*scheduled, std::chrono::milliseconds delay,
                                 std::chrono::milliseconds wait)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (this->*scheduled || !application)
        return;
    // One flag per kind of save keeps a single timer of that kind pending. The timer lowers it
    // before flushing, so a retry that finds the lock busy again can schedule the next.
    this->*scheduled = true;
    QTimer::singleShot(delay, application, [queue = weak_from_this(), scheduled, wait] {
        const std::shared_ptr<ChangeQueue> alive = queue.lock();
        if (!alive)
            return;
        (*alive).*scheduled = false;
        if (!alive->empty())
            alive->flush(wait);
    });
}
