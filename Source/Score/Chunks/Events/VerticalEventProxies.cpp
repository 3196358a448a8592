// The pitch context of a vertical event and its proxies in the staves above
// and below.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VisitingVe.h"
#include "Score/Systems/NoteRecord.h"
#include "Score/Measures/Measure.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

// Gives the address of the slot so that GetVisiting can fill it; a selector other than the two
// neighbour staves gives null.
CVisitingVe** CVerticalEventChunk::ProxySlot(int selector)
{
    if (selector == kStaffAbove)
        return &m_pProxyAbove;
    if (selector == kStaffBelow)
        return &m_pProxyBelow;
    return nullptr;
}

// Only looks the proxy up. GetVisiting is the call that makes one when it is absent.
CVisitingVe* CVerticalEventChunk::GetProxy(int selector) const
{
    if (selector == kStaffAbove)
        return m_pProxyAbove;
    return selector == kStaffBelow ? m_pProxyBelow : nullptr;
}

// Returns the proxy for the staff, making it on first use. Null means that the selector names no
// neighbour staff, or that the measure, its manager, its staff or the neighbouring measure is
// absent; callers then fall back on the column itself.
CVisitingVe* CVerticalEventChunk::GetVisiting(int selector)
{
    CVisitingVe** slot = ProxySlot(selector);
    if (slot == nullptr)
        return nullptr;
    if (*slot != nullptr)
        return *slot;
    CMeasure* measure = GetMeasure();
    CSystemManager* manager = measure != nullptr ? measure->GetSystemManager() : nullptr;
    if (manager == nullptr || measure->GetStaff() == nullptr)
        return nullptr;
    const DWORD id = manager->NewId();
    CMeasure* target = selector == kStaffAbove ? measure->GetMeasureAbove(false) : measure->GetMeasureBelow(false);
    if (target == nullptr)
        return nullptr;
    auto* proxy = new CVisitingVe(id, this, selector);
    // The position is set and the slot filled before the proxy is attached, so that it enters the
    // measure at its column's place and a request made meanwhile finds it instead of making a
    // second one.
    proxy->SetPositionDirect(GetPosition());
    *slot = proxy;
    proxy->AttachToMeasure(*target);
    // The new proxy needs its clef and accidentals worked out before a caller reads them.
    target->UpdatePitchContext();
    return proxy;
}

bool CVerticalEventChunk::LacksProxy() const
{
    // Read in place: a load asks this of every column, and hardly any
    // holds a note of another staff.
    for (const CChunk* voice : m_voices) {
        const CStemChunk* stem = AsStem(voice);
        // A voice that is not a stem gives null, which ends the loop before its first pass.
        for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index) {
            const CNoteChunk* note = AsNote(stem->GetNote(index));
            const int selector = note != nullptr ? note->GetStaffSelector() : 0;
            if ((selector == kStaffAbove || selector == kStaffBelow) && GetProxy(selector) == nullptr)
                return true;
        }
    }
    return false;
}

// The notes are gathered before any proxy is made, because GetVisiting attaches chunks and updates
// pitch contexts. The test in the loop is repeated since an earlier note may have made the proxy
// for the same staff.
void CVerticalEventChunk::MakeMissingProxies()
{
    if (!LacksProxy())
        return;
    std::vector<CChunk*> notes;
    CollectNotes(notes);
    for (const CChunk* chunk : notes) {
        const auto* note = dynamic_cast<const CNoteChunk*>(chunk);
        const int selector = note != nullptr ? note->GetStaffSelector() : 0;
        if ((selector == kStaffAbove || selector == kStaffBelow) && GetProxy(selector) == nullptr)
            GetVisiting(selector);
    }
}

// Makes no proxy: without one for the staff, the column serves as its own context.
const CVeBaseChunk& CVerticalEventChunk::GetPitchContext(int selector) const
{
    const CVisitingVe* proxy = GetProxy(selector);
    if (proxy != nullptr)
        return *proxy;
    return *this;
}

// Called from the proxy's destructor, so that no slot keeps a pointer to a destroyed proxy.
void CVerticalEventChunk::ForgetProxy(const CVisitingVe& proxy)
{
    if (m_pProxyAbove == &proxy)
        m_pProxyAbove = nullptr;
    if (m_pProxyBelow == &proxy)
        m_pProxyBelow = nullptr;
}

// Can create the proxy and change the neighbouring measure, unlike GetPitchContext, and so is not
// const.
const CVerticalEventChunk::AccidentalState& CVerticalEventChunk::GetAccidentalsAfter(int selector)
{
    const CVisitingVe* proxy = GetVisiting(selector);
    return proxy != nullptr ? proxy->GetAccidentalsAfter() : GetAccidentalsAfter();
}

CClefChunk* CVerticalEventChunk::GetClefFor(int selector)
{
    const CVisitingVe* proxy = GetVisiting(selector);
    return proxy != nullptr ? proxy->GetClef() : GetClef();
}

// The shared path for both contexts: the column comes here with kOwnStaff and a proxy with its own
// selector, so each voice can tell which staff is being worked out. The voices change one state in
// slot order.
void CVerticalEventChunk::ApplyVoiceAccidentals(AccidentalState& state, int selector)
{
    for (CChunk* voice : m_voices) {
        if (voice != nullptr)
            voice->ApplyVoiceAccidentals(state, selector);
    }
}

void CVerticalEventChunk::UpdateVoicePitches(int selector)
{
    for (CChunk* voice : m_voices) {
        if (voice != nullptr)
            voice->UpdateVoicePitches(selector);
    }
}

void CVerticalEventChunk::ApplyNoteAccidentals(AccidentalState& state)
{
    ApplyVoiceAccidentals(state, kOwnStaff);
}

void CVerticalEventChunk::UpdateNotePitches()
{
    UpdateVoicePitches(kOwnStaff);
}

int CVerticalEventChunk::CountNotes() const
{
    int notes = 0;
    for (const CChunk* voice : m_voices) {
        if (voice != nullptr)
            notes += voice->CountNotes();
    }
    return notes;
}

// Appends to the list without clearing it. Only stems contribute, and the heads are not tested for
// null here.
void CVerticalEventChunk::CollectNotes(std::vector<CChunk*>& notes) const
{
    for (const CChunk* voice : m_voices) {
        if (const CStemChunk* stem = AsStem(voice)) {
            for (int index = 0; index < stem->GetNoteCount(); ++index)
                notes.push_back(stem->GetNote(index));
        }
    }
}

void CVerticalEventChunk::CollectNotes(CNoteRecord& record) const
{
    for (const CChunk* voice : m_voices) {
        if (const auto* chunk = dynamic_cast<const CDurationChunk*>(voice))
            chunk->CollectNotes(record);
    }
}

// Returns false and changes nothing if the column is in another measure. The proxies go in any
// case, even when the column itself is kept; GetVisiting makes them again on demand.
bool CVerticalEventChunk::DetachFromMeasure(CMeasure& measure, bool deleteChunk, CScoreObjectList* removed)
{
    if (GetMeasure() != &measure)
        return false;
    // Notes that go with the column take their MIDI notes along.
    for (const CChunk* voice : m_voices) {
        if (voice != nullptr)
            ReleaseVoiceMidiNotes(*voice, deleteChunk);
    }
    // The voices are reported while the slots still hold them, ahead of the base class's own work.
    if (removed != nullptr) {
        for (CChunk* voice : m_voices) {
            if (voice != nullptr)
                removed->push_back(voice);
        }
    }
    for (CVisitingVe** slot : { &m_pProxyAbove, &m_pProxyBelow }) {
        CVisitingVe* proxy = *slot;
        *slot = nullptr;
        if (proxy == nullptr)
            continue;
        // The link back is cut first, because a proxy that still has it calls ForgetProxy on this
        // column when destroyed. An attached proxy is then removed through its measure, a loose
        // one deleted directly.
        proxy->ForgetVisited();
        if (proxy->GetMeasure() != nullptr)
            proxy->DetachFromMeasure(*proxy->GetMeasure(), true, nullptr);
        else
            delete proxy;
    }
    // This comes last: with deleteChunk set, the column must not be used after it.
    return CVeBaseChunk::DetachFromMeasure(measure, deleteChunk, removed);
}

} // namespace ov
