// A record file that this program and others may change at the same time.
// Every edit is made to the record as it is on disk at that moment, under an
// advisory lock beside the file, and saved once, so no program writes its
// stale copy over another's change.
#pragma once

#include "json_file.h"

#include <chrono>
#include <functional>

// What an edit did besides its change: whether it overwrote values it found
// of the wrong type or out of range, in which case the file as it was is
// kept aside before it is saved over.
enum class Repair { None, ReplacedDamagedValues };
// Changes the record it is given, which is always an object. It must not
// change the store itself.
using RecordEdit = std::function<Repair(JsonRecord &record)>;

class SharedRecordFile {
public:
    // `store` names the record in the line printed when a save fails.
    SharedRecordFile(QString path, QString store);

    // The record now on disk. A file that is there but cannot be read is
    // reported once, when it is first found so, and never saved over.
    json_file::ReadResult read();

    enum class Outcome {
        Saved,
        Busy,   // another holder kept the lock longer than we waited
        Failed, // said on standard output
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        JsonRecord record; // as saved, when Saved
    };
    // Waits at most `wait` for the lock, then reads, edits and saves. A file
    // we cannot use is set aside first, and one whose damaged values the
    // edit replaced is copied aside.
    Result edit(const RecordEdit &edit, std::chrono::milliseconds wait);

private:
    QString lock_path() const;
    // QLockFile reads what stands at its path to judge whether a lock is
    // stale: a FIFO there would block it for ever.
    QString clear_lock_path() const;
    Result failed(const QString &error) const;

    QString path_;
    QString store_;
    bool said_unreadable_ = false;
};
