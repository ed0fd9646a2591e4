// Every window drawn offscreen, saved as PNG for a look by eye (in
// $MOKUZA_ARTIFACTS_DIR, default <build>/artifacts/windows), and every
// caption drawn in a face that really has its characters: no empty boxes in
// place of Japanese.

#include <QAbstractButton>
#include <QFontInfo>
#include <QMenuBar>
#include <QRawFont>

#include "program_fixture.h"
#include "ui/startup.h"
#include "ui/viewer_windows.h"

namespace mokuza::ui::test {
namespace {

// The characters of text that the font's resolved face cannot draw.
QString MissingGlyphs(const QFont& font, const QString& text) {
    // Asks for the face Qt actually resolves for this font, not the family the font names, so a
    // fallback face that lacks kana or kanji is caught here; QFontDatabase::Any puts no
    // writing-system limit on the lookup.
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Any);
    QString missing;
    for (const QChar c : text) {
        // Spaces and control characters, such as the \r and \n in the viewer's texts, have no
        // glyph to draw, so they would otherwise always count as missing.
        if (c.isSpace() || c.category() == QChar::Other_Control) continue;
        if (!raw.supportsCharacter(c)) missing += c;
    }
    return missing;
}

void ExpectEveryCaptionDrawable(QWidget& window) {
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren searches the whole tree below the window but not the window itself, so the
    // window is added to be checked too if it is one of the four kinds.
    widgets.append(&window);
    for (QWidget* widget : widgets) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
        else if (auto* line = qobject_cast<QLineEdit*>(widget)) text = line->text();
        else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) text = box->toPlainText();
        // Widgets of other kinds, and captions left empty, have nothing to check.
        if (text.isEmpty()) continue;
        // Comparing with an empty string makes a failure print the missing characters themselves,
        // along with the widget's name and the family its font resolved to.
        EXPECT_EQ(MissingGlyphs(widget->font(), text), QString())
            << window.objectName().toStdString() << "." << widget->objectName().toStdString() << " in "
            << QFontInfo(widget->font()).family().toStdString();
    }
    // Actions are checked in the menu bar's font, the one their menu entries are drawn in; a
    // window without a menu bar has its actions skipped.
    for (QAction* action : window.findChildren<QAction*>()) {
        if (auto* bar = window.findChild<QMenuBar*>()) {
            EXPECT_EQ(MissingGlyphs(bar->font(), action->text()), QString()) << action->objectName().toStdString();
        }
    }
}

// Each dialog is checked and saved while open, then closed with its button before the next menu
// entry, so no picture shows one window over another.
TEST_F(ProgramTest, EveryWindowIsDrawnWithJapaneseGlyphs) {
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    Stamper& main = program->stamper();
    ExpectEveryCaptionDrawable(main);
    SaveWindow(main, "Stamper");

    chooseMenu(main, "Helpdisp");
    SaveWindow(main, "Stamper-help");
    click(main, "Command5");

    chooseMenu(main, "name");
    ExpectEveryCaptionDrawable(program->registration());
    SaveWindow(program->registration(), "Form2");
    click(program->registration(), "Command2");

    chooseMenu(main, "dateset");
    ExpectEveryCaptionDrawable(program->dateSetting());
    SaveWindow(program->dateSetting(), "Form3");
    click(program->dateSetting(), "Command2");

    chooseMenu(main, "version");
    ExpectEveryCaptionDrawable(program->version());
    SaveWindow(program->version(), "Form12");

    program->show(Window::Form8);
    ExpectEveryCaptionDrawable(program->pleaseWait());
    SaveWindow(program->pleaseWait(), "Form8");

    program->show(Window::Logo);
    SaveWindow(program->splash(), "Logo");

    // The viewer as a full-text reading leaves it, and the certificate.
    program->setText(Control::ViewerInfoBox,
                     u"組織: 総務部\r\n氏名: 山田\r\nユーザーコード: ABCDEF\r\n押印日: 26.12.12\r\n"
                     u"押印時刻: 09:05:03\r\nMokuzaEX Version: 3.0 \r\n");
    // The texts are set before the viewer is shown, so the saved picture and the glyph check both
    // cover Japanese lines.
    program->setText(Control::ViewerTextBox, u"契約書\r\n甲と乙は次のとおり契約する。");
    program->setControlVisible(Control::FullTextNotice, true);
    program->setControlVisible(Control::CertificateButton, true);
    program->show(Window::Form11);
    ExpectEveryCaptionDrawable(program->viewer());
    SaveWindow(program->viewer(), "Form11");
    program->setText(Control::CertificateTimeBox, u"    2026.12.12 09:05:03");
    program->setText(Control::CertificateVerdict, u"完全に一致しています。");
    program->show(Window::bunshoumei);
    ExpectEveryCaptionDrawable(program->certificate());
    SaveWindow(program->certificate(), "bunshoumei");
}

}  // namespace
}  // namespace mokuza::ui::test
