// The grid's clean-up: the kind of staff the recognised line counts call
// for, ossia staves with nothing to show, unused voices and empty content,
// and the time signatures a part's sort hands on.

#include "Score/Systems/SystemManager.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Spans/Dynamics/OssiaChunkData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ov {
namespace {

// Installs application setting 547 (four-line staves become percussion)
// for the test's life; without a value no settings are installed.
class SystemManagerCleanupSettings {
public:
    // GetAppPropertiesOwner gives access to the pointer itself, so assigning to it swaps the
    // settings for the whole process. The old pointer is read in the initialiser list, before the
    // body replaces it. Having no value differs from false: the first leaves a null owner, the
    // second an owner whose setting is off.
    explicit SystemManagerCleanupSettings(std::optional<bool> fourLinesPercussion)
        : m_previous(GetAppPropertiesOwner())
    {
        if (!fourLinesPercussion.has_value()) {
            GetAppPropertiesOwner() = nullptr;
            return;
        }
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineBool(547, false, *fourLinesPercussion);
        GetAppPropertiesOwner() = &m_settings;
    }
    // Whatever was installed before comes back, null included, so objects of this class have to
    // end in the reverse order of their creation.
    ~SystemManagerCleanupSettings() { GetAppPropertiesOwner() = m_previous; }

    // A copy would restore the pointer a second time, and the installed pointer would still lead
    // to the settings of the object copied from.
    SystemManagerCleanupSettings(const SystemManagerCleanupSettings&) = delete;
    SystemManagerCleanupSettings& operator=(const SystemManagerCleanupSettings&) = delete;

private:
    // The installed pointer leads into this member, so it is valid only while the object lives.
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous;
};

class SystemManagerCleanupTest : public testing::Test, public test::BeamScore {
protected:
    SystemManagerCleanupTest() : BeamScore(2, 2) {}

    // The layout runs before each save, so the bytes compared before and after an edit are taken
    // from a score in the same laid-out state.
    std::vector<BYTE> Saved()
    {
        grid.part->Relayout();
        return test::SavedScoreBytes(grid.score);
    }

    // Rows: normal, ossia below holding an ossia in column 1 (the staff
    // answered), an ossia below with a clef and a rest in each measure but
    // no ossia, normal.
    CStaff* AddOssiaStaves()
    {
        // The two insertions push the original second staff from row 1 down to row 3, which gives
        // the four rows described above.
        grid.grid->AddStaff(direct, CStaff::kOssiaBelow, 1);
        grid.grid->AddStaff(direct, CStaff::kOssiaBelow, 2);
        for (int row = 1; row < 3; ++row) {
            for (int column = 0; column < 2; ++column) {
                // The measures are made visible so that a test can tell whether a deletion pass
                // hides the ones without an ossia or leaves them alone.
                grid.At(row, column)->SetVisible(true);
                CClefChunk::Insert(direct, *grid.At(row, column), 0, grid.NewId());
                grid.At(row, column)->AddWholeRest(direct);
            }
            grid.grid->GetStaff(row)->RelinkClefs();
        }
        CStaff* ossia = grid.grid->GetStaff(1);
        // The ossia starts and ends in column 1 of row 1, so column 0 of that staff has none. On
        // failure the null result stops the calling test at its first assertion.
        if (COssiaChunkData::CreateOssia(direct, *grid.At(1, 1), 0, *grid.At(1, 1), 0x7FFF) == nullptr)
            return nullptr;
        ossia->UpdateSpans();
        return ossia;
    }

    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationRecorder recorded{ &grid.document, &history, &grid.document.idCounter };
};

TEST_F(SystemManagerCleanupTest, RecognisedLineCountsDecideTheKindOfStaff)
{
    enum Kind { kNormal, kPercussion, kTablature };
    struct Case {
        std::vector<int> lines;
        std::optional<bool> fourLinesPercussion;
        bool percussionClefLater;
        Kind kind;
        int linesAfter;
    };
    // In each row linesAfter equals the count of the first column, even where the counts differ,
    // as in 6, 6, 4 and 4, 6, 4. Four lines give tablature both without settings and with the
    // setting off; only the setting turned on makes them percussion, and it leaves five and six
    // lines as they are.
    const Case cases[] = {
        { { 4, 4, 4 }, std::nullopt, false, kTablature, 4 },
        { { 4, 4, 4 }, false, false, kTablature, 4 },
        { { 4, 4, 4 }, true, false, kPercussion, 4 },
        { { 6, 6, 6 }, true, false, kTablature, 6 },
        { { 5, 5, 5 }, true, false, kNormal, 5 },
        { { 3, 3, 3 }, std::nullopt, false, kPercussion, 3 },
        { { 6, 6, 4 }, std::nullopt, false, kTablature, 6 },
        { { 4, 6, 4 }, std::nullopt, false, kTablature, 4 },
        // A row opening without a clef, a percussion clef further on.
        { { 5, 5, 5 }, std::nullopt, true, kPercussion, 5 },
    };
    for (const Case& test : cases) {
        const std::string where = std::to_string(test.lines[0]) + std::to_string(test.lines[1])
            + std::to_string(test.lines[2]) + (test.percussionClefLater ? " with a percussion clef" : "");
        // The settings are installed before the clean-up runs and taken out again at the end of
        // each pass through the loop, so no case sees those of the one before.
        SystemManagerCleanupSettings settings(test.fourLinesPercussion);
        test::BeamScore score(1, 3);
        COperationRecorder recorder(&score.grid.document, nullptr, &score.grid.document.idCounter);
        for (int column = 0; column < 3; ++column) {
            score.grid.At(0, column)->SetVisible(true);
            score.grid.At(0, column)->SetStaffLines(test.lines[static_cast<std::size_t>(column)]);
        }
        // The clef goes to the third column, so the pass has to look beyond the opening measure to
        // find it.
        if (test.percussionClefLater)
            score.grid.At(0, 2)->SetStartClefKind(recorder, CClefChunk::kPercussion);

        score.grid.grid->CleanUpAfterRecognition(recorder, nullptr);

        const CStaff* staff = score.grid.grid->GetStaff(0);
        EXPECT_EQ(staff->IsTablature(), test.kind == kTablature) << where;
        EXPECT_EQ(staff->IsPercussion(), test.kind == kPercussion) << where;
        EXPECT_EQ(score.grid.At(0, 0)->GetParam(CMeasure::kLineCount), test.linesAfter) << where;
    }
}

TEST_F(SystemManagerCleanupTest, OssiaStavesWithNothingToShowGoAndUndoBringsThemBack)
{
    CStaff* kept = AddOssiaStaves();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(grid.grid->GetStaffCount(), 4);
    const std::vector<BYTE> before = Saved();

    recorded.Begin(0);
    // This pass does two things: it removes row 2, which has a clef and rests but no ossia, and it
    // hides the measure of the kept staff that has no ossia. Both belong to one undo step.
    grid.score.DeleteEmptyOssiaStaves(recorded);
    recorded.End();

    ASSERT_EQ(grid.grid->GetStaffCount(), 3);
    // The pointers are compared, so the staff has to be the same object and not a rebuilt one with
    // equal content.
    EXPECT_EQ(grid.grid->GetStaff(1), kept);
    EXPECT_FALSE(grid.At(1, 0)->IsVisible()) << "the kept ossia shows only its ossia";
    EXPECT_TRUE(grid.At(1, 1)->IsVisible());
    test::ExpectGridConsistent(*grid.grid, "after the deletion");
    const std::vector<BYTE> after = Saved();
    test::ExpectScoreReloads(grid.score, "after the deletion");

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(grid.grid->GetStaffCount(), 4);
    test::ExpectGridConsistent(*grid.grid, "after the undo");
    EXPECT_EQ(Saved(), before);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Saved(), after);
}

TEST_F(SystemManagerCleanupTest, OssiaStavesHoldingNoOssiaGoAndTheOthersStayAsTheyWere)
{
    CStaff* kept = AddOssiaStaves();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(grid.grid->GetStaffCount(), 4);
    const std::vector<BYTE> before = Saved();

    recorded.Begin(0);
    // Unlike DeleteEmptyOssiaStaves, this grid pass only removes staves without an ossia. Column 0
    // of the kept staff therefore stays visible, although it shows no ossia.
    grid.grid->DeleteUnusedOssiaStaves(recorded);
    recorded.End();

    ASSERT_EQ(grid.grid->GetStaffCount(), 3);
    EXPECT_EQ(grid.grid->GetStaff(1), kept);
    EXPECT_TRUE(grid.At(1, 0)->IsVisible()) << "the kept ossia staff's measures are left as they were";
    EXPECT_TRUE(grid.At(1, 1)->IsVisible());
    test::ExpectGridConsistent(*grid.grid, "after the deletion");
    test::ExpectScoreReloads(grid.score, "after the deletion");

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(grid.grid->GetStaffCount(), 4);
    EXPECT_EQ(Saved(), before);
}

TEST_F(SystemManagerCleanupTest, UnusedVoicesAreFoundAndTheUnwantedOnesDeleted)
{
    // Row 0: voices 0 and 1 in one event; row 1: voice 0 in column 1.
    CStemChunk* upper = AddStem(0, 0x3000, 4, { 8 });
    CStemChunk* lower = AddStem(0, 0x3000, 4, { 0 });
    CVerticalEventChunk* shared = upper->GetVerticalEvent();
    JoinAsSecondVoice(*lower, *upper);
    AddStem(1, 0x2000, 4, { 4 }, CStemChunk::kDefaultLength, 0, 1);

    int usage[400];
    // The planted 7 shows that the pass writes the whole table: the rest of the array is
    // uninitialised, and cell 399 has to come back as 0 for the list below to match.
    usage[399] = 7;
    grid.grid->CollectVoiceUsage(usage);
    std::vector<int> used;
    for (int cell = 0; cell < 400; ++cell) {
        if (usage[cell] != 0)
            used.push_back(cell);
    }
    // A cell is four times the row plus the voice: row 0 with voices 0 and 1 gives cells 0 and 1,
    // and row 1 with voice 0 gives cell 4.
    EXPECT_EQ(used, (std::vector<int>{ 0, 1, 4 }));

    const std::vector<BYTE> before = Saved();
    // The table is indexed by row and then voice, and a zero means delete. Voice 1 of row 0 is
    // left at zero, so the lower stem goes while the event stays for the upper one.
    BYTE keep[100][4] = {};
    keep[0][0] = 1;
    keep[1][0] = 1;
    recorded.Begin(0);
    grid.part->DeleteVoices(recorded, keep);
    recorded.End();
    EXPECT_EQ(shared->GetVoiceChunk(0), upper);
    EXPECT_EQ(shared->GetVoiceChunk(1), nullptr);
    EXPECT_EQ(grid.At(1, 1)->CountVerticalEvents(), 1);
    grid.grid->CollectVoiceUsage(usage);
    EXPECT_EQ(usage[1], 0);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Saved(), before);
}

TEST_F(SystemManagerCleanupTest, RecognisedVoicesAreOrderedBeforeAnyPageLayout)
{
    // A quarter low down with an eighth high up beside it, then an eighth
    // high up alone: as recognition leaves them, the low quarter holds the
    // first slot and so does the lone eighth, which would then wait for the
    // quarter to end. No page has been laid out, so no measure is placed.
    CStemChunk* low = AddStem(0, 0x1000, 4, { 0 }, -CStemChunk::kDefaultLength);
    CStemChunk* high = AddStem(0, 0x1000, 5, { 12 });
    JoinAsSecondVoice(*high, *low);
    CStemChunk* next = AddStem(0, 0x3000, 5, { 12 });
    // These checks pin down the starting state. If the stems did not both hold the first slot, the
    // voice numbers below could be right without any reordering.
    ASSERT_EQ(low->GetVoice(), 0);
    ASSERT_EQ(next->GetVoice(), 0);
    ASSERT_FALSE(grid.At(0, 0)->IsPlaced());

    grid.grid->CleanUpAfterRecognition(direct, nullptr);

    EXPECT_EQ(high->GetVoice(), 0) << "the higher voice goes first";
    EXPECT_EQ(low->GetVoice(), 1);
    EXPECT_EQ(next->GetVoice(), high->GetVoice()) << "the lone eighth goes on the eighth's voice";
    EXPECT_EQ(next->GetVerticalEvent()->GetTimeOffset(), high->GetDurationTicks(true))
        << "it follows the eighth, not the quarter";
}

TEST_F(SystemManagerCleanupTest, ANoteReadBesideTheOtherVoicesRestJoinsItsColumnWhenTheMeasureRunsOver)
{
    // Two eighths together; then the upper voice's eighth rest and, read as
    // a column of its own just right of it, the lower voice's second eighth
    // (beamed to its first). Heads 24 pixels wide.
    struct Case {
        // An eighth lasts 21504 ticks here, so a measure of 1/4 holds 43008. Two columns of
        // eighths fill it and a third runs over, while 3/8 has room for all three, which is why
        // the last case keeps its columns although the gap is small.
        int numerator;
        int denominator;
        int gap;
        bool joined;
    };
    const Case cases[] = {
        { 1, 4, 4, true },
        { 1, 4, 23, true },
        // Further than a head's width: a column of its own.
        { 1, 4, 30, false },
        // The measure holds three eighths: nothing runs over.
        { 3, 8, 4, false },
    };
    for (const Case& test : cases) {
        const std::string where = std::to_string(test.numerator) + "/" + std::to_string(test.denominator) + " gap "
            + std::to_string(test.gap);
        test::BeamScore score(1, 1);
        COperationRecorder recorder(&score.grid.document, nullptr, &score.grid.document.idCounter);
        // The signature has to be in place before the clean-up, since the length of the measure
        // decides whether the columns run over.
        CTimeSignatureChunk* time =
            CTimeSignatureChunk::Insert(recorder, *score.grid.grid->GetSystem(0), score.grid.NewId());
        ASSERT_NE(time, nullptr);
        CTimeSignatureChunk::Change(*time, recorder, test.numerator, test.denominator, false);
        // The stem gets a rectangle one pixel wide and its head one of 24 pixels, both starting at
        // the same left edge. The gap of each case is weighed against that head width.
        const auto recognised = [](CStemChunk& stem, int left) {
            stem.SetRecogRect(CRecogRect(left, 100, left + 1, 200, 0));
            stem.GetNoteHead(0)->SetRecogRect(CRecogRect(left, 180, left + 24, 200, 0));
        };
        CStemChunk* high = score.AddStem(0, 0x1000, 5, { 12 });
        CStemChunk* low = score.AddStem(0, 0x1000, 5, { 0 }, -CStemChunk::kDefaultLength);
        score.JoinAsSecondVoice(*low, *high);
        recognised(*high, 1000);
        recognised(*low, 1000);
        auto* restColumn = new CVerticalEventChunk(score.grid.NewId());
        restColumn->SetPositionDirect(0x3000);
        ASSERT_TRUE(score.grid.At(0, 0)->AddChunk(*restColumn));
        CRestChunk* rest = CRestChunk::Insert(recorder, *restColumn, 0, 5);
        ASSERT_NE(rest, nullptr);
        // The rest ends at 1120 and the second low eighth starts at 1120 plus the gap. A gap of 23
        // puts it at 1143, still within a head's width; 30 puts it at 1150, which is too far.
        rest->SetRecogRect(CRecogRect(1100, 100, 1120, 150, 0));
        CStemChunk* second = score.AddStem(0, 0x3800, 5, { 0 }, -CStemChunk::kDefaultLength);
        recognised(*second, 1120 + test.gap);
        // The beam links the stray eighth to the lower voice, so it is not a further note of the
        // voice that has the rest.
        score.Beam({ low, second });

        score.grid.grid->CleanUpAfterRecognition(recorder, nullptr);

        const CMeasure& measure = *score.grid.At(0, 0);
        EXPECT_EQ(second->GetVerticalEvent() == rest->GetVerticalEvent(), test.joined) << where;
        EXPECT_EQ(measure.CountVerticalEvents(), test.joined ? 2 : 3) << where;
        // Joined, the eighth starts with the rest, after one eighth, at 21504. In a column of its
        // own it also waits for the rest, so it starts at twice that, 43008.
        EXPECT_EQ(second->GetVerticalEvent()->GetTimeOffset(), test.joined ? 21504 : 43008) << where;
    }
}

TEST_F(SystemManagerCleanupTest, EmptyContentGoes)
{
    CStemChunk* stem = AddStem(0, 0x2000, 4, { 4 });
    // This event has no voices. It counts as an event until the pass removes it, while the event
    // holding a stem has to survive.
    auto* empty = new CVerticalEventChunk(grid.NewId());
    empty->SetPositionDirect(0x5000);
    ASSERT_TRUE(grid.At(1, 1)->AddChunk(*empty));
    ASSERT_EQ(grid.At(1, 1)->CountVerticalEvents(), 1);

    grid.grid->DeleteEmptyContent(direct);

    EXPECT_EQ(grid.At(1, 1)->CountVerticalEvents(), 0);
    EXPECT_EQ(grid.At(0, 0)->CountVerticalEvents(), 1);
    EXPECT_NE(stem->GetVerticalEvent(), nullptr);
}

TEST_F(SystemManagerCleanupTest, SortingAPartHandsTheTimeSignatureOn)
{
    grid.grid->AddSystem(direct, 2, false);
    CTimeSignatureChunk* time = CTimeSignatureChunk::Insert(direct, *grid.grid->GetSystem(0), grid.NewId());
    ASSERT_NE(time, nullptr);
    CTimeSignatureChunk::Change(*time, direct, 3, 4, false);
    CSystem* last = grid.grid->GetSystem(2);
    ASSERT_EQ(last->GetTimeSignature(), time);
    // The third column took the signature over from the first. Clearing it by hand breaks that
    // link, so only the sort can bring it back.
    last->SetTimeSignature(nullptr, false);
    ASSERT_EQ(last->GetTimeSignature(), nullptr);

    grid.part->SortChildren();

    EXPECT_EQ(last->GetTimeSignature(), time);
    // The column has the signature in force again but doesn't count as the place where it begins.
    EXPECT_FALSE(last->StartsTimeSignature());
}

} // namespace
} // namespace ov
