#include "readback/reading_texts.h"

#include "core/cp932_twins.h"

namespace mokuza {
namespace {

// Japanese documents pad with ideographic spaces as often as with ASCII
// blanks; the certificate treats both as the blanks it ignores at the ends.
bool IsCertificateBlank(char16_t c) { return c == u' ' || c == u'\u3000'; }

std::u16string_view TrimCertificateBlanks(std::u16string_view text) {
    while (!text.empty() && IsCertificateBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsCertificateBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A text as the comparisons see it: every line break (CR LF, LF or a lone CR)
// one LF, since the spreadsheets put LF on the clipboard while the record
// keeps CR LF; every character as the record holds it (its code page 932
// twin). Everything else stays as it is.
std::u16string ComparableText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out.push_back(u'\n');
        } else {
            out.push_back(sjis::Cp932Twin(text[i]));
        }
    }
    return out;
}

}  // namespace

std::u16string InfoLines(const record::SealReading& r) {
    std::u16string lines;
    lines += u"組織: " + r.organization + u"\r\n";
    lines += u"氏名: " + r.personName + u"\r\n";
    lines += u"ユーザーコード: " + r.stampedUserCode + u"\r\n";
    lines += u"押印日: " + r.stampDate + u"\r\n";
    lines += u"押印時刻: " + r.stampTime + u"\r\n";
    lines += u"MokuzaEX Version: " + r.versionLabel + u"\r\n";
    return lines;
}

std::u16string CertificateTimeStamp(const record::SealReading& r) { return u"    20" + r.stampDate + u" " + r.stampTime; }

bool NeedsPassword(std::u16string_view storedPassword) { return storedPassword != record::kNoPassword; }
bool NeedsPassword(const record::SealReading& reading) { return NeedsPassword(reading.password); }

GateVerdict PasswordGate(std::u16string_view storedPassword, std::u16string_view typed) {
    // Without a password the prompt never shows and "typed" keeps the
    // no-password text, which then equals the stored one.
    // The stored password holds the code page 932 twins of what was typed.
    const std::u16string answer = sjis::WithCp932Twins(NeedsPassword(storedPassword) ? typed : record::kNoPassword);
    return answer == storedPassword ? GateVerdict::Accepted : GateVerdict::Refused;
}

bool DocumentMatches(std::u16string_view embeddedText, std::u16string_view documentText) {
    return ComparableText(embeddedText) == ComparableText(documentText);
}

std::u16string_view ComparisonMessage(bool matches) { return matches ? kDocumentsMatchMessage : kDocumentsDifferMessage; }

bool CertificateMatches(std::u16string_view embeddedText, std::u16string_view presentText) {
    return DocumentMatches(TrimCertificateBlanks(embeddedText), TrimCertificateBlanks(presentText));
}

std::u16string_view CertificateVerdict(bool matches) { return matches ? kCertificateMatch : kCertificateMismatch; }

}  // namespace mokuza
