#pragma once
// Colours and fonts the windows were designed with.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace mokuza::ui {

inline const QColor kWindowGreen(192, 255, 192);
inline const QColor kNoteYellow(255, 255, 192);
inline const QColor kNoteDarkRed(128, 0, 0);
inline const QColor kButtonOrange(255, 128, 0);
inline const QColor kTitleRed(192, 0, 0);
inline const QColor kWarningRed(255, 0, 0);
inline const QColor kTimeStampOrange(255, 224, 192);

// Font face names as the windows were designed ("ＭＳ 明朝", "System", ...).
inline const QString kFaceSystem = QStringLiteral("System");
inline const QString kFaceMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kFacePMincho = QStringLiteral("ＭＳ Ｐ明朝");
inline const QString kFaceGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kFacePGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Installed faces standing in for a designed face, best first.
QStringList InstalledFaces(const QString& designedFace);
// A font for a designed face and point size.
QFont DesignFont(const QString& designedFace, double points, bool bold = false);

// Background colour of a window or control.
void SetBackground(QWidget& widget, const QColor& colour);
// Text colour of a label or text box.
void SetTextColour(QWidget& widget, const QColor& colour);

}  // namespace mokuza::ui
