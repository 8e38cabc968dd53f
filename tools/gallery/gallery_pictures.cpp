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

Card pet_card(const PetTypeEntry &entry, QStringList &problems)
{
    SpriteManager sprites(entry, entry.frame_size * PET_SCALE);
    const QStringList animations = shown_animations(entry);
    // Every slot is as wide as a cat frame, so birds line up with the rest.
    const int slot = config::SPRITE_WIDTH * PET_SCALE;
    QImage strip(animations.size() * (slot + FRAME_GAP) - FRAME_GAP, slot, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < animations.size(); ++i) {
        const QPixmap frame = showcase_frame(sprites, animations[i]);
        if (frame.isNull()) {
            problems << entry.key + ": no frame for " + animations[i];
            continue;
        }
        painter.drawPixmap(i * (slot + FRAME_GAP) + (slot - frame.width()) / 2, (slot - frame.height()) / 2,
                           frame);
    }
    return {strip, entry.name};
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
