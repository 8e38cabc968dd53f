/*
 * Builds the catalogue as constant tables and looks its entries up by key. Small helpers turn file
 * names and sheet cells into animation maps, and each entry of CAT_TYPES takes a copy of the map
 * that fits its files, so types with the same file names share one table. The tables are built at
 * program start in the order they stand here: the maps and folder strings must stay above
 * CAT_TYPES, and globals of other source files must not read the catalogue while they are being
 * set up.
 */
#include "cat_types.h"

#include <algorithm>

// The pointer leads into the map's own vector. It ends with the map, and adding a new name may
// move the entries and leave it dangling. Names are compared exactly, case included.
const AnimationSource *AnimationMap::find(const QString &name) const
{
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry &entry) { return entry.first == name; });
    return found == entries_.end() ? nullptr : &found->second;
}

QStringList AnimationMap::keys() const
{
    QStringList names;
    for (const Entry &entry : entries_)
        names << entry.first;
    return names;
}

// Replacing a source keeps the name's place in the order; only a new name goes to the end. Names
// stay unique this way, which the initializer-list constructor does not check: of two equal names
// in a table, find() would return the first.
void AnimationMap::insert_or_assign(const QString &name, const AnimationSource &source)
{
    for (Entry &entry : entries_) {
        if (entry.first == name) {
            entry.second = source;
            return;
        }
    }
    entries_.emplace_back(name, source);
}

namespace {

// A source made here has a file and no cells; one made by cells() has cells and an empty file
// name.
AnimationSource strip(const char *file)
{
    return {QString::fromUtf8(file), std::nullopt};
}
AnimationSource cells(SheetAnimationSpec layout)
{
    return {QString(), layout};
}

// The little cats share their animation names; only the odd file names differ.
struct LittleCatFiles {
    // The tables below fill these by position, and all have the same type, so two names in the
    // wrong order would compile and show the wrong pictures. Only idle2 may be null.
    const char *idle, *idle2, *run, *jump, *attack, *hurt, *sleep, *sitting;
};

AnimationMap little_cat_map(const LittleCatFiles &files)
{
    AnimationMap map{{"idle", strip(files.idle)}};
    // Without a file the name is left out altogether, so has_animation("idle2") answers false
    // instead of leading to an entry with no picture.
    if (files.idle2)
        map.insert_or_assign("idle2", strip(files.idle2));
    map.insert_or_assign("run", strip(files.run));
    map.insert_or_assign("jump", strip(files.jump));
    map.insert_or_assign("attack", strip(files.attack));
    map.insert_or_assign("hurt", strip(files.hurt));
    map.insert_or_assign("sleep", strip(files.sleep));
    map.insert_or_assign("sitting", strip(files.sitting));
    return map;
}

const AnimationMap MAP_A{
    {"idle", strip("Idle.png")},
    {"idle2", strip("Idle2.png")},
    {"waiting", strip("Waiting.png")},
    {"laydown", strip("LayDown.png")},
    {"sleep", strip("Sleep.png")},
    {"sleepy", strip("Sleepy.png")},
    {"eating", strip("Eating.png")},
    {"dance", strip("Dance.png")},
    {"excited", strip("Excited.png")},
    {"surprised", strip("Surprised.png")},
    {"cry", strip("Cry.png")},
    {"sad", strip("Sad.png")},
    {"box1", strip("Box1.png")},
    {"box2", strip("Box2.png")},
    {"box3", strip("Box3.png")},
    {"sick1", strip("catsick1.png")},
    {"sick2", strip("catsick2.png")},
    // Mochi's walk, under the name every walking cat's animation has.
    {"run", strip("Walk.png")},
};

// A map holds bare file names and the folder comes from the entry's base path, which lets this one
// serve both black_cat and egypt_cat.
const AnimationMap MAP_B = little_cat_map({"IdleCatb.png", "Idle2Catb.png", "RunCatb.png", "JumpCabt.png",
                                           "AttackCatb.png", "HurtCatb.png", "SleepCatb.png", "Sittingb.png"});
const AnimationMap MAP_C =
    little_cat_map({"IdleCattt.png", "Idle2Cattt.png", "RunCattt.png", "JumpCatttt.png", "AttackCattt.png",
                    "HurtCatttt.png", "SleepCattt.png", "Sittinggg.png"});
// Every name but the attack strip's has one letter more than in MAP_C, so the two maps cannot
// stand in for each other.
const AnimationMap MAP_D =
    little_cat_map({"IdleCatttt.png", "Idle2Catttt.png", "RunCatttt.png", "JumpCattttt.png", "AttackCattt.png",
                    "HurtCattttt.png", "SleepCatttt.png", "Sittingggg.png"});
const AnimationMap MAP_E = little_cat_map({"IdleCatt.png", "Idle2Catt.png", "RunCatt.png", "JumpCattt.png",
                                           "AttackCatt.png", "HurtCattt.png", "SleepCatt.png", "Sittingg.png"});
const AnimationMap MAP_F = little_cat_map({"IdleCatc.png", "Idle2Catc.png", "RunCatc.png", "JumpCatc.png",
                                           "AttackCatc.png", "HurtCatc.png", "SleepCatc.png", "Sittingc.png"});
// Differs from MAP_E only in the jump, hurt and sitting files.
const AnimationMap MAP_G = little_cat_map({"IdleCatt.png", "Idle2Catt.png", "RunCatt.png", "JumpCatt.png",
                                           "AttackCatt.png", "HurtCatt.png", "SleepCatt.png", "Sittingt.png"});
const AnimationMap MAP_H = little_cat_map({"IdleCatd.png", "Idle2Catd.png", "RunCatd.png", "JumpCatd.png",
                                           "AttackCatd.png", "HurtCatd.png", "SleepCatd.png", "Sittingd.png"});
// The names of MAP_E, but with no second idle strip.
const AnimationMap MAP_I = little_cat_map({"IdleCatt.png", nullptr, "RunCatt.png", "JumpCattt.png",
                                           "AttackCatt.png", "HurtCattt.png", "SleepCatt.png", "Sittingg.png"});

// There is no "run" here, the name walk_animation_name() gives for a horse, and the entry that
// uses this map has can_walk false. None of the greeting animations is here either, so
// napping::greeting() returns nothing for the horse; it naps in "sleep".
const AnimationMap MAP_J{
    {"idle", strip("Idle.png")},
    {"eating", strip("Eating.png")},
    {"laydown", strip("LayDown.png")},
    {"sleep", strip("Sleeping.png")},
};

// The still poses have a row of their own: a pose read from a cell of the
// idle or eating row would flash by in that loop every fourth frame.
const AnimationMap MAP_K{
    {"idle", cells(SheetAnimationSpec::pair(3, 4))},       {"run", cells(SheetAnimationSpec::pair(4, 4))},
    {"idle2", cells(SheetAnimationSpec::pair(2, 2))},      {"eating", cells(SheetAnimationSpec::pair(2, 4))},
    {"sleep", cells(SheetAnimationSpec::triple(1, 0, 1))}, {"pickup", cells(SheetAnimationSpec::triple(1, 1, 1))},
};

// pair() takes a row and a frame count and starts at column 0: "idle" is columns 0 to 3 of row 2.
// The walk has to be called "walk" here, because walk_animation_name() asks for that name when the
// animal is a bird.
const AnimationMap MAP_L{
    {"fly", cells(SheetAnimationSpec::pair(0, 4))},
    {"squawk", cells(SheetAnimationSpec::pair(1, 4))},
    {"idle", cells(SheetAnimationSpec::pair(2, 4))},
    {"walk", cells(SheetAnimationSpec::pair(3, 4))},
};

// The closing slash is needed, since little_cat() appends the folder directly.
const QString LITTLE_KITTIES = "sprites/Cat/CatMegaBundle/LittleKitties/";
const QString GARDEN_BIRDS = "sprites/Bird/Garden Birds_Download/Spritesheets";

// The values follow the member order of PetTypeEntry. The empty braces are the sheet name, which
// strips do not use; the empty option is can_fly, which flies() reads as false.
PetTypeEntry little_cat(const char *key, const char *name, const QString &folder, const AnimationMap &map)
{
    return {key, name, "cat", LITTLE_KITTIES + folder, "individual", {}, 32, true, std::nullopt, map};
}

PetTypeEntry cow(const char *key, const char *name, const char *sheet)
{
    return {key, name, "cow", "sprites/Cow/Cows", "spritesheet", sheet, 32, true, std::nullopt, MAP_K};
}

// Frames are 16 pixels here, half the size of the other types. The two true values are can_walk
// and can_fly; is_bird() looks at the animal type instead, so both have to be set.
PetTypeEntry bird(const char *key, const char *name, const char *sheet)
{
    return {key, name, "bird", GARDEN_BIRDS, "spritesheet", sheet, 16, true, true, MAP_L};
}

} // namespace

// This must remain a key of CAT_TYPES: config::last_chosen_entry() falls back on it and
// dereferences the result without a test.
const QString DEFAULT_CAT = QStringLiteral("mochi");

// The keys are also what the preferences remember as the last pet. After a key is renamed, a
// stored choice of the old one is unknown and config::initialize() takes the default cat. Keys
// must be unique, as find_cat_type() stops at the first match.
const std::vector<PetTypeEntry> CAT_TYPES{
    {"mochi",
     "Mochi",
     "cat",
     "sprites/Cat/CatMegaBundle/Mochi/Sprites/Classical/Individual",
     "individual",
     {},
     32,
     false,
     std::nullopt,
     MAP_A},
    little_cat("black_cat", "Black Cat", "BlackCat/PNG", MAP_B),
    little_cat("brown_cat", "Brown Cat", "BrownCat", MAP_C),
    little_cat("siamese", "Siamese Cat", "Siamese/PNG", MAP_C),
    little_cat("white_cat", "White Cat", "White-DifferentEyes", MAP_D),
    little_cat("classical_cat_black", "Classical Cat (Black)", "CatClassical/BlackCollor", MAP_E),
    little_cat("classical_cat_blue", "Classical Cat (Blue)", "CatClassical/BlueCollar", MAP_F),
    little_cat("classical_cat_brown", "Classical Cat (Brown)", "CatClassical/BrownCollor", MAP_F),
    little_cat("classical_cat_green", "Classical Cat (Green)", "CatClassical/GreenCollor", MAP_F),
    little_cat("classical_cat_pink", "Classical Cat (Pink)", "CatClassical/PinkCollor", MAP_F),
    little_cat("classical_cat_purple", "Classical Cat (Purple)", "CatClassical/PurpleCollor", MAP_F),
    little_cat("classical_cat_red", "Classical Cat (Red)", "CatClassical/RedCollor", MAP_F),
    little_cat("classical_cat_yellow", "Classical Cat (Yellow)", "CatClassical/YellowCollor", MAP_F),
    little_cat("tiger_cat", "Tiger Cat", "TigerCatPaid/PNG", MAP_G),
    little_cat("three_color_cat", "Three Color Cat", "ThreeColorPaid", MAP_E),
    little_cat("christmas_cat", "Christmas Cat", "ChristmasCatPaid", MAP_C),
    little_cat("egypt_cat", "Egypt Cat", "EgyptCatPaid", MAP_B),
    little_cat("demonic_cat", "Demonic Cat", "DemonicPaid/PNG", MAP_H),
    little_cat("batman_cat_black", "Batman Cat (Black)", "BatmanCatPaid/BlackMask", MAP_I),
    little_cat("batman_cat_blue", "Batman Cat (Blue)", "BatmanCatPaid/DarkBlueMask", MAP_I),
    {"farm_horse",
     "Farm Horse",
     "horse",
     "sprites/Horse/FarmHorsePack",
     "individual",
     {},
     32,
     false,
     std::nullopt,
     MAP_J},
    cow("brown_cow", "Brown Cow", "cows_spritesheet_brown.png"),
    cow("black_cow_0", "Black Cow", "cows_spritesheet_black0.png"),
    cow("black_cow_1", "Black Cow Alt", "cows_spritesheet_black1.png"),
    cow("white_cow", "White Cow", "cows_spritesheet_white0.png"),
    cow("white_cow_alt", "White Cow Alt", "cows_spritesheet_white1.png"),
    cow("spotted_cow_pink", "Pink Spotted Cow", "cows_spritesheet_white_pinkspots.png"),
    cow("spotted_cow_dark", "Dark Spotted Cow", "cows_spritesheet_white_darkspots.png"),
    bird("blue_jay", "Blue Jay", "spritesheet_blue jay.png"),
    bird("cardinal", "Cardinal", "spritesheet_cardinal.png"),
    bird("cedar_waxwing", "Cedar Waxwing", "spritesheet_cedar waxwing.png"),
    bird("chickadee", "Chickadee", "spritesheet_chickadee.png"),
    bird("crow", "Crow", "spritesheet_crow.png"),
    bird("house_finch", "House Finch", "spritesheet_house finch.png"),
    bird("hummingbird", "Hummingbird", "spritesheet_hummingbird.png"),
    bird("magpie", "Magpie", "spritesheet_magpie.png"),
    bird("red_robin", "Red Robin", "spritesheet_red robin.png"),
    bird("stellers_jay", "Steller's Jay", "spritesheet_steller's jay.png"),
    bird("white_dove", "White Dove", "spritesheet_white_dove.png"),
    bird("wood_thrush", "Wood Thrush", "spritesheet_wood_thrush.png"),
};

// The vector is constant, so the pointer stays good for the rest of the run and callers may keep
// it.
const PetTypeEntry *find_cat_type(const QString &key)
{
    const auto found = std::find_if(CAT_TYPES.begin(), CAT_TYPES.end(),
                                    [&](const PetTypeEntry &entry) { return entry.key == key; });
    return found == CAT_TYPES.end() ? nullptr : &*found;
}
