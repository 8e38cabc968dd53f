// A scripted window system, and a look at a window as the desktop shows it:
// through its shape.
#pragma once

#include "platform/window_system.h"

#include <QImage>
#include <QWidget>
#include <utility>
#include <vector>

namespace fakes {

// Says whether a compositor runs, as the test sets it, and records what it
// was asked to set up as floating or keep out of the taskbar.
class FakeWindowSystem final : public platform::WindowSystem {
public:
    FakeWindowSystem() : guard_(*this) {}
    bool compositing() const override { return composited; }
    void prepare_floating(QWidget &window, platform::FloatingLayer layer) override
    {
        set_floating_flags(window, {});
        floating.emplace_back(&window, layer);
    }
    void keep_out_of_taskbar(QWidget &window) override { out_of_taskbar.push_back(&window); }

    // Starts or stops the compositor, as the X server would tell it.
    void set_compositing(bool compositing)
    {
        composited = compositing;
        emit compositing_changed(compositing);
    }

    bool composited = true;
    std::vector<std::pair<QWidget *, platform::FloatingLayer>> floating;
    std::vector<QWidget *> out_of_taskbar;

private:
    platform::ScopedSeam<platform::WindowSystem> guard_;
};

} // namespace fakes

namespace test_support {

// The window's picture where its shape lets it show, transparent elsewhere.
// QWidget::render draws a shaped window from its shape's corner: put back.
inline QImage shown(QWidget &window)
{
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    window.render(&image, window.mask().boundingRect().topLeft());
    return image;
}

} // namespace test_support
