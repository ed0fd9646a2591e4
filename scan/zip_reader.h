#pragma once
// Zip containers (the office documents) read from memory over zlib alone, so
// that every platform reads them alike. Nothing a container declares is
// believed: every offset, size and count is checked against the bytes there
// are before it is used, the central directory is read only as far as it
// lies inside the container, and a member is inflated only as far as its
// reader asks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace mokuza {

struct ZipMember {
    // UTF-8. Names without the UTF-8 flag that are not UTF-8 are taken as
    // Shift_JIS (what Japanese Windows writes); control characters read as
    // '?', so that a name cannot drive the terminal it is shown on.
    std::string name;
    std::uint16_t method = 0;  // kZipStored or kZipDeflated; others cannot be read
    bool encrypted = false;
    std::uint32_t crc = 0;
    // As the central directory declares them (zip64 sizes included).
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeaderOffset = 0;

    bool isFolder() const { return !name.empty() && name.back() == '/'; }
};

inline constexpr std::uint16_t kZipStored = 0;
inline constexpr std::uint16_t kZipDeflated = 8;

// The members of the container, in the order of its central directory.
// The failure says what is wrong with the container, in Japanese.
Expected<std::vector<ZipMember>> ReadZipDirectory(std::string_view container);

// Reads the content of one member after another, piece by piece: stored
// bytes are copied, deflated ones inflated with one zlib state kept for
// every member. A member read to its end is checked against its CRC.
class ZipMemberReader {
public:
    ZipMemberReader();
    ~ZipMemberReader();
    ZipMemberReader(const ZipMemberReader&) = delete;
    ZipMemberReader& operator=(const ZipMemberReader&) = delete;

    // Starts on member of container (the bytes must outlive the reading).
    // Fails when its local header or its data is not inside the container,
    // or when it is encrypted or compressed in a way not read here.
    Status open(std::string_view container, const ZipMember& member);

    // Up to n content bytes into out; 0 once the member has ended. Fails
    // on damaged data, data that ends early, or a CRC that does not match.
    Expected<std::size_t> read(char* out, std::size_t n);

private:
    struct State;
    State* state_;
};

}  // namespace mokuza
