// CTabulatureStemChunk: its notes and the rhythm drawn beside the staff.

#include "Score/Chunks/Durations/TabulatureStemChunk.h"

#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"

namespace ov {

// Draws a stem's rhythm beside the staff and passes the drawing on to its notes. GetRhythmDrawing
// turns the box and state flags into plain values without needing a drawing context, and Draw
// sends them out between BeginDraw and EndDraw only when drawn is set.
CTabulatureStemChunk::SRhythmDrawing CTabulatureStemChunk::GetRhythmDrawing(const CChunkBox& box,
                                                                            DWORD stateFlags, bool printing) const
{
    SRhythmDrawing drawing;
    // The rhythm is an editing aid: never printed, only on the active row.
    drawing.drawn = !printing && (stateFlags & CScoreDrawContext::kStateActiveRow) != 0;
    drawing.stateFlags = stateFlags | CScoreDrawContext::kStateHidden;
    if (IsSelected())
        drawing.stateFlags |= CScoreDrawContext::kStateSelected;
    drawing.voice = GetVoice();
    drawing.x = box.GetAnchor();
    drawing.code = GetRhythmCode();
    drawing.dots = GetDots();
    drawing.above = !IsStemDown();
    return drawing;
}

void CTabulatureStemChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra)
{
    if (box == nullptr)
        return;
    // This comes before the box test below, so the notes draw even when the box belongs to another
    // chunk. They are handed the caller's flags, not the hidden and selected flags added for the
    // rhythm.
    if (extra != 0) {
        for (CTabulatureNoteChunk* note : m_notes)
            note->Draw(dc, box, stateFlags, 0);
    }
    if (box->GetChunk() != this)
        return;
    const SRhythmDrawing drawing = GetRhythmDrawing(*box, stateFlags, dc.IsPrinting());
    if (!drawing.drawn)
        return;
    dc.BeginDraw(drawing.stateFlags, drawing.voice, 0);
    dc.DrawTabStem(drawing.x, drawing.code, drawing.dots, drawing.above);
    dc.EndDraw(1);
}

} // namespace ov
