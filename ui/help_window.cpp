#include "ui/help_window.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/look.h"
#include "ui/pictures.h"

namespace mokuza::ui {
namespace {

// Wide enough for the pages' tables, tall enough for a section at a time.
constexpr int kHelpWidthPixels = 760;
constexpr int kHelpHeightPixels = 680;

}  // namespace

HelpWindow::HelpWindow() {
    setObjectName("HelpWindow");
    setWindowTitle(QStringLiteral("MokuzaEX ヘルプ"));
    setWindowIcon(ProgramIcon());
    setFont(DesignFont(kFaceGothic, 10.5));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpBrowser");
    // Links lead to the other page or a section of the same one; nothing
    // leaves the window for another program.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(kHelpWidthPixels, kHelpHeightPixels);
}

bool HelpWindow::showPage(const std::filesystem::path& page) {
    const QFileInfo file(QString::fromStdString(page.string()));
    if (!file.isFile() || !file.isReadable()) return false;
    browser_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    return true;
}

}  // namespace mokuza::ui
