#pragma once
// The template files as they are built into the program (template_data.cpp).

#include <string_view>

namespace mokuza {

// Bytes of template number 1..24 as shipped in resources/templates/.
std::string_view BuiltInTemplateBytes(int number);

}  // namespace mokuza
