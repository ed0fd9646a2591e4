#pragma once
// The keys docs/json.md documents, read from its tables, and a check of a
// command's JSON against them: no undocumented key, every "always" key there,
// every value of its documented type, nested objects by their own table.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/json_value.h"

namespace mokuza::test {

struct DocumentedKey {
    std::set<std::string> types;  // "string", "number", "boolean", "null", "array", "object"
    bool always = false;
};

// object name ("reading", "scanFile", ...) -> key -> what the table says.
using DocumentedObjects = std::map<std::string, std::map<std::string, DocumentedKey>>;

DocumentedObjects ReadDocumentedObjects(const std::string& markdown);

// The differences between value and the documented objects (one line
// each); empty when value is as documented. objects names the tables whose
// keys together make value's keys (read --json: "read" and "reading").
std::vector<std::string> CheckJson(const JsonValue& value, const std::vector<std::string>& objects, const DocumentedObjects& docs);

}  // namespace mokuza::test
