// The window system's shapes against a real X server (the one DISPLAY names;
// run_on_openbox.py starts Xvfb and openbox): what the server holds as a
// window's bounding and input shape, before and after a compositor takes
// the compositor's selection and after it lets go, and which reports of
// exposure reach Qt's window.
#include "platform/window_system.h"
#include "platform/x11/pointer_reader.h"

#include "server_waits.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using server_test::Reply;
using server_test::wait_until;

// The test's own connection: it reads the shapes the server holds and plays
// the compositor.
class TestDisplay {
public:
    TestDisplay() : connection_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~TestDisplay() { xcb_disconnect(connection_); }
    xcb_connection_t *connection() const { return connection_; }
    TestDisplay(const TestDisplay &) = delete;
    TestDisplay &operator=(const TestDisplay &) = delete;

    // The window's shape of that kind; an unshaped window's is its rectangle.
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

    // Whether the window manager leaves the window alone.
    bool unmanaged(xcb_window_t window)
    {
        const Reply<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
        return reply && reply->override_redirect;
    }

    // Takes the compositor's selection, as a compositor does when it starts.
    void start_compositor()
    {
        owner_ = xcb_generate_id(connection_);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, owner_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        xcb_set_selection_owner(connection_, owner_, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }
    // Gives the window a bounding shape, as another program may.
    void set_bounding_shape(xcb_window_t window, const QRect &rect)
    {
        const xcb_rectangle_t rectangle = {int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()),
                                           uint16_t(rect.height())};
        xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                             window, 0, 0, 1, &rectangle);
        xcb_flush(connection_);
    }
    void warp_pointer(const QPoint &to)
    {
        xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, std::int16_t(to.x()), std::int16_t(to.y()));
        xcb_flush(connection_);
    }
    // Lets go of it, as a compositor does when it ends.
    void stop_compositor()
    {
        xcb_destroy_window(connection_, owner_);
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t *connection_;
    xcb_window_t root_;
    xcb_window_t owner_ = XCB_NONE;
};

// Until the server holds that shape for the window, or out of patience;
// gives what it holds then. A changed shape is waited for, not a moment.
QRegion shape_once_it_is(TestDisplay &display, xcb_window_t window, xcb_shape_kind_t kind, const QRegion &expected)
{
    QRegion held;
    wait_until([&] { return (held = display.shape(window, kind)) == expected; });
    return held;
}

// Until the server has taken every request Qt and the window system sent so
// far and Qt has handled the events they brought: Qt's own connection makes
// a round trip, and the window system sends each batch of shapes on one
// connection in order, so once a test has seen the last shape of a batch
// arrive, the earlier ones of that batch are there too.
void settle()
{
    QCoreApplication::processEvents();
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

// A small floating window, set up as the pets are.
std::unique_ptr<QWidget> floating_window(Qt::WindowFlags extra = {})
{
    auto window = std::make_unique<QWidget>();
    platform::window_system().prepare_floating(*window, platform::FloatingLayer::Pet);
    window->setWindowFlags(window->windowFlags() | extra);
    window->setGeometry(40, 40, 32, 32);
    window->show();
    return window;
}

const QRegion OUTLINE = QRegion(4, 4, 10, 20) + QRegion(14, 10, 8, 6);

TEST(WindowSystemShapes, TheOutlineMovesBetweenTheBoundingAndTheInputShapeWithTheCompositor)
{
    TestDisplay display;
    platform::WindowSystem &system = platform::window_system();
    ASSERT_FALSE(system.compositing()) << "the test starts on a desktop without a compositor";
    const auto window = floating_window();
    const auto id = xcb_window_t(window->winId());
    EXPECT_TRUE(display.unmanaged(id)) << "no taskbar entry, no focus taken, every workspace";
    system.set_shape(*window, OUTLINE);

    EXPECT_EQ(shape_once_it_is(display, id, XCB_SHAPE_SK_BOUNDING, OUTLINE), OUTLINE)
        << "no compositor: the outline shows";
    settle();
    EXPECT_EQ(display.shape(id, XCB_SHAPE_SK_INPUT), QRegion(window->rect()))
        << "the bounding shape clips clicks by itself";

    // The window system gives the bounding shape back to the whole window
    // before it sends the outline as the input shape.
    display.start_compositor();
    ASSERT_TRUE(wait_until([&] { return system.compositing(); })) << "the compositor's arrival is seen";
    EXPECT_EQ(shape_once_it_is(display, id, XCB_SHAPE_SK_INPUT, OUTLINE), OUTLINE)
        << "clicks still pass the clear pixels";
    EXPECT_EQ(display.shape(id, XCB_SHAPE_SK_BOUNDING), QRegion(window->rect())) << "a compositor draws it all";

    const QRegion next = QRegion(0, 0, 6, 6);
    system.set_shape(*window, next);
    EXPECT_EQ(shape_once_it_is(display, id, XCB_SHAPE_SK_INPUT, next), next);
    settle();
    EXPECT_EQ(display.shape(id, XCB_SHAPE_SK_BOUNDING), QRegion(window->rect()));

    // Back without one: the input shape goes back to the whole window before
    // the outline becomes the bounding shape again.
    display.stop_compositor();
    ASSERT_TRUE(wait_until([&] { return !system.compositing(); })) << "the compositor's end is seen";
    EXPECT_EQ(shape_once_it_is(display, id, XCB_SHAPE_SK_BOUNDING, next), next);
    EXPECT_EQ(display.shape(id, XCB_SHAPE_SK_INPUT), QRegion(window->rect()));
}

TEST(WindowSystemShapes, AnEmptyShapeLeavesNothingAndAWindowThatTakesNoClicksKeepsTakingNone)
{
    TestDisplay display;
    platform::WindowSystem &system = platform::window_system();
    const auto empty = floating_window();
    system.set_shape(*empty, QRegion());
    EXPECT_TRUE(
        shape_once_it_is(display, xcb_window_t(empty->winId()), XCB_SHAPE_SK_BOUNDING, QRegion()).isEmpty());

    // Qt keeps the input shape of a window that takes no clicks empty; every
    // check of it follows a bounding shape the same change sent.
    const auto passing = floating_window(Qt::WindowTransparentForInput);
    const auto id = xcb_window_t(passing->winId());
    system.set_shape(*passing, OUTLINE);
    EXPECT_EQ(shape_once_it_is(display, id, XCB_SHAPE_SK_BOUNDING, OUTLINE), OUTLINE);
    settle();
    EXPECT_TRUE(display.shape(id, XCB_SHAPE_SK_INPUT).isEmpty());
    display.start_compositor();
    ASSERT_TRUE(wait_until([&] { return system.compositing(); }));
    system.set_shape(*passing, OUTLINE);
    EXPECT_EQ(shape_once_it_is(display, id, XCB_SHAPE_SK_BOUNDING, QRegion(passing->rect())),
              QRegion(passing->rect()));
    settle();
    EXPECT_TRUE(display.shape(id, XCB_SHAPE_SK_INPUT).isEmpty()) << "composited";
    display.stop_compositor();
    ASSERT_TRUE(wait_until([&] { return !system.compositing(); }));
    EXPECT_EQ(shape_once_it_is(display, id, XCB_SHAPE_SK_BOUNDING, OUTLINE), OUTLINE);
    settle();
    EXPECT_TRUE(display.shape(id, XCB_SHAPE_SK_INPUT).isEmpty()) << "after the compositor ended";
}

// Counts the reports of exposure Qt hands a window: an expose event, or
// (Qt 6, for a window already shown) a paint event of the exposed region.
class ExposeCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose || event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

TEST(WindowSystemShapes, WhatANewShapeUncoversIsLeftToTheNewPictureButOtherExposuresStillCome)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 2, 0)
    GTEST_SKIP() << "Qt 5 lends no connection: shapes go on the program's own, and Qt hears of every exposure";
#endif
    TestDisplay display;
    platform::WindowSystem &system = platform::window_system();
    ASSERT_FALSE(system.compositing());
    const auto pet = floating_window();
    system.set_shape(*pet, OUTLINE);
    ExposeCounter exposures;
    pet->windowHandle()->installEventFilter(&exposures);
    ASSERT_EQ(shape_once_it_is(display, xcb_window_t(pet->winId()), XCB_SHAPE_SK_BOUNDING, OUTLINE), OUTLINE);
    settle();
    exposures.count = 0;

    // The next picture fills the whole window, as a pet's next frame is
    // drawn after its shape. Once the server has both and Qt has read what
    // they brought, no exposure came.
    system.set_shape(*pet, QRegion(pet->rect()));
    pet->update();
    ASSERT_EQ(shape_once_it_is(display, xcb_window_t(pet->winId()), XCB_SHAPE_SK_BOUNDING, QRegion(pet->rect())),
              QRegion(pet->rect()));
    settle();
    EXPECT_EQ(exposures.count, 0) << "the new picture covers what the new shape uncovered";

    // Once that picture went out, any other exposure is Qt's to paint: here
    // another program shapes the pet anew.
    system.set_shape(*pet, OUTLINE);
    pet->update();
    settle();
    display.set_bounding_shape(xcb_window_t(pet->winId()), pet->rect());
    EXPECT_TRUE(wait_until([&] { return exposures.count > 0; })) << "the pet hears of it";
}

TEST(WindowSystemPointer, ReadsThePointerOnItsOwnConnectionWhereQtDoes)
{
    TestDisplay display;
    for (const QPoint &to : {QPoint(123, 45), QPoint(0, 0), QPoint(700, 500)}) {
        SCOPED_TRACE(to.x());
        display.warp_pointer(to);
        EXPECT_TRUE(wait_until([&] { return platform::window_system().pointer() == to; }));
        EXPECT_EQ(QCursor::pos(), to);
    }
}

// Until the server has done all that the connection asked so far.
void served(xcb_connection_t *connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

TEST(PointerReader, AnswersWithTheQuestionAskedAheadWhileThatIsFresh)
{
    using platform::x11::PointerReader;
    TestDisplay display;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    {
        // The answer asked ahead arrives with the events: the socket is read
        // for both before the answer is taken, and not for a reading that
        // gives the last one again or asks afresh.
        int arrival_reads = 0;
        PointerReader reader(connection, root, [&] {
            ++arrival_reads;
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
                std::free(event);
        });
        // The pointer moves after the questions asked so far reached the
        // server, as it does when the beat's requests go out.
        const auto moved_to = [&](const QPoint &to) {
            served(connection);
            display.warp_pointer(to);
            served(display.connection());
        };
        constexpr qint64 EVERY = PointerReader::READ_EVERY_MS;
        constexpr qint64 OLDEST = PointerReader::LONGEST_AGE_MS;
        display.warp_pointer({10, 20});
        served(display.connection());
        EXPECT_EQ(reader.read(1000), QPoint(10, 20)) << "nothing asked: asked now";
        moved_to({30, 40});
        EXPECT_EQ(reader.read(1000 + EVERY - 1), QPoint(10, 20)) << "too soon: the last reading again";
        EXPECT_EQ(reader.read(1000 + EVERY), QPoint(30, 40)) << "nothing asked ahead: asked now";

        reader.ask_ahead(2000);
        moved_to({50, 60});
        reader.ask_ahead(2000 + EVERY / 2);
        moved_to({70, 80});
        EXPECT_EQ(reader.read(2000 + EVERY), QPoint(30, 40)) << "the answer asked ahead first, asked once";
        EXPECT_EQ(arrival_reads, 1);
        EXPECT_EQ(reader.read(2000 + 2 * EVERY), QPoint(70, 80)) << "taken: asked afresh";

        reader.ask_ahead(3000);
        moved_to({90, 100});
        EXPECT_EQ(reader.read(3000 + OLDEST + 1), QPoint(90, 100)) << "too old: asked again";
        reader.ask_ahead(4000);
        moved_to({110, 120});
        EXPECT_EQ(reader.read(0), QPoint(110, 120)) << "asked at a later time than now: asked again";
        EXPECT_EQ(arrival_reads, 1) << "an answer asked afresh is waited for";
    }
    xcb_disconnect(connection);
}

} // namespace
