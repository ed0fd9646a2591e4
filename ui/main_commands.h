#pragma once
// The three commands the main window's buttons start. Their implementations
// belong to the stamping and reading rooms and are plugged in by the program
// when they exist; until then a click on the buttons has nothing to run and
// does nothing.

namespace mokuza::ui {

class MainCommands {
public:
    virtual ~MainCommands() = default;
    // "押印": stamps the seal into the document that has the caret.
    virtual void stamp() = 0;
    // "印影情報の閲覧": reads the selected seal back and shows its record.
    virtual void viewSealInformation() = 0;
    // "文書比較": compares the clipboard's text with the selected seal's.
    virtual void compareDocument() = 0;
};

}  // namespace mokuza::ui
