// What a vertical event answers for its voices together and the edits it
// hands on to them.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/ChordImageRect.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace ov {

namespace {

// An empty slot gives null here as well, so callers need one test for both empty slots and voices
// of another class.
const CDurationChunk* ForwardingDuration(const CChunk* voice)
{
    return dynamic_cast<const CDurationChunk*>(voice);
}

// The note heads of the note stems among the voices, in slot order.
std::vector<CNoteChunk*> ForwardingHeads(const std::array<CChunk*, CVerticalEventChunk::kVoiceCount>& voices)
{
    std::vector<CNoteChunk*> heads;
    for (const CChunk* voice : voices) {
        const auto* stem = dynamic_cast<const CStemChunk*>(voice);
        for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index) {
            if (CNoteChunk* head = stem->GetNoteHead(index))
                heads.push_back(head);
        }
    }
    return heads;
}

// The smallest or largest of one edge of the voices' recognition
// rectangles; 0 without a voice.
template <typename Edge>
int ForwardingImageEdge(const std::array<CChunk*, CVerticalEventChunk::kVoiceCount>& voices, bool largest, Edge edge)
{
    // The flag lets the first voice set the result. Starting the minimum from 0 would be wrong:
    // edges 120 and 90 must give 90, not 0.
    bool found = false;
    int result = 0;
    for (const CChunk* voice : voices) {
        const CDurationChunk* chunk = ForwardingDuration(voice);
        if (chunk == nullptr)
            continue;
        const int value = edge(ChordImageRect(*chunk));
        result = !found ? value : largest ? std::max(result, value) : std::min(result, value);
        found = true;
    }
    return result;
}

} // namespace

int CVerticalEventChunk::GetMinTicks(bool full) const
{
    int shortest = 0;
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        const int ticks = GetVoiceTicks(slot, full);
        // A slot with 0 ticks does not count as shortest: 480, 0 and 240 give 240. The answer is 0
        // only when no slot has ticks.
        if (ticks != 0 && (shortest == 0 || ticks < shortest))
            shortest = ticks;
    }
    return shortest;
}

int CVerticalEventChunk::GetMaxRightExtent() const
{
    // Starting from 0 means the answer is never negative, even if the extents of all voices are.
    int widest = 0;
    for (const CChunk* voice : m_voices) {
        if (const CDurationChunk* chunk = ForwardingDuration(voice))
            widest = std::max(widest, chunk->GetRightExtent());
    }
    return widest;
}

int CVerticalEventChunk::GetTop() const
{
    int top = 0;
    bool any = false;
    for (const CChunk* voice : m_voices) {
        if (const CDurationChunk* chunk = ForwardingDuration(voice)) {
            // The first duration chunk sets the value outright, so a column whose tops are all
            // negative does not answer 0.
            top = any ? std::max(top, chunk->GetTop()) : chunk->GetTop();
            any = true;
        }
    }
    return top;
}

int CVerticalEventChunk::GetBottom() const
{
    // Without a duration chunk the answer stays INT_MAX, not 0 as in GetTop, so a caller has to
    // expect it before calculating with it.
    int bottom = INT_MAX;
    for (const CChunk* voice : m_voices) {
        if (const CDurationChunk* chunk = ForwardingDuration(voice))
            bottom = std::min(bottom, chunk->GetBottom());
    }
    return bottom;
}

bool CVerticalEventChunk::HasTablatureStem() const
{
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [](const CChunk* voice) { return voice != nullptr && voice->GetKind() == MakeKind("tstm"); });
}

void CVerticalEventChunk::SyncVoicePitches()
{
    for (CChunk* voice : m_voices) {
        if (auto* chunk = dynamic_cast<CDurationChunk*>(voice))
            chunk->SyncNotePitches();
    }
}

int CVerticalEventChunk::GetLowestFret() const
{
    // The start value is also the answer for a column without a tablature stem, which needs
    // kNoFret to be no smaller than a real fret.
    int lowest = CTabulatureStemChunk::kNoFret;
    for (const CChunk* voice : m_voices) {
        if (const auto* stem = dynamic_cast<const CTabulatureStemChunk*>(voice))
            lowest = std::min(lowest, stem->GetLowestFret());
    }
    return lowest;
}

// Counts a chunk of any class, so it can be true while the duration-based answers such as GetTop
// still give their defaults.
bool CVerticalEventChunk::HasVoice() const
{
    return std::any_of(m_voices.begin(), m_voices.end(), [](const CChunk* voice) { return voice != nullptr; });
}

// Left and top take the smallest edge, right and bottom the largest, so the four together bound
// the images of all duration chunks in the column.
int CVerticalEventChunk::GetImageLeft() const
{
    return ForwardingImageEdge(m_voices, false, [](const CRecogRect& rect) { return rect.GetLeft(); });
}

int CVerticalEventChunk::GetImageTop() const
{
    return ForwardingImageEdge(m_voices, false, [](const CRecogRect& rect) { return rect.GetTop(); });
}

int CVerticalEventChunk::GetImageRight() const
{
    return ForwardingImageEdge(m_voices, true, [](const CRecogRect& rect) { return rect.GetRight(); });
}

int CVerticalEventChunk::GetImageBottom() const
{
    return ForwardingImageEdge(m_voices, true, [](const CRecogRect& rect) { return rect.GetBottom(); });
}

// Adds to both arguments without resetting them, so a caller can gather several columns before
// dividing. It must set them first and expect a count of 0, since heads without a page are left
// out.
void CVerticalEventChunk::SumNoteImageWidths(int& sum, int& count) const
{
    for (const CNoteChunk* head : ForwardingHeads(m_voices)) {
        const CRecogRect& rect = head->GetRecogRect();
        if (!rect.HasPage())
            continue;
        sum += rect.GetRight() - rect.GetLeft();
        ++count;
    }
}

CNoteChunk* CVerticalEventChunk::FindNearestNote(const CPoint& point, int tolerance, int& distance) const
{
    CNoteChunk* nearest = nullptr;
    long long best = 0;
    // A negative tolerance counts as 0. The comparison is made on squares in 64 bits, which avoids
    // a root for each head and overflow of int.
    const long long reach = static_cast<long long>(std::max(tolerance, 0)) * std::max(tolerance, 0);
    for (CNoteChunk* head : ForwardingHeads(m_voices)) {
        const CRecogRect& rect = head->GetRecogRect();
        if (!rect.HasPage())
            continue;
        // Doubled coordinates keep the centre of an odd-sized rectangle exact.
        const long long dx = 2LL * point.x - rect.GetLeft() - rect.GetRight();
        const long long dy = 2LL * point.y - rect.GetTop() - rect.GetBottom();
        // Dividing by 4 undoes the doubling of both axes. For edges 10 and 15 and a point at 20 on
        // the same height, dx is 40 - 25 = 15 and 225 / 4 gives 56: outside a tolerance of 7 (49),
        // inside one of 8 (64).
        const long long squared = (dx * dx + dy * dy) / 4;
        // At equal distance the head found first, in slot order, is kept; best has no meaning
        // until nearest is set.
        if (squared > reach || (nearest != nullptr && squared >= best))
            continue;
        nearest = head;
        best = squared;
    }
    // The distance is cut to a whole number, so 56 gives 7. Without a hit the caller's variable
    // keeps its old value.
    if (nearest != nullptr)
        distance = static_cast<int>(std::sqrt(static_cast<double>(best)));
    return nearest;
}

void CVerticalEventChunk::SortContents()
{
    for (CChunk* voice : m_voices) {
        if (auto* stem = dynamic_cast<CStemChunk*>(voice))
            stem->SortNotes();
    }
}

int CVerticalEventChunk::GetAverageVelocity() const
{
    const std::vector<CNoteChunk*> heads = ForwardingHeads(m_voices);
    long long sum = 0;
    for (const CNoteChunk* head : heads)
        sum += head->GetEffectiveVelocity();
    // The division drops the fraction: 64, 65 and 67 sum to 196 and give 65. A column without note
    // heads answers 0 instead of dividing by zero.
    return heads.empty() ? 0 : static_cast<int>(sum / static_cast<long long>(heads.size()));
}

// Works like GetAverageVelocity but averages GetVelocity instead of GetEffectiveVelocity, so the
// two can differ for the same heads.
int CVerticalEventChunk::GetAverageRawVelocity() const
{
    const std::vector<CNoteChunk*> heads = ForwardingHeads(m_voices);
    long long sum = 0;
    for (const CNoteChunk* head : heads)
        sum += head->GetVelocity();
    return heads.empty() ? 0 : static_cast<int>(sum / static_cast<long long>(heads.size()));
}

void CVerticalEventChunk::SetVelocity(COperationRecorder& recorder, int value)
{
    for (CNoteChunk* head : ForwardingHeads(m_voices))
        head->SetVelocity(recorder, value);
}

void CVerticalEventChunk::SetScaledVelocity(COperationRecorder& recorder, int value)
{
    for (CNoteChunk* head : ForwardingHeads(m_voices))
        head->SetVelocityScaled(recorder, value);
}

CChunk* CVerticalEventChunk::GetNextVoice(const CChunk* after) const
{
    const auto held = std::find(m_voices.begin(), m_voices.end(), after);
    // Null has to be tested apart, because the search for it would stop at the first empty slot.
    // With A, empty, B held, null gives A, A gives B and B gives null. A chunk that is not held
    // here starts again from the first slot.
    auto from = after != nullptr && held != m_voices.end() ? held + 1 : m_voices.begin();
    const auto next = std::find_if(from, m_voices.end(), [](const CChunk* voice) { return voice != nullptr; });
    return next != m_voices.end() ? *next : nullptr;
}

// Answers the lowest slot still filled, or -1 once the whole column has been deleted, after which
// the caller must not go on using it.
int CVerticalEventChunk::DeleteSelected(COperationRecorder& recorder)
{
    for (CChunk* voice : std::array<CChunk*, kVoiceCount>(m_voices)) {
        if (voice != nullptr && voice->IsSelected())
            voice->Delete(recorder);
    }
    if (m_pArpeggio != nullptr && m_pArpeggio->IsSelected())
        m_pArpeggio->Delete(recorder);
    // Reads m_voices itself, not the copy, to see what the deletions left. Only voices keep the
    // column: a remaining arpeggio or lyrics do not.
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        if (m_voices[static_cast<std::size_t>(slot)] != nullptr)
            return slot;
    }
    Delete(recorder);
    return -1;
}

void CVerticalEventChunk::DeleteEmptyVoices(COperationRecorder& recorder)
{
    for (CChunk* voice : std::array<CChunk*, kVoiceCount>(m_voices)) {
        if (voice != nullptr && !voice->HasContent())
            voice->Delete(recorder);
    }
}

// Unlike Delete, this leaves the column itself, its arpeggio and its lyrics in place.
void CVerticalEventChunk::DeleteAllVoices(COperationRecorder& recorder)
{
    for (CChunk* voice : std::array<CChunk*, kVoiceCount>(m_voices)) {
        if (voice != nullptr)
            voice->Delete(recorder);
    }
}

void CVerticalEventChunk::SetIncludedVoices(const int* listed, int count, bool excludeOthers)
{
    // A negative count is taken as an empty list, so the range never runs backwards.
    const int* end = listed + std::max(count, 0);
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        CChunk* voice = m_voices[static_cast<std::size_t>(slot)];
        if (voice == nullptr)
            continue;
        if (std::find(listed, end, slot) != end) {
            voice->SetIncluded(true);
            // One listed voice is enough to include the column, through the base class so that
            // only the column's own mark is set here. Nothing here takes that mark back, even when
            // excludeOthers clears voices.
            CVeBaseChunk::SetIncluded(true);
        } else if (excludeOthers) {
            voice->SetIncluded(false);
        }
    }
}

void CVerticalEventChunk::MoveSelectedVertically(COperationRecorder& recorder, int steps)
{
    for (CChunk* voice : std::array<CChunk*, kVoiceCount>(m_voices)) {
        // Takes the selected duration chunks only, from a copy of the slots, so a move that
        // changes m_voices cannot upset the loop.
        if (auto* chunk = dynamic_cast<CDurationChunk*>(voice); chunk != nullptr && chunk->IsSelected())
            chunk->MoveVertically(recorder, steps);
    }
}

// Appends in slot order and does not clear the list, so several columns can be gathered into one
// selection.
void CVerticalEventChunk::AddVoicesToSelection(CScoreObjectList& selection) const
{
    for (CChunk* voice : m_voices) {
        if (voice != nullptr)
            selection.push_back(voice);
    }
}

void CVerticalEventChunk::AddSelectedVoicesToSelection(CScoreObjectList& selection) const
{
    for (CChunk* voice : m_voices) {
        if (voice != nullptr && voice->IsSelected())
            selection.push_back(voice);
    }
}

} // namespace ov
