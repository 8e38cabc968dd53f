// The catalogue of every pet type the program can show (cats, a horse, cows
// and birds, despite the name) with the layout of its sprite files.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// Cells of a sprite sheet whose rows are animations and columns frames.
struct SheetAnimationSpec {
    enum class Form { Pair, Triple, WholeRow };
    Form form = Form::Pair;
    int row = 0;
    int start_column = 0;
    int frame_count = 0; // unused for WholeRow: every whole column is taken

    static SheetAnimationSpec pair(int row, int frame_count) { return {Form::Pair, row, 0, frame_count}; }
    static SheetAnimationSpec triple(int row, int start_column, int frame_count)
    {
        return {Form::Triple, row, start_column, frame_count};
    }
    static SheetAnimationSpec whole_row(int row) { return {Form::WholeRow, row, 0, 0}; }
};

// Where one animation comes from: a strip file, or cells of the type's sheet.
struct AnimationSource {
    QString file;
    std::optional<SheetAnimationSpec> cells;
};

// Animation name to source, in stored order.
class AnimationMap {
public:
    using Entry = std::pair<QString, AnimationSource>;
    AnimationMap() = default;
    AnimationMap(std::initializer_list<Entry> entries) : entries_(entries) {}

    bool contains(const QString &name) const { return find(name) != nullptr; }
    const AnimationSource *find(const QString &name) const;
    QStringList keys() const;
    int size() const { return int(entries_.size()); }
    void insert_or_assign(const QString &name, const AnimationSource &source);
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

struct PetTypeEntry {
    QString key;
    QString name;
    QString animal_type; // "cat", "horse", "cow" or "bird"; readers default to "cat"
    QString base_path;
    QString sprite_type;  // "individual" or "spritesheet"
    QString sprite_sheet; // only for "spritesheet"
    int frame_size = 32;
    bool can_walk = false;
    std::optional<bool> can_fly; // present, and true, only for birds
    AnimationMap animations;

    QString animal_type_or_cat() const { return animal_type.isEmpty() ? QStringLiteral("cat") : animal_type; }
    bool is_bird() const { return animal_type == QLatin1String("bird"); }
    bool flies() const { return can_fly.value_or(false); }
    bool has_animation(const QString &animation_name) const { return animations.contains(animation_name); }
    // Birds walk with their "walk" row, every other animal with its "run" strip.
    QString walk_animation_name() const { return is_bird() ? QStringLiteral("walk") : QStringLiteral("run"); }
};

extern const std::vector<PetTypeEntry> CAT_TYPES;
extern const QString DEFAULT_CAT;

// The entry of a key, or nullptr when the catalogue has no such type.
const PetTypeEntry *find_cat_type(const QString &key);
