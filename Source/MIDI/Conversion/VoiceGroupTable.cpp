// CVoiceGroupTable: chords by start and end time, their voices, and the
// spreading of a chord over idle voices.

#include "MIDI/Conversion/VoiceGroupTable.h"

#include "MIDI/Conversion/VoiceTimeline.h"
#include "MIDI/Events/MidiNote.h"

#include <algorithm>

namespace ov {

void CVoiceGroupTable::SetVoiceCount(int voiceCount)
{
    // Voices 0..N are given out: N = 3 already uses every slot.
    m_voiceCount = std::min(voiceCount, kVoiceCount - 1);
}

int CVoiceGroupTable::TakeFreeSlot(Flags& freeSlots) const
{
    // The bound is inclusive and the lowest free voice wins. The slot is marked as taken in the
    // caller's flags, so later chords using the same flags cannot get it; -1 means none was left.
    for (int voice = 0; voice <= m_voiceCount; ++voice) {
        if (freeSlots[static_cast<std::size_t>(voice)]) {
            freeSlots[static_cast<std::size_t>(voice)] = false;
            return voice;
        }
    }
    return -1;
}

void CVoiceGroupTable::AddNote(CMidiNote& note, Flags& measureVoicesUsed, Flags& freeSlots)
{
    const LONG time = note.GetTime();
    // Added in 64 bits and capped at the largest 32-bit value, so a very long note cannot wrap
    // round to a negative end.
    const LONG end = static_cast<LONG>(std::min<long long>(static_cast<long long>(time) + note.GetDuration(),
                                                           0x7FFFFFFF));
    auto start = std::find_if(m_groups.begin(), m_groups.end(), [time](const SStartGroup& g) { return g.time == time; });
    if (start == m_groups.end()) {
        m_groups.push_back(SStartGroup{ time, {} });
        // Appending may move the vector's storage, so the iterator is taken anew from the end.
        start = m_groups.end() - 1;
    }
    auto group = std::find_if(start->ends.begin(), start->ends.end(), [end](const SEndGroup& g) { return g.end == end; });
    if (group == start->ends.end()) {
        start->ends.push_back(SEndGroup{ end, -1, {} });
        group = start->ends.end() - 1;
    }
    // A chord that found no free voice keeps -1, and each further note added to it tries again.
    if (group->voice == -1)
        group->voice = TakeFreeSlot(freeSlots);
    // Two notes of one pitch cannot share a chord: each one there already
    // sends the group on to another free voice.
    for (const CMidiNote* member : group->notes) {
        // With the same pitch already there twice, two slots are taken and the chord ends on the
        // second. Notes stored earlier keep their voice; this note and later ones get the new one.
        // With no slot free the voice stays as it was.
        if (member->GetPitch() != note.GetPitch())
            continue;
        const int voice = TakeFreeSlot(freeSlots);
        if (voice != -1)
            group->voice = voice;
    }
    note.StoreVoice(group->voice);
    if (group->voice >= 0 && group->voice < kVoiceCount)
        measureVoicesUsed[static_cast<std::size_t>(group->voice)] = true;
    group->notes.push_back(&note);
}

void CVoiceGroupTable::Redistribute(CVoiceTimeline& points)
{
    std::vector<CVoiceTimeline::SPoint>& list = points.GetPoints();
    for (SStartGroup& start : m_groups) {
        for (SEndGroup& group : start.ends) {
            if (group.notes.size() < 2)
                continue;
            // Any member could stand for the chord here, since its notes were grouped by equal
            // start and end.
            const CMidiNote& first = *group.notes.front();
            const long long from = first.GetTime();
            const long long to = from + first.GetDuration();
            // Only a chord with nothing starting or ending inside its span
            // lies between two neighbouring points.
            CVoiceTimeline::SPoint* at = nullptr;
            for (std::size_t i = 0; i + 1 < list.size() && at == nullptr; ++i) {
                if (list[i].time <= from && list[i + 1].time >= to)
                    at = &list[i];
            }
            if (at == nullptr || at->freeCount <= 0)
                continue;
            // One note at least stays in the chord's own voice. Four notes with two free voices
            // move two, the last ones in the list, at indices 2 and 3.
            const std::size_t moved = std::min<std::size_t>(static_cast<std::size_t>(at->freeCount),
                                                            group.notes.size() - 1);
            for (std::size_t i = group.notes.size() - moved; i < group.notes.size(); ++i) {
                const auto voice = static_cast<std::size_t>(
                    std::find(at->free.begin(), at->free.end(), true) - at->free.begin());
                if (voice >= at->free.size())
                    break;
                // Flag and count are lowered together in the timeline itself, so a later chord
                // that falls on the same point sees only the voices still idle.
                at->free[voice] = false;
                --at->freeCount;
                group.notes[i]->StoreVoice(static_cast<int>(voice));
            }
        }
    }
}

} // namespace ov
