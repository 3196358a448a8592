#pragma once

// Pages of text lines for the character network: words drawn with the
// fonts' own advances and spaces, as text is set, so that neighbours,
// descenders and dots fall as in print. Letter heights vary from page to
// page (8 to 60 pixels, most near the middle); now and then a word is set tighter than its font
// wants so that neighbours touch, and a glyph is cut by a thin gap of paper.
// Each glyph's truth is a symbol (class code = character code - 31, or the
// code of the character whose shape the face gives it; the box of its ink,
// the font's design); `owners` receives a picture of which glyph
// each pixel belongs to (TextObjects.h reads it).

#include "net-samples/GlyphSources.h"

#include <QImage>
#include <QStringList>

#include <vector>

namespace ov::samples {

class CTrainingPage;
class CSampleRandom;

// Letter (capital) heights of the text pages, pixels.
constexpr double kTextLineMinLetter = 8.0;
constexpr double kTextLineMaxLetter = 60.0;

// Makes a page of text lines in the fonts, the characters of `codes` taken
// in turn from a random start so that classes stay even, mixed with words
// and numbers met in scores ("Allegro moderato", "Ped.", "3 Str."). The
// owner picture has the page's size, Format_RGB32, each pixel 0 (paper) or
// the index + 1 of the symbol whose glyph covers it, grown a pixel beyond
// the glyph's edge. `letterHeight`, when given, receives the page's letter
// height (pixels), which its degradation is scaled by.
CTrainingPage MakeTextLinePage(const std::vector<const GlyphFont*>& fonts, const std::vector<int>& codes, CSampleRandom& random,
                               QImage& owners, double* letterHeight = nullptr);

// The owner index + 1 stored at a pixel of the owner picture (0 paper).
inline int OwnerAt(const QImage& owners, int x, int y)
{
    return static_cast<int>(reinterpret_cast<const quint32*>(owners.constScanLine(y))[x] & 0xFFFFFFu);
}

} // namespace ov::samples
