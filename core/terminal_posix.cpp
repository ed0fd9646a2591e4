/*
 * Prompts on /dev/tty and reads one line with echo turned off. EchoOff saves the terminal settings
 * and restores them when it is destroyed.
 */
#include "core/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "core/utf.h"

namespace mokuza {
namespace {

// Restores the terminal's echo however the prompt ends.
class EchoOff {
public:
    // If tcgetattr or tcsetattr fails, active_ stays false: the line is read with echo on and
    // nothing is restored. TCSAFLUSH also discards input typed before the prompt.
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

std::optional<std::u16string> AskSecretOnTerminal(std::u16string_view prompt) {
    // /dev/tty reaches the terminal even when stdin and stdout are redirected. O_NOCTTY keeps the
    // open from making it the controlling terminal.
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string line;
    {
        const std::string shown = Utf16ToUtf8(prompt) + "\n> ";
        if (write(fd, shown.data(), shown.size()) < 0) {
            close(fd);
            return std::nullopt;
        }
        // EchoOff lives inside this block, so echo is restored before close(fd) below.
        EchoOff quiet(fd);
        char c;
        while (read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
        (void)!write(fd, "\n", 1);
    }
    close(fd);
    // Drops a carriage return left by a terminal that sends CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Utf8ToUtf16(line).value_or(u"");
}

}  // namespace mokuza
