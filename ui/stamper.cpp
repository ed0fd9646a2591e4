#include "ui/stamper.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShortcut>

#include "ui/embedded_text.h"
#include "ui/controls.h"
#include "ui/look.h"
#include "ui/pictures.h"
#include "ui/preview/seal_preview.h"
#include "ui/twips.h"

namespace mokuza::ui {

// Designed client area of the main window, twips.
constexpr int kFaceWidthTwips = 7170;
constexpr int kFaceHeightTwips = 7500;

// The face under the menu bar. It draws the frame around the password
// switch and the two arrows that lead from the instructions to their buttons.
class StamperFace : public QWidget {
public:
    explicit StamperFace(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(TwipsRect(2550, 1260, 2055, 1380));  // Shape2
        painter.setPen(QPen(Qt::black, 2));
        auto line = [&painter](int x1, int y1, int x2, int y2) {
            painter.drawLine(QPoint(Px(x1), Px(y1)), QPoint(Px(x2), Px(y2)));
        };
        line(930, 2310, 930, 1890);   // Label2 up to Command1
        line(930, 1890, 990, 2010);
        line(5670, 2160, 5670, 1860);  // Label1 up to Command2
        line(5670, 1890, 5760, 2010);
    }
};

namespace {

void MakeInstruction(QLabel* label) {
    SetBackground(*label, kNoteYellow);
    SetTextColour(*label, kNoteDarkRed);
}

}  // namespace

Stamper::Stamper() {
    setObjectName("Stamper");
    setWindowTitle(QStringLiteral("MokuzaEX"));
    setWindowIcon(ProgramIcon());
    setFont(DesignFont(kFaceSystem, 13.5, true));
    buildMenus();
    buildControls();
    // The width is designed; the height changes (full, collapsed for help).
    setFixedWidth(Px(kFaceWidthTwips));
    resize(Px(kFaceWidthTwips), menuBar_->sizeHint().height() + Px(kFaceHeightTwips));
}

Stamper::~Stamper() = default;

void Stamper::buildMenus() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    menuBar_->setFont(DesignFont(kFaceGothic, 9));
    QMenu* design = menuBar_->addMenu(QStringLiteral("設定"));
    design->setObjectName("design");
    QAction* name = design->addAction(QStringLiteral("組織・氏名登録/更新"));
    name->setObjectName("name");
    QAction* dateset = design->addAction(QStringLiteral("日付設定"));
    dateset->setObjectName("dateset");
    // Help, version and exit are commands on the bar itself, with no items.
    QAction* help = menuBar_->addAction(QStringLiteral("Help"));
    help->setObjectName("Helpdisp");
    QAction* version = menuBar_->addAction(QStringLiteral("Version情報"));
    version->setObjectName("version");
    QAction* exit = menuBar_->addAction(QStringLiteral("終了"));
    exit->setObjectName("owari");

    connect(name, &QAction::triggered, this, &Stamper::registrationRequested);
    connect(dateset, &QAction::triggered, this, &Stamper::dateSettingRequested);
    connect(help, &QAction::triggered, this, &Stamper::helpRequested);
    connect(version, &QAction::triggered, this, &Stamper::versionRequested);
    connect(exit, &QAction::triggered, this, &Stamper::exitRequested);

    auto* programHelp = new QShortcut(QKeySequence::HelpContents, this);
    connect(programHelp, &QShortcut::activated, this, &Stamper::programHelpRequested);
}

void Stamper::buildControls() {
    face_ = new StamperFace(this);
    face_->setObjectName("face");
    const QFont mincho = DesignFont(kFaceMincho, 9.75);
    const QFont pMincho = DesignFont(kFacePMincho, 9.75);

    auto* image1 = new QLabel(face_);
    image1->setObjectName("Image1");
    image1->setGeometry(TwipsRect(330, 150, 2835, 795));
    image1->setPixmap(BannerPicture(image1->size()));

    // Right of the banner and of "戻る", which shows there while the help is open.
    preview_ = new SealPreview(face_);
    preview_->setObjectName("SealPreview");
    preview_->setGeometry(TwipsRect(5820, 45, 1260, 1065));

    // Created in tab order: Command1 first.
    auto* command1 = MakeButton(face_, "Command1", QStringLiteral("押印"), TwipsRect(150, 1170, 1875, 720), DesignFont(kFaceSystem, 13.5, true));
    auto* command2 = MakeButton(face_, "Command2", QStringLiteral("印影情報の閲覧"), TwipsRect(5130, 1140, 1935, 720), DesignFont(kFaceSystem, 13.5, true));
    {
        QPalette orange = command2->palette();
        orange.setColor(QPalette::Button, kButtonOrange);
        command2->setPalette(orange);
    }

    MakeLabel(face_, "Label7", QStringLiteral("押印時に閲覧用パスワードを埋め込む"), TwipsRect(2670, 1320, 1905, 555), mincho, LabelWrap::On);
    auto* picture7 = new QWidget(face_);
    picture7->setObjectName("Picture7");
    picture7->setGeometry(TwipsRect(2700, 1890, 1785, 705));
    option3_ = new QRadioButton(QStringLiteral("埋め込む"), picture7);
    option3_->setObjectName("Option3");
    option3_->setGeometry(TwipsRect(120, 0, 1665, 315));
    option3_->setFont(mincho);
    option4_ = new QRadioButton(QStringLiteral("埋め込まない"), picture7);
    option4_->setObjectName("Option4");
    option4_->setGeometry(TwipsRect(120, 360, 1725, 315));
    option4_->setFont(mincho);
    auto* passwordSwitch = new QButtonGroup(this);
    passwordSwitch->addButton(option3_);
    passwordSwitch->addButton(option4_);
    connect(passwordSwitch, &QButtonGroup::buttonClicked, this, [this] { applyPasswordSwitch(); });

    auto* label2 = MakeLabel(face_, "Label2", QStringLiteral("目的文書にキャレットを立ててから実行して下さい。"),
                             TwipsRect(150, 2280, 2115, 675), mincho, LabelWrap::On);
    MakeInstruction(label2);
    auto* label1 = MakeLabel(face_, "Label1", QStringLiteral("日付印を一度だけクリックしてから行なって下さい。"),
                             TwipsRect(5100, 2160, 1890, 645), mincho, LabelWrap::On);
    MakeInstruction(label1);

    label8_ = MakeLabel(face_, "Label8", QStringLiteral("印影情報用パスワード"), TwipsRect(2550, 2700, 1995, 255), pMincho, LabelWrap::On);
    text4_ = new QLineEdit(face_);
    text4_->setObjectName("Text4");
    text4_->setGeometry(TwipsRect(2520, 2940, 2055, 315));
    // Shown as typed: a mistyped, unseen password would lock the record
    // away from its own author, and it guards only this program's viewer.
    text4_->setFont(mincho);

    text6_ = new QLineEdit(face_);
    text6_->setObjectName("Text6");
    text6_->setGeometry(TwipsRect(2850, 3210, 3315, 345));
    text6_->setFont(DesignFont(kFaceSystem, 13.5));
    text6_->setReadOnly(true);
    text6_->setFocusPolicy(Qt::NoFocus);
    text6_->hide();

    label3_ = MakeLabel(face_, "Label3", QString::fromStdU16String(std::u16string(kEmbeddedTextInitialCaption)),
                        TwipsRect(450, 3270, 1965, 315), pMincho, LabelWrap::On);
    label3_->setWordWrap(false);
    text3_ = new QPlainTextEdit(face_);
    text3_->setObjectName("Text3");
    text3_->setGeometry(TwipsRect(60, 3540, 7065, 2625));
    text3_->setFont(DesignFont(kFacePGothic, 11.25));
    text3_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text3_->setPlainText(QString::fromStdU16String(std::u16string(kEmbeddedTextInitial)).replace("\r\n", "\n"));
    connect(text3_, &QPlainTextEdit::textChanged, this, &Stamper::updateEmbeddedTextCounter);

    // Lies over the text box's lower right corner, so it is raised above it.
    auto* command3 = MakeButton(face_, "Command3", QStringLiteral("文書比較"), TwipsRect(5400, 5220, 1395, 555), DesignFont(kFaceSystem, 13.5, true));
    command3->raise();
    command5_ = MakeButton(face_, "Command5", QStringLiteral("戻る"), TwipsRect(4680, 240, 1035, 495), DesignFont(kFaceSystem, 13.5, true));
    command5_->hide();

    setTabOrder(command1, command2);
    setTabOrder(command2, option3_);
    setTabOrder(option3_, text4_);
    setTabOrder(text4_, text3_);
    setTabOrder(text3_, command3);

    connect(command1, &QPushButton::clicked, this, &Stamper::stampRequested);
    connect(command2, &QPushButton::clicked, this, &Stamper::viewRequested);
    connect(command3, &QPushButton::clicked, this, &Stamper::compareRequested);
    connect(command5_, &QPushButton::clicked, this, &Stamper::backRequested);
}

void Stamper::resizeEvent(QResizeEvent* event) {
    DesignedWindow::resizeEvent(event);
    const int menuHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    // The face keeps its designed size; a shorter window just shows less of it.
    face_->setGeometry(0, menuHeight, std::max(width(), Px(kFaceWidthTwips)), Px(kFaceHeightTwips));
}

bool Stamper::embedsPassword() const { return option3_->isChecked(); }

void Stamper::selectEmbedPassword() {
    option3_->setChecked(true);
    applyPasswordSwitch();
}

void Stamper::applyPasswordSwitch() {
    const bool show = option3_->isChecked();
    text4_->setVisible(show);
    label8_->setVisible(show);
}

void Stamper::showNotice(const QString& text) {
    text6_->setText(text);
    text6_->setCursorPosition(0);  // the start of the notice, not its end
    text6_->show();
}

void Stamper::setBackButtonVisible(bool visible) { command5_->setVisible(visible); }

QString Stamper::embeddedText() const {
    return QString::fromStdU16String(WithCrLf(text3_->toPlainText().toStdU16String()));
}

void Stamper::updateEmbeddedTextCounter() {
    const EmbeddedTextCount count = CountEmbeddedText(embeddedText().toStdU16String());
    label3_->setText(QString::fromStdU16String(count.caption));
    SetTextColour(*label3_, count.tooLong ? kWarningRed : QGuiApplication::palette().color(QPalette::WindowText));
}

}  // namespace mokuza::ui
