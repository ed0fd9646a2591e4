#pragma once
// Whether this processor has the 32-byte vector instructions (AVX2, with
// POPCNT) that the byte passes of the scan use when they can; builds target
// the x86-64 baseline, so it is asked once at run time.

namespace mokuza {

#if defined(__x86_64__) && defined(__GNUC__)
#define MOKUZA_WIDE_VECTORS 1
inline bool HasWideVectors() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }();
    return has;
}
#else
inline bool HasWideVectors() { return false; }
#endif

}  // namespace mokuza
