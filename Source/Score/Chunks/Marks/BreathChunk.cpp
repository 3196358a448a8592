/*
 * Draws a breath mark and decides which page tools act on it. The constructor sets pitch and box
 * width; drawing then takes the horizontal place from the box and the vertical one from the pitch.
 */
#include "Score/Chunks/Marks/BreathChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"

namespace ov {

namespace {

constexpr DWORD kBreathDeleteMode = 0x40;
constexpr DWORD kBreathSelectMode = 0x100;
constexpr DWORD kBreathHideToggle = 0x10010;
constexpr int kBreathHitTest = 1;
constexpr DWORD kBreathSelectedFlag = 1;

} // namespace

CBreathChunk::CBreathChunk(DWORD id) : CSimpleMeasureChunk(MakeKind("brth"), id)
{
    SetPitchDirect(kDefaultPitch);
    UpdateBoxWidth();
}

void CBreathChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    if (IsSelected())
        stateFlags |= kBreathSelectedFlag;
    dc.BeginDraw(stateFlags, -1, 0);
    dc.DrawBreathMarkAt(box->GetAnchor(), GetPitch());
    dc.EndDraw(1);
}

bool CBreathChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kBreathHitTest) != 0)
        return true;
    // Another symbol's command does not match here, so deleting with it leaves the mark alone
    // unless a later test accepts it.
    if ((toolFlags & kBreathDeleteMode) != 0 && (command == kCommandId || command == 0))
        return true;
    if ((toolFlags & kBreathSelectMode) != 0)
        return true;
    // Comparing with the whole mask requires both bits, 0x10000 and 0x10; either one alone does
    // not match.
    return (toolFlags & kBreathHideToggle) == kBreathHideToggle && command == 0;
}

UINT CBreathChunk::GetCommandId() const
{
    return kCommandId;
}

void CBreathChunk::UpdateBoxWidth()
{
    SetBoxWidth(1);
}

} // namespace ov
