#include "pet_info_window.h"

#include "behavior/pet_host.h"
#include "catalogue/config.h"
#include "catalogue/picture_shape.h"
#include "persistence/pet_stats.h"
#include "persistence/preferences.h"
#include "environment/desktop_extent.h"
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

// The screen the pointer is on, or the primary one when it is on none.
QRect screen_under(const QPoint &pointer)
{
    const platform::Desktop &desktop = platform::desktop();
    for (int i = 0; i < desktop.screen_count(); ++i)
        if (desktop.screen_geometry(i).contains(pointer))
            return desktop.screen_geometry(i);
    return desktop.primary_screen_geometry();
}

constexpr int REPAINT_MS = 1000;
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
    if (entry.base_path.isEmpty())
        return {};
    QString file;
    if (entry.sprite_type == QLatin1String("spritesheet")) {
        file = entry.sprite_sheet;
    } else if (const AnimationSource *idle = entry.animations.find(config::IDLE_ANIMATION_NAME)) {
        file = idle->file;
    }
    return file.isEmpty() ? QString() : entry.base_path + "/" + file;
}

QPixmap enlarged(const QImage &image, const QSize &size, Qt::AspectRatioMode aspect)
{
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_RGBA8888))
        .scaled(size, aspect, Qt::FastTransformation);
}

} // namespace

namespace info_card {

QPoint card_corner(const QPoint &pointer, const QRect &screen)
{
    QPoint corner = pointer + OFFSET_FROM_POINTER;
    if (screen.isEmpty())
        return corner;
    // A pet at the lower right would open its card half off the screen.
    corner.setX(std::max(screen.left(), std::min(corner.x(), screen.right() + 1 - CARD_SIZE.width())));
    corner.setY(std::max(screen.top(), std::min(corner.y(), screen.bottom() + 1 - CARD_SIZE.height())));
    return corner;
}

StatBarBands stat_bar_bands(int x, int y, int width, int height, double value)
{
    // Stats are kept within 0..100; a hand-edited value beyond must not paint
    // over the rest of the card.
    const double fraction = qBound(0.0, value, 100.0) / 100.0;
    const int filled = int(fraction * width);
    const int upper_height = int(height / 3.0);
    StatBarBands bands;
    if (filled > 0) {
        bands.upper = QRect(x, y, filled, upper_height);
        bands.lower = QRect(x, int(y + height / 3.0), filled, int(height * 2 / 3.0));
    }
    if (width - filled > 0)
        bands.empty = QRect(x + filled, y, width - filled, height);
    return bands;
}

NamePlacement place_name(const QString &name, const QRect &area)
{
    NamePlacement placement;
    // Scale 2 is the smallest: a name too wide even then overhangs the area.
    for (int scale : {4, 3, 2}) {
        placement.scale = scale;
        if (BitmapFontRenderer::measure_text(name, scale) <= area.width())
            break;
    }
    const int text_width = BitmapFontRenderer::measure_text(name, placement.scale);
    const int text_height = ui_elements::LETTER_HEIGHT * placement.scale;
    placement.top_left = QPoint(int(area.x() + (area.width() - text_width) / 2.0),
                                int(area.y() + (area.height() - text_height) / 2.0));
    return placement;
}

QString pet_display_name(const JsonRecord &preferences, const PetTypeEntry &pet_type)
{
    const QString chosen = json_value::text(preferences, "pet_name", QString());
    if (!chosen.isEmpty())
        return chosen;
    if (!pet_type.name.isEmpty())
        return pet_type.name;
    return pet_type.key.toUpper();
}

} // namespace info_card

PetInfoWindow::PetInfoWindow(PetHost &pet, QWidget *parent) : QWidget(parent), pet(pet)
{
    load_sprites();
    init_ui();
}

void PetInfoWindow::load_sprites()
{
    const QString &atlas_path = ui_elements::UI_SPRITE_SHEET();
    debug_line("PetInfoWindow: Loading UI sprite sheet from " + atlas_path);
    atlas = ui_elements::shared_ui_atlas();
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
    debug_line("PetInfoWindow: Box sprite loaded successfully");
    load_pet_icon();
}

void PetInfoWindow::load_pet_icon()
{
    const PetTypeEntry &entry = pet.pet_type();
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
    shape += info_card::HAPPINESS_BAR;
    shape += info_card::HUNGER_BAR;
    picture_shape::set_window_shape(*this, shape);
    platform::window_system().keep_out_of_taskbar(*this);

    const QPoint pointer = platform::desktop().cursor_pos();
    const QPoint corner = info_card::card_corner(pointer, screen_under(pointer));
    move(corner);
    debug_line(QString("PetInfoWindow: Window positioned at %1, %2").arg(corner.x()).arg(corner.y()));
    debug_line(QString("PetInfoWindow: Window size %1x%2").arg(width()).arg(height()));

    connect(&update_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    update_timer.start(REPAINT_MS);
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
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!box_sprite.isNull())
        painter.drawPixmap(0, 0, box_sprite);
    if (!pet_icon.isNull())
        painter.drawPixmap(info_card::PICTURE_AREA.topLeft(), pet_icon);

    const PetStats &stats = pet.stats();
    const QRect &happiness = info_card::HAPPINESS_BAR;
    const QRect &hunger = info_card::HUNGER_BAR;
    draw_stat_bar(painter, happiness.x(), happiness.y(), happiness.width(), happiness.height(), stats.happiness,
                  "happiness");
    draw_stat_bar(painter, hunger.x(), hunger.y(), hunger.width(), hunger.height(), stats.hunger, "hunger");
    const QRect &name = info_card::NAME_AREA;
    draw_pet_name(painter, name.x(), name.y(), name.width(), name.height());
}

void PetInfoWindow::draw_stat_bar(QPainter &painter, int x, int y, int width, int height, double value,
                                  const QString &stat_type) const
{
    const BarColours &colours = stat_type == QLatin1String("happiness") ? HAPPINESS_COLOURS : HUNGER_COLOURS;
    const info_card::StatBarBands bands = info_card::stat_bar_bands(x, y, width, height, value);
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
    // Read on every repaint, so a name saved in the settings shows at once.
    const QString name = info_card::pet_display_name(preferences::load_preferences(), pet.pet_type());
    const info_card::NamePlacement placement = info_card::place_name(name, QRect(x, y, width, height));
    BitmapFontRenderer(atlas).draw_text(painter, placement.top_left.x(), placement.top_left.y(), name,
                                        placement.scale);
}

void PetInfoWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        drag_position = platform::global_point(*event) - frameGeometry().topLeft();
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
        move(platform::global_point(*event) - drag_position);
        event->accept();
    }
}

void PetInfoWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = false;
        event->accept();
    }
}

void PetInfoWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
}
