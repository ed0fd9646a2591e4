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

#include <CLI/CLI.hpp>

#include "cli/json_output.h"
#include "cli/labels.h"
#include "cli/reading_support.h"
#include "cli/subcommands.h"
#include "core/path_text.h"
#include "core/utf.h"
#include "readback/reading_json.h"
#include "readback/reading_texts.h"
#include "scan/scan.h"

namespace mokuza::cli {
namespace {

namespace fs = std::filesystem;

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
    std::string text = ShownName(file);
    for (const auto& member : place.members) text += std::string(kPlaceSeparator) + ShownName(member);
    if (place.streamOffset)
        text += std::string(kPlaceSeparator) + Say("zlib stream (offset ", "zlibストリーム(オフセット ") + std::to_string(*place.streamOffset) + ")";
    if (withOffset) text += std::string(kPlaceSeparator) + Say("offset ", "オフセット ") + std::to_string(place.byteOffset);
    return text;
}

// A name for JSON: as shown (UTF-8, undecodable bytes as \xNN).
std::string JsonName(std::string_view bytes) { return JsonString(u16(ShownName(bytes))); }

std::string JsonPlace(const ScanPlace& place) {
    std::string shown = "\"members\":[";
    std::string raw = "\"membersBytes\":[";
    for (std::size_t i = 0; i < place.members.size(); ++i) {
        shown += (i ? "," : "") + JsonName(place.members[i]);
        raw += (i ? ",\"" : "\"") + PercentEncodedName(place.members[i]) + "\"";
    }
    return shown + "]," + raw + "],\"streamOffset\":" + (place.streamOffset ? std::to_string(*place.streamOffset) : std::string("null"));
}

constexpr std::u16string_view kFolderUnreadable = u"フォルダを読み込めません";

// What a walk through a folder meets: a regular file to scan, or a folder
// that could not be listed (reported in its place, never skipped).
struct FolderEntry {
    fs::path path;
    std::optional<std::u16string> problem;
    bool operator<(const FolderEntry& other) const { return path < other.path; }
};

// Every regular file under folder, in name order so that two scans of the
// same folder read alike. Only names are held, never contents. Links to
// folders are not followed, so a link cannot make the walk endless.
void WalkFolder(const fs::path& folder, std::vector<FolderEntry>& entries) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            WalkFolder(it->path(), entries);
        else if (it->is_regular_file(ignored))
            entries.push_back({it->path(), std::nullopt});
    }
    if (error) entries.push_back({folder, std::u16string(kFolderUnreadable) + u"（" + u16(error.message()) + u"）。"});
}

std::vector<FolderEntry> FilesUnder(const fs::path& folder) {
    std::vector<FolderEntry> entries;
    WalkFolder(folder, entries);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The stable code of a scan problem (listed in docs/json.md).
std::string_view ScanProblemCode(std::u16string_view message) {
    static const std::pair<std::u16string_view, std::string_view> codes[] = {
        {kScanFileUnreadable, "file-unreadable"},       {kScanNotRegularFile, "not-regular-file"},
        {kScanFolderNotRecursive, "folder-not-recursive"}, {kScanDamagedZip, "damaged-zip"},
        {kScanMemberUnreadable, "member-unreadable"},   {kScanMemberEncrypted, "member-encrypted"},
        {kScanMemberTooLarge, "member-too-large"},      {kScanRatioTooHigh, "ratio-too-high"},
        {kScanFileBudgetSpent, "file-budget-spent"},    {kScanStreamTooLarge, "stream-too-large"},
        {kScanTooDeep, "too-deep"},                     {kFolderUnreadable, "folder-unreadable"},
        {kScanFileChanged, "file-changed"},             {kScanFileTooLarge, "file-too-large"},
    };
    for (const auto& [text, code] : codes)
        if (message.substr(0, text.size()) == text) return code;
    return "scan-problem";
}

std::string JsonError(std::string_view code, std::u16string_view message) {
    return "{\"code\":\"" + std::string(code) + "\",\"message\":" + JsonString(message) + "}";
}

class Report {
public:
    Report(Io& io, Output output, std::optional<std::u16string> password)
        : out_(io.out), err_(io.err), output_(output), password_(std::move(password)) {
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

    // Unread files outrank "no seal": the seal may be in what was not read.
    int finish(bool failIfNone) {
        if (output_ == Output::Json) {
            out_ << (files_ ? "\n]\n" : "]\n");
        } else {
            out_ << Say("files ", "ファイル ") << files_ << Say(", seals ", " 件、印影 ") << records_ << Say("", " 件");
            if (unread_) out_ << Say(", unreadable ", "、読めなかったファイル ") << unread_ << Say("", " 件");
            out_ << "\n";
        }
        if (unread_) return kExitFailure;
        return failIfNone && records_ == 0 ? kExitNoSeal : kExitOk;
    }

private:
    void beginFile(const fs::path& path) {
        name_ = path.native();
        problems_.clear();
        recordsInFile_ = 0;
        if (output_ == Output::Json) {
            out_ << (files_ ? ",\n" : "\n") << "{\"format\":" << kJsonFormat << ",\"file\":" << JsonName(name_) << ",\"fileBytes\":\"" << PercentEncodedName(name_)
                 << "\",\"records\":[";
        }
        ++files_;
    }

    void endFile(bool read) {
        if (!read) ++unread_;
        if (output_ == Output::Text) return;
        out_ << "],\"errors\":[";
        for (std::size_t i = 0; i < problems_.size(); ++i) {
            const ScanProblem& p = problems_[i];
            out_ << (i ? "," : "") << "{\"code\":\"" << ScanProblemCode(p.message) << "\",\"message\":" << JsonString(p.message) << ","
                 << JsonPlace(p.place) << "}";
        }
        out_ << "],\"read\":" << (read ? "true" : "false") << "}";
    }

    void problem(const ScanProblem& p) {
        if (output_ == Output::Json) {
            problems_.push_back(p);
            return;
        }
        err_ << "mokuza: " << TextPlace(name_, p.place, false) << ": " << Utf16ToUtf8(p.message) << "\n";
    }

    void record(const ScannedRecord& r) {
        // A record that does not read is still listed, but only whole ones
        // count as seals: a copy cut apart inside a picture is no seal of its own.
        if (r.reading) ++records_;
        const std::optional<Access> access = r.reading ? std::optional(AccessFor(*r.reading, password_)) : std::nullopt;
        if (output_ == Output::Json) return jsonRecord(r, access);

        out_ << TextPlace(name_, r.place, true) << "\n";
        out_ << kIndent << Say("kind: ", "種類: ") << (r.kind == record::RecordKind::FreeText ? Say("free text", "自由文") : Say("full text", "全文"))
             << "\n";
        if (!r.reading) {
            out_ << kIndent << Say("error: ", "エラー: ") << Utf16ToUtf8(r.reading.error()) << "\n\n";
            return;
        }
        const record::SealReading& reading = *r.reading;
        const std::string passwordLabel = Say("viewing password: ", "閲覧用パスワード: ");
        if (*access == Access::NoPasswordGiven) {
            out_ << kIndent << passwordLabel << Say("yes (--password opens it)", "あり（--password で開けます）") << "\n\n";
            return;
        }
        if (*access == Access::WrongPassword) {
            out_ << kIndent << passwordLabel << Say("yes (", "あり（") << Utf16ToUtf8(kWrongPasswordMessage) << Say(")", "）") << "\n\n";
            return;
        }
        out_ << kIndent << passwordLabel << (NeedsPassword(reading) ? Say("yes (opened)", "あり（開きました）") : Say("none", "なし")) << "\n";
        out_ << IndentedLines(InfoLines(reading) + u16(Say("seal date: ", "印影日付: ")) + reading.sealDate + u"\r\n" +
                                  u16(Say("embedded text:", "埋め込み文書:")),
                              kIndent);
        out_ << IndentedLines(reading.embeddedText, std::string(kIndent) + std::string(kIndent)) << "\n";
    }

    void jsonRecord(const ScannedRecord& r, std::optional<Access> access) {
        out_ << (recordsInFile_++ ? "," : "") << "\n {" << JsonPlace(r.place) << ",\"byteOffset\":" << r.place.byteOffset
             << ",\"kind\":\"" << KindName(r.kind) << "\"";
        if (!r.reading) {
            const bool lengthMismatch = r.reading.error() == record::kLengthMismatchMessage;
            out_ << ",\"error\":" << JsonError(lengthMismatch ? "length-mismatch" : "record-unreadable", r.reading.error()) << "}";
            return;
        }
        out_ << ",\"hasPassword\":" << (NeedsPassword(*r.reading) ? "true" : "false");
        out_ << ",\"opened\":" << (*access == Access::Open ? "true" : "false");
        if (*access == Access::WrongPassword) out_ << ",\"error\":" << JsonError("wrong-password", kWrongPasswordMessage);
        if (*access == Access::Open) out_ << ",\"reading\":" << SealReadingJson(*r.reading);
        out_ << "}";
    }

    std::ostream& out_;
    std::ostream& err_;  // the text output's problems, apart from the seals found
    Output output_;
    std::optional<std::u16string> password_;
    std::string name_;
    std::vector<ScanProblem> problems_;  // of the current file, for its JSON object
    std::size_t recordsInFile_ = 0;
    std::size_t files_ = 0;
    std::size_t records_ = 0;
    std::size_t unread_ = 0;
};

struct ScanArgs {
    std::vector<std::string> paths;
    bool recursive = false;
    bool failIfNone = false;
    bool json = false;
    PasswordArgs password;
};

int Run(const ScanArgs& args, Io& io) {
    SealReadProblem problem;
    auto password = GivenPassword(io, args.password, problem);
    if (!password) return Fail(io, password.error(), problem == SealReadProblem::Usage ? kExitUsage : kExitFailure);

    const ScanLimits limits;
    Report report(io, args.json ? Output::Json : Output::Text, *password);
    for (const std::string& argument : args.paths) {
        const fs::path path(argument);
        std::error_code error;
        if (!fs::is_directory(path, error)) {
            report.file(path, limits);
        } else if (!args.recursive) {
            report.unscanned(path, std::u16string(kScanFolderNotRecursive));
        } else {
            for (const FolderEntry& entry : FilesUnder(path)) {
                if (entry.problem)
                    report.unscanned(entry.path, *entry.problem);
                else
                    report.file(entry.path, limits);
            }
        }
    }
    return report.finish(args.failIfNone);
}

}  // namespace

Subcommand DefineScan(CLI::App& parent) {
    CLI::App* app = parent.add_subcommand(
        "scan", Say("find every seal in saved documents (zip containers, pictures, any file); exit 1 when some file could not be read",
                    "保存された文書（ZIP 形式の文書、画像、任意のファイル）の印影をすべて探します（読めないファイルがあれば終了ステータス 1）"));
    auto args = std::make_shared<ScanArgs>();
    app->add_option("PATH", args->paths, Say("files, and folders with --recursive", "ファイル（--recursive ならフォルダも）"))->required();
    app->add_flag("-r,--recursive", args->recursive, Say("scan every file under the folders given", "フォルダの中のファイルをすべて調べます"));
    app->add_flag("--fail-if-none", args->failIfNone,
                  Say("exit 4 when no seal is found (and every file was read)", "印影が1つもなければ終了ステータス 4（すべて読めたとき）"));
    app->add_flag("--json", args->json, Say("print one JSON array (keys: docs/json.md)", "JSON で出力します（キーは docs/json.md）"));
    AddPasswordOptions(*app, args->password, Say("open seals with this viewing password", "この閲覧用パスワードで印影を開きます"));
    return {app, [args](Io& io) { return Run(*args, io); }};
}

}  // namespace mokuza::cli
