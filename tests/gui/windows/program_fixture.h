#pragma once
// A whole desktop program on the fake platform: a fresh program folder, no
// network, fixed clocks. Tests drive its windows as the user would.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"
#include "ui/program.h"
#include "ui/small_windows.h"
#include "ui/stamper.h"
#include "ui/twips.h"

namespace mokuza::ui::test {

using platform::FakeEventKind;
using platform::FakePlatform;

// The PC's calendar day in these tests; the time service never answers
// unless a test scripts it.
inline constexpr std::chrono::year_month_day kPcToday{std::chrono::year{2026}, std::chrono::month{12},
                                                      std::chrono::day{12}};

// Saves the window as drawn to the artifacts folder ($MOKUZA_ARTIFACTS_DIR,
// default <build>/artifacts, under windows/), for a look by eye.
inline void SaveWindow(QWidget& window, const QString& name) {
    const QByteArray set = qgetenv("MOKUZA_ARTIFACTS_DIR");
    const QString base = set.isEmpty() ? QStringLiteral(MOKUZA_BINARY_DIR "/artifacts") : QString::fromLocal8Bit(set);
    const QString folder = base + "/windows";
    QDir().mkpath(folder);
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(folder + "/" + name + ".png")) << name.toStdString();
}

class ProgramTest : public ::testing::Test {
protected:
    mokuza::test::TempFolder folder;
    FakePlatform platform;
    ProgramState state;
    int endRequests = 0;
    std::unique_ptr<Program> program;

    // The settings folders the program would choose from this environment,
    // all inside the test's folder; tests that check the choice turn
    // chooseFolders on, the rest work in the fixed folder.
    bool chooseFolders = false;
    SettingsEnvironment environment() const {
        return {
            .xdgConfigHome = (folder.path() / "config").string(),
            .xdgConfigDirs = (folder.path() / "etc-xdg").string(),
            .xdgDataHome = (folder.path() / "xdg-data").string(),
            .xdgRuntimeDir = (folder.path() / "run").string(),
            .home = (folder.path() / "home").string(),
            .path = (folder.path() / "bin").string(),
        };
    }

    void SetUp() override { makeProgram(); }

    void makeProgram() {
        platform.setProgramFolder(folder.path());
        platform.setScreenSize({1920 * 15, 1080 * 15});
        TimeServiceClock clock;
        clock.pcToday = [] { return kPcToday; };
        clock.monotonicNow = [this] { return platform.now(); };
        clock.requestTag = [] { return std::uint64_t{0x1234}; };
        program = std::make_unique<Program>(ProgramServices{
            .platform = platform,
            .state = state,
            .timeClock = clock,
            .sealClock = [] { return TimeOfDay{10, 20, 30}; },
            .settingsEnvironment = environment(),
            .endProgram = [this] { ++endRequests; },
            .fixedWorkFolder = chooseFolders ? std::filesystem::path() : folder.path(),
        });
        state.workFolder = folder.path();
    }

    template <class T = QWidget>
    static T* child(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget& window, const char* button) { QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton); }
    static void chooseMenu(QWidget& window, const char* action) {
        auto* found = window.findChild<QAction*>(QString::fromUtf8(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    static void typeInto(QWidget& window, const char* box, const QString& text) {
        auto* edit = child<QLineEdit>(window, box);
        edit->clear();
        edit->insert(text);
    }
    // Pending Qt events (show, activate, paint) are handled.
    static void settle() { QApplication::processEvents(); }
};

}  // namespace mokuza::ui::test
