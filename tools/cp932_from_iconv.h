#pragma once
// Builds the code page 932 tables from glibc's "CP932" converter and writes
// them as the C++ source core/cp932_table.cpp. Linux only: the program
// itself never converts through iconv, it reads the checked-in tables.

#include <array>
#include <string>
#include <vector>

#include "core/cp932_table.h"

namespace mokuza::tools {

struct Cp932Tables {
    std::array<char16_t, 256> singleByte{};
    std::array<char16_t, sjis::cp932::kLeadRows * sjis::cp932::kTrailColumns> doubleByte{};
    std::vector<sjis::cp932::Encoding> encodings;
};

// The tables as glibc converts today; throws when glibc lacks CP932.
Cp932Tables Cp932FromIconv();

// The text of core/cp932_table.cpp holding tables.
std::string Cp932TableSource(const Cp932Tables& tables);

}  // namespace mokuza::tools
