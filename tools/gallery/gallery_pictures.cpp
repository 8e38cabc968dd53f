#include "gallery_pictures.h"

#include "catalogue/cat_types.h"
#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPainter>

namespace gallery {
namespace {

constexpr int PET_SCALE = 3;
constexpr int PICTURE_SCALE = 2;
constexpr int FRAME_GAP = 6;
const QString ITEMS_FOLDER = QStringLiteral("sprites/Cat/CatMegaBundle/Mochi/CatItems");
const QString HEART_SHEET = QStringLiteral("sprites/Particles/Heart.png");
const QString UI_ATLAS = QStringLiteral("sprites/Cat/CatMegaBundle/CatUserInterface/BONUSPastelUI.png");

// Actions worth showing beside the idle frame, in order of preference; each
// pet shows the first few it has, so every species gets its characteristic
// moves (cats run and jump, birds fly and squawk, cows graze).
const QStringList SHOWCASE_ACTIONS = {"run",   "fly",   "jump", "eating", "squawk",
                                      "sleep", "dance", "walk", "laydown"};
constexpr int ACTIONS_PER_PET = 3;

// Strips shown whole, frame by frame, so that a cycle can be checked at a
// glance: a pet type and a strip file in its sprite folder.
struct WholeStrip {
    QString pet;
    QString file;
};
const std::vector<WholeStrip> WHOLE_STRIPS = {{QStringLiteral("mochi"), QStringLiteral("Walk.png")}};

QImage enlarged(const QImage &picture, int factor)
{
    return picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QStringList shown_animations(const PetTypeEntry &entry)
{
    QStringList shown{config::IDLE_ANIMATION_NAME};
    for (const QString &action : SHOWCASE_ACTIONS) {
        if (shown.size() > ACTIONS_PER_PET)
            break;
        if (entry.animations.contains(action))
            shown << action;
    }
    return shown;
}

// The first idle frame, and the middle frame of an action, where the pose
// reads best.
QPixmap showcase_frame(SpriteManager &sprites, const QString &animation)
{
    const auto record = sprites.loaded_animations.find(animation);
    if (record == sprites.loaded_animations.end() || record->second.type != AnimationRecord::Type::Frames ||
        record->second.frame_count == 0)
        return {};
    sprites.set_animation(animation);
    sprites.current_frame = animation == config::IDLE_ANIMATION_NAME ? 0 : record->second.frame_count / 2;
    return sprites.get_current_sprite();
}

// Frames side by side, each centred in a slot as wide as an enlarged cat
// frame, so that birds line up with the rest; a null frame leaves its slot
// empty.
QImage frame_row(const std::vector<QImage> &frames)
{
    if (frames.empty())
        return {};
    const int slot = config::SPRITE_WIDTH * PET_SCALE;
    QImage row(int(frames.size()) * (slot + FRAME_GAP) - FRAME_GAP, slot, QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::transparent);
    QPainter painter(&row);
    for (std::size_t i = 0; i < frames.size(); ++i)
        painter.drawImage(int(i) * (slot + FRAME_GAP) + (slot - frames[i].width()) / 2,
                          (slot - frames[i].height()) / 2, frames[i]);
    return row;
}

Card pet_card(const PetTypeEntry &entry, QStringList &problems)
{
    SpriteManager sprites(entry, entry.frame_size * PET_SCALE);
    std::vector<QImage> frames;
    for (const QString &animation : shown_animations(entry)) {
        const QPixmap frame = showcase_frame(sprites, animation);
        if (frame.isNull())
            problems << entry.key + ": no frame for " + animation;
        frames.push_back(frame.toImage());
    }
    return {frame_row(frames), entry.name};
}

// Cut as the program cuts a strip: whole 32-pixel squares from the left.
Card whole_strip_card(const WholeStrip &whole, QStringList &problems)
{
    const PetTypeEntry *entry = find_cat_type(whole.pet);
    if (entry == nullptr) {
        problems << "no pet type " + whole.pet;
        return {};
    }
    const QString path = entry->base_path + "/" + whole.file;
    const QImage strip(config::get_resource_path(path));
    const int size = config::SPRITE_WIDTH;
    std::vector<QImage> frames;
    for (int x = 0; x + size <= strip.width(); x += size)
        frames.push_back(enlarged(strip.copy(x, 0, size, size), PET_SCALE));
    if (frames.empty())
        problems << "no frame in " + path;
    return {frame_row(frames), entry->name + ", " + QFileInfo(whole.file).completeBaseName()};
}

Card picture_card(const QString &relative_path, const QString &caption, QStringList &problems)
{
    const QImage picture(config::get_resource_path(relative_path));
    if (picture.isNull())
        problems << "cannot read " + relative_path;
    return {enlarged(picture, PICTURE_SCALE), caption};
}

} // namespace

std::vector<Card> pet_cards(QStringList &problems)
{
    std::vector<Card> cards;
    for (const PetTypeEntry &entry : CAT_TYPES)
        cards.push_back(pet_card(entry, problems));
    return cards;
}

std::vector<Card> whole_strip_cards(QStringList &problems)
{
    std::vector<Card> cards;
    for (const WholeStrip &whole : WHOLE_STRIPS)
        cards.push_back(whole_strip_card(whole, problems));
    return cards;
}

std::vector<Section> item_sections(QStringList &problems)
{
    const QDir root(config::get_resource_path(ITEMS_FOLDER));
    std::vector<Section> sections;
    for (const QString &group : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        Section section{group, {}};
        for (const QString &file : QDir(root.filePath(group)).entryList({"*.png"}, QDir::Files, QDir::Name))
            section.cards.push_back(picture_card(ITEMS_FOLDER + "/" + group + "/" + file,
                                                 QFileInfo(file).completeBaseName(), problems));
        sections.push_back(section);
    }
    if (sections.empty())
        problems << "no item pictures under " + root.path();
    return sections;
}

Card heart_card(QStringList &problems)
{
    return picture_card(HEART_SHEET, QStringLiteral("Heart"), problems);
}

Card atlas_card(QStringList &problems)
{
    return picture_card(UI_ATLAS, QFileInfo(UI_ATLAS).fileName(), problems);
}

} // namespace gallery
