#pragma once

// CWholeNoteRecognizer: whole notes (and stacks of them) among the leftover
// objects of a page. An object is cut into pieces about 0.9 staff space
// high; each piece is trimmed to the ring of a head and measured (its hole,
// its sides, the strokes crossing it, its moments, a ledger line through
// it), given a staff position code and checked against the ledger lines
// between it and the staff; accepted pieces try the half-shifted places of
// a chord's seconds beside them, and every kept piece is confirmed by the
// whole-note network. The kept pieces are a note list the note store takes
// as a stemless chord.
//
// One recogniser per page and worker; it borrows the run-length page, the
// staff table, the column buffer and the page store. Rectangles are left,
// top, right, bottom with exclusive right and bottom; runs are half-open.
// The running means of the accepted pieces live for the whole page.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/page/RleRunCursor.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/stems/LocNoteStore.h"

#include <cstdint>
#include <vector>

namespace ov {

class CLocPage;
class CLocStaveParams;
class CRlePage;

class CWholeNoteRecognizer {
public:
    // The most notes one object gives.
    static constexpr int kMaxNotes = 20;
    // The whole-note network's class of a head.
    static constexpr int kWholeNoteCode = 97;

    struct TNote {
        CRect rect;
        std::int32_t code = 0;
    };

    // The column buffer holds one count per page column (`columnCount`).
    CWholeNoteRecognizer(const CRlePage* page, const TStaveTable* staffTable, std::int16_t* columns, int columnCount,
                         CLocPage* pageStore);

    // The heads of the object on the staff: true when the note list holds
    // one afterwards. `value` is always set to 0.
    bool Recognise(const CRect& object, int staff, int& value, const CLocStaveParams& params);

    void ClearNotes() { m_notes.clear(); }
    // Appends while fewer than 20 notes are held.
    void AddNote(const CRect& rect, int code);
    int GetNoteCount() const { return static_cast<int>(m_notes.size()); }
    const TNote& GetNote(int i) const { return m_notes[std::size_t(i)]; }
    // The note list as a group for the note store.
    TNoteGroup GetGroup() const;
    // The pieces the last object was cut into.
    int GetPieceCount() const { return m_pieceCount; }
    // The piece tests made since the recogniser was built.
    int GetTestCount() const { return m_testCount; }
    double GetMeanWidth() const { return m_meanWidth; }
    double GetMeanHeight() const { return m_meanHeight; }

    // --- The steps, open for the suite (on the staff of the last
    // Recognise, or the one SelectStaff chose) ----------------------------
    bool SelectStaff(int staff, const CLocStaveParams& params);
    // A piece narrower than 1.3 spaces is widened to the running mean width
    // (two spaces before any piece was accepted).
    void WidenNarrowPiece(CRect& piece) const;
    // Trims and tests the piece in place; an accepted piece joins the list.
    bool TestPiece(CRect& piece);
    // The places of a chord's seconds beside the accepted piece.
    void TryNeighbours(const CRect& piece);
    void TrimRows(CRect& piece) const;
    void TrimColumns(CRect& piece) const;
    void ExtendShortPiece(CRect& piece) const;
    bool TestShape(CRect& piece);
    // Sets the ledger flag and the line's row.
    void FindLedgerThrough(const CRect& piece);
    bool MeasureHole(CRect& piece);
    // The largest white width of the hole's rows (0 when more than five
    // are thin); the mean hole width is kept.
    int HoleWidth(const CRect& box);
    // The tallest white column run of the hole; the rise fraction out.
    int HoleHeight(const CRect& box, double& rise) const;
    int PositionCode(const CRect& piece) const;
    int CountCrossings(const CRect& piece) const;
    bool CheckLedgerCount(const CRect& piece, int code) const;

    bool HasLedgerThrough() const { return m_ledgerThrough; }
    int GetLedgerRow() const { return m_ledgerRow; }
    int GetHoleWidth() const { return m_holeWidth; }
    int GetHoleHeight() const { return m_holeHeight; }
    double GetRise() const { return m_rise; }
    int GetMeanHoleWidth() const { return m_meanHoleWidth; }

private:
    struct SRun {
        int kind = 0;
        int start = 0;
        int end = 0;
        int Length() const { return end - start; }
    };
    SRun RowRun(int x, int y) const;
    SRun ColumnRun(int x, int y) const;
    // The black runs of row y between the piece's columns, clipped.
    std::vector<SRun> BlackRunsOfRow(const CRect& piece, int y) const;
    // Whether the run is longer than its neighbours by the steep-rise step
    // twice in a row (the thin-column trims stop there).
    bool IsSteepRise(int x, int direction, int y) const;
    // Whether the part's hole is found (HoleWidth and HoleHeight of it
    // added); false fails the measurement.
    bool AddHolePart(CRect& piece, int column, const CRect& part, double& rise);
    void ConfirmByNetwork();
    void UpdateMeans(const CRect& piece);

    const CRlePage* m_pRle;
    // The run queries walk neighbouring rows and columns.
    mutable CRleRunCursor m_runs;
    const TStaveTable* m_pStaffTable;
    std::int16_t* m_pColumns;
    int m_columnCount;
    CLocPage* m_pPage;
    const CLocStaveParams* m_pParams = nullptr;
    TStaveRecord m_staff;
    int m_space = 0;
    int m_lineInk = 0;

    int m_pieceCount = 0;
    int m_testCount = 0;
    bool m_ledgerThrough = false;
    int m_ledgerRow = 0;
    int m_holeWidth = 0;
    int m_holeHeight = 0;
    double m_rise = 0.0;
    int m_meanHoleWidth = 0;
    int m_code = 0;

    double m_meanHeight = 0.0;
    double m_meanWidth = 0.0;
    int m_meanCount = 0;

    std::vector<TNote> m_notes;
};

} // namespace ov
