#include "Recognition/PageRecognizer.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/TableTarvix.h"
#include "Recognition/classification/RenderedStemPage.h"
#include "Recognition/locators/CleanProfile.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::DrawnStem;

// The notation font's flags at a space of 20 (glyph ids of its table):
// an up stem's flags hang from its top, 2.5 spaces below the glyph's
// origin; a down stem's rise from its bottom.
constexpr int kFlagUp8th = 14;
constexpr int kFlagDown8th = 19;

test::SDrawnSymbol Flag(int glyph, int stemLeft, int stemEnd)
{
    test::SDrawnSymbol flag = test::DrawnBar(test::EDrawnSymbol::Glyph, stemLeft,
                                             glyph < kFlagDown8th ? stemEnd + 50 : stemEnd + 19, 0, 0, 20);
    flag.size2 = glyph;
    return flag;
}

// An up stem over columns 500 .. 502 from row 150 to 290 (the rect's
// bottom inclusive for the counters), above the stem page's staff.
const CRect kUpStem(500, 150, 503, 290);

class PageRecognizerFlagsTest : public testing::Test {
protected:
    bool Draw(std::vector<test::SDrawnSymbol> symbols)
    {
        if (!m_page.Draw(std::move(symbols)))
            return false;
        m_page.m_recognizer.m_pNetworks = &m_networks;
        m_networks.m_log.clear();
        return true;
    }
    void Answer(int code, int x, int y) { m_networks.m_glyphs = {{tarvix::NetworkId::Flag, x, y, code}}; }

    test::CStemPage m_page;
    test::CTableTarvix m_networks;
};

TEST_F(PageRecognizerFlagsTest, NoInkRightOfTheStemGivesNoFlag)
{
    ASSERT_TRUE(Draw({DrawnStem(500, 150, 291)}));
    Answer(202, 501, 200);
    CRect flags;
    EXPECT_EQ(m_page.m_recognizer.CountFlags(kUpStem, true, flags, m_page.Params()), 0);
    EXPECT_TRUE(m_networks.m_log.empty());
    EXPECT_EQ(m_page.m_recognizer.CountFlagsByBands(kUpStem, true, flags, m_page.Params()), 0);
}

TEST_F(PageRecognizerFlagsTest, TheNetworkNamesTheFlagsOfATracedStroke)
{
    struct SCase {
        const char* name;
        int code;
        int flags;
    };
    for (const SCase& c : {SCase{"one flag", 202, 1}, SCase{"three flags", 204, 3}, SCase{"five flags", 206, 5},
                           SCase{"no flag (171), strokes traced all the same", 171, 0},
                           SCase{"an unknown answer", 207, 0}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Draw({DrawnStem(500, 150, 291), Flag(kFlagUp8th, 500, 150)}));
        Answer(c.code, 501, 175);
        CRect flags;
        EXPECT_EQ(m_page.m_recognizer.CountFlags(kUpStem, true, flags, m_page.Params()), c.flags);
        ASSERT_EQ(m_networks.m_log.size(), 1u);
        EXPECT_FALSE(flags.IsRectEmpty());
        EXPECT_GE(flags.left, 502);
        EXPECT_LE(flags.top, 165);
        EXPECT_LE(flags.bottom, 210);
    }
    // Without a network no flag is confirmed.
    ASSERT_TRUE(Draw({DrawnStem(500, 150, 291), Flag(kFlagUp8th, 500, 150)}));
    m_page.m_recognizer.m_pNetworks = nullptr;
    CRect flags;
    EXPECT_EQ(m_page.m_recognizer.CountFlags(kUpStem, true, flags, m_page.Params()), 0);
}

TEST_F(PageRecognizerFlagsTest, ADownStemsFlagIsTracedUpwards)
{
    const CRect stem(500, 150, 503, 290);
    ASSERT_TRUE(Draw({DrawnStem(500, 150, 291), Flag(kFlagDown8th, 500, 290)}));
    Answer(202, 501, 265);
    CRect flags;
    EXPECT_EQ(m_page.m_recognizer.CountFlags(stem, false, flags, m_page.Params()), 1);
    EXPECT_GE(flags.top, 220);
    EXPECT_GE(flags.bottom, 280);
}

TEST_F(PageRecognizerFlagsTest, ASeventhWaveIsNotTraced)
{
    // Eight flags stacked along a tall stem, one every two and a half
    // spaces.
    std::vector<test::SDrawnSymbol> symbols = {DrawnStem(500, 60, 521)};
    for (int k = 0; k < 8; ++k)
        symbols.push_back(Flag(kFlagUp8th, 500, 60 + 55 * k));
    ASSERT_TRUE(Draw(symbols));
    const CRect stem(500, 60, 503, 520);
    const int rows = stem.bottom - stem.top + 1;
    std::vector<std::int16_t> profile(std::size_t(rows), 0);
    for (int i = 0; i < rows; ++i) {
        int start = 502;
        int end = 0;
        if (m_page.Rle().GetRowRun(start, end, stem.top + i) == kRleInkRun)
            profile[std::size_t(i)] = static_cast<std::int16_t>(end - std::max(start, 502));
    }
    CleanProfile(profile.data(), rows, 16, true);
    CRect out;
    EXPECT_EQ(m_page.m_recognizer.FindFlagWaves(stem, true, out, m_page.Params(), profile.data(), rows), 6);
}

TEST_F(PageRecognizerFlagsTest, HymnalFontsCountBandsButNotSolidBlocks)
{
    // The staff height is 80: a band counts from 11 rows, as one flag up to
    // 30 rows; the head width (20) is the window, a band's rows hold more
    // than a third of it and at most three quarters on the whole.
    struct SCase {
        const char* name;
        std::vector<test::SDrawnSymbol> beside;
        int flags;
    };
    const std::vector<SCase> cases = {
        {"a solid block", {test::DrawnRule(503, 160, 530, 14)}, 0},
        {"a band 12 wide and 14 rows high", {test::DrawnRule(503, 160, 515, 14)}, 1},
        {"two bands", {test::DrawnRule(503, 160, 515, 14), test::DrawnRule(503, 185, 515, 14)}, 2},
        {"a band of 10 rows", {test::DrawnRule(503, 160, 515, 10)}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<test::SDrawnSymbol> symbols = {DrawnStem(500, 150, 291)};
        symbols.insert(symbols.end(), c.beside.begin(), c.beside.end());
        ASSERT_TRUE(Draw(symbols));
        CRect flags;
        EXPECT_EQ(m_page.m_recognizer.CountFlagsByBands(kUpStem, true, flags, m_page.Params()), c.flags);

        EXPECT_EQ(flags.IsRectEmpty(), c.flags == 0);
    }
}

TEST_F(PageRecognizerFlagsTest, ABandOfShortStrokesBesideTheFreeEnd)
{
    // Short strokes 10 wide and 3 thick every fourth row from the top: the
    // first window of two spaces holds them; it grows along the stem while
    // rows hold ink, over one empty row but not a second.
    std::vector<test::SDrawnSymbol> symbols = {DrawnStem(500, 150, 291)};
    for (int y = 150; y < 200; y += 4)
        symbols.push_back(test::DrawnRule(503, y, 513, 3));
    ASSERT_TRUE(Draw(symbols));
    CRect out;
    ASSERT_EQ(m_page.m_recognizer.FindFlagBand(kUpStem, true, out, m_page.Params()), 1);
    EXPECT_EQ(out.left, 503);
    EXPECT_EQ(out.right, 503 + 25);
    EXPECT_EQ(out.top, 150);
    EXPECT_GE(out.bottom, 190);
    EXPECT_LE(out.bottom, 200);
    // Nothing beside the stem: no band.
    ASSERT_TRUE(Draw({DrawnStem(500, 150, 291)}));
    EXPECT_EQ(m_page.m_recognizer.FindFlagBand(kUpStem, true, out, m_page.Params()), 0);
}

TEST(PageRecognizerFlagsRenderedTest, EighthSixteenthAndThirtySecondNotesGiveOneTwoAndThreeFlags)
{
    // The counter finds each note's flags at its stem's free end and asks
    // the network there: a stand-in that answers one, two or three flags
    // only for a square holding the middle of the note's flag glyphs (a
    // space and a third from the stem's end), and the committed flag
    // network looking at the page.
    test::CRenderedStemPage page;
    ASSERT_TRUE(page.IsReady());
    const std::vector<CLocStem> stems = page.NoteStems(0);
    ASSERT_EQ(stems.size(), 15u);
    const CLocStaveParams& params = page.Stave(0).m_params;
    test::CTableTarvix standIn;
    for (int k = 0; k < 6; ++k) {
        const CRect& stem = stems[std::size_t(9 + k)].stemRect;
        const int reach = 4 * (params.m_staffHeight / 4) / 3;
        const int y = k < 3 ? stem.top + reach : stem.bottom - 1 - reach;
        standIn.m_glyphs.push_back({tarvix::NetworkId::Flag, (stem.left + stem.right - 1) / 2, y, 202 + k % 3});
    }
    for (tarvix::Tarvix* networks : {static_cast<tarvix::Tarvix*>(&standIn), &page.m_networks}) {
        SCOPED_TRACE(networks == &standIn ? "stand-in" : "committed network");
        page.m_recognizer->m_pNetworks = networks;
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const bool up = k < 3;
            CRect rect = stems[std::size_t(9 + k)].stemRect;
            rect.bottom -= 1;
            CRect flags;
            EXPECT_EQ(page.m_recognizer->CountFlags(rect, up, flags, params), k % 3 + 1);
            // The flags lie in the free half of the stem, right of it.
            EXPECT_GE(flags.left, rect.left);
            EXPECT_TRUE(up ? flags.top < (rect.top + rect.bottom) / 2 : flags.bottom > (rect.top + rect.bottom) / 2);
        }
    }
    EXPECT_EQ(standIn.m_log.size(), 6u);
}

TEST(PageRecognizerFlagsRenderedTest, TheCommittedNetworkReadsFlagsUpAndDownAcrossTheStaff)
{
    // One measure per pitch and stem direction: an eighth, a sixteenth and
    // a thirty-second note, unbeamed, then a rest. The thirty-second's
    // flags of a stem down reach over its head.
    struct SPitch {
        const char* step;
        int octave;
        bool up;
    };
    const SPitch pitches[] = {{"E", 4, true},  {"A", 4, true},  {"C", 5, true},  {"F", 4, true},  {"B", 4, false},
                              {"E", 5, false}, {"G", 5, false}, {"A", 4, false}, {"F", 5, false}};
    const char* types[] = {"eighth", "16th", "32nd"};
    std::string measures;
    int number = 0;
    for (const SPitch& pitch : pitches) {
        measures += "<measure number=\"" + std::to_string(++number) + "\">";
        if (number == 1)
            measures += "<attributes><divisions>8</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                        "<clef><sign>G</sign><line>2</line></clef></attributes>";
        for (int flags = 1; flags <= 3; ++flags)
            measures += test::StemScoreNote(pitch.step, pitch.octave, 8 >> flags, types[flags - 1], pitch.up ? "up" : "down");
        measures += "<note><rest/><duration>25</duration></note></measure>";
    }
    test::CRenderedStemPage page(measures);
    ASSERT_TRUE(page.IsReady());
    std::size_t note = 0;
    for (int staff = 0; staff < page.m_recognizer->m_pStaveTable->count; ++staff) {
        const CLocStaveParams& params = page.Stave(staff).m_params;
        for (const CLocStem& stem : page.NoteStems(staff)) {
            ASSERT_LT(note, 3 * std::size(pitches));
            const SPitch& pitch = pitches[note / 3];
            const int flags = int(note % 3) + 1;
            SCOPED_TRACE(std::string(pitch.step) + std::to_string(pitch.octave) + (pitch.up ? " up, " : " down, ")
                         + std::to_string(flags) + " flags");
            CRect rect = stem.stemRect;
            rect.bottom -= 1;
            CRect found;
            EXPECT_EQ(page.m_recognizer->CountFlags(rect, pitch.up, found, params), flags);
            ++note;
        }
    }
    EXPECT_EQ(note, 3 * std::size(pitches));
}

TEST(CleanProfileTest, Cases)
{
    struct SCase {
        const char* name;
        std::vector<std::int16_t> in;
        int limit;
        bool clean;
        std::vector<std::int16_t> out;
    };
    const std::vector<SCase> cases = {
        {"gaps interpolated between their neighbours", {4, -1, -1, 10, 6}, 100, false, {4, 6, 8, 10, 6}},
        {"a gap at the start rises from 0", {-1, -1, 6}, 100, false, {2, 4, 6}},
        {"a gap reaching the end falls to 0 after its first value", {8, -1, -1, -1}, 100, false, {8, 4, 0, 0}},
        {"values above the limit become gaps", {3, 4, 20, 5, 6, 7}, 10, true, {3, 4, 4, 5, 6, 7}},
        {"a jump over 5 marks the next value", {3, 4, 12, 5, 5, 5}, 100, true, {3, 4, 4, 5, 5, 5}},
        {"an isolated start not carried on is dropped", {20, 20, 2, 9, 3, 3}, 10, true, {0, 1, 1, 2, 3, 3}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int16_t> values = c.in;
        CleanProfile(values.data(), int(values.size()), c.limit, c.clean);
        EXPECT_EQ(values, c.out);
    }
}

} // namespace
} // namespace ov

