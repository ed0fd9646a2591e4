/*
 * Tests the hidden record's writer and reader against each other. BuildHiddenRecord lays the
 * fields into a fixed head followed by starred fields. CheckRecordReadsBack and
 * BuildCheckedHiddenRecord refuse inputs the reader would split wrongly. ReadFirstRecord, given
 * the Shift_JIS bytes of a built record, must give back each field or fail with one of its two
 * messages. The expected strings pin the exact layout: a nine-character kind marker, a
 * five-character length, a ten-character password field, the starred fields, and then the text
 * between its start and end markers.
 */
#include "record/hidden_record.h"

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "core/utf.h"
#include "record/record_reader.h"
#include "record/scramble.h"

namespace mokuza::record {
namespace {

// A record text read as the reader reads a file holding only it.
Expected<SealReading> ReadRecordText(std::u16string_view text) {
    // A text holding a character that Shift_JIS cannot encode fails with the encoder's message and
    // never reaches the reader.
    const auto bytes = sjis::Encode(text);
    if (!bytes) return Failure{bytes.error()};
    return ReadFirstRecord(*bytes);
}

// Leaves the password unset and the kind at its default, which the first test shows is free text.
// The service date and time come back reformatted, as 06.08.25 and 09:05:03. The four-character
// text gives the length field "    4".
HiddenRecordInput Sample() {
    HiddenRecordInput in;
    in.organization = u"総務部";
    in.sealDate = u"06.08.25";
    in.personName = u"山田";
    in.serviceDate = u"2006/08/25";
    in.serviceTime = u"9:05:03";
    in.versionLabel = u"3.0 ";
    in.stampedUserCode = u"ABCDEF";
    in.text = u"abcd";
    return in;
}

TEST(BuildHiddenRecord, LaysOutEveryFieldInOrder) {
    // The text abcd is stored as cbad between toxmokuzaxot and xotmokuzatox, so the record never
    // holds the text as typed. An unset password fills its field with ten hyphens.
    EXPECT_EQ(BuildHiddenRecord(Sample()),
              u"tox121xot    4----------*A総務部*B06.08.25*C山田*F06.08.25*G09:05:03*H3.0 *EABCDEF**"
              u"toxmokuzaxotcbadxotmokuzatox");
    auto full = Sample();
    full.kind = RecordKind::FullText;
    // Only the opening marker differs for full text: xot121tox instead of tox121xot.
    EXPECT_EQ(BuildHiddenRecord(full).substr(0, 9), u"xot121tox");
}

TEST(BuildHiddenRecord, LengthPasswordAndTimeFields) {
    auto in = Sample();
    struct Case { std::size_t length; std::u16string field; };
    // The length counts characters, not Shift_JIS bytes, right-aligned in five places, so 4100
    // double-byte characters give " 4100".
    for (const Case& c : {Case{0, u"    0"}, Case{57, u"   57"}, Case{4100, u" 4100"}}) {
        in.text.assign(c.length, u'字');
        const auto record = BuildHiddenRecord(in);
        EXPECT_EQ(record.substr(kLengthFieldAt, kLengthFieldWidth), c.field);
        if (c.length == 0) {
            // With no text, the start marker is followed at once by the end marker.
            EXPECT_NE(record.find(u"toxmokuzaxotxotmokuzatox"), std::u16string::npos);
        }
    }
    in.password = u"k";
    // A one-character password is not simply padded, because the field is stored scrambled; the
    // reader unscrambles it and then trims the blanks.
    EXPECT_EQ(BuildHiddenRecord(in).substr(kPasswordFieldAt, kPasswordFieldWidth), u"        k ");
    in.serviceTime = u"14:05:03";
    // A two-digit hour is kept as it is; only a one-digit hour gains a leading zero.
    EXPECT_NE(BuildHiddenRecord(in).find(u"*G14:05:03*H"), std::u16string::npos);
}

TEST(ReadRecordText, GivesBackWhatWasBuilt) {
    struct Case { const char* name; std::optional<std::u16string> password; std::u16string organization, personName, text; };
    std::u16string longJapanese;
    // Each block of 49 漢 plus a CRLF makes 51 characters. Eighty blocks reach 4080 and twenty more
    // 漢 reach exactly 4100, so the resize only guarantees the length here.
    for (int i = 0; longJapanese.size() < kMaxTextLength; ++i) longJapanese += (i % 50 == 49) ? u"\r\n" : u"漢";
    longJapanese.resize(kMaxTextLength);
    const Case cases[] = {
        {"latin_no_password", std::nullopt, u"Sales Dept.", u"Smith", u"Hello\r\nworld\r\n"},
        {"japanese_password", u"秘密", u"株式会社ｻﾝﾌﾟﾙ 営業部", u"山田太郎", u"本文です。\r\n二行目"},
        {"one_char_password", u"x", u"総務部", u"山田", u""},
        {"ten_char_password", u"abcdefghij", u"総務部", u"山田", u"a"},
        {"name_holding_star_a_is_harmless", std::nullopt, u"総務部", u"山*A田", u"t"},
        {"4100_double_byte", u"pw", u"総務部", u"山田", longJapanese},
    };
    for (const auto& c : cases) {
        auto in = Sample();
        in.password = c.password;
        in.organization = c.organization;
        in.personName = c.personName;
        in.text = c.text;
        // Each case must first pass the writer's own check, so the readback below tests accepted
        // inputs only.
        ASSERT_TRUE(CheckRecordReadsBack(in).ok()) << c.name << ": " << Utf16ToUtf8(CheckRecordReadsBack(in).error());
        const auto r = ReadRecordText(BuildHiddenRecord(in));
        ASSERT_TRUE(r.ok()) << c.name;
        // A missing password reads back as the ten hyphens that stand for none.
        EXPECT_EQ(r->password, c.password.value_or(u"----------")) << c.name;
        EXPECT_EQ(r->organization, c.organization) << c.name;
        EXPECT_EQ(r->personName, c.personName) << c.name;
        EXPECT_EQ(r->sealDate, u"06.08.25") << c.name;
        EXPECT_EQ(r->stampDate, u"06.08.25") << c.name;
        EXPECT_EQ(r->stampTime, u"09:05:03") << c.name;
        EXPECT_EQ(r->versionLabel, u"3.0 ") << c.name;
        EXPECT_EQ(r->stampedUserCode, u"ABCDEF") << c.name;
        EXPECT_EQ(r->embeddedText, c.text) << c.name;
        EXPECT_EQ(r->storedLength, static_cast<int>(c.text.size())) << c.name;
        // position is one-based, so a record at the first character reads as 1.
        EXPECT_EQ(r->position, 1u) << c.name;
    }
}

TEST(CheckRecordReadsBack, RefusesWhatTheReadersWouldSplitWrongly) {
    const std::u16string orgOrName = u"組織名と氏名には「*A」「*B」などの「*」で始まる記号や、印影情報の区切りと同じ文字列を含めることが出来ません。";
    const std::u16string password = u"このパスワードは使用出来ません。別のパスワードを入力して下さい。";
    struct Case { const char* name; void (*change)(HiddenRecordInput&); std::u16string message; };
    // The reader takes the first of each field marker in its window. So *B in the organization, or
    // *F in the name, would be found before the real one, while *A in a name comes after the real
    // *A and is harmless. A text start marker anywhere earlier, or tox121xot inside a full-text
    // record, would also be taken first. The window starts at the record's 22nd character, inside
    // the password field's last three characters, which is why a password can carry a field marker
    // into it.
    const Case cases[] = {
        {"star_b_in_organization", [](HiddenRecordInput& in) { in.organization = u"総*B務"; }, orgOrName},
        {"star_f_in_name", [](HiddenRecordInput& in) { in.personName = u"山*F田"; }, orgOrName},
        {"text_start_marker_in_organization", [](HiddenRecordInput& in) { in.organization = u"toxmokuzaxot"; }, orgOrName},
        {"free_marker_in_name_of_full_text", [](HiddenRecordInput& in) { in.kind = RecordKind::FullText; in.personName = u"tox121xot"; }, orgOrName},
        {"end_marker_after_scramble", [](HiddenRecordInput& in) { in.text = ScrambleRecord(u"xotmokuzatox"); },
         u"埋め込み文書に印影情報の区切りと同じ文字列が出来るため、埋め込めません。文書を少し変えてからやり直して下さい。"},
        {"field_marker_in_password_tail", [](HiddenRecordInput& in) { in.password = u"*xxxxxxxxA"; }, password},
        {"ten_hyphens_mean_no_password", [](HiddenRecordInput& in) { in.password = u"----------"; }, password},
        {"password_trailing_blank", [](HiddenRecordInput& in) { in.password = u"abc "; }, u"パスワードの先頭と末尾に空白は使用出来ません。"},
        {"password_only_blanks", [](HiddenRecordInput& in) { in.password = u"   "; }, u"パスワードの先頭と末尾に空白は使用出来ません。"},
        {"empty_password", [](HiddenRecordInput& in) { in.password = u""; }, u"印影情報閲覧用パスワードを入力して下さい。"},
        {"eleven_char_password", [](HiddenRecordInput& in) { in.password = u"abcdefghijk"; }, u"パスワードの桁数が大き過ぎます。"},
        {"text_4101", [](HiddenRecordInput& in) { in.text.assign(4101, u'a'); }, u"埋め込み文字数が大きすぎます"},
        {"fields_past_window", [](HiddenRecordInput& in) { in.organization.assign(100, u'組'); in.personName.assign(50, u'名'); },
         u"組織名と氏名が長すぎて印影情報に収まりません。合わせて149文字以内にして下さい。"},
        {"emoji_in_name", [](HiddenRecordInput& in) { in.personName = u"山田\U0001F600"; },
         u"「\U0001F600」(U+1F600)は使用できない文字です。シフトJISで表せる文字で入力して下さい。"},
        // The reader takes control characters in the head or fields for a
        // cut copy of a record, so the writer never puts them there.
        {"tab_in_name", [](HiddenRecordInput& in) { in.personName = u"山\t田"; },
         u"印影情報を正しく作成出来ません。入力内容を確かめて下さい。"},
        {"line_feed_in_password", [](HiddenRecordInput& in) { in.password = u"ab\ncd"; }, password},
        {"hangul_in_text", [](HiddenRecordInput& in) { in.text = u"총"; }, u"「총」(U+CD1D)は使用できない文字です。シフトJISで表せる文字で入力して下さい。"},
    };
    for (const auto& c : cases) {
        auto in = Sample();
        c.change(in);
        const auto status = CheckRecordReadsBack(in);
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_EQ(Utf16ToUtf8(status.error()), Utf16ToUtf8(c.message)) << c.name;
        // The checked builder must refuse each of these inputs too.
        EXPECT_FALSE(BuildCheckedHiddenRecord(in).ok()) << c.name;
    }
    // 149 characters of organization and name together are still readable.
    auto in = Sample();
    // From the window's start come 3 password characters, seven two-character markers, 8+8+8+4
    // characters of dates, time and version, and the 6-character user code. These make 51, leaving
    // 149 of the 200 characters for the organization and name together.
    in.organization.assign(100, u'組');
    in.personName.assign(49, u'名');
    EXPECT_TRUE(CheckRecordReadsBack(in).ok());
}

TEST(ReadRecordText, MalformedRecordsFailWithTheReadersMessages) {
    const std::u16string good = BuildHiddenRecord(Sample());
    auto replaced = [&](std::u16string_view from, std::u16string_view to) {
        std::u16string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case { const char* name; std::u16string text; std::u16string_view message; };
    // The text markers and the stored length are checked before the fields. So a text part that is
    // wrong fails with kLengthMismatchMessage, while a head shorter than 24 characters, a missing
    // field marker or fields out of order fails as unreadable. Cutting 14 characters removes the
    // 12-character end marker and two text characters. "  -4 " reads as 0 because reading stops at
    // the minus, and 0 differs from the 4 stored characters.
    const Case cases[] = {
        {"no_marker", u"nothing here", kUnreadableSealMessage},
        {"truncated_head", good.substr(0, 20), kUnreadableSealMessage},
        {"truncated_text", good.substr(0, good.size() - 14), kLengthMismatchMessage},
        {"no_start_marker", replaced(u"toxmokuzaxot", u"TOXMOKUZAXOT"), kLengthMismatchMessage},
        {"no_end_marker", replaced(u"xotmokuzatox", u"XOTMOKUZATOX"), kLengthMismatchMessage},
        {"markers_swapped", u"xotmokuzatox" + replaced(u"xotmokuzatox", u""), kLengthMismatchMessage},
        {"absurd_length", replaced(u"    4", u"99999"), kLengthMismatchMessage},
        {"length_not_digits", replaced(u"    4", u"  -4 "), kLengthMismatchMessage},
        {"field_marker_missing", replaced(u"*C", u"#C"), kUnreadableSealMessage},
        {"field_markers_swapped", replaced(u"*F06.08.25*G09:05:03", u"*G06.08.25*F09:05:03"), kUnreadableSealMessage},
    };
    for (const auto& c : cases) {
        const auto r = ReadRecordText(c.text);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error(), c.message) << c.name;
    }
}

TEST(ReadRecordText, FieldMarkersCountOnlyInsideTheWindow) {
    // 160 characters of organization and name put "*E" at the window's end,
    // cutting the user code; 170 push "*E" out of the window.
    for (const std::size_t nameLength : {40u, 50u}) {
        auto in = Sample();
        in.organization.assign(120, u'組');
        in.personName.assign(nameLength, u'名');
        const auto r = ReadRecordText(BuildHiddenRecord(in));
        ASSERT_FALSE(r.ok()) << nameLength;
        // Both lengths fail as unreadable rather than as a length mismatch, because the text
        // markers and the stored length still agree.
        EXPECT_EQ(r.error(), kUnreadableSealMessage) << nameLength;
    }
}

TEST(ReadRecordText, BothMarkersReadTheFreeTextOne) {
    auto full = Sample();
    full.kind = RecordKind::FullText;
    full.personName = u"甲";
    // The full-text record comes first in the bytes, yet the free-text marker wins wherever it
    // stands.
    const auto bytes = *sjis::Encode(BuildHiddenRecord(full) + u"----" + BuildHiddenRecord(Sample()));
    const auto found = FindFirstRecord(bytes);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, RecordKind::FreeText);
    EXPECT_GT(found->byteOffset, 0u);
    EXPECT_EQ(FindFirstRecord("..xot121tox..")->kind, RecordKind::FullText);
    // Eight characters of a nine-character marker find nothing.
    EXPECT_FALSE(FindFirstRecord("tox121xo"));
}

TEST(ReadLengthField, ReadsTheLeadingNumber) {
    EXPECT_EQ(ReadLengthField(u"   57"), 57);
    EXPECT_EQ(ReadLengthField(u"    0"), 0);
    EXPECT_EQ(ReadLengthField(u" 4100"), 4100);
    EXPECT_EQ(ReadLengthField(u"     "), 0);
    // Blanks are skipped and reading stops at the first other non-digit, so "1 2x3" gives 12. The
    // next case shows no upper bound is applied.
    EXPECT_EQ(ReadLengthField(u"1 2x3"), 12);
    EXPECT_EQ(ReadLengthField(u"99999"), 99999);
}

TEST(StartsCharacter, OnlyAnOddRunOfLeadBytesHidesTheNextByte) {
    EXPECT_TRUE(StartsCharacter("tox", 0));
    EXPECT_TRUE(StartsCharacter("ab" "tox", 2));
    EXPECT_FALSE(StartsCharacter("a\x82" "tox", 2));
    // The two 0x82 bytes form one character, so the t starts the next one.
    EXPECT_TRUE(StartsCharacter("a\x82\x82" "tox", 3));
    // 0x82 and 0xE0 pair up, leaving 0x9F to take the t as its trail byte.
    EXPECT_FALSE(StartsCharacter("\x82\xE0\x9F" "tox", 3));
    // A lead byte whose next byte cannot be a trail byte stands alone.
    EXPECT_TRUE(StartsCharacter("a\x82\x20", 2));
}

}  // namespace
}  // namespace mokuza::record
