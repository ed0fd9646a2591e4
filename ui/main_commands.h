#pragma once
// The commands the program's buttons start: the main window's three, and the
// two of the seal viewer and the certificate window. Their implementations
// belong to the stamping and reading rooms and are plugged in by the program
// (ui/program_commands.h); until then a click on those buttons does nothing.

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
    // The viewer's "タイムスタンプと全文証明": certifies the document's text.
    virtual void certifyDocument() = 0;
    // The certificate window's "閉じる".
    virtual void closeCertificate() = 0;
};

}  // namespace mokuza::ui
