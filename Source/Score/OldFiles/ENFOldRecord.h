#pragma once

// CENFOldRecord: one record of a score file older than version 512, where
// every symbol of a system's staff is a record in the coordinates of the
// page. A record is read once (head and body) and keeps the values that the
// conversion into current objects uses; the other bytes are read past.
//
// Values are big-endian. A value the body table marks as scaled is taken
// from page dots into layout units (9144 per inch) as v x 9144 / r, r being
// the page's resolution, truncated toward zero. Version thresholds are
// inclusive lower bounds. A field the record's body does not set stays 0.
//
// The loading task's worker thread, for one load.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"

#include <array>

namespace ov {

class CENFReader;

// A point of a slur or tie in layout units.
struct SOldPoint {
    int x = 0;
    int y = 0;

    bool operator==(const SOldPoint& other) const { return x == other.x && y == other.y; }
};

// The four points of a slur or tie: start, first control, second control,
// end.
using SOldSlurSegment = std::array<SOldPoint, 4>;

class CENFOldRecord {
public:
    // The guitar chord's record, its fields packed in the order they are
    // read: two bytes, text fields of 4, 6 and 10 bytes, two bytes, then up
    // to 15 signed 16-bit values (native order), as many as the high four
    // bits of the first of those two bytes (the chord's grid).
    static constexpr int kChordRecordSize = 56;
    // Entries of an articulation set that a stem record fills.
    static constexpr int kArticulationEntries = 9;
    // 'stem' values above this duration code are multi-measure rests.
    static constexpr int kLongestDurationCode = 9;

    explicit CENFOldRecord(CENFReader& reader);

    // Reads the head, then the kind's body, at the page resolution r (the
    // caller makes sure it is above 0). Returns the count byte (0 to 255).
    int Read(int resolution);

    // --- Fields ---
    DWORD kind = 0;
    int count = 0;
    int flags = 0; // bit 1: hidden
    int originX = 0;
    CRect rect; // x from the system's left edge, y downward
    std::array<BYTE, kChordRecordSize> chord{};
    int value = 0;
    int spanId = 0;
    int extent = 0;
    int keyKind = 0;
    int number = 0;
    int number2 = 0;
    int headStep = 0; // staff step shifted left by 8
    int duration = 0;
    int durationArg = 0;
    int voice = 0; // -1: none
    int paramA = 0;
    int paramB = 0;
    int otherHand = 0;
    int stemFlags = 0; // 0: a rest; bit 3: stem up
    int articA = 0;
    int articB = 0;
    int articC = 0;
    int articD = 0;
    int fermata = 0;
    int articE = 0;
    int poolOffset = 0;
    int arpeggioKind = 0;
    SOldSlurSegment points{};
    int column = 0; // measure column of a barline record, -1 none

    // --- Derived values ---
    // Note-head number, key-signature accidental kind or trill kind.
    int Kind() const;
    int HeadStepCode() const { return headStep >> 8; }
    int ClefKind() const { return value & 0x7F; }
    bool IsMidMeasureClef() const { return (value & 0x80) != 0; }
    // The barline type of a 'barl' record; 1 for every other kind.
    int BarlineKind() const;
    bool HasEndingFlag() const { return (static_cast<unsigned>(number) & ~0xFu) != 0; }
    // Bit k - 1 stands for ending k.
    DWORD EndingMask() const;
    // 1 above, 255 below, 0 none.
    int Fermata() const;
    // Entries 0 to 8 of the stem's articulation set (0 none, 1 above, 255
    // below; the tremolo and bowing entries their own codes); the set's other
    // values are left as the caller's empty set has them.
    void Articulations(std::array<BYTE, kArticulationEntries>& entries) const;
    // The tuplet's ratio (n, m) and the text it shows.
    void TupletText(int& n, int& m, CString& text) const;
    // The voice modulo 4, keeping its sign (-1 stays -1).
    int Voice() const { return voice % 4; }
    bool IsRest() const;
    bool IsStemUp() const;
    bool IsHidden() const { return (flags & 2) != 0; }

private:
    void ReadHead(int resolution);
    void ReadBody(int resolution);
    void ReadSpanBody();
    void ReadSpanPieceBody();
    void ReadSlurBody(int resolution);
    void ReadStemBody();
    void ReadNoteBody();
    void ReadPedalBody(int resolution);
    void ReadChordBody();
    void ReadTrailingVoice(WORD firstVersion);

    int Byte();
    int Word();
    int SignedWord();
    int Scaled(int value, int resolution) const;
    void Skip(int bytes);

    CENFReader& m_reader;
    WORD m_version;
};

// Control points of a slur (or, with isTie, a tie) from its start and end
// points (segment 0 and 3): whether the segment changed (not when both ends
// are the same point).
bool ComputeSlurControls(SOldSlurSegment& segment, bool isTie);

} // namespace ov
