#pragma once

// The cut-outs of the character network as the text recogniser meets them:
// the page is cut into connected ink objects (ink 170 or darker, as the
// network library's VerScanner finds them) and each object, or each glyph's
// objects together, becomes a sample:
//   - a glyph whose objects hold its ink alone: the box of all of them, with
//     the glyph's class (i and j with their dots, a character cut apart by a
//     gap put back together, as the recogniser's merges join them);
//   - a piece of a glyph that print draws in pieces: the dot of i, j, !, ?,
//     : and ; as the full stop, the tail of ; and the shaped strokes of "
//     as the comma, the bars of = as the hyphen; its other pieces (the
//     straight strokes of ", which are the bar of l, I, 1 and |) are not
//     asked about;
//   - a piece of any other glyph (cut by a gap or worn apart) and an object
//     holding two glyphs that touch: no class (kNoClassCode), every output
//     trained towards -1, so that the network answers them below the merge
//     rules' 0.67; a bar-shaped piece is not asked about, as the merge
//     rules join pieces read as l, I, 1 or | back into their letter, nor is
//     a speck of a few pixels, the full stop of small print, which the
//     merge rules join back too.
// Ink that belongs to no glyph (specks) is left out.

#include <QImage>

namespace ov::samples {

class CTrainingPage;
struct PageDegradation;

// Replaces the page's glyph truth (symbol i owns the owner picture's value
// i + 1) by the labelled objects of the page as it now is; `degradation`
// is what was done to the page since the owners were drawn (null for none).
void LabelTextObjects(CTrainingPage& page, const QImage& owners, const PageDegradation* degradation);

} // namespace ov::samples
