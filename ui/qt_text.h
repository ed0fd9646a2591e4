#pragma once
// The program keeps text as UTF-16; Qt's widgets take QString.

#include <QString>

#include <string_view>

namespace mokuza::ui {

inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace mokuza::ui
