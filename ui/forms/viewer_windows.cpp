// Form11 (seal information viewer) and bunshoumei (full-text certificate).
#include "ui/forms/forms.h"

namespace mokuza::ui::forms {
namespace {

using enum Control;

constexpr Font kPGothic{kFacePGothic, 11.25};
constexpr Font kSmallPGothic{kFacePGothic, 8.25};
constexpr Font kCertificateFont{kFacePGothic, 12};

constexpr ControlForm kViewerControls[] = {
    {.name = ViewerBanner, .kind = Kind::Picture, .place = {270, 210, 2835, 795}, .picture = Pictures::Banner},
    {.name = ViewerTitle, .kind = Kind::Label, .place = {3150, 480, 2865, 615}, .caption = u"印影情報",
     .font = Font{kFacePMincho, 24}, .textColour = kNoteDarkRed, .wraps = true},
    {.name = ViewerBackButton, .kind = Kind::Button, .place = {8190, 210, 948, 492}, .caption = u"戻る"},
    {.name = ViewerTextHeading, .kind = Kind::Label, .place = {420, 1110, 1485, 285}, .caption = u"埋め込み文書",
     .font = kPGothic, .wraps = true},
    {.name = ViewerTextBox, .kind = Kind::MultiLineTextBox, .place = {240, 1410, 5685, 6015}, .font = kPGothic,
     .readOnly = true, .verticalScroll = ScrollBar::Always},
    // The prompt stays hidden: the viewing password is asked for in a
    // dialog of its own.
    {.name = ViewerPasswordPrompt, .kind = Kind::Label, .place = {6120, 1680, 2655, 615},
     .caption = u"印影情報には閲覧用パスワードが設定されています。パスワードを入力して下さい。",
     .font = kSmallPGothic, .textColour = kTitleRed, .wraps = true, .hidden = true},
    {.name = ViewerPasswordBox, .kind = Kind::TextBox, .place = {6090, 2280, 2415, 375}, .hidden = true,
     .masked = true},
    {.name = ViewerPasswordOk, .kind = Kind::Button, .place = {8490, 2280, 495, 375}, .caption = u"OK",
     .hidden = true},
    {.name = ViewerInfoHeading, .kind = Kind::Label, .place = {6060, 2820, 1485, 285}, .caption = u"基本情報",
     .font = kPGothic, .wraps = true},
    // The decoration lies inside the information box's area, under it.
    {.name = ViewerSealMark, .kind = Kind::Picture, .place = {6960, 3840, 732, 612}, .picture = Pictures::SealMark},
    // Six lines, each ending in a line break: the empty seventh needs no
    // scrolling to.
    {.name = ViewerInfoBox, .kind = Kind::MultiLineTextBox, .place = {6030, 3120, 3075, 1830}, .font = kPGothic,
     .readOnly = true, .verticalScroll = ScrollBar::Never},
    // Shown only for a seal that carries its document's full text.
    {.name = FullTextNotice, .kind = Kind::Label, .place = {6060, 5190, 2655, 795},
     .caption = u"押印時に全文テキストが埋め込まれています。元の文書が変更されたか確認出来ます。"
                u" 他の操作を行う前に行って下さい。",
     .font = kSmallPGothic, .textColour = kNoteDarkRed, .wraps = true, .hidden = true},
    {.name = CertificateButton, .kind = Kind::Button, .place = {6030, 5970, 2805, 495},
     .caption = u"タイムスタンプと全文証明", .font = Font{kFacePGothic, 11.25, true}, .hidden = true},
};

constexpr ControlForm kCertificateControls[] = {
    // The heading runs down to the time-stamp box.
    {.name = CertificateHeading, .kind = Kind::Picture, .place = {450, 300, 2985, 1155},
     .picture = Pictures::CertificateHeading},
    {.name = CertificateClose, .kind = Kind::Button, .place = {3930, 330, 915, 435}, .caption = u"閉じる"},
    {.name = CertificateTimeBox, .kind = Kind::TextBox, .place = {780, 780, 2535, 255},
     .caption = u"    2010/02/14 22:15:30", .font = kCertificateFont, .background = kTimeStampOrange,
     .readOnly = true},
    // The statement reads as part of the window: no frame, no scrolling, no
    // wrapping of its two designed lines.
    {.name = CertificateStatement, .kind = Kind::MultiLineTextBox, .place = {420, 1620, 4005, 585},
     .caption = u"指定された文書テキストは押印された\r\n上記時刻に記録された文書テキストと\r\n",
     .font = kCertificateFont, .textColour = kNoteDarkRed, .background = kNoteYellow, .readOnly = true,
     .focusable = false, .verticalScroll = ScrollBar::Never},
    {.name = CertificateVerdict, .kind = Kind::Label, .place = {480, 2220, 3555, 405},
     .font = Font{kFacePGothic, 14.25, true}},
};

}  // namespace

const WindowForm kViewerForm = {
    .window = Window::Form11,
    .caption = u"印影情報の閲覧",
    .clientWidth = 9420,
    .clientHeight = 7680,
    .topmost = true,
    .controls = kViewerControls,
};

const WindowForm kCertificateForm = {
    .window = Window::bunshoumei,
    .caption = u"文書証明",
    .clientWidth = 5040,
    .clientHeight = 2850,
    .background = kNoteYellow,
    .topmost = true,
    .controls = kCertificateControls,
};

}  // namespace mokuza::ui::forms
