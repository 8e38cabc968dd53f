// What one pet costs per behaviour tick, per drawn frame and per save, on
// the offscreen platform with a temporary home folder.
#include "app/pet_owner.h"
#include "app/pippaloo.h"
#include "behavior/behavior_manager.h"
#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"
#include "environment/world_builder.h"
#include "persistence/pet_stats.h"
#include "persistence/progression.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void behaviour_tick(benchmark::State &state)
{
    PetOwner owner;
    Pippaloo pet(owner, config::last_chosen_entry());
    // One look at the world serves every tick: the engine's own cost, not the window system's.
    const bool off = false;
    WorldBuilder builder(off, off);
    const World &world = builder.look({});
    for (auto _ : state)
        pet.behavior_manager().update(world);
}
BENCHMARK(behaviour_tick);

void drawn_frame(benchmark::State &state)
{
    PetOwner owner;
    Pippaloo pet(owner, config::last_chosen_entry());
    for (auto _ : state) {
        pet.sprite_manager().next_frame();
        benchmark::DoNotOptimize(pet.sprite_manager().get_current_sprite());
    }
}
BENCHMARK(drawn_frame);

void progression_gain_with_save(benchmark::State &state)
{
    ProgressionSystem progression;
    for (auto _ : state)
        progression.add_coins(1);
}
BENCHMARK(progression_gain_with_save);

// A pat's XP and coins: one locked read, change and save.
void progression_reward_with_save(benchmark::State &state)
{
    ProgressionSystem progression;
    for (auto _ : state)
        progression.add_reward(15, 20);
}
BENCHMARK(progression_reward_with_save);

void pet_stats_save(benchmark::State &state)
{
    const PetStats stats("mochi");
    for (auto _ : state)
        stats.save();
}
BENCHMARK(pet_stats_save);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    config::initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
