/*
 * Keeps a pedal mark and its proxies in the group's other staves in step. Attaching and moving let
 * the base class act first and then run UpdateProxies, which reads the mark's measure and
 * position; detaching and destruction remove the proxies first. A change of kind is pushed
 * straight to the existing proxies. Drawing, tool matching and the command id concern the mark
 * alone.
 */
#include "Score/Chunks/Marks/PedalChunk.h"

#include "Score/Chunks/Marks/PedalProxies.h"
#include "Score/Chunks/Marks/VisitingPedalChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"

namespace ov {

namespace {

constexpr DWORD kPedalDeleteMode = 0x40;
constexpr DWORD kPedalSelectMode = 0x100;
constexpr DWORD kPedalHideToggle = 0x10010;
constexpr int kPedalHitTest = 1;
constexpr DWORD kPedalSelectedFlag = 1;

} // namespace

CPedalChunk::CPedalChunk(DWORD id, int pedalKind) : CPedalBaseChunk(MakeKind("pedl"), id, pedalKind) {}

CPedalChunk::~CPedalChunk()
{
    DestroyPedalProxies(m_proxies);
}

CPedalChunk* CPedalChunk::Insert(COperationRecorder& recorder, CMeasure& measure, int pedalKind, int position)
{
    return dynamic_cast<CPedalChunk*>(InsertSimpleChunk(recorder, measure, MakeKind("pedl"), pedalKind, position));
}

void CPedalChunk::UpdateProxies()
{
    // The lambda only constructs the proxy; UpdatePedalProxies puts it on the list, gives it the
    // position and attaches it.
    UpdatePedalProxies(*this, m_proxies, [this](DWORD id) { return new CVisitingPedalChunk(id, *this); });
}

void CPedalChunk::ForgetProxy(CVisitingPedalChunk& proxy)
{
    // Has no effect for a proxy already off the list, as when DestroyPedalProxy has erased it
    // beforehand.
    m_proxies.erase(std::remove(m_proxies.begin(), m_proxies.end(), &proxy), m_proxies.end());
}

void CPedalChunk::SetTypeDirect(int type)
{
    CPedalBaseChunk::SetTypeDirect(type);
    for (CVisitingPedalChunk* proxy : m_proxies) {
        proxy->SetTypeDirect(type);
        // The box width depends on the kind (3 for a press, 2 for a release), so it is renewed
        // after the type.
        proxy->UpdateBoxWidth();
    }
}

bool CPedalChunk::AttachToMeasure(CMeasure& measure)
{
    if (!CPedalBaseChunk::AttachToMeasure(measure))
        return false;
    UpdateProxies();
    return true;
}

bool CPedalChunk::DetachFromMeasure(CMeasure& measure, bool deleteChunk, CScoreObjectList* removed)
{
    if (GetMeasure() != &measure)
        return false;
    // Must come before the base call: once the mark has no measure, UpdatePedalProxies returns at
    // once and would leave the proxies standing.
    DestroyPedalProxies(m_proxies);
    return CPedalBaseChunk::DetachFromMeasure(measure, deleteChunk, removed);
}

void CPedalChunk::SetPositionDirect(int position)
{
    // The position is stored first because the update copies GetPosition into the proxies.
    CPedalBaseChunk::SetPositionDirect(position);
    UpdateProxies();
}

void CPedalChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    if (IsSelected())
        stateFlags |= kPedalSelectedFlag;
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    dc.DrawPedalMarkAt(box->GetAnchor(), GetPitch(), IsPress());
    dc.EndDraw(1);
}

bool CPedalChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kPedalHitTest) != 0)
        return true;
    if ((toolFlags & kPedalDeleteMode) != 0 && (command == kPressCommandId || command == kReleaseCommandId))
        return true;
    if ((toolFlags & kPedalSelectMode) != 0)
        return true;
    // Both bits of the mask are required; 0x10 alone does not match.
    return (toolFlags & kPedalHideToggle) == kPedalHideToggle && command == 0;
}

UINT CPedalChunk::GetCommandId() const
{
    return IsPress() ? kPressCommandId : kReleaseCommandId;
}

void CPedalChunk::DropLinks()
{
    CPedalBaseChunk::DropLinks();
    // Only the pointers are dropped; the destructor then finds an empty list and touches no proxy.
    m_proxies.clear();
}

} // namespace ov
