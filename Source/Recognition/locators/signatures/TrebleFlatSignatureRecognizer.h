#pragma once

// TrebleFlatSignatureRecognizer: flat key signatures after a treble clef,
// found by a fixed chain of seven levels tried with every long line of the
// staff as the first flat's stem: each level looks at the lines following
// the previous flat's within two spaces, wants the bands of its flat's
// step and overlap in rows with the flat two levels before, and the
// network's word. Every chain of at least two flats becomes a candidate,
// so one printed series may give several; the locator keeps one.

#include "Recognition/locators/signatures/FlatSignatureRecognizer.h"

namespace ov {

class TrebleFlatSignatureRecognizer : public FlatSignatureRecognizer {
public:
    explicit TrebleFlatSignatureRecognizer(CLocPage* page);

    int FindInStaff(CLocStave& stave, TKeySigList& list, int used) override;
};

} // namespace ov
