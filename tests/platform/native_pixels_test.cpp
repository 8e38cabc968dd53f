// Windows read in device pixels, placed in the program's pixels on a scaled desktop.
#include "platform/native_pixels.h"

#include <gtest/gtest.h>

namespace {

// A screen's origin is the same in both units and only its size is scaled, so an offset is divided
// from that origin: device x 2220 on the 1.5x screen is 1920 + (2220 - 1920) / 1.5 = 2120.
TEST(FromDevicePixels, ShrinksByTheScaleOfTheScreenHoldingTheWindow)
{
    const std::vector<platform::ScaledScreen> unscaled{{QRect(0, 0, 1920, 1080), 1.0}};
    const std::vector<platform::ScaledScreen> doubled{{QRect(0, 0, 960, 540), 2.0}};
    // A second screen at device x 1920, at scale 1.5: 1280 device pixels wide.
    const std::vector<platform::ScaledScreen> mixed{{QRect(0, 0, 1920, 1080), 1.0},
                                                    {QRect(1920, 0, 853, 480), 1.5}};
    struct Case {
        const char *name;
        std::vector<platform::ScaledScreen> screens;
        QRect device;
        QRect program;
    };
    for (const Case &c : {
             // The odd size shows that edges are rounded, not widths: the left edge 101 / 2 = 50.5
             // gives 51, the right edge (101 + 801) / 2 = 451, so the width is 400, where 801 / 2
             // rounded by itself would give 401.
             Case{"no scale", unscaled, QRect(100, 200, 800, 600), QRect(100, 200, 800, 600)},
             Case{"a 2x desktop", doubled, QRect(100, 200, 800, 600), QRect(50, 100, 400, 300)},
             Case{"an odd size rounds", doubled, QRect(101, 201, 801, 601), QRect(51, 101, 400, 300)},
             Case{"the unscaled one of two", mixed, QRect(100, 200, 800, 600), QRect(100, 200, 800, 600)},
             Case{"the 1.5x one of two", mixed, QRect(2220, 150, 300, 150), QRect(2120, 100, 200, 100)},
             Case{"no screen at all", {}, QRect(10, 20, 30, 40), QRect(10, 20, 30, 40)},
         }) {
        EXPECT_EQ(platform::from_device_pixels(c.device, c.screens), c.program) << c.name;
    }
}

// The pointer a shell reports is read as the windows are.
TEST(FromDevicePixels, PlacesAPointByTheScreenHoldingIt)
{
    const std::vector<platform::ScaledScreen> mixed{{QRect(0, 0, 1920, 1080), 1.0},
                                                    {QRect(1920, 0, 960, 540), 2.0}};
    struct Case {
        const char *name;
        QPoint device;
        QPoint program;
    };
    for (const Case &c : {
             Case{"on the unscaled screen", QPoint(700, 500), QPoint(700, 500)},
             Case{"on the doubled screen", QPoint(2920, 400), QPoint(2420, 200)},
             Case{"the doubled screen's corner", QPoint(1920, 0), QPoint(1920, 0)},
             Case{"off every screen: by the first", QPoint(-30, 2000), QPoint(-30, 2000)},
         }) {
        EXPECT_EQ(platform::from_device_pixels(c.device, mixed), c.program) << c.name;
    }
    EXPECT_EQ(platform::from_device_pixels(QPoint(5, 6), {}), QPoint(5, 6)) << "no screen at all";
}

} // namespace
