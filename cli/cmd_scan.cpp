// mokuza scan PATH... [--recursive] [--json] [--password PW]: every seal in
// saved documents, for an office that receives stamped files by the dozen
// and checks them without opening each one. Files are never changed.
//
// Exit status: 0 when every file was read to the end, 1 when some file (or
// a part of one) could not be read; seals that do not parse or stay locked
// are reported but do not count as unread.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/subcommands.h"
#include "core/utf.h"
#include "readback/reading_json.h"
#include "readback/reading_texts.h"
#include "scan/scan.h"

namespace mokuza::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage = "usage: mokuza scan PATH... [--recursive] [--json] [--password PW]";
constexpr std::string_view kPlaceSeparator = " > ";
constexpr std::string_view kIndent = "  ";

enum class Output { Text, Json };

// What becomes of a record's content behind its viewing password.
enum class Access { Open, NoPasswordGiven, WrongPassword };

Access AccessFor(const record::SealReading& reading, const std::optional<std::u16string>& password) {
    if (!NeedsPassword(reading)) return Access::Open;
    if (!password) return Access::NoPasswordGiven;
    return PasswordGate(reading.password, *password) == GateVerdict::Accepted ? Access::Open : Access::WrongPassword;
}

std::string KindName(record::RecordKind kind) { return kind == record::RecordKind::FreeText ? "free-text" : "full-text"; }

// A text for the terminal: CR LF as LF, every line indented.
std::string IndentedLines(std::u16string_view text, std::string_view indent) {
    std::string out(indent);
    const std::string utf8 = Utf16ToUtf8(text);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        out.push_back(utf8[i]);
        if (utf8[i] == '\n' && i + 1 < utf8.size()) out += indent;
    }
    if (out.empty() || out.back() != '\n') out.push_back('\n');
    return out;
}

std::string TextPlace(const std::string& file, const ScanPlace& place, bool withOffset) {
    std::string text = file;
    for (const auto& member : place.members) text += std::string(kPlaceSeparator) + member;
    if (place.streamOffset) text += std::string(kPlaceSeparator) + "zlibストリーム(オフセット " + std::to_string(*place.streamOffset) + ")";
    if (withOffset) text += std::string(kPlaceSeparator) + "オフセット " + std::to_string(place.byteOffset);
    return text;
}

std::string JsonPlace(const ScanPlace& place) {
    std::string json = "\"members\":[";
    for (std::size_t i = 0; i < place.members.size(); ++i) {
        if (i) json += ",";
        json += JsonString(Utf8ToUtf16(place.members[i]).value_or(u"?"));
    }
    json += "],\"streamOffset\":" + (place.streamOffset ? std::to_string(*place.streamOffset) : std::string("null"));
    return json;
}

std::string FileName(const fs::path& path) { return path.string(); }

class Report {
public:
    Report(std::ostream& out, Output output, std::optional<std::u16string> password)
        : out_(out), output_(output), password_(std::move(password)) {
        if (output_ == Output::Json) out_ << "[";
    }

    void file(const fs::path& path, const ScanLimits& limits) {
        beginFile(path);
        ScanSink sink;
        sink.record = [&](const ScannedRecord& r) { record(r); };
        sink.problem = [&](const ScanProblem& p) { problem(p); };
        endFile(ScanFile(path, limits, sink));
    }

    // A path that is not scanned at all (a folder without --recursive, a
    // folder that cannot be listed).
    void unscanned(const fs::path& path, std::u16string message) {
        beginFile(path);
        problem({{}, std::move(message)});
        endFile(false);
    }

    int finish() {
        if (output_ == Output::Json) {
            out_ << (files_ ? "\n]\n" : "]\n");
        } else {
            out_ << "ファイル " << files_ << " 件、印影 " << records_ << " 件";
            if (unread_) out_ << "、読めなかったファイル " << unread_ << " 件";
            out_ << "\n";
        }
        return unread_ ? kExitFailure : kExitOk;
    }

private:
    void beginFile(const fs::path& path) {
        name_ = FileName(path);
        problems_.clear();
        recordsInFile_ = 0;
        if (output_ == Output::Json) {
            out_ << (files_ ? ",\n" : "\n") << "{\"file\":" << JsonString(Utf8ToUtf16(name_).value_or(path.u16string())) << ",\"records\":[";
        }
        ++files_;
    }

    void endFile(bool read) {
        if (!read) ++unread_;
        if (output_ == Output::Text) return;
        out_ << "],\"errors\":[";
        for (std::size_t i = 0; i < problems_.size(); ++i) {
            const ScanProblem& p = problems_[i];
            out_ << (i ? "," : "") << "{" << JsonPlace(p.place) << ",\"message\":" << JsonString(p.message) << "}";
        }
        out_ << "],\"read\":" << (read ? "true" : "false") << "}";
    }

    void problem(const ScanProblem& p) {
        if (output_ == Output::Json) {
            problems_.push_back(p);
            return;
        }
        out_ << TextPlace(name_, p.place, false) << ": エラー: " << Utf16ToUtf8(p.message) << "\n";
    }

    void record(const ScannedRecord& r) {
        // A record that does not read is still listed, but only whole ones
        // count as seals: a copy cut apart inside a picture is no seal of its own.
        if (r.reading) ++records_;
        const std::optional<Access> access = r.reading ? std::optional(AccessFor(*r.reading, password_)) : std::nullopt;
        if (output_ == Output::Json) return jsonRecord(r, access);

        out_ << TextPlace(name_, r.place, true) << "\n";
        out_ << kIndent << "種類: " << (r.kind == record::RecordKind::FreeText ? "自由文" : "全文") << "\n";
        if (!r.reading) {
            out_ << kIndent << "エラー: " << Utf16ToUtf8(r.reading.error()) << "\n\n";
            return;
        }
        const record::SealReading& reading = *r.reading;
        if (*access == Access::NoPasswordGiven) {
            out_ << kIndent << "閲覧用パスワード: あり（--password で開けます）\n\n";
            return;
        }
        if (*access == Access::WrongPassword) {
            out_ << kIndent << "閲覧用パスワード: あり（" << Utf16ToUtf8(kWrongPasswordMessage) << "）\n\n";
            return;
        }
        out_ << kIndent << "閲覧用パスワード: " << (NeedsPassword(reading) ? "あり（開きました）" : "なし") << "\n";
        out_ << IndentedLines(InfoLines(reading) + u"印影日付: " + reading.sealDate + u"\r\n" + u"埋め込み文書:", kIndent);
        out_ << IndentedLines(reading.embeddedText, std::string(kIndent) + std::string(kIndent)) << "\n";
    }

    void jsonRecord(const ScannedRecord& r, std::optional<Access> access) {
        out_ << (recordsInFile_++ ? "," : "") << "\n {" << JsonPlace(r.place) << ",\"byteOffset\":" << r.place.byteOffset
             << ",\"kind\":\"" << KindName(r.kind) << "\"";
        if (!r.reading) {
            out_ << ",\"error\":" << JsonString(r.reading.error()) << "}";
            return;
        }
        out_ << ",\"hasPassword\":" << (NeedsPassword(*r.reading) ? "true" : "false");
        out_ << ",\"opened\":" << (*access == Access::Open ? "true" : "false");
        if (*access == Access::WrongPassword) out_ << ",\"error\":" << JsonString(kWrongPasswordMessage);
        if (*access == Access::Open) out_ << ",\"reading\":" << SealReadingJson(*r.reading);
        out_ << "}";
    }

    std::ostream& out_;
    Output output_;
    std::optional<std::u16string> password_;
    std::string name_;
    std::vector<ScanProblem> problems_;  // of the current file, for its JSON object
    std::size_t recordsInFile_ = 0;
    std::size_t files_ = 0;
    std::size_t records_ = 0;
    std::size_t unread_ = 0;
};

// Every regular file under folder, in name order so that two scans of the
// same folder read alike. Only names are held, never contents.
std::vector<fs::path> FilesUnder(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int RunScan(Invocation& inv) {
    Options opts(inv.args, {"--password"}, {"--json", "--recursive"});
    if (!opts.ok()) return Fail(inv, opts.error(), kExitUsage);
    if (opts.positional().empty()) return Fail(inv, kUsage, kExitUsage);
    std::optional<std::u16string> password;
    if (const auto* pw = opts.value("--password")) {
        auto text = Utf8ToUtf16(*pw);
        if (!text) return Fail(inv, "--password is not UTF-8", kExitUsage);
        password = std::move(*text);
    }

    const ScanLimits limits;
    Report report(inv.out, opts.has("--json") ? Output::Json : Output::Text, password);
    for (const std::string& argument : opts.positional()) {
        const fs::path path(argument);
        std::error_code error;
        if (!fs::is_directory(path, error)) {
            report.file(path, limits);
        } else if (!opts.has("--recursive")) {
            report.unscanned(path, std::u16string(kScanFolderNotRecursive));
        } else {
            for (const fs::path& file : FilesUnder(path, error)) report.file(file, limits);
            if (error) report.unscanned(path, std::u16string(kScanFileUnreadable) + u"（" + u16(error.message()) + u"）");
        }
    }
    return report.finish();
}

}  // namespace mokuza::cli
