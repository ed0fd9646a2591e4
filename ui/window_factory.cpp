// The program's windows, each made on its first use and wired to the
// handlers of Program; afterwards they are only hidden and shown.
#include "ui/program.h"

#include <algorithm>

#include "core/autostart.h"
#include "ui/help_window.h"
#include "ui/placement.h"
#include "ui/qt_text.h"
#include "ui/small_windows.h"
#include "ui/stamper.h"
#include "ui/twips.h"
#include "ui/viewer_windows.h"

namespace mokuza::ui {

// Created and wired on the first call, then the same window is returned. Each connection uses the
// window as its context, so it ends when the window is destroyed.
Stamper& Program::stamper() {
    if (!stamper_) {
        stamper_ = std::make_unique<Stamper>();
        stamper_->setStaysOnTop(true);
        Stamper* window = stamper_.get();
        QObject::connect(window, &Stamper::activated, window, [this] { activateMainWindow(); });
        // commands_ is checked on every click, so stamping, viewing and comparing do nothing while
        // no commands are set.
        QObject::connect(window, &Stamper::stampRequested, window, [this] { if (commands_) commands_->stamp(); });
        QObject::connect(window, &Stamper::viewRequested, window,
                         [this] { if (commands_) commands_->viewSealInformation(); });
        QObject::connect(window, &Stamper::compareRequested, window,
                         [this] { if (commands_) commands_->compareDocument(); });
        QObject::connect(window, &Stamper::registrationRequested, window, [this] { openRegistration(); });
        QObject::connect(window, &Stamper::dateSettingRequested, window, [this] { openDateSetting(); });
        QObject::connect(window, &Stamper::helpRequested, window, [this] { openHelp(); });
        QObject::connect(window, &Stamper::programHelpRequested, window, [this] { openProgramHelp(); });
        QObject::connect(window, &Stamper::backRequested, window, [this] { back(); });
        QObject::connect(window, &Stamper::versionRequested, window, [this] { openVersion(); });
        QObject::connect(window, &Stamper::exitRequested, window, [this] { exitProgram(); });
        QObject::connect(window, &Stamper::startAtLoginChosen, window, [this](bool on) { chooseStartAtLogin(on); });
        // The login check is read from the settings environment once, when the window is made.
        // setStartsAtLogin does not report back through startAtLoginChosen.
        window->setStartsAtLogin(StartsAtLogin(services_.settingsEnvironment));
    }
    return *stamper_;
}

RegistrationDialog& Program::registration() {
    if (!registration_) {
        registration_ = std::make_unique<RegistrationDialog>();
        registration_->setStaysOnTop(true);
        RegistrationDialog* dialog = registration_.get();
        QObject::connect(dialog, &RegistrationDialog::okClicked, dialog, [this] { confirmRegistration(); });
        QObject::connect(dialog, &RegistrationDialog::cancelClicked, dialog, [this] { cancelRegistration(); });
        // Every edit of the organization or the name redraws the registration preview.
        QObject::connect(dialog, &RegistrationDialog::valuesChanged, dialog, [this] { updateRegistrationPreview(); });
    }
    return *registration_;
}

DateSettingDialog& Program::dateSetting() {
    if (!dateSetting_) {
        dateSetting_ = std::make_unique<DateSettingDialog>();
        dateSetting_->setStaysOnTop(true);
        DateSettingDialog* dialog = dateSetting_.get();
        QObject::connect(dialog, &DateSettingDialog::okClicked, dialog, [this] { confirmDateSetting(); });
        QObject::connect(dialog, &DateSettingDialog::cancelClicked, dialog, [this] { cancelDateSetting(); });
        QObject::connect(dialog, &DateSettingDialog::valuesChanged, dialog, [this] { updateDateSettingPreview(); });
    }
    return *dateSetting_;
}

// Unlike the dialogs and the viewer, the version window is not set to stay on top.
VersionWindow& Program::version() {
    if (!version_) {
        version_ = std::make_unique<VersionWindow>();
        VersionWindow* window = version_.get();
        QObject::connect(window, &VersionWindow::closeClicked, window, [this] { closeVersion(); });
        // Every activation shows the version in force.
        QObject::connect(window, &VersionWindow::activated, window,
                         [this] { version_->setVersionLabel(ToQString(state().versionLabel)); });
    }
    return *version_;
}

SplashWindow& Program::splash() {
    // The splash and please-wait windows get no wiring; the program only shows and hides them.
    if (!splash_) splash_ = std::make_unique<SplashWindow>();
    return *splash_;
}

PleaseWaitWindow& Program::pleaseWait() {
    if (!pleaseWait_) pleaseWait_ = std::make_unique<PleaseWaitWindow>();
    return *pleaseWait_;
}

SealViewer& Program::viewer() {
    if (!viewer_) {
        viewer_ = std::make_unique<SealViewer>();
        viewer_->setStaysOnTop(true);
        SealViewer* window = viewer_.get();
        // The viewer is placed again on every activation, not only when it is created.
        QObject::connect(window, &SealViewer::activated, window, [this] { placeViewer(); });
        QObject::connect(window, &SealViewer::backClicked, window, [this] { leaveViewer(); });
        QObject::connect(window, &SealViewer::certificateClicked, window,
                         [this] { if (commands_) commands_->certifyDocument(); });
    }
    return *viewer_;
}

HelpWindow& Program::helpWindow() {
    if (!helpWindow_) helpWindow_ = std::make_unique<HelpWindow>();
    return *helpWindow_;
}

CertificateWindow& Program::certificate() {
    if (!certificate_) {
        certificate_ = std::make_unique<CertificateWindow>();
        certificate_->setStaysOnTop(true);
        CertificateWindow* window = certificate_.get();
        QObject::connect(window, &CertificateWindow::closeClicked, window,
                         [this] { if (commands_) commands_->closeCertificate(); });
        // Its load: centred and on top once; later showings do not move it.
        centre(*window);
        keepOnTop(*window);
    }
    return *certificate_;
}

// Each case goes through a lazy accessor, so asking for a window's widget creates it. nullptr is
// returned only for a value outside these cases.
QWidget* Program::widget(Window window) {
    switch (window) {
        case Window::Stamper: return &stamper();
        case Window::Form2: return &registration();
        case Window::Form3: return &dateSetting();
        case Window::Form8: return &pleaseWait();
        case Window::Form12: return &version();
        case Window::Logo: return &splash();
        case Window::Form11: return &viewer();
        case Window::bunshoumei: return &certificate();
    }
    return nullptr;
}

void Program::keepOnTop(QWidget& window) {
    // winId creates a native window for the widget if it has none yet, so this also works before
    // the first show.
    platform().keepOnTop(static_cast<platform::NativeWindow>(window.winId()));
}

void Program::centre(QWidget& window) {
    const platform::ScreenSize screen = platform().screenSize();
    // Moves the outer top left corner to the edges CentredEdge gives from the screen and window
    // sizes, all in twips.
    MoveWindowTwips(window, CentredEdge(screen.widthTwips, WindowWidthTwips(window)),
                    CentredEdge(screen.heightTwips, WindowHeightTwips(window)));
}

// The left edge comes from RightAlignedLeft. A negative top, with the title bar above the screen,
// is clamped to 0.
void Program::placeMainWindowTopRight() {
    Stamper& window = stamper();
    // The window was put at the top before the window manager framed it; a
    // manager that then hangs the title bar above the screen gets it back.
    MoveWindowTwips(window, RightAlignedLeft(platform().screenSize().widthTwips, WindowWidthTwips(window)),
                    std::max(0, WindowTopTwips(window)));
}

}  // namespace mokuza::ui
