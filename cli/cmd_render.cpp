#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "cli/subcommands.h"
#include "core/read_file.h"

#ifdef MOKUZA_HAVE_RENDER
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "render/render.h"
#endif

namespace mokuza::cli {

#ifdef MOKUZA_HAVE_RENDER
namespace {

constexpr int kDefaultSizePixels = 300;
// Beyond this the picture is a memory hazard, not a preview.
constexpr int kMaxSizePixels = 8192;

// Qt draws text only inside an application object. Rendering needs no
// display, so the command brings its own offscreen one when none exists.
void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 3;
    static char name[] = "mokuza";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
}

}  // namespace

int RunRender(Invocation& inv) {
    const Options opts(inv.args, {"-o", "--output", "--size"}, {});
    if (!opts.ok()) return Fail(inv, opts.error(), kExitUsage);
    if (opts.positional().size() != 1) return Fail(inv, "render needs one seal file (render FILE -o OUT.png)", kExitUsage);
    const std::string* out = opts.value("-o");
    if (!out) out = opts.value("--output");
    if (!out) return Fail(inv, "render needs -o OUT.png", kExitUsage);
    int size = kDefaultSizePixels;
    if (const std::string* s = opts.value("--size")) {
        try {
            std::size_t used = 0;
            size = std::stoi(*s, &used);
            if (used != s->size()) throw std::invalid_argument(*s);
        } catch (const std::exception&) {
            return Fail(inv, "--size needs a whole number of pixels", kExitUsage);
        }
        if (size < 1 || size > kMaxSizePixels) {
            return Fail(inv, "--size must be between 1 and " + std::to_string(kMaxSizePixels), kExitUsage);
        }
    }

    const std::string& path = opts.positional()[0];
    const Expected<std::string> read = ReadWholeFile(std::filesystem::path(path), kSealOrTextFileLimit);
    if (!read) return Fail(inv, read.error(), kExitFailure);
    const std::string& bytes = *read;

    EnsureGuiApplication();
    const auto frame = render::MetafileSizeInches(bytes);
    if (!frame) return Fail(inv, frame.error(), kExitRefused);
    const QImage image = render::RenderToImage(bytes, size);
    if (image.isNull() || !image.save(QString::fromStdString(*out), "PNG")) {
        return Fail(inv, u"画像を書き込めません: " + QString::fromStdString(*out).toStdU16String(), kExitFailure);
    }
    inv.out << *out << ": " << image.width() << "x" << image.height() << "\n";
    return kExitOk;
}

#else

int RunRender(Invocation& inv) { return Fail(inv, "this mokuza was built without the renderer (MOKUZA_GUI=OFF)", kExitFailure); }

#endif

}  // namespace mokuza::cli
