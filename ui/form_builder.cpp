/*
 * Turns the toolkit-free window descriptions into Qt widgets. ApplyWindowForm sets the window's
 * name, frame, face, font and fixed client size. BuildControls makes each described control,
 * converts its twips place to pixels, names it with its designed name, and applies font, colours,
 * focus and visibility. FindControl and Find later locate controls by that object name, so lookups
 * rely on the naming done here. A control placed in a frame looks the frame up among widgets
 * already built.
 */
#include "ui/form_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/look.h"
#include "ui/pictures.h"
#include "ui/preview/seal_preview.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

namespace mokuza::ui {
namespace {

using forms::ControlForm;
using forms::Kind;

// FindControl searches with the same conversion, so the names set in BuildControls and the names
// looked up always match.
QString QtNameOf(forms::Control control) {
    const std::string_view name = platform::DesignedName(control);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QFont FontOf(const forms::Font& font) { return DesignFont(ToQString(font.face), font.points, font.bold); }

// QPalette::Base is the colour behind the text of editing widgets, which the window background
// role does not change.
void SetBase(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, colour);
    widget.setPalette(palette);
}

// Default maps to as-needed scroll bars.
Qt::ScrollBarPolicy PolicyOf(forms::ScrollBar bar) {
    switch (bar) {
        case forms::ScrollBar::Always: return Qt::ScrollBarAlwaysOn;
        case forms::ScrollBar::Never: return Qt::ScrollBarAlwaysOff;
        case forms::ScrollBar::Default: break;
    }
    return Qt::ScrollBarAsNeeded;
}

QWidget* MakePicture(QWidget* parent, const ControlForm& form, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setPixmap(DrawPicture(form.picture, place.size()));
    // Only the seal mark and the splash are centred, and the certificate heading sits top-left.
    // Banner and None keep QLabel's default alignment.
    switch (form.picture) {
        case forms::Pictures::SealMark:
        case forms::Pictures::Splash: label->setAlignment(Qt::AlignCenter); break;
        case forms::Pictures::CertificateHeading: label->setAlignment(Qt::AlignLeft | Qt::AlignTop); break;
        case forms::Pictures::Banner:
        case forms::Pictures::None: break;
    }
    return label;
}

// place is used only by pictures, which draw their pixmap at the control's size. BuildControls
// sets every widget's geometry afterwards anyway.
QWidget* MakeWidget(QWidget* parent, const ControlForm& form, const QRect& place) {
    const QString caption = ToQString(form.caption);
    switch (form.kind) {
        case Kind::Label: {
            auto* label = new QLabel(caption, parent);
            label->setWordWrap(form.wraps);
            return label;
        }
        case Kind::TextBox: {
            auto* box = new QLineEdit(caption, parent);
            box->setReadOnly(form.readOnly);
            if (form.masked) box->setEchoMode(QLineEdit::Password);
            return box;
        }
        case Kind::MultiLineTextBox: {
            auto* box = new QPlainTextEdit(parent);
            // Text editors hold a line break as a single LF.
            if (!caption.isEmpty()) box->setPlainText(QString(caption).replace("\r\n", "\n"));
            box->setReadOnly(form.readOnly);
            box->setVerticalScrollBarPolicy(PolicyOf(form.verticalScroll));
            return box;
        }
        case Kind::Button: {
            auto* button = new QPushButton(caption, parent);
            button->setDefault(form.isDefault);
            return button;
        }
        case Kind::OptionButton: {
            auto* option = new QRadioButton(caption, parent);
            option->setChecked(form.selected);
            return option;
        }
        case Kind::Picture: return MakePicture(parent, form, place);
        case Kind::Frame: return new QWidget(parent);
        case Kind::SealPreview: return new SealPreview(parent);
    }
    // Reached only for a Kind value outside the listed enumerators.
    return new QWidget(parent);
}

// A missing colour leaves the palette untouched. Buttons take the colour in the Button role, text
// boxes in both background and Base, and other kinds through SetBackground.
void ApplyColours(QWidget& widget, const ControlForm& form) {
    if (form.background) {
        const QColor colour = ToQColor(*form.background);
        switch (form.kind) {
            case Kind::Button: {
                QPalette palette = widget.palette();
                palette.setColor(QPalette::Button, colour);
                widget.setPalette(palette);
                break;
            }
            case Kind::TextBox:
            case Kind::MultiLineTextBox:
                SetBackground(widget, colour);
                SetBase(widget, colour);
                break;
            default: SetBackground(widget, colour); break;
        }
    }
    if (form.textColour) SetTextColour(widget, ToQColor(*form.textColour));
}

}  // namespace

void ApplyWindowForm(QWidget& window, const forms::WindowForm& form) {
    const std::string_view name = platform::WindowName(form.window);
    window.setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    // A frameless window is shown as a splash screen with no title bar, so caption and icon are
    // skipped.
    if (form.frameless) {
        window.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    } else {
        window.setWindowTitle(ToQString(form.caption));
        window.setWindowIcon(ProgramIcon());
    }
    if (form.background != forms::kWindowGreen) SetBackground(window, ToQColor(form.background));
    window.setFont(FontOf(form.font));
    if (form.fixedSize) {
        // The client size is set from twips first, and the resulting size is then fixed.
        SetClientSizeTwips(window, form.clientWidth, form.clientHeight);
        window.setFixedSize(window.size());  // laid out to the pixel: not resizable
    }
}

void BuildControls(QWidget& face, const forms::WindowForm& form) {
    for (const ControlForm& control : form.controls) {
        // If the frame is not found, for example because it comes later in the list, the control
        // is placed on the face instead.
        QWidget* parent = control.container ? FindControl(face, *control.container) : &face;
        const QRect place =
            TwipsRect(control.place.left, control.place.top, control.place.width, control.place.height);
        // Every kind is named, placed, given its font and colours, and set to focus and visibility
        // the same way after creation.
        QWidget* widget = MakeWidget(parent ? parent : &face, control, place);
        widget->setObjectName(QtNameOf(control.name));
        widget->setGeometry(place);
        if (control.font) widget->setFont(FontOf(*control.font));
        ApplyColours(*widget, control);
        if (!control.focusable) widget->setFocusPolicy(Qt::NoFocus);
        if (control.hidden) widget->hide();
    }
}

QWidget* FindControl(const QWidget& face, forms::Control control) {
    // findChild searches recursively, so controls inside frames are found too. It returns nullptr
    // for an unknown name, and Find then returns nullptr as well.
    return face.findChild<QWidget*>(QtNameOf(control));
}

}  // namespace mokuza::ui
