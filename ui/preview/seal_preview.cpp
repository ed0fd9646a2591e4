/*
 * Draws a seal metafile scaled to fit the widget, with a red word-wrapped caption underneath when
 * a problem sentence is set. The caption's rectangle is worked out first and takes height from the
 * bottom of the widget. The picture's rectangle then fits the metafile's aspect ratio into the
 * space that is left, pinned to the top and centred across. The rendered seal is cached in
 * picture_ at device-pixel size, and both setters clear that cache and schedule a repaint. As a
 * result, paintEvent renders the metafile again only after a change of bytes, problem or size.
 */
#include "ui/preview/seal_preview.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "render/font_map.h"
#include "render/render.h"

namespace mokuza::ui {
namespace {

// Gap kept between the widget's edge and its contents, and between the picture and the caption.
constexpr int kMarginPixels = 4;
constexpr int kHintSidePixels = 120;
constexpr int kMinSidePixels = 48;
// sizeHint reserves two caption lines under the square picture area; with a 16-pixel line spacing
// the hint is 120 by 152.
constexpr int kCaptionLines = 2;
// A deep red that reads as a warning, not as seal ink.
const QColor kProblemColor(0xC0, 0x00, 0x00);

}  // namespace

SealPreview::SealPreview(QWidget* parent) : QWidget(parent) {
    // Caption text is both measured and drawn in this font, so every fontMetrics call below
    // follows it.
    setFont(render::FontFor(QStringLiteral("ＭＳ Ｐゴシック")));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void SealPreview::setSealBytes(std::string bytes) {
    // Equal bytes return early, keeping the cached picture and skipping the repaint.
    if (bytes == bytes_) return;
    bytes_ = std::move(bytes);
    // Clearing the cache makes paintEvent render the new metafile even when the target size has
    // not changed.
    picture_ = QImage();
    update();
}

void SealPreview::setProblem(const QString& problem) {
    if (problem == problem_) return;
    problem_ = problem;
    // The same sentence is set as the tooltip and the accessible description, so it can still be
    // read when the caption is clipped.
    setToolTip(problem_);
    setAccessibleDescription(problem_);
    picture_ = QImage();  // the picture's room changes with the caption
    update();
}

QSize SealPreview::sizeHint() const {
    return QSize(kHintSidePixels, kHintSidePixels + fontMetrics().lineSpacing() * kCaptionLines);
}

QSize SealPreview::minimumSizeHint() const { return QSize(kMinSidePixels, kMinSidePixels); }

QRect SealPreview::captionRect() const {
    if (problem_.isEmpty()) return {};
    const QRect room = rect().adjusted(kMarginPixels, kMarginPixels, -kMarginPixels, -kMarginPixels);
    const QRect needed = fontMetrics().boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, problem_);
    // A refused value has no picture: the reason may take the whole room.
    // Beside a picture it takes what it needs, leaving the seal at least a
    // small size, so no warning is ever cut off while there is room for it.
    const bool picture = render::MetafileSizeInches(bytes_).ok();
    // The picture keeps kMinSidePixels or half the room, whichever is smaller: a room 100 high
    // gives a caption of at most 52; a room 60 high gives at most 30.
    const int captionRoom = picture ? std::max(room.height() - kMinSidePixels, room.height() / 2) : room.height();
    const int height = std::min(needed.height(), captionRoom);
    // The caption is placed at the bottom of the room; bottom() is inclusive, hence the plus one.
    return QRect(room.left(), room.bottom() - height + 1, room.width(), height);
}

bool SealPreview::problemFits() const {
    if (problem_.isEmpty()) return true;
    const QRect caption = captionRect();
    // A near-unbounded height lets boundingRect report the full wrapped height at the caption's
    // width; if that is taller than what captionRect granted, some text is clipped.
    const QRect needed = fontMetrics().boundingRect(QRect(caption.left(), caption.top(), caption.width(), 100000),
                                                    Qt::AlignHCenter | Qt::TextWordWrap, problem_);
    return needed.height() <= caption.height();
}

QRect SealPreview::pictureRect() const {
    QRect room = rect().adjusted(kMarginPixels, kMarginPixels, -kMarginPixels, -kMarginPixels);
    if (const QRect caption = captionRect(); !caption.isEmpty()) room.setBottom(caption.top() - kMarginPixels);
    const auto inches = render::MetafileSizeInches(bytes_);
    // Bytes that give no size, or a room squeezed to nothing, yield an empty rect, and no picture
    // is drawn.
    if (!inches || room.width() <= 0 || room.height() <= 0) return {};
    // Scales the size in inches to the largest size of the same aspect that fits; for example, 2
    // by 1 inches in a 100 by 80 room gives 100 by 50.
    const QSize size = QSizeF(inches->width(), inches->height()).scaled(room.size(), Qt::KeepAspectRatio).toSize();
    return QRect(QPoint(room.center().x() - size.width() / 2, room.top()), size);
}

void SealPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect target = pictureRect();
    if (!target.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        // The image is made in device pixels so it stays sharp on scaled screens; for example, 100
        // by 50 at ratio 1.5 gives 150 by 75.
        const QSize pixels(std::lround(target.width() * ratio), std::lround(target.height() * ratio));
        if (picture_.size() != pixels) {
            picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            picture_.fill(Qt::transparent);
            QPainter seal(&picture_);
            render::RenderMetafile(bytes_, seal, QRectF(QPointF(0, 0), QSizeF(pixels)));
            // Marking the ratio makes drawImage place the image at the target's logical size.
            picture_.setDevicePixelRatio(ratio);
        }
        painter.drawImage(target.topLeft(), picture_);
    }
    if (!problem_.isEmpty()) {
        painter.setPen(kProblemColor);
        painter.drawText(captionRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, problem_);
    }
}

}  // namespace mokuza::ui
