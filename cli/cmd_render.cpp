// mokuza render FILE -o OUT.png [--size PIXELS]: draws a seal file (or a
// capture) as a PNG, without a display.
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <string>

#include "cli/input_file.h"
#include "cli/labels.h"
#include "cli/output_file.h"
#include "cli/subcommands.h"

#ifdef MOKUZA_HAVE_RENDER
#include <QBuffer>
#include <QtGlobal>
#include <cstdio>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "render/render.h"
#endif

namespace mokuza::cli {
namespace {

constexpr int kDefaultSizePixels = 300;
// Beyond this the picture is a memory hazard, not a preview.
constexpr int kMaxSizePixels = 8192;

struct RenderArgs {
    std::string file;
    std::string output;
    int size = kDefaultSizePixels;
};

#ifdef MOKUZA_HAVE_RENDER

// Qt's diagnostics (a missing XDG_RUNTIME_DIR, fonts it substitutes) are
// for Qt's developers; on a script's standard error they read as failures
// of the command, which reports its own. Only Qt's fatal messages pass.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "mokuza: %s\n", message.toLocal8Bit().constData());
}

// Qt draws text only inside an application object. Rendering needs no
// display, so the command brings its own offscreen one when none exists.
void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    qInstallMessageHandler(QuietQtMessages);
    static int argc = 3;
    static char name[] = "mokuza";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
}

int Run(const RenderArgs& args, Io& io) {
    const auto read = ReadInput(io, args.file);
    if (!read) return Fail(io, read.error(), kExitFailure);
    const std::string& bytes = *read;

    EnsureGuiApplication();
    const auto frame = render::MetafileSizeInches(bytes);
    if (!frame) return Fail(io, frame.error(), kExitRefused);
    const QImage image = render::RenderToImage(bytes, args.size);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) return Fail(io, u"画像を作れません。", kExitFailure);
    if (auto written = WriteOutput(io, args.output, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
        !written)
        return Fail(io, written.error(), kExitFailure);
    ReportWritten(io, args.output, args.output + ": " + std::to_string(image.width()) + "x" + std::to_string(image.height()));
    return kExitOk;
}

#else

int Run(const RenderArgs&, Io& io) {
    return Fail(io, "this mokuza was built without the renderer (MOKUZA_GUI=OFF)", kExitFailure);
}

#endif

}  // namespace

Subcommand DefineRender(CLI::App& parent) {
    CLI::App* app = parent.add_subcommand(
        "render", Say("draw a seal file as a PNG picture, without a display", "印影ファイルを PNG 画像に描きます（ディスプレイ不要）"));
    auto args = std::make_shared<RenderArgs>();
    app->add_option("FILE", args->file, Say("the seal file or capture to draw (- for standard input)", "描く印影ファイルまたはキャプチャ（- で標準入力）"))->required();
    AddOutputOption(*app, args->output, Say("the PNG file to write", "書き出す PNG ファイル"));
    app->add_option("--size", args->size,
                    Say("width and height in pixels, 1 to ", "幅と高さ（ピクセル、1〜") + std::to_string(kMaxSizePixels) +
                        Say(" (default 300)", "、既定 300）"))
        ->check(CLI::Range(1, kMaxSizePixels))
        ->type_name("PIXELS");
    return {app, [args](Io& io) { return Run(*args, io); }};
}

}  // namespace mokuza::cli
