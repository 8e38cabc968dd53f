// The native floating surfaces against a real X server (run_on_openbox.py
// starts Xvfb and openbox): the window a pet's frame shows in, its shapes
// with and without a compositor, its moves, and the pointer's events as
// the pet widget hears them.
#include "platform/floating_surface.h"
#include "platform/window_system.h"

#include "server_waits.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using server_test::Reply;
using server_test::wait_until;

// The test's own connection, as another program on the desktop sees it.
class TestDisplay {
public:
    TestDisplay() : connection_(xcb_connect(nullptr, nullptr))
    {
        // The data of a fresh iterator is the first screen, the one start_compositor() announces
        // itself on.
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    // Closing the connection also destroys the windows made over it, including the one from
    // start_compositor(), so a test that returns early does not leave a compositor announced.
    ~TestDisplay() { xcb_disconnect(connection_); }
    // A copy would close the same connection a second time.
    TestDisplay(const TestDisplay &) = delete;
    TestDisplay &operator=(const TestDisplay &) = delete;

    // The shown child of the root window with that rectangle, or none.
    xcb_window_t shown_at(const QRect &rect)
    {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree)
            return XCB_NONE;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
            const Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, children[i]), nullptr));
            // A window can vanish between the tree query and these two, which leaves a null reply,
            // and it is then passed over. Override-redirect windows are the ones a window manager
            // leaves alone; they stay direct children of the root, so their geometry is already in
            // screen coordinates.
            if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                attributes->override_redirect &&
                QRect(geometry->x, geometry->y, geometry->width, geometry->height) == rect)
                return children[i];
        }
        return XCB_NONE;
    }

    // The depth of the window's pixels: the root window's, or 32 for ARGB.
    int depth(xcb_window_t window)
    {
        const Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        // The -1 of a vanished window equals neither 32 nor the root's depth, so a comparison with
        // either fails.
        return geometry ? geometry->depth : -1;
    }
    int root_depth() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root_depth; }

    // Gives the bounding or the input shape in the window's own coordinates. The rectangles are
    // united into a region, so it makes no difference how the server splits them up. For a window
    // without a shape of that kind the server answers with its full rectangle, which is why the
    // tests expect (0, 0, 32, 32) there.
    QRegion shape(xcb_window_t window, xcb_shape_kind_t kind)
    {
        const Reply<xcb_shape_get_rectangles_reply_t> reply(xcb_shape_get_rectangles_reply(
            connection_, xcb_shape_get_rectangles(connection_, window, kind), nullptr));
        QRegion region;
        if (reply) {
            const xcb_rectangle_t *rectangles = xcb_shape_get_rectangles_rectangles(reply.get());
            for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
                region += QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
        }
        return region;
    }

    // The pointer's presses, releases and drags any client selected on the window.
    std::uint32_t pointer_events(xcb_window_t window)
    {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
        // Without a reply all bits are set, so a test that expects 0 fails instead of passing by
        // accident.
        return attributes
                   ? attributes->all_event_masks & (XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                                    XCB_EVENT_MASK_BUTTON_MOTION)
                   : ~0u;
    }

    // The screen's colour at a point, as 0xRRGGBB.
    std::uint32_t colour_at(const QPoint &point)
    {
        // Read from the root window, so the pixel is that of whichever window shows at the point.
        const Reply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                                              std::int16_t(point.x()), std::int16_t(point.y()), 1, 1, ~0u),
                                nullptr));
        // No real answer can equal this value, because the return below keeps only 24 bits.
        if (!image || xcb_get_image_data_length(image.get()) < 4)
            return 0xFFFFFFFF;
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
        // The top byte is no part of the colour: 0xFFFF0000 becomes 0xFF0000, which is RED.
        return pixel & 0xFFFFFF;
    }

    // A button event as the server sends it to the window under a grab.
    void send_button(xcb_window_t window, std::uint8_t type, std::uint8_t button, const QPoint &at,
                     xcb_timestamp_t time)
    {
        // Fields not set below stay zero, event_x and event_y among them, so a correct global
        // position in the widget can only come from root_x and root_y.
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = button;
        event.time = time;
        event.root = root_;
        event.event = window;
        event.root_x = std::int16_t(at.x());
        event.root_y = std::int16_t(at.y());
        // The state tells which buttons were down just before the event: none for a press, the
        // button itself for its release. Button 1 gives the first button's mask, and button 3 the
        // same mask shifted left by two.
        event.state = type == XCB_BUTTON_RELEASE ? std::uint16_t(XCB_BUTTON_MASK_1 << (button - 1)) : 0;
        // To whoever selected such events on the window, as the server sends them.
        const std::uint32_t selected =
            type == XCB_BUTTON_RELEASE ? XCB_EVENT_MASK_BUTTON_RELEASE : XCB_EVENT_MASK_BUTTON_PRESS;
        xcb_send_event(connection_, 0, window, selected, reinterpret_cast<const char *>(&event));
        // Requests wait in a buffer, and a test that then only watches the widget sends nothing
        // more that would push them out.
        xcb_flush(connection_);
    }

    // Nothing is blended here. Owning the selection _NET_WM_CM_S0 is how a compositor makes itself
    // known on screen 0, and that is all the surfaces are given to notice.
    void start_compositor()
    {
        owner_ = xcb_generate_id(connection_);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        // A selection needs a window as its owner; this one takes input only and is never mapped,
        // so it cannot show up in shown_at().
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, owner_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        const char name[] = "_NET_WM_CM_S0";
        const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
        xcb_set_selection_owner(connection_, owner_, atom->atom, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }
    void stop_compositor()
    {
        // A selection loses its owner when the owner's window is destroyed, which looks the same
        // as a compositor exiting.
        xcb_destroy_window(connection_, owner_);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t *connection_;
    xcb_window_t root_;
    xcb_window_t owner_ = XCB_NONE;
};

// A pet widget as far as its surface knows it: it keeps what it hears.
class ListeningWidget : public QWidget {
public:
    struct Heard {
        QEvent::Type type;
        Qt::MouseButton button;
        QPoint global;
    };
    std::vector<Heard> heard;

protected:
    // Mouse events are recorded in order of arrival and go no further; the rest, such as show,
    // hide and move, still need QWidget's handling.
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const auto &mouse = static_cast<const QMouseEvent &>(*event);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
            heard.push_back({event->type(), mouse.button(), mouse.globalPos()});
#else
            // Qt 6 gives the position as floating point; it is rounded to compare with whole
            // screen pixels.
            heard.push_back({event->type(), mouse.button(), mouse.globalPosition().toPoint()});
#endif
            return true;
        }
        default:
            return QWidget::event(event);
        }
    }
};

const QRect PLACE(40, 40, 32, 32);
// In the window's own coordinates: x 4 to 13 by y 4 to 23, and beside it x 14 to 21 by y 10 to 15.
// As the two do not form one rectangle, a shape reduced to its bounding box would not compare
// equal.
const QRegion OUTLINE = QRegion(4, 4, 10, 20) + QRegion(14, 10, 8, 6);
// A point of the outline, on the screen.
const QPoint ON_OUTLINE = PLACE.topLeft() + QPoint(6, 8);
constexpr std::uint32_t RED = 0xFF0000;

// The surface is made for the widget and declared after it, so it is destroyed first. The whole is
// kept on the heap so that the widget never changes its address.
struct ShownSurface {
    ListeningWidget widget;
    std::unique_ptr<platform::FloatingSurface> surface;
    xcb_window_t window = XCB_NONE;
};

// Makes the widget and its surface, shows one frame and waits for the window to appear at PLACE.
// If it does not appear in time, window stays XCB_NONE, which callers check.
std::unique_ptr<ShownSurface> shown_surface(TestDisplay &display, Qt::WindowFlags flags = {})
{
    auto shown = std::make_unique<ShownSurface>();
    shown->widget.setWindowTitle("Pippaloo");
    // Added to the flags already there, and before the surface is made, so that it finds them in
    // place.
    shown->widget.setWindowFlags(shown->widget.windowFlags() | flags);
    shown->widget.setGeometry(PLACE);
    shown->surface = platform::make_floating_surface(shown->widget, platform::FloatingLayer::Pet);
    // The picture is painted on request at the scale asked for, red inside OUTLINE and clear
    // elsewhere. The function captures nothing, so it can still be called after this one has
    // returned, when a compositor's coming calls for a new window.
    platform::SurfaceFrame frame{"test@32", "red", OUTLINE, false, [](double scale, bool) {
                                     QImage picture((PLACE.size() * scale), QImage::Format_ARGB32_Premultiplied);
                                     picture.fill(Qt::transparent);
                                     QPainter painter(&picture);
                                     painter.scale(scale, scale);
                                     for (const QRect &rect : OUTLINE)
                                         painter.fillRect(rect, QColor(RED));
                                     return picture;
                                 }};
    shown->surface->show_frame(frame);
    shown->widget.show(); // never on screen itself: the surface shows it
    wait_until([&] { return (shown->window = display.shown_at(PLACE)) != XCB_NONE; });
    return shown;
}

TEST(NativeSurface, ShowsTheFrameInsideItsShapeAndMovesWithOneRequest)
{
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("PIPPALOO_SURFACES"));
    TestDisplay display;
    const auto shown = shown_surface(display);
    ASSERT_NE(shown->window, XCB_NONE) << "an unmanaged window of the widget's size shows where it is";
    EXPECT_TRUE(shown->widget.testAttribute(Qt::WA_DontShowOnScreen)) << "the widget leaves it to the surface";
    EXPECT_EQ(display.shape(shown->window, XCB_SHAPE_SK_BOUNDING), OUTLINE) << "no compositor: the outline shows";
    // Inside the 32x32 window but outside OUTLINE, so red here would mean the shape does not cut
    // the window.
    const QPoint beside = PLACE.topLeft() + QPoint(28, 28);
    EXPECT_TRUE(wait_until([&] { return display.colour_at(ON_OUTLINE) == RED; })) << "the picture is drawn";
    EXPECT_NE(display.colour_at(beside), RED) << "the desktop shows beside the picture";

    const QRect moved(300, 200, 32, 32);
    shown->widget.move(moved.topLeft());
    // The same window id at the new place: a move must not make a new window.
    EXPECT_TRUE(wait_until([&] { return display.shown_at(moved) == shown->window; }));
    EXPECT_EQ(display.depth(shown->window), display.root_depth())
        << "no compositor: the root's own depth, which the server need not blend in";

    // With a compositor the window is one of 32-bit pixels that it blends
    // in, where the outline only lets clicks through, and back without.
    display.start_compositor();
    xcb_window_t window = XCB_NONE;
    // A window's depth is fixed when it is created, so the change brings a new window and the id
    // is looked up on each try. Depth and shape are awaited together, since the window may be
    // visible before its shape is set.
    EXPECT_TRUE(wait_until([&] {
        window = display.shown_at(moved);
        return window && display.depth(window) == 32 && display.shape(window, XCB_SHAPE_SK_INPUT) == OUTLINE;
    }));
    // Unshaped on screen, because here the clear pixels keep the surroundings visible.
    EXPECT_EQ(display.shape(window, XCB_SHAPE_SK_BOUNDING), QRegion(0, 0, 32, 32));
    // The same point of the picture after the move: (46, 48) becomes (306, 208).
    const QPoint inside_moved = ON_OUTLINE - PLACE.topLeft() + moved.topLeft();
    EXPECT_TRUE(wait_until([&] { return display.colour_at(inside_moved) == RED; })) << "the picture is drawn anew";
    display.stop_compositor();
    EXPECT_TRUE(wait_until([&] {
        window = display.shown_at(moved);
        return window && display.depth(window) == display.root_depth() &&
               display.shape(window, XCB_SHAPE_SK_BOUNDING) == OUTLINE;
    }));
    // The input shape is the full rectangle again; the bounding shape already keeps clicks to the
    // outline.
    EXPECT_EQ(display.shape(window, XCB_SHAPE_SK_INPUT), QRegion(0, 0, 32, 32));
    EXPECT_TRUE(wait_until([&] { return display.colour_at(inside_moved) == RED; }));

    shown->widget.hide();
    EXPECT_TRUE(wait_until([&] { return display.shown_at(moved) == XCB_NONE; }));
}

TEST(NativeSurface, MadeWhileACompositorRunsItShowsWholeAndTakesClicksOnItsOutline)
{
    TestDisplay display;
    display.start_compositor();
    // The platform learns of the compositor over a connection of its own, so wait for it.
    // Otherwise the surface could start with a window of the root's depth and replace it, leaving
    // shown->window out of date.
    ASSERT_TRUE(wait_until([] { return platform::window_system().compositing(); }));
    const auto shown = shown_surface(display);
    ASSERT_NE(shown->window, XCB_NONE);
    EXPECT_EQ(display.depth(shown->window), 32);
    EXPECT_TRUE(wait_until([&] { return display.shape(shown->window, XCB_SHAPE_SK_INPUT) == OUTLINE; }));
    EXPECT_EQ(display.shape(shown->window, XCB_SHAPE_SK_BOUNDING), QRegion(0, 0, 32, 32));
    display.stop_compositor();
    // The window system object is shared by the tests of this process, so the next one should not
    // begin before it has seen the compositor go.
    EXPECT_TRUE(wait_until([] { return !platform::window_system().compositing(); }));
}

TEST(NativeSurface, AWidgetTransparentForInputLetsThePointerThroughWithOrWithoutACompositor)
{
    TestDisplay display;
    const auto shown = shown_surface(display, Qt::WindowTransparentForInput);
    ASSERT_NE(shown->window, XCB_NONE);
    EXPECT_EQ(display.shape(shown->window, XCB_SHAPE_SK_BOUNDING), OUTLINE) << "it still shows its outline";
    EXPECT_EQ(display.shape(shown->window, XCB_SHAPE_SK_INPUT), QRegion()) << "but takes no press anywhere";
    // Each window the compositor's coming and going brings.
    xcb_window_t window = shown->window;
    // Also leaves the window it found in the variable above, which the checks after each call rely
    // on.
    const auto shown_with = [&](const QRegion &bounding) {
        return wait_until([&] {
            window = display.shown_at(PLACE);
            return window && display.shape(window, XCB_SHAPE_SK_BOUNDING) == bounding;
        });
    };
    display.start_compositor();
    EXPECT_TRUE(shown_with(QRegion(0, 0, 32, 32)));
    EXPECT_EQ(display.shape(window, XCB_SHAPE_SK_INPUT), QRegion());
    display.stop_compositor();
    EXPECT_TRUE(shown_with(OUTLINE));
    EXPECT_EQ(display.shape(window, XCB_SHAPE_SK_INPUT), QRegion());
    // Checked on the last window made, so the flag must have survived both replacements.
    EXPECT_EQ(display.pointer_events(window), 0u) << "and asks for no press or drag";
}

TEST(NativeSurface, HandsThePointerToTheWidgetAndTellsADoubleClickByItsTime)
{
    using Type = QEvent::Type;
    TestDisplay display;
    const auto shown = shown_surface(display);
    ASSERT_NE(shown->window, XCB_NONE);
    const QPoint at = ON_OUTLINE;
    // A click, a second long after it, and a third quickly after that.
    const xcb_timestamp_t start = 1000;
    // X timestamps count milliseconds: the second press comes 5000 after the first, too late for a
    // double click, and the third 100 after the second, soon enough for one.
    const xcb_timestamp_t later = start + 5000;
    for (const xcb_timestamp_t time : {start, later, later + 100}) {
        display.send_button(shown->window, XCB_BUTTON_PRESS, 1, at, time);
        display.send_button(shown->window, XCB_BUTTON_RELEASE, 1, at, time + 20);
    }
    // Soon after the last click, but with another button, so it must arrive as a plain press. Its
    // release is not sent.
    display.send_button(shown->window, XCB_BUTTON_PRESS, 3, at + QPoint(1, 1), later + 200);
    // Seven button events make eight here, because the third left press is heard twice: as a
    // press, then as a double click.
    const std::vector<Type> expected{Type::MouseButtonPress,   Type::MouseButtonRelease, Type::MouseButtonPress,
                                     Type::MouseButtonRelease, Type::MouseButtonPress,   Type::MouseButtonDblClick,
                                     Type::MouseButtonRelease, Type::MouseButtonPress};
    ASSERT_TRUE(wait_until([&] { return shown->widget.heard.size() >= expected.size(); }));
    // The wait accepts more events than expected; this refuses them, and it keeps the indexing
    // below within bounds.
    ASSERT_EQ(shown->widget.heard.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown->widget.heard[i].type, expected[i]);
        // The last event is the right button's press, one pixel off; the others belong to the left
        // button.
        EXPECT_EQ(shown->widget.heard[i].button, i + 1 < expected.size() ? Qt::LeftButton : Qt::RightButton);
        EXPECT_EQ(shown->widget.heard[i].global, i + 1 < expected.size() ? at : at + QPoint(1, 1));
    }
}

TEST(NativeSurface, APressHeldWhileTheCompositorComesIsReleased)
{
    TestDisplay display;
    const auto shown = shown_surface(display);
    display.send_button(shown->window, XCB_BUTTON_PRESS, 1, ON_OUTLINE, 1000);
    // The press has to be heard before the compositor starts, or there would be nothing held when
    // the window is replaced.
    ASSERT_TRUE(wait_until([&] { return shown->widget.heard.size() == 1; }));
    // The window the press was held on gives way to one of the compositor's
    // visual, and the grab that would have brought the release goes with it.
    display.start_compositor();
    // The test sends no release, so this second event can only come from the surface itself.
    ASSERT_TRUE(wait_until([&] { return shown->widget.heard.size() == 2; }));
    EXPECT_EQ(shown->widget.heard[1].type, QEvent::MouseButtonRelease);
    EXPECT_EQ(shown->widget.heard[1].button, Qt::LeftButton);
    EXPECT_EQ(shown->widget.heard[1].global, ON_OUTLINE);
    display.stop_compositor();
    // The compositor's going replaces the window once more, this time with no button held.
    EXPECT_TRUE(wait_until([] { return !platform::window_system().compositing(); }));
    // A release would have been queued as the window was made anew.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown->widget.heard.size(), 2u) << "nothing was held the second time";
}

} // namespace
