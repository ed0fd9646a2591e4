/*
 * Helpers shared by the X11 tests: one QApplication forced onto the xcb platform, a bounded poll
 * that keeps handling Qt events, a way to bring a widget to the foreground, and a runner for
 * outside programs. ShowAndActivate and RunProgram both wait through PumpUntil, so this process
 * keeps answering the X server (for example a clipboard request) while another program or the
 * window manager works. EnsureQtApplication must have run before any of the others, since they
 * rely on QCoreApplication.
 */
#include "x11/platform/x11_test_support.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>

#include <cstdlib>
#include <thread>

namespace mokuza::test {

namespace {
constexpr std::chrono::milliseconds kPumpStep{5};
}

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

void EnsureQtApplication() {
    // Later calls reuse the first application, since Qt allows only one per process.
    if (QCoreApplication::instance() != nullptr) return;
    // Set before construction so Qt talks to the real X server whatever platform the environment
    // would pick.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Static because QApplication keeps referring to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "x11_platform_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the test program
}

bool PumpUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
        // When time runs out ready() is asked once more, so a condition met during the last sleep
        // still counts as success.
        if (std::chrono::steady_clock::now() >= end) return ready();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(kPumpStep);
    }
    return true;
}

bool ShowAndActivate(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    // Three seconds for the program's own request; if that fails, xdotool asks instead and the
    // default five seconds follow.
    if (PumpUntil([&] { return window.isActiveWindow(); }, std::chrono::milliseconds(3000))) return true;
    // Some window managers refuse a program's own request; ask as a pager would.
    RunProgram("xdotool", {"windowactivate", "--sync", QString::number(window.winId())});
    return PumpUntil([&] { return window.isActiveWindow(); });
}

ProgramResult RunProgram(const QString& program, const QStringList& arguments, const std::string& stdinBytes,
                         std::chrono::milliseconds timeout) {
    QProcess process;
    process.start(program, arguments);
    ProgramResult result;
    // A program that cannot start leaves finished false, exitCode -1 and out empty.
    if (!process.waitForStarted(static_cast<int>(timeout.count()))) return result;
    if (!stdinBytes.empty()) process.write(stdinBytes.data(), static_cast<qint64>(stdinBytes.size()));
    // Closing stdin even when nothing was written lets a program that reads until end of input
    // finish.
    process.closeWriteChannel();
    result.finished = PumpUntil([&] { return process.state() == QProcess::NotRunning; }, timeout);
    if (!result.finished) {
        process.kill();
        // After kill the process is waited for before QProcess goes away; the result still says
        // unfinished and carries no output.
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    const QByteArray out = process.readAllStandardOutput();
    // Only standard output is kept; standard error is dropped.
    result.out.assign(out.constData(), static_cast<std::size_t>(out.size()));
    return result;
}

}  // namespace mokuza::test
