#pragma once
// What the X11 tests share: the one QApplication (on the real X server, never
// offscreen), bounded waiting for the window manager, and running another
// program while this one keeps serving the clipboard.

#include <QStringList>

#include <chrono>
#include <functional>
#include <string>

class QWidget;

namespace mokuza::test {

bool HaveDisplay();
// Made on first use; needs HaveDisplay().
void EnsureQtApplication();
// Handles events until ready() holds or timeout passes; the final ready().
bool PumpUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
// Shows the window and has the window manager make it the active one.
bool ShowAndActivate(QWidget& window);

struct ProgramResult {
    bool finished = false;
    int exitCode = -1;
    std::string out;
};
// Runs program to its end while handling this process's events, so that a
// clipboard reader gets its answer from us. stdinBytes is written and closed.
ProgramResult RunProgram(const QString& program, const QStringList& arguments, const std::string& stdinBytes = {},
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

}  // namespace mokuza::test

#define MOKUZA_REQUIRE_DISPLAY()                                   \
    do {                                                           \
        if (!::mokuza::test::HaveDisplay()) GTEST_SKIP() << "no DISPLAY"; \
        ::mokuza::test::EnsureQtApplication();                     \
    } while (false)
