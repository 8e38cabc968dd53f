// A see-through layer over the primary screen that shows what one pet's
// behaviour engine sees: surfaces, perches, the pet's target and position,
// and a few lines of engine state. Exists only while debugging.
#pragma once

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

// Everything, in global desktop coordinates.
void paint(QPainter &painter, const ScreenEnvironment &environment, const EngineView &view);

} // namespace debug_view

class DebugOverlay : public QWidget {
    Q_OBJECT
public:
    // Covers the primary screen and shows itself at once.
    explicit DebugOverlay(BehaviorManager &behavior_manager);

    // A pet switch gives the pet window a new engine and destroys the old
    // one; the window hands the new one over here before the next repaint.
    void set_behavior_manager(BehaviorManager &engine) { behavior_manager = &engine; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    BehaviorManager *behavior_manager;
    QTimer timer;
};
