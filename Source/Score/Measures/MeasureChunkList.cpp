// CMeasure: the chunk list, kept in position order, and its lookups.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/SimpleMeasureChunk.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

namespace ov {

namespace {

bool MatchesListKind(const CScoreObject* chunk, DWORD kind)
{
    return kind == 0 || chunk->GetKind() == kind;
}

// The position a chunk of the list stands at; a chunk without one stays
// behind the chunk before it.
bool ListPositionOf(const CScoreObject* object, int& position)
{
    const CMeasureChunk* chunk = object->AsMeasureChunk();
    if (chunk == nullptr)
        return false;
    position = chunk->GetPosition();
    return true;
}

} // namespace

// A chunk already listed is left as it is and still gives true; only a refusal by AdoptChild gives
// false. The order is adopt, list, index, sort, relink clefs, time, because clefs and times are
// worked out from the sorted list.
bool CMeasure::AddChunk(CChunk& chunk)
{
    if (CMeasureChunk* measureChunk = chunk.AsMeasureChunk(); measureChunk != nullptr
        && measureChunk->GetMeasure() != this) {
        // Attaching sets the chunk's measure and calls back here.
        measureChunk->AttachToMeasure(*this);
        return true;
    }
    if (m_chunkPlaces.Find(m_chunks, &chunk) != m_chunks.end())
        return true;
    if (!AdoptChild(chunk))
        return false;
    m_chunks.push_back(&chunk);
    // Must come straight after push_back and before the sort, since the index takes the list's
    // last element as the new one.
    m_chunkPlaces.Appended(m_chunks);
    const bool clef = chunk.GetKind() == MakeKind("clef");
    // In a batch the chunk stays at the list's end, possibly out of order, until EndChunkBatch
    // does the noted work.
    if (DeferToBatchEnd(kBatchSort | kBatchTiming | (clef ? kBatchClefs : 0u)))
        return true;
    SortChunks();
    // A clef that comes in (also one moved from another measure) changes
    // the clefs in force from here on.
    if (clef)
        RelinkStaffClefs();
    RefreshSystemTiming();
    return true;
}

void CMeasure::RemoveChunk(CChunk& chunk, bool deleteChunk, CScoreObjectList* removed)
{
    // A true result means the detaching took over the removal, with the deletion and the record
    // handed on to it, so the chunk must not be touched afterwards.
    if (CMeasureChunk* measureChunk = chunk.AsMeasureChunk();
        measureChunk != nullptr && measureChunk->DetachFromMeasure(*this, deleteChunk, removed))
        return;
    // The size tells whether the chunk was listed. If not, it is neither released, recorded nor
    // deleted.
    const auto count = m_chunks.size();
    m_chunks.remove(&chunk);
    if (m_chunks.size() == count)
        return;
    m_chunkPlaces.Invalidate();
    ReleaseChild(chunk);
    if (auto* clef = dynamic_cast<CClefChunk*>(&chunk)) {
        // No measure may keep a clef that left its list as its context.
        std::vector<CMeasure*> governed = clef->GetStartMeasures();
        // Both lists are gathered into a separate vector, so the loop below does not run over the
        // clef's own lists while ForgetClef works on the measures.
        const std::vector<CMeasure*>& ending = clef->GetEndMeasures();
        governed.insert(governed.end(), ending.begin(), ending.end());
        for (CMeasure* measure : governed)
            measure->ForgetClef(*clef);
        RelinkStaffClefs();
    }
    // Without a staff only this measure is rechained, from its own start dynamic, or from none
    // when that start is the removed symbol.
    if (chunk.GetKind() == MakeKind("dyns")) {
        // No measure or vertical event may keep the symbol as the dynamic
        // in force.
        if (m_pStaff != nullptr)
            m_pStaff->RelinkDynamics();
        else
            ChainDynamic(m_pStartDynamic != &chunk ? m_pStartDynamic : nullptr);
    }
    RefreshSystemTiming();
    // The steps above still need the chunk, so it is destroyed last; with deleteChunk set, the
    // pointer recorded here is then good only as an address.
    if (removed != nullptr)
        removed->push_back(&chunk);
    if (deleteChunk)
        delete &chunk;
}

void CMeasure::BeginChunkBatch()
{
    ++m_chunkBatchDepth;
}

// Batches nest: only the outermost end runs the work, once for each flag, and an end without a
// begin does nothing. The depth is already 0 by then, so the calls below run instead of being
// noted again, though timing can still wait for ReleaseTiming.
void CMeasure::EndChunkBatch()
{
    if (m_chunkBatchDepth == 0 || --m_chunkBatchDepth > 0 || m_chunkBatchWork == 0)
        return;
    const unsigned work = std::exchange(m_chunkBatchWork, 0U);
    if ((work & kBatchSort) != 0)
        SortChunks();
    if ((work & kBatchClefs) != 0)
        RelinkStaffClefs();
    if ((work & kBatchPitchContext) != 0)
        UpdatePitchContext();
    if ((work & kBatchStacking) != 0) {
        for (CScoreObject* object : m_chunks) {
            if (CVerticalEventChunk* event = AsVerticalEvent(object))
                event->Restack();
        }
    }
    if ((work & kBatchTiming) != 0)
        RefreshSystemTiming();
}

// Returns true when the caller must stop because its work has been noted. A batch takes any work;
// outside one, a timing hold takes only a request for timing alone. AddChunk asks for sorting and
// timing together, so under a hold it still sorts at once and only its later RefreshSystemTiming
// is put off.
bool CMeasure::DeferToBatchEnd(unsigned work)
{
    if (m_chunkBatchDepth == 0 && m_timingHolds > 0 && work == kBatchTiming) {
        m_columnTimingDue = true;
        return true;
    }
    if (m_chunkBatchDepth == 0)
        return false;
    m_chunkBatchWork |= work;
    return true;
}

void CMeasure::AfterChunkMoved()
{
    // Spacing moves every event of a line; a move that keeps the order
    // leaves every note's pitch and every time as it was.
    const bool ordered = AreChunksInOrder();
    if (m_timingHolds > 0 && ordered) {
        m_measureTimingDue = true;
        return;
    }
    // The held moves are timed in the order they left, as each would have
    // been at once.
    if (std::exchange(m_measureTimingDue, false))
        UpdateTiming();
    // SortChunks returns true only when chunks changed places, the case in which events can come
    // under another clef or accidental state.
    if (SortChunks())
        UpdatePitchContext();
    UpdateTiming();
}

void CMeasure::HoldTiming()
{
    ++m_timingHolds;
}

// Only the release that brings the count to 0 does the due work. Column timing takes precedence,
// so with both flags set only RefreshSystemTiming runs. If a batch is open, that call is noted for
// the batch's end.
void CMeasure::ReleaseTiming()
{
    if (m_timingHolds == 0 || --m_timingHolds > 0)
        return;
    const bool column = std::exchange(m_columnTimingDue, false);
    const bool measure = std::exchange(m_measureTimingDue, false);
    if (column)
        RefreshSystemTiming();
    else if (measure)
        UpdateTiming();
}

void CMeasure::UpdateTimingUnlessHeld()
{
    if (m_timingHolds > 0)
        m_measureTimingDue = true;
    else
        UpdateTiming();
}

// A chunk without a position borrows that of the chunk before it, INT_MIN at the head, so it never
// breaks the order itself. Positions 0, none, 480 read as 0, 0, 480 and pass; 480, none, 0 fails
// at the last.
bool CMeasure::AreChunksInOrder() const
{
    bool ordered = true;
    int previous = INT_MIN;
    for (auto chunk = m_chunks.begin(); ordered && chunk != m_chunks.end(); ++chunk) {
        int position = previous;
        ListPositionOf(*chunk, position);
        ordered = position >= previous;
        previous = position;
    }
    return ordered;
}

bool CMeasure::SortChunks()
{
    // Lists mostly stand in order already (every load, most edits): that is
    // found without building the sort's copy.
    if (AreChunksInOrder())
        return false;
    // Keys follow the same borrowing rule as in AreChunksInOrder and are taken before anything
    // moves. For A at 480, B without a position and C at 0 the keys are 480, 480, 0; the stable
    // sort gives C, A, B, so B stays behind A and equal positions keep their order.
    std::vector<std::pair<int, CScoreObject*>> keyed;
    keyed.reserve(m_chunks.size());
    int previous = INT_MIN;
    for (CScoreObject* chunk : m_chunks) {
        int position = previous;
        ListPositionOf(chunk, position);
        keyed.emplace_back(position, chunk);
        previous = position;
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    bool reordered = false;
    // Pointers are rewritten in the existing list nodes, so iterators stay valid but stand at
    // other chunks, which is why the place index has to be dropped.
    auto listed = m_chunks.begin();
    for (const auto& entry : keyed) {
        reordered = reordered || *listed != entry.second;
        *listed++ = entry.second;
    }
    if (reordered)
        m_chunkPlaces.Invalidate();
    return reordered;
}

// Positions still win over the ids, as SortChunks runs after the reordering. With chunks 3, 5, 7
// all at one position and ids 7, 3, the result is 7, 3, 5: unnamed chunks follow in their old
// order, and ids not found are skipped.
void CMeasure::RestoreChunkOrder(const std::vector<DWORD>& ids)
{
    CScoreObjectList rest = m_chunks;
    CScoreObjectList ordered;
    for (DWORD id : ids) {
        const auto found =
            std::find_if(rest.begin(), rest.end(), [id](const CScoreObject* chunk) { return chunk->GetId() == id; });
        if (found != rest.end())
            ordered.splice(ordered.end(), rest, found);
    }
    ordered.splice(ordered.end(), rest);
    m_chunks.swap(ordered);
    m_chunkPlaces.Invalidate();
    SortChunks();
    UpdatePitchContext();
    UpdateTiming();
}

std::vector<DWORD> CMeasure::GetChunkOrder() const
{
    std::vector<DWORD> ids;
    ids.reserve(m_chunks.size());
    for (const CScoreObject* chunk : m_chunks)
        ids.push_back(chunk->GetId());
    return ids;
}

void CMeasure::SortChildren()
{
    SortChunks();
    UpdateTiming();
    CountLyricLines();
}

void CMeasure::RefreshSystemTiming()
{
    if (DeferToBatchEnd(kBatchTiming))
        return;
    if (m_pSystem != nullptr)
        m_pSystem->UpdateTiming();
    else
        UpdateTiming();
}

void CMeasure::RelinkStaffClefs()
{
    if (m_pStaff != nullptr)
        m_pStaff->RelinkClefs();
}

CChunk* CMeasure::FindChunkByKind(DWORD kind) const
{
    const auto found = std::find_if(m_chunks.begin(), m_chunks.end(),
                                    [kind](const CScoreObject* chunk) { return MatchesListKind(chunk, kind); });
    return found != m_chunks.end() ? static_cast<CChunk*>(*found) : nullptr;
}

CChunk* CMeasure::FindLastChunkByKind(DWORD kind) const
{
    const auto found = std::find_if(m_chunks.rbegin(), m_chunks.rend(),
                                    [kind](const CScoreObject* chunk) { return MatchesListKind(chunk, kind); });
    return found != m_chunks.rend() ? static_cast<CChunk*>(*found) : nullptr;
}

CChunk* CMeasure::FindNextChunk(const CChunk* after, DWORD kind) const
{
    const auto found = m_chunkPlaces.FindNext(m_chunks, after, kind);
    return found != m_chunks.end() ? static_cast<CChunk*>(*found) : nullptr;
}

CChunk* CMeasure::FindPreviousChunk(const CChunk* before, DWORD kind) const
{
    const auto found = m_chunkPlaces.FindPrevious(m_chunks, before, kind);
    return found != m_chunks.end() ? static_cast<CChunk*>(*found) : nullptr;
}

void CMeasure::VisitEventsBefore(const CChunk& chunk, bool skipGrace,
                                 const std::function<bool(const CVerticalEventChunk&)>& visit) const
{
    const auto place = m_chunkPlaces.Find(m_chunks, &chunk);
    if (place == m_chunks.end())
        return;
    // A reverse iterator made from place dereferences to the element before it, so the walk starts
    // with the nearest earlier chunk and leaves the given one out.
    for (auto earlier = std::make_reverse_iterator(place); earlier != m_chunks.rend(); ++earlier) {
        if ((*earlier)->GetKind() != MakeKind("vert"))
            continue;
        const auto* event = static_cast<const CVerticalEventChunk*>(*earlier);
        if ((!skipGrace || !event->IsGrace()) && !visit(*event))
            return;
    }
}

// Several events can share a position; fromEnd picks the last of them in list order instead of the
// first.
CVerticalEventChunk* CMeasure::FindVerticalEventAt(int position, bool skipGrace, bool fromEnd) const
{
    const auto atPosition = [position, skipGrace](CScoreObject* object) {
        const CVerticalEventChunk* event = AsVerticalEvent(object);
        return event != nullptr && event->GetPosition() == position && !(skipGrace && event->IsGrace());
    };
    if (fromEnd) {
        const auto found = std::find_if(m_chunks.rbegin(), m_chunks.rend(), atPosition);
        return found != m_chunks.rend() ? AsVerticalEvent(*found) : nullptr;
    }
    const auto found = std::find_if(m_chunks.begin(), m_chunks.end(), atPosition);
    return found != m_chunks.end() ? AsVerticalEvent(*found) : nullptr;
}

CVerticalEventChunk* CMeasure::FindVerticalEventAtTime(int time, bool fromEnd) const
{
    const auto atTime = [time](CScoreObject* object) {
        const CVerticalEventChunk* event = AsVerticalEvent(object);
        return event != nullptr && event->GetTimeOffset() == time;
    };
    if (fromEnd) {
        const auto found = std::find_if(m_chunks.rbegin(), m_chunks.rend(), atTime);
        return found != m_chunks.rend() ? AsVerticalEvent(*found) : nullptr;
    }
    const auto found = std::find_if(m_chunks.begin(), m_chunks.end(), atTime);
    return found != m_chunks.end() ? AsVerticalEvent(*found) : nullptr;
}

// A direction below 0 admits events at or before the position, above 0 at or after it, and 0 both.
// On a tie the earlier listed event wins: for 100 with events at 90 and 110, direction 0 gives 90
// and direction 1 gives 110.
CVerticalEventChunk* CMeasure::FindVerticalEventNear(int position, int direction) const
{
    CVerticalEventChunk* best = nullptr;
    LONGLONG bestDistance = 0;
    for (CScoreObject* object : m_chunks) {
        CVerticalEventChunk* event = AsVerticalEvent(object);
        if (event == nullptr || (direction < 0 && event->GetPosition() > position)
            || (direction > 0 && event->GetPosition() < position))
            continue;
        // Widened to 64 bits because the difference of two ints can overflow.
        const LONGLONG distance = std::llabs(static_cast<LONGLONG>(event->GetPosition()) - position);
        // In position order the distance falls and then rises, so the first larger one ends the
        // search.
        if (best != nullptr && distance > bestDistance)
            break;
        if (best == nullptr || distance < bestDistance) {
            best = event;
            bestDistance = distance;
        }
    }
    return best;
}

CChunk* CMeasure::FindFirstNonClef(DWORD kind) const
{
    const auto found = std::find_if(m_chunks.begin(), m_chunks.end(), [kind](const CScoreObject* chunk) {
        return MatchesListKind(chunk, kind) && chunk->GetKind() != MakeKind("clef");
    });
    return found != m_chunks.end() ? static_cast<CChunk*>(*found) : nullptr;
}

CChunk* CMeasure::FindFirstSelected(DWORD kind) const
{
    const auto found = std::find_if(m_chunks.begin(), m_chunks.end(), [kind](const CScoreObject* chunk) {
        return MatchesListKind(chunk, kind) && chunk->IsSelected();
    });
    return found != m_chunks.end() ? static_cast<CChunk*>(*found) : nullptr;
}

bool CMeasure::HasChunkOfKind(DWORD kind) const
{
    return FindChunkByKind(kind) != nullptr;
}

// An event that is not selected itself counts when IsSelectedWithin finds something in it. A
// selected key signature counts whatever kind is asked for.
bool CMeasure::HasSelection(DWORD kind) const
{
    const bool listed = std::any_of(m_chunks.begin(), m_chunks.end(), [kind](const CScoreObject* object) {
        if (object->IsSelected() && MatchesListKind(object, kind))
            return true;
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        return event != nullptr && event->IsSelectedWithin(kind);
    });
    return listed || (m_pKeySignature != nullptr && m_pKeySignature->IsSelected());
}

void CMeasure::CountKinds(std::map<DWORD, int>& counts) const
{
    for (const CScoreObject* chunk : m_chunks)
        ++counts[chunk->GetKind()];
    if (StartsKeySignature())
        ++counts[m_pKeySignature->GetKind()];
}

// Gives INT_MAX when no chunk qualifies, so a caller must test for it before using the result as a
// pitch.
int CMeasure::GetLowestPitch(DWORD kind, bool selectedOnly) const
{
    int lowest = INT_MAX;
    for (CScoreObject* object : m_chunks) {
        const auto* chunk = dynamic_cast<const CMeasureChunk*>(object);
        if (chunk != nullptr && MatchesListKind(chunk, kind) && (!selectedOnly || chunk->IsSelected()))
            lowest = std::min(lowest, chunk->GetPitch());
    }
    return lowest;
}

void CMeasure::InsertSimpleChunkNow(DWORD kind, int type, DWORD id, int position)
{
    CScoreObject* created = CreateObjectOfKind(kind, id);
    auto* symbol = dynamic_cast<CSimpleMeasureChunk*>(created);
    if (symbol == nullptr) {
        delete created;
        return;
    }
    // Type, position and width are set before attaching, because AddChunk sorts the list by
    // position as the chunk comes in.
    symbol->SetTypeDirect(type);
    symbol->SetPositionDirect(position);
    symbol->UpdateBoxWidth();
    symbol->AttachToMeasure(*this);
    // AddChunk relinks clefs but not dynamics, so a new dyns chunk needs the chain rebuilt here.
    if (kind == MakeKind("dyns")) {
        if (m_pStaff != nullptr)
            m_pStaff->RelinkDynamics();
        else
            ChainDynamic(m_pStartDynamic);
    }
}

void CMeasure::DeselectAll()
{
    for (CScoreObject* chunk : m_chunks)
        chunk->Deselect();
    if (m_pKeySignature != nullptr)
        m_pKeySignature->Deselect();
    DeselectWhole();
}

} // namespace ov
