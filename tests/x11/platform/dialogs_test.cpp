// The message box and the text prompt as the user meets them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "platform/x11/x11_platform.h"
#include "x11/platform/x11_test_support.h"

namespace mokuza {
namespace {

// Runs look() on the modal dialog once it is up, from inside its own loop.
void WhenModalAppears(std::function<void(QWidget&)> look) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, look] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            look(*modal);
        }
    });
    poll->start(10);
}

TEST(X11Dialogs, MessageBoxHasTheProgramTitleAndOnlyOk) {
    MOKUZA_REQUIRE_DISPLAY();
    platform::x11::X11Platform platform;
    QString title, text;
    int buttons = -1;
    WhenModalAppears([&](QWidget& modal) {
        auto& box = dynamic_cast<QMessageBox&>(modal);
        title = box.windowTitle();
        text = box.text();
        buttons = static_cast<int>(box.buttons().size());
        box.button(QMessageBox::Ok)->click();
    });
    platform.showMessage(u"既に起動されています。");
    EXPECT_EQ(title, "MokuzaEX");
    EXPECT_EQ(text, QString::fromUtf8("既に起動されています。"));
    EXPECT_EQ(buttons, 1);
}

TEST(X11Dialogs, AskTextMasksPasswordsAndReportsCancel) {
    MOKUZA_REQUIRE_DISPLAY();
    platform::x11::X11Platform platform;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    WhenModalAppears([&](QWidget& modal) {
        auto& dialog = dynamic_cast<QInputDialog&>(modal);
        echo = dialog.textEchoMode();
        dialog.setTextValue(QString::fromUtf8("秘密pass"));
        dialog.accept();
    });
    EXPECT_EQ(platform.askText(u"閲覧パスワードを入力して下さい。", u"MokuzaEX", true), u"秘密pass");
    EXPECT_EQ(echo, QLineEdit::Password);

    WhenModalAppears([&](QWidget& modal) {
        echo = dynamic_cast<QInputDialog&>(modal).textEchoMode();
        dynamic_cast<QDialog&>(modal).reject();
    });
    EXPECT_EQ(platform.askText(u"名前", u"MokuzaEX", false), std::nullopt);
    EXPECT_EQ(echo, QLineEdit::Normal);
}

TEST(X11Dialogs, PromptButtonsAreJapanese) {
    MOKUZA_REQUIRE_DISPLAY();
    platform::x11::X11Platform platform;
    QStringList captions;
    WhenModalAppears([&](QWidget& modal) {
        for (const QPushButton* button : modal.findChildren<QPushButton*>()) captions << button->text();
        dynamic_cast<QDialog&>(modal).reject();
    });
    platform.askText(u"印影情報閲覧用パスワードを入力して下さい。", u"印影情報閲覧", true);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("OK"), QString::fromUtf8("キャンセル")}));
}

}  // namespace
}  // namespace mokuza
