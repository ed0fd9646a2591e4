#include "core/cp932_twins.h"

namespace mokuza::sjis {

char16_t Cp932Twin(char16_t c) {
    switch (c) {
        case u'\u301C': return u'\uFF5E';  // WAVE DASH -> FULLWIDTH TILDE
        case u'\u2212': return u'\uFF0D';  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
        case u'\u2014': return u'\u2015';  // EM DASH -> HORIZONTAL BAR
        case u'\u2016': return u'\u2225';  // DOUBLE VERTICAL LINE -> PARALLEL TO
        case u'\u00A2': return u'\uFFE0';  // CENT SIGN -> FULLWIDTH CENT SIGN
        case u'\u00A3': return u'\uFFE1';  // POUND SIGN -> FULLWIDTH POUND SIGN
        case u'\u00AC': return u'\uFFE2';  // NOT SIGN -> FULLWIDTH NOT SIGN
        default: return c;
    }
}

std::u16string WithCp932Twins(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = Cp932Twin(c);
    return out;
}

}  // namespace mokuza::sjis
