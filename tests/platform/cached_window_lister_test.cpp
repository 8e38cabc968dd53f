// One listing serves every pet that asks within a tick, unless the desktop
// changed in between; the news of changes is read once a beat.
#include "platform/cached_window_lister.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace {

class CachedWindowListerTest : public testing::Test {
protected:
    fakes::FakeClock clock;
    fakes::FakeWindowLister lister; // asked through the cache, not through the seam
    platform::CachedWindowLister cached{lister};
};

TEST_F(CachedWindowListerTest, ReusesAListingYoungerThanATickWithNoChangeSince)
{
    lister.windows = {{1, true, QRect(0, 0, 100, 100), QString()}};
    struct Row {
        const char *name;
        double later;
        std::uint64_t changes;
        bool listed_again;
    };
    const std::vector<Row> rows = {
        {"at once", 0.0, 0, false},
        {"just inside the tick", 0.049, 0, false},
        {"a tick later", 0.05, 0, true},
        {"after a change, at the next beat", 0.025, 1, true},
        {"a change while the beat is served waits for the next", 0.015, 1, false},
        {"with the clock set back", -1.0, 0, true},
    };
    const double start = clock.now;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        platform::CachedWindowLister fresh(lister);
        lister.changes = 0;
        lister.windows[0].title = QStringLiteral("first");
        clock.now = start;
        fresh.list_windows(); // listed at `start`

        lister.windows[0].title = QStringLiteral("second");
        lister.changes = row.changes;
        clock.now = start + row.later;
        EXPECT_EQ(fresh.list_windows().at(0).title, row.listed_again ? "second" : "first");
    }
}

TEST_F(CachedWindowListerTest, PassesCapabilityAndChangesThroughOnceABeat)
{
    lister.changes = 12;
    EXPECT_TRUE(cached.can_list_windows());
    EXPECT_EQ(cached.change_count(), 12u);
    lister.changes = 13;
    clock.now += 0.015;
    EXPECT_EQ(cached.change_count(), 12u);
    clock.now += 0.01;
    EXPECT_EQ(cached.change_count(), 13u);
    clock.now -= 1.0; // set back: read again
    lister.changes = 14;
    EXPECT_EQ(cached.change_count(), 14u);

    // Many asks in one tick: one listing.
    for (int i = 0; i < 5; ++i)
        cached.list_windows();
    EXPECT_EQ(lister.calls, 1);
}

} // namespace
