/*
 * Builds the main window. A menu bar is made from the form's menu entries, and under it a
 * StamperFace draws the form's frame and arrow lines and holds its controls. User actions only
 * leave the window as signals. A few setters let the program switch the password option, show the
 * notice, show the back button, set the login check and read the embedded text. The width is fixed
 * at the designed client width, and resizeEvent places the bar and the face by hand.
 */
#include "ui/stamper.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShortcut>

#include <algorithm>
#include <map>

#include "ui/embedded_text.h"
#include "ui/form_builder.h"
#include "ui/forms/forms.h"
#include "ui/look.h"
#include "ui/preview/seal_preview.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

namespace mokuza::ui {
namespace {

// Puts a tab into a text box whose Tab key moves the focus.
class CtrlTabInsertsTab : public QObject {
public:
    // Parented to the text box, so the filter is deleted with it and box_ stays valid for the
    // filter's whole life.
    explicit CtrlTabInsertsTab(QPlainTextEdit* box) : QObject(box), box_(box) {}

protected:
    // Takes only Ctrl+Tab with no other modifier, so Ctrl+Shift+Tab passes on. Returning true
    // keeps the key from the box, so it cannot move the focus as plain Tab does.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
                box_->insertPlainText(QStringLiteral("\t"));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit* box_;
};

const forms::WindowForm& Form() { return forms::kMainWindowForm; }

}  // namespace

// The face under the menu bar. It draws the frame around the password
// switch and the arrows that lead from the instructions to their buttons.
class StamperFace : public QWidget {
public:
    explicit StamperFace(QWidget* parent) : QWidget(parent) {}

protected:
    // Each line is drawn in black at its own width. For a box, x2 and y2 go to TwipsRect as width
    // and height. For a line they are the end point, with every figure turned from twips to
    // pixels.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        for (const forms::LineForm& line : Form().lines) {
            painter.setPen(QPen(Qt::black, line.widthPixels));
            if (line.box) {
                painter.drawRect(TwipsRect(line.x1, line.y1, line.x2, line.y2));
            } else {
                painter.drawLine(QPoint(Px(line.x1), Px(line.y1)), QPoint(Px(line.x2), Px(line.y2)));
            }
        }
    }
};

Stamper::Stamper() {
    ApplyWindowForm(*this, Form());
    // The menus must come first: the resize below reads menuBar_, which buildMenus creates.
    buildMenus();
    buildControls();
    // The width is designed; the height changes (full, collapsed for help).
    setFixedWidth(Px(Form().clientWidth));
    // A designed client width of 4500 twips gives 300 pixels. The height adds the menu bar's
    // hinted height to the designed client height.
    resize(Px(Form().clientWidth), menuBar_->sizeHint().height() + Px(Form().clientHeight));
}

Stamper::~Stamper() = default;

void Stamper::buildMenus() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    menuBar_->setFont(DesignFont(kFaceGothic, 9));
    // Filled as container menus appear. An entry whose in names a menu must come after that menu
    // in the form, or menus.at throws std::out_of_range.
    std::map<forms::Menu, QMenu*> menus;
    for (const forms::MenuForm& entry : Form().menus) {
        const QString caption = ToQString(entry.caption);
        const QString name = QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
        // An entry becomes a menu exactly when another entry names it as its container; this scans
        // every entry once for each entry.
        const bool holdsEntries = std::any_of(Form().menus.begin(), Form().menus.end(),
                                              [&](const forms::MenuForm& other) { return other.in == entry.entry; });
        if (holdsEntries) {
            QMenu* menu = menuBar_->addMenu(caption);
            menu->setObjectName(name);
            menus[entry.entry] = menu;
            continue;
        }
        // Help, version and exit are commands on the bar itself, with no items.
        QAction* action = entry.in ? menus.at(*entry.in)->addAction(caption) : menuBar_->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(entry.checkable);
        // Entries that hold others have already become menus above and were skipped by continue. A
        // Settings entry that reaches here gets no connection.
        switch (entry.entry) {
            case forms::Menu::Registration: connect(action, &QAction::triggered, this, &Stamper::registrationRequested); break;
            case forms::Menu::DateSetting: connect(action, &QAction::triggered, this, &Stamper::dateSettingRequested); break;
            case forms::Menu::Help: connect(action, &QAction::triggered, this, &Stamper::helpRequested); break;
            case forms::Menu::Version: connect(action, &QAction::triggered, this, &Stamper::versionRequested); break;
            case forms::Menu::Exit: connect(action, &QAction::triggered, this, &Stamper::exitRequested); break;
            case forms::Menu::StartAtLogin:
                // Kept for setStartsAtLogin, which uses it without a null check, so the form must
                // have a StartAtLogin entry.
                startAtLogin_ = action;
                // triggered, not toggled: only the user's choice is reported.
                connect(action, &QAction::triggered, this, &Stamper::startAtLoginChosen);
                break;
            case forms::Menu::Settings: break;
        }
    }

    // The platform's standard help key opens the program help whichever control has the focus in
    // this window.
    auto* programHelp = new QShortcut(QKeySequence::HelpContents, this);
    connect(programHelp, &QShortcut::activated, this, &Stamper::programHelpRequested);
}

// QAction::setChecked emits toggled but not triggered, so startAtLoginChosen does not fire from
// here.
void Stamper::setStartsAtLogin(bool on) { startAtLogin_->setChecked(on); }

void Stamper::buildControls() {
    using enum forms::Control;
    face_ = new StamperFace(this);
    face_->setObjectName("face");
    // The controls are children of the face, not of the window, so every Find below searches
    // face_.
    BuildControls(*face_, Form());
    preview_ = Find<SealPreview>(*face_, MainPreview);
    option3_ = Find<QRadioButton>(*face_, EmbedPasswordOption);
    option4_ = Find<QRadioButton>(*face_, NoPasswordOption);
    label3_ = Find<QLabel>(*face_, EmbeddedTextCounter);
    label8_ = Find<QLabel>(*face_, PasswordLabel);
    text4_ = Find<QLineEdit>(*face_, PasswordBox);
    text6_ = Find<QLineEdit>(*face_, ServiceNotice);
    text3_ = Find<QPlainTextEdit>(*face_, EmbeddedTextBox);
    command5_ = Find<QPushButton>(*face_, MainBackButton);
    auto* command1 = Find<QPushButton>(*face_, StampButton);
    auto* command2 = Find<QPushButton>(*face_, ViewButton);
    auto* command3 = Find<QPushButton>(*face_, CompareButton);

    auto* passwordSwitch = new QButtonGroup(this);
    passwordSwitch->addButton(option3_);
    passwordSwitch->addButton(option4_);
    // buttonClicked comes only from user clicks, so code that sets an option must call
    // applyPasswordSwitch itself, as selectEmbedPassword does.
    connect(passwordSwitch, &QButtonGroup::buttonClicked, this, [this] { applyPasswordSwitch(); });
    // Tab moves on to 文書比較, so every button is reached by keyboard;
    // Ctrl+Tab puts a tab into the text.
    text3_->setTabChangesFocus(true);
    text3_->installEventFilter(new CtrlTabInsertsTab(text3_));
    // The counter is recomputed on every edit of the embedded text.
    connect(text3_, &QPlainTextEdit::textChanged, this, &Stamper::updateEmbeddedTextCounter);

    // Keyboard order: stamp, view, the embed option, password box, embedded text, compare.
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
    // The bar's height is taken from its size hint on every resize rather than stored.
    const int menuHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    // The face keeps its designed size; a shorter window just shows less of it.
    face_->setGeometry(0, menuHeight, std::max(width(), Px(Form().clientWidth)), Px(Form().clientHeight));
}

bool Stamper::embedsPassword() const { return option3_->isChecked(); }

void Stamper::selectEmbedPassword() {
    // setChecked does not emit buttonClicked, so the password box is shown or hidden by the direct
    // call that follows.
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

// The box separates lines with LF; WithCrLf gives the CR LF form that is counted and carried in
// the seal.
QString Stamper::embeddedText() const {
    return QString::fromStdU16String(WithCrLf(text3_->toPlainText().toStdU16String()));
}

void Stamper::updateEmbeddedTextCounter() {
    // Counts the CR LF form, so each line break counts as it will in the seal.
    const EmbeddedTextCount count = CountEmbeddedText(embeddedText().toStdU16String());
    label3_->setText(QString::fromStdU16String(count.caption));
    // The normal text colour is set back explicitly, so the red goes away once the text is short
    // enough again.
    SetTextColour(*label3_, count.tooLong ? kWarningRed : QGuiApplication::palette().color(QPalette::WindowText));
}

}  // namespace mokuza::ui
