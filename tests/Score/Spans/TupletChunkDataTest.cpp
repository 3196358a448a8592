// Tuplets: the ratio and text tables, members and their played lengths, the
// written value of the members, the beam-grouping modes, bracket heights,
// styles and handles, the record across versions, deletion and paste.

#include "Score/Spans/TupletChunkData.h"

#include "NotImplementedMode.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TupletChunk.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ArcScore;
using test::BeamScore;
using test::ByteBuilder;
using test::MeasureGrid;

// All expected offsets below are worked out for this spacing. GetEndHandleOffset gives 685 + 342 =
// 1027 for it, and the half spacing kept free before a following note is 609 / 2 = 304, rounded
// down.
constexpr int kTupletSpacing = 609;

// The result keeps the order and the length of what CollectChunks delivers. An object of another
// class is not skipped but enters the list as a null pointer, so a size check alone does not prove
// that the entries are tuplet pieces.
std::vector<CTupletChunk*> TupletPiecesOf(const CTupletChunkData& tuplet)
{
    CScoreObjectList list;
    tuplet.CollectChunks(list);
    std::vector<CTupletChunk*> pieces;
    for (CScoreObject* object : list)
        pieces.push_back(dynamic_cast<CTupletChunk*>(object));
    return pieces;
}

// Eighth stems on the middle line in their own columns of the measure at the
// positions.
std::vector<CStemChunk*> TupletEighths(BeamScore& score, int column, const std::vector<int>& positions,
                                       const std::vector<int>& steps = { 0x8004 })
{
    // The stems come back in the order of the positions, so a test can take stems[1] for the
    // second position. Each is made with type code 5, the code that ListMembers and GetNormalType
    // are later expected to report.
    std::vector<CStemChunk*> stems;
    for (const int position : positions)
        stems.push_back(score.AddStem(column, position, 5, steps));
    return stems;
}

// Creates the tuplet through a recorder that has no history, so the creation leaves nothing to
// undo. Both columns are taken from row 0 of the grid. The recorder ends with this function while
// the tuplet stays in the score, so callers receive a plain pointer that they must not delete.
CTupletChunkData* TupletOver(test::MeasureGrid& grid, int firstColumn, int startPos, int lastColumn, int endPos)
{
    COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
    return CTupletChunkData::Create(&direct, *grid.At(0, firstColumn), startPos, *grid.At(0, lastColumn), endPos);
}

// The document's tuplet settings: the bracket style and the inside flag.
void TupletSettings(test::FakeScoreDocument& document, int style, bool inside)
{
    // The owner is replaced as a whole, which discards settings made earlier. It has to exist
    // before the definitions below can be added to it, and the style test calls this before it
    // creates the tuplet.
    document.settings = std::make_unique<IPropertiesOwner>();
    document.settings->BeginOptionDefinitions(false);
    document.settings->DefineInt(CTupletChunkData::kStyleSetting, false, style);
    document.settings->DefineBool(CTupletChunkData::kInsideSetting, false, inside);
}

TEST(CTupletChunkDataTest, DefaultsOfANewTuplet)
{
    BeamScore score;
    CTupletChunkData* tuplet = TupletOver(score.grid, 0, 0x1000, 0, 0x2000);
    ASSERT_NE(tuplet, nullptr);
    EXPECT_EQ(tuplet->GetKind(), MakeKind("tup-"));
    EXPECT_EQ(tuplet->GetFirstNumber(), 3);
    EXPECT_EQ(tuplet->GetSecondNumber(), 2);
    EXPECT_EQ(std::string(tuplet->GetText()), "3");
    EXPECT_EQ(tuplet->GetVoice(), -1);
    // The two ends are addressed by index, 0 for the start and 1 for the end. An index past them,
    // such as 2, answers 0 instead of failing, so 0 must not be taken for a real height.
    EXPECT_EQ(tuplet->GetBracketHeight(0), 0x8801000);
    EXPECT_EQ(tuplet->GetBracketHeight(1), 0x8801000);
    EXPECT_EQ(tuplet->GetBracketHeight(2), 0);
    EXPECT_TRUE(tuplet->IsComplete());
    EXPECT_FALSE(tuplet->IsBelow());
    ASSERT_NE(tuplet->GetStartMarker(), nullptr);
    EXPECT_EQ(tuplet->GetStartMarker()->GetKind(), MakeKind("tup["));
    EXPECT_EQ(tuplet->GetEndMarker()->GetKind(), MakeKind("tup]"));
    EXPECT_EQ(TupletPiecesOf(*tuplet).size(), 1u);
    // At a spacing of 609 the handle stands 1027 to the right of the end marker; 342 is half of
    // 685, rounded down.
    EXPECT_EQ(tuplet->GetEndHandleOffset(kTupletSpacing), 685 + 342);
}

TEST(CTupletChunkDataTest, RatioTextAndCommandTables)
{
    // The common ratios shorten to their first number and have a command of their own. Any other
    // ratio in the table spells out both numbers and shares command 16503. The second number
    // matters: 7:4 gives "7" and 16561, while 7:2 gives "7:2" and 16503.
    const struct {
        int first;
        int second;
        const char* text;
        UINT command;
    } cases[] = {
        { 2, 3, "2", 16498 },    { 3, 2, "3", 16499 },    { 4, 3, "4", 16500 },  { 5, 4, "5", 16501 },
        { 6, 4, "6", 16502 },    { 7, 4, "7", 16561 },    { 7, 2, "7:2", 16503 }, { 8, 12, "8:12", 16503 },
        { 3, 4, "3:4", 16503 },
    };
    CTupletChunkData tuplet(1);
    CTupletChunk piece(2, &tuplet);
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.first) + ":" + std::to_string(c.second);
        EXPECT_EQ(std::string(CTupletChunkData::DefaultText(c.first, c.second)), c.text) << label;
        // The text is set to "x" for every ratio, so the command checked next can come from the
        // two numbers alone and not from the label.
        ASSERT_TRUE(tuplet.SetRatio(c.first, c.second, CString("x"))) << label;
        EXPECT_EQ(piece.GetCommandId(), c.command) << label;
    }
    // The piece was declared after the tuplet and is therefore destroyed first. Its link to the
    // stack-made tuplet is cut by hand here, before either destructor runs.
    piece.ForgetSpanData();
}

TEST(CTupletChunkDataTest, SetFromNumberTable)
{
    // Numbers from 2 to 10 choose their own partner: 4 gives 4:3, 7 gives 7:4, and 8 to 10 go with
    // 12. The label is the bare number even where DefaultText would write both, as with 8:12. The
    // rejected numbers 0, 1 and 11 leave the defaults 3:2 and "3" standing.
    const struct {
        int n;
        int first;
        int second;
        const char* text;
    } cases[] = {
        { 2, 2, 3, "2" },   { 3, 3, 2, "3" },   { 4, 4, 3, "4" },    { 5, 5, 4, "5" },   { 6, 6, 4, "6" },
        { 7, 7, 4, "7" },   { 8, 8, 12, "8" },  { 9, 9, 12, "9" },   { 10, 10, 12, "10" },
        { 11, 3, 2, "3" },  { 1, 3, 2, "3" },   { 0, 3, 2, "3" },
    };
    for (const auto& c : cases) {
        // A fresh tuplet for each number keeps the rejected ones meaningful: their expected 3:2 is
        // the constructor's default and not a leftover of the case before.
        CTupletChunkData tuplet(1);
        EXPECT_EQ(tuplet.SetFromNumber(c.n), c.n >= 2 && c.n <= 10) << c.n;
        EXPECT_EQ(tuplet.GetFirstNumber(), c.first) << c.n;
        EXPECT_EQ(tuplet.GetSecondNumber(), c.second) << c.n;
        EXPECT_EQ(std::string(tuplet.GetText()), c.text) << c.n;
    }
}

TEST(CTupletChunkDataTest, StandardRatiosAndScaling)
{
    // A pair holds the numbers in the reverse order of SetRatio: the triplet set as (3, 2) appears
    // here as { 2, 3 }. Swapping them would turn the scaling below upside down.
    const std::vector<CTupletChunkData::RatioPair> expected = { { 2, 3 }, { 3, 4 }, { 4, 5 }, { 4, 6 }, { 4, 7 } };
    const auto& ratios = CTupletChunkData::StandardRatios();
    EXPECT_EQ(std::vector<CTupletChunkData::RatioPair>(ratios.begin(), ratios.end()), expected);
    // The value is multiplied by the pair's second number and divided by its first: 14336 * 3 / 2
    // = 21504. With { 4, 7 } the value 10 becomes 70 / 4 = 17.5, and the fraction is cut off to
    // give 17.
    EXPECT_EQ(CTupletChunkData::ScaleByRatio({ 2, 3 }, 14336), 21504);
    EXPECT_EQ(CTupletChunkData::ScaleByRatio({ 4, 7 }, 10), 17);
    CTupletChunkData tuplet(1);
    // Zero is refused in a ratio, and so is 0x10000, the first value that no longer fits the 16
    // bits each number has in the record. A refused call changes nothing, so the first number is
    // still 3 afterwards.
    EXPECT_FALSE(tuplet.SetRatio(0, 2, CString("0")));
    EXPECT_FALSE(tuplet.SetRatio(3, 0x10000, CString("big")));
    EXPECT_EQ(tuplet.GetFirstNumber(), 3);
}

TEST(CTupletChunkDataTest, MatchesToolTable)
{
    // The piece tested is a plain 3:2 triplet, yet flag 0x40 also accepts 16561, the command of
    // 7:4. The flag therefore asks for a tuplet command of any ratio, or for command 0, and 16504
    // falls outside. The rows for 0x100 and 0x100000 match whatever command is passed, 0x10010
    // matches with command 0 but not with 16499, and 0x10 by itself does not match.
    const struct {
        DWORD flags;
        UINT command;
        int mode;
        bool matches;
    } cases[] = {
        { 0, 0, 1, true },          { 0x40, 0, 0, true },       { 0x40, 16499, 0, true },
        { 0x40, 16561, 0, true },   { 0x40, 16504, 0, false },  { 0x100, 12345, 0, true },
        { 0x100000, 7, 0, true },   { 0x10010, 0, 0, true },    { 0x10010, 16499, 0, false },
        { 0x10, 0, 0, false },
    };
    CTupletChunkData tuplet(1);
    CTupletChunk piece(2, &tuplet);
    for (const auto& c : cases)
        EXPECT_EQ(piece.MatchesTool(c.flags, c.command, c.mode), c.matches) << std::hex << c.flags << " " << c.command;
    piece.ForgetSpanData();
}

TEST(CTupletChunkDataTest, MembersOfATripletAndOfATupletNestedInAnotherPlayShorter)
{
    BeamScore score(1, 1);
    // Five equal stems let the outer tuplet take all of them and the inner one the first three, so
    // stems[0] shows both ratios at work and stems[3] the outer one alone.
    const std::vector<CStemChunk*> stems = TupletEighths(score, 0, { 0x1000, 0x2000, 0x3000, 0x4000, 0x5000 });
    // The markers stand one unit outside the first and last stems, at 0xFFF and 0x5001, so that
    // both stems lie clearly inside the range. The other tests choose their ranges in the same
    // way.
    CTupletChunkData* outer = TupletOver(score.grid, 0, 0xFFF, 0, 0x5001);
    ASSERT_NE(outer, nullptr);
    ASSERT_TRUE(outer->SetRatio(5, 4, CString("5")));
    EXPECT_EQ(outer->GetMembers().size(), 5u);
    // An eighth lasts 21504 units. Under 5:4 it plays 21504 * 4 / 5 = 17203, with the fraction
    // dropped.
    for (const CStemChunk* stem : stems)
        EXPECT_EQ(stem->GetDurationTicks(true), 21504 * 4 / 5);
    CTupletChunkData* inner = TupletOver(score.grid, 0, 0xFFF, 0, 0x3001);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetMembers(), (std::vector<CDurationChunk*>{ stems[0], stems[1], stems[2] }));
    EXPECT_EQ(stems[0]->GetTupletCount(), 2);
    // The ratios multiply: 17203 from the outer tuplet times 2 / 3 gives 11468. The inner tuplet
    // has the default 3:2, since its ratio was not set.
    EXPECT_EQ(stems[0]->GetDurationTicks(true), 21504 * 4 / 5 * 2 / 3);
    EXPECT_EQ(stems[3]->GetDurationTicks(true), 21504 * 4 / 5);
    EXPECT_EQ(inner->NextMember(stems[0]), stems[1]);
    // The walk ends with null after the last member. A stem that is not a member also yields null,
    // so null does not tell the two cases apart.
    EXPECT_EQ(inner->NextMember(stems[2]), nullptr);
    EXPECT_EQ(inner->NextMember(stems[3]), nullptr);
    EXPECT_EQ(inner->ListMembers().size(), 3u);
    EXPECT_EQ(inner->ListMembers()[0], (CTupletChunkData::SMemberRhythm{ false, 5, 0 }));

    // The inner tuplet's written value undoes the outer one; the outer one
    // keeps the inner one's effect.
    int code = 0;
    int dots = 0;
    ASSERT_TRUE(inner->GetNormalType(480, code, dots));
    EXPECT_EQ(code, 5);
    EXPECT_EQ(dots, 0);
    ASSERT_TRUE(outer->GetNormalType(480, code, dots));
    EXPECT_EQ(code, 6);
    EXPECT_EQ(dots, 2);

    // Deleting the inner tuplet gives the members their length back.
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    // Deletion has to undo the link from both sides, which is why the checks afterwards ask the
    // stem and not the tuplet. The inner pointer is not used again after this call.
    EXPECT_TRUE(inner->Delete(direct, 0));
    EXPECT_EQ(stems[0]->GetTupletCount(), 1);
    EXPECT_EQ(stems[0]->GetDurationTicks(true), 21504 * 4 / 5);
}

TEST(CTupletChunkDataTest, MemberTheLoadDropsLeavesTheTuplet)
{
    BeamScore score(1, 1);
    const std::vector<CStemChunk*> stems = TupletEighths(score, 0, { 0x1000, 0x2000, 0x3000 });
    CTupletChunkData* tuplet = TupletOver(score.grid, 0, 0xFFF, 0, 0x3001);
    ASSERT_NE(tuplet, nullptr);
    ASSERT_EQ(tuplet->GetMembers().size(), 3u);
    // The vertical event named here carries the middle of the three stems, so the member that goes
    // has a remaining one on either side of it in the tuplet's list.
    test::ExpectEachDroppedCleanly(score.Save(), { { "vert", stems[1]->GetVerticalEvent()->GetId() } });
}

TEST(CTupletChunkDataTest, NormalTypeFailsWithoutMembersOrAnIndivisibleSum)
{
    // A tuplet that stands in no score has no members and so no lengths to add up. The method then
    // reports failure through its result, and callers must check that before they read code and
    // dots.
    CTupletChunkData empty(1);
    int code = 0;
    int dots = 0;
    EXPECT_FALSE(empty.GetNormalType(480, code, dots));

    BeamScore score(1, 1);
    TupletEighths(score, 0, { 0x2000, 0x4000 });
    CTupletChunkData* septuplet = TupletOver(score.grid, 0, 0x1FFF, 0, 0x4001);
    ASSERT_NE(septuplet, nullptr);
    // Two equal eighths under 7:4 give a sum that does not split evenly into a written value,
    // which fails in the same way as having no members.
    ASSERT_TRUE(septuplet->SetRatio(7, 4, CString("7")));
    EXPECT_FALSE(septuplet->GetNormalType(480, code, dots));
}

TEST(CTupletChunkDataTest, BeamGroupingModes)
{
    BeamScore score(1, 1);
    const std::vector<CStemChunk*> beamed = TupletEighths(score, 0, { 0x0800, 0x1000, 0x1800 });
    score.Beam(beamed);
    const std::vector<CStemChunk*> other = TupletEighths(score, 0, { 0x2800, 0x3000 });
    score.Beam(other);
    TupletEighths(score, 0, { 0x5000, 0x5800 });
    // Mode 0 needs the members to be exactly one whole beam, and mode 1 a part of one beam.
    // Everything else here is mode 2: unbeamed notes, notes of two beams, a mixture, and a single
    // note even though it belongs to a beam.
    const struct {
        int start;
        int end;
        std::size_t members;
        int mode;
    } cases[] = {
        { 0x07FF, 0x1801, 3, 0 }, // a whole beam
        { 0x07FF, 0x1001, 2, 1 }, // two stems of one beam
        { 0x4FFF, 0x5801, 2, 2 }, // unbeamed notes
        { 0x17FF, 0x2801, 2, 2 }, // notes of two beams
        { 0x27FF, 0x5001, 3, 2 }, // beamed and unbeamed
        { 0x0FFF, 0x1001, 1, 2 }, // a single note
    };
    for (const auto& c : cases) {
        CTupletChunkData* tuplet = TupletOver(score.grid, 0, c.start, 0, c.end);
        ASSERT_NE(tuplet, nullptr);
        EXPECT_EQ(tuplet->GetMembers().size(), c.members) << std::hex << c.start;
        EXPECT_EQ(tuplet->GetBeamGroupingMode(), c.mode) << std::hex << c.start;
        const std::vector<CDurationChunk*> members = CTupletChunkData::GetTupletMembers(*tuplet);
        const int count = static_cast<int>(members.size());
        // The range that starts at 0x4FFF is the one case without a beamed note. The others start
        // earlier and hold at least one, including the range 0x27FF to 0x5001, which reaches into
        // the unbeamed group.
        EXPECT_EQ(CTupletChunkData::AnyBeamed(members, 0, count), c.start < 0x4FFF) << std::hex << c.start;
        COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
        // The ranges overlap, so each tuplet must go before the next is made. Otherwise the stem
        // at 0x1000, which three of the ranges cover, would belong to several tuplets at once.
        tuplet->Delete(direct, 0);
    }
    EXPECT_FALSE(CTupletChunkData::AnyBeamed({}, 0, 0));
}

TEST(CTupletChunkDataTest, AutomaticHeightsClearTheMembers)
{
    BeamScore score(1, 1);
    // Heads far below the staff.
    const std::vector<CStemChunk*> low = TupletEighths(score, 0, { 0x1000, 0x2000, 0x3000 }, { 0x7FF0 });
    CTupletChunkData* tuplet = TupletOver(score.grid, 0, 0xFFF, 0, 0x3001);
    ASSERT_NE(tuplet, nullptr);
    int lowest = low[0]->GetBottom();
    for (const CStemChunk* stem : low)
        lowest = std::min(lowest, stem->GetBottom());
    // The side is not an argument of AutoBracketHeights but follows from the present heights. Both
    // ends are therefore moved under the staff first, and the check of IsBelow makes sure that the
    // branch for a lower bracket is the one tested.
    tuplet->SetBracketHeight(0, 0x87F0000);
    tuplet->SetBracketHeight(1, 0x87F0000);
    ASSERT_TRUE(tuplet->IsBelow());
    tuplet->AutoBracketHeights(nullptr);
    // Smaller heights lie further down. The bracket goes two times 768 under the lowest bottom of
    // the members, 1536 in all, and both ends get the same height.
    EXPECT_EQ(tuplet->GetBracketHeight(0), lowest - 768 - 768);
    EXPECT_EQ(tuplet->GetBracketHeight(1), lowest - 768 - 768);
    // Shows that the heads set the height in this case and not the fixed limit of 0x87FF700, which
    // the next case reaches.
    EXPECT_LT(tuplet->GetBracketHeight(0), 0x87FF700);

    // Members high in the staff: never higher than 0x87FF700 below them.
    BeamScore high(1, 1);
    TupletEighths(high, 0, { 0x1000, 0x2000 }, { 0x8008 });
    CTupletChunkData* under = TupletOver(high.grid, 0, 0xFFF, 0, 0x2001);
    under->SetBracketHeight(0, 0x8700000);
    under->SetBracketHeight(1, 0x8700000);
    under->AutoBracketHeights(nullptr);
    EXPECT_EQ(under->GetBracketHeight(0), 0x87FF700);

    // Above: three steps over the highest top, at least 0x8800E00; recorded
    // as two steps of one transaction.
    under->SetBracketHeight(0, 0x8801000);
    // Both ends go back over the staff without a recorder, so these values are not a step of the
    // history. They are the state that the single undo further down must restore.
    under->SetBracketHeight(1, 0x8801000);
    COperationRecorder recorded(&high.grid.document, &high.history, &high.grid.document.idCounter);
    recorded.Begin(0);
    under->AutoBracketHeights(&recorded);
    recorded.End();
    int highest = under->GetMembers()[0]->GetTop();
    for (const CDurationChunk* member : under->GetMembers())
        highest = std::max(highest, member->GetTop());
    // The upper side uses one gap of 768 where the lower side uses two. The fixed height 0x8800E00
    // takes over when the members do not reach high enough, so the bracket does not sink below it.
    EXPECT_EQ(under->GetBracketHeight(1), std::max(highest + 768, 0x8800E00));
    ASSERT_EQ(high.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(under->GetBracketHeight(0), 0x8801000);
    EXPECT_EQ(under->GetBracketHeight(1), 0x8801000);
}

TEST(CTupletChunkDataTest, StylesDecideTheDrawnEndAndWhatAHandleDragMoves)
{
    // The stored end height is 0x8800800 in every case. The flat style and the style without a
    // bracket ignore it and draw the end at the start's 0x8801000, while the beamed and round
    // styles slope down to the stored value. The styles that draw level also move both ends
    // together in a drag.
    const struct {
        int style;
        int drawnEnd;
        bool bothMove;
    } cases[] = {
        { CTupletChunkData::kStyleFlat, 0x8801000, true },
        { CTupletChunkData::kStyleBeamed, 0x8800800, false },
        { CTupletChunkData::kStyleRound, 0x8800800, false },
        { CTupletChunkData::kStyleNone, 0x8801000, true },
    };
    for (const auto& c : cases) {
        ArcScore score(1);
        // The inside flag is switched on for the round style alone, so the textInside check below
        // sees both values over the run of the table.
        TupletSettings(score.grid.document, c.style, c.style == CTupletChunkData::kStyleRound);
        CTupletChunkData* tuplet = TupletOver(score.grid, 0, 0x1000, 0, 0x6000);
        ASSERT_NE(tuplet, nullptr);
        tuplet->SetBracketHeight(1, 0x8800800);
        EXPECT_EQ(tuplet->GetStyle(), c.style);
        EXPECT_EQ(tuplet->GetUsedEndHeight(), c.drawnEnd) << c.style;
        CTupletChunk* piece = TupletPiecesOf(*tuplet).at(0);
        const int x = 5000;
        std::vector<int> rowBoxes;
        piece->RegisterBoxes(score.boxes, x, kTupletSpacing, rowBoxes);
        ASSERT_EQ(rowBoxes.size(), 1u);
        const CChunkBox& box = score.boxes.GetRecord(rowBoxes[0]);
        // A position becomes a quarter of its value as a distance: 0x1000 gives 0x400 and 0x6000
        // gives 0x1800. With x at 5000 the box runs from 6024 to 5000 + 6144 + 1027 = 12171.
        EXPECT_EQ(box.GetRect().left, x + 0x400);
        EXPECT_EQ(box.GetRect().right, x + 0x1800 + tuplet->GetEndHandleOffset(kTupletSpacing));
        // The box reaches 512 beyond both drawn heights. For a level bracket it is 1024 high; for
        // a sloping one the lower end, 0x8800800, supplies the top, because top is the smaller
        // number in this rectangle.
        EXPECT_EQ(box.GetRect().top, std::min(0x8801000, c.drawnEnd) - 512);
        EXPECT_EQ(box.GetRect().bottom, 0x8801000 + 512);
        // A tuplet within one measure has one piece, so the whole bracket and the piece's own box
        // have the same left and right ends. Over a barline they differ.
        const CTupletChunk::SBracket bracket = piece->GetBracket(box.GetRect(), kTupletSpacing);
        EXPECT_EQ(bracket.virtualStart, box.GetRect().left);
        EXPECT_EQ(bracket.virtualEnd, box.GetRect().right);
        EXPECT_EQ(bracket.endHeight, c.drawnEnd);
        EXPECT_EQ(bracket.style, c.style);
        EXPECT_EQ(bracket.textInside, c.style == CTupletChunkData::kStyleRound);
        EXPECT_EQ(std::string(bracket.text), "3");

        std::vector<int> handles;
        // The handles take their places from the registered box, so RegisterBoxes has to run
        // before this call. The start handle is stored first and the end handle second.
        piece->RegisterHitAreas(score.hitAreas, handles, &score.boxes.GetRecord(rowBoxes[0]));
        ASSERT_EQ(handles.size(), 2u);
        const CChunkHitArea& start = score.hitAreas.GetRecord(handles[0]);
        const CChunkHitArea& end = score.hitAreas.GetRecord(handles[1]);
        EXPECT_EQ(start.GetKind(), CTupletChunk::kHandleStart);
        EXPECT_EQ(start.GetY(), 0x8801000);
        EXPECT_EQ(end.GetKind(), CTupletChunk::kHandleEnd);
        EXPECT_EQ(end.GetX(), box.GetRect().right);
        EXPECT_EQ(end.GetY(), c.drawnEnd);

        // A drag of the end handle without a row moves heights only.
        COperationRecorder direct = score.Direct();
        piece->MoveTo(&score.hitAreas.GetRecord(handles[1]), end.GetX(), 0x8802000, direct);
        EXPECT_EQ(tuplet->GetBracketHeight(1), 0x8802000) << c.style;
        EXPECT_EQ(tuplet->GetBracketHeight(0), c.bothMove ? 0x8802000 : 0x8801000) << c.style;
    }
}

TEST(CTupletChunkDataTest, TheBracketEndsClearOfTheNoteAfterTheTuplet)
{
    // A triplet of eighths, then a note close behind (tight spacing), far
    // behind, or none: the bracket reaches the end offset past its end
    // marker, but stops half a line spacing before the next note, and never
    // short of the marker itself.
    const struct {
        int nextPosition;
        bool cut;
    } cases[] = { { 0x2C00, true }, { 0x2400, true }, { 0x6000, false }, { 0, false } };
    for (const auto& c : cases) {
        // The pools outlive the score, whose pieces drop their boxes.
        CChunkBoxPool boxes;
        CChunkHitAreaPool hitAreas;
        BeamScore score(1, 1);
        TupletEighths(score, 0, { 0x1000, 0x1800, 0x2000 });
        const CStemChunk* next =
            c.nextPosition != 0 ? TupletEighths(score, 0, { c.nextPosition }).at(0) : nullptr;
        CTupletChunkData* tuplet = TupletOver(score.grid, 0, 0xFFF, 0, 0x2001);
        ASSERT_NE(tuplet, nullptr);
        ASSERT_EQ(tuplet->GetMembers().size(), 3u) << c.nextPosition;
        CTupletChunk* piece = TupletPiecesOf(*tuplet).at(0);
        const int x = 5000;
        const int markerX = x + tuplet->GetEndMarker()->GetX();
        const int fullEnd = markerX + tuplet->GetEndHandleOffset(kTupletSpacing);
        const int nextX = next != nullptr ? x + next->GetVerticalEvent()->GetX() : 0;
        const int clearEnd = nextX - kTupletSpacing / 2;
        // Compares the table with the real layout before the box is checked. If the column widths
        // change, this line fails and shows that a case no longer tests what its flag says.
        EXPECT_EQ(c.cut, next != nullptr && clearEnd < fullEnd) << c.nextPosition;

        std::vector<int> rowBoxes;
        piece->RegisterBoxes(boxes, x, kTupletSpacing, rowBoxes);
        ASSERT_EQ(rowBoxes.size(), 1u);
        const CRect rect = boxes.GetRecord(rowBoxes[0]).GetRect();
        EXPECT_EQ(rect.right, c.cut ? std::max(clearEnd, markerX) : fullEnd) << c.nextPosition;
        EXPECT_EQ(piece->GetBracket(rect, kTupletSpacing).virtualEnd, rect.right) << c.nextPosition;

        // The end handle stands at the drawn end.
        std::vector<int> handles;
        piece->RegisterHitAreas(hitAreas, handles, &boxes.GetRecord(rowBoxes[0]));
        ASSERT_EQ(handles.size(), 2u);
        const CChunkHitArea& end = hitAreas.GetRecord(handles[1]);
        EXPECT_EQ(end.GetX(), rect.right) << c.nextPosition;
    }
}

TEST(CTupletChunkDataTest, PiecesOfATupletOverABarlineDrawOneBracket)
{
    ArcScore score(2);
    CTupletChunkData* tuplet = TupletOver(score.grid, 0, 0x6000, 1, 0x2000);
    ASSERT_NE(tuplet, nullptr);
    const std::vector<CTupletChunk*> pieces = TupletPiecesOf(*tuplet);
    ASSERT_EQ(pieces.size(), 2u);
    const int width = test::MeasureGrid::kColumnWidth;
    // The length is what remains of the first measure after the start, plus the way into the
    // second: 0x6000 and 0x2000 are 0x1800 and 0x800 as distances. The end handle offset is not
    // part of it.
    EXPECT_EQ(tuplet->GetTotalLength(), (width - 0x1800) + 0x800);
    EXPECT_TRUE(pieces[0]->IsFirstPiece());
    EXPECT_FALSE(pieces[0]->IsLastPiece());
    // The two measures are placed at 1000 and 9000 freely, as they would be on separate rows. Each
    // piece must therefore work out the bracket from its own place and not from that of its
    // neighbour.
    const CRect first = pieces[0]->GetBoxRect(1000, kTupletSpacing);
    const CRect second = pieces[1]->GetBoxRect(9000, kTupletSpacing);
    const CTupletChunk::SBracket a = pieces[0]->GetBracket(first, kTupletSpacing);
    const CTupletChunk::SBracket b = pieces[1]->GetBracket(second, kTupletSpacing);
    // Both pieces describe a bracket of the same length.
    EXPECT_EQ(a.virtualEnd - a.virtualStart, b.virtualEnd - b.virtualStart);
    // Each piece draws the whole bracket but is cut off at the barline: the first at the right
    // edge of its measure, the second at the left edge of its own.
    EXPECT_EQ(a.clipRight, 1000 + width);
    EXPECT_EQ(b.clipLeft, 9000);
}

TEST(CTupletChunkDataTest, DeletionWithAHistoryIsOneStepAndUndoRestoresTheProperties)
{
    BeamScore score(1, 1);
    TupletEighths(score, 0, { 0x1000, 0x2000, 0x3000 });
    CTupletChunkData* tuplet = TupletOver(score.grid, 0, 0xFFF, 0, 0x3001);
    ASSERT_NE(tuplet, nullptr);
    COperationRecorder recorded(&score.grid.document, &score.history, &score.grid.document.idCounter);
    recorded.Begin(0);
    // Ratio, voice and height are changed inside one transaction that ends before the deletion.
    // Undoing the deletion later must bring back these changed values, not the defaults.
    ASSERT_TRUE(tuplet->RecordRatio(recorded, 5, 4, CString("5:4")));
    tuplet->SetVoice(recorded, 0);
    tuplet->RecordBracketHeight(recorded, 0, 0x8801400);
    recorded.End();
    EXPECT_EQ(tuplet->GetVoice(), 0);
    EXPECT_EQ(tuplet->GetMembers().size(), 3u);
    // The id is kept because the object does not stay in the staff. After undo or redo the tuplet
    // has to be looked up again by its id, and the old pointer is not used.
    const DWORD id = tuplet->GetId();
    CStaff* staff = score.grid.At(0, 0)->GetStaff();
    // No Begin surrounds this call. With a history attached, the deletion still ends up as a step
    // of its own, under the name checked below.
    EXPECT_TRUE(tuplet->Delete(recorded, 0));
    EXPECT_EQ(staff->FindSpanData(id), nullptr);
    ASSERT_NE(score.history.GetCurrent(), nullptr);
    EXPECT_EQ(score.history.GetCurrent()->GetNameId(), CTupletChunkData::kDeleteTupletStep);
    score.history.Undo();
    auto* back = dynamic_cast<CTupletChunkData*>(staff->FindSpanData(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFirstNumber(), 5);
    EXPECT_EQ(back->GetSecondNumber(), 4);
    EXPECT_EQ(std::string(back->GetText()), "5:4");
    EXPECT_EQ(back->GetVoice(), 0);
    EXPECT_EQ(back->GetBracketHeight(0), 0x8801400);
    // The markers come back where they stood, and with them the members.
    ASSERT_NE(back->GetStartMarker(), nullptr);
    ASSERT_NE(back->GetEndMarker(), nullptr);
    EXPECT_EQ(back->GetStartMarker()->GetMeasure(), score.grid.At(0, 0));
    EXPECT_EQ(back->GetStartMarker()->GetPosition(), 0xFFF);
    EXPECT_EQ(back->GetEndMarker()->GetPosition(), 0x3001);
    EXPECT_EQ(back->GetMembers().size(), 3u);
    EXPECT_EQ(TupletPiecesOf(*back).size(), 1u);

    score.history.Redo();
    EXPECT_EQ(staff->FindSpanData(id), nullptr);
    // A redo that removed the tuplet but left its markers would leave loose ends in the measure,
    // so every chunk is checked for being one.
    for (const CScoreObject* object : score.grid.At(0, 0)->GetChunks())
        EXPECT_EQ(dynamic_cast<const CLongChunkEnd*>(object), nullptr);
}

TEST(CTupletChunkDataTest, CreationWithAHistoryRecordsTheSpanAndItsMarkers)
{
    test::NotImplementedMode mode("warn");
    BeamScore score(1, 1);
    TupletEighths(score, 0, { 0x1000, 0x2000 });
    COperationRecorder recorded(&score.grid.document, &score.history, &score.grid.document.idCounter);
    // Capturing begins after the score has been built, so the text compared below comes from the
    // creation alone. An empty capture means that no message was written on the way.
    testing::internal::CaptureStderr();
    recorded.Begin(0);
    CTupletChunkData* tuplet =
        CTupletChunkData::Create(&recorded, *score.grid.At(0, 0), 0xFFF, *score.grid.At(0, 0), 0x2001);
    recorded.End();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(tuplet, nullptr);
    ASSERT_NE(tuplet->GetEndMarker(), nullptr);
    EXPECT_EQ(tuplet->GetMembers().size(), 2u);
    // Both ids are read before the undo, which takes the objects out of the score. Redo must then
    // bring the marker back under the same id and not under a new one.
    const DWORD id = tuplet->GetId();
    const DWORD endId = tuplet->GetEndMarker()->GetId();
    CMeasure* measure = score.grid.At(0, 0);
    CStaff* staff = measure->GetStaff();

    score.history.Undo();
    EXPECT_EQ(staff->FindSpanData(id), nullptr);
    EXPECT_EQ(measure->FindChunk(endId), nullptr);

    score.history.Redo();
    auto* again = dynamic_cast<CTupletChunkData*>(staff->FindSpanData(id));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->GetEndMarker(), nullptr);
    EXPECT_EQ(again->GetEndMarker()->GetId(), endId);
    EXPECT_EQ(again->GetEndMarker()->GetPosition(), 0x2001);
    EXPECT_EQ(again->GetMembers().size(), 2u);
}

TEST(CTupletChunkDataTest, PasteCopiesTheRatioIntoTheMappedMeasures)
{
    ArcScore score(3);
    CTupletChunkData* tuplet = TupletOver(score.grid, 0, 0x1000, 0, 0x6000);
    ASSERT_TRUE(tuplet->SetRatio(7, 4, CString("7")));
    tuplet->SetVoiceDirect(2);
    CPasteAssociationsMap map;
    // The paste finds its target by the id of the source measure, so measure 0 leads to measure 1.
    // The last argument of PasteInto then moves both ends, here from 0x1000 to 0x5000.
    map.AddMeasureAssociation(score.Measure(0)->GetId(), 0, score.Measure(1));
    COperationRecorder direct = score.Direct();
    CTupletChunkData* copy = tuplet->PasteInto(*score.Staff(), direct, map, 0x4000);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetStartMarker(), nullptr);
    EXPECT_EQ(copy->GetStartMarker()->GetMeasure(), score.Measure(1));
    EXPECT_EQ(copy->GetStartMarker()->GetPosition(), 0x5000);
    // 0x6000 + 0x4000 carries into the next measure.
    EXPECT_EQ(copy->GetEndMarker()->GetMeasure(), score.Measure(2));
    // A measure is 0x8000 positions long here: the sum is 0xA000, and 0xA000 - 0x8000 = 0x2000
    // remains in the following measure.
    EXPECT_EQ(copy->GetEndMarker()->GetPosition(), 0x2000);
    EXPECT_EQ(copy->GetFirstNumber(), 7);
    EXPECT_EQ(std::string(copy->GetText()), "7");
    EXPECT_EQ(copy->GetVoice(), 2);
    // The source fitted into one measure and had one piece. The shifted copy crosses a barline and
    // needs two.
    EXPECT_EQ(TupletPiecesOf(*copy).size(), 2u);

    // With a history the paste is one step: undo takes the copy and its
    // markers away again.
    COperationRecorder recorded = score.Recorded();
    recorded.Begin(0);
    // Without a shift both ends stay in measure 1, which is why the end marker is looked for there
    // after the undo.
    CTupletChunkData* undone = tuplet->PasteInto(*score.Staff(), recorded, map, 0);
    recorded.End();
    ASSERT_NE(undone, nullptr);
    ASSERT_NE(undone->GetEndMarker(), nullptr);
    const DWORD undoneId = undone->GetId();
    const DWORD endId = undone->GetEndMarker()->GetId();
    score.history.Undo();
    EXPECT_EQ(score.Staff()->FindSpanData(undoneId), nullptr);
    EXPECT_EQ(score.Measure(1)->FindChunk(endId), nullptr);

    // A measure the map does not know leaves an empty tuplet.
    CPasteAssociationsMap empty;
    // The result is not null even though nothing could be placed. Whoever uses a pasted tuplet has
    // to check its markers as well as the pointer.
    CTupletChunkData* lone = tuplet->PasteInto(*score.Staff(), direct, empty, 0);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->GetStartMarker(), nullptr);
    EXPECT_TRUE(TupletPiecesOf(*lone).empty());
}

TEST(CTupletChunkDataTest, RecordsAcrossVersions)
{
    // Strings carry their encoding byte from version 583 on.
    const std::vector<BYTE> head = ByteBuilder().U32(0).U32(0).U32(0).U8(0).Get();
    // The bodies stand on both sides of each change in the format. The voice byte is there at 524
    // and missing at 523, which gives -1; the heights are there at 514 and missing at 513, which
    // gives 0x8801000 twice. The second number comes before the first, so 4 then 7 reads as 7:4.
    // The voice is signed: 0xFE is -2.
    const struct {
        WORD version;
        std::vector<BYTE> body;
        int voice;
        int start;
        int end;
    } cases[] = {
        { 586, ByteBuilder().Bytes(head).U8(0xFE).U16(4).U16(7).U8(3).U16(1).Text("7").U32(0x8800400).U32(0x8801400).Get(),
          -2, 0x8800400, 0x8801400 },
        { 524, ByteBuilder().Bytes(head).U8(1).U16(4).U16(7).U16(1).Text("7").U32(0x8800400).U32(0x8801400).Get(),
          1, 0x8800400, 0x8801400 },
        { 523, ByteBuilder().Bytes(head).U16(4).U16(7).U16(1).Text("7").U32(0x8800400).U32(0x8801400).Get(), -1,
          0x8800400, 0x8801400 },
        { 514, ByteBuilder().Bytes(head).U16(4).U16(7).U16(1).Text("7").U32(0x8800400).U32(0x8801400).Get(), -1,
          0x8800400, 0x8801400 },
        { 513, ByteBuilder().Bytes(head).U16(4).U16(7).U16(1).Text("7").Get(), -1, 0x8801000, 0x8801000 },
    };
    for (const auto& c : cases) {
        CTupletChunkData tuplet(7);
        bool atEnd = false;
        ASSERT_TRUE(test::ReadRecordBody(tuplet, MakeKind("tup-"), 7, c.version, c.body, &atEnd)) << c.version;
        // The reader must use up the whole body. A field expected at the wrong version would leave
        // bytes over or run short, even if the values read so far looked right.
        EXPECT_TRUE(atEnd) << c.version;
        EXPECT_EQ(tuplet.GetVoice(), c.voice) << c.version;
        EXPECT_EQ(tuplet.GetFirstNumber(), 7) << c.version;
        EXPECT_EQ(tuplet.GetSecondNumber(), 4) << c.version;
        EXPECT_EQ(std::string(tuplet.GetText()), "7") << c.version;
        EXPECT_EQ(tuplet.GetBracketHeight(0), c.start) << c.version;
        EXPECT_EQ(tuplet.GetBracketHeight(1), c.end) << c.version;
        CENFWriter writer;
        tuplet.WriteRecord(writer);
        // Writing does not depend on the version that was read: the voice byte, the encoding byte
        // 3 and both heights are put out each time. A record of version 513 therefore grows, with
        // its defaults written as real values.
        const std::vector<BYTE> want = ByteBuilder()
                                           .Record(MakeKind("tup-"), 7,
                                                   ByteBuilder()
                                                       .Bytes(head)
                                                       .U8(static_cast<unsigned>(c.voice) & 0xFF)
                                                       .U16(4)
                                                       .U16(7)
                                                       .U8(3)
                                                       .U16(1)
                                                       .Text("7")
                                                       .U32(static_cast<DWORD>(c.start))
                                                       .U32(static_cast<DWORD>(c.end))
                                                       .Get())
                                           .Get();
        EXPECT_EQ(std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition()), want) << c.version;
    }
}

TEST(CTupletChunkDataTest, ARatioWithAZeroIsCorrupt)
{
    const std::vector<BYTE> head = ByteBuilder().U32(0).U32(0).U32(0).U8(0).Get();
    // Each pair is the first and the second number, while the body stores them the other way
    // round. One case has the zero in front and one behind, so that both numbers are tested.
    for (const auto& numbers : { std::pair<int, int>{ 0, 2 }, std::pair<int, int>{ 3, 0 } }) {
        CTupletChunkData tuplet(7);
        const std::vector<BYTE> body = ByteBuilder()
                                           .Bytes(head)
                                           .U8(0xFF)
                                           .U16(static_cast<unsigned>(numbers.second))
                                           .U16(static_cast<unsigned>(numbers.first))
                                           .U8(3)
                                           .U16(1)
                                           .Text("3")
                                           .U32(0x8801000)
                                           .U32(0x8801000)
                                           .Get();
        EXPECT_FALSE(test::ReadRecordBody(tuplet, MakeKind("tup-"), 7, 586, body)) << numbers.first;
        // The failed read leaves the default 3:2 in place, so the zero does not reach the tuplet
        // and cannot become a divisor later.
        EXPECT_EQ(tuplet.GetFirstNumber(), 3);
        EXPECT_EQ(tuplet.GetSecondNumber(), 2);
    }
}

TEST(CTupletChunkDataTest, AMemberThatIsNoDurationChunkFailsTheLink)
{
    BeamScore score(1, 1);
    const std::vector<CStemChunk*> stems = TupletEighths(score, 0, { 0x1000 });
    CTupletChunkData tuplet(90);
    tuplet.AddAssociatedId(stems[0]->GetId());
    // The measure is a valid score object with a known id, so the lookup itself succeeds. It is
    // the type of the object that makes the link fail.
    tuplet.AddAssociatedId(score.grid.At(0, 0)->GetId());
    CScoreObjectIdMap ids;
    ids[stems[0]->GetId()] = stems[0];
    ids[score.grid.At(0, 0)->GetId()] = score.grid.At(0, 0);
    // Failure does not undo the links already made: the stem listed before the measure stays a
    // member and points back to the tuplet.
    EXPECT_FALSE(tuplet.ResolveReferences(ids));
    EXPECT_EQ(tuplet.GetMembers(), (std::vector<CDurationChunk*>{ stems[0] }));
    EXPECT_EQ(stems[0]->GetTuplet(0), &tuplet);
}

TEST(CTupletChunkDataTest, ATupletOverABarlineSavesAndLoadsByteIdentically)
{
    BeamScore score(1, 2);
    TupletEighths(score, 0, { 0x5000, 0x6000 });
    TupletEighths(score, 1, { 0x1000 });
    CTupletChunkData* tuplet = TupletOver(score.grid, 0, 0x4FFF, 1, 0x1001);
    ASSERT_NE(tuplet, nullptr);
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    tuplet->RecordRatio(direct, 3, 2, CString("3"));
    tuplet->SetVoice(direct, 0);
    // The two heights differ from each other and from the default 0x8801000, so swapped or lost
    // values would show after loading.
    tuplet->SetBracketHeight(0, 0x8801200);
    tuplet->SetBracketHeight(1, 0x8800E00);
    EXPECT_EQ(tuplet->GetMembers().size(), 3u);
    score.grid.part->Relayout();
    const std::vector<BYTE> saved = score.Save();
    EXPECT_TRUE(test::ArcHoldsKind(saved, "tup-"));
    EXPECT_TRUE(test::ArcHoldsKind(saved, "tup["));
    EXPECT_FALSE(test::ArcHoldsKind(saved, "tup~"));

    test::FakeScoreDocument document;
    // Declared after the document it is loaded with, the score is destroyed first, and the
    // document outlives it.
    CScore loaded;
    ASSERT_TRUE(test::ArcLoad(loaded, saved, &document));
    // Saving the loaded score again compares every field of the record at once, including those
    // that the checks below do not name.
    EXPECT_EQ(test::SavedScoreBytes(loaded), saved);
    CStaff* staff = loaded.GetPart(0)->GetSystemManager()->GetStaff(0);
    ASSERT_EQ(staff->GetSpanData().size(), 1u);
    auto* back = dynamic_cast<CTupletChunkData*>(staff->GetSpanData().front());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetMembers().size(), 3u);
    EXPECT_EQ(TupletPiecesOf(*back).size(), 2u);
    EXPECT_EQ(back->GetBracketHeight(1), 0x8800E00);
}

} // namespace
} // namespace ov
