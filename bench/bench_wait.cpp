// What a handover pause costs the machine: processor time used by
// WaitCentis(100) with the desktop platform, against the wall time it lasts.
// The waits yield between event passes, so the share should stay far below
// 5 %. Runs on the X display when DISPLAY is set, else on Qt's offscreen
// platform (keys and titles are not involved in a wait).
//
//   build/bench/mokuza_bench --benchmark_filter=WaitCentis

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <ctime>

#include "platform/x11/x11_platform.h"
#include "handover/waits.h"

namespace {

constexpr int kPauseCentis = 100;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "mokuza_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void BM_WaitCentis100_ProcessorShare(benchmark::State& state) {
    EnsureQtApplication();
    mokuza::platform::x11::X11Platform platform;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        const double wall0 = WallSeconds();
        mokuza::handover::WaitCentis(platform, kPauseCentis);
        cpu += ProcessCpuSeconds() - cpu0;
        wall += WallSeconds() - wall0;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
    state.counters["wall_ms"] = benchmark::Counter(wall * 1e3 / static_cast<double>(state.iterations()));
    state.counters["cpu_percent_of_wall"] = benchmark::Counter(wall > 0 ? 100.0 * cpu / wall : 0);
}
BENCHMARK(BM_WaitCentis100_ProcessorShare)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
