/*
 * Picks the vector level the byte scanners use. The processor's best level is probed once and
 * cached. The active level starts from MOKUZA_VECTOR_LEVEL or the best level at first use. Every
 * forced level goes through Clamp, so the active level never exceeds the best.
 */
#include "core/cpu_features.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace mokuza {
namespace {

VectorLevel DetectBest() {
#ifdef MOKUZA_WIDE_VECTORS
    __builtin_cpu_init();
    // Both AVX2 and POPCNT must be present; a processor with only one stays at SSE2, or at Plain
    // in a build without SSE2.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return VectorLevel::Avx2;
#endif
#ifdef __SSE2__
    return VectorLevel::Sse2;
#else
    return VectorLevel::Plain;
#endif
}

VectorLevel Clamp(VectorLevel level) {
    const VectorLevel best = BestVectorLevel();
    return level > best ? best : level;
}

VectorLevel FromEnvironment() {
    const char* wanted = std::getenv("MOKUZA_VECTOR_LEVEL");
    if (wanted != nullptr) {
        // Names must match exactly, so an unknown name or "AVX2" gives the best level. A known
        // name above the best is clamped, so "avx2" on an SSE2-only machine gives sse2.
        for (const VectorLevel level : {VectorLevel::Plain, VectorLevel::Sse2, VectorLevel::Avx2})
            if (std::string_view(wanted) == VectorLevelName(level)) return Clamp(level);
    }
    return BestVectorLevel();
}

// Read on every scanner call: a relaxed load costs next to nothing beside
// the bytes a call scans.
std::atomic<VectorLevel>& Active() {
    static std::atomic<VectorLevel> active{FromEnvironment()};
    return active;
}

}  // namespace

VectorLevel BestVectorLevel() {
    static const VectorLevel best = DetectBest();
    return best;
}

std::vector<VectorLevel> AvailableVectorLevels() {
    std::vector<VectorLevel> levels;
    for (const VectorLevel level : {VectorLevel::Plain, VectorLevel::Sse2, VectorLevel::Avx2})
        if (level <= BestVectorLevel()) levels.push_back(level);
    return levels;
}

VectorLevel ActiveVectorLevel() { return Active().load(std::memory_order_relaxed); }

VectorLevel SetVectorLevel(VectorLevel level) { return Active().exchange(Clamp(level), std::memory_order_relaxed); }

const char* VectorLevelName(VectorLevel level) {
    switch (level) {
        case VectorLevel::Plain: return "plain";
        case VectorLevel::Sse2: return "sse2";
        case VectorLevel::Avx2: return "avx2";
    }
    return "plain";
}

}  // namespace mokuza
