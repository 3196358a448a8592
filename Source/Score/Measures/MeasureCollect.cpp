// CMeasure: what the clipboard and the selection collect from a measure, and
// deleting its selected content.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"
#include "Score/MidiModel.h"
#include "Score/Score.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// Appends the voice entries of the event, the selected ones only when asked.
void CollectVoiceEntries(const CVerticalEventChunk& event, bool selectedOnly, CScoreObjectList& objects)
{
    // Entries come out in slot order. With selectedOnly the entry's own selection decides, not
    // that of the event around it.
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        CChunk* voice = event.GetVoiceChunk(slot);
        if (voice != nullptr && (!selectedOnly || voice->IsSelected()))
            objects.push_back(voice);
    }
}

} // namespace

// Takes the whole measure regardless of selection. Vertical events are not listed themselves;
// their voice entries stand in for them, at the event's place in the chunk order.
void CMeasure::CollectObjects(CScoreObjectList& objects, std::vector<CMeasure*>& measures)
{
    // The time signature belongs to the system, not to m_chunks, so it is fetched separately. It
    // is appended without a look at what the list already holds.
    if (m_pSystem != nullptr && m_pSystem->GetTimeSignature() != nullptr)
        objects.push_back(m_pSystem->GetTimeSignature());
    for (CScoreObject* chunk : m_chunks) {
        if (const CVerticalEventChunk* event = AsVerticalEvent(chunk))
            CollectVoiceEntries(*event, false, objects);
        else
            objects.push_back(chunk);
    }
    // CollectSelectedObjects reaches this line just for a wholly selected measure, so an entry in
    // measures means that the complete measure was taken.
    measures.push_back(this);
}

void CMeasure::CollectSelectedObjects(CScoreObjectList& objects, std::vector<CMeasure*>& measures)
{
    if (IsWhollySelected()) {
        CollectObjects(objects, measures);
        return;
    }
    // From here on the measure is partly selected or not at all: single objects are collected and
    // measures stays as it was.
    CChunk* signature = m_pSystem != nullptr ? m_pSystem->GetTimeSignature() : nullptr;
    if (signature != nullptr && signature->IsSelected())
        objects.push_back(signature);
    for (CScoreObject* chunk : m_chunks) {
        if (const CVerticalEventChunk* event = AsVerticalEvent(chunk))
            CollectVoiceEntries(*event, true, objects);
        else if (chunk->IsSelected())
            objects.push_back(chunk);
    }
}

void CMeasure::Clear(COperationRecorder& recorder, bool hide)
{
    // From the last chunk back: undo inserts them again in the opposite
    // order, and chunks at one position keep the order they came in.
    const std::vector<CScoreObject*> chunks(m_chunks.rbegin(), m_chunks.rend());
    // The loop runs over a copy because Delete changes m_chunks. Deleting one chunk can take
    // others with it, so each pointer is looked up in the live list before it is followed.
    for (CScoreObject* chunk : chunks) {
        if (std::find(m_chunks.begin(), m_chunks.end(), chunk) != m_chunks.end())
            static_cast<CChunk*>(chunk)->Delete(recorder);
    }
    // The flag is touched just when set, which keeps a pointless step out of the recorder.
    if (IsRepeatLast())
        SetRepeatLast(recorder, false);
    // Events recorded into the MIDI measure belong to no chunk.
    const CScore* score = GetMidiObject() != nullptr ? GetScore() : nullptr;
    if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
        midi->ClearMeasureEvents(*this, recorder);
    if (hide)
        SetVisible(recorder, false);
}

// A wholly selected measure is cleared and hidden. Otherwise the selected parts go one by one and
// the measure stays visible.
void CMeasure::DeleteSelectedContent(COperationRecorder& recorder)
{
    if (IsWhollySelected()) {
        Clear(recorder, true);
        return;
    }
    CChunk* signature = m_pSystem != nullptr ? m_pSystem->GetTimeSignature() : nullptr;
    if (signature != nullptr && signature->IsSelected())
        signature->Delete(recorder);
    // As in Clear, a copy is walked and each pointer is checked against the live list first.
    const std::vector<CScoreObject*> chunks(m_chunks.begin(), m_chunks.end());
    for (CScoreObject* object : chunks) {
        if (std::find(m_chunks.begin(), m_chunks.end(), object) == m_chunks.end())
            continue;
        CVerticalEventChunk* event = AsVerticalEvent(object);
        // Chunks other than vertical events go by their own selection; an event is taken apart
        // into its voices and arpeggio below.
        if (event == nullptr) {
            if (object->IsSelected())
                static_cast<CChunk*>(object)->Delete(recorder);
            continue;
        }
        bool deleted = false;
        // Delete stands to the left of the || so that it is called for each selected voice. The
        // other way round, the first success would short-circuit the rest.
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            CChunk* voice = event->GetVoiceChunk(slot);
            if (voice != nullptr && voice->IsSelected())
                deleted = voice->Delete(recorder) || deleted;
        }
        if (event->GetArpeggio() != nullptr && event->GetArpeggio()->IsSelected())
            deleted = event->GetArpeggio()->Delete(recorder) || deleted;
        // The event goes when this pass took something out of it and nothing is left. An event
        // that was empty beforehand stays, because deleted is still false.
        if (deleted && !event->HasContent())
            event->Delete(recorder);
    }
}

} // namespace ov
