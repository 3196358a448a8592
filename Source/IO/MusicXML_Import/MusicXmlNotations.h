#pragma once

// TXmlNotations: what the notations element of one note element says, as
// the note reader uses it (tuplet, technical string and fret,
// articulations, ornaments) and as the slur, trill and dynamics readers
// complete it.

#include <QtCore/QtGlobal>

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

    // One tuplet element: its number, whether it starts or stops the
    // number's tuplet, the ratio its tuplet-actual and tuplet-normal
    // numbers give (0 when absent), and whether its placement is below.
    struct TTuplet {
        int number = 0;
        bool start = false;
        bool stop = false;
        int actual = 0;
        int normal = 0;
        bool below = false;
    };
    // A note names at most this many tuplets; further elements are ignored.
    static constexpr int kMaxTuplets = 4;
    // A tuplet ratio keeps 16 bits.
    static constexpr int kMaxTupletNumber = 0xFFFF;

    std::vector<TTuplet> tuplets;
    int string = 0;
    int fret = 0;
    int accent = kAbsent;
    int strongAccent = kAbsent;
    int staccato = kAbsent;
    int tenuto = kAbsent;
    std::array<TSlur, kSlurNumbers> slurs{};
    // Ornaments: a trill sign and the accidental of its upper note, the
    // numbers of the wavy lines the note starts and stops (bit n - 1 for
    // number n), and the turn and mordents with their sides (as the
    // articulation marks) and the accidentals of their upper and lower
    // notes (accidental codes, 0 none).
    static constexpr int kWavyLineNumbers = 6;
    bool trill = false;
    int trillAccidental = 0;
    int wavyLineStarts = 0;
    int wavyLineStops = 0;
    int turn = kAbsent;
    int invertedMordent = kAbsent;
    int mordent = kAbsent;
    int upperAccidental = 0;
    int lowerAccidental = 0;
    // The dynamics elements among the notations, in document order; they
    // belong to the XML document, which outlives the note's reading.
    std::vector<const COVXmlElement*> dynamics;

    bool HasArticulation() const
    {
        return accent != kAbsent || strongAccent != kAbsent || staccato != kAbsent || tenuto != kAbsent;
    }
    bool HasOrnamentMark() const
    {
        return turn != kAbsent || invertedMordent != kAbsent || mordent != kAbsent;
    }
    // A mark's byte in a stem's articulation record: below the chord 1,
    // above it -1.
    static signed char Side(int mark) { return static_cast<signed char>(mark == kBelow ? 1 : -1); }
};

// A note's time-modification: actual notes in the time of normal notes of
// the normal type (code 0 until known), and the note's own duration in
// divisions (0 for chord and grace notes, which take no time).
struct TXmlTimeModification {
    qint64 actual = 1;
    qint64 normal = 1;
    int normalCode = 0;
    qint64 duration = 0;
};

} // namespace ov
