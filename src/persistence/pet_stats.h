// Hunger, happiness and energy of one pet type, with the petting and feeding
// cool-downs, stored per type under "pet_stats" in "preferences.json".
#pragma once

#include <QString>
#include <optional>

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

    QString pet_id;
    double hunger = 100;
    double happiness = 100;
    double energy = 100;
    double last_update = 0;
    double last_pet_time = 0;
    double last_feed_time = 0;
    long long pet_count = 0;
};
