// CDurationChunk: placement in a vertical event, voices, links and the
// record.

#include "Score/Chunks/Durations/DurationChunk.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/TupletChunkData.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// Application setting: the fermata length (percent) of a new chunk.
constexpr UINT kDurationFermataLengthSetting = 1066;
// The voice slot and permanent voice bytes are signed.
constexpr int kDurationLastSlot = 3;

int DurationDefaultFermataLength()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    // A value above 255 is replaced by the default, not clamped: 300 gives 50.
    const int length = settings != nullptr ? settings->GetInt(kDurationFermataLengthSetting) : 0;
    // The length is kept in one byte; a setting that is missing reads 0 or -1.
    return length > 0 && length <= 0xFF ? length : CDurationChunk::kDefaultFermataLength;
}

} // namespace

CDurationChunk::CDurationChunk(DWORD kind, DWORD id, int durationCode, int dots)
    : CChunk(kind, id), m_durationCode(durationCode), m_dots(dots),
      m_fermataLength(DurationDefaultFermataLength())
{
}

CDurationChunk::~CDurationChunk()
{
    DeleteFermataGroup();
    DeleteVelocityGroup();
    DeleteArticulationGroups();
    // RemoveTuplet erases from m_tuplets, so the loop needs its own copy of the list.
    const std::vector<CTupletChunkData*> tuplets = m_tuplets;
    for (CTupletChunkData* tuplet : tuplets)
        RemoveTuplet(*tuplet);
}

CVerticalEventChunk* CDurationChunk::GetVerticalEvent() const
{
    // The owner is the only link to the event; no second pointer has to be kept in step with it.
    return AsVerticalEvent(GetOwner());
}

bool CDurationChunk::SetVerticalEvent(CVerticalEventChunk* event)
{
    if (event == nullptr)
        return false;
    if (GetVerticalEvent() == event)
        return true;
    // A chunk that still has another owner is refused; ChangeVerticalEvent detaches it first for
    // this reason.
    if (GetOwner() != nullptr)
        return false;
    // AddVoice works on a local copy, so a refusal leaves m_voiceSlot as it was.
    int slot = m_voiceSlot;
    if (!event->AddVoice(*this, slot))
        return false;
    SetVoiceIndex(slot);
    // The note groups depend on the measure, which is found through the event, so they are
    // refreshed only once the chunk is placed.
    RefreshMidiGroups();
    RefreshVelocityGroup();
    return true;
}

void CDurationChunk::DetachFromEvent(bool deleteChunk)
{
    // The note groups live only while the chunk is placed.
    DeleteFermataGroup();
    DeleteVelocityGroup();
    DeleteArticulationGroups();
    if (CVerticalEventChunk* event = GetVerticalEvent()) {
        // Notes that go with the chunk take their MIDI notes along.
        if (deleteChunk)
            event->ReleaseVoiceMidiNotes(*this, true);
        // The event lets go of the chunk only after the groups and MIDI notes are dealt with,
        // because afterwards the chunk no longer reaches its measure.
        event->RemoveVoice(*this);
    }
    // Only the slot is reset. The order key survives, so a chunk placed again keeps its old
    // stacking order.
    m_voiceSlot = -1;
    if (deleteChunk)
        delete this;
}

bool CDurationChunk::ChangeVerticalEvent(CVerticalEventChunk& event, int slot)
{
    DetachFromEvent(false);
    // The slot must be stored between the two calls: detaching resets it to -1, and
    // SetVerticalEvent reads it as the requested slot.
    m_voiceSlot = slot;
    return SetVerticalEvent(&event);
}

bool CDurationChunk::MoveToEvent(COperationRecorder& recorder, CVerticalEventChunk& event)
{
    // The free slot is looked up before anything is detached, so a full event leaves the chunk
    // where it stands.
    const int slot = event.FirstFreeVoice();
    if (slot < 0)
        return false;
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpDurationChunkChangeVe>(*this, event, slot); },
        [&] { return ChangeVerticalEvent(event, slot); });
}

CMeasure* CDurationChunk::GetMeasure() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetMeasure() : nullptr;
}

int CDurationChunk::GetPosition() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    // An unplaced chunk and one at position 0 give the same answer; callers that must tell them
    // apart need to test GetVerticalEvent.
    return event != nullptr ? event->GetPosition() : 0;
}

int CDurationChunk::GetX() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetX() : 0;
}

int CDurationChunk::GetTimeOffset() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetTimeOffset() : 0;
}

CChunk* CDurationChunk::GetDynamic() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetDynamicInForce() : nullptr;
}

bool CDurationChunk::IsMarked() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return CChunk::IsMarked() || (event != nullptr && event->IsMarked());
}

int CDurationChunk::GetVoice() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    if (event == nullptr)
        return -1;
    // The event's own slots decide. The stored slot answers only for a chunk whose event does not
    // list it.
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        if (event->GetVoiceChunk(slot) == this)
            return slot;
    }
    return m_voiceSlot;
}

void CDurationChunk::SetVoiceIndex(int slot)
{
    m_voiceSlot = slot;
    // The key is derived once, from the first real slot: slot 2 gives key 3, and a later move to
    // slot 0 leaves it at 3. Slot -1 sets no key.
    if (m_orderKey == 0 && slot >= 0)
        m_orderKey = slot + 1;
}

void CDurationChunk::SetPermanentVoice(COperationRecorder& recorder, int voice)
{
    if (voice == m_permanentVoice)
        return;
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpDurationChunkPermanentVoice>(*this, voice); },
        [&] { SetPermanentVoiceRaw(voice); });
    // Each stem of the beam stops the walk once it holds the voice.
    if (m_pBeam != nullptr)
        m_pBeam->SetPermanentVoiceOfStems(recorder, voice);
}

void CDurationChunk::ClearPermanentVoice(COperationRecorder& recorder)
{
    // Clearing goes through SetPermanentVoice, so the beam's stems are cleared too, but only when
    // this chunk had a voice set.
    if (m_permanentVoice != -1)
        SetPermanentVoice(recorder, -1);
}

void CDurationChunk::AddTuplet(CTupletChunkData& tuplet)
{
    // The link is kept on both sides. The chunk's own list is guarded against duplicates here, and
    // AddMember is called even when the tuplet was already listed.
    if (std::find(m_tuplets.begin(), m_tuplets.end(), &tuplet) == m_tuplets.end())
        m_tuplets.push_back(&tuplet);
    tuplet.AddMember(*this);
}

void CDurationChunk::RemoveTuplet(CTupletChunkData& tuplet)
{
    m_tuplets.erase(std::remove(m_tuplets.begin(), m_tuplets.end(), &tuplet), m_tuplets.end());
    tuplet.RemoveMember(*this);
}

CTupletChunkData* CDurationChunk::GetTuplet(int n) const
{
    return n >= 0 && n < GetTupletCount() ? m_tuplets[static_cast<std::size_t>(n)] : nullptr;
}

bool CDurationChunk::SetBeam(CBeamChunkData* beam)
{
    if (beam == m_pBeam)
        return false;
    m_pBeam = beam;
    return true;
}

bool CDurationChunk::IsInTwoNoteTremolo() const
{
    return false;
}

void CDurationChunk::PasteInto(CVerticalEventChunk& /*event*/, int /*slot*/, COperationRecorder& /*recorder*/,
                               CPasteAssociationsMap& /*map*/)
{
}

void CDurationChunk::DropLinks()
{
    CChunk::DropLinks();
    // A load that drops the chunk may keep its beam and tuplets: they forget
    // it now, as the destructor must not call them back (they may be freed
    // first).
    if (m_pBeam != nullptr)
        m_pBeam->ForgetStem(*this);
    m_pBeam = nullptr;
    const std::vector<CTupletChunkData*> tuplets = std::move(m_tuplets);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the
    // tuplets are called.
    m_tuplets.clear();
    for (CTupletChunkData* tuplet : tuplets)
        tuplet->RemoveMember(*this);
}

void CDurationChunk::PrepareRead()
{
    CChunk::PrepareRead();
    // ReadBody writes straight into this entry, so PrepareRead has to run before it.
    m_pendingIds[0].assign(1, 0);
}

void CDurationChunk::ReadBody(CENFReader& reader)
{
    // The order and width of the reads must match WriteBody field by field, or every later value
    // is taken from the wrong bytes.
    CChunk::ReadBody(reader);
    m_pendingIds[0][0] = ReadEnfU32(reader);
    // Without the signed cast a stored -1 would read as 255 and fail the range check below.
    m_voiceSlot = static_cast<signed char>(ReadEnfU8(reader));
    m_permanentVoice = static_cast<signed char>(ReadEnfU8(reader));
    m_durationCode = ReadEnfU16(reader);
    m_dots = ReadEnfU8(reader);
    m_orderKey = ReadEnfU8(reader);
    m_fermata = static_cast<signed char>(ReadEnfU8(reader));
    m_fermataLength = ReadEnfU8(reader);
    SetHiddenState(ReadEnfU8(reader) != 0);
    m_recogRect.Read(reader);
    // The check follows the last read, so a bad record is still consumed whole. Slot -1 passes as
    // a chunk without a slot, while the permanent voice and order key are not checked.
    if (m_durationCode < kFirstCode || m_durationCode > kLastCode || m_dots > kMaxDots || m_voiceSlot < -1
        || m_voiceSlot > kDurationLastSlot) {
        qCWarning(lcScore) << "duration chunk" << GetId() << "has code" << m_durationCode << "with" << m_dots
                           << "dots in slot" << m_voiceSlot;
        reader.SetCorrupt();
    }
}

void CDurationChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CChunk::WriteBody(writer, includedOnly);
    const CVerticalEventChunk* event = GetVerticalEvent();
    WriteEnfU32(writer, event != nullptr ? event->GetId() : 0);
    // The slot is asked from the event instead of taken from m_voiceSlot, so the record holds the
    // place the chunk really occupies.
    WriteEnfU8(writer, GetVoice());
    WriteEnfU8(writer, m_permanentVoice);
    WriteEnfU16(writer, m_durationCode);
    WriteEnfU8(writer, m_dots);
    WriteEnfU8(writer, m_orderKey);
    WriteEnfU8(writer, m_fermata);
    WriteEnfU8(writer, m_fermataLength);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
    m_recogRect.Write(writer);
}

CDurationChunk* CreateDurationChunk(CVerticalEventChunk& event, int& slot, DWORD kind, int durationCode, DWORD id)
{
    // The code is tested before anything is built, so a bad one costs no allocation and leaves the
    // slot argument unchanged.
    if (durationCode < CDurationChunk::kFirstCode || durationCode > CDurationChunk::kLastCode)
        return nullptr;
    // Until the event accepts the chunk this pointer owns it, so a refusal destroys it on return.
    std::unique_ptr<CDurationChunk> chunk;
    if (kind == MakeKind("rest"))
        chunk = std::make_unique<CRestChunk>(id, durationCode, 0);
    else if (kind == MakeKind("stem"))
        chunk = std::make_unique<CStemChunk>(id, durationCode);
    else if (kind == MakeKind("tstm"))
        chunk = std::make_unique<CTabulatureStemChunk>(id, durationCode);
    else
        return nullptr;
    // SetVerticalEvent reads the stored slot, so it must be set first. A request for slot 2 also
    // fixes order key 3; with -1 the key comes from the slot the event chooses.
    chunk->SetVoiceIndex(slot);
    if (!chunk->SetVerticalEvent(&event))
        return nullptr;
    slot = chunk->GetVoice();
    // The event owns the chunk from here on, so the caller must not delete the returned pointer
    // while it is placed.
    return chunk.release();
}

} // namespace ov
