// CMeasure: the drawing boxes it registers in its staff row.

#include "Score/Measures/Measure.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Score.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

// Document option 8254 "Clefs": 0 "in all systems.", 1 "in first system only."
constexpr UINT kMeasureBoxClefsSetting = 8254;
// Layout flags handed to the clef and key signature boxes.
constexpr UINT kMeasureBoxLineStart = 0x1;
// Serves two roles in RegisterBoxes: the flag argument for clefs in the measure's content, and the
// extra flag MeasureBoxSortNew adds to finished boxes. The value must therefore keep its meaning
// in both places.
constexpr UINT kMeasureBoxStartClef = 0x2;
constexpr UINT kMeasureBoxForeignClef = 0x80;
// A barline box spans one step below the bottom line to one step above the
// top line of a five-line staff, in the own staff's position codes.
constexpr int kMeasureBoxBarlineBottom = (CScoreDrawContext::kRowSelf | 0x7FFF) << 8;
constexpr int kMeasureBoxBarlineTop = (CScoreDrawContext::kRowSelf | 0x8009) << 8;
// Barline types whose line-start form opens a repeat: the left repeats and
// the double repeat.
bool MeasureBoxOpensRepeat(int type)
{
    return type == 4 || type == 6 || type == 7 || type == 8;
}

// A null chunk counts as not shown, so callers can pass the result of a failed cast and use the
// pointer once this returns true.
bool MeasureBoxShown(const CChunk* chunk, bool showHidden)
{
    return chunk != nullptr && (showHidden || !chunk->IsHidden());
}

// Moves the boxes a registration appended to boxes past first, vertical
// events to events; the others get the extra flags.
void MeasureBoxSortNew(CChunkBoxPool& pool, std::vector<int>& boxes, std::size_t first, std::vector<int>& events,
                       int extraFlags)
{
    // With boxes {5, 6, 7, 8}, first = 2 and 7 a vertical event, boxes ends as {5, 6, 8} and
    // events gains 7. Entries before first are neither moved nor flagged, and the order is kept in
    // both lists.
    std::vector<int> kept(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t i = first; i < boxes.size(); ++i) {
        CChunkBox& box = pool.GetRecord(boxes[i]);
        if (box.GetFlags() & CChunkBox::kVerticalEvent) {
            events.push_back(boxes[i]);
        } else {
            box.AddFlags(extraFlags);
            kept.push_back(boxes[i]);
        }
    }
    boxes = std::move(kept);
}

} // namespace

// Appends pool indices in a fixed order: line-start clef, key and time signature, then the
// content, then courtesy signatures for the next system. Only content boxes are split between
// boxes and events; the signatures go straight to boxes without the extra flags.
void CMeasure::RegisterBoxes(CChunkBoxPool& pool, int x, int spacing, std::vector<int>& boxes,
                             std::vector<int>& events, bool lineStart, bool lineEnd, const SBoxOffsets& offsets,
                             bool showHidden)
{
    m_drawnX = x;
    if (lineStart && MeasureBoxShown(m_pStartClef, showHidden)) {
        const CScore* score = GetScore();
        const IPropertiesOwner* settings = score != nullptr ? score->GetDocumentProperties() : nullptr;
        // Without a score or its properties the clef shows in all systems, as with setting 0.
        const bool allSystems = settings == nullptr || settings->GetOptionInt(kMeasureBoxClefsSetting) == 0;
        if (allSystems || m_pStartClef->GetMeasure() == this) {
            // A clef taken over from another measure, or an own clef that stands later than
            // position 0, gets the foreign flag as well: 0x1 | 0x80 = 0x81.
            const bool ownAtStart = m_pStartClef->GetMeasure() == this && m_pStartClef->GetPosition() == 0;
            m_pStartClef->RegisterBoxes(pool, x + offsets.clef, spacing,
                                        kMeasureBoxLineStart | (ownAtStart ? 0u : kMeasureBoxForeignClef), boxes);
        }
    }
    // At a line start the key in force is repeated; elsewhere it is drawn only where this measure
    // starts it.
    if (MeasureBoxShown(m_pKeySignature, showHidden) && (lineStart || StartsKeySignature()))
        m_pKeySignature->RegisterBoxes(pool, x + offsets.keySignature, spacing,
                                       lineStart ? kMeasureBoxLineStart : 0u, boxes);
    if (m_pSystem != nullptr && m_pSystem->StartsTimeSignature()
        && MeasureBoxShown(m_pSystem->GetTimeSignature(), showHidden)) {
        if (auto* time = dynamic_cast<CTimeSignatureChunk*>(m_pSystem->GetTimeSignature()))
            time->RegisterBoxes(pool, x + offsets.timeSignature, spacing, boxes);
    }
    const auto registerChunk = [&](CMeasureChunk* chunk) {
        // Also drops list entries that are not measure chunks, since the cast below hands them
        // over as null.
        if (!MeasureBoxShown(chunk, showHidden))
            return;
        // Taken before the chunk registers, so that the sorting afterwards touches this chunk's
        // boxes alone.
        const std::size_t first = boxes.size();
        if (auto* clef = dynamic_cast<CClefChunk*>(chunk))
            clef->RegisterBoxes(pool, x, spacing, lineStart ? kMeasureBoxStartClef : 0u, boxes);
        else if (auto* event = dynamic_cast<CVerticalEventChunk*>(chunk))
            event->RegisterBoxes(pool, x, spacing, boxes, showHidden);
        else
            chunk->RegisterBoxes(pool, x, spacing, boxes);
        MeasureBoxSortNew(pool, boxes, first, events, lineStart ? static_cast<int>(kMeasureBoxStartClef) : 0);
    };
    for (CScoreObject* object : m_chunks)
        registerChunk(dynamic_cast<CMeasureChunk*>(object));
    // Pieces stand at the end of the content (position 0x7FFF), so they
    // follow the listed chunks.
    for (CLongChunk* piece : m_spanPieces)
        registerChunk(piece);
    // A non-null next also proves that m_pSystem is set, which the code below relies on.
    CSystem* next = lineEnd && m_pSystem != nullptr ? m_pSystem->GetNext() : nullptr;
    if (next == nullptr)
        return;
    const int right = x + m_pSystem->GetWidth();
    // Signatures are compared by pointer: if both systems hold the same object, nothing changes at
    // the break and no courtesy signature is drawn.
    auto* nextTime = dynamic_cast<CTimeSignatureChunk*>(next->GetTimeSignature());
    if (nextTime != nullptr && nextTime != m_pSystem->GetTimeSignature() && MeasureBoxShown(nextTime, showHidden)
        && nextTime->ShowsAtLineEnd())
        nextTime->RegisterBoxes(pool, right - offsets.courtesyTime, spacing, boxes);
    // The courtesy key comes from the same row of the next system; a negative row leaves it out.
    const int row = m_pStaff != nullptr ? m_pStaff->GetIndex() : GetIndexInRow();
    const CMeasure* nextMeasure = row >= 0 ? next->GetMeasure(row) : nullptr;
    CKeySignatureChunk* nextKey = nextMeasure != nullptr ? nextMeasure->GetKeySignature() : nullptr;
    if (nextKey != nullptr && nextKey != m_pKeySignature && MeasureBoxShown(nextKey, showHidden)
        && nextKey->ShowsAtLineEnd())
        nextKey->RegisterBoxes(pool, right - offsets.courtesyKey, spacing, 0u, boxes);
}

void CMeasure::RegisterBarlineBox(CChunkBoxPool& pool, bool left, int x, int spacing, std::vector<int>& boxes,
                                  std::vector<int>& barlineBoxes, bool topRow, bool lineStart, bool lineEnd,
                                  const SBoxOffsets& offsets, bool showHidden)
{
    if (m_pSystem == nullptr)
        return;
    CBarlineChunk* barline = left ? m_pSystem->GetLeftBarline() : m_pSystem->GetRightBarline();
    if (!MeasureBoxShown(barline, showHidden))
        return;
    const int flags = (lineStart ? CChunkBox::kFirst : 0) | (lineEnd ? CChunkBox::kLast : 0) | CChunkBox::kBarline;
    // A right barline inside the line at x = 100 with spacing 10 spans 90 to 110; at a line start
    // the box begins at x itself.
    const int from = lineStart ? x : x - spacing;
    const int to = (left ? offsets.leftBarlineEnd : x) + spacing;
    const int index = pool.Take();
    CChunkBox& box = pool.GetRecord(index);
    box.Set(barline, from, kMeasureBoxBarlineBottom, to, kMeasureBoxBarlineTop, x);
    box.AddFlags(flags);
    barlineBoxes.push_back(index);
    // The barline belongs to the system, so each row gets the same one. Registering its jumps in
    // the top row alone keeps them from being repeated per staff. They go to boxes, not to
    // barlineBoxes.
    if (topRow) {
        for (CScoreObject* object : barline->GetJumps()) {
            auto* jump = dynamic_cast<CJumpChunk*>(object);
            if (MeasureBoxShown(jump, showHidden))
                jump->RegisterBox(pool, x, spacing, false, false, boxes);
        }
    }
    // The same barline gets a second box, centred on its own x: with x = 100, repeatSecondBox = 30
    // and spacing 10 it spans 120 to 140 around 130. It carries the repeat flag instead of the
    // first and last flags.
    if (lineStart && MeasureBoxOpensRepeat(barline->GetType())) {
        const int x2 = x + offsets.repeatSecondBox;
        const int second = pool.Take();
        CChunkBox& repeatBox = pool.GetRecord(second);
        repeatBox.Set(barline, x2 - spacing, kMeasureBoxBarlineBottom, x2 + spacing, kMeasureBoxBarlineTop, x2);
        repeatBox.AddFlags(CChunkBox::kRepeatStart | CChunkBox::kBarline);
        barlineBoxes.push_back(second);
    }
}

} // namespace ov
