// mokuza_e2e_driver: runs one of the program's commands with the real X11
// platform against whatever window is in front (LibreOffice Calc in the
// end-to-end tests). Message boxes and the password dialog are answered by
// the driver instead of a person: messages are printed ("MESSAGE <text>"),
// the password dialog gets --answer. The program's own windows are
// stand-ins that only keep their state, so the document keeps the focus.
//
//   mokuza_e2e_driver stamp --work DIR [--text-file F] [--password P]
//   mokuza_e2e_driver paste-full-text --work DIR --text-file F
//   mokuza_e2e_driver view --work DIR [--answer A] [--out F] [--certificate]
//   mokuza_e2e_driver compare --work DIR [--answer A]
//   mokuza_e2e_driver view --work DIR --own-window TITLE   (a non-spreadsheet in front)
//
// The stamp's service time is fixed (2026/12/12 9:05:03) so the test knows
// what the viewer must show.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "core/utf.h"
#include "platform/program_windows.h"
#include "platform/x11/x11_platform.h"
#include "readback/certificate_command.h"
#include "readback/compare_command.h"
#include "readback/view_command.h"
#include "seal/personalise.h"
#include "record/embed_record.h"
#include "record/hidden_record.h"
#include "handover/key_sender.h"
#include "stamp/stamp_command.h"
#include "ui/date_setting.h"
#include "handover/waits.h"

namespace mokuza::e2e {
namespace {

using platform::Control;
using platform::Window;

// The real platform, with a person's answers to its dialogs.
class DriverPlatform final : public platform::Platform {
public:
    DriverPlatform(platform::Platform& real, std::optional<std::u16string> answer)
        : real_(real), answer_(std::move(answer)) {}
    void showMessage(std::u16string_view text) override {
        std::cout << "MESSAGE " << Utf16ToUtf8(text) << std::endl;
    }
    std::optional<std::u16string> askText(std::u16string_view prompt, std::u16string_view, bool) override {
        std::cout << "ASKED " << Utf16ToUtf8(prompt) << std::endl;
        return answer_;
    }
    bool clearClipboard() override { return real_.clearClipboard(); }
    bool putClipboard(const std::vector<platform::ClipboardFormat>& f) override { return real_.putClipboard(f); }
    std::vector<std::string> clipboardFormats() override { return real_.clipboardFormats(); }
    std::optional<std::string> clipboardData(std::string_view m) override { return real_.clipboardData(m); }
    std::optional<std::u16string> clipboardText() override { return real_.clipboardText(); }
    std::optional<bool> clipboardTaken() override { return real_.clipboardTaken(); }
    void sendKeys(const std::vector<platform::KeyInput>& r) override { real_.sendKeys(r); }
    std::uint16_t scanCodeOf(std::uint16_t vk) override { return real_.scanCodeOf(vk); }
    std::u16string foregroundTitle() override { return real_.foregroundTitle(); }
    platform::ScreenSize screenSize() override { return real_.screenSize(); }
    void keepOnTop(platform::NativeWindow w) override { real_.keepOnTop(w); }
    bool claimSingleInstance() override { return true; }
    std::filesystem::path programFolder() override { return real_.programFolder(); }
    bool openHelp(const std::filesystem::path& f) override { return real_.openHelp(f); }
    std::chrono::steady_clock::time_point now() override { return real_.now(); }
    void processEvents() override { real_.processEvents(); }
    void idle(std::chrono::milliseconds d) override { real_.idle(d); }
    platform::Network& network() override { return real_.network(); }

private:
    platform::Platform& real_;
    std::optional<std::u16string> answer_;
};

// The program's windows as state only: nothing appears on screen.
class StandInWindows final : public platform::ProgramWindows {
public:
    StandInWindows() { visible_.insert(Window::Stamper); }
    void show(Window w) override { visible_.insert(w); }
    void hide(Window w) override { visible_.erase(w); }
    void minimise(Window w) override { visible_.erase(w); }
    bool isVisible(Window w) override { return visible_.count(w) != 0; }
    std::u16string text(Control c) override { return texts_[c]; }
    void setText(Control c, std::u16string_view t) override { texts_[c] = std::u16string(t); }
    bool isSelected(Control c) override { return selected_.count(c) != 0; }
    void setControlVisible(Control c, bool v) override { shown_[c] = v; }
    void select(Control c) { selected_.insert(c); }
    bool controlShown(Control c) { return shown_[c]; }

private:
    std::set<Window> visible_;
    std::map<Control, std::u16string> texts_;
    std::set<Control> selected_;
    std::map<Control, bool> shown_;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps serving the clipboard (and answering the document's requests for it)
// for a while, as the running program would.
void Linger(platform::Platform& platform, int millis) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < millis) {
        platform.processEvents();
        platform.idle(std::chrono::milliseconds(10));
    }
}

std::string Escaped(std::u16string_view text) {
    std::string out;
    for (char c : Utf16ToUtf8(text)) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

void SetServiceTime(ProgramState& state) {
    state.serviceDate = u"2026/12/12";
    state.serviceTime = u"9:05:03";
}

// A seal whose record carries a document's whole text: the stamp command
// writes only free-text records, so this is made here, as another
// installation would have made it, and pasted with the stamp's keys.
int PasteFullText(platform::Platform& platform, ProgramState& state, const std::u16string& text) {
    SetServiceTime(state);
    if (Status made = PersonaliseSeal(state); !made) {
        std::cout << "FAILED " << Utf16ToUtf8(made.error()) << std::endl;
        return 1;
    }
    const std::filesystem::path file = ScratchFolder(state) / kScratchSealFile;
    const std::u16string record = record::BuildHiddenRecord(record::HiddenRecordInput{
        .kind = record::RecordKind::FullText,
        .password = std::nullopt,
        .organization = state.organization,
        .sealDate = state.sealDate,
        .personName = state.personName,
        .serviceDate = state.serviceDate,
        .serviceTime = state.serviceTime,
        .versionLabel = state.versionLabel,
        .stampedUserCode = state.stampedUserCode,
        .text = text,
    });
    if (Status put = record::EmbedRecord(file, record, [](auto) {}); !put) {
        std::cout << "FAILED " << Utf16ToUtf8(put.error()) << std::endl;
        return 1;
    }
    platform.clearClipboard();
    platform.putClipboard(handover::SealClipboardFormats(ReadFile(file.string())));
    handover::WaitMillis(platform, 200);
    handover::SendChord(platform, handover::PasteKeys, handover::Millis(20), handover::Millis(20));
    std::filesystem::remove(file);
    return 0;
}

}  // namespace
}  // namespace mokuza::e2e

int main(int argc, char** argv) {
    using namespace mokuza;
    using platform::Control;
using platform::Window;
    QApplication app(argc, argv);
    std::map<std::string, std::string> opt;
    std::set<std::string> flags;
    const std::string command = argc > 1 ? argv[1] : "";
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--certificate") flags.insert(name);
        else if (i + 1 < argc) opt[name] = argv[++i];
    }
    platform::x11::X11Platform real;
    std::optional<std::u16string> answer;
    if (opt.count("--answer")) answer = Utf8ToUtf16(opt["--answer"]).value_or(u"");
    e2e::DriverPlatform platform(real, answer);
    e2e::StandInWindows windows;
    ProgramState state;
    state.workFolder = opt["--work"];
    state.userCode = u"E2ETESTS";
    state.sealDate = u"26.12.12";
    ReaderState reader;
    const readback::ReadingServices reading{platform, windows, state, reader};
    const int linger = opt.count("--linger-ms") ? std::stoi(opt["--linger-ms"]) : 1500;

    // A window that is not a spreadsheet, in front, counting the keys it gets.
    std::unique_ptr<QLineEdit> own;
    if (opt.count("--own-window")) {
        own = std::make_unique<QLineEdit>();
        own->setWindowTitle(QString::fromStdString(opt["--own-window"]));
        own->resize(400, 60);
        own->show();
        own->activateWindow();
        for (int i = 0; i < 40 && platform.foregroundTitle() != Utf8ToUtf16(opt["--own-window"]).value_or(u""); ++i) {
            e2e::Linger(platform, 50);
        }
        own->setText(QString());
    }

    int status = 0;
    if (command == "stamp") {
        if (opt.count("--text-file")) {
            windows.setText(Control::EmbeddedTextBox,
                            Utf8ToUtf16(e2e::ReadFile(opt["--text-file"])).value_or(u"?"));
        }
        if (opt.count("--manual-date")) {
            // As the date dialog's OK takes a typed manual date.
            const Status applied = ui::ApplyDateSetting(state, DateMode::Manual,
                                                        Utf8ToUtf16(opt["--manual-date"]).value_or(u"?"));
            if (!applied) {
                std::cout << "REFUSED " << Utf16ToUtf8(applied.error()) << std::endl;
                return 1;
            }
        }
        if (opt.count("--password")) {
            windows.select(Control::EmbedPasswordOption);
            windows.setText(Control::PasswordBox, Utf8ToUtf16(opt["--password"]).value_or(u"?"));
        }
        const stamp::StampOutcome outcome = stamp::RunStamp(stamp::StampServices{
            .platform = platform,
            .windows = windows,
            .state = state,
            .queryTime = [&state] { e2e::SetServiceTime(state); },
        });
        std::cout << "OUTCOME " << static_cast<int>(outcome) << std::endl;
        status = outcome == stamp::StampOutcome::Pasted ? 0 : 1;
    } else if (command == "paste-full-text") {
        status = e2e::PasteFullText(platform, state, Utf8ToUtf16(e2e::ReadFile(opt["--text-file"])).value_or(u"?"));
    } else if (command == "view") {
        const readback::ViewOutcome outcome = readback::RunViewSealInformation(reading);
        std::cout << "OUTCOME " << static_cast<int>(outcome) << std::endl;
        if (opt.count("--out")) {
            std::ofstream out(opt["--out"], std::ios::binary);
            out << "info\t" << e2e::Escaped(windows.text(Control::ViewerInfoBox)) << "\n"
                << "text\t" << e2e::Escaped(windows.text(Control::ViewerTextBox)) << "\n"
                << "timestamp\t" << e2e::Escaped(windows.text(Control::CertificateTimeBox)) << "\n"
                << "fulltext\t" << windows.controlShown(Control::CertificateButton) << "\n";
        }
        if (outcome == readback::ViewOutcome::Shown && flags.count("--certificate")) {
            // The user clicks into the sheet so that the seal is no longer the selection.
            std::system("xdotool key Escape");
            e2e::Linger(platform, 300);
            const bool matches = readback::RunCertificate(reading);
            std::cout << "CERTIFICATE " << Utf16ToUtf8(windows.text(Control::CertificateVerdict))
                      << " " << matches << std::endl;
            readback::RunCloseCertificate(reading);
        }
        status = outcome == readback::ViewOutcome::Shown ? 0 : 1;
    } else if (command == "compare") {
        const readback::CompareOutcome outcome = readback::RunCompareDocument(reading);
        std::cout << "OUTCOME " << static_cast<int>(outcome) << std::endl;
    } else {
        std::cerr << "unknown command" << std::endl;
        return 2;
    }
    if (own) std::cout << "OWN_WINDOW_TEXT [" << own->text().toStdString() << "]" << std::endl;
    e2e::Linger(platform, linger);
    return status;
}
