#pragma once
// What every window of the program shares: the light green face, a close box
// that is refused (the windows are only hidden; the program ends through its
// exit menu) unless the desktop session itself is ending, and a signal for
// each activation.

#include <QWidget>

class QCloseEvent;
class QGuiApplication;
class QKeyEvent;
class QPushButton;

namespace mokuza::ui {

// From now on close requests are let through, so that logging out or
// shutting down is not held up by the program. Connected to the session
// manager's commit request and to the application's quit.
void AllowCloseForSessionEnd();
bool SessionEnding();
// Connects AllowCloseForSessionEnd to the application's session signals.
void WatchSessionEnd(QGuiApplication& application);

class DesignedWindow : public QWidget {
    Q_OBJECT
public:
    explicit DesignedWindow(QWidget* parent = nullptr);

    // Adds the always-on-top hint; the platform keeps it there too.
    void setStaysOnTop(bool onTop);

    // The keys of a dialog, which a plain window lacks: Enter presses the
    // button that has the focus, else accept; Escape presses cancel. Either
    // may be null.
    void setDialogButtons(QPushButton* accept, QPushButton* cancel);

signals:
    // The window became the active window.
    void activated();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* accept_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace mokuza::ui
