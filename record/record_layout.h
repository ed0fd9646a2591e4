#pragma once
// The layout of the hidden record every seal carries, the format seals are
// exchanged in between installations: its markers, fields in their order,
// widths and limits, and the readers' two messages. The writer
// (hidden_record.h), the finder (record_finder.h) and the reader
// (record_reader.h) take every place and length from here.
//
//   tox121xot    7----------*A総務部*B06.08.25*C山田*F06.08.25*G09:05:03*H3.0 *EABCDEF**toxmokuzaxot…xotmokuzatox
//   marker   length password fields (organization .. user code)            text markers around the scrambled text

#include <array>
#include <cstddef>
#include <string_view>

namespace mokuza::record {

enum class RecordKind {
    FreeText,  // "tox121xot": a text the user typed for this stamp
    FullText,  // "xot121tox": the whole text of the stamped document
};

inline constexpr std::u16string_view kFreeTextMarker = u"tox121xot";
inline constexpr std::u16string_view kFullTextMarker = u"xot121tox";
inline constexpr std::u16string_view kTextStartMarker = u"toxmokuzaxot";
inline constexpr std::u16string_view kTextEndMarker = u"xotmokuzatox";
// The same markers as the bytes a seal file holds (they are ASCII, one byte
// a character in Shift_JIS).
inline constexpr std::string_view kFreeTextMarkerBytes = "tox121xot";
inline constexpr std::string_view kFullTextMarkerBytes = "xot121tox";
inline constexpr std::string_view kTextStartMarkerBytes = "toxmokuzaxot";
inline constexpr std::string_view kTextEndMarkerBytes = "xotmokuzatox";
inline constexpr std::size_t kRecordMarkerLength = 9;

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

// Field markers in the order the fields follow one another: organization,
// seal date, name, stamp date, stamp time, version, user code.
inline constexpr std::array<std::u16string_view, 7> kFieldMarkers = {u"*A", u"*B", u"*C", u"*F", u"*G", u"*H", u"*E"};
inline constexpr std::size_t kFieldMarkerLength = 2;
inline constexpr std::u16string_view kEndOfFields = u"**";
inline constexpr std::size_t kUserCodeLength = 6;
inline constexpr std::size_t kStampTimeLength = 8;  // hh:mm:ss

// No record fits in fewer characters, nor in fewer bytes (every character
// takes at least one): the head, the field markers, the user code, the end
// of the fields and both text markers, with every other field and the text
// empty.
inline constexpr std::size_t kShortestRecordBytes = kHeadLength + kFieldMarkers.size() * kFieldMarkerLength +
                                                    kUserCodeLength + kEndOfFields.size() + kTextStartMarker.size() +
                                                    kTextEndMarker.size();

// The readers' messages for a seal that cannot be read.
inline constexpr std::u16string_view kUnreadableSealMessage = u"エラーです。\u3000もう一度やり直して下さい。";
inline constexpr std::u16string_view kLengthMismatchMessage = u"埋め込み文字数が大きすぎます。";

namespace layout_checks {
constexpr bool SameMarker(std::u16string_view wide, std::string_view bytes) {
    if (wide.size() != bytes.size()) return false;
    for (std::size_t i = 0; i < wide.size(); ++i)
        if (wide[i] != static_cast<char16_t>(bytes[i])) return false;
    return true;
}
static_assert(SameMarker(kFreeTextMarker, kFreeTextMarkerBytes) && SameMarker(kFullTextMarker, kFullTextMarkerBytes));
static_assert(SameMarker(kTextStartMarker, kTextStartMarkerBytes) && SameMarker(kTextEndMarker, kTextEndMarkerBytes));
static_assert(kFreeTextMarker.size() == kRecordMarkerLength && kFullTextMarker.size() == kRecordMarkerLength);
static_assert(kLengthFieldAt == kRecordMarkerLength && kPasswordFieldAt == kLengthFieldAt + kLengthFieldWidth);
static_assert(kHeadLength == kPasswordFieldAt + kPasswordFieldWidth && kFieldWindowAt < kHeadLength);
static_assert(kShortestRecordBytes == 70);
}  // namespace layout_checks

}  // namespace mokuza::record
