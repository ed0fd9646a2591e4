#pragma once
// The program's own help window: the help pages are plain HTML, shown in a
// text browser, so help opens without any other program installed. Links
// between the two pages and to their sections stay inside the window. Unlike
// the designed windows its close box simply closes it.

#include <filesystem>

#include <QWidget>

class QTextBrowser;

namespace mokuza::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();

    // Shows the page (and later the pages it links to); false when the file
    // cannot be read, and the window then keeps what it showed.
    bool showPage(const std::filesystem::path& page);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};

}  // namespace mokuza::ui
