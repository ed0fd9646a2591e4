// The stamp command's own cost. Two figures:
//   - BM_StampOwnWork: one whole stamp on the fake platform, whose clock
//     only moves on paper, so the real time per iteration is the command's
//     own work (seal, record, read-back, clipboard formats) without any
//     of the handover's pauses. Goal: under 20 ms.
//   - BM_StampProcessorShare: one whole stamp with the pauses really
//     waited; the counter cpu_percent is the process's processor time over
//     the wall time of the stamp. Goal: under 5 %.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/fake/fake_platform.h"
#include "platform/program_windows.h"
#include "stamp/stamp_command.h"
#include "support/temp_folder.h"

namespace mokuza {
namespace {

using platform::Window;

class BenchWindows : public platform::ProgramWindows {
public:
    void show(Window) override {}
    void hide(Window) override {}
    void minimise(Window) override {}
    bool isVisible(Window) override { return true; }
    std::u16string text(platform::Control control) override {
        return control == platform::Control::EmbeddedTextBox ? std::u16string(2000, u'文') : u"pass";
    }
    void setText(platform::Control, std::u16string_view) override {}
    bool isSelected(platform::Control) override { return true; }
    void setControlVisible(platform::Control, bool) override {}
};

// The fake platform on the real clock: idle really sleeps.
class RealTimePlatform : public platform::FakePlatform {
public:
    Clock::time_point now() override { return Clock::now(); }
    void idle(std::chrono::milliseconds maxWait) override { std::this_thread::sleep_for(maxWait); }
};

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

stamp::StampServices Services(platform::Platform& p, BenchWindows& w, ProgramState& s) {
    return stamp::StampServices{
        .platform = p,
        .windows = w,
        .state = s,
        .queryTime =
            [&s] {
                s.serviceDate = u"2026/12/12";
                s.serviceTime = u"9:05:03";
            },
        .sealClock = [] { return TimeOfDay{9, 5, 3}; },
    };
}

ProgramState BenchState(const test::TempFolder& folder) {
    ProgramState s;
    s.workFolder = folder.path();
    s.userCode = u"BENCHMRK";
    s.sealDate = u"26.12.12";
    return s;
}

void BM_StampOwnWork(benchmark::State& bench) {
    test::TempFolder folder;
    ProgramState s = BenchState(folder);
    BenchWindows windows;
    for (auto _ : bench) {
        platform::FakePlatform platform;
        if (stamp::RunStamp(Services(platform, windows, s)) != stamp::StampOutcome::Pasted) {
            bench.SkipWithError("stamp did not paste");
        }
    }
}
BENCHMARK(BM_StampOwnWork)->Unit(benchmark::kMillisecond);

void BM_StampProcessorShare(benchmark::State& bench) {
    test::TempFolder folder;
    ProgramState s = BenchState(folder);
    BenchWindows windows;
    double cpu = 0;
    double wall = 0;
    for (auto _ : bench) {
        RealTimePlatform platform;
        const double cpu0 = ProcessSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        if (stamp::RunStamp(Services(platform, windows, s)) != stamp::StampOutcome::Pasted) {
            bench.SkipWithError("stamp did not paste");
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        cpu += ProcessSeconds() - cpu0;
    }
    bench.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
    bench.counters["stamp_wall_ms"] = 1000.0 * wall / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_StampProcessorShare)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace mokuza
