// CStemChunk: the slurs, dynamic spans and trills that cover the stem and the
// ties of its heads.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/TrillChunkData.h"

#include <algorithm>

namespace ov {

// The link is kept on both sides: the stem lists the slur and the slur lists the stem. Repeated
// calls aren't filtered here, so a second call would list the slur twice.
void CStemChunk::AddSlur(CSlurChunkData& slur)
{
    m_slurs.push_back(&slur);
    slur.AddStem(*this);
}

// Every entry of the slur goes, including repeated ones. The slur is told even when the stem
// didn't list it.
void CStemChunk::RemoveSlur(CSlurChunkData& slur)
{
    m_slurs.erase(std::remove(m_slurs.begin(), m_slurs.end(), &slur), m_slurs.end());
    slur.RemoveStem(*this);
}

// Answers null for an index outside the list, like the getters for dynamic spans and trills below.
CSlurChunkData* CStemChunk::GetSlur(int n) const
{
    return n >= 0 && n < GetSlurCount() ? m_slurs[static_cast<std::size_t>(n)] : nullptr;
}

// Links both sides in the same way as AddSlur; the stem holds a plain pointer and doesn't delete
// the span.
void CStemChunk::AddDynamicSpan(CDynamicCommonChunkData& span)
{
    m_dynamicSpans.push_back(&span);
    span.AddStem(*this);
}

void CStemChunk::RemoveDynamicSpan(CDynamicCommonChunkData& span)
{
    m_dynamicSpans.erase(std::remove(m_dynamicSpans.begin(), m_dynamicSpans.end(), &span), m_dynamicSpans.end());
    span.RemoveStem(*this);
}

CDynamicCommonChunkData* CStemChunk::GetDynamicSpan(int n) const
{
    return n >= 0 && n < GetDynamicSpanCount() ? m_dynamicSpans[static_cast<std::size_t>(n)] : nullptr;
}

void CStemChunk::AddTrill(CTrillChunkData& trill)
{
    m_trills.push_back(&trill);
    trill.AddStem(*this);
}

// Both sides are unlinked together, or one of them would keep a pointer to the other.
void CStemChunk::RemoveTrill(CTrillChunkData& trill)
{
    m_trills.erase(std::remove(m_trills.begin(), m_trills.end(), &trill), m_trills.end());
    trill.RemoveStem(*this);
}

CTrillChunkData* CStemChunk::GetTrill(int n) const
{
    return n >= 0 && n < GetTrillCount() ? m_trills[static_cast<std::size_t>(n)] : nullptr;
}

// The duration chunk handles its own spans first, then the spans that cover this stem follow.
void CStemChunk::MoveSpanStarts(COperationRecorder& recorder, int position, bool anyMeasure, bool force)
{
    CDurationChunk::MoveSpanStarts(recorder, position, anyMeasure, force);
    MoveCoveringSpanMarkers(recorder, position, anyMeasure, force, true);
}

void CStemChunk::MoveSpanEnds(COperationRecorder& recorder, int position, bool anyMeasure, bool force)
{
    CDurationChunk::MoveSpanEnds(recorder, position, anyMeasure, force);
    MoveCoveringSpanMarkers(recorder, position, anyMeasure, force, false);
}

// Moves the start or end markers of slurs, dynamic spans, ottavas and trills to a position in this
// stem's measure. A span is touched only if this stem's event is at the edge in question; a stem
// in the middle of it leaves the markers alone.
void CStemChunk::MoveCoveringSpanMarkers(COperationRecorder& recorder, int position, bool anyMeasure, bool force,
                                         bool starts)
{
    CVerticalEventChunk* event = GetVerticalEvent();
    CMeasure* measure = GetMeasure();
    if (event == nullptr || measure == nullptr)
        return;
    // A moved marker rebuilds its span, which lets go of its stems and
    // takes them again: the spans and their stems are taken first.
    struct SCovering {
        CLongChunkData* span;
        std::vector<CStemChunk*> stems;
        bool trill;
    };
    // Holds copies of the stem lists, so they stay valid while the markers below are moved.
    std::vector<SCovering> spans;
    for (CSlurChunkData* slur : m_slurs)
        spans.push_back({ slur, slur->GetStems(), false });
    for (CDynamicCommonChunkData* span : m_dynamicSpans)
        spans.push_back({ span, span->GetCoveredStems(), false });
    for (CAll8ChunkData* ottava : m_ottavas)
        spans.push_back({ ottava, ottava->GetCoveredStems(), false });
    for (CTrillChunkData* trill : m_trills)
        spans.push_back({ trill, trill->GetStems(), true });
    for (const SCovering& covering : spans) {
        if (covering.stems.empty())
            continue;
        // The first covered stem decides for a start and the last for an end, so the lists are
        // expected in score order.
        const CStemChunk* edge = starts ? covering.stems.front() : covering.stems.back();
        CLongChunkEnd* marker = starts ? covering.span->GetStartMarker() : covering.span->GetEndMarker();
        // Events are compared rather than stems, so another stem standing in the same event counts
        // as the edge too.
        if (edge->GetVerticalEvent() != event || marker == nullptr)
            continue;
        // Markers in another measure are brought into this one only when anyMeasure is set.
        const bool inMeasure = marker->GetMeasure() == measure;
        if (!anyMeasure && !inMeasure)
            continue;
        // The marker already reaches far enough: a start at 100 for position 120, or an end at 200
        // for position 180.
        const bool within = starts ? position >= marker->GetPosition() : position <= marker->GetPosition();
        // A trill may keep such a marker only under force, the other spans also when they cover at
        // most one stem. A slur over three stems without force is therefore drawn in to the exact
        // position.
        const bool mayStay = covering.trill ? force : force || covering.stems.size() <= 1;
        // A marker from another measure never stays, even when its position number would fit.
        if (inMeasure && within && mayStay)
            continue;
        marker->MoveToMeasure(recorder, *measure, position);
    }
}

// Gives the covering slurs the arch for the current direction: true for a down stem, false for an
// up stem. It must be called after a change of direction, since it reads the direction only once.
// The copied list keeps the loop independent of changes to m_slurs.
void CStemChunk::UpdateSlurSides(COperationRecorder& recorder)
{
    const bool up = !IsStemDown();
    const std::vector<CSlurChunkData*> slurs = m_slurs;
    for (CSlurChunkData* slur : slurs)
        slur->SetArch(recorder, !up);
}

// Finds the one stem at the other end of the ties: index 0 follows incoming ties back to their
// start, any other index follows outgoing ties to their end. Untied heads are ignored.
CStemChunk* CStemChunk::GetTiedChunk(int index) const
{
    CStemChunk* found = nullptr;
    for (CChunk* chunk : m_notes) {
        const auto* head = dynamic_cast<const CNoteChunk*>(chunk);
        const INoteSpan* tie = head != nullptr ? head->GetTie(index == 0 ? 0 : 1) : nullptr;
        if (tie == nullptr)
            continue;
        const CNoteChunk* other = index == 0 ? tie->GetStartNote() : tie->GetEndNote();
        CStemChunk* stem = other != nullptr ? other->GetStem() : nullptr;
        // Ties leading to two different stems, or to a head without one, have no single answer and
        // give null.
        if (stem == nullptr || (found != nullptr && found != stem))
            return nullptr;
        found = stem;
    }
    return found;
}

// Ties each head to its next partner as one recorded step. Heads already tied onwards are skipped,
// so calling it again adds no second tie, and a head without a partner stays untied.
void CStemChunk::InsertMultipleTie(COperationRecorder& recorder, bool flip)
{
    recorder.Begin(CTieChunkData::kInsertMultipleTieStep);
    const std::vector<CChunk*> notes = m_notes;
    for (CChunk* chunk : notes) {
        auto* head = dynamic_cast<CNoteChunk*>(chunk);
        if (head == nullptr || head->GetTieOut() != nullptr)
            continue;
        CNoteChunk* partner = head->FindNextPartner();
        auto* tie = partner != nullptr ? dynamic_cast<CTieChunkData*>(head->CreateTieTo(recorder, *partner, false))
                                       : nullptr;
        // The flip reverses the side each new tie was created with, so it must follow the
        // creation.
        if (tie != nullptr && flip)
            tie->SetProperty(recorder, CTieChunkData::kPropertyBelow, tie->IsBelow() ? 0 : 1);
    }
    recorder.End();
}

// Removes the outgoing ties only; those arriving from an earlier stem remain. The copied list
// keeps the loop steady while ties are deleted.
void CStemChunk::DeleteMultipleTie(COperationRecorder& recorder)
{
    recorder.Begin(CTieChunkData::kDeleteMultipleTieStep);
    const std::vector<CChunk*> notes = m_notes;
    for (CChunk* chunk : notes) {
        if (auto* head = dynamic_cast<CNoteChunk*>(chunk))
            head->DeleteTieOut(recorder);
    }
    recorder.End();
}

// Mends ties that have lost one end. A missing end is joined to a matching partner if one is
// found, otherwise the tie is deleted. Afterwards the stems concerned have their remaining heads
// tied as well.
void CStemChunk::RepairTies(COperationRecorder& recorder)
{
    // Earlier stems that get a tie back are added below. One may be listed twice, which does no
    // harm because InsertMultipleTie skips tied heads.
    std::vector<CStemChunk*> retie{ this };
    const std::vector<CChunk*> notes = m_notes;
    for (CChunk* chunk : notes) {
        auto* head = dynamic_cast<CNoteChunk*>(chunk);
        if (head == nullptr)
            continue;
        if (auto* tie = dynamic_cast<CTieChunkData*>(head->GetTieIn()); tie != nullptr && !tie->IsComplete()) {
            // The tie lacks its start: the association makes the head the start.
            CNoteChunk* previous = head->FindPreviousPartner();
            if (previous != nullptr && tie->Associate(recorder, *previous)) {
                if (previous->GetStem() != nullptr)
                    retie.push_back(previous->GetStem());
            } else {
                tie->Delete(recorder, 0);
            }
        }
        if (auto* tie = dynamic_cast<CTieChunkData*>(head->GetTieOut()); tie != nullptr && !tie->IsComplete()) {
            // An outgoing tie lacks its end, so the partner is sought ahead instead of behind.
            CNoteChunk* next = head->FindNextPartner();
            if (next == nullptr || !tie->Associate(recorder, *next))
                tie->Delete(recorder, 0);
        }
    }
    // This second pass waits until all broken ties are mended or gone. A stem without any outgoing
    // tie is left alone, so it never gains ties it had no sign of.
    for (CStemChunk* stem : retie) {
        bool tiedOnwards = false;
        for (CChunk* chunk : stem->m_notes) {
            const auto* head = dynamic_cast<const CNoteChunk*>(chunk);
            tiedOnwards = tiedOnwards || (head != nullptr && head->GetTieOut() != nullptr);
        }
        if (tiedOnwards)
            stem->InsertMultipleTie(recorder, false);
    }
}

} // namespace ov
