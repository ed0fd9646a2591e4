/*
 * Builds the seal viewer and the certificate window from their forms and forwards their buttons as
 * signals. The viewer keeps its two text boxes and the password prompt's three controls. The
 * certificate window restyles its statement box to read as plain window text.
 */
#include "ui/viewer_windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/form_builder.h"
#include "ui/forms/forms.h"

namespace mokuza::ui {

using enum forms::Control;

SealViewer::SealViewer() {
    ApplyWindowForm(*this, forms::kViewerForm);
    BuildControls(*this, forms::kViewerForm);
    // These lookups only find controls after BuildControls has created them.
    text1_ = Find<QPlainTextEdit>(*this, ViewerInfoBox);
    text2_ = Find<QPlainTextEdit>(*this, ViewerTextBox);
    label5_ = Find<QLabel>(*this, ViewerPasswordPrompt);
    text3_ = Find<QLineEdit>(*this, ViewerPasswordBox);
    command4_ = Find<QPushButton>(*this, ViewerPasswordOk);
    auto* back = Find<QPushButton>(*this, ViewerBackButton);
    // Keyboard order: Back, the information box, then the embedded text box.
    setTabOrder(back, text1_);
    setTabOrder(text1_, text2_);
    connect(back, &QPushButton::clicked, this, &SealViewer::backClicked);
    // The certificate button is only connected, not kept.
    connect(Find<QPushButton>(*this, CertificateButton), &QPushButton::clicked, this,
            &SealViewer::certificateClicked);
}

// Nothing in this file shows these controls again once hidden.
void SealViewer::hidePasswordPrompt() {
    label5_->hide();
    text3_->hide();
    command4_->hide();
}

CertificateWindow::CertificateWindow() {
    ApplyWindowForm(*this, forms::kCertificateForm);
    BuildControls(*this, forms::kCertificateForm);
    // The statement reads as part of the window: no frame, no margins.
    auto* statement = Find<QPlainTextEdit>(*this, CertificateStatement);
    // With no wrapping and no horizontal scroll bar, a statement line wider than the box is cut
    // off at its edge.
    statement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    statement->setFrameShape(QFrame::NoFrame);
    statement->document()->setDocumentMargin(0);
    statement->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(Find<QPushButton>(*this, CertificateClose), &QPushButton::clicked, this,
            &CertificateWindow::closeClicked);
}

}  // namespace mokuza::ui
