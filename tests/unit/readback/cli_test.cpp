// mokuza seal, read and compare, run as the built program: a seal written by
// one reads back through the others with every field as stamped.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/utf.h"
#include "readback/reading_json.h"
#include "support/temp_folder.h"

namespace mokuza {
namespace {

// Result of one run of the program: its exit status, or -1 when it did not exit normally, and
// everything it wrote to stdout and stderr.
struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs mokuza in folder, detached from any terminal (setsid), so a password
// prompt finds none.
Run Mokuza(const test::TempFolder& folder, const std::vector<std::string>& args) {
    // Single quotes around the folder, the binary and every argument let Japanese text and blanks
    // reach the program unsplit. setsid -w waits for the child and passes on its exit status.
    std::string command = "cd '" + folder.path().string() + "' && setsid -w '" + std::string(MOKUZA_BINARY_DIR) + "/cli/mokuza'";
    for (const auto& a : args) command += " '" + a + "'";
    // Standard input comes from /dev/null, and the two output streams go to files in the folder,
    // which are read back once the command ends.
    command += " </dev/null >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    Run run;
    // A run killed by a signal reports -1, which no expected status matches.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = folder.read("stdout.txt");
    run.err = folder.read("stderr.txt");
    return run;
}

// Builds a "key":value fragment escaped the same way the JSON writer escapes it, so the output can
// be searched for it as a plain substring.
std::string Field(const std::string& key, std::u16string_view value) { return "\"" + key + "\":" + JsonString(value); }

// Each case seals a text, reads it back as JSON and looks for every stamped field.
TEST(SealReadCommands, RoundTripEveryField) {
    std::u16string longText;
    // Every 40th character (i % 40 == 39) is an LF and the rest are 文. The text is cut to 4100
    // characters, and a final LF is swapped for 文 so the text does not end in a line break.
    for (int i = 0; longText.size() < 4100; ++i) longText += (i % 40 == 39) ? u"\n" : u"文";
    longText.resize(4100);
    if (longText.back() == u'\n') longText.back() = u'文';
    std::u16string longTextCrLf;  // what the record holds: a CR before every LF
    for (char16_t c : longText) {
        if (c == u'\n') longTextCrLf += u'\r';
        longTextCrLf += c;
    }
    // stored is the text the record must hold, with every LF turned into CR LF. For the file case
    // it is left empty and built in the loop below.
    struct Case { const char* name; std::string org, name_, password; std::u16string text, stored; bool viaFile; };
    const Case cases[] = {
        {"latin_no_password", "Sales", "田中", "", u"line one\nline two\r\n", u"line one\r\nline two\r\n", false},
        {"japanese_password", "総務部", "山田", "秘密", u"本文です。\n二行目", u"本文です。\r\n二行目", false},
        {"one_char_password_empty_text", "経理課", "鈴木", "k", u"", u"", false},
        {"long_double_byte_from_file", "営業部", "佐藤", "pw", longText.substr(0, 4100 - 102), {}, true},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        // The user code is given as ABCDEFGH, but the reading below expects CDEFGH, its last six
        // characters.
        std::vector<std::string> args = {"seal", "--org", c.org, "--name", c.name_, "--date", "24.01.09", "--user-code", "ABCDEFGH", "-o", "s.wmf"};
        // An empty password means the option is left out entirely.
        if (!c.password.empty()) args.insert(args.end(), {"--password", c.password});
        // For the file case this adds a CR before every LF of the text, the same way longTextCrLf
        // was built.
        std::u16string stored = c.stored;
        if (c.viaFile) {
            folder.write("text.txt", Utf16ToUtf8(c.text));
            args.insert(args.end(), {"--text-file", "text.txt"});
            for (char16_t ch : c.text) {
                if (ch == u'\n') stored += u'\r';
                stored += ch;
            }
        } else {
            args.insert(args.end(), {"--text", Utf16ToUtf8(c.text)});
        }
        const auto sealed = Mokuza(folder, args);
        ASSERT_EQ(sealed.status, 0) << c.name << sealed.err;
        // Reading needs the same password, given on the command line, since no terminal is
        // attached.
        std::vector<std::string> read = {"read", "s.wmf", "--json"};
        if (!c.password.empty()) read.insert(read.end(), {"--password", c.password});
        const auto json = Mokuza(folder, read);
        ASSERT_EQ(json.status, 0) << c.name << json.err;
        // The version label keeps its trailing blank, and storedLength is the character count of
        // the CR LF form.
        for (const auto& expected : {Field("kind", u"free-text"), Field("organization", u16(c.org)), Field("personName", u16(c.name_)),
                                     Field("sealDate", u"24.01.09"), Field("stampedUserCode", u"CDEFGH"), Field("versionLabel", u"3.0 "),
                                     Field("embeddedText", stored), "\"storedLength\":" + std::to_string(stored.size()),
                                     std::string("\"hasPassword\":") + (c.password.empty() ? "false" : "true")})
            EXPECT_NE(json.out.find(expected), std::string::npos) << c.name << ": " << expected.substr(0, 80);
        // The JSON must have no password key at all.
        EXPECT_EQ(json.out.find("\"password\""), std::string::npos) << c.name;
        // The password value is searched for only when it is longer than one character, because a
        // single letter such as k could turn up elsewhere in the output by chance.
        if (c.password.size() > 1) {
            EXPECT_EQ(json.out.find(c.password), std::string::npos) << c.name;
        }
        EXPECT_TRUE(std::filesystem::exists(folder / "s.wmf")) << c.name;  // reading never deletes the user's file
    }
}

// A password-protected seal with a one-line text ending in LF serves every refusal and comparison
// case below.
TEST(SealReadCommands, PasswordAndComparison) {
    test::TempFolder folder;
    ASSERT_EQ(Mokuza(folder, {"seal", "--org", "総務部", "--name", "山田", "--password", "abc", "--text", "本文\n", "-o", "s.wmf"}).status, 0);
    // Without a terminal and without --password the seal needs one; a
    // password given that is not the seal's is wrong.
    struct Refused { std::vector<std::string> args; int status; std::string message; };
    // A read with no password exits with 5. A read whose password has an extra trailing blank
    // counts as wrong and exits with 2. Neither writes anything to stdout.
    for (const auto& r : {Refused{{"read", "s.wmf"}, 5, "閲覧用パスワードが必要です。"},
                          Refused{{"read", "s.wmf", "--password", "abc "}, 2, "パスワードが正しくありません。"}}) {
        const auto run = Mokuza(folder, r.args);
        EXPECT_EQ(run.status, r.status);
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    // rule is an extra compare flag, or an empty string for none. status 0 means a match and 1 a
    // mismatch.
    struct Case { const char* name; std::string document; const char* rule; int status; std::string says; };
    // An LF or a CR LF at the end both match the stored CR LF. Leaving the line break out fails,
    // with or without --exact. --certificate accepts blanks around the text but not an extra
    // character.
    const Case cases[] = {
        {"same", "本文\n", "", 0, "対象文書は印影の裏文書と一致しています。"},
        {"same_crlf", "本文\r\n", "", 0, "対象文書は印影の裏文書と一致しています。"},
        {"no_line_break", "本文", "", 1, "対象文書は印影の裏文書と一致していません。"},
        {"no_line_break_exact", "本文", "--exact", 1, "対象文書は印影の裏文書と一致していません。"},
        {"blanks_certificate", "  本文\n ", "--certificate", 0, "完全に一致しています。"},
        {"other_certificate", "本文X\n", "--certificate", 1, "一致していません。"},
    };
    for (const auto& c : cases) {
        folder.write("doc.txt", c.document);
        std::vector<std::string> args = {"compare", "s.wmf", "doc.txt", "--password", "abc"};
        // An empty rule adds no argument.
        if (*c.rule) args.push_back(c.rule);
        const auto run = Mokuza(folder, args);
        EXPECT_EQ(run.status, c.status) << c.name << run.err;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.name << run.out;
    }
    // doc.txt still holds the last case's text, so this certificate run is a mismatch.
    const auto certificate = Mokuza(folder, {"compare", "s.wmf", "doc.txt", "--password", "abc", "--certificate"});
    EXPECT_EQ(certificate.out.rfind("    20", 0), 0u) << certificate.out;  // the time stamp line comes first
    // Compare without a password refuses with 5, the same as read.
    EXPECT_EQ(Mokuza(folder, {"compare", "s.wmf", "doc.txt"}).status, 5);
}

// Every refused seal must exit with its status and message and must leave behind neither the
// output file nor its .partial file.
TEST(SealReadCommands, RefusalsAndUnreadableFiles) {
    test::TempFolder folder;
    struct Case { const char* name; std::vector<std::string> args; int status; std::string message; };
    // The checks cover a password of 11 characters, an empty password, text one character over
    // 4100, a trailing blank in the password and a character outside the code page. Giving both
    // text options exits with 64; its empty message is found in any stderr.
    const Case cases[] = {
        {"password_too_long", {"--password", "abcdefghijk"}, 2, "パスワードの桁数が大き過ぎます。"},
        {"password_empty", {"--password", ""}, 2, "印影情報閲覧用パスワードを入力して下さい。"},
        {"text_too_long", {"--text", std::string(4101, 'a')}, 2, "埋め込み文字数が大きすぎます"},
        {"password_blank_end", {"--password", "ab "}, 2, "パスワードの先頭と末尾に空白は使用出来ません。"},
        {"text_unencodable", {"--text", "총"}, 2, "「총」(U+CD1D)は使用できない文字です。"},
        {"both_texts", {"--text", "a", "--text-file", "t.txt"}, 64, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"seal", "--org", "総務部", "--name", "山田", "-o", "s.wmf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = Mokuza(folder, args);
        EXPECT_EQ(run.status, c.status) << c.name << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "s.wmf")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder / "s.wmf.partial")) << c.name;
    }
    // A 100000-byte file with no seal in it reads as status 2 with the not-found message and is
    // left in place. A file that does not exist exits with 1.
    folder.write("plain.bin", std::string(100000, 'x'));
    const auto none = Mokuza(folder, {"read", "plain.bin"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("印影が見つかりません。"), std::string::npos) << none.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "plain.bin"));
    EXPECT_EQ(Mokuza(folder, {"read", "missing.bin"}).status, 1);
}

}  // namespace
}  // namespace mokuza
