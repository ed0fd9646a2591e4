// Reading a seal back from a large capture: a record at the very end of
// 50 MB of noise, found and read by the one reader in one pass, and for
// comparison what merely decoding the whole file would cost.
// scripts/bench-read.sh runs these beside grep over the same bytes; set
// MOKUZA_BENCH_READ_FILE to read a file instead of the built-in noise, and
// MOKUZA_VECTOR_LEVEL (plain, sse2, avx2) to time a lower vector level.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "core/sjis.h"
#include "record/record_reader.h"
#include "record/hidden_record.h"

namespace {

constexpr std::size_t kNoiseBytes = 50u << 20;

std::string NoiseWithRecordAtEnd() {
    if (const char* path = std::getenv("MOKUZA_BENCH_READ_FILE")) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::mt19937_64 random(42);
    std::string bytes(kNoiseBytes, '\0');
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        const auto r = random();
        std::memcpy(&bytes[i], &r, 8);
    }
    mokuza::record::HiddenRecordInput in;
    in.organization = u"総務部";
    in.sealDate = u"06.08.25";
    in.personName = u"山田";
    in.serviceDate = u"2006/08/25";
    in.serviceTime = u"9:05:03";
    in.versionLabel = u"3.0 ";
    in.stampedUserCode = u"ABCDEF";
    in.text = std::u16string(4100, u'文');
    // A blank first, so that the noise's last byte cannot pair with the marker.
    return bytes + " " + *mokuza::sjis::Encode(mokuza::record::BuildHiddenRecord(in));
}

const std::string& Capture() {
    static const std::string bytes = NoiseWithRecordAtEnd();
    return bytes;
}

void BM_FindAndReadRecordAtEnd(benchmark::State& state) {
    const std::string& bytes = Capture();
    for (auto _ : state) {
        auto reading = mokuza::record::ReadFirstRecord(bytes);
        if (!reading) state.SkipWithError("no record found");
        benchmark::DoNotOptimize(reading);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_FindAndReadRecordAtEnd)->Unit(benchmark::kMillisecond);

void BM_FindRecordsAtEnd(benchmark::State& state) {
    const std::string& bytes = Capture();
    for (auto _ : state) benchmark::DoNotOptimize(mokuza::record::FindRecords(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_FindRecordsAtEnd)->Unit(benchmark::kMillisecond);

void BM_DecodeWholeFile(benchmark::State& state) {
    const std::string& bytes = Capture();
    for (auto _ : state) benchmark::DoNotOptimize(mokuza::sjis::Decode(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
