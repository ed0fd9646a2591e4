/*
 * Reads the object tables of docs/json.md into DocumentedObjects and checks a parsed JSON value
 * against them. ReadDocumentedObjects walks the markdown line by line: a "### object: NAME"
 * heading opens a table, a "## " heading closes it, and each row starting with "| `" gives a key,
 * its types and whether it is always there. CheckJson starts Check at the path "$", which merges
 * the named tables, checks presence and types, and descends into values whose key NestedObjects
 * names, collecting one text line per problem.
 */
#include "unit/cli/json_keys.h"

#include <sstream>

namespace mokuza::test {
namespace {

// Only spaces and tabs are cut: "  a b " gives "a b", and an all-blank string gives "".
std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t");
    const auto end = s.find_last_not_of(" \t");
    return begin == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

// Starts after the row's first pipe and keeps a cell only at its closing pipe, so "| `a` | string
// | always |" gives `a`, string and always, and text after the last pipe is dropped.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '|') {
            cells.push_back(Trim(cell));
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

// Which table describes a nested value: the key's name decides.
const std::map<std::string, std::string>& NestedObjects() {
    // The key's name decides wherever it appears, whichever table holds it.
    static const std::map<std::string, std::string> nested = {
        {"reading", "reading"}, {"error", "error"}, {"records", "scanRecord"}, {"errors", "scanProblem"}};
    return nested;
}

void Check(const JsonValue& value, const std::vector<std::string>& objects, const DocumentedObjects& docs, const std::string& where,
           std::vector<std::string>& problems) {
    if (value.type != JsonValue::Type::Object) {
        problems.push_back(where + ": not an object");
        return;
    }
    // When two tables list the same key, insert keeps the first table's entry.
    std::map<std::string, DocumentedKey> keys;
    for (const auto& name : objects) {
        const auto it = docs.find(name);
        if (it == docs.end()) {
            problems.push_back(where + ": no table for object " + name);
            // An unknown table ends the check of this value, leaving its keys unchecked.
            return;
        }
        keys.insert(it->second.begin(), it->second.end());
    }
    for (const auto& [key, documented] : keys)
        if (documented.always && !value.find(key)) problems.push_back(where + ": documented key missing: " + key);
    for (const auto& [key, item] : value.object) {
        const auto it = keys.find(key);
        if (it == keys.end()) {
            problems.push_back(where + ": undocumented key: " + key);
            continue;
        }
        // A value of the wrong type is not looked into further.
        if (!it->second.types.count(TypeName(item.type))) {
            problems.push_back(where + "." + key + ": " + TypeName(item.type) + " is not its documented type");
            continue;
        }
        const auto nested = NestedObjects().find(key);
        if (nested == NestedObjects().end()) {
            // Values with no table of their own may be arrays only of strings.
            if (item.type == JsonValue::Type::Array)
                for (const auto& element : item.array)
                    if (element.type != JsonValue::Type::String) problems.push_back(where + "." + key + ": not an array of strings");
            continue;
        }
        if (item.type == JsonValue::Type::Object) Check(item, {nested->second}, docs, where + "." + key, problems);
        if (item.type == JsonValue::Type::Array)
            for (std::size_t i = 0; i < item.array.size(); ++i)
                Check(item.array[i], {nested->second}, docs, where + "." + key + "[" + std::to_string(i) + "]", problems);
    }
}

}  // namespace

DocumentedObjects ReadDocumentedObjects(const std::string& markdown) {
    DocumentedObjects objects;
    std::istringstream lines(markdown);
    std::string line;
    std::string current;
    const std::string heading = "### object: ";
    while (std::getline(lines, line)) {
        if (line.rfind(heading, 0) == 0) {
            current = Trim(line.substr(heading.size()));
            // Creates the entry even before any row, so a table with no rows still counts as
            // documented.
            objects[current];
            continue;
        }
        // A level-2 heading ends the current table; "### " headings don't, since they lack the
        // space after "##".
        if (line.rfind("## ", 0) == 0) current.clear();
        if (current.empty() || line.rfind("| `", 0) != 0) continue;
        const auto cells = Cells(line);
        // Rows with fewer than three cells are skipped.
        if (cells.size() < 3) continue;
        DocumentedKey key;
        // "string or null" gives the types string and null.
        std::istringstream types(cells[1]);
        for (std::string word; types >> word;)
            if (word != "or") key.types.insert(word);
        key.always = cells[2] == "always";
        // Drops the backticks around the key: "`file`" gives file.
        objects[current][cells[0].substr(1, cells[0].size() - 2)] = key;
    }
    return objects;
}

std::vector<std::string> CheckJson(const JsonValue& value, const std::vector<std::string>& objects, const DocumentedObjects& docs) {
    std::vector<std::string> problems;
    Check(value, objects, docs, "$", problems);
    return problems;
}

}  // namespace mokuza::test
