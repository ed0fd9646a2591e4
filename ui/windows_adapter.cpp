// The narrow interface the commands reach the windows through: show, hide,
// minimise, and a control's text by its name.
#include "ui/program.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/embedded_text.h"
#include "ui/qt_text.h"

namespace mokuza::ui {

// --- ProgramWindows --------------------------------------------------------------

void Program::show(Window window) {
    // Each window has its own opening routine, so any setup it needs happens on every show. The
    // switch has no default, so a Window value not listed here does nothing.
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
    // A null from widget means there is nothing to hide, and the call returns without effect.
    if (!found) return;
    // A window set aside minimised (the please-wait window during a stamp)
    // keeps that state while hidden: restoring it first would map it for a
    // moment over the user's document. Every show brings it back normal.
    found->hide();
}

void Program::minimise(Window window) {
    // showMinimized also shows a hidden window, so this leaves it mapped as minimised. A window
    // with no widget is ignored.
    if (QWidget* found = widget(window)) found->showMinimized();
}

bool Program::isVisible(Window window) {
    QWidget* found = widget(window);
    // A window with no widget counts as not visible.
    return found && found->isVisible();
}

QWidget* Program::control(Control control) {
    // A caption is the window title rather than a child widget, so there is nothing to find. text
    // and setText handle captions before they call this.
    if (platform::IsCaption(control)) return nullptr;
    QWidget* owner = widget(platform::WindowOf(control));
    const std::string_view name = platform::DesignedName(control);
    // The child is found by its designed object name, searching all descendants of the owning
    // window. The result is null when the owner is missing or has no child of that name.
    return owner ? owner->findChild<QWidget*>(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())))
                 : nullptr;
}

std::u16string Program::text(Control control) {
    if (platform::IsCaption(control)) return widget(platform::WindowOf(control))->windowTitle().toStdU16String();
    QWidget* found = this->control(control);
    // The casts are tried in turn, and qobject_cast of null gives null. A missing control, or one
    // of any other type, therefore reads as an empty string.
    if (auto* label = qobject_cast<QLabel*>(found)) return label->text().toStdU16String();
    if (auto* line = qobject_cast<QLineEdit*>(found)) return line->text().toStdU16String();
    if (auto* button = qobject_cast<QAbstractButton*>(found)) return button->text().toStdU16String();
    // On the way out the text goes through WithCrLf, the counterpart of the CRLF-to-LF replacement
    // that setText does on the way in.
    if (auto* box = qobject_cast<QPlainTextEdit*>(found)) return WithCrLf(box->toPlainText().toStdU16String());
    return {};
}

void Program::setText(Control control, std::u16string_view text) {
    const QString value = ToQString(text);
    if (platform::IsCaption(control)) {
        widget(platform::WindowOf(control))->setWindowTitle(value);
        return;
    }
    QWidget* found = this->control(control);
    // The types are checked in the same order as in text. A missing control, or one of another
    // type, is left unchanged without any error.
    if (auto* label = qobject_cast<QLabel*>(found)) label->setText(value);
    else if (auto* line = qobject_cast<QLineEdit*>(found)) line->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(found)) button->setText(value);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(found)) box->setPlainText(QString(value).replace("\r\n", "\n"));
}

bool Program::isSelected(Control control) {
    // Only buttons have a checked state. Any other control, or a missing one, reads as not
    // selected.
    auto* button = qobject_cast<QAbstractButton*>(this->control(control));
    return button && button->isChecked();
}

void Program::setControlVisible(Control control, bool visible) {
    // A missing control is ignored.
    if (QWidget* found = this->control(control)) found->setVisible(visible);
}

}  // namespace mokuza::ui
