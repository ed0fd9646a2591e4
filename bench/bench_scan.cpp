// mokuza scan over bytes in memory, without the file system: one large
// buffer of noise with a few stamped seals in it, one zip container with
// stored and deflated members, and the fixtures' office documents one after
// another (the per-document costs of a folder). The parts of the large scan
// are measured on their own too: the character count, the marker pass and
// the zlib header pass. scripts/bench-scan.sh measures the command itself
// beside grep over the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "record/record_reader.h"
#include "scan/scan.h"
#include "scan/scan_inflate.h"
#include "unit/scan/scan_samples.h"

namespace {

constexpr std::size_t kLargeBytes = 64u << 20;
constexpr int kSealsInLarge = 4;

std::string Noise(std::size_t bytes, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::string out(bytes, '\0');
    for (std::size_t i = 0; i + 8 <= out.size(); i += 8) {
        const auto r = random();
        std::memcpy(&out[i], &r, 8);
    }
    return out;
}

const std::string& Seal() {
    static const std::string seal = mokuza::test::StampedSeal(mokuza::test::SealInput(u"山田", u"見積書"));
    return seal;
}

// Noise with a stamped seal file at the end of each quarter.
const std::string& Large() {
    static const std::string bytes = [] {
        std::string out = Noise(kLargeBytes, 42);
        for (int i = 1; i <= kSealsInLarge; ++i) out.replace(i * (kLargeBytes / kSealsInLarge) - Seal().size(), Seal().size(), Seal());
        return out;
    }();
    return bytes;
}

std::string XmlLike(std::size_t bytes) {
    std::string out;
    for (int row = 1; out.size() < bytes; ++row)
        out += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\" t=\"s\"><v>" + std::to_string(row * 7) +
               "</v></c><c r=\"B" + std::to_string(row) + "\"><f>SUM(A1:A" + std::to_string(row) + ")</f></c></row>\n";
    return out;
}

// A workbook-like container: text members, a deflated and a stored seal, a
// picture of noise (compressed data does not compress).
const std::string& Container() {
    static const std::string bytes = mokuza::test::ZipOf({
        {"[Content_Types].xml", XmlLike(2 * 1024)},
        {"xl/worksheets/sheet1.xml", XmlLike(4u << 20)},
        {"xl/worksheets/sheet2.xml", XmlLike(1u << 20)},
        {"xl/media/image1.wmf", Seal()},
        {"xl/media/image2.wmf", Seal(), false},
        {"xl/media/image3.png", Noise(2u << 20, 7), false},
    });
    return bytes;
}

void ScanAndCount(benchmark::State& state, std::string_view bytes, int expectedRecords) {
    int records = 0;
    mokuza::ScanSink sink;
    sink.record = [&](const mokuza::ScannedRecord& r) { records += r.reading.ok() ? 1 : 0; };
    for (auto _ : state) {
        records = 0;
        benchmark::DoNotOptimize(mokuza::ScanBytes(bytes, {}, sink));
    }
    if (records != expectedRecords) state.SkipWithError("wrong number of seals found");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ScanLargeBuffer(benchmark::State& state) { ScanAndCount(state, Large(), kSealsInLarge); }
BENCHMARK(BM_ScanLargeBuffer)->Unit(benchmark::kMillisecond);

void BM_ScanZipContainer(benchmark::State& state) { ScanAndCount(state, Container(), 2); }
BENCHMARK(BM_ScanZipContainer)->Unit(benchmark::kMillisecond);

// The office documents LibreOffice saved with a seal, each scanned as a
// file of a folder would be: per-document setup dominates.
void BM_ScanOfficeFixtures(benchmark::State& state) {
    const auto fixtures = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures";
    std::vector<std::string> documents;
    for (const char* name : {"stamped.xlsx", "stamped.ods", "stamped-emf.xlsx"}) {
        std::ifstream in(fixtures / name, std::ios::binary);
        documents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (documents.back().empty()) return state.SkipWithError("fixture missing");
    }
    std::size_t total = 0;
    for (const auto& d : documents) total += d.size();
    mokuza::ScanSink sink;
    for (auto _ : state) {
        for (const auto& d : documents) benchmark::DoNotOptimize(mokuza::ScanBytes(d, {}, sink));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * documents.size()));
}
BENCHMARK(BM_ScanOfficeFixtures)->Unit(benchmark::kMicrosecond);

// The passes of the large scan, each over the whole buffer.
void BM_LargeCountCharacters(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(mokuza::record::CountCharacters(Large(), Large().size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Large().size()));
}
BENCHMARK(BM_LargeCountCharacters)->Unit(benchmark::kMillisecond);

void BM_LargeFindRecords(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(mokuza::record::FindRecords(Large()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Large().size()));
}
BENCHMARK(BM_LargeFindRecords)->Unit(benchmark::kMillisecond);

void BM_LargeFindZlibHeaders(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t headers = 0;
        for (auto at = mokuza::FindZlibHeader(Large(), 0); at; at = mokuza::FindZlibHeader(Large(), *at + 1)) ++headers;
        benchmark::DoNotOptimize(headers);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Large().size()));
}
BENCHMARK(BM_LargeFindZlibHeaders)->Unit(benchmark::kMillisecond);

}  // namespace
