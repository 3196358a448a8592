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
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ScoreObjectCast.h"


namespace ov {

class CChunkBox;
class COperationRecorder;
class CPasteAssociationsMap;
class CStemChunk;
class CTabulatureNoteChunk;
class CTabulatureStemChunk;
class INoteSpan;
struct SPasteOptions;

class CNoteChunk final : public CNoteBaseChunk {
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
    // The drag handle of the head (hit-area kind) and its sub-kind.
    static constexpr int kHandlePosition = 6;
    static constexpr int kHitAreaKind = 1;
    // The box flag of the accidental's box, which the stem registers beside
    // the head box.
    static constexpr int kAccidentalBox = 0x100;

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
    // Whether the byte is none or an accidental the table gives a size: the
    // only ones the program stores, and the only ones it can lay out.
    static bool IsKnownAccidental(int accidental);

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

    // ---- pitch ----
    // What spelling a pitch gives the head: its position (with the head's
    // staff selector) and the accidental to print; found is false on a
    // percussion staff whose drum map has no position for the pitch.
    struct SSpelling {
        bool found = false;
        int position = 0;
        int accidental = 0;
    };
    // The clef kind in force for the head: its event's own clef, else its
    // measure's start clef, else treble.
    int GetClefKindInForce() const;
    // The diatonic step (C = 0, middle C 35) of a position under that clef.
    int GetPitchStep(int position) const;
    // The alteration in force at a diatonic step before or after the head's
    // column (key signature and the accidentals met so far in the measure);
    // 0 without a column or for a negative step.
    int GetAlterationInForce(int step, bool before) const;
    // The pitch the head would sound at the position with the accidental:
    // from the drum map on a percussion staff (own stored position; 0
    // outside the map), 0 on a tablature staff, else step, accidental or
    // the alteration in force. A parenthesised accidental counts as none.
    int ComputeMidiPitch(int position, int accidental) const;
    // The head's own pitch; without ownOnly the pitch of its tie chain's
    // first head.
    int GetMidiPitch(bool ownOnly) const;
    // How the pitch is written at the head's place: spelled in the key in
    // force, placed by the clef, the accidental left out when already in
    // force and a natural added when another one is.
    SSpelling SpellPitchPosition(int pitch) const;
    // The caches the record keeps: step and alteration under the clef and
    // the accidentals in force (a tie continuation without its own natural
    // takes the alteration of the head it is tied from) and the pitch. A
    // head outside a column, or on a percussion or tablature staff, keeps
    // its step and alteration as they are.
    void RefreshPitchCaches();

    // ---- numbered parameters ----
    // Kind 3 answers the effective velocity.
    int GetParam(int kind) const;
    // Stores without recording: 0 accidental, 1 and 2 position (these
    // three re-sort the stem; a position also refreshes the MIDI note's
    // pitch), 3 velocity (the MIDI note takes the effective velocity), 4
    // head shape (0 to 5).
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
    // Octaves the head sounds away from where it is written: its stem's
    // ottava lines (0 without a stem).
    int GetOttavaShift() const;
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

    // ---- editing ----
    // Stores a numbered parameter as COpNoteParam applies it: kind 1 moves
    // the whole tie chain (a head already at the position ends the walk).
    void ApplyParam(int kind, int value);
    // Recorded with an undo history (COpNoteParam), else applied directly.
    // When the head on the beam's side of a beamed chord moves within its
    // staff, the beam's end at this stem moves by as many steps.
    bool SetPosition(COperationRecorder& recorder, int position, bool thisOnly);
    // "Insert accidental": this head and every head it is tied to.
    bool SetAccidental(COperationRecorder& recorder, int accidental);
    // This head's accidental alone (a transposition spells every head of a
    // tie chain on its own).
    bool SetOwnAccidental(COperationRecorder& recorder, int accidental);
    void SetAccidentalRaw(int accidental);
    bool SetHeadShape(COperationRecorder& recorder, int shape);
    bool SetVelocity(COperationRecorder& recorder, int velocity);
    // An absolute velocity made relative to the dynamic in force: value x
    // 100 / the dynamic's velocity (at least 1); without a dynamic in force
    // the value as it is.
    bool SetVelocityScaled(COperationRecorder& recorder, int value);
    // Records the spelled position and accidental; false, changing nothing,
    // when a percussion staff's map has no position for the pitch.
    bool SpellPitch(int pitch, COperationRecorder& recorder);
    // The pitch of its tie chain's first head (GetMidiPitch without
    // ownOnly).
    int GetSoundingPitch() const override;

    // Records the pitch (SpellPitch) on the head, its tie chain and every
    // head of the measures its ties reach that would otherwise sound
    // differently, so that only the chain changes its sound; then the MIDI
    // note takes the new pitch.
    bool SetPitch(int pitch, COperationRecorder& recorder);

    // ---- the chord (NoteChunkStem.cpp) ----
    // The stem gives the head up and the head is destroyed: the object
    // must not be used afterwards.
    void RemoveFromStem();
    // A new head with a new id in the stem (COpNoteIns, or the stem's
    // AddNewNote without an undo history), then its position recorded
    // (kind 1); none when the stem refuses it.
    static CNoteChunk* Insert(COperationRecorder& recorder, CStemChunk& stem, int position);
    // Into another stem (COpNoteHeadChgStem, or directly); false without a
    // stem of its own.
    bool ChangeStem(COperationRecorder& recorder, CStemChunk& stem);
    // Quarters of a head width from the column: the stem's offset, + 4 for
    // a head right of the stem in a chord that also has heads left of it.
    int GetHeadColumn() const;
    // Whether the column's arpeggio reaches the head's position: within its
    // top and bottom, open on a side where its chain goes on.
    bool IsInArpeggioRange() const;

    // ---- creating and deleting ties and glissandi ----
    bool CanTie() const;
    // The head a tie from here would end at: the next chunk of the own
    // voice, then of voices 0 to 3 (each across measures), the earliest
    // stem with a head at exactly this position; none when the column is
    // the staff's last, when that head is tied already, or when its column
    // lies more than two columns of the system on (two columns on only at
    // the same or an earlier place of the measure).
    CNoteChunk* FindNextPartner() const;
    // The head at this position in a stem of the column just before; none
    // when it is tied onwards already.
    CNoteChunk* FindPreviousPartner() const;
    // The head of the same index (from the lowest) in the next stem of the
    // voice; none when that chunk is no stem or has fewer heads.
    CNoteChunk* FindGlissandoPartner() const;
    // "Insert tie" through the installed span operations: none when this
    // head already has an outgoing tie with an end or the other an incoming
    // tie with a start.
    INoteSpan* CreateTie(COperationRecorder& recorder, CNoteChunk& other, bool hidden, int placement);
    // Placement 1 (above) for heads up to the middle line, else 0.
    INoteSpan* CreateTieTo(COperationRecorder& recorder, CNoteChunk& other, bool hidden);
    INoteSpan* TieToPartner(COperationRecorder& recorder, bool hidden, int placement);
    INoteSpan* TieToPartnerDefault(COperationRecorder& recorder, bool hidden);
    // "Insert glissando" to the glissando partner through the installed
    // span operations; none without a partner, when this head already has
    // an outgoing glissando or the partner an incoming one.
    INoteSpan* CreateGlissando(COperationRecorder& recorder);
    bool DeleteTieOut(COperationRecorder& recorder);
    bool DeleteGlissandoOut(COperationRecorder& recorder);

    // ---- page view (NoteChunkPage.cpp) ----
    // Every box but the accidental's: the position handle (kind 1, handle
    // 6, able to reach the staves above and below) at the box's middle and
    // the head's position.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // What Draw puts on the page for a head box: at the box's anchor (the
    // stem's line) a grace head or a head of the stem's value and the
    // head's shape, the accidental (0 for none) at the right edge of the
    // head's accidental box in the same row; the state gains 1 when the
    // head is selected and 0x10 when its stem is hidden.
    struct SDrawing {
        DWORD stateFlags = 0;
        int voice = -1;
        bool grace = false;
        int x = 0;
        int durationCode = 0;
        int position = 0;
        // The head stands left of the stem line: its glyph ends at the
        // anchor, else it starts there.
        bool leftOfStem = true;
        int headShape = 0;
        int accidental = 0;
        int accidentalX = 0;
    };
    SDrawing GetDrawing(const CChunkBox& box, DWORD stateFlags) const;
    // The accidental's box draws nothing; a head box draws GetDrawing.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // A drag of the position handle: the head's position becomes y's step
    // with y's staff selector (kind 1); crossing the middle line flips the
    // stem; the stem's slurs take its direction; the MIDI note takes the
    // new pitch and, when the position changed, is played (PlayPreview).
    // A selected head would move the whole selection, which is the page
    // view's: it is left where it is.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // The head in the step "Delete notehead".
    bool Delete(COperationRecorder& recorder) override;
    // The accidental's box deletes only the accidental; any other box the
    // head, its glissandi and ties (with an undo history its values are
    // recorded first so that undo restores them).
    bool Delete(COperationRecorder& recorder, const CChunkBox* box);
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    bool MatchesTool(const CChunkBox* box, DWORD toolFlags, UINT command, int mode) const;
    // The stem's command.
    UINT GetCommandId() const override;
    using CChunk::GetCommandId;
    // For the accidental's box the command of the accidental kind; else
    // the stem's.
    UINT GetCommandId(const CChunkBox* box) const;
    // "Parenthesis" for the accidental's box of a parenthesised
    // accidental, else the stem's.
    UINT GetBeamCommandId(const CChunkBox* box) const;
    // 0 for the accidental's box, else the stem's.
    UINT GetGraceCommandId(const CChunkBox* box) const;
    UINT GetDotCommandId(const CChunkBox* box) const;
    // 0 for the accidental's box, else the command of the head shape.
    UINT GetHeadCommandId(const CChunkBox* box) const;
    UINT GetCommandId2(const CPaletteManager& tools) const override;
    UINT GetCommandId3(const CPaletteManager& tools) const override;
    UINT GetCommandId4(const CPaletteManager& tools) const override;
    UINT GetCommandId5(const CPaletteManager& tools) const override;

    // ---- paste (NoteChunkStem.cpp) ----
    // A new head in the stem (noted in the map) with this head's position
    // (in the own staff when the target has no staff above or below for
    // it), velocity, head shape and accidental recorded; with options
    // (neither time signatures nor whole columns) the head then sounds the
    // pitch of this head's stored step and alteration.
    CNoteChunk* PasteInto(CStemChunk& stem, COperationRecorder& recorder, CPasteAssociationsMap& map,
                          const SPasteOptions* options);
    using CChunk::PasteInto;
    // A tablature note on string 0 of the stem, noted in the map, with this
    // head's velocity, then re-pitched to this head's cached MIDI pitch.
    // The note, or none.
    CTabulatureNoteChunk* PasteConverted(CTabulatureStemChunk& stem, COperationRecorder& recorder,
                                         CPasteAssociationsMap& map) const;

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

    bool RecordParam(COperationRecorder& recorder, int kind, int value);
    // The stem re-sorts its heads and lays them out again; the measure
    // renews its accidentals in force.
    void ResortStem();
    bool DeleteSpanOut(COperationRecorder& recorder, INoteSpan* span);
    // The drum-map key of the head's own stored position.
    int GetDrumPitch() const;
    INoteSpan*& LinkOf(int slot);
    DWORD StoredLinkId(int slot) const;
    // Each tie and glissando joined to the head forgets it, once.
    void LeaveSpans();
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

// The note head the object is, else none: the answer of a dynamic_cast from
// the kind and the exact type (the class is final). Stems look their heads
// up for every sort, layout and stacking of a chord, and a load links
// hundreds of thousands of them.
inline CNoteChunk* AsNote(CScoreObject* object)
{
    return AsExactly<CNoteChunk>(object, MakeKind("note"));
}

inline const CNoteChunk* AsNote(const CScoreObject* object)
{
    return AsNote(const_cast<CScoreObject*>(object));
}

} // namespace ov
