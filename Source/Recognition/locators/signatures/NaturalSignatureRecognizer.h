#pragma once

// NaturalSignatureRecognizer: the series of naturals that cancel a key
// before a key change, found at the steps of the accidentals they cancel
// (eight tables: treble, bass, tenor and alto sharps and flats). A natural's
// two strokes (the left reaching up, the right down) are found with
// generated stroke tests, their vertical offset checked and the network's
// word taken; the same naturals found through two tables leave one
// candidate.

#include "Recognition/locators/signatures/KeySignatureRecognizer.h"

namespace ov {

// The network's class of a natural.
constexpr int kNaturalClassCode = 122;

class NaturalSignatureRecognizer : public KeySignatureRecognizer {
public:
    using KeySignatureRecognizer::KeySignatureRecognizer;

    int FindInStaff(CLocStave& stave, TKeySigList& list, int used) override;

    // The eight tables in the order they are tried (table 1 .. 8).
    static const TKeyPositions& Table(int n);
};

// Naturals 1 and 2 at or right of the start column into the candidate; the
// last column of natural 2's left stroke, or -1.
int FindFirstNaturals(const CLocStave& stave, int start, TKeySigCandidate& candidate, const TKeyPositions& table);
// Naturals 3 to 7 from the column on.
void CompleteNaturals(const CLocStave& stave, int column, const TKeyPositions& table, TKeySigCandidate& candidate);
// Whether at least three of the four strokes sit at the table's steps rather
// than a step higher or lower.
bool CheckNaturalPositions(const CLocStave& stave, const CBox& a, const CBox& b, const CBox& c, const CBox& d,
                           const TKeyPositions& table);
// The natural's box when the network calls it a natural, else empty.
CBox ClassifyNatural(const CLocStave& stave, const CBox& left, const CBox& right, int q);
// Among entries first .. end - 1, of two overlapping candidates (in rows,
// and in columns by at least 150 per mille of the narrower) the one with
// fewer naturals goes, on equal counts the one with the less even box
// widths; later entries move down. The number in use left.
int RemoveOverlappingNaturals(TKeySigList& list, int first, int end, int used);

} // namespace ov
