/*
 * Reads the user's idle time from the X server, over a connection opened at the first question and
 * kept for later ones. The answer is handed over before ask returns, and a failed opening stores
 * nothing, so each later question tries again.
 */
#include "screen_saver_idle.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

struct ScreenSaverIdle::Server {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;

    // Runs on open's early returns too: xcb_connect gives an object to release even when it fails.
    ~Server() { xcb_disconnect(connection); }

    static std::unique_ptr<Server> open()
    {
        auto server = std::make_unique<Server>();
        int screen_number = 0;
        server->connection = xcb_connect(nullptr, &screen_number);
        if (xcb_connection_has_error(server->connection))
            return nullptr;
        const xcb_query_extension_reply_t *extension =
            xcb_get_extension_data(server->connection, &xcb_screensaver_id);
        if (!extension || !extension->present)
            return nullptr;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(server->connection));
        // DISPLAY ":0.1" gives screen_number 1, so one step reaches the second root; running out
        // of screens leaves rem at 0.
        for (int i = 0; i < screen_number && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0)
            return nullptr;
        server->root = screens.data->root;
        return server;
    }
};

// Defined here, where Server is complete, as unique_ptr needs to delete it.
ScreenSaverIdle::ScreenSaverIdle() = default;
ScreenSaverIdle::~ScreenSaverIdle() = default;

std::optional<qint64> ScreenSaverIdle::idle_ms()
{
    if (!server_)
        server_ = Server::open();
    if (!server_)
        return std::nullopt;
    xcb_generic_error_t *error = nullptr;
    xcb_screensaver_query_info_reply_t *info = xcb_screensaver_query_info_reply(
        server_->connection, xcb_screensaver_query_info(server_->connection, server_->root), &error);
    std::free(error);
    std::optional<qint64> idle;
    if (info)
        idle = qint64(info->ms_since_user_input);
    std::free(info);
    // An xcb connection never recovers from an error, so it is dropped; idle was copied before.
    if (xcb_connection_has_error(server_->connection))
        server_.reset();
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
