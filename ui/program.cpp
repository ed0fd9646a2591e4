// Start-up and the main window's own commands.
#include "ui/program.h"

#include <QPlainTextEdit>

#include <system_error>

#include "core/autostart.h"
#include "core/seal_date.h"
#include "core/utf.h"
#include "handover/waits.h"
#include "time/time_config.h"
#include "ui/embedded_text.h"
#include "ui/forms/forms.h"
#include "ui/help_files.h"
#include "ui/help_window.h"
#include "ui/placement.h"
#include "ui/qt_text.h"
#include "ui/small_windows.h"
#include "ui/stamper.h"
#include "ui/twips.h"
#include "ui/viewer_windows.h"

namespace mokuza::ui {

Program::Program(ProgramServices services) : services_(std::move(services)) {}
Program::~Program() = default;

// --- start-up -----------------------------------------------------------------

void Program::queryTimeService() {
    // A lookup that fails still lets the query run with a default TimeServiceConfig; the flag
    // limits the message to the first failure in the program's run.
    auto settings = FindTimeServiceSettings(state().workFolder, state().systemFolders);
    if (!settings && !timeConfigProblemShown_) {
        // The national service is asked instead; say once why the office's is not.
        timeConfigProblemShown_ = true;
        platform().showMessage(settings.error());
    }
    const TimeServiceResult result = TimeService(state(), platform().network(),
                                                 settings ? settings->config : TimeServiceConfig{}, services_.timeClock);
    // An unanswered query does not stop the load; the main window shows a notice instead.
    if (!result.answered()) stamper().showNotice(ToQString(kServiceNotice));
}

void Program::loadMainWindow() {
    Stamper& window = stamper();
    // Set first, so the flag is already true during the waits further down.
    mainWindowLoaded_ = true;
    // Remembered here for openProgramHelp.
    programHelpFile_ = HelpDocumentPath(kProgramHelpName, platform().programFolder());
    SetWindowHeightTwips(window, state().mainWindowHeight);
    MoveWindowTwips(window, RightAlignedLeft(platform().screenSize().widthTwips, WindowWidthTwips(window)), 0);
    queryTimeService();
    // The seal date is taken from the service date just queried, and the mode goes back to
    // automatic, dropping any manual date.
    state().sealDate = ToSealDate(state().serviceDate);
    state().dateMode = DateMode::Automatic;
    showSplash();
    // These two pauses run on top of showSplash's own wait, which happens only on the splash's
    // first show.
    handover::WaitCentis(platform(), kAfterSplashCentis);
    handover::WaitMillis(platform(), kLoadSettleMillis);
    keepOnTop(window);
    SetWindowHeightTwips(window, state().mainWindowHeight);
    window.selectEmbedPassword();
}

void Program::refreshWorkFolder() {
    // A fixed work folder skips the lookup and clears the scratch and system folders, so no system
    // defaults are read.
    if (!services_.fixedWorkFolder.empty()) {
        state().workFolder = services_.fixedWorkFolder;
        state().scratchFolder.clear();
        state().systemFolders.clear();
        return;
    }
    auto folders = LocateSettingsFolders(platform().programFolder(), services_.settingsEnvironment);
    // A failed lookup is turned into a failed Status, so a single message path reports both lookup
    // and preparation errors.
    Status prepared = folders ? PrepareSettingsFolders(*folders) : Status{Failure{folders.error()}};
    if (folders) {
        // Read from there even when it cannot be written: saving says so.
        state().workFolder = folders->user;
        state().scratchFolder = folders->scratch;
        state().systemFolders = folders->system;
    }
    // The reason is told once, not at every activation.
    if (!prepared && !workFolderProblemShown_) {
        workFolderProblemShown_ = true;
        platform().showMessage(prepared.error());
    }
}

void Program::activateMainWindow() {
    // The folder state is checked again on every activation.
    refreshWorkFolder();
    Stamper& window = stamper();
    keepOnTop(window);
    placeMainWindowTopRight();
    // splash_ is tested instead of calling splash(), so an activation does not create the splash
    // window only to hide it.
    if (splash_) splash_->hide();
    window.applyPasswordSwitch();
    updateMainPreview();
}

void Program::showMainWindow() {
    Stamper& window = stamper();
    if (window.isMinimized()) {
        // showNormal restores a minimised window, which show() would leave minimised.
        window.showNormal();
    } else {
        window.show();
    }
    window.raise();
    window.activateWindow();
}

void Program::showSplash() {
    SplashWindow& window = splash();
    // After the first time, the splash is only shown again, with no placement and no wait.
    if (splashLoaded_) {
        window.show();
        return;
    }
    splashLoaded_ = true;
    window.resize(Px(forms::kSplashWidthTwips), Px(forms::kSplashHeightTwips));
    const platform::ScreenSize screen = platform().screenSize();
    // Frameless: the whole window is its inside.
    MoveWindowTwips(window, CentredEdge(screen.widthTwips, Twips(window.width())),
                    CentredEdge(screen.heightTwips, Twips(window.height())));
    window.show();
    // Blocks for 150 hundredths of a second (1.5 s), and only on the first show.
    handover::WaitCentis(platform(), kSplashCentis);
}

void Program::showPleaseWait() {
    PleaseWaitWindow& window = pleaseWait();
    window.showNormal();
    // Centred only the first time; later shows keep the window where it is.
    if (!pleaseWaitLoaded_) {
        pleaseWaitLoaded_ = true;
        centre(window);
    }
}

void Program::showViewer() {
    SealViewer& window = viewer();
    window.showNormal();
    placeViewer();
    window.raise();
    window.activateWindow();
    // The information box is what the user reads first.
    window.infoBox()->setFocus(Qt::ActiveWindowFocusReason);
}

void Program::placeViewer() {
    SealViewer& window = viewer();
    // Runs on each show and activation: on top, centred across at a fixed top, with the password
    // prompt hidden again.
    keepOnTop(window);
    MoveWindowTwips(window, CentredEdge(platform().screenSize().widthTwips, WindowWidthTwips(window)),
                    kViewerTopTwips);
    window.hidePasswordPrompt();
}

void Program::leaveViewer() {
    SealViewer& window = viewer();
    window.hide();
    window.infoBox()->clear();
    showMainWindow();
}

void Program::showCertificate() {
    CertificateWindow& window = certificate();
    window.showNormal();
    window.raise();
    window.activateWindow();
}

// --- main window commands -------------------------------------------------------

void Program::openHelp() {
    Stamper& window = stamper();
    // The main window shrinks to its collapsed height while help is open; back() restores the
    // stored height and hides the button again.
    SetWindowHeightTwips(window, kCollapsedMainWindowTwips);
    window.setBackButtonVisible(true);
    showHelpPage(HelpDocumentPath(kGuideHelpName, platform().programFolder()));
}

void Program::showHelpPage(const std::filesystem::path& page) {
    // In the program's own window: nothing else needs to be installed.
    HelpWindow& window = helpWindow();
    if (!window.showPage(page)) {
        // The message names the page, converted to UTF-16 for the platform.
        platform().showMessage(u"ヘルプを開けませんでした: " + u16(page.string()));
        return;
    }
    window.show();
    centre(window);
    window.raise();
    window.activateWindow();
}

void Program::openProgramHelp() {
    // The program's help file, set when the main window loaded.
    showHelpPage(programHelpFile_.empty() ? HelpDocumentPath(kProgramHelpName, platform().programFolder())
                                          : programHelpFile_);
}

void Program::back() {
    Stamper& window = stamper();
    SetWindowHeightTwips(window, state().mainWindowHeight);
    // Same placement as loadMainWindow: right-aligned at the top of the screen.
    MoveWindowTwips(window, RightAlignedLeft(platform().screenSize().widthTwips, WindowWidthTwips(window)), 0);
    window.setBackButtonVisible(false);
}

void Program::openVersion() {
    VersionWindow& window = version();
    window.setVersionLabel(ToQString(state().versionLabel));
    window.show();
    // The label is refreshed on every open, but the window is placed below the main window only
    // the first time.
    if (!versionLoaded_) {
        versionLoaded_ = true;
        Stamper& main = stamper();
        MoveWindowTwips(window, CentredEdge(platform().screenSize().widthTwips, WindowWidthTwips(window)),
                        BelowMainWindow(WindowTopTwips(main), WindowHeightTwips(main)));
    }
    window.raise();
}

void Program::closeVersion() {
    showMainWindow();
    version().hide();
}

void Program::exitProgram() {
    std::error_code ignored;
    // Errors go into ignored, so a missing scratch seal file or a failed removal does not stop the
    // exit.
    std::filesystem::remove(ScratchFolder(state()) / kScratchSealFile, ignored);
    // Without an endProgram callback the scratch file is still removed, but the process is not
    // ended here.
    if (services_.endProgram) services_.endProgram();
}

void Program::chooseStartAtLogin(bool on) {
    // The autostart entry points at the mokuzaex file in the program folder, and any failure is
    // shown before the check below.
    const Status set = SetStartsAtLogin(on, services_.settingsEnvironment, platform().programFolder() / "mokuzaex");
    if (!set) platform().showMessage(set.error());
    // The check says what the desktop will do, whatever happened.
    stamper().setStartsAtLogin(StartsAtLogin(services_.settingsEnvironment));
}

}  // namespace mokuza::ui
