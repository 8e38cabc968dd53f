// On X11 the program talks to the X server on its one connection of its own
// (XcbSession), beside Qt's: it follows the owner of the compositor's selection, keeps its
// unmanaged floating windows above other programs' windows as those are
// raised and mapped, and marks its managed windows to stay out of taskbars.
// It shapes windows to their pictures on Qt's connection where Qt lends it
// (Qt 6), so that a new shape reaches the server before the picture drawn for
// it, and the report of what the shape uncovered, which that picture paints
// anyway, need not be acted on.
// Under another Qt platform (offscreen, Wayland) it answers as a composited
// desktop that needs nothing more.
#include "platform/window_system.h"
#include "platform/native_pixels.h"
#include "platform/qt_version.h"
#include "platform/x11/floating_stack.h"
#include "platform/x11/native_floating.h"
#include "platform/x11/pointer_reader.h"
#include "platform/x11/xcb_session.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace platform {
namespace {

// Restacks closer together than this mean someone else keeps moving the
// same windows; waiting keeps such a tug of war from eating the processor.
constexpr int MIN_RESTACK_INTERVAL_MS = 250;

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t intern(xcb_connection_t *connection, const QByteArray &name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Qt's own connection to the X server where Qt lends it, else `otherwise`.
xcb_connection_t *qt_connection_or(xcb_connection_t *otherwise)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
    if (const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection();
#endif
    return otherwise;
}

// The program's own connection to the X server and what it watches there.
class X11Session : public QObject, public QAbstractNativeEventFilter {
public:
    // Null when the X server cannot be reached or lacks what is needed.
    static std::unique_ptr<X11Session> open();
    ~X11Session() override;

    bool compositing() const { return compositing_; }
    std::optional<QPoint> pointer();
    void ask_pointer_ahead() { pointer_reader_.ask_ahead(clock().steady_ms()); }
    void keep_floating(QWidget &window, FloatingLayer layer);
    void keep_native_floating(xcb_window_t window, FloatingLayer layer);
    void forget_native_floating(xcb_window_t window);
    void keep_out_of_taskbar(QWidget &window);
    // False where the server has no shape extension.
    bool set_shape(QWidget &window, const QRegion &shape);

    // Called with every change of the compositor's presence.
    std::function<void(bool)> on_compositing_changed;

    // Qt's events, seen before Qt sees them: true drops one.
    bool nativeEventFilter(const QByteArray &type, void *message, NativeEventResult *result) override;

private:
    X11Session(x11::XcbSession &session, uint8_t xfixes_events, bool shapes);
    void watch_compositor(int screen_number);
    void flush_shapes();
    void take(const xcb_generic_event_t &event);
    void schedule_restack();
    void restack();
    std::vector<x11::StackedWindow> stacking_order();
    xcb_window_t top_ancestor(xcb_window_t window);
    void set_compositing(bool compositing);

    // A widget, or a window of the program's own (native) when it has none.
    struct Floating {
        QPointer<QWidget> window;
        FloatingLayer layer;
        xcb_window_t native = XCB_NONE;
    };
    // A shaped window's shape in the server's pixels, kept to shape it anew
    // when the compositor comes or goes.
    struct Shaped {
        std::vector<xcb_rectangle_t> rectangles;
        bool takes_input;
        // The sequence number (its low 16 bits, as events carry it) of the
        // window's last new bounding shape sent on Qt's connection: the
        // server's reports of exposure it makes before Qt's next request are
        // what the shape uncovered, and the whole new picture, drawn after
        // it on the same connection, covers them.
        std::optional<uint16_t> repainted_after;
    };
    // Sends the window its shape; gives the request's sequence number when
    // it changes the bounding shape.
    std::optional<unsigned int> apply_shape(xcb_window_t window, const Shaped &shaped);
    void say_frameless(xcb_window_t window);

    x11::XcbSession &session_;
    int listener_ = 0;
    xcb_connection_t *connection_;
    // Where shapes go: Qt's connection where Qt lends it, else ours.
    xcb_connection_t *shape_connection_;
    bool shapes_ride_with_qt() const { return shape_connection_ != connection_; }
    xcb_window_t root_;
    uint8_t xfixes_events_;
    bool shapes_;
    xcb_atom_t compositor_selection_ = XCB_ATOM_NONE;
    xcb_atom_t frame_extents_ = XCB_ATOM_NONE;
    bool compositing_ = false;
    std::vector<Floating> floating_;
    // The sibling each window was last seen stacked on: a move that keeps it
    // tells nothing new about the order.
    std::unordered_map<xcb_window_t, xcb_window_t> stacked_on_;
    std::unordered_map<xcb_window_t, Shaped> shaped_;
    QTimer restack_timer_;
    QElapsedTimer since_restack_;
    x11::PointerReader pointer_reader_;
};

std::unique_ptr<X11Session> X11Session::open()
{
    x11::XcbSession *shared = x11::XcbSession::shared();
    if (!shared || !shared->is_alive())
        return nullptr;
    xcb_connection_t *connection = shared->connection();
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return nullptr;
    // The version must be asked before any other XFixes request.
    free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(connection, &xcb_shape_id);
    std::unique_ptr<X11Session> session(new X11Session(*shared, xfixes->first_event, shape && shape->present));
    session->watch_compositor(shared->screen_number());
    return session;
}

X11Session::X11Session(x11::XcbSession &session, uint8_t xfixes_events, bool shapes)
    : session_(session), connection_(session.connection()), shape_connection_(qt_connection_or(connection_)),
      root_(session.root()), xfixes_events_(xfixes_events), shapes_(shapes),
      frame_extents_(intern(connection_, "_NET_FRAME_EXTENTS")),
      pointer_reader_(connection_, root_, [&session] { session.read_arrivals(); })
{
    if (shapes_ride_with_qt())
        qApp->installNativeEventFilter(this);
    // Every map and restack of a top-level window is reported to us. The
    // session reads the events whenever the event loop is about to sleep:
    // every move of any window on the desktop is reported, and the pets' own
    // timers wake the program often enough.
    session_.select_root_events(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    listener_ = session_.listen([this](const xcb_generic_event_t &event) { take(event); });
    if (shapes_ride_with_qt())
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &X11Session::flush_shapes);
    restack_timer_.setSingleShot(true);
    connect(&restack_timer_, &QTimer::timeout, this, &X11Session::restack);
}

X11Session::~X11Session()
{
    if (shapes_ride_with_qt())
        qApp->removeNativeEventFilter(this);
    session_.stop_listening(listener_);
}

void X11Session::watch_compositor(int screen_number)
{
    // A compositor owns this selection while it runs (EWMH).
    compositor_selection_ = intern(connection_, "_NET_WM_CM_S" + QByteArray::number(screen_number));
    xcb_xfixes_select_selection_input(connection_, root_, compositor_selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, compositor_selection_), nullptr));
    compositing_ = owner && owner->owner != XCB_NONE;
}

void X11Session::flush_shapes()
{
    // A shape Qt has not sent with a picture of its own goes out now (there
    // is nothing to send most of the time, and then nothing is written).
    xcb_flush(shape_connection_);
}

bool X11Session::nativeEventFilter(const QByteArray &type, void *message, NativeEventResult *)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto &event = *static_cast<const xcb_generic_event_t *>(message);
    if ((event.response_type & 0x7f) != XCB_EXPOSE)
        return false;
    // Qt would copy the uncovered parts to the screen once more, on top of
    // the new picture that covers them.
    const auto &expose = reinterpret_cast<const xcb_expose_event_t &>(event);
    const auto shaped = shaped_.find(expose.window);
    return shaped != shaped_.end() && shaped->second.repainted_after == expose.sequence;
}

void X11Session::take(const xcb_generic_event_t &event)
{
    const uint8_t type = event.response_type & 0x7f;
    if (type == xfixes_events_ + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto &notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t &>(event);
        if (notify.selection == compositor_selection_)
            set_compositing(notify.owner != XCB_NONE);
        return;
    }
    switch (type) {
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: // a closing menu may have held the floating windows down
    case XCB_CIRCULATE_NOTIFY:
        schedule_restack();
        break;
    case XCB_CONFIGURE_NOTIFY: {
        const auto &configure = reinterpret_cast<const xcb_configure_notify_event_t &>(event);
        const auto known = stacked_on_.find(configure.window);
        if (known == stacked_on_.end() || known->second != configure.above_sibling) {
            stacked_on_[configure.window] = configure.above_sibling;
            schedule_restack();
        }
        break;
    }
    case XCB_DESTROY_NOTIFY:
        stacked_on_.erase(reinterpret_cast<const xcb_destroy_notify_event_t &>(event).window);
        break;
    default: // errors of requests on windows that went away meanwhile, and the rest
        break;
    }
}

void X11Session::set_compositing(bool compositing)
{
    if (compositing == compositing_)
        return;
    compositing_ = compositing;
    // Each shape moves to the other kind, and the kind it leaves goes back to
    // the whole window (but an input shape Qt keeps empty stays so).
    const xcb_shape_kind_t left = compositing ? XCB_SHAPE_SK_BOUNDING : XCB_SHAPE_SK_INPUT;
    for (auto &[window, shaped] : shaped_) {
        if (compositing || shaped.takes_input)
            xcb_shape_mask(shape_connection_, XCB_SHAPE_SO_SET, left, window, 0, 0, XCB_NONE);
        apply_shape(window, shaped);
        // No new picture follows: what the change uncovers is Qt's to paint.
        shaped.repainted_after.reset();
    }
    xcb_flush(shape_connection_);
    if (on_compositing_changed)
        on_compositing_changed(compositing);
}

void X11Session::keep_floating(QWidget &window, FloatingLayer layer)
{
    floating_.push_back({&window, layer});
    schedule_restack();
}

void X11Session::keep_native_floating(xcb_window_t window, FloatingLayer layer)
{
    floating_.push_back({nullptr, layer, window});
    schedule_restack();
}

void X11Session::forget_native_floating(xcb_window_t window)
{
    floating_.erase(std::remove_if(floating_.begin(), floating_.end(),
                                   [window](const Floating &floating) { return floating.native == window; }),
                    floating_.end());
}

void X11Session::keep_out_of_taskbar(QWidget &window)
{
    const xcb_atom_t states[] = {intern(connection_, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 intern(connection_, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, xcb_window_t(window.winId()),
                        intern(connection_, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
    // The window manager reads the states when Qt maps the window on its own
    // connection: make sure the server has them by then.
    session_.wait_until_done();
}

void X11Session::say_frameless(xcb_window_t window)
{
    // Qt asks for a window's frame after every move, from the window
    // manager's _NET_FRAME_EXTENTS (EWMH) where it supports them, else by
    // walking the window tree: on an unmanaged window, which no window
    // manager frames, that is three round trips to the server for each step
    // of a walking pet. Saying "no frame" where Qt looks first makes it one.
    const uint32_t no_frame[4] = {0, 0, 0, 0};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, frame_extents_, XCB_ATOM_CARDINAL, 32, 4,
                        no_frame);
}

bool X11Session::set_shape(QWidget &window, const QRegion &shape)
{
    if (!shapes_)
        return false;
    const auto id = xcb_window_t(window.winId());
    const auto [known, first_time] = shaped_.try_emplace(id);
    if (first_time) {
        connect(&window, &QObject::destroyed, this, [this, id] { shaped_.erase(id); });
        // Where a new shape uncovers the window, the desktop stays until the
        // picture is drawn there, rather than a flash of background colour.
        const uint32_t no_background = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(connection_, id, XCB_CW_BACK_PIXMAP, &no_background);
        if (window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
            say_frameless(id);
        xcb_flush(connection_);
    }
    Shaped &shaped = known->second;
    shaped.takes_input = !window.windowFlags().testFlag(Qt::WindowTransparentForInput);
    // Where the window system's pixels are not the program's (a scaled
    // desktop), each rectangle's edges are scaled and rounded alike, so
    // neighbours still meet.
    const qreal scale = window.devicePixelRatioF();
    const auto native = [scale](int position) { return int(std::lround(position * scale)); };
    shaped.rectangles.clear(); // keeps its room: a pet's next outline needs no allocation
    for (const QRect &rectangle : shape) {
        const int left = native(rectangle.left());
        const int top = native(rectangle.top());
        shaped.rectangles.push_back({int16_t(left), int16_t(top),
                                     uint16_t(native(rectangle.left() + rectangle.width()) - left),
                                     uint16_t(native(rectangle.top() + rectangle.height()) - top)});
    }
    const std::optional<unsigned int> request = apply_shape(id, shaped);
    if (shapes_ride_with_qt()) {
        // Qt sends it with the new picture, after it.
        shaped.repainted_after.reset();
        if (request && window.isVisible())
            shaped.repainted_after = uint16_t(*request);
    } else {
        // Sent before Qt draws the new picture on its own connection, so the
        // picture falls inside the new shape.
        xcb_flush(connection_);
    }
    return true;
}

std::optional<unsigned int> X11Session::apply_shape(xcb_window_t window, const Shaped &shaped)
{
    // Without a compositor the bounding shape is all that shows the desktop
    // around the picture, and it clips clicks as well. A compositor already
    // shows the desktop through clear pixels: there the input shape alone
    // lets clicks through, and the bounding shape stays the whole window,
    // sparing the server and the compositor a new outline on every frame.
    if (compositing_ && !shaped.takes_input)
        return std::nullopt; // Qt keeps such a window's input shape empty
    const xcb_void_cookie_t request = xcb_shape_rectangles(
        shape_connection_, XCB_SHAPE_SO_SET, compositing_ ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING,
        XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, uint32_t(shaped.rectangles.size()), shaped.rectangles.data());
    if (compositing_)
        return std::nullopt; // an input shape uncovers nothing
    return request.sequence;
}

void X11Session::schedule_restack()
{
    if (floating_.empty() || restack_timer_.isActive())
        return;
    const qint64 waited = since_restack_.isValid() ? since_restack_.elapsed() : MIN_RESTACK_INTERVAL_MS;
    restack_timer_.start(int(std::max<qint64>(0, MIN_RESTACK_INTERVAL_MS - waited)));
}

void X11Session::restack()
{
    const std::vector<x11::Restack> requests = x11::floating_restack(stacking_order());
    for (const x11::Restack &request : requests) {
        uint32_t values[2];
        uint16_t mask = XCB_CONFIG_WINDOW_STACK_MODE;
        int count = 0;
        if (request.sibling != 0) {
            mask |= XCB_CONFIG_WINDOW_SIBLING;
            values[count++] = request.sibling;
        }
        values[count++] = request.above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
        xcb_configure_window(connection_, request.window, mask, values);
    }
    if (!requests.empty()) {
        xcb_flush(connection_);
        since_restack_.start();
    }
}

std::vector<x11::StackedWindow> X11Session::stacking_order()
{
    std::unordered_map<xcb_window_t, int> floating_layers;
    for (auto floating = floating_.begin(); floating != floating_.end();) {
        if (floating->native != XCB_NONE) { // the server knows whether it shows
            floating_layers[floating->native] = int(floating->layer);
            ++floating;
            continue;
        }
        if (!floating->window) {
            floating = floating_.erase(floating);
            continue;
        }
        if (floating->window->isVisible() && floating->window->internalWinId())
            floating_layers[xcb_window_t(floating->window->internalWinId())] = int(floating->layer);
        ++floating;
    }
    // The program's other windows, through the frames the window manager
    // may have put around them.
    std::unordered_set<xcb_window_t> own;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const xcb_window_t id = xcb_window_t(widget->internalWinId());
        // A widget that never shows (a native surface shows it) holds nothing.
        if (widget->isVisible() && id && !floating_layers.count(id) &&
            !widget->testAttribute(Qt::WA_DontShowOnScreen))
            own.insert(top_ancestor(id));
    }

    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    for (int i = 0; i < count; ++i)
        cookies.push_back(xcb_get_window_attributes(connection_, children[i]));

    std::vector<x11::StackedWindow> order;
    for (int i = 0; i < count; ++i) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection_, cookies[std::size_t(i)], nullptr));
        x11::StackedWindow window{children[i], x11::StackRole::Ignored, 0};
        const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        if (const auto layer = floating_layers.find(children[i]); layer != floating_layers.end() && shown) {
            window.role = x11::StackRole::Floating;
            window.layer = layer->second;
        } else if (own.count(children[i]) && shown) {
            window.role = attributes->override_redirect ? x11::StackRole::OwnPopup : x11::StackRole::Own;
        } else if (shown && !attributes->override_redirect) {
            window.role = x11::StackRole::Foreign;
        }
        order.push_back(window);
    }
    return order;
}

std::optional<QPoint> X11Session::pointer()
{
    const std::optional<QPoint> reading = pointer_reader_.read(clock().steady_ms());
    if (!reading)
        return std::nullopt;
    return from_device_pixels(*reading, scaled_screens());
}

xcb_window_t X11Session::top_ancestor(xcb_window_t window)
{
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!tree || tree->parent == root_ || tree->parent == XCB_NONE)
            return window;
        window = tree->parent;
    }
}

class X11WindowSystem final : public WindowSystem {
public:
    static X11WindowSystem &instance()
    {
        static X11WindowSystem system;
        return system;
    }

    bool compositing() const override
    {
        const X11Session *session = opened_session();
        return session ? session->compositing() : true;
    }
    void prepare_floating(QWidget &window, FloatingLayer layer) override
    {
        // Unmanaged: no taskbar entry, no focus taken on a click, every
        // workspace, and no window-manager round trip for each step of a
        // walk or a thrown ball. The session keeps it on top instead.
        set_floating_flags(window, Qt::X11BypassWindowManagerHint);
        if (X11Session *session = opened_session())
            session->keep_floating(window, layer);
    }
    void keep_out_of_taskbar(QWidget &window) override
    {
        if (X11Session *session = opened_session())
            session->keep_out_of_taskbar(window);
    }
    // Not through Qt's mask: Qt would clip every paint and every upload of
    // the window to the shape's rectangles, dozens of them for a pet's
    // outline, on every frame.
    void set_shape(QWidget &window, const QRegion &shape) override
    {
        X11Session *session = opened_session();
        if (!session || !session->set_shape(window, shape))
            WindowSystem::set_shape(window, shape);
    }
    std::optional<QPoint> pointer() const override
    {
        X11Session *session = opened_session();
        return session ? session->pointer() : std::nullopt;
    }
    void ask_pointer_ahead() const override
    {
        if (X11Session *session = opened_session())
            session->ask_pointer_ahead();
    }

    // Opened on first use, once the application runs on X11; closed while
    // the application ends and its event machinery still exists.
    static X11Session *opened_session()
    {
        static bool tried = false;
        if (!tried && qApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
            tried = true;
            session = X11Session::open();
            if (session) {
                session->on_compositing_changed = [](bool compositing) {
                    emit instance().compositing_changed(compositing);
                };
                qAddPostRoutine([] { session.reset(); });
            }
        }
        return session.get();
    }

private:
    static std::unique_ptr<X11Session> session;
};

std::unique_ptr<X11Session> X11WindowSystem::session;

} // namespace

namespace x11 {

void keep_native_floating(std::uint32_t window, FloatingLayer layer)
{
    if (X11Session *session = X11WindowSystem::opened_session())
        session->keep_native_floating(window, layer);
}

void forget_native_floating(std::uint32_t window)
{
    if (X11Session *session = X11WindowSystem::opened_session())
        session->forget_native_floating(window);
}

} // namespace x11

template <> WindowSystem *&seam_slot<WindowSystem>()
{
    static WindowSystem *slot = &X11WindowSystem::instance();
    return slot;
}

} // namespace platform
