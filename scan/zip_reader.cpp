/*
 * Reads a zip container held in memory. ReadZipDirectory searches backward for end-record
 * signatures, follows a zip64 locator when one sits just before the end record, and parses the
 * central directory into ZipMember values, checking each offset, count and length against the
 * bytes first. ZipMemberReader then takes one member at a time: open finds the data through the
 * member's local header and resets the shared raw-deflate state, and read hands out stored or
 * inflated bytes in pieces while keeping a running CRC. State keeps pointers into the container
 * and to the member, so both must outlive the reading.
 */
#include "scan/zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "core/sjis.h"
#include "core/utf.h"

namespace mokuza {
namespace {

constexpr std::string_view kEndSignature = "PK\x05\x06";
constexpr std::string_view kZip64EndSignature = "PK\x06\x06";
constexpr std::string_view kZip64LocatorSignature = "PK\x06\x07";
constexpr std::string_view kCentralSignature = "PK\x01\x02";
constexpr std::string_view kLocalSignature = "PK\x03\x04";

// Fixed part of each record, before its variable-length name, extra or comment.
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::size_t kZip64EndBytes = 56;
constexpr std::size_t kCentralBytes = 46;
constexpr std::size_t kLocalBytes = 30;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
// A 32-bit field holding all ones means the real value is in the zip64 extra field.
constexpr std::uint32_t kNoValue32 = 0xFFFFFFFF;
constexpr std::uint16_t kNoValue16 = 0xFFFF;

constexpr std::uint16_t kFlagEncrypted = 1u << 0;
constexpr std::uint16_t kFlagUtf8Name = 1u << 11;

constexpr std::u16string_view kNoEnd = u"終端レコードがありません";
constexpr std::u16string_view kSpansDisks = u"複数のディスクに分かれたZIPには対応していません";
constexpr std::u16string_view kBadZip64End = u"ZIP64の終端レコードが壊れています";
constexpr std::u16string_view kDirectoryOutside = u"中央ディレクトリがファイルの外を指しています";
constexpr std::u16string_view kDirectoryDamaged = u"中央ディレクトリが壊れています";
constexpr std::u16string_view kNoLocalHeader = u"メンバーの見出しがありません";
constexpr std::u16string_view kDataOutside = u"メンバーのデータがファイルの外にあります";
constexpr std::u16string_view kUnknownMethod = u"この圧縮方式には対応していません";
constexpr std::u16string_view kEncrypted = u"暗号化されています";
constexpr std::u16string_view kDataDamaged = u"圧縮データが壊れています";
constexpr std::u16string_view kDataEndsEarly = u"圧縮データが途中で終わっています";
constexpr std::u16string_view kCrcMismatch = u"CRCが一致しません";

Failure Fail(std::u16string_view message) { return Failure{std::u16string(message)}; }

// Little-endian fields of a record that lies wholly inside the bytes.
class Fields {
public:
    // No bounds are checked here: callers pass a slice already known to hold every offset they
    // read.
    explicit Fields(std::string_view record) : p_(reinterpret_cast<const unsigned char*>(record.data())) {}
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(p_[at] | p_[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }
    std::uint64_t u64(std::size_t at) const { return u32(at) | static_cast<std::uint64_t>(u32(at + 4)) << 32; }

private:
    const unsigned char* p_;
};

// bytes[at, at + n) when that lies inside bytes.
std::optional<std::string_view> Slice(std::string_view bytes, std::uint64_t at, std::uint64_t n) {
    // Written so that at + n is never computed: at = 10 with n = UINT64_MAX would wrap around,
    // while n > size - at rejects it.
    if (at > bytes.size() || n > bytes.size() - at) return std::nullopt;
    return bytes.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
}

struct DirectoryPlace {
    std::uint64_t entries = 0;
    std::uint64_t offset = 0;
    std::uint64_t bytes = 0;
};

// The zip64 end record the locator before the end record points to, when
// there is one.
Expected<std::optional<DirectoryPlace>> ReadZip64End(std::string_view container, std::size_t endAt) {
    // The 20-byte locator must sit directly before the end record; without room for it, or without
    // its signature, the plain end record is used.
    if (endAt < kZip64LocatorBytes) return std::optional<DirectoryPlace>();
    const std::string_view locator = container.substr(endAt - kZip64LocatorBytes, kZip64LocatorBytes);
    if (locator.substr(0, 4) != kZip64LocatorSignature) return std::optional<DirectoryPlace>();
    const Fields l(locator);
    // Offset 4 is the disk holding the zip64 end record and offset 16 the total disk count;
    // anything but disk 0 of at most one disk is refused.
    if (l.u32(4) != 0 || l.u32(16) > 1) return Fail(kSpansDisks);
    const auto record = Slice(container, l.u64(8), kZip64EndBytes);
    if (!record || record->substr(0, 4) != kZip64EndSignature) return Fail(kBadZip64End);
    const Fields z(*record);
    // Both disk numbers must be 0, and the entries on this disk (24) must equal the total entries
    // (32).
    if (z.u32(16) != 0 || z.u32(20) != 0 || z.u64(24) != z.u64(32)) return Fail(kSpansDisks);
    return std::optional<DirectoryPlace>(DirectoryPlace{z.u64(32), z.u64(48), z.u64(40)});
}

// The end record at at, when it is one: a signature with room for the
// record behind it.
Expected<DirectoryPlace> ReadEndAt(std::string_view container, std::size_t at) {
    // The caller only passes positions with at least 22 bytes after them, so every field read here
    // lies inside.
    const Fields e(container.substr(at, kEndBytes));
    auto zip64 = ReadZip64End(container, at);
    if (!zip64) return Failure{zip64.error()};
    // When a zip64 end record exists, its 64-bit count, size and offset replace the end record's
    // fields entirely.
    if (*zip64) return **zip64;
    if (e.u16(4) != 0 || e.u16(6) != 0 || e.u16(8) != e.u16(10)) return Fail(kSpansDisks);
    return DirectoryPlace{e.u16(10), e.u32(16), e.u32(12)};
}

// End records are looked for from the end back through the longest comment
// there may be (a comment may hold the signature too); only the last few
// are tried, since each may claim a directory as large as the file.
constexpr std::size_t kEndCandidatesTried = 8;

// Kept as is when flagged UTF-8 or when it converts as UTF-8; otherwise it is decoded as Shift_JIS
// and re-encoded as UTF-8.
std::string ShownName(std::string_view raw, bool utf8Flag) {
    std::string name;
    if (utf8Flag || Utf8ToUtf16(raw))
        name.assign(raw);
    else
        name = Utf16ToUtf8(sjis::Decode(raw));
    for (char& c : name) {
        const auto b = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and 0x7F are replaced, so multibyte UTF-8 sequences stay whole.
        if (b < 0x20 || b == 0x7F) c = '?';
    }
    return name;
}

// The zip64 values of the fields that hold all ones, in their fixed order.
bool ReadZip64Extra(std::string_view extra, ZipMember& m, bool wantSize, bool wantCompressed, bool wantOffset) {
    // Each extra field is a 2-byte id and a 2-byte length followed by that many bytes.
    while (extra.size() >= 4) {
        const Fields f(extra);
        const std::uint16_t id = f.u16(0);
        const std::size_t length = f.u16(2);
        if (length > extra.size() - 4) return false;
        const std::string_view body = extra.substr(4, length);
        if (id == kZip64ExtraId) {
            const Fields b(body);
            std::size_t at = 0;
            // Only the fields asked for are present, packed in this order: wanting only the offset
            // reads it from body offset 0.
            for (auto [want, field] : {std::pair{wantSize, &m.size}, {wantCompressed, &m.compressedSize}, {wantOffset, &m.localHeaderOffset}}) {
                if (!want) continue;
                if (at + 8 > body.size()) return false;
                *field = b.u64(at);
                at += 8;
            }
            return true;
        }
        extra.remove_prefix(4 + length);
    }
    // With no zip64 field at all, the entry is consistent only if none of its values was all ones.
    return !wantSize && !wantCompressed && !wantOffset;
}

}  // namespace

namespace {

Expected<std::vector<ZipMember>> ReadDirectoryAt(std::string_view container, const DirectoryPlace& place) {
    const auto directory = Slice(container, place.offset, place.bytes);
    if (!directory) return Fail(kDirectoryOutside);
    // Every entry takes at least its fixed part: a count beyond that is a
    // lie, found before anything is reserved for it.
    if (place.entries > directory->size() / kCentralBytes) return Fail(kDirectoryDamaged);

    std::vector<ZipMember> members;
    // The check above bounds this: a 4,600-byte directory lets at most 100 entries be reserved.
    members.reserve(static_cast<std::size_t>(place.entries));
    std::string_view rest = *directory;
    for (std::uint64_t i = 0; i < place.entries; ++i) {
        if (rest.size() < kCentralBytes || rest.substr(0, 4) != kCentralSignature) return Fail(kDirectoryDamaged);
        const Fields c(rest);
        // An entry occupies 46 bytes plus these three lengths, which are checked against what
        // remains before any is sliced.
        const std::size_t nameBytes = c.u16(28), extraBytes = c.u16(30), commentBytes = c.u16(32);
        if (nameBytes + extraBytes + commentBytes > rest.size() - kCentralBytes) return Fail(kDirectoryDamaged);
        ZipMember m;
        const std::uint16_t flags = c.u16(8);
        m.method = c.u16(10);
        m.encrypted = (flags & kFlagEncrypted) != 0;
        m.crc = c.u32(16);
        m.compressedSize = c.u32(20);
        m.size = c.u32(24);
        m.localHeaderOffset = c.u32(42);
        m.name = ShownName(rest.substr(kCentralBytes, nameBytes), (flags & kFlagUtf8Name) != 0);
        const std::string_view extra = rest.substr(kCentralBytes + nameBytes, extraBytes);
        if (!ReadZip64Extra(extra, m, m.size == kNoValue32, m.compressedSize == kNoValue32, m.localHeaderOffset == kNoValue32))
            return Fail(kDirectoryDamaged);
        // Offset 34 is the disk where the member starts; 0xFFFF is let through as the zip64
        // marker.
        if (c.u16(34) != 0 && c.u16(34) != kNoValue16) return Fail(kSpansDisks);
        members.push_back(std::move(m));
        rest.remove_prefix(kCentralBytes + nameBytes + extraBytes + commentBytes);
    }
    return members;
}

}  // namespace

Expected<std::vector<ZipMember>> ReadZipDirectory(std::string_view container) {
    if (container.size() < kEndBytes) return Fail(kNoEnd);
    // The end record may be followed by a comment of up to 65535 bytes: a 100,000-byte container
    // gives lowest = 100000 - 22 - 65535 = 34443, a 100-byte one gives 0.
    const std::size_t lowest = container.size() - kEndBytes - std::min(container.size() - kEndBytes, kLongestComment);
    std::optional<Failure> first;
    std::size_t tried = 0;
    // Searching from size - 22 leaves room for a whole end record behind every candidate.
    for (std::size_t at = container.rfind(kEndSignature, container.size() - kEndBytes);
         at != std::string_view::npos && at >= lowest && tried < kEndCandidatesTried;
         at = at == 0 ? std::string_view::npos : container.rfind(kEndSignature, at - 1), ++tried) {
        auto place = ReadEndAt(container, at);
        auto members = place ? ReadDirectoryAt(container, *place) : Expected<std::vector<ZipMember>>(Failure{place.error()});
        if (members) return members;
        // Keeps the failure of the candidate nearest the end, which is what gets reported when no
        // candidate yields a directory.
        if (!first) first = Failure{members.error()};
    }
    return first ? *first : Fail(kNoEnd);
}

struct ZipMemberReader::State {
    z_stream z{};
    bool zReady = false;
    std::string_view data;  // the compressed bytes not yet given to zlib (or stored bytes not yet copied)
    const ZipMember* member = nullptr;
    std::uint32_t crc = 0;
    // Starts ended, so read before any successful open returns 0.
    bool ended = true;
    std::u16string failure;  // found, not yet told
};

ZipMemberReader::ZipMemberReader() : state_(new State) {
    // Raw deflate: members carry no zlib header.
    state_->zReady = inflateInit2(&state_->z, -MAX_WBITS) == Z_OK;
}

ZipMemberReader::~ZipMemberReader() {
    if (state_->zReady) inflateEnd(&state_->z);
    delete state_;
}

Status ZipMemberReader::open(std::string_view container, const ZipMember& member) {
    State& s = *state_;
    // Cleared before any check, so a failed open leaves the reader ended and drops a failure left
    // untold by the previous member.
    s.ended = true;
    s.failure.clear();
    if (member.encrypted) return Fail(kEncrypted);
    if (member.method != kZipStored && member.method != kZipDeflated) return Fail(kUnknownMethod);
    const auto local = Slice(container, member.localHeaderOffset, kLocalBytes);
    if (!local || local->substr(0, 4) != kLocalSignature) return Fail(kNoLocalHeader);
    // The local header's own name and extra lengths place the data; they
    // may differ from the central directory's.
    const Fields l(*local);
    // The local header's name length (26) and extra length (28) follow its fixed 30 bytes; the sum
    // is 64-bit so it cannot wrap.
    const std::uint64_t dataAt = member.localHeaderOffset + kLocalBytes + l.u16(26) + l.u16(28);
    // The compressed size comes from the central directory, since a local header may leave it
    // unset.
    const auto data = Slice(container, dataAt, member.compressedSize);
    if (!data) return Fail(kDataOutside);
    if (member.method == kZipDeflated) {
        if (!s.zReady || inflateReset(&s.z) != Z_OK) return Fail(kDataDamaged);
        // inflateReset keeps the input pointer of the member before.
        s.z.next_in = nullptr;
        s.z.avail_in = 0;
    }
    s.data = *data;
    s.member = &member;
    // The CRC starts from zlib's initial value and is extended with each piece handed out.
    s.crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    s.ended = false;
    return success();
}

Expected<std::size_t> ZipMemberReader::read(char* out, std::size_t n) {
    State& s = *state_;
    // A failure found after some output comes on the call after that output.
    if (!s.failure.empty()) {
        s.ended = true;
        return Failure{std::exchange(s.failure, {})};
    }
    // A call asking for 0 bytes returns 0 without ending the member.
    if (s.ended || n == 0) return std::size_t{0};
    std::size_t given = 0;
    bool streamEnded = false;
    if (s.member->method == kZipStored) {
        given = std::min(n, s.data.size());
        std::copy_n(s.data.data(), given, out);
        s.data.remove_prefix(given);
        // A stored member ends once its bytes are all copied; an empty one ends on the first call
        // and goes straight to the CRC check.
        streamEnded = s.data.empty();
    } else {
        // zlib counts in 32-bit units: input and output go in slices.
        constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max();
        z_stream& z = s.z;
        while (given < n) {
            // Input is refilled only after zlib has used up the previous slice.
            if (z.avail_in == 0) {
                const std::size_t slice = std::min(s.data.size(), kMaxSlice);
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data.data()));
                z.avail_in = static_cast<uInt>(slice);
                s.data.remove_prefix(slice);
            }
            const std::size_t room = std::min(n - given, kMaxSlice);
            z.next_out = reinterpret_cast<Bytef*>(out + given);
            z.avail_out = static_cast<uInt>(room);
            const int rc = ::inflate(&z, Z_NO_FLUSH);
            given += room - z.avail_out;
            if (rc == Z_STREAM_END) {
                streamEnded = true;
                break;
            }
            // No compressed bytes left and no progress possible: the stream was cut short.
            if (rc == Z_BUF_ERROR && z.avail_in == 0 && s.data.empty()) {
                s.failure = kDataEndsEarly;
                break;
            }
            if (rc != Z_OK && rc != Z_BUF_ERROR) {
                s.failure = kDataDamaged;
                break;
            }
        }
    }
    // The CRC covers exactly the bytes produced by this call.
    s.crc = static_cast<std::uint32_t>(crc32_z(s.crc, reinterpret_cast<const Bytef*>(out), given));
    if (streamEnded) {
        s.ended = true;
        // A mismatch is stored, not returned, so this call's bytes still reach the caller and the
        // failure comes on the next call.
        if (s.crc != s.member->crc) s.failure = kCrcMismatch;
    }
    // When no bytes were produced, the failure is returned now rather than a 0 that would read as
    // a clean end; the nested call returns at once through the failure branch.
    if (given == 0 && !s.failure.empty()) return read(out, n);
    return given;
}

}  // namespace mokuza
