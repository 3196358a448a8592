// What the page view asks of a vertical event: its box and hit areas, the
// lyric line's handle of a staff row, the measuring of its syllables and
// the places of its syllables, hyphens and extender lines.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <algorithm>

namespace ov {

namespace {

// The box reaches from the lowest place of the staff below to the highest
// of the staff above.
constexpr int kColumnBoxBottom = 0x1000000;
constexpr int kColumnBoxTop = 0x20ffff00;
// The two handles of a column, 18 steps above and 10 below the reference
// step, and the kind of hit area both are.
constexpr int kColumnHandleAbove = 0x801200;
constexpr int kColumnHandleBelow = 0x7ff600;
constexpr int kColumnHitAreaKind = 2;
constexpr int kLyricLineHitAreaKind = 1;
constexpr UINT kDrawHighlighted = 2;
constexpr UINT kDrawHighlightedEvent = 4;

const CString& LyricExtenderText()
{
    static const CString text("_");
    return text;
}

const CString& LyricHyphenText()
{
    static const CString text("-");
    return text;
}

bool IsLyricExtender(const CLyricSyllable& syllable)
{
    return syllable.text == LyricExtenderText();
}

bool IsLyricHyphen(const CLyricSyllable& syllable)
{
    return syllable.text == LyricHyphenText();
}

const CVerticalEventChunk* LyricColumnOfBox(const CChunkBox* box)
{
    return box != nullptr ? dynamic_cast<const CVerticalEventChunk*>(box->GetChunk()) : nullptr;
}

// Where the verse's syllable of a column drawn at x ends; x for a column
// without that verse.
int LyricSyllableEnd(const CVerticalEventChunk& event, int x, int verse)
{
    return verse < static_cast<int>(event.GetLyrics().size()) ? x + event.GetLyric(verse).width / 2 : x;
}

// The right end of the staff row: the stored widths of its columns, as
// the row places its measures.
int LyricRowEnd(const CENFStaff& row)
{
    int end = 0;
    for (const CMeasure* measure : row.GetMeasures())
        end += measure != nullptr ? measure->GetNominalWidth() : 0;
    return end;
}

} // namespace

void CVerticalEventChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    RegisterBoxes(pool, xOffset, width, rowBoxes, false);
}

void CVerticalEventChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes,
                                        bool showHidden)
{
    const int x = xOffset + GetX();
    const int wide = IsGrace() ? width * 9 / 16 : width * 9 / 8;
    const int index = pool.Take();
    // The voices take their boxes after the column's (the pool may move its
    // records while they do); the column's box then reaches over theirs.
    const std::size_t firstVoiceBox = rowBoxes.size();
    for (CChunk* voice : m_voices) {
        auto* chunk = dynamic_cast<CDurationChunk*>(voice);
        if (chunk != nullptr && (showHidden || !chunk->IsHidden()))
            chunk->RegisterBoxes(pool, nullptr, width, xOffset, rowBoxes);
    }
    int left = x;
    int right = x + 1;
    for (std::size_t at = firstVoiceBox; at < rowBoxes.size(); ++at) {
        const CRect voiceRect = pool.GetRecord(rowBoxes[at]).GetRect();
        left = std::min(left, static_cast<int>(voiceRect.left));
        right = std::max(right, static_cast<int>(voiceRect.right));
    }
    // The arpeggio stands left of the chord with a box of its own, outside
    // the column's.
    if (auto* arpeggio = dynamic_cast<CArpeggioChunk*>(m_pArpeggio))
        arpeggio->RegisterArpeggioBoxes(pool, x, width, rowBoxes);
    --left;
    right = std::max(right + 1, left + wide);
    CChunkBox& box = pool.GetRecord(index);
    box.Set(this, left, kColumnBoxBottom - 1, right, kColumnBoxTop + 1, x);
    box.AddFlags(CChunkBox::kVerticalEvent);
    rowBoxes.push_back(index);
}

void CVerticalEventChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    if (box == nullptr)
        return;
    const int above = pool.Take();
    pool.GetRecord(above).Set(box->GetAnchor(), kColumnHandleAbove, kColumnHitAreaKind, this, kHitAreaPosition);
    const int below = pool.Take();
    pool.GetRecord(below).Set(box->GetAnchor(), kColumnHandleBelow, kColumnHitAreaKind, this, kHitAreaPosition);
    pool.GetRecord(above).Pair(below);
    rowHitAreas.push_back(above);
    rowHitAreas.push_back(below);
}

void CVerticalEventChunk::RegisterRowHitArea(CChunk& chunk, CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas,
                                             const CChunkBox& box)
{
    const CENFStaff* row = box.GetRow();
    if (row == nullptr || row->GetMeasures().empty())
        return;
    const std::vector<CMeasure*>& measures = row->GetMeasures();
    if (std::none_of(measures.begin(), measures.end(),
                     [](const CMeasure* measure) { return measure != nullptr && measure->GetLyricLineCount() > 0; }))
        return;
    const CMeasure* first = measures.front();
    if (first == nullptr)
        return;
    const int index = pool.Take();
    pool.GetRecord(index).Set(0, first->GetParam(CMeasure::kLowerMark), kLyricLineHitAreaKind, &chunk,
                              kHitAreaLyricLine);
    rowHitAreas.push_back(index);
}

void CVerticalEventChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra)
{
    if (extra == 0)
        return;
    const DWORD voiceFlags = (stateFlags & kDrawHighlighted) != 0 ? stateFlags | kDrawHighlightedEvent : stateFlags;
    for (CChunk* voice : m_voices) {
        if (voice != nullptr)
            voice->Draw(dc, box, voiceFlags, extra);
    }
}

void CVerticalEventChunk::MeasureSyllables(const CScoreDrawContext& dc)
{
    for (CLyricSyllable& syllable : m_lyrics)
        syllable.width = IsLyricExtender(syllable) || IsLyricHyphen(syllable) ? 0 : dc.MeasureLyricText(syllable.text);
}

void CVerticalEventChunk::DrawLyrics(CScoreDrawContext& dc, const CChunkBox& box, const CChunkBox* previous,
                                     const CChunkBox* next)
{
    const CENFStaff* row = box.GetRow();
    const CMeasure* first = row != nullptr && !row->GetMeasures().empty() ? row->GetMeasures().front() : GetMeasure();
    const int reference = first != nullptr ? first->GetParam(CMeasure::kLowerMark) : 0;
    const int rowEnd = row != nullptr ? LyricRowEnd(*row) : box.GetAnchor();
    const int x = box.GetAnchor();
    const CVerticalEventChunk* nextEvent = LyricColumnOfBox(next);
    const CVerticalEventChunk* previousEvent = LyricColumnOfBox(previous);

    for (int verse = 0; verse < static_cast<int>(m_lyrics.size()); ++verse) {
        const CLyricSyllable& syllable = m_lyrics[static_cast<std::size_t>(verse)];
        if (verse == m_editedVerse || syllable.empty)
            continue;
        int following = x + (rowEnd - x) / 2;
        if (next != nullptr) {
            following = next->GetAnchor();
            if (nextEvent != nullptr && verse < static_cast<int>(nextEvent->GetLyrics().size()))
                following -= nextEvent->GetLyric(verse).width / 2;
        }
        const int end = x + syllable.width / 2;
        if (!IsLyricExtender(syllable)) {
            dc.DrawLyric(x - syllable.width / 2, reference, verse, 0, syllable.text);
            const bool hyphenBefore = nextEvent != nullptr && IsLyricHyphen(nextEvent->GetLyric(verse));
            if (syllable.separator == '-' && (next == nullptr || (!hyphenBefore && !IsLyricHyphen(syllable))))
                dc.DrawLyric((end + following) / 2, reference, verse, 0, LyricHyphenText());
        } else {
            const CVerticalEventChunk* sung = GetPrev(false, false);
            while (sung != nullptr && sung->GetLyric(verse).empty)
                sung = sung->GetPrev(false, false);
            const CChunkBox* sungBox = sung != nullptr ? sung->FindBox(row) : nullptr;
            int from = x / 2;
            if (sungBox != nullptr)
                from = LyricSyllableEnd(*sung, sungBox->GetAnchor(), verse);
            else if (previous != nullptr)
                from = previousEvent != nullptr ? LyricSyllableEnd(*previousEvent, previous->GetAnchor(), verse)
                                                : previous->GetAnchor();
            dc.DrawLyricExtender(from, x, reference, verse, 0, LyricExtenderText(), true);
        }
        if (next == nullptr && syllable.separator == '_')
            dc.DrawLyricExtender(end, following, reference, verse, 0, LyricExtenderText(), true);
    }
}

} // namespace ov
