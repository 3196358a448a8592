#pragma once

// The cut-outs of the character network as the text recogniser meets them:
// the page is cut into connected ink objects (ink 170 or darker, as the
// network library's VerScanner finds them) and each object, or each glyph's
// objects together, becomes a sample:
//   - a glyph whose objects hold its ink alone: the box of all of them, with
//     the glyph's class (i and j with their dots, a character cut apart by a
//     gap put back together, as the recogniser's merges join them);
//   - a piece of a glyph that print draws in two pieces: the dot of i, j,
//     !, ?, : and ; as the full stop (where the glyph has it: above the stem
//     of i and j and the tail of ;, below the stroke of ! and ?), the tail
//     of ; and the shaped strokes of " as the comma, the bars of = as the
//     hyphen; its other pieces (the straight strokes of ", which are the bar
//     of l, I, 1 and |) are not asked about, nor are the pieces of such a
//     glyph cut by a gap or worn into more than two;
//   - a piece of any other glyph (cut by a gap or worn apart) and an object
//     holding two glyphs that touch: no class (kNoClassCode), every output
//     trained towards -1, so that the network answers them below the merge
//     rules' 0.67; a bar-shaped piece is not asked about, as the merge
//     rules join pieces read as l, I, 1 or | back into their letter, nor is
//     a speck of a few pixels, the full stop of small print, which the
//     merge rules join back too.
// A glyph of a degraded page worn down to a part of itself (a bracket to its
// stem, a letter to a speck) is not asked about: what is left no longer
// shows its class, as the other sources leave out a symbol worn away. Ink
// that belongs to no glyph (specks) is left out.

#include <QImage>

namespace ov::samples {

class CTrainingPage;
struct PageDegradation;

// Replaces the page's glyph truth (symbol i owns the owner picture's value
// i + 1) by the labelled objects of the page as it now is; `degradation`
// is what was done to the page since the owners were drawn (null for none).
void LabelTextObjects(CTrainingPage& page, const QImage& owners, const PageDegradation* degradation);

} // namespace ov::samples
