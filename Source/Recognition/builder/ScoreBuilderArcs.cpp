// CScoreBuilder: the arcs the arc search traced: ties between the heads at
// their ends, and slurs for the others.

#include "Recognition/builder/ScoreBuilder.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

constexpr int kTieCommand = 16414;
constexpr int kSlurCommand = 16436;
constexpr int kArcOwnStaff = 0x8000000;
constexpr int kArcMeasureEnd = 0x8000;

int HeadX(const CNoteChunk& note)
{
    return (note.GetRecogRect().GetLeft() + note.GetRecogRect().GetRight()) / 2;
}

} // namespace

CNoteChunk* CScoreBuilder::NoteAtArcEnd(int n, const CPoint& end, bool startEnd) const
{
    int offset = 0;
    const CMeasure* measure = MeasureAtPixel(n, end.x, &offset);
    if (measure == nullptr)
        return nullptr;
    const int fraction = std::clamp(GetMeasureFraction(measure, offset), 0, kArcMeasureEnd);
    const CVerticalEventChunk* event = measure->FindVerticalEventNear(fraction, 0);
    if (event == nullptr)
        return nullptr;
    std::vector<CChunk*> chunks;
    event->CollectNotes(chunks);
    const int step = (StaffStep(n, end.y) + 128) >> 8;
    CNoteChunk* best = nullptr;
    for (CChunk* chunk : chunks) {
        auto* note = dynamic_cast<CNoteChunk*>(chunk);
        // A head already tied on this side takes no second tie there.
        if (note == nullptr || (startEnd ? note->GetTieOut() : note->GetTieIn()) != nullptr)
            continue;
        if (best == nullptr || std::abs(note->GetStaffStep() - step) < std::abs(best->GetStaffStep() - step))
            best = note;
    }
    return best;
}

CNoteChunk* CScoreBuilder::HeadBesideArcEnd(int n, const CPoint& end, bool startEnd) const
{
    const CPageStaff* staff = GetStaffGeometry(n);
    if (staff == nullptr)
        return nullptr;
    // A tie leaves its head's right side and reaches the next head's left
    // side, the next head perhaps past a barline: the head's centre lies on
    // its side of the end, its near edge a space and a half from the end at
    // most, its step a space from the end's at most (an arc further off is
    // a slur over the notes, or a lyric's elision under them), and no head
    // of another column stands between them.
    const int space = (staff->m_box.bottom - staff->m_box.top) / 4;
    const int reach = 3 * space / 2;
    constexpr int kMostSteps = 2;
    std::vector<CChunk*> chunks;
    const CMeasure* collected = nullptr;
    for (const int x : { end.x, startEnd ? end.x - reach - space : end.x + reach + space }) {
        const CMeasure* measure = MeasureAtPixel(n, x, nullptr);
        if (measure == nullptr || measure == collected)
            continue;
        collected = measure;
        for (CScoreObject* object : measure->GetChunks()) {
            if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(object))
                event->CollectNotes(chunks);
        }
    }
    const int step = (StaffStep(n, end.y) + 128) >> 8;
    CNoteChunk* best = nullptr;
    int bestSteps = 0;
    int bestDistance = 0;
    for (CChunk* chunk : chunks) {
        auto* note = dynamic_cast<CNoteChunk*>(chunk);
        if (note == nullptr || !note->GetRecogRect().HasPage()
            || (startEnd ? note->GetTieOut() : note->GetTieIn()) != nullptr)
            continue;
        const CRecogRect& head = note->GetRecogRect();
        const int side = startEnd ? end.x - HeadX(*note) : HeadX(*note) - end.x;
        const int distance = startEnd ? end.x - head.GetRight() : head.GetLeft() - end.x;
        if (side < 0 || distance > reach)
            continue;
        const int steps = std::abs(note->GetStaffStep() - step);
        if (steps > kMostSteps)
            continue;
        if (best == nullptr || steps < bestSteps || (steps == bestSteps && std::abs(distance) < bestDistance)) {
            best = note;
            bestSteps = steps;
            bestDistance = std::abs(distance);
        }
    }
    if (best == nullptr)
        return nullptr;
    // A head of another column between the end and that head is the one
    // the arc reaches: a slur to it, not a tie past it.
    const CRecogRect& chosen = best->GetRecogRect();
    const bool passed = std::any_of(chunks.begin(), chunks.end(), [&](CChunk* chunk) {
        const auto* note = dynamic_cast<const CNoteChunk*>(chunk);
        if (note == nullptr || note == best || !note->GetRecogRect().HasPage())
            return false;
        const CRecogRect& head = note->GetRecogRect();
        const int side = startEnd ? end.x - HeadX(*note) : HeadX(*note) - end.x;
        return side >= 0 && (startEnd ? head.GetLeft() > chosen.GetRight() : head.GetRight() < chosen.GetLeft());
    });
    return passed ? nullptr : best;
}

bool CScoreBuilder::SettleTieEnds(const SBuilderArc& arc, CNoteChunk*& start, CNoteChunk*& end) const
{
    const int middle = (arc.box.left + arc.box.right) / 2;
    if (start != nullptr && start == end) {
        // One head under both ends: the arc leaves it or reaches it.
        if (HeadX(*start) > middle)
            start = nullptr;
        else
            end = nullptr;
    } else if (start == nullptr || end == nullptr) {
        // A tie with one head only has it on that head's side of the arc.
        if (start != nullptr && HeadX(*start) > middle)
            start = nullptr;
        if (end != nullptr && HeadX(*end) < middle)
            end = nullptr;
    }
    if (start != nullptr && end != nullptr)
        return start->GetPosition() == end->GetPosition();
    if (start != nullptr) {
        // A tie into the next system: its head ends the system's last
        // measure.
        const CMeasure* measure = start->GetMeasure();
        const CVerticalEventChunk* event = start->GetVerticalEvent();
        return measure != nullptr && event != nullptr && IsLastColumnOfSystem(measure->GetSystem())
               && measure->FindVerticalEventNear(event->GetPosition() + 1, 1) == nullptr;
    }
    if (end != nullptr) {
        // A tie from the previous system: its head opens the system.
        const CMeasure* measure = end->GetMeasure();
        const CVerticalEventChunk* event = end->GetVerticalEvent();
        return measure != nullptr && event != nullptr
               && std::find(m_pageColumns.begin(), m_pageColumns.end(), measure->GetSystem()) != m_pageColumns.end()
               && (event->GetPosition() <= 0 || measure->FindVerticalEventNear(event->GetPosition() - 1, -1) == nullptr);
    }
    return false;
}

CTieChunkData* CScoreBuilder::AddTie(int n, const SBuilderArc& arc)
{
    const CPageStaff* staff = GetStaffGeometry(n);
    if (staff == nullptr)
        return nullptr;
    // A tie is flat and low: ends within three quarter staves of each other,
    // no taller than five quarters.
    const int quarter = (staff->m_box.bottom - staff->m_box.top) / 4;
    if (std::abs(arc.left.y - arc.right.y) > 3 * quarter || arc.box.Height() > 5 * quarter)
        return nullptr;
    CNoteChunk* start = NoteAtArcEnd(n, arc.left, true);
    CNoteChunk* end = NoteAtArcEnd(n, arc.right, false);
    if (!SettleTieEnds(arc, start, end)) {
        // The column nearest an end can be another voice's (a rest, or a
        // head set beside the tied chord), or lie on the barline's other
        // side from the head the tie reaches: take the heads beside the
        // ends instead.
        start = HeadBesideArcEnd(n, arc.left, true);
        end = HeadBesideArcEnd(n, arc.right, false);
        if (!SettleTieEnds(arc, start, end))
            return nullptr;
    }
    const CMeasure* first = start != nullptr ? start->GetMeasure() : end->GetMeasure();
    if (first == nullptr || first->GetStaff() == nullptr)
        return nullptr;
    auto* tie =
        dynamic_cast<CTieChunkData*>(RecordSpanCreation(m_pRecorder.get(), *first->GetStaff(), MakeKind("tie-"), NewId()));
    if (tie == nullptr)
        return nullptr;
    if ((start != nullptr && !tie->SetNote(0, start)) || (end != nullptr && !tie->SetNote(1, end))) {
        RecordSpanDeletion(*m_pRecorder, *tie);
        return nullptr;
    }
    tie->SetBelow(arc.opensUpward);
    tie->RebuildChunks();
    return tie;
}

CSlurChunkData* CScoreBuilder::AddSlur(int n, const SBuilderArc& arc)
{
    // The traced stroke stops short of the heads it joins.
    const int quarter = arc.box.Height() / 4;
    const CPoint from(arc.left.x - quarter, arc.left.y);
    const CPoint to(arc.right.x + quarter / 4, arc.right.y);
    int startOffset = 0;
    int endOffset = 0;
    CMeasure* start = MeasureAtPixel(n, from.x, &startOffset);
    CMeasure* end = MeasureAtPixel(n, to.x, &endOffset);
    if (start == nullptr || end == nullptr)
        return nullptr;
    CSlurChunkData* slur = CSlurChunkData::CreateSlur(
        *m_pRecorder, *start, std::clamp(GetMeasureFraction(start, startOffset), 0, kArcMeasureEnd), *end,
        std::clamp(GetMeasureFraction(end, endOffset), 0, kArcMeasureEnd));
    if (slur == nullptr)
        return nullptr;
    const int startHeight = StaffStep(n, arc.left.y) | kArcOwnStaff;
    const int endHeight = StaffStep(n, arc.right.y) | kArcOwnStaff;
    // The curve reaches the arc's outer edge: its bottom when it opens
    // upward, its top otherwise.
    const int outer = StaffStep(n, arc.opensUpward ? arc.box.bottom : arc.box.top) | kArcOwnStaff;
    const int startX = ToScoreUnits(from.x);
    const int endX = ToScoreUnits(to.x);
    const int middleX = ToScoreUnits((arc.box.left + arc.box.right) / 2);
    slur->ChangePoint(*m_pRecorder, 0, SArcPoint{ slur->GetPoint(0).x, startHeight });
    slur->ChangePoint(*m_pRecorder, 1, SArcPoint{ (endX - middleX) / 3, outer - startHeight });
    slur->ChangePoint(*m_pRecorder, 2, SArcPoint{ (middleX - startX) / 3, outer - endHeight });
    slur->ChangePoint(*m_pRecorder, 3, SArcPoint{ slur->GetPoint(3).x, endHeight });
    return slur;
}

bool CScoreBuilder::AddSlurOrTie(int n, const SBuilderArc& arc, bool slursAllowed, int* commandId)
{
    int made = 0;
    if (AddTie(n, arc) != nullptr)
        made = kTieCommand;
    else if (slursAllowed && AddSlur(n, arc) != nullptr)
        made = kSlurCommand;
    if (made != 0 && commandId != nullptr)
        *commandId = made;
    return made != 0;
}

} // namespace ov
