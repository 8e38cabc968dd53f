// A small themed card that shows one pet's picture, its name in the bitmap
// font and its happiness and hunger bars; it follows that pet through a
// switch of animal, floats above other windows, can be dragged, repaints every
// second and closes on a right click or Escape.
#pragma once

#include "persistence/json_file.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

class PetHost;
struct PetTypeEntry;

// Where everything lies on the card: the face is the atlas's info box
// enlarged four times, so every place is a box pixel times four.
namespace info_card {

constexpr int SCALE = 4;
constexpr QRect BOX_IN_ATLAS{1, 4, 77, 25};
constexpr QSize CARD_SIZE{77 * SCALE, 25 * SCALE};
constexpr QRect PICTURE_AREA{12, 12, 80, 76};
constexpr QRect HAPPINESS_BAR{108, 12, 192, 12};
constexpr QRect HUNGER_BAR{108, 36, 192, 12};
constexpr QRect NAME_AREA{108, 64, 136, 28};
constexpr QPoint OFFSET_FROM_POINTER{10, 10};

// Where the card opens: beside the pointer, moved back inside the screen
// under the pointer where it would reach past its edge.
QPoint card_corner(const QPoint &pointer, const QRect &screen);

// The painted parts of one bar; a part with nothing to paint is a null rect.
struct StatBarBands {
    QRect upper; // the top third of the filled part
    QRect lower; // the rest of the filled part
    QRect empty; // the grey remainder
};
StatBarBands stat_bar_bands(int x, int y, int width, int height, double value);

// The chosen letter scale and the top-left corner of the name's first glyph.
struct NamePlacement {
    int scale = 4;
    QPoint top_left;
};
NamePlacement place_name(const QString &name, const QRect &area);

// The "pet_name" preference when set, else the pet type's catalogue name,
// else its key in capitals.
QString pet_display_name(const JsonRecord &preferences, const PetTypeEntry &pet_type);

} // namespace info_card

class PetInfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit PetInfoWindow(PetHost &pet, QWidget *parent = nullptr);

    void draw_stat_bar(QPainter &painter, int x, int y, int width, int height, double value,
                       const QString &stat_type) const;
    void draw_pet_name(QPainter &painter, int x, int y, int width, int height) const;

    // After the screens changed: back onto the screen nearest to the card.
    void keep_on_screen();

    bool has_box() const { return !box_sprite.isNull(); }
    // The key of the pet type whose picture the card shows.
    const QString &shown_type() const { return icon_type; }
    bool has_pet_icon() const { return !pet_icon.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load_sprites();
    void load_pet_icon();
    void init_ui();

    PetHost &pet;
    QPixmap atlas;
    QString atlas_error; // why the atlas could not be used, for every repaint that needs it
    QPixmap box_sprite;  // already enlarged to the card's size
    QPixmap pet_icon;    // already enlarged to fit the picture area
    QString icon_type;   // the pet type the picture was loaded for
    bool dragging = false;
    QPoint drag_position;
    QTimer update_timer;
};
