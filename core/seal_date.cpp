/*
 * Prepares text for the seal's date band: it cuts and dots a date string, turns full-width input
 * into half-width, and refuses characters the band's Latin font cannot draw.
 */
#include "core/seal_date.h"

#include "core/half_width.h"

namespace mokuza {

std::u16string ToSealDate(std::u16string_view text) {
    // Short texts keep their shape: "12:34" has five characters, so only the third is replaced,
    // giving "12.34".
    std::u16string last(text.size() > 8 ? text.substr(text.size() - 8) : text);
    if (last.size() > 2) last[2] = u'.';
    if (last.size() > 5) last[5] = u'.';
    return last;
}

std::u16string HalfWidthSealDate(std::u16string_view typed) {
    std::u16string date(typed);
    for (char16_t& c : date) {
        if (IsFullWidthDigit(c) || IsFullWidthLatinLetter(c) || c == u'．' || c == u'／' || c == u'：') c = HalfWidthOf(c);
    }
    return date;
}

Status CheckSealDateDrawable(std::u16string_view sealDate) {
    const auto bad = FirstNotDrawnByLatinFont(sealDate);
    if (!bad) return success();
    return Failure{u"日付の「" + CharacterAt(sealDate, *bad) + u"」(" + CodePointName(sealDate, *bad) +
                   u")は使えません。半角の数字と記号で入力して下さい。"};
}

}  // namespace mokuza
