// A toy, bed or piece of food the user puts on the desktop for the pets: a
// small floating window that can be dragged, falls back to the ground when
// let go, can be thrown (balls and the toy mouse, which also bounce) and is
// removed with a right click.
#pragma once

#include "catalogue/picture_shape.h"
#include "platform/floating_surface.h"

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>
#include <memory>
#include <optional>

class QTimer;

class DesktopItem : public QWidget {
    Q_OBJECT

public:
    static constexpr int DEFAULT_FRAME_SIZE = 16;
    static constexpr int SCALE_MULTIPLIER = 3;
    static constexpr int PHYSICS_INTERVAL_MS = 16;

    // sprite_path is relative to the resource base ("sprites/..."). The item
    // loads its picture and shows itself; the caller then moves it into place.
    // A frame size below 1 pixel means the default one.
    DesktopItem(const QString &sprite_path, const QString &item_type, int frame_size = DEFAULT_FRAME_SIZE,
                bool has_physics = false, QWidget *parent = nullptr);

    QString item_type; // "toy", "bed" or "food"
    QString sprite_path;
    int frame_size;
    int scale_multiplier = SCALE_MULTIPLIER;
    int display_size;    // side of the square window
    bool enable_physics; // thrown and bouncing; every item falls when let go

    double velocity_x = 0.0; // pixels per physics tick, y grows downward
    double velocity_y = 0.0;
    double gravity = 0.5;
    double friction = 0.95; // kept share of the sideways speed per tick
    double bounce = 0.6;    // kept share of the speed, reversed, at the floor and side edges

    QVector<QPixmap> frames; // each already scaled to fit display_size
    int current_frame = 0;
    bool is_animated = false;

    // Wall-clock seconds when the person last put it down: placed from the
    // menu, dropped or thrown. Pets earn from a toy only soon after.
    double handled_at = 0;

    bool dragging = false;
    QPoint drag_position;            // cursor minus the window's top-left at the press
    std::optional<QPoint> press_pos; // global cursor position of the last left press (physics items)
    int min_x = 0;                   // horizontal bounds of the whole desktop
    int max_x = 0;

    // Whether it is held, falling or flying: an item at rest has no physics ticks.
    bool is_moving() const;

    QTimer *physics_timer = nullptr;   // running while it falls or flies
    QTimer *animation_timer = nullptr; // animated sheets only

    void load_sprite();
    void create_placeholder();
    void init_ui();
    void update_screen_bounds();
    // After the screens changed: back onto the screen nearest to the item,
    // then down onto the pets' ground line there.
    void keep_on_screen();

public slots:
    void update_physics();
    void wake_physics();
    void next_frame();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void make_timers();
    void shape_frames();
    // Hands the frame of now to the surface, which shapes and shows it.
    void show_frame();
    void draw_frame(QPainter &painter) const;
    QPixmap fitted(const QPixmap &picture) const;
    void throw_from(const QPoint &release_pos);

    QVector<picture_shape::Shape> frame_shapes_; // one per frame
    std::unique_ptr<platform::FloatingSurface> surface_;
};
