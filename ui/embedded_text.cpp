/*
 * Converts editor text to CR LF line breaks and counts it against the seal record's limit,
 * building the caption the label shows.
 */
#include "ui/embedded_text.h"

#include "core/utf.h"

namespace mokuza::ui {

std::u16string WithCrLf(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a lone LF gets a CR in front, so u"a\r\nb\nc" becomes u"a\r\nb\r\nc".
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out.push_back(u'\r');
        out.push_back(text[i]);
    }
    return out;
}

EmbeddedTextCount CountEmbeddedText(std::u16string_view textWithCrLf) {
    EmbeddedTextCount count;
    count.length = textWithCrLf.size();
    // Exactly kEmbeddedTextLimit units is still allowed; 4101 is too long.
    count.tooLong = count.length > kEmbeddedTextLimit;
    count.caption = count.tooLong ? std::u16string(kEmbeddedTextTooLong)
                                  : u"埋め込み文字数 " + u16(std::to_string(count.length));
    return count;
}

}  // namespace mokuza::ui
