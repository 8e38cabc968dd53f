// What the program's native floating windows share on its X connection:
// the visual a window takes (ARGB while a compositor runs, else the root
// window's: an X server with no compositor redirects an ARGB window itself
// and blends it in at every change, a tenth or more of its work beside a
// window of its own depth), each frame of an animal at a size uploaded once
// as a server pixmap with its 1-bit mask in that visual's depth, and the
// pointer's input, heard on a connection of its own.
#pragma once

#include "platform/floating_surface.h"
#include "platform/x11/pointer_input.h"
#include "platform/x11/xcb_session.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>

namespace platform::x11 {

// How the windows are made: the visual of their pixels and what goes with it.
struct Visual {
    std::uint8_t depth = 0;
    xcb_visualid_t id = 0;
    xcb_colormap_t colormap = 0;
    bool argb = false;
};

// One frame in the server.
struct ServerFrame {
    xcb_pixmap_t picture = 0;
    xcb_pixmap_t mask = 0;
};

// The program's native surfaces and what they share.
class NativeSurfaces {
public:
    static NativeSurfaces *instance();

    XcbSession &session() { return session_; }
    // The visual a window takes now.
    const Visual &visual() const { return argb_ && window_system().compositing() ? *argb_ : root_; }
    bool bounding_shapes() const { return !visual().argb; }

    // The frames of one animal at one size and scale, while a window uses them,
    // in the depth of each visual that showed them: a window's background
    // pixmap has the window's depth. A window holds on to its group from
    // use_group until it leaves it.
    struct FrameGroup {
        int users = 0;
        std::unordered_map<QString, ServerFrame> root_depth, argb;
        std::unordered_map<QString, ServerFrame> &of(const Visual &visual)
        {
            return visual.argb ? argb : root_depth;
        }
    };
    FrameGroup &use_group(const QString &group);
    void leave_group(const QString &group);
    // The frame in the server, uploaded now if no window showed it yet.
    ServerFrame frame(FrameGroup &group, const SurfaceFrame &frame, const QString &key, double scale,
                      const QSize &size);

    // The pointer's presses, drags and releases on a window just made.
    void hear(xcb_window_t window, PointerInput::Hearer hearer);
    void stop_hearing(xcb_window_t window) { input_->stop_hearing(window); }

private:
    NativeSurfaces(XcbSession &session, std::unique_ptr<PointerInput> input);
    void upload(xcb_drawable_t target, std::uint8_t depth, xcb_gcontext_t gc, const QImage &image);
    // The frames of the visual no window takes any more.
    void drop_frames(const Visual &visual);

    XcbSession &session_;
    std::unique_ptr<PointerInput> input_;
    Visual root_;
    std::optional<Visual> argb_;
    // A graphics context draws on pixmaps of one depth only.
    xcb_gcontext_t root_depth_gc_ = 0;
    xcb_gcontext_t argb_gc_ = 0;
    xcb_gcontext_t mask_gc_ = 0;
    std::unordered_map<QString, FrameGroup> groups_;
};

} // namespace platform::x11
