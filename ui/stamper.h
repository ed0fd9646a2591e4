#pragma once
// The main window: a small panel at the top right corner of the screen from
// which the user stamps, reads a seal back, compares a document, and reaches
// the settings, help, version and exit commands. Layout and wiring only: the
// window reports what the user chose through its signals; the program
// (ui/program.h) decides what happens.

#include <QString>

#include "ui/designed_window.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace mokuza::ui {

class StamperFace;
class SealPreview;

class Stamper : public DesignedWindow {
    Q_OBJECT
public:
    Stamper();
    ~Stamper() override;

    // Option3 ("埋め込む") selected: the stamp embeds the viewing password.
    bool embedsPassword() const;
    void selectEmbedPassword();
    // Shows the password box and its label exactly when Option3 is selected.
    void applyPasswordSwitch();

    // The time-service notice line (Text6): once shown it stays.
    void showNotice(const QString& text);

    // The collapsed state while the help is open: only the top strip and
    // "戻る" show. Heights are whole windows, in twips.
    void setBackButtonVisible(bool visible);

    // The embedded text with CR LF line breaks, as the seal carries it.
    QString embeddedText() const;

    // The seal "押印" will stamp, small, in the free corner of the top strip.
    SealPreview* preview() const { return preview_; }

    // The settings menu's "ログイン時に起動" check, set without a signal.
    void setStartsAtLogin(bool on);

signals:
    void stampRequested();
    void viewRequested();
    void compareRequested();
    void registrationRequested();
    void dateSettingRequested();
    void helpRequested();
    void programHelpRequested();
    void backRequested();
    void versionRequested();
    void exitRequested();
    // The user ticked or cleared "ログイン時に起動".
    void startAtLoginChosen(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void updateEmbeddedTextCounter();

    QMenuBar* menuBar_ = nullptr;
    QAction* startAtLogin_ = nullptr;
    StamperFace* face_ = nullptr;
    QRadioButton* option3_ = nullptr;
    QRadioButton* option4_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label8_ = nullptr;
    QLineEdit* text4_ = nullptr;
    QLineEdit* text6_ = nullptr;
    QPlainTextEdit* text3_ = nullptr;
    QPushButton* command5_ = nullptr;
    SealPreview* preview_ = nullptr;
};

}  // namespace mokuza::ui
