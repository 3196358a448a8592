// CMeasure: edits the staff and the system manager hand to every measure,
// each passed on to the chunks of one kind.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/LongChunkEnd.h"

#include <algorithm>
#include <functional>

namespace ov {

namespace {

constexpr int kForwardNeutralVelocity = 85;

// The vertical events of the measure, collected first: the visit may change
// what the measure lists.
std::vector<CVerticalEventChunk*> ForwarderEvents(const CMeasure& measure)
{
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    return events;
}

// Every voice chunk of the vertical events, slots 0 to 3 of each.
void ForwarderEachVoice(const CMeasure& measure, const std::function<void(CDurationChunk&)>& visit)
{
    for (const CVerticalEventChunk* event : ForwarderEvents(measure)) {
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            // The cast gives null for an empty slot as well as for a voice of another class, so
            // the visitor needs no null test.
            if (auto* voice = dynamic_cast<CDurationChunk*>(event->GetVoiceChunk(slot)))
                visit(*voice);
        }
    }
}

// Every note stem of the vertical events.
void ForwarderEachStem(const CMeasure& measure, const std::function<void(CStemChunk&)>& visit)
{
    ForwarderEachVoice(measure, [&](CDurationChunk& voice) {
        if (auto* stem = dynamic_cast<CStemChunk*>(&voice))
            visit(*stem);
    });
}

// The chunks of the kind in list order, collected first.
template <typename Chunk>
std::vector<Chunk*> ForwarderChunksOf(const CScoreObjectList& chunks, DWORD kind)
{
    std::vector<Chunk*> found;
    for (CScoreObject* object : chunks) {
        if (object->GetKind() != kind)
            continue;
        // The kind alone does not prove the class, so an object that has the kind but not the
        // class asked for is dropped.
        if (auto* chunk = dynamic_cast<Chunk*>(object))
            found.push_back(chunk);
    }
    return found;
}

// Stems without notes do not count, nor do rests or empty slots; one stem with a note in any slot
// is enough.
bool ForwarderHasNoteHeads(const CVerticalEventChunk& event)
{
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        const auto* stem = dynamic_cast<const CStemChunk*>(event.GetVoiceChunk(slot));
        if (stem != nullptr && stem->GetNoteCount() > 0)
            return true;
    }
    return false;
}

bool ForwarderHasSelectedVoice(const CVerticalEventChunk& event)
{
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        const CChunk* voice = event.GetVoiceChunk(slot);
        if (voice != nullptr && voice->IsSelected())
            return true;
    }
    return false;
}

// Which selector bits let the markers of a span family decide by voice.
int ForwarderMarkerSelector(DWORD spanDataKind)
{
    // The result is a mask that IncludeVoices combines with its selector bits. With bits 0x4, a
    // 'tup-' marker gives 0x2 & 0x4 = 0 and is included whole, while a 'slu-' marker gives 0x6 &
    // 0x4 = 4 and is decided by voice. With bits 0x2 both are decided by voice.
    if (spanDataKind == MakeKind("tup-"))
        return 0x2;
    if (spanDataKind == MakeKind("al8-") || spanDataKind == MakeKind("cre-") || spanDataKind == MakeKind("dyn-")
        || spanDataKind == MakeKind("slu-"))
        return 0x6;
    // 0 matches no selector, so markers of the other families are included whole.
    return 0;
}

} // namespace

// Hands each measure chunk over to the target and leaves this list empty. Moving to itself must
// return early, since the clear at the end would otherwise empty the list the chunks had just been
// attached to.
void CMeasure::MoveChunksTo(CMeasure& target)
{
    if (&target == this)
        return;
    // The loop runs over a copy of the list, so attaching a chunk elsewhere may change m_chunks
    // without upsetting the iteration.
    for (CScoreObject* object : CScoreObjectList(m_chunks)) {
        if (CMeasureChunk* chunk = object->AsMeasureChunk())
            chunk->AttachToMeasure(target);
    }
    m_chunks.clear();
    // The list was emptied directly, so the places kept beside it no longer match and have to be
    // dropped too.
    m_chunkPlaces.Invalidate();
}

// Only a stem can change staff. With staves = 1, a selected stem moves by steps and staves, while
// a selected rest moves by the steps alone.
void CMeasure::MoveSelectedVoices(COperationRecorder& recorder, int steps, int staves)
{
    ForwarderEachVoice(*this, [&](CDurationChunk& voice) {
        if (!voice.IsSelected())
            return;
        if (auto* stem = dynamic_cast<CStemChunk*>(&voice); stem != nullptr && staves != 0)
            stem->MoveVertically(recorder, steps, staves);
        else
            voice.MoveVertically(recorder, steps);
    });
}

void CMeasure::SetHeadShapeAll(COperationRecorder& recorder, const CNoteChunk* model, int shape)
{
    ForwarderEachStem(*this, [&](CStemChunk& stem) { stem.SetHeadShapeLike(recorder, model, shape); });
}

void CMeasure::RepairTiesAll(COperationRecorder& recorder)
{
    ForwarderEachStem(*this, [&](CStemChunk& stem) { stem.RepairTies(recorder); });
}

// No recorder is taken or passed on here, unlike in most of the edits around it; a caller that
// needs undo has to provide for it.
void CMeasure::RestackAll()
{
    for (CVerticalEventChunk* event : ForwarderEvents(*this))
        event->Restack();
}

void CMeasure::RemoveVerseAll(COperationRecorder& recorder, int verse)
{
    for (CVerticalEventChunk* event : ForwarderEvents(*this))
        event->RemoveVerse(recorder, verse);
}

void CMeasure::SyncPitchesAll()
{
    ForwarderEachVoice(*this, [](CDurationChunk& voice) { voice.SyncNotePitches(); });
}

// A column is swapped as a whole and once, however many of its voices are selected.
void CMeasure::SwapColumnsAll(COperationRecorder& recorder)
{
    for (CVerticalEventChunk* event : ForwarderEvents(*this)) {
        if (ForwarderHasSelectedVoice(*event))
            event->SwapColumns(recorder);
    }
}

void CMeasure::SetTextStyleAll(COperationRecorder& recorder, int style)
{
    for (CTextChunk* text : ForwarderChunksOf<CTextChunk>(m_chunks, MakeKind("text")))
        text->SetStyle(recorder, style);
}

void CMeasure::SetSelectedTextStyle(COperationRecorder& recorder, int style)
{
    for (CTextChunk* text : ForwarderChunksOf<CTextChunk>(m_chunks, MakeKind("text"))) {
        if (text->IsSelected())
            text->SetStyle(recorder, style);
    }
}

// Each text is looked up once, by the style it has before the change, so a map of 1 to 2 and 2 to
// 1 swaps the two styles. A style missing from the map stays.
void CMeasure::RemapTextStyles(COperationRecorder& recorder, const std::map<int, int>& styles)
{
    for (CTextChunk* text : ForwarderChunksOf<CTextChunk>(m_chunks, MakeKind("text"))) {
        const auto mapped = styles.find(text->GetStyle());
        if (mapped != styles.end())
            text->SetStyle(recorder, mapped->second);
    }
}

// The value goes to SetPitch whatever the kind is, so the caller must pass a kind for which that
// call has the wanted meaning.
void CMeasure::SetOfKind(COperationRecorder& recorder, DWORD kind, bool selectedOnly, int value)
{
    for (CMeasureChunk* chunk : ForwarderChunksOf<CMeasureChunk>(m_chunks, kind)) {
        if (!selectedOnly || chunk->IsSelected())
            chunk->SetPitch(recorder, value);
    }
}

// Marks what a later WriteRecord with includedOnly will copy. An event is decided by voice when
// bit 0x1 is set, a span marker when its family's mask shares a bit with the selector, and
// everything else is included whole.
void CMeasure::IncludeVoices(const int* voices, int count, bool exclusive, int selectorBits)
{
    for (CScoreObject* object : m_chunks) {
        if (auto* event = dynamic_cast<CVerticalEventChunk*>(object); event != nullptr && (selectorBits & 0x1) != 0) {
            event->SetIncludedVoices(voices, count, exclusive);
            // Going on to the next object matters: SetIncluded(true) below would mark the whole
            // event and undo the choice by voice.
            continue;
        }
        auto* marker = dynamic_cast<CLongChunkEnd*>(object);
        if (marker != nullptr && (ForwarderMarkerSelector(marker->GetSpanDataKind()) & selectorBits) != 0) {
            marker->IncludeVoices(voices, count);
            continue;
        }
        object->SetIncluded(true);
    }
    // The key signature is linked apart from the chunk loop, so it is marked here. WriteRecord
    // still writes it only where StartsKeySignature holds.
    if (m_pKeySignature != nullptr)
        m_pKeySignature->SetIncluded(true);
}

// Walks the events rather than the chunk list, because an arpeggio is reached through its event;
// an event without one gives null and is passed over.
void CMeasure::SetArpeggioProperty(COperationRecorder& recorder, int spread)
{
    for (const CVerticalEventChunk* event : ForwarderEvents(*this)) {
        auto* arpeggio = dynamic_cast<CArpeggioChunk*>(event->GetArpeggio());
        // A chain passes the spread along: its later members have it.
        if (arpeggio != nullptr && arpeggio->GetSpread() != spread)
            CArpeggioChunk::SetSpreadRecorded(*arpeggio, recorder, spread);
    }
}

void CMeasure::SetDynamicsVolume(COperationRecorder& recorder, int velocity, int type)
{
    for (CDynaSymbolChunk* symbol : ForwarderChunksOf<CDynaSymbolChunk>(m_chunks, MakeKind("dyns"))) {
        if (symbol->GetType() == type)
            symbol->SetVelocity(recorder, velocity);
    }
}

// The stems flag covers every voice that is not a rest. With stems false and rests true only
// 'rest' voices change; with both false nothing does.
void CMeasure::SetStemRestParam(COperationRecorder& recorder, int param, int value, bool stems, bool rests)
{
    ForwarderEachVoice(*this, [&](CDurationChunk& voice) {
        const bool isRest = voice.GetKind() == MakeKind("rest");
        if (isRest ? rests : stems)
            voice.SetParam(recorder, param, value);
    });
}

void CMeasure::SetTempoValue(COperationRecorder& recorder, int tempo, int type)
{
    for (CTempoSymbolChunk* word : ForwarderChunksOf<CTempoSymbolChunk>(m_chunks, MakeKind("temp"))) {
        if (word->GetType() == type)
            word->SetTempoValue(recorder, tempo);
    }
}

// Returns true when at least one mark was deleted, so a caller can tell whether anything happened.
bool CMeasure::DeleteTempoRubato(COperationRecorder& recorder)
{
    bool deleted = false;
    for (CChunk* mark : ForwarderChunksOf<CChunk>(m_chunks, MakeKind("temr"))) {
        // The marks were collected before the first deletion, so each one is checked to be still
        // listed before it is touched.
        if (IsListedChunk(mark)) {
            mark->Delete(recorder);
            deleted = true;
        }
    }
    return deleted;
}

// The test is made on the average of the column: one that already averages 85 is left alone and
// records nothing. Returns whether any column was changed.
bool CMeasure::ResetVelocities(COperationRecorder& recorder)
{
    bool changed = false;
    for (CVerticalEventChunk* event : ForwarderEvents(*this)) {
        // A column without heads has no velocity to reset.
        if (ForwarderHasNoteHeads(*event) && event->GetAverageRawVelocity() != kForwardNeutralVelocity) {
            event->SetVelocity(recorder, kForwardNeutralVelocity);
            changed = true;
        }
    }
    return changed;
}

// Works on stems only: a selected rest keeps its state. Each selected stem first gets the default
// articulation set and then loses its slurs.
void CMeasure::ClearSelectedArticulations(COperationRecorder& recorder)
{
    for (const CVerticalEventChunk* event : ForwarderEvents(*this)) {
        if (!ForwarderHasSelectedVoice(*event))
            continue;
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(slot));
            // The test on the column only says that some voice in it is selected, so each stem is
            // asked again here.
            if (stem == nullptr || !stem->IsSelected())
                continue;
            stem->SetArticulations(recorder, CArticulationSet::CreateDefault());
            // Deleting a slur takes it out of the stem's list.
            while (stem->GetSlurCount() > 0) {
                // Slot 0 is taken every time because the list closes up: with three slurs, three
                // rounds each delete the one that is first at that moment.
                CSlurChunkData* slur = stem->GetSlur(0);
                // A refused deletion would leave the count above 0 for good, so it ends the loop.
                if (!slur->Delete(recorder, 0))
                    break;
                // The same holds when the deletion reports success but the slur is still first:
                // without this test the loop would not end.
                if (stem->GetSlurCount() > 0 && stem->GetSlur(0) == slur)
                    break;
            }
        }
    }
}

// Applies one articulation to the selected stems and, unlike ClearSelectedArticulations, leaves
// their slurs alone.
void CMeasure::ChangeSelectedArticulation(COperationRecorder& recorder, int kind, bool above)
{
    for (const CVerticalEventChunk* event : ForwarderEvents(*this)) {
        if (!ForwarderHasSelectedVoice(*event))
            continue;
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(slot));
            if (stem != nullptr && stem->IsSelected())
                stem->SetArticulation(recorder, kind, above);
        }
    }
}

} // namespace ov
