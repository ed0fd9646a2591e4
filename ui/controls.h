#pragma once
// The controls the designed windows are built from, named as the windows'
// designs name them ("Label1", "Command2") so the program can find them by
// those names, and placed in pixels.

#include <QFont>
#include <QRect>
#include <QString>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace mokuza::ui {

enum class LabelWrap { Off, On };

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const QRect& place, const QFont& font,
                  LabelWrap wrap);
// Without a font the button keeps the window's own.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                        const std::optional<QFont>& font = std::nullopt);

}  // namespace mokuza::ui
