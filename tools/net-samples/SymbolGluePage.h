#pragma once

// Pages of the symbols that the symbol network glue and the key-signature
// recognisers show the musical-symbol network, standing on staves as print
// places them: whole notes (97), block rests (112), the quarter to 128th
// rests (114 to 119), sharps, flats, naturals, double flats and double
// sharps (120 to 124) on every step, common and cut time (125, 126), whole
// time signatures as stacks of two numbers (127 to 132, 152 to 156, 160 to
// 166), pedal press marks and release stars below the staff (158, 159),
// from the music fonts and the notation font, block rests, sharps and flats
// also drawn in code. The codes its callers reject
// are catch-alls, one family of shapes each (kGlueCatchAlls): clefs, note
// heads, dynamics letters, text, brackets, beam and stem pieces, noise,
// other marks, and chords as the glue grows them (heads on one stem with
// the tie ends and the barline that touch them, or a chord's staggered
// accidentals that the staff lines join), which take more turns than the
// others. Each symbol's truth is
// the box of its ink; a sharp, flat or natural is recorded a second time
// with the box its key-signature recogniser classifies as the related box
// (KeyAccidentalBox).

#include <QRect>

#include <vector>

namespace ov::samples {

class CTrainingPage;
class CSampleRandom;
struct GlyphFont;
struct TrainingStaff;

// The catch-all families of the codes the callers reject.
constexpr int kGlueClefs = 96;
constexpr int kGlueHeads = 98;
constexpr int kGlueDynamics = 99;
constexpr int kGlueText = 100;
constexpr int kGlueBrackets = 101;
constexpr int kGlueBeamsStems = 102;
constexpr int kGlueNoise = 103;
constexpr int kGlueMarks = 104;
constexpr int kGlueChords = 105;
constexpr int kGlueCatchAlls[] = { kGlueClefs, kGlueHeads, kGlueDynamics, kGlueText, kGlueBrackets, kGlueBeamsStems, kGlueNoise, kGlueMarks,
                                   kGlueChords };

// The box the key-signature recogniser of the accidental (120 sharp, 121
// flat, 122 natural) classifies for the accidental whose ink box is `ink`
// at staff step `step` (0 the top line, one step half a staff space), S the
// staff's whole-pixel space: for a sharp and a natural the strokes' columns
// widened by d = (S + 1) / 3 each way, three staff spaces (three and a
// half for a natural) high round the step; for a flat S + 1 wide from the
// stem (or three pixels left of it), from two spaces above its step to
// one space below less four pixels. `variant` (0 or 1) picks the flat's
// stem column. Empty for other codes.
QRect KeyAccidentalBox(int code, const QRect& ink, int step, const TrainingStaff& staff, int variant);

// A page of `staves` staves of these symbols, the classes of `codes` and
// the catch-alls taking turns, each drawn from a font of `musicFonts` or
// `textFonts` that has it, or in code.
CTrainingPage MakeSymbolGluePage(const std::vector<const GlyphFont*>& musicFonts, const std::vector<const GlyphFont*>& textFonts,
                                 const std::vector<int>& codes, int staves, CSampleRandom& random);

} // namespace ov::samples
