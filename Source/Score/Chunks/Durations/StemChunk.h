#pragma once

// CStemChunk: a note stem (kind 'stem'), the duration chunk that carries a
// chord in a voice slot of a vertical event. It owns the chord's note heads
// (chunks of kind 'note'), kept in ascending order of their staff-position
// codes compared as signed numbers (staff below < own staff < staff above),
// places them on both sides of the stem line, and keeps the stem direction
// and length, the articulation record (15 bytes, kept whole) and the beam
// line it is given.
//
// Units: vertical codes are staff-position codes shifted left by 8 (8
// fraction bits per staff step, selector bits kept: 0x8000000 own staff,
// 0x20000000 above, 0x1000000 below); lengths are staff steps x 256, greater
// than 0 pointing up. Horizontal values are layout units; head widths are
// 9/8 of the line spacing (9/16 in grace columns).
//
// Edits take a COperationRecorder: with an undo history they perform the
// atoms COpStemIns, COpStemDel, COpStemHeight, COpStemParamChg,
// COpHideDurationChunk and COpNoteHeadChgStem; without one they change the
// stem directly through the setters those atoms apply. GUI thread.

#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ScoreObjectCast.h"

#include <array>
#include <vector>

namespace ov {

class CAll8ChunkData;
class CDynamicCommonChunkData;
class CLongTremoloChunkData;
class CSlurChunkData;
class CTrillChunkData;

class CStemChunk final : public CDurationChunk {
public:
    static constexpr int kStepUnit = 0x100;
    // Stem length of a new stem of a half note or shorter: 7 steps up.
    static constexpr int kDefaultLength = 1792;
    // Half notes and shorter draw a stem line.
    static constexpr int kFirstCodeWithLine = 3;
    // The beam length of a stem no beam has given one.
    static constexpr int kNoBeamLength = 0x7FFFFFFF;
    // The lowest-head slots of the extremes when no head lies there.
    static constexpr int kNoHead = 0x7FFFFFFF;
    // The handle of the stem-end hit area.
    static constexpr int kHandleStemEnd = 5;
    static constexpr int kHitAreaKind = 1;
    static constexpr int kArticulationSize = 15;
    // Parameters the stem adds to those of the duration chunk.
    enum EStemParam {
        kParamHalfBeamDirection = 5,
        kParamStaccatoLength = 6, // articulation byte 10
        kParamTenutoLength = 7, // articulation byte 11
        kParamAccentVelocity = 8, // articulation byte 12
    };
    // Staff indices of the extremes and ledger lines.
    enum EStaffIndex { kIndexAbove = 0, kIndexOwn = 1, kIndexBelow = 2 };
    using ArticulationRecord = CArticulationSet;

    // The heads of one staff beside the stem, as positions without selector
    // bits (kNoHead / 0 where no head lies), for the ledger lines.
    struct SLedgerRange {
        int lowestLeft = kNoHead;
        int highestLeft = 0;
        int lowestRight = kNoHead;
        int highestRight = 0;
        // 1 grace, 0 half note or shorter, 2 whole note or longer.
        int headKind = 0;
    };

    // Empty, unplaced; a new articulation record, no beam, no beam length,
    // stem length 1792 for codes of 3 or more, else 0.
    CStemChunk(DWORD id, int durationCode);
    // Leaves its beam (the beam is not laid out again), then deletes the
    // heads still in its list.
    ~CStemChunk() override;

    // Returns the stem or tablature stem in the slot (0 to 3) unchanged;
    // a rest there is deleted first. Otherwise draws a new id and creates
    // a stem of the code in the slot (-1: the first free one): with an undo
    // history as a recorded COpStemIns, else directly. None when the event
    // refuses it.
    static CChunk* Insert(COperationRecorder& recorder, CVerticalEventChunk& event, int slot, int durationCode);

    // --- Heads (StemChunk.cpp) ---
    int GetNoteCount() const { return static_cast<int>(m_notes.size()); }
    CChunk* GetNote(int index) const;
    // The head at the index as a note head, or none.
    CNoteChunk* GetNoteHead(int index) const;
    // Lowest head, highest head, the head after the given one (the first
    // without one, none after the last).
    CChunk* FirstNote() const;
    CChunk* LastNote() const;
    CChunk* NextNote(const CChunk* note) const;
    // Takes a chunk of kind 'note' without an owner into the chord, in
    // position order, and lays the heads out; in a measure that has its
    // MIDI measure the head's MIDI note (made when missing) joins it. False
    // for any other chunk.
    bool AddNote(CChunk& note);
    // Gives the head up (not deleted; its MIDI note leaves the MIDI measure)
    // and lays the rest out; false when the stem does not hold it.
    bool RemoveNote(CChunk& note);
    // A new head with the id (position 0, no accidental) in the chord.
    CNoteChunk* AddNewNote(DWORD id);
    // Each head's cached pitch takes its MIDI note's pitch (RefreshMidiPitch);
    // each head's cached pitch is appended.
    void SyncNotePitches() override;
    void CollectNoteValues(std::vector<int>& values) const override;
    // Each head, under its MIDI pitch.
    void CollectNotes(CNoteRecord& record) const override;
    // Stable sort by position, extremes, note layout.
    void SortNotes();
    // Staff-position code of a head; 0 for a head kept as a record.
    static int GetNotePosition(const CChunk* note);
    int GetTopPosition() const { return m_highestPosition; }
    int GetBottomPosition() const { return m_lowestPosition; }
    int GetTopNotePosition() const { return m_highestPosition; }
    int GetBottomNotePosition() const { return m_lowestPosition; }
    int GetMiddlePosition() const { return (m_highestPosition + m_lowestPosition) / 2; }
    // The lowest head lies in the staff above; the highest in the staff
    // below; both extremes in the own staff.
    bool IsOnStaffAbove() const;
    bool IsOnStaffBelow() const;
    bool IsOnOwnStaff() const;
    // The head whose cached MIDI pitch is the pitch, else none.
    CChunk* FindNoteByPitch(int pitch) const;
    // Adds the recognition-rectangle width of each head that has one and
    // counts it.
    void SumHeadWidths(int& sum, int& count) const;

    // --- Layout and lengths (StemChunkLayout.cpp) ---
    // Puts each head on the normal or far side of the stem (seconds and
    // unisons alternate, starting from the beam-less end), and fills the
    // extremes.
    void UpdateNoteLayout();
    bool HasDisplacedHead() const { return m_hasDisplacedHead; }
    // Extremes by side and staff index (positions without selector bits).
    int GetHighestLeft(int staffIndex) const;
    int GetLowestLeft(int staffIndex) const;
    int GetHighestRight(int staffIndex) const;
    int GetLowestRight(int staffIndex) const;
    bool HasHeadsLeft() const;
    bool HasHeadsRight() const;
    // 0 for codes up to 2; the beam length when beamed and given one; else
    // the stored length.
    int GetEffectiveLength() const;
    // The stored length (0 for codes below 3).
    int GetStemLength() const;
    int GetStoredStemLength() const { return m_stemLength; }
    int GetBeamLength() const { return m_beamLength; }
    // Down when the effective length is 0 or less; always for codes up to 2.
    bool IsStemDown() const;
    // The chord's top and bottom ends (vertical codes); with stored the
    // stored length stands for the effective one.
    int GetTop() const override;
    int GetBottom() const override;
    int GetTopEnd(bool stored) const;
    int GetBottomEnd(bool stored) const;
    // The free end computed with the stored length.
    int GetStemEnd() const;
    // Stores the length and lays the heads out (what COpStemHeight applies).
    void SetStemLengthRaw(int length);
    // The beam's line at this stem: the length reaching y from the chord's
    // beam-side end; lengthened by the beam stack's height when the beam's
    // first stem points the other way (firstStemDown tells its direction).
    void SetStemEnd(int y, bool firstStemDown);
    // Flags' vertical extent (0 for codes below 5).
    int GetFlagTop() const;
    int GetFlagBottom() const;
    // Head width for the line spacing (a negative spacing: the measure's).
    int GetHeadWidth(int lineSpacing) const;
    // x of the stem line in the measure (layout units).
    int GetX(int lineSpacing) const;
    using CDurationChunk::GetX;
    // Quarter head widths: offset, + 4 with heads left, + 4 with heads right
    // or a flag.
    int GetRightExtent() const override;
    // One row per distinct head position, line positions moved into the
    // space above, ascending.
    std::vector<int> GetDotRows() const;
    // x of the first dot for a drawing box starting at boxX.
    int GetDotsX(int boxX, int lineSpacing) const;
    // The heads of the staff (index -1 above, 0 own, +1 below) beside the
    // stem; false for an empty stem.
    bool GetLedgerRange(int staffIndex, SLedgerRange& range) const;
    // Whether two stems of a column trade places in the voice stacking.
    bool MatchesOppositeStem(const CStemChunk& other) const;
    // The vertical event's grace kind (0 none).
    int GetGraceKind() const;

    // --- Articulations (StemChunkArticulations.cpp) ---
    const ArticulationRecord& GetArticulations() const { return m_articulations; }
    // Copies the 15 bytes and rebuilds the MIDI articulation groups (what
    // COpStemArticulationChg applies; loaders too).
    void ApplyArticulations(const ArticulationRecord& record);
    // In the step "Change articulation": the record with the mark of the
    // kind (CArticulationSet::Set, 1 to 15) above or below, as one
    // COpStemArticulationChg. Nothing for another kind.
    void SetArticulation(COperationRecorder& recorder, int kind, bool above);
    // One COpStemArticulationChg (no step of its own), or applied directly.
    void SetArticulations(COperationRecorder& recorder, const ArticulationRecord& record);
    // One of bytes 0 to 6 or byte 8 negative, or byte 9 set; one of bytes 0
    // to 6 positive.
    bool HasMarksAbove() const;
    bool HasMarksBelow() const;
    // Where the drawing context stacks the marks outward: x beside the stem
    // line on the side of the heads (line spacing x 9 / 16 left of an up
    // stem, right of a down one; layout units in the measure); the upper
    // limit 3 steps above the highest head, plus the stem of an up stem; the
    // lower limit 3 steps below the lowest head, less the stem of a down
    // stem (vertical codes).
    int GetMarksX(int lineSpacing) const;
    int GetMarksUpperLimit() const;
    int GetMarksLowerLimit() const;
    // The stem after it in its voice in the measure, when it is a note stem
    // and neither is a grace stem or in a two-note tremolo, both have the
    // same code and dots, and the code is below 5 or neither is beamed;
    // else none. The partner of a new two-stem tremolo.
    CStemChunk* GetTremoloCandidate() const;
    // The marks boxes (flags 0x200 above, 0x400 below) delete, in the step
    // "Delete articulation", the fermata on that side and the marks of that
    // side; any other box the stem.
    bool Delete(COperationRecorder& recorder, const CChunkBox* box);
    // The marks above: the first mark above (staccato, tenuto, accent, soft
    // accent, mordent, inverted mordent, turn, bowing), then "Fermata" for a
    // fermata above, else sforzato or sforzando; the marks below: the first
    // mark below, then "Fermata" for a fermata below. Any other box: the
    // note command of the duration code.
    UINT GetCommandId(const CChunkBox* box) const;
    // Whether the palette tool applies to the stem (insert tools 0x10,
    // delete tools 0x40, selection 0x100 and 0x400, hit test mode bit 0).
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    int GetParam(int number) const override;
    // Kinds 5 to 8 are the stem's own; the others go to the duration
    // chunk. The MIDI measure then re-applies its changes.
    void SetParamRaw(int number, int value) override;

    // --- Editing, boxes and hit areas (StemChunkEdit.cpp) ---
    // Records COpStemHeight (successive changes merge), or stores directly.
    void SetStemLength(COperationRecorder& recorder, int length);
    // Forced or unbeamed: the stored length negated.
    void FlipStem(COperationRecorder& recorder, bool force);
    void ToggleHalfBeamDirection(COperationRecorder& recorder);
    // An even, non-zero number of heads in a column with a free voice: the
    // stem points up, the lower half of the heads moves to a new down stem
    // of the same value and dots in the next free voice. False, changing
    // nothing, otherwise.
    bool SplitChord(COperationRecorder& recorder);
    // --- Beams (StemChunkBeam.cpp) ---
    // Joins the beams of the neighbouring stems of the voice in the
    // measure (those of the same grace state that are beamed): the next
    // one's beam merges into the previous one's; the stem joins the result,
    // or a new beam. The beam's heights are updated.
    void BeamWithNeighbours(COperationRecorder& recorder);
    // Joins the next (previous) stem's beam, or a new one, and becomes its
    // first (last) stem: the stems before (after) it go into a new beam.
    void BeamWithNext(COperationRecorder& recorder);
    void BeamWithPrevious(COperationRecorder& recorder);
    // The duration chunk's beam change; the heads are laid out again when
    // the beam changed.
    bool SetBeam(CBeamChunkData* beam) override;
    // After a head moved: the beam takes its stems in order again and hands
    // them to its pieces, then the column stacks its voices again.
    void OnPositionChanged();

    // Moves the head into the target stem (COpNoteHeadChgStem or directly).
    bool ChangeNoteStem(COperationRecorder& recorder, CChunk& note, CStemChunk& target);
    // --- Through the heads (StemChunkNotes.cpp) ---
    // Records the head shape on every head equal to the given one in
    // position, accidental and pitch when this stem has the given head's
    // stem's value, dots and beamed state; on every head without one.
    void SetHeadShapeLike(COperationRecorder& recorder, const CNoteChunk* note, int shape);
    // The head nearest to the located symbol whose distance test passes,
    // with its distance; none when no head passes.
    CNoteChunk* FindNoteNear(const CNoteChunk::SLocatedPoints& located, int side, int& distance) const;
    // Every head moved by the steps in its own staff (kind 1 along its
    // ties), except heads whose tie chain has an earlier selected head;
    // when none was skipped and the highest head crossed the middle line,
    // the stem flips and records its order key (the voice, + 4 when low);
    // then the slurs take the stem's direction.
    void MoveVertically(COperationRecorder& recorder, int steps) override;
    // The same with the heads moved by staffDelta staves (positive:
    // down), each into the staff above, own or below it then lies in.
    void MoveVertically(COperationRecorder& recorder, int steps, int staffDelta);
    // The column's accidental pass: the sounding accidentals of the heads
    // of the selector under the clef of that staff; nothing on percussion
    // and tablature staves.
    void ApplyVoiceAccidentals(AccidentalState& state, int selector) override;
    // The heads of the selector take their sounding pitch again, their MIDI
    // notes too.
    void UpdateVoicePitches(int selector) override;
    int CountNotes() const override;
    // The largest accidental width less its offset over the heads with an
    // accidental (quarter head widths).
    int GetAccidentalExtent() const override;
    // A head is tied forward or backward.
    bool HasTies() const override;
    // A stem of the value in the slot (noted in the map) with the stored
    // length, order key, fermata, its length and the dots recorded, the
    // articulation record copied, then each head pasted into it. Into a
    // tablature staff: PasteIntoTablature.
    void PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                   CPasteAssociationsMap& map) override;
    // Voices 0 and 1 only: the tablature stem of the value in the slot (the
    // chunk there reused, a rest replaced), noted in the map, with the
    // dots; each head becomes a tablature note of its pitch.
    void PasteIntoTablature(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                            CPasteAssociationsMap& map);
    // The stem box, each head's box (a head wide beside the stem, a step
    // above and below) and accidental's box (flag 0x100: a head wide left of
    // the accidental's place, three steps above and below), then the marks
    // boxes above (0x200) and below (0x400).
    void RegisterBoxes(CChunkBoxPool& pool, CChunkBox* eventBox, int lineSpacing, int xOffset,
                       std::vector<int>& rowBoxes) override;
    // Unbeamed stems of code 3 or more: the stem-end handle.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // A drag of the stem-end handle below or above the chord records the
    // length reaching y; inside the chord nothing changes.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // The stem and its heads in the step "Delete note".
    bool Delete(COperationRecorder& recorder) override;

    // --- Drawing (StemChunkDrawing.cpp) ---
    // What the stem's own box hands the drawing context, for a row of line
    // spacing lineSpacing: the state (+ selected, + hidden) and voice; the
    // stem line at the box's anchor with the code (4 in a beam of several
    // stems: no flags), the extreme head positions, the effective length,
    // the grace kind and the tremolo strokes (articulation byte 7); the
    // marks beside the stem (left of it when heads lie left) between the
    // limits 3 steps beyond the extreme heads and the stem's end; the dot
    // rows and where the dots start.
    struct SDrawing {
        DWORD stateFlags = 0;
        int voice = -1;
        int x = 0;
        int value = 0;
        int lowest = 0;
        int highest = 0;
        int length = 0;
        int grace = 0;
        int tremolo = 0;
        int marksX = 0;
        int marksTop = 0;
        int marksBottom = 0;
        int fermata = 0;
        int dots = 0;
        int dotsX = 0;
        std::vector<int> dotRows;
    };
    SDrawing GetDrawing(const CChunkBox& box, DWORD stateFlags, int lineSpacing) const;
    // The stem's own box draws GetDrawing (line, flags and strokes, marks,
    // dots); the marks boxes draw nothing. With extra set the heads draw
    // their boxes of the row too. An unbeamed chord wholly in the staff
    // above or below is joined by a line to the previous and the next chord
    // of its voice in the measure that lie in their own staff (document
    // setting 8248 chooses a solid or dotted line).
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;

    // --- Palette answers (StemChunkEdit.cpp) ---
    // The note command of the duration code (no box).
    UINT GetCommandId() const override;
    using CChunk::GetCommandId;
    // 0 for the marks-above box; beamed: "Right Beam" for the beam's first
    // stem, "Left Beam" for its last, else "Middle Beam"; 0 unbeamed.
    UINT GetBeamCommandId(const CChunkBox* box) const;
    // 0 for the marks-above box; "Acciaccatura" or "Appoggiatura" by the
    // grace kind.
    UINT GetGraceCommandId(const CChunkBox* box) const;
    // 0 for the marks-above box, with a mordent or inverted mordent, or
    // without dots; "Double Dot" for two, else "Dot".
    UINT GetDotCommandId(const CChunkBox* box) const;
    // The head's own answer for a single head; 0 otherwise.
    UINT GetHeadCommandId() const;
    UINT GetCommandId2(const CPaletteManager& tools) const override;
    UINT GetCommandId3(const CPaletteManager& tools) const override;
    UINT GetCommandId4(const CPaletteManager& tools) const override;
    UINT GetCommandId5(const CPaletteManager& tools) const override;

    // --- Two-note tremolos (StemChunkTremolo.cpp) ---
    // The tremolo the stem belongs to, or none.
    CLongTremoloChunkData* GetTremolo() const { return m_pTremolo; }
    // The link the tremolo keeps in return (the tremolo's association
    // step sets and clears it).
    void SetTremolo(CLongTremoloChunkData* tremolo) { m_pTremolo = tremolo; }
    bool IsInTwoNoteTremolo() const override { return m_pTremolo != nullptr; }
    // Whether this stem is its tremolo's first stem.
    bool IsFirstInTremolo() const;
    // The other stem of the tremolo, or none.
    CStemChunk* GetTremoloPartner() const;
    // --- Ottava lines (StemChunkTremolo.cpp) ---
    // Appends the line, then lets it record the stem.
    void AddOttava(CAll8ChunkData& ottava);
    // Takes every entry of the line out, then lets it forget the stem.
    void RemoveOttava(CAll8ChunkData& ottava);
    int GetOttavaCount() const { return static_cast<int>(m_ottavas.size()); }
    // Octaves the stem's notes sound away from where they are written: the
    // covering lines of kind 5 ("8va") less those of any other kind.
    int GetOctaveOffset() const;

    // --- Slurs, trills and ties (StemChunkSpans.cpp) ---
    // Appends the slur, then lets it record the stem.
    void AddSlur(CSlurChunkData& slur);
    // Takes every entry of the slur out, then lets it forget the stem.
    void RemoveSlur(CSlurChunkData& slur);
    // The n-th slur, none beyond the end.
    CSlurChunkData* GetSlur(int n) const;
    int GetSlurCount() const { return static_cast<int>(m_slurs.size()); }
    // The crescendo and hairpin spans that cover the stem: the same pair of
    // calls.
    void AddDynamicSpan(CDynamicCommonChunkData& span);
    void RemoveDynamicSpan(CDynamicCommonChunkData& span);
    CDynamicCommonChunkData* GetDynamicSpan(int n) const;
    int GetDynamicSpanCount() const { return static_cast<int>(m_dynamicSpans.size()); }
    // The trills that cover the stem: the same pair of calls.
    void AddTrill(CTrillChunkData& trill);
    void RemoveTrill(CTrillChunkData& trill);
    CTrillChunkData* GetTrill(int n) const;
    int GetTrillCount() const { return static_cast<int>(m_trills.size()); }
    // Each slur arches away from the stem: below a stem that points up,
    // above one that points down.
    void UpdateSlurSides(COperationRecorder& recorder);
    // Index 0: the stem all incoming ties of the chord come from; 1: the
    // stem all outgoing ties lead to. Heads without such a tie are ignored;
    // none when a tie lacks that end, when the stems differ or when no head
    // has one.
    CStemChunk* GetTiedChunk(int index) const override;
    // "Insert multiple tie": every head without an outgoing tie that has a
    // partner is tied to it; with flip each new tie takes the other side.
    void InsertMultipleTie(COperationRecorder& recorder, bool flip);
    // "Delete multiple tie": the outgoing tie of every head.
    void DeleteMultipleTie(COperationRecorder& recorder);
    // The duration chunk's tuplet markers, then the start markers of the
    // slurs, dynamic spans, ottava lines and trills whose first covered stem
    // stands in this stem's column move to the position in the stem's
    // measure: only markers in that measure unless anyMeasure. A marker in
    // that measure at or before the position stays when force is set or the
    // span covers at most one stem (a trill's only when force is set).
    void MoveSpanStarts(COperationRecorder& recorder, int position, bool anyMeasure, bool force) override;
    // The same for the end markers of the spans whose last covered stem
    // stands in the column; a marker at or after the position may stay.
    void MoveSpanEnds(COperationRecorder& recorder, int position, bool anyMeasure, bool force) override;
    // After the stem's event moved: incomplete ties of the heads take the
    // heads' present partners or are deleted; then this stem and every stem
    // that received a tie start, when one of its heads is tied onwards, tie
    // every head that can be tied.
    void RepairTies(COperationRecorder& recorder);

    // --- Chunk answers and the record (StemChunk.cpp) ---
    bool IsSounding() const override;
    bool HasContent() const override;
    CChunk* FindChild(DWORD id) override;
    void Select() override;
    void Deselect() override;
    void SetIncluded(bool included) override;
    void UnmarkAll();
    // Every head, then the stem.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;
    // While span ids of a record are kept unlinked.
    bool KeepsStoredIds() const override;
    void SortChildren() override;
    // After the event id: the note ids and the span ids.
    void PrepareRead() override;
    // A listed 'note' joins the chord; one named twice, or held elsewhere,
    // fails the load. A listed beam that lists the stem in return links it
    // (the beam's own resolution); its id is no longer kept.
    void ResolveReference(CScoreObject* object) override;
    // After the duration-chunk body: articulation bytes 0 to 8, byte 9
    // (from version 513), bytes 12, 10, 11, bytes 13 and 14 (from 517), the
    // stem length, the half-beam direction (from 519), the note ids and the
    // span ids.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    // Each head's record, in list order.
    void WriteChildren(CENFWriter& writer, bool includedOnly) override;

protected:
    // Builds the articulation groups when the record asks for some and none
    // exist yet; each group then re-reads the stem.
    void RefreshArticulationGroups() override;

private:
    // The stem's articulation groups are removed from the MIDI model and
    // made again from the record; then the MIDI measure is rebuilt.
    void RebuildArticulationGroups();
    // Leaves the beam (recorded); a beam left with one stem lets it go, one
    // left without stems is deleted.
    void LeaveBeam(COperationRecorder& recorder);
    // The beam the stem joins: the neighbour's in the direction (+1 next,
    // -1 previous, 0 none) or a new one in the stem's staff; none without a
    // staff.
    CBeamChunkData* NeighbourBeamOrNew(COperationRecorder& recorder, int direction);
    // The stem of the voice in the neighbouring event (+1 next, -1
    // previous) of the measure, when it is beamed and of the same grace
    // state; else none.
    CStemChunk* BeamedNeighbour(int direction) const;
    // Leaves a beam other than the given one and joins it.
    void JoinBeam(COperationRecorder& recorder, CBeamChunkData& beam);

    // MoveSpanStarts (starts) or MoveSpanEnds for the stem's own span lists.
    void MoveCoveringSpanMarkers(COperationRecorder& recorder, int position, bool anyMeasure, bool force,
                                 bool starts);
    // Extremes and positions from the sorted list.
    void UpdateExtremes();
    // What follows every change of the head list: sort, extremes, layout,
    // and the column stacks its voices again.
    void RefreshNotes();
    std::size_t ExtremeIndex(int group, int staffIndex) const;

    std::vector<CChunk*> m_notes;
    // Slurs that cover the stem (not owned; each lists the stem in return).
    std::vector<CSlurChunkData*> m_slurs;
    // Trills that cover the stem (not owned; each lists the stem in return).
    std::vector<CTrillChunkData*> m_trills;
    // Crescendo and hairpin spans that cover the stem (not owned; each lists
    // the stem in return).
    std::vector<CDynamicCommonChunkData*> m_dynamicSpans;
    int m_highestPosition = 0;
    int m_lowestPosition = 0;
    // highest-left, lowest-left, highest-right, lowest-right; each for the
    // staff above, own and below.
    std::array<int, 12> m_extremes{};
    ArticulationRecord m_articulations{};
    bool m_hasDisplacedHead = false;
    int m_stemLength;
    int m_beamLength = kNoBeamLength;
    CLongTremoloChunkData* m_pTremolo = nullptr;
    // Ottava lines that cover the stem (not owned; each lists the stem in
    // return).
    std::vector<CAll8ChunkData*> m_ottavas;
    // The span ids of a record (the beam and the tremolo); kept to be
    // written back until those spans are linked.
    std::vector<DWORD> m_spanIds;
};

// The note stem the object is, else none: the answer of a dynamic_cast from
// the kind and the exact type (the class is final). Beams, ties and the
// cross-staff pass ask it of every stem they lay out.
inline CStemChunk* AsStem(CScoreObject* object)
{
    return AsExactly<CStemChunk>(object, MakeKind("stem"));
}

inline const CStemChunk* AsStem(const CScoreObject* object)
{
    return AsStem(const_cast<CScoreObject*>(object));
}

} // namespace ov
