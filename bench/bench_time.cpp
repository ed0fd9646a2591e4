// The longest a stamp or start-up can wait for the time: every source
// silent (an HTTP server that accepts and never answers, an NTP server that
// receives and never answers), with the program's own deadline. The figure
// to watch is the real time per iteration, against kTimeServiceDeadline.

#include <benchmark/benchmark.h>

#include "net/time/loopback_servers.h"
#include "platform/net/system_network.h"
#include "time/time_service.h"

namespace mokuza {
namespace {

void RunSilent(benchmark::State& state, bool withJsonEndpoint) {
    test::LoopbackHttpServer http(0, "");
    test::LoopbackNtpServer ntp(nullptr);
    TimeServiceConfig config;  // the shipped deadline
    if (withJsonEndpoint) config.jsonUrl = http.url();
    config.ntp = {"127.0.0.1", ntp.port()};
    platform::SystemNetwork network;
    const TimeServiceClock clock = SystemTimeServiceClock();
    for (auto _ : state) {
        ProgramState program;
        const TimeServiceResult result = TimeService(program, network, config, clock);
        if (result.answered()) state.SkipWithError("a silent source answered");
        benchmark::DoNotOptimize(program.serviceDate);
    }
    state.counters["deadline_ms"] = static_cast<double>(config.deadline.count());
}

void BM_TimeServiceAllSilent_JsonThenNtp(benchmark::State& state) { RunSilent(state, true); }
void BM_TimeServiceAllSilent_NtpOnly(benchmark::State& state) { RunSilent(state, false); }

BENCHMARK(BM_TimeServiceAllSilent_JsonThenNtp)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeServiceAllSilent_NtpOnly)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mokuza
