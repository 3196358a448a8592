// CTabulatureNoteChunk: the fret number on its string and the frame while
// the fret is typed.

#include "Score/Chunks/Notes/TabulatureNoteChunk.h"

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"

namespace ov {

namespace {

// How far the typing frame reaches beyond the box, above and below.
constexpr int kTabNoteFrameMargin = 170;

} // namespace

// Gathers everything Draw needs without touching the context. The caller's state flags are kept,
// and the note's own selected and hidden states are added to them.
CTabulatureNoteChunk::SDrawing CTabulatureNoteChunk::GetDrawing(const CChunkBox& box, DWORD stateFlags) const
{
    SDrawing drawing;
    drawing.stateFlags = stateFlags;
    if (IsSelected())
        drawing.stateFlags |= CScoreDrawContext::kStateSelected;
    if (IsHidden())
        drawing.stateFlags |= CScoreDrawContext::kStateHidden;
    drawing.voice = GetVoice();
    const CRect& rect = box.GetRect();
    // In its own box, 100 to 126 wide, the number is centred at 113; a box of another chunk has
    // its own middle, so its anchor is used.
    drawing.x = box.GetChunk() == this ? (rect.left + rect.right) / 2 : box.GetAnchor();
    drawing.step = GetStringPosition();
    drawing.fret = m_fret;
    drawing.frame = m_editing != kNotEditing && box.GetChunk() == this;
    if (drawing.frame) {
        drawing.frameLeft = rect.left;
        drawing.frameRight = rect.right;
        // Vertical codes grow upwards, so the rectangle's bottom, the larger value, is the upper
        // edge. With the box from GetBoxRect the frame ends 256 + 170 = 426 units from the string
        // line.
        drawing.frameTop = rect.bottom + kTabNoteFrameMargin;
        drawing.frameBottom = rect.top - kTabNoteFrameMargin;
    }
    return drawing;
}

void CTabulatureNoteChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    const SDrawing drawing = GetDrawing(*box, stateFlags);
    dc.BeginDraw(drawing.stateFlags, drawing.voice, 0);
    dc.DrawTabFret(drawing.x, drawing.step, drawing.fret);
    if (drawing.frame)
        dc.DrawTabMarkBox(drawing.frameLeft, drawing.frameTop, drawing.frameRight, drawing.frameBottom);
    dc.EndDraw(1);
}

} // namespace ov
