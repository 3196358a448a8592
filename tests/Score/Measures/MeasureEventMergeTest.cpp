// Joining and parting the vertical events of a measure: selected voices
// gathered into one event or spread each into its own, and events that
// stand close together on the page image joined after recognition.

#include "Score/Measures/Measure.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/LyricSyllable.h"
#include "Score/Spans/BeamTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ov {
namespace {

// Installs the snap level (application setting 525) for the test's life;
// without a level no settings are installed.
class MeasureEventMergeSettings {
public:
    // Remembers the owner in place before replacing it; the reference that GetAppPropertiesOwner()
    // returns is what the class writes through.
    explicit MeasureEventMergeSettings(std::optional<int> level) : m_previous(GetAppPropertiesOwner())
    {
        // A missing level clears the pointer instead of leaving it alone, so the code under test
        // sees no settings even if some were installed before.
        if (!level.has_value()) {
            GetAppPropertiesOwner() = nullptr;
            return;
        }
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineInt(525, false, *level);
        // The value is defined before the pointer is set, so the settings become visible with the
        // level already in them.
        GetAppPropertiesOwner() = &m_settings;
    }
    // The body runs before the members are destroyed, so the application never points to a dead
    // m_settings. Nested instances must end in reverse order, as scopes do, for the right owner to
    // come back.
    ~MeasureEventMergeSettings() { GetAppPropertiesOwner() = m_previous; }

private:
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous;
};

// The tests edit the measure at row 0, column 0, mostly through Measure(), and compare the text
// from Events() before and after. Edits run either through RunRecorded(), which also checks undo
// and redo, or through direct, which keeps no history.
class MeasureEventMergeTest : public testing::Test, public test::BeamScore {
protected:
    MeasureEventMergeTest() : BeamScore(1, 2) {}

    CMeasure& Measure() { return *grid.At(0, 0); }

    // A stem with one head whose stem and head images span [left, right]
    // on page 1.
    CStemChunk* AddRecognised(int position, int left, int right)
    {
        // The stem and head images share their left and right edges, so the gap between two such
        // events is the same whichever image is measured: 100 to 120 and 125 to 145 leave 5
        // pixels.
        CStemChunk* stem = AddStem(0, position, 4, { 2 });
        stem->SetRecogRect(CRecogRect(left, 10, right, 50, 1));
        stem->GetNoteHead(0)->SetRecogRect(CRecogRect(left, 40, right, 50, 1));
        return stem;
    }

    // Every vertical event: position, the ids of its voices by slot, its
    // syllables.
    std::string Events()
    {
        // Positions are printed in decimal and an empty slot as 0, so a quarter at 0x1000 alone in
        // its event reads "4096[id,0,0,0,] ". As voices appear by id, two equal dumps mean the
        // same voices in the same slots.
        std::ostringstream dump;
        std::vector<CVerticalEventChunk*> events;
        Measure().CollectVerticalEvents(events);
        for (const CVerticalEventChunk* event : events) {
            dump << event->GetPosition() << "[";
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                const CChunk* voice = event->GetVoiceChunk(slot);
                dump << (voice != nullptr ? static_cast<long>(voice->GetId()) : 0L) << ",";
            }
            for (const CLyricSyllable& syllable : event->GetLyrics())
                dump << " " << syllable.text.ToQString().toStdString();
            dump << "] ";
        }
        return dump.str();
    }

    // Runs the edit under an undo history: after it the events are as
    // expected; undo gives the former ones back, redo the edited ones.
    template <typename Edit>
    void RunRecorded(Edit edit, const std::string& expected)
    {
        COperationRecorder recorded(&grid.document, &history, &grid.document.idCounter);
        // Taken before the edit; the undo below must reproduce this text exactly, including events
        // the edit emptied.
        const std::string before = Events();
        recorded.Begin(0);
        edit(recorded);
        recorded.End();
        EXPECT_EQ(Events(), expected);
        // A failed undo ends the helper here, since a redo would then start from the wrong state.
        ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(Events(), before);
        ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(Events(), expected);
    }

    // The null history makes edits take effect with nothing to undo; ids still come from the
    // document's counter, so they stay distinct from those of recorded edits.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
};

// The last stem is selected as well but stays in its own event, because the unselected one stands
// between it and the first two.
TEST_F(MeasureEventMergeTest, MergeEventsGathersTheSelectedVoicesOfTheEventsThatFollow)
{
    CStemChunk* first = AddStem(0, 0x1000, 4, { 2 });
    CStemChunk* second = AddStem(0, 0x2000, 4, { 4 });
    CStemChunk* unselected = AddStem(0, 0x3000, 4, { 6 });
    CStemChunk* last = AddStem(0, 0x4000, 4, { 8 });
    for (CStemChunk* stem : { first, second, last })
        stem->Select();
    // Only three events are expected: 0x2000 is gone because its one voice moved to slot 1 of the
    // event at 0x1000. The others print as 12288 (0x3000) and 16384 (0x4000).
    const std::string expected = "4096[" + std::to_string(first->GetId()) + "," + std::to_string(second->GetId())
        + ",0,0,] 12288[" + std::to_string(unselected->GetId()) + ",0,0,0,] 16384[" + std::to_string(last->GetId())
        + ",0,0,0,] ";
    RunRecorded([&](COperationRecorder& recorder) { Measure().MergeEvents(recorder); }, expected);
    // RunRecorded ends with a redo, so this looks at the selection after the edit was made, undone
    // and made again.
    EXPECT_FALSE(second->IsSelected()) << "a moved voice is deselected";
}

// The same call is made twice on the same events; only the selection of the second stem turns it
// from a call without effect into a merge.
TEST_F(MeasureEventMergeTest, MergeEventsLeavesAFullEventAndUnselectedEventsAlone)
{
    CStemChunk* first = AddStem(0, 0x1000, 4, { 2 });
    CStemChunk* second = AddStem(0, 0x2000, 4, { 4 });
    first->Select();
    const std::string before = Events();
    Measure().MergeEvents(direct);
    EXPECT_EQ(Events(), before) << "the event after holds no selected voice";
    second->Select();
    Measure().MergeEvents(direct);
    EXPECT_EQ(Events(), "4096[" + std::to_string(first->GetId()) + "," + std::to_string(second->GetId()) + ",0,0,] ");
}

// Two voices are first put into one event by hand, because AddStem gives each stem an event of its
// own.
TEST_F(MeasureEventMergeTest, SplitVoicesGivesEachSelectedVoiceAnEventOfItsOwn)
{
    CStemChunk* upper = AddStem(0, 0x3000, 4, { 8 });
    CStemChunk* lower = AddStem(0, 0x3000, 4, { 0 });
    // Both stems into one event.
    int slot = 1;
    // Both events are looked up before any voice moves, since the lower stem no longer leads to
    // its old event afterwards.
    CVerticalEventChunk* shared = upper->GetVerticalEvent();
    CVerticalEventChunk* emptied = lower->GetVerticalEvent();
    // The order matters: the voice leaves its old event, enters slot 1 beside the upper stem in
    // slot 0, and only then may the old event go, as it must be empty to be removed.
    emptied->RemoveVoice(*lower);
    ASSERT_TRUE(shared->AddVoice(*lower, slot));
    emptied->RemoveIfEmpty();
    CStemChunk* alone = AddStem(0, 0x6000, 4, { 4 });
    for (CStemChunk* stem : { upper, lower, alone })
        stem->Select();

    COperationRecorder recorded(&grid.document, &history, &grid.document.idCounter);
    const std::string before = Events();
    recorded.Begin(0);
    Measure().SplitVoices(recorded);
    recorded.End();
    std::vector<CVerticalEventChunk*> events;
    Measure().CollectVerticalEvents(events);
    // Two events come from the shared one and the third is the lone stem's. The exact text is not
    // compared, since the test leaves the new position open and only asks that it differ.
    ASSERT_EQ(events.size(), 3u) << Events();
    EXPECT_EQ(events[0]->CountVoices(false), 1);
    EXPECT_EQ(events[1]->CountVoices(false), 1);
    EXPECT_NE(events[0]->GetPosition(), events[1]->GetPosition());
    EXPECT_EQ(events[2]->GetVoiceChunk(0), alone) << "a lone voice keeps its event";
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // The undo must put both voices back into one event, in their former slots.
    EXPECT_EQ(Events(), before);
}

// The limit is compared with the gap between images, not the distance of their left edges: base
// ends at 120 and close starts at 125, so 5 is within 10, although the left edges are 25 apart.
// The third starts 155 pixels after close ends and stays out.
TEST_F(MeasureEventMergeTest, MergeCloseEventsJoinsEventsCloseOnThePageImage)
{
    CStemChunk* base = AddRecognised(0x1000, 100, 120);
    CStemChunk* close = AddRecognised(0x1400, 125, 145);
    CStemChunk* far = AddRecognised(0x3000, 300, 320);
    // The syllable sits on the event that will be emptied, so finding "la" in the joined event
    // shows that lyrics move along with the voices.
    close->GetVerticalEvent()->SetLyric(CLyricSyllable(CString("la"), ' ', 0), 0);
    const std::string expected = "4096[" + std::to_string(base->GetId()) + "," + std::to_string(close->GetId())
        + ",0,0, la] 12288[" + std::to_string(far->GetId()) + ",0,0,0,] ";
    RunRecorded([&](COperationRecorder& recorder) { Measure().MergeCloseEvents(recorder, 10); }, expected);

    // Without a history the emptied event is destroyed at once.
    Measure().MergeCloseEvents(direct, 200);
    // A limit of 200 covers the remaining gap of 155, so the third stem takes slot 2 and the event
    // keeps the position of the first, 4096.
    EXPECT_EQ(Events(), "4096[" + std::to_string(base->GetId()) + "," + std::to_string(close->GetId()) + ","
                  + std::to_string(far->GetId()) + ",0, la] ");
}

// The images are the same pair that joins under a limit of 10 in the test above, so the line count
// of 6 alone keeps them apart.
TEST_F(MeasureEventMergeTest, MergeCloseEventsNeedsAStaffOfAtMostFiveLines)
{
    AddRecognised(0x1000, 100, 120);
    AddRecognised(0x1400, 125, 145);
    Measure().SetParamDirect(CMeasure::kLineCount, 6);
    const std::string before = Events();
    Measure().MergeCloseEvents(direct, 10);
    EXPECT_EQ(Events(), before);
}

TEST_F(MeasureEventMergeTest, SnapEventsScalesTheMeanHeadWidthByTheSnapLevel)
{
    struct Case {
        const char* name;
        std::optional<int> level;
        bool joined;
    };
    // Heads 20 pixels wide, 10 pixels apart.
    const Case cases[] = {
        { "no settings", std::nullopt, false },
        { "level 0", 0, false },
        { "level 1: 20 / 8 rounds to 3", 1, false },
        { "level 3: 20 / 2", 3, true },
        { "level 4: 20 x 3 / 4", 4, true },
        { "a larger level: the whole width", 7, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own score, since a join changes the events and would spoil the next
        // case.
        test::BeamScore score(1, 1);
        const MeasureEventMergeSettings settings(c.level);
        CStemChunk* first = score.AddStem(0, 0x1000, 4, { 2 });
        CStemChunk* second = score.AddStem(0, 0x3000, 4, { 8 });
        // Both heads are 20 wide, so their mean is 20, and the gap is 130 - 120 = 10. Level 1
        // allows 3 and leaves them apart; level 3 allows exactly 10 and joins them, so the limit
        // itself still counts as close.
        first->GetNoteHead(0)->SetRecogRect(CRecogRect(100, 40, 120, 50, 1));
        first->SetRecogRect(CRecogRect(100, 10, 120, 50, 1));
        second->GetNoteHead(0)->SetRecogRect(CRecogRect(130, 10, 150, 20, 1));
        second->SetRecogRect(CRecogRect(130, 10, 150, 50, 1));
        COperationRecorder recorder(&score.grid.document, nullptr, &score.grid.document.idCounter);
        score.grid.At(0, 0)->SnapEvents(recorder);
        EXPECT_EQ(score.grid.At(0, 0)->CountVerticalEvents(), c.joined ? 1 : 2);
        // Beyond the count, the second voice must have moved into the first stem's event itself.
        EXPECT_EQ(second->GetVerticalEvent() == first->GetVerticalEvent(), c.joined);
    }
}

// At level 1 the limit is 24 / 8 = 3 pixels. The two chords' heads cover the same span, 100 to
// 124, while their stems lie 121 - 103 = 18 apart, so measuring stems alone would not join them.
TEST_F(MeasureEventMergeTest, SnapEventsJoinsTwoVoicesOfOneBeatOnTheFirstPage)
{
    // As the first page of a run gives them (page 0), heads 24 pixels wide:
    // a stem-down chord (its stem left of its head) and a stem-up chord
    // (its stem right of its head) on one beat, then the next note of the
    // upper voice half a head width further on.
    const MeasureEventMergeSettings settings(1);
    CStemChunk* down = AddStem(0, 0x1000, 4, { 2 });
    down->SetRecogRect(CRecogRect(100, 40, 103, 120, 0));
    down->GetNoteHead(0)->SetRecogRect(CRecogRect(100, 40, 124, 50, 0));
    CStemChunk* up = AddStem(0, 0x1100, 4, { 6 });
    up->SetRecogRect(CRecogRect(121, 0, 124, 30, 0));
    up->GetNoteHead(0)->SetRecogRect(CRecogRect(100, 20, 124, 30, 0));
    CStemChunk* next = AddStem(0, 0x2000, 4, { 7 });
    next->SetRecogRect(CRecogRect(157, 0, 160, 25, 0));
    // This head starts 136 - 124 = 12 pixels after the others end, more than the limit of 3, so
    // the note keeps its own event.
    next->GetNoteHead(0)->SetRecogRect(CRecogRect(136, 15, 160, 25, 0));
    Measure().SnapEvents(direct);
    EXPECT_EQ(up->GetVerticalEvent(), down->GetVerticalEvent());
    EXPECT_NE(next->GetVerticalEvent(), down->GetVerticalEvent());
    EXPECT_EQ(Measure().CountVerticalEvents(), 2);
}

TEST_F(MeasureEventMergeTest, SnapEventsSortsTheHeadsOfEveryStem)
{
    // With no settings nothing is joined, yet the heads must still be sorted.
    const MeasureEventMergeSettings settings(std::nullopt);
    CStemChunk* stem = AddStem(0, 0x1000, 4, { 2, 6 });
    auto* low = dynamic_cast<CNoteChunk*>(stem->GetNote(0));
    auto* high = dynamic_cast<CNoteChunk*>(stem->GetNote(1));
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    // Positions changed behind the chord's back.
    low->SetPositionRaw(kOwn | 10);
    Measure().SnapEvents(direct);
    EXPECT_EQ(stem->GetNote(0), high);
    EXPECT_EQ(stem->GetNote(1), low);
}

} // namespace
} // namespace ov
