#include "scan/scan.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "core/utf.h"
#include "record/record_reader.h"
#include "scan/guarded_mapping.h"
#include "scan/scan_buffer.h"
#include "scan/scan_inflate.h"
#include "scan/zip_reader.h"

namespace mokuza {
namespace {

constexpr std::string_view kZipLocalHeader = "PK\x03\x04";
constexpr std::string_view kZipEmptyArchive = "PK\x05\x06";
// Read size for zip members: bounds are checked between reads.
constexpr std::size_t kMemberReadChunk = 256 * 1024;

bool LooksLikeZip(std::string_view bytes) {
    return bytes.substr(0, 4) == kZipLocalHeader || bytes.substr(0, 4) == kZipEmptyArchive;
}

std::u16string WithDetail(std::u16string_view message, std::u16string_view detail) {
    std::u16string text(message);
    if (!detail.empty()) text += u"（" + std::u16string(detail) + u"）";
    return text;
}

// The records in one part's bytes, in order.
void ReportRecords(std::string_view bytes, const ScanPlace& where, const ScanSink& sink) {
    record::ForEachRecord(bytes, [&](const record::FoundRecord& found, const Expected<record::SealReading>& reading) {
        if (!sink.record) return;
        ScannedRecord record{where, found.kind, reading};
        record.place.byteOffset = found.byteOffset;
        sink.record(record);
    });
}

// What a scan needs besides the file's bytes. It is kept from one file to
// the next on the same thread, so that a folder of small documents does not
// allocate, and fault in, fresh memory and a fresh zlib state for each.
struct ScanScratch {
    StreamInflater inflater;
    ZipMemberReader memberReader;
    ScanBuffer file;     // a small file's content
    ScanBuffer stream;   // one inflated zlib stream
    std::deque<ScanBuffer> members;  // one per nesting level; a deque keeps outer levels in place as it grows
};

// Buffers that grew beyond this are given back after a file, so that one
// huge member does not keep its memory for the rest of a long scan.
constexpr std::size_t kKeptScratchBytes = 8 * kMebibyte;

// The thread's scratch while no scan of the same thread uses it (a sink that
// scans from inside a scan gets a scratch of its own).
class ScratchLease {
public:
    ScratchLease() {
        if (!inUse_) {
            inUse_ = true;
            leased_ = true;
            if (!kept_) kept_ = std::make_unique<ScanScratch>();
            scratch_ = kept_.get();
        } else {
            own_ = std::make_unique<ScanScratch>();
            scratch_ = own_.get();
        }
    }
    ~ScratchLease() {
        if (!leased_) return;
        for (ScanBuffer* b : {&kept_->file, &kept_->stream}) b->releaseIfLargerThan(kKeptScratchBytes);
        for (ScanBuffer& b : kept_->members) b.releaseIfLargerThan(kKeptScratchBytes);
        inUse_ = false;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    ScanScratch& operator*() const { return *scratch_; }

private:
    static thread_local std::unique_ptr<ScanScratch> kept_;
    static thread_local bool inUse_;
    std::unique_ptr<ScanScratch> own_;
    ScanScratch* scratch_ = nullptr;
    bool leased_ = false;
};
thread_local std::unique_ptr<ScanScratch> ScratchLease::kept_;
thread_local bool ScratchLease::inUse_ = false;

class Walker {
public:
    Walker(const ScanLimits& limits, const ScanSink& sink, ScanScratch& scratch)
        : limits_(limits),
          sink_(sink),
          inflater_(scratch.inflater),
          memberReader_(scratch.memberReader),
          streamBuffer_(scratch.stream),
          memberBuffers_(scratch.members) {}

    bool allRead() const { return allRead_; }

    void problem(const ScanPlace& where, std::u16string message) {
        allRead_ = false;
        if (sink_.problem) sink_.problem({where, std::move(message)});
    }

    // One part: a file's bytes or a member's. Zip containers are opened,
    // anything else is searched as it is.
    void scanPart(std::string_view bytes, const std::vector<std::string>& members) {
        if (LooksLikeZip(bytes)) {
            if (static_cast<int>(members.size()) < limits_.maxZipDepth) {
                if (scanZip(bytes, members)) return;
            } else {
                problem({members, {}, 0}, std::u16string(kScanTooDeep));
            }
        }
        scanBytes(bytes, members);
    }

private:
    std::uint64_t budgetLeft() const { return limits_.fileBytes - std::min(limits_.fileBytes, inflated_); }

    void spendBudget(std::uint64_t bytes) { inflated_ += bytes; }

    bool budgetSpent(const std::vector<std::string>& members) {
        if (budgetLeft() > 0) return false;
        if (!budgetReported_) problem({members, {}, 0}, std::u16string(kScanFileBudgetSpent));
        budgetReported_ = true;
        return true;
    }

    // Records in bytes, then in every zlib stream they hold.
    void scanBytes(std::string_view bytes, const std::vector<std::string>& members) {
        ReportRecords(bytes, {members, {}, 0}, sink_);
        ScanBuffer& inflated = streamBuffer_;
        for (auto at = FindZlibHeader(bytes, 0); at; at = FindZlibHeader(bytes, *at)) {
            if (budgetSpent(members)) return;
            const std::uint64_t bound = std::min(limits_.streamBytes, budgetLeft());
            const InflateResult result = inflater_.inflate(bytes.substr(*at), bound, inflated);
            spendBudget(inflated.size());
            // No record fits in a stream that inflates to less.
            if (inflated.size() >= record::kShortestRecordBytes) ReportRecords(inflated.bytes(), {members, *at, 0}, sink_);
            if (result.end == InflateResult::End::Capped && bound == limits_.streamBytes)
                problem({members, *at, 0}, std::u16string(kScanStreamTooLarge));
            // A whole stream is compressed data: no header inside it is real.
            *at += result.end == InflateResult::End::Complete ? std::max<std::size_t>(result.inputUsed, 1) : 1;
        }
    }

    // False when bytes is no zip after all (then they are searched as bytes).
    bool scanZip(std::string_view bytes, const std::vector<std::string>& members) {
        const auto directory = ReadZipDirectory(bytes);
        if (!directory) {
            problem({members, {}, 0}, WithDetail(kScanDamagedZip, directory.error()));
            // Stored members are still plain bytes in a damaged container.
            return false;
        }
        for (std::size_t i = 0; i < directory->size(); ++i) scanMember(bytes, (*directory)[i], i, members);
        return true;
    }

    void scanMember(std::string_view container, const ZipMember& member, std::size_t index, const std::vector<std::string>& outer) {
        std::vector<std::string> members = outer;
        members.push_back(member.name.empty() ? "#" + std::to_string(index) : member.name);
        if (member.isFolder()) return;
        if (member.encrypted) return problem({members, {}, 0}, std::u16string(kScanMemberEncrypted));
        if (budgetSpent(members)) return;

        if (auto opened = memberReader_.open(container, member); !opened)
            return problem({members, {}, 0}, WithDetail(kScanMemberUnreadable, opened.error()));
        // The compressed size is declared, not known; the container's own
        // length caps it, so a lie only makes the ratio test stricter.
        const std::uint64_t compressed = std::max<std::uint64_t>(1, std::min<std::uint64_t>(member.compressedSize, container.size()));

        const bool memberCap = limits_.memberBytes <= budgetLeft();
        const std::uint64_t limit = memberCap ? limits_.memberBytes : budgetLeft();
        // One buffer per nesting level: a member that is a zip itself is
        // still being read while its own members are.
        const std::size_t depth = outer.size();
        if (memberBuffers_.size() <= depth) memberBuffers_.resize(depth + 1);
        ScanBuffer& content = memberBuffers_[depth];
        content.clear();
        for (;;) {
            if (content.size() >= limit) {
                if (memberCap)
                    problem({members, {}, 0}, std::u16string(kScanMemberTooLarge));
                else
                    budgetSpent(members);
                break;
            }
            if (content.size() > limits_.ratioFloorBytes && content.size() / compressed > limits_.maxRatio) {
                problem({members, {}, 0}, std::u16string(kScanRatioTooHigh));
                break;
            }
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kMemberReadChunk, limit - content.size()));
            const Expected<std::size_t> got = memberReader_.read(content.room(want), want);
            if (!got) {
                problem({members, {}, 0}, WithDetail(kScanMemberUnreadable, got.error()));
                break;
            }
            content.commit(*got);
            spendBudget(*got);
            if (*got == 0) break;
        }
        // Whatever was read is searched, also the head of a member given up.
        scanPart(content.bytes(), members);
    }

    const ScanLimits& limits_;
    const ScanSink& sink_;
    StreamInflater& inflater_;
    ZipMemberReader& memberReader_;
    ScanBuffer& streamBuffer_;
    std::deque<ScanBuffer>& memberBuffers_;
    std::uint64_t inflated_ = 0;
    bool budgetReported_ = false;
    bool allRead_ = true;
};

// Reads up to size bytes of fd into into, chunk by chunk. False when a
// read fails; a file that shrank meanwhile gives what it still has (the
// caller compares sizes).
bool ReadChunks(int fd, std::size_t size, const FileReading& reading, ScanBuffer& into) {
    const std::size_t chunk = std::max<std::size_t>(reading.chunkBytes, 1);
    char* at = into.room(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, at + got, std::min(chunk, size - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (reading.afterChunk) reading.afterChunk(got);
    }
    into.commit(got);
    return true;
}

bool SameFile(const struct stat& before, const struct stat& after) {
    return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

bool ScanBytes(std::string_view bytes, const ScanLimits& limits, const ScanSink& sink) {
    ScratchLease scratch;
    Walker walker(limits, sink, *scratch);
    walker.scanPart(bytes, {});
    return walker.allRead();
}

bool ScanFile(const std::filesystem::path& path, const ScanLimits& limits, const ScanSink& sink, const FileReading& reading) {
    ScratchLease scratch;
    Walker walker(limits, sink, *scratch);
    // Opened without blocking so that a FIFO given by mistake cannot hang
    // the scan; it is refused below as not a regular file.
    FdCloser file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat info {};
    if (file.fd < 0 || fstat(file.fd, &info) != 0) {
        walker.problem({}, std::u16string(kScanFileUnreadable));
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        walker.problem({}, std::u16string(kScanFolderNotRecursive));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        walker.problem({}, std::u16string(kScanNotRegularFile));
        return false;
    }
    const auto whole = static_cast<std::uint64_t>(info.st_size);
    const auto size = static_cast<std::size_t>(std::min(whole, limits.readBytes));
    // Said after the scan: a mapped file shows a change only once read.
    const auto reportChange = [&](bool lostBytes) {
        struct stat after {};
        if (lostBytes || fstat(file.fd, &after) != 0 || !SameFile(info, after))
            walker.problem({}, std::u16string(kScanFileChanged));
        else if (size < whole)
            walker.problem({}, std::u16string(kScanFileTooLarge));
        return walker.allRead();
    };
    if (size >= reading.mapFrom) {
        GuardedMapping mapped(file.fd, size);
        if (mapped.ok()) {
            if (reading.afterChunk) reading.afterChunk(size);
            walker.scanPart(mapped.bytes(), {});
            return reportChange(mapped.lostPages());
        }
    }
    ScanBuffer& content = (*scratch).file;
    content.clear();
    if (!ReadChunks(file.fd, size, reading, content)) {
        walker.problem({}, std::u16string(kScanFileUnreadable));
        return false;
    }
    walker.scanPart(content.bytes(), {});
    return reportChange(content.size() != size);
}

}  // namespace mokuza
