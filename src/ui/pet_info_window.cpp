/*
 * Draws one pet's info card as a small frameless window and handles the mouse and keys that move
 * or close it. Construction loads the shared atlas, cuts and enlarges the box, samples its colours
 * and loads the pet's picture; only then is the window shaped, placed and given its repaint timer.
 * Each repaint reads the pet's type, stats and name afresh, so nothing has to notify the card of a
 * change. Placement, bar splitting and name layout are free functions that work on plain
 * rectangles and strings. Open cards find each other through one shared list, which the
 * constructor joins and the destructor leaves.
 */
#include "pet_info_window.h"

#include "behavior/pet_host.h"
#include "catalogue/config.h"
#include "catalogue/picture_shape.h"
#include "environment/desktop_extent.h"
#include "persistence/pet_stats.h"
#include "platform/output.h"
#include "platform/qt_version.h"
#include "platform/seams.h"
#include "platform/window_system.h"
#include "ui/atlas_renderers.h"
#include "ui/ui_elements.h"

#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>

namespace {

using platform::print_line;

constexpr int REPAINT_MS = 1000;
// A press and release closer than this is a click that closes the card.
constexpr int CLICK_SLOP = 4;

// Ties a label to the rectangle of its bar, so the slot behind the bar and the text beside it are
// both placed from the same constant and move with it.
struct BarLabel {
    QRect bar;
    const char *text;
};
// The hunger stat is full when the pet is well fed: it reads as food.
const BarLabel BAR_LABELS[] = {{info_card::HAPPINESS_BAR, "JOY"}, {info_card::HUNGER_BAR, "FOOD"}};

// Places on our box whose colours the widened parts are painted in, so that
// a picture pack's own box keeps its look.
constexpr QPoint BODY_SAMPLE{100, 30};
// These points are in card pixels, after the enlargement by four: (106, 10) lies in box pixel (26,
// 2). A change of scale or of box means choosing them again.
constexpr QPoint SLOT_SAMPLE{106, 10};
constexpr QPoint PLATE_FRAME_SAMPLE{106, 78};
constexpr QPoint PLATE_SAMPLE{176, 78};
constexpr int SLOT_BORDER = 4;

// Every card shown or hidden, for new cards to keep clear of.
std::vector<const PetInfoWindow *> &every_card()
{
    // The pointers are not owned. A closed card stays listed until it is destroyed, so readers
    // must check visibility themselves.
    static std::vector<const PetInfoWindow *> cards;
    return cards;
}
const QColor EMPTY_BAR(80, 80, 80);

struct BarColours {
    QColor upper;
    QColor lower;
};
const BarColours HAPPINESS_COLOURS{QColor(184, 230, 184), QColor(144, 216, 144)};
const BarColours HUNGER_COLOURS{QColor(212, 165, 116), QColor(184, 134, 76)};

// Bird sheets hold 16-pixel cells and show the pet best in row 2; every
// other sheet or strip starts with a 32-pixel frame of the pet.
constexpr int BIRD_FRAME = 16;
constexpr int BIRD_PICTURE_ROW = 2;
constexpr int OTHER_FRAME = 32;

using config::debug_line;

// The relative path of the picture file of a pet type, or empty when its
// entry names none.
QString picture_file_of(const PetTypeEntry &entry)
{
    // Without a base path a file name could not be resolved, so the entry counts as having no
    // picture even if it names a file.
    if (entry.base_path.isEmpty())
        return {};
    QString file;
    // A spritesheet type has one sheet for all its animations; any other type is pictured by the
    // file of its idle animation, if it has one.
    if (entry.sprite_type == QLatin1String("spritesheet")) {
        file = entry.sprite_sheet;
    } else if (const AnimationSource *idle = entry.animations.find(config::IDLE_ANIMATION_NAME)) {
        file = idle->file;
    }
    return file.isEmpty() ? QString() : entry.base_path + "/" + file;
}

// Fast transformation repeats whole pixels instead of blending them, which keeps pixel art sharp.
// With the aspect kept, a square frame of 16 or 32 pixels fitted into 80x76 comes out as 76x76.
QPixmap enlarged(const QImage &image, const QSize &size, Qt::AspectRatioMode aspect)
{
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_RGBA8888))
        .scaled(size, aspect, Qt::FastTransformation);
}

} // namespace

namespace info_card {

QPoint card_corner(const QRect &pet, const QRect &screen, const std::vector<QRect> &other_cards)
{
    const QSize size = CARD_SIZE;
    // QRect::center() rounds down for an even size, hence the added 1. A pet 64 wide at x 500 has
    // its centre at 531, so the 308 wide card starts at 532 - 154 = 378.
    const int centred_x = pet.center().x() + 1 - size.width() / 2;
    const int centred_y = pet.center().y() + 1 - size.height() / 2;
    const QRect above(QPoint(centred_x, pet.top() - GAP_FROM_PET - size.height()), size);
    // The order is the order of preference. right() and bottom() name the last pixel inside a
    // QRect, so those two sides add 1 to leave the same gap of 8 as the others.
    const QRect sides[] = {above, QRect(QPoint(pet.right() + 1 + GAP_FROM_PET, centred_y), size),
                           QRect(QPoint(pet.left() - GAP_FROM_PET - size.width(), centred_y), size),
                           QRect(QPoint(centred_x, pet.bottom() + 1 + GAP_FROM_PET), size)};
    const auto inside = [&](const QRect &card) {
        // An empty screen rectangle means no bounds are known, and the card stays where it was
        // computed.
        return screen.isEmpty() ? card : QRect(platform::kept_inside(card, screen), size);
    };
    const auto clear = [&](const QRect &card) {
        // Pushing a card back onto the screen can slide it over its own pet, as with a pet at the
        // top edge, so the pet is tested as well as the other cards.
        if (card.intersects(pet))
            return false;
        return std::none_of(other_cards.begin(), other_cards.end(),
                            [&](const QRect &other) { return other.intersects(card); });
    };
    for (const QRect &side : sides) {
        const QRect card = inside(side);
        if (clear(card))
            return card.topLeft();
    }
    // Every side is taken: the cards of a crowd of pets stack above them.
    const int step = size.height() + GAP_BETWEEN_CARDS;
    // Each step rises by 104, a card's height of 100 plus the gap of 4, until the card's top would
    // pass the top of the screen. Without a screen there is no such end, so the break below limits
    // the search to one try.
    for (QRect card = inside(above); screen.isEmpty() || card.top() >= screen.top(); card.translate(0, -step)) {
        if (clear(card))
            return card.topLeft();
        if (screen.isEmpty())
            break;
    }
    // Nothing was free, so overlapping another card is accepted here; the card still lies within
    // the screen.
    return inside(above).topLeft();
}

StatBarBands stat_bar_bands(int x, int y, int width, int height, double value)
{
    // Stats are kept within 0..100; a hand-edited value beyond must not paint
    // over the rest of the card.
    const double fraction = qBound(0.0, value, 100.0) / 100.0;
    // Truncation means a part-filled pixel column stays grey. For a bar 140 wide, a value of 75
    // fills 105 columns and leaves 35, while 0.5 gives 0.7 and fills none. A height of 12 splits
    // into bands of 4 and 8.
    const int filled = int(fraction * width);
    const int upper_height = int(height / 3.0);
    StatBarBands bands;
    if (filled > 0) {
        bands.upper = QRect(x, y, filled, upper_height);
        bands.lower = QRect(x, int(y + height / 3.0), filled, int(height * 2 / 3.0));
    }
    // A full bar leaves this part a null rectangle, which the painter takes as nothing to draw.
    if (width - filled > 0)
        bands.empty = QRect(x + filled, y, width - filled, height);
    return bands;
}

namespace {

int text_width(const QString &text)
{
    return BitmapFontRenderer::measure_text(text, TEXT_SCALE);
}

// The longest start of `text` that fits `width`, whole words when one fits,
// and the rest.
std::pair<QString, QString> split_to_fit(const QString &text, int width)
{
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    QString fitting;
    int whole_words = 0;
    for (const QString &word : words) {
        // The joined candidate is measured as a whole, so the space between the words counts
        // towards the width.
        const QString longer = fitting.isEmpty() ? word : fitting + ' ' + word;
        if (text_width(longer) > width)
            break;
        fitting = longer;
        ++whole_words;
    }
    if (whole_words > 0)
        return {fitting, words.mid(whole_words).join(' ')};
    // One word too long for a line: it is broken where the line ends.
    int length = 0;
    // The next character is measured before it is taken, so the piece never exceeds the width.
    // Empty text skips the loop and gives two empty strings.
    while (length < text.size() && text_width(text.left(length + 1)) <= width)
        ++length;
    return {text.left(length), text.mid(length).trimmed()};
}

} // namespace

NameLayout layout_name(const QString &name, const QRect &area)
{
    NameLayout layout;
    const QString simplified = name.simplified();
    // Only two lines are ever made: the second split keeps its first part and drops the remainder.
    // Simplifying beforehand removes outer blanks and turns line breaks into spaces. An empty name
    // still gives one empty line.
    const auto [first, rest] = split_to_fit(simplified, area.width());
    layout.lines << first;
    if (!rest.isEmpty())
        layout.lines << split_to_fit(rest, area.width()).first;
    const int line_height = ui_elements::LETTER_HEIGHT * TEXT_SCALE;
    const int block_height =
        int(layout.lines.size()) * line_height + (int(layout.lines.size()) - 1) * NAME_LINE_GAP;
    // The gap is counted between lines only, so one line of height h makes a block of h and two
    // make 2h + 2. The block is centred first, then each line on its own width.
    int top = area.y() + (area.height() - block_height) / 2;
    for (const QString &line : layout.lines) {
        layout.top_lefts.emplace_back(area.x() + (area.width() - text_width(line)) / 2, top);
        top += line_height + NAME_LINE_GAP;
    }
    return layout;
}

QString pet_display_name(const QString &own_name, const PetTypeEntry &pet_type)
{
    if (!own_name.isEmpty())
        return own_name;
    if (!pet_type.name.isEmpty())
        return pet_type.name;
    return pet_type.key.toUpper();
}

} // namespace info_card

// The sprites come first because the window's shape is taken from the box picture. The card joins
// the list last, once it has been placed.
PetInfoWindow::PetInfoWindow(PetHost &pet, QWidget *parent) : QWidget(parent), pet(pet)
{
    load_sprites();
    init_ui();
    every_card().push_back(this);
}

PetInfoWindow::~PetInfoWindow()
{
    // Removing the pointer here keeps later cards from reading the geometry of a destroyed one.
    std::vector<const PetInfoWindow *> &cards = every_card();
    cards.erase(std::remove(cards.begin(), cards.end(), this), cards.end());
}

void PetInfoWindow::load_sprites()
{
    const QString &atlas_path = ui_elements::UI_SPRITE_SHEET();
    debug_line("PetInfoWindow: Loading UI sprite sheet from " + atlas_path);
    atlas = ui_elements::shared_ui_atlas();
    // After a failed load the box, its colours and the pet's picture all stay unset. The message
    // is kept because the name painting reports it again at each repaint.
    if (atlas.isNull()) {
        atlas_error =
            QFileInfo::exists(atlas_path) ? "cannot read image " + atlas_path : "No such file: " + atlas_path;
        print_line("Error loading pet info sprites: " + atlas_error);
        std::fprintf(stderr,
                     "PetInfoWindow: the UI atlas %s could not be opened; the card has no box or picture\n",
                     qUtf8Printable(atlas_path));
        return;
    }
    box_sprite =
        enlarged(atlas.toImage().copy(info_card::BOX_IN_ATLAS), info_card::CARD_SIZE, Qt::IgnoreAspectRatio);
    // Sampled from the enlarged box, since the sample points are card coordinates. These colours
    // are valid only when the box exists, so painting with them is tied to that check.
    const QImage box = box_sprite.toImage();
    layout_colours = {box.pixelColor(BODY_SAMPLE), box.pixelColor(SLOT_SAMPLE), box.pixelColor(PLATE_FRAME_SAMPLE),
                      box.pixelColor(PLATE_SAMPLE)};
    debug_line("PetInfoWindow: Box sprite loaded successfully");
    load_pet_icon();
}

void PetInfoWindow::load_pet_icon()
{
    const PetTypeEntry &entry = pet.pet_type();
    // Recorded before anything can fail, and the old picture is dropped with it. A type whose
    // picture cannot be loaded is thus tried once, not at every repaint, and the previous animal's
    // picture never lingers.
    icon_type = entry.key;
    pet_icon = QPixmap();
    const QString relative_path = picture_file_of(entry);
    if (relative_path.isEmpty()) {
        print_line("PetInfoWindow: Missing base_path or idle animation for " + entry.key);
        return;
    }
    debug_line("PetInfoWindow: Loading pet icon from " + relative_path);
    const QString path = config::get_resource_path(relative_path);
    if (!QFileInfo::exists(path)) {
        print_line("PetInfoWindow: Sprite file not found: " + relative_path);
        return;
    }
    QImageReader reader(path);
    const QImage sheet = reader.read();
    if (sheet.isNull()) {
        print_line("Error loading pet icon: " + reader.errorString());
        return;
    }
    const bool bird = entry.animal_type_or_cat() == QLatin1String("bird");
    const int frame = bird ? BIRD_FRAME : OTHER_FRAME;
    const int top = bird ? BIRD_PICTURE_ROW * BIRD_FRAME : 0;
    // For a bird this cuts the 16-pixel cell at (0, 32), for others the 32-pixel one at (0, 0).
    // QImage::copy fills whatever lies outside the sheet with zero pixels, so a small sheet still
    // gives a full-sized frame.
    pet_icon = enlarged(sheet.copy(0, top, frame, frame), info_card::PICTURE_AREA.size(), Qt::KeepAspectRatio);
    debug_line(QString("PetInfoWindow: Pet icon loaded successfully (size: %1x%1)").arg(frame));
}

void PetInfoWindow::init_ui()
{
    debug_line("PetInfoWindow: init_ui called");
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(info_card::CARD_SIZE);
    // The box's corners are rounded off; without the atlas only the bars show.
    QRegion shape = picture_shape::opaque_region(box_sprite.toImage());
    // The bars are added explicitly so that they stay within the window's shape even when there is
    // no box to take an outline from.
    shape += info_card::HAPPINESS_BAR;
    shape += info_card::HUNGER_BAR;
    picture_shape::set_window_shape(*this, shape);
    platform::window_system().keep_out_of_taskbar(*this);

    const QPoint corner = opening_corner();
    move(corner);
    debug_line(QString("PetInfoWindow: Window positioned at %1, %2").arg(corner.x()).arg(corner.y()));
    debug_line(QString("PetInfoWindow: Window size %1x%2").arg(width()).arg(height()));

    // QWidget::update has several overloads, and the empty qOverload picks the one without
    // arguments. It only schedules a paint, and does nothing while the card is hidden.
    connect(&update_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    update_timer.start(REPAINT_MS);
}

QPoint PetInfoWindow::opening_corner() const
{
    std::vector<QRect> shown;
    for (const PetInfoWindow *card : every_card()) {
        // The check against this card matters for calls made after construction, when it is in the
        // list itself and would otherwise avoid its own place.
        if (card != this && card->isVisible())
            shown.push_back(card->geometry());
    }
    const QRect pet_rect = pet.pet_geometry();
    return info_card::card_corner(pet_rect, platform::screen_nearest(pet_rect.center()), shown);
}

void PetInfoWindow::keep_on_screen()
{
    const QRect screen = platform::screen_nearest(geometry().center());
    if (!screen.isNull())
        move(platform::kept_inside(geometry(), screen));
}

void PetInfoWindow::paintEvent(QPaintEvent *)
{
    // The pet may have become another animal since the last repaint.
    if (!atlas.isNull() && pet.pet_type().key != icon_type)
        load_pet_icon();
    // From here each layer covers the one before: box, widened slots and plate, picture, bars,
    // then text. The bars must follow paint_layout, whose slots fill the very area they lie in.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!box_sprite.isNull()) {
        painter.drawPixmap(0, 0, box_sprite);
        paint_layout(painter);
    }
    if (!pet_icon.isNull())
        painter.drawPixmap(info_card::PICTURE_AREA.topLeft(), pet_icon);

    const PetStats &stats = pet.stats();
    const QRect &happiness = info_card::HAPPINESS_BAR;
    const QRect &hunger = info_card::HUNGER_BAR;
    draw_stat_bar(painter, happiness.x(), happiness.y(), happiness.width(), happiness.height(), stats.happiness,
                  "happiness");
    draw_stat_bar(painter, hunger.x(), hunger.y(), hunger.width(), hunger.height(), stats.hunger, "hunger");
    draw_bar_labels(painter);
    const QRect &name = info_card::NAME_AREA;
    draw_pet_name(painter, name.x(), name.y(), name.width(), name.height());
}

void PetInfoWindow::paint_layout(QPainter &painter) const
{
    // Each slot reaches 4 pixels beyond its bar on every side, which leaves a border once the bar
    // is drawn. The plate goes before the name area for the same reason: the smaller fill leaves
    // the frame showing.
    painter.fillRect(info_card::LABEL_COLUMN, layout_colours.body);
    for (const BarLabel &label : BAR_LABELS)
        painter.fillRect(label.bar.adjusted(-SLOT_BORDER, -SLOT_BORDER, SLOT_BORDER, SLOT_BORDER),
                         layout_colours.slot);
    painter.fillRect(info_card::NAME_PLATE, layout_colours.plate_frame);
    painter.fillRect(info_card::NAME_AREA, layout_colours.plate);
}

void PetInfoWindow::draw_bar_labels(QPainter &painter) const
{
    // The letters are cut from the atlas, so without it the bars appear unlabelled.
    if (atlas.isNull())
        return;
    const BitmapFontRenderer font(atlas);
    const int text_height = ui_elements::LETTER_HEIGHT * info_card::TEXT_SCALE;
    for (const BarLabel &label : BAR_LABELS) {
        const int top = label.bar.y() + (label.bar.height() - text_height) / 2;
        font.draw_text(painter, info_card::LABEL_COLUMN.x() + SLOT_BORDER, top, label.text, info_card::TEXT_SCALE);
    }
}

void PetInfoWindow::draw_stat_bar(QPainter &painter, int x, int y, int width, int height, double value,
                                  const QString &stat_type) const
{
    // Any type other than "happiness" gets the hunger colours.
    const BarColours &colours = stat_type == QLatin1String("happiness") ? HAPPINESS_COLOURS : HUNGER_COLOURS;
    const info_card::StatBarBands bands = info_card::stat_bar_bands(x, y, width, height, value);
    // The two filled bands are set together or not at all, so checking the upper one covers both.
    if (!bands.upper.isNull()) {
        painter.fillRect(bands.upper, colours.upper);
        painter.fillRect(bands.lower, colours.lower);
    }
    if (!bands.empty.isNull())
        painter.fillRect(bands.empty, EMPTY_BAR);
}

void PetInfoWindow::draw_pet_name(QPainter &painter, int x, int y, int width, int height) const
{
    if (atlas.isNull()) {
        print_line("Error drawing pet name: " + atlas_error);
        return;
    }
    // The name the program holds: a name saved in the settings shows at the
    // next repaint, and painting never reads the disk.
    const QString name = info_card::pet_display_name(pet.stats().name(), pet.pet_type());
    const info_card::NameLayout layout = info_card::layout_name(name, QRect(x, y, width, height));
    const BitmapFontRenderer font(atlas);
    for (int line = 0; line < layout.lines.size(); ++line)
        font.draw_text(painter, layout.top_lefts[std::size_t(line)].x(), layout.top_lefts[std::size_t(line)].y(),
                       layout.lines[line], info_card::TEXT_SCALE);
}

void PetInfoWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        moved_while_held = false;
        press_position = platform::global_point(*event);
        // Holds the pointer's offset within the window. A press at (510, 310) on a card at (500,
        // 300) stores (10, 10), and a pointer later at (530, 310) puts the card at (520, 300).
        drag_position = press_position - frameGeometry().topLeft();
        event->accept();
    } else if (event->button() == Qt::RightButton) {
        close();
    }
}

void PetInfoWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Only the left button alone drags: a second button held means the user
    // is doing something else.
    if (dragging && event->buttons() == Qt::LeftButton) {
        const QPoint global = platform::global_point(*event);
        // Once set, this stays set until the next press, so dragging away and back to the start is
        // still a drag. The distance is the sum of both axes: 2 right and 2 down make 4 and count
        // as movement, 3 in all do not.
        moved_while_held = moved_while_held || (global - press_position).manhattanLength() >= CLICK_SLOP;
        if (moved_while_held)
            move(global - drag_position);
        event->accept();
    }
}

void PetInfoWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Worked out before the flag is cleared. Requiring a drag in progress means a release
        // whose press did not land on this card does not close it.
        const bool clicked = dragging && !moved_while_held;
        dragging = false;
        event->accept();
        if (clicked)
            close();
    }
}

void PetInfoWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
}
