#pragma once

// CMeasure: the cell of one staff (row) in one measure column (CSystem) of a
// part's grid (kind 'meas'). The column owns it, the staff lists it. It owns
// its chunks in position order, knows the clef in force at its start and end
// and the key signature in force (shared by the measures it governs; the one
// that starts here is written with the measure), and carries the staff
// geometry of the bar (the seven layout parameters), the visible and
// repeat-last flags, the whole-measure selection and mark, and the rectangle
// of the scanned page it was recognised from.
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Score/Measures/MeasureChunkPlaces.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"
#include "Score/RecogRect.h"
#include "Score/ScoreObject.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace ov {

class CChunk;
class CClefChunk;
class CDurationChunk;
class CENFWriter;
class CKeySignatureChunk;
class CLongChunk;
class CLongChunkEnd;
class CMeasureChunk;
class CNoteChunk;
class CNoteRecord;
class COperationRecorder;
class CPasteAssociationsMap;
class CPoint;
class CRestChunk;
class CScore;
class CScoreDrawContext;
class CStaff;
class CSystem;
class CSystemManager;
class CVerticalEventChunk;
struct SPasteOptions;

class CMeasure : public CScoreObject {
public:
    // Layout parameters, addressed by number.
    enum EParam {
        kSpaceAbove = 0, // layout units
        kSpaceBelow = 1, // layout units
        kLineSpacing = 2, // layout units; 16 bits in the file
        kLowerMark = 3, // vertical position code
        kLineCount = 4,
        kBottomLine = 5, // staff step of the lowest line
        kHiddenLines = 6, // bit i hides line i
        kParamCount = 7,
    };
    static constexpr int kMaxLineCount = 32;
    // Duration units of a whole note (43008 a quarter).
    static constexpr int kWholeNote = 0x2A000;

    // The defaults: 2286, 2286, 609, 0x87FF900, 5 lines, bottom line 0x8000,
    // no hidden lines; visible; no chunks, on no page.
    explicit CMeasure(DWORD id);
    // Leaves its clefs, deletes its chunks front to back and leaves its key
    // signature (deleting it when this was its last measure).
    ~CMeasure() override;

    CSystem* GetSystem() const { return m_pSystem; }
    CStaff* GetStaff() const { return m_pStaff; }
    void SetSystem(CSystem* system) { m_pSystem = system; }
    void SetStaff(CStaff* staff) { m_pStaff = staff; }

    // The numbered layout parameter; 0 for other numbers.
    int GetParam(int param) const;
    // Stores it; other numbers change nothing.
    void SetParamDirect(int param, int value);
    // Places a new measure at the crossing of the column and the staff, in
    // both slots, hidden; it takes the key signature and the end clef of the
    // previous measure of the row; creates its MIDI measure when neither the
    // staff is an ossia staff nor the column or staff lacks a MIDI
    // counterpart.
    void AttachToSystem(CSystem& system, CStaff& staff);
    // Gives the target this measure's layout: parameters 0 to 2 (scaled
    // between ossia and normal staves), 3, unless keepLines 4 and 5; with
    // withVisibility also the visible flag and a set repeat-last flag.
    void CopyLayoutTo(CMeasure& target, COperationRecorder& recorder, bool withVisibility, bool keepLines) const;
    bool IsOnOssiaStaff() const;
    // Whether the staff is a tablature staff; false without a staff.
    bool IsTablature() const;

    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    // Shows or hides the measure as one undoable step.
    void SetVisible(COperationRecorder& recorder, bool visible);
    bool IsRepeatLast() const { return m_repeatLast != 0; }
    // The MIDI measure takes the flag too.
    void SetRepeatLast(bool repeat);
    // The repeat-last-measure flag as one undoable step.
    void SetRepeatLast(COperationRecorder& recorder, bool repeat);
    // Set by the page layout for a measure on a laid-out page line.
    bool IsPlaced() const { return m_placed != 0; }
    void SetPlaced(bool placed) { m_placed = placed ? 1 : 0; }
    // The line spacing of the staff row the measure stands in (the row's
    // first measure gives it), written by the page layout; layout units.
    int GetSpacingInForce() const { return m_spacingInForce; }
    void SetSpacingInForce(int spacing) { m_spacingInForce = spacing; }
    const CRecogRect& GetRecogRect() const { return m_recogRect; }
    void SetRecogRect(const CRecogRect& rect) { m_recogRect = rect; }
    // The rectangle as one undoable step.
    void SetRecogRect(COperationRecorder& recorder, const CRecogRect& rect);
    // The x from the column's start where the content begins on the page
    // image; recognition and the reader of old files place chunks after it.
    int GetImageContentStart() const { return m_imageContentStart; }
    void SetImageContentStart(int x) { m_imageContentStart = x; }
    // Pending references of a measure built from an old file: its column
    // and staff, and its chunks in list order.
    void SetSystemAndStaffIds(DWORD staffId, DWORD systemId);
    void AddPendingChunkId(DWORD id);
    void RemovePendingChunkId(DWORD id);
    // The key signature that starts in the measure.
    void SetPendingKeySignatureId(DWORD id);

    virtual bool IsWhollySelected() const { return m_whollySelected != 0; }
    virtual void SelectWhole() { m_whollySelected = 1; }
    virtual void DeselectWhole() { m_whollySelected = 0; }
    virtual bool IsWhollyMarked() const { return m_whollyMarked != 0; }
    virtual void MarkWhole() { m_whollyMarked = 1; }
    virtual void UnmarkWhole() { m_whollyMarked = 0; }

    // The chunks in list order.
    const CScoreObjectList& GetChunks() const { return m_chunks; }
    // True when the list holds nothing but clefs, MIDI meta chunks and span
    // markers.
    bool IsEmpty() const;
    // The key signature when its id matches, else the first chunk of the
    // list with the id, or none.
    CChunk* FindChunk(DWORD id) const;
    // Appends a chunk the measure takes over, unsorted (a load sorts once
    // it is linked). False, taking nothing, when the chunk already has an
    // owner.
    bool AppendChunk(CChunk& chunk);
    // The key signature in force, or none.
    CKeySignatureChunk* GetKeySignature() const { return m_pKeySignature; }
    // Whether the key signature in force starts in this measure (the
    // measure keeps it).
    bool StartsKeySignature() const;
    // Takes over a key signature that starts here. False when it already
    // has an owner or the measure has one.
    bool SetKeySignature(CKeySignatureChunk& keySignature);

    // The measure of the same row in the next (previous) column; the row is
    // the staff's, or the measure's slot in its column without a staff.
    CMeasure* GetNext() const;
    CMeasure* GetPrevious() const;
    // The measure of the next row in the same column; with placedOnly rows
    // whose measure is not placed are skipped. None at the bottom.
    CMeasure* GetMeasureBelow(bool placedOnly) const;

    // Record.
    void ReadBody(CENFReader& reader) override;
    // Chunks listed in the record and the key signature that starts here;
    // the column and staff are set when the grid is linked.
    void ResolveReference(CScoreObject* object) override;
    // The 'meas' record, then the chunks' records (with includedOnly only
    // the included ones, never a MIDI meta chunk), then the key signature's
    // when it starts here (with includedOnly when it is included).
    void WriteRecord(CENFWriter& writer, bool includedOnly) const;
    // The chunks, then the key signature; not the measure itself.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;
    // Own flag, then every chunk (MIDI meta chunks always false) and the key
    // signature.
    void SetIncluded(bool included) override;
    // Included when wholly selected (then every chunk but MIDI meta chunks
    // and the key signature too); otherwise when a chunk or the key
    // signature includes itself.
    bool IncludeIfSelected() override;

    // --- Timing and lyric lines (MeasureTiming.cpp) ---
    // Durations in ticks, 43008 per quarter note.
    // The timing pass: every vertical event gets its time offset from the
    // measure's start, the measure its filled duration (the latest end of
    // its voices) and the column its own; unless noGracePlacement, grace
    // columns are then placed before the column that follows them (-1 when
    // they cannot be); last the timing check sets the timing-mismatch flag,
    // which is returned.
    bool UpdateTiming(bool noGracePlacement = false);
    // Places an appoggiatura column (grace kind 2) and the columns beamed
    // with it on the beat of the next main column, which moves later by the
    // time they take and remembers it as its grace borrow. Nothing happens
    // when that column has a borrow already or the grace column has no
    // voice 0.
    void TimeGraceGroup(CVerticalEventChunk* grace);
    // Whether the voices fail the duration the column expects: a voice
    // whose chunk does not start where its previous one ended, or, in a
    // locked column with a time signature, a voice ending 5 or more ticks
    // off the signature's duration. In any other column such an end sets
    // wholeColumn instead (the column's own duration is in question). A
    // measure without staff or column, on an ossia staff, repeating the last
    // measure, in a multi-measure rest or holding one whole rest answers
    // false and leaves wholeColumn alone.
    bool CheckTiming(bool& wholeColumn) const;
    int GetFilledDuration() const { return m_filledDuration; }
    // The position of a time inside the measure: interpolated between the
    // last vertical event at or before it (else time 0 at position 0) and
    // the first at or after it (else the measure's duration at 0x8000); one
    // event at the time gives its position, two events of the same time the
    // middle of theirs.
    int TicksToPosition(int ticks) const;
    bool HasTimingMismatch() const { return m_timingMismatch; }
    void SetTimingMismatch(bool mismatch) { m_timingMismatch = mismatch; }
    // The rest when the measure holds exactly one vertical event with
    // exactly one voice, a whole rest; else none.
    CChunk* FindWholeRest() const;
    // The largest number of lyric verses of a vertical event of the measure.
    int GetLyricLineCount() const { return m_lyricLines; }
    void CountLyricLines();

    // Sorted by position, timed and its lyric lines counted once its links
    // are made.
    void SortChildren() override;

    // Clears the mark of every chunk (with what a vertical event holds), of
    // the key signature in force and of the whole measure (MeasureMarks.cpp).
    void UnmarkAll();

    // --- Pitch context and chains along the staff (MeasureChains.cpp) ---
    // Gives every vertical event and proxy the clef in force at its place
    // (none where it is the start clef) and the accidental state before and
    // after it, starting from the key signature in force.
    void UpdatePitchContext();
    // The incoming clef (the end clef of the measure before) starts the
    // measure unless a clef stands at position 0; the last clef of the
    // measure, else the start clef, ends it. Then the pitch context follows.
    // Returns the end clef.
    CClefChunk* ChainClef(CClefChunk* incoming);
    // The dynamic symbols ('dyns') in force at the start and the end of the
    // measure. The symbols' own lists of what they govern come with their
    // class; the links are renewed by every relink of the staff's dynamics.
    CChunk* GetStartDynamic() const { return m_pStartDynamic; }
    CChunk* GetEndDynamic() const { return m_pEndDynamic; }
    // Each symbol lists the measures it starts (ends) in return.
    void SetStartDynamic(CChunk* dynamic);
    void SetEndDynamic(CChunk* dynamic);
    // The incoming dynamic starts the measure; the last dynamic symbol of
    // the measure that governs notes (velocity above 0), else the incoming
    // one, ends it; then RefreshDynamics.
    // Returns the end dynamic.
    CChunk* ChainDynamic(CChunk* incoming);
    // Every vertical event gets the dynamic in force at its place (a symbol
    // of velocity 0 takes nothing over); the MIDI measure refreshes.
    void RefreshDynamics();

    // --- Time and position (MeasurePositions.cpp) ---
    // Positions run from 0 to 0x8000 across the content area; times are
    // duration units (43008 a quarter) from the measure's start.
    // The time signature in force: the column's, or none.
    CChunk* GetTimeSignature() const;
    // Interpolated between the last vertical event before the time (else
    // time 0 at position 0) and the first at or after it (else the
    // measure's length at 0x8000), times compared unsigned; 0 when both
    // have the same time, never negative, past 0x8000 after the length.
    int TimeToPosition(DWORD time) const;
    // Interpolated between the last of the leading events at or before the
    // time (else 0 at 0) and the first of the trailing events at or after
    // it (else the length at 0x8000); the middle of both when they share
    // their time.
    int EventTimeToPosition(int time) const;
    // time x 0x8000 / length without overflow; 0 without a positive length.
    int TimeToPositionLinear(int time) const;
    // position x length / 0x8000 without overflow, truncated toward zero.
    int PositionToTime(int position) const;
    // The vertical event at ceil(length x fraction), searched forward or
    // from the end; none when no event has that time.
    CVerticalEventChunk* FindVerticalEventAtFraction(double fraction, bool fromEnd) const;
    // 9/8 of the row's line spacing in position units of the content width
    // (0 without content width); the same of the measure's own line
    // spacing against the column's stored width, the unit of the column
    // spacing.
    int GetMinimumGap() const;
    int GetSpacingUnit() const;
    // The least common multiple of the divisions of a quarter that every
    // voice entry needs to express its length exactly; 1 when empty.
    int GetSubdivision() const;

    // --- Rhythm check (MeasureRhythmCheck.cpp) ---
    // Whether the voices fail to add up: a voice whose entry does not start
    // where its previous one ended, or, in a column locked to its time
    // signature, a voice ending more than 4 units off the signature's
    // length. In an unlocked column such an end sets mismatch instead (the
    // column's own length is in question) and is no error by itself; an
    // error flagged in a measure above answers true there. A lone rest in
    // voice 0 carries every voice to its end; a measure of one event with a
    // whole rest is complete. Measures without staff or column, on an ossia
    // staff, repeating the last measure or in a multi-measure rest answer
    // false.
    bool CheckRhythm(bool& mismatch) const;

    // --- Note entry (MeasureNoteEntry.cpp) ---
    // The note value of an entry is a mask: bit 11 - code stands for
    // duration code 1 (bit 10, breve) to 9 (bit 2); the highest set bit
    // gives the code, each set bit directly below it a dot; no such bit is
    // a quarter. The place is a fraction of the measure's length (0 to 1).
    // Each entry goes into the vertical event at that time, made at the
    // fraction's position when there is none, in the voice slot (-1 the
    // first free one; above 3 handed on unchecked). None, leaving only an
    // event it made, when the slot is taken.
    // A head of the pitch, on a stem of the value in the slot (an existing
    // stem of the same value and dots takes it into its chord).
    CNoteChunk* AddNote(COperationRecorder& recorder, int pitch, double fraction, int mask, int voice);
    // The same on a tablature stem with the tablature value.
    CChunk* AddTabNote(COperationRecorder& recorder, int value, double fraction, int mask, int voice);
    CRestChunk* AddRest(COperationRecorder& recorder, double fraction, int mask, int voice);
    // A whole rest in voice 0 in the middle of the measure.
    CRestChunk* AddWholeRest(COperationRecorder& recorder);

    // --- Automatic beaming (MeasureBeaming.cpp) ---
    // Beams the eighths and shorter values of each voice slot by the beat
    // groups of the time signature in force.
    void BeamAutomatically(COperationRecorder& recorder);
    // Beams stems of one voice, in time order: a beam never crosses a beat
    // group, a change between grace and main events or a quarter or longer
    // value; stems already beamed stay in their beams.
    void BeamVoice(COperationRecorder& recorder, const std::vector<CDurationChunk*>& stems);

    // --- Layout (MeasureLayout.cpp) ---
    // Sets a parameter: one undoable step with a history, else directly.
    void SetParam(COperationRecorder& recorder, int param, int value);
    // Parameters 0, 1 and 2, in that order, each set as SetParam does.
    void SetLayout(COperationRecorder& recorder, int spaceAbove, int spaceBelow, int lineSpacing);
    // Parameters 0, 1 and 2 become value x percent / 100 (integer
    // division).
    void ScaleLayout(COperationRecorder& recorder, int percent);
    // n lines (2 gives 3 with the middle one hidden, any other n no hidden
    // line); the bottom line at step 0x8005 - line count.
    void SetStaffLines(int lines);
    // The line count less the hidden ones among the lines.
    int GetVisibleLineCount() const;
    // The column's geometry, in layout units: the content area starts at
    // the left inset and spans the column's width less both insets; the
    // laid-out width and the stored width.
    int GetContentLeft() const;
    int GetContentWidth() const;
    int GetWidth() const;
    int GetNominalWidth() const;
    CSystemManager* GetSystemManager() const;
    CScore* GetScore() const;
    // The length of the time signature in force, in duration units; a whole
    // note without one.
    int GetDuration() const;

    // --- Drawing (MeasureDrawing.cpp) ---
    // The measure's staff at the drawing context's origin over its laid-out
    // width: the background (selected or marked as a whole; a rhythm error
    // with the document option 8252 on; the page colour with fill), the
    // lines that are not hidden, the repeat-last sign; then a multi-measure
    // rest in the middle of the content. Flag 0x80 (black) drops the
    // selected and error backgrounds.
    void DrawStaff(CScoreDrawContext& dc, UINT flags, bool fill) const;
    // The second drawing pass at the measure's left edge: the ledger lines
    // of the heads its vertical events, and the events visiting it from the
    // staff below or above, place beyond its outer lines.
    void DrawLedgerLines(CScoreDrawContext& dc) const;

    // --- Drawing boxes (MeasureBoxes.cpp) ---
    // Where the page layout placed the measure's signatures: clef, key and
    // time signature from its left edge, the courtesy time and key
    // signatures from its right edge (layout units); the end of the box of a
    // line's first barline (in the row) and the offset of the second box of
    // a left repeat that opens a line.
    struct SBoxOffsets {
        int clef = 0;
        int keySignature = 0;
        int timeSignature = 0;
        int courtesyTime = 0;
        int courtesyKey = 0;
        int leftBarlineEnd = 0;
        int repeatSecondBox = 0;
    };
    // The row's x of the measure's left edge, kept by RegisterBoxes.
    int GetDrawnX() const { return m_drawnX; }
    // The pieces of the spans crossing the measure, in the order they came.
    // Not owned: the span data owns its pieces, and each piece lists itself
    // here and leaves through CLongChunk::PlaceInMeasure.
    const std::vector<CLongChunk*>& GetSpanPieces() const { return m_spanPieces; }
    void AddSpanPiece(CLongChunk& piece);
    void RemoveSpanPiece(const CLongChunk& piece);
    // Registers into the row's lists the boxes of the start clef (at a line
    // start), the key signature (at a line start or where it starts), the
    // time signature that starts in the column, every chunk of the list in
    // list order followed by the span pieces (vertical events into events,
    // the others into boxes) and, at a line end, the courtesy time and key
    // signatures of the next column. Hidden objects get boxes only with
    // showHidden.
    void RegisterBoxes(CChunkBoxPool& pool, int x, int spacing, std::vector<int>& boxes, std::vector<int>& events,
                       bool lineStart, bool lineEnd, const SBoxOffsets& offsets, bool showHidden);
    // Registers the box of the column's left (left) or right barline into
    // barlineBoxes, from x - spacing (x at a line start) over the staff's
    // height, with a second box for a left repeat that opens the line. In
    // the line's top row the barline's jump symbols register theirs into
    // boxes.
    void RegisterBarlineBox(CChunkBoxPool& pool, bool left, int x, int spacing, std::vector<int>& boxes,
                            std::vector<int>& barlineBoxes, bool topRow, bool lineStart, bool lineEnd,
                            const SBoxOffsets& offsets, bool showHidden);

    // --- Clef and key context (MeasureClefContext.cpp) ---
    CClefChunk* GetStartClef() const { return m_pStartClef; }
    CClefChunk* GetEndClef() const { return m_pEndClef; }
    // Each change leaves the old clef's list and joins the new one's.
    void SetStartClef(CClefChunk* clef);
    void SetEndClef(CClefChunk* clef);
    // The clef in force at the position: the start clef, replaced by every
    // clef of the list at or before the position.
    CClefChunk* GetClefAt(int position) const;
    // The first clef of the list at position 0, or none.
    CClefChunk* FindStartClefChunk() const;
    // The MIDI pitch of a fret on a string (0 the lowest line): the fret
    // plus the open string's pitch, from the start clef's tuning when it is
    // a tablature clef, else the default tuning for the measure's lines.
    int GetTabPitch(int string, int fret) const;
    // A new clef of the template's kind at position 0; it becomes the start
    // clef (with any other at 0 after it), the last clef the end clef.
    CClefChunk* CreateStartClef(const CClefChunk& clefTemplate, DWORD id);
    // The room the start clef takes at a line start: spacing x 7 / 2; 0
    // without one, or when clefs show in the first system only (document
    // option 8254) and the clef stands in another measure.
    int GetStartClefWidth(int spacing) const;
    // The key signature's width (spacing x accidentals + spacing / 2); with
    // always, without cancelling; otherwise only where it starts, with the
    // naturals that cancel the previous key.
    int GetKeySignatureWidth(int spacing, bool always) const;
    // Makes the key signature the one in force, leaving the former one.
    void SetKeySignatureInForce(CKeySignatureChunk* keySignature);
    // Sets the key of the measure's MIDI system for its track from the key
    // signature in force (+count sharps, -count flats, 0 without one);
    // nothing when the measure has no MIDI measure.
    void UpdateMidiKey();
    // A clef or key signature that goes: the measure stops referring to it.
    void ForgetClef(CClefChunk& clef);
    void ForgetKeySignature(CKeySignatureChunk& keySignature);

    // --- Navigation (MeasureNavigation.cpp) ---
    // The measure of the previous row in the same column (see
    // GetMeasureBelow).
    CMeasure* GetMeasureAbove(bool placedOnly) const;
    // The measure's column along its staff (the column's index tried
    // first), or its slot in its column without a staff; -1 when absent.
    int GetIndexInRow() const;
    // The farthest measure of the staff that a tie through this measure
    // reaches backward (forward); none when it is this one.
    CMeasure* GetFirstTiedMeasure() const;
    CMeasure* GetLastTiedMeasure() const;
    // The span of measures linked by ties through this one.
    void GetTieRange(CMeasure*& first, CMeasure*& last) const;
    // The ossia staves directly above (below) the staff; -1 on an ossia
    // staff.
    int GetOssiaCountAbove() const;
    int GetOssiaCountBelow() const;

    // --- Chunk list (MeasureChunkList.cpp) ---
    // Takes the chunk into the list in position order (after the chunks at
    // its position) and recomputes the column's timing; a measure chunk
    // attaches itself first. Inside a batch the sort and the timing wait
    // for the batch's end.
    bool AddChunk(CChunk& chunk);
    // After the chunk detached itself (or for a chunk that cannot): every
    // entry of it leaves the list, a clef makes the start and end clefs
    // follow, the timing is recomputed; with deleteChunk it is destroyed,
    // otherwise appended to removed when given.
    void RemoveChunk(CChunk& chunk, bool deleteChunk, CScoreObjectList* removed);
    // Batches of AddChunk (loading, converting, building in bulk); they
    // nest. Inside a batch the measure's pitch context, the stacking of its
    // columns and the column's timing wait too. The outermost end sorts,
    // relinks the staff's clefs when a clef came in, recomputes the pitch
    // context, restacks every column and recomputes the timing, as far as
    // any of it came due.
    void BeginChunkBatch();
    void EndChunkBatch();
    // Work a batch puts off until its end.
    enum EBatchWork : unsigned {
        kBatchSort = 1,
        kBatchClefs = 2,
        kBatchPitchContext = 4,
        kBatchStacking = 8,
        kBatchTiming = 16,
    };
    // Inside a batch: notes the work as due at the batch's end and answers
    // true; so too for the column's timing alone while the timing is held
    // (HoldTiming). Otherwise false, the caller does the work at once.
    bool DeferToBatchEnd(unsigned work);
    // A chunk of the list moved: re-sort, recompute the pitch context when
    // the order changed (clefs and accidentals apply in list order), then
    // rerun the timing pass.
    void AfterChunkMoved();
    // While the timing is held, the timing passes that chunks coming in,
    // changing and moving ask for wait for the release, which runs them
    // once: the column's when any asked for the column's (as a chunk
    // coming in does), else the measure's. A move that reorders the list is
    // timed at once. Building or spacing a measure of n events so takes
    // time about linear in n. Holds nest.
    void HoldTiming();
    void ReleaseTiming();
    // The measure's timing pass, or, while the timing is held, its note.
    void UpdateTimingUnlessHeld();
    // Stable sort by position; whether any chunk changed its place.
    bool SortChunks();
    // Whether the list stands in position order (a chunk without a position
    // counts as standing where the chunk before it does).
    bool AreChunksInOrder() const;
    // The chunks whose ids are listed take that order among the chunks of
    // equal position (the others follow them), then as AfterChunkMoved.
    // Chunks that came and went in between do not matter: an id not in the
    // list is skipped.
    void RestoreChunkOrder(const std::vector<DWORD>& ids);
    // The ids of the list, in order.
    std::vector<DWORD> GetChunkOrder() const;
    // Lookups in list order; kind 0 matches every chunk.
    CChunk* FindChunkByKind(DWORD kind) const;
    CChunk* FindLastChunkByKind(DWORD kind) const;
    // The first chunk of the kind after (before) the given one, from the
    // start (end) without one; none when the given chunk is not listed.
    CChunk* FindNextChunk(const CChunk* after, DWORD kind) const;
    CChunk* FindPreviousChunk(const CChunk* before, DWORD kind) const;
    // Visits the vertical events before the chunk in the list, nearest
    // first, grace columns left out when asked, until the visitor answers
    // false; none when the chunk is not listed.
    void VisitEventsBefore(const CChunk& chunk, bool skipGrace,
                           const std::function<bool(const CVerticalEventChunk&)>& visit) const;
    // The chunks of the kind, in list order, found without a walk over a
    // long list.
    std::vector<const CScoreObject*> GetChunksOfKind(DWORD kind) const { return m_chunkPlaces.OfKind(m_chunks, kind); }
    // The first vertical event, forward or from the end, exactly at the
    // position; with skipGrace grace events are passed over.
    CVerticalEventChunk* FindVerticalEventAt(int position, bool skipGrace, bool fromEnd) const;
    // The first vertical event, forward or from the end, whose time offset
    // is the given one.
    CVerticalEventChunk* FindVerticalEventAtTime(int time, bool fromEnd) const;
    // The vertical event nearest the position among those at or before it
    // (direction < 0), at or after it (> 0) or all (0); the earlier one on
    // a tie.
    CVerticalEventChunk* FindVerticalEventNear(int position, int direction) const;
    // The first chunk of the kind that is no clef; that is selected.
    CChunk* FindFirstNonClef(DWORD kind) const;
    CChunk* FindFirstSelected(DWORD kind) const;
    bool HasChunkOfKind(DWORD kind) const;
    // A selected chunk of the kind, a vertical event with a selected voice
    // entry of the kind, or the selected key signature.
    bool HasSelection(DWORD kind) const;
    // Counts every chunk by kind into the map, and the key signature that
    // starts here.
    void CountKinds(std::map<DWORD, int>& counts) const;
    // The smallest vertical position code among the chunks of the kind (the
    // selected ones only when asked); 0x7FFFFFFF when there is none.
    int GetLowestPitch(DWORD kind, bool selectedOnly) const;
    // Deselects every chunk, the key signature and the measure as a whole.
    void DeselectAll();
    // Creates a single symbol of the kind under the id at the position and
    // attaches it; a kind that makes no single symbol adds nothing.
    void InsertSimpleChunkNow(DWORD kind, int type, DWORD id, int position);

    // --- Vertical events and voices (MeasureEvents.cpp) ---
    // The next vertical event after the chunk (the first without one); the
    // next (previous, walking from the end) one that is not a grace event.
    // None when the chunk is not listed.
    CVerticalEventChunk* FindNextVerticalEvent(const CChunk* after) const;
    CVerticalEventChunk* FindNextMainEvent(const CChunk* after) const;
    CVerticalEventChunk* FindPreviousMainEvent(const CChunk* before) const;
    // The entry in the voice slot of the first vertical event after (before)
    // the entry's own event that has one there; from the first (last) event
    // without an entry. None for a slot outside 0..3.
    CChunk* FindNextInVoice(const CChunk* entry, int voice) const;
    CChunk* FindPreviousInVoice(const CChunk* entry, int voice) const;
    int CountVerticalEvents() const;
    // (MeasureNoteSearch.cpp) The note head nearest to the point (page
    // image units, against the heads' recognition rectangles) within the
    // tolerance, among the vertical events of the measure and, with
    // neighbours, of the staff's measures before and after it; distance
    // receives its distance. When another point of others picks the same
    // head, the pair of heads on one stem with the smallest sum of the two
    // distances decides, and this point's head of the pair answers.
    CNoteChunk* FindNearestNote(const CPoint& point, int tolerance, bool withNeighbours, int& distance,
                                const std::vector<CPoint>* others = nullptr) const;
    // Vertical events with a selected voice entry.
    int CountSelectedEvents() const;
    void CollectVerticalEvents(std::vector<CVerticalEventChunk*>& events) const;
    // Whether a vertical event has the slot filled (false outside 0..3);
    // how many of the four slots are.
    bool IsVoiceUsed(int voice) const;
    int CountUsedVoices() const;
    // Whether every vertical event has a syllable in the verse.
    bool AllEventsHaveVerse(int verse) const;
    // (MeasureNoteRecords.cpp) Appends the note record of every vertical
    // event, in list order.
    void CollectNoteRecords(std::vector<CNoteRecord>& records) const;

    // --- Collections and deletion (MeasureCollect.cpp) ---
    // The column's time signature, the voice entries of every vertical
    // event (not the events), every other chunk; then the measure joins
    // measures.
    void CollectObjects(CScoreObjectList& objects, std::vector<CMeasure*>& measures);
    // When wholly selected as CollectObjects; otherwise only what is
    // selected of the same, and the measure is not added.
    void CollectSelectedObjects(CScoreObjectList& objects, std::vector<CMeasure*>& measures);
    // Deletes every chunk; clears the repeat sign and, with hide, hides the
    // measure.
    void Clear(COperationRecorder& recorder, bool hide);
    // A wholly selected measure is cleared and hidden; otherwise the selected time
    // signature, the selected voice entries and arpeggios of the vertical
    // events (an event left without voices goes too) and every other
    // selected chunk are deleted.
    void DeleteSelectedContent(COperationRecorder& recorder);

    // --- Whole-measure voice deletion of the staff edits (MeasureStaffDelete.cpp) ---
    // Every vertical event deletes all its voices (the events stay).
    void DeleteAllVoicesAll(COperationRecorder& recorder);

    // --- Key signature and clef edits (MeasureKeyClef.cpp) ---
    // Gives the measure the key (count accidentals of the kind: 128 sharps,
    // 32 flats, 0 none), starting a key signature here unless one does;
    // nothing when the key in force already is that key. With restoreNext
    // the next measure gets its former key back, so that only this measure
    // changes. Answers the key signature in force.
    CKeySignatureChunk* SetKeySignature(COperationRecorder& recorder, int count, int accidentalKind,
                                        bool restoreNext);
    // Puts a clef of the kind in force over [from, to) (-1: from 0, to the
    // end 0x8000): the clefs inside go, a clef of the kind is inserted at
    // from unless that kind is in force there, and the clef in force at to
    // (for the end, at the start of the next measure) is kept by a clef
    // inserted there. Answers the clef inserted at from, or none.
    CClefChunk* SetClefRange(COperationRecorder& recorder, int clefKind, int from, int to);
    // Deletes every clef at position 0 that repeats the clef running into it
    // from the measure before (or from an earlier clef at 0); clefs later
    // in the measure stay. The end clef is the last clef left running.
    // With a removed list the clefs are only taken out, unrecorded, and
    // appended to it: the caller (a load, whose list of objects still names
    // them) deletes them.
    void RemoveRedundantClefs(COperationRecorder& recorder, CScoreObjectList* removed);
    // The measure starts with a clef of the kind: nothing when its start
    // clef has that kind, the kind of its own clef at position 0 changes,
    // and without one (the clef runs in from the measure before, which
    // keeps it) a new clef starts here. Answers the clef.
    CClefChunk* SetStartClefKind(COperationRecorder& recorder, int clefKind);
    // A key signature that starts here, and with withClef a clef at
    // position 0, move to the target (as equal ones under new ids, hidden
    // state and tuning kept) unless the target starts its own.
    void MoveSignaturesTo(COperationRecorder& recorder, CMeasure& target, bool withClef = true);

    // --- Voices (MeasureVoices.cpp) ---
    // Puts the voices of every vertical event into their slots (normal
    // columns in list order, then grace columns from the last), then
    // recomputes the column's timing and refreshes the MIDI measure. Unless
    // graceOnly or noNeighbours, the pass runs on through the following
    // measures of the staff and the measure before has its grace columns
    // ordered again. Nothing on a tablature staff.
    void NormalizeVoices(COperationRecorder& recorder, bool graceOnly, bool noNeighbours);
    // The measure's own voices only.
    void NormalizeOwnVoices(COperationRecorder& recorder);
    // Beams this measure's stems as the model measure's beams group its
    // stems of the same voice by time (after a conversion from MIDI): a
    // quarter or longer ends a group, stems already beamed are passed over,
    // groups of two stems or more get a new beam.
    void CopyBeamGrouping(COperationRecorder& recorder, const CMeasure& model);

    // Deletes the measure's beams that lie within it (grace beams stay) and
    // beams each voice's stems again by beat.
    void ApplyAutoBeams(COperationRecorder& recorder);

    // --- Joining and parting events (MeasureEventMerge.cpp) ---
    // Walking the vertical events in order, one with a selected voice and a
    // free slot takes the selected voices of the events after it as long as
    // they have some; an event left without voices is deleted.
    void MergeEvents(COperationRecorder& recorder);
    // Every event with a selected voice among several gives each selected
    // voice an event of its own; an event left without voices is deleted.
    void SplitVoices(COperationRecorder& recorder);
    // After recognition: every chunk sorts what it owns; unless the snap
    // level (application setting 525, 0 to 4) is negative or missing, the
    // events closer than its share of the mean recognised head width (the
    // line spacing without heads) are joined; then the lyrics are compacted
    // and the timing recomputed.
    void SnapEvents(COperationRecorder& recorder);
    // On a staff of at most five lines: from the first main event without
    // tablature stems, every later main event whose image starts at most
    // distance (page pixels) after the right edge of the current one's and
    // can merge with it hands it its voices, its spans' ends and its
    // syllables; any other becomes the current one. Events left without
    // voices go (recorded with an undo history).
    void MergeCloseEvents(COperationRecorder& recorder, int distance);

    // --- Paste and span markers (MeasurePaste.cpp, MeasureSpanMarkers.cpp) ---
    // Pastes this (clipboard) measure into the target at the offset (0 to
    // 0x8000 within it; 0x8000 and more carry into the measures of the
    // following columns, none past the last): the target takes its
    // visibility (and, at offset 0, its repeat-last flag), every chunk
    // pastes itself, then, without options, with whole columns or with
    // inserted bars and their time signatures, the key signature, the
    // opening clef of a staff and the layout values follow; the target's
    // voices are normalised. The map learns the target staff of the source
    // staff and where the source measure's content lands.
    void PasteInto(CMeasure& target, COperationRecorder& recorder, CPasteAssociationsMap& map,
                   const SPasteOptions* options, int offset);
    // The span markers before the first (after the last) vertical event are
    // moved next to the notes or into the measure after (before) them, or
    // their span deleted when it would enclose no note; chunks in collected
    // are passed over, and a deleted span's chunks, data and markers are
    // appended to it (when given).
    void FixLeadingSpanMarkers(COperationRecorder& recorder, CScoreObjectList* collected);
    void FixTrailingSpanMarkers(COperationRecorder& recorder, CScoreObjectList* collected);

    // --- Tempo, lyrics and texts (MeasureSmoothing.cpp, MeasureLyrics.cpp) ---
    // Brings the quarter tempos of the measure's tempo marks closer to the
    // middle of their range by the factor (strictly between 0 and 1), each
    // kept within 30..200 and recorded when it changed. Needs two marks of
    // different tempos; true when a mark changed.
    bool SmoothTempo(COperationRecorder& recorder, double factor);
    // The same over the mean velocities of the vertical events that hold
    // note heads, kept within 0..127 and set as scaled velocities.
    bool SmoothVelocity(COperationRecorder& recorder, double factor);
    // Verses empty in every vertical event go (the later ones move down),
    // trailing empty syllables are dropped; when no event then holds more
    // than one syllable, each syllable moves to the first verse.
    void CompactLyrics(COperationRecorder& recorder);
    // Recounts the lyric lines; texts, rehearsal marks and the vertical
    // events' syllables measure themselves with the context.
    void MeasureTexts(const CScoreDrawContext& dc);

    // --- Clearing and clean-up passes (MeasureCleanup.cpp) ---
    // Step "Insert 'Repeat last measure' symbol": the measure is cleared,
    // shown and shows the repeat sign.
    void MakeRepeatLastMeasure(COperationRecorder& recorder);
    // A column that is a multi-measure rest becomes a normal column again.
    void ClearMultiRest(COperationRecorder& recorder);
    // Every chunk leaves the list and is destroyed (its address appended to
    // removed when given); the repeat sign goes and, with resetVisibility,
    // the measure is hidden. Nothing is recorded.
    void DetachAllChunks(CScoreObjectList* removed, bool resetVisibility);
    // Deletes every chunk of a kind that is not listed; the repeat sign
    // goes.
    void DeleteChunksExcept(COperationRecorder& recorder, const std::vector<DWORD>& kinds);
    void DeleteVerticalEvents(COperationRecorder& recorder);
    // The empty voices of every vertical event go, then every chunk without
    // content.
    void DeleteEmptyChunks(COperationRecorder& recorder);
    // Every vertical event without a voice.
    void DeleteEmptyEvents(COperationRecorder& recorder);
    // The chunk in the voice slot of every vertical event; an event left
    // without voices goes too.
    void DeleteVoice(COperationRecorder& recorder, int voice);
    // Every timed vertical event moves to the position its time has in the
    // model measure (all positions taken before the first move): that of
    // the model's event at the time, else interpolated (TimeToPosition);
    // grace columns without a time stay.
    void PlaceEventsByTime(COperationRecorder& recorder, const CMeasure& model);

    // --- Per-chunk forwarders (MeasureForwarders.cpp) ---
    // Each walks the measure's chunks (on a copy of the list where the visit
    // may change it) and hands one edit to the chunks it names.
    // Every chunk moves into the target measure; this one is left empty.
    void MoveChunksTo(CMeasure& target);
    // The selected voices of every vertical event move by the steps (note
    // stems also by staves, positive: down).
    void MoveSelectedVoices(COperationRecorder& recorder, int steps, int staves);
    // Every note stem takes the head shape on the heads like the model.
    void SetHeadShapeAll(COperationRecorder& recorder, const CNoteChunk* model, int shape);
    void RepairTiesAll(COperationRecorder& recorder);
    void RestackAll();
    // Every vertical event drops the verse (the later verses move down).
    void RemoveVerseAll(COperationRecorder& recorder, int verse);
    // Every voice takes the pitches of its MIDI notes.
    void SyncPitchesAll();
    // Every vertical event with a selected voice swaps its columns.
    void SwapColumnsAll(COperationRecorder& recorder);
    // Every text chunk (every selected one) takes the style; RemapTextStyles
    // gives each text the style the map names for its own (after styles
    // were merged), leaving texts of unlisted styles alone.
    void SetTextStyleAll(COperationRecorder& recorder, int style);
    void SetSelectedTextStyle(COperationRecorder& recorder, int style);
    void RemapTextStyles(COperationRecorder& recorder, const std::map<int, int>& styles);
    // Every chunk of the kind (only selected ones with selectedOnly) takes
    // the vertical position code.
    void SetOfKind(COperationRecorder& recorder, DWORD kind, bool selectedOnly, int value);
    // Marks what a partial copy takes of the measure: with selector bit 0
    // the vertical events include only the listed voices (and with
    // exclusive exclude the others); with bit 1 or 2 the markers of
    // ottava, crescendo, hairpin and slur spans, with bit 1 those of
    // tuplets, are included when their span's voice is listed; every other
    // chunk and the key signature are included.
    void IncludeVoices(const int* voices, int count, bool exclusive, int selectorBits);
    // The arpeggio of every vertical event takes the spread.
    void SetArpeggioProperty(COperationRecorder& recorder, int spread);
    // Every dynamic symbol of the type takes the velocity.
    void SetDynamicsVolume(COperationRecorder& recorder, int velocity, int type);
    // The parameter on every note or tablature stem (with stems) and rest
    // (with rests) of the vertical events.
    void SetStemRestParam(COperationRecorder& recorder, int param, int value, bool stems, bool rests);
    // Every tempo word of the type takes the tempo.
    void SetTempoValue(COperationRecorder& recorder, int tempo, int type);
    // Deletes every rubato mark; true when one was deleted.
    bool DeleteTempoRubato(COperationRecorder& recorder);
    // Every vertical event with note heads whose mean stored velocity is not
    // 85 gives every head velocity 85; true when one did.
    bool ResetVelocities(COperationRecorder& recorder);
    // Every selected note stem gets an empty articulation set and its slurs
    // are deleted.
    void ClearSelectedArticulations(COperationRecorder& recorder);
    // Every selected note stem sets the articulation of the kind
    // (CArticulationSet::EKind) above or below.
    void ChangeSelectedArticulation(COperationRecorder& recorder, int kind, bool above);

    // --- Deletion (MeasureDelete.cpp) ---
    // Deletes the chunks of the kind (0 every kind) whose position lies in
    // [max(from, 0), min(to, 0x8000)], only those at position 0 with
    // startOnly. Without force span markers, pedal steps and the pieces of
    // the spans a range deletion spares (IsFreeSpanKind) stay. A chunk an
    // earlier deletion took along is skipped.
    void DeleteChunks(COperationRecorder& recorder, DWORD kind, int from, int to, bool force, bool startOnly);
    void DeleteChunksOfKind(COperationRecorder& recorder, DWORD kind, bool force);
    // Deletes the measure. A key signature starting here goes (the next
    // measure, unless it starts its own, gets an equal one so that it keeps
    // its key); a clef change inside the measure is carried
    // to the start of the next measure when that measure begins with the
    // clef this one ends with. The content is cleared and the measure
    // hidden; with a history the rectangle and the layout values 0, 1, 2,
    // 3, 5 and 4 are recorded (undo brings them back) before the recorded
    // deletion, without one the measure is detached and destroyed at once.
    void Delete(COperationRecorder& recorder);
    // Takes the measure out of its column's and its staff's slots and its
    // MIDI measure out of the MIDI model, then Destroy.
    void Detach(CScoreObjectList* removed);
    // Empties its slot in the column, leaves its clefs and key signature,
    // removes a linked MIDI measure; appended to removed when given (the
    // list keeps the address only) and destroyed.
    void Destroy(CScoreObjectList* removed);

    // --- Editing (MeasureSplit.cpp, MeasureMerge.cpp) ---
    // Moves the content right of x (layout units from the column's left
    // edge) into the target and rescales the positions on both sides (span
    // markers follow their columns, span pieces and proxies their owners);
    // the recognition rectangle is cut too. Every step is recorded with an
    // undo history, the chunk order first, so that undo gives the list back
    // as it was. False, changing nothing, unless the split point lies
    // strictly inside the content area.
    bool SplitAt(int x, CMeasure& target, COperationRecorder& recorder);
    // Takes over the content of the next measure of the row: unless
    // keepPositions, this measure's chunks are rescaled into the share of
    // its column's width and the other's after them; repeat-last only when
    // both repeat; the recognition rectangles united when on one page, else
    // none (span pieces and proxies are left to their owners). Every step is
    // recorded with an undo history, both chunk orders first, so that undo
    // gives the lists back as they were.
    void Merge(CMeasure& next, COperationRecorder& recorder, bool keepPositions);
    // Every chunk but span markers (pedal steps are moved) goes to
    // from + (to - from) x position / 0x8000; then every vertical event
    // re-anchors the spans that begin or end at it.
    void RescalePositions(int from, int to, COperationRecorder& recorder);
    // Every tempo mark ('temk'), tempo word ('temp') and text ('text')
    // moves into the target measure, keeping its position.
    void MoveTextsTo(COperationRecorder& recorder, CMeasure& target);

private:
    // The row the measure stands in, or -1.
    int GetRow() const;
    // Whether the list still holds the chunk (an earlier deletion may have
    // taken it along).
    bool IsListedChunk(const CScoreObject* chunk) const;
    // The chunks that move and rescale when measures split, merge and
    // rescale, in list order. Span pieces and the proxies of other staves' events and
    // pedal steps belong to what they stand for, which makes them anew
    // where it goes: moving them too would leave undo steps for objects
    // that are gone.
    std::vector<CMeasureChunk*> GetSavedChunks() const;
    // Leaves the key signature in force (deleting it when none is left).
    void LeaveKeySignature();
    // A clef left the list: the staff recomputes the clefs in force.
    void RelinkStaffClefs();
    // Recomputes the timing of the column.
    void RefreshSystemTiming();
    // A span marker outside the notes, see FixLeadingSpanMarkers.
    void FixSpanMarker(CLongChunkEnd& marker, COperationRecorder& recorder, CScoreObjectList* collected);
    // One measure's share of NormalizeVoices.
    void NormalizeEventVoices(COperationRecorder& recorder, bool graceOnly);
    void FinishVoiceNormalization();
    // The linked MIDI measure leaves the MIDI model.
    void RemoveMidiMeasure();

    CSystem* m_pSystem = nullptr;
    CStaff* m_pStaff = nullptr;
    CClefChunk* m_pStartClef = nullptr;
    CClefChunk* m_pEndClef = nullptr;
    CKeySignatureChunk* m_pKeySignature = nullptr;
    CChunk* m_pStartDynamic = nullptr;
    CChunk* m_pEndDynamic = nullptr;
    std::array<int, kParamCount> m_params;
    BYTE m_visible = 1;
    BYTE m_placed = 0;
    int m_spacingInForce = 609;
    BYTE m_repeatLast = 0;
    BYTE m_whollySelected = 0;
    BYTE m_whollyMarked = 0;
    CScoreObjectList m_chunks;
    std::vector<CLongChunk*> m_spanPieces;
    CRecogRect m_recogRect;
    int m_imageContentStart = 0;
    int m_drawnX = 0;
    int m_filledDuration = 0;
    bool m_timingMismatch = false;
    int m_lyricLines = 0;
    int m_chunkBatchDepth = 0;
    // EBatchWork flags due at the batch's end.
    unsigned m_chunkBatchWork = 0;
    // Where each chunk of a long list stands (see MeasureChunkPlaces.h).
    CMeasureChunkPlaces m_chunkPlaces;
    // HoldTiming's depth, and which timing pass came due meanwhile.
    int m_timingHolds = 0;
    bool m_measureTimingDue = false;
    bool m_columnTimingDue = false;
};

} // namespace ov
