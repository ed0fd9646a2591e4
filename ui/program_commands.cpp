#include "ui/program_commands.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "readback/certificate_command.h"
#include "readback/compare_command.h"
#include "readback/view_command.h"
#include "render/render.h"
#include "stamp/stamp_command.h"
#include "ui/program.h"

namespace mokuza::ui {
namespace {

// Longer side of the PNG offered with a seal: large enough to print sharp
// in programs that take only pictures.
constexpr int kSealPngPixels = 192;

}  // namespace

std::optional<std::string> SealPng(std::string_view metafile) {
    const QImage image = render::RenderToImage(metafile, kSealPngPixels);
    if (image.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::nullopt;
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

ProgramCommands::ProgramCommands(Program& program, handover::PngRenderer png, ClockReader sealClock)
    : program_(program), png_(std::move(png)), sealClock_(std::move(sealClock)) {}

void ProgramCommands::runAlone(std::string_view name, const std::function<void()>& command) {
    if (running_) return;
    running_ = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{running_};
    command();
    if (after_) after_(name);
}

void ProgramCommands::stamp() {
    runAlone("stamp", [this] {
        stamp::RunStamp(stamp::StampServices{
            .platform = program_.platform(),
            .windows = program_,
            .state = program_.state(),
            .queryTime = [this] { program_.queryTimeService(); },
            .sealClock = sealClock_,
            .png = png_,
        });
    });
}

void ProgramCommands::viewSealInformation() {
    runAlone("view", [this] {
        readback::RunViewSealInformation({program_.platform(), program_, program_.state(), reader_});
    });
}

void ProgramCommands::compareDocument() {
    runAlone("compare", [this] {
        readback::RunCompareDocument({program_.platform(), program_, program_.state(), reader_});
    });
}

void ProgramCommands::certifyDocument() {
    runAlone("certify", [this] {
        readback::RunCertificate({program_.platform(), program_, program_.state(), reader_});
    });
}

void ProgramCommands::closeCertificate() {
    runAlone("close certificate", [this] {
        readback::RunCloseCertificate({program_.platform(), program_, program_.state(), reader_});
    });
}

}  // namespace mokuza::ui
