#include "ui/look.h"

#include <QPalette>

#include "ui/twips.h"

namespace mokuza::ui {

namespace {
constexpr int kSystemFacePixels = 16;
}

QStringList InstalledFaces(const QString& designedFace) {
    // Mincho faces map to IPA Mincho, Gothic ones (and the system face, a
    // bold gothic) to IPA Gothic; the proportional ("Ｐ") faces to IPA's
    // proportional ones. Noto CJK stands behind each.
    if (designedFace == kFaceMincho) return {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP"};
    if (designedFace == kFacePMincho) return {"IPAPMincho", "IPAexMincho", "Noto Serif CJK JP"};
    if (designedFace == kFacePGothic) return {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"};
    if (designedFace == kFaceGothic) return {"IPAGothic", "IPAexGothic", "Noto Sans CJK JP"};
    return {"IPAexGothic", "IPAGothic", "Noto Sans CJK JP"};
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
