// The user's "preferences.json": last pet, the pets open when the program
// ended, per-type stats and settings.
// No copy is kept in memory: every reader loads the file afresh, and every
// change is made to the record on disk at that moment, under the file's
// lock, so changes from other windows and other programs are never undone.
#pragma once

#include "shared_record_file.h"

#include <QStringList>
#include <chrono>
#include <optional>

namespace preferences {

QString get_app_data_dir();
QString preferences_file();

// The record on disk with this program's waiting changes applied; an empty
// object when nothing readable is there.
JsonRecord load_preferences();
// Writes the given record as the whole file.
void save_preferences(const JsonRecord &preferences);

// Runs `change` on the record read from disk, under the lock beside the
// file, and saves it once. When the lock is not free within a moment the
// change waits in memory, where load_preferences sees it at once, and is
// saved with the next change or a retry soon after. `slot` names what the
// change sets: a waiting change of the same slot is dropped for it.
void update(const RecordEdit &change, const QString &slot = {});
// The same, saved a moment later together with every other change made
// meanwhile (see ChangeQueue::submit_soon).
void update_soon(const RecordEdit &change, const QString &slot = {});

std::optional<QString> get_last_pet();
void set_last_pet(const QString &pet_type);

// The types of the pets open when the program last ended, in the order they
// were opened; an entry that is not text is left out. The list is kept
// under its own key, after the older ones, so a version that knows only
// `last_pet` still starts.
QStringList get_open_pets();
// Queued with every other change of the moment (see update_soon).
void set_open_pets_soon(const QStringList &pet_types);

// On the way out: saves the changes still waiting for the lock, waiting at
// most `wait` for it; true when none is left.
bool save_waiting_changes(std::chrono::milliseconds wait);

// Drops the changes still waiting for the lock (tests start each case from
// the disk).
void forget_waiting_changes();

} // namespace preferences
