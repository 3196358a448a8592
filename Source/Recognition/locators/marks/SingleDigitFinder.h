#pragma once

// CSingleDigitFinder: the single-digit check of the leftover
// classification. An unexplained object near a staff is a fingering digit
// (1 to 5) when it keeps clear of the staff's clef and signatures, has a
// digit's size for the staff, is not part of a recognised word and the
// single-digit network names it. The digits found stay, in the order
// found, as the page store's fingering candidates until its fingering pass
// turns them into items.
//
// The page store owns one and borrows itself to it; one worker, no locks.
// Boxes are (x, y, width, height) in page pixels.

#include "Recognition/Box.h"

#include <cstdint>

class QString;
#include <vector>

namespace ov {

class CLocPage;
class CLocStaveParams;

struct TFoundDigit {
    CBox box;
    std::int32_t digit = 0;
    // Whether the digit stands as a fingering is printed: no ink in the
    // ring one pixel outside its box (off the staff's lines), where a
    // stroke cut out of a letter or another symbol touches it, and no word
    // of two letters or more around it (a letter of the lyrics).
    bool standsFree = true;
};

using TFoundDigits = std::vector<TFoundDigit>;

class CSingleDigitFinder {
public:
    explicit CSingleDigitFinder(CLocPage* page);

    // Empties the list (its storage kept).
    void Clear();
    // True when the box of staff `staff` (its parameters give the space)
    // was taken as a digit and appended.
    bool CheckCandidate(const CBox& box, int staff, const CLocStaveParams& params);
    // True when a recognised word of the page covers the box to 750 per
    // mille of its area, or when the page has no text engine.
    bool IsInsideText(const CBox& box) const;
    // The same for the words of two letters or more only.
    bool IsInsideLetteredWord(const CBox& box) const;

    const TFoundDigits& GetDigits() const { return m_digits; }
    TFoundDigits& GetDigits() { return m_digits; }

private:
    // Whether an item of the clef, key or time locator on the staff shares
    // a column with the box.
    bool HitsStaffSignature(const CBox& box, int staff) const;
    // The ink of the ring around the box (see TFoundDigit).
    int InkAround(const CBox& box, int staff) const;
    // Whether a recognised word the predicate accepts covers the box to
    // 750 per mille of its area (true without a text engine).
    bool IsInsideWord(const CBox& box, bool (*counts)(const QString&)) const;

    CLocPage* m_pPage;
    TFoundDigits m_digits;
};

} // namespace ov
