/*
 * Implements Platform on Linux, with Qt for dialogs, clipboard, screen size and the event loop,
 * and an XSession for keys, window titles and keep-above. x_ may be null; each method that uses it
 * then does nothing or returns zero or empty. Clipboard methods need the running application to be
 * a QGuiApplication; otherwise they fail or return nothing. putClipboard wraps the formats in a
 * WatchedMimeData that shares a flag with clipboardTaken_, which clipboardTaken reads later. The
 * instance claim goes through a SingleInstanceLock on DefaultInstanceLockFile, and the network
 * through SystemNetwork.
 */
#include "platform/x11/x11_platform.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFont>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <system_error>
#include <thread>

#include "core/settings_folders.h"
#include "platform/x11/single_instance.h"
#include "platform/x11/x11_session.h"
#include "platform/net/system_network.h"

namespace mokuza::platform::x11 {

namespace {

// Families tried in order for the dialogs' Japanese text.
const QStringList kJapaneseFamilies = {"IPAexGothic", "IPAGothic", "Noto Sans CJK JP"};

// The length is passed, so the view needs no terminating null and the UTF-16 code units are copied
// as they are.
QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Starts from the application font so the size stays as the desktop sets it; Qt then tries the
// listed families in order.
QFont JapaneseFont() {
    QFont font = QApplication::font();
    font.setFamilies(kJapaneseFamilies);
    return font;
}

// Qt calls that need an application object are skipped when none exists.
bool HaveQt() { return QCoreApplication::instance() != nullptr; }

// Clipboard content that notes when one of its formats is handed out: Qt
// asks for the data only when a program requests a format it offers.
class WatchedMimeData : public QMimeData {
public:
    explicit WatchedMimeData(std::shared_ptr<bool> taken) : taken_(std::move(taken)) {}

protected:
    // The shared flag is set before the data is handed out, on every request, and it outlives this
    // object because clipboardTaken_ holds it too.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        *taken_ = true;
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::shared_ptr<bool> taken_;
};

// Null when there is no application, or when it is a plain QCoreApplication, which has no
// clipboard.
QClipboard* Clipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

// The lock object is made here, but the lock is taken only in claimSingleInstance.
X11Platform::X11Platform() : x_(XSession::Open()), instanceLock_(std::make_unique<SingleInstanceLock>(DefaultInstanceLockFile())) {
    network_ = std::make_unique<SystemNetwork>();
}

X11Platform::~X11Platform() = default;

void X11Platform::showMessage(std::u16string_view text) {
    QMessageBox box;
    box.setWindowTitle(ToQString(kMessageTitle));
    box.setText(ToQString(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.setFont(JapaneseFont());
    // The program's own windows are topmost; the message must not hide behind them.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

std::optional<std::u16string> X11Platform::askText(std::u16string_view prompt, std::u16string_view title,
                                                   bool masked) {
    QInputDialog dialog;
    dialog.setWindowTitle(ToQString(title));
    dialog.setLabelText(ToQString(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // Japanese whatever the desktop's language and whether Qt's own
    // translations are installed or not.
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    dialog.setFont(JapaneseFont());
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Cancel, Escape and closing the dialog all give a result other than Accepted and so return
    // nullopt; an accepted empty line returns an empty string.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdU16String();
}

bool X11Platform::clearClipboard() {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr) return false;
    clipboard->clear(QClipboard::Clipboard);
    return true;
}

bool X11Platform::putClipboard(const std::vector<ClipboardFormat>& formats) {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr) return false;
    // A fresh flag for each put, so a fetch of earlier content, whose WatchedMimeData still holds
    // the old flag, no longer counts.
    clipboardTaken_ = std::make_shared<bool>(false);
    auto* data = new WatchedMimeData(clipboardTaken_);
    for (const ClipboardFormat& format : formats) {
        data->setData(QString::fromStdString(format.mimeType),
                      QByteArray(format.bytes.data(), static_cast<qsizetype>(format.bytes.size())));
    }
    clipboard->setMimeData(data, QClipboard::Clipboard);  // the clipboard owns data now
    return true;
}

std::optional<bool> X11Platform::clipboardTaken() {
    // Before any successful put there is no flag, and the answer is false rather than nullopt.
    if (!clipboardTaken_) return false;
    return *clipboardTaken_;
}

std::vector<std::string> X11Platform::clipboardFormats() {
    std::vector<std::string> names;
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr) return names;
    // No content on the clipboard leaves the list empty.
    if (const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard)) {
        for (const QString& name : data->formats()) names.push_back(name.toStdString());
    }
    return names;
}

std::optional<std::string> X11Platform::clipboardData(std::string_view mimeType) {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr) return std::nullopt;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    const QString name = QString::fromUtf8(mimeType.data(), static_cast<qsizetype>(mimeType.size()));
    // A missing format gives nullopt, while an offered but empty one gives an empty string.
    if (data == nullptr || !data->hasFormat(name)) return std::nullopt;
    const QByteArray bytes = data->data(name);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<std::u16string> X11Platform::clipboardText() {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr) return std::nullopt;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasText()) return std::nullopt;
    return data->text().toStdU16String();
}

void X11Platform::sendKeys(const std::vector<KeyInput>& records) {
    if (x_) x_->sendKeyRun(records);
}

// The X keycode serves as the scan code; without an X session it is 0.
std::uint16_t X11Platform::scanCodeOf(std::uint16_t virtualKey) { return x_ ? x_->keycodeOf(virtualKey) : 0; }

std::u16string X11Platform::foregroundTitle() { return x_ ? x_->activeWindowTitle() : std::u16string(); }

ScreenSize X11Platform::screenSize() {
    // Qt's logical pixels, the unit the windows are placed in.
    if (HaveQt()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            return {area.width() * kTwipsPerPixel, area.height() * kTwipsPerPixel};
        }
    }
    // Falls back to the X session's pixel size; with neither source both fields stay 0. A
    // 1920-pixel width gives 1920 × 15 = 28800 twips.
    if (x_) return {x_->screenWidthPixels() * kTwipsPerPixel, x_->screenHeightPixels() * kTwipsPerPixel};
    return {};
}

void X11Platform::keepOnTop(NativeWindow window) {
    // A zero window id is ignored.
    if (x_ && window != 0) x_->keepAbove(window);
}

// NoLockPossible counts as success, so only a lock held by another instance refuses the start;
// once claimed, later calls keep returning true.
bool X11Platform::claimSingleInstance() { return instanceLock_->claim() != InstanceClaim::AnotherInstanceRuns; }

std::filesystem::path X11Platform::programFolder() {
    // An empty RunningProgramFolder falls back to the working folder; if that fails too, error is
    // set and the result is an empty path.
    if (auto folder = RunningProgramFolder(); !folder.empty()) return folder;
    std::error_code error;
    return std::filesystem::current_path(error);
}

bool X11Platform::openHelp(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file or a folder returns false before any viewer starts; the error_code overload
    // keeps a failed check from throwing.
    if (!std::filesystem::is_regular_file(file, error)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

std::chrono::steady_clock::time_point X11Platform::now() { return std::chrono::steady_clock::now(); }

void X11Platform::processEvents() {
    if (HaveQt()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void X11Platform::idle(std::chrono::milliseconds maxWait) {
    // Zero or negative waits return at once, without handling any events.
    if (maxWait <= std::chrono::milliseconds::zero()) return;
    if (!HaveQt()) {
        // Without Qt there is nothing to wake on, so the whole wait is slept.
        std::this_thread::sleep_for(maxWait);
        return;
    }
    // Sleep in the event dispatcher until an event comes; the timer is the
    // event that ends the sleep at maxWait at the latest.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(maxWait);
    // Returns after handling what arrived first, which is at the latest the timer's timeout; the
    // timer is stopped when wake goes out of scope.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

Network& X11Platform::network() { return *network_; }

}  // namespace mokuza::platform::x11
