#pragma once

// CNoteChunk: one note head (kind 'note') of a chord held by a note stem
// (CStemChunk, its owner). It keeps where it sits, the printed accidental,
// its head shape, its velocity and its links to the ties and glissandi that
// start or end at it (INoteSpan).
//
// Staff-position code: the low 16 bits are a staff step (half a line space,
// growing upwards, 0x8000 the bottom line of a default staff); the bits
// 0x2F0000 select the staff: 0x80000 own, 0x200000 above, 0x10000 below.
//
// Accidental byte: 0x08 natural, 0x20 flat, 0x30 double flat, 0x80 sharp,
// 0xC0 double sharp, 0 none; 0x04 prints it in parentheses, which makes it
// count as no accidental for pitch and for the measure's accidentals.
//
// Ties form chains from head to head. A chain never closes on itself: a
// link that would close a circle is refused, and every walk along a chain
// is bounded. GUI thread.

#include "Mac/MacMFC/Point.h"
#include "Score/Chunks/NoteBaseChunk.h"

namespace ov {

class CStemChunk;
class INoteSpan;

class CNoteChunk : public CNoteBaseChunk {
public:
    static constexpr int kOwnStaff = 0x80000;
    static constexpr int kStaffAbove = 0x200000;
    static constexpr int kStaffBelow = 0x10000;
    static constexpr int kSelectorMask = 0x2F0000;

    static constexpr int kNatural = 0x08;
    static constexpr int kFlat = 0x20;
    static constexpr int kDoubleFlat = 0x30;
    static constexpr int kSharp = 0x80;
    static constexpr int kDoubleSharp = 0xC0;
    static constexpr int kParenthesis = 0x04;

    // Numbered parameters (GetParam, SetParamRaw).
    enum EParam { kParamAccidental = 0, kParamPosition = 1, kParamPositionOnly = 2, kParamVelocity = 3, kParamHeadShape = 4 };
    static constexpr int kHeadShapeCount = 6;

    // Room of a printed accidental: steps above and below the head, width in
    // quarters of a head width.
    struct SAccidentalSize {
        int above = 0;
        int below = 0;
        int width = 0;
    };

    // The located symbol the recognition matches heads against: two points
    // in page-image pixels (y downwards) and its orientation.
    struct SLocatedPoints {
        CPoint points[2];
        int orientation = 0;
    };

    // No stem, no ties or glissandi, left of the stem, accidental offset 0,
    // head shape 0, velocity 85.
    CNoteChunk(DWORD id, int position, int accidental);
    // The ties and glissandi forget the head.
    ~CNoteChunk() override;

    // ---- the accidental table ----
    // The alteration of the accidental kind (bits 0 and 1 ignored);
    // parenthesised accidentals and none give 0.
    static int AlterationOf(int accidental);
    // The accidental as it counts for pitch: 0 when parenthesised, else
    // without bits 0 and 1.
    static int SoundingAccidental(int accidental);
    static SAccidentalSize GetAccidentalSize(int accidental);

    // ---- stem and position ----
    CStemChunk* GetStem() const { return m_pStem; }
    // Set by the stem that takes or leaves the head.
    void SetStem(CStemChunk* stem) { m_pStem = stem; }
    int GetPosition() const { return m_position; }
    // Stores the code; the stem must re-sort its heads afterwards.
    void SetPositionRaw(int position) { m_position = position; }
    // The staff step of the position, without the staff selector.
    int GetStaffStep() const { return m_position & ~kSelectorMask; }
    int GetStaffSelector() const { return m_position & kSelectorMask; }
    bool IsLeftOfStem() const { return m_leftOfStem; }
    void SetLeftOfStem(bool left) { m_leftOfStem = left; }
    int GetAccidental() const { return m_accidental; }
    int GetAccidentalOffset() const { return m_accidentalOffset; }
    void SetAccidentalOffset(int offset) { m_accidentalOffset = offset; }
    int GetHeadShape() const { return m_headShape; }
    // The diatonic step and alteration cached when last written.
    int GetCachedStep() const { return m_step; }
    int GetCachedAlteration() const { return m_alteration; }
    void SetCachedPitchStep(int step, int alteration);

    // ---- numbered parameters ----
    // Kind 3 answers the effective velocity.
    int GetParam(int kind) const;
    // Stores without recording: 0 accidental, 1 and 2 position, 3
    // velocity, 4 head shape (0 to 5).
    void SetParamRaw(int kind, int value);

    // ---- drawing numbers ----
    // Ledger-line length for the line spacing: x 3 / 4 for grace heads
    // (kind 1), x 7 / 4 for whole notes and longer (kind 2), else x 6 / 4.
    static int GetLedgerLineLength(int spacing, int kind);
    // Head width for the line spacing: x 9 / 8, x 9 / 16 for grace heads.
    static int GetHeadWidth(int lineSpacing, bool grace);

    // ---- recognition ----
    // Whether the chosen point of the located symbol lies near the head's
    // recognition rectangle; distance gets the squared distance to its
    // centre (the vertical difference doubled on the symbol's side).
    bool FindNearPoint(const SLocatedPoints& located, int side, int& distance) const;

    // ---- ties and glissandi ----
    INoteSpan* GetTieIn() const { return m_pTieIn; }
    INoteSpan* GetTieOut() const { return m_pTieOut; }
    INoteSpan* GetGlissIn() const { return m_pGlissIn; }
    INoteSpan* GetGlissOut() const { return m_pGlissOut; }
    // 0 the incoming tie, 1 the outgoing one.
    INoteSpan* GetTie(int which) const { return which == 0 ? m_pTieIn : m_pTieOut; }
    // The head the outgoing tie leads to / the incoming tie comes from.
    CNoteChunk* GetTiedTo() const;
    CNoteChunk* GetTiedFrom() const;
    // The first head of the tie chain this head belongs to.
    CNoteChunk* GetChainStart() const;
    // Whether the head lies on this head's chain: direction < 0 only before
    // it, > 0 only after it, 0 either way (the head itself counts).
    bool ChainContains(const CNoteChunk& head, int direction) const;
    // The tie calls this: as end it becomes the incoming tie, else the
    // outgoing one; none clears. False, changing nothing, when the link
    // would close a tie chain into a circle.
    bool SetTie(INoteSpan* tie, bool isEnd);
    void SetGlissando(INoteSpan* glissando, bool isEnd);
    // The recognition builder names a tie by id before it exists: the id
    // waits in the reference row as if read from a file.
    void SetPendingTieId(bool isEnd, DWORD id);

    // ---- record ----
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    void ResolveReference(CScoreObject* object) override;
    // Ties and glissandi kept only as read name their objects by stored id.
    bool KeepsStoredIds() const override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void DropLinks() override;
    // A head does not move with the selection by itself.
    bool MovesWithSelection() override;

private:
    // Row 1 of the pending ids: tie in, tie out, glissando in, glissando out.
    enum ELinkSlot { kTieInSlot = 0, kTieOutSlot = 1, kGlissInSlot = 2, kGlissOutSlot = 3, kLinkSlots = 4 };

    INoteSpan*& LinkOf(int slot);
    DWORD StoredLinkId(int slot) const;
    // Whether linking the tie as incoming (isEnd) or outgoing would make the
    // chain run into this head again.
    bool WouldCloseCircle(const INoteSpan& tie, bool isEnd) const;

    CStemChunk* m_pStem = nullptr;
    int m_position;
    bool m_leftOfStem = true;
    int m_accidental;
    int m_accidentalOffset = 0;
    int m_step = 0;
    int m_alteration = 0;
    int m_headShape = 0;
    INoteSpan* m_pTieIn = nullptr;
    INoteSpan* m_pTieOut = nullptr;
    INoteSpan* m_pGlissIn = nullptr;
    INoteSpan* m_pGlissOut = nullptr;
};

} // namespace ov
