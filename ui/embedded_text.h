#pragma once
// The free text the user embeds in a seal, as the main window counts it.

#include <cstddef>
#include <string>
#include <string_view>

namespace mokuza::ui {

// Most characters a seal's record carries as its free text (UTF-16 units,
// a line break counting as CR LF, i.e. two).
inline constexpr std::size_t kEmbeddedTextLimit = 4100;

// The caption of the label above the text box until the text first changes.
inline constexpr std::u16string_view kEmbeddedTextInitialCaption = u"埋込みテキスト";
inline constexpr std::u16string_view kEmbeddedTextTooLong = u"埋込み文字数が大き過ぎます";

// The text box's initial text; the seal record keeps line breaks as CR LF.
inline constexpr std::u16string_view kEmbeddedTextInitial = u"ここの自由文書が印\r\n影に埋め込まれます。\r\n";

// Text editors hold line breaks as a single LF; the record and every length
// rule use CR LF. A CR LF already present is kept as it is.
std::u16string WithCrLf(std::u16string_view text);

// The label's caption for the text: "埋め込み文字数 N" up to the limit, the
// too-long notice above it (shown in red).
struct EmbeddedTextCount {
    std::size_t length = 0;
    bool tooLong = false;
    std::u16string caption;
};
EmbeddedTextCount CountEmbeddedText(std::u16string_view textWithCrLf);

}  // namespace mokuza::ui
