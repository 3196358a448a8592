#pragma once

// KeySignatureRecognizer: the base of the key-signature recognisers, each
// of which knows one clef family and one accidental kind. FindAll searches
// the staves of the page store in order; the generic FindInStaff finds one
// series after another along a staff through FindNextSignature (the first
// two accidentals) and CompleteSignature (the rest), each series becoming a
// candidate of the caller's list. The base finds nothing; the sharp, flat
// and natural recognisers fill the steps in.

#include "Recognition/locators/signatures/KeySigCandidate.h"

#include <array>

namespace ov {

class CLocPage;
class CLocStave;

using TKeySigList = std::array<TKeySigCandidate, kKeySigCandidates>;

class KeySignatureRecognizer {
public:
    explicit KeySignatureRecognizer(CLocPage* page);
    virtual ~KeySignatureRecognizer();
    KeySignatureRecognizer(const KeySignatureRecognizer&) = delete;
    KeySignatureRecognizer& operator=(const KeySignatureRecognizer&) = delete;

    // Every staff store of the page in index order up to the first empty
    // slot; the number of entries in use.
    virtual int FindAll(TKeySigList& list);
    // One staff's series from its left end + 10, each next one 4 pixels
    // right of the last box of the one before; the new number in use. The
    // list never takes more than its 128 entries.
    virtual int FindInStaff(CLocStave& stave, TKeySigList& list, int used);
    virtual void InitCandidate(TKeySigCandidate& candidate);
    // The first two accidentals at or right of the start column into the
    // candidate; -1 when there are none.
    virtual int FindNextSignature(CLocStave& stave, int start, TKeySigCandidate& candidate);
    // Accidentals 3 to 7 appended.
    virtual void CompleteSignature(CLocStave& stave, TKeySigCandidate& candidate);

protected:
    // The staff's left and right end columns.
    static int StaffLeft(const CLocStave& stave);
    static int StaffRight(const CLocStave& stave);
    // The entry at `used` prepared for a search: staff index and the
    // class's fields.
    TKeySigCandidate& Prepare(CLocStave& stave, TKeySigList& list, int used);

    CLocPage* m_pPage = nullptr;
};

} // namespace ov
