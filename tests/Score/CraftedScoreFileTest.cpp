// Crafted score files: each is a file a score of the tests saves, with a
// few bytes changed, as a hostile file would change them. Each loads with
// its documented result (refused, or loaded with the link dropped), and the
// score is closed afterwards (the tests run under the address sanitizer,
// which catches a link left to freed memory).

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/Arcs/ArcChunkData.h"
#include "Score/Spans/GlissChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::ArcScore;
using test::ByteBuilder;

// Two staves of two columns; in the first column of each a chord of two
// heads and a rest, and a glissando from the upper staff's chord to its
// second one; an arpeggio on each of the first columns, linked across the
// staves.
struct CraftedScore {
    CraftedScore() : score(2, false, 2)
    {
        COperationRecorder direct = score.Direct();
        for (int row = 0; row < 2; ++row) {
            events[row] = score.EventIn(row, 0, 0x1000);
            stems[row] = score.ChordIn(*events[row], { 0x8002, 0x8006 }, 0);
            rests[row] = CRestChunk::Insert(direct, *events[row], 1, 4);
            arpeggios[row] = CArpeggioChunk::InsertArpeggio(direct, *events[row], CArpeggioChunk::kRollUp);
        }
        CArpeggioChunk::LinkRecorded(*arpeggios[0], direct, *arpeggios[1]);
        second = score.ChordIn(*score.EventIn(0, 1, 0x1000), { 0x8004 }, 0);
        glissando = score.Head(stems[0])->CreateGlissando(direct);
        score.grid.grid->GetSystem(0)->SetTimeSignature(direct, 3, 4);
    }

    bool IsComplete() const
    {
        return stems[0] && stems[1] && rests[0] && rests[1] && arpeggios[0] && arpeggios[1] && second && glissando;
    }

    ArcScore score;
    CVerticalEventChunk* events[2] = {};
    CStemChunk* stems[2] = {};
    CRestChunk* rests[2] = {};
    CArpeggioChunk* arpeggios[2] = {};
    CStemChunk* second = nullptr;
    INoteSpan* glissando = nullptr;
};

// A change of one stored value of a built score.
using ValueChange = std::function<void(CraftedScore&, int value)>;

std::vector<BYTE> SavedWith(const ValueChange& change, int value)
{
    CraftedScore built;
    EXPECT_TRUE(built.IsComplete());
    change(built, value);
    return built.score.Save();
}

// The saved file with the field that change sets replaced by the hostile
// value: the field is where the files saved with value and value + 1 first
// differ, its width bytes ending at that byte (what the value decides, such
// as a head's cached pitch, follows the field in its record).
std::vector<BYTE> WithFieldReplaced(const ValueChange& change, int value, int width, DWORD hostile)
{
    std::vector<BYTE> file = SavedWith(change, value);
    const std::vector<BYTE> other = SavedWith(change, value + 1);
    EXPECT_EQ(file.size(), other.size());
    const auto differing = std::mismatch(file.begin(), file.end(), other.begin(), other.end()).first;
    const auto end = static_cast<std::size_t>(differing - file.begin()) + 1;
    if (differing == file.end() || end < static_cast<std::size_t>(width))
        return {};
    const std::size_t start = end - static_cast<std::size_t>(width);
    for (int byte = 0; byte < width; ++byte)
        file[start + static_cast<std::size_t>(byte)] = static_cast<BYTE>(hostile >> (8 * (width - 1 - byte)));
    return file;
}

// The saved file with the first run of the original bytes replaced.
std::vector<BYTE> WithBytesReplaced(std::vector<BYTE> file, const std::vector<BYTE>& original,
                                    const std::vector<BYTE>& replacement)
{
    const auto found = std::search(file.begin(), file.end(), original.begin(), original.end());
    EXPECT_NE(found, file.end());
    if (found == file.end())
        return {};
    std::copy(replacement.begin(), replacement.end(), found);
    return file;
}

// A glissando's ends with the start head zeroed: the start head names a
// glissando that does not name it back.
std::vector<BYTE> GlissandoStartZeroed()
{
    CraftedScore built;
    EXPECT_TRUE(built.IsComplete());
    const CNoteChunk* start = built.score.Head(built.stems[0]);
    const CNoteChunk* end = built.score.Head(built.second);
    return WithBytesReplaced(built.score.Save(), ByteBuilder().U32(start->GetId()).U32(end->GetId()).Get(),
                             ByteBuilder().U32(0).Get());
}

// The upper arpeggio's record names the event given instead of its own.
std::vector<BYTE> ArpeggioInEvent(bool otherEvent)
{
    CraftedScore built;
    EXPECT_TRUE(built.IsComplete());
    const DWORD event = built.events[0]->GetId();
    const DWORD named = otherEvent ? built.events[1]->GetId() : 0;
    return WithBytesReplaced(built.score.Save(),
                             ByteBuilder().U32(event).U32(0).U32(built.arpeggios[1]->GetId()).Get(),
                             ByteBuilder().U32(named).Get());
}

// The two arpeggios name each other above and below: a chain that closes
// on itself, which walks along it would follow for ever.
std::vector<BYTE> ArpeggioChainClosed()
{
    CraftedScore built;
    EXPECT_TRUE(built.IsComplete());
    const DWORD upper = built.arpeggios[0]->GetId();
    const DWORD lower = built.arpeggios[1]->GetId();
    std::vector<BYTE> file = WithBytesReplaced(built.score.Save(),
                                               ByteBuilder().U32(built.events[0]->GetId()).U32(0).U32(lower).Get(),
                                               ByteBuilder().U32(built.events[0]->GetId()).U32(lower).U32(lower).Get());
    return WithBytesReplaced(std::move(file), ByteBuilder().U32(built.events[1]->GetId()).U32(upper).U32(0).Get(),
                             ByteBuilder().U32(built.events[1]->GetId()).U32(upper).U32(upper).Get());
}

struct CraftedCase {
    const char* name;
    std::function<std::vector<BYTE>()> craft;
    bool loads;
    // What the loaded score must show, when it loads.
    std::function<void(CScore&)> check;
    // Loaded by documents with settings, which the file's settings reach.
    bool withSettings = false;
};

class CraftedScoreFileTest : public testing::TestWithParam<CraftedCase> {};

TEST_P(CraftedScoreFileTest, LoadsWithItsDocumentedResultAndClosesCleanly)
{
    const std::vector<BYTE> crafted = GetParam().craft();
    ASSERT_FALSE(crafted.empty());
    test::FakeScoreDocument document(GetParam().withSettings);
    {
        CScore score;
        ASSERT_EQ(test::ArcLoad(score, crafted, &document), GetParam().loads);
        if (!GetParam().loads)
            return;
        GetParam().check(score);
        // What loads saves, and loads again to the same bytes.
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        test::FakeScoreDocument againDocument(GetParam().withSettings);
        CScore again;
        ASSERT_TRUE(test::ArcLoad(again, saved, &againDocument));
        EXPECT_EQ(test::SavedScoreBytes(again), saved);
    }
}

const CStaff* UpperStaff(CScore& score)
{
    return score.GetPart(0)->GetSystemManager()->GetStaff(0);
}

void ExpectNoGlissando(CScore& score)
{
    for (const CScoreObject* span : UpperStaff(score)->GetSpanData()) {
        const auto* glissando = dynamic_cast<const CGlissChunkData*>(span);
        ASSERT_NE(glissando, nullptr);
        EXPECT_EQ(glissando->GetStartNote(), nullptr);
        if (const CNoteChunk* end = glissando->GetEndNote()) {
            EXPECT_EQ(end->GetGlissIn(), glissando);
        }
    }
}

constexpr DWORD kWide = 0x7FFFFFFF;

constexpr UINT kFirstBarNumberSetting = 8242;

// The crafted score saved by a document whose first bar has the number.
std::vector<BYTE> FirstBarNumbered(int number)
{
    CraftedScore built;
    EXPECT_TRUE(built.IsComplete());
    test::FakeScoreDocument withSettings(true);
    built.score.grid.document.settings = std::move(withSettings.settings);
    built.score.grid.document.settings->SetOptionInt(kFirstBarNumberSetting, number);
    return built.score.Save();
}

// The bars count up to the largest number and stay there.
void ExpectBarsNumberedUpToTheLargest(CScore& score)
{
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid->GetSystemCount(), 2);
    EXPECT_EQ(grid->GetSystem(0)->GetRightBarline()->GetMeasureNumber(), INT_MAX);
    EXPECT_EQ(grid->GetSystem(1)->GetRightBarline()->GetMeasureNumber(), INT_MAX);
}

// A tie from the upper staff's lower head to the head of its second chord,
// its point given the height.
void TieWithHeight(CraftedScore& built, int point, int height)
{
    COperationRecorder direct = built.score.Direct();
    INoteSpan* tie = built.score.Head(built.stems[0])->CreateTie(direct, *built.score.Head(built.second), false, 0);
    auto* arc = dynamic_cast<CArcChunkData*>(tie);
    ASSERT_NE(arc, nullptr);
    arc->SetArcPoint(point, { arc->GetPoint(point).x, height });
}

// A second chord in the upper staff's first measure, and a tuplet over both
// chords played value times as long as written.
void TupletPlayedTimes(CraftedScore& built, int value)
{
    built.score.ChordIn(*built.score.EventIn(0, 0, 0x2000), { 0x8004 }, 0);
    COperationRecorder direct = built.score.Direct();
    CMeasure& measure = *built.score.grid.At(0, 0);
    CTupletChunkData* tuplet = CTupletChunkData::Create(&direct, measure, 0x0800, measure, 0x2800);
    ASSERT_NE(tuplet, nullptr);
    tuplet->RebuildMembers();
    ASSERT_EQ(tuplet->GetMembers().size(), 3u) << "both chords and the rest";
    ASSERT_TRUE(tuplet->SetRatio(1, value, CString("x")));
}

// Each column alone fits an int, the two together do not: timed again, as
// an edit times it, the upper voice ends at the latest offset a column takes.
void ExpectTheVoiceHeldAtTheLatestOffset(CScore& score)
{
    score.UpdateAllTiming();
    const CMeasure* measure = score.GetPart(0)->GetSystemManager()->GetSystem(0)->GetMeasure(0);
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->GetFilledDuration(), INT_MAX / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Mends, CraftedScoreFileTest,
    testing::Values(
        CraftedCase{ "GlissandoStartHeadZeroed", GlissandoStartZeroed, true, ExpectNoGlissando },
        CraftedCase{ "ArpeggioWithoutEvent", [] { return ArpeggioInEvent(false); }, false, nullptr },
        CraftedCase{ "ArpeggioNamingAnotherEvent", [] { return ArpeggioInEvent(true); }, false, nullptr },
        CraftedCase{ "ArpeggioChainClosedOnItself", ArpeggioChainClosed, false, nullptr },
        CraftedCase{ "MultiRestPastTheLargest",
                     [] {
                         return WithFieldReplaced(
                             [](CraftedScore& s, int value) { s.score.grid.grid->GetSystem(1)->SetMultiRestValue(value); },
                             4, 4, kWide);
                     },
                     false, nullptr },
        CraftedCase{ "NegativeMultiRest",
                     [] {
                         return WithFieldReplaced(
                             [](CraftedScore& s, int value) { s.score.grid.grid->GetSystem(1)->SetMultiRestValue(value); },
                             4, 4, 0xFFFFFFFF);
                     },
                     false, nullptr },
        CraftedCase{ "TimeSignatureNumeratorPastTheLargest",
                     [] {
                         return WithFieldReplaced(
                             [](CraftedScore& s, int value) {
                                 COperationRecorder direct = s.score.Direct();
                                 s.score.grid.grid->GetSystem(0)->SetTimeSignature(direct, value, 4);
                             },
                             6, 4, 0x1000000);
                     },
                     false, nullptr },
        CraftedCase{ "RestPositionOutsideACode",
                     [] {
                         return WithFieldReplaced(
                             [](CraftedScore& s, int value) { s.rests[1]->SetStaffPosition(value); }, 0x88004, 4,
                             kWide);
                     },
                     false, nullptr },
        CraftedCase{ "HeadPositionOutsideACode",
                     [] {
                         return WithFieldReplaced(
                             [](CraftedScore& s, int value) { s.score.Head(s.stems[1])->SetPositionRaw(value); },
                             0x88002, 4, 0x40088002);
                     },
                     false, nullptr },
        CraftedCase{ "StemLengthPastTheLargest",
                     [] {
                         return WithFieldReplaced([](CraftedScore& s, int value) { s.stems[1]->SetStemLengthRaw(value); },
                                                  1792, 4, 0x7FFFFF00);
                     },
                     false, nullptr },
        CraftedCase{ "UnknownAccidental",
                     [] {
                         return WithFieldReplaced(
                             [](CraftedScore& s, int value) { s.score.Head(s.stems[1])->SetParamRaw(CNoteChunk::kParamAccidental, value); },
                             CNoteChunk::kFlat, 1, 0x41);
                     },
                     false, nullptr },
        CraftedCase{ "FirstBarNumberedJustBelowTheLargest", [] { return FirstBarNumbered(INT_MAX - 1); }, true,
                     ExpectBarsNumberedUpToTheLargest, true },
        CraftedCase{ "TupletColumnsPastAnIntTogether",
                     [] { return SavedWith(TupletPlayedTimes, 40000); }, true,
                     ExpectTheVoiceHeldAtTheLatestOffset },
        CraftedCase{ "TieControlHeightPastTwoCodes",
                     [] {
                         return WithFieldReplaced([](CraftedScore& s, int value) { TieWithHeight(s, 1, value); },
                                                  -CArcChunkData::kStep, 4, kWide);
                     },
                     false, nullptr },
        CraftedCase{ "TieEndHeightOutsideACode",
                     [] {
                         return WithFieldReplaced([](CraftedScore& s, int value) { TieWithHeight(s, 3, value); },
                                                  CArcChunkData::kOwnStaff | 0x8002, 4, 0x40008002);
                     },
                     false, nullptr }),
    [](const testing::TestParamInfo<CraftedCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ov
