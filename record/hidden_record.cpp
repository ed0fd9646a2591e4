#include "record/hidden_record.h"

#include <array>

#include "core/seal_date.h"
#include "core/settings.h"
#include "core/sjis.h"
#include "record/record_reader.h"
#include "record/scramble.h"
#include "seal/registration.h"

namespace mokuza::record {
namespace {

// What reaches from "*A" to the end of the user code must fit in the field
// window after the three characters it shares with the password field.
constexpr std::size_t kFieldsRoom = kFieldWindowLength - (kHeadLength - kFieldWindowAt);

constexpr std::u16string_view kPasswordRefused = u"このパスワードは使用出来ません。別のパスワードを入力して下さい。";
constexpr std::u16string_view kPasswordBlankEdgesRefused = u"パスワードの先頭と末尾に空白は使用出来ません。";
constexpr std::u16string_view kTextRefused =
    u"埋め込み文書に印影情報の区切りと同じ文字列が出来るため、埋め込めません。文書を少し変えてからやり直して下さい。";
constexpr std::u16string_view kRecordRefused = u"印影情報を正しく作成出来ません。入力内容を確かめて下さい。";

std::u16string StampTimeField(std::u16string_view serviceTime) {
    // The time service gives the hour without a leading zero.
    if (serviceTime.size() == kStampTimeLength - 1) return u"0" + std::u16string(serviceTime);
    return std::u16string(serviceTime);
}

std::u16string LengthField(std::size_t length) {
    std::u16string digits;
    for (const char c : std::to_string(length)) digits.push_back(static_cast<char16_t>(c));
    if (digits.size() >= kLengthFieldWidth) return digits;
    return std::u16string(kLengthFieldWidth - digits.size(), u' ') + digits;
}

std::u16string PasswordField(const std::optional<std::u16string>& password) {
    if (!password) return std::u16string(kNoPassword);
    std::u16string padded = *password;
    if (padded.size() < kPasswordFieldWidth) padded.append(kPasswordFieldWidth - padded.size(), u' ');
    return ScrambleRecord(padded);
}

bool SameAsStamped(const SealReading& r, const HiddenRecordInput& in) {
    const std::u16string password = in.password ? *in.password : std::u16string(kNoPassword);
    return r.kind == in.kind && r.storedLength == static_cast<int>(in.text.size()) && r.password == password &&
           r.organization == in.organization && r.sealDate == in.sealDate && r.personName == in.personName &&
           r.stampDate == ToSealDate(in.serviceDate) && r.stampTime == StampTimeField(in.serviceTime) &&
           r.versionLabel == in.versionLabel && r.stampedUserCode == in.stampedUserCode &&
           r.embeddedText == in.text;
}

// Run only on records whose every character Shift_JIS holds.
bool ReadsBack(const HiddenRecordInput& in) {
    const auto bytes = sjis::Encode(BuildHiddenRecord(in));
    if (!bytes) return false;
    // The first record marker's rule, without looking for whole copies
    // after it: what every installation reads, older ones too.
    const auto found = FindFirstRecord(*bytes);
    if (!found) return false;
    const auto reading = ReadRecordAt(*bytes, *found, TextMarkerSearch::FromFileStart);
    return reading.ok() && SameAsStamped(*reading, in);
}

Status CheckEncodable(std::u16string_view text) {
    if (const auto bad = sjis::FirstUnencodable(text)) return Failure{sjis::UnencodableMessage(text, *bad)};
    return success();
}

std::u16string Decimal(std::size_t n) {
    std::u16string out;
    for (const char c : std::to_string(n)) out.push_back(static_cast<char16_t>(c));
    return out;
}

}  // namespace

Status CheckViewingPassword(const std::optional<std::u16string>& password) {
    if (!password) return success();
    if (password->empty()) return Failure{std::u16string(kPasswordMissingMessage)};
    if (password->size() > kMaxPasswordLength) return Failure{std::u16string(kPasswordTooLongMessage)};
    return success();
}

Status CheckEmbeddedTextLength(std::u16string_view text) {
    if (text.size() > kMaxTextLength) return Failure{std::u16string(kTextTooLongMessage)};
    return success();
}

std::u16string BuildHiddenRecord(const HiddenRecordInput& in) {
    std::u16string r;
    r.reserve(kHeadLength + 96 + in.organization.size() + in.personName.size() + in.text.size());
    r += in.kind == RecordKind::FreeText ? kFreeTextMarker : kFullTextMarker;
    r += LengthField(in.text.size());
    r += PasswordField(in.password);
    r += u"*A" + in.organization;
    r += u"*B" + in.sealDate;
    r += u"*C" + in.personName;
    r += u"*F" + ToSealDate(in.serviceDate);
    r += u"*G" + StampTimeField(in.serviceTime);
    r += u"*H" + in.versionLabel;
    r += u"*E" + in.stampedUserCode;
    r += kEndOfFields;
    r += kTextStartMarker;
    r += ScrambleRecord(in.text);
    r += kTextEndMarker;
    return r;
}

Status CheckRecordReadsBack(const HiddenRecordInput& in) {
    if (auto s = CheckViewingPassword(in.password); !s) return s;
    if (auto s = CheckEmbeddedTextLength(in.text); !s) return s;
    const std::u16string password = in.password.value_or(u"");
    for (const std::u16string_view text : {std::u16string_view(password), std::u16string_view(in.text),
                                           std::u16string_view(in.organization), std::u16string_view(in.personName)})
        if (auto s = CheckEncodable(text); !s) return s;
    if (auto s = CheckEncodable(BuildHiddenRecord(in)); !s) return s;

    const std::size_t fixedLength = kFieldMarkers.size() * kFieldMarkerLength + in.sealDate.size() +
                                    ToSealDate(in.serviceDate).size() + StampTimeField(in.serviceTime).size() +
                                    in.versionLabel.size() + in.stampedUserCode.size();
    if (fixedLength + in.organization.size() + in.personName.size() > kFieldsRoom) {
        const std::size_t room = fixedLength < kFieldsRoom ? kFieldsRoom - fixedLength : 0;
        return Failure{u"組織名と氏名が長すぎて印影情報に収まりません。合わせて" + Decimal(room) + u"文字以内にして下さい。"};
    }
    // The readers trim the stored password, so blanks at its ends could
    // never be typed back; and ten hyphens read as "no password".
    if (in.password && TrimBlanks(*in.password) != *in.password) return Failure{std::u16string(kPasswordBlankEdgesRefused)};
    if (in.password && *in.password == kNoPassword) return Failure{std::u16string(kPasswordRefused)};

    if (ReadsBack(in)) return success();
    // Tell the user which input to change: try the record without the
    // password and the text, then add them back one at a time.
    HiddenRecordInput bare = in;
    bare.password.reset();
    bare.text.clear();
    if (!ReadsBack(bare)) {
        for (const auto& marker : {kFreeTextMarker, kFullTextMarker, kTextStartMarker, kTextEndMarker})
            if (in.organization.find(marker) != std::u16string::npos || in.personName.find(marker) != std::u16string::npos)
                return Failure{std::u16string(kFieldMarkerRefused)};
        for (const auto marker : kFieldMarkers)
            if (in.organization.find(marker) != std::u16string::npos || in.personName.find(marker) != std::u16string::npos)
                return Failure{std::u16string(kFieldMarkerRefused)};
        return Failure{std::u16string(kRecordRefused)};
    }
    HiddenRecordInput withPassword = bare;
    withPassword.password = in.password;
    if (!ReadsBack(withPassword)) return Failure{std::u16string(kPasswordRefused)};
    return Failure{std::u16string(kTextRefused)};
}

Expected<std::u16string> BuildCheckedHiddenRecord(const HiddenRecordInput& in) {
    if (auto s = CheckRecordReadsBack(in); !s) return Failure{s.error()};
    return BuildHiddenRecord(in);
}

}  // namespace mokuza::record
