/*
 * Owns the voices and the arpeggio of one column and keeps their links, selection and stored form.
 * Children enter through AddVoice and SetArpeggio or, on reading, in two steps: ReadBody stores
 * their ids in a pending row, and ResolveReference puts the loaded objects into the slots that
 * those ids name. Writing mirrors this, with the ids in WriteBody and the children's records in
 * WriteChildren. Tempo spans, the dynamic and the proxies are linked but not owned.
 */
#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/Events/VisitingVe.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/OpVeGrace.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"
#include "Score/Systems/System.h"
#include "Score/Texts/TextEncoding.h"

#include <algorithm>

namespace ov {

namespace {

// The pending row of the voice ids (0 to 3) and the arpeggio id (4).
constexpr std::size_t kVertChildRow = 1;
constexpr std::size_t kVertArpeggioSlot = 4;
constexpr BYTE kSyllableFollows = 0;
constexpr BYTE kEmptySyllable = 1;
// The syllable count is one byte.
constexpr std::size_t kMaxSyllables = 255;

bool IsVoiceKind(DWORD kind)
{
    return kind == MakeKind("rest") || kind == MakeKind("stem") || kind == MakeKind("tstm");
}

// An empty syllable is the marker byte alone and leaves the defaults in place. An unknown marker
// sets the reader corrupt, which ends the loop in ReadBody.
void ReadSyllable(CENFReader& reader, CLyricSyllable& syllable)
{
    const BYTE marker = ReadEnfU8(reader);
    if (marker == kEmptySyllable)
        return;
    if (marker != kSyllableFollows) {
        qCWarning(lcScore) << "a lyric syllable starts with marker" << marker;
        reader.SetCorrupt();
        return;
    }
    syllable.verse = ReadEnfU8(reader);
    syllable.separator = static_cast<char>(ReadEnfU8(reader));
    reader.ReadString(syllable.text, kEncodingUtf8);
    syllable.empty = syllable.text.IsEmpty();
}

void WriteSyllable(CENFWriter& writer, const CLyricSyllable& syllable)
{
    if (syllable.empty) {
        WriteEnfU8(writer, kEmptySyllable);
        return;
    }
    WriteEnfU8(writer, kSyllableFollows);
    WriteEnfU8(writer, syllable.verse);
    WriteEnfU8(writer, static_cast<BYTE>(syllable.separator));
    writer.WriteString(syllable.text, kEncodingUtf8);
}

} // namespace

CVerticalEventChunk::CVerticalEventChunk(DWORD id) : CVeBaseChunk(MakeKind("vert"), id) {}

CVerticalEventChunk::~CVerticalEventChunk()
{
    SetDynamicInForce(nullptr);
    // RemoveTempoSpan erases the span from the list, so the list shrinks with each turn and the
    // loop ends.
    while (!m_tempoSpans.empty())
        RemoveTempoSpan(*m_tempoSpans.back());
    for (CVisitingVe* proxy : { m_pProxyAbove, m_pProxyBelow }) {
        if (proxy != nullptr)
            proxy->ForgetVisited();
    }
    for (CChunk*& voice : m_voices) {
        delete voice;
        voice = nullptr;
    }
    // Released first: the arpeggio's destructor then leaves the slot and the
    // MIDI measure alone.
    CChunk* arpeggio = m_pArpeggio;
    m_pArpeggio = nullptr;
    delete arpeggio;
}

void CVerticalEventChunk::AddTempoSpan(CTempoChunkData& span)
{
    // The span is stored before it is told, so a call back from AddEvent would find it here and
    // return instead of recursing. RemoveTempoSpan erases first for the same effect.
    if (std::find(m_tempoSpans.begin(), m_tempoSpans.end(), &span) != m_tempoSpans.end())
        return;
    m_tempoSpans.push_back(&span);
    span.AddEvent(*this);
}

void CVerticalEventChunk::RemoveTempoSpan(CTempoChunkData& span)
{
    const auto found = std::find(m_tempoSpans.begin(), m_tempoSpans.end(), &span);
    if (found == m_tempoSpans.end())
        return;
    m_tempoSpans.erase(found);
    span.RemoveEvent(*this);
}

bool CVerticalEventChunk::IsVoiceFree(int slot) const
{
    return slot >= 0 && slot < kVoiceCount && m_voices[static_cast<std::size_t>(slot)] == nullptr;
}

int CVerticalEventChunk::FirstFreeVoice() const
{
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        if (IsVoiceFree(slot))
            return slot;
    }
    return -1;
}

// Slot -1 asks for the first free voice and hands the choice back to the caller: with 0 and 1
// taken it becomes 2. In a full column it stays -1, which IsVoiceFree refuses like any slot out of
// range. Adoption is tried last, so a taken slot leaves the chunk unadopted.
bool CVerticalEventChunk::AddVoice(CChunk& chunk, int& slot)
{
    if (slot == -1)
        slot = FirstFreeVoice();
    if (!IsVoiceFree(slot) || !AdoptChild(chunk))
        return false;
    m_voices[static_cast<std::size_t>(slot)] = &chunk;
    AttachVoiceMidiNotes(chunk);
    RefreshArpeggio();
    UpdateColumnTiming();
    Restack();
    return true;
}

void CVerticalEventChunk::UpdateColumnTiming()
{
    CMeasure* measure = GetMeasure();
    // DeferToBatchEnd is asked only when there is a system to update; if it answers true, the
    // timing pass is not run here.
    if (measure != nullptr && measure->GetSystem() != nullptr && !measure->DeferToBatchEnd(CMeasure::kBatchTiming))
        measure->GetSystem()->UpdateTiming();
}

bool CVerticalEventChunk::SetArpeggio(CChunk* arpeggio)
{
    if (arpeggio == m_pArpeggio)
        return true;
    // The new arpeggio is adopted before the old one is released, so a refusal leaves the column
    // as it was. The old one is released but not deleted here; null just clears the slot.
    if (arpeggio != nullptr && !AdoptChild(*arpeggio))
        return false;
    if (m_pArpeggio != nullptr)
        ReleaseChild(*m_pArpeggio);
    m_pArpeggio = arpeggio;
    RefreshArpeggio();
    RefreshMidiMeasure();
    return true;
}

bool CVerticalEventChunk::HasContent() const
{
    return std::any_of(m_voices.begin(), m_voices.end(), [](const CChunk* voice) { return voice != nullptr; });
}

bool CVerticalEventChunk::IsSelectedWithin(DWORD kind) const
{
    // Kind 0 matches a voice of any kind. The arpeggio is not looked at.
    return std::any_of(m_voices.begin(), m_voices.end(), [kind](const CChunk* voice) {
        return voice != nullptr && (kind == 0 || voice->GetKind() == kind) && voice->IsSelected();
    });
}

CChunk* CVerticalEventChunk::FindChild(DWORD id)
{
    for (CChunk* voice : m_voices) {
        if (voice != nullptr && voice->GetId() == id)
            return voice;
    }
    return m_pArpeggio != nullptr && m_pArpeggio->GetId() == id ? m_pArpeggio : nullptr;
}

int CVerticalEventChunk::GetVoiceTicks(int slot, bool full) const
{
    const CChunk* voice = GetVoiceChunk(slot);
    return voice != nullptr ? voice->GetDurationTicks(full) : 0;
}

// An empty slot counts as 0 ticks, so a column without voices gives 0.
int CVerticalEventChunk::GetMaxTicks(bool full) const
{
    int longest = 0;
    for (int slot = 0; slot < kVoiceCount; ++slot)
        longest = std::max(longest, GetVoiceTicks(slot, full));
    return longest;
}

void CVerticalEventChunk::SetGraceKind(int kind)
{
    SetGraceKindDirect(kind);
    UpdateColumnTiming();
}

void CVerticalEventChunk::SetGraceRecorded(COperationRecorder& recorder, int kind)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpVeGrace>(*this, kind); }, [&] { SetGraceKind(kind); });
}

void CVerticalEventChunk::UnmarkAll()
{
    Unmark();
    for (CChunk* voice : m_voices) {
        if (voice != nullptr)
            voice->Unmark();
    }
    if (m_pArpeggio != nullptr)
        m_pArpeggio->Unmark();
}

void CVerticalEventChunk::SetIncluded(bool included)
{
    CVeBaseChunk::SetIncluded(included);
    for (CChunk* voice : m_voices) {
        if (voice != nullptr)
            voice->SetIncluded(included);
    }
    if (m_pArpeggio != nullptr)
        m_pArpeggio->SetIncluded(included);
}

bool CVerticalEventChunk::IncludeIfSelected()
{
    bool any = false;
    // The loop does not stop at the first hit, because each voice has to settle its own flag.
    for (CChunk* voice : m_voices) {
        if (voice != nullptr && voice->IncludeIfSelected())
            any = true;
    }
    if (m_pArpeggio != nullptr && m_pArpeggio->IncludeIfSelected())
        any = true;
    // The base version is called on purpose: this class's SetIncluded would pass the flag on to
    // all children and overwrite what they have just decided. The column is included if a child
    // is, whatever its own selection.
    CVeBaseChunk::SetIncluded(any);
    return IsIncluded();
}

void CVerticalEventChunk::CollectInto(CScoreObjectList& list)
{
    for (CChunk* voice : m_voices) {
        if (voice != nullptr)
            voice->CollectInto(list);
    }
    if (m_pArpeggio != nullptr)
        m_pArpeggio->CollectInto(list);
    list.push_back(this);
}

void CVerticalEventChunk::SetDynamicInForce(CChunk* dynamic)
{
    if (dynamic == m_pDynamic)
        return;
    // Only a CDynaSymbolChunk keeps a list of governed events; another kind of chunk is merely
    // stored. The casts give null for null, so clearing the dynamic only leaves the old list.
    if (auto* old = dynamic_cast<CDynaSymbolChunk*>(m_pDynamic))
        old->RemoveGovernedEvent(*this);
    m_pDynamic = dynamic;
    if (auto* symbol = dynamic_cast<CDynaSymbolChunk*>(dynamic))
        symbol->AddGovernedEvent(*this);
}

// The voices and the arpeggio are forgotten, not deleted, so the destructor no longer frees them.
// The dynamic and the proxies are not told.
void CVerticalEventChunk::DropLinks()
{
    CVeBaseChunk::DropLinks();
    m_voices.fill(nullptr);
    m_pArpeggio = nullptr;
    m_pDynamic = nullptr;
    m_pProxyAbove = nullptr;
    m_pProxyBelow = nullptr;
}

void CVerticalEventChunk::PrepareRead()
{
    CVeBaseChunk::PrepareRead();
    // Five zeros, four for voices and one for the arpeggio; 0 means no child.
    m_pendingIds[kVertChildRow].assign(kVertArpeggioSlot + 1, 0);
}

bool CVerticalEventChunk::SetPendingReference(DWORD id, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) > kVertArpeggioSlot)
        return false;
    // Sizes the row if nothing has done so yet. Later calls find it large enough and keep the ids
    // already set.
    if (m_pendingIds.size() <= kVertChildRow || m_pendingIds[kVertChildRow].size() <= kVertArpeggioSlot)
        PrepareRead();
    m_pendingIds[kVertChildRow][static_cast<std::size_t>(index)] = id;
    return true;
}

bool CVerticalEventChunk::NamesArpeggio(DWORD id) const
{
    // An attached arpeggio decides alone; the pending id answers only while the slot is empty.
    if (m_pArpeggio != nullptr)
        return m_pArpeggio->GetId() == id;
    return m_pendingIds.size() > kVertChildRow && m_pendingIds[kVertChildRow].size() > kVertArpeggioSlot
        && m_pendingIds[kVertChildRow][kVertArpeggioSlot] == id;
}

void CVerticalEventChunk::ReadBody(CENFReader& reader)
{
    CVeBaseChunk::ReadBody(reader);
    m_graceKind = ReadEnfU8(reader);
    // The order of fields must match WriteBody: grace kind, four voice ids, arpeggio id, syllable
    // count, syllables. The pending row must already have its five entries, as the index does not
    // grow it.
    for (std::size_t slot = 0; slot <= kVertArpeggioSlot; ++slot)
        m_pendingIds[kVertChildRow][slot] = ReadEnfU32(reader);
    const BYTE count = ReadEnfU8(reader);
    m_lyrics.assign(count, CLyricSyllable());
    for (CLyricSyllable& syllable : m_lyrics) {
        if (reader.IsCorrupt())
            return;
        ReadSyllable(reader, syllable);
    }
}

void CVerticalEventChunk::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    const std::vector<DWORD>& ids = m_pendingIds[kVertChildRow];
    CChunk* chunk = object->AsChunk();
    // Id 0 must not get as far as the slots: an unused slot also holds 0 and would match.
    if (chunk == nullptr || id == 0) {
        CVeBaseChunk::ResolveReference(object);
        return;
    }
    if (object->GetKind() == MakeKind("arpg")) {
        // The same arpeggio offered again is accepted silently; a different chunk for a filled
        // slot is refused.
        if (ids[kVertArpeggioSlot] == id && m_pArpeggio != chunk) {
            if (m_pArpeggio != nullptr || !AdoptChild(*chunk))
                RefuseLink();
            else
                m_pArpeggio = chunk;
        }
        return;
    }
    if (!IsVoiceKind(object->GetKind())) {
        CVeBaseChunk::ResolveReference(object);
        return;
    }
    // The loop goes on after a match, so a file that names one id in two slots meets the test
    // below for the second slot too.
    for (std::size_t slot = 0; slot < m_voices.size(); ++slot) {
        if (ids[slot] != id)
            continue;
        // One chunk in two slots (or two columns) would be freed twice.
        if (m_voices[slot] != nullptr || !AdoptChild(*chunk)) {
            RefuseLink();
            return;
        }
        m_voices[slot] = chunk;
    }
}

// WriteBody and WriteChildren share this test, so a child whose record is left out also has its id
// written as 0 and the reader gets no reference without a record.
bool CVerticalEventChunk::IsWritten(const CChunk* child, bool includedOnly) const
{
    return child != nullptr && (!includedOnly || child->IsIncluded());
}

void CVerticalEventChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CVeBaseChunk::WriteBody(writer, includedOnly);
    WriteEnfU8(writer, m_graceKind);
    for (const CChunk* voice : m_voices)
        WriteEnfU32(writer, IsWritten(voice, includedOnly) ? voice->GetId() : 0);
    WriteEnfU32(writer, IsWritten(m_pArpeggio, includedOnly) ? m_pArpeggio->GetId() : 0);
    // The count must agree with the syllables that follow: 300 would be stored in one byte as 44,
    // so the list is cut at 255.
    const std::size_t count = std::min(m_lyrics.size(), kMaxSyllables);
    WriteEnfU8(writer, static_cast<int>(count));
    for (std::size_t verse = 0; verse < count; ++verse)
        WriteSyllable(writer, m_lyrics[verse]);
}

void CVerticalEventChunk::WriteChildren(CENFWriter& writer, bool includedOnly)
{
    for (CChunk* voice : m_voices) {
        if (IsWritten(voice, includedOnly))
            voice->WriteRecord(writer, includedOnly);
    }
    if (IsWritten(m_pArpeggio, includedOnly))
        m_pArpeggio->WriteRecord(writer, includedOnly);
}

} // namespace ov
