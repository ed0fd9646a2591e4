#include "record/hidden_record.h"

#include <array>

#include "core/seal_date.h"
#include "core/settings.h"
#include "core/sjis.h"
#include "record/scramble.h"

namespace mokuza {
namespace {

constexpr std::size_t kStampTimeWidth = 8;  // hh:mm:ss

// Field markers in the order the fields follow one another.
constexpr std::array<std::u16string_view, 7> kFieldMarkers = {u"*A", u"*B", u"*C", u"*F", u"*G", u"*H", u"*E"};
constexpr std::u16string_view kEndOfFields = u"**";
constexpr std::size_t kFieldMarkerLength = 2;

// What reaches from "*A" to the end of the user code must fit in the field
// window after the three characters it shares with the password field.
constexpr std::size_t kFieldsRoom = kFieldWindowLength - (kHeadLength - kFieldWindowAt);

constexpr std::u16string_view kOrganizationOrNameRefused =
    u"組織名と氏名には「*A」「*B」などの「*」で始まる記号や、印影情報の区切りと同じ文字列を含めることが出来ません。";
constexpr std::u16string_view kPasswordRefused = u"このパスワードは使用出来ません。別のパスワードを入力して下さい。";
constexpr std::u16string_view kPasswordBlankEdgesRefused = u"パスワードの先頭と末尾に空白は使用出来ません。";
constexpr std::u16string_view kTextRefused =
    u"埋め込み文書に印影情報の区切りと同じ文字列が出来るため、埋め込めません。文書を少し変えてからやり直して下さい。";
constexpr std::u16string_view kRecordRefused = u"印影情報を正しく作成出来ません。入力内容を確かめて下さい。";

std::u16string StampTimeField(std::u16string_view serviceTime) {
    // The time service gives the hour without a leading zero.
    if (serviceTime.size() == kStampTimeWidth - 1) return u"0" + std::u16string(serviceTime);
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

bool ReadsBack(const HiddenRecordInput& in) {
    const auto reading = ReadRecordText(BuildHiddenRecord(in));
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
                return Failure{std::u16string(kOrganizationOrNameRefused)};
        for (const auto marker : kFieldMarkers)
            if (in.organization.find(marker) != std::u16string::npos || in.personName.find(marker) != std::u16string::npos)
                return Failure{std::u16string(kOrganizationOrNameRefused)};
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

std::optional<MarkerHit> FindRecordMarker(std::u16string_view text) {
    if (const auto i = text.find(kFreeTextMarker); i != std::u16string_view::npos) return MarkerHit{i, RecordKind::FreeText};
    if (const auto i = text.find(kFullTextMarker); i != std::u16string_view::npos) return MarkerHit{i, RecordKind::FullText};
    return std::nullopt;
}

int ReadLengthField(std::u16string_view field) {
    int value = 0;
    for (const char16_t c : field.substr(0, kLengthFieldWidth)) {
        if (c == u' ') continue;
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
    }
    return value;
}

std::u16string ReadPasswordField(std::u16string_view field) {
    return TrimBlanks(ScrambleRecord(field.substr(0, kPasswordFieldWidth)));
}

Status ReadFieldWindow(std::u16string_view window, SealReading& r) {
    std::array<std::size_t, kFieldMarkers.size()> at{};
    for (std::size_t i = 0; i < kFieldMarkers.size(); ++i) {
        at[i] = window.find(kFieldMarkers[i]);
        // A field runs from the end of its marker to the start of the next
        // one, so the markers must stand in order without overlapping.
        if (at[i] == std::u16string_view::npos) return Failure{std::u16string(kUnreadableSealMessage)};
        if (i > 0 && at[i] < at[i - 1] + kFieldMarkerLength) return Failure{std::u16string(kUnreadableSealMessage)};
    }
    const std::size_t userCodeAt = at.back() + kFieldMarkerLength;
    if (userCodeAt + kUserCodeLength > window.size()) return Failure{std::u16string(kUnreadableSealMessage)};
    auto field = [&](std::size_t i) {
        const std::size_t begin = at[i] + kFieldMarkerLength;
        return std::u16string(window.substr(begin, at[i + 1] - begin));
    };
    r.organization = field(0);
    r.sealDate = field(1);
    r.personName = field(2);
    r.stampDate = field(3);
    r.stampTime = field(4);
    r.versionLabel = field(5);
    r.stampedUserCode = std::u16string(window.substr(userCodeAt, kUserCodeLength));
    return success();
}

Expected<RecordHead> ReadRecordHead(std::u16string_view text, MarkerHit hit) {
    if (hit.index > text.size() || text.size() - hit.index < kHeadLength) return Failure{std::u16string(kUnreadableSealMessage)};
    RecordHead head;
    head.kind = hit.kind;
    head.index = hit.index;
    head.storedLength = ReadLengthField(text.substr(hit.index + kLengthFieldAt, kLengthFieldWidth));
    head.password = ReadPasswordField(text.substr(hit.index + kPasswordFieldAt, kPasswordFieldWidth));
    // A missing marker fails here too: a length computed from an absent
    // marker could otherwise equal the stored one by chance.
    const std::size_t start = text.find(kTextStartMarker);
    const std::size_t end = text.find(kTextEndMarker);
    if (start == std::u16string_view::npos || end == std::u16string_view::npos || end < start + kTextStartMarker.size() ||
        end - start - kTextStartMarker.size() != static_cast<std::size_t>(head.storedLength))
        return Failure{std::u16string(kLengthMismatchMessage)};
    head.textBegin = start + kTextStartMarker.size();
    head.textLength = end - head.textBegin;
    return head;
}

Expected<SealReading> ReadRecordRest(std::u16string_view text, const RecordHead& head) {
    SealReading r;
    r.kind = head.kind;
    r.position = head.index + 1;
    r.storedLength = head.storedLength;
    r.password = head.password;
    const std::u16string_view window =
        head.index + kFieldWindowAt <= text.size() ? text.substr(head.index + kFieldWindowAt, kFieldWindowLength) : std::u16string_view{};
    if (auto s = ReadFieldWindow(window, r); !s) return Failure{s.error()};
    if (head.textBegin + head.textLength > text.size()) return Failure{std::u16string(kUnreadableSealMessage)};
    r.embeddedText = ScrambleRecord(text.substr(head.textBegin, head.textLength));
    return r;
}

Expected<SealReading> ReadRecordText(std::u16string_view text) {
    const auto hit = FindRecordMarker(text);
    if (!hit) return Failure{std::u16string(kUnreadableSealMessage)};
    auto head = ReadRecordHead(text, *hit);
    if (!head) return Failure{head.error()};
    return ReadRecordRest(text, *head);
}

bool StartsCharacter(std::string_view bytes, std::size_t offset) {
    if (offset == 0 || offset >= bytes.size()) return offset <= bytes.size();
    std::size_t leadRun = 0;
    while (leadRun < offset && sjis::IsLeadByte(static_cast<unsigned char>(bytes[offset - 1 - leadRun]))) ++leadRun;
    return leadRun % 2 == 0 || !sjis::IsTrailByte(static_cast<unsigned char>(bytes[offset]));
}

}  // namespace mokuza
