// CSystemManager: the raw structural edits, as undo operations, loading and
// recognition apply them.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

IMidiModel* GridMidiModel(const CPart* part)
{
    return part != nullptr && part->GetScore() != nullptr ? part->GetScore()->GetMidi() : nullptr;
}

// The track-name events of the measure (none for no measure).
std::vector<CMetaEvChunk*> TrackNamesOf(const CMeasure* measure)
{
    std::vector<CMetaEvChunk*> names;
    if (measure == nullptr)
        return names;
    for (CScoreObject* object : measure->GetChunks()) {
        auto* meta = dynamic_cast<CMetaEvChunk*>(object);
        if (meta != nullptr && meta->GetMetaType() == CMetaEvChunk::kTrackName)
            names.push_back(meta);
    }
    return names;
}

} // namespace

CStaff* CSystemManager::InsertStaff(DWORD id, int ossiaKind, int row)
{
    if (id == 0)
        id = NewId();
    const int at = std::clamp(row, 0, GetStaffCount());
    auto* staff = new CStaff(id);
    staff->Attach(this, at, GetSystemCount());
    staff->SetOssiaKind(ossiaKind);
    m_staves.insert(m_staves.begin() + at, staff);
    NumberStaves();
    for (CSystem* system : m_systems)
        system->RebuildMeasureOrder(GetStaffCount());
    IMidiModel* midi = GridMidiModel(m_pPart);
    if (midi != nullptr && m_pPart->GetMidiObject() != nullptr && ossiaKind == CStaff::kNormal)
        midi->InsertTrack(*m_pPart->GetMidiObject(), *staff, GetNormalStaffIndex(staff));
    return staff;
}

void CSystemManager::RemoveStaff(CStaff* staff)
{
    const int row = GetStaffIndex(staff);
    if (row == kNotFound)
        return;
    // Measures still in the row go with it rather than being left to no one.
    for (int column = 0; column < GetSystemCount(); ++column) {
        CMeasure* measure = m_systems[static_cast<std::size_t>(column)]->TakeMeasure(row);
        staff->DetachMeasure(column, true);
        delete measure;
    }
    m_staves[static_cast<std::size_t>(row)] = nullptr;
    IMidiModel* midi = GridMidiModel(m_pPart);
    if (midi != nullptr && m_pPart->GetMidiObject() != nullptr && staff->GetMidiObject() != nullptr)
        midi->RemoveTrack(*m_pPart->GetMidiObject(), *staff);
    delete staff;
    m_staves.erase(m_staves.begin() + row);
    NumberStaves();
    for (CSystem* system : m_systems)
        system->RebuildMeasureOrder(GetStaffCount());
}

CSystem* CSystemManager::InsertSystem(DWORD id, DWORD barlineId, int index, bool before, DWORD otherBarlineId)
{
    const bool first = m_systems.empty();
    if (first && otherBarlineId == 0)
        return nullptr;
    const int at = std::clamp(index, 0, GetSystemCount());
    auto* system = new CSystem(id);
    system->SetManager(this);
    system->RebuildMeasureOrder(GetStaffCount());
    m_systems.insert(m_systems.begin() + at, system);
    for (CStaff* staff : m_staves)
        staff->InsertMeasureSlot(at, nullptr);
    NumberSystems(at);

    CSystem* previous = GetSystem(at - 1);
    CSystem* next = GetSystem(at + 1);
    auto* barline = new CBarlineChunk(barlineId, m_pPart, CBarlineChunk::kSingle);
    if (first) {
        // No neighbour lends a barline: the other side has one of its own.
        auto* other = new CBarlineChunk(otherBarlineId, m_pPart, CBarlineChunk::kSingle);
        system->SetBarline(true, before ? barline : other, nullptr);
        system->SetBarline(false, before ? other : barline, nullptr);
    } else if (previous != nullptr && !before) {
        CBarlineChunk* left = previous->GetRightBarline();
        if (next != nullptr)
            next->SetBarline(true, barline, nullptr);
        system->SetBarline(true, left, nullptr);
        system->SetBarline(false, barline, nullptr);
    } else {
        // The barline before the index's column (the final barline when the
        // column goes to the end) stays there, right of the new column.
        // It joins the new column before the previous one lets it go, so
        // that it is never without a column.
        CBarlineChunk* right = next != nullptr ? next->GetLeftBarline() : previous->GetRightBarline();
        system->SetBarline(false, right, nullptr);
        if (previous != nullptr)
            previous->SetBarline(false, barline, nullptr);
        system->SetBarline(true, barline, nullptr);
    }
    // The column before may have a new right barline; the one before that
    // kept its number.
    RenumberBarsFrom(at - 1);
    if (previous != nullptr && previous->GetTimeSignature() != nullptr)
        system->SetTimeSignature(previous->GetTimeSignature(), false);
    LinkMidiSystem(*system, at);
    return system;
}

CSystem* CSystemManager::InsertSystemWithMeasures(int index, int width, int barlineStyle)
{
    const int at = std::clamp(index, 0, GetSystemCount());
    auto* system = new CSystem(NewId());
    system->SetWidth(width);
    system->SetManager(this);
    system->RebuildMeasureOrder(GetStaffCount());
    m_systems.insert(m_systems.begin() + at, system);
    for (CStaff* staff : m_staves)
        staff->InsertMeasureSlot(at, nullptr);
    NumberSystems();
    for (int row = 0; row < GetStaffCount(); ++row) {
        auto* measure = new CMeasure(NewId());
        system->PutMeasure(row, measure);
        m_staves[static_cast<std::size_t>(row)]->SetMeasure(at, measure);
    }

    CSystem* previous = GetSystem(at - 1);
    CSystem* next = GetSystem(at + 1);
    CBarlineChunk* left = previous != nullptr ? previous->GetRightBarline() : nullptr;
    if (left == nullptr)
        left = new CBarlineChunk(NewId(), m_pPart, barlineStyle);
    auto* right = new CBarlineChunk(NewId(), m_pPart, barlineStyle);
    system->SetBarline(true, left, nullptr);
    system->SetBarline(false, right, nullptr);
    if (next != nullptr)
        next->SetBarline(true, right, nullptr);

    if (previous != nullptr && previous->GetTimeSignature() != nullptr)
        system->SetTimeSignature(previous->GetTimeSignature(), false);
    LinkMidiSystem(*system, at);
    IMidiModel* midi = GridMidiModel(m_pPart);
    if (midi != nullptr && system->GetMidiObject() != nullptr) {
        for (CStaff* staff : m_staves) {
            if (!staff->IsOssia() && staff->GetMidiObject() != nullptr)
                midi->InsertMeasure(*staff->GetMeasure(at));
        }
    }
    RenumberBars();
    return system;
}

void CSystemManager::RemoveSystem(CSystem* system, bool keepRight, CScoreObjectList* deleted)
{
    const int index = GetSystemIndex(system);
    if (index == kNotFound)
        return;
    CSystem* previous = GetSystem(index - 1);
    CSystem* next = GetSystem(index + 1);
    CBarlineChunk* left = system->GetLeftBarline();
    CBarlineChunk* right = system->GetRightBarline();

    // A barline the column kept as its own (a loaded column keeps its
    // right one, the first column its left one too) belongs to the column
    // that takes it over, so that it never names the removed column.
    auto handOver = [system](CBarlineChunk* barline, CSystem& keeper) {
        if (barline->GetOwner() != system)
            return;
        system->ReleaseChild(*barline);
        keeper.AdoptChild(*barline);
    };
    if (keepRight) {
        if (left != nullptr) {
            if (previous != nullptr)
                left->ReleaseSystem(*previous, deleted);
            left->ReleaseSystem(*system, deleted);
        }
        if (previous != nullptr && right != nullptr) {
            previous->SetBarline(false, right, deleted);
            handOver(right, *previous);
        }
    } else {
        if (right != nullptr) {
            if (next != nullptr)
                right->ReleaseSystem(*next, deleted);
            right->ReleaseSystem(*system, deleted);
        }
        if (next != nullptr && left != nullptr) {
            next->SetBarline(true, left, deleted);
            handOver(left, *next);
        }
    }
    system->ReleaseBarline(true, deleted);
    system->ReleaseBarline(false, deleted);

    // A time signature that starts here and governs the next column starts
    // there now.
    if (system->StartsTimeSignature() && next != nullptr && next->GetTimeSignature() == system->GetTimeSignature())
        next->SetTimeSignature(system->SetTimeSignature(nullptr, false), true);

    m_systems.erase(m_systems.begin() + index);
    for (CStaff* staff : m_staves)
        staff->RemoveMeasureSlot(index);
    NumberSystems();
    RenumberBars();
    IMidiModel* midi = GridMidiModel(m_pPart);
    if (midi != nullptr && m_pPart->GetMidiObject() != nullptr && system->GetMidiObject() != nullptr)
        midi->RemoveSystem(*m_pPart->GetMidiObject(), *system);
    system->SetManager(nullptr);
}

void CSystemManager::SwapMeasures(CStaff* staffA, int columnA, CStaff* staffB, int columnB)
{
    CSystem* systemA = GetSystem(columnA);
    CSystem* systemB = GetSystem(columnB);
    if (staffA == nullptr || staffB == nullptr || systemA == nullptr || systemB == nullptr)
        return;
    CMeasure* measureA = systemA->TakeMeasure(staffA->GetIndex());
    CMeasure* measureB = systemB->TakeMeasure(staffB->GetIndex());
    systemA->PutMeasure(staffA->GetIndex(), measureB);
    systemB->PutMeasure(staffB->GetIndex(), measureA);
    staffA->SetMeasure(columnA, measureB);
    staffB->SetMeasure(columnB, measureA);
    // A track name belongs to its row, not to the measure: it stays in its
    // cell and so moves over to the measure that now stands there.
    if (measureA != nullptr && measureB != nullptr) {
        const std::vector<CMetaEvChunk*> namesA = TrackNamesOf(measureA);
        const std::vector<CMetaEvChunk*> namesB = TrackNamesOf(measureB);
        for (CMetaEvChunk* name : namesA)
            name->AttachToMeasure(*measureB);
        for (CMetaEvChunk* name : namesB)
            name->AttachToMeasure(*measureA);
    }
    IMidiModel* midi = GridMidiModel(m_pPart);
    if (midi != nullptr && !staffA->IsOssia() && !staffB->IsOssia() && measureA != nullptr && measureB != nullptr)
        midi->SwapMeasures(*measureA, *measureB);
}

void CSystemManager::Resize(CPart* part, int rows, int columns)
{
    m_pPart = part;
    m_staves.resize(static_cast<std::size_t>(std::max(rows, 0)), nullptr);
    m_systems.resize(static_cast<std::size_t>(std::max(columns, 0)), nullptr);
}

namespace {

// Puts the item into its slot of the list, growing the list to reach the
// slot, and lets placeIn tell the item its manager and index. A negative
// index changes nothing.
template <class T, class PlaceIn>
void SystemManagerPutInSlot(std::vector<T*>& list, int index, T* item, PlaceIn placeIn)
{
    if (index < 0)
        return;
    if (index >= static_cast<int>(list.size()))
        list.resize(static_cast<std::size_t>(index) + 1, nullptr);
    list[static_cast<std::size_t>(index)] = item;
    if (item != nullptr)
        placeIn(*item);
}

} // namespace

void CSystemManager::SetStaffAt(int index, CStaff* staff)
{
    SystemManagerPutInSlot(m_staves, index, staff, [this, index](CStaff& placed) {
        placed.SetManager(this);
        placed.SetRowIndex(index);
    });
}

void CSystemManager::SetSystemAt(int index, CSystem* system)
{
    SystemManagerPutInSlot(m_systems, index, system, [this, index](CSystem& placed) {
        placed.SetManager(this);
        placed.SetCachedIndex(index);
    });
}

void CSystemManager::ScaleWidths(int percent)
{
    for (CSystem* system : m_systems)
        system->SetWidth(static_cast<int>(static_cast<long long>(percent) * system->GetWidth() / 100));
}

void CSystemManager::LinkMidiSystem(CSystem& system, int index)
{
    IMidiModel* midi = GridMidiModel(m_pPart);
    if (midi != nullptr && m_pPart->GetMidiObject() != nullptr)
        midi->InsertSystem(*m_pPart->GetMidiObject(), system, index);
}

CMeasure* CSystemManager::CreateMeasureAt(DWORD id, int column, int row)
{
    CSystem* system = GetSystem(column);
    CStaff* staff = GetStaff(row);
    if (system == nullptr || staff == nullptr || system->GetMeasure(row) != nullptr)
        return nullptr;
    auto* measure = new CMeasure(id);
    measure->AttachToSystem(*system, *staff);
    return measure;
}

} // namespace ov
