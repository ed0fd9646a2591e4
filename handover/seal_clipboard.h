#pragma once
// How a seal picture is offered on the clipboard, and the clipboard targets
// under which document applications give a copied seal back.
//
// The hidden record lives in the bitmap bytes of the metafile, so only
// targets that carry those bytes unchanged keep it. A spreadsheet takes
// metafiles only under its own target name; other programs know the common
// WMF names. No bitmap form is offered: a program that prefers one would
// paste a seal that looks right and carries no record.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace mokuza::handover {

// The target under which LibreOffice pastes (and copies) a placeable WMF.
inline constexpr std::string_view kOfficeWmfTarget = "application/x-openoffice-wmf;windows_formatname=\"Image WMF\"";
// The WMF names other programs look for.
inline constexpr std::string_view kCommonWmfTargets[] = {"image/x-wmf", "image/wmf", "application/x-msmetafile"};

// The seal under every target above, the spreadsheet's own first; each
// carries the metafile, and with it the record, byte for byte.
std::vector<platform::ClipboardFormat> SealClipboardFormats(const std::string& metafile);

// The MIME type of a target without its parameters:
// "application/x-openoffice-emf" for
// "application/x-openoffice-emf;windows_formatname=\"Image EMF\"".
std::string_view BaseMimeType(std::string_view target);

// The picture targets a captured seal is looked for in, best first: those
// that keep the bitmap bytes, and so the record, in one piece come first
// (LibreOffice's EMF and its own picture formats, then plain WMF as this
// program offers it); LibreOffice's rebuilt WMF comes last, because the copy
// of the EMF it carries in comment records can cut a record in two. Matched
// on the base MIME type, so a target's parameters may change between
// versions of the application.
inline constexpr std::string_view kCapturePreference[] = {
    "application/x-openoffice-emf",
    "image/x-emf",
    "image/emf",
    "application/x-openoffice-svxb",
    "application/x-openoffice-gdimetafile",
    "image/x-wmf",
    "image/wmf",
    "application/x-msmetafile",
    "application/x-openoffice-wmf",
};

// The offered targets that may hold a seal, in kCapturePreference order
// (each offered name as given, parameters included).
std::vector<std::string> CaptureTargets(const std::vector<std::string>& offered);

}  // namespace mokuza::handover
