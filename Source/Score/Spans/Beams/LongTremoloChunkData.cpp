/*
 * Joins two stems with tremolo strokes and keeps their back links, the MIDI note group and the
 * pieces per measure in step. Edits and loading both bring stems in through SetStem, while
 * ForgetStem and DropLinks clear the places directly. Once both stems are there, RebuildChunks
 * makes the pieces, and UpdateGeometry must follow it to measure length and heights. Those values
 * feed GetStrokesDrawing, which serves both the box registration and the drawing of a piece. In a
 * file the stems are stored as ids, held as pending until ResolveReference links them.
 */
#include "Score/Spans/Beams/LongTremoloChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/PageLayout/Drawing/BeamLines.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreLogging.h"

#include <QLoggingCategory>

namespace ov {

namespace {

constexpr int kTremoloMaxStrokes = 255;

} // namespace

CLongTremoloChunkData::CLongTremoloChunkData(DWORD id)
    : CLongChunkData(MakeKind("tre-"), id), m_midiGroup(&IMidiModel::CreateAltTremoloGroup)
{
}

// The group is deleted last, because removing the stems still takes their notes out of it.
CLongTremoloChunkData::~CLongTremoloChunkData()
{
    if (m_stems[1] != nullptr)
        RemoveTremoloStem(*m_stems[1]);
    if (m_stems[0] != nullptr)
        RemoveTremoloStem(*m_stems[0]);
    m_midiGroup.Delete(GetStaffMidiModel(GetStaff()));
}

// The result is null while the other place is empty.
CStemChunk* CLongTremoloChunkData::GetOtherStem(const CStemChunk& stem) const
{
    return &stem == m_stems[0] ? m_stems[1] : m_stems[0];
}

// Puts a stem, or null, into one place. The old stem is fully released before the new one is
// linked, so place, back link and MIDI group agree at the end. Setting the stem already held does
// nothing.
void CLongTremoloChunkData::SetStem(std::size_t index, CStemChunk* stem)
{
    CStemChunk* old = m_stems[index];
    if (old == stem)
        return;
    IMidiModel* model = GetStaffMidiModel(GetStaff());
    if (old != nullptr) {
        m_stems[index] = nullptr;
        // The link is cleared only if it still points here; a stem since linked to another tremolo
        // keeps that link.
        if (old->GetTremolo() == this)
            old->SetTremolo(nullptr);
        if (CMidiSyncObject* group = m_midiGroup.Existing(model)) {
            // Joining adds just the stem's last note, but leaving removes all its notes, so it
            // does not matter which note was last when the stem joined.
            for (int note = 0; note < old->GetNoteCount(); ++note)
                model->RemoveGroupNote(*group, *old->GetNote(note));
            if (old->GetMeasure() != nullptr)
                model->RefreshGroupMeasure(*group, *old->GetMeasure());
        }
    }
    m_stems[index] = stem;
    if (stem != nullptr) {
        stem->SetTremolo(this);
        CMidiSyncObject* group = m_midiGroup.Ensure(model, *this);
        if (group != nullptr && stem->LastNote() != nullptr) {
            model->AddGroupNote(*group, *stem->LastNote());
            if (stem->GetMeasure() != nullptr)
                model->RefreshGroupMeasure(*group, *stem->GetMeasure());
        }
    }
}

// The places fill in order, so a taken second place is read as a full tremolo.
bool CLongTremoloChunkData::AddTremoloStem(CStemChunk& stem)
{
    if (m_stems[1] != nullptr || m_stems[0] == &stem || (stem.GetTremolo() != nullptr && stem.GetTremolo() != this))
        return false;
    SetStem(m_stems[0] == nullptr ? 0 : 1, &stem);
    return true;
}

void CLongTremoloChunkData::RemoveTremoloStem(CStemChunk& stem)
{
    if (m_stems[0] == &stem)
        SetStem(0, nullptr);
    else if (m_stems[1] == &stem)
        SetStem(1, nullptr);
}

void CLongTremoloChunkData::ForgetStem(const CStemChunk& stem)
{
    for (CStemChunk*& held : m_stems) {
        if (held == &stem)
            held = nullptr;
    }
}

bool CLongTremoloChunkData::AssociateWithSpan(CChunk& chunk)
{
    auto* stem = AsStem(&chunk);
    if (stem == nullptr || !AddTremoloStem(*stem))
        return false;
    // Pieces come before geometry, which measures them. After the first of the two stems there are
    // no pieces yet and UpdateGeometry returns at once.
    RebuildChunks();
    UpdateGeometry();
    return true;
}

bool CLongTremoloChunkData::DeassociateFromSpan(CChunk& chunk)
{
    auto* stem = AsStem(&chunk);
    // RemoveTremoloStem silently ignores a stem that is not held, so the check here is what
    // reports the failure to the caller.
    if (stem == nullptr || (m_stems[0] != stem && m_stems[1] != stem))
        return false;
    RemoveTremoloStem(*stem);
    RebuildChunks();
    return true;
}

bool CLongTremoloChunkData::IsStemDown() const
{
    for (const CStemChunk* stem : m_stems) {
        if (stem != nullptr)
            return stem->IsStemDown();
    }
    return false;
}

// Empties and refills the group, so that a note which is no longer its stem's last one drops out.
// With a stem missing the group stays empty.
void CLongTremoloChunkData::RefreshMidi()
{
    IMidiModel* model = GetStaffMidiModel(GetStaff());
    CMidiSyncObject* group = m_midiGroup.Ensure(model, *this);
    if (group == nullptr)
        return;
    model->ClearNoteGroup(*group);
    // This check also guards the loop, which uses both stems without testing for null.
    if (IsComplete()) {
        for (CStemChunk* stem : m_stems) {
            if (stem->LastNote() != nullptr)
                model->AddGroupNote(*group, *stem->LastNote());
        }
    }
    model->RefreshGroupMeasures(*group);
}

void CLongTremoloChunkData::RebuildChunks()
{
    const bool complete = IsComplete();
    // Null for both measures asks for no pieces, so losing one stem also removes the strokes.
    RebuildPieces(complete ? m_stems[0]->GetMeasure() : nullptr, complete ? m_stems[1]->GetMeasure() : nullptr,
                  [this](DWORD id) { return new CLongTremoloChunk(id, this); });
}

void CLongTremoloChunkData::UpdateGeometry()
{
    if (GetPieces().empty() || !IsComplete())
        return;
    const int total = LayPiecesEndToEnd(m_stems[0]->GetX(-1), m_stems[1]->GetX(-1));
    // The length is kept at 1 or more, even if the second stem does not lie to the right of the
    // first.
    m_totalLength = total < 1 ? 1 : total;
    // The strokes start at the stems' free ends.
    m_startHeight = m_stems[0]->IsStemDown() ? m_stems[0]->GetBottomEnd(false) : m_stems[0]->GetTopEnd(false);
    // The end follows the second stem's own direction, so stems pointing opposite ways give
    // strokes from one stem's bottom end to the other's top end.
    m_endHeight = m_stems[1]->IsStemDown() ? m_stems[1]->GetBottomEnd(false) : m_stems[1]->GetTopEnd(false);
}

// Describes the whole tremolo to each piece, with the piece's box as the clip. For a box starting
// at 2000 with 700 of length before it, the start is 1300 and the clip begins at 2000, so the
// strokes line up from piece to piece.
CLongTremoloChunkData::SStrokes CLongTremoloChunkData::GetStrokesDrawing(const CLongChunk& piece, int left,
                                                                         int right) const
{
    SStrokes strokes;
    strokes.count = m_strokes;
    strokes.length = m_totalLength;
    strokes.rise = m_endHeight - m_startHeight;
    strokes.start = left - piece.GetLengthBefore();
    strokes.clipStart = left;
    strokes.clipEnd = right;
    strokes.height = m_startHeight;
    strokes.stemDown = IsStemDown();
    return strokes;
}

bool CLongTremoloChunkData::IsComplete() const
{
    return m_stems[0] != nullptr && m_stems[1] != nullptr;
}

bool CLongTremoloChunkData::IsHidden() const
{
    // Completeness is tested first, since both stems are used without a null check after it.
    if (!IsComplete() || m_stems[0]->IsHidden())
        return true;
    return m_stems[1]->IsHidden();
}

bool CLongTremoloChunkData::IsIncluded() const
{
    return IsComplete() && m_stems[0]->IsIncluded() && m_stems[1]->IsIncluded();
}

int CLongTremoloChunkData::GetProperty(int index) const
{
    return index == kPropertyStrokes ? m_strokes : CLongChunkData::GetProperty(index);
}

// Stroke counts from 0 to 255 are accepted; 256 or -1 is logged and leaves the old count in place.
void CLongTremoloChunkData::SetProperty(int index, int value)
{
    if (index != kPropertyStrokes) {
        CLongChunkData::SetProperty(index, value);
        return;
    }
    // The record keeps the strokes in one byte.
    if (value < 0 || value > kTremoloMaxStrokes) {
        qCWarning(lcScore) << "tremolo" << GetId() << "refuses" << value << "strokes";
        return;
    }
    m_strokes = value;
    RefreshMidi();
    // The staff is dereferenced once a model is found, so GetStaffMidiModel must give none for a
    // null staff.
    if (IMidiModel* model = GetStaffMidiModel(GetStaff()))
        model->RefreshTrack(*GetStaff());
}

int CLongTremoloChunkData::GetVoice() const
{
    for (const CStemChunk* stem : m_stems) {
        if (stem != nullptr)
            return stem->GetVoice();
    }
    return -1;
}

void CLongTremoloChunkData::PrepareRead()
{
    CLongChunkData::PrepareRead();
    // The row holds the first stem's id and then the second's; 0 means no stem.
    m_pendingIds[kStemRow].assign(2, 0);
}

// The reading order must match WriteBody: the span body, the two stem ids, then one byte of
// strokes.
void CLongTremoloChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    m_pendingIds[kStemRow].assign(2, 0);
    m_pendingIds[kStemRow][0] = ReadEnfU32(reader);
    m_pendingIds[kStemRow][1] = ReadEnfU32(reader);
    m_strokes = ReadEnfU8(reader);
    const DWORD first = m_pendingIds[kStemRow][0];
    // Two zero ids pass, as an empty tremolo is written that way; the same stem named twice marks
    // the file corrupt.
    if (first != 0 && first == m_pendingIds[kStemRow][1]) {
        qCWarning(lcScore) << "tremolo" << GetId() << "joins stem" << first << "to itself";
        reader.SetCorrupt();
    }
}

// Links an object whose id was read as one of the stems and leaves other objects to the base. A
// staff whose id is also pending as this span's staff goes to the base as well, rather than being
// refused for not being a stem.
void CLongTremoloChunkData::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    if (id == 0 || m_pendingIds.size() <= kStemRow || !IsPendingReference(kStemRow, id)
        || (object->GetKind() == MakeKind("staf") && IsPendingReference(kStaffRow, id))) {
        CLongChunkData::ResolveReference(object);
        return;
    }
    // The ends of a tremolo are stems of no other tremolo: anything else
    // named there is a corrupt file.
    auto* stem = object->GetKind() == MakeKind("stem") ? dynamic_cast<CStemChunk*>(object) : nullptr;
    if (stem == nullptr || (stem->GetTremolo() != nullptr && stem->GetTremolo() != this)) {
        qCWarning(lcScore) << "tremolo" << GetId() << "cannot join object" << id;
        RefuseLink();
        return;
    }
    // The place comes from the position of the id, not from the order in which objects arrive, so
    // the second stem may be resolved before the first.
    for (std::size_t index = 0; index < 2; ++index) {
        if (m_pendingIds[kStemRow][index] == id)
            SetStem(index, stem);
    }
}

void CLongTremoloChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    // A missing stem is written as 0, which keeps the record's layout fixed.
    for (const CStemChunk* stem : m_stems)
        WriteEnfU32(writer, stem != nullptr ? stem->GetId() : 0);
    WriteEnfU8(writer, m_strokes);
}

// Clears the links directly instead of through SetStem, so no notes are taken out of the MIDI
// group here.
void CLongTremoloChunkData::DropLinks()
{
    CLongChunkData::DropLinks();
    // A load that drops the tremolo may keep its stems.
    for (CStemChunk* stem : m_stems) {
        if (stem != nullptr && stem->GetTremolo() == this)
            stem->SetTremolo(nullptr);
    }
    m_stems = {};
}

// --- CLongTremoloChunk ---

CLongTremoloChunk::CLongTremoloChunk(DWORD id, CLongTremoloChunkData* tremolo)
    : CLongChunk(MakeKind("tre~"), id, tremolo)
{
}

// The cast relies on the constructor, which accepts no other kind of span data.
CLongTremoloChunkData* CLongTremoloChunk::GetTremolo() const
{
    return static_cast<CLongTremoloChunkData*>(GetSpanData());
}

int CLongTremoloChunk::GetVoice() const
{
    return GetTremolo() != nullptr ? GetTremolo()->GetVoice() : -1;
}

// Draws this piece's share of the strokes between the edges of its box. The checks come before
// BeginDraw, so an early return leaves no drawing open.
void CLongTremoloChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    const CLongTremoloChunkData* tremolo = GetTremolo();
    if (box == nullptr || tremolo == nullptr || !tremolo->IsComplete())
        return;
    const CLongTremoloChunkData::SStrokes strokes =
        tremolo->GetStrokesDrawing(*this, box->GetRect().left, box->GetRect().right);
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    dc.DrawTremoloBeams(strokes.count, strokes.length, strokes.rise, strokes.start, strokes.clipStart,
                        strokes.clipEnd, strokes.height, strokes.stemDown);
    dc.EndDraw(1);
}

// Deleting one piece deletes the whole tremolo. The piece itself is not used after that call.
bool CLongTremoloChunk::Delete(COperationRecorder& recorder)
{
    if (GetTremolo() != nullptr)
        GetTremolo()->Delete(recorder, 0);
    return true;
}

// Registers a box as high as the strokes, computed from the same values Draw uses so that the two
// agree. An offset of 2000 and a piece start of 300 put the left edge at 2300. Without a tremolo
// the extent comes from default values with no strokes.
void CLongTremoloChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int /*width*/, std::vector<int>& rowBoxes)
{
    // The box holds the strokes the piece draws.
    const int left = xOffset + GetStartX();
    const int right = xOffset + GetEndX();
    const CLongTremoloChunkData* tremolo = GetTremolo();
    const CLongTremoloChunkData::SStrokes strokes =
        tremolo != nullptr ? tremolo->GetStrokesDrawing(*this, left, right) : CLongTremoloChunkData::SStrokes();
    const SBeamLinesExtent extent =
        BeamLinesExtent(strokes.count, strokes.length, strokes.rise, strokes.start, strokes.clipStart,
                        strokes.clipEnd, strokes.height, strokes.stemDown, kBeamThick, kBeamDistance);
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, left, extent.low, right, extent.high, left);
    rowBoxes.push_back(index);
}

void CLongTremoloChunk::RegisterHitAreas(CChunkHitAreaPool& /*pool*/, std::vector<int>& /*rowHitAreas*/,
                                         CChunkBox* /*box*/)
{
}

} // namespace ov
