/*
 * Creates the designed labels and buttons as children of a parent widget. Each gets the object
 * name the program later looks it up by, and a fixed pixel geometry.
 */
#include "ui/controls.h"

#include <QLabel>
#include <QPushButton>

namespace mokuza::ui {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const QRect& place, const QFont& font,
                  LabelWrap wrap) {
    // The parent takes ownership through Qt's object tree, so callers do not delete the returned
    // pointer.
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(font);
    label->setWordWrap(wrap == LabelWrap::On);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                        const std::optional<QFont>& font) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    if (font) button->setFont(*font);
    return button;
}

}  // namespace mokuza::ui
