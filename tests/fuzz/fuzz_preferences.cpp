// Any bytes as "preferences.json": the record is parsed, the settings and
// every pet type's stats are read, the stats are stored again, and what is
// written must read back as the same record, whole and in range.
#include "fuzz_check.h"
#include "persistence/json_file.h"
#include "persistence/pet_stats.h"

#include <cstdint>
#include <vector>

namespace {

void require_in_range(const SavedPetStats &stats)
{
    for (const double stat : {stats.hunger, stats.happiness, stats.energy})
        require(stat >= 0 && stat <= 100, "stats read within 0 to 100");
    require(stats.last_pet_time >= 0 && stats.last_feed_time >= 0, "no negative stamps");
    require(stats.pet_count >= 0 && stats.pet_count <= json_value::MAX_COUNT, "a count in range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const json_file::ReadResult read =
        json_file::parse(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    require(read.record.is_object(), "a record is always an object");
    JsonRecord record = read.record;

    // What the program's other readers ask of the record.
    json_value::text(record, "last_pet", {});
    json_value::text(record, "pet_name", {});
    json_value::boolean(record, "enable_particles", true);
    json_value::whole(record, "animation_speed", 150);

    std::vector<std::string> pet_ids{"mochi"};
    const auto all = record.find("pet_stats");
    if (all != record.end() && all->is_object()) {
        for (const auto &entry : all->items())
            pet_ids.push_back(entry.key());
    }
    for (const std::string &id : pet_ids) {
        const SavedPetStats stats = SavedPetStats::read(record, id);
        require_in_range(stats);
        stats.store(record, id);
    }

    const json_file::ReadResult again = json_file::parse(QByteArray::fromStdString(json_file::serialise(record)));
    require(again.status == json_file::ReadStatus::Ok, "what is written reads back");
    require(again.record == record, "what is written reads back unchanged");
    for (const std::string &id : pet_ids) {
        bool damaged = false;
        SavedPetStats::read(again.record, id, &damaged);
        require(!damaged, "stored stats read back without repairs");
    }
    return 0;
}
