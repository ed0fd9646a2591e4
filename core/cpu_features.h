#pragma once
// Which vector instructions the byte scanners use. Builds target the
// x86-64 baseline (SSE2); the 32-byte instructions (AVX2 with POPCNT) are
// asked of the processor once at run time. A lower level can be forced so
// that every path runs in the tests and can be timed in the benchmarks,
// not only the best one of the machine at hand.

#include <vector>

namespace mokuza {

#if defined(__x86_64__) && defined(__GNUC__)
#define MOKUZA_WIDE_VECTORS 1
#endif

enum class VectorLevel {
    Plain,  // one byte at a time
    Sse2,   // 16 bytes at a time
    Avx2,   // 32 bytes at a time
};

// The best level this build and this processor have.
VectorLevel BestVectorLevel();

// Every level this build and processor can run, lowest first.
std::vector<VectorLevel> AvailableVectorLevels();

// The level the scanners use now: the best one, unless a lower one was
// forced by SetVectorLevel or, at the first use, by the environment
// variable MOKUZA_VECTOR_LEVEL (plain, sse2 or avx2).
VectorLevel ActiveVectorLevel();

// Forces the scanners to level, or to the best available when level is
// above it; gives the level that was active before. Meant for tests and
// benchmarks; not for use while a scan runs on another thread.
VectorLevel SetVectorLevel(VectorLevel level);

// Lower-case name of a level ("plain", "sse2", "avx2").
const char* VectorLevelName(VectorLevel level);

inline bool HasWideVectors() { return ActiveVectorLevel() == VectorLevel::Avx2; }
inline bool UsesSse2() { return ActiveVectorLevel() >= VectorLevel::Sse2; }

// Forces a level for the lifetime of a scope (a test), then restores the
// level that was active before.
class ScopedVectorLevel {
public:
    explicit ScopedVectorLevel(VectorLevel level) : previous_(SetVectorLevel(level)) {}
    ~ScopedVectorLevel() { SetVectorLevel(previous_); }
    ScopedVectorLevel(const ScopedVectorLevel&) = delete;
    ScopedVectorLevel& operator=(const ScopedVectorLevel&) = delete;

private:
    VectorLevel previous_;
};

}  // namespace mokuza
