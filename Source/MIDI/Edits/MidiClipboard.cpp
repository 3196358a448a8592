// CMidiClipboard: life, the content test and copying into the private
// model.

#include "MIDI/Edits/MidiClipboard.h"

#include "MIDI/Edits/MidiClipboardEvents.h"
#include "MIDI/Events/MidiEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/Midi/MidiEditModel.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <numeric>
#include <vector>

namespace ov {

using namespace midi_clipboard;

namespace {

// Looks at one track's measure, where CopyTrack needs it; CopyPart asks the whole system instead.
bool HasPickedEvent(const CMidiMeasure& measure)
{
    const auto& events = measure.GetEvents();
    return std::any_of(events.begin(), events.end(), [](const CMidiTrackEvent* event) { return event->IsPicked(); });
}

// The time signature a clipboard system copies. A system that lasts as long
// as its filled score column (a pickup, say) has no column behind it in the
// clipboard: it keeps its real length as the fraction of a whole note it
// fills.
SMidiTimeSignature ClipboardTimeSignature(const CMidiSystem& source)
{
    SMidiTimeSignature record = source.GetTimeSignatureRecord();
    const long long whole = static_cast<long long>(source.GetModel().GetDivision()) * 4;
    const long long length = source.GetMeasureLength();
    // The fractions are compared by cross-multiplying, which avoids rounding. With a division of
    // 480 a whole note has 1920 ticks; a full 6/8 system of 1440 ticks gives 1440 * 8 = 1920 * 6,
    // so it stays 6/8 and is not reduced to 3/4.
    if (source.HasOwnTiming() || whole <= 0 || length <= 0 || length * record.denominator == whole * record.numerator)
        return record;
    // A pickup of 480 ticks in 4/4 at division 480 has the common divisor 480 with 1920 and
    // becomes 1/4; one of 720 ticks has 240 and becomes 3/8.
    const long long common = std::gcd(length, whole);
    record.numerator = static_cast<int>(std::min<long long>(length / common, INT_MAX));
    record.denominator = static_cast<int>(std::min<long long>(whole / common, INT_MAX));
    return record;
}

} // namespace

// Returned by reference so that the application object can set and clear the pointer; the static
// itself owns nothing.
CMidiClipboard*& GetAppMidiClipboard()
{
    static CMidiClipboard* clipboard = nullptr;
    return clipboard;
}

CMidiClipboard::CMidiClipboard() = default;

// Defined here, where CMidi and COperationRecorder are complete types, as the unique_ptr members
// need for deletion.
CMidiClipboard::~CMidiClipboard() = default;

bool CMidiClipboard::IsEmpty() const
{
    // The tests run in this order because each one makes the next call possible. A model with
    // systems but no events does not count as empty.
    return m_pModel == nullptr || m_pModel->GetPartCount() == 0 || m_pModel->GetPart(0)->GetSystemCount() == 0;
}

// Narrows the part to the systems from the first to the last with picked events and to the tracks
// between the lowest and highest picked one. Systems and tracks in between are copied even without
// picks, which keeps the distances in time and track order. Picks on track 2 in system 3 and track
// 5 in system 5 give systems 3 to 5 and tracks 2 to 5.
bool CMidiClipboard::CopyPart(CMidiPart& part)
{
    CMidiSystem* first = part.GetFirstSystem();
    while (first != nullptr && !first->HasPickedEvents())
        first = first->GetNext();
    if (first == nullptr)
        return false;
    CMidiSystem* last = part.GetLastSystem();
    // Needs no null test: first holds a picked event, so the walk back ends there at the latest.
    while (last != first && !last->HasPickedEvents())
        last = last->GetPrev();
    // Only systems that hold a picked event name tracks: one without would
    // answer track 0 and widen the copy to the fixed track.
    int lowest = part.GetTrackCount();
    int highest = 0;
    for (CMidiSystem* system = first;; system = system->GetNext()) {
        int firstIndex = 0;
        int lastIndex = 0;
        if (system->HasPickedEvents(&firstIndex, &lastIndex)) {
            lowest = std::min(lowest, firstIndex);
            highest = std::max(highest, lastIndex);
        }
        if (system == last)
            break;
    }
    std::vector<CMidiTrack*> tracks;
    for (int index = lowest; index <= highest && index < part.GetTrackCount(); ++index)
        tracks.push_back(part.GetTrack(index));
    // Without requireEvents the model is kept even if CopyEvent turns down each picked event.
    std::unique_ptr<CMidi> model = BuildCopy(part, *first, *last, tracks, false);
    if (model == nullptr)
        return false;
    m_pModel = std::move(model);
    // The plain Paste puts the copied tracks back where they came from: the
    // first copied track that is not the fixed one names that place, so
    // that they never land in the target's fixed track.
    const auto firstNormal =
        std::find_if(tracks.begin(), tracks.end(), [](const CMidiTrack* track) { return !track->IsFixed(); });
    // When only the fixed track was copied, the lowest index stands in.
    m_firstTrackIndex = firstNormal != tracks.end() ? (*firstNormal)->GetIndex() : lowest;
    UpdateExtent();
    return true;
}

// Works like CopyPart for a single track, but judges the range by this track's measures alone.
// Picks in other tracks do not widen it, and a copy that ends up without events is refused.
bool CMidiClipboard::CopyTrack(CMidiTrack& track)
{
    CMidiPart* part = track.GetPart();
    CMidiMeasure* first = track.GetFirstMeasure();
    while (first != nullptr && !HasPickedEvent(*first))
        first = first->GetNext();
    if (part == nullptr || first == nullptr || first->GetSystem() == nullptr)
        return false;
    CMidiMeasure* last = track.GetLastMeasure();
    while (last != first && !HasPickedEvent(*last))
        last = last->GetPrevious();
    if (last->GetSystem() == nullptr)
        return false;
    std::unique_ptr<CMidi> model = BuildCopy(*part, *first->GetSystem(), *last->GetSystem(), { &track }, true);
    if (model == nullptr)
        return false;
    m_pModel = std::move(model);
    m_firstTrackIndex = track.GetIndex();
    UpdateExtent();
    return true;
}

// Builds the copy in a fixed order: instruments, tracks, systems, events. Both maps are filled
// before CreateSystems and CopyTrackEvents run, since those find their source tracks and cloned
// instruments only through them. The instrument map leads from source to clone, the track map the
// other way, from clipboard track to source track.
std::unique_ptr<CMidi> CMidiClipboard::BuildCopy(CMidiPart& source, CMidiSystem& first, CMidiSystem& last,
                                                 const std::vector<CMidiTrack*>& tracks, bool requireEvents)
{
    if (first.GetIndex() > last.GetIndex())
        return nullptr;
    m_instrumentMap.clear();
    m_trackMap.clear();
    auto list = std::make_unique<CMidiInstrumentList>();
    if (const CMidiInstrumentList* sourceList = source.GetModel().GetInstrumentList()) {
        for (int index = 0; index < sourceList->GetCount(); ++index) {
            CMidiInstrument* instrument = sourceList->GetInstrument(index);
            if (instrument->GetEventUses() == 0)
                continue;
            std::unique_ptr<CMidiInstrument> clone = instrument->Clone();
            // The clone is released only after the list accepted it; a refused one is freed here
            // and stays unmapped.
            if (list->Add(*clone))
                m_instrumentMap[instrument] = clone.release();
        }
    }
    auto model = std::make_unique<CMidi>();
    model->SetDivision(source.GetModel().GetDivision());
    model->SetOwnInstrumentList(std::move(list));
    CMidiPart* clip = model->InsertNewPart(0);
    clip->SetOwnName(source.GetOwnName());
    clip->GetFirstTrack()->SetOwnName(source.GetFirstTrack()->GetName());
    // The new part already has its fixed first track, so it is mapped to the source's first track
    // and fixed tracks are skipped below. Picked events of that source track within the range are
    // therefore copied even when the given tracks do not include it.
    m_trackMap[clip->GetFirstTrack()] = source.GetFirstTrack();
    for (CMidiTrack* track : tracks) {
        if (track->IsFixed())
            continue;
        auto copy = std::make_unique<CMidiTrack>(model->NewId(), clip, false);
        copy->SetOwnName(track->GetName());
        m_trackMap[copy.get()] = track;
        // Tracks are appended before any system exists, so that CreateSystems can give each of
        // them its measure in every system.
        clip->AppendTrack(std::move(copy));
    }
    CreateSystems(*clip, first, last);
    const int copied = CopyTrackEvents(*clip, first, last);
    if (requireEvents && copied == 0) {
        m_instrumentMap.clear();
        m_trackMap.clear();
        return nullptr;
    }
    return model;
}

// Builds the empty grid that CopyTrackEvents fills. Clipboard systems are numbered from 0 wherever
// the source range begins, and each track gets exactly one measure per system, with id 0 where the
// source track has none.
void CMidiClipboard::CreateSystems(CMidiPart& clip, CMidiSystem& first, CMidiSystem& last)
{
    int index = 0;
    for (CMidiSystem* source = &first; source != nullptr; source = source->GetNext()) {
        // Without measures yet the time signature adds no event.
        CMidiSystem* system = clip.InsertSystem(source->GetId(), index++, false);
        system->ApplyTimeSignatureRecord(ClipboardTimeSignature(*source));
        system->SetMeasureCount(source->GetMeasureCount());
        for (int trackIndex = 0; trackIndex < clip.GetTrackCount(); ++trackIndex) {
            CMidiTrack* track = clip.GetTrack(trackIndex);
            const auto mapped = m_trackMap.find(track);
            const CMidiMeasure* sourceMeasure =
                mapped != m_trackMap.end() ? source->GetTrackMeasure(*mapped->second) : nullptr;
            track->AppendMeasure(*new CMidiMeasure(sourceMeasure != nullptr ? sourceMeasure->GetId() : 0), system);
        }
        if (source == &last)
            break;
    }
}

int CMidiClipboard::CopyTrackEvents(CMidiPart& clip, CMidiSystem& first, CMidiSystem& last)
{
    int copied = 0;
    for (const auto& [track, source] : m_trackMap) {
        CMidiSystem* system = clip.GetFirstSystem();
        // Both chains advance together, which pairs the right measures because CreateSystems made
        // one clipboard system for each source system in the same order.
        for (CMidiSystem* sourceSystem = &first; sourceSystem != nullptr && system != nullptr;
             sourceSystem = sourceSystem->GetNext(), system = system->GetNext()) {
            const CMidiMeasure* sourceMeasure = sourceSystem->GetTrackMeasure(*source);
            CMidiMeasure* measure = system->GetTrackMeasure(*track);
            if (sourceMeasure != nullptr && measure != nullptr) {
                for (const CMidiTrackEvent* event : sourceMeasure->GetEvents()) {
                    if (event->IsPicked() && CopyEvent(*event, *measure))
                        ++copied;
                }
            }
            if (sourceSystem == &last)
                break;
        }
    }
    return copied;
}

// Clones one event into the clipboard measure and answers whether it did. Generated events, note
// ends, later pieces of a split note and the end of track are left out; a note is rebuilt whole
// from its first piece, so copying a later piece as well would double it.
bool CMidiClipboard::CopyEvent(const CMidiTrackEvent& event, CMidiMeasure& measure)
{
    if (event.IsGenerated() || IsNoteEnd(event) || ContinuesEarlierPiece(event) || event.IsEndOfTrack())
        return false;
    std::unique_ptr<CMidiTrackEvent> clone(event.Clone());
    if (clone == nullptr)
        return false;
    // Both times of the copy are set to the source's second time; its first time is not carried
    // over.
    clone->SetTimes(event.GetSecondTime(), event.GetSecondTime());
    const auto mapped = [this](CMidiInstrument* instrument) -> CMidiInstrument* {
        const auto found = m_instrumentMap.find(instrument);
        return found != m_instrumentMap.end() ? found->second : nullptr;
    };
    // The clone still refers to the source model's instrument, so it is redirected to the
    // clipboard's own. An instrument without a clone becomes null, which keeps the copy from
    // pointing into the source model.
    if (auto* channelEvent = dynamic_cast<CMidiEvent*>(clone.get()))
        channelEvent->SetInstrument(mapped(channelEvent->GetInstrument()));
    else if (auto* name = dynamic_cast<CMidiInstrumentNameText*>(clone.get()))
        name->SetInstrument(mapped(name->GetNamedInstrument()));
    CMidiTrackEvent* placed = clone.release();
    placed->AttachToMeasure(measure);
    // A note comes whole: its notation duration over every piece, split
    // again where it crosses the clipboard's measures.
    if (auto* note = dynamic_cast<CMidiNote*>(placed)) {
        const auto& source = static_cast<const CMidiNote&>(event);
        // The duration is set only after attaching, because the track splits the note along the
        // measures it finds there.
        if (CMidiTrack* track = measure.GetTrack())
            track->SetNoteDuration(*note, source.GetFirstTiePiece()->GetTiedDuration(1));
    }
    return true;
}

// Recomputes the time span after each successful copy. Tracks without events are ignored. With one
// track running from 480 to 1440 and another from 240 to 960, the start is 240 and the length
// 1200.
void CMidiClipboard::UpdateExtent()
{
    m_start = 0;
    m_length = 0;
    if (m_pModel == nullptr)
        return;
    bool any = false;
    LONG earliest = 0;
    LONG latest = 0;
    for (const CMidiTrack* track = m_pModel->GetFirstTrack(); track != nullptr; track = m_pModel->GetNextTrack(track)) {
        const CMidiTrackEvent* first = track->GetNextEvent(nullptr);
        const CMidiTrackEvent* last = track->GetPrevEvent(nullptr);
        if (first == nullptr || last == nullptr)
            continue;
        // The flag lets the first track with events set both bounds; starting from the zeros would
        // pin the earliest time to 0.
        earliest = any ? std::min(earliest, first->GetAbsoluteTime()) : first->GetAbsoluteTime();
        latest = any ? std::max(latest, last->GetAbsoluteTime()) : last->GetAbsoluteTime();
        any = true;
    }
    if (!any || latest < earliest)
        return;
    m_start = earliest;
    // The span reaches to the time of the last event, not to the end of its sound, so a single
    // note has length 0.
    m_length = latest - earliest;
}

} // namespace ov
