// What every test of the app's windows starts from: a fresh data folder and
// progression, scripted seams, and an owner for the pets, whose heartbeat
// the test serves with the time it hands in.
#pragma once

#include "app/pet_owner.h"
#include "behavior/behavior_manager.h"
#include "catalogue/cat_types.h"
#include "catalogue/config.h"
#include "heartbeat_driver.h"
#include "persistence/progression.h"
#include "support/data_folder.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

class OwnerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::reset_data_folder();
        ProgressionSystem::forget_loaded_state();
        config::initialize();
    }
    void TearDown() override { ProgressionSystem::forget_loaded_state(); }

    static const PetTypeEntry &mochi() { return *find_cat_type("mochi"); }
    static const PetTypeEntry &type(const char *key) { return *find_cat_type(key); }

    // Lets `ticks` behaviour ticks of time pass; the owner's heartbeat
    // serves the pets meanwhile, as its timer would.
    void run_behaviour_ticks(int ticks)
    {
        heartbeat_driver::run_for(owner.heartbeat(), clock, ticks * BehaviorManager::TICK_MS);
    }

    fakes::FakeClock clock;
    fakes::FakeDesktop desktop;
    fakes::ScriptedRandom random;
    PetOwner owner;
};
