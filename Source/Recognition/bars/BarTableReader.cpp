// CBarTableReader: a part's measure columns as bar tables, system by
// system. Positions are the page pixels the recognition kept on each chunk
// (CRecogRect); ticks are 43008 per quarter note.

#include "Recognition/bars/BarTableReader.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/RecogRect.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace ov {

namespace {

// An event that no rectangle places stands nowhere on the page.
constexpr int kNowhere = INT_MIN / 4;

// A box without a page or without width places nothing; its height is not asked.
bool Placed(const CRecogRect& rect)
{
    return rect.HasPage() && rect.GetRight() > rect.GetLeft();
}

// The comparisons are strict, so boxes that only touch along an edge do not overlap: one ending at
// 100 and one starting at 100 stand apart.
bool Overlap(const CRecogRect& a, const CRecogRect& b)
{
    return a.GetPage() == b.GetPage() && a.GetLeft() < b.GetRight() && b.GetLeft() < a.GetRight()
           && a.GetTop() < b.GetBottom() && b.GetTop() < a.GetBottom();
}

// The box that places the chunk: its first head's for a chord, its own for
// a rest.
CRecogRect PlaceOf(const CDurationChunk& chunk)
{
    // A chord takes the first head that has a usable box. With none it gets an empty box, which
    // Placed refuses, rather than the box of its stem.
    if (const auto* stem = dynamic_cast<const CStemChunk*>(&chunk)) {
        for (int n = 0; n < stem->GetNoteCount(); ++n) {
            if (const CNoteChunk* head = stem->GetNoteHead(n); head != nullptr && Placed(head->GetRecogRect()))
                return head->GetRecogRect();
        }
        return CRecogRect();
    }
    return chunk.GetRecogRect();
}

// Every note and rest of the measure.
std::set<const CDurationChunk*> DurationChunksOf(const CMeasure& measure)
{
    // Grace notes are gathered here too, though ReadStaff makes no table events of them: they
    // still count as neighbours under a beam and as ink beside a rest.
    std::set<const CDurationChunk*> chunks;
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        for (int slot = 0; event != nullptr && slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            const CChunk* voice = event->GetVoiceChunk(slot);
            if (const CDurationChunk* chunk = voice != nullptr ? voice->AsDurationChunk() : nullptr)
                chunks.insert(chunk);
        }
    }
    return chunks;
}

// The boxes of the heads and rests of the measure, with the chunk each
// belongs to.
std::vector<std::pair<const CDurationChunk*, CRecogRect>> BoxesOf(const CMeasure& measure)
{
    std::vector<std::pair<const CDurationChunk*, CRecogRect>> boxes;
    for (const CDurationChunk* chunk : DurationChunksOf(measure)) {
        // A chord can give several boxes, its own and one for each placed head. Each is paired
        // with its chunk so that a rest can leave out its own box when it looks for overlaps.
        if (Placed(chunk->GetRecogRect()))
            boxes.emplace_back(chunk, chunk->GetRecogRect());
        if (const auto* stem = dynamic_cast<const CStemChunk*>(chunk)) {
            for (int n = 0; n < stem->GetNoteCount(); ++n) {
                if (const CNoteChunk* head = stem->GetNoteHead(n); head != nullptr && Placed(head->GetRecogRect()))
                    boxes.emplace_back(chunk, head->GetRecogRect());
            }
        }
    }
    return boxes;
}

// One measure as read: its table bar, the chunks in the same voice and event order, the leftmost
// and rightmost event middles, and the heights of its heads. While nothing is placed, left stays
// greater than right and page stays -1.
struct SReadStaff {
    SStaffBar bar;
    std::vector<std::vector<CDurationChunk*>> chunks;
    int left = INT_MAX;
    int right = INT_MIN;
    int page = -1;
    std::vector<int> heads;
};

SReadStaff ReadStaff(const CMeasure& measure)
{
    SReadStaff staff;
    // Each slot keeps its voice even when empty, so a voice index in the table is the slot number.
    staff.bar.voices.resize(CVerticalEventChunk::kVoiceCount);
    staff.chunks.resize(CVerticalEventChunk::kVoiceCount);
    const auto boxes = BoxesOf(measure);
    const std::set<const CDurationChunk*> own = DurationChunksOf(measure);
    std::map<const void*, int> beams;
    int events = 0;
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        // Grace notes take no place in the bar's time, and leaving them out here also keeps them
        // from the count that finds a lone whole rest.
        if (event == nullptr || event->IsGrace())
            continue;
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            CChunk* voice = event->GetVoiceChunk(slot);
            CDurationChunk* chunk = voice != nullptr ? voice->AsDurationChunk() : nullptr;
            if (chunk == nullptr)
                continue;
            ++events;
            SBarEvent read;
            // The onset is the one the score's timing gave the event, so the part must have been
            // timed before it is read.
            read.onset = event->GetTimeOffset();
            read.code = chunk->GetDurationCode();
            read.dots = chunk->GetDots();
            read.ticks = chunk->GetDurationTicks(true);
            read.rest = chunk->GetKind() == MakeKind("rest");
            read.tuplet = chunk->GetTupletCount() > 0;
            if (const CBeamChunkData* beam = chunk->GetBeam(); beam != nullptr) {
                // Beams are numbered as first met, and a beam met again keeps its number: beams A,
                // B, A give 0, 1, 0.
                read.beam = beams.emplace(beam, int(beams.size())).first->second;
                const CDurationChunk* next = beam->GetNextStem(*chunk);
                // The next stem under the beam is no chunk of this measure, so the beam crosses
                // the barline. The last stem of a beam has no next one and does not run on.
                read.beamRunsOn = next != nullptr && own.count(next) == 0;
            }
            const CRecogRect place = PlaceOf(*chunk);
            // A box from 100 to 112 gives 106. An event without a place gets a negative x, at
            // which CJointVoiceFit gives up the whole column.
            read.x = Placed(place) ? (place.GetLeft() + place.GetRight()) / 2 : kNowhere;
            if (Placed(place)) {
                staff.left = std::min(staff.left, read.x);
                staff.right = std::max(staff.right, read.x);
                staff.page = place.GetPage();
            }
            if (const auto* stem = dynamic_cast<const CStemChunk*>(chunk)) {
                read.stemUp = !stem->IsStemDown();
                const CRecogRect& line = stem->GetRecogRect();
                // Height is asked of a stem's line instead of width, as its end is what is wanted;
                // without it stemEnd stays 0.
                if (line.HasPage() && line.GetBottom() > line.GetTop())
                    read.stemEnd = read.stemUp ? line.GetTop() : line.GetBottom();
                read.arcEnd = stem->GetSlurCount() > 0 || stem->HasTies();
                for (int n = 0; n < stem->GetNoteCount(); ++n) {
                    if (const CNoteChunk* head = stem->GetNoteHead(n); head != nullptr && Placed(head->GetRecogRect()))
                        staff.heads.push_back(head->GetRecogRect().GetBottom() - head->GetRecogRect().GetTop());
                }
            }
            if (read.rest && Placed(place)) {
                read.overlapsInk = std::any_of(boxes.begin(), boxes.end(), [&](const auto& box) {
                    return box.first != chunk && Overlap(box.second, place);
                });
            }
            // Event and chunk are added together: CBarMendWriter finds the chunk by the event's
            // index, so the two lists must never differ in length or order.
            staff.bar.voices[std::size_t(slot)].events.push_back(read);
            staff.chunks[std::size_t(slot)].push_back(chunk);
        }
    }
    // A whole rest alone in its bar rests for the whole bar.
    if (events == 1) {
        // The count runs over all voices, so a whole rest with notes in another voice keeps its
        // plain length. With one event in the bar, the loops reach just that one.
        for (SBarVoice& voice : staff.bar.voices) {
            for (SBarEvent& event : voice.events)
                event.wholeBarRest = event.rest && event.code == kDurationWhole && event.dots == 0;
        }
    }
    return staff;
}

int SignatureTicks(const CSystem& column)
{
    const auto* signature = dynamic_cast<const CTimeSignatureChunk*>(column.GetTimeSignature());
    return signature != nullptr ? signature->GetMeasureTicks() : 0;
}

// 6/8 and 12/16 are compound; 3/8 is not, its numerator being no more than 3, nor is 6/4, its
// denominator being under 8.
bool IsCompound(const CSystem& column)
{
    const auto* signature = dynamic_cast<const CTimeSignatureChunk*>(column.GetTimeSignature());
    return signature != nullptr && signature->GetNumerator() > 3 && signature->GetNumerator() % 3 == 0
           && signature->GetDenominator() >= 8;
}

} // namespace

// Goes through the columns in score order, reads each one's staves first and only then decides
// whether it opens a new system, as that depends on where its events stand.
std::vector<SReadSystem> CBarTableReader::Read(const CSystemManager& grid)
{
    std::vector<SReadSystem> systems;
    // The right edge and page of the last column that had a placed event; columns without one
    // leave them as they are.
    int lastRight = INT_MIN;
    int lastPage = -1;
    std::vector<int> heads;
    // Closes the system last opened: its staff space is taken as the middle one of its sorted head
    // heights, so a few odd boxes hardly move it. Heights 18, 20, 21 and 40 give 21; no heads give
    // 0.
    const auto finish = [&systems, &heads] {
        if (systems.empty())
            return;
        std::sort(heads.begin(), heads.end());
        systems.back().bars.spacing = heads.empty() ? 0 : heads[heads.size() / 2];
        heads.clear();
    };
    for (int index = 0; index < grid.GetSystemCount(); ++index) {
        CSystem* column = grid.GetSystem(index);
        SBarColumn bars;
        bars.signature = SignatureTicks(*column);
        bars.compound = IsCompound(*column);
        bars.number = index + 1;
        bars.opening = index == 0;
        std::vector<CMeasure*> measures;
        std::vector<std::vector<std::vector<CDurationChunk*>>> chunks;
        int left = INT_MAX;
        int right = INT_MIN;
        int page = -1;
        std::vector<int> columnHeads;
        // A multi-measure rest and a measure repeating the one before have
        // no events of their own to fit.
        for (int row = 0; column->GetMultiRest() < 2 && row < column->GetMeasureCount(); ++row) {
            CMeasure* measure = column->GetMeasure(row);
            // Rows left out here shift the table's staff numbers against the score's rows, so a
            // staff index leads back to its measure only through the measures list.
            if (measure == nullptr || !measure->IsVisible()
                || (measure->GetStaff() != nullptr && measure->GetStaff()->IsOssia()))
                continue;
            if (measure->IsRepeatLast()) {
                // An empty bar holds the staff's place, so the staves below keep their index and
                // the column its staff count.
                bars.staves.emplace_back();
                chunks.emplace_back();
                measures.push_back(nullptr);
                continue;
            }
            SReadStaff staff = ReadStaff(*measure);
            left = std::min(left, staff.left);
            right = std::max(right, staff.right);
            if (staff.page >= 0)
                page = staff.page;
            columnHeads.insert(columnHeads.end(), staff.heads.begin(), staff.heads.end());
            bars.staves.push_back(std::move(staff.bar));
            chunks.push_back(std::move(staff.chunks));
            measures.push_back(measure);
        }
        const bool placed = left <= right;
        // With the last events ending at 1800, a column starting at 150 opens a system, as does
        // another page or staff count. A column with nothing placed stays in the system before it,
        // unless it is the very first.
        const bool newSystem = systems.empty()
                               || (placed && (page != lastPage || left < lastRight
                                              || bars.staves.size() != systems.back().bars.columns.back().staves.size()));
        if (newSystem) {
            // Must come before the new system is added, since finish writes to the last one in the
            // list.
            finish();
            SReadSystem system;
            system.bars.page = page + 1;
            // Counts on while the page stays the same and starts again from 1 on another.
            system.bars.system = !systems.empty() && systems.back().bars.page == page + 1 ? systems.back().bars.system + 1 : 1;
            systems.push_back(std::move(system));
        }
        if (placed) {
            lastRight = right;
            lastPage = page;
        }
        // Added only now, so that the heads of a column opening a system count towards that
        // system's staff space and not the one before.
        heads.insert(heads.end(), columnHeads.begin(), columnHeads.end());
        SReadSystem& system = systems.back();
        // The four lists grow together, one entry a column. This also means that no system is left
        // without a column, which the staff count comparison above relies on.
        system.bars.columns.push_back(std::move(bars));
        system.columns.push_back(column);
        system.measures.push_back(std::move(measures));
        system.chunks.push_back(std::move(chunks));
    }
    // No later column closes the last system, so it gets its staff space here.
    finish();
    return systems;
}

} // namespace ov
