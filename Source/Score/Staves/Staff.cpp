/*
 * Keeps a staff's row of measure slots and its list of span data consistent while measures and
 * spans are added, moved and removed. Measures are only pointed to, one slot per column with null
 * for an empty one, whereas spans are adopted as children and deleted with the staff. Links run
 * both ways, so the methods update the other object's staff along with the list. Lookup by id goes
 * through an index that renumbering marks stale and the next query rebuilds.
 */
#include "Score/Staves/Staff.h"

#include "Score/Format/ObjectList.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

CStaff::CStaff(DWORD id) : CScoreObject(MakeKind("staf"), id) {}

CStaff::~CStaff()
{
    // Taken out first: span data leaving a staff takes itself out of the
    // staff's list.
    CScoreObjectList spanData;
    spanData.swap(m_spanData);
    m_spanIds.clear();
    m_spanIdsStale = false;
    DeleteObjects(spanData);
    for (CMeasure* measure : m_measures) {
        // A measure that has since been given to another staff keeps that link; only links to this
        // staff are cleared.
        if (measure != nullptr && measure->GetStaff() == this)
            measure->SetStaff(nullptr);
    }
    ReleaseVoiceInstruments();
}

void CStaff::Attach(CSystemManager* manager, int row, int systemCount)
{
    m_pManager = manager;
    m_row = row;
    // Any slots held before are discarded, and a negative column count gives none.
    m_measures.assign(static_cast<std::size_t>(std::max(systemCount, 0)), nullptr);
    CMidiInstrumentList* list = GetInstrumentList();
    for (int voice = 0; voice < kVoiceCount; ++voice)
        MakeVoiceInstrument(voice, list);
}

int CStaff::GetNormalIndex() const
{
    if (IsOssia() || m_pManager == nullptr)
        return -1;
    int index = 0;
    // Counts the non-ossia rows above this one: with normal, ossia, normal, the staff in row 2
    // gets index 1. The second bound guards against a cached row past the manager's last staff.
    for (int row = 0; row < m_row && row < m_pManager->GetStaffCount(); ++row) {
        const CStaff* staff = m_pManager->GetStaff(row);
        index += staff != nullptr && !staff->IsOssia() ? 1 : 0;
    }
    return index;
}

CPart* CStaff::GetPart() const
{
    return m_pManager != nullptr ? m_pManager->GetPart() : nullptr;
}

LONG* CStaff::GetIdCounter() const
{
    CPart* part = GetPart();
    return part != nullptr && part->GetScore() != nullptr ? part->GetScore()->GetIdCounter() : nullptr;
}

CMeasure* CStaff::GetMeasure(int column) const
{
    return column >= 0 && column < GetMeasureCount() ? m_measures[static_cast<std::size_t>(column)] : nullptr;
}

void CStaff::SetMeasure(int column, CMeasure* measure)
{
    if (column < 0)
        return;
    // Storing at column 5 of a staff with two slots grows it to six, leaving columns 2 to 4 empty.
    if (column >= GetMeasureCount())
        m_measures.resize(static_cast<std::size_t>(column) + 1, nullptr);
    m_measures[static_cast<std::size_t>(column)] = measure;
    if (measure != nullptr)
        measure->SetStaff(this);
}

CMeasure* CStaff::DetachMeasure(int column, bool keepSlot)
{
    CMeasure* measure = GetMeasure(column);
    if (column >= 0 && column < GetMeasureCount())
        m_measures[static_cast<std::size_t>(column)] = nullptr;
    // Closes every gap, not just the one made here, so later columns may shift by more than one:
    // detaching column 2 of A, empty, B, C leaves A, C. The returned measure still names this
    // staff.
    if (!keepSlot)
        m_measures.erase(std::remove(m_measures.begin(), m_measures.end(), nullptr), m_measures.end());
    return measure;
}

void CStaff::InsertMeasureSlot(int column, CMeasure* measure)
{
    const auto at = static_cast<std::size_t>(std::clamp(column, 0, GetMeasureCount()));
    m_measures.insert(m_measures.begin() + static_cast<std::ptrdiff_t>(at), measure);
    if (measure != nullptr)
        measure->SetStaff(this);
}

void CStaff::RemoveMeasureSlot(int column)
{
    if (column < 0 || column >= GetMeasureCount())
        return;
    m_measures.erase(m_measures.begin() + column);
    // A dynamic symbol of the measure that left is no longer in force after
    // it (the symbol keeps no list of what it governs).
    RelinkDynamics();
}

int CStaff::GetMeasureIndex(const CMeasure* measure) const
{
    const auto found = std::find(m_measures.begin(), m_measures.end(), measure);
    // The null test matters because a search for null would find the first empty slot.
    return measure != nullptr && found != m_measures.end() ? static_cast<int>(found - m_measures.begin()) : -1;
}

void CStaff::AppendStaff(CStaff& other)
{
    // Empty slots are carried over too, so columns keep their spacing: after three own slots, the
    // other staff's column 1 becomes column 4.
    for (CMeasure*& measure : other.m_measures) {
        if (measure != nullptr)
            measure->SetStaff(this);
        m_measures.push_back(measure);
        measure = nullptr;
    }
    other.m_measures.clear();
    CScoreObjectList moved;
    // The list is emptied before the spans are rehomed, so nothing they do to the other staff's
    // list can disturb this loop.
    moved.swap(other.m_spanData);
    other.m_spanIds.clear();
    other.m_spanIdsStale = false;
    for (CScoreObject* spanData : moved) {
        // The old owner must let go first, since adoption refuses an object that already has one.
        other.ReleaseChild(*spanData);
        if (auto* span = spanData->AsSpanData())
            span->ForgetStaff();
        // A refused span is in neither staff's list by now, so it is deleted here.
        if (!AddSpanData(*spanData))
            delete spanData;
    }
}

CScoreObject* CStaff::FindSpanData(DWORD id) const
{
    const auto& spanIds = SpanIds();
    const auto found = spanIds.find(id);
    return found != spanIds.end() ? found->second : nullptr;
}

bool CStaff::AddSpanData(CScoreObject& spanData)
{
    // Either side may start: the span data joins through its own SetStaff,
    // which comes back here once it names this staff.
    if (auto* span = spanData.AsSpanData(); span != nullptr && span->GetStaff() != this)
        return span->SetStaff(this);
    // Ownership is settled before the list and index are touched, so a refusal leaves both
    // unchanged.
    if (!AdoptChild(spanData))
        return false;
    m_spanData.push_back(&spanData);
    // A stale index needs no entry, because its rebuild reads the whole list, this span included.
    if (!m_spanIdsStale)
        m_spanIds.emplace(spanData.GetId(), &spanData);
    return true;
}

void CStaff::RemoveSpanData(CScoreObject& spanData)
{
    const auto found = std::find(m_spanData.begin(), m_spanData.end(), &spanData);
    if (found == m_spanData.end())
        return;
    // Leaves the list before the index: if the index is stale, the next call rebuilds it from the
    // list, which must no longer hold this span.
    m_spanData.erase(found);
    UnindexSpanData(spanData, spanData.GetId());
    ReleaseChild(spanData);
    if (auto* span = spanData.AsSpanData(); span != nullptr && span->GetStaff() == this)
        span->ForgetStaff();
}

bool CStaff::UnindexSpanData(const CScoreObject& spanData, DWORD id)
{
    SpanIds();
    // Several spans can share an id, so the entry is matched by address and the others stay.
    const auto [first, last] = m_spanIds.equal_range(id);
    const auto found = std::find_if(first, last, [&spanData](const auto& entry) { return entry.second == &spanData; });
    if (found == last)
        return false;
    m_spanIds.erase(found);
    return true;
}

const std::unordered_multimap<DWORD, CScoreObject*>& CStaff::SpanIds() const
{
    if (m_spanIdsStale) {
        m_spanIds.clear();
        for (CScoreObject* spanData : m_spanData)
            m_spanIds.emplace(spanData->GetId(), spanData);
        m_spanIdsStale = false;
    }
    return m_spanIds;
}

void CStaff::ChildIdChanged(CScoreObject& /*child*/, DWORD /*oldId*/)
{
    // Only the flag is set, so renumbering a thousand spans costs one rebuild at the next lookup
    // instead of a thousand index updates.
    m_spanIdsStale = true;
}

void CStaff::CollectInto(CScoreObjectList& list)
{
    // Measures are not collected, as their columns own them.
    for (CScoreObject* spanData : m_spanData)
        spanData->CollectInto(list);
    list.push_back(this);
}

void CStaff::DropLinks()
{
    // Pointers are forgotten without deleting or notifying what they point to, which leaves the
    // destructor no spans or measures to act on.
    m_spanData.clear();
    m_spanIds.clear();
    m_spanIdsStale = false;
    m_measures.clear();
    m_pManager = nullptr;
}

void CStaff::SetIncluded(bool included)
{
    CScoreObject::SetIncluded(included);
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetIncluded(included);
    }
    for (CScoreObject* spanData : m_spanData)
        spanData->SetIncluded(included);
}

bool CStaff::IncludeIfSelected()
{
    bool any = false;
    for (CMeasure* measure : m_measures) {
        // Measures are only asked for their flag, so theirs must be settled before this call,
        // whereas the spans below decide theirs during it.
        if (measure != nullptr && measure->IsIncluded())
            any = true;
    }
    for (CScoreObject* spanData : m_spanData) {
        // Each span is called even once the answer is known, because the call also sets that
        // span's own flag.
        if (spanData->IncludeIfSelected())
            any = true;
    }
    // The base version sets the staff's flag alone. The staff's own override would pass it on, so
    // one included measure out of four would pull in the other three.
    CScoreObject::SetIncluded(any);
    return IsIncluded();
}

} // namespace ov
