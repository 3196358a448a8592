// CStaff: what its voices hold: whether a voice is used, and the keys its
// notes sound.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Measures/Measure.h"

namespace ov {

namespace {

// Visits the vertical events of the measures in order until the visit
// answers true; whether one did.
template <typename Visit>
bool VisitVerticalEvents(const std::vector<CMeasure*>& measures, Visit visit)
{
    std::vector<CVerticalEventChunk*> events;
    for (const CMeasure* measure : measures) {
        if (measure == nullptr)
            continue;
        events.clear();
        measure->CollectVerticalEvents(events);
        for (const CVerticalEventChunk* event : events) {
            if (visit(*event))
                return true;
        }
    }
    return false;
}

} // namespace

bool CStaff::UsesVoice(int voice) const
{
    return voice >= 0 && voice < kVoiceCount
           && VisitVerticalEvents(m_measures, [voice](const CVerticalEventChunk& event) {
                  return !event.IsVoiceFree(voice);
              });
}

void CStaff::CollectPercussionKeys(std::array<BYTE, 256>& keys) const
{
    std::vector<CChunk*> notes;
    VisitVerticalEvents(m_measures, [&keys, &notes](const CVerticalEventChunk& event) {
        notes.clear();
        event.CollectNotes(notes);
        for (const CChunk* chunk : notes) {
            const auto* note = dynamic_cast<const CNoteBaseChunk*>(chunk);
            const int key = note != nullptr ? note->GetSoundingPitch() : -1;
            if (key >= 0 && key < static_cast<int>(keys.size()))
                keys[static_cast<size_t>(key)] = 1;
        }
        return false;
    });
}

} // namespace ov
