/*
 * Writes the test journal's lines. JournalingPlatform writes a line for each message and text
 * prompt and then passes the call on to the real platform. windows() writes a heading, then for
 * four program windows their visibility, native window id, chosen control texts, control
 * visibility and the centres of clickable controls. Each line is flushed at once, so a test
 * reading the file sees it while the program still runs.
 */
#include "app/test_journal.h"

#include <QWidget>

#include "core/utf.h"
#include "ui/program.h"

namespace mokuza::app {
namespace {

using platform::Control;
using platform::Window;

// Each UTF-8 byte is copied, except that CR, LF and backslash become two-character escapes.
// Backslash is doubled so that a literal backslash followed by n in the text stays distinct from
// an escaped LF. Bytes of multibyte characters never equal these ASCII values, so they pass
// unchanged.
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

// What the journal notes of a window: the texts of some controls, whether
// others are shown, and where the clickable ones are.
struct Shown {
    Window window;
    std::initializer_list<Control> texts;
    std::initializer_list<Control> controls;
    std::initializer_list<Control> places;
};

std::string DesignedNameOf(Control control) { return std::string(platform::DesignedName(control)); }

}  // namespace

// Append mode keeps the lines from earlier runs, and binary mode stops any newline translation.
TestJournal::TestJournal(const std::filesystem::path& file) : out_(file, std::ios::app | std::ios::binary) {}

void TestJournal::line(std::string_view text) {
    out_ << text << '\n';
    out_.flush();
}

void TestJournal::windows(std::string_view heading, ui::Program& program) {
    using enum Control;
    // This table fixes which windows and controls are reported and in what order. Form8 lists no
    // controls, so it gets only its visible and window lines.
    const Shown windows[] = {
        {Window::Stamper, {}, {},
         {StampButton, ViewButton, CompareButton, EmbedPasswordOption, NoPasswordOption, PasswordBox,
          EmbeddedTextBox}},
        {Window::Form8, {}, {}, {}},
        {Window::Form11, {ViewerCaption, ViewerInfoBox, ViewerTextBox}, {FullTextNotice, CertificateButton},
         {ViewerBackButton, CertificateButton, ViewerTextBox}},
        {Window::bunshoumei, {CertificateTimeBox, CertificateVerdict}, {}, {CertificateClose}},
    };
    line(heading);
    for (const Shown& shown : windows) {
        const std::string name(platform::WindowName(shown.window));
        QWidget* widget = program.widget(shown.window);
        line("visible " + name + " " + (widget->isVisible() ? "1" : "0"));
        line("window " + name + " " + std::to_string(widget->winId()));
        for (const Control control : shown.texts) {
            line("text " + name + " " + DesignedNameOf(control) + " " + Escaped(program.text(control)));
        }
        for (const Control control : shown.controls) {
            QWidget* found = program.control(control);
            // isVisibleTo(widget) is judged relative to the window, so a control can read 1 while
            // its window is hidden.
            line("shown " + name + " " + DesignedNameOf(control) + " " + (found && found->isVisibleTo(widget) ? "1" : "0"));
        }
        for (const Control control : shown.places) {
            QWidget* found = program.control(control);
            // A control the program does not have gets no place line, whereas the shown loop
            // reports it as 0.
            if (!found) continue;
            const QPoint centre = found->mapTo(widget, found->rect().center());
            line("place " + name + " " + DesignedNameOf(control) + " " + std::to_string(centre.x()) + " " +
                 std::to_string(centre.y()));
        }
    }
}

void JournalingPlatform::showMessage(std::u16string_view text) {
    journal_.line("message " + Escaped(text));
    real_.showMessage(text);
}

std::optional<std::u16string> JournalingPlatform::askText(std::u16string_view prompt, std::u16string_view title,
                                                          bool masked) {
    // The title comes first and the prompt second, joined by '|'. The line is written before the
    // call, which may wait on the dialog.
    journal_.line("asked " + Escaped(title) + "|" + Escaped(prompt));
    return real_.askText(prompt, title, masked);
}

}  // namespace mokuza::app
