#include "core/seal_date.h"

#include <gtest/gtest.h>

namespace mokuza {
namespace {

TEST(ToSealDate, TakesTheLastEightCharactersWithFullStops) {
    struct Case { std::u16string in, out; };
    const Case cases[] = {
        {u"2006/08/25", u"06.08.25"},
        {u"06/08/25", u"06.08.25"},
        {u"2026-12-12", u"26.12.12"},
        {u"x99/01/01", u"99.01.01"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToSealDate(c.in), c.out);
}

TEST(ToSealDate, ShortTextNeverReadsOutside) {
    EXPECT_EQ(ToSealDate(u"6/9/1"), u"6/./1");
    EXPECT_EQ(ToSealDate(u""), u"");
}

}  // namespace
}  // namespace mokuza
