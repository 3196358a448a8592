// CTupletChunkData: pieces and their layout, bracket heights over the
// members, the beam tests, the written value of the members and the fitting
// after recognition.

#include "Score/Spans/TupletChunkData.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/TupletOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/LongChunkEnd.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace ov {

namespace {

// Three steps between a bracket and the members it clears.
constexpr int kTupletClearance = 768;
// The lowest a bracket below the notes stands before its own clearance,
// and the highest one above stands at least.
constexpr int kTupletLowestBelow = 0x87FFA00;
constexpr int kTupletHighestAbove = 0x8800E00;
// The number of doublings of a 1/128 note's length GetNormalType tries.
constexpr int kTupletNormalTypeSteps = 9;

// Where a member stands in time: its measure's place in the staff and its
// event's time offset.
using TupletTime = std::pair<int, int>;

// Pairs compare by measure first and by offset only within one measure, so (2, 0) comes after (1,
// 960). A chunk without a measure gets -1 and sorts ahead of those in measures from 0 up.
TupletTime TupletTimeOf(const CDurationChunk& chunk)
{
    const CMeasure* measure = chunk.GetMeasure();
    return { measure != nullptr ? measure->GetIndexInRow() : -1, chunk.GetTimeOffset() };
}

// Moves the marker next to the chunk's vertical event: position + delta in
// the chunk's measure, without recording.
void TupletPlaceMarker(CLongChunkEnd* marker, const CDurationChunk* chunk, int delta)
{
    CMeasure* measure = chunk != nullptr ? chunk->GetMeasure() : nullptr;
    if (marker == nullptr || measure == nullptr)
        return;
    const int position = chunk->GetPosition() + delta;
    // Within one measure only the position changes. Otherwise the marker leaves its old measure,
    // if it has one, takes the new position while it is in none, and then joins the chunk's
    // measure.
    if (marker->GetMeasure() == measure) {
        marker->SetPosition(nullptr, position);
        return;
    }
    if (marker->GetMeasure() != nullptr)
        marker->DetachFromMeasure(*marker->GetMeasure(), false, nullptr);
    marker->SetPositionDirect(position);
    marker->AttachToMeasure(*measure);
}

} // namespace

void CTupletChunkData::RebuildChunks()
{
    CLongChunkEnd* start = GetStartMarker();
    CLongChunkEnd* end = GetEndMarker();
    // A span needs both markers to know its measures. With one missing, the pieces are rebuilt for
    // no measure at all.
    if (start != nullptr && end != nullptr)
        RebuildPieces(start->GetMeasure(), end->GetMeasure());
    else
        RebuildPieces(nullptr, nullptr);
    RebuildMembers();
    UpdateGeometry();
}

void CTupletChunkData::UpdateGeometry()
{
    const CLongChunkEnd* start = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    if (GetPieces().empty() || start == nullptr || end == nullptr)
        return;
    const int total = LayPiecesEndToEnd(start->GetX(), end->GetX());
    // Kept at 1 or more, even when both markers share one x.
    m_totalLength = std::max(total, 1);
}

void CTupletChunkData::RecordBracketHeight(COperationRecorder& recorder, int end, int value)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTupletParam>(*this, end, value); },
        [&] { SetBracketHeight(end, value); });
}

void CTupletChunkData::AutoBracketHeights(COperationRecorder* recorder)
{
    if (m_members.empty())
        return;
    int height = 0;
    if (IsBelow()) {
        int lowest = INT_MAX;
        for (const CDurationChunk* member : m_members)
            lowest = std::min(lowest, member->GetBottom());
        // Larger values are higher up. The limit applies after the first clearance and before the
        // second, so a bracket below stands two clearances from the lowest member but at least one
        // below the limit. A lowest bottom of 0x8800000 gives 0x87FFD00, is cut to 0x87FFA00 and
        // ends at 0x87FF700.
        height = std::min(lowest - kTupletClearance, kTupletLowestBelow) - kTupletClearance;
    } else {
        int highest = INT_MIN;
        for (const CDurationChunk* member : m_members)
            highest = std::max(highest, member->GetTop());
        // Without a positive top the bracket keeps the heights it has.
        if (highest <= 0)
            return;
        height = std::max(highest + kTupletClearance, kTupletHighestAbove);
    }
    for (const int end : { 0, 1 }) {
        if (recorder != nullptr)
            RecordBracketHeight(*recorder, end, height);
        else
            SetBracketHeight(end, height);
    }
}

bool CTupletChunkData::AnyBeamed(const std::vector<CDurationChunk*>& chunks, int first, int end)
{
    const int last = std::min(end, static_cast<int>(chunks.size()));
    for (int index = std::max(first, 0); index < last; ++index) {
        if (chunks[static_cast<std::size_t>(index)]->GetBeam() != nullptr)
            return true;
    }
    return false;
}

CBeamChunkData* CTupletChunkData::CommonBeam(const std::vector<CDurationChunk*>& chunks, int first, int end)
{
    first = std::max(first, 0);
    end = std::min(end, static_cast<int>(chunks.size()));
    // One chunk alone never counts as sharing a beam. If none of the chunks has a beam, the
    // comparisons below all agree on null, and null is returned as well.
    if (end - first < 2)
        return nullptr;
    CBeamChunkData* beam = chunks[static_cast<std::size_t>(first)]->GetBeam();
    for (int index = first + 1; index < end; ++index) {
        if (chunks[static_cast<std::size_t>(index)]->GetBeam() != beam)
            return nullptr;
    }
    return beam;
}

bool CTupletChunkData::IsWholeBeam(const std::vector<CDurationChunk*>& chunks, int first, int end)
{
    const CBeamChunkData* beam = CommonBeam(chunks, first, end);
    return beam != nullptr && beam->IsFirstStem(*chunks[static_cast<std::size_t>(first)])
        && beam->IsLastStem(*chunks[static_cast<std::size_t>(end - 1)]);
}

// Returns 0 when the members are exactly one whole beam, 1 when they share a beam that has further
// stems, and 2 otherwise, which includes a single member. The members are collected afresh instead
// of being read from m_members.
int CTupletChunkData::GetBeamGroupingMode() const
{
    const std::vector<CDurationChunk*> members = GetTupletMembers(*this);
    const int count = static_cast<int>(members.size());
    if (IsWholeBeam(members, 0, count))
        return 0;
    return CommonBeam(members, 0, count) != nullptr ? 1 : 2;
}

// Finds the note value that m_first equal units of the members' written length would have. With
// 480 ticks per quarter, three triplet eighths of 160 ticks are each scaled by 3/2 to 240; the sum
// of 720 over 3 gives a unit of 240, which is code 5 without dots. On false, code and dots are
// left untouched.
bool CTupletChunkData::GetNormalType(int ticksPerQuarter, int& code, int& dots) const
{
    if (m_members.empty() || ticksPerQuarter <= 0)
        return false;
    const TupletTime ownFirst = TupletTimeOf(*m_members.front());
    const TupletTime ownLast = TupletTimeOf(*m_members.back());
    long long sum = 0;
    for (const CDurationChunk* member : m_members) {
        long long length = member->GetLengthInUnits(ticksPerQuarter);
        for (int index = 0; index < member->GetTupletCount(); ++index) {
            const CTupletChunkData* tuplet = member->GetTuplet(index);
            if (tuplet == nullptr || tuplet->m_members.empty() || tuplet->m_second == 0)
                continue;
            const TupletTime first = TupletTimeOf(*tuplet->m_members.front());
            const TupletTime last = TupletTimeOf(*tuplet->m_members.back());
            // Tuplets strictly inside this one keep their effect; this one,
            // those around it and those overlapping it are undone.
            const bool strictlyInside = (first > ownFirst && last <= ownLast) || (first >= ownFirst && last < ownLast);
            if (tuplet != this && strictlyInside)
                continue;
            length = length * tuplet->m_first / tuplet->m_second;
        }
        sum += length;
    }
    // Members that don't divide evenly into m_first units have no single normal value.
    if (sum % m_first != 0)
        return false;
    const long long unit = sum / m_first;
    for (int step = 0; step < kTupletNormalTypeSteps; ++step) {
        const long long e = (4LL * ticksPerQuarter) << step;
        // Both sides are scaled by 128 so that the comparison stays in whole numbers. The
        // candidates rise from plain to dotted to double dotted and then double, so the first one
        // that reaches the unit is the smallest, and a unit between two values is rounded up. A
        // unit of 240 wants 30720, which 1920 doubled four times meets exactly.
        const long long wanted = 128 * unit;
        const long long lengths[] = { e, e + e / 2, e + e / 2 + e / 4 };
        for (int dotCount = 0; dotCount < 3; ++dotCount) {
            if (lengths[dotCount] >= wanted) {
                code = 9 - step;
                dots = dotCount;
                return true;
            }
        }
    }
    return false;
}

// Works directly on the tuplet and its markers, without recording. The voice comes first, since
// the members are rebuilt after it and the later steps go by their first and last member. Each
// marker move is followed by another rebuild for the same reason.
void CTupletChunkData::FitTuplet()
{
    if (m_members.empty())
        return;
    // 1. The voice of the outermost member on the bracket's side.
    const bool below = IsBelow();
    const CDurationChunk* outermost = m_members.front();
    for (const CDurationChunk* member : m_members) {
        // The comparison is strict, so among equally far members the earliest one decides the
        // voice.
        if (below ? member->GetBottom() < outermost->GetBottom() : member->GetTop() > outermost->GetTop())
            outermost = member;
    }
    m_voice = outermost->GetVoice();
    RebuildMembers();

    // A lambda, so that its early returns still lead to the final rebuild and the bracket heights.
    const auto fitEnds = [this]() {
        if (m_members.empty())
            return;
        CDurationChunk* first = m_members.front();
        CDurationChunk* last = m_members.back();
        CBeamChunkData* firstBeam = first->GetBeam();
        CBeamChunkData* lastBeam = last->GetBeam();
        // 2. Nearly a whole beam becomes the whole beam.
        const bool triplet = m_members.size() == 3 && m_text == "3";
        // Each end may miss the beam's end by one stem: members on stems 2 to 5 of a six-stem beam
        // are widened to all six. Three members with the text "3" are left out, as a triplet may
        // well be only part of a longer beam.
        if (!triplet && firstBeam != nullptr && firstBeam == lastBeam
            && (firstBeam->IsLastStem(*last) || firstBeam->IsSecondToLastStem(*last))
            && (firstBeam->IsFirstStem(*first) || firstBeam->IsSecondStem(*first))) {
            TupletPlaceMarker(GetStartMarker(), firstBeam->GetFirstStem(), -1);
            TupletPlaceMarker(GetEndMarker(), firstBeam->GetLastStem(), 1);
            RebuildMembers();
            return;
        }
        // 3. The last member opens another beam.
        if (lastBeam != nullptr && lastBeam != firstBeam && lastBeam->IsFirstStem(*last)) {
            // First and second to last at once means a beam of two stems. A tuplet of fewer than
            // three members then takes in the partner; a longer one stays as it is.
            if (lastBeam->IsSecondToLastStem(*last)) {
                if (m_members.size() < 3) {
                    TupletPlaceMarker(GetEndMarker(), lastBeam->GetLastStem(), 1);
                    RebuildMembers();
                }
            } else {
                // In a longer beam the last member is given up: the marker steps in front of it,
                // and after the rebuild it moves up right behind the new last member.
                TupletPlaceMarker(GetEndMarker(), last, -1);
                RebuildMembers();
                if (!m_members.empty()) {
                    TupletPlaceMarker(GetEndMarker(), m_members.back(), 1);
                    RebuildMembers();
                }
            }
        }
        if (m_members.empty())
            return;
        // Step 3 may have changed the members, so both ends and their beams are read again.
        first = m_members.front();
        last = m_members.back();
        firstBeam = first->GetBeam();
        lastBeam = last->GetBeam();
        // 4. The first member closes another beam.
        if (firstBeam != nullptr && firstBeam != lastBeam && firstBeam->IsLastStem(*first)) {
            // The mirror of step 3. In a beam of two stems a short tuplet reaches back to the
            // partner; in a longer beam the first member is dropped and the start marker closes up
            // in front of the next one.
            if (firstBeam->IsSecondStem(*first)) {
                if (m_members.size() < 3) {
                    TupletPlaceMarker(GetStartMarker(), firstBeam->GetFirstStem(), -1);
                    RebuildMembers();
                }
            } else {
                TupletPlaceMarker(GetStartMarker(), first, 1);
                RebuildMembers();
                if (!m_members.empty()) {
                    TupletPlaceMarker(GetStartMarker(), m_members.front(), -1);
                    RebuildMembers();
                }
            }
        }
    };
    fitEnds();
    // 5.
    RebuildMembers();
    AutoBracketHeights(nullptr);
}

} // namespace ov
