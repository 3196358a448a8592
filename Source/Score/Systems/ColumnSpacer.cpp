#include "Score/Systems/ColumnSpacer.h"

#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace ov {

namespace column_spacing {

constexpr int kEnd = CMeasureChunk::kMeasureEnd;
// A fit that leaves less than a quarter of the measure free asks for more
// width, unless the column was widened already.
constexpr int kLeastFreeSpace = kEnd / 4;
constexpr double kWidening = 1.25;

// Chunks that keep their place: text, and the markers that follow the
// notes they are attached to.
constexpr std::array<DWORD, 15> kFixedKinds = {
    MakeKind("text"), MakeKind("acc["), MakeKind("acc]"), MakeKind("al8["), MakeKind("al8]"),
    MakeKind("cre["), MakeKind("cre]"), MakeKind("dyn["), MakeKind("dyn]"), MakeKind("slu["),
    MakeKind("slu]"), MakeKind("tri["), MakeKind("tri]"), MakeKind("tup["), MakeKind("tup]"),
};

// Room products and sums saturate at the 32-bit range: an absurd line
// spacing or a one-unit column must not overflow.
int Saturate(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// u x extent / 4 in integer arithmetic.
int QuarterUnits(int unit, int extent)
{
    return Saturate(static_cast<long long>(unit) * extent / 4);
}

bool IsClef(const CScoreObject* object)
{
    return object != nullptr && object->GetKind() == MakeKind("clef");
}

int KeyOf(const CVerticalEventChunk& event)
{
    return event.GetTimeOffset() - event.GetGraceBorrow();
}

// The chunks of the measure in list order; moving one can reorder the
// measure's own list.
std::vector<CMeasureChunk*> ChunksOf(const CMeasure& measure)
{
    std::vector<CMeasureChunk*> chunks;
    chunks.reserve(measure.GetChunks().size());
    for (CScoreObject* object : measure.GetChunks()) {
        if (CMeasureChunk* chunk = object->AsMeasureChunk())
            chunks.push_back(chunk);
    }
    return chunks;
}

// The column's duration for the fit: its filled duration, or the time
// signature's when the column keeps to it and it is not shorter.
int FitDuration(const CSystem& column)
{
    int duration = column.GetFilledDuration();
    const auto* signature = dynamic_cast<const CTimeSignatureChunk*>(column.GetTimeSignature());
    if (column.UsesLock() && signature != nullptr) {
        const long long denominator = signature->GetDenominator();
        const long long signatureDuration =
            denominator == 0 ? CMeasure::kWholeNote
                             : signature->GetNumerator() * static_cast<long long>(CMeasure::kWholeNote) / denominator;
        if (signatureDuration >= duration)
            duration = Saturate(signatureDuration);
    }
    return duration;
}

// How far a grace column following another stands from that column's
// right edge: the gap of a dot and one unit's air, then its accidentals.
long long GraceLeadAfter(int unit, const CVerticalEventChunk& grace)
{
    return 2LL * unit + QuarterUnits(unit, grace.GetMaxAccidentalExtent());
}

// The room a grace column following another takes: its lead and its heads.
long long GraceRoomAfter(int unit, const CVerticalEventChunk& grace)
{
    return GraceLeadAfter(unit, grace) + QuarterUnits(unit, grace.GetMaxRightExtent());
}

// Whether the chunk at the index is a grace column that no main column
// follows in its measure: the grace notes ending a measure (a trill's
// close).
bool IsTrailingGrace(const std::vector<CMeasureChunk*>& chunks, std::size_t index)
{
    const CVerticalEventChunk* grace = AsVerticalEvent(chunks[index]);
    if (grace == nullptr || !grace->IsGrace())
        return false;
    return std::none_of(chunks.begin() + static_cast<std::ptrdiff_t>(index) + 1, chunks.end(),
                        [](const CMeasureChunk* later) {
                            const CVerticalEventChunk* event = AsVerticalEvent(later);
                            return event != nullptr && !event->IsGrace();
                        });
}

} // namespace column_spacing

using namespace column_spacing;

CColumnSpacer::CColumnSpacer(CSystem& column, COperationRecorder& recorder)
    : m_lastRow(column.GetMeasureCount() - 1)
    , m_column(column)
    , m_recorder(recorder)
{
    const CSystemManager* manager = column.GetManager();
    const CDrawSettings settings(manager != nullptr ? manager->GetSettings() : nullptr);
    m_mayWiden = !settings.Bool(kConstrainWidthsSetting, true);
}

void CColumnSpacer::Run()
{
    Collect();
    if (!Fit()) {
        if (m_requiredWidth != 0 && m_mayWiden) {
            m_requiredWidth = std::max(m_requiredWidth, kEnd);
            const double widened = std::ceil(m_requiredWidth / 32768.0 * kWidening * m_column.GetWidth());
            m_column.Resize(m_recorder, Saturate(static_cast<long long>(std::min<double>(widened, INT_MAX))));
        }
        Collect();
        if (!Fit())
            return;
    }
    Apply();
}

void CColumnSpacer::FitWidthToNotes()
{
    Collect();
    long long total = 0;
    for (const TSpacingSlot& slot : m_slots)
        total += static_cast<long long>(slot.leftSpace) + slot.rightSpace;
    if (total <= 0 || FitDuration(m_column) == 0)
        return;
    // Slot spaces are fractions of the current width; the width they take
    // whole is the same at any width.
    const double fitted =
        std::ceil(static_cast<double>(total) * m_column.GetWidth() / static_cast<double>(kEnd - kLeastFreeSpace));
    const int width = Saturate(static_cast<long long>(std::min<double>(fitted, INT_MAX)));
    if (width > 0 && width != m_column.GetWidth())
        m_column.Resize(m_recorder, width);
}

CMeasure* CColumnSpacer::SpacedMeasure(int row) const
{
    CMeasure* measure = m_column.GetMeasure(row);
    return measure != nullptr && !measure->IsOnOssiaStaff() ? measure : nullptr;
}

void CColumnSpacer::Collect()
{
    m_slots.clear();
    m_slotIndex.clear();
    for (int row = 0; row < m_column.GetMeasureCount(); ++row) {
        if (const CMeasure* measure = SpacedMeasure(row))
            CollectMeasure(*measure, row);
    }
    m_slotIndex.clear();
    // Each key has one slot: the slots in time order.
    std::sort(m_slots.begin(), m_slots.end(), [](const TSpacingSlot& a, const TSpacingSlot& b) { return a.key < b.key; });
}

void CColumnSpacer::CollectMeasure(const CMeasure& measure, int row)
{
    const int unit = measure.GetSpacingUnit();
    const std::vector<CMeasureChunk*> chunks = ChunksOf(measure);
    for (std::size_t index = 0; index < chunks.size(); ++index) {
        const CVerticalEventChunk* event = AsVerticalEvent(chunks[index]);
        if (event == nullptr || event->IsGrace())
            continue;
        long long left = QuarterUnits(unit, event->GetMaxAccidentalExtent());
        for (std::size_t before = index; before-- > 0;) {
            if (const CVerticalEventChunk* grace = AsVerticalEvent(chunks[before])) {
                if (!grace->IsGrace())
                    break;
                left += QuarterUnits(unit, grace->GetMaxAccidentalExtent());
                left += QuarterUnits(unit, grace->GetMaxRightExtent());
            } else if (IsClef(chunks[before]) && chunks[before]->GetPosition() != 0) {
                left += 3LL * unit;
            }
        }
        long long right = QuarterUnits(unit, event->GetMaxRightExtent());
        std::size_t last = index;
        for (std::size_t after = index + 1; after < chunks.size() && IsTrailingGrace(chunks, after); ++after) {
            right += GraceRoomAfter(unit, *AsVerticalEvent(chunks[after]));
            last = after;
        }
        if (last + 1 == chunks.size())
            right += unit;
        const int key = KeyOf(*event);
        if (key == 0)
            left += 2LL * unit;
        AddSlot(key, Saturate(left), Saturate(right), row, event->GetPosition());
    }
}

void CColumnSpacer::AddSlot(int key, int left, int right, int row, int position)
{
    const auto found = m_slotIndex.find(key);
    if (found != m_slotIndex.end()) {
        TSpacingSlot& slot = m_slots[found->second];
        slot.leftSpace = std::max(slot.leftSpace, left);
        slot.rightSpace = std::max(slot.rightSpace, right);
        int& old = slot.oldPositions[static_cast<std::size_t>(row)];
        if (old == TSpacingSlot::kNoEvent)
            old = position;
        return;
    }
    m_slotIndex.emplace(key, m_slots.size());
    TSpacingSlot slot;
    slot.key = key;
    slot.leftSpace = left;
    slot.rightSpace = right;
    slot.oldPositions.assign(static_cast<std::size_t>(m_column.GetMeasureCount()), TSpacingSlot::kNoEvent);
    slot.oldPositions[static_cast<std::size_t>(row)] = position;
    m_slots.push_back(std::move(slot));
}

const TSpacingSlot* CColumnSpacer::FindSlot(int key) const
{
    const auto found = std::lower_bound(m_slots.begin(), m_slots.end(), key,
                                        [](const TSpacingSlot& slot, int wanted) { return slot.key < wanted; });
    return found != m_slots.end() && found->key == key ? &*found : nullptr;
}

bool CColumnSpacer::Fit()
{
    long long total = 0;
    for (const TSpacingSlot& slot : m_slots)
        total += static_cast<long long>(slot.leftSpace) + slot.rightSpace;
    const int duration = FitDuration(m_column);
    if (duration == 0)
        return false;
    const long long free = kEnd - total;
    if (free < 0 || (m_requiredWidth == 0 && free < kLeastFreeSpace)) {
        m_requiredWidth = Saturate(total);
        return false;
    }
    const double perTick = static_cast<double>(free) / duration;
    double x = 0.0;
    int previousKey = 0;
    for (TSpacingSlot& slot : m_slots) {
        x += (static_cast<double>(slot.key) - previousKey) * perTick + slot.leftSpace;
        slot.newPosition = static_cast<int>(x);
        x += slot.rightSpace;
        previousKey = slot.key;
    }
    return true;
}

void CColumnSpacer::Apply()
{
    for (int row = m_firstRow; row <= m_lastRow; ++row) {
        CMeasure* measure = SpacedMeasure(row);
        if (measure == nullptr)
            continue;
        // Events that refuse their targets make room for each other one
        // neighbour per pass; chunks whose neighbours keep refusing could
        // push each other back and forth for ever, so the passes end after
        // a generous bound. The measure is timed once its chunks stand.
        measure->HoldTiming();
        const std::size_t passes = (measure->GetChunks().size() + 1) * 4;
        for (std::size_t pass = 0; pass < passes; ++pass) {
            const bool eventsMoved = PlaceEvents(*measure);
            const bool othersMoved = PlaceGraceEventsAndClefs(*measure, row);
            if (!eventsMoved && !othersMoved)
                break;
        }
        PlaceOtherChunks(*measure, row);
        CentreLoneWholeRest(*measure);
        measure->ReleaseTiming();
    }
}

bool CColumnSpacer::PlaceEvents(CMeasure& measure)
{
    bool moved = false;
    for (CMeasureChunk* chunk : ChunksOf(measure)) {
        CVerticalEventChunk* event = AsVerticalEvent(chunk);
        if (event == nullptr || event->IsGrace())
            continue;
        const TSpacingSlot* slot = FindSlot(KeyOf(*event));
        if (slot != nullptr && MoveTowards(*event, slot->newPosition))
            moved = true;
    }
    return moved;
}

bool CColumnSpacer::PlaceGraceEventsAndClefs(CMeasure& measure, int row)
{
    bool moved = false;
    const int unit = measure.GetSpacingUnit();
    const CVerticalEventChunk* before = nullptr;
    for (CMeasureChunk* chunk : ChunksOf(measure)) {
        int target = chunk->GetPosition();
        if (const CVerticalEventChunk* grace = AsVerticalEvent(chunk)) {
            const CVerticalEventChunk* previous = before;
            before = grace;
            if (!grace->IsGrace())
                continue;
            // Grace notes ending a measure follow the column before them
            // clear of its heads and dots; one a step after it would be
            // drawn over them.
            if (const CVerticalEventChunk* next = grace->GetNext(true, true))
                target = next->GetPosition() - 1;
            else if (previous != nullptr)
                target = Saturate(static_cast<long long>(previous->GetPosition())
                                  + QuarterUnits(unit, previous->GetMaxRightExtent()) + GraceLeadAfter(unit, *grace));
        } else if (IsClef(chunk)) {
            target = chunk->GetPosition() == 0 ? 0 : ClefTarget(*chunk, row);
        } else {
            continue;
        }
        if (MoveTowards(*chunk, target))
            moved = true;
    }
    return moved;
}

int CColumnSpacer::ClefTarget(const CMeasureChunk& clef, int row) const
{
    const int position = clef.GetPosition();
    int floor = 1;
    int before = kEnd;
    for (const TSpacingSlot& slot : m_slots) {
        const int old = slot.oldPositions[static_cast<std::size_t>(row)];
        if (old == TSpacingSlot::kNoEvent)
            continue;
        if (old >= position) {
            before = slot.newPosition;
            break;
        }
        floor = slot.newPosition + 1;
    }
    const int unit = clef.GetMeasure() != nullptr ? clef.GetMeasure()->GetSpacingUnit() : 0;
    return std::max(Saturate(static_cast<long long>(before) - 2LL * unit), floor);
}

void CColumnSpacer::PlaceOtherChunks(CMeasure& measure, int row)
{
    for (CMeasureChunk* chunk : ChunksOf(measure)) {
        const DWORD kind = chunk->GetKind();
        if (kind == MakeKind("vert") || kind == MakeKind("clef")
            || std::find(kFixedKinds.begin(), kFixedKinds.end(), kind) != kFixedKinds.end())
            continue;
        MoveTowards(*chunk, ProportionalTarget(chunk->GetPosition(), row));
    }
}

int CColumnSpacer::ProportionalTarget(int position, int row) const
{
    long long oldBefore = 0;
    long long newBefore = 0;
    long long oldAfter = kEnd;
    long long newAfter = kEnd;
    for (const TSpacingSlot& slot : m_slots) {
        const int old = slot.oldPositions[static_cast<std::size_t>(row)];
        if (old == TSpacingSlot::kNoEvent)
            continue;
        if (old >= position) {
            oldAfter = old;
            newAfter = slot.newPosition;
            break;
        }
        oldBefore = old;
        newBefore = slot.newPosition;
    }
    // A chunk at a slot's old place goes to the slot's new place (also
    // where there is no span to scale).
    if (oldAfter == position || oldAfter == oldBefore)
        return static_cast<int>(newAfter);
    const double target = static_cast<double>(newAfter - newBefore) * static_cast<double>(position - oldBefore)
                              / static_cast<double>(oldAfter - oldBefore)
                          + static_cast<double>(newBefore);
    return Saturate(static_cast<long long>(std::clamp<double>(target, INT_MIN, INT_MAX)));
}

void CColumnSpacer::CentreLoneWholeRest(CMeasure& measure)
{
    CVerticalEventChunk* lone = nullptr;
    for (CScoreObject* object : measure.GetChunks()) {
        if (CVerticalEventChunk* event = AsVerticalEvent(object)) {
            if (lone != nullptr)
                return;
            lone = event;
        }
    }
    if (lone == nullptr || lone->CountVoices(false) != 1)
        return;
    const CChunk* voice = lone->GetNextVoice(nullptr);
    if (voice == nullptr || voice->GetKind() != MakeKind("rest") || voice->GetDurationCode() != kDurationWhole)
        return;
    if (lone->GetPosition() != kEnd / 2)
        Move(*lone, kEnd / 2);
}

bool CColumnSpacer::MoveTowards(CMeasureChunk& chunk, int target)
{
    const int current = chunk.GetPosition();
    if (target == current)
        return false;
    int alternative = current;
    if (chunk.ClampPosition(target, alternative)) {
        Move(chunk, target);
        return true;
    }
    if (alternative == current)
        return false;
    Move(chunk, alternative);
    return true;
}

void CColumnSpacer::Move(CMeasureChunk& chunk, int position)
{
    // Chunks that pass each other and come back by undo would otherwise
    // return in another order among those of one position.
    CMeasure* measure = chunk.GetMeasure();
    if (m_recorder.HasUndoHistory() && measure != nullptr
        && std::find(m_ordered.begin(), m_ordered.end(), measure) == m_ordered.end()) {
        m_recorder.Perform(std::make_unique<COpMeasureChunkOrder>(*measure));
        m_ordered.push_back(measure);
    }
    chunk.MoveToPosition(m_recorder, position);
}

} // namespace ov
