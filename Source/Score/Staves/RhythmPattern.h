#pragma once

// Rhythm codes: a group's rhythm as text, two characters per note or rest
// (a duration letter, "A" to "I" for notes of codes 1 to 9 and "a" to "i"
// for rests, then "0" + the dots), so that groups of the same rhythm
// compare equal; and such a pattern described in words for the question
// that offers a tuplet to similar groups.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class CChunk;

// Appends the code of a note or rest (a duration chunk; a rest by its kind
// 'rest'); nothing for any other chunk.
void AppendRhythmCode(CString& pattern, const CChunk& chunk);
void AppendRhythmCodeOf(CString& pattern, bool rest, int durationCode, int dots);
// The distinct codes in byte order (notes before rests, shorter values
// after longer, fewer dots first), joined by ", " and " and " before the
// last: "quarter notes and eighth dotted rest". A trailing odd character
// is ignored.
CString DescribeRhythmPattern(const CString& pattern);

} // namespace ov
