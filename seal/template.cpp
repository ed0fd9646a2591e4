/*
 * Measures each built-in template once, on the first lookup, by reading its metafile records and
 * locating the texts that the markers *A, *B and *C anchor. The results stay in a table for the
 * whole run. LookupTemplate checks the number's range and returns a copy of the measured entry, or
 * a failure when the number is out of range or its template could not be measured.
 */
#include "seal/template.h"

#include <array>
#include <optional>
#include <string>

#include "core/program_state.h"
#include "seal/metafile_records.h"
#include "seal/template_data.h"

namespace mokuza {
namespace {

// Where the text that a marker anchors lies: in the last text record before
// the marker's own record.
struct Anchor {
    // Bytes from the placeholder string's first byte forward to the marker string's '*'.
    std::size_t backOffset = 0;
    // Byte count of the placeholder string, as its record gives it.
    std::size_t width = 0;
};

std::optional<Anchor> findAnchor(std::string_view file, const std::vector<wmf::RecordView>& records, char letter) {
    std::optional<wmf::TextSpan> previousText;
    for (const auto& record : records) {
        const auto text = wmf::ExtTextOutString(file, record);
        if (!text) continue;
        const std::string_view string = file.substr(text->offset, text->bytes);
        // Only a record whose whole string is the two marker bytes counts. A placeholder of 8
        // bytes at offset 300 and a marker at 360 give back offset 60 and width 8.
        if (string.size() == 2 && string[0] == '*' && string[1] == letter) {
            // A marker with no text before it anchors nothing.
            if (!previousText) return std::nullopt;
            return Anchor{text->offset - previousText->offset, previousText->bytes};
        }
        previousText = text;
    }
    return std::nullopt;
}

// The template's offsets come from its own records, so a redrawn template
// needs no table to be kept in step with it.
std::optional<SealTemplate> measure(int number) {
    const std::string_view bytes = BuiltInTemplateBytes(number);
    const auto records = wmf::ReadRecords(bytes);
    if (!records) return std::nullopt;
    const auto org = findAnchor(bytes, *records, 'A');
    const auto date = findAnchor(bytes, *records, 'B');
    const auto name = findAnchor(bytes, *records, 'C');
    // One missing anchor leaves the whole template unmeasured, and LookupTemplate reports it as
    // broken.
    if (!org || !date || !name) return std::nullopt;
    SealTemplate t;
    t.number = number;
    t.bytes = bytes;
    t.orgBackOffset = org->backOffset;
    t.orgWidth = org->width;
    t.dateBackOffset = date->backOffset;
    t.dateWidth = date->width;
    t.nameBackOffset = name->backOffset;
    t.nameWidth = name->width;
    return t;
}

const std::array<std::optional<SealTemplate>, kLastTemplate>& measuredTemplates() {
    static const auto all = [] {
        std::array<std::optional<SealTemplate>, kLastTemplate> table;
        for (int n = kFirstTemplate; n <= kLastTemplate; ++n) table[static_cast<std::size_t>(n - kFirstTemplate)] = measure(n);
        return table;
    }();
    return all;
}

std::u16string decimal(int n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

Expected<SealTemplate> LookupTemplate(int number) {
    if (number < kFirstTemplate || number > kLastTemplate)
        return Failure{u"印影の型番号 " + decimal(number) + u" はありません（1から24まで）。"};
    const auto& found = measuredTemplates()[static_cast<std::size_t>(number - kFirstTemplate)];
    if (!found) return Failure{u"印影の型 " + decimal(number) + u" が壊れています。"};
    return *found;
}

}  // namespace mokuza
