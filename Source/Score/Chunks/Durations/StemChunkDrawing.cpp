// CStemChunk: what the stem's box draws through the page view's drawing
// context: the stem line with its flags and tremolo strokes, the marks and
// fermata stacked beside it, the heads on request, the dots and the lines
// that join a chord voiced in the staff above or below to its neighbours.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Score.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <cstdlib>

namespace ov {

namespace {

// The marks stand this many steps beyond the extreme heads.
constexpr int kStemDrawMarksGap = 3;
// Drawn for a stem in a beam of several stems: no flags.
constexpr int kStemDrawBeamedValue = 4;

// Document setting: the line style of a chord voiced across staves.
constexpr UINT kStemDrawConnectorSetting = 8248;
// A staff-change line keeps this far (two steps) off the chords it joins.
constexpr int kStemDrawConnectorGap = 512;

bool StemDrawIsMarksBox(const CChunkBox& box)
{
    return (box.GetFlags() & (CChunkBox::kMarksAbove | CChunkBox::kMarksBelow)) != 0;
}

int StemDrawConnectorStyle(const CStemChunk& stem)
{
    const CMeasure* measure = stem.GetMeasure();
    const CScore* score = measure != nullptr ? measure->GetScore() : nullptr;
    const IPropertiesOwner* settings = score != nullptr ? score->GetDocumentProperties() : nullptr;
    return settings != nullptr ? settings->GetOptionInt(kStemDrawConnectorSetting)
                               : CScoreDrawContext::kConnectorSolid;
}

// The lines from a chord wholly in the staff above or below to the previous
// and next chord of its voice in the measure that lie wholly in their own
// staff: from the earlier box's right edge to the later box's left edge, at
// each end the box edge facing the other chord moved two steps toward it.
void StemDrawStaffChangeLines(CScoreDrawContext& dc, const CStemChunk& stem, const CChunkBox& box)
{
    const CMeasure* measure = stem.GetMeasure();
    if (measure == nullptr)
        return;
    const bool above = stem.IsOnStaffAbove();
    const CRect& own = box.GetRect();
    const int ownY = above ? own.top - kStemDrawConnectorGap : own.bottom + kStemDrawConnectorGap;
    const int style = StemDrawConnectorStyle(stem);
    for (const int direction : { -1, 1 }) {
        const auto* neighbour = dynamic_cast<const CStemChunk*>(
            direction < 0 ? measure->FindPreviousInVoice(&stem, stem.GetVoice())
                          : measure->FindNextInVoice(&stem, stem.GetVoice()));
        if (neighbour == nullptr || !neighbour->IsOnOwnStaff())
            continue;
        // A stem's first box in a row is its own (the marks boxes follow).
        const CChunkBox* other = neighbour->FindBox(box.GetRow());
        if (other == nullptr)
            continue;
        const CRect& rect = other->GetRect();
        const int otherY = above ? rect.bottom + kStemDrawConnectorGap : rect.top - kStemDrawConnectorGap;
        if (direction < 0)
            dc.DrawConnector(rect.right, otherY, own.left, ownY, style, stem.GetVoice());
        else
            dc.DrawConnector(own.right, ownY, rect.left, otherY, style, stem.GetVoice());
    }
}

} // namespace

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
    drawing.value = beam != nullptr && beam->GetStemCount() > 1 ? kStemDrawBeamedValue : GetDurationCode();
    drawing.lowest = m_lowestPosition;
    drawing.highest = m_highestPosition;
    drawing.length = GetEffectiveLength();
    drawing.grace = GetGraceKind();
    drawing.tremolo = m_articulations[CArticulationSet::kTremolo];
    const int side = lineSpacing * 9 / 16;
    drawing.marksX = drawing.x + (HasHeadsLeft() ? -side : side);
    const int stem = std::abs(drawing.length) / kStepUnit;
    drawing.marksTop = m_highestPosition + kStemDrawMarksGap + (IsStemDown() ? 0 : stem);
    drawing.marksBottom = m_lowestPosition - kStemDrawMarksGap - (IsStemDown() ? stem : 0);
    drawing.fermata = GetFermata();
    drawing.dots = GetDots();
    if (drawing.dots != 0) {
        drawing.dotsX = GetDotsX(drawing.x, lineSpacing);
        drawing.dotRows = GetDotRows();
    }
    return drawing;
}

void CStemChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra)
{
    if (box == nullptr || StemDrawIsMarksBox(*box) || GetHitArea() == nullptr)
        return;
    const SDrawing drawing = GetDrawing(*box, stateFlags, box->GetLineSpacing());
    dc.BeginDraw(drawing.stateFlags, drawing.voice, 0);
    dc.DrawStem(drawing.x, drawing.value, drawing.lowest, drawing.highest, drawing.length, drawing.grace,
                drawing.tremolo);
    dc.DrawArticulations(drawing.marksX, drawing.marksTop, drawing.marksBottom, m_articulations.data(),
                         static_cast<BYTE>(drawing.fermata));
    if (extra != 0) {
        CChunkBoxPool* pool = box->GetPool();
        for (int index = 0; pool != nullptr && index < GetNoteCount(); ++index) {
            CNoteChunk* head = GetNoteHead(index);
            if (head == nullptr)
                continue;
            for (const int boxIndex : head->GetBoxList()) {
                CChunkBox* headBox = pool->FindRecord(boxIndex);
                if (headBox != nullptr && headBox->GetRow() == box->GetRow()
                    && (headBox->GetFlags() & CNoteChunk::kAccidentalBox) == 0)
                    head->Draw(dc, headBox, drawing.stateFlags, 0);
            }
        }
    }
    if (drawing.dots != 0)
        dc.DrawDotsAt(drawing.dotsX, drawing.dots, static_cast<int>(drawing.dotRows.size()), drawing.dotRows.data());
    if (!IsBeamed() && (IsOnStaffAbove() || IsOnStaffBelow()))
        StemDrawStaffChangeLines(dc, *this, *box);
    dc.EndDraw(1);
}

} // namespace ov
