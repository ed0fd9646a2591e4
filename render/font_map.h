#pragma once
// Windows font faces that Linux lacks, mapped to installed faces of the same
// kind. The seals name "Century" and "ＭＳ 明朝"; the windows use the same
// mapping for their Japanese captions.

#include <QFont>
#include <QString>
#include <QStringList>

namespace mokuza::render {

// Installed families that stand in for the Windows face, best first; Qt
// takes the first one present. pitchAndFamily (the LOGFONT byte) picks the
// kind when the face itself is unknown.
QStringList FontFamiliesFor(const QString& windowsFace, int pitchAndFamily = 0);

// A QFont for the Windows face with the stand-ins as families.
QFont FontFor(const QString& windowsFace, int pitchAndFamily = 0);

}  // namespace mokuza::render
