#pragma once
// Qt draws text only inside an application object; the tests make one
// offscreen application for the whole program, on first use.

#include <QGuiApplication>

namespace mokuza::test {

template <class App = QGuiApplication>
inline void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 3;
    static char name[] = "mokuza_tests";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static App* app = new App(argc, argv);
    (void)app;
}

}  // namespace mokuza::test
