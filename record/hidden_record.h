#pragma once
// The hidden record every seal carries: who stamped, when, with which
// version, an optional viewing password and up to 4100 characters of text,
// framed by marker strings and stored as Shift_JIS inside the seal picture.
// It is the exchange format between installations, so this file is its one
// definition for the writer and for every reader: the layout, the limits,
// how a record is built, and how a record text is split again.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace mokuza {

enum class RecordKind {
    FreeText,  // "tox121xot": a text the user typed for this stamp
    FullText,  // "xot121tox": the whole text of the stamped document
};

inline constexpr std::u16string_view kFreeTextMarker = u"tox121xot";
inline constexpr std::u16string_view kFullTextMarker = u"xot121tox";
inline constexpr std::u16string_view kTextStartMarker = u"toxmokuzaxot";
inline constexpr std::u16string_view kTextEndMarker = u"xotmokuzatox";
// The password field of a seal without viewing password (the scramble
// leaves it as it is).
inline constexpr std::u16string_view kNoPassword = u"----------";

// Byte offset of the record in the seal picture file (the 16,000th byte),
// inside the pixels of a bitmap that the seal face paints over.
inline constexpr std::size_t kRecordPosition = 15999;

// Limits, in characters (UTF-16 units).
inline constexpr std::size_t kMaxPasswordLength = 10;
inline constexpr std::size_t kMaxTextLength = 4100;

// Places inside the record, in characters from the record marker's first.
inline constexpr std::size_t kLengthFieldAt = 9;
inline constexpr std::size_t kLengthFieldWidth = 5;
inline constexpr std::size_t kPasswordFieldAt = 14;
inline constexpr std::size_t kPasswordFieldWidth = 10;
inline constexpr std::size_t kHeadLength = 24;  // marker, length and password fields
// Readers look for the field markers only in this window. It starts on the
// last three characters of the password field, three before "*A".
inline constexpr std::size_t kFieldWindowAt = 21;
inline constexpr std::size_t kFieldWindowLength = 200;
inline constexpr std::size_t kUserCodeLength = 6;

// The readers' messages for a seal that cannot be read.
inline constexpr std::u16string_view kUnreadableSealMessage = u"エラーです。\u3000もう一度やり直して下さい。";
inline constexpr std::u16string_view kLengthMismatchMessage = u"埋め込み文字数が大きすぎます。";
// The stamp command's messages for its two input checks.
inline constexpr std::u16string_view kPasswordMissingMessage = u"印影情報閲覧用パスワードを入力して下さい。";
inline constexpr std::u16string_view kPasswordTooLongMessage = u"パスワードの桁数が大き過ぎます。";
inline constexpr std::u16string_view kTextTooLongMessage = u"埋め込み文字数が大きすぎます";

// ---------------------------------------------------------------- writing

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

// The writer's guarantee that the readers will get back what was stamped:
// every text is representable in Shift_JIS, and splitting the built record
// with the readers' rules gives the same kind, password, fields and text.
// Refuses with a message that names what to change (organization or name,
// password, or embedded text).
Status CheckRecordReadsBack(const HiddenRecordInput& input);

// CheckRecordReadsBack, then BuildHiddenRecord.
Expected<std::u16string> BuildCheckedHiddenRecord(const HiddenRecordInput& input);

// ---------------------------------------------------------------- reading

// What a reader gets out of one record.
struct SealReading {
    RecordKind kind = RecordKind::FreeText;
    std::size_t position = 0;  // 1-based character position of the record marker
    int storedLength = 0;      // the length field's value
    std::u16string password;   // unscrambled, blanks trimmed; kNoPassword means none
    std::u16string organization;
    std::u16string sealDate;
    std::u16string personName;
    std::u16string stampDate;  // yy.mm.dd
    std::u16string stampTime;  // hh:mm:ss
    std::u16string versionLabel;
    std::u16string stampedUserCode;
    std::u16string embeddedText;  // unscrambled
};

// A record marker found in a text.
struct MarkerHit {
    std::size_t index = 0;  // 0-based
    RecordKind kind = RecordKind::FreeText;
};

// The first "tox121xot", or when there is none the first "xot121tox".
std::optional<MarkerHit> FindRecordMarker(std::u16string_view text);

// The number the 5-character length field begins with: blanks skipped,
// digits read up to anything else; 0 when there is no digit.
int ReadLengthField(std::u16string_view field);
// The password field unscrambled, blanks trimmed at both ends.
std::u16string ReadPasswordField(std::u16string_view field);
// Splits the 200-character field window into organization .. user code.
// Fails with kUnreadableSealMessage when a field marker is missing, the
// markers stand out of order or the user code is cut off.
Status ReadFieldWindow(std::u16string_view window, SealReading& reading);

// What the password prompt needs, read before the password is asked for.
struct RecordHead {
    RecordKind kind = RecordKind::FreeText;
    std::size_t index = 0;      // 0-based index of the record marker
    std::size_t textBegin = 0;  // 0-based index of the scrambled text
    std::size_t textLength = 0;
    int storedLength = 0;
    std::u16string password;
};

// The head of the record at hit. The text markers are the first of each in
// the whole text. Fails with kLengthMismatchMessage when a text marker is
// missing or the characters between them are not storedLength, and with
// kUnreadableSealMessage when the text ends inside the head.
Expected<RecordHead> ReadRecordHead(std::u16string_view text, MarkerHit hit);
// The fields and the embedded text; only after the password was accepted.
Expected<SealReading> ReadRecordRest(std::u16string_view text, const RecordHead& head);
// Marker, head and rest in one; kUnreadableSealMessage when there is no marker.
Expected<SealReading> ReadRecordText(std::u16string_view text);

// ------------------------------------------------- place in the picture file

// True when a reader that decodes bytes as Shift_JIS from the first byte
// starts a character at offset. A byte after any byte that is not a lead
// byte starts a character, so only the run of lead bytes right before
// offset matters: an odd run pairs its last byte with the one at offset.
bool StartsCharacter(std::string_view bytes, std::size_t offset);

}  // namespace mokuza
