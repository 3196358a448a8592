/*
 * Keeps a dynamic span's pieces, their layout and its MIDI group in step with the two markers that
 * bound it. RebuildChunks makes one piece per measure between the markers, then calls
 * UpdateAssociations, which refills the MIDI group, and UpdateGeometry, which lays the pieces out.
 * The notes for MIDI come from GetCoveredStems, which also serves marking and the start and end
 * tests and walks the staff anew on each call. Both markers must therefore be attached to measures
 * before a rebuild, and the MIDI group needs a staff that leads to a score.
 */
#include "Score/Spans/DynamicCommonChunkData.h"

#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/StemChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/ENFReader.h"
#include "Score/ENFValues.h"
#include "Score/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Part.h"
#include "Score/Score.h"
#include "Score/ScoreKind.h"
#include "Score/Spans/DynamicCommonChunk.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staff.h"

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

constexpr WORD kFirstVersionWithSpanVoice = 524;

const CScore* DynamicSpanScore(const CStaff* staff)
{
    const CPart* part = staff != nullptr ? staff->GetPart() : nullptr;
    return part != nullptr ? part->GetScore() : nullptr;
}

// The vertical events of the staff from the begin marker to the end
// marker, in staff order: after the begin marker in its measure, every
// event of the measures between, before the end marker in its measure.
std::vector<CVerticalEventChunk*> DynamicSpanEvents(const CLongChunkEnd& begin, const CLongChunkEnd& end)
{
    std::vector<CVerticalEventChunk*> events;
    CMeasure* last = end.GetMeasure();
    bool started = false;
    for (CMeasure* measure = begin.GetMeasure(); measure != nullptr; measure = measure->GetNext()) {
        for (CScoreObject* object : measure->GetChunks()) {
            if (object == &begin) {
                started = true;
                continue;
            }
            // Tested whether or not the begin marker has been met: an end marker that comes first
            // in the same measure gives an empty list.
            if (object == &end)
                return events;
            if (started && object->GetKind() == MakeKind("vert"))
                events.push_back(static_cast<CVerticalEventChunk*>(object));
        }
        // A marker that is not in its measure's list ends the walk.
        if (measure == last || !started)
            break;
    }
    return events;
}

} // namespace

CDynamicCommonChunkData::CDynamicCommonChunkData(const ChunkTypes& types, DWORD id, int subType)
    : CLongChunkData(types.DataKind(), id), m_types(types), m_subType(subType)
{
}

CDynamicCommonChunkData::~CDynamicCommonChunkData()
{
    // The span has left its staff by now: the group goes to the model that
    // made it.
    CMidiSyncObject* group = UnlinkMidi();
    // The remembered model is used because GetMidiModel goes through the staff, which the span no
    // longer has.
    if (group != nullptr && m_pGroupModel != nullptr)
        m_pGroupModel->DeleteCrescendoGroup(*group);
}

void CDynamicCommonChunkData::RebuildChunks()
{
    // A copy, because matched pieces are erased from it while the span's own list has to stay
    // whole until ReplacePieces runs.
    std::vector<CLongChunk*> kept = GetPieces();
    std::vector<CLongChunk*> pieces;
    CLongChunkEnd* begin = GetStartMarker();
    CLongChunkEnd* end = GetEndMarker();
    LONG* counter = nullptr;
    if (const CScore* score = DynamicSpanScore(GetStaff()))
        counter = score->GetIdCounter();
    bool reachedEnd = false;
    if (begin != nullptr && end != nullptr && end->GetMeasure() != nullptr) {
        for (CMeasure* measure = begin->GetMeasure(); measure != nullptr && !reachedEnd; measure = measure->GetNext()) {
            reachedEnd = measure == end->GetMeasure();
            const auto reused = std::find_if(kept.begin(), kept.end(),
                                             [measure](const CLongChunk* piece) { return piece->GetMeasure() == measure; });
            // Reusing the measure's piece keeps its object and id, and erasing it from the copy
            // stops it from being taken twice. Without a score there is no id counter, so a
            // measure that has no piece stays without one.
            if (reused != kept.end()) {
                pieces.push_back(*reused);
                kept.erase(reused);
            } else if (counter != nullptr) {
                CDynamicCommonChunk* piece = CreatePiece(static_cast<DWORD>(++*counter));
                piece->SetMeasure(measure);
                pieces.push_back(piece);
            }
        }
    }
    // An end marker before the begin marker leaves the span without pieces:
    // the ones just made go, the kept ones go with the old list.
    if (!reachedEnd) {
        for (CLongChunk* piece : pieces) {
            const std::vector<CLongChunk*>& old = GetPieces();
            if (std::find(old.begin(), old.end(), piece) == old.end())
                delete piece;
        }
        pieces.clear();
    }
    ReplacePieces(std::move(pieces));
    UpdateAssociations();
    UpdateGeometry();
}

void CDynamicCommonChunkData::UpdateGeometry()
{
    const std::vector<CLongChunk*>& pieces = GetPieces();
    // Without pieces, front and back below would be undefined and count - 1 would wrap round.
    if (pieces.empty())
        return;
    // Each piece gets its own stretch and the span's length before and after it. With measures
    // 100, 120 and 90 wide, the begin marker at 30 and the end marker at 50, the stretches are 30
    // to 100, 0 to 120 and 0 to 50; before becomes 0, 70, 190 and after becomes 170, 50, 0.
    std::vector<int> starts;
    std::vector<int> ends;
    for (const CLongChunk* piece : pieces) {
        starts.push_back(0);
        ends.push_back(piece->GetMeasure() != nullptr ? piece->GetMeasure()->GetWidth() : 0);
    }
    if (GetStartMarker() != nullptr)
        starts.front() = GetStartMarker()->GetX();
    if (GetEndMarker() != nullptr)
        ends.back() = GetEndMarker()->GetX();
    const std::size_t count = pieces.size();
    std::vector<int> before(count, 0);
    std::vector<int> after(count, 0);
    for (std::size_t index = 1; index < count; ++index)
        before[index] = before[index - 1] + ends[index - 1] - starts[index - 1];
    for (std::size_t index = count - 1; index > 0; --index)
        after[index - 1] = after[index] + ends[index] - starts[index];
    for (std::size_t index = 0; index < count; ++index)
        pieces[index]->SetGeometry(starts[index], ends[index], before[index], after[index]);
}

bool CDynamicCommonChunkData::IsComplete() const
{
    return true;
}

// Stores the voice only; the MIDI group keeps its present notes until RefreshMidi runs again.
void CDynamicCommonChunkData::SetVoiceDirect(int voice)
{
    m_voice = voice;
}

int CDynamicCommonChunkData::GetEndHandleOffset(int lineSpacing) const
{
    // Multiplying first keeps the eighth: a spacing of 16 gives 18, whereas 9 / 8 on its own is 1
    // in integers.
    return lineSpacing * 9 / 8;
}

void CDynamicCommonChunkData::UpdateAssociations()
{
    RefreshMidi();
}

void CDynamicCommonChunkData::MarkChunks(bool mark)
{
    for (CStemChunk* stem : GetCoveredStems()) {
        if (mark)
            stem->Mark();
        else
            stem->Unmark();
    }
}

// Stems come in staff order, event by event and by voice slot within an event; StartsAtEvent and
// EndsAtEvent rely on this when they look at the first and last. A voice of -1 takes every slot, a
// voice of 1 takes slot 1 alone. Slots that are empty or hold something other than a stem are
// passed over.
std::vector<CStemChunk*> CDynamicCommonChunkData::GetCoveredStems() const
{
    std::vector<CStemChunk*> stems;
    const CLongChunkEnd* begin = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    if (begin == nullptr || end == nullptr || begin == end)
        return stems;
    for (const CVerticalEventChunk* event : DynamicSpanEvents(*begin, *end)) {
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            if (m_voice != -1 && slot != m_voice)
                continue;
            CChunk* voice = event->GetVoiceChunk(slot);
            if (voice != nullptr && voice->GetKind() == MakeKind("stem"))
                stems.push_back(static_cast<CStemChunk*>(voice));
        }
    }
    return stems;
}

bool CDynamicCommonChunkData::StartsAtEvent(const CVerticalEventChunk& event) const
{
    const std::vector<CStemChunk*> stems = GetCoveredStems();
    return !stems.empty() && stems.front()->GetVerticalEvent() == &event;
}

bool CDynamicCommonChunkData::EndsAtEvent(const CVerticalEventChunk& event) const
{
    const std::vector<CStemChunk*> stems = GetCoveredStems();
    return !stems.empty() && stems.back()->GetVerticalEvent() == &event;
}

void CDynamicCommonChunkData::RefreshMidi()
{
    IMidiModel* midi = GetMidiModel();
    CMidiSyncObject* group = EnsureMidiGroup();
    if (midi == nullptr || group == nullptr)
        return;
    // Emptied first, so that notes the span no longer covers drop out and the others are not added
    // twice.
    midi->ClearCrescendoGroup(*group);
    for (CStemChunk* stem : GetCoveredStems()) {
        CMeasure* measure = stem->GetMeasure();
        if (measure == nullptr)
            continue;
        for (int index = 0; index < stem->GetNoteCount(); ++index) {
            if (CChunk* note = stem->GetNote(index))
                midi->AddCrescendoNote(*group, *note, *measure);
        }
    }
    midi->RecomputeCrescendoGroup(*group);
}

IMidiModel* CDynamicCommonChunkData::GetMidiModel() const
{
    const CScore* score = DynamicSpanScore(GetStaff());
    return score != nullptr ? score->GetMidi() : nullptr;
}

CMidiSyncObject* CDynamicCommonChunkData::EnsureMidiGroup()
{
    if (GetMidiGroup() == nullptr) {
        // Remembered for the destructor, which must hand the group back to the same model after
        // the staff is gone.
        m_pGroupModel = GetMidiModel();
        if (m_pGroupModel != nullptr)
            m_pGroupModel->CreateCrescendoGroup(*this);
    }
    return GetMidiGroup();
}

void CDynamicCommonChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    // Older bodies have no voice byte, and m_voice then keeps its value. The signed cast turns a
    // stored 255 back into -1, the mark for all voices.
    if (reader.GetVersion() >= kFirstVersionWithSpanVoice)
        m_voice = static_cast<signed char>(ReadEnfU8(reader));
    m_subType = ReadEnfI32(reader);
    m_basePitch = ReadEnfI32(reader);
}

// The field order must match ReadBody. The voice is written without a version test, so the output
// has to carry version 524 or later.
void CDynamicCommonChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    WriteEnfU8(writer, m_voice);
    WriteEnfI32(writer, m_subType);
    WriteEnfI32(writer, m_basePitch);
}

} // namespace ov
