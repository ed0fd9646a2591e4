// The 24 template files go into the program as they are, through the
// assembler's .incbin, so the build copies bytes instead of compiling a
// megabyte of array literals. MOKUZA_TEMPLATE_DIR is set by seal/CMakeLists.txt,
// which also makes this file depend on the template files.

#include "seal/template_data.h"

#include <array>

#include "core/program_state.h"

#ifndef MOKUZA_TEMPLATE_DIR
#error "MOKUZA_TEMPLATE_DIR must name the folder of the template files"
#endif

#ifdef _WIN32
// PE/COFF assemblers keep no section stack: name the read-only data section,
// then return to the code section, where the compiler expects to be.
#define MOKUZA_READ_ONLY_DATA ".section .rdata,\"dr\"\n"
#define MOKUZA_PREVIOUS_SECTION ".text\n"
#else
#define MOKUZA_READ_ONLY_DATA ".section .rodata\n"
#define MOKUZA_PREVIOUS_SECTION ".previous\n"
#endif

#define MOKUZA_EMBED(n)                                                            \
    __asm__(MOKUZA_READ_ONLY_DATA                                                  \
            ".balign 16\n"                                                         \
            "mokuza_seal" #n "_begin:\n"                                           \
            ".incbin \"" MOKUZA_TEMPLATE_DIR "/seal" #n ".wmf\"\n"                 \
            "mokuza_seal" #n "_end:\n"                                             \
            MOKUZA_PREVIOUS_SECTION);                                              \
    extern "C" const char mokuza_seal##n##_begin[] __asm__("mokuza_seal" #n "_begin"); \
    extern "C" const char mokuza_seal##n##_end[] __asm__("mokuza_seal" #n "_end");

MOKUZA_EMBED(01)
MOKUZA_EMBED(02)
MOKUZA_EMBED(03)
MOKUZA_EMBED(04)
MOKUZA_EMBED(05)
MOKUZA_EMBED(06)
MOKUZA_EMBED(07)
MOKUZA_EMBED(08)
MOKUZA_EMBED(09)
MOKUZA_EMBED(10)
MOKUZA_EMBED(11)
MOKUZA_EMBED(12)
MOKUZA_EMBED(13)
MOKUZA_EMBED(14)
MOKUZA_EMBED(15)
MOKUZA_EMBED(16)
MOKUZA_EMBED(17)
MOKUZA_EMBED(18)
MOKUZA_EMBED(19)
MOKUZA_EMBED(20)
MOKUZA_EMBED(21)
MOKUZA_EMBED(22)
MOKUZA_EMBED(23)
MOKUZA_EMBED(24)

namespace mokuza {
namespace {

#define MOKUZA_SPAN(n) std::string_view(mokuza_seal##n##_begin, static_cast<std::size_t>(mokuza_seal##n##_end - mokuza_seal##n##_begin))

const std::array<std::string_view, kLastTemplate>& templates() {
    static const std::array<std::string_view, kLastTemplate> all = {
        MOKUZA_SPAN(01), MOKUZA_SPAN(02), MOKUZA_SPAN(03), MOKUZA_SPAN(04), MOKUZA_SPAN(05), MOKUZA_SPAN(06),
        MOKUZA_SPAN(07), MOKUZA_SPAN(08), MOKUZA_SPAN(09), MOKUZA_SPAN(10), MOKUZA_SPAN(11), MOKUZA_SPAN(12),
        MOKUZA_SPAN(13), MOKUZA_SPAN(14), MOKUZA_SPAN(15), MOKUZA_SPAN(16), MOKUZA_SPAN(17), MOKUZA_SPAN(18),
        MOKUZA_SPAN(19), MOKUZA_SPAN(20), MOKUZA_SPAN(21), MOKUZA_SPAN(22), MOKUZA_SPAN(23), MOKUZA_SPAN(24)};
    return all;
}

}  // namespace

std::string_view BuiltInTemplateBytes(int number) {
    if (number < kFirstTemplate || number > kLastTemplate) return {};
    return templates()[static_cast<std::size_t>(number - kFirstTemplate)];
}

}  // namespace mokuza
