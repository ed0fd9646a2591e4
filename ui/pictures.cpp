/*
 * Draws every picture the windows name, each built around PaintSealMark so the banner, splash,
 * icon, seal mark and certificate heading share one mark. DrawPicture turns a forms::Pictures
 * value into the matching picture at the control's pixel size. The exception is the splash, which
 * is always kSplashPictureSize. Each picture is painted onto a fresh pixmap filled first, so
 * nothing earlier shows through.
 */
#include "ui/pictures.h"

#include <QPainter>
#include <QPen>

#include "ui/forms/forms.h"
#include "ui/look.h"
#include "ui/twips.h"

namespace mokuza::ui {
namespace {

const QColor kSealRed(210, 20, 30);

// Splits the area at 58% of its height: the name sits on the split line from above and the
// subtitle hangs from it. An area 100 high gives 58 and 42.
void PaintTitle(QPainter& painter, const QRectF& area, double titlePoints, double subtitlePoints) {
    painter.setPen(kTitleRed);
    QFont title = DesignFont(kFaceGothic, titlePoints, true);
    painter.setFont(title);
    const QRectF upper(area.left(), area.top(), area.width(), area.height() * 0.58);
    painter.drawText(upper, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("MokuzaEX"));
    painter.setPen(kNoteDarkRed);
    painter.setFont(DesignFont(kFaceMincho, subtitlePoints));
    const QRectF lower(area.left(), upper.bottom(), area.width(), area.height() - upper.height());
    painter.drawText(lower, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("電子日付印"));
}

// The certificate's heading: a seal mark and the word for a certificate,
// along the top of the picture; the time-stamp box lies over its lower part.
QPixmap CertificatePicture(const QSize& size, int headingHeight) {
    // Transparent outside the mark and the word, so the control's background shows around them.
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The mark is a square as tall as the heading, at the left; the word starts 6 pixels to its
    // right and is centred in the same height.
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

void PaintSealMark(QPainter& painter, const QRectF& bounds) {
    // Works in a centred square of the shorter side, so bounds that are not square leave equal
    // margins on the longer axis.
    const double side = std::min(bounds.width(), bounds.height());
    const QRectF ring(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
    // The stroke is a sixteenth of the side, at least 1 pixel: 16 gives 1, 64 gives 4.
    const double stroke = std::max(1.0, side / 16);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kSealRed, stroke));
    painter.setBrush(Qt::white);
    // Inset by half the stroke so the pen's width stays inside the square.
    painter.drawEllipse(ring.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
    // The date band: two chords across the middle.
    const double bandHalf = side * 0.16;
    const double inset = side * 0.08;
    painter.drawLine(QPointF(ring.left() + inset, ring.center().y() - bandHalf),
                     QPointF(ring.right() - inset, ring.center().y() - bandHalf));
    painter.drawLine(QPointF(ring.left() + inset, ring.center().y() + bandHalf),
                     QPointF(ring.right() - inset, ring.center().y() + bandHalf));
    // The word is drawn only from 24 pixels up, so the 16-pixel icon has chords alone. Its size is
    // a fifth of the side, at least 6: 24 gives 6, 64 gives 12. The point size given to DesignFont
    // is then overridden.
    if (side >= 24) {
        QFont font = DesignFont(kFaceGothic, 1);
        font.setPixelSize(std::max(6, static_cast<int>(side * 0.2)));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(ring.left(), ring.center().y() - bandHalf, ring.width(), 2 * bandHalf),
                         Qt::AlignCenter, QStringLiteral("日付"));
    }
    // Paired with save so the pen, brush, hint and font set here do not stay on the caller's
    // painter.
    painter.restore();
}

QPixmap BannerPicture(const QSize& size) {
    QPixmap picture(size);
    picture.fill(kWindowGreen);
    QPainter painter(&picture);
    // The seal is a square of height − 4 set 2 pixels in; the title starts 8 pixels right of it.
    const QRectF seal(2, 2, size.height() - 4, size.height() - 4);
    PaintSealMark(painter, seal);
    PaintTitle(painter, QRectF(seal.right() + 8, 0, size.width() - seal.right() - 8, size.height()), 15, 9.75);
    return picture;
}

QPixmap SplashPicture() {
    QPixmap picture(kSplashPictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const int margin = 8;
    // At 386 × 107 the seal is 91 pixels square and ends at 99. The title then runs from 115 for
    // 263 pixels, stopping 8 pixels short of the right edge.
    const QRectF seal(margin, margin, kSplashPictureSize.height() - 2 * margin, kSplashPictureSize.height() - 2 * margin);
    PaintSealMark(painter, seal);
    PaintTitle(painter, QRectF(seal.right() + 16, margin, kSplashPictureSize.width() - seal.right() - 24,
                               kSplashPictureSize.height() - 2 * margin), 27, 13.5);
    return picture;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int side : {16, 32, 48, 64}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        PaintSealMark(painter, QRectF(0, 0, side, side));
        // Painting is ended before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

QPixmap DrawPicture(forms::Pictures picture, const QSize& size) {
    switch (picture) {
        case forms::Pictures::Banner: return BannerPicture(size);
        case forms::Pictures::SealMark: return SealMarkPicture(size);
        // The requested size is ignored; the splash always has its own size.
        case forms::Pictures::Splash: return SplashPicture();
        case forms::Pictures::CertificateHeading: {
            // The heading runs down to the time-stamp box.
            const int headingTwips = forms::FormFor(forms::Control::CertificateTimeBox)->place.top -
                                     forms::FormFor(forms::Control::CertificateHeading)->place.top;
            return CertificatePicture(size, Px(headingTwips) - 2);
        }
        case forms::Pictures::None: break;
    }
    // Pictures::None yields a null pixmap.
    return {};
}

}  // namespace mokuza::ui
