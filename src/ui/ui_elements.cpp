/*
 * Holds the coordinates that cut glyphs, icons and frames out of the atlas, and keeps the picture
 * itself in one slot shared by all callers. An empty slot means that nobody has asked yet, while a
 * null pixmap in it means that the file could not be read. shared_ui_atlas fills the slot on first
 * use, ScopedUiAtlas swaps its content for a while, and a routine run at the application's end
 * empties it.
 */
#include "ui_elements.h"

#include "catalogue/config.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ui_elements {

const std::map<QChar, AtlasRect> FONT_LETTERS = {
    {'A', {9, 888, 6, 7}},   {'B', {18, 888, 5, 7}},  {'C', {26, 888, 5, 7}},  {'D', {34, 888, 5, 7}},
    {'E', {41, 888, 4, 7}},  {'F', {47, 888, 5, 7}},  {'G', {54, 888, 5, 7}},  {'H', {61, 888, 7, 7}},
    {'I', {71, 888, 2, 7}},  {'J', {76, 888, 5, 7}},  {'K', {83, 888, 6, 7}},  {'L', {91, 888, 4, 7}},
    {'M', {97, 888, 7, 7}},  {'N', {108, 888, 4, 7}}, {'O', {117, 888, 5, 7}}, {'P', {125, 888, 6, 7}},
    {'R', {133, 888, 6, 7}}, {'S', {141, 888, 5, 7}}, {'T', {147, 888, 4, 7}}, {'U', {153, 888, 5, 7}},
    {'V', {160, 888, 5, 7}}, {'W', {192, 888, 9, 7}}, {'X', {183, 888, 7, 7}}, {'Y', {167, 888, 6, 7}},
    {'Z', {175, 888, 5, 7}},
};

const std::map<QChar, AtlasRect> FONT_NUMBERS = {
    {'0', {45, 897, 3, 5}}, {'1', {9, 897, 3, 5}},  {'2', {13, 897, 3, 5}}, {'3', {17, 897, 3, 5}},
    {'4', {21, 897, 3, 5}}, {'5', {25, 897, 3, 5}}, {'6', {29, 897, 3, 5}}, {'7', {33, 897, 3, 5}},
    {'8', {37, 897, 3, 5}}, {'9', {41, 897, 3, 5}}, {'+', {9, 903, 3, 5}},  {'-', {13, 903, 3, 5}},
    {'/', {17, 903, 3, 5}},
};

const std::map<QString, AtlasRect> ICONS = {
    {"plus", {197, 549, 7, 7}},       {"check", {213, 550, 7, 5}},
    {"settings", {210, 578, 12, 12}}, {"minus", {197, 583, 6, 2}},
    {"x", {212, 565, 8, 7}},          {"home", {196, 564, 7, 8}},
    {"coin", {51, 897, 4, 5}},        {"lock", {56, 897, 5, 5}},
    {"arrow_up", {17, 903, 3, 5}}, // the same picture as the "/" of the digit font
};

// Margins read top, bottom, left, right: 12 above and 9 elsewhere leave a centre of 69 by 59
// pixels.
const NineSliceElement BORDER_BOX = {{261, 743, 87, 80}, {12, 9, 9, 9}};
const NineSliceElement BUTTON_NORMAL = {{194, 97, 90, 27}, {4, 4, 4, 4}};
const NineSliceElement BUTTON_PRESSED = {{291, 98, 90, 26}, {4, 4, 4, 4}};

const QString &UI_SPRITE_SHEET()
{
    static const QString path = config::get_resource_path(UI_SPRITE_SHEET_RESOURCE);
    return path;
}

namespace {

std::optional<QPixmap> &atlas_slot()
{
    static std::optional<QPixmap> slot;
    return slot;
}

void drop_atlas()
{
    atlas_slot().reset();
}

void set_atlas(std::optional<QPixmap> atlas)
{
    static bool cleanup_registered = false;
    // Qt would run the routine once per registration, so it is added on the first call only.
    if (!cleanup_registered) {
        // Pixmaps belong to the GUI application; let go of ours before it ends.
        qAddPostRoutine(drop_atlas);
        cleanup_registered = true;
    }
    atlas_slot() = std::move(atlas);
}

QPixmap load_atlas()
{
    const QString &path = UI_SPRITE_SHEET();
    return QFileInfo(path).isFile() ? QPixmap(path) : QPixmap();
}

} // namespace

QPixmap shared_ui_atlas()
{
    // Asks whether the slot is filled, not whether the picture is usable, so a missing file is not
    // searched for again at every call.
    if (!atlas_slot())
        set_atlas(load_atlas());
    return *atlas_slot();
}

// Remembers an empty slot as empty, so the real atlas is still loaded on demand afterwards. Nested
// scopes must end in reverse order.
ScopedUiAtlas::ScopedUiAtlas(const QPixmap &atlas) : previous_(atlas_slot())
{
    set_atlas(atlas);
}

ScopedUiAtlas::~ScopedUiAtlas()
{
    atlas_slot() = previous_;
}

} // namespace ui_elements
