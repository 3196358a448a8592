// CMeasure: compacting the verses of its lyrics and measuring its texts.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// A verse the event does not reach, or a negative one, counts as having no syllable, so events
// with lists of different lengths can be asked alike.
bool MeasureLyricsHasSyllable(const CVerticalEventChunk& event, int verse)
{
    const std::vector<CLyricSyllable>& lyrics = event.GetLyrics();
    return verse >= 0 && static_cast<std::size_t>(verse) < lyrics.size()
        && !lyrics[static_cast<std::size_t>(verse)].empty;
}

} // namespace

// Works in two steps: verses that are empty in every event are removed, then, if no event has more
// than one syllable left, all syllables are gathered in verse 0. The lines are counted again on
// both ways out.
void CMeasure::CompactLyrics(COperationRecorder& recorder)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    int verses = 0;
    for (const CVerticalEventChunk* event : events)
        verses = std::max(verses, static_cast<int>(event->GetLyrics().size()));
    // From the last verse down, so that the verses still to test keep
    // their numbers.
    for (int verse = verses - 1; verse >= 0; --verse) {
        // With three verses and only verse 1 empty, verse 2 is kept, verse 1 is removed, and the
        // old verse 2 becomes verse 1.
        const bool used = std::any_of(events.begin(), events.end(), [verse](const CVerticalEventChunk* event) {
            return MeasureLyricsHasSyllable(*event, verse);
        });
        if (used)
            continue;
        for (CVerticalEventChunk* event : events)
            event->RemoveVerse(recorder, verse);
    }
    for (CVerticalEventChunk* event : events)
        event->TrimLyrics();
    // One event with two syllables is enough to keep the verses apart, since both could not go
    // into verse 0.
    const bool singleSyllables = std::all_of(events.begin(), events.end(), [](const CVerticalEventChunk* event) {
        return event->CountSyllables() <= 1;
    });
    if (!singleSyllables) {
        CountLyricLines();
        return;
    }
    for (CVerticalEventChunk* event : events) {
        // A copy, because SetLyricRecorded changes the event's own list during the loop.
        const std::vector<CLyricSyllable> lyrics = event->GetLyrics();
        for (std::size_t verse = 1; verse < lyrics.size(); ++verse) {
            if (lyrics[verse].empty)
                continue;
            CLyricSyllable moved = lyrics[verse];
            // The syllable carries its verse number itself, so it has to be changed along with the
            // place it is stored in.
            moved.verse = 0;
            event->SetLyricRecorded(recorder, 0, moved);
            event->SetLyricRecorded(recorder, static_cast<int>(verse), CLyricSyllable());
        }
        event->TrimLyrics();
    }
    CountLyricLines();
}

void CMeasure::MeasureTexts(const CScoreDrawContext& dc)
{
    CountLyricLines();
    for (CScoreObject* object : m_chunks) {
        const DWORD kind = object->GetKind();
        if (kind == MakeKind("text") || kind == MakeKind("fing")) {
            if (auto* text = dynamic_cast<CTextChunk*>(object))
                text->Measure(dc.GetDC());
        } else if (kind == MakeKind("vert")) {
            // This cast is unchecked and relies on 'vert' standing only for vertical events, while
            // the text branch tests the class.
            static_cast<CVerticalEventChunk*>(object)->MeasureSyllables(dc);
        }
    }
}

} // namespace ov
