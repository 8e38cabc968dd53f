/*
 * Takes a change to a stored record through lock, fresh read, edit and write, in that order, so
 * the edit works on what is on disk and not on an older copy. A plain read() takes no lock. edit()
 * reads through read() too, so both share the flag that keeps an unreadable file from being
 * reported on every attempt. Any way out of edit() before the write succeeds returns an empty
 * record.
 */
#include "shared_record_file.h"

#include "platform/output.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

SharedRecordFile::SharedRecordFile(QString path, QString store) : path_(std::move(path)), store_(std::move(store))
{
}

QString SharedRecordFile::lock_path() const
{
    return path_ + ".lock";
}

json_file::ReadResult SharedRecordFile::read()
{
    json_file::ReadResult result = json_file::read(path_);
    const bool unreadable = result.status == json_file::ReadStatus::Unreadable;
    // A later read that works clears the flag, so a file that becomes unreadable again is reported
    // again.
    if (unreadable && !said_unreadable_)
        platform::print_line("Cannot read " + path_ + " (" + result.problem + "); running without saving over it");
    said_unreadable_ = unreadable;
    return result;
}

QString SharedRecordFile::clear_lock_path() const
{
    const QFileInfo lock(lock_path());
    // exists() follows a link and is false for one that leads nowhere, so isSymLink() is asked as
    // well.
    if ((lock.exists() || lock.isSymLink()) && !lock.isFile())
        return json_file::set_aside(lock_path(), "a lock file must be a regular file");
    return {};
}

SharedRecordFile::Result SharedRecordFile::failed(const QString &error) const
{
    if (!error.isEmpty())
        platform::print_line("Failed to save " + store_ + ": " + error);
    return {};
}

SharedRecordFile::Result SharedRecordFile::edit(const RecordEdit &edit, std::chrono::milliseconds wait)
{
    // The lock file lies beside the record, so their folder has to be there before the lock is
    // tried.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (const QString error = clear_lock_path(); !error.isEmpty())
        return failed(error);
    // Held until this function returns, so the read, the edit and the write all happen under it.
    QLockFile lock(lock_path());
    if (!lock.tryLock(int(wait.count()))) {
        if (lock.error() == QLockFile::LockFailedError)
            return {Outcome::Busy, {}};
        return failed("could not create the lock file " + lock_path());
    }

    json_file::ReadResult current = read();
    if (current.status == json_file::ReadStatus::Unreadable)
        return failed({}); // said once by read()
    const Repair repair = edit(current.record);
    QString error;
    if (current.status == json_file::ReadStatus::Damaged)
        error = json_file::set_aside(path_, current.problem);
    else if (repair == Repair::ReplacedDamagedValues)
        error = json_file::keep_copy(path_, "it held values of the wrong type or out of range");
    // If the old file could not be kept aside, nothing is written over it.
    if (error.isEmpty())
        error = json_file::write(path_, current.record);
    if (!error.isEmpty())
        return failed(error);
    return {Outcome::Saved, std::move(current.record)};
}
