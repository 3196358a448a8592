#pragma once

// CDrumStatic: the percussion map grid of the drum set dialog. It shows one
// row of a drum map (the row of its line count): a staff of 25 positions in
// the middle, the General MIDI drum names of keys 35 to 81 in two columns
// beside it, each linked position joined to its drum's name by a line. A
// drag between a position and a name links them (a drum sits on at most
// one position of a row), a right click on a position unlinks it, and a
// press with Shift held sounds the drum under the pointer. After every drop
// and unlink the parent dialog gets the control's notification code 1.
//
// The grid paints into its dialog's paint frame and takes that frame's
// mouse and focus events. All grids share one preview instrument (a
// percussion instrument, program 0), made with the first grid and deleted
// with the last. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "QtKit/LambdaEventFilter.h"
#include "Score/Parts/DrumMap.h"

#include <QtCore/QPointer>

#include <array>
#include <map>
#include <vector>

namespace ov {

class CMidiInstrument;

// One field of the grid: a drum name or a staff position.
struct CDrumField {
    static constexpr int kName = 0;
    static constexpr int kPosition = 1;

    CRect rect;
    // A name: its drum key; a position: the key linked there, 0 for none.
    int key = 0;
    // Names 0 to 46, positions 0 to 24 (the row index).
    int index = -1;
    int kind = kName;
    // Where link lines attach; (-1, -1) is no anchor.
    std::array<CPoint, 2> anchors{ CPoint(-1, -1), CPoint(-1, -1) };

    bool Is(const CDrumField& other) const { return kind == other.kind && index == other.index; }
};

// Where the grids' auditions sound. The program's playback unless a test
// installs a recorder.
class IDrumPreview {
public:
    virtual ~IDrumPreview() = default;
    // Sounds the key on the instrument until Stop or the next Play.
    virtual void Play(int key, CMidiInstrument& instrument) = 0;
    virtual void Stop() = 0;
};

class CDrumStatic : public CStatic {
public:
    static constexpr int kRowSize = CDrumMap::kEntries;
    static constexpr int kFirstKey = 35;
    static constexpr int kLastKey = 81;
    static constexpr int kNameCount = kLastKey - kFirstKey + 1;
    // The General MIDI drum names.
    static constexpr int kNameSet = 8;
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 400;
    static constexpr UINT kChangeNotification = 1;

    using Row = std::array<BYTE, kRowSize>;

    CDrumStatic();
    ~CDrumStatic() override;
    CDrumStatic(const CDrumStatic&) = delete;
    CDrumStatic& operator=(const CDrumStatic&) = delete;

    // Shows the row of the line count (1 to 5) of the map (not owned; it
    // must outlive the grid's use of it): the names, colours and layout
    // anew, no drag, nothing sounding.
    BOOL Init(CDrumMap* map, int lines);
    // Lays the fields out for the line count and loads the working row from
    // the map; a repaint follows.
    void BuildLayout();

    int GetLineCount() const { return m_nLines; }
    void SetLineCount(int lines) { m_nLines = lines; }
    const Row& GetRow() const { return m_row; }
    int GetSoundingKey() const { return m_nSoundingKey; }
    bool IsDragging() const { return m_bDragging; }
    const std::vector<CDrumField>& GetNameFields() const { return m_names; }
    const std::vector<CDrumField>& GetPositionFields() const { return m_positions; }
    // The field under the point: names before positions, each list last to
    // first; none outside every field.
    const CDrumField* HitTest(CPoint point) const;

    // The one preview instrument of all grids (none while no grid lives).
    static CMidiInstrument* GetPreviewInstrument();
    // None: the program's playback.
    static void SetPreview(IDrumPreview* preview);

    void OnDraw(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnDestroy() override;
    // The frame's presses, releases, double clicks, moves and focus loss.
    void PrepareWidget() override;

private:
    void DrawStaff(CDC& dc) const;
    void DrawName(CDC& dc, const CDrumField& field, COLORREF colour);
    void Drop();
    void CancelDrag();
    void Audition(CPoint point);
    void StopAudition();
    void NotifyParent();
    // The name field of the key; none for a key without a name.
    const CDrumField* NameOf(int key) const;
    void DeleteTools();

    CDrumMap* m_pMap = nullptr;
    int m_nLines = 1;
    CRect m_staffArea;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_linkColour = 0;
    COLORREF m_textColour = 0;
    COLORREF m_highlight = 0xFF0000;
    std::vector<CDrumField> m_names;
    std::vector<CDrumField> m_positions;
    std::map<int, int> m_keyIndex;
    Row m_row{};
    std::array<CString, kNameCount> m_drumNames;
    bool m_bDragging = false;
    CDrumField m_source;
    bool m_bHasTarget = false;
    CDrumField m_target;
    int m_nSoundingKey = 0;
    bool m_bSounding = false;
    CFont m_font;
    CPen m_linkPen;
    CPen m_highlightPen;
    bool m_bToolsMade = false;
    // The frame's focus loss reaches OnKillFocus through it.
    QPointer<LambdaEventFilter> m_focusFilter;
};

} // namespace ov
