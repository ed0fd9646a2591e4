#pragma once
// Builds a Qt window from its description (ui/forms/): the window's caption,
// face, font and designed size, and each control with its designed name,
// place, caption, font and colours. The window classes add what only Qt
// needs and connect the controls to their signals.

#include <QWidget>

#include "ui/forms/form.h"

namespace mokuza::ui {

// The window's name, caption, icon, background and, for a window of fixed
// size, its designed client size.
void ApplyWindowForm(QWidget& window, const forms::WindowForm& form);

// Makes every control of the form on face (a control in a frame inside that
// frame), in the described order, which is also their stacking order.
void BuildControls(QWidget& face, const forms::WindowForm& form);

// The control's widget on a built face.
QWidget* FindControl(const QWidget& face, forms::Control control);
template <class Widget>
Widget* Find(const QWidget& face, forms::Control control) {
    return qobject_cast<Widget*>(FindControl(face, control));
}

}  // namespace mokuza::ui
