#include "ui/program.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>
#include <system_error>

#include "core/seal_date.h"
#include "core/utf.h"
#include "seal/registration.h"
#include "time/time_config.h"
#include "handover/waits.h"
#include "ui/date_setting.h"
#include "ui/embedded_text.h"
#include "ui/help_files.h"
#include "ui/placement.h"
#include "ui/preview/seal_preview.h"
#include "ui/seal_candidate.h"
#include "ui/small_windows.h"
#include "ui/stamper.h"
#include "ui/twips.h"
#include "ui/viewer_windows.h"

namespace mokuza::ui {
namespace {

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Program::Program(ProgramServices services) : services_(std::move(services)) {}
Program::~Program() = default;

// --- windows ----------------------------------------------------------------

Stamper& Program::stamper() {
    if (!stamper_) {
        stamper_ = std::make_unique<Stamper>();
        stamper_->setStaysOnTop(true);
        Stamper* window = stamper_.get();
        QObject::connect(window, &Stamper::activated, window, [this] { activateMainWindow(); });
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
        QObject::connect(window, &SealViewer::activated, window, [this] { placeViewer(); });
        QObject::connect(window, &SealViewer::backClicked, window, [this] { leaveViewer(); });
        QObject::connect(window, &SealViewer::certificateClicked, window,
                         [this] { if (commands_) commands_->certifyDocument(); });
    }
    return *viewer_;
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
    platform().keepOnTop(static_cast<platform::NativeWindow>(window.winId()));
}

void Program::centre(QWidget& window) {
    const platform::ScreenSize screen = platform().screenSize();
    MoveWindowTwips(window, CentredEdge(screen.widthTwips, WindowWidthTwips(window)),
                    CentredEdge(screen.heightTwips, WindowHeightTwips(window)));
}

void Program::placeMainWindowTopRight() {
    Stamper& window = stamper();
    // The window was put at the top before the window manager framed it; a
    // manager that then hangs the title bar above the screen gets it back.
    MoveWindowTwips(window, RightAlignedLeft(platform().screenSize().widthTwips, WindowWidthTwips(window)),
                    std::max(0, WindowTopTwips(window)));
}

// --- start-up -----------------------------------------------------------------

void Program::queryTimeService() {
    auto config = ReadTimeServerFile(state().workFolder);
    if (!config && !timeConfigProblemShown_) {
        // The national service is asked instead; say once why the office's is not.
        timeConfigProblemShown_ = true;
        platform().showMessage(config.error());
    }
    const TimeServiceResult result = TimeService(state(), platform().network(),
                                                 config ? *config : TimeServiceConfig{}, services_.timeClock);
    if (!result.answered()) stamper().showNotice(ToQString(kServiceNotice));
}

void Program::loadMainWindow() {
    Stamper& window = stamper();
    mainWindowLoaded_ = true;
    programHelpFile_ = HelpDocumentPath(kProgramHelpName, platform().programFolder());
    SetWindowHeightTwips(window, state().mainWindowHeight);
    MoveWindowTwips(window, RightAlignedLeft(platform().screenSize().widthTwips, WindowWidthTwips(window)), 0);
    queryTimeService();
    state().sealDate = ToSealDate(state().serviceDate);
    state().dateMode = DateMode::Automatic;
    showSplash();
    handover::WaitCentis(platform(), kAfterSplashCentis);
    handover::WaitMillis(platform(), kLoadSettleMillis);
    keepOnTop(window);
    SetWindowHeightTwips(window, state().mainWindowHeight);
    window.selectEmbedPassword();
}

void Program::refreshWorkFolder() {
    if (!services_.fixedWorkFolder.empty()) {
        state().workFolder = services_.fixedWorkFolder;
        return;
    }
    auto folder = ChooseWorkFolder(platform().programFolder(), services_.userFolders);
    if (folder) {
        state().workFolder = *folder;
        return;
    }
    // Keep working in the program folder; saving will say what failed. The
    // reason why is told once, not at every activation.
    state().workFolder = platform().programFolder();
    if (!workFolderProblemShown_) {
        workFolderProblemShown_ = true;
        platform().showMessage(folder.error());
    }
}

void Program::activateMainWindow() {
    refreshWorkFolder();
    Stamper& window = stamper();
    keepOnTop(window);
    placeMainWindowTopRight();
    if (splash_) splash_->hide();
    window.applyPasswordSwitch();
    updateMainPreview();
}

void Program::showMainWindow() {
    Stamper& window = stamper();
    if (window.isMinimized()) {
        window.showNormal();
    } else {
        window.show();
    }
    window.raise();
    window.activateWindow();
}

void Program::showSplash() {
    SplashWindow& window = splash();
    if (splashLoaded_) {
        window.show();
        return;
    }
    splashLoaded_ = true;
    window.resize(Px(kSplashWidthTwips), Px(kSplashHeightTwips));
    const platform::ScreenSize screen = platform().screenSize();
    // Frameless: the whole window is its inside.
    MoveWindowTwips(window, CentredEdge(screen.widthTwips, Twips(window.width())),
                    CentredEdge(screen.heightTwips, Twips(window.height())));
    window.show();
    handover::WaitCentis(platform(), kSplashCentis);
}

void Program::showPleaseWait() {
    PleaseWaitWindow& window = pleaseWait();
    window.showNormal();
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
}

void Program::placeViewer() {
    SealViewer& window = viewer();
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
    SetWindowHeightTwips(window, kCollapsedMainWindowTwips);
    window.setBackButtonVisible(true);
    const auto page = HelpDocumentPath(kGuideHelpName, platform().programFolder());
    if (!platform().openHelp(page)) {
        platform().showMessage(u"ヘルプを開けませんでした: " + u16(page.string()));
    }
}

void Program::openProgramHelp() {
    // The program's help file, set when the main window loaded.
    const auto page = programHelpFile_.empty() ? HelpDocumentPath(kProgramHelpName, platform().programFolder())
                                               : programHelpFile_;
    if (!platform().openHelp(page)) {
        platform().showMessage(u"ヘルプを開けませんでした: " + u16(page.string()));
    }
}

void Program::back() {
    Stamper& window = stamper();
    SetWindowHeightTwips(window, state().mainWindowHeight);
    MoveWindowTwips(window, RightAlignedLeft(platform().screenSize().widthTwips, WindowWidthTwips(window)), 0);
    window.setBackButtonVisible(false);
}

void Program::openVersion() {
    VersionWindow& window = version();
    window.setVersionLabel(ToQString(state().versionLabel));
    window.show();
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
    std::filesystem::remove(state().workFolder / kScratchSealFile, ignored);
    if (services_.endProgram) services_.endProgram();
}

// --- registration --------------------------------------------------------------

void Program::openRegistration() {
    RegistrationDialog& dialog = registration();
    // Filled when the dialog opens, not on every activation, so a text
    // being typed survives a visit to another window.
    dialog.organization()->setText(ToQString(state().organization));
    dialog.personName()->setText(ToQString(state().personName));
    updateRegistrationPreview();
    dialog.show();
    // Placed once shown, when the window manager's frame is part of its size.
    centre(dialog);
    keepOnTop(dialog);
    dialog.raise();
    dialog.activateWindow();
}

void Program::confirmRegistration() {
    RegistrationDialog& dialog = registration();
    const std::u16string organization = dialog.organization()->text().toStdU16String();
    const std::u16string personName = dialog.personName()->text().toStdU16String();
    const Expected<int> templateNumber = CheckRegistration(organization, personName);
    if (!templateNumber) {
        platform().showMessage(templateNumber.error());
        return;
    }
    const ProgramState before = state();
    state().templateNumber = static_cast<std::int16_t>(*templateNumber);
    state().organization = organization;
    state().personName = personName;
    if (Status made = remakeSeal(); !made) {
        state().templateNumber = before.templateNumber;
        state().organization = before.organization;
        state().personName = before.personName;
        platform().showMessage(made.error());
        return;
    }
    dialog.hide();
    updateMainPreview();
    showMainWindow();
}

void Program::cancelRegistration() {
    showMainWindow();
    registration().hide();
}

// --- date setting --------------------------------------------------------------

void Program::openDateSetting() {
    DateSettingDialog& dialog = dateSetting();
    keepOnTop(dialog);
    dialog.today()->setText(ToQString(ToSealDate(state().serviceDate)));
    dialog.manualDate()->setText(state().dateMode == DateMode::Automatic ? QString() : ToQString(state().sealDate));
    updateDateSettingPreview();
    dialog.show();
    centre(dialog);
    keepOnTop(dialog);
    dialog.raise();
    dialog.activateWindow();
    // While the dialog is open the main window is out of the way.
    stamper().hide();
}

void Program::confirmDateSetting() {
    DateSettingDialog& dialog = dateSetting();
    const DateMode chosen = dialog.automatic()->isChecked() ? DateMode::Automatic : DateMode::Manual;
    const ProgramState before = state();
    if (Status applied = ApplyDateSetting(state(), chosen, dialog.manualDate()->text().toStdU16String()); !applied) {
        platform().showMessage(applied.error());
        return;
    }
    if (Status made = remakeSeal(); !made) {
        state().sealDate = before.sealDate;
        state().dateMode = before.dateMode;
        platform().showMessage(made.error());
        return;
    }
    updateMainPreview();
    showMainWindow();
    dialog.hide();
}

void Program::cancelDateSetting() {
    DateSettingDialog& dialog = dateSetting();
    // The buttons go back to the mode in force.
    (state().dateMode == DateMode::Automatic ? dialog.automatic() : dialog.manual())->setChecked(true);
    showMainWindow();
    dialog.hide();
}

// --- seal previews ---------------------------------------------------------------

namespace {

void ShowCandidate(SealPreview& preview, const CandidateSeal& seal) {
    preview.setSealBytes(seal.bytes);
    preview.setProblem(ToQString(seal.problem));
}

}  // namespace

void Program::updateRegistrationPreview() {
    RegistrationDialog& dialog = registration();
    ShowCandidate(*dialog.preview(),
                  CandidateSealFor(state(), dialog.organization()->text().toStdU16String(),
                                   dialog.personName()->text().toStdU16String(), state().sealDate,
                                   services_.sealClock()));
}

void Program::updateDateSettingPreview() {
    DateSettingDialog& dialog = dateSetting();
    const DateMode chosen = dialog.automatic()->isChecked() ? DateMode::Automatic : DateMode::Manual;
    const std::u16string typed = dialog.manualDate()->text().toStdU16String();
    ProgramState candidate = state();
    const Status accepted = ApplyDateSetting(candidate, chosen, typed);
    // A refused date is still drawn as typed, so the user sees what is wrong.
    const std::u16string date = accepted ? candidate.sealDate : typed;
    CandidateSeal seal =
        CandidateSealFor(state(), state().organization, state().personName, date, services_.sealClock());
    if (!accepted) seal.problem = accepted.error();
    ShowCandidate(*dialog.preview(), seal);
}

void Program::updateMainPreview() {
    ShowCandidate(*stamper().preview(), CandidateSealFor(state(), state().organization, state().personName,
                                                         state().sealDate, services_.sealClock()));
}

Status Program::remakeSeal() { return PersonaliseSeal(state(), services_.sealClock); }

// --- ProgramWindows --------------------------------------------------------------

void Program::show(Window window) {
    switch (window) {
        case Window::Stamper: showMainWindow(); return;
        case Window::Form2: openRegistration(); return;
        case Window::Form3: openDateSetting(); return;
        case Window::Form8: showPleaseWait(); return;
        case Window::Form12: openVersion(); return;
        case Window::Logo: showSplash(); return;
        case Window::Form11: showViewer(); return;
        case Window::bunshoumei: showCertificate(); return;
    }
}

void Program::hide(Window window) {
    QWidget* found = widget(window);
    if (!found) return;
    // A window set aside minimised (the please-wait window during a stamp)
    // keeps that state while hidden: restoring it first would map it for a
    // moment over the user's document. Every show brings it back normal.
    found->hide();
}

void Program::minimise(Window window) {
    if (QWidget* found = widget(window)) found->showMinimized();
}

bool Program::isVisible(Window window) {
    QWidget* found = widget(window);
    return found && found->isVisible();
}

namespace {

QWidget* Control(QWidget* window, std::u16string_view control) {
    return window ? window->findChild<QWidget*>(ToQString(control)) : nullptr;
}

}  // namespace

std::u16string Program::text(Window window, std::u16string_view control) {
    QWidget* owner = widget(window);
    if (owner && control == platform::kWindowCaption) return owner->windowTitle().toStdU16String();
    QWidget* found = Control(owner, control);
    if (auto* label = qobject_cast<QLabel*>(found)) return label->text().toStdU16String();
    if (auto* line = qobject_cast<QLineEdit*>(found)) return line->text().toStdU16String();
    if (auto* button = qobject_cast<QAbstractButton*>(found)) return button->text().toStdU16String();
    if (auto* box = qobject_cast<QPlainTextEdit*>(found)) return WithCrLf(box->toPlainText().toStdU16String());
    return {};
}

void Program::setText(Window window, std::u16string_view control, std::u16string_view text) {
    QWidget* owner = widget(window);
    const QString value = ToQString(text);
    if (owner && control == platform::kWindowCaption) {
        owner->setWindowTitle(value);
        return;
    }
    QWidget* found = Control(owner, control);
    if (auto* label = qobject_cast<QLabel*>(found)) label->setText(value);
    else if (auto* line = qobject_cast<QLineEdit*>(found)) line->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(found)) button->setText(value);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(found)) box->setPlainText(QString(value).replace("\r\n", "\n"));
}

bool Program::isSelected(Window window, std::u16string_view control) {
    auto* button = qobject_cast<QAbstractButton*>(Control(widget(window), control));
    return button && button->isChecked();
}

void Program::setControlVisible(Window window, std::u16string_view control, bool visible) {
    if (QWidget* found = Control(widget(window), control)) found->setVisible(visible);
}

}  // namespace mokuza::ui
