#pragma once
// Runs a test once at every vector level this machine has, so the plain
// and 16-byte paths of the byte scanners are tested too, not only the best
// one of the machine the tests run on:
//   class FinderLevels : public test::AtEveryVectorLevel {};
//   TEST_P(FinderLevels, ...) { ... }
//   MOKUZA_AT_EVERY_VECTOR_LEVEL(FinderLevels);

#include <gtest/gtest.h>

#include <string>

#include "core/cpu_features.h"

namespace mokuza::test {

class AtEveryVectorLevel : public testing::TestWithParam<VectorLevel> {
protected:
    AtEveryVectorLevel() : forced_(GetParam()) {}
    void SetUp() override { ASSERT_EQ(ActiveVectorLevel(), GetParam()) << "the level was not forced"; }

private:
    ScopedVectorLevel forced_;
};

inline std::string VectorLevelTestName(const testing::TestParamInfo<VectorLevel>& info) { return VectorLevelName(info.param); }

}  // namespace mokuza::test

#define MOKUZA_AT_EVERY_VECTOR_LEVEL(suite) \
    INSTANTIATE_TEST_SUITE_P(Vectors, suite, testing::ValuesIn(::mokuza::AvailableVectorLevels()), ::mokuza::test::VectorLevelTestName)
