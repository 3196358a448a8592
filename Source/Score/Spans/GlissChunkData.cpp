/*
 * Joins two note heads by a straight line across measures and gives them a shared MIDI note group.
 * Slot 0 of the head pair is the start, slot 1 the end. Edits and loading both go through SetNote,
 * which keeps slot, head link and group in step. A change of heads made by association rebuilds
 * the pieces, one per measure, and then their geometry; each piece later asks its data for the
 * whole line and draws its own stretch of it. While a file loads, head ids wait in a pending row
 * until ResolveReference meets the objects.
 */
#include "Score/Spans/GlissChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreLogging.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// Line spacings between the head and the line's end: in from the head
// beside the stem line, past the whole head on the far side of it.
constexpr double kGlissNearFactor = 0.3;
constexpr double kGlissFarFactor = 1.3;

// The measure is reached through the stem, so a head without a stem counts as having no measure.
CMeasure* GlissHeadMeasure(const CNoteChunk* note)
{
    const CStemChunk* stem = note != nullptr ? note->GetStem() : nullptr;
    return stem != nullptr ? stem->GetMeasure() : nullptr;
}

} // namespace

CGlissChunkData::CGlissChunkData(DWORD id)
    : CLongChunkData(MakeKind("gli-"), id), m_midiGroup(&IMidiModel::CreateGlissandoGroup)
{
}

CGlissChunkData::~CGlissChunkData()
{
    // The end head goes first, so an end never stands without a start. The group is deleted last
    // because SetNote still takes each head's note out of it.
    if (m_notes[1] != nullptr)
        RemoveGlissNote(*m_notes[1]);
    if (m_notes[0] != nullptr)
        RemoveGlissNote(*m_notes[0]);
    m_midiGroup.Delete(GetStaffMidiModel(GetStaff()));
}

// Only the slot is cleared: neither the head's link nor the MIDI group is touched, unlike
// RemoveGlissNote.
void CGlissChunkData::ForgetNote(CNoteChunk& note)
{
    for (CNoteChunk*& held : m_notes) {
        if (held == &note)
            held = nullptr;
    }
}

// A linked head answers for its slot. Until one is linked, the id read from the file does,
// provided the pending row exists and holds both ids.
bool CGlissChunkData::NamesNote(DWORD noteId, bool asEnd) const
{
    const std::size_t index = asEnd ? 1 : 0;
    if (m_notes[index] != nullptr)
        return m_notes[index]->GetId() == noteId;
    return m_pendingIds.size() > kNoteRow && m_pendingIds[kNoteRow].size() == 2
        && m_pendingIds[kNoteRow][index] == noteId;
}

void CGlissChunkData::SetNote(std::size_t index, CNoteChunk* note)
{
    CNoteChunk* old = m_notes[index];
    if (old == note)
        return;
    IMidiModel* model = GetStaffMidiModel(GetStaff());
    if (old != nullptr) {
        // The slot is emptied before the head is told, so the two never name each other halfway.
        // The head's link is cleared only if it still points here, since another glissando may
        // hold it by now.
        m_notes[index] = nullptr;
        if ((index == 1 ? old->GetGlissIn() : old->GetGlissOut()) == this)
            old->SetGlissando(nullptr, index == 1);
        // The head's measure plays its notes as notated again, the other
        // head's plays without the slide.
        if (CMidiSyncObject* group = m_midiGroup.Existing(model)) {
            model->RemoveGroupNote(*group, *old);
            if (CMeasure* measure = GlissHeadMeasure(old))
                model->RefreshGroupMeasure(*group, *measure);
            model->RefreshGroupMeasures(*group);
        }
    }
    m_notes[index] = note;
    if (note != nullptr) {
        note->SetGlissando(this, index == 1);
        if (CMidiSyncObject* group = m_midiGroup.Ensure(model, *this)) {
            model->AddGroupNote(*group, *note);
            model->RefreshGroupMeasures(*group);
        }
    }
}

// Heads fill the slots in order of arrival. Adding A, then A again, then B, then C gives start A,
// a refusal, end B and a refusal.
bool CGlissChunkData::AddGlissNote(CNoteChunk& note)
{
    if (m_notes[1] != nullptr || m_notes[0] == &note)
        return false;
    SetNote(m_notes[0] != nullptr ? 1 : 0, &note);
    return true;
}

void CGlissChunkData::RemoveGlissNote(CNoteChunk& note)
{
    if (m_notes[1] == &note)
        SetNote(1, nullptr);
    if (m_notes[0] == &note)
        SetNote(0, nullptr);
}

bool CGlissChunkData::AssociateWithSpan(CChunk& chunk)
{
    auto* note = dynamic_cast<CNoteChunk*>(&chunk);
    if (note == nullptr || !AddGlissNote(*note))
        return false;
    // Pieces are rebuilt after each head. The first head alone leaves the span incomplete, so
    // pieces appear only with the second.
    RebuildChunks();
    return true;
}

bool CGlissChunkData::DeassociateFromSpan(CChunk& chunk)
{
    auto* note = dynamic_cast<CNoteChunk*>(&chunk);
    if (note == nullptr || (m_notes[0] != note && m_notes[1] != note))
        return false;
    RemoveGlissNote(*note);
    RebuildChunks();
    return true;
}

void CGlissChunkData::RefreshMidi()
{
    IMidiModel* model = GetStaffMidiModel(GetStaff());
    CMidiSyncObject* group = m_midiGroup.Ensure(model, *this);
    if (group == nullptr)
        return;
    // Emptying the group before adding the heads keeps repeated calls from entering a note twice.
    model->ClearNoteGroup(*group);
    for (CNoteChunk* note : m_notes) {
        if (note != nullptr)
            model->AddGroupNote(*group, *note);
    }
    model->RefreshGroupMeasures(*group);
}

void CGlissChunkData::RebuildChunks()
{
    const bool complete = IsComplete();
    RebuildPieces(complete ? GlissHeadMeasure(m_notes[0]) : nullptr, complete ? GlissHeadMeasure(m_notes[1]) : nullptr,
                  [this](DWORD id) { return new CGlissChunk(id, this); });
    if (IsComplete())
        UpdateGeometry();
}

void CGlissChunkData::UpdateGeometry()
{
    if (GetPieces().empty() || !IsComplete())
        return;
    const CStemChunk* startStem = m_notes[0]->GetStem();
    const CStemChunk* endStem = m_notes[1]->GetStem();
    if (startStem == nullptr || endStem == nullptr)
        return;
    const int total = LayPiecesEndToEnd(startStem->GetX(-1), endStem->GetX(-1));
    // Stems at the same x, or an end left of the start, would give zero or less, so the length is
    // held at 1 or more.
    m_totalLength = total < 1 ? 1 : total;
    // The two factors are chosen the opposite way round. A start head left of its stem lies behind
    // the line, so 0.3 spacings from the stem are enough; an end head left of its stem lies in the
    // line's way, so the line stops 1.3 spacings short.
    m_startFactor = m_notes[0]->IsLeftOfStem() ? kGlissNearFactor : kGlissFarFactor;
    m_endFactor = m_notes[1]->IsLeftOfStem() ? kGlissFarFactor : kGlissNearFactor;
}

// Every piece computes the same full line and relies on clipping to show its share. For a box from
// 500 to 700 with 300 before and 100 after, spacing 20 and factors 0.3 and 1.3, x0 is 500 - 300 +
// 6 = 206 and x1 is 700 + 100 - 26 = 774. A head at position 4 gives y 768; a missing head leaves
// 0.
CGlissChunkData::SLine CGlissChunkData::GetDrawnLine(const CLongChunk& piece, int left, int right,
                                                     int lineSpacing) const
{
    SLine line;
    line.x0 = left - piece.GetLengthBefore() + static_cast<int>(std::trunc(lineSpacing * m_startFactor));
    line.x1 = right + piece.GetLengthAfter() - static_cast<int>(std::trunc(lineSpacing * m_endFactor));
    // One step below each head's own vertical code.
    if (m_notes[0] != nullptr)
        line.y0 = m_notes[0]->GetPosition() * 256 - 256;
    if (m_notes[1] != nullptr)
        line.y1 = m_notes[1]->GetPosition() * 256 - 256;
    return line;
}

bool CGlissChunkData::IsComplete() const
{
    return m_notes[0] != nullptr && m_notes[1] != nullptr;
}

// Derived from the heads alone; the span's own flag, which IncludeIfSelected sets, is not
// consulted here.
bool CGlissChunkData::IsIncluded() const
{
    return IsComplete() && m_notes[0]->IsIncluded() && m_notes[1]->IsIncluded();
}

bool CGlissChunkData::IncludeIfSelected()
{
    // The own flag is set when at least one head is selected, yet the answer asks for both heads.
    // With only one head included the flag is therefore on and the result false.
    CScoreObject::SetIncluded(false);
    bool any = false;
    for (CNoteChunk* note : m_notes) {
        if (note != nullptr && note->IsSelected()) {
            note->SetIncluded(true);
            any = true;
        }
    }
    if (any)
        CScoreObject::SetIncluded(true);
    return IsIncluded();
}

int CGlissChunkData::GetVoice() const
{
    return m_notes[0] != nullptr ? m_notes[0]->GetVoice() : -1;
}

void CGlissChunkData::PrepareRead()
{
    // The base goes first; the head row is then reset to two zeros, which stand for no heads.
    CLongChunkData::PrepareRead();
    m_pendingIds[kNoteRow].assign(2, 0);
}

void CGlissChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    m_pendingIds[kNoteRow].assign(2, 0);
    m_pendingIds[kNoteRow][0] = ReadEnfU32(reader);
    m_pendingIds[kNoteRow][1] = ReadEnfU32(reader);
    const DWORD start = m_pendingIds[kNoteRow][0];
    // Two zero ids are accepted as a glissando without heads. The same nonzero id twice marks the
    // file as corrupt, as AddGlissNote also refuses one head for both ends.
    if (start != 0 && start == m_pendingIds[kNoteRow][1]) {
        qCWarning(lcScore) << "glissando" << GetId() << "starts and ends at head" << start;
        reader.SetCorrupt();
    }
}

void CGlissChunkData::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    // The base handles ids the head row does not name. It also gets a staff whose id the staff row
    // names, even if the head row holds that id too, so the staff link is still made.
    if (id == 0 || m_pendingIds.size() <= kNoteRow || !IsPendingReference(kNoteRow, id)
        || (object->GetKind() == MakeKind("staf") && IsPendingReference(kStaffRow, id))) {
        CLongChunkData::ResolveReference(object);
        return;
    }
    // The ends of a glissando are note heads: anything else named there is
    // a corrupt file.
    auto* note = object->GetKind() == MakeKind("note") ? dynamic_cast<CNoteChunk*>(object) : nullptr;
    if (note == nullptr) {
        qCWarning(lcScore) << "glissando" << GetId() << "names object" << id << "as a head";
        RefuseLink();
        return;
    }
    for (std::size_t index = 0; index < 2; ++index) {
        if (m_pendingIds[kNoteRow][index] != id)
            continue;
        // A head ends one glissando on each side; a second one taking it
        // would leave the first holding a head that forgets it.
        const INoteSpan* held = index == 1 ? note->GetGlissIn() : note->GetGlissOut();
        if (held != nullptr && held != this) {
            qCWarning(lcScore) << "glissando" << GetId() << "names head" << id << "which another glissando holds";
            RefuseLink();
            continue;
        }
        SetNote(index, note);
    }
}

void CGlissChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    for (const CNoteChunk* note : m_notes)
        WriteEnfU32(writer, note != nullptr ? note->GetId() : 0);
}

void CGlissChunkData::DropLinks()
{
    // The links are undone without SetNote, so neither the MIDI group nor the pieces change here.
    // Emptying the slots also means the destructor has no head left to visit.
    CLongChunkData::DropLinks();
    // A load that drops the glissando may keep its heads.
    if (m_notes[0] != nullptr && m_notes[0]->GetGlissOut() == this)
        m_notes[0]->SetGlissando(nullptr, false);
    if (m_notes[1] != nullptr && m_notes[1]->GetGlissIn() == this)
        m_notes[1]->SetGlissando(nullptr, true);
    m_notes = {};
}

// --- CGlissChunk ---

CGlissChunk::CGlissChunk(DWORD id, CGlissChunkData* glissando) : CLongChunk(MakeKind("gli~"), id, glissando) {}

CGlissChunkData* CGlissChunk::GetGlissando() const
{
    // The cast holds because the constructor accepts no other kind of span data; null passes
    // through.
    return static_cast<CGlissChunkData*>(GetSpanData());
}

int CGlissChunk::GetVoice() const
{
    return GetGlissando() != nullptr ? GetGlissando()->GetVoice() : -1;
}

void CGlissChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    const CGlissChunkData* glissando = GetGlissando();
    if (box == nullptr || glissando == nullptr || !glissando->IsComplete())
        return;
    const CRect& rect = box->GetRect();
    const CGlissChunkData::SLine line = glissando->GetDrawnLine(*this, rect.left, rect.right, box->GetLineSpacing());
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    dc.DrawGlissandoLine(line.x0, line.y0, line.x1, line.y1, rect.left, rect.right);
    dc.EndDraw(1);
}

// Deleting one piece deletes the whole glissando with its pieces in other measures. Without span
// data nothing happens and the answer is false.
bool CGlissChunk::Delete(COperationRecorder& recorder)
{
    return GetGlissando() != nullptr && GetGlissando()->Delete(recorder, 0);
}

void CGlissChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int /*width*/, std::vector<int>& rowBoxes)
{
    // The box reaches from the lower to the higher end of the line (the
    // heights do not depend on where the piece lies), so that it holds what
    // the piece draws.
    const CGlissChunkData* glissando = GetGlissando();
    const CGlissChunkData::SLine line =
        glissando != nullptr ? glissando->GetDrawnLine(*this, 0, 0, 0) : CGlissChunkData::SLine();
    const int index = pool.Take();
    // Only the line's heights are used, so the zero x values and spacing passed above do no harm.
    // Heads at positions 2 and 5 give heights 256 and 1024, and a box from 128 to 1152.
    pool.GetRecord(index).Set(this, xOffset + GetStartX(), std::min(line.y0, line.y1) - CGlissChunkData::kBoxMargin,
                              xOffset + GetEndX(), std::max(line.y0, line.y1) + CGlissChunkData::kBoxMargin,
                              xOffset + GetStartX());
    rowBoxes.push_back(index);
}

// Left empty to suppress the start and end handles of the base class, which drag markers; a
// glissando is tied to heads instead.
void CGlissChunk::RegisterHitAreas(CChunkHitAreaPool& /*pool*/, std::vector<int>& /*rowHitAreas*/,
                                   CChunkBox* /*box*/)
{
}

} // namespace ov
