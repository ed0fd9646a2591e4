// Writes core/cp932_table.cpp, the code page 932 tables Shift_JIS is read
// and written with, from glibc's CP932 converter:
//   build/tools/cp932_table_gen core/cp932_table.cpp
// The program reads the checked-in file on every platform; run this only to
// follow a deliberate change of the tables.

#include <fstream>
#include <iostream>

#include "tools/cp932_from_iconv.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: cp932_table_gen OUTPUT_FILE\n";
        return 64;
    }
    const std::string source = mokuza::tools::Cp932TableSource(mokuza::tools::Cp932FromIconv());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
        std::cerr << "cp932_table_gen: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
