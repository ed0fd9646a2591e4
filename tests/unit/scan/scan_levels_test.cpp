// The scan's own byte pass (zlib headers) at every vector level this machine
// has, alone against a plain byte loop and within whole scans.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "scan/scan.h"
#include "scan/scan_inflate.h"
#include "support/vector_levels.h"
#include "unit/scan/scan_samples.h"

namespace mokuza {
namespace {

class ScanLevels : public test::AtEveryVectorLevel {};
MOKUZA_AT_EVERY_VECTOR_LEVEL(ScanLevels);

TEST_P(ScanLevels, FindZlibHeaderFindsEveryHeaderAPlainByteLoopFinds) {
    // Headers with every level byte and block type, also the reserved one
    // that no stream starts with, at every place of the search blocks.
    std::mt19937 random(3);
    const std::string alphabet("\x78\x78\x01\x5E\x9C\xDA\x06\x07\x00", 9);
    auto plain = [](std::string_view b, std::size_t from) -> std::optional<std::size_t> {
        for (std::size_t i = from; i + 3 <= b.size(); ++i) {
            const auto c = static_cast<unsigned char>(b[i + 1]);
            const bool level = c == 0x01 || c == 0x5E || c == 0x9C || c == 0xDA;
            if (b[i] == '\x78' && level && ((static_cast<unsigned char>(b[i + 2]) >> 1) & 3) != 3) return i;
        }
        return std::nullopt;
    };
    for (int round = 0; round < 400; ++round) {
        std::string bytes(random() % 200, '\0');
        for (char& c : bytes) c = random() % 4 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        for (std::size_t from = 0; from <= bytes.size(); from += 1 + random() % 7)
            ASSERT_EQ(FindZlibHeader(bytes, from), plain(bytes, from)) << "round " << round << " from " << from;
    }
}

TEST_P(ScanLevels, SealsInNoiseAndInStreamsAreFoundAtTheirPlaces) {
    std::mt19937 random(5);
    std::string noise(1 << 20, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::string seal = test::StampedSeal(test::SealInput(u"山田", u"本文"));
    const std::string stream = test::ZlibStream(test::StampedSeal(test::SealInput(u"佐藤", u"圧縮")));
    // Odd places, so that no pass meets them on a block boundary; a byte
    // below 0x80 before each keeps noise from taking its first byte.
    const std::size_t sealAt = 300001, streamAt = 700003;
    noise[sealAt - 1] = ' ';
    noise[streamAt - 1] = ' ';
    noise.replace(sealAt, seal.size(), seal);
    noise.replace(streamAt, stream.size(), stream);
    std::vector<std::pair<std::optional<std::uint64_t>, std::uint64_t>> places;
    std::vector<std::u16string> names;
    ScanSink sink;
    sink.record = [&](const ScannedRecord& r) {
        if (!r.reading) return;  // noise may hold a broken marker; none here is a seal
        places.push_back({r.place.streamOffset, r.place.byteOffset});
        names.push_back(r.reading->personName);
    };
    EXPECT_TRUE(ScanBytes(noise, {}, sink));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"山田", u"佐藤"}));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], (std::pair<std::optional<std::uint64_t>, std::uint64_t>{std::nullopt, sealAt + record::kRecordPosition}));
    EXPECT_EQ(places[1], (std::pair<std::optional<std::uint64_t>, std::uint64_t>{streamAt, record::kRecordPosition}));
}

}  // namespace
}  // namespace mokuza
