#pragma once

// CENFStaff: one staff row of a laid-out system line: the line's measures of
// one staff, and the records that make its chunks drawable and pickable.
// Box list 1 holds chunk boxes (sorted by area once built, so picking finds
// the innermost box), list 2 barline boxes (flag 0x20), list 3 vertical-event
// boxes (flag 0x10); then the hit areas, the velocity and tempo markers, the
// ossia ranges of an ossia row and flags telling which lists are built.
//
// The row keeps indices into the score's pools; it owns the records it
// lists and releases them when it clears a list or is destroyed. Its line
// owns the row and is rebuilt by every layout. Box x is in layout units
// relative to the row's left x, box y a vertical position code (a staff step
// with its row selector, shifted left by 8). GUI thread.

#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"

#include <vector>

namespace ov {

class CChunk;
class CChunkBox;
class CChunkHitArea;
class CENFSystem;
class CMeasure;
class COperationRecorder;
class CScoreDrawContext;
class CStaff;
class IPageViewState;
struct CENFColumnRecord;
struct CHitAreaKey;

class CENFStaff {
public:
    // The stretch of an ossia row that one ossia segment covers, and the
    // object id of the segment's span data.
    struct OssiaRange {
        int from = 0;
        int to = 0;
        DWORD value = 0;
    };

    static constexpr int kDefaultLineSpacing = 609;
    static constexpr int kDefaultSpace = 2286;
    // Staff steps of a five-line staff's bottom, middle and top line.
    static constexpr int kBottomLineStep = 0x8000;
    static constexpr int kMiddleLineStep = 0x8004;
    static constexpr int kTopLineStep = 0x8008;
    // Row flags: the staff's grouping flags with kShown set. Bits 0x2 and
    // 0x4: barlines do not join the staff above (below); 0x10, 0x20, 0x40:
    // member, first and last staff of a bracket; 0x100, 0x200, 0x400 the
    // same of a brace.
    static constexpr DWORD kShown = 0x1;
    static constexpr DWORD kNoJoinAbove = 0x2;
    static constexpr DWORD kNoJoinBelow = 0x4;
    static constexpr DWORD kInBracket = 0x10;
    static constexpr DWORD kBracketFirst = 0x20;
    static constexpr DWORD kBracketLast = 0x40;
    static constexpr DWORD kInBrace = 0x100;
    static constexpr DWORD kBraceFirst = 0x200;
    static constexpr DWORD kBraceLast = 0x400;

    // An empty row of the staff in the line, listing into the pools: the
    // staff's flags with kShown, extent 0x8004 to 0x8004, geometry (0, 0, 1,
    // 1).
    CENFStaff(CStaff* staff, CENFSystem* line, CChunkBoxPool& boxPool, CChunkHitAreaPool& hitAreaPool,
              CChunkMarkerPool& velocityMarkerPool, CChunkMarkerPool& tempoMarkerPool);
    // Releases every record the row lists.
    ~CENFStaff();

    CENFStaff(const CENFStaff&) = delete;
    CENFStaff& operator=(const CENFStaff&) = delete;

    CStaff* GetStaff() const { return m_pStaff; }
    CENFSystem* GetLine() const { return m_pLine; }
    // Appends the row's measure of the next column. The first measure gives
    // the row its line spacing (at least 1), distances above and below and
    // extent; every measure takes the row's line spacing as its spacing in
    // force and widens the extent to its own lines.
    void AddMeasure(CMeasure* measure);
    const std::vector<CMeasure*>& GetMeasures() const { return m_measures; }
    int GetLineSpacing() const { return m_lineSpacing; }
    // Distances kept above and below the staff lines, layout units; a line
    // too tall for its page compresses them.
    int GetSpaceAbove() const { return m_above; }
    int GetSpaceBelow() const { return m_below; }
    void SetSpaces(int above, int below);
    // The staff steps of the highest top line and the lowest bottom line of
    // the row's measures.
    int GetTopStep() const { return m_topStep; }
    int GetBottomStep() const { return m_bottomStep; }
    // A row of three lines or fewer (top - bottom <= 4 steps) takes the
    // extent of a five-line staff.
    void NormalizeExtent();
    // (top step - bottom step) x line spacing / 2, layout units.
    int GetHeight() const;
    DWORD GetFlags() const { return m_flags; }
    // Completes the barline-join, bracket and brace marks of a row whose
    // neighbours in the line show the given staves (none: no neighbour on
    // that side): a group whose first or last staff is hidden in the line
    // opens or closes on the nearest shown staff.
    void UpdateLinkFlags(const CStaff* previous, const CStaff* next);
    // The row's extent on its page at its last drawing or measuring, layout
    // units: left and right x, y of the top and bottom staff line.
    int GetLeftX() const { return m_leftX; }
    void SetLeftX(int x) { m_leftX = x; }
    int GetRightX() const { return m_rightX; }
    int GetTopY() const { return m_topY; }
    int GetBottomY() const { return m_bottomY; }
    void SetGeometry(int leftX, int topY, int rightX, int bottomY);
    // Whether the staff shown is an ossia staff.
    bool IsOssia() const;
    // The staff's index in the part, and among the non-ossia staves (-1 for
    // an ossia staff).
    int GetStaffIndex() const;
    int GetNormalStaffIndex() const;
    // The room of the start clef of the row's measure in the column (0
    // without one, or when clefs show in the first system only and the clef
    // belongs to another measure), and of its key signature: at column 0
    // the one in force, elsewhere one that begins there.
    int GetClefWidth(int column) const;
    int GetKeySignatureWidth(int column) const;
    // The first vertical event of the row's measures, or none.
    CChunk* FindFirstVerticalEvent() const;
    // The next chunk of the kind after the chunk (from the row's start
    // without one), going on into the following measures; none when there
    // is none or the chunk is not in the row.
    CChunk* FindNextChunk(const CChunk* chunk, DWORD kind) const;
    // The largest lyric-line count of the measures; whether one has lyrics;
    // the lyric position (a vertical position code) of the first measure.
    int GetLyricLineCount() const;
    bool HasLyrics() const;
    int GetLyricPosition() const;
    // The measure under x (layout units of the page) and the offset of x in
    // it; with clamp, x before the first measure gives the first and x after
    // the last gives the last. Measure widths are their columns' widths.
    CMeasure* FindMeasureAt(int x, bool clamp, int& offset) const;
    // x - left x - the widths of the measures before the measure; false
    // when the measure is not in the row.
    bool GetOffsetInMeasure(const CMeasure* measure, int x, int& offset) const;

    // ---- commands (ENFStaffCommands.cpp) ----
    // Each records through the recorder (applied directly without an undo
    // history) and leaves the re-layout to the caller.
    // One step "Delete staff": the row's texts, tempo marks and tempo words
    // move to the same column's measure of the first non-ossia row below
    // (for the line's last row, or without one below, the nearest above);
    // the ossia-above rows directly above and the ossia-below rows directly
    // below are cleared and hidden; a key signature, and on a normal staff a
    // clef, that starts in a measure of the row passes to the next measure
    // unless that one starts its own; every measure of the row is cleared
    // and hidden; then the voices of every staff are normalised.
    void DeleteInLine(COperationRecorder& recorder);
    // Every vertical event of the row inserts an empty verse at the index
    // (later verses move down), or drops the verse (later ones move up).
    void InsertLyricVerse(COperationRecorder& recorder, int verse);
    void RemoveLyricVerse(COperationRecorder& recorder, int verse);
    // Every vertical event of the row has a syllable in the verse (true
    // for a row without vertical events).
    bool HasLyricVerseEverywhere(int verse) const;
    // Every measure of the row records its distance above, distance below
    // and line spacing with the one value replaced (layout units).
    void SetDistanceAbove(COperationRecorder& recorder, int value);
    void SetDistanceBelow(COperationRecorder& recorder, int value);
    void SetLineSpacing(COperationRecorder& recorder, int value);
    // The staff deletes the voice (0 to 3) from the row's first measure to
    // its last, or with toEnd to the staff's last measure; an event left
    // without voices goes too.
    void DeleteVoice(COperationRecorder& recorder, int voice, bool toEnd);
    // Some measure of the row uses the voice.
    bool HasVoice(int voice) const;

    // ---- drawing ----
    // State flags of the row's objects: without a view, or with one in
    // preview or rendering, the print state (0x8 with the application
    // setting 1539 "Print colors" on, else 0x80 black); otherwise 0x8 for
    // the view's active row, with 0x1000 for the shape-editing tool and
    // 0x2000 while hidden objects are shown.
    UINT GetDrawState(const IPageViewState* view) const;
    // The extent from the registered row without drawing.
    void UpdateGeometry(CScoreDrawContext& dc);
    // Builds the boxes when needed, records the extent, and draws every
    // measure's staff at the context's origin (an ossia row clipped to its
    // ranges); with the shape-editing tool on the view's current row, the
    // links between paired hit areas.
    void Draw(CScoreDrawContext& dc, IPageViewState* view, const std::vector<CENFColumnRecord>& columns);
    // The chunks of list 1, smallest first; with a clip (device units) only
    // the boxes reaching it.
    void DrawBoxes(CScoreDrawContext& dc, IPageViewState* view, const CRect* clip);
    // The lyrics of the vertical events of list 3, each with its neighbours.
    void DrawVerticalEvents(CScoreDrawContext& dc);
    // The barlines of list 2: active state with a clip, black without.
    void DrawBarlineBoxes(CScoreDrawContext& dc, const CRect* clip);
    // A handle for every hit area; the handles' device positions are kept
    // for FindHitAreaNear.
    void DrawHandles(CScoreDrawContext& dc);

    // ---- boxes ----
    // Lists 1, 2 and 3; box registrations append to them.
    std::vector<int>& GetChunkBoxes() { return m_chunkBoxes; }
    const std::vector<int>& GetChunkBoxes() const { return m_chunkBoxes; }
    std::vector<int>& GetBarlineBoxes() { return m_barlineBoxes; }
    const std::vector<int>& GetBarlineBoxes() const { return m_barlineBoxes; }
    std::vector<int>& GetEventBoxes() { return m_eventBoxes; }
    const std::vector<int>& GetEventBoxes() const { return m_eventBoxes; }
    const std::vector<OssiaRange>& GetOssiaRanges() const { return m_ossiaRanges; }
    bool AreBoxesBuilt() const { return m_boxesBuilt; }
    CChunkBoxPool& GetBoxPool() const { return *m_pBoxPool; }
    // Builds the box lists anew from the line's column records. With
    // lyricsOnly the row only releases its vertical-event boxes, keeping
    // lists 1 and 2 and the built flag. Otherwise each measure registers
    // its barline, clef, signature and chunk boxes, then FinishBoxes.
    // Hidden objects get boxes only with showHidden (the insertion tool's
    // show-hidden state).
    void BuildBoxes(const std::vector<CENFColumnRecord>& columns, bool lyricsOnly, bool showHidden = false);
    // Without lyricsOnly releases the boxes of lists 1 and 2 and clears the
    // boxes-built flag; in either case releases the boxes of list 3.
    void ClearBoxes(bool lyricsOnly);
    // Completes the lists once the measures registered their boxes: without
    // lyricsOnly sorts list 1 by area (smallest first, equal areas in their
    // order) and sets the row on the boxes of lists 1 and 2; sets it on
    // list 3; on an ossia row keeps in list 1 only the ossia segments and
    // the boxes overlapping one, recording the segments as ossia ranges;
    // without lyricsOnly sets the boxes-built flag.
    void FinishBoxes(bool lyricsOnly);
    // The span-data id of the first ossia range holding x (relative to the
    // row), else 0.
    DWORD GetOssiaValueAt(int x) const;
    // Takes the index out of list 3 for a vertical-event box, out of list 2
    // for a barline box, else out of list 1.
    void RemoveBox(int index);
    // The first box of list 1, then list 2, containing (x, step code) whose
    // chunk answers the tool; x in layout units of the page, y a step code
    // with its row selector. None when there is none.
    CChunkBox* FindBoxAt(int x, int y, DWORD toolFlags, UINT command, int mode) const;
    // The index of the first box of list 3 whose chunk is the vertical
    // event, or -1.
    int FindVerticalEventBox(const CChunk* verticalEvent) const;
    // Appends to boxes the indices of the list-1 boxes that answer the tool
    // and intersect the band. The band's x is in layout units of the page,
    // its y in device units of the drawing context, which selects this row
    // for the conversion (its selected row is restored afterwards).
    void CollectBoxesInRect(const CRect& band, CScoreDrawContext& dc, DWORD toolFlags, UINT command, int mode,
                            std::vector<int>& boxes);
    // Appends the row's measures whose rectangle (their x in the row to x +
    // width, between steps 0x8000 and 0x8008 of the own staff) intersects
    // the band, converted as for boxes.
    void CollectMeasuresInRect(const CRect& band, CScoreDrawContext& dc, std::vector<CMeasure*>& measures);

    // ---- hit areas ----
    const std::vector<int>& GetHitAreas() const { return m_hitAreas; }
    bool AreHitAreasBuilt() const { return m_hitAreasBuilt; }
    CChunkHitAreaPool& GetHitAreaPool() const { return *m_pHitAreaPool; }
    // Builds the hit-area list anew from the boxes of lists 1 and 2 and,
    // once for all, the vertical events of list 3.
    void RegisterHitAreas();
    void ClearHitAreas();
    void RemoveHitArea(int index);
    // The first hit area drawn less than 4 device units away from the point
    // on both axes, or none.
    CChunkHitArea* FindHitAreaNear(CPoint devicePoint) const;
    CChunkHitArea* FindHitArea(const CHitAreaKey& key) const;
    CChunkHitArea* FindHitAreaByKind(int subKind, int kind) const;
    // Moves by (dx, dy) every hit area of the kind and sub-kind whose chunk
    // moves with the selection.
    void MoveSelectedHitAreas(COperationRecorder& recorder, int dx, int dy, int kind, int subKind);

    // ---- markers ----
    std::vector<int>& GetVelocityMarkers() { return m_velocityMarkers; }
    std::vector<int>& GetTempoMarkers() { return m_tempoMarkers; }
    bool AreVelocityMarkersBuilt() const { return m_velocityMarkersBuilt; }
    bool AreTempoMarkersBuilt() const { return m_tempoMarkersBuilt; }
    void SetVelocityMarkersBuilt() { m_velocityMarkersBuilt = true; }
    void SetTempoMarkersBuilt() { m_tempoMarkersBuilt = true; }
    int GetTempoCache() const { return m_tempoCache; }
    void ClearVelocityMarkers();
    // Also resets the tempo cache to -1.
    void ClearTempoMarkers();

    // ---- velocity and tempo overlays (ENFStaffOverlays.cpp) ----
    // Both overlays share a band from step 0x7FF9 to step 0x800F of the own
    // staff. A velocity v (0 to 127) stands at code 0x7FF900 + 44 x v; a
    // tempo deviation p (-150 to 150) at 0x7FF900 + (p + 150) x 5632 / 300.
    static constexpr int kOverlayBandBottom = 0x7FF900;
    static constexpr int kOverlayBandTop = 0x800F00;
    static constexpr int kVelocityCodeStep = 44;
    static constexpr int kLargestVelocity = 127;
    static int VelocityCode(int velocity) { return kOverlayBandBottom + kVelocityCodeStep * velocity; }
    // Releases the old markers and makes one velocity marker per vertical
    // event of list 3 that has notes, in list order: from its box's left - 4
    // to that left over the band, anchored at left - 4.
    void BuildVelocityMarkers();
    // Releases the old markers and makes one tempo marker per tempo mark
    // ('temk'), tempo word ('temp') and rubato mark ('temr') of the row's
    // measures, from x to x + 5 at the code of its deviation (0 for marks
    // and words), x being the chunk's x in the row; sorted by x, a marker
    // going before those already at its x.
    void BuildTempoMarkers();
    // A bar from the band's bottom up to each velocity, at the event box's
    // left - 2; events under a crescendo or hairpin that still have the
    // default velocity show the velocity interpolated along it. Nothing on
    // an ossia row.
    void DrawVelocities(CScoreDrawContext& dc);
    // The tempo curve through the row's tempo markers, continued from the
    // last marker of the previous line's row (none: from the 0 level), to
    // the end of the measures less their columns' right insets; each tempo
    // mark and word with its 0-100 line and "BPM=n". Nothing on an ossia row.
    void DrawTempoCurve(CScoreDrawContext& dc, const std::vector<CENFColumnRecord>& columns, CENFStaff* previous);
    // Gives every event whose velocity marker (its left + 2) lies between
    // x1 and x2 (row-relative layout units) the velocity of the line from
    // (x1, y1) to (x2, y2) at it; y are position codes, their staff
    // selectors ignored. Only changed velocities are recorded. Whether any
    // changed; false for x1 = x2.
    bool SetVelocitiesAlongLine(COperationRecorder& recorder, int x1, int y1, int x2, int y2);

private:
    // Records the ossia segments of list 1 as ranges and releases every
    // other box of list 1 that overlaps none.
    void KeepOssiaSegments();
    // Releases each box of the list (it forgets the row first) and empties it.
    void ReleaseBoxes(std::vector<int>& boxes);
    void ReleaseMarkers(CChunkMarkerPool& pool, std::vector<int>& markers);
    // The row's measure x (layout units relative to the left x) before the
    // measure with the index.
    int GetMeasureX(std::size_t index) const;
    // The band in box space: x relative to the row, y a step code << 8.
    CRect ToBoxSpace(const CRect& band, CScoreDrawContext& dc) const;

    CStaff* m_pStaff;
    CENFSystem* m_pLine;
    CChunkBoxPool* m_pBoxPool;
    CChunkHitAreaPool* m_pHitAreaPool;
    CChunkMarkerPool* m_pVelocityMarkerPool;
    CChunkMarkerPool* m_pTempoMarkerPool;
    std::vector<CMeasure*> m_measures;
    int m_lineSpacing = kDefaultLineSpacing;
    int m_above = kDefaultSpace;
    int m_below = kDefaultSpace;
    int m_topStep = kMiddleLineStep;
    int m_bottomStep = kMiddleLineStep;
    DWORD m_flags = kShown;
    int m_leftX = 0;
    int m_topY = 0;
    int m_rightX = 1;
    int m_bottomY = 1;
    std::vector<int> m_chunkBoxes;
    std::vector<int> m_barlineBoxes;
    std::vector<int> m_eventBoxes;
    std::vector<int> m_hitAreas;
    std::vector<int> m_velocityMarkers;
    std::vector<int> m_tempoMarkers;
    std::vector<OssiaRange> m_ossiaRanges;
    int m_tempoCache = -1;
    bool m_boxesBuilt = false;
    bool m_hitAreasBuilt = false;
    bool m_velocityMarkersBuilt = false;
    bool m_tempoMarkersBuilt = false;
};

} // namespace ov
