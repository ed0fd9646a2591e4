// libFuzzer target for the metafile player: any bytes, drawn small. The
// player must neither crash nor read outside the input, however damaged.
// Seed it with the templates: build-dir/fuzz/wmf_player_fuzz CORPUS resources/templates

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/render.h"

namespace {

constexpr int kPictureSidePixels = 64;

// Text needs an application object; one offscreen, made once.
void EnsureApplication() {
    static int argc = 3;
    static char name[] = "wmf_player_fuzz";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

}  // namespace

// Qt's font database, filled through fontconfig, lives until the process
// ends (so does the application): its memory is not a leak of the player.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureApplication();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QImage image = mokuza::render::RenderToImage(bytes, kPictureSidePixels);
    (void)image;
    return 0;
}
