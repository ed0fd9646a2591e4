/*
 * Builds each small window from its form data. ApplyWindowForm sets up the window, BuildControls
 * creates the controls, and Find fetches by Control key the ones a class keeps. The dialogs then
 * name their accept and cancel buttons, set the keyboard order and forward clicks and edits as
 * their own signals, leaving all actions to the program. The version window's text is rebuilt from
 * a label on every setVersionLabel call.
 */
#include "ui/small_windows.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/form_builder.h"
#include "ui/forms/forms.h"
#include "ui/preview/seal_preview.h"

namespace mokuza::ui {

using forms::Control;

// The label is inserted as given, trailing blank included: "3.0 " gives "この製品はMokuzaEX Version.
// 3.0 です。".
QString VersionCaption(const QString& versionLabel) {
    return QStringLiteral("この製品はMokuzaEX Version. ") + versionLabel + QStringLiteral("です。");
}

RegistrationDialog::RegistrationDialog() {
    ApplyWindowForm(*this, forms::kRegistrationForm);
    BuildControls(*this, forms::kRegistrationForm);
    // Find looks among the controls BuildControls has just created, so every lookup must come
    // after it.
    preview_ = Find<SealPreview>(*this, Control::RegistrationPreview);
    text1_ = Find<QLineEdit>(*this, Control::OrganizationBox);
    text2_ = Find<QLineEdit>(*this, Control::PersonNameBox);
    auto* ok = Find<QPushButton>(*this, Control::RegistrationOk);
    auto* cancel = Find<QPushButton>(*this, Control::RegistrationCancel);
    setDialogButtons(ok, cancel);
    // Keyboard order: organization, person name, OK, Cancel.
    setTabOrder(text1_, text2_);
    setTabOrder(text2_, ok);
    setTabOrder(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &RegistrationDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &RegistrationDialog::cancelClicked);
    // textChanged also fires when the program sets the text, so the preview follows values filled
    // in by code as well as typed ones.
    connect(text1_, &QLineEdit::textChanged, this, &RegistrationDialog::valuesChanged);
    connect(text2_, &QLineEdit::textChanged, this, &RegistrationDialog::valuesChanged);
}

DateSettingDialog::DateSettingDialog() {
    ApplyWindowForm(*this, forms::kDateSettingForm);
    BuildControls(*this, forms::kDateSettingForm);
    preview_ = Find<SealPreview>(*this, Control::DateSettingPreview);
    option1_ = Find<QRadioButton>(*this, Control::AutomaticDateOption);
    option2_ = Find<QRadioButton>(*this, Control::ManualDateOption);
    label1_ = Find<QLabel>(*this, Control::TodayLabel);
    text1_ = Find<QLineEdit>(*this, Control::ManualDateBox);
    auto* ok = Find<QPushButton>(*this, Control::DateSettingOk);
    auto* cancel = Find<QPushButton>(*this, Control::DateSettingCancel);
    setDialogButtons(ok, cancel);
    // The group is parented to the dialog, which owns it, and it makes the two options exclusive.
    auto* group = new QButtonGroup(this);
    group->addButton(option1_);
    group->addButton(option2_);
    // Keyboard order starts at the buttons: OK, Cancel, automatic, manual, then the manual date
    // box.
    setTabOrder(ok, cancel);
    setTabOrder(cancel, option1_);
    setTabOrder(option1_, option2_);
    setTabOrder(option2_, text1_);
    connect(ok, &QPushButton::clicked, this, &DateSettingDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &DateSettingDialog::cancelClicked);
    // Only option1_ is connected: in an exclusive pair, a switch either way toggles option1_, so
    // this one connection reports both mode changes.
    connect(option1_, &QRadioButton::toggled, this, &DateSettingDialog::valuesChanged);
    connect(text1_, &QLineEdit::textChanged, this, &DateSettingDialog::valuesChanged);
}

VersionWindow::VersionWindow() {
    ApplyWindowForm(*this, forms::kVersionForm);
    BuildControls(*this, forms::kVersionForm);
    label15_ = Find<QLabel>(*this, Control::VersionText);
    auto* close = Find<QPushButton>(*this, Control::VersionClose);
    // The single close button is given as both the accept and the cancel button.
    setDialogButtons(close, close);
    connect(close, &QPushButton::clicked, this, &VersionWindow::closeClicked);
}

void VersionWindow::setVersionLabel(const QString& versionLabel) { label15_->setText(VersionCaption(versionLabel)); }

// The splash and please-wait windows keep no controls and emit no signals of their own.
SplashWindow::SplashWindow() {
    ApplyWindowForm(*this, forms::kSplashForm);
    BuildControls(*this, forms::kSplashForm);
}

PleaseWaitWindow::PleaseWaitWindow() {
    ApplyWindowForm(*this, forms::kWaitForm);
    BuildControls(*this, forms::kWaitForm);
}

}  // namespace mokuza::ui
