// Which record under "pet_stats" an open pet keeps its stats and name in.
// Pets of one type each need their own, or the last to save would undo the
// others' changes; the first of a type keeps the type's own record, which
// older versions wrote and read, so their files go on working.
#pragma once

#include <QString>
#include <QStringList>

namespace pet_records {

// The record of the k-th open pet of a type (k from 1): the type's key for
// the first, "<type>#<k>" for the others.
QString record_key(const QString &type_key, int ordinal);

// The record a pet of this type opened now takes: that of the first
// ordinal that no open pet holds, so pets opened in the same order always
// find their own records again.
QString key_for_new_pet(const QString &type_key, const QStringList &open_record_keys);

// Whether the record is the first of its type, where the name once shared by
// every pet still counts as its name.
bool is_first_of_type(const QString &record_key);

} // namespace pet_records
