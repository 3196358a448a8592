// CMeasure: joining and parting the vertical events of a measure: the
// selected voices of neighbouring events into one event or each into an
// event of its own, and, after recognition, events that stand too close
// on the page image into one.

#include "Score/Measures/Measure.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/EventJoin.h"
#include "Score/Operations/OperationRecorder.h"

#include <array>
#include <vector>

namespace ov {

namespace {

// Application setting: how far apart events on the page image may stand
// and still be joined (0 to 4); negative or missing, they are not joined.
constexpr UINT kEventMergeSnapSetting = 525;
constexpr int kEventMergeMostLines = 5;

// Without application settings the level is -1, which SnapEvents takes as no joining.
int EventMergeSnapLevel()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr ? settings->GetInt(kEventMergeSnapSetting) : -1;
}

// The share of the mean head width a snap level allows.
double EventMergeLevelShare(int level)
{
    constexpr std::array<double, 5> kShares{ 0.0, 0.125, 0.25, 0.5, 0.75 };
    // Level 2 gives 0.25, and levels from 5 up give the full width. The level must not be
    // negative, since the cast would turn it into a huge index; SnapEvents tests for that before
    // calling.
    return level < static_cast<int>(kShares.size()) ? kShares[static_cast<std::size_t>(level)] : 1.0;
}

} // namespace

// Empties the event into the base: span markers, voices, then lyrics. The event itself stays
// listed, and the caller takes it out later with RemoveJoinedEvent.
void JoinEventInto(COperationRecorder& recorder, CVerticalEventChunk& event, CVerticalEventChunk& base)
{
    event.MoveSpanMarkers(recorder, base.GetPosition());
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        if (auto* voice = dynamic_cast<CDurationChunk*>(event.GetVoiceChunk(slot)))
            voice->MoveToEvent(recorder, base);
    }
    // The keys are assigned after the voices have moved, so that the newcomers are ordered
    // together with the base's own.
    base.AssignOrderKeysByImage();
    const std::vector<CLyricSyllable> incoming = event.GetLyrics();
    for (std::size_t verse = 0; verse < incoming.size(); ++verse) {
        const CLyricSyllable own = base.GetLyric(static_cast<int>(verse));
        CLyricSyllable joined = own;
        joined.MergeFrom(incoming[verse]);
        // A verse is written just when merging changed it, so verses that bring nothing new leave
        // no step in the recorder.
        if (joined != own)
            base.SetLyricRecorded(recorder, static_cast<int>(verse), joined);
    }
}

void RemoveJoinedEvent(COperationRecorder& recorder, CMeasure& measure, CVerticalEventChunk& event)
{
    // With a history the removal must be an undoable Delete; without one the event is detached
    // directly.
    if (recorder.HasUndoHistory())
        event.Delete(recorder);
    else
        event.DetachFromMeasure(measure, true, nullptr);
}

// Joins each run of neighbouring selected events into its first one, as far as the voices find
// room there.
void CMeasure::MergeEvents(COperationRecorder& recorder)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (std::size_t index = 0; index < events.size(); ++index) {
        CVerticalEventChunk* base = events[index];
        // Passes over events that an earlier base has emptied, unselected ones, and those with no
        // free voice slot.
        if (base == nullptr || !base->IsSelectedWithin(0)
            || base->CountVoices(false) >= CVerticalEventChunk::kVoiceCount)
            continue;
        for (std::size_t later = index + 1; later < events.size(); ++later) {
            CVerticalEventChunk* event = events[later];
            // An unselected event ends the run, so voices are not carried across it. So does a
            // null entry, left by an event already joined elsewhere.
            if (event == nullptr || !event->IsSelectedWithin(0))
                break;
            event->MoveSelectedVoicesInto(recorder, *base);
            // An event that keeps some voices stays and may later become a base itself. One left
            // empty is deleted, and its entry nulled so that the outer loop does not touch it.
            if (!event->HasVoice()) {
                event->Delete(recorder);
                events[later] = nullptr;
            }
        }
    }
}

void CMeasure::SplitVoices(COperationRecorder& recorder)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    // The list was collected before spreading, so events created on the way are not visited. An
    // event with fewer than two voices has nothing to part.
    for (CVerticalEventChunk* event : events) {
        if (!event->IsSelectedWithin(0) || event->CountVoices(false) < 2)
            continue;
        event->SpreadSelectedVoices(recorder);
        if (!event->HasVoice())
            event->Delete(recorder);
    }
}

void CMeasure::SnapEvents(COperationRecorder& recorder)
{
    for (CScoreObject* object : m_chunks) {
        if (auto* chunk = dynamic_cast<CMeasureChunk*>(object))
            chunk->SortContents();
    }
    const int level = EventMergeSnapLevel();
    // A negative level skips the joining, but the lyrics and timing below are still brought up to
    // date.
    if (level >= 0) {
        std::vector<CVerticalEventChunk*> events;
        CollectVerticalEvents(events);
        int sum = 0;
        int count = 0;
        for (const CVerticalEventChunk* event : events) {
            // Grace notes are left out so that they do not distort the mean head width.
            if (!event->IsGrace())
                event->SumNoteImageWidths(sum, count);
        }
        // Without any heads to measure, the line spacing stands in. For widths summing to 60 over
        // 5 heads the mean is 12; level 1 allows 12 * 0.125 = 1.5, which the added 0.5 rounds to
        // 2.
        const double width = count > 0 ? static_cast<double>(sum) / count : m_params[kLineSpacing];
        MergeCloseEvents(recorder, static_cast<int>(width * EventMergeLevelShare(level) + 0.5));
    }
    CompactLyrics(recorder);
    UpdateTiming();
}

void CMeasure::MergeCloseEvents(COperationRecorder& recorder, int distance)
{
    if (m_params[kLineCount] > kEventMergeMostLines)
        return;
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    CVerticalEventChunk* base = nullptr;
    for (CVerticalEventChunk* event : events) {
        if (event->IsGrace())
            continue;
        if (base == nullptr) {
            // An event with a tablature stem cannot open the first group, so the walk goes on
            // until another one can.
            if (!event->HasTablatureStem())
                base = event;
            continue;
        }
        if (!event->HasVoice())
            continue;
        // With the base ending at 100 and a distance of 3, an event starting at 103 is joined,
        // while one at 104 becomes the next base. After a join the base stays, so several events
        // can gather in it.
        if (event->GetImageLeft() <= base->GetImageRight() + distance && base->CanMergeWith(*event))
            JoinEventInto(recorder, *event, *base);
        else
            base = event;
    }
    // Removal waits until the walk is over. It goes by missing voices alone, so events that were
    // empty beforehand are removed as well.
    for (CVerticalEventChunk* event : events) {
        if (!event->HasVoice())
            RemoveJoinedEvent(recorder, *this, *event);
    }
}

} // namespace ov
