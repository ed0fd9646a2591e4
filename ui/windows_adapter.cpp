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
