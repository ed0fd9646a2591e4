// Every subcommand of mokuza through the cases scripts meet: names that are
// not UTF-8, - for standard input and output, the final line break, a
// password seal without a terminal, and each exit status. Every JSON output
// is checked against the keys docs/json.md documents.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include "net/time/loopback_servers.h"
#include "seal/template.h"
#include "support/json_value.h"
#include "support/temp_folder.h"
#include "unit/cli/json_keys.h"
#include "unit/cli/mokuza_run.h"
#include "unit/scan/scan_samples.h"

namespace mokuza {
namespace {

namespace fs = std::filesystem;
using test::MokuzaRun;

// Shift_JIS "あ.wmf", as a zip made on Windows leaves the name.
const std::string kShiftJisName = "\x82\xA0.wmf";

// What the JSON on standard output must be, by the tables of docs/json.md.
enum class Json { None, Read, Failure, Compare, Scan };

// One row of a command table: name labels the case in failure traces, args are mokuza's arguments,
// status is the expected exit status, and each string in outHas and errHas must appear somewhere
// in standard output or standard error. json picks the documented tables the output must match,
// stdinFile goes to the run's stdinFile option and stays empty for cases that don't read standard
// input, and also runs extra checks on the finished run.
struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> outHas = {};
    std::vector<std::string> errHas = {};
    Json json = Json::None;
    std::string stdinFile = {};
    std::function<void(const MokuzaRun&)> also = {};
};

// Each test gets a fresh fixture: the files below are written in SetUp, and every case runs mokuza
// against folder_.path(), so the relative names in the tables point at them.
class CommandTable : public ::testing::Test {
protected:
    // The documented tables are read before any case, so a Json case can be checked.
    void SetUp() override {
        docs_ = test::ReadDocumentedObjects(test::ReadFileBytes(fs::path(MOKUZA_SOURCE_DIR) / "docs/json.md"));
        // Stops here if docs/json.md gives no object table, rather than letting every JSON case
        // fail with "no table for object".
        ASSERT_FALSE(docs_.empty());
        folder_.write("open.wmf", test::StampedSeal(test::SealInput(u"山田", u"本文\r\n")));
        // locked.wmf carries the password abc; pw.txt holds abc plus a line break, and the
        // password_file cases expect that break not to count as part of the password.
        auto locked = test::SealInput(u"佐藤", u"秘密\r\n");
        locked.password = u"abc";
        folder_.write("locked.wmf", test::StampedSeal(locked));
        // Twenty thousand bytes with no seal in them, for the no-seal failures.
        folder_.write("plain.bin", std::string(20000, 'x'));
        // The doc-*.txt files hold the same or other text and differ in their final line breaks,
        // one per line-break rule the Compare table checks.
        folder_.write("doc-lf.txt", "本文\n");
        folder_.write("doc-crlf.txt", "本文\r\n");
        folder_.write("doc-cr.txt", "本文\r");
        folder_.write("doc-none.txt", "本文");
        folder_.write("doc-two.txt", "本文\n\n");
        folder_.write("doc-three.txt", "本文\n\n\n");
        folder_.write("doc-other.txt", "別文\n");
        folder_.write("doc-sjis.txt", "\x96\x7B\x95\xB6\n");  // 本文 in Shift_JIS
        folder_.write("pw.txt", "abc\n");
        folder_.write("otsu.txt", "乙\n");
        // tree holds one seal at its top, under a Shift_JIS name, and one in sub, so only a
        // recursive scan finds both; empty holds a file but no seal.
        fs::create_directories(folder_ / "tree/sub");
        folder_.write("tree/" + kShiftJisName, test::StampedSeal(test::SealInput(u"鈴木", u"甲")));
        folder_.write("tree/sub/b.wmf", test::StampedSeal(test::SealInput(u"田中", u"乙")));
        fs::create_directories(folder_ / "empty");
        folder_.write("empty/note.txt", "no seal here");
    }

    // Cases run in order in the same folder, so a file one case writes is still there for later
    // cases.
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            test::MokuzaOptions options;
            options.stdinFile = c.stdinFile;
            const MokuzaRun run = test::RunMokuza(folder_.path(), c.args, options);
            // On a wrong status the failure shows standard error, where mokuza's message goes.
            EXPECT_EQ(run.status, c.status) << run.err;
            for (const auto& text : c.outHas) EXPECT_NE(run.out.find(text), std::string::npos) << text << " in: " << run.out;
            for (const auto& text : c.errHas) EXPECT_NE(run.err.find(text), std::string::npos) << text << " in: " << run.err;
            // Scripts read standard error too: Qt's complaints stay out of it.
            EXPECT_EQ(run.err.find("QStandardPaths"), std::string::npos) << run.err;
            // CheckJson's ASSERT leaves only CheckJson, not Run, so the remaining cases still run
            // after an unparsable output.
            if (c.json != Json::None) CheckJson(run.out, c.json);
            if (c.also) c.also(run);
        }
    }

    // Parses out and reports each difference from the documented tables as its own failure, so one
    // bad output can list several keys at once.
    void CheckJson(const std::string& out, Json json) {
        std::string error;
        const auto value = test::ParseJson(out, &error);
        ASSERT_TRUE(value) << error << " in: " << out;
        std::vector<std::string> problems;
        // check can be called once per element, adding every element's problems to the same list.
        const auto check = [&](const test::JsonValue& v, std::vector<std::string> objects) {
            auto found = test::CheckJson(v, objects, docs_);
            problems.insert(problems.end(), found.begin(), found.end());
        };
        switch (json) {
            // read --json mixes the keys of two tables at its top level, so both are merged for
            // the check.
            case Json::Read: check(*value, {"read", "reading"}); break;
            case Json::Failure: check(*value, {"failure"}); break;
            case Json::Compare: check(*value, {"compare"}); break;
            case Json::Scan:
                // scan --json must be an array with one object per file; each object is checked
                // against the scanFile table.
                ASSERT_EQ(value->type, test::JsonValue::Type::Array) << out;
                for (const auto& file : value->array) check(file, {"scanFile"});
                break;
            case Json::None: break;
        }
        for (const auto& p : problems) ADD_FAILURE() << p << " in: " << out;
    }

    test::TempFolder folder_;
    test::DocumentedObjects docs_;
};

// Exit statuses here: 0 success, 1 a file that can't be read or is a folder, 2 a wrong password or
// no seal, 5 a password needed, 64 bad usage. A missing name that is not UTF-8 must come back in
// standard error with its bytes written as \x escapes.
TEST_F(CommandTable, Read) {
    Run({
        {"plain", {"read", "open.wmf"}, 0, {"氏名: 山田", "本文"}},
        {"stdin", {"read", "-"}, 0, {"氏名: 山田"}, {}, Json::None, "open.wmf"},
        {"json", {"read", "open.wmf", "--json"}, 0,
         {"\"format\":1", "\"embeddedText\":\"本文\\r\\n\"", "\"sealDateIso\":\"2006-08-25\"",
          "\"stampDateTime\":\"2006-08-25T09:05:03+09:00\""},
         {}, Json::Read},
        {"password_needed_without_terminal", {"read", "locked.wmf"}, 5, {}, {"閲覧用パスワードが必要です。"}},
        {"password_needed_json", {"read", "locked.wmf", "--json"}, 5, {"\"code\":\"password-needed\""}, {}, Json::Failure},
        {"password_file", {"read", "locked.wmf", "--password-file", "pw.txt"}, 0, {"秘密"}},
        {"password_file_stdin", {"read", "locked.wmf", "--password-file", "-"}, 0, {"秘密"}, {}, Json::None, "pw.txt"},
        {"wrong_password", {"read", "locked.wmf", "--password", "abd", "--json"}, 2, {"\"code\":\"wrong-password\""}, {}, Json::Failure},
        {"both_password_options", {"read", "locked.wmf", "--password", "abc", "--password-file", "pw.txt"}, 64},
        {"no_seal", {"read", "plain.bin", "--json"}, 2, {"\"code\":\"no-seal\""}, {"印影が見つかりません。"}, Json::Failure},
        {"missing", {"read", "missing.wmf"}, 1, {}, {"missing.wmf"}},
        {"missing_not_utf8", {"read", "tree/x" + kShiftJisName}, 1, {}, {"x\\x82\\xA0.wmf"}},
        {"folder", {"read", "tree"}, 1, {}, {"tree"}},
        {"unknown_option", {"read", "open.wmf", "--colour"}, 64, {}, {"--colour"}},
        {"no_file", {"read"}, 64},
    });
}

// Exit statuses for compare: 0 match, 1 differ, 2 no seal or a wrong password, 3 a seal or text
// that can't be read or used, 5 a password needed, 64 bad usage. opened_differs opens locked.wmf,
// whose text 秘密 differs from doc-lf's 本文, so the password works yet the result is 1.
TEST_F(CommandTable, Compare) {
    const std::string match = "対象文書は印影の裏文書と一致しています。";
    const std::string differ = "対象文書は印影の裏文書と一致していません。";
    Run({
        // The seal holds 本文 CR LF; line breaks compare as line breaks and
        // the file's final one is the file's (the seal's own stays the text's).
        {"lf", {"compare", "open.wmf", "doc-lf.txt"}, 0, {match}},
        {"crlf", {"compare", "open.wmf", "doc-crlf.txt"}, 0, {match}},
        {"cr", {"compare", "open.wmf", "doc-cr.txt"}, 0, {match}},
        {"no_final_line_break", {"compare", "open.wmf", "doc-none.txt"}, 1, {differ}},
        {"final_line_break_is_the_files", {"compare", "tree/sub/b.wmf", "otsu.txt"}, 0, {match}},
        {"final_line_break_exact", {"compare", "tree/sub/b.wmf", "otsu.txt", "--exact"}, 1, {differ}},
        {"final_line_break_after_the_texts", {"compare", "open.wmf", "doc-two.txt"}, 0, {match}},
        {"one_line_break_too_many", {"compare", "open.wmf", "doc-three.txt"}, 1, {differ}},
        {"other_text", {"compare", "open.wmf", "doc-other.txt"}, 1, {differ}},
        {"exact_lf", {"compare", "open.wmf", "doc-lf.txt", "--exact"}, 0, {match}},
        {"exact_no_final_line_break", {"compare", "open.wmf", "doc-none.txt", "--exact"}, 1, {differ}},
        {"certificate", {"compare", "open.wmf", "doc-lf.txt", "--certificate"}, 0, {"    2006.08.25 09:05:03\n", "完全に一致しています。"}},
        {"seal_from_stdin", {"compare", "-", "doc-lf.txt"}, 0, {match}, {}, Json::None, "open.wmf"},
        {"text_from_stdin", {"compare", "open.wmf", "-"}, 0, {match}, {}, Json::None, "doc-lf.txt"},
        {"stdin_twice", {"compare", "-", "-"}, 64},
        {"json_match", {"compare", "open.wmf", "doc-lf.txt", "--json"}, 0,
         {"\"match\":true", "\"rule\":\"lines\"", "\"stampDateTime\":\"2006-08-25T09:05:03+09:00\""}, {}, Json::Compare},
        {"json_differs", {"compare", "open.wmf", "doc-other.txt", "--json"}, 1, {"\"match\":false"}, {}, Json::Compare},
        {"no_seal", {"compare", "plain.bin", "doc-lf.txt", "--json"}, 2, {"\"code\":\"no-seal\""}, {}, Json::Failure},
        {"password_needed", {"compare", "locked.wmf", "doc-lf.txt"}, 5, {}, {"閲覧用パスワードが必要です。"}},
        {"wrong_password", {"compare", "locked.wmf", "doc-lf.txt", "--password", "x"}, 2, {}, {"パスワードが正しくありません。"}},
        {"opened_differs", {"compare", "locked.wmf", "doc-lf.txt", "--password-file", "pw.txt"}, 1, {differ}},
        {"text_missing", {"compare", "open.wmf", "missing.txt", "--json"}, 3, {"\"code\":\"file-unreadable\""}, {}, Json::Failure},
        {"text_not_utf8", {"compare", "open.wmf", "doc-sjis.txt", "--json"}, 3, {"\"code\":\"not-utf8\""}, {}, Json::Failure},
        {"seal_missing", {"compare", "missing.wmf", "doc-lf.txt"}, 3},
        {"seal_missing_not_utf8", {"compare", "x" + kShiftJisName, "doc-lf.txt"}, 3, {}, {"x\\x82\\xA0.wmf"}},
        {"seal_is_a_folder", {"compare", "tree", "doc-lf.txt"}, 3},
    });
}

// In JSON the Shift_JIS name shows up twice: as file with \x escapes and as fileBytes with percent
// escapes. Unlike read and compare, a wrong password keeps status 0 here, its failure reported
// inside the file's JSON; only --fail-if-none with no seal found gives 4.
TEST_F(CommandTable, Scan) {
    Run({
        {"json_names_not_utf8", {"scan", "tree", "--recursive", "--json"}, 0,
         {"\"file\":\"tree/\\\\x82\\\\xA0.wmf\"", "\"fileBytes\":\"tree/%82%A0.wmf\"", "\"personName\":\"鈴木\"", "\"personName\":\"田中\""},
         {}, Json::Scan},
        {"text_names_not_utf8", {"scan", "tree", "--recursive"}, 0, {"tree/\\x82\\xA0.wmf > offset 15999\n", "seals 2"}},
        {"folder_without_recursive", {"scan", "tree"}, 1, {}, {"--recursive"}},
        {"folder_without_recursive_json", {"scan", "tree", "--json"}, 1, {"\"code\":\"folder-not-recursive\""}, {}, Json::Scan},
        {"missing_file", {"scan", "missing.wmf", "open.wmf"}, 1, {"氏名: 山田"}, {"missing.wmf"}},
        {"locked_stays_closed", {"scan", "locked.wmf", "--json"}, 0, {"\"hasPassword\":true", "\"opened\":false"}, {}, Json::Scan},
        {"opened_with_password_file", {"scan", "locked.wmf", "--json", "--password-file", "pw.txt"}, 0, {"\"embeddedText\":\"秘密\\r\\n\""},
         {}, Json::Scan},
        {"wrong_password", {"scan", "locked.wmf", "--json", "--password", "x"}, 0, {"\"code\":\"wrong-password\""}, {}, Json::Scan},
        {"none_found", {"scan", "empty", "--recursive"}, 0, {"seals 0"}},
        {"none_found_fails", {"scan", "empty", "--recursive", "--fail-if-none"}, 4},
        {"some_found", {"scan", "open.wmf", "--fail-if-none"}, 0},
    });
}

// A folder that cannot be listed is reported on its own line and costs
// exit status 1. Root reads every folder, so then the scan runs as nobody.
TEST_F(CommandTable, ScanReportsAnUnreadableSubfolder) {
    // A folder of its own, so its permissions can be changed without touching folder_.
    test::TempFolder folder;
    // Others may read and enter the folder, so the scan can still reach it when it runs as nobody.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    fs::create_directories(folder / "tree/closed");
    folder.write("tree/a.wmf", test::StampedSeal(test::SealInput(u"山田", u"本文")));
    // others_read lets an unprivileged scan still read and report the seal beside the closed
    // folder.
    fs::permissions(folder / "tree/a.wmf", fs::perms::owner_all | fs::perms::others_read);
    // No permissions at all, so listing tree/closed fails while the rest of tree is still scanned.
    fs::permissions(folder / "tree/closed", fs::perms::none);
    test::MokuzaOptions options;
    // Only needed as root; for any other user the closed folder already can't be listed.
    options.asUnprivileged = geteuid() == 0;
    const MokuzaRun text = test::RunMokuza(folder.path(), {"scan", "tree", "--recursive"}, options);
    EXPECT_EQ(text.status, 1) << text.out << text.err;
    EXPECT_NE(text.err.find("tree/closed: フォルダを読み込めません"), std::string::npos) << text.err;
    EXPECT_NE(text.out.find("氏名: 山田"), std::string::npos) << text.out;
    const MokuzaRun json = test::RunMokuza(folder.path(), {"scan", "tree", "--recursive", "--json"}, options);
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("\"code\":\"folder-unreadable\""), std::string::npos) << json.out;
    // The folder-unreadable entry must still fit the scanFile table.
    CheckJson(json.out, Json::Scan);
}

TEST_F(CommandTable, TemplateAndRender) {
    // The expected bytes of template 3; outputs are compared byte for byte with ==, and a failure
    // prints only the size rather than binary bytes.
    const std::string template3(LookupTemplate(3)->bytes);
    Run({
        {"template_to_stdout", {"template", "3", "-o", "-"}, 0, {}, {}, Json::None, "",
         [&](const MokuzaRun& run) { EXPECT_TRUE(run.out == template3) << run.out.size(); }},
        {"template_to_file", {"template", "3", "-o", "t.wmf"}, 0, {"t.wmf"}, {}, Json::None, "",
         [&](const MokuzaRun&) { EXPECT_TRUE(folder_.read("t.wmf") == template3); }},
        {"template_out_of_range", {"template", "25", "-o", "t25.wmf"}, 2},
        {"template_not_a_number", {"template", "x", "-o", "tx.wmf"}, 64},
        {"template_without_output", {"template", "3"}, 64},
#ifdef MOKUZA_TEST_RENDER
        {"render_to_stdout", {"render", "open.wmf", "-o", "-", "--size", "40"}, 0, {}, {}, Json::None, "",
         [](const MokuzaRun& run) {
             // Standard output must start with the PNG signature.
             EXPECT_EQ(run.out.rfind("\x89PNG\r\n", 0), 0u);
             EXPECT_TRUE(run.err.empty()) << run.err;  // no Qt warning about XDG_RUNTIME_DIR
         }},
        {"render_size_out_of_range", {"render", "open.wmf", "-o", "r.png", "--size", "0"}, 64},
        {"render_missing", {"render", "missing.wmf", "-o", "r.png"}, 1},
#endif
    });
}

// Counts the time service's requests: refused input must fail with status 2 before any request,
// while accepted input is sealed with the service's time.
TEST_F(CommandTable, SealAsksTheTimeServiceOnlyForInputItAccepts) {
    std::atomic<int> asked{0};
    // Every request gets the same reply, whose time is read back from the seal below.
    test::LoopbackNtpServer ntp([&](const std::string& request) {
        ++asked;
        return test::NtpServerReply(request, 1156471503u);  // 2006/08/25 11:05:03 JST
    });
    // Points mokuza at the loopback server's port, so no outside service is asked.
    const std::string source = "ntp://127.0.0.1:" + std::to_string(ntp.port());
    const std::vector<std::string> who = {"seal", "--org", "総務部", "--name", "山田", "--source", source, "--user-code", "ABCDEFGH"};
    // Appends a case's extra arguments to the shared organization, name, source and user code.
    const auto seal = [&](std::vector<std::string> more) {
        std::vector<std::string> args = who;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    Run({
        {"refused_org", {"seal", "--org", "ABCDEF", "--name", "山田", "--source", source, "-o", "r.wmf"}, 2, {}, {"組織名が長すぎます。"}},
        {"refused_text", seal({"--text", "총", "-o", "r.wmf"}), 2, {}, {"「총」(U+CD1D)は使用できない文字です。"}},
        {"refused_password", seal({"--password", "abcdefghijk", "-o", "r.wmf"}), 2},
    });
    // None of the three refused inputs reached the server.
    EXPECT_EQ(asked.load(), 0);
    // And none of them left an output file behind.
    EXPECT_FALSE(fs::exists(folder_ / "r.wmf"));

    Run({
        {"text_from_stdin_seal_to_stdout", seal({"--text-file", "-", "-o", "-"}), 0, {}, {}, Json::None, "doc-lf.txt",
         [&](const MokuzaRun& run) {
             // The sealed bytes from standard output are written to a file and read back:
             // doc-lf.txt's 本文 LF must come back as 本文 CR LF, stamped with the server's 11:05:03
             // in +09:00.
             folder_.write("piped.wmf", run.out);
             const auto read = test::RunMokuza(folder_.path(), {"read", "piped.wmf", "--json"});
             EXPECT_EQ(read.status, 0) << read.err;
             EXPECT_NE(read.out.find("\"embeddedText\":\"本文\\r\\n\""), std::string::npos) << read.out;
             EXPECT_NE(read.out.find("\"stampDateTime\":\"2006-08-25T11:05:03+09:00\""), std::string::npos) << read.out;
         }},
        {"password_from_stdin", seal({"--password-file", "-", "--text", "x", "-o", "p.wmf"}), 0, {"p.wmf"}, {}, Json::None, "pw.txt",
         [&](const MokuzaRun&) {
             // Sealed with the password from pw.txt read through standard input: without a
             // password reading gives 5, with abc it gives 0.
             EXPECT_EQ(test::RunMokuza(folder_.path(), {"read", "p.wmf"}).status, 5);
             EXPECT_EQ(test::RunMokuza(folder_.path(), {"read", "p.wmf", "--password", "abc"}).status, 0);
         }},
        {"text_file_missing_not_utf8", seal({"--text-file", "x" + kShiftJisName, "-o", "m.wmf"}), 1, {}, {"x\\x82\\xA0.wmf"}},
        {"text_and_text_file", seal({"--text", "a", "--text-file", "doc-lf.txt", "-o", "m.wmf"}), 64},
    });
    // At least one request for each of the two seals that succeeded; GE leaves open whether the
    // last two failing cases ask.
    EXPECT_GE(asked.load(), 2);
}

TEST_F(CommandTable, VersionAndTime) {
    // Same reply as in the seal test; time must print its clock time.
    test::LoopbackNtpServer ntp([](const std::string& request) { return test::NtpServerReply(request, 1156471503u); });
    Run({
        {"version", {"version"}, 0, {}, {}, Json::None, "", [](const MokuzaRun& run) { EXPECT_EQ(run.out, "mokuza 3.0\n"); }},
        {"version_option", {"--version"}, 0, {}, {}, Json::None, "", [](const MokuzaRun& run) { EXPECT_EQ(run.out, "mokuza 3.0\n"); }},
        {"version_extra", {"version", "x"}, 64},
        {"time", {"time", "--source", "ntp://127.0.0.1:" + std::to_string(ntp.port())}, 0, {"serviceTime 11:05:03\n"}},
        {"time_bad_source", {"time", "--source", "ftp://x"}, 64},
        {"unknown_command", {"frobnicate"}, 64},
        {"nothing", {}, 64},
    });
}

}  // namespace
}  // namespace mokuza
