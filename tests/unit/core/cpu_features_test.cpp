/*
 * Checks the forced vector level. Every available level, from Plain up to the best, can be forced
 * for a scope and reports matching SSE2 and AVX2 flags. The earlier level returns when the scope
 * ends, and forcing AVX2 never rises above the machine's best.
 */
#include "core/cpu_features.h"

#include <gtest/gtest.h>

namespace mokuza {
namespace {

TEST(VectorLevel, ForcingALevelHoldsForAScopeAndNeverGoesAboveTheBest) {
    const VectorLevel before = ActiveVectorLevel();
    const auto levels = AvailableVectorLevels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), VectorLevel::Plain);
    EXPECT_EQ(levels.back(), BestVectorLevel());
    for (const VectorLevel level : levels) {
        ScopedVectorLevel forced(level);
        EXPECT_EQ(ActiveVectorLevel(), level);
        EXPECT_EQ(HasWideVectors(), level == VectorLevel::Avx2);
        EXPECT_EQ(UsesSse2(), level != VectorLevel::Plain);
    }
    EXPECT_EQ(ActiveVectorLevel(), before);
    {
        ScopedVectorLevel forced(VectorLevel::Avx2);
        EXPECT_EQ(ActiveVectorLevel(), BestVectorLevel());
    }
    EXPECT_EQ(ActiveVectorLevel(), before);
}

}  // namespace
}  // namespace mokuza
