// mokuzaex: the desktop program. Makes the Qt application, the X11 platform
// and the windows, runs the start-up and then the event loop until the exit
// menu ends the program.

#include <QApplication>

#include <cstdlib>

#include "platform/x11/x11_platform.h"
#include "ui/designed_window.h"
#include "ui/look.h"
#include "ui/pictures.h"
#include "ui/program.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
    // Keys go to the document through XTest, so the program is an X11
    // client; in a Wayland session it runs through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mokuzaex"));
    QGuiApplication::setDesktopFileName(QStringLiteral("mokuzaex"));
    QApplication::setWindowIcon(mokuza::ui::ProgramIcon());
    // Message boxes and prompts in a face with Japanese glyphs.
    QApplication::setFont(mokuza::ui::DesignFont(mokuza::ui::kFaceGothic, 10.5));
    // The windows are hidden, never closed: the program ends only through
    // its exit menu (or the end of the desktop session).
    QApplication::setQuitOnLastWindowClosed(false);
    mokuza::ui::WatchSessionEnd(application);

    mokuza::platform::x11::X11Platform platform;
    mokuza::ProgramState state;
    mokuza::ui::Program program(mokuza::ui::ProgramServices{
        .platform = platform,
        .state = state,
        .endProgram =
            [] {
                // At once, without further events: no window gets a close request.
                mokuza::ui::AllowCloseForSessionEnd();
                QCoreApplication::exit(EXIT_SUCCESS);
            },
    });

    if (mokuza::ui::StartUp(program) == mokuza::ui::StartOutcome::AlreadyRunning) return EXIT_SUCCESS;
    return application.exec();
}
