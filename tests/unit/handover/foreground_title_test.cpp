/*
 * Checks how ForegroundTitle takes the focused window's title from the platform. The title is kept
 * whole even when its Shift_JIS form is long, is empty when no window has the focus, and is cut to
 * kMaxForegroundTitleUnits UTF-16 units without splitting a surrogate pair.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"
#include "handover/foreground_title.h"

namespace mokuza::handover {
namespace {

TEST(ForegroundTitle, KeepsJapaneseTitlesWhole) {
    platform::FakePlatform platform;
    // Longer than 249 bytes in Shift_JIS: the suffix must survive.
    std::u16string title(150, u'書');
    title += u" - Excel";
    platform.setForegroundTitle(title);
    EXPECT_EQ(ForegroundTitle(platform), title);
}

TEST(ForegroundTitle, EmptyWhenNoWindowHasTheFocus) {
    platform::FakePlatform platform;
    EXPECT_EQ(ForegroundTitle(platform), u"");
}

TEST(ForegroundTitle, CutsOverlongTitlesOutsideSurrogatePairs) {
    platform::FakePlatform platform;
    // limit − 1 letters plus a pair put the pair's high half on the last allowed unit. Keeping
    // only that half would split the pair, so the whole pair goes, leaving limit − 1 units.
    std::u16string title(kMaxForegroundTitleUnits - 1, u'a');
    title += u"\U00020B9F\U00020B9F";  // 𠮟: a surrogate pair straddling the limit
    platform.setForegroundTitle(title);
    EXPECT_EQ(ForegroundTitle(platform), std::u16string(kMaxForegroundTitleUnits - 1, u'a'));

    // Text without surrogates is cut exactly at the limit.
    platform.setForegroundTitle(std::u16string(5000, u'b'));
    EXPECT_EQ(ForegroundTitle(platform).size(), kMaxForegroundTitleUnits);
}

}  // namespace
}  // namespace mokuza::handover
