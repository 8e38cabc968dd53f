#include "particle_effect.h"

#include "catalogue/config.h"
#include "catalogue/picture_shape.h"
#include "platform/output.h"
#include "platform/window_system.h"

#include <QFileInfo>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <cstdio>

namespace {

using platform::print_line;

const QString HEART_SHEET = QStringLiteral("sprites/Particles/Heart.png");
constexpr double FADE_PER_TICK = 0.1;
constexpr int CYCLES_PER_LIFE = 3; // a short sheet ends after three rounds, even while still visible

} // namespace

ParticleEffect::ParticleEffect(int x, int y, const QString &particle_type, QWidget *parent)
    : QWidget(parent), effect_type(particle_type), current_y(y), timer(new QTimer(this)),
      end_timer(new QTimer(this))
{
    load_particle_sprite();
    // A heart rises over the pet for a second; clicks go through it to the
    // pet, so a quick second pat is not lost on the heart.
    setWindowFlag(Qt::WindowTransparentForInput);
    const int size = frames.isEmpty() ? EMPTY_SIZE : DISPLAY_SIZE;
    setGeometry(x, y, size, size);
    surface_ = platform::make_floating_surface(*this, platform::FloatingLayer::Heart);
    // Its very picture changes: a blend where a compositor runs, else a dissolve.
    connect(&platform::window_system(), &platform::WindowSystem::compositing_changed, this,
            &ParticleEffect::show_picture);
    show_picture();
    show();

    connect(timer, &QTimer::timeout, this, &ParticleEffect::update_particle);
    end_timer->setSingleShot(true);
    end_timer->setInterval(LIFE_TICK_MS);
    connect(end_timer, &QTimer::timeout, this, &QObject::deleteLater);
    timer->start(LIFE_TICK_MS);
}

void ParticleEffect::load_particle_sprite()
{
    if (effect_type != QLatin1String("heart"))
        return;
    const QString path = config::get_resource_path(HEART_SHEET);
    if (!QFileInfo(path).isFile()) {
        print_line(QStringLiteral("Heart sprite not found: %1").arg(HEART_SHEET));
        return;
    }
    const QPixmap sheet(path);
    if (sheet.isNull()) {
        print_line(QStringLiteral("Failed to load sprite: %1").arg(HEART_SHEET));
        return;
    }
    const int frame_count = sheet.width() / SHEET_FRAME_SIZE;
    config::debug_line(QStringLiteral("Loaded heart sprite: %1x%2, %3 frames")
                           .arg(sheet.width())
                           .arg(sheet.height())
                           .arg(frame_count));
    for (int i = 0; i < frame_count; ++i) {
        const QPixmap square = sheet.copy(i * SHEET_FRAME_SIZE, 0, SHEET_FRAME_SIZE, SHEET_FRAME_SIZE);
        frames.append(square.scaled(DISPLAY_SIZE, DISPLAY_SIZE, Qt::KeepAspectRatio, Qt::FastTransformation));
        frame_shapes_.append(picture_shape::opaque_region(frames.back().toImage()));
    }
    config::debug_line(QStringLiteral("Loaded %1 heart frames").arg(frames.size()));
}

void ParticleEffect::show_picture()
{
    platform::SurfaceFrame shown;
    // Every heart of the program shares its frames, each at each opacity.
    shown.group = QStringLiteral("particle:%1@%2").arg(effect_type).arg(width());
    shown.picture = [this](double scale, bool solid_only) {
        return picture_shape::drawn(size(), scale, solid_only,
                                    [this](QPainter &painter) { draw_picture(painter); });
    };
    if (frames.isEmpty()) {
        shown.key = QStringLiteral("none"); // nothing to show: an empty shape
        surface_->show_frame(shown);
        return;
    }
    const int index = frame % frames.size();
    const int opacity_step = int(std::lround(opacity * 100));
    if (platform::window_system().compositing()) {
        dissolved_frame_ = QImage();
        shown.key = QStringLiteral("%1 at %2%").arg(index).arg(opacity_step);
        shown.shape = frame_shapes_.value(index);
        shown.translucent = true;
    } else {
        // Nothing would blend a translucent heart into the desktop, only
        // darken it: it dissolves pixel by pixel instead.
        dissolved_frame_ =
            picture_shape::dissolved(frames[index].toImage(), opacity, DISPLAY_SIZE / SHEET_FRAME_SIZE);
        shown.key = QStringLiteral("%1 dissolved to %2%").arg(index).arg(opacity_step);
        shown.shape = picture_shape::opaque_region(dissolved_frame_);
    }
    surface_->show_frame(shown);
}

void ParticleEffect::draw_picture(QPainter &painter) const
{
    if (frames.isEmpty())
        return;
    if (!dissolved_frame_.isNull()) {
        painter.drawImage(0, 0, dissolved_frame_);
        return;
    }
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, frames[frame % frames.size()]);
}

void ParticleEffect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw_picture(painter);
}

void ParticleEffect::update_particle()
{
    ++frame;
    current_y -= rise_speed;
    move(x(), current_y);
    opacity -= FADE_PER_TICK;
    if (life_is_over())
        end_life();
    else
        show_picture();
}

// The tick count ends short sheets: with 2 frames, tick 7 exceeds 3 * 2. From 4 frames on the fade
// comes first, and without frames the first tick is already the last, as 1 > 0.
bool ParticleEffect::life_is_over() const
{
    // Ten steps of 0.1 leave a trace above zero; the eleventh ends the fade.
    return opacity <= 0.0 || frame > CYCLES_PER_LIFE * frames.size();
}

void ParticleEffect::end_life()
{
    timer->stop();
    hide();
    end_timer->start();
}
