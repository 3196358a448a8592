#pragma once

// CArticulationSet: the 15-byte articulation record of a stem (signed
// bytes). Bytes 0 to 6 are marks (staccato, accent, soft accent, turn,
// tenuto, mordent, inverted mordent): less than 0 above the chord, greater
// than 0 below it, 0 none. Byte 7 counts the single-note tremolo strokes (0
// to 4); byte 8 is the bowing (-1/+1 down bow, -2/+2 up bow, negative above);
// byte 9 is 1 for sforzato, 2 for sforzando (drawn with the marks above).
// Bytes 10, 11 and 12 are the playback percentages of staccato length,
// tenuto lengthening and accent strength (bit 7 set: no change); bytes 13
// and 14 are the accidental codes shown above and below an ornament.

#include <array>
#include <cstddef>

namespace ov {

struct CArticulationSet : std::array<signed char, 15> {
    enum EByte : std::size_t {
        kStaccato = 0,
        kAccent = 1,
        kSoftAccent = 2,
        kTurn = 3,
        kTenuto = 4,
        kMordent = 5,
        kInvertedMordent = 6,
        kTremolo = 7,
        kBowing = 8,
        kSforzato = 9,
        kStaccatoLength = 10,
        kTenutoLength = 11,
        kAccentVelocity = 12,
        kOrnamentAccidentalAbove = 13,
        kOrnamentAccidentalBelow = 14,
    };
    // What CStemChunk::SetArticulation sets (1 to 15).
    enum EKind {
        kSetStaccato = 1,
        kSetTenuto = 2,
        kSetAccent = 3,
        kSetSoftAccent = 4,
        kSetTremolo1 = 5,
        kSetTremolo4 = 8,
        kSetDownBow = 9,
        kSetUpBow = 10,
        kSetSforzando = 11,
        kSetSforzato = 12,
        kSetTurn = 13,
        kSetMordent = 14,
        kSetInvertedMordent = 15,
    };
    // The accent kinds of the MIDI accent group: 4 sforzato, 5 sforzando
    // (both +30 %), 6 soft accent, 7 accent (byte 12 percent).
    enum EAccentKind { kAccentSforzato = 4, kAccentSforzando = 5, kAccentSoft = 6, kAccentNormal = 7 };
    static constexpr int kSforzatoPercent = 30;

    // Marks and ornament bytes 0; the percentages from application settings
    // 1068, 1064 and 1065 (50, 30 and 15 when unset).
    static CArticulationSet CreateDefault();

    // One of bytes 0 to 6 or byte 8 negative, or byte 9 set.
    bool HasMarksAbove() const;
    // One of bytes 0 to 6 positive.
    bool HasMarksBelow() const;
    // Negative bytes among 0 to 6 become 0, and bytes 8 and 9 whatever
    // their sign (a bowing mark below goes with the marks above).
    void ClearMarksAbove();
    // Positive bytes among 0 to 6 become 0; bytes 8 and 9 stay.
    void ClearMarksBelow();
    // Sets the mark of the kind (1 to 15), above or below where the mark
    // has a side; an ornament clears the other ornaments and both ornament
    // accidentals. False, changing nothing, for another kind.
    bool Set(int kind, bool above);

    // The played length of a staccato note of the length (ticks): byte 10
    // percent of it, at least one tick; unchanged with bit 7 set.
    int GetStaccatoTicks(int ticks) const;
    // A tenuto note lengthened by byte 11 percent; unchanged with bit 7 set.
    int GetTenutoTicks(int ticks) const;
    // The velocity an accent of the kind gives a note of the velocity:
    // kinds 4 and 5 raise it by 30 %, kinds 6 and 7 by byte 12 percent
    // (unchanged with bit 7 set); at most 127.
    int GetAccentVelocity(int accentKind, int velocity) const;
};

} // namespace ov
