// What one scan of the desktop's windows costs on X11, and what asking for
// changes costs on every tick, against the server DISPLAY names. Run it with
// bench/x11_scan.sh, which opens 50 client windows under openbox first.
#include "platform/x11/listing_rules.h"
#include "platform/x11/xcb_connection.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

platform::X11WindowLister make_lister()
{
    return platform::X11WindowLister(platform::open_xcb_connection,
                                     std::uint32_t(QCoreApplication::applicationPid()));
}

void x11_scan(benchmark::State &state)
{
    const platform::X11WindowLister lister = make_lister();
    std::size_t windows = 0;
    for (auto _ : state)
        windows = lister.list_windows().size();
    if (windows == 0)
        state.SkipWithError("no windows listed: is an X server with client windows in DISPLAY?");
    state.counters["windows"] = double(windows);
}
BENCHMARK(x11_scan)->Unit(benchmark::kMicrosecond);

// Every pet asks on every tick; with nothing happening the answer must be
// nearly free.
void x11_change_count_when_quiet(benchmark::State &state)
{
    const platform::X11WindowLister lister = make_lister();
    lister.list_windows();
    for (auto _ : state)
        benchmark::DoNotOptimize(lister.change_count());
}
BENCHMARK(x11_change_count_when_quiet);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
