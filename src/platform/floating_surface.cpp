#include "platform/floating_surface.h"
#include "platform/floating_surface_platform.h"

#include <QWidget>

namespace platform {
namespace {

// The widget shows itself: it paints the frame and Qt moves and maps it.
class WidgetSurface final : public FloatingSurface {
public:
    explicit WidgetSurface(QWidget &window) : window_(window)
    {
        // Translucent pixels are drawn otherwise with and without a compositor.
        repaint_ = QObject::connect(&window_system(), &WindowSystem::compositing_changed, &window_,
                                    [this] { window_.update(); });
    }
    ~WidgetSurface() override { QObject::disconnect(repaint_); }
    WidgetSurface(const WidgetSurface &) = delete;
    WidgetSurface &operator=(const WidgetSurface &) = delete;

    void show_frame(const SurfaceFrame &frame) override
    {
        window_system().set_shape(window_, frame.shape);
        window_.update();
    }
    void raise() override { window_.raise(); }

private:
    QWidget &window_;
    QMetaObject::Connection repaint_;
};

} // namespace

std::unique_ptr<FloatingSurface> make_floating_surface(QWidget &window, FloatingLayer layer)
{
    if (qEnvironmentVariable("PIPPALOO_SURFACES") != QLatin1String("qt"))
        if (std::unique_ptr<FloatingSurface> native = native_floating_surface(window, layer)) {
            // It counts as shown, and moves, while the native window shows it.
            window.setAttribute(Qt::WA_DontShowOnScreen);
            return native;
        }
    window_system().prepare_floating(window, layer);
    return std::make_unique<WidgetSurface>(window);
}

} // namespace platform
