#pragma once
// The three settings files in the work folder: organi.dt (organization),
// namae.dt (person name) and stpmode.dt (template number), Shift_JIS, one
// line each, ending in CR LF.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/program_state.h"

namespace mokuza {

inline constexpr const char* kOrganizationFile = "organi.dt";
inline constexpr const char* kPersonNameFile = "namae.dt";
inline constexpr const char* kTemplateNumberFile = "stpmode.dt";

// Fills templateNumber, personName and organization from their files in
// state.workFolder; a file the user does not have is read from the first of
// state.systemFolders that has it (the office's defaults). A missing file, one of 3 bytes or fewer, a read error or
// a template number outside 1..24 leaves that field as it was.
void LoadSettings(ProgramState& state);

// Trims organization and personName (in state too) and replaces the three
// files as one: a failure at any point (a full disk, say) leaves all three
// as they were, says which file failed and leaves state untrimmed.
Status SaveSettings(ProgramState& state);

// Removes blanks (U+0020) at both ends.
std::u16string TrimBlanks(std::u16string_view text);

}  // namespace mokuza
