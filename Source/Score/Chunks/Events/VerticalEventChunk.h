#pragma once

// CVerticalEventChunk: one time column of one staff in a measure (kind
// 'vert'): everything that starts at the same moment there. It owns up to
// four voice chunks (note stems, rests, tablature stems; slots 0 to 3) and
// an optional arpeggio, holds one lyric syllable per verse and a grace kind
// that turns the whole column into grace notes. The measure's timing pass
// gives it its time offset and grace borrow; the pitch-context pass its clef
// and accidentals; the dynamic chain the dynamic in force.
//
// The records of the voice chunks and the arpeggio follow the column's.

#include "Score/Chunks/Events/VeBaseChunk.h"
#include "Score/Chunks/LyricSyllable.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ScoreObjectCast.h"

#include <array>
#include <cstddef>
#include <vector>

namespace ov {

class COperationRecorder;
class CMidiSyncObject;
class CNoteBaseChunk;
class CNoteChunk;
class CNoteRecord;
class CPoint;
class CPasteAssociationsMap;
class CTempoChunkData;
class CVisitingVe;

class CVerticalEventChunk final : public CVeBaseChunk {
public:
    static constexpr int kVoiceCount = 4;
    // Grace kinds.
    static constexpr int kNormal = 0;
    static constexpr int kAcciaccatura = 1;
    static constexpr int kAppoggiatura = 2;

    // Four empty slots, no arpeggio, grace kind 0, no lyrics, no proxies.
    explicit CVerticalEventChunk(DWORD id);
    // Deletes its voices and its arpeggio; its proxies and its tempo spans
    // forget it.
    ~CVerticalEventChunk() override;
    // The tempo spans list the column by its address.
    CVerticalEventChunk(const CVerticalEventChunk&) = delete;
    CVerticalEventChunk& operator=(const CVerticalEventChunk&) = delete;

    // The chunk of a slot, or none (also outside 0..3).
    CChunk* GetVoiceChunk(int slot) const
    {
        return slot >= 0 && slot < kVoiceCount ? m_voices[static_cast<std::size_t>(slot)] : nullptr;
    }
    bool IsVoiceFree(int slot) const;
    // The first empty slot, or -1.
    int FirstFreeVoice() const;
    // Takes the chunk into the slot (-1: the first free one, written back);
    // false, taking nothing, when the slot is taken or outside 0..3, when
    // every slot is taken, or when the chunk already has an owner. The MIDI
    // notes of its notes join the MIDI measure; a column standing in a
    // measure of a column then reruns that column's timing.
    bool AddVoice(CChunk& chunk, int& slot);
    // Empties the slot that holds the chunk, which then has no owner; its
    // notes' MIDI notes leave the MIDI measure; a column standing in a
    // measure of a column reruns that column's timing. False when no slot
    // holds it.
    bool RemoveVoice(CChunk& chunk);
    // The occupied slots; with stemsOnly only those holding a 'stem'.
    int CountVoices(bool stemsOnly) const;
    // Slot i receives the chunk of slot order[i]; false, changing nothing,
    // unless order names each of 0..3 once. Timing reruns as for AddVoice.
    bool ReorderVoices(const std::array<int, kVoiceCount>& order);
    // Records the reordering (COpVeReorderVoices), or applies it without an
    // undo history.
    bool ReorderVoicesRecorded(COperationRecorder& recorder, const std::array<int, kVoiceCount>& order);
    CChunk* GetArpeggio() const { return m_pArpeggio; }
    // Whether the arpeggio held, or while linking a load the one stored, has
    // the id.
    bool NamesArpeggio(DWORD id) const;
    // Takes the arpeggio (none removes it); the former one is released, not
    // destroyed. A new arpeggio takes the column's notes again; either way
    // the MIDI measure then performs again. False, changing nothing, when
    // the arpeggio has another owner.
    bool SetArpeggio(CChunk* arpeggio);
    // The arpeggio ('arpg') takes the column's notes again; nothing without
    // one. A voice entering or leaving refreshes it.
    void RefreshArpeggio();
    // The measure's pitch context pass, the arpeggio, then the pitch context
    // passes of the proxies' measures.
    void RefreshPitchContext();
    // The tablature notes of the column are laid out on the strings again
    // (CTabFretAssigner, recorded; the reference fret is the previous
    // column's lowest when at most 24), then RefreshPitchContext.
    void RefreshAfterTablatureChange(COperationRecorder& recorder);
    // For the reader of old score files: the id of the voice of a slot (0
    // to 3) or of the arpeggio (4), resolved with the other references.
    // False for another index.
    bool SetPendingReference(DWORD id, int index);
    bool HasContent() const override;
    // Never by the hit test (mode 1). With the insertion flag 0x10: the
    // tempo-span commands; the lyric command unless the column is grace or
    // the staff an ossia; note commands while a slot is free (a grace column
    // only the eighth to the thirty-second); rest commands while a slot is
    // free and never in a grace column. Otherwise the selection flags
    // 0x1000 and 0x2000 decide.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // The voice with the id (slots in order), else the arpeggio, else none.
    CChunk* FindChild(DWORD id) override;

    // The length of one voice in ticks (0 when empty), and the largest
    // non-zero length of its voices; without full, borrow-reduced.
    int GetVoiceTicks(int slot, bool full) const;
    int GetMaxTicks(bool full) const;

    int GetGraceKind() const { return m_graceKind; }
    void SetGraceKindDirect(int kind) { m_graceKind = static_cast<BYTE>(kind); }
    // Stores the kind; a column standing in a measure of a column then
    // reruns that column's timing (a grace column takes no time of its own).
    void SetGraceKind(int kind);
    // Records the kind (COpVeGrace), or stores it without an undo history.
    void SetGraceRecorded(COperationRecorder& recorder, int kind);
    bool IsGrace() const { return m_graceKind != kNormal; }
    // Ticks from the measure's start; -1 for a grace column without a time.
    int GetTimeOffset() const { return m_timeOffset; }
    // Whether a voice chunk of the kind (0 any) is selected.
    bool IsSelectedWithin(DWORD kind) const override;
    // The time offset: a column's time is its own.
    DWORD GetTime() const override { return static_cast<DWORD>(m_timeOffset); }
    void SetTimeOffset(int ticks) { m_timeOffset = ticks; }
    // Ticks grace columns before this one take from its voices.
    int GetGraceBorrow() const { return m_graceBorrow; }
    void SetGraceBorrow(int ticks) override { m_graceBorrow = ticks; }

    // The dynamic symbol ('dyns') that governs the column, or none. The
    // symbol lists the columns it governs in return; the link is renewed by
    // every relink of the staff's dynamics.
    CChunk* GetDynamicInForce() const { return m_pDynamic; }
    void SetDynamicInForce(CChunk* dynamic);

    // The tempo spans (accelerando, decelerando, ritenuto) that cover the
    // column, each once, as the spans registered themselves when they were
    // last rebuilt. Adding a span tells it to list the column
    // (CTempoChunkData::AddEvent); removing one tells it to forget the
    // column. The moves of the column take the markers of the spans it
    // begins or ends along (MoveTempoSpanEdges).
    void AddTempoSpan(CTempoChunkData& span);
    void RemoveTempoSpan(CTempoChunkData& span);
    const std::vector<CTempoChunkData*>& GetTempoSpans() const { return m_tempoSpans; }

    // One syllable per verse, the first verse first.
    const std::vector<CLyricSyllable>& GetLyrics() const { return m_lyrics; }
    // A copy of the verse's syllable; an empty one past the last verse.
    CLyricSyllable GetLyric(int verse) const;
    // Stores the syllable at the verse (growing the array with empty
    // syllables); an empty syllable then trims the empty verses at the end,
    // and one beyond the end changes nothing (false). The measure recounts
    // its lyric lines when the count changed; a syllable of the first verse
    // goes to the MIDI model's lyric event of the column.
    bool SetLyric(const CLyricSyllable& syllable, int verse);
    // When the last syllable is empty, cuts the array after the last
    // non-empty one (to nothing when all are empty).
    void TrimLyrics();
    // The non-empty syllables.
    int CountSyllables() const;
    // Records the syllable of the verse (COpVeLyric) in its own step "Set
    // lyric"; without an undo history it is stored at once.
    void SetLyricRecorded(COperationRecorder& recorder, int verse, const CLyricSyllable& syllable);
    // The syllable made of the text and separator, numbered with the verse,
    // recorded.
    void SetLyricText(COperationRecorder& recorder, int verse, const CString& text, char separator);
    // Moves the syllables from the verse on one verse down (each renumbered)
    // and records an empty syllable in the verse.
    void InsertVerse(COperationRecorder& recorder, int verse);
    // Inside the array: each verse from this one on takes the syllable of
    // the verse after it, the last an empty one.
    void RemoveVerse(COperationRecorder& recorder, int verse);

    // --- Insertion, walking and deletion (VerticalEventEdit.cpp) ---
    // A new empty column at the position of the measure, under an id drawn
    // from the recorder; the column, or none.
    static CVerticalEventChunk* Insert(COperationRecorder& recorder, CMeasure& measure, int position);
    // The next (previous) 'vert' of the measure, else, unless withinMeasure,
    // the first (last) of the following (preceding) measures of the staff;
    // with skipGrace only columns of grace kind 0 count.
    CVerticalEventChunk* GetNext(bool withinMeasure, bool skipGrace) const;
    CVerticalEventChunk* GetPrev(bool withinMeasure, bool skipGrace) const;
    // In its own step "Delete vertical event": every voice deletes itself;
    // with an undo history the grace kind is recorded as 0 and every
    // syllable as it stands (each in its own "Set lyric" step), so that an
    // undo brings both back; then the arpeggio and the column go.
    bool Delete(COperationRecorder& recorder) override;
    // Without a voice the column leaves its measure and is destroyed
    // (true); otherwise false. The score object's form, which collects what
    // it removed, stays callable beside it.
    bool RemoveIfEmpty();
    using CVeBaseChunk::RemoveIfEmpty;
    // The voice in oldSlot goes to slot, and what slot held to oldSlot;
    // both are told their slots and timing reruns. False, changing nothing,
    // unless the chunk stands in oldSlot and both slots lie in 0..3.
    bool SetVoiceSlot(CChunk& chunk, int slot, int oldSlot);
    // After a chunk changed voice: the chunk now in the slot takes the slot
    // as its permanent voice; every other voice whose permanent voice is
    // set and differs from its slot loses it (each recorded).
    void SyncPermanentVoices(COperationRecorder& recorder, int slot);

    // --- Aggregates and forwarding (VerticalEventForwarding.cpp) ---
    // The smallest non-zero length of its voices (0 without one); without
    // full, borrow-reduced.
    int GetMinTicks(bool full) const;
    // The largest right extent of the voices (quarter head widths).
    int GetMaxRightExtent() const;
    // The highest top and the lowest bottom of the voices (vertical codes
    // with 8 fraction bits); 0 and the largest integer without a voice.
    int GetTop() const;
    int GetBottom() const;
    // Whether a slot holds a tablature stem ('tstm').
    bool HasTablatureStem() const;
    // Each voice's notes take their MIDI notes' pitches as cached pitches
    // (their sounding pitches without MIDI notes).
    void SyncVoicePitches();
    // The smallest fret above 0 among the notes of its tablature stems;
    // CTabulatureStemChunk::kNoFret without one.
    int GetLowestFret() const;
    // Whether any slot holds a voice.
    bool HasVoice() const;
    // The smallest left and top and the largest right and bottom edges of
    // the voices' recognition rectangles (page pixels); 0 without a voice.
    int GetImageLeft() const;
    int GetImageTop() const;
    int GetImageRight() const;
    int GetImageBottom() const;
    // Adds the widths of the recognised note heads (those with a page) of
    // its stems to the running sum and count.
    void SumNoteImageWidths(int& sum, int& count) const;
    // The recognised note head of its stems whose rectangle's centre lies
    // nearest to the point (page pixels), at most tolerance away; distance
    // gets that distance (whole pixels, rounded down). The first of equally
    // near heads (slot by slot, lowest first); none, distance untouched,
    // when no head lies within reach.
    CNoteChunk* FindNearestNote(const CPoint& point, int tolerance, int& distance) const;
    // Every stem sorts its note heads.
    void SortContents() override;
    // The mean velocity of the note heads of its stems: as they sound (the
    // velocity of the dynamic in force, 5/4 in an acciaccatura column) or
    // as stored; 0 without heads.
    int GetAverageVelocity() const;
    int GetAverageRawVelocity() const;
    // Every note head records the velocity; the scaled form converts the
    // absolute value by the dynamic in force first.
    void SetVelocity(COperationRecorder& recorder, int value);
    void SetScaledVelocity(COperationRecorder& recorder, int value);
    // The voice of the next occupied slot after the chunk's; without a
    // chunk (or one the column does not hold) the first occupied one.
    CChunk* GetNextVoice(const CChunk* after) const;
    // Deletes every selected voice and a selected arpeggio; answers the
    // first slot still occupied, or deletes the column itself and answers
    // -1 when none is.
    int DeleteSelected(COperationRecorder& recorder);
    // Deletes every voice that holds nothing (HasContent false).
    void DeleteEmptyVoices(COperationRecorder& recorder);
    void DeleteAllVoices(COperationRecorder& recorder);
    // The voices of the listed slots are included (and the column); with
    // excludeOthers the other voices are excluded.
    void SetIncludedVoices(const int* listed, int count, bool excludeOthers);
    // Every selected voice moves its vertical place by steps (recorded).
    void MoveSelectedVertically(COperationRecorder& recorder, int steps);
    // Appends every voice, or every selected voice, to the selection.
    void AddVoicesToSelection(CScoreObjectList& selection) const;
    void AddSelectedVoicesToSelection(CScoreObjectList& selection) const;

    // --- Position (VerticalEventPosition.cpp) ---
    // A note head's width in layout units for the measure's line spacing:
    // 9/8 of it, 9/16 in a grace column; and the same in position units of
    // the measure's content width (0 without a measure or width).
    int GetHeadWidth() const;
    int GetHeadWidthInPositions() const;
    // The largest room the voices' accidentals take, in quarter head
    // widths.
    int GetMaxAccidentalExtent() const;
    // Whether the column may be dragged to the proposed position: it keeps
    // one and a quarter head widths, plus the room of the accidentals on
    // the right-hand side, from the columns around it and from a clef
    // between; with no room on either side it stays. When refused, out is
    // the position to take instead. Its arpeggio chain must accept the
    // position too, or the column stays where it is.
    bool ClampPosition(int proposed, int& out) const override;
    // The same without asking the arpeggio chain (the chain asks each of
    // its columns this).
    bool ClampWithinNeighbours(int proposed, int& out) const;
    // The move of a column: the span markers of its voices follow
    // (MoveSpanMarkers); then an arpeggio moves every column of its chain,
    // otherwise the column moves and its proxies follow.
    bool MoveToPosition(COperationRecorder& recorder, int position) override;
    // The column's own move, then its proxies'.
    void MoveWithProxies(COperationRecorder& recorder, int position);
    // The markers of the spans the voices open move to just before the
    // position, those of the spans they close to just after it
    // (CDurationChunk::MoveSpanStarts, MoveSpanEnds; only markers in the
    // column's measure), each followed by the tempo spans' markers
    // (MoveTempoSpanEdges).
    void MoveSpanMarkers(COperationRecorder& recorder, int position);
    // The markers of the tempo spans of the column (GetTempoSpans) whose
    // first (starts) or last covered column this is go to the position when
    // they lie in its measure and the move takes them outwards or the span
    // covers more columns.
    void MoveTempoSpanEdges(COperationRecorder& recorder, int position, bool starts);
    // The same for the column's own position, the column staying.
    void ReanchorSpans(COperationRecorder& recorder);
    // Whether the two columns hold at most four voices together and no
    // voice of one shares a beam with a voice of the other.
    bool CanMergeWith(const CVerticalEventChunk& other) const;

    // --- Voices and stacking (VerticalEventStacking.cpp) ---
    // Places the voices side by side (column offsets) and the accidentals
    // of their heads (CColumnStacker).
    void Restack();
    // Moves the voices into the slots CVoiceOrderChooser chooses
    // (recorded COpVeReorderVoices, or directly without an undo history);
    // with followSpans the tuplets, slurs and ties a moved voice opens take
    // its new voice. Then a note stem whose beam has another voice gives
    // every stem of the beam its own.
    void NormalizeVoices(COperationRecorder& recorder, bool followSpans);
    // Order keys from the scanned image: each voice's recognition left
    // edge becomes its rank 1 to 4 from the left (edges of 4 or less keep
    // theirs), the order key that value + 9.
    void AssignOrderKeysByImage();
    // The first two selected voices (slot order) trade order keys; with
    // equal keys the one further left moves right by 4. Recorded; then
    // the column restacks.
    void SwapColumns(COperationRecorder& recorder);
    // Each selected voice moves into a new column of its own, the voices
    // spread by order key between a third of the way to the previous
    // column and a third of the way to the next.
    void SpreadSelectedVoices(COperationRecorder& recorder);
    // Each selected voice moves, until the target holds four, into the
    // target's first free slot with its order key + 4 (deselected; one
    // sharing a beam with a target voice stays).
    void MoveSelectedVoicesInto(COperationRecorder& recorder, CVerticalEventChunk& target);

    // --- Paste (VerticalEventPaste.cpp) ---
    // A copy of the column at position + offset of the measure, the offset
    // carrying over 0x8000 into the measures of the following columns;
    // nothing between a tablature and another staff or past the staff's
    // last column. The copy takes the grace kind, voices, arpeggio and
    // syllables, and is noted in the map. A copy within one head width of a
    // column of the same grace-ness hands its voices to that column when
    // no voice of the source is beamed or tied, and goes when left empty.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
               const SPasteOptions* options, int offset) override;
    // Each voice, in slot order, that shares no beam with a voice of the
    // target moves into the target's first free slot while one is free.
    void MoveVoicesInto(COperationRecorder& recorder, CVerticalEventChunk& target);
    // Whether the column's staff is a tablature staff.
    bool IsTablature() const;

    // --- Page view (VerticalEventDrawing.cpp) ---
    // Layout units; x offset is the measure's x in the staff row, width the
    // row's line spacing. One box at the column's x (its anchor), from the
    // lowest place of the staff below to the highest of the staff above,
    // grown by one unit on every side and at least a head wide (half a
    // head in a grace column); flagged as a vertical event. The voices'
    // boxes come first, then the arpeggio's; hidden voices get boxes only
    // while hidden objects are shown (the palette's show-hidden state).
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes, bool showHidden);
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    // Two paired handles at the box's x, 18 steps above and 10 below the
    // reference step, each dragging the column sideways.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // Once per staff row, for the chunk of the row's first box: when a
    // measure of the row has a lyric line, the handle of the row's lyric
    // line at x 0 and the lower mark of the row's first measure.
    static void RegisterRowHitArea(CChunk& chunk, CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas,
                                   const CChunkBox& box);
    // Nothing of its own; with extra the voices draw themselves, a
    // highlighted column's voices flagged as in a highlighted column.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // Each syllable's width in the score's lyric style at 100 %; "_" and
    // "-" alone measure 0.
    void MeasureSyllables(const CScoreDrawContext& dc);
    // The syllables of the column in its box, every verse but the one being
    // edited, centred on the box's x; a hyphen halfway to the next
    // syllable, extender lines from the last sung syllable. The boxes of
    // the columns before and after in the row may be missing.
    void DrawLyrics(CScoreDrawContext& dc, const CChunkBox& box, const CChunkBox* previous, const CChunkBox* next);
    // The verse open in the page view's text editor (-1 none), not drawn.
    int GetEditedVerse() const { return m_editedVerse; }
    void SetEditedVerse(int verse) { m_editedVerse = verse; }
    // The MIDI lyric event that carries the syllable of verse 1, or none.
    CMidiSyncObject* GetMidiLyric() const;

    // --- Pitch context and proxies (VerticalEventProxies.cpp) ---
    using CVeBaseChunk::GetAccidentalsAfter;
    // The proxy standing for the event in the staff of the selector
    // (kStaffAbove or kStaffBelow), made on first use in the measure of
    // that staff in the same column, which then redoes its pitch context.
    // None for kOwnStaff, for an event without measure or staff, or when
    // the column has no staff in that direction. The proxy's id comes from
    // the counter of the score the event stands in, and is spent even when
    // no proxy can be made.
    CVisitingVe* GetVisiting(int selector);
    // Makes the proxies above and below that the notes of the column need
    // and that do not exist yet. Not while the measure of that staff walks
    // its chunk list: making a proxy adds to it.
    void MakeMissingProxies();
    // Where the notes on the staff of the selector read their clef and
    // accidentals: the proxy above or below when it exists, else the event
    // itself (its own staff, or a column without a staff there).
    const CVeBaseChunk& GetPitchContext(int selector) const;
    // The proxy above or below when it exists; none otherwise.
    CVisitingVe* GetProxy(int selector) const;
    // Clears the proxy reference that equals it.
    void ForgetProxy(const CVisitingVe& proxy);
    // The state after the column and the clef in force on the staff of the
    // selector: the proxy's (made when missing) above or below, the event's
    // own for its own staff or when no proxy can be made.
    const AccidentalState& GetAccidentalsAfter(int selector);
    CClefChunk* GetClefFor(int selector);
    // Every voice applies its notes on the staff of the selector, then
    // lets them take their pitches.
    void ApplyVoiceAccidentals(AccidentalState& state, int selector) override;
    void UpdateVoicePitches(int selector) override;
    // The note heads of all voices.
    int CountNotes() const override;
    // The voices' note heads, for the page view to sort.
    void CollectNotes(std::vector<CChunk*>& notes) const;
    // Every voice files its notes under their pitches in the record.
    void CollectNotes(CNoteRecord& record) const;
    // Takes itself out of the measure; with removed, its voices are
    // appended to it. The MIDI notes of its notes leave the MIDI measure
    // first (destroyed with deleteChunk). Both proxies leave their measures
    // and are destroyed.
    bool DetachFromMeasure(CMeasure& measure, bool deleteChunk, CScoreObjectList* removed) override;

    // --- MIDI (VerticalEventMidi.cpp) ---
    // The MIDI notes of its notes (made when missing) join the MIDI measure
    // of the measure, then the column joins the measure (leaving the
    // former one), whose pitch context pass then reruns.
    bool AttachToMeasure(CMeasure& measure) override;
    // The note heads and tablature notes of its voices, slot by slot.
    std::vector<CNoteBaseChunk*> GetVoiceNotes() const;
    // The MIDI notes of a voice's notes join the MIDI measure of the
    // column's measure (made when missing); leave it, or are destroyed with
    // deleteNotes (the voice is about to go). Nothing outside a measure.
    void AttachVoiceMidiNotes(const CChunk& voice);
    void ReleaseVoiceMidiNotes(const CChunk& voice, bool deleteNotes);
    // The MIDI measure of its measure performs again; nothing without one.
    void RefreshMidiMeasure();

    // Unmarks itself, its voices and its arpeggio.
    void UnmarkAll();
    // Own flag, then the voices and the arpeggio.
    void SetIncluded(bool included) override;
    // Included when a voice or the arpeggio includes itself.
    bool IncludeIfSelected() override;
    // The voices (with what they hold), the arpeggio, then the column.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;

    // Record: after the measure-chunk body the grace kind, the four voice
    // ids, the arpeggio id and the syllables. With includedOnly a voice (or
    // the arpeggio) that is not included is written as 0 and its record is
    // left out.
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    // A 'rest', 'stem' or 'tstm' named in a slot fills it; the 'arpg' named
    // becomes the arpeggio.
    void ResolveReference(CScoreObject* object) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void WriteChildren(CENFWriter& writer, bool includedOnly) override;

protected:
    void ApplyNoteAccidentals(AccidentalState& state) override;
    void UpdateNotePitches() override;

private:
    // The proxy reference of the selector, or none.
    CVisitingVe** ProxySlot(int selector);
    // A note of the voices stands on the staff above or below, which has
    // no proxy of the column yet.
    bool LacksProxy() const;
    // Reruns the timing of the column the event's measure stands in.
    void UpdateColumnTiming();
    bool IsWritten(const CChunk* child, bool includedOnly) const;

    std::array<CChunk*, kVoiceCount> m_voices{};
    CChunk* m_pArpeggio = nullptr;
    int m_timeOffset = 0;
    int m_graceBorrow = 0;
    BYTE m_graceKind = kNormal;
    std::vector<CLyricSyllable> m_lyrics;
    CChunk* m_pDynamic = nullptr;
    // Not owned; each span lists the column in return.
    std::vector<CTempoChunkData*> m_tempoSpans;
    int m_editedVerse = -1;
    CVisitingVe* m_pProxyAbove = nullptr;
    CVisitingVe* m_pProxyBelow = nullptr;
};

// The vertical event the object is, else none: the same answer as a
// dynamic_cast. These lookups sit on the hottest paths of timing, spacing
// and pitch work, where a run-time type search per chunk cost a fifth of a
// long import; the kind and the exact type (the class is final) answer at
// once.
inline CVerticalEventChunk* AsVerticalEvent(CScoreObject* object)
{
    return AsExactly<CVerticalEventChunk>(object, MakeKind("vert"));
}

inline const CVerticalEventChunk* AsVerticalEvent(const CScoreObject* object)
{
    return AsVerticalEvent(const_cast<CScoreObject*>(object));
}

} // namespace ov
