/*
 * Keeps the links between a tie and its two heads equal on both sides, and stores them by id. Slot
 * 0 of m_notes is the start and slot 1 the end; SetNote changes a slot, the head's pointer back
 * and the MIDI join together. Loading takes two steps: ReadBody leaves the ids pending, then
 * ResolveReference turns them into links or into kept ids, which WriteBody puts back. SetNote does
 * not touch the pieces, so AssociateWithSpan and DeassociateFromSpan rebuild them afterwards.
 */
#include "Score/Spans/Arcs/TieChunkData.h"

#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/Arcs/TieChunk.h"
#include "Score/Staves/Staff.h"

#include <QLoggingCategory>

namespace ov {

namespace {

// Climbs from staff to part to score. A gap anywhere gives null, which JoinMidi and UnjoinMidi
// take as nothing to do.
IMidiModel* TieMidiModel(const CStaff* staff)
{
    const CPart* part = staff != nullptr ? staff->GetPart() : nullptr;
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    return score != nullptr ? score->GetMidi() : nullptr;
}

} // namespace

CTieChunkData::CTieChunkData(DWORD id) : CArcChunkData(MakeKind("tie-"), id) {}

CTieChunkData::~CTieChunkData()
{
    // The slot is emptied before the head is told, so a call back into this tie finds no head
    // there. The head's own link is cleared only while it still names this tie.
    if (CNoteChunk* end = m_notes[1]) {
        m_notes[1] = nullptr;
        if (end->GetTieIn() == this)
            end->SetTie(nullptr, true);
        UnjoinMidi(*end);
    }
    if (CNoteChunk* start = m_notes[0]) {
        m_notes[0] = nullptr;
        if (start->GetTieOut() == this)
            start->SetTie(nullptr, false);
    }
}

CLongChunk* CTieChunkData::MakePiece(DWORD id)
{
    return new CTieChunk(id, this);
}

// Only empties the slot: unlike RemoveNote, it calls nothing on the head and leaves the MIDI chain
// and the pieces as they are.
void CTieChunkData::ForgetNote(CNoteChunk& note)
{
    for (CNoteChunk*& held : m_notes) {
        if (held == &note)
            held = nullptr;
    }
}

bool CTieChunkData::NamesNote(DWORD noteId, bool asEnd) const
{
    const std::size_t index = asEnd ? 1 : 0;
    if (m_notes[index] != nullptr)
        return m_notes[index]->GetId() == noteId;
    // Until the head is linked, its id can only be found in the pending row; the size tests cover
    // a row that is absent or already emptied.
    return m_pendingIds.size() > kNoteRow && m_pendingIds[kNoteRow].size() == 2
        && m_pendingIds[kNoteRow][index] == noteId;
}

bool CTieChunkData::CanLink(const CNoteChunk& note, int index) const
{
    const CNoteChunk* other = m_notes[index == 0 ? 1 : 0];
    if (other == &note)
        return false;
    // A start head is checked for an outgoing tie and an end head for an incoming one, so the
    // middle head of a chain can end one tie and start the next.
    const INoteSpan* held = index == 0 ? note.GetTieOut() : note.GetTieIn();
    return held == nullptr || held == this;
}

bool CTieChunkData::AddNote(CNoteChunk& note)
{
    // Once the start is set, each further head goes to the end slot and replaces the head there.
    return SetNote(m_notes[0] != nullptr ? 1 : 0, &note);
}

void CTieChunkData::RemoveNote(CNoteChunk& note)
{
    if (m_notes[1] == &note)
        SetNote(1, nullptr);
    if (m_notes[0] == &note)
        SetNote(0, nullptr);
}

bool CTieChunkData::AssociateWithSpan(CChunk& chunk)
{
    auto* note = dynamic_cast<CNoteChunk*>(&chunk);
    if (note == nullptr || !AddNote(*note))
        return false;
    RebuildChunks();
    return true;
}

bool CTieChunkData::DeassociateFromSpan(CChunk& chunk)
{
    auto* note = dynamic_cast<CNoteChunk*>(&chunk);
    if (note == nullptr || (m_notes[0] != note && m_notes[1] != note))
        return false;
    RemoveNote(*note);
    RebuildChunks();
    return true;
}

bool CTieChunkData::SetNote(int index, CNoteChunk* note)
{
    if (index < 0 || index > 1)
        return false;
    const auto slot = static_cast<std::size_t>(index);
    if (note != nullptr && !CanLink(*note, index))
        return false;
    CNoteChunk* old = m_notes[slot];
    // Naming the present head again succeeds without a second link or MIDI join.
    if (old == note)
        return true;
    // The slot is filled before the head is asked and restored when it refuses, so a refusal
    // leaves the old head linked on both sides.
    m_notes[slot] = note;
    // The head refuses a link that would close a circle of ties.
    if (note != nullptr && !note->SetTie(this, index == 1)) {
        m_notes[slot] = old;
        return false;
    }
    // A changed slot outdates the id remembered for it; if kept, WriteBody would write that id
    // again once the slot was empty.
    m_keptNoteIds[slot] = 0;
    if (old != nullptr) {
        // The old head is released only while it still names this tie. For the end slot, 0 in
        // GetTie and true in SetTie both mean the incoming side.
        if (old->GetTie(index == 1 ? 0 : 1) == this)
            old->SetTie(nullptr, index == 1);
        if (index == 1)
            UnjoinMidi(*old);
    }
    if (index == 1 && note != nullptr)
        JoinMidi();
    return true;
}

bool CTieChunkData::ChainContains(const CNoteChunk& note, int direction) const
{
    if (m_notes[0] == &note || m_notes[1] == &note)
        return true;
    // The heads bound every walk: their chains never close.
    if (direction <= 0 && m_notes[0] != nullptr && m_notes[0]->ChainContains(note, -1))
        return true;
    // Direction 0 searches both ways from this tie. Passing on -1 or 1 keeps the rest of the walk
    // going one way.
    return direction >= 0 && m_notes[1] != nullptr && m_notes[1]->ChainContains(note, 1);
}

bool CTieChunkData::LinksSameStep() const
{
    return m_notes[0] != nullptr && m_notes[1] != nullptr && m_notes[0]->GetPosition() == m_notes[1]->GetPosition();
}

bool CTieChunkData::IsComplete() const
{
    return m_notes[0] != nullptr && m_notes[1] != nullptr;
}

bool CTieChunkData::IsHidden() const
{
    return CArcChunkData::IsHidden() || m_notes[0] == nullptr || m_notes[1] == nullptr || m_notes[0]->IsHidden()
        || m_notes[1]->IsHidden();
}

bool CTieChunkData::IsIncluded() const
{
    return m_notes[0] != nullptr && m_notes[1] != nullptr && m_notes[0]->IsIncluded() && m_notes[1]->IsIncluded();
}

bool CTieChunkData::IncludeIfSelected()
{
    // Clearing first keeps an earlier inclusion from surviving when a head is no longer selected.
    // The answer comes from IsIncluded, which asks the heads and not this flag.
    CScoreObject::SetIncluded(false);
    if (m_notes[0] != nullptr && m_notes[1] != nullptr && m_notes[0]->IsSelected() && m_notes[1]->IsSelected()) {
        m_notes[0]->SetIncluded(true);
        m_notes[1]->SetIncluded(true);
        CScoreObject::SetIncluded(true);
    }
    return IsIncluded();
}

int CTieChunkData::GetProperty(int index) const
{
    return index == kPropertyBelow ? (m_below ? 1 : 0) : CArcChunkData::GetProperty(index);
}

void CTieChunkData::SetProperty(int index, int value)
{
    if (index == kPropertyBelow)
        m_below = value != 0;
    else
        CArcChunkData::SetProperty(index, value);
}

int CTieChunkData::GetVoice() const
{
    return m_notes[0] != nullptr ? m_notes[0]->GetVoice() : -1;
}

bool CTieChunkData::RemoveIfEmpty(CScoreObjectList* removed)
{
    // Both ends must be accounted for: a start head with a kept end id of 57 keeps the tie, a
    // start head alone does not.
    const bool hasStart = m_notes[0] != nullptr || m_keptNoteIds[0] != 0;
    const bool hasEnd = m_notes[1] != nullptr || m_keptNoteIds[1] != 0;
    if (hasStart && hasEnd)
        return false;
    // The collecting has to come before ReplacePieces, which leaves the tie with no pieces to
    // list.
    if (removed != nullptr)
        CollectChunks(*removed);
    ReplacePieces({});
    if (GetStaff() != nullptr)
        GetStaff()->RemoveSpanData(*this);
    return true;
}

void CTieChunkData::PrepareRead()
{
    CArcChunkData::PrepareRead();
    m_pendingIds[kNoteRow].assign(2, 0);
}

void CTieChunkData::ReadBody(CENFReader& reader)
{
    CArcChunkData::ReadBody(reader);
    m_pendingIds[kNoteRow].assign(2, 0);
    // The order of start id, end id and below flag is also the order in WriteBody; the two must
    // change together.
    m_pendingIds[kNoteRow][0] = ReadEnfU32(reader);
    m_pendingIds[kNoteRow][1] = ReadEnfU32(reader);
    m_below = ReadEnfU8(reader) != 0;
    const DWORD start = m_pendingIds[kNoteRow][0];
    // Two zero ids pass, because 0 names no head. A repeated nonzero id, such as 12 and 12, marks
    // the file corrupt.
    if (start != 0 && start == m_pendingIds[kNoteRow][1]) {
        qCWarning(lcScore) << "tie" << GetId() << "starts and ends at head" << start;
        reader.SetCorrupt();
    }
}

void CTieChunkData::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    // Id 0 is kept out because an empty slot also holds 0 and would match. Whatever is not a
    // pending head goes to the base.
    if (object->GetKind() != MakeKind("note") || id == 0 || !IsPendingReference(kNoteRow, id)) {
        CArcChunkData::ResolveReference(object);
        return;
    }
    for (int index = 0; index < 2; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        if (m_pendingIds[kNoteRow][slot] != id)
            continue;
        // An object of kind 'note' may still give no CNoteChunk; its id is then kept, so that
        // saving writes it back where 0 would lose the reference.
        CNoteChunk* note = AsNote(object);
        if (note == nullptr)
            m_keptNoteIds[slot] = id;
        else if (!SetNote(index, note))
            RefuseLink();
    }
}

bool CTieChunkData::KeepsStoredIds() const
{
    return m_keptNoteIds[0] != 0 || m_keptNoteIds[1] != 0;
}

void CTieChunkData::WriteBody(CENFWriter& writer)
{
    CArcChunkData::WriteBody(writer);
    for (std::size_t index = 0; index < 2; ++index)
        WriteEnfU32(writer, m_notes[index] != nullptr ? m_notes[index]->GetId() : m_keptNoteIds[index]);
    WriteEnfU8(writer, m_below ? 1 : 0);
}

void CTieChunkData::DropLinks()
{
    CArcChunkData::DropLinks();
    // A load that drops the tie may keep its heads.
    if (m_notes[0] != nullptr && m_notes[0]->GetTieOut() == this)
        m_notes[0]->SetTie(nullptr, false);
    if (m_notes[1] != nullptr && m_notes[1]->GetTieIn() == this)
        m_notes[1]->SetTie(nullptr, true);
    // Emptied last, since the calls above reach the heads through these slots. The destructor then
    // finds no head to unlink.
    m_notes = {};
}

void CTieChunkData::JoinMidi()
{
    IMidiModel* model = TieMidiModel(GetStaff());
    if (model != nullptr && m_notes[0] != nullptr && m_notes[1] != nullptr)
        model->JoinTiedMidiNotes(*m_notes[0], *m_notes[1]);
}

void CTieChunkData::UnjoinMidi(CNoteChunk& endNote)
{
    if (IMidiModel* model = TieMidiModel(GetStaff()))
        model->UnjoinTiedMidiNote(endNote);
}

} // namespace ov
