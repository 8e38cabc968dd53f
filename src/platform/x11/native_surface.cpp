// A floating window of the program's own on its X connection: a new frame
// is the window's background pixmap (shared, see native_surfaces.h), a
// clear and a shape, and a step one ConfigureWindow, none of which waits
// for a reply. The windows are unmanaged (override-redirect) like Qt's
// floating windows. While a compositor runs only the input shape is
// needed; without one the bounding shape shows the desktop around the
// picture.
#include "platform/floating_surface_platform.h"
#include "platform/native_pixels.h"
#include "platform/x11/native_floating.h"
#include "platform/x11/native_surfaces.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <xcb/shape.h>

namespace platform {
namespace {

using x11::NativeSurfaces;
using x11::ServerFrame;
using x11::Visual;

// Qt's names for X's pointer buttons; the wheel is no button here.
Qt::MouseButton qt_button(std::uint8_t detail)
{
    switch (detail) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::MiddleButton;
    case 3:
        return Qt::RightButton;
    default:
        return Qt::NoButton;
    }
}

Qt::MouseButtons qt_buttons(std::uint16_t state)
{
    Qt::MouseButtons buttons;
    if (state & XCB_BUTTON_MASK_1)
        buttons |= Qt::LeftButton;
    if (state & XCB_BUTTON_MASK_2)
        buttons |= Qt::MiddleButton;
    if (state & XCB_BUTTON_MASK_3)
        buttons |= Qt::RightButton;
    return buttons;
}

// Hears a widget's moves, shows and hides before the widget does.
class WidgetWatch final : public QObject {
public:
    explicit WidgetWatch(std::function<void(const QEvent &)> heard) : heard_(std::move(heard)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        heard_(*event);
        return false;
    }

private:
    std::function<void(const QEvent &)> heard_;
};

class NativeSurface final : public FloatingSurface {
public:
    NativeSurface(NativeSurfaces &surfaces, QWidget &widget, FloatingLayer layer);
    ~NativeSurface() override;
    NativeSurface(const NativeSurface &) = delete;
    NativeSurface &operator=(const NativeSurface &) = delete;

    void show_frame(const SurfaceFrame &frame) override;
    void raise() override;

private:
    // The window in the visual the surfaces take now, where the widget is.
    void open_window();
    void close_window();
    void follow(const QEvent &event);
    void move_to(const QPoint &top_left);
    void set_shown(bool shown);
    void name_window();
    void hear(const xcb_generic_event_t &event);
    void send_mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint &global);
    void compositing_changed();
    double scale() const;
    // The widget's size in the server's pixels at that scale.
    QSize native_size(double scale) const;
    QPoint native_point(const QPoint &point) const;
    QPoint program_point(const QPoint &native) const;

    NativeSurfaces &surfaces_;
    xcb_connection_t *connection_;
    QPointer<QWidget> widget_;
    const FloatingLayer layer_;
    xcb_window_t window_ = XCB_NONE;
    xcb_visualid_t visual_ = 0; // the window's
    QSize native_size_;
    SurfaceFrame frame_; // shown now, kept to show it anew when the compositor comes or goes
    QString shown_key_;
    QString group_;
    NativeSurfaces::FrameGroup *frames_ = nullptr; // group_'s, while this window uses it
    // False for a window the pointer passes through (Qt's WindowTransparentForInput).
    bool takes_input_;
    QMetaObject::Connection compositing_;
    WidgetWatch watch_{[this](const QEvent &event) { follow(event); }};
    // The last press, to tell a double-click as Qt does.
    xcb_timestamp_t last_press_time_ = 0;
    QPoint last_press_point_;
    Qt::MouseButton last_press_button_ = Qt::NoButton;
    bool press_was_double_ = false;
    // Held on the window now, and where the pointer was last heard.
    Qt::MouseButtons held_;
    QPoint last_heard_;
};

NativeSurface::NativeSurface(NativeSurfaces &surfaces, QWidget &widget, FloatingLayer layer)
    : surfaces_(surfaces), connection_(surfaces.session().connection()), widget_(&widget), layer_(layer),
      takes_input_(!widget.windowFlags().testFlag(Qt::WindowTransparentForInput))
{
    open_window();
    compositing_ = QObject::connect(&window_system(), &WindowSystem::compositing_changed, &widget,
                                    [this] { compositing_changed(); });
    widget.installEventFilter(&watch_);
}

NativeSurface::~NativeSurface()
{
    if (widget_)
        widget_->removeEventFilter(&watch_);
    QObject::disconnect(compositing_);
    close_window();
    if (frames_)
        surfaces_.leave_group(group_);
    xcb_flush(connection_);
}

void NativeSurface::open_window()
{
    const Visual &visual = surfaces_.visual();
    window_ = xcb_generate_id(connection_);
    visual_ = visual.id;
    native_size_ = native_size(scale());
    const QPoint at = native_point(widget_->pos());
    // In the order of their bits: no background of its own (the frame's
    // pixmap is), no border, unmanaged; the pointer's events are selected
    // on a connection of their own.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, 1, visual.colormap};
    xcb_create_window(connection_, visual.depth, window_, surfaces_.session().root(), std::int16_t(at.x()),
                      std::int16_t(at.y()), std::uint16_t(native_size_.width()),
                      std::uint16_t(native_size_.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual.id,
                      XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP,
                      values);
    name_window();
    if (takes_input_)
        surfaces_.hear(window_, [this](const xcb_generic_event_t &event) { hear(event); });
    else // an empty input shape: every press reaches the window below
        xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             window_, 0, 0, 0, nullptr);
    x11::keep_native_floating(window_, layer_);
    shown_key_.clear();
    if (frame_.picture)
        show_frame(frame_);
    if (widget_->isVisible())
        set_shown(true);
}

void NativeSurface::close_window()
{
    x11::forget_native_floating(window_);
    surfaces_.stop_hearing(window_);
    xcb_destroy_window(connection_, window_);
}

void NativeSurface::name_window()
{
    // As Qt names its windows, so the desktop's tools tell them apart alike.
    const auto text = [this](xcb_atom_t property, xcb_atom_t type, const QByteArray &value) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property, type, 8,
                            std::uint32_t(value.size()), value.constData());
    };
    const auto atom = [this](const char *name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    static const xcb_atom_t utf8 = atom("UTF8_STRING");
    static const xcb_atom_t net_wm_name = atom("_NET_WM_NAME");
    static const xcb_atom_t net_wm_pid = atom("_NET_WM_PID");
    static const xcb_atom_t frame_extents = atom("_NET_FRAME_EXTENTS");
    const QByteArray title = widget_->windowTitle().toUtf8();
    text(XCB_ATOM_WM_NAME, utf8, title);
    text(net_wm_name, utf8, title);
    const QByteArray instance = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit();
    QByteArray class_name = QCoreApplication::applicationName().toLocal8Bit();
    if (!class_name.isEmpty())
        class_name[0] = char(QChar::toUpper(uint(class_name[0])));
    text(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, instance + '\0' + class_name + '\0');
    const std::uint32_t pid = std::uint32_t(QCoreApplication::applicationPid());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, net_wm_pid, XCB_ATOM_CARDINAL, 32, 1, &pid);
    const std::uint32_t no_frame[4] = {0, 0, 0, 0};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, frame_extents, XCB_ATOM_CARDINAL, 32, 4,
                        no_frame);
}

double NativeSurface::scale() const
{
    // The widget looks for its screen each time it is asked.
    if (!widget_ || no_screen_scaled())
        return 1.0;
    return widget_->devicePixelRatioF();
}

QSize NativeSurface::native_size(double scale) const
{
    return {int(std::lround(widget_->width() * scale)), int(std::lround(widget_->height() * scale))};
}

QPoint NativeSurface::native_point(const QPoint &point) const
{
    if (no_screen_scaled())
        return point;
    const QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return point;
    const QPoint origin = screen->geometry().topLeft();
    const double by = screen->devicePixelRatio();
    return origin + QPoint(int(std::lround((point.x() - origin.x()) * by)),
                           int(std::lround((point.y() - origin.y()) * by)));
}

QPoint NativeSurface::program_point(const QPoint &native) const
{
    if (no_screen_scaled())
        return native;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const double by = screen->devicePixelRatio();
        const QRect device(logical.topLeft(), logical.size() * by);
        if (device.contains(native))
            return logical.topLeft() + QPoint(int(std::lround((native.x() - logical.x()) / by)),
                                              int(std::lround((native.y() - logical.y()) / by)));
    }
    return native;
}

void NativeSurface::show_frame(const SurfaceFrame &frame)
{
    if (!widget_)
        return;
    const bool bounding = surfaces_.bounding_shapes();
    const QString &key = frame.key;
    if (!frames_ || frame.group != group_) {
        NativeSurfaces::FrameGroup &joined = surfaces_.use_group(frame.group);
        if (frames_)
            surfaces_.leave_group(group_);
        frames_ = &joined;
        group_ = frame.group;
        shown_key_.clear();
    }
    frame_ = frame;
    const double scale = this->scale();
    const QSize size = native_size(scale);
    if (size != native_size_) { // another animal, or another screen's scale
        native_size_ = size;
        const std::uint32_t values[] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
        xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        shown_key_.clear();
    }
    if (key == shown_key_)
        return;
    shown_key_ = key;
    const ServerFrame server = surfaces_.frame(*frames_, frame, key, scale, native_size_);
    if (!server.picture)
        return; // a picture of another size than the window: nothing to show
    xcb_change_window_attributes(connection_, window_, XCB_CW_BACK_PIXMAP, &server.picture);
    xcb_clear_area(connection_, 0, window_, 0, 0, 0, 0);
    if (bounding)
        xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window_, 0, 0, server.mask);
    else if (takes_input_)
        xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window_, 0, 0, server.mask);
}

void NativeSurface::compositing_changed()
{
    if (!widget_ || surfaces_.visual().id == visual_)
        return; // no other visual to take: the window stays as it is
    // The window goes with its implicit grab: a press held on it ends here,
    // or the pet would wait in the hand for a release that never comes.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton})
        if (held_.testFlag(button)) {
            held_ &= ~Qt::MouseButtons(button);
            send_mouse(QEvent::MouseButtonRelease, button, held_, last_heard_);
        }
    close_window();
    open_window();
    xcb_flush(connection_);
}

void NativeSurface::follow(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::Move:
        move_to(widget_->pos());
        break;
    case QEvent::Show:
        set_shown(true);
        break;
    case QEvent::Hide:
        set_shown(false);
        break;
    default:
        break;
    }
}

void NativeSurface::move_to(const QPoint &top_left)
{
    const QPoint at = native_point(top_left);
    const std::uint32_t values[] = {std::uint32_t(at.x()), std::uint32_t(at.y())};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
}

void NativeSurface::set_shown(bool shown)
{
    if (shown)
        xcb_map_window(connection_, window_);
    else
        xcb_unmap_window(connection_, window_);
    xcb_flush(connection_);
}

void NativeSurface::raise()
{
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

void NativeSurface::hear(const xcb_generic_event_t &event)
{
    const std::uint8_t type = event.response_type & 0x7f;
    if (type == XCB_MOTION_NOTIFY) {
        const auto &motion = reinterpret_cast<const xcb_motion_notify_event_t &>(event);
        last_heard_ = program_point({motion.root_x, motion.root_y});
        send_mouse(QEvent::MouseMove, Qt::NoButton, qt_buttons(motion.state), last_heard_);
        return;
    }
    const auto &button_event = reinterpret_cast<const xcb_button_press_event_t &>(event);
    const Qt::MouseButton button = qt_button(button_event.detail);
    if (button == Qt::NoButton)
        return;
    const QPoint global = program_point({button_event.root_x, button_event.root_y});
    last_heard_ = global;
    // X reports the buttons held before the event; Qt those held after it.
    Qt::MouseButtons buttons = qt_buttons(button_event.state);
    if (type == XCB_BUTTON_RELEASE) {
        held_ = buttons & ~Qt::MouseButtons(button);
        send_mouse(QEvent::MouseButtonRelease, button, held_, global);
        return;
    }
    buttons |= button;
    held_ = buttons;
    const QStyleHints &hints = *QGuiApplication::styleHints();
    const bool double_click =
        !press_was_double_ && button == last_press_button_ &&
        button_event.time - last_press_time_ < xcb_timestamp_t(hints.mouseDoubleClickInterval()) &&
        (global - last_press_point_).manhattanLength() <= hints.mouseDoubleClickDistance();
    press_was_double_ = double_click;
    last_press_time_ = button_event.time;
    last_press_point_ = global;
    last_press_button_ = button;
    send_mouse(QEvent::MouseButtonPress, button, buttons, global);
    if (double_click)
        send_mouse(QEvent::MouseButtonDblClick, button, buttons, global);
}

void NativeSurface::send_mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                               const QPoint &global)
{
    if (!widget_)
        return;
    // Queued, not sent now: the pet's handlers may open a menu's event
    // loop, inside the reading of the connection. Queued calls keep their
    // order; each event is made as it is sent, since Qt 6 keeps a pointer's
    // last place in the device and a waiting event would take a later one's.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    QMetaObject::invokeMethod(
        widget_,
        [widget = widget_, type, button, buttons, global, modifiers] {
            if (!widget)
                return;
            QMouseEvent event(type, QPointF(global - widget->pos()), QPointF(global), button, buttons, modifiers);
            QCoreApplication::sendEvent(widget, &event);
        },
        Qt::QueuedConnection);
}

} // namespace

std::unique_ptr<FloatingSurface> native_floating_surface(QWidget &window, FloatingLayer layer)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    NativeSurfaces *surfaces = NativeSurfaces::instance();
    if (!surfaces)
        return nullptr;
    return std::make_unique<NativeSurface>(*surfaces, window, layer);
}

} // namespace platform
