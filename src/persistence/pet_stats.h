// Hunger, happiness and energy of one pet type, with the petting and feeding
// cool-downs, stored per type under "pet_stats" in "preferences.json".
#pragma once

#include "shared_record_file.h"

#include <QString>
#include <optional>
#include <string>

// One pet type's entry under "pet_stats", as stored.
struct SavedPetStats {
    double hunger = 100;
    double happiness = 100;
    double energy = 100;
    double last_pet_time = 0;
    double last_feed_time = 0;
    long long pet_count = 0;

    // The entry of `pet_id` in a preferences record, every value held in
    // range (stats 0 to 100, no negative stamps or counts). `damaged` is set
    // when a value had to be replaced for its type or range.
    static SavedPetStats read(const JsonRecord &preferences, const std::string &pet_id, bool *damaged = nullptr);
    // Puts this as the entry of `pet_id` into a preferences record (an
    // object), and says whether the entry it replaced held damaged values.
    Repair store(JsonRecord &preferences, const std::string &pet_id) const;
};

class PetStats {
public:
    explicit PetStats(const QString &pet_id);

    void update(); // once-a-minute decay; cheap on every other call
    bool feed();
    bool pet();
    bool play();
    void rest();
    bool is_hungry() const;
    bool is_tired() const;
    bool is_happy() const;
    std::optional<QString> get_mood_modifier() const;
    void save() const;
    // The same, a moment later with every other change made meanwhile.
    void save_soon() const;

    QString pet_id;
    double hunger = 100;
    double happiness = 100;
    double energy = 100;
    double last_update = 0;
    double last_pet_time = 0;
    double last_feed_time = 0;
    long long pet_count = 0;

private:
    // Writes these stats into the preferences record.
    RecordEdit saving_edit() const;
};
