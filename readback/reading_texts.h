#pragma once
// What the reading windows say about a seal, and the rules that decide it:
// the viewer's information lines, the password gate, the document
// comparison and the full-text certificate. Plain text in, plain text out.

#include <string>
#include <string_view>

#include "record/record_reader.h"

namespace mokuza {

inline constexpr std::u16string_view kWrongPasswordMessage = u"パスワードが正しくありません。";
inline constexpr std::u16string_view kViewerPasswordPrompt =
    u"印影情報には閲覧用パスワードが設定されています。パスワードを入力して下さい。";
inline constexpr std::u16string_view kComparePasswordPrompt =
    u"閲覧文書にはパスワードが設定されています。パスワードを入力して下さい。";
inline constexpr std::u16string_view kComparePasswordTitle = u"パスワード入力";
inline constexpr std::u16string_view kDocumentsMatchMessage = u"対象文書は印影の裏文書と一致しています。";
inline constexpr std::u16string_view kDocumentsDifferMessage = u"対象文書は印影の裏文書と一致していません。";
inline constexpr std::u16string_view kCertificateStatement = u"指定された文書テキストは押印された\r\n上記時刻に記録された文書テキストと\r\n";
inline constexpr std::u16string_view kCertificateMatch = u"完全に一致しています。";
inline constexpr std::u16string_view kCertificateMismatch = u"一致していません。";

// The viewer's information box: six lines, each ending in CR LF.
std::u16string InfoLines(const record::SealReading& reading);

// The certificate's time stamp: four blanks, "20", the stamp date, a blank,
// the stamp time ("    2010.02.14 22:15:30").
std::u16string CertificateTimeStamp(const record::SealReading& reading);

// True when the seal asks for a password before it shows anything.
bool NeedsPassword(const record::SealReading& reading);
bool NeedsPassword(std::u16string_view storedPassword);

// The password gate: what was typed (as typed, never trimmed) against the
// stored password (trimmed when read), with the typed characters taken as
// their code page 932 twins as the stamp stored them. A seal without
// password passes with nothing typed.
enum class GateVerdict { Accepted, Refused };
GateVerdict PasswordGate(std::u16string_view storedPassword, std::u16string_view typed);

// The document comparison of whole strings, nothing trimmed: line breaks
// compared as line breaks (CR LF, LF and CR alike) and characters as the
// record holds them (code page 932 twins); everything else exact. The
// program's 文書比較 and "mokuza compare" both use it.
bool DocumentMatches(std::u16string_view embeddedText, std::u16string_view documentText);
std::u16string_view ComparisonMessage(bool matches);

// The certificate's comparison: blanks (U+0020 and the ideographic U+3000)
// trimmed at both ends of both texts, then as DocumentMatches.
bool CertificateMatches(std::u16string_view embeddedText, std::u16string_view presentText);
std::u16string_view CertificateVerdict(bool matches);

}  // namespace mokuza
