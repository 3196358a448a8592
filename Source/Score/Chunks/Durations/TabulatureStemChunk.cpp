// CTabulatureStemChunk: construction, the note list, geometry, the chunk
// answers and the record.

#include "Score/Chunks/Durations/TabulatureStemChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ListNeighbours.h"
#include "Score/Measures/Measure.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Systems/NoteRecord.h"

#include <QLoggingCategory>

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// From this file version the record lists the stem's beam.
constexpr WORD kTabStemBeamVersion = 579;
// Pending rows: 0 the vertical event (the duration chunk's), 1 note ids,
// 2 span ids.
constexpr std::size_t kTabStemNoteRow = 1;
constexpr std::size_t kTabStemSpanRow = 2;
constexpr int kTabStemOwnStaff = 0x80000;
constexpr int kTabStemDefaultLines = 5;
constexpr int kTabStemDefaultBottom = 0x8000;

// Outside a measure a staff of five lines is assumed.
int TabStemLines(const CMeasure* measure)
{
    return measure != nullptr ? measure->GetParam(CMeasure::kLineCount) : kTabStemDefaultLines;
}

int TabStemBottomLine(const CMeasure* measure)
{
    // Only the low 16 bits hold the step. The callers add the own-staff selector themselves.
    return measure != nullptr ? measure->GetParam(CMeasure::kBottomLine) & 0xFFFF : kTabStemDefaultBottom;
}

} // namespace

CTabulatureStemChunk::CTabulatureStemChunk(DWORD id, int durationCode)
    : CDurationChunk(MakeKind("tstm"), id, durationCode, 0)
{
}

// The beam is told first, while the stem is still whole. Then the stem deletes the notes it owns.
CTabulatureStemChunk::~CTabulatureStemChunk()
{
    if (GetBeam() != nullptr)
        GetBeam()->ForgetStem(*this);
    // The list is emptied before the first delete, so a note that reaches back to its stem while
    // being destroyed finds no half-deleted list.
    const std::vector<CTabulatureNoteChunk*> notes = std::move(m_notes);
    m_notes.clear();
    for (CTabulatureNoteChunk* note : notes)
        delete note;
}

CTabulatureNoteChunk* CTabulatureStemChunk::GetNote(int index) const
{
    return index >= 0 && index < GetNoteCount() ? m_notes[static_cast<std::size_t>(index)] : nullptr;
}

CTabulatureNoteChunk* CTabulatureStemChunk::FirstNote() const
{
    return m_notes.empty() ? nullptr : m_notes.front();
}

CTabulatureNoteChunk* CTabulatureStemChunk::LastNote() const
{
    return m_notes.empty() ? nullptr : m_notes.back();
}

// Null asks for the first note, so a loop can start from null and feed each result back in.
CTabulatureNoteChunk* CTabulatureStemChunk::NextNote(const CChunk* note) const
{
    return note == nullptr ? FirstNote() : NextInList(m_notes, note);
}

// Fails for a chunk of another class or when the adoption is refused, and then the list is
// unchanged. On success the stem owns the note and deletes it in its destructor.
bool CTabulatureStemChunk::AddNote(CChunk& note)
{
    auto* tabNote = dynamic_cast<CTabulatureNoteChunk*>(&note);
    if (tabNote == nullptr || !AdoptChild(note))
        return false;
    m_notes.push_back(tabNote);
    // The MIDI note is attached only when the stem stands in a measure; the refresh below happens
    // either way.
    if (CMeasure* measure = GetMeasure())
        tabNote->AttachMidiNote(*measure);
    tabNote->RefreshMidiNote();
    return true;
}

// Takes the note out without deleting it, so from here on the caller is responsible for it.
bool CTabulatureStemChunk::RemoveNote(CChunk& note)
{
    const auto found = std::find(m_notes.begin(), m_notes.end(), &note);
    if (found == m_notes.end())
        return false;
    // The note is detached from the measure before it is released from the stem.
    if (CMeasure* measure = GetMeasure())
        (*found)->DetachMidiNote(*measure);
    m_notes.erase(found);
    ReleaseChild(note);
    return true;
}

CTabulatureNoteChunk* CTabulatureStemChunk::AddNewNote(DWORD id)
{
    // If AddNote refuses, the unique_ptr frees the note on return. Only after a successful add is
    // it released, because the stem then owns it.
    auto note = std::make_unique<CTabulatureNoteChunk>(id);
    if (!AddNote(*note))
        return nullptr;
    return note.release();
}

void CTabulatureStemChunk::CollectNotes(std::vector<CChunk*>& notes) const
{
    notes.insert(notes.end(), m_notes.begin(), m_notes.end());
}

void CTabulatureStemChunk::CollectNotes(CNoteRecord& record) const
{
    for (CTabulatureNoteChunk* note : m_notes)
        record.AddHead(*note, note->GetMidiPitch());
}

int CTabulatureStemChunk::GetLowestFret() const
{
    int lowest = kNoFret;
    for (const CTabulatureNoteChunk* note : m_notes) {
        // Fret 0 is passed over: frets 0, 3 and 5 give 3. A chord with nothing above 0 answers
        // kNoFret.
        if (note->GetFret() > 0)
            lowest = std::min(lowest, note->GetFret());
    }
    return lowest;
}

bool CTabulatureStemChunk::HasNoteOnString(int string) const
{
    return FindNoteOnString(string) != nullptr;
}

// Gives the first match in list order, or null when the string is free.
CTabulatureNoteChunk* CTabulatureStemChunk::FindNoteOnString(int string) const
{
    const auto found = std::find_if(m_notes.begin(), m_notes.end(),
                                    [string](const CTabulatureNoteChunk* note) { return note->GetString() == string; });
    return found != m_notes.end() ? *found : nullptr;
}

void CTabulatureStemChunk::SyncNotePitches()
{
    for (CTabulatureNoteChunk* note : m_notes)
        note->RefreshMidiPitch();
}

// The voice alone decides: voice 1 points down, the others up. No stem length is involved as in
// CStemChunk.
bool CTabulatureStemChunk::IsStemDown() const
{
    return GetVoice() == 1;
}

int CTabulatureStemChunk::GetX(int lineSpacing) const
{
    // Voice 0 stands half a line spacing further right, so a spacing of 1000 shifts it by 500.
    return CDurationChunk::GetX() + (GetVoice() == 0 ? lineSpacing / 2 : 0);
}

int CTabulatureStemChunk::GetTopPosition() const
{
    const CMeasure* measure = GetMeasure();
    // Lines are two steps apart: six lines above a bottom line of 0x8000 end at 0x8000 + 12 - 2 =
    // 0x800A, five gaps up.
    return kTabStemOwnStaff | (TabStemBottomLine(measure) + 2 * TabStemLines(measure) - 2);
}

int CTabulatureStemChunk::GetBottomPosition() const
{
    return kTabStemOwnStaff | TabStemBottomLine(GetMeasure());
}

// The extent is that of the staff, not of the notes, so it stays the same whatever strings are
// played.
int CTabulatureStemChunk::GetTop() const
{
    return GetTopPosition() * kStepUnit;
}

int CTabulatureStemChunk::GetBottom() const
{
    return GetBottomPosition() * kStepUnit;
}

int CTabulatureStemChunk::GetRightExtent() const
{
    // In quarters of a head, as for CStemChunk: one head beyond the column offset.
    return GetColumnOffset() + 4;
}

// The band for the rhythm signs lies outside the staff, one step clear of the outer line and four
// steps high: below the bottom line for voice 1, above the top line for the others. Upper is
// always the larger value.
void CTabulatureStemChunk::GetRhythmRange(int& upper, int& lower) const
{
    if (GetVoice() == 1) {
        upper = GetBottom() - kStepUnit;
        lower = GetBottom() - 5 * kStepUnit;
    } else {
        upper = GetTop() + 5 * kStepUnit;
        lower = GetTop() + kStepUnit;
    }
}

int CTabulatureStemChunk::GetRhythmCode() const
{
    constexpr int kBeamedRhythmCode = 4;
    // With two or more stems the shorter values are shown by the beam, so the stem itself uses
    // code 4. A beam with a single stem leaves the own code in place.
    return GetBeam() != nullptr && GetBeam()->GetStemCount() > 1 ? kBeamedRhythmCode : GetDurationCode();
}

bool CTabulatureStemChunk::IsSounding() const
{
    return true;
}

bool CTabulatureStemChunk::HasContent() const
{
    return !m_notes.empty();
}

CChunk* CTabulatureStemChunk::FindChild(DWORD id)
{
    const auto found =
        std::find_if(m_notes.begin(), m_notes.end(), [id](const CTabulatureNoteChunk* note) { return note->GetId() == id; });
    return found != m_notes.end() ? *found : nullptr;
}

int CTabulatureStemChunk::CountNotes() const
{
    return GetNoteCount();
}

// Steps mean nothing to a head that stands on its string, so the request is ignored.
void CTabulatureStemChunk::MoveVertically(COperationRecorder& /*recorder*/, int /*steps*/) {}

void CTabulatureStemChunk::CollectInto(CScoreObjectList& list)
{
    // The notes are listed before their stem.
    for (CTabulatureNoteChunk* note : m_notes)
        note->CollectInto(list);
    list.push_back(this);
}

void CTabulatureStemChunk::DropLinks()
{
    CDurationChunk::DropLinks();
    // The list is cleared without deleting, so after this call the destructor no longer frees
    // these notes.
    m_notes.clear();
}

bool CTabulatureStemChunk::KeepsStoredIds() const
{
    // An id stays in m_spanIds until its beam has been resolved, so anything left here must
    // survive to the next write.
    return !m_spanIds.empty();
}

void CTabulatureStemChunk::PrepareRead()
{
    CDurationChunk::PrepareRead();
    // Clearing the rows keeps ids of an earlier read from being resolved again.
    m_pendingIds[kTabStemNoteRow].clear();
    m_pendingIds[kTabStemSpanRow].clear();
}

// Reads the note ids and, from version 579 on, the span ids, each as a 16-bit count followed by
// 32-bit ids. The objects themselves are linked later in ResolveReference.
void CTabulatureStemChunk::ReadBody(CENFReader& reader)
{
    CDurationChunk::ReadBody(reader);
    const std::size_t lastRow = reader.GetVersion() >= kTabStemBeamVersion ? kTabStemSpanRow : kTabStemNoteRow;
    for (std::size_t row = kTabStemNoteRow; row <= lastRow; ++row) {
        const int count = ReadEnfU16(reader);
        std::vector<DWORD>& ids = m_pendingIds[row];
        ids.clear();
        // Stops at the first sign of corruption, so a false count can't fill the list with useless
        // ids.
        for (int index = 0; index < count && !reader.IsCorrupt(); ++index)
            ids.push_back(ReadEnfU32(reader));
    }
    // A tablature stem belongs to one beam at most.
    if (m_pendingIds[kTabStemSpanRow].size() > 1) {
        qCWarning(lcScore) << "tablature stem" << GetId() << "names" << m_pendingIds[kTabStemSpanRow].size()
                           << "spans";
        reader.SetCorrupt();
    }
    // A second copy is kept, because ResolveReference removes ids from it while the pending row
    // stays as read.
    m_spanIds = m_pendingIds[kTabStemSpanRow];
}

// Called with one object at a time: beams clear their stored id, notes are checked and adopted,
// and everything else goes to the duration chunk.
void CTabulatureStemChunk::ResolveReference(CScoreObject* object)
{
    if (auto* beam = dynamic_cast<CBeamChunkData*>(object); beam != nullptr) {
        // The beam links both sides when it resolves its own list.
        if (beam->IsPendingReference(CLongChunkData::kAssociatedRow, GetId()))
            m_spanIds.erase(std::remove(m_spanIds.begin(), m_spanIds.end(), beam->GetId()), m_spanIds.end());
        return;
    }
    auto* note = dynamic_cast<CTabulatureNoteChunk*>(object);
    // Objects that aren't tablature notes, and notes with id 0, are left to the base class.
    if (note == nullptr || object->GetId() == 0) {
        CDurationChunk::ResolveReference(object);
        return;
    }
    const std::vector<DWORD>& ids = m_pendingIds[kTabStemNoteRow];
    // A note this stem doesn't name is no error, so it is passed over without refusing the link.
    if (std::find(ids.begin(), ids.end(), object->GetId()) == ids.end())
        return;
    // A note named twice, or held by another stem, would sit in two chords;
    // one on a string the staff does not have has no line to stand on.
    const CMeasure* measure = GetMeasure();
    if (std::count(ids.begin(), ids.end(), object->GetId()) != 1 || note->GetStoredStemId() != GetId()
        || (measure != nullptr && note->GetString() >= TabStemLines(measure)) || !AdoptChild(*note)) {
        RefuseLink();
        return;
    }
    m_notes.push_back(note);
}

// The order and widths must match ReadBody. The note ids are written in full, as includedOnly
// reaches only the base part.
void CTabulatureStemChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CDurationChunk::WriteBody(writer, includedOnly);
    WriteEnfU16(writer, GetNoteCount());
    for (const CTabulatureNoteChunk* note : m_notes)
        WriteEnfU32(writer, note->GetId());
    // The linked beam, else the id kept as read.
    if (IsBeamed()) {
        // The count precedes the id even for a single beam, since the reader expects a list.
        WriteEnfU16(writer, 1);
        WriteEnfU32(writer, GetBeam()->GetId());
        return;
    }
    // With nothing stored this writes a count of 0, which keeps the row present for the reader.
    WriteEnfU16(writer, static_cast<int>(m_spanIds.size()));
    for (const DWORD id : m_spanIds)
        WriteEnfU32(writer, id);
}

// The body holds only the ids; the notes' own records follow here, and includedOnly is passed on
// to each of them.
void CTabulatureStemChunk::WriteChildren(CENFWriter& writer, bool includedOnly)
{
    for (CTabulatureNoteChunk* note : m_notes)
        note->WriteRecord(writer, includedOnly);
}

} // namespace ov
