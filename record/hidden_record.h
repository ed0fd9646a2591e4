#pragma once
// Writing the hidden record every seal carries: who stamped, when, with
// which version, an optional viewing password and up to 4100 characters of
// text, framed by the markers of record_layout.h and stored as Shift_JIS
// inside the seal picture. The writer promises that the one reader
// (record_reader.h) gives back exactly what was stamped.

#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "record/record_layout.h"

namespace mokuza::record {

// The stamp command's messages for its input checks.
inline constexpr std::u16string_view kPasswordMissingMessage = u"印影情報閲覧用パスワードを入力して下さい。";
inline constexpr std::u16string_view kPasswordTooLongMessage = u"パスワードの桁数が大き過ぎます。";
inline constexpr std::u16string_view kTextTooLongMessage = u"埋め込み文字数が大きすぎます";

// Plain values of one record; BuildHiddenRecord scrambles what needs it.
struct HiddenRecordInput {
    RecordKind kind = RecordKind::FreeText;
    std::optional<std::u16string> password;  // none: no viewing password
    std::u16string organization;
    std::u16string sealDate;     // the seal's date band, yy.mm.dd
    std::u16string personName;
    std::u16string serviceDate;  // yyyy/mm/dd or yy/mm/dd
    std::u16string serviceTime;  // h:mm:ss or hh:mm:ss
    std::u16string versionLabel;
    std::u16string stampedUserCode;  // six characters
    std::u16string text;             // embedded text, CR LF line breaks
};

// The stamp command's own checks, in its order: a wanted password has 1 to
// 10 characters, the embedded text at most 4100.
Status CheckViewingPassword(const std::optional<std::u16string>& password);
Status CheckEmbeddedTextLength(std::u16string_view text);

// The record text. Expects inputs within the limits above.
std::u16string BuildHiddenRecord(const HiddenRecordInput& input);

// The writer's guarantee that the reader will get back what was stamped:
// every text is representable in Shift_JIS, and reading the built record
// gives the same kind, password, fields and text. Refuses with a message
// that names what to change (organization or name, password, or embedded
// text).
Status CheckRecordReadsBack(const HiddenRecordInput& input);

// CheckRecordReadsBack, then BuildHiddenRecord.
Expected<std::u16string> BuildCheckedHiddenRecord(const HiddenRecordInput& input);

}  // namespace mokuza::record
