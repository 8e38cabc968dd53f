// The idle time read from a real X server: it grows while nobody touches
// the keyboard or the mouse, and starts again from nothing at the next
// input (xdotool's, which the server takes as the person's).
#include "platform/x11/screen_saver_idle.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

constexpr int PATIENCE_MS = 10000;
constexpr int POLL_MS = 20;
// Long enough to tell growth from a counter that stands still.
constexpr qint64 GROWTH_MS = 300;

// The first reading that satisfies `wanted`, within the patience.
template <typename Wanted> std::optional<qint64> reading_once(platform::ScreenSaverIdle &idle, Wanted wanted)
{
    QDeadlineTimer deadline(PATIENCE_MS);
    while (!deadline.hasExpired()) {
        const std::optional<qint64> reading = idle.idle_ms();
        if (reading && wanted(*reading))
            return reading;
        QThread::msleep(POLL_MS);
    }
    return std::nullopt;
}

TEST(ScreenSaverIdle, GrowsWithoutInputAndStartsAgainAtTheNextInput)
{
    platform::ScreenSaverIdle idle;
    const std::optional<qint64> first = idle.idle_ms();
    ASSERT_TRUE(first.has_value()) << "Xvfb has the MIT-SCREEN-SAVER extension";

    const std::optional<qint64> grown = reading_once(idle, [&](qint64 ms) { return ms >= *first + GROWTH_MS; });
    ASSERT_TRUE(grown.has_value()) << "the idle time did not grow from " << *first;

    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                                              QStringLiteral("7"), QStringLiteral("5")});
    ASSERT_TRUE(xdotool.waitForFinished(PATIENCE_MS));
    ASSERT_EQ(xdotool.exitCode(), 0);
    EXPECT_TRUE(reading_once(idle, [&](qint64 ms) { return ms < *grown; }).has_value())
        << "the input did not start the idle time again";
}

} // namespace
