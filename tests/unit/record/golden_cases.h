#pragma once
// The seals and messages that must stay byte for byte what installations
// already exchange: a seal from each of the 24 templates with a record built
// from fixed inputs and embedded the way the stamp command embeds it, what
// the reader gives back from each, and the writer's and the reader's
// messages for inputs they refuse. The golden test compares these with the
// files in tests/fixtures/golden/; mokuza_write_golden writes those files,
// only when a change of format is meant.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/sjis.h"
#include "core/utf.h"
#include "record/embed_record.h"
#include "record/hidden_record.h"
#include "record/record_reader.h"
#include "seal/personalise.h"
#include "seal/template.h"
#include "support/temp_folder.h"

namespace mokuza::test {

inline constexpr int kGoldenSeals = 24;

inline std::u16string Repeat(std::u16string_view piece, std::size_t times) {
    std::u16string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// The record of seal n (1..24): kinds, passwords, names and texts that cover
// the record's fields at their limits.
inline record::HiddenRecordInput GoldenRecordInput(int n) {
    static const std::u16string organizations[] = {u"総務部", u"経理課", u"ｿｳﾑﾌﾞ", u"Sales Dept.", u"営業第一部 東京支店", u"人事"};
    static const std::u16string names[] = {u"山田", u"鈴木一郎", u"ﾀﾅｶ", u"Smith", u"髙橋", u"佐藤花子"};
    static const std::optional<std::u16string> passwords[] = {std::nullopt, u"秘密", u"abcdefghij", u"a b", u"ﾊﾟｽ", std::nullopt};
    static const std::u16string texts[] = {
        u"",
        u"見積書",
        u"本文\r\n二行目\r\n",
        Repeat(u"文", record::kMaxTextLength),
        Repeat(u"x", record::kMaxTextLength),
        u"ｶﾀｶﾅ and ASCII *A *B ** tox121 mokuza\r\n①②③ ㈱ ～",
        u"請求書 No.12345\r\n金額: ￥1,234,567-\r\n",
        Repeat(u"あいうえお\r\n", 200),
    };
    record::HiddenRecordInput in;
    in.kind = n % 5 == 0 ? record::RecordKind::FullText : record::RecordKind::FreeText;
    in.password = passwords[n % 6];
    in.organization = organizations[n % 6];
    in.personName = names[(n / 6) % 6];
    const int day = 1 + n;
    const std::u16string dd = (day < 10 ? u"0" : u"") + Utf8ToUtf16(std::to_string(day)).value();
    in.sealDate = u"26.12." + dd;
    in.serviceDate = n % 2 ? u"2026/12/" + dd : u"26/12/" + dd;
    in.serviceTime = n % 3 ? u"9:05:03" : u"14:30:59";
    in.versionLabel = u"3.0 ";
    in.stampedUserCode = n % 4 ? u"ABCDEF" : u"ZYXWVU";
    in.text = texts[n % 8];
    return in;
}

// The seal file of template n, personalised with the record's own values,
// the record embedded at its place: as the stamp command leaves it.
inline std::string GoldenSeal(int n) {
    const record::HiddenRecordInput in = GoldenRecordInput(n);
    SealValues values;
    values.organization = in.organization;
    values.personName = in.personName;
    values.sealDate = in.sealDate;
    values.serviceTime = in.serviceTime;
    values.pcTime = u"9:05:04";
    values.userCode = in.stampedUserCode;
    values.versionLabel = in.versionLabel;
    values.templateNumber = n;
    const auto sealTemplate = LookupTemplate(n);
    if (!sealTemplate) throw std::runtime_error("no template " + std::to_string(n));
    const auto personalised = PersonaliseBytes(*sealTemplate, values);
    if (!personalised) throw std::runtime_error("personalising template " + std::to_string(n) + ": " + Utf16ToUtf8(personalised.error()));
    const auto record = record::BuildCheckedHiddenRecord(in);
    if (!record) throw std::runtime_error("record of seal " + std::to_string(n) + ": " + Utf16ToUtf8(record.error()));
    TempFolder folder;
    const auto path = folder / "dummyx.pic";
    WriteFileBytes(path, *personalised);
    const auto embedded = record::EmbedRecord(path, *record, [](std::chrono::milliseconds) {});
    if (!embedded) throw std::runtime_error("embedding seal " + std::to_string(n) + ": " + Utf16ToUtf8(embedded.error()));
    return ReadFileBytes(path);
}

inline std::string GoldenSealName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "seal%02d.wmf.gz", n);
    return name;
}

// A reading as lines of text, every field named; a failure as its message.
inline std::string DescribeReading(const Expected<record::SealReading>& r) {
    if (!r) return "error: " + Utf16ToUtf8(r.error()) + "\n";
    std::string out;
    out += "kind: " + std::string(r->kind == record::RecordKind::FreeText ? "free-text" : "full-text") + "\n";
    out += "position: " + std::to_string(r->position) + "\n";
    out += "storedLength: " + std::to_string(r->storedLength) + "\n";
    const std::pair<const char*, const std::u16string*> texts[] = {
        {"password", &r->password},     {"organization", &r->organization}, {"sealDate", &r->sealDate},
        {"personName", &r->personName}, {"stampDate", &r->stampDate},       {"stampTime", &r->stampTime},
        {"versionLabel", &r->versionLabel}, {"stampedUserCode", &r->stampedUserCode}, {"embeddedText", &r->embeddedText},
    };
    for (const auto& [key, value] : texts) {
        std::string shown = Utf16ToUtf8(*value);
        // One line per field: line breaks shown as escapes.
        std::string line;
        for (const char c : shown) line += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        out += std::string(key) + ": " + line + "\n";
    }
    return out;
}

// What the reader gives back from every golden seal.
inline std::string GoldenReadings(const std::vector<std::string>& seals) {
    std::string out;
    for (std::size_t i = 0; i < seals.size(); ++i) {
        out += "== " + GoldenSealName(static_cast<int>(i + 1)) + "\n";
        out += DescribeReading(record::ReadFirstRecord(seals[i]));
    }
    return out;
}

// The writer's refusals and the reader's failures, one line each.
inline std::string GoldenMessages() {
    std::string out;
    auto refusal = [&](const char* name, record::HiddenRecordInput in) {
        const auto built = record::BuildCheckedHiddenRecord(in);
        out += std::string("build ") + name + ": " + (built ? "accepted" : Utf16ToUtf8(built.error())) + "\n";
    };
    const record::HiddenRecordInput base = GoldenRecordInput(1);
    auto with = [&](auto change) {
        record::HiddenRecordInput in = base;
        change(in);
        return in;
    };
    refusal("empty password", with([](auto& in) { in.password = u""; }));
    refusal("password of 11", with([](auto& in) { in.password = u"abcdefghijk"; }));
    refusal("password with blank edges", with([](auto& in) { in.password = u" abc"; }));
    refusal("password of ten hyphens", with([](auto& in) { in.password = u"----------"; }));
    refusal("password with a record marker", with([](auto& in) { in.password = u"*E"; }));
    refusal("text of 4101", with([](auto& in) { in.text = Repeat(u"文", record::kMaxTextLength + 1); }));
    refusal("text with the end marker", with([](auto& in) { in.text = u"abcxotmokuzatoxdef"; }));
    refusal("text not in Shift_JIS", with([](auto& in) { in.text = u"😀"; }));
    refusal("organization with a field marker", with([](auto& in) { in.organization = u"総務*B部"; }));
    refusal("organization with a record marker", with([](auto& in) { in.organization = u"tox121xot"; }));
    refusal("names too long", with([](auto& in) { in.personName = Repeat(u"名", 200); }));
    refusal("name not in Shift_JIS", with([](auto& in) { in.personName = u"𠮷田"; }));

    const std::string record = *sjis::Encode(record::BuildHiddenRecord(base));
    auto reading = [&](const char* name, const std::string& bytes) {
        out += std::string("read ") + name + ": " + DescribeReading(record::ReadFirstRecord(bytes));
    };
    reading("no marker", "no seal here");
    reading("cut in the head", record.substr(0, 20));
    reading("cut in the fields", record.substr(0, 60));
    reading("cut in the text", record.substr(0, record.size() - 3));
    reading("length one more", [&] {
        std::string r = record;
        r.replace(9, 5, "    8");
        return r;
    }());
    reading("field marker missing", [&] {
        std::string r = record;
        r.replace(r.find("*C"), 2, "_C");
        return r;
    }());
    return out;
}

}  // namespace mokuza::test
