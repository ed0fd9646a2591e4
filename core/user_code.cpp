/*
 * Derives an eight-letter code from a machine id and a user name. LocalUserCode takes them from
 * the machine-id files and $USER, and MakeUserCode hashes them.
 */
#include "core/user_code.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/read_file.h"

namespace mokuza {

std::u16string MakeUserCode(std::string_view machineId, std::string_view userName) {
    // FNV-1a over both parts; the letters are the hash in base 26.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::string_view part) {
        for (unsigned char c : part) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // A 0xFF byte mixed in after each part marks where it ends, so the split between machine
        // id and user name also enters the hash.
        hash ^= 0xFF;
        hash *= 1099511628211ull;
    };
    mix(machineId);
    mix(userName);
    std::u16string code;
    for (int i = 0; i < 8; ++i) {
        // Least significant base-26 digit first, using 26^8 values of the 64-bit hash. A hash of
        // 27 gives "BBAAAAAA".
        code.push_back(static_cast<char16_t>(u'A' + hash % 26));
        hash /= 26;
    }
    return code;
}

std::u16string LocalUserCode() {
    std::string machineId;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const auto read = ReadWholeFile(path, kSettingsFileLimit);
        if (!read) continue;
        machineId = read->substr(0, read->find('\n'));
        // A file that exists but has an empty first line moves on to the next path. If no file
        // gives an id, the id is "".
        if (!machineId.empty()) break;
    }
    const char* user = std::getenv("USER");
    return MakeUserCode(machineId, user ? user : "");
}

}  // namespace mokuza
