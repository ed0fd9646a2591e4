#pragma once
// Colours and fonts the windows were designed with.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "ui/forms/form.h"
#include "ui/qt_text.h"

namespace mokuza::ui {

inline QColor ToQColor(forms::Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

inline const QColor kWindowGreen = ToQColor(forms::kWindowGreen);
inline const QColor kNoteYellow = ToQColor(forms::kNoteYellow);
inline const QColor kNoteDarkRed = ToQColor(forms::kNoteDarkRed);
inline const QColor kButtonOrange = ToQColor(forms::kButtonOrange);
inline const QColor kTitleRed = ToQColor(forms::kTitleRed);
inline const QColor kWarningRed = ToQColor(forms::kWarningRed);
inline const QColor kTimeStampOrange = ToQColor(forms::kTimeStampOrange);

// Font face names as the windows were designed ("ＭＳ 明朝", "System", ...).
inline const QString kFaceSystem = ToQString(forms::kFaceSystem);
inline const QString kFaceMincho = ToQString(forms::kFaceMincho);
inline const QString kFacePMincho = ToQString(forms::kFacePMincho);
inline const QString kFaceGothic = ToQString(forms::kFaceGothic);
inline const QString kFacePGothic = ToQString(forms::kFacePGothic);

// Installed faces standing in for a designed face, best first.
QStringList InstalledFaces(const QString& designedFace);
// A font for a designed face and point size.
QFont DesignFont(const QString& designedFace, double points, bool bold = false);

// Background colour of a window or control.
void SetBackground(QWidget& widget, const QColor& colour);
// Text colour of a label or text box.
void SetTextColour(QWidget& widget, const QColor& colour);

}  // namespace mokuza::ui
