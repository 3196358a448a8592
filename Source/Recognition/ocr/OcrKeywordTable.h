#pragma once

// The keywords of the OCR interpreter: musical words and phrases (dynamics,
// crescendo and accelerando words, tempo words, repeat instructions,
// trills, octave marks), each with the kind of score object it makes, that
// object's type and, for spans, the text the span shows. Keys include
// misread forms of their words ("descel", "D.X. Al Coda") that catch those
// misreadings. Constant data, shared by every thread.

#include "Mac/MacMFC/Collections/String.h"

#include <cstdint>

namespace ov {

struct TOcrKeyword {
    char key[64];
    // The kind code of the object made ('dyns', 'cre-', 'acc-', 'temp',
    // 'repe', 'tri-', 'al8-').
    std::uint32_t kind;
    // The object's type as the score builder's creators take it.
    std::int32_t parameter;
    // 1 compares the key case-sensitively, 0 ignoring (ASCII) case.
    std::uint8_t exactCase;
    // The text of a created crescendo or accelerando span.
    char text[131];
};

// 76 records, then one with an empty key; the first match wins.
extern const TOcrKeyword OcrKeywordTable[77];

// Looks the text up: blanks trimmed, "~", "*", "@", "^" and "$" removed,
// double blanks made single; when that finds nothing, once more without
// ".", "-", "," and "_". The record's kind, parameter and text go to the
// outputs that are given.
bool FindOcrKeyword(const char* text, std::uint32_t* kind, std::int32_t* parameter, CString* spanText);

} // namespace ov
