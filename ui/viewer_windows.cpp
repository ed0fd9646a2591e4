#include "ui/viewer_windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/controls.h"
#include "ui/look.h"
#include "ui/pictures.h"
#include "ui/twips.h"

namespace mokuza::ui {
namespace {

// Designed client areas, twips.
constexpr int kViewerWidthTwips = 9420;
constexpr int kViewerHeightTwips = 7680;
constexpr int kCertificateWidthTwips = 5040;
constexpr int kCertificateHeightTwips = 2850;

// A box that shows several lines the program fills; the user may select and
// copy from it but not change it.
QPlainTextEdit* MakeShowingBox(QWidget* parent, const char* name, const QRect& place, const QFont& font) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setFont(font);
    box->setReadOnly(true);
    return box;
}

QLabel* MakePicture(QWidget* parent, const char* name, const QRect& place, const QPixmap& picture) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The certificate's heading: a seal mark and the word for a certificate,
// along the top of the picture; the time-stamp box lies over its lower part.
QPixmap CertificatePicture(const QSize& size, int headingHeight) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    PaintSealMark(painter, QRectF(0, 0, headingHeight, headingHeight));
    painter.setPen(kNoteDarkRed);
    painter.setFont(DesignFont(kFacePMincho, 14.25, true));
    painter.drawText(QRectF(headingHeight + 6, 0, size.width() - headingHeight - 6, headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("文書証明"));
    return picture;
}

QPixmap SealMarkPicture(const QSize& size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    PaintSealMark(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

}  // namespace

SealViewer::SealViewer() {
    setObjectName("Form11");
    setWindowTitle(QStringLiteral("印影情報の閲覧"));
    setWindowIcon(ProgramIcon());
    SetClientSizeTwips(*this, kViewerWidthTwips, kViewerHeightTwips);
    setFixedSize(size());  // laid out to the pixel: not resizable
    const QFont pGothic = DesignFont(kFacePGothic, 11.25);

    auto* image2 = new QLabel(this);
    image2->setObjectName("Image2");
    image2->setGeometry(TwipsRect(270, 210, 2835, 795));
    image2->setPixmap(BannerPicture(image2->size()));
    auto* label3 = MakeLabel(this, "Label3", QStringLiteral("印影情報"), TwipsRect(3150, 480, 2865, 615),
                             DesignFont(kFacePMincho, 24), LabelWrap::On);
    SetTextColour(*label3, kNoteDarkRed);
    auto* back = MakeButton(this, "Command2", QStringLiteral("戻る"), TwipsRect(8190, 210, 948, 492));

    MakeLabel(this, "Label1", QStringLiteral("埋め込み文書"), TwipsRect(420, 1110, 1485, 285), pGothic, LabelWrap::On);
    text2_ = MakeShowingBox(this, "Text2", TwipsRect(240, 1410, 5685, 6015), pGothic);
    text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    label5_ = MakeLabel(this, "Label5",
                        QStringLiteral("印影情報には閲覧用パスワードが設定されています。パスワードを入力して下さい。"),
                        TwipsRect(6120, 1680, 2655, 615), DesignFont(kFacePGothic, 8.25), LabelWrap::On);
    SetTextColour(*label5_, kTitleRed);
    text3_ = new QLineEdit(this);
    text3_->setObjectName("Text3");
    text3_->setGeometry(TwipsRect(6090, 2280, 2415, 375));
    text3_->setEchoMode(QLineEdit::Password);
    command4_ = MakeButton(this, "Command4", QStringLiteral("OK"), TwipsRect(8490, 2280, 495, 375));
    hidePasswordPrompt();

    MakeLabel(this, "Label2", QStringLiteral("基本情報"), TwipsRect(6060, 2820, 1485, 285), pGothic, LabelWrap::On);
    // The decoration lies inside the information box's area, under it.
    MakePicture(this, "Picture1", TwipsRect(6960, 3840, 732, 612), SealMarkPicture(TwipsRect(0, 0, 732, 612).size()));
    text1_ = MakeShowingBox(this, "Text1", TwipsRect(6030, 3120, 3075, 1830), pGothic);
    // Six lines, each ending in a line break: the empty seventh needs no scrolling to.
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* label7 = MakeLabel(this, "Label7",
                             QStringLiteral("押印時に全文テキストが埋め込まれています。元の文書が変更されたか確認出来ます。"
                                            " 他の操作を行う前に行って下さい。"),
                             TwipsRect(6060, 5190, 2655, 795), DesignFont(kFacePGothic, 8.25), LabelWrap::On);
    SetTextColour(*label7, kNoteDarkRed);
    auto* certificate =
        MakeButton(this, "Command5", QStringLiteral("タイムスタンプと全文証明"), TwipsRect(6030, 5970, 2805, 495));
    certificate->setFont(DesignFont(kFacePGothic, 11.25, true));
    // Shown only for a seal that carries its document's full text.
    label7->hide();
    certificate->hide();

    setTabOrder(back, text1_);
    setTabOrder(text1_, text2_);
    connect(back, &QPushButton::clicked, this, &SealViewer::backClicked);
    connect(certificate, &QPushButton::clicked, this, &SealViewer::certificateClicked);
}

void SealViewer::hidePasswordPrompt() {
    label5_->hide();
    text3_->hide();
    command4_->hide();
}

CertificateWindow::CertificateWindow() {
    setObjectName("bunshoumei");
    setWindowTitle(QStringLiteral("文書証明"));
    setWindowIcon(ProgramIcon());
    SetBackground(*this, kNoteYellow);
    SetClientSizeTwips(*this, kCertificateWidthTwips, kCertificateHeightTwips);
    setFixedSize(size());  // laid out to the pixel: not resizable
    const QFont pGothic = DesignFont(kFacePGothic, 12);

    // The heading runs down to the time-stamp box (780 twips).
    MakePicture(this, "Picture1", TwipsRect(450, 300, 2985, 1155),
                CertificatePicture(TwipsRect(0, 0, 2985, 1155).size(), Px(780 - 300) - 2))
        ->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* close = MakeButton(this, "Command1", QStringLiteral("閉じる"), TwipsRect(3930, 330, 915, 435));

    auto* text1 = new QLineEdit(QStringLiteral("    2010/02/14 22:15:30"), this);
    text1->setObjectName("Text1");
    text1->setGeometry(TwipsRect(780, 780, 2535, 255));
    text1->setFont(pGothic);
    text1->setReadOnly(true);
    SetBackground(*text1, kTimeStampOrange);
    {
        QPalette orange = text1->palette();
        orange.setColor(QPalette::Base, kTimeStampOrange);
        text1->setPalette(orange);
    }

    auto* text2 = MakeShowingBox(this, "Text2", TwipsRect(420, 1620, 4005, 585), pGothic);
    text2->setPlainText(QStringLiteral("指定された文書テキストは押印された\n上記時刻に記録された文書テキストと\n"));
    // The statement reads as part of the window: no frame, no margins, no
    // wrapping of its two designed lines.
    text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text2->setFrameShape(QFrame::NoFrame);
    text2->document()->setDocumentMargin(0);
    text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    text2->setFocusPolicy(Qt::NoFocus);
    {
        QPalette yellow = text2->palette();
        yellow.setColor(QPalette::Base, kNoteYellow);
        text2->setPalette(yellow);
    }
    SetTextColour(*text2, kNoteDarkRed);

    auto* label1 = MakeLabel(this, "Label1", QString(), TwipsRect(480, 2220, 3555, 405), DesignFont(kFacePGothic, 14.25, true), LabelWrap::On);
    label1->setWordWrap(false);

    connect(close, &QPushButton::clicked, this, &CertificateWindow::closeClicked);
}

}  // namespace mokuza::ui
