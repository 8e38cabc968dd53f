#include "screen_saver_idle.h"

#include "platform/x11/xcb_session.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

// On the program's one connection; the session closes with the application,
// which a reader kept by a seam may outlive.
struct ScreenSaverIdle::Server {
    x11::XcbSession *session = nullptr;

    bool is_open() const { return x11::XcbSession::current() == session && session->is_alive(); }

    static std::unique_ptr<Server> open()
    {
        x11::XcbSession *session = x11::XcbSession::shared();
        if (!session || !session->is_alive())
            return nullptr;
        const xcb_query_extension_reply_t *extension =
            xcb_get_extension_data(session->connection(), &xcb_screensaver_id);
        if (!extension || !extension->present)
            return nullptr;
        auto server = std::make_unique<Server>();
        server->session = session;
        return server;
    }
};

ScreenSaverIdle::ScreenSaverIdle() = default;
ScreenSaverIdle::~ScreenSaverIdle() = default;

std::optional<qint64> ScreenSaverIdle::idle_ms()
{
    if (!server_)
        server_ = Server::open();
    if (!server_ || !server_->is_open())
        return std::nullopt;
    xcb_connection_t *connection = server_->session->connection();
    xcb_generic_error_t *error = nullptr;
    xcb_screensaver_query_info_reply_t *info = xcb_screensaver_query_info_reply(
        connection, xcb_screensaver_query_info(connection, server_->session->root()), &error);
    std::free(error);
    std::optional<qint64> idle;
    if (info)
        idle = qint64(info->ms_since_user_input);
    std::free(info);
    return idle;
}

void ScreenSaverIdle::ask(QObject &, Answer answer)
{
    answer(idle_ms());
}

QString ScreenSaverIdle::description() const
{
    return QStringLiteral("the X server's screen saver counter");
}

} // namespace platform
