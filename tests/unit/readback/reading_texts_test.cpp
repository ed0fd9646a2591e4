/*
 * Checks the texts built from a reading. The info lines are CR LF-terminated, and the certificate
 * time stamp prefixes 20 to the two-digit year. The password gate and two document comparisons are
 * checked: an exact one that only treats CR, LF and CR LF alike, and a certificate one that also
 * trims blanks at the ends. The JSON output must escape characters correctly and never include the
 * password.
 */
#include "readback/reading_texts.h"

#include <gtest/gtest.h>

#include "readback/reading_json.h"

namespace mokuza {
namespace {

// A run of ten hyphens is the stored password the gate and NeedsPassword treat as having no
// password.
record::SealReading Sample() {
    record::SealReading r;
    r.organization = u"総務部";
    r.personName = u"山田";
    r.stampedUserCode = u"ABCDEF";
    r.stampDate = u"10.02.14";
    r.stampTime = u"22:15:30";
    r.versionLabel = u"3.0 ";
    r.password = u"----------";
    return r;
}

// The date 10.02.14 becomes 2010.02.14 behind four blanks, followed by the stamp time.
TEST(ReadingTexts, InfoLinesAndTimeStamp) {
    EXPECT_EQ(InfoLines(Sample()),
              u"組織: 総務部\r\n氏名: 山田\r\nユーザーコード: ABCDEF\r\n押印日: 10.02.14\r\n押印時刻: 22:15:30\r\nMokuzaEX Version: 3.0 \r\n");
    EXPECT_EQ(CertificateTimeStamp(Sample()), u"    2010.02.14 22:15:30");
}

TEST(ReadingTexts, PasswordGate) {
    // With the no-password value anything typed passes, and an empty stored password accepts an
    // empty entry. Otherwise the match is exact: no trimming and case-sensitive. A typed U+301C is
    // accepted for a stored U+FF5E.
    struct Case { const char* name; std::u16string stored, typed; GateVerdict verdict; };
    const Case cases[] = {
        {"no_password_nothing_typed", u"----------", u"", GateVerdict::Accepted},
        {"no_password_anything_typed", u"----------", u"x", GateVerdict::Accepted},
        {"correct", u"abc", u"abc", GateVerdict::Accepted},
        {"trailing_blank_typed", u"abc", u"abc ", GateVerdict::Refused},
        {"case_differs", u"abc", u"ABC", GateVerdict::Refused},
        {"nothing_typed", u"abc", u"", GateVerdict::Refused},
        {"blank_password_reads_empty", u"", u"", GateVerdict::Accepted},
        {"twin_stored_typed_as_typed", u"a\uFF5Eb", u"a\u301Cb", GateVerdict::Accepted},
    };
    for (const auto& c : cases) EXPECT_EQ(PasswordGate(c.stored, c.typed), c.verdict) << c.name;
    EXPECT_FALSE(NeedsPassword(Sample()));
}

TEST(ReadingTexts, DocumentComparisonTakesLineBreaksAsLineBreaksTheCertificateTrimsBlanks) {
    struct Case { const char* name; std::u16string embedded, document; bool exact, certificate; };
    // exact is DocumentMatches and certificate is CertificateMatches. A CR, an LF or a CR LF each
    // count as one line break, so LF LF is two breaks and never matches one CR LF. The certificate
    // also drops ASCII and U+3000 blanks at both ends but keeps inner ones, and a tab is never a
    // line break.
    const Case cases[] = {
        {"same", u"本文\r\n", u"本文\r\n", true, true},
        {"trailing_line_break", u"本文", u"本文\r\n", false, false},
        {"lf_and_cr_for_cr_lf", u"本文\r\n二行目\r\n", u"本文\n二行目\r", true, true},
        {"cr_lf_is_one_line_break", u"本文\r\n", u"本文\n\n", false, false},
        {"blanks_at_ends", u"  本文 ", u"本文", false, true},
        {"ideographic_blanks_at_ends", u"\u3000本文", u"本文\u3000", false, true},
        {"blank_inside", u"本 文", u"本文", false, false},
        {"letter_case", u"abc", u"ABC", false, false},
        {"both_empty", u"", u"", true, true},
        {"empty_against_blanks", u"   ", u"", false, true},
        // The spreadsheet's clipboard has LF where the record keeps CR LF.
        {"lf_against_crlf", u"一行目\r\n二行目\r\n", u"一行目\n二行目\n", true, true},
        {"cr_against_crlf", u"一行目\r\n二行目", u"一行目\r二行目", true, true},
        {"crlf_is_one_break", u"a\r\nb", u"a\n\nb", false, false},
        {"break_missing", u"a\r\nb", u"ab", false, false},
        {"trailing_lf_still_differs", u"本文", u"本文\n", false, false},
        // The record holds what the user typed as its code page 932 twin.
        {"wave_dash_twin", u"9:00\uFF5E17:00", u"9:00\u301C17:00", true, true},
        {"tab_is_not_a_break", u"a\tb", u"a\nb", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentMatches(c.embedded, c.document), c.exact) << c.name;
        EXPECT_EQ(CertificateMatches(c.embedded, c.document), c.certificate) << c.name;
    }
    EXPECT_EQ(ComparisonMessage(true), u"対象文書は印影の裏文書と一致しています。");
    EXPECT_EQ(ComparisonMessage(false), u"対象文書は印影の裏文書と一致していません。");
    EXPECT_EQ(CertificateVerdict(true), u"完全に一致しています。");
    EXPECT_EQ(CertificateVerdict(false), u"一致していません。");
}

TEST(ReadingJson, EscapesAndLeavesOutThePassword) {
    auto r = Sample();
    r.password = u"secret";
    r.embeddedText = u"a\"b\\c\r\n\t\x01日本";
    const std::string json = SealReadingJson(r);
    EXPECT_EQ(json.find("secret"), std::string::npos);
    EXPECT_NE(json.find("\"hasPassword\":true"), std::string::npos);
    EXPECT_NE(json.find("\"kind\":\"free-text\""), std::string::npos);
    EXPECT_NE(json.find("\"embeddedText\":\"a\\\"b\\\\c\\r\\n\\t\\u0001日本\""), std::string::npos);
}

}  // namespace
}  // namespace mokuza
