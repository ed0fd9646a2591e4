#pragma once
// The desktop program's windows and the handlers that belong to them: the
// main window's load and activation, its password switch, help, back,
// version and exit commands, the registration and date setting dialogs, the
// splash and the please-wait window. Windows are created on first use and
// afterwards only hidden and shown.
//
// Everything the windows decide is done here or in the plain functions this
// calls (seal/registration.h, ui/date_setting.h, seal/personalise.h,
// stamp/time_service.h); the window classes hold layout only. The operating
// system is reached through platform::Platform, so the whole program runs
// offscreen against the fake platform in tests.

#include <filesystem>
#include <functional>
#include <memory>

#include "core/program_state.h"
#include "core/settings_folders.h"
#include "platform/platform.h"
#include "platform/program_windows.h"
#include "seal/personalise.h"
#include "time/time_service.h"
#include "ui/main_commands.h"

class QWidget;

namespace mokuza::ui {

class Stamper;
class RegistrationDialog;
class DateSettingDialog;
class VersionWindow;
class SplashWindow;
class PleaseWaitWindow;
class SealViewer;
class CertificateWindow;
class HelpWindow;

// What the program is given from outside; tests fix the clocks and folders.
struct ProgramServices {
    platform::Platform& platform;
    ProgramState& state;
    // The clocks the time service reads.
    TimeServiceClock timeClock = SystemTimeServiceClock();
    // The PC clock written into the seal's hidden field.
    ClockReader sealClock = LocalTimeOfDay;
    // The XDG folders and PATH that decide where the settings live.
    SettingsEnvironment settingsEnvironment = SettingsEnvironmentFromProcess();
    // Ends the process at once, without further events.
    std::function<void()> endProgram;
    // A fixed folder for the settings and scratch files, with no system
    // defaults (tests point it at a throwaway folder); empty: chosen as usual.
    std::filesystem::path fixedWorkFolder;
};

// Pauses of the main window's load while the splash shows.
inline constexpr int kSplashCentis = 150;
inline constexpr int kAfterSplashCentis = 5;
inline constexpr int kLoadSettleMillis = 1000;

using platform::Control;
using platform::Window;

// The windows the commands reach, each made on its first use.
class Program : public platform::ProgramWindows {
public:
    explicit Program(ProgramServices services);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ProgramState& state() { return services_.state; }
    platform::Platform& platform() { return services_.platform; }

    // The commands behind "押印", "印影情報の閲覧", "文書比較", the viewer's
    // certificate button and the certificate's "閉じる". Until they are
    // plugged in (nullptr), those buttons do nothing.
    void setMainCommands(MainCommands* commands) { commands_ = commands; }

    // --- start-up (ui/startup.h runs these in order) ----------------------
    // Asks the time service; on failure shows the notice in the main window.
    void queryTimeService();
    bool mainWindowLoaded() const { return mainWindowLoaded_; }
    // The main window's load: help file, place, second time query, seal
    // date, splash with its waits, always on top, Option3.
    void loadMainWindow();
    // Refreshes the work folder from the program's folder (the user's data
    // folder when that is not writable); a folder that cannot be written is
    // reported once.
    void refreshWorkFolder();
    // Runs on every activation of the main window.
    void activateMainWindow();

    // --- the main window's own commands -----------------------------------
    void openHelp();
    void openProgramHelp();
    void back();
    void openVersion();
    void exitProgram();
    // The settings menu's "ログイン時に起動": the user's autostart entry (core/autostart.h).
    void chooseStartAtLogin(bool on);
    void openRegistration();
    void openDateSetting();

    // --- dialog buttons -----------------------------------------------------
    void confirmRegistration();
    void cancelRegistration();
    void confirmDateSetting();
    void cancelDateSetting();
    void closeVersion();

    // --- seal previews ------------------------------------------------------
    // Each draws the seal the window's values give now, before any OK.
    void updateRegistrationPreview();
    void updateDateSettingPreview();
    void updateMainPreview();
    // The viewer's "戻る": the viewer goes, its information box is emptied
    // (the embedded text stays until the next reading), the main window
    // comes back.
    void leaveViewer();

    // --- the windows, created on first use ---------------------------------
    Stamper& stamper();
    RegistrationDialog& registration();
    DateSettingDialog& dateSetting();
    VersionWindow& version();
    SplashWindow& splash();
    PleaseWaitWindow& pleaseWait();
    SealViewer& viewer();
    CertificateWindow& certificate();
    // The program's own help window, which shows the help pages.
    HelpWindow& helpWindow();
    // Where the help pages are looked up.
    std::filesystem::path programHelpFile() const { return programHelpFile_; }

    // --- ProgramWindows -----------------------------------------------------
    void show(Window window) override;
    void hide(Window window) override;
    void minimise(Window window) override;
    bool isVisible(Window window) override;
    std::u16string text(Control control) override;
    void setText(Control control, std::u16string_view text) override;
    bool isSelected(Control control) override;
    void setControlVisible(Control control, bool visible) override;
    // The widget of a control on a window's face (not a title bar), making
    // its window first if need be.
    QWidget* control(Control control);

    // The window itself, made on first use.
    QWidget* widget(Window window);

private:
    void keepOnTop(QWidget& window);
    void centre(QWidget& window);
    void placeMainWindowTopRight();
    void showMainWindow();
    void showSplash();
    void showPleaseWait();
    void showViewer();
    // Runs on every activation of the viewer (and when it is shown).
    void placeViewer();
    void showCertificate();
    // Shows a help page in the help window; says so when it cannot.
    void showHelpPage(const std::filesystem::path& page);
    Status remakeSeal();

    ProgramServices services_;
    MainCommands* commands_ = nullptr;
    bool mainWindowLoaded_ = false;
    bool splashLoaded_ = false;
    bool versionLoaded_ = false;
    bool pleaseWaitLoaded_ = false;
    bool workFolderProblemShown_ = false;
    bool timeConfigProblemShown_ = false;
    std::filesystem::path programHelpFile_;
    std::unique_ptr<Stamper> stamper_;
    std::unique_ptr<RegistrationDialog> registration_;
    std::unique_ptr<DateSettingDialog> dateSetting_;
    std::unique_ptr<VersionWindow> version_;
    std::unique_ptr<SplashWindow> splash_;
    std::unique_ptr<PleaseWaitWindow> pleaseWait_;
    std::unique_ptr<SealViewer> viewer_;
    std::unique_ptr<CertificateWindow> certificate_;
    std::unique_ptr<HelpWindow> helpWindow_;
};

}  // namespace mokuza::ui
