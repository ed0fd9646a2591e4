// Writes the 24 date-seal templates, seal01.wmf .. seal24.wmf, into a folder:
//   mokuza_template_gen resources/templates
// The output depends on nothing but this program, so the shipped files can be
// checked against it byte for byte.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "core/utf.h"
#include "tools/seal_drawing.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mokuza_template_gen OUTPUT_FOLDER\n";
        return 64;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int n = 1; n <= 24; ++n) {
        const std::string file = mokuza::tools::DrawSealTemplate(n);
        if (auto ok = mokuza::tools::CheckSealTemplate(file); !ok) {
            std::cerr << "mokuza_template_gen: template " << n << ": " << mokuza::Utf16ToUtf8(ok.error()) << "\n";
            return 1;
        }
        char name[16];
        std::snprintf(name, sizeof name, "seal%02d.wmf", n);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        out.close();
        if (!out) {
            std::cerr << "mokuza_template_gen: cannot write " << (folder / name).string() << "\n";
            return 1;
        }
    }
    return 0;
}
