#pragma once
// The names of the program's windows and of their controls, in one place.
// Commands, windows, tests and the test journal all name a control by its
// Control value, so a misspelt control does not compile; the designed name
// ("Command1", "Text3") each value stands for is given once, in DesignedName.
// Plain C++ without a window system: the commands below the windows, the Qt
// windows and the Win32 windows share it.

#include <array>
#include <cstddef>
#include <string_view>

namespace mokuza::platform {

// The designed names are the windows' own; the comments say what each is.
enum class Window {
    Stamper,     // main window
    Form2,       // registration of organization and name
    Form3,       // date setting
    Form8,       // please wait
    Form11,      // seal information viewer
    Form12,      // version
    Logo,        // splash
    bunshoumei,  // full-text certificate
};

// Readable names beside the designed ones.
inline constexpr Window kMainWindow = Window::Stamper;
inline constexpr Window kRegistrationDialog = Window::Form2;
inline constexpr Window kDateSettingDialog = Window::Form3;
inline constexpr Window kWaitWindow = Window::Form8;
inline constexpr Window kViewerWindow = Window::Form11;
inline constexpr Window kVersionWindow = Window::Form12;
inline constexpr Window kSplashWindow = Window::Logo;
inline constexpr Window kCertificateWindow = Window::bunshoumei;

inline constexpr std::array<Window, 8> kAllWindows = {
    Window::Stamper, Window::Form2,  Window::Form3, Window::Form8,
    Window::Form11,  Window::Form12, Window::Logo,  Window::bunshoumei,
};

constexpr std::string_view WindowName(Window window) {
    switch (window) {
        case Window::Stamper: return "Stamper";
        case Window::Form2: return "Form2";
        case Window::Form3: return "Form3";
        case Window::Form8: return "Form8";
        case Window::Form11: return "Form11";
        case Window::Form12: return "Form12";
        case Window::Logo: return "Logo";
        case Window::bunshoumei: return "bunshoumei";
    }
    return {};
}

// Every control of every window, by what it is for. Each window's title bar
// counts as a control of its own (its ...Caption), so the title is read and
// set as any other text.
enum class Control {
    // Stamper, the main window
    MainCaption,
    MainBanner,             // Image1
    MainPreview,            // SealPreview: the seal "押印" would stamp
    StampButton,            // Command1 "押印"
    ViewButton,             // Command2 "印影情報の閲覧"
    PasswordSwitchHeading,  // Label7
    PasswordSwitch,         // Picture7: holds the two options
    EmbedPasswordOption,    // Option3 "埋め込む"
    NoPasswordOption,       // Option4 "埋め込まない"
    StampInstruction,       // Label2
    ViewInstruction,        // Label1
    PasswordLabel,          // Label8
    PasswordBox,            // Text4
    ServiceNotice,          // Text6: the time service's notice line
    EmbeddedTextCounter,    // Label3
    EmbeddedTextBox,        // Text3
    CompareButton,          // Command3 "文書比較"
    MainBackButton,         // Command5 "戻る", while the help is open

    // Form2, registration
    RegistrationCaption,
    RegistrationPreview,    // SealPreview
    OrganizationLabel,      // Label1
    PersonNameLabel,        // Label2
    OrganizationBox,        // Text1
    PersonNameBox,          // Text2
    RegistrationOk,         // Command1
    RegistrationCancel,     // Command2

    // Form3, date setting
    DateSettingCaption,
    DateSettingPreview,     // SealPreview
    DateSettingOk,          // Command1
    DateSettingCancel,      // Command2
    AutomaticDateOption,    // Option1
    ManualDateOption,       // Option2
    TodayLabel,             // Label1
    ManualDateBox,          // Text1

    // Form8, please wait
    WaitCaption,
    WaitText,               // Label15

    // Form11, seal information viewer
    ViewerCaption,
    ViewerBanner,           // Image2
    ViewerTitle,            // Label3
    ViewerBackButton,       // Command2 "戻る"
    ViewerTextHeading,      // Label1
    ViewerTextBox,          // Text2: the embedded text
    ViewerPasswordPrompt,   // Label5
    ViewerPasswordBox,      // Text3
    ViewerPasswordOk,       // Command4
    ViewerInfoHeading,      // Label2
    ViewerSealMark,         // Picture1
    ViewerInfoBox,          // Text1: the record's main information
    FullTextNotice,         // Label7
    CertificateButton,      // Command5

    // Form12, version
    VersionCaption,
    VersionHeading,         // Label16
    VersionText,            // Label15
    VersionClose,           // Command1

    // Logo, splash
    SplashCaption,
    SplashPicture,          // Image1

    // bunshoumei, full-text certificate
    CertificateCaption,
    CertificateHeading,     // Picture1
    CertificateClose,       // Command1
    CertificateTimeBox,     // Text1
    CertificateStatement,   // Text2
    CertificateVerdict,     // Label1
};

// The last value above: Control values run from 0 to here, for tables and
// tests that go through every control.
inline constexpr Control kLastControl = Control::CertificateVerdict;

// The name under which the windows' designs know a title bar.
inline constexpr std::string_view kCaptionName = "Caption";

struct ControlName {
    Window window;
    std::string_view designed;
};

constexpr ControlName NameOf(Control control) {
    using enum Control;
    switch (control) {
        case MainCaption: return {Window::Stamper, kCaptionName};
        case MainBanner: return {Window::Stamper, "Image1"};
        case MainPreview: return {Window::Stamper, "SealPreview"};
        case StampButton: return {Window::Stamper, "Command1"};
        case ViewButton: return {Window::Stamper, "Command2"};
        case PasswordSwitchHeading: return {Window::Stamper, "Label7"};
        case PasswordSwitch: return {Window::Stamper, "Picture7"};
        case EmbedPasswordOption: return {Window::Stamper, "Option3"};
        case NoPasswordOption: return {Window::Stamper, "Option4"};
        case StampInstruction: return {Window::Stamper, "Label2"};
        case ViewInstruction: return {Window::Stamper, "Label1"};
        case PasswordLabel: return {Window::Stamper, "Label8"};
        case PasswordBox: return {Window::Stamper, "Text4"};
        case ServiceNotice: return {Window::Stamper, "Text6"};
        case EmbeddedTextCounter: return {Window::Stamper, "Label3"};
        case EmbeddedTextBox: return {Window::Stamper, "Text3"};
        case CompareButton: return {Window::Stamper, "Command3"};
        case MainBackButton: return {Window::Stamper, "Command5"};

        case RegistrationCaption: return {Window::Form2, kCaptionName};
        case RegistrationPreview: return {Window::Form2, "SealPreview"};
        case OrganizationLabel: return {Window::Form2, "Label1"};
        case PersonNameLabel: return {Window::Form2, "Label2"};
        case OrganizationBox: return {Window::Form2, "Text1"};
        case PersonNameBox: return {Window::Form2, "Text2"};
        case RegistrationOk: return {Window::Form2, "Command1"};
        case RegistrationCancel: return {Window::Form2, "Command2"};

        case DateSettingCaption: return {Window::Form3, kCaptionName};
        case DateSettingPreview: return {Window::Form3, "SealPreview"};
        case DateSettingOk: return {Window::Form3, "Command1"};
        case DateSettingCancel: return {Window::Form3, "Command2"};
        case AutomaticDateOption: return {Window::Form3, "Option1"};
        case ManualDateOption: return {Window::Form3, "Option2"};
        case TodayLabel: return {Window::Form3, "Label1"};
        case ManualDateBox: return {Window::Form3, "Text1"};

        case WaitCaption: return {Window::Form8, kCaptionName};
        case WaitText: return {Window::Form8, "Label15"};

        case ViewerCaption: return {Window::Form11, kCaptionName};
        case ViewerBanner: return {Window::Form11, "Image2"};
        case ViewerTitle: return {Window::Form11, "Label3"};
        case ViewerBackButton: return {Window::Form11, "Command2"};
        case ViewerTextHeading: return {Window::Form11, "Label1"};
        case ViewerTextBox: return {Window::Form11, "Text2"};
        case ViewerPasswordPrompt: return {Window::Form11, "Label5"};
        case ViewerPasswordBox: return {Window::Form11, "Text3"};
        case ViewerPasswordOk: return {Window::Form11, "Command4"};
        case ViewerInfoHeading: return {Window::Form11, "Label2"};
        case ViewerSealMark: return {Window::Form11, "Picture1"};
        case ViewerInfoBox: return {Window::Form11, "Text1"};
        case FullTextNotice: return {Window::Form11, "Label7"};
        case CertificateButton: return {Window::Form11, "Command5"};

        case VersionCaption: return {Window::Form12, kCaptionName};
        case VersionHeading: return {Window::Form12, "Label16"};
        case VersionText: return {Window::Form12, "Label15"};
        case VersionClose: return {Window::Form12, "Command1"};

        case SplashCaption: return {Window::Logo, kCaptionName};
        case SplashPicture: return {Window::Logo, "Image1"};

        case CertificateCaption: return {Window::bunshoumei, kCaptionName};
        case CertificateHeading: return {Window::bunshoumei, "Picture1"};
        case CertificateClose: return {Window::bunshoumei, "Command1"};
        case CertificateTimeBox: return {Window::bunshoumei, "Text1"};
        case CertificateStatement: return {Window::bunshoumei, "Text2"};
        case CertificateVerdict: return {Window::bunshoumei, "Label1"};
    }
    return {Window::Stamper, {}};
}

constexpr Window WindowOf(Control control) { return NameOf(control).window; }
constexpr std::string_view DesignedName(Control control) { return NameOf(control).designed; }
constexpr bool IsCaption(Control control) { return DesignedName(control) == kCaptionName; }

// The title-bar control of each window.
constexpr Control CaptionOf(Window window) {
    switch (window) {
        case Window::Stamper: return Control::MainCaption;
        case Window::Form2: return Control::RegistrationCaption;
        case Window::Form3: return Control::DateSettingCaption;
        case Window::Form8: return Control::WaitCaption;
        case Window::Form11: return Control::ViewerCaption;
        case Window::Form12: return Control::VersionCaption;
        case Window::Logo: return Control::SplashCaption;
        case Window::bunshoumei: return Control::CertificateCaption;
    }
    return Control::MainCaption;
}

}  // namespace mokuza::platform
