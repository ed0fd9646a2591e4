#include "ui/designed_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include "ui/look.h"

namespace mokuza::ui {
namespace {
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

void DesignedWindow::closeEvent(QCloseEvent* event) {
    if (SessionEnding()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool DesignedWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) emit activated();
    return handled;
}

}  // namespace mokuza::ui
