/*
 * Makes and removes per-test folders, and reads and writes whole files as raw bytes, throwing
 * runtime_error when a file cannot be opened or written.
 */
#include "support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace mokuza::test {

TempFolder::TempFolder() {
    // create_directory fails on a name that exists, so a fresh name is ours alone.
    thread_local std::mt19937_64 names{std::random_device{}()};
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        // Twelve hex digits from the low 48 bits of the generator, which fit the 32-byte buffer.
        std::snprintf(name, sizeof name, "mokuza-test-%012llx", static_cast<unsigned long long>(names() & 0xFFFFFFFFFFFFull));
        std::error_code ec;
        if (std::filesystem::create_directory(base / name, ec)) {
            path_ = base / name;
            return;
        }
    }
    // Reached after 100 names that all existed or could not be made.
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Owner rights are added first so a test that made the folder read-only does not block its
    // removal; the error_code forms keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempFolder::write(std::string_view name, std::string_view bytes) const { WriteFileBytes(path_ / name, bytes); }
std::string TempFolder::read(std::string_view name) const { return ReadFileBytes(path_ / name); }

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failure to open is reported too, since a stream that failed to
    // open stays failed.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace mokuza::test
