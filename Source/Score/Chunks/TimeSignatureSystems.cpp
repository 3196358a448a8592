// CTimeSignatureChunk: the columns it governs, insertion and deletion.

#include "Score/Chunks/TimeSignatureChunk.h"

#include "Score/MidiModel.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ov {

namespace {

void TimeSignatureRefreshColumn(CSystem& system)
{
    if (IMidiModel* midi = system.GetLinkedMidiModel())
        midi->RefreshSystemTimeSignature(system);
}

} // namespace

CSystem* CTimeSignatureChunk::GetFirstSystem() const
{
    // The column it starts in owns it.
    if (auto* owner = dynamic_cast<CSystem*>(GetOwner()))
        return owner;
    return m_systems.empty() ? nullptr : m_systems.front();
}

void CTimeSignatureChunk::NoteSystem(CSystem& system)
{
    if (std::find(m_systems.begin(), m_systems.end(), &system) == m_systems.end())
        m_systems.push_back(&system);
}

void CTimeSignatureChunk::NoteLinkedSystem(CSystem& system)
{
    m_systems.push_back(&system);
}

void CTimeSignatureChunk::ForgetSystem(CSystem& system)
{
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), &system), m_systems.end());
}

void CTimeSignatureChunk::SortSystems()
{
    // A column's index is a walk of the column list: each is looked up once,
    // not at every comparison, so long scores sort in reasonable time.
    std::vector<std::pair<int, CSystem*>> keyed;
    keyed.reserve(m_systems.size());
    for (CSystem* system : m_systems)
        keyed.emplace_back(system->GetIndex(), system);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    for (std::size_t index = 0; index < keyed.size(); ++index)
        m_systems[index] = keyed[index].second;
}

void CTimeSignatureChunk::RefreshMidi() const
{
    for (CSystem* system : m_systems)
        TimeSignatureRefreshColumn(*system);
}

void CTimeSignatureChunk::AddSystem(CTimeSignatureChunk& signature, CSystem& system, bool sort)
{
    auto* previous = dynamic_cast<CTimeSignatureChunk*>(system.GetTimeSignature());
    if (previous != &signature) {
        if (previous != nullptr)
            RemoveSystem(*previous, system, true);
        // A signature that starts nowhere yet starts in this column.
        system.LinkTimeSignature(&signature, signature.GetOwner() == nullptr);
    }
    TimeSignatureRefreshColumn(system);
    if (sort)
        signature.SortSystems();
}

void CTimeSignatureChunk::RemoveSystem(CTimeSignatureChunk& signature, CSystem& system, bool deleteWhenEmpty)
{
    if (system.GetTimeSignature() == &signature) {
        CChunk* released = system.SetTimeSignature(nullptr, false);
        if (released == &signature && !signature.m_systems.empty()) {
            // It now starts in the next column it governs.
            signature.SortSystems();
            signature.m_systems.front()->SetTimeSignature(&signature, true);
        }
        system.CheckTimeSignatureTiming();
        TimeSignatureRefreshColumn(system);
    }
    signature.ForgetSystem(system);
    if (deleteWhenEmpty && signature.m_systems.empty() && signature.GetOwner() == nullptr)
        delete &signature;
}

CTimeSignatureChunk* CTimeSignatureChunk::InsertDirect(CSystem& system, DWORD id)
{
    CChunk* inForce = system.GetTimeSignature();
    std::vector<CSystem*> run;
    for (CSystem* column = &system; column != nullptr && column->GetTimeSignature() == inForce;
         column = column->GetNext())
        run.push_back(column);
    auto* inserted = new CTimeSignatureChunk(id);
    // One sort after the run: a sort per column made a signature inserted
    // before thousands of columns quadratic.
    for (CSystem* column : run)
        AddSystem(*inserted, *column, false);
    inserted->SortSystems();
    return inserted;
}

void CTimeSignatureChunk::DeleteDirect(CTimeSignatureChunk& signature)
{
    signature.SortSystems();
    const std::vector<CSystem*> systems = signature.m_systems;
    if (systems.empty()) {
        if (signature.GetOwner() == nullptr)
            delete &signature;
        return;
    }
    const CSystem* before = systems.front()->GetPrevious();
    auto* previous = before != nullptr ? dynamic_cast<CTimeSignatureChunk*>(before->GetTimeSignature()) : nullptr;
    // The last column to leave destroys the signature.
    for (CSystem* system : systems) {
        if (previous != nullptr)
            AddSystem(*previous, *system, false);
        else
            RemoveSystem(signature, *system, true);
    }
    if (previous != nullptr)
        previous->SortSystems();
}

} // namespace ov
