#pragma once

// CRlePage: the run-length form of a 1-bit page, which answers the ink
// questions of staff finding and of every locator: a row table (one record
// per pixel row, runs along x) and a column table (one record per column,
// runs along y, the padding columns of the stored rows included).
//
// A table starts with an index of 32-bit offsets (in 16-bit words from the
// table start, low word first), one per group of 16 lines, then holds one
// record per line: word 0 the record's length in words, word 1 the previous
// record's length (0 for line 0), word 2 the line's ink pixels, words 3 to 7
// zero, then an even number of cumulative transition positions t1, t2, ...:
// paper [0, t1), ink [t1, t2), paper [t2, t3), ... The record starts with a
// (possibly empty) paper run and ends with a (possibly empty) ink run whose
// end is the stored line length (row bytes x 8 for rows, the height for
// columns). Padding bits of the stored rows are paper.
//
// One page recogniser owns one CRlePage and rebuilds its tables per page;
// the queries only read and may run while another worker's page builds.
// The geometry, the sixth of the resolution and the unit are borrowed from
// the recogniser. Building runs on the worker; it never shows a message: a
// failure is logged at ERROR and answered with 0.

#include "Recognition/Box.h"
#include "Recognition/page/RleGeometry.h"
#include "Recognition/ShortRect.h"

#include <cstdint>
#include <vector>

namespace ov {

class CRect;

// A slanted band for CRlePage::CountBlackAlongLine: the segment (x0, y0) -
// (x1, y1) and the band's thickness in rows below it.
struct TLineBand {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t thickness = 0;
};

// A run of CRlePage::CollectColumnRuns: first and last row, inclusive.
struct TRunSpan {
    std::int32_t first = 0;
    std::int32_t last = 0;
};

// An end of a traced line: column and row.
struct TLinePoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// Run kinds of CRlePage::FindRun.
constexpr int kRleInkRun = 0;
constexpr int kRlePaperRun = 1;

// Directions of CRlePage::FindHook.
constexpr int kHookDown = 0;
constexpr int kHookUp = 1;

// The longest band CRlePage::CountBlackAlongLine measures, in columns.
constexpr int kRleMaxBandColumns = 10000;

class CRlePage {
public:
    using Table = std::vector<std::uint16_t>;
    // Words of a record's header before its transitions.
    static constexpr int kHeaderWords = 8;

    CRlePage(const CRleGeometry* geometry, const std::int16_t* sixth, const std::int16_t* unit);

    // Whether tables can be built for the geometry: positions and record
    // lengths are 16-bit, so no side (stored row length included) may pass
    // 32,767 pixels less a record's header and two closing positions.
    static bool CanBuild(const CRleGeometry& geometry);

    // Builders: `pixels` is the first stored byte (the bottom row of the
    // bottom-up rows of the geometry). They fill the table and answer the
    // number of words used, or 0 when the page is refused or memory runs
    // out (logged at ERROR; the table is then left empty).
    std::size_t BuildRowTable(const std::uint8_t* pixels, Table& table) const;
    std::size_t BuildColumnTable(const std::uint8_t* pixels, Table& table) const;
    // Rebuilds both of the page's own tables from the pixels of a page of
    // the given geometry, which must be the page's (a mismatch is refused);
    // 1 when both were built, else 0.
    int Build(const CRleGeometry& geometry, const std::uint8_t* pixels);
    // Frees both tables.
    void Release();

    // The record of row y (column x) in a table of that kind, or null for a
    // line outside the page or an empty table.
    const std::uint16_t* GetRowRecord(int y, const Table& table) const;
    const std::uint16_t* GetColumnRecord(int x, const Table& table) const;
    const std::uint16_t* GetRowRecord(int y) const
    {
        return y >= 0 && std::size_t(y) < m_rowStarts.size() && y < m_pGeometry->height
                   ? m_rowTable.data() + m_rowStarts[std::size_t(y)]
                   : GetRowRecord(y, m_rowTable);
    }
    const std::uint16_t* GetColumnRecord(int x) const
    {
        return x >= 0 && std::size_t(x) < m_columnStarts.size() && x < m_pGeometry->width
                   ? m_columnTable.data() + m_columnStarts[std::size_t(x)]
                   : GetColumnRecord(x, m_columnTable);
    }

    const Table& GetRowTable() const { return m_rowTable; }
    const Table& GetColumnTable() const { return m_columnTable; }
    bool IsBuilt() const { return !m_rowTable.empty() && !m_columnTable.empty(); }

    int GetWidth() const { return m_pGeometry->width; }
    int GetHeight() const { return m_pGeometry->height; }
    const CRleGeometry& GetGeometry() const { return *m_pGeometry; }
    int GetUnit() const { return *m_pUnit; }
    int GetSixth() const { return *m_pSixth; }

    // --- Run lookup ---------------------------------------------------------
    // The run of the record containing position p (0 <= p < length):
    // kRleInkRun or kRlePaperRun with [position, end) its bounds, both cut
    // to the length.
    static int FindRun(int& position, int& end, const std::uint16_t* record, int length);
    // The run of row y through x. Outside the page: row outside, or x < 0,
    // gives x = end = 0; x >= width gives x = end = width; a paper answer.
    int GetRowRun(int& x, int& end, int y) const;
    // The run of column x through y; the same edge rules on the height.
    int GetColumnRun(int x, int& y, int& end) const;

    // --- Ink counts ---------------------------------------------------------
    // Ink pixels p of the record with from <= p < to.
    static std::uint16_t CountBlackInLine(int from, int to, const std::uint16_t* record);
    // Total ink of the box, read column by column when it is narrower than
    // high (buffer[i] = column x + i), else row by row (buffer[i] = row
    // y + i). The buffer is required and must hold that many entries. An
    // invalid box answers 0 and leaves the buffer alone.
    std::int32_t CountBlackInRect(const CBox& box, std::int16_t* buffer) const;
    // Total ink of the box column by column; each column's count goes to the
    // buffer when one is given. An invalid box answers 0.
    std::int32_t CountBlackByColumns(const CBox& box, std::int16_t* buffer) const;
    // Ink of the band in each column x0 .. x1 (buffer[x - x0]), rows y .. y +
    // thickness - 1 from the segment's y in that column; columns whose band
    // leaves the page count 0. The total, 0 when x1 < x0, or -1 (nothing
    // written) when the band is over kRleMaxBandColumns columns long.
    std::int32_t CountBlackAlongLine(const TLineBand& band, std::int16_t* buffer) const;
    // The row of the band's segment in each of its columns x0 .. x1
    // (rows[x - x0]), the last point the segment's line walk reaches in
    // that column; nothing when x1 < x0. CountBlackAlongLine counts from
    // these rows.
    static void LineRows(const TLineBand& band, std::int32_t* rows);

    // --- Profiles -----------------------------------------------------------
    // The ink of each row top .. bottom - 1 between left and right - 1 (the
    // buffer, when given, receives bottom - top entries); min, max and the
    // rounded mean go to the outputs; answers max - min. An invalid
    // rectangle answers 0 with min = max = mean = 0.
    int RowProfile(const CShortRect& rect, int& minimum, int& maximum, int& mean, std::int16_t* buffer) const;
    // The same per column left .. right - 1; the total, when asked for, is
    // the sum (left alone for an invalid rectangle).
    int ColumnProfile(const CShortRect& rect, int& minimum, int& maximum, int& mean, std::int16_t* buffer,
                      std::int32_t* total = nullptr) const;

    // --- Run walks (RlePageWalks.cpp) -----------------------------------------
    // Every walk reads runs through FindRun, stops at the page's edges and
    // reads no record outside the tables.
    //
    // The runs of `kind` of row y met while walking the intervals (pairs of
    // first and last x, inclusive, increasing; the position carries over
    // from one to the next so no run is reported twice) as first | last <<
    // 32. `count` holds the output's capacity on entry and the runs written
    // on success; 0 (count untouched) when a run finds the output full.
    int CollectRowRuns(const std::int32_t* intervals, int intervalCount, int y, std::uint64_t* runs, int& count,
                       int kind) const;
    // Appends the runs of `kind` of column x met while walking the intervals
    // (pairs of first and last y, increasing; widened by one row each way
    // when asked), cut to the window's rows (an empty window stands for the
    // page).
    void CollectColumnRuns(const std::int32_t* intervals, int intervalCount, int x, std::vector<TRunSpan>& runs,
                           const CBox& window, int kind, bool widen) const;
    // Box walks on inclusive rectangles: a column (row) is clear over the
    // box when its paper run through the box's first row (column) reaches
    // past its last.
    // Moves the right edge right, then the left edge left, while the next
    // column is not clear; 1.
    int GrowBoxSideways(CShortRect& box) const;
    // Grows right, left, up and down while the next line is not clear and
    // the box is smaller than the limit that way; 1 when it stopped on clear
    // lines both ways (smaller than the limit in both directions).
    int GrowBoxToClearLines(CShortRect& box, int limit) const;
    // Moves the bottom down while the row below is not clear (ink runs
    // shorter than `shortInk` followed by paper past the box do not count);
    // a box whose left edge lies outside the page does not move; 1.
    int GrowBoxDownward(CShortRect& box, int shortInk) const;
    // The vertical line in the search box (right and bottom exclusive): its
    // longest qualifying ink run, bridged over gaps shorter than `gapLimit`
    // and followed into neighbouring columns while it leans; its upper end
    // (column, first ink row) and lower end (column, row past its last
    // ink). Both ends are (0, 0) when no run qualifies. 1.
    int TraceVerticalLine(const CShortRect& box, int gapLimit, TLinePoint& top, TLinePoint& bottom) const;

    // --- Hooks (RlePageHooks.cpp) --------------------------------------------
    // The longest vertical stroke leaving row y among columns x0 .. x1 - 1:
    // each black column run through y (widened by its neighbours' runs
    // where they are black at the probe row, one row beyond the run on the
    // side the best stroke points to) measured up from y and down to its
    // end; the longer side counts (down on a tie). The column (x0 when
    // none), its length (0 when none) and its direction (kHookDown when
    // none).
    int FindHook(int x0, int x1, int y, int& length, int& direction) const;

    // --- Profile fits (RlePageFits.cpp) --------------------------------------
    // Least-squares fits to the points (j, profile[j]) for j = 1 .. n - 1, n
    // being the first j reaching the count or a 0 entry; n stands for the
    // number of points in the formulas (one more than there are). 0 when n
    // is below max(count / 4, 2 x unit) or the system is singular; else n.
    int FitLine(const std::int16_t* profile, int count, float& slope, float& intercept, float& error) const;
    int FitParabola(const std::int16_t* profile, int count, float& a, float& b, float& c, float& error) const;

    // Moves the region's left and right ends (columns, inclusive) along the
    // lines at the given rows: each end goes to the last column, counted
    // from the other end's side, where at least three of five rows (a
    // majority of the rows given) hold ink; outward while the next column
    // still does, else inward until one does. An end with no such column
    // stays. 1.
    int FitLineEnds(CShortRect& region, const std::int32_t* rows, int rowCount) const;

    // --- Clipping -----------------------------------------------------------
    // Negative edges become 0, right is cut to the width and bottom to the
    // height; nothing else changes.
    void ClipRect(CRect& rect) const;
    void ClipShortRect(CShortRect& rect) const;

private:
    using LineStarts = std::vector<std::uint32_t>;

    bool IsValidRect(int left, int top, int right, int bottom) const;
    // The record of line `line` found through the table's index of groups
    // of 16 lines and the records before it in its group.
    static const std::uint16_t* WalkToRecord(int line, const Table& table);
    // The start of every line's record of one of the page's own tables, so
    // the queries reach a record in one step instead of walking its group.
    static LineStarts IndexLines(const Table& table, int lines);

    const CRleGeometry* m_pGeometry;
    const std::int16_t* m_pSixth;
    const std::int16_t* m_pUnit;
    Table m_rowTable;
    Table m_columnTable;
    LineStarts m_rowStarts;
    LineStarts m_columnStarts;
};

} // namespace ov
