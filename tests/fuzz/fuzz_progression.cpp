// Any bytes as "progression.json": the record is parsed, the progress read,
// a reward, the daily bonus, a spend and a purchase applied to it, and what
// is written must read back as the same record, in range and unrepaired.
#include "fuzz_check.h"
#include "persistence/json_file.h"
#include "persistence/progress_record.h"

#include <cstdint>

namespace {

void require_in_range(const GlobalProgress &progress)
{
    require(progress.level >= 1 && progress.level <= MAX_LEVEL, "a level from the table");
    require(progress.xp >= 0 && progress.xp <= json_value::MAX_COUNT, "XP in range");
    require(progress.coins >= 0 && progress.coins <= json_value::MAX_COUNT, "coins in range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const json_file::ReadResult read =
        json_file::parse(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    require(read.record.is_object(), "a record is always an object");
    JsonRecord record = read.record;
    require_in_range(read_progress(record));

    const ProgressChange changes[] = {
        Reward{15, 20}, DailyBonus{"2026-12-15"}, Spend{30}, Purchase{"black_cat", {4, 100}}, Resave{},
    };
    for (const ProgressChange &change : changes) {
        const GlobalProgress before = read_progress(record);
        bool took_effect = false;
        apply_change(record, change, took_effect);
        const GlobalProgress after = read_progress(record);
        require_in_range(after);
        require(after.xp >= before.xp && after.level >= before.level, "XP and level never go down");
        require(after.level >= level_for_xp(after.xp) || !std::holds_alternative<Reward>(change),
                "a reward brings the level up to its XP");
    }

    const json_file::ReadResult again = json_file::parse(QByteArray::fromStdString(json_file::serialise(record)));
    require(again.status == json_file::ReadStatus::Ok, "what is written reads back");
    require(again.record == record, "what is written reads back unchanged");
    bool damaged = false;
    read_progress(again.record, &damaged);
    require(!damaged, "a written progression reads back without repairs");
    return 0;
}
