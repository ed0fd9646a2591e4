// mokuza scan run as a program, over documents LibreOffice Calc saved
// (tests/fixtures/make-office-fixtures.sh) and folders made here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "unit/record/record_samples.h"
#include "unit/scan/scan_samples.h"

namespace mokuza {
namespace {

struct CommandRun {
    int status = -1;
    std::string out;
};

CommandRun Mokuza(const std::string& arguments) {
    // The labels of the text output in Japanese, as a Japanese desktop has them.
    const std::string command = "LC_ALL=ja_JP.UTF-8 '" + std::string(MOKUZA_BINARY_DIR) + "/cli/mokuza' scan " + arguments + " 2>&1";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string Fixture(const char* name) { return "'" + std::string(MOKUZA_SOURCE_DIR) + "/tests/fixtures/" + name + "'"; }

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ScanCommand, CalcDocumentsGiveEverySealWithEveryField) {
    // The three seals of the fixture script: 山田 and 鈴木 open, 佐藤 behind "abc".
    for (const char* document : {"stamped.ods", "stamped.xlsx"}) {
        SCOPED_TRACE(document);
        const CommandRun run = Mokuza(Fixture(document) + " --json");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(Count(run.out, "\"byteOffset\":15999"), 3u) << run.out;
        EXPECT_EQ(Count(run.out, "\"opened\":true"), 2u);
        EXPECT_NE(run.out.find("\"organization\":\"総務部\",\"sealDate\":\"06.08.25\",\"personName\":\"山田\""), std::string::npos);
        EXPECT_NE(run.out.find("\"stampedUserCode\":\"ABCDEF\",\"embeddedText\":\"見積書 第二版\""), std::string::npos);
        EXPECT_NE(run.out.find("\"personName\":\"鈴木\""), std::string::npos);
        EXPECT_NE(run.out.find("\"embeddedText\":\"契約書\""), std::string::npos);
        EXPECT_EQ(run.out.find("佐藤"), std::string::npos);  // locked without the password
        EXPECT_EQ(run.out.find("社外秘"), std::string::npos);

        const CommandRun opened = Mokuza(Fixture(document) + " --password abc");
        EXPECT_EQ(opened.status, 0);
        EXPECT_NE(opened.out.find("氏名: 佐藤"), std::string::npos) << opened.out;
        EXPECT_NE(opened.out.find("    社外秘"), std::string::npos);
        EXPECT_NE(opened.out.find("閲覧用パスワード: あり（開きました）"), std::string::npos);
    }
}

TEST(ScanCommand, ASealCalcTurnedIntoAnEmfInsideAnXlsx) {
    const CommandRun run = Mokuza(Fixture("stamped-emf.xlsx"));
    EXPECT_EQ(run.status, 0) << run.out;
    // Calc keeps the EMF it was given (under a .wmf name); the bitmap, and
    // with it the record, moved to another offset.
    EXPECT_NE(run.out.find("stamped-emf.xlsx > xl/media/image1.wmf > オフセット 16337\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("組織: 総務部\n  氏名: 山田\n  ユーザーコード: ABCDEF\n  押印日: "), std::string::npos);
    EXPECT_NE(run.out.find("埋め込み文書:\n    見積書 第二版\n"), std::string::npos);
}

TEST(ScanCommand, FoldersNeedRecursiveAndAnUnreadableFileMakesTheStatusOne) {
    test::TempFolder folder;
    const auto seal = test::StampedSeal(test::SealInput(u"山田", u"本文"));
    std::filesystem::create_directories(folder / "sub");
    folder.write("sub/a.wmf", seal);
    folder.write("b.xlsx", test::ZipOf({{"xl/media/image1.wmf", seal, true}}));
    const std::string root = "'" + folder.path().string() + "'";

    const CommandRun flat = Mokuza(root);
    EXPECT_EQ(flat.status, 1);
    EXPECT_NE(flat.out.find("--recursive"), std::string::npos);

    const CommandRun deep = Mokuza(root + " --recursive --json");
    EXPECT_EQ(deep.status, 0) << deep.out;
    EXPECT_EQ(Count(deep.out, "\"personName\":\"山田\""), 2u);
    EXPECT_EQ(Count(deep.out, "\"read\":true"), 2u);

    folder.write("c.xlsx", "PK\x03\x04 not really a zip");
    const CommandRun damaged = Mokuza(root + " --recursive");
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find("c.xlsx: ZIPファイルが壊れています。"), std::string::npos) << damaged.out;
    EXPECT_EQ(Count(damaged.out, "氏名: 山田"), 2u);
}

TEST(ScanCommand, ACopyCutApartInsideAPictureIsNoSealOfItsOwn) {
    // A picture that also keeps the seal as EMF cut into 8 KB comment
    // records: a comment header lands in the copy's password field while
    // its text stays whole. Only the whole record counts.
    test::TempFolder folder;
    const auto seal = test::StampedSeal(test::SealInput(u"山田", u"本文"));
    const std::string cut = test::CutIntoCommentRecords(seal, record::kRecordPosition + record::kPasswordFieldAt + 2);
    folder.write("capture.wmf", cut + seal);
    const CommandRun run = Mokuza("'" + (folder / "capture.wmf").string() + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("ファイル 1 件、印影 1 件"), std::string::npos) << run.out;
    EXPECT_EQ(Count(run.out, "閲覧用パスワード: なし"), 1u);
    EXPECT_EQ(run.out.find("閲覧用パスワード: あり"), std::string::npos);
}

TEST(ScanCommand, WrongPasswordKeepsTheSealClosed) {
    const CommandRun run = Mokuza(Fixture("stamped.ods") + " --password wrong --json");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Count(run.out, "\"error\":{\"code\":\"wrong-password\",\"message\":\"パスワードが正しくありません。\"}"), 1u) << run.out;
    EXPECT_EQ(run.out.find("社外秘"), std::string::npos);
}

}  // namespace
}  // namespace mokuza
