// A see-through layer over the primary screen that shows what one pet's
// behaviour engine sees: surfaces, perches, the pet's target and position,
// and a few lines of engine state. Exists only while debugging.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <optional>

class BehaviorManager;
class QPainter;
class ScreenEnvironment;
struct Surface;

// The drawing, kept apart from the widget so it can be checked on an image.
namespace debug_view {

// What the overlay reads of the engine, apart from its screen scan.
struct EngineView {
    QRect pet; // the pet window, global desktop pixels
    QString state;
    bool on_ground = false;
    std::optional<int> target_x;
    std::optional<int> target_y;
};
EngineView view_of(const BehaviorManager &engine);

// Where the target marker goes: none when target_x is absent or 0 (the
// engine's "no target"); an absent or 0 target_y means the pet's own height.
std::optional<QPoint> target_point(const EngineView &view);

// The label of a window-top line: the first 20 characters of its window's
// title, "Window" when the surface has no window, none for an empty title.
std::optional<QString> surface_label(const Surface &surface);

QStringList status_lines(const ScreenEnvironment &environment, const EngineView &view);

// Blended: translucent and smoothed, for a desktop a compositor blends.
// Solid: every pixel opaque or clear, for a desktop without one, where a
// translucent pixel would show darkened and the drawn pixels are the shape.
enum class Look { Blended, Solid };

// Everything, for a painter whose origin lies at origin on the desktop: the
// markers where they are on the desktop, the text in the painter's corner.
void paint(QPainter &painter, const ScreenEnvironment &environment, const EngineView &view,
           Look look = Look::Blended, QPoint origin = {});

} // namespace debug_view

// A floating window like the pets' (unmanaged on X11, so no window manager
// moves it below a panel or hands it the focus) that takes no input anywhere.
// Where no compositor runs it is shaped to what it draws, so the desktop and
// the pets show everywhere else.
class DebugOverlay : public QWidget {
    Q_OBJECT
public:
    // Covers the primary screen and shows itself at once.
    explicit DebugOverlay(BehaviorManager &behavior_manager);

    // A pet switch gives the pet window a new engine and destroys the old
    // one; the window hands the new one over here before the next repaint.
    void set_behavior_manager(BehaviorManager &engine) { behavior_manager = &engine; }

    // Draws the engine's view anew (and shapes the window to it where no
    // compositor runs); the repaint timer calls it.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void draw(QPainter &painter, debug_view::Look look) const;

    BehaviorManager *behavior_manager;
    QTimer timer;
    // The solid drawing whose pixels are the window's shape; null while a
    // compositor runs and the window is drawn directly.
    QImage solid_view_;
    bool shaped_ = false;
};
