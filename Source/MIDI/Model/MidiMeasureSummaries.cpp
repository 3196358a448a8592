// CMidiMeasure: what views, dialogs and the conversion into notation read
// of a measure as a whole: its lyrics, its pitch range and statistics, and
// whether it holds marked or picked events.

#include "MIDI/Model/MidiMeasure.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MetaEvents/MidiLyricText.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"

#include <algorithm>

namespace ov {

namespace {

// Answers questions about a measure by walking its event list or, for lyrics, the columns of its
// linked score measure. The pitch range is the one result stored here, in two members where -1
// means no sounding note; the other methods return a value or add to what the caller holds. Both
// pitch walks pick their notes through this helper, which takes an event only when its status is
// note-on and it really is a CMidiNote.
const CMidiNote* AsNoteOn(const CMidiTrackEvent* event)
{
    return event->GetStatus() == CMidiTrackEvent::kNoteOn ? dynamic_cast<const CMidiNote*>(event) : nullptr;
}

} // namespace

// With a score measure there is one entry per column that has lyrics, with a line for each
// syllable; without one, each lyric text event becomes an entry of a single line.
std::vector<std::vector<TMidiLyric>> CMidiMeasure::GetLyrics() const
{
    std::vector<std::vector<TMidiLyric>> lyrics;
    const LONG end = GetLength();
    if (const CMeasure* scoreMeasure = GetScoreMeasure()) {
        for (const CScoreObject* object : scoreMeasure->GetChunks()) {
            const CVerticalEventChunk* column = AsVerticalEvent(object);
            if (column == nullptr)
                continue;
            const LONG start = UnitsToTicks(std::max(column->GetTimeOffset(), 0));
            if (start >= end)
                continue;
            // A column that reaches past the measure's end is cut: with end 480, start 360 and a
            // column of 240 ticks, the lyric gets 120.
            const LONG length = std::min(UnitsToTicks(column->GetMaxTicks(true)), end - start);
            if (column->GetLyrics().empty() || length <= 0)
                continue;
            std::vector<TMidiLyric>& lines = lyrics.emplace_back();
            for (const CLyricSyllable& syllable : column->GetLyrics())
                lines.emplace_back(syllable, start, length);
        }
        return lyrics;
    }
    for (const CMidiTrackEvent* event : m_events) {
        const auto* lyric = dynamic_cast<const CMidiLyricText*>(event);
        if (lyric != nullptr && lyric->GetTime() < end)
            lyrics.push_back({ lyric->GetLyric() });
    }
    return lyrics;
}

void CMidiMeasure::UpdatePitchRange()
{
    m_lowestPitch = -1;
    m_highestPitch = -1;
    for (const CMidiTrackEvent* event : m_events) {
        const CMidiNote* note = AsNoteOn(event);
        // A note without length does not sound; the notes after it still
        // count.
        if (note == nullptr || note->GetDuration() <= 0)
            continue;
        const int pitch = note->GetPitch();
        if (m_lowestPitch < 0 || pitch < m_lowestPitch)
            m_lowestPitch = pitch;
        if (m_highestPitch < 0 || pitch > m_highestPitch)
            m_highestPitch = pitch;
    }
}

// Adds to the values passed in, so one set of totals can run over several measures; the caller
// must initialise them. Notes of zero length count here, unlike in UpdatePitchRange.
void CMidiMeasure::GetPitchStatistics(LONG& sum, LONG& count, std::array<bool, kPitchCount>& used) const
{
    for (const CMidiTrackEvent* event : m_events) {
        const CMidiNote* note = AsNoteOn(event);
        if (note == nullptr)
            continue;
        const int pitch = note->GetPitch();
        sum += pitch;
        ++count;
        // The clamp keeps the index inside the array; the sum takes the pitch unclamped.
        used[static_cast<std::size_t>(std::clamp(pitch, 0, kPitchCount - 1))] = true;
    }
}

bool CMidiMeasure::HasMarkedEvent() const
{
    return IsMarked()
        || std::any_of(m_events.begin(), m_events.end(), [](const CMidiTrackEvent* event) { return event->IsMarked(); });
}

bool CMidiMeasure::HasPickedEvent() const
{
    return std::any_of(m_events.begin(), m_events.end(), [](const CMidiTrackEvent* event) { return event->IsPicked(); });
}

} // namespace ov
