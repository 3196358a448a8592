// CStemChunk: what the stem's box draws through the page view's drawing
// context: the stem line with its flags and tremolo strokes, the marks and
// fermata stacked beside it, the heads on request and the dots.

#include "Score/Chunks/StemChunk.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Pagging/ChunkBox.h"
#include "Score/Pagging/ScoreDrawContext.h"
#include "Score/RecordPool.h"
#include "Score/Spans/BeamChunkData.h"

#include <cstdlib>

namespace ov {

namespace {

// The marks stand this many steps beyond the extreme heads.
constexpr int kStemDrawMarksGap = 3;
// Drawn for a stem in a beam of several stems: no flags.
constexpr int kStemDrawBeamedValue = 4;

bool StemDrawIsMarksBox(const CChunkBox& box)
{
    return (box.GetFlags() & (CChunkBox::kMarksAbove | CChunkBox::kMarksBelow)) != 0;
}

} // namespace

// Gathers every value Draw needs without touching the drawing context. The selected and hidden
// states of the stem are added to the flags passed in, never removed from them.
CStemChunk::SDrawing CStemChunk::GetDrawing(const CChunkBox& box, DWORD stateFlags, int lineSpacing) const
{
    SDrawing drawing;
    drawing.stateFlags = stateFlags;
    if (IsSelected())
        drawing.stateFlags |= CScoreDrawContext::kStateSelected;
    if (IsHidden())
        drawing.stateFlags |= CScoreDrawContext::kStateHidden;
    drawing.voice = GetVoice();
    drawing.x = box.GetAnchor();
    const CBeamChunkData* beam = GetBeam();
    // A beam that holds only this stem does not count: the stem keeps its own duration code and so
    // its flags.
    drawing.value = beam != nullptr && beam->GetStemCount() > 1 ? kStemDrawBeamedValue : GetDurationCode();
    drawing.lowest = m_lowestPosition;
    drawing.highest = m_highestPosition;
    drawing.length = GetEffectiveLength();
    drawing.grace = GetGraceKind();
    drawing.tremolo = m_articulations[CArticulationSet::kTremolo];
    // Integer arithmetic: a line spacing of 16 puts the marks 9 to the side of the anchor, a
    // spacing of 10 puts them 5 away.
    const int side = lineSpacing * 9 / 16;
    drawing.marksX = drawing.x + (HasHeadsLeft() ? -side : side);
    const int stem = std::abs(drawing.length) / kStepUnit;
    // The marks clear the stem only on the side it points to. With heads from 1 to 5 and a stem of
    // 7 steps, an upward stem gives top 15 and bottom -2, a downward one top 8 and bottom -9.
    drawing.marksTop = m_highestPosition + kStemDrawMarksGap + (IsStemDown() ? 0 : stem);
    drawing.marksBottom = m_lowestPosition - kStemDrawMarksGap - (IsStemDown() ? stem : 0);
    drawing.fermata = GetFermata();
    drawing.dots = GetDots();
    // The dot position and rows are filled in only when there are dots; Draw tests the same count
    // before it uses them.
    if (drawing.dots != 0) {
        drawing.dotsX = GetDotsX(drawing.x, lineSpacing);
        drawing.dotRows = GetDotRows();
    }
    return drawing;
}

void CStemChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra)
{
    // These exits come before BeginDraw, so that each BeginDraw is matched by the EndDraw at the
    // end.
    if (box == nullptr || StemDrawIsMarksBox(*box) || GetHitArea() == nullptr)
        return;
    const SDrawing drawing = GetDrawing(*box, stateFlags, box->GetLineSpacing());
    dc.BeginDraw(drawing.stateFlags, drawing.voice, 0);
    dc.DrawStem(drawing.x, drawing.value, drawing.lowest, drawing.highest, drawing.length, drawing.grace,
                drawing.tremolo);
    dc.DrawArticulations(drawing.marksX, drawing.marksTop, drawing.marksBottom, m_articulations.data(),
                         static_cast<BYTE>(drawing.fermata));
    // Heads are drawn only when the caller passes a nonzero extra. Without a pool their box
    // indices cannot be resolved, and the loop does not run.
    if (extra != 0) {
        CChunkBoxPool* pool = box->GetPool();
        for (int index = 0; pool != nullptr && index < GetNoteCount(); ++index) {
            CNoteChunk* head = GetNoteHead(index);
            if (head == nullptr)
                continue;
            for (const int boxIndex : head->GetBoxList()) {
                CChunkBox* headBox = pool->FindRecord(boxIndex);
                // Only head boxes in the same row as the stem's box are drawn, and accidental
                // boxes are left out. The heads receive the stem's combined flags, so a selected
                // or hidden stem passes that state on to them.
                if (headBox != nullptr && headBox->GetRow() == box->GetRow()
                    && (headBox->GetFlags() & CNoteChunk::kAccidentalBox) == 0)
                    head->Draw(dc, headBox, drawing.stateFlags, 0);
            }
        }
    }
    if (drawing.dots != 0)
        dc.DrawDotsAt(drawing.dotsX, drawing.dots, static_cast<int>(drawing.dotRows.size()), drawing.dotRows.data());
    if (!IsBeamed() && (IsOnStaffAbove() || IsOnStaffBelow()))
        NotImplementedWarn("lines to the neighbouring chords of a chord in another staff", __FILE__, __LINE__);
    dc.EndDraw(1);
}

} // namespace ov
