#include "ui/look.h"

#include <QPalette>

#include "render/font_map.h"
#include "ui/twips.h"

namespace mokuza::ui {

namespace {
constexpr int kSystemFacePixels = 16;
}

QStringList InstalledFaces(const QString& designedFace) {
    // The seals' face map serves the windows too. The system face of a
    // Japanese Windows is a bold gothic.
    return render::FontFamiliesFor(designedFace == kFaceSystem ? kFaceGothic : designedFace);
}

QFont DesignFont(const QString& designedFace, double points, bool bold) {
    QFont font;
    font.setFamilies(InstalledFaces(designedFace));
    // The system face is a bitmap face with 16-pixel cells, whatever size the
    // windows ask for; the captions were fitted to that.
    font.setPixelSize(designedFace == kFaceSystem ? kSystemFacePixels : FontPixels(points));
    font.setBold(bold);
    return font;
}

void SetBackground(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

}  // namespace mokuza::ui
