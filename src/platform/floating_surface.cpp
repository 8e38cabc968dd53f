#include "platform/floating_surface.h"
#include "platform/floating_surface_platform.h"

#include <QWidget>

namespace platform {
namespace {

// The widget shows itself: it paints the frame and Qt moves and maps it.
class WidgetSurface final : public FloatingSurface {
public:
    explicit WidgetSurface(QWidget &window) : window_(window) {}
    void show_frame(const SurfaceFrame &frame) override
    {
        window_system().set_shape(window_, frame.shape);
        window_.update();
    }
    void move_to(const QPoint &) override {}
    void set_shown(bool) override {}
    void raise() override { window_.raise(); }
    bool is_the_widget() const override { return true; }

private:
    QWidget &window_;
};

} // namespace

std::unique_ptr<FloatingSurface> make_floating_surface(QWidget &window, FloatingLayer layer)
{
    if (qEnvironmentVariable("PIPPALOO_SURFACES") != QLatin1String("qt"))
        if (std::unique_ptr<FloatingSurface> native = native_floating_surface(window, layer))
            return native;
    window_system().prepare_floating(window, layer);
    return std::make_unique<WidgetSurface>(window);
}

} // namespace platform
