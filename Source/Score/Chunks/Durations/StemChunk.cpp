// CStemChunk: construction, the head list, the chunk answers and the
// record.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ListNeighbours.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Score.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Systems/NoteRecord.h"

#include <algorithm>

namespace ov {

namespace {

// File versions from which the record holds articulation byte 9, bytes 13
// and 14, and the half-beam direction.
constexpr WORD kStemVersionByte9 = 513;
constexpr WORD kStemVersionOrnamentAccidentals = 517;
constexpr WORD kStemVersionHalfBeam = 519;
// Pending rows: 0 the vertical event (the duration chunk's), 1 note ids,
// 2 span ids.
constexpr std::size_t kStemNoteRow = 1;
constexpr std::size_t kStemSpanRow = 2;
// The longest stem stored, either way, in 1/256 staff steps: 4096 steps,
// far beyond any page.
constexpr int kMaxStoredStemLength = 0x100000;
// Articulation bytes of the playback percentages.
constexpr std::size_t kStemStaccatoByte = CArticulationSet::kStaccatoLength;
constexpr std::size_t kStemTenutoByte = CArticulationSet::kTenutoLength;
constexpr std::size_t kStemAccentByte = CArticulationSet::kAccentVelocity;

// Looks at the kind alone. The type is a separate question that AsNote answers, which is why the
// loops over the heads test its result for null.
bool StemIsNote(const CScoreObject& object)
{
    return object.GetKind() == MakeKind("note");
}

} // namespace

// Codes below kFirstCodeWithLine start with a length of 0, the others with the default length. The
// layout is brought up to date at once, while the head list is still empty.
CStemChunk::CStemChunk(DWORD id, int durationCode)
    : CDurationChunk(MakeKind("stem"), id, durationCode, 0),
      m_articulations(CArticulationSet::CreateDefault()),
      m_stemLength(durationCode >= kFirstCodeWithLine ? kDefaultLength : 0)
{
    UpdateNoteLayout();
}

// Unlinks the stem from the spans that point to it before its own parts go, then deletes the
// heads, which it owns. The beam, the tremolo and the ottavas are told to forget the stem; slurs,
// trills and dynamic spans leave through the stem's own remove methods.
CStemChunk::~CStemChunk()
{
    if (GetBeam() != nullptr)
        GetBeam()->ForgetStem(*this);
    if (m_pTremolo != nullptr)
        m_pTremolo->ForgetStem(*this);
    for (CAll8ChunkData* ottava : m_ottavas)
        ottava->ForgetStem(*this);
    // The loop runs over a copy because RemoveSlur works on the stem's links, and a change to the
    // member list would upset the iteration. The same holds for the trills and dynamic spans
    // below.
    const std::vector<CSlurChunkData*> slurs = m_slurs;
    for (CSlurChunkData* slur : slurs)
        RemoveSlur(*slur);
    const std::vector<CTrillChunkData*> trills = m_trills;
    for (CTrillChunkData* trill : trills)
        RemoveTrill(*trill);
    const std::vector<CDynamicCommonChunkData*> dynamicSpans = m_dynamicSpans;
    for (CDynamicCommonChunkData* span : dynamicSpans)
        RemoveDynamicSpan(*span);
    // The member list is emptied before the first delete, so that nothing reached from a dying
    // head can find deleted heads in it.
    const std::vector<CChunk*> notes = m_notes;
    m_notes.clear();
    for (CChunk* note : notes)
        delete note;
}

// An index below 0 or past the end gives null.
CChunk* CStemChunk::GetNote(int index) const
{
    return index >= 0 && index < GetNoteCount() ? m_notes[static_cast<std::size_t>(index)] : nullptr;
}

CChunk* CStemChunk::FirstNote() const
{
    return m_notes.empty() ? nullptr : m_notes.front();
}

CChunk* CStemChunk::LastNote() const
{
    return m_notes.empty() ? nullptr : m_notes.back();
}

// Null asks for the first head, so a walk over the chord can start from null.
CChunk* CStemChunk::NextNote(const CChunk* note) const
{
    return note == nullptr ? FirstNote() : NextInList(m_notes, note);
}

// A chunk that is not a head by AsNote counts as position 0 and so sorts before the heads with
// positive codes.
int CStemChunk::GetNotePosition(const CChunk* note)
{
    const auto* head = AsNote(note);
    return head != nullptr ? head->GetPosition() : 0;
}

// Whatever can refuse the head comes first: the kind, then the adoption. A false therefore leaves
// list and layout untouched, and the caller keeps the head. Once true is returned the stem owns it
// and deletes it in its destructor.
bool CStemChunk::AddNote(CChunk& note)
{
    if (!StemIsNote(note) || !AdoptChild(note))
        return false;
    // The head learns its stem before the list is refreshed, so that sorting, layout and
    // restacking see it fully linked.
    if (auto* head = AsNote(&note))
        head->SetStem(this);
    m_notes.push_back(&note);
    RefreshNotes();
    auto* base = dynamic_cast<CNoteBaseChunk*>(&note);
    // MIDI comes last and only inside a measure; a stem that is not yet placed takes its heads
    // without attaching them.
    if (CMeasure* measure = GetMeasure(); base != nullptr && measure != nullptr)
        base->AttachMidiNote(*measure);
    return true;
}

// Undoes AddNote in reverse, without deleting the head: after a true the caller has to see to it.
// A head that is not in the list gives false and changes nothing.
bool CStemChunk::RemoveNote(CChunk& note)
{
    const auto found = std::find(m_notes.begin(), m_notes.end(), &note);
    if (found == m_notes.end())
        return false;
    auto* base = dynamic_cast<CNoteBaseChunk*>(&note);
    // The MIDI note is detached while the head still has its stem and parent.
    if (CMeasure* measure = GetMeasure(); base != nullptr && measure != nullptr)
        base->DetachMidiNote(*measure);
    m_notes.erase(found);
    ReleaseChild(note);
    if (auto* head = AsNote(&note))
        head->SetStem(nullptr);
    RefreshNotes();
    return true;
}

CNoteChunk* CStemChunk::AddNewNote(DWORD id)
{
    // The smart pointer holds the head until the stem has accepted it, so a refused head is
    // deleted on return. After the release the stem is the only owner.
    auto note = std::make_unique<CNoteChunk>(id, 0, 0);
    if (!AddNote(*note))
        return nullptr;
    return note.release();
}

// Brings the cached pitches up to date. CollectNoteValues and FindNoteByPitch read that cache and
// do not compute the pitch anew.
void CStemChunk::SyncNotePitches()
{
    for (CChunk* note : m_notes) {
        if (auto* head = AsNote(note))
            head->RefreshMidiPitch();
    }
}

// Appends to the values already in the vector, from the lowest head to the highest.
void CStemChunk::CollectNoteValues(std::vector<int>& values) const
{
    for (const CChunk* note : m_notes) {
        if (const auto* head = AsNote(note))
            values.push_back(head->GetCachedMidiPitch());
    }
}

// Asks each head for its pitch instead of taking the cached one, so the record does not depend on
// an earlier SyncNotePitches.
void CStemChunk::CollectNotes(CNoteRecord& record) const
{
    for (CChunk* note : m_notes) {
        if (auto* head = AsNote(note))
            record.AddHead(*head, head->GetMidiPitch(true));
    }
}

void CStemChunk::SortNotes()
{
    RefreshNotes();
}

// Restores everything that depends on the head list, and has to run after each change to it or to
// a head's position. Heads at equal positions keep the order in which they came.
void CStemChunk::RefreshNotes()
{
    const auto below = [](const CChunk* left, const CChunk* right) {
        return GetNotePosition(left) < GetNotePosition(right);
    };
    // Heads mostly come in from the bottom up: an ordered list needs no
    // sorting buffer.
    if (!std::is_sorted(m_notes.begin(), m_notes.end(), below))
        std::stable_sort(m_notes.begin(), m_notes.end(), below);
    // The extremes are read from the two ends of the list, so they must follow the sort. The event
    // restacks last, when the stem's own layout is settled.
    UpdateExtremes();
    UpdateNoteLayout();
    if (CVerticalEventChunk* event = GetVerticalEvent())
        event->Restack();
}

// An empty list keeps the old extremes, so whoever reads them has to test for heads first, as the
// three staff queries below do.
void CStemChunk::UpdateExtremes()
{
    if (m_notes.empty())
        return;
    m_lowestPosition = GetNotePosition(m_notes.front());
    m_highestPosition = GetNotePosition(m_notes.back());
}

// The lowest head is enough: the staff above has the largest selector, so when the lowest code
// carries it, so do the codes sorted after it. By the same reasoning IsOnStaffBelow looks at the
// highest head. A chord spread over two staves answers no to all three queries.
bool CStemChunk::IsOnStaffAbove() const
{
    return !m_notes.empty() && (m_lowestPosition & CNoteChunk::kStaffAbove) != 0;
}

bool CStemChunk::IsOnStaffBelow() const
{
    return !m_notes.empty() && (m_highestPosition & CNoteChunk::kStaffBelow) != 0;
}

bool CStemChunk::IsOnOwnStaff() const
{
    return !m_notes.empty() && (m_lowestPosition & CNoteChunk::kOwnStaff) != 0
        && (m_highestPosition & CNoteChunk::kOwnStaff) != 0;
}

// Compares cached pitches and gives the lowest-placed match when several heads share the pitch.
CChunk* CStemChunk::FindNoteByPitch(int pitch) const
{
    for (CChunk* note : m_notes) {
        const auto* head = AsNote(note);
        if (head != nullptr && head->GetCachedMidiPitch() == pitch)
            return note;
    }
    return nullptr;
}

// Adds to the caller's totals without resetting them, so that several stems can be summed. Heads
// without a recognised rectangle are left out of both numbers and do not pull the average down:
// widths of 20 and 22 add 42 to the sum and 2 to the count.
void CStemChunk::SumHeadWidths(int& sum, int& count) const
{
    for (const CChunk* note : m_notes) {
        const auto* head = AsNote(note);
        if (head == nullptr || head->GetRecogRect().GetPage() == CRecogRect::kNoPage)
            continue;
        sum += head->GetRecogRect().GetRight() - head->GetRecogRect().GetLeft();
        ++count;
    }
}

int CStemChunk::GetParam(int number) const
{
    switch (number) {
    case kParamHalfBeamDirection:
        return GetHalfBeamDirection();
    case kParamStaccatoLength:
        // The articulation bytes are signed. The cast reads a stored 200 as 200, where the plain
        // element would give -56.
        return static_cast<BYTE>(m_articulations[kStemStaccatoByte]);
    case kParamTenutoLength:
        return static_cast<BYTE>(m_articulations[kStemTenutoByte]);
    case kParamAccentVelocity:
        return static_cast<BYTE>(m_articulations[kStemAccentByte]);
    default:
        return CDurationChunk::GetParam(number);
    }
}

void CStemChunk::SetParamRaw(int number, int value)
{
    // Limits the percentages to what one byte holds: 300 is stored as 255 and -5 as 0. The other
    // parameters use the value as it was passed.
    const auto percent = static_cast<signed char>(std::clamp(value, 0, 0xFF));
    switch (number) {
    case kParamHalfBeamDirection:
        SetHalfBeamDirectionRaw(value != 0 ? 1 : 0);
        break;
    case kParamStaccatoLength:
        m_articulations[kStemStaccatoByte] = percent;
        break;
    case kParamTenutoLength:
        m_articulations[kStemTenutoByte] = percent;
        break;
    case kParamAccentVelocity:
        m_articulations[kStemAccentByte] = percent;
        break;
    default:
        CDurationChunk::SetParamRaw(number, value);
        break;
    }
    CMeasure* measure = GetMeasure();
    // Reached after each parameter, including those of the base class. A measure without a MIDI
    // object has nothing to refresh.
    if (measure == nullptr || measure->GetMidiObject() == nullptr)
        return;
    const CScore* score = measure->GetScore();
    if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
        midi->RefreshMeasure(*measure);
}

bool CStemChunk::IsSounding() const
{
    return true;
}

bool CStemChunk::HasContent() const
{
    return !m_notes.empty();
}

// Searches the heads only; the stem's own id is not found here.
CChunk* CStemChunk::FindChild(DWORD id)
{
    for (CChunk* note : m_notes) {
        if (note->GetId() == id)
            return note;
    }
    return nullptr;
}

void CStemChunk::Select()
{
    CDurationChunk::Select();
    for (CChunk* note : m_notes)
        note->Select();
}

void CStemChunk::Deselect()
{
    CDurationChunk::Deselect();
    for (CChunk* note : m_notes)
        note->Deselect();
}

void CStemChunk::SetIncluded(bool included)
{
    CDurationChunk::SetIncluded(included);
    for (CChunk* note : m_notes)
        note->SetIncluded(included);
}

// Unlike the selection methods above, this one clears the heads' marks as well, where Unmark is
// called on the stem alone.
void CStemChunk::UnmarkAll()
{
    Unmark();
    for (CChunk* note : m_notes)
        note->Unmark();
}

// The heads go into the list before their stem.
void CStemChunk::CollectInto(CScoreObjectList& list)
{
    for (CChunk* note : m_notes)
        note->CollectInto(list);
    list.push_back(this);
}

// Lets go of the heads without deleting them. Since the list is then empty, the destructor does
// not delete them either, so another owner has to do it.
void CStemChunk::DropLinks()
{
    CDurationChunk::DropLinks();
    m_notes.clear();
    m_slurs.clear();
    m_trills.clear();
    // A load that drops the stem may keep its tremolo.
    if (m_pTremolo != nullptr)
        m_pTremolo->ForgetStem(*this);
    // Cleared so that the destructor does not ask the tremolo to forget the stem a second time.
    m_pTremolo = nullptr;
    m_ottavas.clear();
}

// True while ids read from the record have not been struck off by a beam or tremolo; WriteBody
// writes those back as they were read.
bool CStemChunk::KeepsStoredIds() const
{
    return !m_spanIds.empty();
}

void CStemChunk::SortChildren()
{
    RefreshNotes();
}

// Empties the rows so that no id of an earlier read can claim an object.
void CStemChunk::PrepareRead()
{
    CDurationChunk::PrepareRead();
    m_pendingIds[kStemNoteRow].clear();
    m_pendingIds[kStemSpanRow].clear();
}

// Is offered loaded objects one at a time and takes in the heads named in the pending note row.
// For a beam or tremolo it only strikes the id from the kept list, because those spans make the
// link themselves. Objects that are not notes go on to the base class, which looks for the
// vertical event.
void CStemChunk::ResolveReference(CScoreObject* object)
{
    const std::vector<DWORD>& ids = m_pendingIds[kStemNoteRow];
    // Heads, by far the most objects a stem is offered, are known from
    // their kind and type at once; a beam or tremolo from its kind before
    // the search that confirms it.
    CNoteChunk* head = AsNote(object);
    const DWORD kind = object->GetKind();
    // The id is struck off only when the beam names this stem too. It would otherwise be written
    // twice, once for the linked beam and once from the kept ids; a one-sided reference stays in
    // the list as read.
    if (auto* beam = head == nullptr && kind == MakeKind("bea-") ? dynamic_cast<CBeamChunkData*>(object) : nullptr;
        beam != nullptr) {
        // The beam links both sides when it resolves its own list.
        if (beam->IsPendingReference(CLongChunkData::kAssociatedRow, GetId()))
            m_spanIds.erase(std::remove(m_spanIds.begin(), m_spanIds.end(), beam->GetId()), m_spanIds.end());
        return;
    }
    if (auto* tremolo = head == nullptr && kind == MakeKind("tre-") ? dynamic_cast<CLongTremoloChunkData*>(object)
                                                                    : nullptr;
        tremolo != nullptr) {
        // The tremolo links both sides when it resolves its own ids.
        if (tremolo->IsPendingReference(CLongChunkData::kAssociatedRow, GetId()))
            m_spanIds.erase(std::remove(m_spanIds.begin(), m_spanIds.end(), tremolo->GetId()), m_spanIds.end());
        return;
    }
    CChunk* chunk = head != nullptr ? head : object->AsChunk();
    if (chunk == nullptr || !StemIsNote(*object) || object->GetId() == 0) {
        CDurationChunk::ResolveReference(object);
        return;
    }
    // A head that this stem does not name is ignored and is no error, as it may belong to another
    // chord.
    if (std::find(ids.begin(), ids.end(), object->GetId()) == ids.end())
        return;
    // A head named twice, or held by another stem, would sit in two chords.
    if (std::count(ids.begin(), ids.end(), object->GetId()) != 1 || !AdoptChild(*chunk)) {
        RefuseLink();
        return;
    }
    if (head != nullptr)
        head->SetStem(this);
    // Reserved once, at the first head, for as many as the record names.
    if (m_notes.empty())
        m_notes.reserve(ids.size());
    m_notes.push_back(chunk);
    // The list names the heads from the bottom up, as they are saved: an
    // ordered list needs no sorting buffer.
    const auto below = [](const CChunk* left, const CChunk* right) {
        return GetNotePosition(left) < GetNotePosition(right);
    };
    // The list is put in order after each head because this method cannot tell which is the last.
    // Layout and restacking are left to RefreshNotes, which SortChildren calls.
    if (!std::is_sorted(m_notes.begin(), m_notes.end(), below))
        std::stable_sort(m_notes.begin(), m_notes.end(), below);
    UpdateExtremes();
}

// Reads the fields in the order WriteBody writes them. What an older version lacks stays as it
// was, which in a new stem means the constructor's defaults: version 513 brings byte 9, but
// neither bytes 13 and 14 nor the half-beam direction.
void CStemChunk::ReadBody(CENFReader& reader)
{
    CDurationChunk::ReadBody(reader);
    const WORD version = reader.GetVersion();
    for (std::size_t index = 0; index <= 8; ++index)
        m_articulations[index] = static_cast<signed char>(ReadEnfU8(reader));
    if (version >= kStemVersionByte9)
        m_articulations[9] = static_cast<signed char>(ReadEnfU8(reader));
    // These three are stored as accent, staccato, tenuto, so they are addressed by name and not by
    // a running index.
    m_articulations[kStemAccentByte] = static_cast<signed char>(ReadEnfU8(reader));
    m_articulations[kStemStaccatoByte] = static_cast<signed char>(ReadEnfU8(reader));
    m_articulations[kStemTenutoByte] = static_cast<signed char>(ReadEnfU8(reader));
    if (version >= kStemVersionOrnamentAccidentals) {
        m_articulations[13] = static_cast<signed char>(ReadEnfU8(reader));
        m_articulations[14] = static_cast<signed char>(ReadEnfU8(reader));
    }
    m_stemLength = ReadEnfI32(reader);
    if (version >= kStemVersionHalfBeam)
        SetHalfBeamDirectionRaw(ReadEnfU8(reader));
    // Only ids are read here; the objects are linked later, through ResolveReference.
    for (const std::size_t row : { kStemNoteRow, kStemSpanRow })
        reader.ReadIdList(m_pendingIds[row]);
    // A beam and a tremolo at most; a length the layout adds to a head's
    // code times 256 within 32 bits.
    if (m_pendingIds[kStemSpanRow].size() > 2 || m_stemLength < -kMaxStoredStemLength
        || m_stemLength > kMaxStoredStemLength) {
        qCWarning(lcScore) << "stem" << GetId() << "names" << m_pendingIds[kStemSpanRow].size()
                           << "spans and is" << m_stemLength << "long";
        reader.SetCorrupt();
    }
    // A second copy, which shrinks as spans are resolved, while the pending row keeps the ids as
    // they were read.
    m_spanIds = m_pendingIds[kStemSpanRow];
}

// Tests no version: the fields that ReadBody makes conditional are all written, so the file has to
// carry a version of at least 519 for the two to agree.
void CStemChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CDurationChunk::WriteBody(writer, includedOnly);
    for (std::size_t index = 0; index <= 9; ++index)
        WriteEnfU8(writer, static_cast<BYTE>(m_articulations[index]));
    for (const std::size_t index : { kStemAccentByte, kStemStaccatoByte, kStemTenutoByte })
        WriteEnfU8(writer, static_cast<BYTE>(m_articulations[index]));
    WriteEnfU8(writer, static_cast<BYTE>(m_articulations[13]));
    WriteEnfU8(writer, static_cast<BYTE>(m_articulations[14]));
    WriteEnfI32(writer, m_stemLength);
    WriteEnfU8(writer, GetHalfBeamDirection());
    // The count comes before the ids, as the list reader needs it. The heads are written in list
    // order, from the bottom up, which spares the next load the sorting.
    WriteEnfU16(writer, GetNoteCount());
    for (const CChunk* note : m_notes)
        WriteEnfU32(writer, note->GetId());
    // The beam's id first, the tremolo's, then the ids still kept as read.
    WriteEnfU16(writer, static_cast<int>(m_spanIds.size()) + (IsBeamed() ? 1 : 0) + (m_pTremolo != nullptr ? 1 : 0));
    // Each id written from here on must be included in the count above, or the reader loses its
    // place. A linked beam with one id still kept as read makes 1 + 1 = 2.
    if (IsBeamed())
        WriteEnfU32(writer, GetBeam()->GetId());
    if (m_pTremolo != nullptr)
        WriteEnfU32(writer, m_pTremolo->GetId());
    for (const DWORD id : m_spanIds)
        WriteEnfU32(writer, id);
}

// The body holds only the ids of the heads; their full records are written here.
void CStemChunk::WriteChildren(CENFWriter& writer, bool includedOnly)
{
    for (CChunk* note : m_notes)
        note->WriteRecord(writer, includedOnly);
}

} // namespace ov
