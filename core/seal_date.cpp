#include "core/seal_date.h"

namespace mokuza {

std::u16string ToSealDate(std::u16string_view text) {
    std::u16string last(text.size() > 8 ? text.substr(text.size() - 8) : text);
    if (last.size() > 2) last[2] = u'.';
    if (last.size() > 5) last[5] = u'.';
    return last;
}

}  // namespace mokuza
