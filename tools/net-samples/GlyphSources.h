#pragma once

// The font files the sample generator draws glyphs from: free fonts of
// Debian packages, found through the packages' file lists (dpkg's
// /var/lib/dpkg/info/<package>.list), and the program's own notation font.
// A package that is not installed adds nothing. Each font has a design (its
// family name, styles folded together) by which a held-out set leaves one
// design out of training. Fonts are loaded with QRawFont: the caller's
// thread, after the Qt application exists.

#include <QRawFont>
#include <QString>
#include <QStringList>

#include <vector>

class QPainterPath;

namespace ov::samples {

struct GlyphFont {
    QString path; // the file; ":/fonts/Belmor12.ttf" for the notation font
    QString package; // the Debian package; empty for the notation font
    QString design; // family name, e.g. "DejaVu Serif"
    QRawFont font; // loaded at a reference size
};

// Which fonts a source group takes: text faces or music faces.
enum class EFontGroup { Text, Music };

// The packages and file-name patterns of a group, in a fixed order.
QStringList FontPackages(EFontGroup group);

// The fonts of the group that are installed, in package order, then file
// name order within a package; the music group ends with the notation font.
// `listFolder` is dpkg's list folder (tests give their own).
std::vector<GlyphFont> FindGroupFonts(EFontGroup group, const QString& listFolder = QStringLiteral("/var/lib/dpkg/info"));

// The distinct designs of the fonts, sorted.
QStringList FontDesigns(const std::vector<GlyphFont>& fonts);

// The outline of the character at the pixel size, its origin on the
// baseline at (0, 0); empty when the font has no glyph for it.
QPainterPath GlyphOutline(const GlyphFont& font, char32_t character, double pixelSize);

// Whether the font is the program's notation font.
bool IsNotationFont(const GlyphFont& font);
// The outline of a glyph id of the notation font (NotationGlyphCode.h): its
// code, or the code in the private area where symbol fonts keep it.
QPainterPath NotationOutline(const GlyphFont& font, int id, double pixelSize);

} // namespace ov::samples
