#include "Recognition/locators/rests/LocMgrRest.h"

#include "Mac/MacMFC/Point.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/locators/StandInRestMarks.h"
#include "Recognition/locators/StemPage.h"
#include "Recognition/staves/StaveTable.h"
#include "Score/Chunks/Durations/RestChunk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// The stem suites' page: staff 0 with lines from row 300, space 20 (half a
// space 10).
class RestLocatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_page.Draw({}));
        auto search = std::make_unique<test::CStandInRestMarks>(&m_page.m_page);
        m_search = search.get();
        m_page.m_page.SetRestMarkSearch(std::move(search));
    }
    CLocMgrRest& Rests() { return m_page.m_page.m_rests; }
    // The AddRest lines of an export of every rest.
    std::vector<std::string> Export()
    {
        Rests().ExportAll(m_builder, 0);
        std::vector<std::string> lines;
        for (const std::string& line : m_builder.m_log) {
            if (line.rfind("AddRest", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    test::CStemPage m_page;
    test::CStandInRestMarks* m_search = nullptr;
    test::CRecordingBuilder m_builder;
};

TEST_F(RestLocatorTest, CandidatesJoinOrDropAsTheyArrive)
{
    struct SRest {
        CRect rect;
        int value;
        int code;
    };
    struct SCase {
        const char* name;
        std::vector<SRest> added;
        std::vector<CRect> expected;
    };
    const std::vector<SCase> cases = {
        {"two narrow block rests a space apart join",
         {{CRect(400, 330, 408, 340), 2, 112}, {CRect(427, 332, 435, 340), 2, 112}},
         {CRect(400, 330, 435, 340)}},
        {"one column more apart they stay two",
         {{CRect(400, 330, 408, 340), 2, 112}, {CRect(428, 332, 436, 340), 2, 112}},
         {CRect(400, 330, 408, 340), CRect(428, 332, 436, 340)}},
        {"a block rest beside a wide one is dropped",
         {{CRect(400, 330, 412, 340), 3, 0}, {CRect(415, 330, 422, 340), 3, 113}},
         {CRect(400, 330, 412, 340)}},
        {"a block rest not sharing rows stays",
         {{CRect(400, 330, 408, 340), 2, 112}, {CRect(410, 341, 418, 350), 2, 112}},
         {CRect(400, 330, 408, 340), CRect(410, 341, 418, 350)}},
        {"197 and 114 half a space apart merge",
         {{CRect(400, 300, 415, 320), 5, 197}, {CRect(402, 329, 414, 345), 4, 114}},
         {CRect(400, 300, 415, 345)}},
        {"one pixel more they stay two",
         {{CRect(400, 300, 415, 320), 5, 197}, {CRect(402, 330, 414, 345), 4, 114}},
         {CRect(400, 300, 415, 320), CRect(402, 330, 414, 345)}},
        {"199 and 200 merge, 199 and 114 do not",
         {{CRect(400, 300, 415, 320), 6, 199}, {CRect(402, 325, 414, 345), 6, 200}, {CRect(402, 350, 414, 360), 4, 114}},
         {CRect(400, 300, 415, 345), CRect(402, 350, 414, 360)}},
        {"a code-0 duplicate of the same value is dropped",
         {{CRect(400, 300, 415, 340), 4, 114}, {CRect(405, 310, 420, 350), 4, 0}},
         {CRect(400, 300, 415, 340)}},
        {"of another value it is added",
         {{CRect(400, 300, 415, 340), 4, 114}, {CRect(405, 310, 420, 350), 5, 0}},
         {CRect(400, 300, 415, 340), CRect(405, 310, 420, 350)}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rests().RemoveAll();
        for (const SRest& r : c.added)
            Rests().AddRest(0, r.rect, r.value, r.code);
        ASSERT_EQ(Rests().GetCount(), int(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(Rests().GetRest(int(i)).rect, c.expected[i]) << i;
    }
}

TEST_F(RestLocatorTest, NoRestStandsInBoxedText)
{
    // A frame over the staff, as boxed text is printed (sides 3 wide at
    // columns 300 and 360 from row 230 to 290, edges 2 thick): what the
    // rest searches find in it (the upright of a 4 beside the frame's side)
    // is no rest; beside the frame a rest is added.
    ASSERT_TRUE(m_page.Draw({test::DrawnStem(300, 230, 290), test::DrawnStem(360, 230, 290),
                             test::DrawnRule(300, 230, 363, 2), test::DrawnRule(300, 288, 363, 2)}));
    Rests().RemoveAll();
    Rests().AddRest(0, CRect(350, 232, 366, 286), 5, 0);
    EXPECT_EQ(Rests().GetCount(), 0);
    Rests().AddRest(0, CRect(450, 310, 466, 350), 5, 0);
    EXPECT_EQ(Rests().GetCount(), 1);
}

TEST_F(RestLocatorTest, NoRestStandsOnARepeatsDots)
{
    // A barline at columns 300 to 303 (the thin line of a repeat, its dots
    // after it, or a plain one) and a second at 700 to 703 (the thin line
    // of a repeat ending, its dots before it). A scan's blur swells a
    // repeat's two dots and the line between them into an eighth rest's
    // zigzag: what the rest search finds within a space beside a line with
    // dots is no rest. A rest a little farther off, past the dots, or beside
    // a plain barline, is one.
    struct SCase {
        const char* name;
        std::int16_t kind;
        CRect rect;
        int count;
    };
    constexpr std::int16_t kDotted = kBarlineThin | kBarlineRepeatDots;
    const std::vector<SCase> cases = {
        {"the dots after a repeat's line", kDotted, CRect(306, 310, 329, 350), 0},
        {"the dots before a repeat's line", kDotted, CRect(674, 310, 697, 350), 0},
        {"a rest past the dots after it", kDotted, CRect(318, 310, 341, 350), 1},
        {"a rest past the dots before it", kDotted, CRect(662, 310, 685, 350), 1},
        {"a rest beside a plain barline", kBarlineThin, CRect(306, 310, 329, 350), 1},
    };
    m_page.m_recognizer.m_pBarlinesOnPage = std::make_unique<TBarlineTable>();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBarlineList& list = m_page.m_recognizer.m_pBarlinesOnPage->lists[0];
        list = TBarlineList();
        list.Append(TBarline{300, 300, 304, 381, c.kind});
        list.Append(TBarline{700, 300, 704, 381, c.kind});
        Rests().RemoveAll();
        Rests().AddRest(0, c.rect, 5, 199);
        EXPECT_EQ(Rests().GetCount(), c.count);
    }
}

TEST_F(RestLocatorTest, ABlockJoinedToAStemIsABeamStubAndNoRest)
{
    // Three blocks hanging from the staff's second line (rows 320 and 321),
    // each beside a stem reaching over the staff: the first is the partial
    // beam of a thirty-second, its ink running on into the stem at 470 while
    // the piece left over for the rest search ends short of it; the second
    // stands free, eight columns of paper before the stem at 570, with only
    // the staff line's row running on from it into the stem; the third is
    // the first drawn again without its stem's record, so no stem joins it.
    ASSERT_TRUE(m_page.Draw({test::DrawnRule(440, 322, 471, 10), test::DrawnStem(470, 250, 340),
                             test::DrawnRule(540, 322, 562, 10), test::DrawnStem(570, 250, 340),
                             test::DrawnRule(640, 322, 671, 10), test::DrawnStem(670, 250, 340)}));
    for (const int x : {570, 470}) {
        CLocStem stem = m_page.MakeStem(x, 250, x + 3, 340);
        stem.accepted = 1;
        m_page.m_page.GetStave(0)->InsertStem(m_page.m_page.GetStave(0)->GetStemCount(), stem);
    }
    Rests().RemoveAll();
    Rests().AddRest(0, CRect(440, 320, 462, 332), 2, 112);
    Rests().AddRest(0, CRect(540, 320, 562, 332), 2, 112);
    Rests().AddRest(0, CRect(640, 320, 662, 332), 3, 113);
    EXPECT_EQ(Export(), (std::vector<std::string>{"AddRest 0 640 3 0 [640 320 662 332]",
                                                  "AddRest 0 540 2 0 [540 320 562 332]"}));
}

TEST_F(RestLocatorTest, TheFermataSideDecidesItsValueAndMark)
{
    const CRect rest(400, 330, 416, 350);
    const CRect above(398, 250, 420, 262);
    const CRect below(398, 400, 420, 412);
    struct SCase {
        const char* name;
        int bits;
        int fermata;
        CRect mark;
    };
    const std::vector<SCase> cases = {
        {"above", kRestFermataAbove, -1, above},
        {"below", kRestFermataBelow, 1, below},
        {"above and below", kRestFermataAbove | kRestFermataBelow, 1, CRect()},
        {"none", 0, 0, CRect()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rests().RemoveAll();
        m_builder.m_log.clear();
        m_builder.m_restChunks.clear();
        m_search->m_fermatas = {{rest, c.bits, above, below, false}};
        Rests().AddRest(0, rest, 4, 114);
        ASSERT_EQ(Export().size(), 1u);
        ASSERT_EQ(m_builder.m_restChunks.size(), 1u);
        EXPECT_EQ(m_builder.m_restChunks[0]->GetFermata(), c.fermata);
        EXPECT_EQ(Rests().GetRest(0).mark, c.mark);
    }
    // The fermata search sees the staff's lines at the rest's centre.
    EXPECT_EQ(m_search->m_log.front(), "Fermata [400 330 416 350] 20 300 380");
}

TEST_F(RestLocatorTest, AFermataArcEndsInsideTheGrownMark)
{
    const CRect rest(400, 330, 416, 350);
    m_search->m_fermatas = {{rest, kRestFermataAbove, CRect(400, 250, 420, 260), CRect(), false}};
    Rests().AddRest(0, rest, 4, 114);
    EXPECT_FALSE(Rests().MarkContains(CPoint(395, 252), CPoint(425, 258)));
    Export();
    // Grown by 10 left and right, 5 above and below.
    EXPECT_TRUE(Rests().MarkContains(CPoint(390, 245), CPoint(429, 264)));
    EXPECT_FALSE(Rests().MarkContains(CPoint(389, 250), CPoint(420, 255)));
    EXPECT_FALSE(Rests().MarkContains(CPoint(400, 250), CPoint(420, 265)));
    EXPECT_TRUE(m_page.m_page.IsFermataArc(CPoint(392, 247), CPoint(428, 262)));
}

TEST_F(RestLocatorTest, UpToThreeDotsAreCountedEachWindowFromTheLastDot)
{
    const CRect rest(400, 330, 416, 350);
    // Windows of 1.2 s = 24 columns; the first from 416 + 6.
    m_search->m_dots = {CRect(426, 338, 432, 344), CRect(440, 338, 446, 344), CRect(454, 338, 460, 344),
                        CRect(468, 338, 474, 344)};
    Rests().AddRest(0, rest, 4, 114);
    EXPECT_EQ(Export(), std::vector<std::string>{"AddRest 0 400 4 3 [400 330 416 350]"});
    const std::vector<std::string> windows(m_search->m_log.begin() + 1, m_search->m_log.end());
    EXPECT_EQ(windows, (std::vector<std::string>{"Window [422 324 440 350] 4 14", "Window [432 324 456 350] 4 14",
                                                 "Window [446 324 470 350] 4 14"}));
}

TEST_F(RestLocatorTest, TheDotSearchStopsAtTheFirstRefusalOrGap)
{
    const CRect rest(400, 330, 416, 350);
    struct SCase {
        const char* name;
        std::vector<CRect> dots;
        std::vector<CRect> refused;
        std::vector<CRect> loose;
        int expected;
    };
    const std::vector<SCase> cases = {
        {"the network refuses the second", {CRect(426, 338, 432, 344), CRect(440, 338, 446, 344)},
         {CRect(440, 338, 446, 344)}, {}, 1},
        {"the second is out of reach", {CRect(426, 338, 432, 344), CRect(460, 338, 466, 344)}, {}, {}, 1},
        {"none found: the grown dot counts one", {}, {}, {CRect(425, 340, 430, 345)}, 1},
        {"nothing at all", {}, {}, {}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rests().RemoveAll();
        m_builder.m_log.clear();
        m_search->m_log.clear();
        m_search->m_dots = c.dots;
        m_search->m_refused = c.refused;
        m_search->m_looseDots = c.loose;
        Rests().AddRest(0, rest, 4, 114);
        EXPECT_EQ(Export(), std::vector<std::string>{"AddRest 0 400 4 " + std::to_string(c.expected)
                                                     + " [400 330 416 350]"});
        const bool grownSearch = std::find(m_search->m_log.begin(), m_search->m_log.end(),
                                           "DotInBox [416 330 446 350]")
            != m_search->m_log.end();
        EXPECT_EQ(grownSearch, c.dots.empty());
    }
}

TEST_F(RestLocatorTest, AnExceptionEndsTheSearchesWithWhatWasFound)
{
    const CRect rest(400, 330, 416, 350);
    const CRect second(440, 338, 446, 344);
    m_search->m_dots = {CRect(426, 338, 432, 344), second};
    m_search->m_throwAtDot = &second;
    Rests().AddRest(0, rest, 4, 114);
    EXPECT_EQ(Export(), std::vector<std::string>{"AddRest 0 400 4 1 [400 330 416 350]"});

    Rests().RemoveAll();
    m_builder.m_log.clear();
    m_search->m_fermatas = {{rest, kRestFermataAbove, CRect(), CRect(), true}};
    Rests().AddRest(0, rest, 4, 114);
    EXPECT_EQ(Export(), std::vector<std::string>{"AddRest 0 400 4 0 [400 330 416 350]"});
}

TEST_F(RestLocatorTest, TheCentreColumnOfAFarRightRestDoesNotWrap)
{
    // The staff's last sample lies 8 rows lower: a rest beyond it reads the
    // last sample's lines; a centre summed in 16 bits would have read the
    // first sample's.
    TStaveRecord& staff = m_page.m_table.staves[0];
    TStaveSample& last = staff.LastSample();
    for (int k = 0; k < last.lineCount; ++k)
        last.lineY[std::size_t(k)] += 8;
    const CRect rest(20000, 330, 20016, 350);
    Rests().AddRest(0, rest, 4, 114);
    Export();
    EXPECT_EQ(m_search->m_log.front(), "Fermata [20000 330 20016 350] 20 308 388");
}

} // namespace
} // namespace ov
