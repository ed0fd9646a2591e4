// Drawing a seal: what the preview and "mokuza render" pay per picture.
// Goal: a few milliseconds at most for a 300-pixel seal.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "render/render.h"
#include "seal/template.h"

namespace {

class RenderFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        if (!QCoreApplication::instance()) {
            static int argc = 3;
            static char name[] = "mokuza_bench";
            static char platformOption[] = "-platform";
            static char platform[] = "offscreen";
            static char* argv[] = {name, platformOption, platform, nullptr};
            static QGuiApplication* app = new QGuiApplication(argc, argv);
            (void)app;
        }
    }
};

// Template 13: Japanese organization and name, the heaviest glyphs.
BENCHMARK_DEFINE_F(RenderFixture, SealToImage)(benchmark::State& state) {
    const auto seal = mokuza::LookupTemplate(13);
    if (!seal) {
        state.SkipWithError("no template 13");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QImage image = mokuza::render::RenderToImage(seal->bytes, side);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK_REGISTER_F(RenderFixture, SealToImage)->Arg(120)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
