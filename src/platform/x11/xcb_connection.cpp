// The thin layer between the X11 lister's rules and the X server. Every
// reading sends all its requests first and then collects the replies, so a
// scan costs a few round trips however many windows are open. Errors are
// expected here (a window closes while it is read) and are dropped quietly.
#include "platform/x11/xcb_connection.h"
#include "platform/x11/xcb_session.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace platform {
namespace {

using x11::ClientWindow;
using x11::DesktopEvent;
using x11::WindowId;

struct FreeWithC {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeWithC>;

// A window's reply or its error; the error only says the window is gone.
template <typename T> Reply<T> take(T *reply, xcb_generic_error_t *error)
{
    std::free(error);
    return Reply<T>(reply);
}

// Long enough for any list of windows or title a desktop holds, short
// enough that a hostile property cannot make every scan read megabytes.
constexpr std::uint32_t LIST_WORDS = 16384;
constexpr std::uint32_t SHORT_WORDS = 64;
constexpr std::uint32_t TITLE_WORDS = 1024;
// Window managers nest a client a level or two deep in its frame.
constexpr int MAX_FRAME_DEPTH = 8;
// X coordinates are 16-bit: an extent beyond that is a broken property.
constexpr std::uint32_t MAX_EXTENT = 32767;

std::optional<std::vector<std::uint32_t>> words(const xcb_get_property_reply_t *reply, xcb_atom_t type)
{
    if (!reply || reply->type != type || reply->format != 32)
        return std::nullopt;
    const auto *begin = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    return std::vector<std::uint32_t>(begin, begin + count);
}

std::optional<std::uint32_t> first_word(const xcb_get_property_reply_t *reply, xcb_atom_t type)
{
    const auto values = words(reply, type);
    if (!values || values->empty())
        return std::nullopt;
    return values->front();
}

std::optional<x11::Extents> extents(const xcb_get_property_reply_t *reply)
{
    const auto values = words(reply, XCB_ATOM_CARDINAL);
    if (!values || values->size() < 4)
        return std::nullopt;
    const auto side = [&values](std::size_t i) { return int(std::min((*values)[i], MAX_EXTENT)); };
    return x11::Extents{side(0), side(1), side(2), side(3)};
}

class XcbConnection final : public x11::Connection {
public:
    XcbConnection(x11::XcbSession &session, const xcb_ewmh_connection_t &ewmh, xcb_atom_t gtk_frame_extents)
        : session_(&session), connection_(session.connection()), ewmh_(ewmh), root_(session.root()),
          gtk_frame_extents_(gtk_frame_extents)
    {
        session.select_root_events(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
        listener_ = session.listen([this](const xcb_generic_event_t &event) {
            if (std::optional<DesktopEvent> known = desktop_event(event)) {
                events_.push_back(*known);
                if (heard_)
                    heard_(*known);
            }
        });
    }
    ~XcbConnection() override
    {
        if (session_open())
            session_->stop_listening(listener_);
        xcb_ewmh_connection_wipe(&ewmh_);
    }
    XcbConnection(const XcbConnection &) = delete;
    XcbConnection &operator=(const XcbConnection &) = delete;

    // The session closes with the application, and a lister may outlive it.
    bool is_alive() const override { return session_open() && session_->is_alive(); }
    x11::RootState read_root() override;
    std::vector<ClientWindow> read_windows(const std::vector<WindowId> &windows) override;
    std::vector<WindowId> viewable_managed(const std::vector<WindowId> &windows) override;
    std::vector<DesktopEvent> take_events() override;
    std::optional<WindowId> read_active_window() override;
    void follow_window(WindowId window) override;
    void watch_properties(const std::vector<WindowId> &windows) override;
    void on_arrival(std::function<void(const DesktopEvent &)> heard) override { heard_ = std::move(heard); }

private:
    struct WindowRequests {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t position;
        xcb_query_tree_cookie_t tree;
        xcb_get_property_cookie_t frame_extents, gtk_frame_extents, state, types, desktop, pid, net_wm_name,
            wm_name;
    };

    xcb_get_property_cookie_t ask(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                  std::uint32_t words) const
    {
        return xcb_get_property(connection_, 0, window, property, type, 0, words);
    }
    Reply<xcb_get_property_reply_t> answer(xcb_get_property_cookie_t cookie) const
    {
        xcb_generic_error_t *error = nullptr;
        return take(xcb_get_property_reply(connection_, cookie, &error), error);
    }
    std::optional<std::vector<WindowId>> window_list(xcb_get_property_cookie_t cookie) const
    {
        return words(answer(cookie).get(), XCB_ATOM_WINDOW);
    }
    std::optional<QString> text(xcb_get_property_cookie_t cookie) const;

    WindowRequests ask_about(xcb_window_t window) const;
    std::optional<ClientWindow> read_answers(xcb_window_t window, const WindowRequests &requests,
                                             xcb_window_t &parent) const;
    void find_frames(std::vector<ClientWindow> &windows, std::vector<xcb_window_t> parents) const;
    std::vector<x11::WindowType> window_types(const xcb_get_property_reply_t *reply) const;
    std::optional<DesktopEvent> desktop_event(const xcb_generic_event_t &event) const;
    bool is_read_property(xcb_atom_t atom) const;
    // What this connection hears of another client's window: its moves and
    // state while followed, its read properties while watched. One already
    // gone answers with an error, dropped with the rest.
    void select_events(xcb_window_t window) const;

    bool session_open() const { return x11::XcbSession::current() == session_; }

    x11::XcbSession *session_;
    xcb_connection_t *connection_;
    int listener_ = 0;
    std::vector<DesktopEvent> events_; // heard since the last take
    std::function<void(const DesktopEvent &)> heard_;
    xcb_ewmh_connection_t ewmh_;
    xcb_window_t root_;
    xcb_atom_t gtk_frame_extents_;
    std::unordered_set<xcb_window_t> root_children_; // as the last reading of the root found them
    xcb_window_t followed_ = XCB_NONE;
    std::unordered_set<xcb_window_t> watched_; // whose read properties the events tell of
};

std::optional<QString> XcbConnection::text(xcb_get_property_cookie_t cookie) const
{
    const Reply<xcb_get_property_reply_t> reply = answer(cookie);
    if (!reply || reply->type == XCB_NONE || reply->format != 8)
        return std::nullopt;
    const auto *bytes = static_cast<const char *>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    const int until_nul = int(std::find(bytes, bytes + length, '\0') - bytes);
    // ICCCM's STRING is Latin-1; compound text is read the same way, which
    // keeps its ASCII, and many programs write UTF-8 here too.
    if (reply->type == ewmh_.UTF8_STRING)
        return QString::fromUtf8(bytes, until_nul);
    return QString::fromLatin1(bytes, until_nul);
}

x11::RootState XcbConnection::read_root()
{
    const auto stacking = ask(root_, ewmh_._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, LIST_WORDS);
    const auto clients = ask(root_, ewmh_._NET_CLIENT_LIST, XCB_ATOM_WINDOW, LIST_WORDS);
    const auto desktop = ask(root_, ewmh_._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, SHORT_WORDS);
    const auto tree = xcb_query_tree(connection_, root_);

    x11::RootState root;
    root.client_list_stacking = window_list(stacking);
    root.client_list = window_list(clients);
    root.current_desktop = first_word(answer(desktop).get(), XCB_ATOM_CARDINAL);
    xcb_generic_error_t *error = nullptr;
    if (const auto reply = take(xcb_query_tree_reply(connection_, tree, &error), error)) {
        const xcb_window_t *children = xcb_query_tree_children(reply.get());
        root.root_children.assign(children, children + xcb_query_tree_children_length(reply.get()));
    }
    root_children_ = {root.root_children.begin(), root.root_children.end()};
    return root;
}

XcbConnection::WindowRequests XcbConnection::ask_about(xcb_window_t window) const
{
    WindowRequests requests;
    requests.attributes = xcb_get_window_attributes(connection_, window);
    requests.geometry = xcb_get_geometry(connection_, window);
    requests.position = xcb_translate_coordinates(connection_, window, root_, 0, 0);
    requests.tree = xcb_query_tree(connection_, window);
    requests.frame_extents = ask(window, ewmh_._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, SHORT_WORDS);
    requests.gtk_frame_extents = ask(window, gtk_frame_extents_, XCB_ATOM_CARDINAL, SHORT_WORDS);
    requests.state = ask(window, ewmh_._NET_WM_STATE, XCB_ATOM_ATOM, SHORT_WORDS);
    requests.types = ask(window, ewmh_._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, SHORT_WORDS);
    requests.desktop = ask(window, ewmh_._NET_WM_DESKTOP, XCB_ATOM_CARDINAL, SHORT_WORDS);
    requests.pid = ask(window, ewmh_._NET_WM_PID, XCB_ATOM_CARDINAL, SHORT_WORDS);
    requests.net_wm_name = ask(window, ewmh_._NET_WM_NAME, ewmh_.UTF8_STRING, TITLE_WORDS);
    requests.wm_name = ask(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, TITLE_WORDS);
    return requests;
}

// Every reply is collected, also after the window turned out to be gone,
// so none is left waiting in the connection.
std::optional<ClientWindow> XcbConnection::read_answers(xcb_window_t window, const WindowRequests &requests,
                                                        xcb_window_t &parent) const
{
    xcb_generic_error_t *error = nullptr;
    const auto attributes = take(xcb_get_window_attributes_reply(connection_, requests.attributes, &error), error);
    error = nullptr;
    const auto geometry = take(xcb_get_geometry_reply(connection_, requests.geometry, &error), error);
    error = nullptr;
    const auto position = take(xcb_translate_coordinates_reply(connection_, requests.position, &error), error);
    error = nullptr;
    const auto tree = take(xcb_query_tree_reply(connection_, requests.tree, &error), error);
    const auto frame_extents = answer(requests.frame_extents);
    const auto gtk_frame_extents = answer(requests.gtk_frame_extents);
    const auto state = answer(requests.state);
    const auto types = answer(requests.types);
    const auto desktop = answer(requests.desktop);
    const auto pid = answer(requests.pid);
    std::optional<QString> net_wm_name = text(requests.net_wm_name);
    std::optional<QString> wm_name = text(requests.wm_name);
    if (!attributes || !geometry || !position || !tree)
        return std::nullopt;

    ClientWindow client;
    client.id = window;
    client.frame = window;
    parent = tree->parent;
    client.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    client.override_redirect = attributes->override_redirect != 0;
    client.client_rect = QRect(position->dst_x, position->dst_y, geometry->width, geometry->height);
    client.frame_extents = extents(frame_extents.get());
    client.gtk_frame_extents = extents(gtk_frame_extents.get());
    const auto states = words(state.get(), XCB_ATOM_ATOM);
    const auto has_state = [&states](xcb_atom_t atom) {
        return states && std::count(states->begin(), states->end(), atom) > 0;
    };
    client.hidden = has_state(ewmh_._NET_WM_STATE_HIDDEN);
    client.fullscreen = has_state(ewmh_._NET_WM_STATE_FULLSCREEN);
    client.types = window_types(types.get());
    client.desktop = first_word(desktop.get(), XCB_ATOM_CARDINAL);
    client.pid = first_word(pid.get(), XCB_ATOM_CARDINAL);
    client.net_wm_name = std::move(net_wm_name);
    client.wm_name = std::move(wm_name);
    return client;
}

std::vector<x11::WindowType> XcbConnection::window_types(const xcb_get_property_reply_t *reply) const
{
    using x11::WindowType;
    const std::pair<xcb_atom_t, WindowType> known[] = {
        {ewmh_._NET_WM_WINDOW_TYPE_NORMAL, WindowType::Normal},
        {ewmh_._NET_WM_WINDOW_TYPE_DIALOG, WindowType::Dialog},
        {ewmh_._NET_WM_WINDOW_TYPE_UTILITY, WindowType::Utility},
        {ewmh_._NET_WM_WINDOW_TYPE_TOOLBAR, WindowType::Toolbar},
        {ewmh_._NET_WM_WINDOW_TYPE_SPLASH, WindowType::Splash},
        {ewmh_._NET_WM_WINDOW_TYPE_DOCK, WindowType::Dock},
        {ewmh_._NET_WM_WINDOW_TYPE_DESKTOP, WindowType::Desktop},
        {ewmh_._NET_WM_WINDOW_TYPE_MENU, WindowType::Menu},
        {ewmh_._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, WindowType::DropdownMenu},
        {ewmh_._NET_WM_WINDOW_TYPE_POPUP_MENU, WindowType::PopupMenu},
        {ewmh_._NET_WM_WINDOW_TYPE_TOOLTIP, WindowType::Tooltip},
        {ewmh_._NET_WM_WINDOW_TYPE_NOTIFICATION, WindowType::Notification},
        {ewmh_._NET_WM_WINDOW_TYPE_COMBO, WindowType::Combo},
        {ewmh_._NET_WM_WINDOW_TYPE_DND, WindowType::Dnd},
    };
    std::vector<WindowType> types;
    for (const xcb_atom_t atom : words(reply, XCB_ATOM_ATOM).value_or(std::vector<std::uint32_t>())) {
        const auto *found = std::find_if(std::begin(known), std::end(known),
                                         [atom](const auto &entry) { return entry.first == atom; });
        types.push_back(found == std::end(known) ? WindowType::Unknown : found->second);
    }
    return types;
}

// Climbs from each window towards the root and keeps the last window below
// it: the frame that moves when the window does. A parent already known as a
// child of the root ends the climb at once, which is the common case; deeper
// nesting costs one batch per level.
void XcbConnection::find_frames(std::vector<ClientWindow> &windows, std::vector<xcb_window_t> parents) const
{
    for (int depth = 0; depth < MAX_FRAME_DEPTH; ++depth) {
        std::vector<std::pair<std::size_t, xcb_query_tree_cookie_t>> climbing;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (parents[i] == root_ || parents[i] == XCB_NONE)
                continue;
            windows[i].frame = parents[i];
            if (root_children_.count(parents[i]) > 0)
                continue;
            climbing.emplace_back(i, xcb_query_tree(connection_, parents[i]));
        }
        if (climbing.empty())
            return;
        for (const auto &[i, cookie] : climbing) {
            xcb_generic_error_t *error = nullptr;
            const auto tree = take(xcb_query_tree_reply(connection_, cookie, &error), error);
            parents[i] = tree ? tree->parent : XCB_NONE;
        }
    }
}

std::vector<ClientWindow> XcbConnection::read_windows(const std::vector<WindowId> &ids)
{
    std::vector<WindowRequests> requests;
    requests.reserve(ids.size());
    for (const WindowId id : ids)
        requests.push_back(ask_about(id));

    std::vector<ClientWindow> windows;
    std::vector<xcb_window_t> parents;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        xcb_window_t parent = XCB_NONE;
        if (std::optional<ClientWindow> window = read_answers(ids[i], requests[i], parent)) {
            windows.push_back(std::move(*window));
            parents.push_back(parent);
        }
    }
    find_frames(windows, std::move(parents));
    return windows;
}

void XcbConnection::watch_properties(const std::vector<WindowId> &windows)
{
    std::unordered_set<xcb_window_t> now(windows.begin(), windows.end());
    now.swap(watched_);
    // `now` holds those watched before: only the windows that came or went
    // need a word to the server.
    for (const xcb_window_t window : watched_) {
        if (now.count(window) == 0)
            select_events(window);
    }
    for (const xcb_window_t window : now) {
        if (watched_.count(window) == 0)
            select_events(window);
    }
}

void XcbConnection::select_events(xcb_window_t window) const
{
    std::uint32_t events = XCB_EVENT_MASK_NO_EVENT;
    if (window == followed_)
        events |= XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (watched_.count(window) > 0)
        events |= XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &events);
}

// The properties ask_about reads: a change of any of them may change what
// a listing finds.
bool XcbConnection::is_read_property(xcb_atom_t atom) const
{
    const xcb_atom_t read[] = {ewmh_._NET_FRAME_EXTENTS, gtk_frame_extents_,  ewmh_._NET_WM_STATE,
                               ewmh_._NET_WM_WINDOW_TYPE, ewmh_._NET_WM_DESKTOP, ewmh_._NET_WM_PID,
                               ewmh_._NET_WM_NAME,        XCB_ATOM_WM_NAME};
    return std::find(std::begin(read), std::end(read), atom) != std::end(read);
}

std::vector<WindowId> XcbConnection::viewable_managed(const std::vector<WindowId> &ids)
{
    std::vector<xcb_get_window_attributes_cookie_t> questions;
    questions.reserve(ids.size());
    for (const WindowId id : ids)
        questions.push_back(xcb_get_window_attributes(connection_, id));
    std::vector<WindowId> kept;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        xcb_generic_error_t *error = nullptr;
        const auto attributes = take(xcb_get_window_attributes_reply(connection_, questions[i], &error), error);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect)
            kept.push_back(ids[i]);
    }
    return kept;
}

std::optional<DesktopEvent> XcbConnection::desktop_event(const xcb_generic_event_t &event) const
{
    using Kind = DesktopEvent::Kind;
    switch (event.response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        const bool lists_windows = notify.atom == ewmh_._NET_CLIENT_LIST_STACKING ||
                                   notify.atom == ewmh_._NET_CLIENT_LIST ||
                                   notify.atom == ewmh_._NET_CURRENT_DESKTOP;
        if (notify.window == root_ && lists_windows)
            return DesktopEvent{Kind::WindowListChanged, root_, false};
        if (notify.window == root_ && notify.atom == ewmh_._NET_ACTIVE_WINDOW)
            return DesktopEvent{Kind::ActiveWindowChanged, root_, false};
        if (notify.window == followed_ && notify.atom == ewmh_._NET_WM_STATE)
            return DesktopEvent{Kind::StateChanged, followed_, false};
        if (watched_.count(notify.window) > 0 && is_read_property(notify.atom))
            return DesktopEvent{Kind::PropertyChanged, notify.window, false};
        return std::nullopt;
    }
    case XCB_MAP_NOTIFY: {
        const auto &notify = reinterpret_cast<const xcb_map_notify_event_t &>(event);
        return DesktopEvent{Kind::Mapped, notify.window, notify.override_redirect != 0};
    }
    case XCB_CONFIGURE_NOTIFY:
        return DesktopEvent{Kind::Configured, reinterpret_cast<const xcb_configure_notify_event_t &>(event).window,
                            false};
    case XCB_UNMAP_NOTIFY:
        return DesktopEvent{Kind::Unmapped, reinterpret_cast<const xcb_unmap_notify_event_t &>(event).window,
                            false};
    case XCB_DESTROY_NOTIFY:
        return DesktopEvent{Kind::Destroyed, reinterpret_cast<const xcb_destroy_notify_event_t &>(event).window,
                            false};
    default: // errors of earlier requests, and what the lister does not follow
        return std::nullopt;
    }
}

std::vector<DesktopEvent> XcbConnection::take_events()
{
    if (session_open())
        session_->read_events();
    std::vector<DesktopEvent> events;
    events.swap(events_);
    return events;
}

std::optional<WindowId> XcbConnection::read_active_window()
{
    const auto active =
        first_word(answer(ask(root_, ewmh_._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 1)).get(), XCB_ATOM_WINDOW);
    if (!active || *active == XCB_NONE)
        return std::nullopt;
    return active;
}

void XcbConnection::follow_window(WindowId window)
{
    if (window == followed_)
        return;
    // Another client's window: only this connection's own interest in it
    // changes.
    const xcb_window_t left = followed_;
    followed_ = window;
    if (left != XCB_NONE)
        select_events(left);
    if (window != XCB_NONE)
        select_events(window);
    xcb_flush(connection_);
}

} // namespace

std::unique_ptr<x11::Connection> open_xcb_connection()
{
    x11::XcbSession *session = x11::XcbSession::shared();
    if (!session || !session->is_alive())
        return nullptr;
    xcb_connection_t *connection = session->connection();
    const int screen = session->screen_number();
    xcb_ewmh_connection_t ewmh;
    xcb_intern_atom_cookie_t *atoms = xcb_ewmh_init_atoms(connection, &ewmh);
    static const char GTK_FRAME_EXTENTS[] = "_GTK_FRAME_EXTENTS";
    const xcb_intern_atom_cookie_t gtk_cookie =
        xcb_intern_atom(connection, 0, std::strlen(GTK_FRAME_EXTENTS), GTK_FRAME_EXTENTS);
    xcb_generic_error_t *error = nullptr;
    const auto gtk_atom = take(xcb_intern_atom_reply(connection, gtk_cookie, &error), error);
    // On failure the library has already freed what it allocated.
    if (!xcb_ewmh_init_atoms_replies(&ewmh, atoms, nullptr))
        return nullptr;
    if (!gtk_atom || screen < 0 || screen >= ewmh.nb_screens) {
        xcb_ewmh_connection_wipe(&ewmh);
        return nullptr;
    }
    return std::make_unique<XcbConnection>(*session, ewmh, gtk_atom->atom);
}

} // namespace platform
