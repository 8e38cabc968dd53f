// The pictures the gallery shows, read from the sprites tree the program
// itself would read: every pet type, the desktop items, the heart and the
// menu atlas, each enlarged without smoothing.
#pragma once

#include "gallery_board.h"

#include <QStringList>
#include <vector>

namespace gallery {

// One card per catalogue entry: the idle frame and a few actions at 3x, cut
// by the program's own sprite manager, with the pet's display name.
std::vector<Card> pet_cards(QStringList &problems);

// A few strips whole, frame by frame at 3x, to show how a cycle moves.
std::vector<Card> whole_strip_cards(QStringList &problems);

// Every picture below the items folder, grouped by its subfolder, at 2x.
std::vector<Section> item_sections(QStringList &problems);

// The heart sheet at 2x.
Card heart_card(QStringList &problems);

// The whole menu atlas at 2x.
Card atlas_card(QStringList &problems);

} // namespace gallery
