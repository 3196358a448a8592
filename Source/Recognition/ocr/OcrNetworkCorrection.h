#pragma once

// The own text engine's corrections by the symbol network: the network's
// text recogniser reads the same bands independently, and its findings
// (boxes with ranked candidates) add characters the character recogniser
// missed, join pieces of one character, rescue rejected characters and
// replace doubtful ones, each by per-class confidence thresholds. Then dots
// and commas that touch other characters go, and the umlaut letters are read
// once more by Tesseract, one character at a time. Texts stay single bytes
// (Mac OS Roman for the letters beyond ASCII) until the engine converts its
// finished results. The tables are constant; the steps run on the page's
// worker thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/ocr/OcrResults.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ov {

struct SOcrPictures;

using TOcrFindings = std::vector<std::shared_ptr<tarvix::ComplexSymbolData>>;

// The network's text classes: class c is the character c + 31 (1 a blank,
// 17-26 the digits, 34-59 the capitals, 66-91 the small letters), class 0
// "X".
constexpr int kTextClassCount = 96;
bool IsLetterOrDigitClass(int textClass);
bool IsDigitClass(int textClass);

// The one-character text of the class; empty outside the classes.
CString ClassToText(int textClass);
// The class of a one-character text, of "_" and a capital, or of the
// recogniser's punctuation labels ("sa" to "st"); 0 for anything else.
int TextToClass(const CString& text);

// The per-class thresholds of the merge, by the best candidate's class.
struct SOcrClassThresholds {
    // Least best confidence to add an unmatched finding.
    float add;
    // A best confidence below this rejects the matched symbol.
    float reject;
    // Least best confidence when a rejected symbol's second reading names
    // the class.
    float alternative;
    // Least best and greatest runner-up confidence to replace a rejected
    // and a recognised symbol.
    float rejectedBest;
    float rejectedRunnerUp;
    float recognisedBest;
    float recognisedRunnerUp;
};
const SOcrClassThresholds& ThresholdsOf(int textClass);

// The finding's box in page pixels.
CRect FindingBox(const tarvix::ComplexSymbolData& finding);
// By x, then y.
void SortFindings(TOcrFindings& findings);

// The symbol (at the cursor, or before it) that lies inside the finding's
// box grown by a pixel becomes the cursor; with a confident letter or digit
// the other symbols inside go, and the cursor symbol is marked Group 4.
// False when no symbol lies inside.
bool FindSymbolsInBox(std::vector<TOcrSymbol>& symbols, std::size_t& cursor,
                      const tarvix::ComplexSymbolData& finding);
// The symbol takes the finding's best letter, digit or sign (a letter keeps
// its case), accepted; false, changing nothing, for any other class.
bool ApplyFinding(TOcrSymbol& symbol, const tarvix::ComplexSymbolData& finding);
// Merges the sorted findings into the symbols, which are ordered by left
// edge.
void MergeFindings(const TOcrFindings& findings, std::vector<TOcrSymbol>& symbols);
// Accepted "." and "," that overlap a neighbouring symbol go.
void RemoveStrayPunctuation(std::vector<TOcrSymbol>& symbols);

// The single byte of what Tesseract reads for an umlaut letter: "a" and "&"
// ä, "0", "O" and "Q" ö, "U" Ü, "u", "m" and "£" ü, "B" ß, any other text
// its own Mac OS Roman form.
CString UmlautFromTesseract(const CString& utf8);
// Tesseract's reading of an umlaut letter replaces the symbol's when it is
// one symbol that differs from it (its group and second reading come
// along); true when it did.
bool TakeUmlautReading(TOcrSymbol& symbol, const std::vector<TOcrSymbol>& read);
// Reads every ä, ö, ü and ß (either case) once more with Tesseract from
// the OCR picture, as one character; a single different answer replaces
// the symbol's reading.
void CheckUmlauts(const SOcrPictures& pictures, std::vector<TOcrSymbol>& symbols);

} // namespace ov
