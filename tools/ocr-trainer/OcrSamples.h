#pragma once

// The training glyphs of the character classifier: the 67 classes drawn in
// free fonts of Debian packages (regular, italic and bold; 8 to 24 pt at
// 300 dpi), made to look scanned, cut with the program's blob extraction
// and measured with the recogniser's own glyph view and 183 features.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace ov {
class CImage;
}

namespace ov::ocrtrainer {

constexpr int kClassCount = 67;

// A class: its label code and the character drawn for it.
struct TGlyphClass {
    const char* code;
    char32_t character;
};

// The classes in range-table order (class index 0 .. 65), then "gs".
const std::array<TGlyphClass, kClassCount>& GlyphClasses();
// The class index of a label code; -1 when unknown.
int ClassOfCode(const char* code);

enum class EGlyphStyle { Regular, Italic, Bold };

// A font file of a design and style.
struct TTrainingFont {
    QString design;
    EGlyphStyle style;
    QString path;
};

// The installed fonts of the recipe, in a fixed order.
std::vector<TTrainingFont> TrainingFonts();

struct TGlyphSample {
    int glyphClass = 0;
    int font = 0; // index into TrainingFonts()
    int points = 0;
    bool degraded = false;
    std::vector<double> features; // 183
};

// Every class of the font at each size, clean and degraded (seeded by the
// seed, font, size and class). Glyphs the font lacks are skipped.
std::vector<TGlyphSample> MakeSamples(const std::vector<TTrainingFont>& fonts, int fontIndex, std::uint32_t seed);

// The 183 features of a picture whose set bits are ink, as the recogniser
// measures a glyph: its trimmed, normalised view.
std::vector<double> MeasureGlyph(const CImage& glyph);

} // namespace ov::ocrtrainer
