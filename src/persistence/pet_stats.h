// Hunger, happiness and energy of one open pet, with the petting and feeding
// cool-downs and the name the user gave it, stored in that pet's record under
// "pet_stats" in "preferences.json" (see pet_records for which record).
#pragma once

#include "shared_record_file.h"

#include <QString>
#include <optional>
#include <string>

// One pet's entry under "pet_stats", as stored.
struct SavedPetStats {
    double hunger = 100;
    double happiness = 100;
    double energy = 100;
    double last_pet_time = 0;
    double last_feed_time = 0;
    long long pet_count = 0;
    std::optional<QString> name; // none until the user names this pet

    // The entry of `pet_id` in a preferences record, every value held in
    // range (stats 0 to 100, no negative stamps or counts). `damaged` is set
    // when a value had to be replaced for its type or range.
    static SavedPetStats read(const JsonRecord &preferences, const std::string &pet_id, bool *damaged = nullptr);
    // Sets these members of the entry of `pet_id` in a preferences record (an
    // object), keeping the entry's other members, and says whether it
    // replaced damaged values.
    Repair store(JsonRecord &preferences, const std::string &pet_id) const;
};

class PetStats {
public:
    // Reads the record `pet_id` (a key of pet_records).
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
    // The name the user gave this pet; empty when it has none. The first
    // pet of a type that was never named here answers with the one name
    // older versions gave every pet.
    QString name() const;
    // Names the pet (empty: no name, the legacy one no longer counts) and saves.
    void set_name(const QString &name);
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

    std::optional<QString> own_name_;
    QString legacy_name_;
};
