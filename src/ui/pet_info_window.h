// A small themed card that shows one pet's picture, its name in the bitmap
// font and its happiness and hunger bars, each with its label; it opens
// beside its pet, clear of the other pets' cards, follows that pet through a
// switch of animal, floats above other windows, can be dragged, repaints
// every second and closes on a click, a right click or Escape.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <vector>

class PetHost;
struct PetTypeEntry;

// Where everything lies on the card: the face is the atlas's info box
// enlarged four times, so every place is a box pixel times four. The bars
// are shortened to make room for their labels, and the name plate is
// widened over the box's own smaller one so that every name fits it at one
// size.
namespace info_card {

constexpr int SCALE = 4;
constexpr QRect BOX_IN_ATLAS{1, 4, 77, 25};
constexpr QSize CARD_SIZE{77 * SCALE, 25 * SCALE};
constexpr QRect PICTURE_AREA{12, 12, 80, 76};
constexpr QRect LABEL_COLUMN{104, 8, 52, 44}; // painted over the bars' left ends
constexpr QRect HAPPINESS_BAR{160, 12, 140, 12};
constexpr QRect HUNGER_BAR{160, 36, 140, 12};
constexpr QRect NAME_PLATE{104, 56, 200, 40}; // with its frame
constexpr QRect NAME_AREA{108, 60, 192, 32};
constexpr int TEXT_SCALE = 2;    // the labels' and the name's, for every name
constexpr int NAME_LINE_GAP = 2; // between the two lines of a long name
constexpr int GAP_FROM_PET = 8;  // between the card and its pet
constexpr int GAP_BETWEEN_CARDS = 4;

// Where a card opens: beside its pet (above it, else to its right, left or
// below), inside the pet's screen, covering neither the pet nor any of the
// other cards; where every side is taken, in the first free place of a
// column rising above the pet, else above the pet over the others.
QPoint card_corner(const QRect &pet, const QRect &screen, const std::vector<QRect> &other_cards);

// The painted parts of one bar; a part with nothing to paint is a null rect.
struct StatBarBands {
    QRect upper; // the top third of the filled part
    QRect lower; // the rest of the filled part
    QRect empty; // the grey remainder
};
StatBarBands stat_bar_bands(int x, int y, int width, int height, double value);

// A name laid out on the plate at TEXT_SCALE: one line when it fits, else
// broken between words onto two, what still overhangs cut off; each line
// centred, the block centred in the area.
struct NameLayout {
    QStringList lines;
    std::vector<QPoint> top_lefts; // of each line's first glyph
};
NameLayout layout_name(const QString &name, const QRect &area);

// The pet's own name when it has one, else the pet type's catalogue name,
// else its key in capitals.
QString pet_display_name(const QString &own_name, const PetTypeEntry &pet_type);

} // namespace info_card

class PetInfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit PetInfoWindow(PetHost &pet, QWidget *parent = nullptr);
    ~PetInfoWindow() override;

    void draw_stat_bar(QPainter &painter, int x, int y, int width, int height, double value,
                       const QString &stat_type) const;
    void draw_pet_name(QPainter &painter, int x, int y, int width, int height) const;
    // Where the card opens for its pet, clear of the other cards showing now.
    QPoint opening_corner() const;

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
    // The shortened bars' slots, their labels' column and the wide plate,
    // in the box's own colours.
    void paint_layout(QPainter &painter) const;
    void draw_bar_labels(QPainter &painter) const;

    PetHost &pet;
    QPixmap atlas;
    QString atlas_error; // why the atlas could not be used, for every repaint that needs it
    QPixmap box_sprite;  // already enlarged to the card's size
    // The box's own colours the widened parts are painted in, read once.
    struct LayoutColours {
        QColor body, slot, plate_frame, plate;
    } layout_colours;
    QPixmap pet_icon;  // already enlarged to fit the picture area
    QString icon_type; // the pet type the picture was loaded for
    bool dragging = false;
    bool moved_while_held = false; // a drag, not a click that closes
    QPoint press_position;
    QPoint drag_position;
    QTimer update_timer;
};
