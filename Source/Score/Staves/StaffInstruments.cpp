// CStaff: the MIDI instruments of its four voices.

#include "Score/Staves/Staff.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/InstrumentNames.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Staves/VoiceInstrumentState.h"

namespace ov {

namespace {

// Has to be checked before a voice number is cast to an index into m_instruments, since a negative
// one would turn into a huge index.
bool IsStaffVoice(int voice)
{
    return voice >= 0 && voice < CStaff::kVoiceCount;
}

// Visits the vertical events of the measures in order until the visit
// answers true; whether one did.
template <typename Visit>
bool VisitVerticalEvents(const std::vector<CMeasure*>& measures, Visit visit)
{
    std::vector<CVerticalEventChunk*> events;
    for (const CMeasure* measure : measures) {
        if (measure == nullptr)
            continue;
        // The vector is reused for every measure and must be emptied first, or earlier events
        // would be visited again.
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

// Null when the staff has no part or score, or when the row lies outside the score's template
// list; callers have to check.
const TInstrumentTemplate* CStaff::GetTemplate() const
{
    const CPart* part = GetPart();
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    if (score == nullptr)
        return nullptr;
    const CInstrumentTemplateList& templates = score->GetInstrumentTemplates();
    return m_templateRow >= 0 && m_templateRow < templates.GetCount() ? &templates.GetTemplate(m_templateRow)
                                                                      : nullptr;
}

CMidiInstrumentList* CStaff::GetInstrumentList() const
{
    const CPart* part = GetPart();
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    IScoreDocument* document = score != nullptr ? score->GetDocument() : nullptr;
    return document != nullptr ? document->GetInstrumentList() : nullptr;
}

// Returns the voice's instrument and creates it on first use. The voice must be valid already, as
// it is used as an index unchecked.
CMidiInstrument* CStaff::MakeVoiceInstrument(int voice, CMidiInstrumentList* list)
{
    CMidiInstrument* instrument = m_instruments[static_cast<std::size_t>(voice)];
    if (instrument != nullptr)
        return instrument;
    // Without a list the instrument stands alone, and SetVoiceInstrument deletes it once it is
    // replaced.
    instrument = list != nullptr ? list->CreateInstrument() : new CMidiInstrument();
    SetVoiceInstrument(instrument, voice);
    return instrument;
}

// The list of the given document goes before that of the staff's own score. This is not a plain
// getter: a missing instrument is created and stored in the slot.
CMidiInstrument* CStaff::GetVoiceInstrument(int voice, IScoreDocument* document)
{
    if (!IsStaffVoice(voice))
        return nullptr;
    CMidiInstrumentList* list = document != nullptr ? document->GetInstrumentList() : nullptr;
    if (list == nullptr)
        list = GetInstrumentList();
    // All voices of a percussion staff share the list's one percussion instrument, so no slot is
    // filled, and without a list there is none to return.
    if (IsPercussion())
        return list != nullptr ? list->GetPercussionInstrument() : nullptr;
    return MakeVoiceInstrument(voice, list);
}

CMidiInstrument* CStaff::GetOwnVoiceInstrument(int voice) const
{
    return IsStaffVoice(voice) ? m_instruments[static_cast<std::size_t>(voice)] : nullptr;
}

// Keeps slot and instrument pointing at each other. Passing null empties the slot.
void CStaff::SetVoiceInstrument(CMidiInstrument* instrument, int voice)
{
    if (!IsStaffVoice(voice))
        return;
    CMidiInstrument*& slot = m_instruments[static_cast<std::size_t>(voice)];
    if (slot != instrument) {
        CMidiInstrument* former = slot;
        slot = instrument;
        // The former instrument is released only if it still names this staff and voice; one that
        // has been assigned elsewhere meanwhile keeps its new link.
        if (former != nullptr && former->GetStaff() == this && former->GetVoice() == voice) {
            former->SetStaff(nullptr, -1);
            // Only instruments outside a list belong to the staff. A listed one stays alive in its
            // list.
            if (former->GetList() == nullptr)
                delete former;
        }
    }
    // Also done when the slot already held this instrument, which renews its link back to the
    // staff.
    if (instrument != nullptr)
        instrument->SetStaff(this, voice);
}

// Clears the pointer without deleting or unlinking the instrument. The search does not stop at the
// first match, as more than one slot may hold it.
void CStaff::ForgetVoiceInstrument(CMidiInstrument& instrument)
{
    for (CMidiInstrument*& slot : m_instruments) {
        if (slot == &instrument)
            slot = nullptr;
    }
}

// Hands the existing instruments to the document's list; empty slots stay empty, and without a
// list nothing happens.
void CStaff::RegisterVoiceInstruments()
{
    CMidiInstrumentList* list = GetInstrumentList();
    if (list == nullptr)
        return;
    for (CMidiInstrument* instrument : m_instruments) {
        if (instrument != nullptr)
            list->Add(*instrument);
    }
}

void CStaff::RestoreVoiceInstrument(int voice, const SVoiceInstrumentState& state)
{
    if (!IsStaffVoice(voice))
        return;
    // A state that was absent does not cause an instrument to be created, but one that exists by
    // now still receives the state.
    CMidiInstrument* instrument =
        state.present ? MakeVoiceInstrument(voice, GetInstrumentList()) : GetOwnVoiceInstrument(voice);
    if (instrument != nullptr)
        state.ApplyTo(*instrument);
}

// The const counterpart of GetVoiceInstrument: it creates nothing and may return null. A
// percussion staff without a list falls back to the voice's own slot.
const CMidiInstrument* CStaff::GetRecordInstrument(int voice) const
{
    CMidiInstrumentList* list = GetInstrumentList();
    if (list != nullptr && IsPercussion())
        return list->GetPercussionInstrument();
    return GetOwnVoiceInstrument(voice);
}

// Can create the voice's instrument as a side effect, through GetVoiceInstrument.
CString CStaff::GetVoiceInstrumentName(int voice)
{
    const CMidiInstrument* instrument = GetVoiceInstrument(voice);
    const CPart* part = GetPart();
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    const int nameSet = score != nullptr ? score->GetInstrumentTemplates().GetInstrumentNameSet() : 0;
    // The instrument's own program wins; kTemplateProgram means it has none and follows the
    // staff's template. Without a template, program 0 supplies the name.
    if (instrument != nullptr && instrument->GetOwnProgram() != CMidiInstrument::kTemplateProgram)
        return GetInstrumentName(instrument->GetOwnProgram(), nameSet);
    const TInstrumentTemplate* row = GetTemplate();
    return GetInstrumentName(row != nullptr ? row->program : 0, nameSet);
}

// Stops at the first event in which the voice is not free.
bool CStaff::UsesVoice(int voice) const
{
    return IsStaffVoice(voice)
           && VisitVerticalEvents(m_measures, [voice](const CVerticalEventChunk& event) {
                  return !event.IsVoiceFree(voice);
              });
}

// Only sets entries to 1 and clears none, so the caller starts with a zeroed array and can gather
// several staves in it.
void CStaff::CollectPercussionKeys(std::array<BYTE, 256>& keys) const
{
    std::vector<CChunk*> notes;
    VisitVerticalEvents(m_measures, [&keys, &notes](const CVerticalEventChunk& event) {
        notes.clear();
        event.CollectNotes(notes);
        for (const CChunk* chunk : notes) {
            const auto* note = dynamic_cast<const CNoteBaseChunk*>(chunk);
            // Chunks that are not notes get -1 and fail the range check below.
            const int key = note != nullptr ? note->GetSoundingPitch() : -1;
            if (key >= 0 && key < static_cast<int>(keys.size()))
                keys[static_cast<size_t>(key)] = 1;
        }
        // Never ends the visit early, since the keys of all events are wanted.
        return false;
    });
}

} // namespace ov
