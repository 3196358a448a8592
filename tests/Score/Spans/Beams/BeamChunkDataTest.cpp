// Beams: levels and hooks of rhythms, the heights' clearance rule, flipping,
// splitting and merging, a beam across barlines saved and loaded byte for
// byte, corrupt stem lists, undo of the stem-side joins and the beam's
// segments handed to a recording drawing context.

#include "Score/Spans/Beams/BeamChunkData.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Spans/Beams/BeamChunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ov {
namespace {

// The sign of a stem length gives its direction: positive lengths stand above the chord, negative
// ones hang below it.
constexpr int kBeamUp = CStemChunk::kDefaultLength;
constexpr int kBeamDown = -CStemChunk::kDefaultLength;

// The vertical code of a staff step of the own staff.
int BeamHeightOf(int step)
{
    // The step is joined to the own-staff bits with OR, as AddStem does for its notes, which works
    // because the steps used here stay below 0x80000. Step 0x8002 becomes 0x88002 before it is
    // scaled to height units, so heights built here compare directly with those of beams and
    // stems.
    return (test::BeamScore::kOwn | step) * CStemChunk::kStepUnit;
}

// Drops the first and the last level and keeps the ones between, which hold the lines left and
// right of each stem in turn. The outer two describe what enters and leaves the measure. Writing
// the bound as at + 1 < size also keeps an empty list from wrapping the unsigned count.
std::vector<std::pair<int, int>> BeamSharedLines(const CBeamChunk& chunk)
{
    std::vector<std::pair<int, int>> shared;
    const std::vector<CBeamChunk::SLevel>& levels = chunk.GetLevels();
    for (std::size_t at = 1; at + 1 < levels.size(); ++at)
        shared.emplace_back(levels[at].left, levels[at].right);
    return shared;
}

TEST(BeamChunkDataTest, LevelsAndHooksOfRhythms)
{
    // Codes 5, 6 and 7 carry one, two and three lines. For 5, 6, 5 the middle stem shares one line
    // with each neighbour, and its second line is a hook: flag 1 puts it right, giving { 1, 2 },
    // and flag 0 left, giving { 2, 1 }. At the ends of a beam the flag does not decide: a last
    // stem with flag 1 still hooks left and a first stem with flag 0 still hooks right.
    struct Case {
        const char* name;
        std::vector<int> codes;
        std::vector<int> halfBeam;
        int grace;
        std::vector<std::pair<int, int>> shared;
    };
    const Case cases[] = {
        { "eighth sixteenth eighth", { 5, 6, 5 }, { 1, 1, 1 }, 0, { { 0, 1 }, { 1, 2 }, { 1, 0 } } },
        { "the middle hook turned left", { 5, 6, 5 }, { 1, 0, 1 }, 0, { { 0, 1 }, { 2, 1 }, { 1, 0 } } },
        { "dotted eighth sixteenth at the end", { 5, 6 }, { 1, 1 }, 0, { { 0, 1 }, { 2, 0 } } },
        { "a sixteenth opening the beam hooks right", { 6, 5 }, { 0, 1 }, 0, { { 0, 2 }, { 1, 0 } } },
        { "grace sixteenths share both lines", { 6, 6, 6 }, { 1, 1, 1 }, 1, { { 0, 2 }, { 2, 2 }, { 2, 0 } } },
        { "grace thirty-second between sixteenths", { 6, 7, 6 }, { 1, 1, 1 }, 2, { { 0, 2 }, { 2, 3 }, { 2, 0 } } },
    };
    for (const Case& test : cases) {
        test::BeamScore score;
        std::vector<CStemChunk*> stems;
        for (std::size_t at = 0; at < test.codes.size(); ++at) {
            CStemChunk* stem = score.AddStem(0, 0x1000 + 0x1000 * static_cast<int>(at), test.codes[at], { 0x8002 },
                                             kBeamUp, test.grace);
            // The flag is set before the stems are beamed, because the levels are read straight
            // after Beam with no further update in between.
            stem->SetParamRaw(CStemChunk::kParamHalfBeamDirection, test.halfBeam[at]);
            stems.push_back(stem);
        }
        CBeamChunkData* beam = score.Beam(stems);
        // The stems share one measure, so one piece is expected; the assertion stops the test
        // before front() could be called on an empty list.
        ASSERT_EQ(beam->GetChunks().size(), 1u) << test.name;
        EXPECT_EQ(BeamSharedLines(*beam->GetChunks().front()), test.shared) << test.name;
        // Both grace kinds used in the table, 1 and 2, have to make a grace beam.
        EXPECT_EQ(beam->IsGraceBeam(), test.grace != 0) << test.name;
    }
}

// An end that lies too close is moved to the height the nearest chord asks for, and an end already
// beyond it stays. A straight line whose two ends both clear a height clears it everywhere
// between, so moving the ends is enough for the middle chords.
TEST(BeamChunkDataTest, HeightsKeepFiveStepsFromEveryChord)
{
    struct Case {
        const char* name;
        int length;
        int lastLength;
        std::vector<int> steps; // one head per stem
        int start;
        int end;
    };
    const Case cases[] = {
        // Up: the middle head at 0x8004 wants the line at 0x8009 at least;
        // the last end already lies higher and keeps its height.
        { "up beam", kBeamUp, 0x1000, { 0x8000, 0x8004, 0x8002 }, BeamHeightOf(0x8009),
          BeamHeightOf(0x8002) + 0x1000 },
        // Down: the middle head at 0x8000 wants the line at 0x7FFB at most;
        // the last end already lies lower.
        { "down beam", kBeamDown, -0x1000, { 0x8004, 0x8000, 0x8002 }, BeamHeightOf(0x7FFB),
          BeamHeightOf(0x8002) - 0x1000 },
        // Both ends pushed by a middle chord: the slope changes.
        { "both ends pushed", kBeamUp, kBeamUp, { 0x8000, 0x8006, 0x8001 }, BeamHeightOf(0x800B),
          BeamHeightOf(0x800B) },
        { "no chord in the way", kBeamUp, kBeamUp, { 0x8000, 0x8000, 0x8002 }, BeamHeightOf(0x8000) + kBeamUp,
          BeamHeightOf(0x8002) + kBeamUp },
    };
    for (const Case& test : cases) {
        test::BeamScore score;
        std::vector<CStemChunk*> stems;
        // The last stem takes its own length, so one end of the line can start out clear of the
        // middle chord while the other does not.
        for (std::size_t at = 0; at < test.steps.size(); ++at)
            stems.push_back(score.AddStem(0, 0x1000 + 0x2000 * static_cast<int>(at), 5, { test.steps[at] },
                                          at + 1 == test.steps.size() ? test.lastLength : test.length));
        CBeamChunkData* beam = score.Beam(stems);
        COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
        // This call settles the two end heights and also brings the stems to the line, which the
        // loop below relies on.
        beam->UpdateBeamHeights(direct);
        EXPECT_EQ(beam->GetStartHeight(), test.start) << test.name;
        EXPECT_EQ(beam->GetEndHeight(), test.end) << test.name;
        // Every stem ends on the line.
        const int x0 = CBeamChunkData::GetStemX(*stems.front());
        // The expected end is interpolated from the first stem: 0 along gives the start height,
        // the full length gives the end height. The product is formed in double and cut toward
        // zero before the start is added, so a fall of 3 at half way counts as -1, not -2.
        // Rounding after the addition could differ by one unit.
        for (const CStemChunk* stem : stems) {
            const int along = CBeamChunkData::GetStemX(*stem) - x0;
            const int expected = beam->GetStartHeight()
                + static_cast<int>(along * static_cast<double>(beam->GetEndHeight() - beam->GetStartHeight())
                                   / beam->GetTotalLength());
            // An up stem meets the beam with its top end and a down stem with its bottom end, so
            // the sign of the case's length picks the end to compare.
            EXPECT_EQ(test.length > 0 ? stem->GetTopEnd(false) : stem->GetBottomEnd(false), expected) << test.name;
        }
    }
}

// The first stem decides the direction. The last stem keeps the size of its length and changes
// only the sign, from 1500 to -1500, and the beam's end is then measured downwards from its head
// at 0x8004.
TEST(BeamChunkDataTest, ALastStemPointingTheOtherWayIsFlipped)
{
    test::BeamScore score;
    CStemChunk* first = score.AddStem(0, 0x1000, 5, { 0x8004 }, kBeamDown);
    CStemChunk* last = score.AddStem(0, 0x3000, 5, { 0x8004 }, 1500);
    CBeamChunkData* beam = score.Beam({ first, last });
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    beam->UpdateBeamHeights(direct);
    EXPECT_EQ(last->GetStoredStemLength(), -1500);
    EXPECT_EQ(beam->GetEndHeight(), BeamHeightOf(0x8004) - 1500);
    EXPECT_TRUE(last->IsStemDown());
}

// An end is mirrored as lowest head plus highest head minus old height. With heads at 0x8000 and
// 0x8002 and the beam a length L above the upper head, the new end lies L below the lower head, so
// the clearance from the chord is preserved when the side changes.
TEST(BeamChunkDataTest, FlipMirrorsBothEndsAboutTheirChordsAndTurnsAnUpBeamDown)
{
    test::BeamScore score;
    CStemChunk* first = score.AddStem(0, 0x1000, 5, { 0x8000, 0x8002 });
    CStemChunk* middle = score.AddStem(0, 0x2000, 5, { 0x8001 });
    CStemChunk* last = score.AddStem(0, 0x3000, 5, { 0x8003, 0x8006 });
    CBeamChunkData* beam = score.Beam({ first, middle, last });
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    // The heights have to be settled before they are read, since a beam whose heights were never
    // updated still holds the placeholder kNewHeight.
    beam->UpdateBeamHeights(direct);
    const int start = beam->GetStartHeight();
    const int end = beam->GetEndHeight();
    ASSERT_FALSE(beam->IsFirstStemDown());

    // Flipping the first stem flips the whole beam, including the stems on which nothing is
    // called.
    first->FlipStem(direct, false);
    EXPECT_EQ(beam->GetStartHeight(), BeamHeightOf(0x8000) + BeamHeightOf(0x8002) - start);
    EXPECT_EQ(beam->GetEndHeight(), BeamHeightOf(0x8003) + BeamHeightOf(0x8006) - end);
    for (const CStemChunk* stem : { first, middle, last }) {
        // The stored length is merely negated and not derived from the beam line. The middle stem
        // therefore stores the default length even where the sloping line ends it at another
        // distance from its head.
        EXPECT_EQ(stem->GetStoredStemLength(), kBeamDown);
        EXPECT_TRUE(stem->IsStemDown());
    }
    middle->FlipStem(direct, false);
    EXPECT_EQ(middle->GetStoredStemLength(), kBeamDown) << "only the first stem flips a beam";
}

// Steps and columns rise evenly, two steps per 0x1800 units, so the inner stems already lie on the
// line from first to last. The full rise is six steps over three gaps, which puts the second stem
// at a third of the way, exactly two steps above the start. Cutting there must give an end height
// of step 0x8002 plus the default length.
TEST(BeamChunkDataTest, SplitAndMergeKeepTheStemsOnTheirBeamLines)
{
    test::BeamScore score;
    std::vector<CStemChunk*> stems;
    for (int at = 0; at < 4; ++at)
        stems.push_back(score.AddStem(0, 0x1000 + 0x1800 * at, 5, { 0x8000 + 2 * at }));
    CBeamChunkData* beam = score.Beam(stems);
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    beam->UpdateBeamHeights(direct);

    // Measures against whichever beam the stem belongs to at the time of the call, with the
    // distance taken from that beam's first stem. The same check thus holds before and after stems
    // change beams.
    const auto onLine = [](const CStemChunk& stem) {
        const CBeamChunkData* own = stem.GetBeam();
        const int along = CBeamChunkData::GetStemX(stem) - CBeamChunkData::GetStemX(*own->GetFirstStem());
        return stem.GetTopEnd(false) == own->GetHeightAt(along);
    };
    // The existing beam object keeps the given stem and those after it, while the stems in front
    // move to a new beam. A caller holding the old pointer is left with the rear part.
    beam->SplitBefore(direct, *stems[2]);
    CBeamChunkData* front = stems[0]->GetBeam();
    ASSERT_NE(front, nullptr);
    ASSERT_NE(front, beam);
    EXPECT_EQ(front->GetStems(), (std::vector<CDurationChunk*>{ stems[0], stems[1] }));
    EXPECT_EQ(beam->GetStems(), (std::vector<CDurationChunk*>{ stems[2], stems[3] }));
    EXPECT_EQ(front->GetStartHeight(), BeamHeightOf(0x8000) + kBeamUp);
    EXPECT_EQ(front->GetEndHeight(), BeamHeightOf(0x8002) + kBeamUp);
    for (const CStemChunk* stem : stems)
        EXPECT_TRUE(onLine(*stem));
    // Splitting before the first stem would leave an empty front part, so the call has to change
    // nothing.
    beam->SplitBefore(direct, *stems[2]);
    EXPECT_EQ(beam->GetStemCount(), 2) << "the first stem does not split";

    // The stems move over in order and the other beam leaves the staff's span data, so its pointer
    // must not be used after this call.
    front->MergeFrom(direct, *beam);
    EXPECT_EQ(front->GetStems(), (std::vector<CDurationChunk*>(stems.begin(), stems.end())));
    EXPECT_EQ(score.grid.At(0, 0)->GetStaff()->GetSpanData().size(), 1u) << "the emptied beam is deleted";
    // The heights are updated before the line is checked again, as the merged beam now runs to a
    // different last stem.
    front->UpdateBeamHeights(direct);
    for (const CStemChunk* stem : stems) {
        EXPECT_EQ(stem->GetBeam(), front);
        EXPECT_TRUE(onLine(*stem));
    }
    // Here the existing object keeps the front part, the reverse of SplitBefore, and the later
    // stems get another beam. A split may leave a beam of a single stem.
    front->SplitAfter(direct, *stems[0]);
    EXPECT_EQ(front->GetStems(), (std::vector<CDurationChunk*>{ stems[0] }));
    EXPECT_EQ(stems[3]->GetBeam()->GetStems(), (std::vector<CDurationChunk*>{ stems[1], stems[2], stems[3] }));
}

TEST(BeamChunkDataTest, ABeamAcrossBarlinesSavesLoadsAndSavesAgainByteForByte)
{
    test::BeamScore score{ 1, 4 };
    CStemChunk* a = score.AddStem(0, 0x4000, 5, { 0x8002 });
    CStemChunk* b = score.AddStem(0, 0x6000, 6, { 0x8003 });
    CStemChunk* c = score.AddStem(2, 0x2000, 5, { 0x8004 });
    // The stems are handed over out of order on purpose, so the order asserted below has to come
    // from the beam itself.
    CBeamChunkData* beam = score.Beam({ c, a, b });
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    beam->UpdateBeamHeights(direct);
    ASSERT_EQ(beam->GetStems(), (std::vector<CDurationChunk*>{ a, b, c })) << "the stems sort by column";
    // The beam spans columns 0 to 2 of four: one piece for each of them, the middle one without
    // stems, and none for the last column.
    ASSERT_EQ(beam->GetChunks().size(), 3u);
    const CBeamChunk* crossed = beam->GetChunks()[1];
    EXPECT_TRUE(crossed->GetStems().empty());
    // With no stem of its own, the piece takes its levels from the neighbours across the barlines:
    // two lines come in from b, a code 6 stem, and one is wanted by c, a code 5 stem.
    EXPECT_EQ(crossed->GetLevels().front().right, 2);
    EXPECT_EQ(crossed->GetLevels().back().left, 1);
    const int width = test::MeasureGrid::kColumnWidth;
    const int xa = CBeamChunkData::GetStemX(*a);
    const int xc = CBeamChunkData::GetStemX(*c);
    // Stem positions count from the left edge of their own measure. The length is thus the rest of
    // the first measure, the whole second one and the part of the third up to c. The lengths
    // before and after the crossed piece are the outer two terms, and with its own width they add
    // up to the total.
    EXPECT_EQ(beam->GetTotalLength(), width - xa + width + xc);
    EXPECT_EQ(crossed->GetLengthBefore(), width - xa);
    EXPECT_EQ(crossed->GetLengthAfter(), xc);
    EXPECT_EQ(c->GetTopEnd(false), beam->GetEndHeight());
    // On a laid-out page the pieces measure the justified columns, as they
    // do after loading.
    score.grid.part->Relayout();
    const std::vector<BYTE> first = score.Save();
    // The kind is spread into bytes, high byte first, so it can be searched for in the saved
    // stream; std::search returns the end of the range when nothing matches.
    const DWORD pieceKind = MakeKind("bea~");
    const BYTE tag[4] = { BYTE(pieceKind >> 24), BYTE(pieceKind >> 16), BYTE(pieceKind >> 8), BYTE(pieceKind) };
    EXPECT_EQ(std::search(first.begin(), first.end(), tag, tag + 4), first.end()) << "pieces are never written";

    // The document is declared before the score loaded with it, so it is destroyed after that
    // score.
    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(first.data(), static_cast<int>(first.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    const CStaff* staff = loaded.GetPart(0)->GetSystemManager()->GetStaff(0);
    ASSERT_EQ(staff->GetSpanData().size(), 1u);
    const auto* again = dynamic_cast<const CBeamChunkData*>(staff->GetSpanData().front());
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->GetStemCount(), 3);
    // The stream held no pieces, so finding three shows that loading builds them again from the
    // stems.
    EXPECT_EQ(again->GetChunks().size(), 3u);
    EXPECT_EQ(again->GetStartHeight(), beam->GetStartHeight());
    EXPECT_EQ(again->GetEndHeight(), beam->GetEndHeight());
    EXPECT_EQ(again->GetTotalLength(), beam->GetTotalLength());
    // The links back from the stems have to be restored too, not just the beam's own list.
    for (const CDurationChunk* stem : again->GetStems())
        EXPECT_EQ(stem->GetBeam(), again);
    EXPECT_EQ(BeamSharedLines(*again->GetChunks().front()), BeamSharedLines(*beam->GetChunks().front()));

    // The second save covers what the single comparisons above leave out, since a field lost or
    // changed by loading would show up as a differing byte.
    EXPECT_EQ(test::SavedScoreBytes(loaded), first);
}

TEST(BeamChunkDataTest, PiecesTakeNewIdsFromTheScoresCounter)
{
    test::BeamScore score{ 1, 3 };
    CStemChunk* a = score.AddStem(0, 0x4000, 5, { 0x8002 });
    CStemChunk* c = score.AddStem(2, 0x2000, 5, { 0x8004 });
    // Read after the stems are added and before the beam is made, so the range up to the second
    // reading holds just the ids taken while beaming.
    const LONG before = score.grid.document.idCounter;
    CBeamChunkData* beam = score.Beam({ a, c });
    const LONG after = score.grid.document.idCounter;
    ASSERT_EQ(beam->GetChunks().size(), 3u) << "one piece in each measure the beam crosses";
    // The set starts with the beam's own id, so a piece that reused it would be caught as well as
    // two pieces sharing one.
    std::set<DWORD> ids{ beam->GetId() };
    for (const CBeamChunk* piece : beam->GetChunks()) {
        EXPECT_GT(piece->GetId(), static_cast<DWORD>(before));
        EXPECT_LE(piece->GetId(), static_cast<DWORD>(after));
        EXPECT_TRUE(ids.insert(piece->GetId()).second) << "no piece repeats an id";
    }
}

TEST(BeamChunkDataTest, AStemListNamingAStemTwiceOrAnotherKindIsCorrupt)
{
    CStemChunk stem(7, 5);
    CRestChunk rest(8, 5, 0);
    CStemChunk other(9, 5);
    CBeamChunkData elsewhere(20);
    // Gives this stem an owner in advance, so a list naming it is rejected although the stem
    // exists and is named once.
    other.SetBeam(&elsewhere);
    struct Case {
        const char* name;
        std::vector<DWORD> ids;
        bool links;
    };
    const Case cases[] = {
        { "one stem", { 7 }, true },
        { "a stem twice", { 7, 7 }, false },
        { "a rest", { 7, 8 }, false },
        { "a stem of another beam", { 9 }, false },
    };
    for (const Case& test : cases) {
        test::ByteBuilder body;
        // The count precedes the ids and must equal their number, as the two heights follow
        // directly behind the list. A wrong count would shift them, which the check of the end
        // height would reveal.
        body.U32(0).U32(0).U32(0).U8(0).U16(static_cast<unsigned>(test.ids.size()));
        for (const DWORD id : test.ids)
            body.U32(id);
        body.U32(0x8801000).U32(0x8800C00);
        CBeamChunkData beam(50);
        bool atEnd = false;
        // Reading succeeds for the corrupt lists too, because the record holds plain ids at this
        // stage. The list is judged when ResolveReferences looks the ids up.
        ASSERT_TRUE(test::ReadRecordBody(beam, MakeKind("bea-"), 50, 586, body.Get(), &atEnd)) << test.name;
        EXPECT_TRUE(atEnd) << test.name;
        EXPECT_EQ(beam.GetEndHeight(), 0x8800C00) << test.name;
        const CScoreObjectIdMap map{ { 7, &stem }, { 8, &rest }, { 9, &other } };
        EXPECT_EQ(beam.ResolveReferences(map), test.links) << test.name;
        // The stems outlive the beam of each round, so the links are cut on both sides before it
        // is destroyed. A stem still tied to the old beam would also make the next case fail for
        // the wrong reason: { 7, 8 } has to fail on the rest, not on stem 7.
        beam.DropLinks();
        stem.SetBeam(nullptr);
    }
    // The beam was declared after the stem and is destroyed first, so the stem must let go of it
    // here.
    other.SetBeam(nullptr);
}

TEST(BeamChunkDataTest, BeamOrStemTheLoadDropsLeavesNoLinkToIt)
{
    test::BeamScore score;
    std::vector<CStemChunk*> stems;
    for (int at = 0; at < 3; ++at)
        stems.push_back(score.AddStem(0, 0x1000 + 0x1800 * at, 5, { 0x8004 }));
    const CBeamChunkData* beam = score.Beam(stems);
    // The records named are the beam, the column of its first stem and the column of its middle
    // stem, so the loss of an end and of an inner stem are both covered.
    test::ExpectEachDroppedCleanly(score.Save(), { { "bea-", beam->GetId() },
                                                   { "vert", stems[0]->GetVerticalEvent()->GetId() },
                                                   { "vert", stems[1]->GetVerticalEvent()->GetId() } });
}

TEST(BeamChunkDataTest, JoiningNeighboursAndUndoingRestoreTheScore)
{
    test::BeamScore score;
    std::vector<CStemChunk*> stems;
    for (int at = 0; at < 4; ++at)
        stems.push_back(score.AddStem(0, 0x1000 + 0x1800 * at, 5, { 0x8000 + at }));
    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    const std::vector<BYTE> unbeamed = score.Save();

    // The joins are recorded as two operations, this one and the one below, which is why two undo
    // steps are needed to reach the unbeamed score.
    recorder.Begin(44000);
    stems[1]->BeamWithNext(recorder);
    // The second stem is already joined by the call before, so this must neither make a second
    // beam nor change the order.
    stems[2]->BeamWithPrevious(recorder);
    recorder.End();
    CBeamChunkData* beam = stems[1]->GetBeam();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetStems(), (std::vector<CDurationChunk*>{ stems[1], stems[2] }));
    // The command id follows the stem's place in its beam: 16410 for the first stem, 16412 for the
    // last, and 16411 once stems stand on both sides, as for the same stem further down.
    EXPECT_EQ(stems[1]->GetBeamCommandId(nullptr), 16410u);
    EXPECT_EQ(stems[2]->GetBeamCommandId(nullptr), 16412u);

    recorder.Begin(44000);
    // The outer stems join the beam that is already there, so the pointer taken above stays valid
    // and the beam grows from two stems to four.
    stems[0]->BeamWithNeighbours(recorder);
    stems[3]->BeamWithNeighbours(recorder);
    recorder.End();
    ASSERT_EQ(stems[0]->GetBeam(), beam);
    EXPECT_EQ(beam->GetStemCount(), 4);
    EXPECT_EQ(stems[1]->GetBeamCommandId(nullptr), 16411u);
    const std::vector<BYTE> beamed = score.Save();

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), unbeamed);
    EXPECT_FALSE(stems[1]->IsBeamed());
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), beamed);
    // Undoing the first operation removed the beam, so the old pointer is dead and has to be
    // fetched again from a stem.
    beam = stems[1]->GetBeam();
    ASSERT_NE(beam, nullptr) << "redo makes the beam again";

    // Deleting a stem of a beam of two dissolves the beam.
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    // The four stems become two pairs, and the old beam keeps the rear one. These edits go through
    // a recorder without a history and are not undo steps.
    beam->SplitBefore(direct, *stems[2]);
    CBeamChunkData* pair = stems[0]->GetBeam();
    ASSERT_NE(pair, beam);
    ASSERT_EQ(pair->GetStemCount(), 2);
    // Deletion takes the neighbour's beam away as well, unlike a split, which may leave one stem
    // beamed. The pair's pointer must not be used from here on; the one span left on the staff is
    // the rear beam.
    EXPECT_TRUE(stems[1]->Delete(direct));
    EXPECT_FALSE(stems[0]->IsBeamed());
    EXPECT_EQ(score.grid.At(0, 0)->GetStaff()->GetSpanData().size(), 1u);
    EXPECT_EQ(beam->GetStems(), (std::vector<CDurationChunk*>{ stems[2], stems[3] }));
}

TEST(BeamChunkDataTest, PastingTakesTheCopiesAndMovesTheHeights)
{
    test::BeamScore score{ 2, 2 };
    CStemChunk* a = score.AddStem(0, 0x1000, 5, { 0x8000 });
    CStemChunk* b = score.AddStem(0, 0x3000, 5, { 0x8002 });
    // The copies stand in the second row, three steps below their originals: 0x8000 to 0x7FFD and
    // 0x8002 to 0x7FFF. Both differ by the same amount, so the pasted beam keeps its slope and
    // shifts down by three step units.
    CStemChunk* copyA = score.AddStem(1, 0x1000, 5, { 0x7FFD }, kBeamUp, 0, 1);
    CStemChunk* copyB = score.AddStem(1, 0x3000, 5, { 0x7FFF }, kBeamUp, 0, 1);
    CBeamChunkData* beam = score.Beam({ a, b });
    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    recorder.Begin(44000);
    // The source needs real heights before it is pasted, since the pasted heights are derived from
    // them.
    beam->UpdateBeamHeights(recorder);
    CPasteAssociationsMap map;
    // The map leads from the id of an original stem to its copy, and that is how the pasted beam
    // finds the stems to take.
    map.AddAssociation(a->GetId(), copyA);
    map.AddAssociation(b->GetId(), copyB);
    CStaff* target = score.grid.At(1, 1)->GetStaff();
    beam->PasteInto(*target, recorder, map);
    recorder.End();
    ASSERT_EQ(target->GetSpanData().size(), 1u);
    const auto* pasted = dynamic_cast<const CBeamChunkData*>(target->GetSpanData().front());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetStems(), (std::vector<CDurationChunk*>{ copyA, copyB }));
    EXPECT_EQ(pasted->GetStartHeight(), beam->GetStartHeight() - 3 * CStemChunk::kStepUnit);
    EXPECT_EQ(pasted->GetEndHeight(), beam->GetEndHeight() - 3 * CStemChunk::kStepUnit);
    // Updating the source and pasting lie in one operation, so a single undo removes the pasted
    // beam and frees the copies.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(target->GetSpanData().empty());
    EXPECT_FALSE(copyA->IsBeamed());
}

// Beam segments are written down as numbers.
class BeamRecordingContext : public CScoreDrawContext {
public:
    BeamRecordingContext() : CScoreDrawContext(nullptr) {}

    void DrawBeams(int count, int length, int rise, int x, int clipStart, int clipEnd, int height, bool upward,
                   bool small) override
    {
        // The booleans are stored as 0 or 1 in the order of the parameters, so that a call
        // compares directly with the rows the tests build from segments.
        calls.push_back({ count, length, rise, x, clipStart, clipEnd, height, upward, small });
    }

    std::vector<std::vector<int>> calls;
};

TEST(BeamChunkDataTest, SegmentsHandedToTheDrawingContext)
{
    // The pool outlives the pieces that take its boxes.
    CChunkBoxPool boxes;
    test::BeamScore score{ 1, 3 };
    CStemChunk* a = score.AddStem(0, 0x4000, 5, { 0x8002 });
    CStemChunk* b = score.AddStem(0, 0x6000, 6, { 0x8003 });
    CStemChunk* c = score.AddStem(2, 0x2000, 6, { 0x8004 });
    CBeamChunkData* beam = score.Beam({ a, b, c });
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    beam->UpdateBeamHeights(direct);
    const int width = test::MeasureGrid::kColumnWidth;
    const int xa = CBeamChunkData::GetStemX(*a);
    const int xb = CBeamChunkData::GetStemX(*b);
    const int xc = CBeamChunkData::GetStemX(*c);
    const int total = beam->GetTotalLength();
    const int rise = beam->GetEndHeight() - beam->GetStartHeight();
    const int start = beam->GetStartHeight();
    const int spacing = 800;
    // Measures laid side by side from page x 1000.
    const int left0 = 1000;
    const int left1 = left0 + width;
    const int left2 = left1 + width;
    // Length, rise, origin and height describe the whole beam and are the same for all three
    // pieces, which makes them fall on one continuous slope. A piece differs in its number of
    // lines and in the stretch from x1 to x2 that it draws.
    const auto seg = [&](int lines, int x1, int x2) {
        return std::vector<int>{ lines, total, rise, left0 + xa, x1, x2, start, 0, 0 };
    };
    const auto asNumbers = [](const std::vector<CBeamChunk::SSegment>& segments) {
        std::vector<std::vector<int>> numbers;
        for (const CBeamChunk::SSegment& s : segments)
            numbers.push_back({ s.lines, s.length, s.rise, s.origin, s.x1, s.x2, s.height, s.upward, s.grace });
        return numbers;
    };
    const std::vector<CBeamChunk*>& chunks = beam->GetChunks();
    ASSERT_EQ(chunks.size(), 3u);
    // First measure: a full line a-b, b's second line goes on out of the
    // measure; the eighth a has nothing more.
    EXPECT_EQ(asNumbers(chunks[0]->GetSegments(left0 + xa, left0 + width, spacing)),
              (std::vector<std::vector<int>>{ seg(1, left0 + xa, left0 + xb), seg(2, left0 + xb, left0 + width) }));
    // The crossed measure: both shared lines over its whole width.
    EXPECT_EQ(asNumbers(chunks[1]->GetSegments(left1, left1 + width, spacing)),
              (std::vector<std::vector<int>>{ seg(2, left1, left1 + width) }));
    // The last piece runs from the left barline to its stem. Both b and c carry two lines, so two
    // arrive here, where a code 5 stem would take one.
    EXPECT_EQ(asNumbers(chunks[2]->GetSegments(left2, left2 + xc, spacing)),
              (std::vector<std::vector<int>>{ seg(2, left2, left2 + xc) }));

    // Draw hands the same numbers over through the box the piece registers.
    std::vector<int> row;
    // The piece puts its box in the pool and appends the index to the row, through which the box
    // is found again.
    chunks[1]->RegisterBoxes(boxes, left1, spacing, row);
    ASSERT_EQ(row.size(), 1u);
    const CRect& rect = boxes.GetRecord(row[0]).GetRect();
    EXPECT_EQ(rect.left, left1);
    EXPECT_EQ(rect.right, left1 + width);
    BeamRecordingContext dc;
    // The box spans just the crossed measure, yet the recorded call must still name the beam's
    // origin, which lies in the measure before.
    chunks[1]->Draw(dc, &boxes.GetRecord(row[0]), 0, 0);
    EXPECT_EQ(dc.calls, (std::vector<std::vector<int>>{ seg(2, left1, left1 + width) }));
}

TEST(BeamChunkDataTest, HooksAreOneHeadWideAndHandlesDragTheEnds)
{
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    test::BeamScore score{ 1, 1 };
    CStemChunk* a = score.AddStem(0, 0x1000, 6, { 0x8002 });
    CStemChunk* b = score.AddStem(0, 0x3000, 5, { 0x8002 });
    CStemChunk* c = score.AddStem(0, 0x5000, 6, { 0x8002 });
    // The last stem hooks left, towards the beam; its flag is set to agree with that.
    c->SetParamRaw(CStemChunk::kParamHalfBeamDirection, 0);
    CBeamChunkData* beam = score.Beam({ a, b, c });
    const CBeamChunk& chunk = *beam->GetChunks().front();
    const int spacing = 800;
    // With a spacing of 800 the hook is 900 units wide.
    const int hook = spacing * 9 / 8;
    const int xa = CBeamChunkData::GetStemX(*a);
    const int xb = CBeamChunkData::GetStemX(*b);
    const int xc = CBeamChunkData::GetStemX(*c);
    std::vector<std::vector<int>> lines;
    for (const CBeamChunk::SSegment& s : chunk.GetSegments(xa, xc, spacing))
        lines.push_back({ s.lines, s.x1, s.x2 });
    // The full line between two stems comes first and the hook after it. The hook's segment
    // carries the count 2, not 1, and overlaps the full line for 900 units. For c it is laid back
    // from the stem, from xc - 900 to xc.
    EXPECT_EQ(lines, (std::vector<std::vector<int>>{ { 1, xa, xb }, { 2, xa, xa + hook }, { 1, xb, xc },
                                                      { 2, xc - hook, xc } }));

    std::vector<int> row;
    beam->GetChunks().front()->RegisterBoxes(boxes, 0, spacing, row);
    std::vector<int> areas;
    beam->GetChunks().front()->RegisterHitAreas(hitAreas, areas, &boxes.GetRecord(row[0]));
    // The beam begins and ends in this one measure, so its piece offers both handles, the start
    // before the end.
    ASSERT_EQ(areas.size(), 2u);
    CChunkHitArea& startHandle = hitAreas.GetRecord(areas[0]);
    CChunkHitArea& endHandle = hitAreas.GetRecord(areas[1]);
    EXPECT_EQ(startHandle.GetX(), xa);
    // The heights have not been updated in this test, so the handle stands at the placeholder
    // height, as the last check confirms.
    EXPECT_EQ(startHandle.GetY(), beam->GetStartHeight());
    EXPECT_EQ(endHandle.GetX(), xc);
    EXPECT_EQ(endHandle.GetKind(), CBeamChunk::kHandleEnd);
    EXPECT_EQ(endHandle.GetFlags() & CBeamChunk::kAcrossStaves, CBeamChunk::kAcrossStaves);

    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    const int before = beam->GetEndHeight();
    recorder.Begin(44000);
    // The height passed is the new position itself, not a distance, so after the second drag step
    // the end lies at 0x800C and the first step leaves no trace.
    beam->GetChunks().front()->MoveTo(&endHandle, 0, BeamHeightOf(0x800A), recorder);
    beam->GetChunks().front()->MoveTo(&endHandle, 0, BeamHeightOf(0x800C), recorder);
    beam->GetChunks().front()->MoveTo(&startHandle, 0, BeamHeightOf(0x800B), recorder);
    recorder.End();
    ASSERT_NE(score.history.GetCurrent(), nullptr);
    EXPECT_EQ(score.history.GetCurrent()->GetCount(), 2) << "the end's two drag steps merge, the start stays apart";
    EXPECT_EQ(beam->GetEndHeight(), BeamHeightOf(0x800C));
    EXPECT_EQ(beam->GetStartHeight(), BeamHeightOf(0x800B));
    // Dragging a handle also carries the stem along, without a separate call to update the
    // heights.
    EXPECT_EQ(c->GetTopEnd(false), BeamHeightOf(0x800C));
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(beam->GetEndHeight(), before);
    // One undo takes back the drags of both handles, and the start returns to the placeholder
    // because it had never been given another height before the drag.
    EXPECT_EQ(beam->GetStartHeight(), CBeamChunkData::kNewHeight);
}

} // namespace
} // namespace ov
