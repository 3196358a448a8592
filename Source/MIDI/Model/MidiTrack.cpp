// CMidiTrack: identity, its chain of measures, moving events, styles and
// the uses of instruments.

#include "MIDI/Model/MidiTrack.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "Score/Staves/Staff.h"

#include <utility>
#include <vector>

namespace ov {

// Keeps a track's measures in a doubly linked chain and in step with the systems of its part. A
// measure in the track is known in several places: the chain, its system's slot at m_index, the
// part's queue of changed measures and the instrument counts. InsertMeasure is the way in for the
// append and by-system variants; RemoveMeasure and TakeMeasure are the ways out and share
// UnchainMeasure. Style changes mark measures and leave the work to the part. The end-of-track
// event is repositioned after each change to the chain.
CMidiTrack::CMidiTrack(LONG id, CMidiPart* part, bool fixed)
    : CMidiRangeSelectionObject(id), m_pPart(part), m_bFixed(fixed)
{
}

CMidiTrack::~CMidiTrack()
{
    while (m_pFirst != nullptr) {
        CMidiMeasure* measure = m_pFirst;
        // The head moves on before the delete, because the next pointer is lost with the measure.
        m_pFirst = measure->GetNext();
        if (m_pPart != nullptr)
            m_pPart->ForgetChangedMeasure(*measure);
        delete measure;
    }
    m_pLast = nullptr;
    m_measureCount = 0;
}

CStaff* CMidiTrack::GetStaff() const
{
    return GetScorePartner<CStaff>();
}

bool CMidiTrack::IsDrumTrack() const
{
    return m_pPart != nullptr && m_pPart->GetDrumTrackIfAny() == this;
}

int CMidiTrack::GetSortIndex() const
{
    return m_pPart != nullptr ? m_pPart->GetFirstTrackNumber() + m_index : m_index;
}

// A linked staff decides the name; m_name is used only without one.
CString CMidiTrack::GetName() const
{
    const CStaff* staff = GetStaff();
    return staff != nullptr ? staff->GetName() : m_name;
}

// The count itself is out of range and gives null, which InsertMeasure uses to append.
CMidiMeasure* CMidiTrack::GetMeasureAt(int n) const
{
    if (n < 0 || n >= m_measureCount)
        return nullptr;
    CMidiMeasure* measure = m_pFirst;
    for (; measure != nullptr && n > 0; --n)
        measure = measure->GetNext();
    return measure;
}

CMidiMeasure* CMidiTrack::FindMeasureById(LONG id) const
{
    for (CMidiMeasure* measure = m_pFirst; measure != nullptr; measure = measure->GetNext()) {
        if (measure->GetId() == id)
            return measure;
    }
    return nullptr;
}

// Null for before means the end of the chain. A missing neighbour on either side makes the measure
// the new first or last, so an empty track gets it as both.
void CMidiTrack::LinkMeasureBefore(CMidiMeasure& measure, CMidiMeasure* before)
{
    CMidiMeasure* after = before != nullptr ? before->GetPrevious() : m_pLast;
    measure.SetPrevious(after);
    measure.SetNext(before);
    if (after != nullptr)
        after->SetNext(&measure);
    else
        m_pFirst = &measure;
    if (before != nullptr)
        before->SetPrevious(&measure);
    else
        m_pLast = &measure;
    ++m_measureCount;
}

bool CMidiTrack::AppendMeasure(CMidiMeasure& measure, CMidiSystem* system)
{
    return InsertMeasure(m_measureCount, measure, system);
}

// Nothing is touched when the position or the part is missing. After that the order matters: the
// measure gets its system and track first, then its place in the chain, and the instrument uses,
// end of track and drum pattern build on that.
bool CMidiTrack::InsertMeasure(int position, CMidiMeasure& measure, CMidiSystem* system)
{
    if (m_pPart == nullptr || position < 0 || position > m_measureCount)
        return false;
    m_pPart->StopModelPlayback();
    if (system == nullptr) {
        system = m_pPart->GetSystemAt(position);
        // The part has fewer systems than needed, so a new one is appended to hold the measure.
        if (system == nullptr)
            system = m_pPart->InsertSystem(m_pPart->GetModel().NewId(), m_pPart->GetSystemCount(), false);
    }
    measure.SetSystem(system);
    system->SetTrackMeasure(m_index, &measure);
    measure.SetTrack(this);
    LinkMeasureBefore(measure, GetMeasureAt(position));
    measure.RegisterInstrumentUses();
    UpdateEndOfTrackPosition();
    if (IsDrumTrack())
        RefillDrumPattern(*system);
    return true;
}

// A track may lack measures for some systems, so the position is the number of its measures that
// come before, not the system's index. With measures in systems 0, 1 and 4, one for system 3 goes
// to position 2.
bool CMidiTrack::InsertMeasureInSystem(CMidiMeasure& measure, CMidiSystem& system)
{
    // Systems mostly come at the end: after the last measure, no walk.
    const CMidiSystem* lastSystem = m_pLast != nullptr ? m_pLast->GetSystem() : nullptr;
    if (m_pLast == nullptr || (lastSystem != nullptr && lastSystem->GetIndex() < system.GetIndex()))
        return InsertMeasure(m_measureCount, measure, &system);
    int position = 0;
    for (const CMidiMeasure* own = m_pFirst; own != nullptr; own = own->GetNext(), ++position) {
        if (own->GetSystem() != nullptr && own->GetSystem()->GetIndex() >= system.GetIndex())
            break;
    }
    return InsertMeasure(position, measure, &system);
}

// The events are removed while the measure still belongs to the track, since UnchainMeasure clears
// that link. The end of track is placed only afterwards, when the last measure is known. On true
// the reference is dead.
bool CMidiTrack::RemoveMeasure(CMidiMeasure& measure)
{
    if (m_pPart != nullptr)
        m_pPart->StopModelPlayback();
    if (measure.GetTrack() != this)
        return false;
    DropEndOfTrackIn(measure);
    measure.RemoveAllEvents(true);
    UnchainMeasure(measure);
    UpdateEndOfTrackPosition();
    delete &measure;
    return true;
}

// The caller owns the measure afterwards. It keeps its events except the track's end-of-track
// event, which is deleted so that it does not leave with the measure.
bool CMidiTrack::TakeMeasure(CMidiMeasure& measure)
{
    if (m_pPart != nullptr)
        m_pPart->StopModelPlayback();
    if (measure.GetTrack() != this)
        return false;
    DropEndOfTrackIn(measure);
    // The uses are given back before unchaining, while the measure still knows the track that
    // counts them.
    measure.ReleaseInstrumentUses();
    UnchainMeasure(measure);
    UpdateEndOfTrackPosition();
    return true;
}

void CMidiTrack::DropEndOfTrackIn(const CMidiMeasure& measure)
{
    if (m_pEndOfTrack != nullptr && m_pEndOfTrack->GetMeasure() == &measure)
        m_pEndOfTrack->GetMeasure()->RemoveEvent(*m_pEndOfTrack, true);
}

// The measure's system pointer is left as it is; InsertMeasure replaces it when the measure is
// placed again.
void CMidiTrack::UnchainMeasure(CMidiMeasure& measure)
{
    CMidiMeasure* prev = measure.GetPrevious();
    CMidiMeasure* next = measure.GetNext();
    if (prev != nullptr)
        prev->SetNext(next);
    else
        m_pFirst = next;
    if (next != nullptr)
        next->SetPrevious(prev);
    else
        m_pLast = prev;
    measure.SetPrevious(nullptr);
    measure.SetNext(nullptr);
    --m_measureCount;
    measure.SetTrack(nullptr);
    if (m_pPart != nullptr)
        m_pPart->ForgetChangedMeasure(measure);
    CMidiSystem* system = measure.GetSystem();
    // The index is -1 until set, and the slot may already hold another measure, so it is cleared
    // only if it still points to this one.
    if (system != nullptr && m_index >= 0 && m_index < system->GetTrackSlotCount()
        && system->GetTrackMeasureAt(m_index) == &measure)
        system->SetTrackMeasure(m_index, nullptr);
}

// Each measure sorts its own events; none moves to another measure.
void CMidiTrack::SortEvents(int which)
{
    for (CMidiMeasure* measure = m_pFirst; measure != nullptr; measure = measure->GetNext())
        measure->Sort(which);
}

void CMidiTrack::AddStyle(const std::shared_ptr<CMidiStyle>& style)
{
    if (m_bFixed || IsDrumTrack())
        return;
    m_styles.AddStyle(style);
    StylesChanged();
}

void CMidiTrack::RemoveStyle(int kind)
{
    if (m_bFixed || IsDrumTrack())
        return;
    m_styles.RemoveStyle(kind);
    StylesChanged();
}

void CMidiTrack::ReapplyStyles()
{
    if (m_bFixed || IsDrumTrack())
        return;
    StylesChanged();
}

// All measures are marked first, then handled in one pass with note groups.
void CMidiTrack::StylesChanged()
{
    for (CMidiMeasure* measure = m_pFirst; measure != nullptr; measure = measure->GetNext())
        measure->MarkChanged(false);
    UpdateChanged(true);
}

void CMidiTrack::UpdateChanged(bool noteGroups)
{
    if (m_pPart != nullptr)
        m_pPart->ProcessChangedMeasures(noteGroups);
}

// Looks at the track, its measures and their events, and stops at the first mark.
bool CMidiTrack::HasMarkedContent() const
{
    if (IsMarked())
        return true;
    for (const CMidiMeasure* measure = m_pFirst; measure != nullptr; measure = measure->GetNext()) {
        if (measure->IsMarked())
            return true;
        for (const CMidiTrackEvent* event : measure->GetEvents()) {
            if (event->IsMarked())
                return true;
        }
    }
    return false;
}

void CMidiTrack::MarkRange(LONG start, LONG end, DWORD channelMask)
{
    StoreRangeWithin(start, end, m_pPart != nullptr ? m_pPart->GetEndTick() : 0);
    Mark();
    // The bounds are read back because StoreRangeWithin may have adjusted them to the part's
    // length. A negative bound is treated as open.
    const LONG from = GetRangeStart();
    const LONG to = GetRangeEnd();
    for (CMidiMeasure* measure = m_pFirst; measure != nullptr; measure = measure->GetNext()) {
        const CMidiSystem* system = measure->GetSystem();
        if (system == nullptr)
            continue;
        const LONG systemStart = system->GetStartTick();
        if (from >= 0 && from >= system->GetEndTick())
            continue;
        // Measures follow the order of their systems, so none after this one can be in the range.
        if (to >= 0 && systemStart >= to)
            break;
        // Measures count ticks from their system's start. For a range of 1000 to 5000, a system
        // starting at 1920 gets -920 and 3080.
        measure->MarkRange(from >= 0 ? from - systemStart : -1, to >= 0 ? to - systemStart : -1, channelMask);
    }
}

IMidiPathObject* CMidiTrack::GetPathPart() const
{
    return m_pPart;
}

void CMidiTrack::ForEachChild(const std::function<void(CMidiRangeSelectionObject&)>& visit)
{
    for (CMidiMeasure* measure = m_pFirst; measure != nullptr; measure = measure->GetNext())
        visit(*measure);
}

} // namespace ov
