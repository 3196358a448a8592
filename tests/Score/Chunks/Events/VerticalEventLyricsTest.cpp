// The lyric verses of a vertical event and its grace kind: direct changes,
// verse shifts, and recorded changes undone and redone in a score.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// The texts of the verses, "" for an empty syllable, with the separator
// after each non-empty one ("Hal-").
std::vector<std::string> VerseTexts(const CVerticalEventChunk& event)
{
    std::vector<std::string> texts;
    for (const CLyricSyllable& syllable : event.GetLyrics())
        texts.push_back(syllable.empty ? std::string() : syllable.text.ToStdString() + syllable.separator);
    return texts;
}

// Writes the texts to verses 0, 1, 2 and so on with a blank as separator, which is why expected
// texts below read "a " and not "a". An empty text still uses up its verse number.
void SetVerses(CVerticalEventChunk& event, COperationRecorder& recorder, const std::vector<std::string>& texts)
{
    for (std::size_t verse = 0; verse < texts.size(); ++verse)
        event.SetLyricText(recorder, static_cast<int>(verse), CString(texts[verse].c_str()), ' ');
}

TEST(VerticalEventChunkTest, GetLyricPastTheEndIsEmptyAndCountSkipsEmptySyllables)
{
    CVerticalEventChunk event(12);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    SetVerses(event, recorder, { "Hal", "", "_" });
    EXPECT_EQ(event.GetLyrics().size(), 3u);
    // The list has three entries because the empty verse 1 keeps its place between two filled
    // ones, but the count leaves it out. A lone "_" counts as a syllable just like "Hal".
    EXPECT_EQ(event.CountSyllables(), 2);
    EXPECT_EQ(event.GetLyric(2).text, "_");
    EXPECT_EQ(event.GetLyric(2).verse, 2);
    // An index off either end of the list yields an empty syllable instead of failing, so a verse
    // can be asked for without checking the size first.
    EXPECT_TRUE(event.GetLyric(3).empty);
    EXPECT_TRUE(event.GetLyric(-1).empty);
    EXPECT_EQ(recorder.GetDepth(), 0) << "each syllable closes its own step";
}

TEST(VerticalEventChunkTest, VerseShiftTable)
{
    struct Case {
        std::vector<std::string> verses;
        bool insert;
        int verse;
        std::vector<std::string> result;
    };
    // An inserted verse is an empty syllable, and those from its index on move up by one. Empty
    // syllables stay while a filled one follows but do not remain at the end: inserting at 3 into
    // three verses changes nothing, and removing the sole "a" leaves an empty list. Removing verse
    // 0 of "a", "", "c" keeps the gap, which then leads the list.
    const Case cases[] = {
        { { "a", "b", "c" }, true, 0, { "", "a ", "b ", "c " } },
        { { "a", "b", "c" }, true, 1, { "a ", "", "b ", "c " } },
        { { "a", "b", "c" }, true, 3, { "a ", "b ", "c " } },
        { { "a", "", "c" }, true, 1, { "a ", "", "", "c " } },
        { { "a", "b", "c" }, false, 0, { "b ", "c " } },
        { { "a", "b", "c" }, false, 1, { "a ", "c " } },
        { { "a", "b", "c" }, false, 2, { "a ", "b " } },
        { { "a", "", "c" }, false, 0, { "", "c " } },
        { { "a", "b", "c" }, false, 3, { "a ", "b ", "c " } },
        { { "a" }, false, 0, {} },
    };
    for (const Case& c : cases) {
        CVerticalEventChunk event(12);
        COperationRecorder recorder(nullptr, nullptr, nullptr);
        SetVerses(event, recorder, c.verses);
        if (c.insert)
            event.InsertVerse(recorder, c.verse);
        else
            event.RemoveVerse(recorder, c.verse);
        EXPECT_EQ(VerseTexts(event), c.result) << (c.insert ? "insert " : "remove ") << c.verse;
        // A filled syllable also stores its verse number, which has to follow its index: "c" goes
        // from 2 to 3 when a verse is inserted at 0. Nothing is required of the number in an empty
        // entry.
        for (std::size_t verse = 0; verse < event.GetLyrics().size(); ++verse) {
            if (!event.GetLyrics()[verse].empty) {
                EXPECT_EQ(event.GetLyrics()[verse].verse, static_cast<int>(verse)) << "renumbered";
            }
        }
    }
}

TEST(VerticalEventChunkTest, ItsMeasureRecountsItsLyricLines)
{
    test::MeasureGrid grid(1, 1);
    CMeasure* measure = grid.At(0, 0);
    auto* event = new CVerticalEventChunk(grid.NewId());
    ASSERT_TRUE(measure->AddChunk(*event));
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    event->SetLyricText(recorder, 2, CString("la"), '-');
    // Clearing the one syllable, which stood in verse 2, must bring the measure's count back to 0;
    // a count kept from the call before would show here.
    event->SetLyricText(recorder, 2, CString(), ' ');
    EXPECT_EQ(measure->GetLyricLineCount(), 0);
}

TEST(VerticalEventChunkTest, RecordedLyricsAndGraceKindUndoAndRedo)
{
    test::MeasureGrid grid(1, 1);
    grid.document.score = &grid.score;
    auto* event = new CVerticalEventChunk(grid.NewId());
    event->SetPositionDirect(0x2000);
    ASSERT_TRUE(grid.At(0, 0)->AddChunk(*event));
    // The starting verses are set outside the history, so the single undo below stops at them and
    // does not take them away as well.
    COperationRecorder direct(nullptr, nullptr, nullptr);
    SetVerses(*event, direct, { "Hal", "", "lu" });

    COperationHistory history;
    history.SetDocument(&grid.document);
    COperationRecorder recorder(&grid.document, &history, &grid.document.idCounter);
    const std::vector<BYTE> before = test::SavedScoreBytes(grid.score);
    // Begin and End make one step of the four edits, so one undo or redo covers them together. The
    // verses go from "Hal", "", "lu" to "", "Hal", "", "lu", then to "-", "Hal", "", "lu";
    // removing verse 3 drops "lu", and the empty verse 2 now at the end goes with it.
    recorder.Begin(44044);
    event->SetGraceRecorded(recorder, CVerticalEventChunk::kAcciaccatura);
    event->InsertVerse(recorder, 0);
    event->SetLyricText(recorder, 0, CString("-"), ' ');
    event->RemoveVerse(recorder, 3);
    recorder.End();
    EXPECT_EQ(event->GetGraceKind(), CVerticalEventChunk::kAcciaccatura);
    EXPECT_EQ(VerseTexts(*event), (std::vector<std::string>{ "- ", "Hal " }));
    const std::vector<BYTE> after = test::SavedScoreBytes(grid.score);
    // If the two snapshots were equal, the comparisons after undo and redo would prove nothing.
    ASSERT_NE(before, after);

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(grid.score), before);
    EXPECT_EQ(VerseTexts(*event), (std::vector<std::string>{ "Hal ", "", "lu " }));
    EXPECT_EQ(event->GetGraceKind(), CVerticalEventChunk::kNormal);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(grid.score), after);
}

// The events of a measure in chunk-list order.
std::vector<const CVerticalEventChunk*> MeasureEvents(const CMeasure& measure)
{
    std::vector<const CVerticalEventChunk*> events;
    for (const CScoreObject* chunk : measure.GetChunks()) {
        if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(chunk))
            events.push_back(event);
    }
    return events;
}

TEST(VerticalEventChunkTest, ThreeVersesOfLyricsSaveLoadAndSaveAgainByteForByte)
{
    test::MeasureGrid grid(2, 2);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    // One row per column, one text per verse. Verse 2 is filled in every row, so the lists keep
    // three entries even in the last column, where verses 0 and 1 are empty.
    const std::vector<std::vector<std::string>> columns = {
        { "Hal", "", "Glo" }, { "le", "-", "_" }, { "lu", "", "ri" }, { "", "", "a" } };
    for (std::size_t index = 0; index < columns.size(); ++index) {
        auto* event = new CVerticalEventChunk(grid.NewId());
        // Rising places, 0x1000, 0x2800, 0x4000 and 0x5800, so that the loaded events can be
        // matched to the rows by index.
        event->SetPositionDirect(0x1000 + static_cast<int>(index) * 0x1800);
        int slot = -1;
        ASSERT_TRUE(event->AddVoice(*new CStemChunk(grid.NewId(), 4), slot));
        ASSERT_TRUE(grid.At(0, 1)->AddChunk(*event));
        for (std::size_t verse = 0; verse < columns[index].size(); ++verse) {
            event->SetLyricText(recorder, static_cast<int>(verse), CString(columns[index][verse].c_str()),
                                verse == 2 ? '_' : '-');
        }
    }
    CENFWriter writer;
    ASSERT_TRUE(grid.score.Save(writer, false));
    const std::vector<BYTE> first = test::WrittenBytes(writer);

    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(first.data(), static_cast<int>(first.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    // The grid's column 1 is the second system and its row 0 the first measure there, so this is
    // the measure filled above.
    const CMeasure* measure = loaded.GetPart(0)->GetSystemManager()->GetSystem(1)->GetMeasure(0);
    const std::vector<const CVerticalEventChunk*> events = MeasureEvents(*measure);
    ASSERT_EQ(events.size(), columns.size());
    for (std::size_t index = 0; index < columns.size(); ++index) {
        ASSERT_EQ(events[index]->GetLyrics().size(), 3u) << index;
        EXPECT_NE(events[index]->GetVoiceChunk(0), nullptr);
        for (std::size_t verse = 0; verse < 3; ++verse) {
            const CLyricSyllable& syllable = events[index]->GetLyrics()[verse];
            EXPECT_EQ(syllable.text.ToStdString(), columns[index][verse]) << index << " " << verse;
            EXPECT_EQ(syllable.empty, columns[index][verse].empty());
        }
    }
    EXPECT_EQ(measure->GetLyricLineCount(), 3) << "counted when the measure is linked";

    // Saving the loaded score must reproduce the first bytes, a wider check than the texts, voices
    // and line count compared above.
    CENFWriter again;
    ASSERT_TRUE(loaded.Save(again, false));
    EXPECT_EQ(test::WrittenBytes(again), first);
}

} // namespace
} // namespace ov
