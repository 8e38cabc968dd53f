#include "desktop_item.h"

#include "platform/output.h"
#include "platform/qt_version.h"

#include "catalogue/config.h"
#include "catalogue/picture_shape.h"
#include "environment/desktop_extent.h"
#include "platform/seams.h"
#include "platform/window_system.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double REST_SPEED = 1.0;     // a slower rebound at the floor stops the bounce
constexpr double THROW_DIVISOR = 10.0; // drag distance per pixel of speed
constexpr double THROW_LIMIT = 20.0;   // pixels per tick, each axis
constexpr int PLACEHOLDER_INSET = 5;
const QColor PLACEHOLDER_FILL(255, 200, 200, 200);

} // namespace

DesktopItem::DesktopItem(const QString &sprite_path, const QString &item_type, int frame_size, bool has_physics,
                         QWidget *parent)
    : QWidget(parent), item_type(item_type), sprite_path(sprite_path),
      frame_size(frame_size > 0 ? frame_size : DEFAULT_FRAME_SIZE),
      display_size(this->frame_size * SCALE_MULTIPLIER), enable_physics(has_physics),
      handled_at(platform::clock().now_seconds())
{
    load_sprite();
    update_screen_bounds();
    make_timers(); // before the first show, which starts them
    init_ui();
}

void DesktopItem::make_timers()
{
    // Every item falls once it is let go; only balls and the toy mouse also
    // fall from where they open, bounce and fly when thrown.
    physics_timer = new QTimer(this);
    physics_timer->setInterval(PHYSICS_INTERVAL_MS);
    connect(physics_timer, &QTimer::timeout, this, &DesktopItem::update_physics);
    if (is_animated) {
        animation_timer = new QTimer(this);
        connect(animation_timer, &QTimer::timeout, this, &DesktopItem::next_frame);
    }
}

// The ratio is kept, so a picture that is not square fills only one direction: 64 by 32 with a
// display_size of 128 becomes 128 by 64.
QPixmap DesktopItem::fitted(const QPixmap &picture) const
{
    return picture.scaled(display_size, display_size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

void DesktopItem::load_sprite()
{
    const QString path = config::get_resource_path(sprite_path);
    const QPixmap picture(path);
    if (picture.isNull()) {
        platform::print_line("Warning: Could not load item sprite: " + path);
        create_placeholder();
        return;
    }
    frames.clear();
    // A sheet is more than twice as wide as it is high: 192 by 64 is one, 128 by 64 is a single
    // picture.
    const bool is_sheet = picture.width() > picture.height() * 2;
    if (is_sheet && !enable_physics) {
        // A remainder is dropped: 200 pixels at a frame_size of 64 give 3 frames. A sheet narrower
        // than one frame gives none, and next_frame() and paintEvent() then do nothing.
        const int frame_count = picture.width() / frame_size;
        is_animated = true;
        for (int i = 0; i < frame_count; ++i)
            frames.append(fitted(picture.copy(i * frame_size, 0, frame_size, frame_size)));
        if (config::DEBUG_MODE) {
            platform::print_line(QString("Loaded animated item: %1 frames").arg(frame_count));
        }
    } else {
        // A thrown toy keeps one face: its sheet's first square would spin
        // meaninglessly while it flies.
        frames.append(fitted(is_sheet ? picture.copy(0, 0, frame_size, frame_size) : picture));
    }
    shape_frames();
}

// Must follow every change to frames, since a frame and its shape are looked up by the same index.
void DesktopItem::shape_frames()
{
    frame_shapes_.clear();
    for (const QPixmap &frame : frames)
        frame_shapes_.append(picture_shape::shape_of(frame.toImage()));
}

void DesktopItem::show_frame()
{
    const bool known = current_frame >= 0 && current_frame < frame_shapes_.size();
    platform::SurfaceFrame frame;
    // Items of one picture at one size share their frames.
    frame.group = QStringLiteral("item:%1@%2").arg(sprite_path).arg(display_size);
    frame.key = QString::number(current_frame);
    if (known) {
        frame.shape = frame_shapes_[current_frame].region;
        frame.translucent = frame_shapes_[current_frame].translucent;
    }
    frame.picture = [this](double scale, bool solid_only) {
        return picture_shape::drawn(size(), scale, solid_only, [this](QPainter &painter) { draw_frame(painter); });
    };
    surface_->show_frame(frame);
}

void DesktopItem::draw_frame(QPainter &painter) const
{
    if (current_frame >= 0 && current_frame < frames.size())
        painter.drawPixmap(0, 0, frames[current_frame]);
}

void DesktopItem::create_placeholder()
{
    QImage image(display_size, display_size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setBrush(PLACEHOLDER_FILL);
        painter.drawEllipse(PLACEHOLDER_INSET, PLACEHOLDER_INSET, display_size - 2 * PLACEHOLDER_INSET,
                            display_size - 2 * PLACEHOLDER_INSET);
    }
    frames = {QPixmap::fromImage(image)};
    current_frame = 0;
    is_animated = false;
    shape_frames();
}

void DesktopItem::init_ui()
{
    const bool bed = item_type == QLatin1String("bed");
    setFixedSize(display_size, display_size);
    surface_ =
        platform::make_floating_surface(*this, bed ? platform::FloatingLayer::Bed : platform::FloatingLayer::Item);
    show_frame();
    show();
    if (bed)
        lower(); // pets lie in front of their bed, not behind it
}

void DesktopItem::update_screen_bounds()
{
    const platform::HorizontalExtent extent = platform::desktop_horizontal_extent();
    min_x = extent.min_x;
    max_x = extent.max_x;
}

void DesktopItem::keep_on_screen()
{
    update_screen_bounds();
    const QRect screen = platform::screen_nearest({x() + width() / 2, y() + height() - 1});
    if (screen.isNull())
        return;
    // QRect's bottom is the last row inside, hence the minus one: a ground line at 1020 gives a
    // bottom of 1019, and the item's lower edge meets the line.
    const QRect area(screen.topLeft(), QPoint(screen.right(), platform::ground_line(screen) - 1));
    const QPoint kept = platform::kept_inside(geometry(), area);
    if (kept != pos())
        move(kept);
    wake_physics(); // the ground may lie elsewhere now
}

bool DesktopItem::is_moving() const
{
    return dragging || physics_timer->isActive();
}

void DesktopItem::wake_physics()
{
    if (isVisible())
        physics_timer->start();
}

void DesktopItem::update_physics()
{
    if (dragging)
        return;
    velocity_y += gravity;
    velocity_x *= friction;

    int new_x = x() + int(std::trunc(velocity_x));
    int new_y = y() + int(std::trunc(velocity_y));

    // Toys come to rest on the line the pets stand on, on the screen under them.
    const int floor = platform::ground_line(platform::screen_nearest({new_x + width() / 2, new_y + height() - 1}));
    if (new_y + height() >= floor) {
        new_y = floor - height();
        // A bed or a yarn ball lands and stays; only a ball bounces.
        velocity_y = enable_physics ? -velocity_y * bounce : 0.0;
        if (std::abs(velocity_y) < REST_SPEED)
            velocity_y = 0.0;
    }
    if (new_x < min_x) {
        new_x = min_x;
        velocity_x = -velocity_x * bounce;
    } else if (new_x + width() > max_x) {
        new_x = max_x - width();
        velocity_x = -velocity_x * bounce;
    }

    move(new_x, new_y);
    // Lying still on the ground, it needs no more ticks until it is thrown.
    // (Below a pixel a tick the sideways speed moves it no more.)
    if (velocity_y == 0.0 && new_y == floor - height() && std::abs(velocity_x) < 1.0)
        physics_timer->stop();
}

void DesktopItem::next_frame()
{
    if (!is_animated || frames.isEmpty())
        return;
    current_frame = (current_frame + 1) % frames.size();
    show_frame();
}

void DesktopItem::paintEvent(QPaintEvent *)
{
    if (current_frame < 0 || current_frame >= frames.size())
        return;
    const bool solid_only = !platform::window_system().compositing() && current_frame < frame_shapes_.size() &&
                            frame_shapes_[current_frame].translucent;
    picture_shape::paint_window(*this, solid_only, [this](QPainter &painter) { draw_frame(painter); });
}

void DesktopItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        // The grip's offset from the window's corner: pressing at (510, 410) on a window at (500,
        // 400) keeps (10, 10), which mouseMoveEvent() subtracts so that the item does not jump to
        // the pointer.
        drag_position = platform::global_point(*event) - frameGeometry().topLeft();
        if (enable_physics)
            press_pos = platform::global_point(*event);
    }
    event->accept();
}

void DesktopItem::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging)
        move(platform::global_point(*event) - drag_position);
    event->accept();
}

void DesktopItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (enable_physics && press_pos)
            throw_from(platform::global_point(*event));
        else
            velocity_x = velocity_y = 0.0; // caught as it fell, it drops afresh from here
        dragging = false;
        handled_at = platform::clock().now_seconds();
        wake_physics();
    } else if (event->button() == Qt::RightButton) {
        close();
    }
    event->accept();
}

void DesktopItem::throw_from(const QPoint &release_pos)
{
    // Only the start and end of the drag count, not its duration.
    const QPoint moved = release_pos - *press_pos;
    // 150 pixels to the right give 15; 300 would give 30 and is held at 20. Upward drags come out
    // negative, so the item flies up until gravity turns it.
    velocity_x = std::clamp(moved.x() / THROW_DIVISOR, -THROW_LIMIT, THROW_LIMIT);
    velocity_y = std::clamp(moved.y() / THROW_DIVISOR, -THROW_LIMIT, THROW_LIMIT);
}

void DesktopItem::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A bed or a meal opens where it rests, perhaps on a window the pet
    // stands on; a ball falls from the pet's top.
    if (enable_physics)
        physics_timer->start();
    if (animation_timer)
        animation_timer->start(config::ANIMATION_SPEED);
}

void DesktopItem::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A removed item stays in its pet's list; it should cost nothing there.
    physics_timer->stop();
    if (animation_timer)
        animation_timer->stop();
}
