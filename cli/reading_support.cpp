#include "cli/reading_support.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "core/mapped_file.h"
#include "core/read_file.h"
#include "core/utf.h"
#include "readback/reading_texts.h"
#include "record/record_reader.h"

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
    // Mapped, not read: a capture of hundreds of megabytes is scanned once
    // without being copied first. What cannot be mapped is read as every
    // file is, which also says why it cannot be.
    const std::optional<MappedFile> mapped = MappedFile::Open(file);
    std::optional<Expected<std::string>> read;
    if (!mapped) {
        read = ReadWholeFile(file, kSealOrTextFileLimit);
        if (!*read) {
            problem = SealReadProblem::FileUnreadable;
            return Failure{read->error()};
        }
    }
    auto reading = record::ReadFirstRecord(mapped ? mapped->bytes() : std::string_view(**read));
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
