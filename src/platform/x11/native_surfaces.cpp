/*
 * Draws each frame once into a pair of server pixmaps, a picture and a one-bit mask, and answers
 * later requests for the same key from a map, so that showing a known frame uploads nothing. A
 * window joins a group with use_group, passes that group to frame, and gives it up with
 * leave_group; the last to leave frees the pixmaps. Each group keeps separate maps for the two
 * visuals, because a pixmap fits only windows of its own depth. When compositing starts or stops,
 * the frames of the visual going out of use are freed while the groups stay.
 */
#include "platform/x11/native_surfaces.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdlib>
#include <xcb/shape.h>

namespace platform::x11 {
namespace {

Visual root_visual(XcbSession &session)
{
    const xcb_screen_t &screen = session.screen();
    return {screen.root_depth, screen.root_visual, screen.default_colormap, false};
}

// Takes the first TrueColor visual of depth 32, or answers nothing when the screen has none. The
// colormap is made here because a window whose visual differs from its parent's can't use the
// parent's colormap.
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

// Freeing gives up only our ids: the server keeps a pixmap alive while a window still has it as
// its background, so a window on screen doesn't lose its picture.
void free_frames(xcb_connection_t *connection, std::unordered_map<QString, ServerFrame> &frames)
{
    for (const auto &entry : frames) {
        xcb_free_pixmap(connection, entry.second.picture);
        xcb_free_pixmap(connection, entry.second.mask);
    }
    frames.clear();
}

} // namespace

NativeSurfaces *NativeSurfaces::instance()
{
    static std::unique_ptr<NativeSurfaces> surfaces;
    // The attempt is made once. If the session, the shape extension or the pointer input is
    // lacking, every later call answers null too.
    static bool tried = false;
    if (!tried) {
        tried = true;
        XcbSession *session = XcbSession::shared();
        const xcb_query_extension_reply_t *shape =
            session ? xcb_get_extension_data(session->connection(), &xcb_shape_id) : nullptr;
        std::unique_ptr<PointerInput> input = session ? PointerInput::open() : nullptr;
        if (session && shape && shape->present && input) {
            surfaces.reset(new NativeSurfaces(*session, std::move(input)));
            // Destroyed with the application object rather than among the statics at exit.
            qAddPostRoutine([] { surfaces.reset(); });
        }
    }
    return surfaces.get();
}

NativeSurfaces::NativeSurfaces(XcbSession &session, std::unique_ptr<PointerInput> input)
    : session_(session), input_(std::move(input)), root_(root_visual(session)), argb_(argb_visual(session))
{
    // Connected before any window's own hearing, so each window that takes
    // the other visual finds only the frames of that one.
    if (argb_)
        QObject::connect(&window_system(), &WindowSystem::compositing_changed, QCoreApplication::instance(),
                         [this](bool compositing) { drop_frames(compositing ? root_ : *argb_); });
}

void NativeSurfaces::hear(xcb_window_t window, PointerInput::Hearer hearer)
{
    // Requests on two connections reach the server in no order of their
    // own: the window must be made before the other connection names it.
    session_.wait_until_done();
    input_->hear(window, std::move(hearer));
}

NativeSurfaces::FrameGroup &NativeSurfaces::use_group(const QString &group)
{
    // The map's elements stay where they are while others come and go.
    FrameGroup &used = groups_[group];
    // Each call needs one leave_group with the same name, since callers keep the reference until
    // then.
    ++used.users;
    return used;
}

void NativeSurfaces::leave_group(const QString &group)
{
    const auto found = groups_.find(group);
    // With two users the first to leave brings the count to 1 and nothing is freed; the second
    // brings it to 0 and the group goes. An unknown name is ignored.
    if (found == groups_.end() || --found->second.users > 0)
        return;
    free_frames(session_.connection(), found->second.root_depth);
    free_frames(session_.connection(), found->second.argb);
    groups_.erase(found);
}

void NativeSurfaces::drop_frames(const Visual &visual)
{
    // Only the maps are emptied. The groups and their counts remain, so references handed out by
    // use_group stay valid.
    for (auto &group : groups_)
        free_frames(session_.connection(), group.second.of(visual));
}

void NativeSurfaces::upload(xcb_drawable_t target, std::uint8_t depth, xcb_gcontext_t gc, const QImage &image)
{
    // In bands a request can carry, whatever the picture's size.
    const std::uint32_t most = xcb_get_maximum_request_length(session_.connection()) * 4 - 64;
    // With 262076 bytes to a request and 800 bytes to a row, a band is 327 rows; a row longer than
    // the limit still gives a band of 1, so the loop advances.
    const int band = std::max(1, int(most / std::uint32_t(image.bytesPerLine())));
    for (int top = 0; top < image.height(); top += band) {
        const int rows = std::min(band, image.height() - top);
        xcb_put_image(session_.connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, target, gc, std::uint16_t(image.width()),
                      std::uint16_t(rows), 0, std::int16_t(top), 0, depth,
                      std::uint32_t(rows * image.bytesPerLine()), image.constScanLine(top));
    }
}

ServerFrame NativeSurfaces::frame(FrameGroup &group, const SurfaceFrame &frame, const QString &key, double scale,
                                  const QSize &size)
{
    const Visual &visual = this->visual();
    std::unordered_map<QString, ServerFrame> &frames = group.of(visual);
    if (const auto known = frames.find(key); known != frames.end())
        return known->second;

    xcb_connection_t *connection = session_.connection();
    // Where no compositor blends translucent pixels in, they show darkened.
    const QImage picture = frame.picture(scale, frame.translucent && !visual.argb)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Checked before any id is made, so the empty answer leaves nothing to free and isn't
    // remembered; show_frame knows it by its zero picture.
    if (picture.size() != size)
        return {};

    ServerFrame made{xcb_generate_id(connection), xcb_generate_id(connection)};
    xcb_create_pixmap(connection, visual.depth, made.picture, session_.root(), std::uint16_t(size.width()),
                      std::uint16_t(size.height()));
    xcb_create_pixmap(connection, 1, made.mask, session_.root(), std::uint16_t(size.width()),
                      std::uint16_t(size.height()));
    // A graphics context works only with drawables of the depth it was made for, hence one for
    // each picture depth and one for the mask. Each is made with the first pixmap that needs it,
    // then reused.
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
    // At scale 1.5, neighbours one wide at 1 and 2 have edges at 2, 3 and 5, so they become 1 and
    // 2 wide. Rounding each width by itself would give 2 and 2, and they would overlap.
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect &rectangle : frame.shape) {
        const std::int16_t left = native(rectangle.left());
        const std::int16_t top = native(rectangle.top());
        rectangles.push_back({left, top, std::uint16_t(native(rectangle.left() + rectangle.width()) - left),
                              std::uint16_t(native(rectangle.top() + rectangle.height()) - top)});
    }
    // A new pixmap's contents are undefined, so the whole mask is cleared to 0 before the shape's
    // rectangles are set to 1. An empty shape leaves it all 0.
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

} // namespace platform::x11
