// CBeamChunkData: the per-measure pieces, their extents, the beam-imposed
// stem lengths and the levels of every piece.

#include "Score/Spans/Beams/BeamChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Beams/BeamChunk.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// A piece made while a score is built takes its id from that score's own
// counter, through its grid; none without a grid.
DWORD BeamNewPieceId(CMeasure& measure)
{
    CSystemManager* manager = measure.GetSystemManager();
    return manager != nullptr ? manager->NewId() : 0;
}

} // namespace

// Brings the pieces in line with the stems: one piece per measure from the first stem's to the
// last's, then the stems handed out to them. Stems in measures 3, 3 and 5 give pieces for 3, 4 and
// 5, the middle one without stems. Without stems, or if an outer stem has no measure, the old
// pieces are all deleted.
void CBeamChunkData::RebuildChunks()
{
    // Sorting comes first: the front and back stems mark the range of measures, and the walk below
    // expects stems of one measure side by side.
    SortStems();
    std::vector<CBeamChunk*> old = std::move(m_chunks);
    m_chunks.clear();
    CMeasure* first = m_stems.empty() ? nullptr : m_stems.front()->GetMeasure();
    CMeasure* last = m_stems.empty() ? nullptr : m_stems.back()->GetMeasure();
    if (first != nullptr && last != nullptr) {
        for (CMeasure* measure = first; measure != nullptr; measure = measure->GetNext()) {
            // A piece that already stands in the measure is kept with its id. Taking it out of the
            // old list protects it from DeleteChunks, which gets what remains.
            const auto reused = std::find_if(old.begin(), old.end(), [measure](const CBeamChunk* chunk) {
                return chunk->GetMeasure() == measure;
            });
            CBeamChunk* chunk = nullptr;
            if (reused != old.end()) {
                chunk = *reused;
                old.erase(reused);
            } else {
                chunk = new CBeamChunk(BeamNewPieceId(*measure), this);
                chunk->PlaceInMeasure(measure);
            }
            m_chunks.push_back(chunk);
            if (measure == last)
                break;
        }
    }
    DeleteChunks(old);

    // Reused pieces still hold the stems of the previous build, so they are emptied before stems
    // are added.
    for (CBeamChunk* chunk : m_chunks)
        chunk->ClearStems();
    // The walk over the pieces only moves forward; the stems of one
    // measure follow each other and go to their piece together.
    std::size_t at = 0;
    for (auto run = m_stems.cbegin(); run != m_stems.cend();) {
        const CMeasure* measure = (*run)->GetMeasure();
        const auto runEnd = std::find_if(run, m_stems.cend(),
                                         [measure](const CDurationChunk* stem) { return stem->GetMeasure() != measure; });
        // The search runs on its own index. If no piece has this measure, the run is skipped and
        // the position stays put for the next run, instead of being lost at the end of the list.
        std::size_t probe = at;
        while (probe < m_chunks.size() && m_chunks[probe]->GetMeasure() != measure)
            ++probe;
        if (probe < m_chunks.size()) {
            at = probe;
            m_chunks[at]->AddStems(run, runEnd);
        }
        run = runEnd;
    }
}

// Needs the pieces from RebuildChunks. Extents come first because stem lengths are read off the
// beam at a distance along it; levels come last because they use the final extents.
void CBeamChunkData::UpdateGeometry()
{
    if (m_chunks.empty())
        return;
    // A stem that turns to meet the beam moves its line to the other side
    // of its heads: the extents are measured again once the stems have
    // their lengths.
    LayoutExtents();
    // At most one correction is made: a second measuring follows if a stem turned, and the lengths
    // are set again only if that measuring changed something.
    if (LayoutStemLengths() && LayoutExtents())
        LayoutStemLengths();
    const CStemChunk* firstStem = m_stems.empty() ? nullptr : AsStem(m_stems.front());
    const CStemChunk* lastStem = m_stems.empty() ? nullptr : AsStem(m_stems.back());
    // Read after the lengths are settled, so these values describe the stems as they now meet the
    // beam.
    m_naturalStart = firstStem != nullptr ? firstStem->GetStemEnd() : 0;
    m_naturalRise = firstStem != nullptr && lastStem != nullptr ? lastStem->GetStemEnd() - m_naturalStart : 0;
    for (std::size_t index = 0; index < m_chunks.size(); ++index)
        LayoutLevels(index);
}

// Gives each piece its extent and the beam length before and after it, and tells whether anything
// changed. With the first stem at 300 in a measure 1000 wide, a middle measure of 800 and the last
// stem at 200, the lengths are 700, 800 and 200. The total is 1700, and the middle piece has 700
// before it and 200 after.
bool CBeamChunkData::LayoutExtents()
{
    // Every piece runs from 0 to its measure's width but the first, which
    // starts at the first stem, and the last, which ends at the last stem.
    const std::size_t count = m_chunks.size();
    const int firstX = m_stems.empty() ? 0 : GetStemX(*m_stems.front());
    const int lastX = m_stems.empty() ? 0 : GetStemX(*m_stems.back());
    const auto startOf = [this, firstX](std::size_t index) { return index == 0 && !m_stems.empty() ? firstX : 0; };
    const auto endOf = [this, count, lastX](std::size_t index) {
        if (index + 1 == count && !m_stems.empty())
            return lastX;
        const CMeasure* measure = m_chunks[index]->GetMeasure();
        return measure != nullptr ? measure->GetWidth() : 0;
    };
    // The total has to be known before the main loop, which works out the length after a piece by
    // subtraction.
    int total = 0;
    for (std::size_t index = 0; index < count; ++index)
        total += endOf(index) - startOf(index);
    bool changed = false;
    int before = 0;
    for (std::size_t index = 0; index < count; ++index) {
        CBeamChunk& chunk = *m_chunks[index];
        const int start = startOf(index);
        const int end = endOf(index);
        const int length = end - start;
        const int after = total - before - length;
        // The comparison must precede SetGeometry, which overwrites the old values.
        changed = changed || chunk.GetStartX() != start || chunk.GetEndX() != end
            || chunk.GetLengthBefore() != before || chunk.GetLengthAfter() != after;
        chunk.SetGeometry(start, end, before, after);
        before += length;
    }
    // The length is kept at 1 or more, even for a single stem, whose beam runs from its x to the
    // same x.
    changed = changed || m_totalLength != std::max(total, 1);
    m_totalLength = std::max(total, 1);
    return changed;
}

// Sets every note stem's end on the beam line and returns true if a stem changed direction, which
// tells UpdateGeometry to measure again.
bool CBeamChunkData::LayoutStemLengths()
{
    const bool firstDown = IsFirstStemDown();
    bool turned = false;
    for (const CBeamChunk* chunk : m_chunks) {
        const std::vector<CDurationChunk*>& stems = chunk->GetStems();
        // Stem positions count from the measure, but the beam starts at its first stem, so that
        // offset is taken off where no length lies before the piece. With the first stem at 300, a
        // stem at 500 is 200 along the beam; one at 100 in a piece with 700 before it is 800
        // along.
        const int d = chunk->GetLengthBefore() == 0 && !stems.empty() ? GetStemX(*stems.front()) : 0;
        for (CDurationChunk* stem : stems) {
            CStemChunk* noteStem = AsStem(stem);
            if (noteStem == nullptr)
                continue;
            const bool down = noteStem->IsStemDown();
            noteStem->SetStemEnd(GetHeightAt(chunk->GetLengthBefore() + GetStemX(*stem) - d), firstDown);
            turned = turned || down != noteStem->IsStemDown();
        }
    }
    return turned || firstDown != IsFirstStemDown();
}

// Works out how many beam lines reach each stem of a piece from the left and from the right. The
// neighbours across the piece's borders count too, so a beam continues over a barline.
void CBeamChunkData::LayoutLevels(std::size_t index)
{
    CBeamChunk& chunk = *m_chunks[index];
    const std::vector<CDurationChunk*>& stems = chunk.GetStems();
    const CDurationChunk* previous = nullptr;
    // Pieces without stems are passed over, so the neighbour may lie several measures back; the
    // search forward does the same.
    for (std::size_t before = index; before-- > 0 && previous == nullptr;) {
        if (!m_chunks[before]->GetStems().empty())
            previous = m_chunks[before]->GetStems().back();
    }
    const CDurationChunk* next = nullptr;
    for (std::size_t after = index + 1; after < m_chunks.size() && next == nullptr; ++after) {
        if (!m_chunks[after]->GetStems().empty())
            next = m_chunks[after]->GetStems().front();
    }

    // The stems sit at 1 to size, between a slot for the incoming neighbour and one for the
    // outgoing. A missing neighbour leaves its slot with 0 lines, which lets the loops below run
    // without special cases at the ends.
    std::vector<CBeamChunk::SLevel> levels(stems.size() + 2);
    CBeamChunk::SLevel& incoming = levels.front();
    CBeamChunk::SLevel& outgoing = levels.back();
    if (previous != nullptr)
        incoming.right = incoming.own = GetLines(*previous);
    for (std::size_t at = 0; at < stems.size(); ++at) {
        CBeamChunk::SLevel& level = levels[at + 1];
        level.x = GetStemX(*stems[at]);
        level.own = GetLines(*stems[at]);
        level.hook = stems[at]->GetHalfBeamDirection() == 0 ? 1 : 0;
    }
    if (next != nullptr) {
        outgoing.x = chunk.GetEndX() - chunk.GetStartX();
        outgoing.left = outgoing.own = GetLines(*next);
    }
    for (std::size_t at = 1; at <= stems.size(); ++at) {
        CBeamChunk::SLevel& level = levels[at];
        // Two neighbours share the smaller of their line counts. Own counts 1, 3, 1 give the
        // middle stem 1 on both sides, leaving two lines for the partial beam below.
        level.left = std::min(level.own, levels[at - 1].own);
        level.right = std::min(level.own, levels[at + 1].own);
    }
    // A stem with more lines than either neighbour shares gets a partial
    // beam on one side.
    for (std::size_t at = 1; at <= stems.size(); ++at) {
        CBeamChunk::SLevel& level = levels[at];
        if (level.own <= level.left || level.own <= level.right)
            continue;
        const bool lastInChunk = at == stems.size();
        const bool firstWithoutIncoming = at == 1 && incoming.own == 0;
        // The partial beam goes right if something follows and the stem either has no left
        // neighbour or has hook 0; otherwise it goes left. For counts 1, 3, 1 with hook 1, the
        // middle stem ends with left 3 and right 1.
        if ((!lastInChunk || outgoing.own > 0) && (firstWithoutIncoming || level.hook == 0))
            level.right = level.own;
        else
            level.left = level.own;
    }
    chunk.SetLevels(std::move(levels));
}

bool CBeamChunkData::IsFirstBeamChunk(const CBeamChunk& chunk) const
{
    return !m_chunks.empty() && m_chunks.front() == &chunk;
}

bool CBeamChunkData::IsLastBeamChunk(const CBeamChunk& chunk) const
{
    return !m_chunks.empty() && m_chunks.back() == &chunk;
}

// Finds the piece by the stem's address; null if the stem has not been handed to a piece.
CBeamChunk* CBeamChunkData::FindChunkOf(const CDurationChunk& stem) const
{
    for (CBeamChunk* chunk : m_chunks) {
        const std::vector<CDurationChunk*>& stems = chunk->GetStems();
        if (std::find(stems.begin(), stems.end(), &stem) != stems.end())
            return chunk;
    }
    return nullptr;
}

int CBeamChunkData::GetStemX(const CDurationChunk& stem)
{
    if (const CStemChunk* noteStem = AsStem(&stem))
        return noteStem->GetX(-1);
    return stem.GetX();
}

int CBeamChunkData::GetLines(const CDurationChunk& stem)
{
    // Code 5 gives one line and code 6 two; codes up to 4 give none.
    return std::max(stem.GetDurationCode() - 4, 0);
}

void CBeamChunkData::DeleteChunks(std::vector<CBeamChunk*>& chunks)
{
    // The caller's list is emptied before the first piece is destroyed, so it holds no pointers to
    // deleted pieces. Each piece also lets go of its stems and its beam before its destructor
    // runs.
    const std::vector<CBeamChunk*> doomed = std::move(chunks);
    chunks.clear();
    for (CBeamChunk* chunk : doomed) {
        chunk->ClearStems();
        chunk->ForgetSpanData();
        delete chunk;
    }
}

} // namespace ov
