// Pets stand and birds perch only where a window's edge shows: a window
// higher in the stack (listed earlier) hides what lies under it.
#include "environment/screen_environment.h"

#include <gtest/gtest.h>

namespace {

// The handles only tell the windows apart. What lies on top is settled by the order in the list
// given to scan(), so a lower number does not mean a higher window.
constexpr std::uintptr_t UPPER = 1;
constexpr std::uintptr_t LOWER = 2;
// (100, 200) to (900, 800): edge perches at y 400, the right ones at x 880.
const QRect LOWER_RECT(100, 200, 800, 600);

// One visible stretch of a top edge, by its left end and width. It has its own equality so that
// EXPECT_EQ can compare whole lists of pieces, order included.
struct Piece {
    int x, width;
    bool operator==(const Piece &other) const { return x == other.x && width == other.width; }
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Piece; without it a failed comparison would show raw bytes instead of numbers.
std::ostream &operator<<(std::ostream &out, const Piece &piece)
{
    return out << "(" << piece.x << ", " << piece.width << ")";
}

class CoveredEdgesTest : public testing::Test {
protected:
    // Replaces the environment as a whole, so nothing from an earlier table row carries over into
    // the next.
    void scan(const std::vector<platform::RawWindow> &topmost_first)
    {
        environment = ScreenEnvironment(topmost_first, {QRect(0, 0, 1920, 1080)});
    }
    // Keeps the order of environment.surfaces, so the expected lists also check that pieces run
    // from left to right. The ground has no window and is passed over before the handle is read.
    std::vector<Piece> pieces(const char *type, std::uintptr_t window) const
    {
        std::vector<Piece> found;
        for (const Surface &surface : environment.surfaces) {
            if (surface.type == type && surface.window && surface.window->hwnd == window)
                found.push_back({surface.x, surface.width});
        }
        return found;
    }
    // Reads the window of a perch without a check, so it relies on each perch having one. The
    // sides come back in list order: corners first, then the side edges.
    std::vector<QString> perch_sides(std::uintptr_t window) const
    {
        std::vector<QString> sides;
        for (const Perch &perch : environment.perches) {
            if (perch.window->hwnd == window)
                sides.push_back(perch.side);
        }
        return sides;
    }

    ScreenEnvironment environment;
};

platform::RawWindow window(std::uintptr_t handle, QRect rect)
{
    return {handle, true, rect, QStringLiteral("Editor")};
}

TEST_F(CoveredEdgesTest, AWindowAboveHidesWhatItCovers)
{
    const std::vector<QString> ALL_SIDES = {"top-left", "top-right", "left", "right"};
    struct Row {
        const char *name;
        QRect upper;
        std::vector<Piece> tops;
        std::vector<QString> sides;
    };
    // A piece is what remains of 100 to 900 at y 200. The first window spans 400 to 600, leaving
    // 100 to 400 and 600 to 900, each 300 wide. A perch goes when its own point is covered: the
    // window from x 850, y 350 hides the right perch at (880, 400) but leaves the top whole. The
    // last three rows only touch the lower window, and touching hides nothing.
    const std::vector<Row> rows = {
        {"the middle of the top", QRect(400, 100, 200, 300), {{100, 300}, {600, 300}}, ALL_SIDES},
        {"the right end of the top", QRect(800, 150, 300, 100), {{100, 700}}, {"top-left", "left", "right"}},
        {"all of the top", QRect(50, 100, 900, 150), {}, {"left", "right"}},
        {"the top-left corner", QRect(50, 150, 100, 100), {{150, 750}}, {"top-right", "left", "right"}},
        {"the right side edge", QRect(850, 350, 200, 100), {{100, 800}}, {"top-left", "top-right", "left"}},
        {"all of the bottom", QRect(0, 750, 1000, 200), {{100, 800}}, ALL_SIDES},
        {"nothing: it ends where the top begins", QRect(100, 100, 800, 100), {{100, 800}}, ALL_SIDES},
        {"nothing: it begins where the right edge ends", QRect(900, 200, 300, 600), {{100, 800}}, ALL_SIDES},
        {"nothing: it ends where the left edge begins", QRect(0, 150, 100, 700), {{100, 800}}, ALL_SIDES},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        scan({window(UPPER, row.upper), window(LOWER, LOWER_RECT)});
        EXPECT_EQ(pieces("window_top", LOWER), row.tops);
        EXPECT_EQ(perch_sides(LOWER), row.sides);
        // Every piece keeps the height and place of the whole edge.
        for (const Surface &surface : environment.surfaces) {
            if (surface.window && surface.window->hwnd == LOWER) {
                EXPECT_EQ(surface.height, 10);
                EXPECT_EQ(surface.y, 200);
            }
        }
    }
}

TEST_F(CoveredEdgesTest, PiecesFollowTheirWindowInOrderLeftToRight)
{
    // Two windows on top of the lower one's top edge: three pieces show.
    scan({window(UPPER, QRect(300, 100, 100, 200)), window(3, QRect(600, 150, 100, 100)),
          window(LOWER, LOWER_RECT)});

    std::vector<QString> order;
    for (const Surface &surface : environment.surfaces)
        order.push_back(surface.type + (surface.window ? QString::number(surface.window->hwnd) : QString()));
    // The ground comes first, then the windows from topmost down, with the pieces of one window
    // side by side. The gaps at 300 to 400 and 600 to 700 leave three pieces, each 200 wide.
    EXPECT_EQ(order, (std::vector<QString>{"ground", "window_top1", "window_top3", "window_top2", "window_top2",
                                           "window_top2"}));
    EXPECT_EQ(pieces("window_top", LOWER), (std::vector<Piece>{{100, 200}, {400, 200}, {700, 200}}));
}

TEST_F(CoveredEdgesTest, AWindowLowerInTheStackCoversNothingOfTheOneAbove)
{
    // The rectangles overlap as in the first row of the table above, but the order is turned
    // round. The top of UPPER lies at y 100, above where LOWER begins, so it shows in full too.
    scan({window(LOWER, LOWER_RECT), window(UPPER, QRect(400, 100, 200, 300))});

    EXPECT_EQ(pieces("window_top", LOWER), (std::vector<Piece>{{100, 800}}));
    EXPECT_EQ(perch_sides(LOWER), (std::vector<QString>{"top-left", "top-right", "left", "right"}));
    EXPECT_EQ(pieces("window_top", UPPER), (std::vector<Piece>{{400, 200}}));
}

} // namespace
