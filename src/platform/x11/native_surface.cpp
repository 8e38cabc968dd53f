// Floating windows of the program's own on its X connection: each frame is
// uploaded once into a server pixmap with its 1-bit mask, shared by every
// window of the same animal at the same size and scale while one uses it;
// a new frame is the window's background pixmap, a clear and a shape, and a
// step one ConfigureWindow, none of which waits for a reply. The windows
// are unmanaged (override-redirect) like Qt's floating windows. While a
// compositor runs (and the server has a 32-bit visual) the windows are
// ARGB, so the compositor blends them in and only the input shape is
// needed. Without one they take the root window's visual, and the bounding
// shape shows the desktop around the picture: an X server with no
// compositor redirects an ARGB window itself and blends it in at every
// change, a tenth or more of its work beside a window of its own depth.
#include "platform/floating_surface_platform.h"
#include "platform/x11/native_floating.h"
#include "platform/x11/pointer_input.h"
#include "platform/x11/xcb_session.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <xcb/shape.h>

namespace platform {
namespace {

using x11::XcbSession;

// How the windows are made: the visual of their pixels and what goes with it.
struct Visual {
    std::uint8_t depth = 0;
    xcb_visualid_t id = 0;
    xcb_colormap_t colormap = 0;
    bool argb = false;
};

Visual root_visual(XcbSession &session)
{
    const xcb_screen_t &screen = session.screen();
    return {screen.root_depth, screen.root_visual, screen.default_colormap, false};
}

std::optional<Visual> argb_visual(XcbSession &session)
{
    xcb_screen_t &screen = session.screen();
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem; xcb_depth_next(&depths)) {
        if (depths.data->depth != 32)
            continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
            if (visuals.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
                continue;
            const xcb_colormap_t colormap = xcb_generate_id(session.connection());
            xcb_create_colormap(session.connection(), XCB_COLORMAP_ALLOC_NONE, colormap, session.root(),
                                visuals.data->visual_id);
            return Visual{32, visuals.data->visual_id, colormap, true};
        }
    }
    return std::nullopt;
}

// One frame in the server.
struct ServerFrame {
    xcb_pixmap_t picture = 0;
    xcb_pixmap_t mask = 0;
};

// The frames of one animal at one size and scale, while a window uses them,
// in the depth of each visual that showed them: a window's background
// pixmap has the window's depth.
struct FrameGroup {
    int users = 0;
    std::unordered_map<QString, ServerFrame> root_depth, argb;
    std::unordered_map<QString, ServerFrame> &of(const Visual &visual) { return visual.argb ? argb : root_depth; }
};

// The program's native surfaces and what they share.
class NativeSurfaces {
public:
    static NativeSurfaces *instance();

    XcbSession &session() { return session_; }
    // The visual a window takes now.
    const Visual &visual() const { return argb_ && window_system().compositing() ? *argb_ : root_; }
    bool bounding_shapes() const { return !visual().argb; }

    void use_group(const QString &group) { ++groups_[group].users; }
    void leave_group(const QString &group);
    // The frame in the server, uploaded now if no window showed it yet.
    ServerFrame frame(const SurfaceFrame &frame, const QString &key, double scale, const QSize &size);

    // The pointer's presses, drags and releases on a window just made.
    void hear(xcb_window_t window, x11::PointerInput::Hearer hearer);
    void stop_hearing(xcb_window_t window) { input_->stop_hearing(window); }

private:
    NativeSurfaces(XcbSession &session, std::unique_ptr<x11::PointerInput> input);
    void upload(xcb_drawable_t target, std::uint8_t depth, xcb_gcontext_t gc, const QImage &image);
    // The frames of the visual no window takes any more.
    void drop_frames(const Visual &visual);

    XcbSession &session_;
    std::unique_ptr<x11::PointerInput> input_;
    Visual root_;
    std::optional<Visual> argb_;
    // A graphics context draws on pixmaps of one depth only.
    xcb_gcontext_t root_depth_gc_ = 0;
    xcb_gcontext_t argb_gc_ = 0;
    xcb_gcontext_t mask_gc_ = 0;
    std::unordered_map<QString, FrameGroup> groups_;
};

NativeSurfaces *NativeSurfaces::instance()
{
    static std::unique_ptr<NativeSurfaces> surfaces;
    static bool tried = false;
    if (!tried) {
        tried = true;
        XcbSession *session = XcbSession::shared();
        const xcb_query_extension_reply_t *shape =
            session ? xcb_get_extension_data(session->connection(), &xcb_shape_id) : nullptr;
        std::unique_ptr<x11::PointerInput> input = session ? x11::PointerInput::open() : nullptr;
        if (session && shape && shape->present && input) {
            surfaces.reset(new NativeSurfaces(*session, std::move(input)));
            qAddPostRoutine([] { surfaces.reset(); });
        }
    }
    return surfaces.get();
}

NativeSurfaces::NativeSurfaces(XcbSession &session, std::unique_ptr<x11::PointerInput> input)
    : session_(session), input_(std::move(input)), root_(root_visual(session)), argb_(argb_visual(session))
{
    // Connected before any window's own hearing, so each window that takes
    // the other visual finds only the frames of that one.
    if (argb_)
        QObject::connect(&window_system(), &WindowSystem::compositing_changed, QCoreApplication::instance(),
                         [this](bool compositing) { drop_frames(compositing ? root_ : *argb_); });
}

void NativeSurfaces::hear(xcb_window_t window, x11::PointerInput::Hearer hearer)
{
    // Requests on two connections reach the server in no order of their
    // own: the window must be made before the other connection names it.
    std::free(xcb_get_input_focus_reply(session_.connection(), xcb_get_input_focus(session_.connection()), nullptr));
    input_->hear(window, std::move(hearer));
}

void free_frames(xcb_connection_t *connection, std::unordered_map<QString, ServerFrame> &frames)
{
    for (const auto &entry : frames) {
        xcb_free_pixmap(connection, entry.second.picture);
        xcb_free_pixmap(connection, entry.second.mask);
    }
    frames.clear();
}

void NativeSurfaces::leave_group(const QString &group)
{
    const auto found = groups_.find(group);
    if (found == groups_.end() || --found->second.users > 0)
        return;
    free_frames(session_.connection(), found->second.root_depth);
    free_frames(session_.connection(), found->second.argb);
    groups_.erase(found);
}

void NativeSurfaces::drop_frames(const Visual &visual)
{
    for (auto &group : groups_)
        free_frames(session_.connection(), group.second.of(visual));
}

void NativeSurfaces::upload(xcb_drawable_t target, std::uint8_t depth, xcb_gcontext_t gc, const QImage &image)
{
    // In bands a request can carry, whatever the picture's size.
    const std::uint32_t most = xcb_get_maximum_request_length(session_.connection()) * 4 - 64;
    const int band = std::max(1, int(most / std::uint32_t(image.bytesPerLine())));
    for (int top = 0; top < image.height(); top += band) {
        const int rows = std::min(band, image.height() - top);
        xcb_put_image(session_.connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, target, gc, std::uint16_t(image.width()),
                      std::uint16_t(rows), 0, std::int16_t(top), 0, depth,
                      std::uint32_t(rows * image.bytesPerLine()), image.constScanLine(top));
    }
}

ServerFrame NativeSurfaces::frame(const SurfaceFrame &frame, const QString &key, double scale, const QSize &size)
{
    const Visual &visual = this->visual();
    std::unordered_map<QString, ServerFrame> &frames = groups_[frame.group].of(visual);
    if (const auto known = frames.find(key); known != frames.end())
        return known->second;

    xcb_connection_t *connection = session_.connection();
    // Where no compositor blends translucent pixels in, they show darkened.
    const QImage picture =
        frame.picture(scale, frame.translucent && !visual.argb).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.size() != size)
        return {};

    ServerFrame made{xcb_generate_id(connection), xcb_generate_id(connection)};
    xcb_create_pixmap(connection, visual.depth, made.picture, session_.root(), std::uint16_t(size.width()),
                      std::uint16_t(size.height()));
    xcb_create_pixmap(connection, 1, made.mask, session_.root(), std::uint16_t(size.width()),
                      std::uint16_t(size.height()));
    xcb_gcontext_t &picture_gc = visual.argb ? argb_gc_ : root_depth_gc_;
    if (!picture_gc) {
        picture_gc = xcb_generate_id(connection);
        xcb_create_gc(connection, picture_gc, made.picture, 0, nullptr);
    }
    if (!mask_gc_) {
        mask_gc_ = xcb_generate_id(connection);
        const std::uint32_t no_exposures = 0;
        xcb_create_gc(connection, mask_gc_, made.mask, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
    }
    upload(made.picture, visual.depth, picture_gc, picture);

    // The mask from the shape's rectangles, each edge scaled and rounded
    // alike, so neighbours still meet.
    const auto native = [scale](int position) { return std::int16_t(std::lround(position * scale)); };
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect &rectangle : frame.shape) {
        const std::int16_t left = native(rectangle.left());
        const std::int16_t top = native(rectangle.top());
        rectangles.push_back({left, top, std::uint16_t(native(rectangle.left() + rectangle.width()) - left),
                              std::uint16_t(native(rectangle.top() + rectangle.height()) - top)});
    }
    std::uint32_t ink = 0;
    xcb_change_gc(connection, mask_gc_, XCB_GC_FOREGROUND, &ink);
    const xcb_rectangle_t whole{0, 0, std::uint16_t(size.width()), std::uint16_t(size.height())};
    xcb_poly_fill_rectangle(connection, made.mask, mask_gc_, 1, &whole);
    ink = 1;
    xcb_change_gc(connection, mask_gc_, XCB_GC_FOREGROUND, &ink);
    xcb_poly_fill_rectangle(connection, made.mask, mask_gc_, std::uint32_t(rectangles.size()), rectangles.data());

    frames.emplace(key, made);
    return made;
}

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
    if (!group_.isEmpty())
        surfaces_.leave_group(group_);
    xcb_flush(connection_);
}

void NativeSurface::open_window()
{
    const Visual &visual = surfaces_.visual();
    window_ = xcb_generate_id(connection_);
    visual_ = visual.id;
    native_size_ =
        QSize(int(std::lround(widget_->width() * scale())), int(std::lround(widget_->height() * scale())));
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
    return widget_ ? widget_->devicePixelRatioF() : 1.0;
}

QPoint NativeSurface::native_point(const QPoint &point) const
{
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
    if (frame.group != group_) {
        surfaces_.use_group(frame.group);
        if (!group_.isEmpty())
            surfaces_.leave_group(group_);
        group_ = frame.group;
        shown_key_.clear();
    }
    frame_ = frame;
    const double scale = this->scale(); // the widget asks its screen each time
    const QSize size(int(std::lround(widget_->width() * scale)), int(std::lround(widget_->height() * scale)));
    if (size != native_size_) { // another animal, or another screen's scale
        native_size_ = size;
        const std::uint32_t values[] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
        xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        shown_key_.clear();
    }
    if (key == shown_key_)
        return;
    shown_key_ = key;
    const ServerFrame server = surfaces_.frame(frame, key, scale, native_size_);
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
    // loop, inside the reading of the connection. Queued calls keep their order; each event is made as it is
    // sent, since Qt 6 keeps a pointer's last place in the device and a
    // waiting event would take a later one's.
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
