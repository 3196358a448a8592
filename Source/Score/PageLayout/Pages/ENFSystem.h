#pragma once

// CENFSystem: one system line of a laid-out page: a run of consecutive
// measure columns of a part and one staff row (CENFStaff) per staff shown
// in that run, with the line's layout values (taken from its first column),
// the room before and after each column's content and the positions of the
// part's staves in the line.
//
// Lines are derived data: the part's page layout builds them, its page owns
// them, the next layout deletes them. Horizontal values are layout units
// (1/360 mm); the line's vertical positions are relative to its page's top.
// The staff positions are indices into the score's staff-position pool,
// which the line returns when it rebuilds them or is destroyed. GUI thread.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Score/PageLayout/Pages/ENFColumnRecord.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"

#include <array>
#include <memory>
#include <vector>

namespace ov {

class CBarlineChunk;
class CENFPage;
class CENFStaff;
class IPageViewState;
class CMeasure;
class COperationRecorder;
class CScoreDrawContext;
class CStaff;
class CStaffPositionRecord;
class CSystem;

class CENFSystem {
public:
    // The name position before a column gives one.
    static constexpr int kNoNamePosition = -100;

    // An empty line listing its staff positions in the pool.
    explicit CENFSystem(CStaffPositionPool& positionPool);
    // Deletes the rows and returns the staff positions to the pool.
    ~CENFSystem();

    CENFSystem(const CENFSystem&) = delete;
    CENFSystem& operator=(const CENFSystem&) = delete;

    // ---- building ----
    // Appends the column; the first one gives the line its line distance,
    // indents, name position and extra distance (the column's values 0 to
    // 4). The staves visible in the column are marked shown; the height is
    // computed again; the natural width grows by the column's width.
    void AddColumn(CSystem* column);
    // Content width = width - both indents; each column's laid-out width is
    // its share of it by natural width, truncated. A line whose columns
    // have no natural width gives them 0.
    void SetWidth(int width);
    // Takes up to height from the distances above and below the rows, in
    // proportion; nothing when they are smaller than height.
    void Compress(int height);
    // The rows' distances and heights, the extra distance and twice the line
    // distance; cached until a column is added or the line compressed.
    int GetHeight();
    // New rows for the staves shown (the part's first non-ossia staff when
    // none is), over the score's pools; the measures of every column are
    // marked placed or not; the rows' group marks are completed.
    void BuildStaffRows(CChunkBoxPool& boxPool, CChunkHitAreaPool& hitAreaPool, CChunkMarkerPool& velocityMarkerPool,
                        CChunkMarkerPool& tempoMarkerPool);
    // The room at each column's start: start clef, key signature, time
    // signature and a repeat's dots; copied into the columns' left insets.
    void UpdateLeftInsets();
    // The room of courtesy time and key signatures at the line's end, when
    // a column follows the line; copied into the columns' right insets.
    void UpdateRightInsets();
    void UpdateInsets();
    // One position record per non-ossia staff of the part: the vertical
    // offset of the staff's middle in the line, interpolated for a staff
    // hidden in the line.
    void BuildStaffPositions();
    // UpdateInsets, then every row builds its boxes (with lyricsOnly only
    // releasing its vertical-event boxes; hidden objects get boxes only with
    // showHidden, the view's hidden-symbols state) and registers its hit
    // areas.
    void RebuildStaffRows(bool lyricsOnly, bool showHidden);
    // UpdateInsets, then every row empties its box, hit-area and marker
    // lists so that the next drawing builds them again.
    void ResetStaffRows();
    // Each column's natural width becomes its laid-out width, one recorded
    // resize each.
    void FixColumnWidths(COperationRecorder& recorder);

    // ---- line formatting (ENFSystemFormat.cpp) ----
    // Every value is recorded through the recorder (set directly without an
    // undo history); the caller lays the part out again. Layout units.
    // The other columns take the format of the column after the line (the
    // line's first column when none follows), then the first column's left
    // (right) indent becomes the value.
    void SetLeftIndent(COperationRecorder& recorder, int value);
    void SetRightIndent(COperationRecorder& recorder, int value);
    // Every column but the first takes the source column's measure layout,
    // staff by staff, and its line values 0 to 4.
    void CopyFormatToColumns(COperationRecorder& recorder, CSystem& source);
    // CopyFormatToColumns from the column after the line (the line's first
    // column when none follows).
    void ResetColumnFormats(COperationRecorder& recorder);
    // Each column's natural width becomes (delta + content width) / content
    // width x its laid-out width, truncated; one recorded resize each.
    // Nothing for a line without content width.
    void StretchColumns(COperationRecorder& recorder, int delta);
    // The name position (line value 3) of every column of the line.
    void SetNamePositionAll(COperationRecorder& recorder, int value);
    // The line distance (line value 0) of every column of the line, or with
    // toEnd of every column from the line's first to the part's last.
    void SetLineDistance(COperationRecorder& recorder, int value, bool toEnd);
    // The extra distance (line value 4) of the first column, or of every
    // column of the line.
    void SetExtraDistance(COperationRecorder& recorder, int value);
    void SetExtraDistanceAll(COperationRecorder& recorder, int value);
    // The column after the barline starts a second line drawn beside this
    // one: x is the barline's position in the line (from the line's left
    // indent). Both columns at the barline lose kSplitRoom of natural
    // width, the right one takes the left indent and the first column the
    // right indent that put the second line at x + kSplitRoom, the right
    // column's extra distance lifts it to this line's height, and its
    // measures take the first column's layout values 0 to 3. Nothing when
    // the barline lacks a column of the line on either side.
    void SplitAtBarline(COperationRecorder& recorder, const CBarlineChunk& barline, int x);
    static constexpr int kSplitRoom = 1800;

    // ---- staff rows and merging (ENFSystemCommands.cpp) ----
    // Voices used, per staff of the part (rows of staff index 0 to 99) and
    // voice 0 to 3: 1 used, 0 not.
    static constexpr int kVoiceTableRows = 100;
    static constexpr int kVoiceTableVoices = 4;
    using VoiceTable = std::array<std::array<int, kVoiceTableVoices>, kVoiceTableRows>;
    // The staff that serves for a staff added next to the row, below it
    // (below) or above it: kind 1 or 2 an ossia staff, 0 a normal staff. An
    // ossia staff of the kind already beside the row's staff serves when its
    // row has no ossia range at x (layout units from the row's left); a
    // normal staff hidden in this line serves and is shown in the line's
    // columns; otherwise a new staff is created ("Create staff") modelled
    // on the row's staff. The serving staff's leading hidden measures take
    // its first visible measure's layout. None when the row is not in the
    // line.
    CStaff* AddStaffNear(COperationRecorder& recorder, const CENFStaff* row, bool below, int kind, int x);
    // The measures of the row's staff record the three layout values, in
    // the line's columns or with toEnd from the line's first column to the
    // part's last.
    void SetStaffSpacing(COperationRecorder& recorder, int rowIndex, int above, int below, int spacing, bool toEnd);
    // The staff's measures are shown in the line's columns or to the end.
    void ShowStaff(COperationRecorder& recorder, int staffIndex, bool toEnd);
    // The staff, the ossia-above staves directly above it and the
    // ossia-below staves directly below are cleared and hidden in the
    // line's columns or to the end.
    void ClearStaffGroup(COperationRecorder& recorder, int staffIndex, bool toEnd);
    // Zeroes the table, then enters the voices each row (staff index below
    // 100) uses.
    void GetVoiceTable(VoiceTable& table) const;
    // Each row (staff index below 100) deletes the voices whose entry is 0,
    // in the line or to the end.
    void DeleteVoicesNotInTable(COperationRecorder& recorder, const VoiceTable& table, bool toEnd);
    // Every column of the line moves its visible normal measures to the
    // normal rows of the order (see CSystem::ReorderRows); with mode 8 the
    // first column carries the order on to the end of the part.
    void ReorderStaves(const std::vector<int>& order, COperationRecorder& recorder, int mode);
    // The next (previous) line, across pages, has as many columns; otherwise
    // message 61471 is shown with the stop icon and the answer is false.
    bool CanMergeWithNext() const;
    bool CanMergeWithPrevious() const;
    // Column by column the lower line's measures join the upper line's
    // column below its visible rows (CSystem::MoveMeasuresInto); false at
    // the first column that fails, true when all joined.
    bool MergeWithNext(COperationRecorder& recorder);
    bool MergeWithPrevious(COperationRecorder& recorder);

    // ---- drawing ----
    // Registers the line's rows in the drawing context below the room the
    // line keeps above them, then the room below; rebuilds the staff
    // positions.
    void RegisterRows(CScoreDrawContext& dc);
    // Brackets, braces and staff names, the rows with their boxes, lyrics
    // and overlays, the barline boxes, and with a view its handles and
    // staff markers. Nothing for a line without rows.
    void Draw(CScoreDrawContext& dc, IPageViewState* view, const CRect* clip);
    // The band behind the line, from its first to its last row.
    void DrawEmphasis(CScoreDrawContext& dc);
    // The bounds of the rows' staff areas.
    void DrawSpacingGuides(CScoreDrawContext& dc);

    // ---- values ----
    CENFPage* GetPage() const { return m_pPage; }
    void SetPage(CENFPage* page) { m_pPage = page; }
    int GetContentWidth() const { return m_contentWidth; }
    int GetLeftIndent() const { return m_leftIndent; }
    int GetRightIndent() const { return m_rightIndent; }
    int GetNamePosition() const { return m_namePosition; }
    int GetLineDistance() const { return m_lineDistance; }
    int GetExtraDistance() const { return m_extraDistance; }
    // Sum of the columns' natural widths (64 bits: a part may hold many
    // wide columns).
    long long GetNaturalWidth() const { return m_naturalWidth; }
    // Bit i: staff i is visible in at least one column of the line.
    const std::vector<bool>& GetShownStaves() const { return m_shownStaves; }
    // Staff index visible in at least one column of the line.
    bool IsStaffShown(int staffIndex) const
    {
        return staffIndex >= 0 && staffIndex < static_cast<int>(m_shownStaves.size())
            && m_shownStaves[static_cast<std::size_t>(staffIndex)];
    }
    const std::vector<CENFColumnRecord>& GetColumnRecords() const { return m_columns; }
    const std::vector<int>& GetStaffPositions() const { return m_staffPositions; }

    // ---- rows and columns ----
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The row at the index, or none.
    CENFStaff* GetRow(int index) const;
    CENFStaff* GetFirstRow() const;
    CENFStaff* GetLastRow() const;
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    CSystem* GetFirstColumn() const;
    CSystem* GetLastColumn() const;
    CSystem* GetColumn(int index) const;
    // The row showing the staff, or none.
    CENFStaff* FindRow(const CStaff* staff) const;
    bool ContainsStaff(const CStaff* staff) const;
    bool ContainsColumn(const CSystem* column) const;
    // The row's index, or -1.
    int GetRowIndex(const CENFStaff* row) const;
    // Rows of non-ossia staves only.
    CENFStaff* GetFirstNormalRow() const;
    CENFStaff* GetNormalRow(int n) const;
    int CountNormalRows() const;
    // The staff's position record, or none.
    CStaffPositionRecord* FindStaffPosition(const CStaff* staff) const;
    // The first position record whose marker rectangle (device units)
    // contains the point, or none.
    CStaffPositionRecord* FindStaffPositionAt(CPoint devicePoint) const;

    // ---- vertical positions on the page, layout units ----
    // The page's top of the line (0 without a page).
    int GetTop() const;
    // That + the extra distance.
    int GetStaffAreaTop() const;
    // That + the line distance + the rows before it (above, staff height,
    // below each) + the row's own above; for a row not in the line, the
    // bottom of the last row.
    int GetRowTop(const CENFStaff* row) const;

    // ---- neighbours ----
    bool IsFirstOnPage() const;
    bool IsLastOnPage() const;
    // The first line of the part's first page.
    bool IsFirstOfPart() const;
    // The line before, on this page or the previous one; none for the first.
    CENFSystem* GetPreviousSystem() const;

    // Every row's boxes answering the tool and meeting the band, row by row
    // (see CENFStaff::CollectBoxesInRect).
    void CollectBoxesInRect(const CRect& band, CScoreDrawContext& dc, DWORD toolFlags, UINT command, int mode,
                            std::vector<int>& boxes);
    // Every row's measures whose rectangle meets the band (see
    // CENFStaff::CollectMeasuresInRect).
    void CollectMeasuresInRect(const CRect& band, CScoreDrawContext& dc, std::vector<CMeasure*>& measures);

private:
    // The brackets and braces by the rows' group marks.
    void DrawBrackets(CScoreDrawContext& dc) const;
    // The staff names by the document setting 8240.
    void DrawStaffNames(CScoreDrawContext& dc) const;
    // With the staff-properties tool: every staff position's marker, its
    // rectangle kept in the record.
    void DrawStaffMarkers(CScoreDrawContext& dc);

    // The largest line spacing of the rows, a tablature row counting a
    // third of its own when thirdForTablature.
    int GetLargestSpacing(bool thirdForTablature) const;
    void ReleaseStaffPositions();

    CStaffPositionPool* m_pPositionPool;
    std::vector<std::unique_ptr<CENFStaff>> m_rows;
    std::vector<CENFColumnRecord> m_columns;
    std::vector<int> m_staffPositions;
    std::vector<bool> m_shownStaves;
    CENFPage* m_pPage = nullptr;
    int m_height = 0;
    int m_contentWidth = 0;
    int m_leftIndent = 0;
    int m_rightIndent = 0;
    int m_namePosition = kNoNamePosition;
    int m_lineDistance = 0;
    int m_extraDistance = 0;
    long long m_naturalWidth = 0;
};

} // namespace ov
