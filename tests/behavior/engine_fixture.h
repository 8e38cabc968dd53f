// A plain pet for the behaviour engine, and a fixture that builds the two for
// a pet type in a world made from scripted time, randomness, screens and
// windows.
#pragma once

#include "behavior/behavior_manager.h"
#include "behavior/pet_host.h"
#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"
#include "environment/world_builder.h"
#include "objects/desktop_item.h"
#include "persistence/pet_stats.h"
#include "persistence/progression.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

class FakePet final : public PetHost {
public:
    FakePet(QRect geometry, const PetTypeEntry &type) : geometry(geometry), type(type), sprites(this->type) {}

    const PetTypeEntry &pet_type() const override { return type; }
    QRect pet_geometry() const override { return geometry; }
    void move_pet(int x, int y) override
    {
        geometry.moveTo(x, y);
        ++moves;
    }
    double velocity_y() const override { return velocity; }
    void set_velocity_y(double value) override { velocity = value; }
    SpriteManager &sprite_manager() override { return sprites; }
    PetStats &stats() override { return pet_stats; }
    ProgressionSystem &progression() override { return progression_state; }
    const std::vector<DesktopItem *> &items() const override { return item_list; }
    void show_notification(const QString &title, const QString &message) override
    {
        notifications.emplace_back(title, message);
    }

    // Replaces whatever the sprite files gave with frame animations of these lengths.
    void give_animations(const std::vector<std::pair<QString, int>> &frame_counts)
    {
        sprites.loaded_animations.clear();
        for (const auto &[name, count] : frame_counts) {
            AnimationRecord &record = sprites.loaded_animations[name];
            record.type = AnimationRecord::Type::Frames;
            record.frames.resize(std::size_t(count));
            record.frame_count = count;
        }
        sprites.current_animation = config::IDLE_ANIMATION_NAME;
        sprites.current_frame = 0;
    }

    // An item of the given side at (x, y), shown unless hidden.
    DesktopItem &add_item(const QString &type, QRect rect, bool visible = true)
    {
        // No such picture: the item draws its placeholder.
        owned_items.push_back(std::make_unique<DesktopItem>(QStringLiteral("no/such/item.png"), type, 16));
        DesktopItem &item = *owned_items.back();
        item_list.push_back(&item);
        item.setFixedSize(rect.size());
        item.move(rect.topLeft());
        item.setVisible(visible);
        return item;
    }

    QRect geometry;
    int moves = 0;     // of the window
    PetTypeEntry type; // the pet's own copy, so a test can change what it can do
    double velocity = 0.0;
    SpriteManager sprites;
    PetStats pet_stats{QStringLiteral("test_pet")};
    ProgressionSystem progression_state;
    std::vector<std::unique_ptr<DesktopItem>> owned_items;
    std::vector<DesktopItem *> item_list; // owned_items as the engine reads them
    std::vector<std::pair<QString, QString>> notifications;
};

// Scripted seams first, so the engine is built against them.
class EngineTest : public testing::Test {
protected:
    static constexpr int TICK = BehaviorManager::TICK_MS;

    void SetUp() override { TearDown(); }
    void TearDown() override
    {
        config::DEBUG_MODE = false;
        config::ACTIVITY_FREQUENCY = config::DEFAULT_ACTIVITY_FREQUENCY;
    }

    // Builds a pet of `type` standing on the ground of a 1920 by 1080
    // screen, and its engine, in the world the seams show now. The engine's first mood
    // lasts long enough to stay out of a test's way unless the test says so.
    // The pet has four frames of every animation of its type, whatever
    // pictures lie on the disk.
    void make_engine(const QString &type, QRect geometry = QRect(1000, 934, 96, 96))
    {
        const PetTypeEntry *entry = find_cat_type(type);
        ASSERT_NE(entry, nullptr) << type.toStdString();
        engine.reset();
        pet = std::make_unique<FakePet>(geometry, *entry);
        std::vector<std::pair<QString, int>> animations;
        for (const QString &name : entry->animations.keys())
            animations.emplace_back(name, 4);
        pet->give_animations(animations);
        look();
        engine = std::make_unique<BehaviorManager>(*pet, world);
        engine->mood_duration = 1'000'000;
    }

    // The world as the scripted seams show it now, the windows listed
    // afresh; the engine goes on reading it.
    void look()
    {
        const bool debug_mode = false;
        const bool climb_on_windows = true;
        WorldBuilder first_look(debug_mode, climb_on_windows);
        world = first_look.look({});
    }

    void tick() { engine->update(world); }

    // Runs whole ticks until `done` holds, at most `limit` ticks; gives the
    // number of ticks run.
    template <typename Done> int tick_until(Done done, int limit)
    {
        int ticks = 0;
        while (!done() && ticks < limit) {
            tick();
            ++ticks;
        }
        return ticks;
    }

    SpriteManager &sprite() { return pet->sprites; }

    fakes::FakeClock clock;
    fakes::ScriptedRandom random;
    fakes::FakeDesktop desktop;
    World world;
    std::unique_ptr<FakePet> pet;
    std::unique_ptr<BehaviorManager> engine;
};
