#pragma once
// Writing the hidden record into the seal picture file and making sure it
// can be read back from there before the picture is used.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/expected.h"

namespace mokuza::record {

// Pause between two read-back rounds, and how long the rounds may go on
// before the write is given up as failed.
inline constexpr std::chrono::milliseconds kReadBackPause{100};
inline constexpr std::chrono::milliseconds kReadBackLimit{3000};

// The pause between rounds; the program passes a wait that keeps window
// messages flowing, tests pass one that only counts.
using ReadBackWait = std::function<void(std::chrono::milliseconds)>;

// Overwrites the bytes of the existing file at path from kRecordPosition on
// with the Shift_JIS bytes of record, then reads them back, one pause after
// each round, until they decode to record. Never changes the file's length.
// Fails, with a Japanese message and before writing anything, when record
// holds a character Shift_JIS lacks, the file cannot be opened, it is too
// short to hold the record, or the bytes before kRecordPosition would hide
// the record from the readers; fails after writing when the record does not
// read back within kReadBackLimit.
Status EmbedRecord(const std::filesystem::path& path, std::u16string_view record, const ReadBackWait& wait);

}  // namespace mokuza::record
