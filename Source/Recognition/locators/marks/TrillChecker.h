#pragma once

// CTrillChecker: decides for one leftover object above a staff whether it
// is a trill sign ("tr"): it rebuilds the sign from the ink components of
// the page's object map (the first letter, the letter right of it and a
// tail piece), checks its size, proportions and ink distribution, refuses
// objects inside a recognised text line or with a letter close beside them
// (a letter of a word), and asks the trill network (class
// 201 a trill).
//
// A short-lived object of the leftover classification on one worker; it
// borrows the page store and changes only its object map's size limit.
// Boxes are x, y, width, height in page pixels.

#include "Recognition/Box.h"
#include "Recognition/networks/SymbolData.h"

namespace ov {

class CLocPage;
class CLocStaveParams;

// The network's class of a trill sign.
constexpr int kTrillClass = 201;

class CTrillChecker {
public:
    explicit CTrillChecker(CLocPage* page);

    // The rebuilt sign's box with the network's class, all zero when the
    // check stops early.
    void Check(tarvix::SymbolData& result, const CBox& object);
    // The component right of a narrow first letter; false when none is
    // taken.
    bool FindRightPart(CBox& part, const CBox& sign, const CLocStaveParams& params);

private:
    int Ink(const CBox& box) const;
    bool InsideText(const CBox& sign) const;
    // The text engine read the sign as a word of a line that holds more
    // words (the short syllables "le," and "do-" of a line of lyrics take
    // the trill's size and shape); a trill's line holds no more than a
    // number, a dynamic or other trills.
    bool IsLyricWord(const CBox& sign) const;
    // The other words of two letters or more that make a line lyrics.
    static constexpr int kLyricLineWords = 2;
    // Ink over half the sign's height in the half space just left or right
    // of it: a neighbouring letter of a word.
    bool HasLetterBeside(const CBox& sign, int spacing) const;

    CLocPage* m_pPage;
};

// Others' name of the same class.
using CTrillRecognizer = CTrillChecker;

} // namespace ov
