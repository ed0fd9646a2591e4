// mokuzaex: the desktop program. Makes the Qt application, the X11 platform
// and the windows, plugs the commands into their buttons, runs the start-up
// and then the event loop until the exit menu ends the program.
//
// Two environment variables exist for the end-to-end tests only (a user
// never sets them): MOKUZAEX_WORK_FOLDER puts the settings and scratch
// files in that folder instead of the user's (core/settings_folders.h), and MOKUZAEX_TEST_JOURNAL
// names a file the program reports its messages and windows to
// (app/test_journal.h).

#include <QApplication>

#include <cstdlib>
#include <memory>

#include "app/test_journal.h"
#include "platform/x11/x11_platform.h"
#include "ui/designed_window.h"
#include "ui/look.h"
#include "ui/pictures.h"
#include "ui/program.h"
#include "ui/program_commands.h"
#include "ui/qt_japanese.h"
#include "ui/startup.h"

namespace {

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

int main(int argc, char** argv) {
    // Keys go to the document through XTest, so the program is an X11
    // client; in a Wayland session it runs through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mokuzaex"));
    QGuiApplication::setDesktopFileName(QStringLiteral("mokuzaex"));
    QApplication::setWindowIcon(mokuza::ui::ProgramIcon());
    mokuza::ui::LoadQtJapanese(application);
    // Message boxes and prompts in a face with Japanese glyphs.
    QApplication::setFont(mokuza::ui::DesignFont(mokuza::ui::kFaceGothic, 10.5));
    // The windows are hidden, never closed: the program ends only through
    // its exit menu (or the end of the desktop session).
    QApplication::setQuitOnLastWindowClosed(false);
    mokuza::ui::WatchSessionEnd(application);

    mokuza::platform::x11::X11Platform x11;
    mokuza::platform::Platform* platform = &x11;
    std::unique_ptr<mokuza::app::TestJournal> journal;
    std::unique_ptr<mokuza::app::JournalingPlatform> journaling;
    if (const auto file = FromEnvironment("MOKUZAEX_TEST_JOURNAL"); !file.empty()) {
        journal = std::make_unique<mokuza::app::TestJournal>(file);
        journaling = std::make_unique<mokuza::app::JournalingPlatform>(x11, *journal);
        platform = journaling.get();
    }

    mokuza::ProgramState state;
    mokuza::ui::Program program(mokuza::ui::ProgramServices{
        .platform = *platform,
        .state = state,
        .endProgram =
            [] {
                // At once, without further events: no window gets a close request.
                mokuza::ui::AllowCloseForSessionEnd();
                QCoreApplication::exit(EXIT_SUCCESS);
            },
        .fixedWorkFolder = FromEnvironment("MOKUZAEX_WORK_FOLDER"),
    });
    mokuza::ui::ProgramCommands commands(program);
    program.setMainCommands(&commands);
    if (journal) {
        commands.setAfterCommand([&](std::string_view name) {
            journal->windows("done " + std::string(name), program);
        });
    }

    if (mokuza::ui::StartUp(program) == mokuza::ui::StartOutcome::AlreadyRunning) return EXIT_SUCCESS;
    if (journal) journal->windows("ready", program);
    return application.exec();
}
