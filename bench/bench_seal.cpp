// Personalising a seal: a copy of the ~70 kB template and one scan over it.
// Runs at the start of every stamp, so it should stay in microseconds.

#include <benchmark/benchmark.h>

#include "seal/personalise.h"
#include "seal/template.h"

namespace {

void BM_PersonaliseBytes(benchmark::State& state) {
    const auto sealTemplate = mokuza::LookupTemplate(static_cast<int>(state.range(0)));
    if (!sealTemplate) {
        state.SkipWithError("template missing");
        return;
    }
    mokuza::SealValues values;
    values.organization = u"総務部";
    values.personName = u"山田";
    values.sealDate = u"24.01.09";
    values.serviceTime = u"9:05:03";
    values.userCode = u"ABCDEFGH";
    values.versionLabel = u"3.0 ";
    values.templateNumber = static_cast<int>(state.range(0));
    values.pcTime = u"7:04:09";
    for (auto _ : state) {
        auto bytes = mokuza::PersonaliseBytes(*sealTemplate, values);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(sealTemplate->bytes.size()));
}
BENCHMARK(BM_PersonaliseBytes)->Arg(18)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
