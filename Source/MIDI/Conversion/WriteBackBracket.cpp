// COpWriteBackBracket: capturing the measures and links of a write-back and
// the four moves of its two ends.

#include "MIDI/Conversion/WriteBackBracket.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "MIDI/ScoreMirror/MidiScoreBuild.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MidiEvents/ControlChange.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// SetDepth and ResolveMidiPath are given the same depth, and Resolve then reads the measure entry
// of the path.
constexpr int kBracketMeasureDepth = 3;

// Only notes whose status is still note-on are returned, as raw pointers that hold until the
// measure's events change.
std::vector<CMidiNote*> BracketNoteOns(const CMidiMeasure& measure)
{
    std::vector<CMidiNote*> notes;
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        auto* note = dynamic_cast<CMidiNote*>(event);
        if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn)
            notes.push_back(note);
    }
    return notes;
}

// The note heads (and tablature notes) of the measure's columns.
std::vector<CNoteBaseChunk*> CollectHeads(const CMeasure& measure)
{
    std::vector<CNoteBaseChunk*> heads;
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    for (const CVerticalEventChunk* event : events) {
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            CChunk* voice = event->GetVoiceChunk(slot);
            if (const auto* stem = dynamic_cast<const CStemChunk*>(voice)) {
                for (int index = 0; index < stem->GetNoteCount(); ++index) {
                    // An entry of the stem that is not a note head is passed over, so the result
                    // has no null pointers.
                    if (auto* head = dynamic_cast<CNoteBaseChunk*>(stem->GetNote(index)))
                        heads.push_back(head);
                }
            } else if (const auto* tablature = dynamic_cast<const CTabulatureStemChunk*>(voice)) {
                for (int index = 0; index < tablature->GetNoteCount(); ++index) {
                    if (auto* head = dynamic_cast<CNoteBaseChunk*>(tablature->GetNote(index)))
                        heads.push_back(head);
                }
            }
        }
    }
    return heads;
}

// The chunk an event other than a note stands for, none for a note or an
// event no chunk makes; a controller event's message index goes to index.
const CChunk* ChunkOf(const CMidiTrackEvent& event, int& index)
{
    index = -1;
    if (event.GetStatus() == CMidiTrackEvent::kNoteOn || event.GetStatus() == CMidiTrackEvent::kNoteOff)
        return nullptr;
    // A controller event refers to its chunk through its source and not through the score object,
    // so it needs this branch. The source is an interface of another type, and the cast gives null
    // when it is not a chunk.
    if (const auto* control = dynamic_cast<const CMidiControlEvent*>(&event)) {
        index = control->GetIndex();
        return dynamic_cast<const CChunk*>(control->GetSource());
    }
    return dynamic_cast<const CChunk*>(event.GetScoreObject());
}

// The spans of the measures' staves collect the chunks between their
// markers again; a trill or a slur thereby gives its note group the notes
// of the heads that now stand there, and the group plays them.
void UpdateStaffSpans(const std::vector<CMeasure*>& measures)
{
    // Several measures can stand on one staff. Each staff is listed once, so its spans are
    // collected a single time however many of its measures were rebuilt.
    std::vector<CStaff*> staves;
    for (const CMeasure* measure : measures) {
        CStaff* staff = measure->GetStaff();
        if (staff != nullptr && std::find(staves.begin(), staves.end(), staff) == staves.end())
            staves.push_back(staff);
    }
    for (CStaff* staff : staves)
        staff->UpdateSpans();
}

// Collects the heads anew on each call, so a head that the rebuild replaced is never met through
// an old pointer. Null when no head has the id.
CNoteBaseChunk* FindHead(const CMeasure& measure, DWORD id)
{
    for (CNoteBaseChunk* head : CollectHeads(measure)) {
        if (head->GetId() == id)
            return head;
    }
    return nullptr;
}

} // namespace

// Reads the links as they stand now, so an opening bracket must be built before Unlink takes them
// away. The pairs need valid midi and score pointers. Only ids, paths and coordinates are kept,
// because the rebuild between the two ends may replace the objects themselves. A closing bracket
// leaves links and chunkEvents empty, since Refill makes the events from the notation.
COpWriteBackBracket::COpWriteBackBracket(IMidiEditModel& model, EEnd end, const std::vector<SWriteBackPair>& pairs)
    : m_end(end)
{
    SetMidiModel(&model);
    SetDepth(kBracketMeasureDepth);
    for (const SWriteBackPair& pair : pairs) {
        SMeasure entry;
        CaptureMidiMeasurePath(*pair.midi, entry.path);
        const CStaff* staff = pair.score->GetStaff();
        const CPart* part = staff != nullptr ? staff->GetPart() : nullptr;
        const CScore* score = part != nullptr ? part->GetScore() : nullptr;
        // A missing staff, part, score or system is stored as -1. Resolve turns a column of -1
        // down, and the entry is then passed over.
        entry.part = score != nullptr ? score->GetPartIndex(part) : -1;
        entry.row = staff != nullptr ? staff->GetIndex() : -1;
        entry.column = pair.score->GetSystem() != nullptr ? pair.score->GetSystem()->GetIndex() : -1;
        if (end == EEnd::Opening) {
            // Every head with the note it plays (0: none), so that undone
            // each head has its note again.
            for (const CNoteBaseChunk* head : CollectHeads(*pair.score)) {
                const auto* note = dynamic_cast<const CMidiNote*>(head->GetMidiObject());
                // A note that lies in another MIDI measure is stored as 0 like a missing one,
                // because Relink looks for ids in this entry's measure only.
                const bool here = note != nullptr && note->GetMeasure() == pair.midi;
                entry.links.emplace_back(here ? static_cast<DWORD>(note->GetId()) : 0, head->GetId());
            }
            for (const CMidiTrackEvent* event : pair.midi->GetEvents()) {
                int index = -1;
                const CChunk* chunk = ChunkOf(*event, index);
                // The id must lead back to the very same chunk in this score measure. An event
                // whose chunk stands elsewhere is left out, as Relink could not find it from here.
                if (chunk != nullptr && pair.score->FindChunk(chunk->GetId()) == chunk)
                    entry.chunkEvents.push_back(SChunkEvent{ static_cast<DWORD>(event->GetId()), chunk->GetId(), index });
            }
        }
        m_measures.push_back(std::move(entry));
    }
}

// Used for inverses only: it takes over the captured measures and does not read the links again,
// which may be gone by then.
COpWriteBackBracket::COpWriteBackBracket(EEnd end, bool undoing, std::vector<SMeasure> measures)
    : m_end(end), m_undoing(undoing), m_measures(std::move(measures))
{
}

// The inverse has the same end and the same captured measures with the direction turned round, so
// an inverse of the inverse does the first move again. The order of a write-back is Unlink,
// rebuild, Refill. Undone it is Unfill, the old notation back, Relink.
std::unique_ptr<CAtomOperation> COpWriteBackBracket::CreateAtomInverse() const
{
    auto inverse = std::unique_ptr<COpWriteBackBracket>(new COpWriteBackBracket(m_end, !m_undoing, m_measures));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpWriteBackBracket::Run(COperationRecorder& recorder, IMidiEditModel& model, EEnd end,
                              const std::vector<SWriteBackPair>& pairs)
{
    // The bracket captures its state here, before either branch applies it.
    auto bracket = std::make_unique<COpWriteBackBracket>(model, end, pairs);
    if (recorder.HasUndoHistory())
        return recorder.Perform(std::move(bracket));
    // Without a history the bracket lives only for this call, and its captured links go with it.
    return bracket->Apply();
}

// Finds both measures afresh for every move. The entry is not const because resolving the path
// fills in its objects. On false one of the two pointers may still be set, so callers must go by
// the result and not by a single pointer.
bool COpWriteBackBracket::Resolve(SMeasure& entry, CMidiMeasure*& midi, CMeasure*& score) const
{
    midi = nullptr;
    score = nullptr;
    auto* model = dynamic_cast<CMidi*>(GetMidiModel());
    if (model == nullptr || model->GetScore() == nullptr
        || !ResolveMidiPath(model, kBracketMeasureDepth, entry.path))
        return false;
    midi = dynamic_cast<CMidiMeasure*>(entry.path.objects[SMidiPath::kMeasure]);
    const CPart* part = model->GetScore()->GetPart(entry.part);
    const CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    // The column is checked against the present number of systems, since the score may have fewer
    // of them than when the entry was captured.
    const CSystem* column = grid != nullptr && entry.column >= 0 && entry.column < grid->GetSystemCount()
        ? grid->GetSystem(entry.column)
        : nullptr;
    score = column != nullptr ? column->GetMeasure(entry.row) : nullptr;
    return midi != nullptr && score != nullptr;
}

void COpWriteBackBracket::AttachToDocument(IOperationDocument* document)
{
    // A document without a MIDI model of its own leaves the model the
    // bracket was made for.
    IMidiEditModel* own = GetMidiModel();
    // The model is read before this call because the base class may replace it, even with none.
    CMidiAtomOperation::AttachToDocument(document);
    if (GetMidiModel() == nullptr)
        SetMidiModel(own);
}

bool COpWriteBackBracket::Apply()
{
    if (m_end == EEnd::Opening)
        return m_undoing ? Relink() : Unlink();
    return m_undoing ? Unfill() : Refill();
}

// Takes the notes off their heads first and then the measure off its score measure. Notes without
// a score object are left as they are.
bool COpWriteBackBracket::Unlink()
{
    for (SMeasure& entry : m_measures) {
        CMidiMeasure* midi = nullptr;
        CMeasure* score = nullptr;
        if (!Resolve(entry, midi, score))
            continue;
        for (CMidiNote* note : BracketNoteOns(*midi)) {
            if (note->GetScoreObject() == nullptr)
                continue;
            // The voice is read while the link still stands and stored again after it is cut.
            // CWriteBackSnapshot::LinkNotesToSnapshot later needs it to find the stem the note
            // belonged to.
            const int voice = note->GetVoice();
            note->Unlink();
            note->StoreVoice(voice);
        }
        midi->Unlink();
    }
    // Outside the loop, so the switch goes off even when no measure could be resolved. Relink or
    // Refill switches it on again.
    SetMidiSyncEnabled(false);
    return true;
}

bool COpWriteBackBracket::Relink()
{
    // Switched on before the first SyncMidiNote below, as Refill does before SyncMidiMeasure, and
    // also when every measure is gone.
    SetMidiSyncEnabled(true);
    std::vector<CMeasure*> relinked;
    for (SMeasure& entry : m_measures) {
        CMidiMeasure* midi = nullptr;
        CMeasure* score = nullptr;
        if (!Resolve(entry, midi, score))
            continue;
        relinked.push_back(score);
        midi->LinkScoreObject(score);
        // With the links (17, 40) and (0, 41), head 40 gets note 17 back, while head 41 has no
        // note to look for and goes to SyncMidiNote with null. A head that is no longer in the
        // measure is passed over.
        for (const auto& [noteId, headId] : entry.links) {
            CNoteBaseChunk* head = FindHead(*score, headId);
            if (head == nullptr)
                continue;
            // A note the edit took away without a record of its own is
            // made again for its head.
            auto* note = noteId != 0 ? dynamic_cast<CMidiNote*>(midi->FindEventById(static_cast<LONG>(noteId)))
                                     : nullptr;
            if (note != nullptr)
                note->LinkToChunk(head);
            // Runs for a found note as well, after it is linked, so that the note takes its values
            // from the head.
            SyncMidiNote(*head, *midi, note);
        }
        for (const SChunkEvent& link : entry.chunkEvents) {
            CMidiTrackEvent* event = midi->FindEventById(static_cast<LONG>(link.event));
            CChunk* chunk = score->FindChunk(link.chunk);
            if (event == nullptr || chunk == nullptr)
                continue;
            // The same split as in ChunkOf: a controller event gets its source and message index
            // back, any other event a plain link to the chunk. A controller event whose chunk is
            // no IControlChange stays as it is.
            if (auto* control = dynamic_cast<CMidiControlEvent*>(event)) {
                if (auto* source = dynamic_cast<IControlChange*>(chunk))
                    control->SetSource(source, link.index);
            } else {
                event->LinkScoreObject(chunk);
            }
        }
        SyncMidiKeySignature(*score, *midi);
    }
    // Comes after the loop, when the notes of all measures are linked, since a span can reach from
    // one measure into another.
    UpdateStaffSpans(relinked);
    return true;
}

bool COpWriteBackBracket::Refill()
{
    // Done again, the emptying leaves behind what an undo made without a
    // record (notes for heads whose notes were gone): it goes too.
    COperationRecorder direct(nullptr, nullptr, nullptr);
    // Two passes: every measure is emptied and linked before the switch goes on, and only then is
    // the first one filled. The pairs kept here save a second Resolve.
    std::vector<std::pair<CMidiMeasure*, CMeasure*>> resolved;
    for (SMeasure& entry : m_measures) {
        CMidiMeasure* midi = nullptr;
        CMeasure* score = nullptr;
        if (!Resolve(entry, midi, score))
            continue;
        // The recorder has no document or history behind it, so this clearing leaves no undo step
        // of its own.
        midi->ClearEvents(direct);
        midi->LinkScoreObject(score);
        resolved.emplace_back(midi, score);
    }
    SetMidiSyncEnabled(true);
    std::vector<CMeasure*> refilled;
    for (const auto& [midi, score] : resolved) {
        SyncMidiMeasure(*score, *midi);
        refilled.push_back(score);
    }
    UpdateStaffSpans(refilled);
    return true;
}

// Goes the opposite way to Refill: the switch goes off first, then each measure is unlinked and
// emptied. The measures must be empty when the recorded emptying is undone next, or the refilled
// events would stand beside the old ones.
bool COpWriteBackBracket::Unfill()
{
    SetMidiSyncEnabled(false);
    // What the refill made goes for good; the undone emptying gives the
    // measures their own events back.
    COperationRecorder direct(nullptr, nullptr, nullptr);
    for (SMeasure& entry : m_measures) {
        CMidiMeasure* midi = nullptr;
        CMeasure* score = nullptr;
        if (!Resolve(entry, midi, score))
            continue;
        midi->Unlink();
        midi->ClearEvents(direct);
    }
    return true;
}

} // namespace ov
