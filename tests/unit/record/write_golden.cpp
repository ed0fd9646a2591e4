// mokuza_write_golden FOLDER: writes the golden seals, readings and messages
// of golden_cases.h into FOLDER (tests/fixtures/golden). Run it only when a
// change of the record's bytes or messages is meant, and say so in the commit.
#include <zlib.h>

#include <iostream>

#include "unit/record/golden_cases.h"

int main(int argc, char** argv) {
    using namespace mokuza;
    if (argc != 2) {
        std::cerr << "usage: mokuza_write_golden FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::vector<std::string> seals;
    for (int n = 1; n <= test::kGoldenSeals; ++n) {
        seals.push_back(test::GoldenSeal(n));
        // No name and no time in the gzip header: the same seal gives the same file.
        const std::string path = (folder / test::GoldenSealName(n)).string();
        gzFile out = gzopen(path.c_str(), "wb9");
        if (out == nullptr || gzwrite(out, seals.back().data(), static_cast<unsigned>(seals.back().size())) <= 0 || gzclose(out) != Z_OK) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    test::WriteFileBytes(folder / "readings.txt", test::GoldenReadings(seals));
    test::WriteFileBytes(folder / "messages.txt", test::GoldenMessages());
    std::cout << "wrote " << seals.size() << " seals, readings.txt and messages.txt to " << folder << "\n";
    return 0;
}
