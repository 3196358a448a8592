#pragma once

// TXmlNotations: what the notations element of one note element says, as
// the note reader uses it (tuplet, technical string and fret,
// articulations) and as the slur and dynamics readers complete it.

#include <array>
#include <vector>

namespace ov {

class COVXmlElement;

struct TXmlNotations {
    // Articulation marks.
    enum EMark { kAbsent = 0, kPresent = 1, kBelow = 2 };
    // Slur entry placement and type.
    enum ESlurPlacement { kSlurNoPlacement = 0, kSlurAbove = 1, kSlurBelow = 2 };
    enum ESlurType { kSlurNone = 0, kSlurStart = 1, kSlurStop = 2, kSlurContinue = 3 };
    static constexpr int kSlurNumbers = 6;

    struct TSlur {
        int placement = kSlurNoPlacement;
        int type = kSlurNone;
    };

    bool tuplet = false;
    int tupletNumber = 0;
    bool tupletStop = false;
    int string = 0;
    int fret = 0;
    int accent = kAbsent;
    int strongAccent = kAbsent;
    int staccato = kAbsent;
    int tenuto = kAbsent;
    std::array<TSlur, kSlurNumbers> slurs{};
    // The dynamics elements among the notations, in document order; they
    // belong to the XML document, which outlives the note's reading.
    std::vector<const COVXmlElement*> dynamics;

    bool HasArticulation() const
    {
        return accent != kAbsent || strongAccent != kAbsent || staccato != kAbsent || tenuto != kAbsent;
    }
};

} // namespace ov
