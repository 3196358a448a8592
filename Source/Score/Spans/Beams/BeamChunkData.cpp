// CBeamChunkData: construction, the stem list, the heights, the span
// answers and the 'bea-' record.

#include "Score/Spans/Beams/BeamChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/BeamOperations.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/ObjectIds.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/Beams/BeamChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <limits>

namespace ov {

namespace {

// Keeps a beam's stem list and its two end heights in step with the stems' own links to the beam
// and with the per-measure pieces, and carries list and heights to and from the stored record.
// Associating or deassociating a stem changes list and link together, then rebuilds the pieces and
// lays them out. Loading goes in stages: PrepareRead empties the pending ids, ReadBody collects
// them, ResolveReference turns each into a linked stem, and SortChildren puts the stems in order.
// SetBeamHeight stores the heights, and GetHeightAt interpolates between them.
bool BeamIsStemKind(DWORD kind)
{
    return kind == MakeKind("stem") || kind == MakeKind("tstm");
}

} // namespace

CBeamChunkData::CBeamChunkData(DWORD id) : CLongChunkData(MakeKind("bea-"), id) {}

CBeamChunkData::~CBeamChunkData()
{
    DeleteChunks(m_chunks);
    // Each stem's SetBeam lays its heads out again; work on a copy.
    const std::vector<CDurationChunk*> stems = std::move(m_stems);
    // From here on the beam lists no stems, so whatever SetBeam sets off below finds an empty
    // beam.
    m_stems.clear();
    for (CDurationChunk* stem : stems) {
        // A stem that already names another beam keeps that link.
        if (stem->GetBeam() == this)
            stem->SetBeam(nullptr);
    }
}

CBeamChunkData* CBeamChunkData::Create(COperationRecorder* recorder, CStaff& staff)
{
    const DWORD kind = MakeKind("bea-");
    DWORD id = 0;
    if (recorder != nullptr) {
        id = recorder->NewId();
        if (recorder->HasUndoHistory())
            recorder->Perform(std::make_unique<COpLongChunkCreate>(staff, kind, id));
        else
            staff.CreateLongChunkData(kind, id);
    } else {
        // The staff draws from its score's counter; a grid outside any
        // score counts on its own.
        CSystemManager* manager = staff.GetManager();
        LONG* counter = staff.GetIdCounter();
        if (counter != nullptr)
            id = NextObjectId(*counter);
        else if (manager != nullptr)
            id = manager->NewId();
        staff.CreateLongChunkData(kind, id);
    }
    // Both ways of creating leave the beam in the staff's span list, so it is looked up by its id;
    // an id the staff does not hold, or one of another class, gives null.
    return dynamic_cast<CBeamChunkData*>(staff.FindSpanData(id));
}

// --- Stems ---

CDurationChunk* CBeamChunkData::GetNextStem(const CDurationChunk& stem) const
{
    const auto found = std::find(m_stems.begin(), m_stems.end(), &stem);
    // The test against end() comes first, so found + 1 is formed only for a stem that is in the
    // list.
    return found != m_stems.end() && found + 1 != m_stems.end() ? *(found + 1) : nullptr;
}

CDurationChunk* CBeamChunkData::GetPreviousStem(const CDurationChunk& stem) const
{
    const auto found = std::find(m_stems.begin(), m_stems.end(), &stem);
    return found != m_stems.end() && found != m_stems.begin() ? *(found - 1) : nullptr;
}

bool CBeamChunkData::IsFirstStem(const CDurationChunk& stem) const
{
    return !m_stems.empty() && m_stems.front() == &stem;
}

bool CBeamChunkData::IsLastStem(const CDurationChunk& stem) const
{
    return !m_stems.empty() && m_stems.back() == &stem;
}

bool CBeamChunkData::IsSecondStem(const CDurationChunk& stem) const
{
    return m_stems.size() >= 2 && m_stems[1] == &stem;
}

bool CBeamChunkData::IsSecondToLastStem(const CDurationChunk& stem) const
{
    // With five stems this is index 3; with two it is index 0, so the first stem is then also the
    // second-to-last.
    return m_stems.size() >= 2 && m_stems[m_stems.size() - 2] == &stem;
}

bool CBeamChunkData::IsOnTablatureStaff() const
{
    return GetStaff() != nullptr && GetStaff()->IsTablature();
}

bool CBeamChunkData::IsGraceBeam() const
{
    const CVerticalEventChunk* event = m_stems.empty() ? nullptr : m_stems.front()->GetVerticalEvent();
    return event != nullptr && event->IsGrace();
}

bool CBeamChunkData::IsFirstStemDown() const
{
    const CStemChunk* stem = m_stems.empty() ? nullptr : AsStem(m_stems.front());
    return stem != nullptr && stem->IsStemDown();
}

// All refusals come before the first change, so a false answer leaves stem and beam as they were.
// A stem already in this beam passes, is not listed again, and still causes a rebuild.
bool CBeamChunkData::AssociateWithSpan(CChunk& chunk)
{
    auto* stem = dynamic_cast<CDurationChunk*>(&chunk);
    if (stem == nullptr || !BeamIsStemKind(chunk.GetKind())
        || (stem->GetBeam() != nullptr && stem->GetBeam() != this))
        return false;
    stem->SetBeam(this);
    if (std::find(m_stems.begin(), m_stems.end(), stem) == m_stems.end())
        m_stems.push_back(stem);
    // RebuildChunks sorts the list, which is why the stem could simply be appended; UpdateGeometry
    // then measures the pieces just made, so it must come second.
    RebuildChunks();
    UpdateGeometry();
    return true;
}

bool CBeamChunkData::DeassociateFromSpan(CChunk& chunk)
{
    auto* stem = dynamic_cast<CDurationChunk*>(&chunk);
    if (stem == nullptr || std::find(m_stems.begin(), m_stems.end(), stem) == m_stems.end())
        return false;
    m_stems.erase(std::remove(m_stems.begin(), m_stems.end(), stem), m_stems.end());
    if (stem->GetBeam() == this)
        stem->SetBeam(nullptr);
    RebuildChunks();
    UpdateGeometry();
    return true;
}

void CBeamChunkData::ForgetStem(CDurationChunk& stem)
{
    m_stems.erase(std::remove(m_stems.begin(), m_stems.end(), &stem), m_stems.end());
    // Each piece holds raw stem pointers of its own; erasing the stem from m_stems alone would
    // leave one dangling.
    for (CBeamChunk* chunk : m_chunks)
        chunk->RemoveStem(stem);
}

void CBeamChunkData::SortStems()
{
    if (m_stems.size() < 2)
        return;
    struct Keyed {
        int column;
        int position;
        CDurationChunk* stem;
    };
    const auto keyOf = [](CDurationChunk* stem) {
        const CMeasure* measure = stem->GetMeasure();
        const CSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
        // A stem without a measure or system gets column -1 and sorts ahead of those in real
        // columns. The column outweighs the position: (2, 480) comes before (3, 0).
        return Keyed{ system != nullptr ? system->GetIndex() : -1, stem->GetPosition(), stem };
    };
    const auto before = [](const Keyed& left, const Keyed& right) {
        return left.column != right.column ? left.column < right.column : left.position < right.position;
    };
    // A loaded or built beam lists its stems in order already: a stable
    // sort would leave them as they are, so nothing is copied then.
    bool sorted = true;
    Keyed previous = keyOf(m_stems.front());
    for (std::size_t index = 1; index < m_stems.size() && sorted; ++index) {
        const Keyed next = keyOf(m_stems[index]);
        // Equal keys count as in order; only a stem that belongs strictly before its predecessor
        // forces the sort.
        sorted = !before(next, previous);
        previous = next;
    }
    if (sorted)
        return;
    std::vector<Keyed> keyed;
    keyed.reserve(m_stems.size());
    for (CDurationChunk* stem : m_stems)
        keyed.push_back(keyOf(stem));
    // The keys were taken once per stem, so comparing does not walk from stem to system again.
    // Stems with equal keys keep their present order.
    std::stable_sort(keyed.begin(), keyed.end(), before);
    for (std::size_t index = 0; index < keyed.size(); ++index)
        m_stems[index] = keyed[index].stem;
}

// --- Heights ---

void CBeamChunkData::SetBeamHeight(int kind, int height)
{
    // Any kind other than kStartHeight addresses the end height.
    int& own = kind == kStartHeight ? m_startHeight : m_endHeight;
    int& other = kind == kStartHeight ? m_endHeight : m_startHeight;
    own = height;
    // Both ends must carry the same staff selector, because GetHeightAt subtracts them and a
    // differing selector would count as an enormous rise. Only the selector bits of the other end
    // change: with a new height of 0x20801000, an other end of 0x8801400 becomes 0x20801400.
    if ((other & kSelectorMask) != (height & kSelectorMask))
        other = (other & ~kSelectorMask) | (height & kSelectorMask);
    UpdateGeometry();
}

void CBeamChunkData::SetStartHeight(COperationRecorder& recorder, int height)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpBeamPitchEx>(*this, kStartHeight, height); },
        [&] { SetBeamHeight(kStartHeight, height); });
}

void CBeamChunkData::SetEndHeight(COperationRecorder& recorder, int height)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpBeamPitchEx>(*this, kEndHeight, height); },
        [&] { SetBeamHeight(kEndHeight, height); });
}

// Interpolates linearly from the first stem. With a start of 0x8801000, an end of 0x8801400 and a
// length of 400, the rise is 1024, so along = 100 adds 256 and gives 0x8801100, one staff step
// further.
int CBeamChunkData::GetHeightAt(int along) const
{
    // Converted to double before subtracting, so two heights far apart cannot overflow an int.
    const double rise = static_cast<double>(m_endHeight) - m_startHeight;
    // The total length is -1 until a layout sets it; the lower bound of 1 keeps the division
    // defined.
    const int length = std::max(m_totalLength, 1);
    // A damaged file can place a stem far outside the beam's length.
    const double height = m_startHeight + along * rise / length;
    // Converting a double outside the int range is undefined, hence the clamp before the cast.
    return static_cast<int>(std::clamp(height, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// --- Span answers ---

bool CBeamChunkData::IsComplete() const
{
    return !m_stems.empty() || !m_chunks.empty();
}

bool CBeamChunkData::IsValid() const
{
    // Stricter than IsComplete: a beam with one stem is complete but not valid.
    return HasSeveralStems();
}

int CBeamChunkData::GetVoice() const
{
    return m_stems.empty() ? -1 : m_stems.front()->GetVoice();
}

void CBeamChunkData::CollectChunks(CScoreObjectList& list) const
{
    list.insert(list.end(), m_chunks.begin(), m_chunks.end());
}

CLongChunk* CBeamChunkData::GetFirstChunk() const
{
    return m_chunks.empty() ? nullptr : m_chunks.front();
}

CLongChunk* CBeamChunkData::GetLastChunk() const
{
    return m_chunks.empty() ? nullptr : m_chunks.back();
}

// --- Record ---

bool CBeamChunkData::IsIncluded() const
{
    return std::count_if(m_stems.begin(), m_stems.end(), [](const CDurationChunk* stem) { return stem->IsIncluded(); })
        >= 2;
}

void CBeamChunkData::PrepareRead()
{
    CLongChunkData::PrepareRead();
    // ReadBody appends to this row, so ids left over from an earlier read would be taken for stems
    // of this record.
    m_pendingIds[kAssociatedRow].clear();
}

void CBeamChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    const int count = ReadEnfU16(reader);
    std::vector<DWORD>& ids = m_pendingIds[kAssociatedRow];
    // Stops as soon as the reader reports corruption, so a damaged count cannot fill the list with
    // up to 65535 meaningless ids.
    for (int index = 0; index < count && !reader.IsCorrupt(); ++index)
        ids.push_back(ReadEnfU32(reader));
    m_startHeight = ReadEnfI32(reader);
    m_endHeight = ReadEnfI32(reader);
}

void CBeamChunkData::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    // Ids outside the stem row belong to the base class, which resolves its own references.
    if (id == 0 || !IsPendingReference(kAssociatedRow, id)) {
        CLongChunkData::ResolveReference(object);
        return;
    }
    const std::vector<DWORD>& ids = m_pendingIds[kAssociatedRow];
    CChunk* chunk = object->AsChunk();
    CDurationChunk* stem = chunk != nullptr ? chunk->AsDurationChunk() : nullptr;
    if (stem == nullptr && object->GetKind() == MakeKind("tstm") && std::count(ids.begin(), ids.end(), id) == 1) {
        // A tablature stem kept as its record: the list is written back
        // as it was read.
        m_keepsStoredStems = true;
        // The whole list is kept, including the stems that do get linked, because m_stems will
        // lack this one and could not reproduce the record.
        m_storedStemIds = ids;
        return;
    }
    // A stem named twice, or not a stem, or one of another beam, would be
    // beamed twice or make a beam of what cannot be beamed.
    if (stem == nullptr || !BeamIsStemKind(object->GetKind()) || std::count(ids.begin(), ids.end(), id) != 1
        || (stem->GetBeam() != nullptr && stem->GetBeam() != this)) {
        qCWarning(lcScore) << "beam" << GetId() << "names object" << id << "that it cannot beam";
        RefuseLink();
        return;
    }
    // Only the link and the list entry are made here; no piece is built, since further stems may
    // still be resolved.
    stem->SetBeam(this);
    if (m_stems.empty())
        m_stems.reserve(ids.size());
    m_stems.push_back(stem);
}

void CBeamChunkData::SortChildren()
{
    // ResolveReference appends stems in the order it is called, so the list is brought into column
    // order here.
    SortStems();
}

void CBeamChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    std::vector<DWORD> ids;
    if (m_keepsStoredStems) {
        ids = m_storedStemIds;
    } else {
        for (const CDurationChunk* stem : m_stems)
            ids.push_back(stem->GetId());
    }
    // The count precedes the ids and the heights follow them, start first; ReadBody relies on
    // exactly this order.
    WriteEnfU16(writer, static_cast<int>(ids.size()));
    for (const DWORD id : ids)
        WriteEnfU32(writer, id);
    WriteEnfI32(writer, m_startHeight);
    WriteEnfI32(writer, m_endHeight);
}

void CBeamChunkData::DropLinks()
{
    CLongChunkData::DropLinks();
    // A load that drops the beam may keep its stems.
    for (CDurationChunk* stem : m_stems) {
        if (stem->GetBeam() == this)
            stem->SetBeam(nullptr);
    }
    // With the list empty, the destructor finds no stems left to visit.
    m_stems.clear();
    DeleteChunks(m_chunks);
}

bool CBeamChunkData::KeepsStoredIds() const
{
    return m_keepsStoredStems;
}

} // namespace ov
