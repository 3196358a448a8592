// CMidiPart: the timeline, a doubly linked list of systems in time order.

#include "MIDI/Model/MidiPart.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/MidiLogging.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Keeps the part's systems in a hand-linked list with first and last pointers and a count.
// Inserting and removing stop playback, relink, and then renumber from the changed place, which
// also refreshes the start ticks that lookups by tick depend on. The lookups that may create add
// systems at the end until the tick is covered, either directly or through a recorder.
// PrepareRange builds on them and also breaks up multi-measure rests where a range needs systems
// of its own.
constexpr UINT kInsertBarlineName = 44012;

// Whether the system holds the tick: before its end, or up to it when the
// tick must lie strictly after a system's start.
bool Holds(const CMidiSystem& system, LONG tick, bool strict)
{
    return strict ? tick <= system.GetEndTick() : tick < system.GetEndTick();
}

} // namespace

void CMidiPart::DeleteAllSystems()
{
    while (m_pFirstSystem != nullptr) {
        // The link lives in the system itself, so it is read before the delete.
        CMidiSystem* next = m_pFirstSystem->GetNext();
        delete m_pFirstSystem;
        m_pFirstSystem = next;
    }
    m_pLastSystem = nullptr;
    m_systemCount = 0;
}

// Links the system in front of the given one, or at the end for null. Indexes and start ticks are
// not touched, so the caller has to run RenumberSystems afterwards.
void CMidiPart::LinkSystemBefore(CMidiSystem& system, CMidiSystem* before)
{
    CMidiSystem* after = before != nullptr ? before->GetPrev() : m_pLastSystem;
    system.SetPrev(after);
    system.SetNext(before);
    if (after != nullptr)
        after->SetNext(&system);
    else
        m_pFirstSystem = &system;
    if (before != nullptr)
        before->SetPrev(&system);
    else
        m_pLastSystem = &system;
    ++m_systemCount;
}

CMidiSystem* CMidiPart::InsertSystem(LONG id, int index, bool withMeasures)
{
    StopModelPlayback();
    auto* system = new CMidiSystem(id, *this);
    // An index outside the list appends: with three systems, 1 makes the new one the second, while
    // 3 or -1 puts it last.
    LinkSystemBefore(*system, index >= 0 && index < m_systemCount ? GetSystemAt(index) : nullptr);
    // Runs before the measures go in, so that they join a system that already has its index and
    // start tick.
    RenumberSystems(system);
    const bool scorePart = GetScorePart() != nullptr;
    for (const std::unique_ptr<CMidiTrack>& track : m_tracks) {
        // In a score part, a track without a staff gets its measure even when withMeasures is
        // false; the tracks with a staff are then left alone.
        if (withMeasures || (scorePart && track->GetStaff() == nullptr))
            track->InsertMeasureInSystem(*new CMidiMeasure(m_model.NewId()), *system);
    }
    return system;
}

CMidiSystem* CMidiPart::AppendSystem(bool withMeasures)
{
    return InsertSystem(m_model.NewId(), m_systemCount, withMeasures);
}

void CMidiPart::RemoveSystem(CMidiSystem& system, bool removeMeasures)
{
    StopModelPlayback();
    // A system of another part is left as it is, though playback has stopped by then.
    if (GetSystemIndex(system) < 0)
        return;
    CMidiSystem* next = system.GetNext();
    CMidiSystem* prev = system.GetPrev();
    if (prev != nullptr)
        prev->SetNext(next);
    else
        m_pFirstSystem = next;
    if (next != nullptr)
        next->SetPrev(prev);
    else
        m_pLastSystem = prev;
    system.SetNext(nullptr);
    system.SetPrev(nullptr);
    --m_systemCount;
    // Only the systems behind the gap shift; taking out the last one leaves nothing to renumber.
    if (next != nullptr)
        RenumberSystems(next);

    const bool scorePart = GetScorePart() != nullptr;
    for (int slot = 0; slot < system.GetTrackSlotCount(); ++slot) {
        CMidiMeasure* measure = system.GetTrackMeasureAt(slot);
        if (measure == nullptr || measure->GetTrack() == nullptr)
            continue;
        if (removeMeasures || (scorePart && measure->GetScoreMeasure() == nullptr))
            measure->GetTrack()->RemoveMeasure(*measure);
    }
}

CMidiSystem* CMidiPart::GetSystemAt(int n) const
{
    if (n < 0)
        return nullptr;
    CMidiSystem* system = m_pFirstSystem;
    // An n at or past the count runs off the end and gives null.
    for (; system != nullptr && n > 0; --n)
        system = system->GetNext();
    return system;
}

CMidiSystem* CMidiPart::FindSystemById(LONG id) const
{
    for (CMidiSystem* system = m_pFirstSystem; system != nullptr; system = system->GetNext()) {
        if (system->GetId() == id)
            return system;
    }
    return nullptr;
}

int CMidiPart::GetSystemIndex(const CMidiSystem& system) const
{
    int index = 0;
    for (const CMidiSystem* own = m_pFirstSystem; own != nullptr; own = own->GetNext(), ++index) {
        if (own == &system)
            return index;
    }
    return -1;
}

CMidiSystem* CMidiPart::FindSystem(LONG tick, bool strict) const
{
    return FindSystemNear(m_pFirstSystem, tick, strict);
}

// Walks back first and then forward, so the hint affects only the length of the walk, not the
// result. The start ticks must be up to date and rising.
CMidiSystem* CMidiPart::FindSystemNear(CMidiSystem* hint, LONG tick, bool strict) const
{
    CMidiSystem* system = hint != nullptr ? hint : m_pFirstSystem;
    if (system == nullptr)
        return nullptr;
    // With strict, a start equal to the tick is already too late. For systems starting at 0, 480
    // and 960, tick 480 finds the second one, but with strict the first.
    const LONG shift = strict ? 1 : 0;
    while (system->GetPrev() != nullptr && system->GetStartTick() + shift > tick)
        system = system->GetPrev();
    while (system->GetNext() != nullptr && system->GetNext()->GetStartTick() + shift <= tick)
        system = system->GetNext();
    return system;
}

CMidiSystem* CMidiPart::GetOrCreateSystemAt(LONG tick, bool strict)
{
    return SystemAtOrAppend(nullptr, tick, strict);
}

CMidiSystem* CMidiPart::GetOrCreateSystemAtRecorded(COperationRecorder& recorder, LONG tick, bool strict)
{
    return SystemAtOrAppend(&recorder, tick, strict);
}

CMidiSystem* CMidiPart::SystemAtOrAppend(COperationRecorder* recorder, LONG tick, bool strict)
{
    for (int appended = 0; m_pLastSystem == nullptr || !Holds(*m_pLastSystem, tick, strict); ++appended) {
        // Appending behind a last system without length is not tried: the loop gives up there at
        // once instead of running to the cap.
        if (appended == kMaxAppendedSystems || (m_pLastSystem != nullptr && m_pLastSystem->GetLength() <= 0)) {
            qCWarning(lcMidi) << "no system reaches tick" << tick << "after" << appended << "appended systems";
            return nullptr;
        }
        const CMidiSystem* added = recorder != nullptr ? InsertSystemAfterRecorded(*recorder, m_pLastSystem)
                                                       : AppendSystem(true);
        if (added == nullptr)
            return nullptr;
    }
    return FindSystem(tick, strict);
}

// When the score part has a system manager, the new system is made in the score, and its linked
// MIDI system is returned. Otherwise the MIDI system is inserted directly. The result can be null,
// which callers have to check.
CMidiSystem* CMidiPart::InsertSystemAfterRecorded(COperationRecorder& recorder, CMidiSystem* after)
{
    const int index = after != nullptr ? after->GetIndex() + 1 : m_systemCount;
    CPart* scorePart = GetScorePart();
    CSystemManager* grid = scorePart != nullptr ? scorePart->GetSystemManager() : nullptr;
    if (grid == nullptr)
        return CMidiSystem::InsertSystem(recorder, *this, index);
    recorder.Begin(kInsertBarlineName);
    const CSystem* added = grid->AddSystem(recorder, index, false);
    recorder.End();
    return added != nullptr ? dynamic_cast<CMidiSystem*>(added->GetMidiObject()) : nullptr;
}

CMidiSystem* CMidiPart::PrepareRange(COperationRecorder& recorder, LONG tick, LONG length)
{
    CMidiSystem* range = GetOrCreateSystemAtRecorded(recorder, tick, false);
    CMidiSystem* system = range;
    // Added up as long long, because tick plus length may not fit a 32-bit LONG.
    const long long rangeEnd = static_cast<long long>(tick) + length;
    // A range that ends exactly on a system's end also takes in the next one: with systems of 480
    // ticks, tick 0 and length 480 go on to the second system.
    for (int appended = 0; system != nullptr && (rangeEnd >= system->GetEndTick() || system->IsMultiRest());
         ++appended) {
        if (appended == kMaxAppendedSystems) {
            qCWarning(lcMidi) << "a range of" << length << "ticks at" << tick << "reaches past" << appended
                              << "appended systems";
            return nullptr;
        }
        if (system->IsMultiRest()) {
            const LONG measureLength = system->GetMeasureLength();
            // Without a measure length the divisions below are impossible, so the rest is only
            // cleared.
            if (measureLength <= 0) {
                system->ClearMultiRest(recorder);
            } else {
                // Whole measures of the rest in front of and behind the range. For a rest of eight
                // 480-tick measures from tick 0 and a range at 960 of length 480, before is 2 and
                // after is (3840 - 1440) / 480 = 5, so it becomes a rest of 2, a plain measure and
                // a rest of 5.
                const long long before = (static_cast<long long>(tick) - system->GetStartTick()) / measureLength;
                const long long after = (system->GetEndTick() - rangeEnd) / measureLength;
                if (before > 0) {
                    system->SetMultiRest(recorder, static_cast<int>(before));
                    CMidiSystem* split = InsertSystemAfterRecorded(recorder, system);
                    if (split == nullptr)
                        return range;
                    // The part in front stays a rest, so the range now begins at the system split
                    // off behind it.
                    if (system == range)
                        range = split;
                    system = split;
                }
                system->ClearMultiRest(recorder);
                if (after > 0) {
                    if (CMidiSystem* rest = InsertSystemAfterRecorded(recorder, system))
                        rest->SetMultiRest(recorder, static_cast<int>(after));
                    break;
                }
            }
            if (rangeEnd < system->GetEndTick())
                break;
        }
        // Existing systems are used up before new ones are added at the end.
        system = system->GetNext() != nullptr ? system->GetNext() : InsertSystemAfterRecorded(recorder, system);
    }
    return range;
}

LONG CMidiPart::GetEndTick() const
{
    return m_pLastSystem != nullptr ? m_pLastSystem->GetStartTick() + m_pLastSystem->GetLength() : 0;
}

int CMidiPart::GetFirstMeasureNumber(const CMidiSystem& system) const
{
    int number = 0;
    for (const CMidiSystem* own = m_pFirstSystem; own != nullptr; own = own->GetNext()) {
        if (own == &system)
            return number;
        // A system can count for several measures: behind systems of 1 and 4 measures, the third
        // one's number is 5.
        number += own->GetMeasureCount();
    }
    return -1;
}

int CMidiPart::GetLastSystemMeasureNumber() const
{
    return m_pLastSystem != nullptr ? GetFirstMeasureNumber(*m_pLastSystem) + 1 : 0;
}

void CMidiPart::RenumberSystems(CMidiSystem* from)
{
    if (from == nullptr)
        return;
    // Only the systems from here on are renumbered, so the one before must already have its right
    // index.
    int index = from->GetPrev() != nullptr ? from->GetPrev()->GetIndex() + 1 : 0;
    for (CMidiSystem* system = from; system != nullptr; system = system->GetNext())
        system->SetIndex(index++);
    from->RecomputeStartTicks();
}

} // namespace ov
