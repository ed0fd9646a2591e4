/*
 * Maps a Windows font face name to an ordered list of installed families by matching keywords in
 * the face, and falls back on the LOGFONT family bits when no keyword matches. FontFor only wraps
 * that list in a QFont. Each candidate list is a function-local static built on first use.
 */
#include "render/font_map.h"

namespace mokuza::render {
namespace {

// The second nibble of LOGFONT's lfPitchAndFamily.
constexpr int kFamilyMask = 0xF0;
constexpr int kFamilyRoman = 0x10;
constexpr int kFamilySwiss = 0x20;
constexpr int kFamilyModern = 0x30;

const QStringList& Mincho() {
    static const QStringList f{"IPAMincho", "IPAexMincho", "Noto Serif CJK JP", "DejaVu Serif"};
    return f;
}
const QStringList& Gothic() {
    static const QStringList f{"IPAGothic", "IPAexGothic", "Noto Sans CJK JP", "DejaVu Sans"};
    return f;
}
const QStringList& LatinSerif() {
    static const QStringList f{"DejaVu Serif", "Noto Serif", "IPAMincho", "Noto Serif CJK JP"};
    return f;
}
const QStringList& LatinSans() {
    static const QStringList f{"DejaVu Sans", "Noto Sans", "IPAGothic", "Noto Sans CJK JP"};
    return f;
}
const QStringList& LatinMono() {
    static const QStringList f{"DejaVu Sans Mono", "Noto Sans Mono", "IPAGothic"};
    return f;
}

// Case-insensitive substring match, so "MS Gothic" and "ms gothic" both match "gothic".
bool ContainsAny(const QString& face, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        if (face.contains(QString::fromUtf8(w), Qt::CaseInsensitive)) return true;
    }
    return false;
}

}  // namespace

QStringList FontFamiliesFor(const QString& windowsFace, int pitchAndFamily) {
    // Full-width letters ("ＭＳ") fold to ASCII so both spellings match.
    const QString face = windowsFace.normalized(QString::NormalizationForm_KC);
    // Order matters: Japanese faces are tested before Latin ones, so a face naming both mincho and
    // gothic gets the Mincho list.
    if (ContainsAny(face, {"明朝", "mincho"})) return Mincho();
    if (ContainsAny(face, {"ゴシック", "gothic", "meiryo", "メイリオ", "游"})) return Gothic();
    if (ContainsAny(face, {"courier", "mono", "consolas", "fixedsys", "terminal"})) return LatinMono();
    if (ContainsAny(face, {"century", "times", "roman", "garamond", "georgia", "bookman", "palatino",
                           "serif"})) {
        // A face such as "Microsoft Sans Serif" matches "serif" but also "sans", so it falls
        // through to the sans test below.
        if (!ContainsAny(face, {"sans"})) return LatinSerif();
    }
    if (ContainsAny(face, {"arial", "helvetica", "tahoma", "verdana", "sans", "segoe", "calibri"})) {
        return LatinSans();
    }
    // This is a copy, so prepending the face below leaves the shared static lists untouched.
    QStringList kind;
    // Only the high nibble is compared. For example, 0x22 (Swiss, variable pitch) gives the sans
    // list, and any family other than roman or modern also gets sans.
    switch (pitchAndFamily & kFamilyMask) {
        case kFamilyRoman: kind = LatinSerif(); break;
        case kFamilyModern: kind = LatinMono(); break;
        case kFamilySwiss:
        default: kind = LatinSans(); break;
    }
    // An unknown face may still be installed under its own name.
    if (!windowsFace.isEmpty()) kind.prepend(windowsFace);
    return kind;
}

QFont FontFor(const QString& windowsFace, int pitchAndFamily) {
    QFont font;
    font.setFamilies(FontFamiliesFor(windowsFace, pitchAndFamily));
    return font;
}

}  // namespace mokuza::render
