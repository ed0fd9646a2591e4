#pragma once
// The dialogs and small windows: registration (Form2), date setting (Form3),
// version (Form12), splash (Logo) and please-wait (Form8). Layout only; the
// program (ui/program.h) connects their buttons to what they do.

#include <QString>

#include "ui/designed_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mokuza::ui {

class SealPreview;

// "所属・氏名の登録/更新": organization (Text1) and person name (Text2).
class RegistrationDialog : public DesignedWindow {
    Q_OBJECT
public:
    RegistrationDialog();
    QLineEdit* organization() const { return text1_; }
    QLineEdit* personName() const { return text2_; }
    // The seal the typed values would give, right of the designed controls.
    SealPreview* preview() const { return preview_; }
signals:
    void okClicked();
    void cancelClicked();
    // The organization or the name changed (typed or set).
    void valuesChanged();

private:
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    SealPreview* preview_ = nullptr;
};

// "日付設定": automatic (Option1) or manual (Option2) seal date.
class DateSettingDialog : public DesignedWindow {
    Q_OBJECT
public:
    DateSettingDialog();
    QLabel* today() const { return label1_; }
    QRadioButton* automatic() const { return option1_; }
    QRadioButton* manual() const { return option2_; }
    QLineEdit* manualDate() const { return text1_; }
    // The seal the chosen date would give, right of the designed controls.
    SealPreview* preview() const { return preview_; }
signals:
    void okClicked();
    void cancelClicked();
    // The mode or the manual date changed.
    void valuesChanged();

private:
    QLabel* label1_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QLineEdit* text1_ = nullptr;
    SealPreview* preview_ = nullptr;
};

// "Version情報".
class VersionWindow : public DesignedWindow {
    Q_OBJECT
public:
    VersionWindow();
    void setVersionLabel(const QString& versionLabel);
signals:
    void closeClicked();

private:
    QLabel* label15_ = nullptr;
};

// The splash: one picture on white.
class SplashWindow : public DesignedWindow {
    Q_OBJECT
public:
    SplashWindow();
};

// " omachi": shown while a stamp is being made.
class PleaseWaitWindow : public DesignedWindow {
    Q_OBJECT
public:
    PleaseWaitWindow();
};

// The version window's text for a version label ("3.0 ").
QString VersionCaption(const QString& versionLabel);

}  // namespace mokuza::ui
