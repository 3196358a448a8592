// The lyric verses of a vertical event.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/Chunks/OpVeLyric.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kSetLyricStep = 44129;

} // namespace

// Verse numbers out of range give a default syllable, so callers can ask a column for a verse it
// does not hold.
CLyricSyllable CVerticalEventChunk::GetLyric(int verse) const
{
    if (verse < 0 || static_cast<std::size_t>(verse) >= m_lyrics.size())
        return CLyricSyllable();
    return m_lyrics[static_cast<std::size_t>(verse)];
}

bool CVerticalEventChunk::SetLyric(const CLyricSyllable& syllable, int verse)
{
    // Clearing a verse that was never stored changes nothing and is refused, so the list does not
    // grow for it.
    if (verse < 0 || (syllable.empty && static_cast<std::size_t>(verse) >= m_lyrics.size()))
        return false;
    const std::size_t before = m_lyrics.size();
    // Growing fills the verses between with default syllables: storing verse 2 in an empty list
    // gives three entries.
    if (static_cast<std::size_t>(verse) >= m_lyrics.size())
        m_lyrics.resize(static_cast<std::size_t>(verse) + 1);
    m_lyrics[static_cast<std::size_t>(verse)] = syllable;
    if (syllable.empty)
        TrimLyrics();
    CMeasure* measure = GetMeasure();
    // The measure counts its lyric lines again only when this column's number of verses has
    // changed.
    if (m_lyrics.size() != before && measure != nullptr)
        measure->CountLyricLines();
    // Only the first verse is passed on to the MIDI model; changes to the others leave it alone.
    if (verse == 0 && measure != nullptr && measure->GetMidiObject() != nullptr) {
        const CScore* score = measure->GetScore();
        if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
            midi->UpdateChunkEvent(*measure, *this);
    }
    return true;
}

CMidiSyncObject* CVerticalEventChunk::GetMidiLyric() const
{
    return GetMidiObject();
}

// Only empty verses at the end are dropped. Gaps further up stay, because the index in the list is
// the verse number.
void CVerticalEventChunk::TrimLyrics()
{
    while (!m_lyrics.empty() && m_lyrics.back().empty)
        m_lyrics.pop_back();
}

int CVerticalEventChunk::CountSyllables() const
{
    return static_cast<int>(
        std::count_if(m_lyrics.begin(), m_lyrics.end(), [](const CLyricSyllable& syllable) { return !syllable.empty; }));
}

void CVerticalEventChunk::SetLyricRecorded(COperationRecorder& recorder, int verse, const CLyricSyllable& syllable)
{
    recorder.Begin(kSetLyricStep);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpVeLyric>(*this, verse, syllable); },
        [&] { return SetLyric(syllable, verse); });
    recorder.End();
}

void CVerticalEventChunk::SetLyricText(COperationRecorder& recorder, int verse, const CString& text, char separator)
{
    SetLyricRecorded(recorder, verse, CLyricSyllable(text, separator, verse));
}

void CVerticalEventChunk::InsertVerse(COperationRecorder& recorder, int verse)
{
    if (verse < 0)
        return;
    // Working from the last verse down moves each syllable before its place is overwritten: A, B
    // with an insertion at 0 becomes A, B, B at positions 0 to 2, then A, A, B, and the final call
    // clears verse 0.
    for (int from = static_cast<int>(m_lyrics.size()) - 1; from >= verse; --from) {
        CLyricSyllable moved = GetLyric(from);
        moved.verse = from + 1;
        SetLyricRecorded(recorder, from + 1, moved);
    }
    SetLyricRecorded(recorder, verse, CLyricSyllable());
}

void CVerticalEventChunk::RemoveVerse(COperationRecorder& recorder, int verse)
{
    const int count = static_cast<int>(m_lyrics.size());
    if (verse < 0 || verse >= count)
        return;
    // Each verse takes what the verse after it held before the removal: the
    // verses are stored from the last down, so they are read first.
    const std::vector<CLyricSyllable> held = m_lyrics;
    // Removing verse 0 from A, B, C clears verse 2, then stores C in verse 1 and B in verse 0,
    // leaving B, C. Clearing the end may trim the list, but SetLyric grows it again when a later
    // store needs the room.
    for (int to = count - 1; to >= verse; --to) {
        CLyricSyllable moved = to + 1 < count ? held[static_cast<std::size_t>(to) + 1] : CLyricSyllable();
        // The syllable carries its own verse number, which has to follow it to the new place.
        if (!moved.empty)
            moved.verse = to;
        SetLyricRecorded(recorder, to, moved);
    }
}

} // namespace ov
