#pragma once
// The windows that show what a seal carries: the seal information viewer
// (Form11) and the full-text certificate (bunshoumei). Layout only; the
// program (ui/program.h) places them and connects their buttons, and the
// reading commands fill their controls by name through ProgramWindows.

#include "ui/designed_window.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mokuza::ui {

// "印影情報の閲覧": the record's main information (Text1), its embedded text
// (Text2), Back (Command2), and for a full-text record the notice (Label7)
// and the certificate button (Command5). The password prompt controls
// (Label5, Text3, Command4) are kept hidden: the viewing password is asked
// for in a dialog of its own.
class SealViewer : public DesignedWindow {
    Q_OBJECT
public:
    SealViewer();

    QPlainTextEdit* infoBox() const { return text1_; }
    QPlainTextEdit* embeddedTextBox() const { return text2_; }
    // Hides the password prompt's label, box and OK.
    void hidePasswordPrompt();

signals:
    void backClicked();
    void certificateClicked();

private:
    QPlainTextEdit* text1_ = nullptr;
    QPlainTextEdit* text2_ = nullptr;
    QLabel* label5_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QPushButton* command4_ = nullptr;
};

// "文書証明": the stamp's time stamp (Text1), the fixed statement (Text2) and
// the verdict (Label1), with "閉じる" (Command1).
class CertificateWindow : public DesignedWindow {
    Q_OBJECT
public:
    CertificateWindow();

signals:
    void closeClicked();
};

}  // namespace mokuza::ui
