/*
 * Gives each program window the shared green face and default font. It refuses close requests
 * until a file-wide session-end flag is set, and either application signal wired by
 * WatchSessionEnd sets that flag. It also turns Enter and Escape into clicks on the buttons given
 * to setDialogButtons, and emits activated on each window activation.
 */
#include "ui/designed_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSessionManager>

#include "ui/look.h"

namespace mokuza::ui {
namespace {
// The flag is never reset, so once the session starts ending every later close is accepted.
bool sessionEnding = false;
}

void AllowCloseForSessionEnd() { sessionEnding = true; }
bool SessionEnding() { return sessionEnding; }

void WatchSessionEnd(QGuiApplication& application) {
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [](QSessionManager&) { AllowCloseForSessionEnd(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application, [] { AllowCloseForSessionEnd(); });
}

DesignedWindow::DesignedWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    SetBackground(*this, kWindowGreen);
    // The windows' designed default face; controls set their own.
    setFont(DesignFont(kFaceSystem, 13.5, true));
}

void DesignedWindow::setStaysOnTop(bool onTop) { setWindowFlag(Qt::WindowStaysOnTopHint, onTop); }

void DesignedWindow::setDialogButtons(QPushButton* accept, QPushButton* cancel) {
    accept_ = accept;
    cancel_ = cancel;
}

void DesignedWindow::keyPressEvent(QKeyEvent* event) {
    // Text boxes and option buttons pass Enter and Escape on to their window.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        // A focused, visible push button comes before accept_. If neither exists, Enter falls
        // through to the base handler.
        if (QPushButton* pressed = focused && focused->isVisible() ? focused : accept_) {
            pressed->click();
            return;
        }
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && cancel_) {
        cancel_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DesignedWindow::closeEvent(QCloseEvent* event) {
    if (SessionEnding()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool DesignedWindow::event(QEvent* event) {
    // The base handler runs first, so the window is already active when receivers of activated()
    // run. Its result is returned unchanged.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) emit activated();
    return handled;
}

}  // namespace mokuza::ui
