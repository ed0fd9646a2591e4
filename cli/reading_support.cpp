#include "cli/reading_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "core/read_file.h"
#include "core/utf.h"
#include "readback/reading_texts.h"
#include "record/record_reader.h"
#include "scan/guarded_mapping.h"

namespace mokuza::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::u16string_view kNotUtf8 = u"文書ファイルがUTF-8ではありません。UTF-8で保存してからやり直して下さい。";

// Restores the terminal's echo however the prompt ends.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) == 0) {
            termios quiet = saved_;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            active_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~EchoOff() {
        if (active_) tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

// The record of a regular file read through a mapping, not a copy: a
// capture of hundreds of megabytes is scanned once, as grep would. nullopt
// when the file cannot be mapped or shrank while it was read (the guarded
// mapping then reads zeros); the caller reads it whole instead.
std::optional<Expected<record::SealReading>> ReadMappedRecord(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    std::optional<GuardedMapping> mapped;
    if (regular) mapped.emplace(fd, static_cast<std::size_t>(info.st_size));
    close(fd);  // the mapping stays
    if (!mapped || !mapped->ok()) return std::nullopt;
    auto reading = record::ReadFirstRecord(mapped->bytes());
    if (mapped->lostPages()) return std::nullopt;
    return reading;
}

}  // namespace

std::u16string ToCrLf(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out.push_back(u'\r');
        out.push_back(text[i]);
    }
    return out;
}

Expected<std::u16string> ReadUserTextFile(const std::filesystem::path& path) {
    auto bytes = ReadWholeFile(path, kSealOrTextFileLimit);
    if (!bytes) return Failure{bytes.error()};
    std::string_view view(*bytes);
    if (view.substr(0, kByteOrderMark.size()) == kByteOrderMark) view.remove_prefix(kByteOrderMark.size());
    const auto text = Utf8ToUtf16(view);
    if (!text) return Failure{std::u16string(kNotUtf8)};
    return ToCrLf(*text);
}

std::optional<std::u16string> AskPassword(std::u16string_view prompt) {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string line;
    {
        const std::string shown = Utf16ToUtf8(prompt) + "\n> ";
        if (write(fd, shown.data(), shown.size()) < 0) {
            close(fd);
            return std::nullopt;
        }
        EchoOff quiet(fd);
        char c;
        while (read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
        (void)!write(fd, "\n", 1);
    }
    close(fd);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Utf8ToUtf16(line).value_or(u"");
}

Expected<record::SealReading> ReadSealBehindPassword(const std::filesystem::path& file,
                                                     const std::optional<std::u16string>& password, std::u16string_view prompt,
                                                     SealReadProblem& problem) {
    problem = SealReadProblem::None;
    std::optional<Expected<record::SealReading>> mapped = ReadMappedRecord(file);
    std::optional<Expected<std::string>> read;
    if (!mapped) {
        read = ReadWholeFile(file, kSealOrTextFileLimit);
        if (!*read) {
            problem = SealReadProblem::FileUnreadable;
            return Failure{read->error()};
        }
    }
    auto reading = mapped ? std::move(*mapped) : record::ReadFirstRecord(**read);
    if (!reading) {
        problem = SealReadProblem::SealRefused;
        return reading;
    }
    if (NeedsPassword(*reading)) {
        const std::u16string typed = password ? *password : AskPassword(prompt).value_or(u"");
        if (PasswordGate(reading->password, typed) == GateVerdict::Refused) {
            problem = SealReadProblem::SealRefused;
            return Failure{std::u16string(kWrongPasswordMessage)};
        }
    }
    return reading;
}

}  // namespace mokuza::cli
