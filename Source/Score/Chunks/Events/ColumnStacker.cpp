/*
 * Shifts the voices of one column sideways so that they make room for each other, then places
 * their accidentals. Run sorts the voices and lays out one cell per staff step over their range.
 * Each voice in turn reads the levels earlier voices left in the cells, takes its offset from them
 * and writes its own levels back, so the order of the voices decides who moves. Accidentals come
 * last because their columns are measured from the finished offsets. The voices, cells and
 * accidental records are members shared by these steps.
 */
#include "Score/Chunks/Events/ColumnStacker.h"

#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"

#include <algorithm>
#include <climits>

namespace ov {

namespace {

constexpr int kStackHeadWidth = 4; // quarter head widths
// Stem and flag levels use the same unit as the head width and say how far to the right of its
// main column a chord occupies a step.
constexpr int kStackStemLevel = 1;
constexpr int kStackFlagLevel = 6;
constexpr int kStackMargin = 5;
constexpr int kStackFirstFlagCode = kDurationEighth;
constexpr int kStackStepShift = 8;

// A chord whose heads need two columns: heads on both sides of the stem.
bool StackIsTwoColumn(const CStemChunk& stem)
{
    return stem.HasHeadsLeft() && stem.HasHeadsRight();
}

// False for each head of a one-column chord, even if it stands left of the stem: the left column
// exists only beside a right one.
bool StackIsLeftColumnHead(const CStemChunk& stem, const CNoteChunk& note)
{
    return StackIsTwoColumn(stem) && note.IsLeftOfStem();
}

std::vector<CNoteChunk*> StackHeadsOf(const CStemChunk& stem)
{
    std::vector<CNoteChunk*> heads;
    for (int index = 0; index < stem.GetNoteCount(); ++index) {
        if (auto* note = AsNote(stem.GetNote(index)))
            heads.push_back(note);
    }
    return heads;
}

// Heads are compared pairwise in list order and by position only, so accidentals and durations may
// differ. Two chords without heads do not count as the same.
bool StackSameChord(const CStemChunk& first, const CStemChunk& second)
{
    const std::vector<CNoteChunk*> a = StackHeadsOf(first);
    const std::vector<CNoteChunk*> b = StackHeadsOf(second);
    return a.size() == b.size() && !a.empty()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](const CNoteChunk* x, const CNoteChunk* y) { return x->GetPosition() == y->GetPosition(); });
}

// The steps a voice covers: a chord its heads, anything else its extent.
void StackExtentOf(const CDurationChunk& chunk, int& bottom, int& top)
{
    if (const auto* stem = AsStem(&chunk)) {
        bottom = stem->GetBottomPosition();
        top = stem->GetTopPosition();
        return;
    }
    // Vertical codes hold steps x 256, so the shift turns 0x1200 into step 18.
    bottom = chunk.GetBottom() >> kStackStepShift;
    top = chunk.GetTop() >> kStackStepShift;
}

// Whether a head of the voice shows an accidental; only a chord's heads
// carry them.
bool StackHasAccidentals(const CDurationChunk& chunk)
{
    const auto* stem = AsStem(&chunk);
    if (stem == nullptr)
        return false;
    for (int index = 0; index < stem->GetNoteCount(); ++index) {
        const CNoteChunk* note = AsNote(stem->GetNote(index));
        if (note != nullptr && note->GetAccidental() != 0)
            return true;
    }
    return false;
}

// The lowest and highest steps the voices cover; false when a chord has no
// heads or there are no voices.
bool StackRangeOf(const std::vector<CDurationChunk*>& voices, int& low, int& high)
{
    low = INT_MAX;
    // As high starts at 0, voices lying wholly at or below step 0 leave it there; both callers
    // take a high of 0 as no usable range.
    high = 0;
    for (const CDurationChunk* voice : voices) {
        const auto* stem = AsStem(voice);
        if (stem != nullptr && stem->GetNoteCount() == 0)
            return false;
        int bottom = 0;
        int top = 0;
        StackExtentOf(*voice, bottom, top);
        low = std::min(low, bottom);
        high = std::max(high, top);
    }
    return low != INT_MAX;
}

// Whether every voice has its heads, or its rest, on one and the same step.
bool StackOnOneStep(const std::vector<CDurationChunk*>& voices)
{
    int low = 0;
    int high = 0;
    return StackRangeOf(voices, low, high) && low == high && high != 0;
}

} // namespace

CColumnStacker::CColumnStacker(CVerticalEventChunk& event) : m_event(event) {}

void CColumnStacker::Run()
{
    CollectVoices();
    // A lone voice meets nothing in empty cells: placing it would leave it
    // at offset 0, where collecting put it. Only its accidentals need a
    // place.
    if (m_voices.size() == 1 && !StackHasAccidentals(*m_voices.front()))
        return;
    ExchangeIdenticalChords();
    if (!FindRange()) {
        // Voices that all sit on one step share the column and stack
        // nothing, but their accidentals still need their place left of it.
        if (StackOnOneStep(m_voices))
            PlaceAccidentals();
        // No cells were laid out, so the voices keep the offset 0 that collecting gave them. A
        // lone chord with one sharpened head ends here, since its lowest and highest steps are
        // equal.
        return;
    }
    for (CDurationChunk* voice : m_voices) {
        if (auto* stem = AsStem(voice))
            PlaceChord(*stem);
        else
            PlaceOther(*voice);
    }
    PlaceAccidentals();
}

void CColumnStacker::CollectVoices()
{
    m_voices.clear();
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        CChunk* chunk = m_event.GetVoiceChunk(slot);
        if (auto* voice = chunk != nullptr ? chunk->AsDurationChunk() : nullptr) {
            // Offsets of an earlier run are wiped, so that running again starts from the same
            // state.
            voice->SetColumnOffset(0);
            m_voices.push_back(voice);
        }
    }
    if (m_voices.size() < 2)
        return;
    // Voices with equal order keys stay in slot order, which keeps the result repeatable.
    std::stable_sort(m_voices.begin(), m_voices.end(), [](const CDurationChunk* a, const CDurationChunk* b) {
        return a->GetOrderKey() < b->GetOrderKey();
    });
}

void CColumnStacker::ExchangeIdenticalChords()
{
    // A stem-up chord goes after a stem-down chord with the same heads, so
    // that the two share their heads in one column.
    for (std::size_t index = 0; index < m_voices.size(); ++index) {
        const auto* up = AsStem(m_voices[index]);
        if (up == nullptr || up->IsStemDown())
            continue;
        for (std::size_t later = index + 1; later < m_voices.size(); ++later) {
            const auto* down = AsStem(m_voices[later]);
            if (down != nullptr && down->IsStemDown() && StackSameChord(*up, *down)) {
                // The stem-up chord now stands at the later index, so the outer loop meets it
                // again there and may move it past a further match.
                std::swap(m_voices[index], m_voices[later]);
                break;
            }
        }
    }
}

bool CColumnStacker::FindRange()
{
    int low = 0;
    int high = 0;
    if (!StackRangeOf(m_voices, low, high) || high == 0 || low == high)
        return false;
    // The margin leaves room for flags and neighbouring steps, and m_high is exclusive: voices
    // from step 10 to 20 give m_low 5 and m_high 25, so 20 cells for steps 5 to 24, provided the
    // step limits do not cut in.
    m_high = std::clamp(high + kStackMargin, kLowestStep, kHighestStep);
    m_low = std::clamp(low - kStackMargin, kLowestStep, kHighestStep);
    if (m_low >= m_high)
        return false;
    // Every cell is replaced, so no level or head of an earlier run survives.
    m_cells.assign(static_cast<std::size_t>(m_high - m_low), SCell());
    return true;
}

CColumnStacker::SCell* CColumnStacker::CellAt(int step)
{
    // Callers must test for null: head positions are not clamped before they are looked up.
    if (step < m_low || step >= m_high)
        return nullptr;
    return &m_cells[static_cast<std::size_t>(step - m_low)];
}

int CColumnStacker::Clamp(int step, int margin) const
{
    // The lower bound is applied last and wins when the range is too narrow for both margins: with
    // m_low 5, m_high 8 and margin 2, the answer is 7.
    return std::max(m_low + margin, std::min(m_high - margin, step));
}

void CColumnStacker::PlaceChord(CStemChunk& stem)
{
    const std::vector<CNoteChunk*> heads = StackHeadsOf(stem);
    const int first = Clamp(stem.GetBottomPosition(), 2);
    const int last = Clamp(stem.GetTopPosition() + 1, 2);
    // In a two-column chord the left heads stand at the offset and the main column starts one head
    // width further right.
    const int extra = StackIsTwoColumn(stem) ? kStackHeadWidth : 0;
    int offset = 0;
    bool shared = false;
    // Left-column heads that meet equal heads of an earlier voice share
    // them (a unison); from the first that does not, the chord starts
    // right of what its left-column heads meet.
    bool sharing = true;
    for (std::size_t index = 0; index < heads.size(); ++index) {
        if (!StackIsLeftColumnHead(stem, *heads[index]))
            continue;
        if (sharing) {
            const SCell* cell = CellAt(heads[index]->GetPosition());
            const CNoteChunk* met = cell != nullptr ? cell->note : nullptr;
            if (met != nullptr && met->GetPosition() == heads[index]->GetPosition()
                && met->GetAccidental() == heads[index]->GetAccidental()) {
                shared = true;
                continue;
            }
            sharing = false;
            shared = false;
        }
        // A left-column head stands at the offset itself, so the full level counts here, with no
        // allowance for extra.
        if (const SCell* cell = CellAt(heads[index]->GetPosition()))
            offset = std::max(offset, cell->level);
    }
    for (int step = first; step <= last; ++step) {
        const SCell* cell = CellAt(step);
        if (cell == nullptr || cell->level <= offset + extra)
            continue;
        const auto own = std::find_if(heads.begin(), heads.end(),
                                      [step](const CNoteChunk* head) { return head->GetPosition() == step; });
        if (own != heads.end() && !StackIsLeftColumnHead(stem, **own))
            continue;
        // Only the main column has to clear this level. With a level of 6 and extra 4 the offset
        // becomes 2, as the main column then starts at 2 + 4 = 6.
        offset = std::max(offset, cell->level - extra);
        // A chord that shared its left heads moves one quarter further the first time it is
        // pushed, and only then.
        if (shared) {
            ++offset;
            shared = false;
        }
    }
    stem.SetColumnOffset(offset);
    // The stem's level goes over the whole span first and the heads then raise their own steps;
    // the other way round the stem would wipe them out. At offset 0 a one-column chord leaves 1
    // between its heads and 4 around them, a two-column chord 5 and 8.
    for (int step = first; step <= last; ++step) {
        if (SCell* cell = CellAt(step)) {
            cell->level = offset + extra + kStackStemLevel;
            cell->note = nullptr;
        }
    }
    for (CNoteChunk* head : heads) {
        // Left-column heads are not entered in the cells, so only main-column heads can be met and
        // shared by a later voice.
        if (StackIsLeftColumnHead(stem, *head))
            continue;
        const int step = head->GetPosition();
        for (int near = step - 1; near <= step + 1; ++near) {
            if (SCell* cell = CellAt(near))
                cell->level = offset + extra + kStackHeadWidth;
        }
        if (SCell* cell = CellAt(step))
            cell->note = head;
    }
    const int code = stem.GetDurationCode();
    // Longer values have no flag, and a beamed stem shows none.
    if (code < kStackFirstFlagCode || stem.IsBeamed())
        return;
    // Every two codes past the eighth lengthen the flag by one step. For a stem-up chord ending at
    // step 30, an eighth takes steps 25 to 29, and a code four higher takes 23 to 29.
    const int more = (code - kStackFirstFlagCode) / 2;
    int from = 0;
    int to = 0;
    if (!stem.IsStemDown()) {
        const int top = stem.GetTopEnd(false) >> kStackStepShift;
        from = top - 6 - more + 1;
        to = top - 1;
    } else {
        const int bottom = stem.GetBottomEnd(false) >> kStackStepShift;
        from = bottom + 1;
        // The flag stops one step below the lowest head, so it does not overwrite the level at the
        // heads themselves.
        to = std::min(bottom + 5 + more, stem.GetBottomPosition() - 1);
    }
    from = Clamp(from, 1);
    to = Clamp(to, 1);
    for (int step = from; step <= to; ++step) {
        if (SCell* cell = CellAt(step))
            cell->level = offset + extra + kStackFlagLevel;
    }
}

// Reads and then takes the chunk's extent plus one step either side. A rest over steps 16 to 20
// looks at 15 to 21; if the highest level there is 4 and its width is 5, it moves to 4 and leaves
// 9.
void CColumnStacker::PlaceOther(CDurationChunk& chunk)
{
    int bottom = 0;
    int top = 0;
    StackExtentOf(chunk, bottom, top);
    const int first = Clamp(bottom - 1, 2);
    const int last = Clamp(top + 1, 2);
    int offset = 0;
    for (int step = first; step <= last; ++step) {
        if (const SCell* cell = CellAt(step))
            offset = std::max(offset, cell->level);
    }
    // The width the chunk takes from its own column offset.
    const int width = chunk.GetRightExtent() - chunk.GetColumnOffset();
    chunk.SetColumnOffset(offset);
    for (int step = first; step <= last; ++step) {
        if (SCell* cell = CellAt(step)) {
            cell->level = offset + width;
            // Clearing the head keeps later chords from sharing one across this chunk.
            cell->note = nullptr;
        }
    }
}

// Builds one record per step, not per head: heads of several voices on the same step are merged
// and end up with the same accidental column.
void CColumnStacker::CollectAccidentals()
{
    m_accidentals.clear();
    for (const CDurationChunk* voice : m_voices) {
        const auto* stem = AsStem(voice);
        if (stem == nullptr)
            continue;
        const bool twoColumn = StackIsTwoColumn(*stem);
        for (const CNoteChunk* head : StackHeadsOf(*stem)) {
            if (head->GetAccidental() == 0)
                continue;
            const bool normalSide = !StackIsLeftColumnHead(*stem, *head);
            // In a two-column chord at offset 2, a right head has note column 6 and a left head 2.
            const int noteColumn = stem->GetColumnOffset() + (normalSide && twoColumn ? kStackHeadWidth : 0);
            const CNoteChunk::SAccidentalSize size = CNoteChunk::GetAccidentalSize(head->GetAccidental());
            const int step = head->GetPosition();
            auto record = std::find_if(m_accidentals.begin(), m_accidentals.end(),
                                       [step](const SAccidental& r) { return r.step == step; });
            if (record == m_accidentals.end()) {
                SAccidental added;
                added.step = step;
                added.noteColumn = noteColumn;
                added.above = size.above;
                added.below = size.below;
                added.width = size.width;
                added.normalSide = normalSide;
                m_accidentals.push_back(added);
                continue;
            }
            // The merged record keeps the leftmost note column and the largest extents, so its
            // space suits each accidental on the step.
            record->noteColumn = std::min(record->noteColumn, noteColumn);
            record->above = std::max(record->above, size.above);
            record->below = std::max(record->below, size.below);
            record->width = std::max(record->width, size.width);
            record->normalSide = record->normalSide || normalSide;
        }
    }
}

void CColumnStacker::AssignPasses()
{
    std::stable_sort(m_accidentals.begin(), m_accidentals.end(), [](const SAccidental& a, const SAccidental& b) {
        // Rightmost note columns come first, then heads on the normal side, then higher steps;
        // this is the order in which each pass meets the records.
        if (a.noteColumn != b.noteColumn)
            return a.noteColumn > b.noteColumn;
        if (a.normalSide != b.normalSide)
            return a.normalSide;
        return a.step > b.step;
    });
    // Each pass walks from the top and takes every record that clears the
    // last one it took; the passes go on until all are taken.
    int order = 0;
    std::size_t remaining = m_accidentals.size();
    while (remaining > 0) {
        // Resetting last lets each pass take at least the first record still waiting, so the loop
        // always ends.
        const SAccidental* last = nullptr;
        for (SAccidental& record : m_accidentals) {
            if (record.assigned)
                continue;
            // With above and below both 3 and the last one taken at step 30, the limit is 28: a
            // record at step 25 reaches 28 and is taken, one at 26 reaches 29 and waits for
            // another pass.
            if (last != nullptr && record.step + record.above > last->step - last->below + 1)
                continue;
            record.assigned = true;
            record.passOrder = order++;
            last = &record;
            --remaining;
        }
    }
    std::stable_sort(m_accidentals.begin(), m_accidentals.end(),
                     [](const SAccidental& a, const SAccidental& b) { return a.passOrder < b.passOrder; });
    // The flag changes its meaning here: until now it said that a pass had taken the record, from
    // here on that its column is known.
    for (SAccidental& record : m_accidentals)
        record.assigned = false;
}

// Returns the leftmost limit found over the steps the glyph covers; each check can only move the
// column further left.
int CColumnStacker::FindAccidentalColumn(const SAccidental& record) const
{
    int column = INT_MAX;
    for (int step = record.step - record.below; step <= record.step + record.above - 1; ++step) {
        for (const CDurationChunk* voice : m_voices) {
            int bottom = 0;
            int top = 0;
            StackExtentOf(*voice, bottom, top);
            // The whole extent counts, so a glyph beside the gap between two heads still has to
            // clear the stem.
            if (step < bottom || step > top)
                continue;
            const int offset = voice->GetColumnOffset();
            const auto* stem = AsStem(voice);
            if (stem == nullptr || !StackIsTwoColumn(*stem)) {
                column = std::min(column, offset);
                continue;
            }
            // A glyph may use the free space in the left column: at offset 2 the limit is 6, and
            // it drops to 2 only on a step where a left head stands.
            column = std::min(column, offset + kStackHeadWidth);
            for (const CNoteChunk* head : StackHeadsOf(*stem)) {
                if (head->GetPosition() == step)
                    column = std::min(column, offset + (head->IsLeftOfStem() ? 0 : kStackHeadWidth));
            }
        }
        for (const SAccidental& placed : m_accidentals) {
            // The strict lower bound leaves out the placed glyph's lowest step, which agrees with
            // the clearance used in AssignPasses, so neighbours within one pass do not push each
            // other.
            if (placed.assigned && placed.step - placed.below < step && step < placed.step + placed.above)
                column = std::min(column, placed.column - placed.width);
        }
    }
    // A head left of its stem reaches a step above and below its own: one
    // just beyond the glyph's ends would touch it, and the glyph's stroke
    // would read as that head's stem. The glyph goes left of it too.
    for (const CDurationChunk* voice : m_voices) {
        const auto* stem = AsStem(voice);
        if (stem == nullptr || !StackIsTwoColumn(*stem))
            continue;
        for (const CNoteChunk* head : StackHeadsOf(*stem)) {
            const int reach = head->GetPosition() - record.step;
            // With above and below both 3, left heads from 4 steps below to 4 steps above the
            // record's step count.
            if (head->IsLeftOfStem() && reach >= -record.below - 1 && reach <= record.above + 1)
                column = std::min(column, stem->GetColumnOffset());
        }
    }
    return column;
}

void CColumnStacker::PlaceAccidentals()
{
    CollectAccidentals();
    AssignPasses();
    // The records must be walked in pass order: each sees only the ones before it as assigned and
    // moves left of those it overlaps.
    for (SAccidental& record : m_accidentals) {
        record.column = FindAccidentalColumn(record);
        record.assigned = true;
    }
    for (const CDurationChunk* voice : m_voices) {
        const auto* stem = AsStem(voice);
        if (stem == nullptr)
            continue;
        for (CNoteChunk* head : StackHeadsOf(*stem)) {
            if (head->GetAccidental() == 0)
                continue;
            const int step = head->GetPosition();
            for (const SAccidental& record : m_accidentals) {
                // Heads of different voices on one step receive the same value. The 1 taken off
                // leaves a quarter of a head width between the accidental and what limits it.
                if (record.step == step)
                    head->SetAccidentalOffset(record.column - 1);
            }
        }
    }
}

} // namespace ov
