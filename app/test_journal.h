#pragma once
// What end-to-end tests read back from a running mokuzaex, and nothing a
// user ever sees. With MOKUZAEX_TEST_JOURNAL=FILE in the environment the
// program appends to FILE, one UTF-8 line each (CR and LF in texts written as
// \r and \n):
//
//   message <text>           before a message box is shown
//   asked <title>|<prompt>   before a text dialog is shown
//   done <command>           after a command ended, followed by the state
//                            of the windows the commands fill:
//   visible <window> 0|1
//   text <window> <control> <text>
//   shown <window> <control> 0|1   (control visibility)
//   window <window> <X11 window id>
//   place <window> <control> <x> <y>   centre of a control (shown or not), in
//                                      pixels from the window's inside corner
//
// "ready" follows the start-up. The
// platform's own behaviour is unchanged: every call goes on to it.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace mokuza::ui {
class Program;
}

namespace mokuza::app {

class TestJournal {
public:
    explicit TestJournal(const std::filesystem::path& file);
    void line(std::string_view text);
    // The windows' state as the lines above describe it, after a heading line.
    void windows(std::string_view heading, ui::Program& program);

private:
    std::ofstream out_;
};

// The platform with its messages and dialogs written to the journal first.
class JournalingPlatform final : public platform::Platform {
public:
    JournalingPlatform(platform::Platform& real, TestJournal& journal) : real_(real), journal_(journal) {}

    void showMessage(std::u16string_view text) override;
    std::optional<std::u16string> askText(std::u16string_view prompt, std::u16string_view title,
                                          bool masked) override;
    bool clearClipboard() override { return real_.clearClipboard(); }
    bool putClipboard(const std::vector<platform::ClipboardFormat>& formats) override {
        return real_.putClipboard(formats);
    }
    std::vector<std::string> clipboardFormats() override { return real_.clipboardFormats(); }
    std::optional<std::string> clipboardData(std::string_view mimeType) override {
        return real_.clipboardData(mimeType);
    }
    std::optional<std::u16string> clipboardText() override { return real_.clipboardText(); }
    std::optional<bool> clipboardTaken() override { return real_.clipboardTaken(); }
    void sendKeys(const std::vector<platform::KeyInput>& records) override { real_.sendKeys(records); }
    std::uint16_t scanCodeOf(std::uint16_t virtualKey) override { return real_.scanCodeOf(virtualKey); }
    std::u16string foregroundTitle() override { return real_.foregroundTitle(); }
    platform::ScreenSize screenSize() override { return real_.screenSize(); }
    void keepOnTop(platform::NativeWindow window) override { real_.keepOnTop(window); }
    bool claimSingleInstance() override { return real_.claimSingleInstance(); }
    std::filesystem::path programFolder() override { return real_.programFolder(); }
    bool openHelp(const std::filesystem::path& file) override { return real_.openHelp(file); }
    std::chrono::steady_clock::time_point now() override { return real_.now(); }
    void processEvents() override { real_.processEvents(); }
    void idle(std::chrono::milliseconds maxWait) override { real_.idle(maxWait); }
    platform::Network& network() override { return real_.network(); }

private:
    platform::Platform& real_;
    TestJournal& journal_;
};

}  // namespace mokuza::app
