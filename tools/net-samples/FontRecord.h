#pragma once

// What a network's report records of the fonts its samples were drawn from:
// one line a font file, its Debian package, the package's version, the
// file's name and the first 16 hex digits of its SHA-256, so that a network
// drawn from other fonts than the machine has now is seen to be out of
// date. The program's own notation font is recorded as package "orvella",
// version "-". Any thread.

#include "net-samples/GlyphSources.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ov::samples {

struct SampleRecipe;

// The fonts the recipe's samples are drawn from on this machine: the text
// fonts for the sources that draw text, then the music fonts for those
// that draw music, as the sample generator loads them.
std::vector<GlyphFont> RecipeFonts(const SampleRecipe& recipe);

// The lines of the fonts, in their order; `statusFile` is dpkg's status
// file (tests give their own). A package the file does not list is given
// version "?".
QStringList FontRecordLines(const std::vector<GlyphFont>& fonts,
                            const QString& statusFile = QStringLiteral("/var/lib/dpkg/status"));

// The file name of a record line (its key: a font is the same font when
// its file is).
QString FontRecordFile(const QString& line);

} // namespace ov::samples
