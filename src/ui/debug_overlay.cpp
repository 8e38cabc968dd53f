/*
 * Paints a pet engine's surroundings, target and state as lines, circles and text, again on each
 * timer tick. A tick runs refresh, which looks at whether the desktop is composited: if so,
 * paintEvent draws straight onto the widget; if not, refresh draws into an image, shapes the
 * window from it, and paintEvent copies that image. Both ways go through debug_view::paint, which
 * reads the environment and an EngineView snapshot and changes neither. The engine is held by
 * plain pointer and read anew at every drawing, so it must outlive its use here or be replaced
 * first.
 */
#include "debug_overlay.h"

#include "behavior/behavior_manager.h"
#include "behavior/pet_host.h"
#include "catalogue/config.h"
#include "catalogue/picture_shape.h"
#include "platform/seams.h"
#include "platform/window_system.h"

#include <QCloseEvent>
#include <QFont>
#include <QPainter>
#include <QPen>

namespace {
// Milliseconds between refreshes, so about ten a second.
constexpr int REPAINT_MS = 100;
} // namespace

namespace debug_view {
namespace {

constexpr int LABEL_LENGTH = 20;
constexpr int TEXT_LEFT = 10;
constexpr int FIRST_BASELINE = 20;
constexpr int LINE_HEIGHT = 20;

// Pens and fonts in the look asked for.
class Style {
public:
    explicit Style(Look look) : look_(look) {}

    // The colours below carry the alpha for the blended look; the solid look overrides it, so the
    // ground's 150 becomes 255. colour is a copy, so the caller's value stays as it was.
    QPen pen(QColor colour, int width = 1, Qt::PenStyle style = Qt::SolidLine) const
    {
        if (look_ == Look::Solid)
            colour.setAlpha(255);
        return QPen(colour, width, style);
    }

    QFont arial(int points, bool bold = false) const
    {
        QFont font("Arial", points);
        font.setBold(bold);
        // Smoothed glyph edges would be partly transparent pixels, which the solid look must not
        // contain.
        if (look_ == Look::Solid)
            font.setStyleStrategy(QFont::NoAntialias);
        return font;
    }

private:
    Look look_;
};

void draw_horizontal(QPainter &painter, int x, int y, int length)
{
    painter.drawLine(x, y, x + length, y);
}

void paint_surfaces(QPainter &painter, const Style &style, const ScreenEnvironment &environment)
{
    // A surface of a type other than these three is passed over without a mark.
    for (const Surface &surface : environment.surfaces) {
        if (surface.type == QLatin1String("ground")) {
            painter.setPen(style.pen(QColor(0, 255, 0, 150), 3));
            draw_horizontal(painter, surface.x, surface.y, surface.width);
        } else if (surface.type == QLatin1String("window_top")) {
            painter.setPen(style.pen(QColor(0, 150, 255, 200), 2));
            draw_horizontal(painter, surface.x, surface.y, surface.width);
            if (const std::optional<QString> label = surface_label(surface)) {
                painter.setFont(style.arial(8));
                painter.setPen(style.pen(QColor(255, 255, 255, 200)));
                painter.drawText(surface.x + 5, surface.y - 5, *label);
            }
        } else if (surface.type == QLatin1String("window_bottom")) {
            painter.setPen(style.pen(QColor(0, 255, 255, 100), 1));
            draw_horizontal(painter, surface.x, surface.y, surface.width);
        }
    }
}

void paint_perches(QPainter &painter, const Style &style, const ScreenEnvironment &environment)
{
    for (const Perch &perch : environment.perches) {
        const bool corner = perch.type == QLatin1String("corner");
        painter.setPen(style.pen(corner ? QColor(255, 200, 0, 255) : QColor(255, 150, 0, 200), 3));
        // drawEllipse takes the box's corner, so the offset centres the circle: a perch at (100,
        // 50) gets the box from (95, 45), 10 wide and high.
        painter.drawEllipse(perch.x - 5, perch.y - 5, 10, 10);
        painter.setFont(style.arial(7));
        painter.setPen(style.pen(QColor(255, 255, 0, 255)));
        painter.drawText(perch.x + 10, perch.y, perch.side);
    }
}

void paint_target(QPainter &painter, const Style &style, const EngineView &view)
{
    const std::optional<QPoint> target = target_point(view);
    if (!target)
        return;
    const int tx = target->x();
    const int ty = target->y();
    painter.setPen(style.pen(QColor(255, 0, 0, 255), 4));
    painter.drawEllipse(tx - 10, ty - 10, 20, 20);
    painter.drawLine(tx - 15, ty, tx + 15, ty);
    painter.drawLine(tx, ty - 15, tx, ty + 15);

    // The dashed line runs from the middle of the pet's rectangle to the target, while paint_pet's
    // cross marks the rectangle's top-left corner.
    painter.setPen(style.pen(QColor(255, 0, 0, 100), 2, Qt::DashLine));
    const QRect &pet = view.pet;
    painter.drawLine(pet.x() + pet.width() / 2, pet.y() + pet.height() / 2, tx, ty);
}

void paint_pet(QPainter &painter, const Style &style, const EngineView &view)
{
    const int px = view.pet.x();
    const int py = view.pet.y();
    const int bottom = py + view.pet.height();
    painter.setPen(style.pen(QColor(255, 0, 255, 255), 2));
    painter.drawLine(px - 10, py, px + 10, py);
    painter.drawLine(px, py - 10, px, py + 10);
    painter.setPen(style.pen(QColor(255, 100, 255, 255), 2));
    draw_horizontal(painter, px, bottom, view.pet.width());
}

void paint_status(QPainter &painter, const Style &style, const QStringList &lines)
{
    painter.setFont(style.arial(10, true));
    painter.setPen(style.pen(QColor(255, 255, 255, 255)));
    int baseline = FIRST_BASELINE;
    for (const QString &line : lines) {
        painter.drawText(TEXT_LEFT, baseline, line);
        baseline += LINE_HEIGHT;
    }
}

// The engine writes 0 where it means "nowhere".
std::optional<int> set_and_not_zero(const std::optional<int> &value)
{
    return value && *value != 0 ? value : std::nullopt;
}

} // namespace

EngineView view_of(const BehaviorManager &engine)
{
    // Filled by position, so the order must follow EngineView's fields; target_x and target_y have
    // the same type, and swapping them would still compile.
    return {engine.pet.pet_geometry(), engine.state, engine.is_on_ground(), engine.target_x, engine.target_y};
}

std::optional<QPoint> target_point(const EngineView &view)
{
    const std::optional<int> x = set_and_not_zero(view.target_x);
    if (!x)
        return std::nullopt;
    // With target_x 400, target_y 0 and the pet's top at 700, the marker lands at (400, 700).
    return QPoint(*x, set_and_not_zero(view.target_y).value_or(view.pet.y()));
}

std::optional<QString> surface_label(const Surface &surface)
{
    if (!surface.window)
        return QStringLiteral("Window");
    if (surface.window->title.isEmpty())
        return std::nullopt;
    return surface.window->title.left(LABEL_LENGTH);
}

QStringList status_lines(const ScreenEnvironment &environment, const EngineView &view)
{
    const QRect &pet = view.pet;
    QStringList lines{
        QString("Surfaces: %1 | Perches: %2").arg(environment.surfaces.size()).arg(environment.perches.size()),
        QString("Pet: (%1, %2) Bottom: %3").arg(pet.x()).arg(pet.y()).arg(pet.y() + pet.height()),
        QString("State: %1 | On Ground: %2").arg(view.state, view.on_ground ? "True" : "False"),
    };
    if (const std::optional<int> x = set_and_not_zero(view.target_x)) {
        // Here a missing height is written as N/A, though target_point puts the marker level with
        // the pet's top: target_x 400 and target_y 0 read "Target: (400, N/A)".
        const std::optional<int> y = set_and_not_zero(view.target_y);
        lines << QString("Target: (%1, %2)").arg(*x).arg(y ? QString::number(*y) : QStringLiteral("N/A"));
    }
    return lines;
}

void paint(QPainter &painter, const ScreenEnvironment &environment, const EngineView &view, Look look,
           QPoint origin)
{
    const Style style(look);
    // Set before save, so the hint still holds for the status text after restore. Smoothing would
    // leave translucent edge pixels in the solid look.
    painter.setRenderHint(QPainter::Antialiasing, look == Look::Blended);
    painter.save();
    // Moves desktop coordinates into the painter's: with origin (1920, 0), a perch at x 2000 is
    // drawn at x 80. The restore below undoes this, so the status lines stay in the corner.
    painter.translate(-origin);
    paint_surfaces(painter, style, environment);
    paint_perches(painter, style, environment);
    paint_target(painter, style, view);
    paint_pet(painter, style, view);
    painter.restore();
    paint_status(painter, style, status_lines(environment, view));
}

} // namespace debug_view

DebugOverlay::DebugOverlay(BehaviorManager &behavior_manager) : behavior_manager(&behavior_manager)
{
    platform::window_system().prepare_floating(*this, platform::FloatingLayer::Heart);
    // Clicks go through to whatever lies below, and the keyboard stays where
    // it is: the overlay only shows.
    setWindowFlags(windowFlags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Must come before the first refresh, which sizes the solid image by the widget.
    setGeometry(platform::desktop().primary_screen_geometry());
    connect(&platform::window_system(), &platform::WindowSystem::compositing_changed, this,
            &DebugOverlay::refresh);
    // Runs before show, so that without a compositor the window already has its shape when it
    // appears.
    refresh();
    show();
    connect(&timer, &QTimer::timeout, this, &DebugOverlay::refresh);
    timer.start(REPAINT_MS);
}

void DebugOverlay::refresh()
{
    if (platform::window_system().compositing()) {
        // A null image is also the sign by which paintEvent knows to draw directly.
        solid_view_ = QImage();
        // The full rectangle is given back once, on the first refresh after a compositor starts;
        // later ticks leave the shape alone.
        if (shaped_)
            picture_shape::set_window_shape(*this, QRegion(rect()));
        shaped_ = false;
    } else {
        solid_view_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without the fill, leftovers could count as drawn
        // and enter the shape.
        solid_view_.fill(Qt::transparent);
        if (config::DEBUG_MODE) {
            // The painter's scope ends before the image is read for the shape, so the drawing is
            // finished by then.
            QPainter painter(&solid_view_);
            draw(painter, debug_view::Look::Solid);
        }
        picture_shape::set_window_shape(*this, picture_shape::opaque_region(solid_view_));
        shaped_ = true;
    }
    update();
}

void DebugOverlay::draw(QPainter &painter, debug_view::Look look) const
{
    // pos() as origin makes the markers line up with the desktop wherever the overlay stands.
    debug_view::paint(painter, behavior_manager->world().environment, debug_view::view_of(*behavior_manager), look,
                      pos());
}

void DebugOverlay::paintEvent(QPaintEvent *)
{
    if (!config::DEBUG_MODE)
        return;
    QPainter painter(this);
    if (solid_view_.isNull())
        draw(painter, debug_view::Look::Blended);
    else
        painter.drawImage(0, 0, solid_view_);
}

void DebugOverlay::closeEvent(QCloseEvent *event)
{
    // Only the constructor starts the timer, so the regular refreshes end here for good.
    timer.stop();
    event->accept();
}
