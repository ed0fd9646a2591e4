/*
 * Prints one-line failures and splits an argument list into options and positionals by hand.
 * Options is given the names that take a value and the names that are flags. It fills values_ with
 * name-value pairs in the order they appear, using an empty value for a flag, and puts everything
 * else into positional_. It stops at the first bad option with error_ set. has and value then look
 * names up in values_.
 */
#include "cli/command.h"

#include <algorithm>
#include <ostream>

#include "core/utf.h"

namespace mokuza::cli {

int Fail(Invocation& inv, std::u16string_view message, int status) {
    inv.err << "mokuza: " << Utf16ToUtf8(message) << "\n";
    return status;
}

int Fail(Invocation& inv, std::string_view message, int status) {
    inv.err << "mokuza: " << message << "\n";
    return status;
}

Options::Options(const std::vector<std::string>& args, std::vector<std::string> valueOptions,
                 std::vector<std::string> flagOptions) {
    auto isIn = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Everything after "--" is positional, even words that start with a dash.
        if (a == "--") {
            positional_.insert(positional_.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        // A lone "-" is positional, so it can name standard input or standard output.
        if (a.size() > 1 && a[0] == '-') {
            std::string name = a;
            std::string inlineValue;
            bool hasInline = false;
            // Only long options split at "=": "--out=x" gives name "--out" and value "x", while
            // "-o=x" stays one name and is refused as unknown.
            if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
                name = a.substr(0, eq);
                inlineValue = a.substr(eq + 1);
                hasInline = true;
            }
            if (isIn(valueOptions, name)) {
                if (hasInline) {
                    values_.emplace_back(name, inlineValue);
                } else if (i + 1 < args.size()) {
                    // Without "=", the next argument is taken as the value even if it starts with
                    // a dash; a value option that ends the line sets error_.
                    values_.emplace_back(name, args[++i]);
                } else {
                    error_ = "option " + name + " needs a value";
                    return;
                }
            } else if (isIn(flagOptions, name) && !hasInline) {
                values_.emplace_back(name, "");
            } else {
                error_ = "unknown option " + a;
                return;
            }
        } else {
            positional_.push_back(a);
        }
    }
}

bool Options::has(std::string_view name) const {
    return std::any_of(values_.begin(), values_.end(), [&](const auto& v) { return v.first == name; });
}

const std::string* Options::value(std::string_view name) const {
    // The last occurrence wins, as in most command-line tools.
    for (auto it = values_.rbegin(); it != values_.rend(); ++it)
        if (it->first == name) return &it->second;
    return nullptr;
}

}  // namespace mokuza::cli
