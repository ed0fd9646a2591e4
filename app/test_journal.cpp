#include "app/test_journal.h"

#include <QWidget>

#include "core/utf.h"
#include "ui/program.h"
#include "ui/small_windows.h"
#include "ui/stamper.h"
#include "ui/viewer_windows.h"

namespace mokuza::app {
namespace {

using platform::Window;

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

struct Shown {
    Window window;
    const char* name;
    QWidget* (*widget)(ui::Program&);
    std::initializer_list<const char16_t*> texts;
    std::initializer_list<const char*> controls;
    std::initializer_list<const char*> places;
};

}  // namespace

TestJournal::TestJournal(const std::filesystem::path& file) : out_(file, std::ios::app | std::ios::binary) {}

void TestJournal::line(std::string_view text) {
    out_ << text << '\n';
    out_.flush();
}

void TestJournal::windows(std::string_view heading, ui::Program& program) {
    const Shown windows[] = {
        {Window::Stamper, "Stamper", [](ui::Program& p) -> QWidget* { return &p.stamper(); }, {}, {},
         {"Command1", "Command2", "Command3", "Option3", "Option4", "Text4", "Text3"}},
        {Window::Form8, "Form8", [](ui::Program& p) -> QWidget* { return &p.pleaseWait(); }, {}, {}, {}},
        {Window::Form11, "Form11", [](ui::Program& p) -> QWidget* { return &p.viewer(); },
         {u"Caption", u"Text1", u"Text2"}, {"Label7", "Command5"}, {"Command2", "Command5"}},
        {Window::bunshoumei, "bunshoumei", [](ui::Program& p) -> QWidget* { return &p.certificate(); },
         {u"Text1", u"Label1"}, {}, {"Command1"}},
    };
    line(heading);
    for (const Shown& shown : windows) {
        const std::string name = shown.name;
        QWidget* widget = shown.widget(program);
        line("visible " + name + " " + (widget->isVisible() ? "1" : "0"));
        line("window " + name + " " + std::to_string(widget->winId()));
        for (const char16_t* control : shown.texts) {
            line("text " + name + " " + Utf16ToUtf8(control) + " " + Escaped(program.text(shown.window, control)));
        }
        for (const char* control : shown.controls) {
            auto* found = widget->findChild<QWidget*>(control);
            line("shown " + name + " " + control + " " + (found && found->isVisibleTo(widget) ? "1" : "0"));
        }
        for (const char* control : shown.places) {
            auto* found = widget->findChild<QWidget*>(control);
            if (!found) continue;
            const QPoint centre = found->mapTo(widget, found->rect().center());
            line("place " + name + " " + control + " " + std::to_string(centre.x()) + " " +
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
    journal_.line("asked " + Escaped(title) + "|" + Escaped(prompt));
    return real_.askText(prompt, title, masked);
}

}  // namespace mokuza::app
