#pragma once
// Qt's own texts (standard dialog buttons, the text boxes' context menus) in
// Japanese, as every text of the program is, whatever the desktop's language.

class QCoreApplication;

namespace mokuza::ui {

// Installs Qt's Japanese translation into the application; false when the
// translation files are not installed (the texts then stay English, and the
// program's own dialogs set their button texts themselves).
bool LoadQtJapanese(QCoreApplication& application);

}  // namespace mokuza::ui
