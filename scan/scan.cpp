#include "scan/scan.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "core/utf.h"
#include "record/record_finder.h"
#include "scan/scan_buffer.h"
#include "scan/scan_inflate.h"

namespace mokuza {
namespace {

constexpr std::string_view kZipLocalHeader = "PK\x03\x04";
constexpr std::string_view kZipEmptyArchive = "PK\x05\x06";
// Read size for zip members; libzip inflates into it.
constexpr std::size_t kMemberReadChunk = 256 * 1024;
// Files up to this size are read, larger ones mapped.
constexpr std::size_t kReadWholeUpTo = 16 * kMebibyte;
// No record fits in fewer bytes (marker, length, password, seven field
// markers and the shortest fields, "**", both text markers); a stream that
// inflates to less is not looked at.
constexpr std::size_t kShortestRecordBytes = 9 + 5 + 10 + 7 * 2 + 6 + 2 + 12 + 12;

bool LooksLikeZip(std::string_view bytes) {
    return bytes.substr(0, 4) == kZipLocalHeader || bytes.substr(0, 4) == kZipEmptyArchive;
}

std::u16string WithDetail(std::u16string_view message, std::string_view detail) {
    std::u16string text(message);
    if (!detail.empty()) text += u"（" + Utf8ToUtf16(detail).value_or(u"?") + u"）";
    return text;
}

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The records in one part's bytes, in order.
void ReportRecords(std::string_view bytes, const ScanPlace& where, const ScanSink& sink) {
    ForEachRecord(bytes, [&](const FoundRecord& found, const Expected<SealReading>& reading) {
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
        : limits_(limits), sink_(sink), inflater_(scratch.inflater), streamBuffer_(scratch.stream), memberBuffers_(scratch.members) {}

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
            if (inflated.size() >= kShortestRecordBytes) ReportRecords(inflated.bytes(), {members, *at, 0}, sink_);
            if (result.end == InflateResult::End::Capped && bound == limits_.streamBytes)
                problem({members, *at, 0}, std::u16string(kScanStreamTooLarge));
            // A whole stream is compressed data: no header inside it is real.
            *at += result.end == InflateResult::End::Complete ? std::max<std::size_t>(result.inputUsed, 1) : 1;
        }
    }

    // False when bytes is no zip after all (then they are searched as bytes).
    bool scanZip(std::string_view bytes, const std::vector<std::string>& members) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        std::unique_ptr<zip_t, ZipCloser> archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
        if (!archive) {
            if (source) zip_source_free(source);
            problem({members, {}, 0}, WithDetail(kScanDamagedZip, zip_error_strerror(&error)));
            zip_error_fini(&error);
            // Stored members are still plain bytes in a damaged container.
            return false;
        }
        zip_error_fini(&error);
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) scanMember(archive.get(), static_cast<zip_uint64_t>(i), bytes.size(), members);
        return true;
    }

    void scanMember(zip_t* archive, zip_uint64_t index, std::uint64_t archiveBytes, const std::vector<std::string>& outer) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        std::vector<std::string> members = outer;
        const bool known = zip_stat_index(archive, index, 0, &stat) == 0;
        members.push_back(known && (stat.valid & ZIP_STAT_NAME) && stat.name ? stat.name : "#" + std::to_string(index));
        if (!known) return problem({members, {}, 0}, WithDetail(kScanMemberUnreadable, zip_strerror(archive)));
        if (!members.back().empty() && members.back().back() == '/') return;  // a folder entry
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return problem({members, {}, 0}, std::u16string(kScanMemberEncrypted));
        if (budgetSpent(members)) return;

        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
        if (!file) return problem({members, {}, 0}, WithDetail(kScanMemberUnreadable, zip_strerror(archive)));
        // The compressed size is declared, not known; the container's own
        // length caps it, so a lie only makes the ratio test stricter.
        const std::uint64_t compressed = std::max<std::uint64_t>(
            1, std::min<std::uint64_t>((stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : archiveBytes, archiveBytes));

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
            const zip_int64_t got = zip_fread(file.get(), content.room(want), want);
            if (got < 0) {
                problem({members, {}, 0}, WithDetail(kScanMemberUnreadable, zip_file_strerror(file.get())));
                break;
            }
            content.commit(static_cast<std::size_t>(got));
            spendBudget(static_cast<std::uint64_t>(got));
            if (got == 0) break;
        }
        file.reset();
        // Whatever was read is searched, also the head of a member given up.
        scanPart(content.bytes(), members);
    }

    const ScanLimits& limits_;
    const ScanSink& sink_;
    StreamInflater& inflater_;
    ScanBuffer& streamBuffer_;
    std::deque<ScanBuffer>& memberBuffers_;
    std::uint64_t inflated_ = 0;
    bool budgetReported_ = false;
    bool allRead_ = true;
};

// A read-only view of a whole file, unmapped when it goes.
class MappedFile {
public:
    explicit MappedFile(int fd, std::size_t size) : size_(size) {
        if (size_ == 0) return;
        void* p = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) return;
        data_ = p;
        madvise(data_, size_, MADV_SEQUENTIAL);
    }
    ~MappedFile() {
        if (data_) munmap(data_, size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool ok() const { return size_ == 0 || data_; }
    std::string_view bytes() const { return data_ ? std::string_view(static_cast<const char*>(data_), size_) : std::string_view(); }

private:
    void* data_ = nullptr;
    std::size_t size_;
};

// Reads a small file whole: for a folder of documents this costs less than
// mapping each (no page faults, no unmapping). A file that shrank meanwhile
// gives what it still has.
bool ReadWhole(int fd, std::size_t size, ScanBuffer& into) {
    char* at = into.room(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, at + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    into.commit(got);
    return true;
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

bool ScanFile(const std::filesystem::path& path, const ScanLimits& limits, const ScanSink& sink) {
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
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size <= kReadWholeUpTo) {
        ScanBuffer& content = (*scratch).file;
        content.clear();
        if (!ReadWhole(file.fd, size, content)) {
            walker.problem({}, std::u16string(kScanFileUnreadable));
            return false;
        }
        walker.scanPart(content.bytes(), {});
        return walker.allRead();
    }
    MappedFile mapped(file.fd, size);
    if (!mapped.ok()) {
        walker.problem({}, std::u16string(kScanFileUnreadable));
        return false;
    }
    walker.scanPart(mapped.bytes(), {});
    return walker.allRead();
}

}  // namespace mokuza
