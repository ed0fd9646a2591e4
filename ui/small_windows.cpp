#include "ui/small_windows.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/controls.h"
#include "ui/look.h"
#include "ui/preview/seal_preview.h"
#include "ui/pictures.h"
#include "ui/twips.h"

namespace mokuza::ui {
namespace {

// The dialogs grow to the right by this much for the seal preview; the
// designed controls keep their places.
constexpr int kPreviewRoomTwips = 2040;
constexpr int kPreviewMarginTwips = 60;

SealPreview* MakePreview(QWidget* parent, int designedWidthTwips, int designedHeightTwips) {
    auto* preview = new SealPreview(parent);
    preview->setObjectName("SealPreview");
    preview->setGeometry(TwipsRect(designedWidthTwips, kPreviewMarginTwips, kPreviewRoomTwips - kPreviewMarginTwips,
                                   designedHeightTwips - 2 * kPreviewMarginTwips));
    return preview;
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name, const QRect& place) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

}  // namespace

QString VersionCaption(const QString& versionLabel) {
    return QStringLiteral("この製品はMokuzaEX Version. ") + versionLabel + QStringLiteral("です。");
}

RegistrationDialog::RegistrationDialog() {
    setObjectName("Form2");
    setWindowTitle(QStringLiteral("所属・氏名の登録/更新"));
    setWindowIcon(ProgramIcon());
    setFont(DesignFont(kFaceSystem, 13.5, true));
    SetClientSizeTwips(*this, 4335 + kPreviewRoomTwips, 2565);
    setFixedSize(size());  // laid out to the pixel: not resizable
    preview_ = MakePreview(this, 4335, 2565);
    const QFont system = DesignFont(kFaceSystem, 13.5, true);
    MakeLabel(this, "Label1", QStringLiteral("組織ｺｰﾄﾞ："), TwipsRect(450, 315, 1365, 330), system, LabelWrap::Off);
    MakeLabel(this, "Label2", QStringLiteral("名前："), TwipsRect(840, 900, 780, 336), system, LabelWrap::Off);
    text1_ = MakeTextBox(this, "Text1", TwipsRect(1845, 270, 1140, 435));
    text2_ = MakeTextBox(this, "Text2", TwipsRect(1848, 840, 1140, 420));
    auto* ok = MakeButton(this, "Command1", QStringLiteral("OK"), TwipsRect(948, 1872, 735, 420));
    auto* cancel = MakeButton(this, "Command2", QStringLiteral("Cancel"), TwipsRect(2304, 1872, 960, 420));
    ok->setDefault(true);
    setTabOrder(text1_, text2_);
    setTabOrder(text2_, ok);
    setTabOrder(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &RegistrationDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &RegistrationDialog::cancelClicked);
    connect(text1_, &QLineEdit::textChanged, this, &RegistrationDialog::valuesChanged);
    connect(text2_, &QLineEdit::textChanged, this, &RegistrationDialog::valuesChanged);
}

DateSettingDialog::DateSettingDialog() {
    setObjectName("Form3");
    setWindowTitle(QStringLiteral("日付設定"));
    setWindowIcon(ProgramIcon());
    setFont(DesignFont(kFaceSystem, 13.5, true));
    SetClientSizeTwips(*this, 4200 + kPreviewRoomTwips, 2010);
    setFixedSize(size());  // laid out to the pixel: not resizable
    preview_ = MakePreview(this, 4200, 2010);
    auto* ok = MakeButton(this, "Command1", QStringLiteral("OK"), TwipsRect(1260, 1395, 780, 375));
    auto* cancel = MakeButton(this, "Command2", QStringLiteral("Cancel"), TwipsRect(2430, 1395, 1005, 375));
    ok->setDefault(true);
    option1_ = new QRadioButton(QStringLiteral("自動設定"), this);
    option1_->setObjectName("Option1");
    option1_->setGeometry(TwipsRect(810, 450, 1275, 285));
    option2_ = new QRadioButton(QStringLiteral("手動設定"), this);
    option2_->setObjectName("Option2");
    option2_->setGeometry(TwipsRect(810, 855, 1320, 330));
    auto* group = new QButtonGroup(this);
    group->addButton(option1_);
    group->addButton(option2_);
    option1_->setChecked(true);
    label1_ = MakeLabel(this, "Label1", QString(), TwipsRect(2295, 450, 1095, 330), font(), LabelWrap::Off);
    text1_ = MakeTextBox(this, "Text1", TwipsRect(2295, 810, 1095, 405));
    setTabOrder(ok, cancel);
    setTabOrder(cancel, option1_);
    setTabOrder(option1_, option2_);
    setTabOrder(option2_, text1_);
    connect(ok, &QPushButton::clicked, this, &DateSettingDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &DateSettingDialog::cancelClicked);
    connect(option1_, &QRadioButton::toggled, this, &DateSettingDialog::valuesChanged);
    connect(text1_, &QLineEdit::textChanged, this, &DateSettingDialog::valuesChanged);
}

VersionWindow::VersionWindow() {
    setObjectName("Form12");
    setWindowTitle(QStringLiteral("Version情報"));
    setWindowIcon(ProgramIcon());
    SetClientSizeTwips(*this, 6180, 1425);
    setFixedSize(size());  // laid out to the pixel: not resizable
    auto* label16 = MakeLabel(this, "Label16", QStringLiteral("Version 情報"), TwipsRect(45, 45, 6900, 285),
                              DesignFont(kFaceSystem, 13.5, true), LabelWrap::Off);
    SetTextColour(*label16, kTitleRed);
    label15_ = MakeLabel(this, "Label15", QString(), TwipsRect(180, 480, 4695, 285), DesignFont(kFaceGothic, 9), LabelWrap::Off);
    SetTextColour(*label15_, kTitleRed);
    auto* close = MakeButton(this, "Command1", QStringLiteral("閉じる"), TwipsRect(4872, 24, 1140, 372));
    close->raise();
    connect(close, &QPushButton::clicked, this, &VersionWindow::closeClicked);
}

void VersionWindow::setVersionLabel(const QString& versionLabel) { label15_->setText(VersionCaption(versionLabel)); }

SplashWindow::SplashWindow() {
    setObjectName("Logo");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    SetBackground(*this, Qt::white);
    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    picture->setPixmap(SplashPicture());
    picture->setAlignment(Qt::AlignCenter);
    SetClientSizeTwips(*this, 5700, 1600);
    picture->setGeometry(rect());
}

PleaseWaitWindow::PleaseWaitWindow() {
    setObjectName("Form8");
    setWindowTitle(QStringLiteral(" omachi"));
    setWindowIcon(ProgramIcon());
    SetClientSizeTwips(*this, 5985, 1560);
    setFixedSize(size());  // laid out to the pixel: not resizable
    auto* label15 = MakeLabel(this, "Label15", QStringLiteral("お待ち下さい！"), TwipsRect(1320, 510, 3120, 585),
                              DesignFont(kFacePMincho, 18), LabelWrap::Off);
    SetTextColour(*label15, kTitleRed);
}

}  // namespace mokuza::ui
