#include "Recognition/PageRecognizer.h"

#include "Recognition/LocExc.h"
#include "Recognition/LocatorPage.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/TableTarvix.h"
#include "Recognition/locators/RenderedMmrPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/ocr/OcrPage.h"
#include "Score/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// A text engine that counts what the stage asks of it, and throws from
// its region reading when told to.
class CCountingTextOcr : public CTextOcr {
public:
    struct SCounts {
        int made = 0;
        int regions = 0;
        int interpreted = 0;
        bool throwInRegions = false;
    };
    explicit CCountingTextOcr(SCounts& counts)
        : CTextOcr(nullptr)
        , m_counts(counts)
    {
        ++m_counts.made;
    }
    void RecognizeRegions(const SOcrPictures&, const std::vector<TOcrStaff>&, IProgress*) override
    {
        ++m_counts.regions;
        if (m_counts.throwInRegions)
            throw CLocExc_BadNumStem(300);
    }
    void RecognizeRegion(const SOcrPictures&, const CRect&) override {}
    void RecognizeShortText(const SOcrPictures&, const CRect&) override {}
    int ReadNumber(const SOcrPictures&, const CRect&) override { return -1; }
    const COcrResults& GetResults() const override { return m_results; }
    COcrResults& GetResults() override { return m_results; }
    void Interpret(CLocPage*) override { ++m_counts.interpreted; }

private:
    SCounts& m_counts;
    COcrResults m_results;
};

// Counts the steps and ranges; cancels once the range of the given depth
// has been opened.
class CCancellingProgress : public IProgress {
public:
    explicit CCancellingProgress(int cancelAtDepth)
        : m_cancelAtDepth(cancelAtDepth)
    {
    }
    void PushRange(int) override
    {
        ++m_depth;
        if (m_cancelAtDepth > 0 && m_depth >= m_cancelAtDepth)
            m_cancelled = true;
    }
    double Step(int steps) override
    {
        if (m_depth == 1)
            m_outerSteps += steps;
        return 0.0;
    }
    void PopRange() override { --m_depth; }
    bool IsCancelled() const override { return m_cancelled; }

    int m_depth = 0;
    int m_outerSteps = 0;

private:
    int m_cancelAtDepth;
    bool m_cancelled = false;
};

// The stage over a drawn page with the drawing's staff table, the stand-in
// networks, the counting text engine and a recording builder whose one
// system holds every staff.
class SymbolStageTest : public testing::Test {
protected:
    void SetUp() override
    {
        CTextOcr::SetEngineMaker([this](tarvix::Tarvix*, CScoreBuilder*, int) -> std::unique_ptr<CTextOcr> {
            return std::make_unique<CCountingTextOcr>(m_counts);
        });
        CPageRecognizer::SetNetworkMaker([] { return std::make_unique<test::CTableTarvix>(); });
    }
    void TearDown() override
    {
        CTextOcr::SetEngineMaker(nullptr);
        CPageRecognizer::SetNetworkMaker(nullptr);
    }
    static test::SStaffPageLayout Layout(const std::vector<int>& lines)
    {
        test::SStaffPageLayout layout;
        layout.width = 1400;
        layout.height = 300 + 300 * int(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            test::SDrawnStaff staff;
            staff.top = 200 + 300 * int(i);
            staff.left = 100;
            staff.right = 1300;
            staff.lines = lines[i];
            layout.staves.push_back(staff);
        }
        return layout;
    }
    // Staff n's barline list: the line at the staff's start, then one
    // barline per column (each also drawn on the page by the caller).
    static void SetBarlines(test::CLocatorPage& page, int n, const std::vector<int>& columns)
    {
        const TStaveRecord& staff = page.m_recognizer.m_pStaveTable->staves[std::size_t(n)];
        TBarlineList& list = page.m_recognizer.m_pBarlinesOnPage->lists[std::size_t(n)];
        list = TBarlineList();
        const TStaveSample lines = StaffLinesAtColumn(staff, staff.left);
        const auto entry = [&](int x) {
            return TBarline{std::int16_t(x), std::int16_t(lines.TopLine()), std::int16_t(x + 3),
                            std::int16_t(lines.BottomLine() + 1), 2};
        };
        list.SetCount(1);
        list.Append(entry(staff.left));
        for (const int x : columns)
            list.Append(entry(x));
    }
    static test::SDrawnSymbol DrawnBarline(const test::SDrawnStaff& staff, int x)
    {
        test::SDrawnSymbol line;
        line.kind = test::EDrawnSymbol::Barline;
        line.x = x;
        line.y = staff.top;
        line.y2 = staff.top + 4 * staff.spacing + staff.thickness;
        line.size = 3;
        return line;
    }
    // One five-line staff with a treble clef at its start and barlines at
    // 500 and 800.
    static test::SStaffPageLayout BarredStaff()
    {
        test::SStaffPageLayout layout = Layout({5});
        const test::SDrawnStaff& staff = layout.staves[0];
        layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphGClef, 110, 6));
        layout.symbols.push_back(DrawnBarline(staff, 500));
        layout.symbols.push_back(DrawnBarline(staff, 800));
        return layout;
    }
    // The stage run over the page of one staff with its barlines at 500
    // and 800 listed: one page recognised.
    void RunBarred(test::CLocatorPage& page)
    {
        ASSERT_TRUE(page.IsReady());
        SetBarlines(page, 0, {500, 800});
        EXPECT_EQ(Run(page), 1);
    }
    // The builder's log lines of one creator.
    std::vector<std::string> Logged(const std::string& creator) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_builder.m_log) {
            if (line.rfind(creator + " ", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }
    // A filed key signature: its left edge, its kind and its count.
    struct SFiledKey {
        int left = 0;
        int kind = 0;
        int count = 0;
    };
    // The key signatures the builder's log holds, each line read whole.
    void FiledKeys(std::vector<SFiledKey>& keys) const
    {
        for (const std::string& line : Logged("AddKeySignature")) {
            int n = 0;
            int left = 0;
            int top = 0;
            int right = 0;
            int bottom = 0;
            int kind = 0;
            int count = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "AddKeySignature %d [%d %d %d %d] %d %d", &n, &left, &top, &right,
                                  &bottom, &kind, &count),
                      7)
                << line;
            keys.push_back({left, kind, count});
        }
    }
    // A filed time signature: its left edge and its numbers.
    struct SFiledTime {
        int left = 0;
        int numerator = 0;
        int denominator = 0;
    };
    static void ReadFiledTime(const std::string& line, SFiledTime& time)
    {
        int n = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "AddTimeSignature %d %d %d %d", &n, &time.left, &time.numerator,
                              &time.denominator),
                  4)
            << line;
    }
    int Run(test::CLocatorPage& page, IProgress* progress = nullptr)
    {
        m_builder.m_systemStaves = {page.m_recognizer.m_pStaveTable->count};
        SOcrPictures pictures;
        pictures.pPage = page.m_image.get();
        return page.m_recognizer.RecognizeSymbols(m_builder, pictures, nullptr, progress);
    }

    CCountingTextOcr::SCounts m_counts;
    test::CRecordingBuilder m_builder;
};

TEST_F(SymbolStageTest, APageWithoutStavesGivesNothing)
{
    test::CLocatorPage page(Layout({}));
    ASSERT_TRUE(page.IsReady());
    EXPECT_EQ(Run(page), 0);
    EXPECT_EQ(page.m_recognizer.GetLocPage().GetStaveCount(), 0);
    EXPECT_EQ(page.m_recognizer.m_pTextOcr, nullptr);
    EXPECT_EQ(m_counts.made, 0);
}

TEST_F(SymbolStageTest, TheTextEngineInterpretsWithOrWithoutTextRegions)
{
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text);
        m_counts = {};
        test::CLocatorPage page(Layout({5}));
        ASSERT_TRUE(page.IsReady());
        SRecognitionOptions options;
        options.recognizeText = text;
        page.m_recognizer.SetOptions(options);
        CCancellingProgress progress(0);
        EXPECT_EQ(Run(page, &progress), 1);
        EXPECT_EQ(m_counts.made, 1);
        EXPECT_EQ(m_counts.regions, text ? 1 : 0);
        EXPECT_EQ(m_counts.interpreted, 1);
        // Fifteen steps in the stage's own range, which is closed again.
        EXPECT_EQ(progress.m_outerSteps, 15);
        EXPECT_EQ(progress.m_depth, 0);
        EXPECT_EQ(page.m_recognizer.GetLocPage().GetStaveCount(), 0);
        EXPECT_EQ(page.m_recognizer.m_pTextOcr, nullptr);
        EXPECT_EQ(page.m_recognizer.m_pNetworks, nullptr);
    }
}

TEST_F(SymbolStageTest, ACancelDuringTheLeftoverRunEmptiesTheStore)
{
    test::CLocatorPage page(Layout({5, 5}));
    ASSERT_TRUE(page.IsReady());
    // The stage's range is the first; the leftover run opens the second.
    CCancellingProgress progress(2);
    EXPECT_EQ(Run(page, &progress), 0);
    EXPECT_EQ(page.m_recognizer.GetLocPage().GetStaveCount(), 0);
    EXPECT_EQ(page.m_recognizer.GetLocPage().m_clefs.GetCount(), 0);
    EXPECT_EQ(m_counts.interpreted, 0);
    EXPECT_EQ(progress.m_depth, 0);
}

TEST_F(SymbolStageTest, AFaultNoPassCatchesFailsThePageOnly)
{
    test::CLocatorPage page(Layout({5}));
    ASSERT_TRUE(page.IsReady());
    m_counts.throwInRegions = true;
    EXPECT_EQ(Run(page), 0);
    EXPECT_EQ(page.m_recognizer.GetLocPage().GetStaveCount(), 0);
    EXPECT_EQ(page.m_recognizer.m_pTextOcr, nullptr);
    // The next page goes through.
    m_counts.throwInRegions = false;
    EXPECT_EQ(Run(page), 1);
}

TEST_F(SymbolStageTest, ClefsAreReadAtStaffStartsAndChangesOnFiveLineStavesOnly)
{
    // A treble clef at each staff's start and a bass clef inside each
    // staff: the four-line staff takes no change.
    test::SStaffPageLayout layout = Layout({5, 4});
    for (const test::SDrawnStaff& staff : std::vector<test::SDrawnStaff>(layout.staves)) {
        layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphGClef, 110, 2));
        layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphFClef, 700, 6));
    }
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    EXPECT_EQ(Run(page), 1);
    // "AddClef n [left top right bottom] kind": a change has the flag 0x80;
    // staff 0 lies above row 450, the four-line staff below.
    int changesOnFourLines = 0;
    int starts = 0;
    for (const std::string& line : m_builder.m_log) {
        if (line.rfind("AddClef ", 0) != 0)
            continue;
        int n = 0;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int kind = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "AddClef %d [%d %d %d %d] %d", &n, &left, &top, &right, &bottom, &kind),
                  6)
            << line;
        if ((kind & 0x80) == 0)
            ++starts;
        else if (top > 450)
            ++changesOnFourLines;
    }
    EXPECT_GE(starts, 1);
    EXPECT_EQ(changesOnFourLines, 0);
}

TEST_F(SymbolStageTest, AMultiMeasureRestIsFiledWithItsBar)
{
    // The rendered rest of seven measures; the counting engine reads no
    // number, so the rest keeps the default of two.
    test::CRenderedMmrPage rest(7);
    ASSERT_TRUE(rest.IsReady());
    EXPECT_EQ(Run(*rest.m_page), 1);
    std::vector<std::string> filed;
    for (const std::string& line : m_builder.m_log) {
        if (line.rfind("AddMultiMeasureRest ", 0) == 0)
            filed.push_back(line);
    }
    ASSERT_EQ(filed.size(), 1u);
    int n = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int count = 0;
    ASSERT_EQ(std::sscanf(filed[0].c_str(), "AddMultiMeasureRest %d [%d %d %d %d] %d", &n, &left, &top, &right,
                          &bottom, &count),
              6)
        << filed[0];
    EXPECT_EQ(n, 0);
    EXPECT_EQ(count, 2);
    // The bar box from the left end stroke past the closing one.
    EXPECT_EQ(left, rest.m_rest.left);
    EXPECT_EQ(right, rest.m_rest.right);
}

TEST_F(SymbolStageTest, EveryStaffOfASystemStartsItsFirstMeasureWhereTheSystemsStartSignsEnd)
{
    // A treble clef on the upper staff only; both staves have their start
    // line and a barline at 700.
    test::SStaffPageLayout layout = Layout({5, 5});
    layout.symbols.push_back(test::GlyphAtStep(layout.staves[0], test::kGlyphGClef, 110, 2));
    for (const test::SDrawnStaff& staff : std::vector<test::SDrawnStaff>(layout.staves))
        layout.symbols.push_back(DrawnBarline(staff, 700));
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    for (int n = 0; n < 2; ++n)
        SetBarlines(page, n, {700});
    EXPECT_EQ(Run(page), 1);
    const std::vector<std::string> clefs = Logged("AddClef");
    ASSERT_FALSE(clefs.empty());
    int n = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    ASSERT_EQ(std::sscanf(clefs[0].c_str(), "AddClef %d [%d %d %d", &n, &left, &top, &right), 4) << clefs[0];
    const TBarlineTable& lists = *page.m_recognizer.m_pBarlinesOnPage;
    for (int staff = 0; staff < 2; ++staff) {
        SCOPED_TRACE(staff);
        EXPECT_GE(lists.lists[std::size_t(staff)].entries[1].x1, right);
        EXPECT_LT(lists.lists[std::size_t(staff)].entries[1].x1, 700);
        EXPECT_EQ(lists.lists[std::size_t(staff)].entries[1].x0, 100);
        // The later barline keeps its place.
        EXPECT_EQ(lists.lists[std::size_t(staff)].entries[2].x0, 700);
        EXPECT_EQ(lists.lists[std::size_t(staff)].entries[2].x1, 703);
    }
}

TEST_F(SymbolStageTest, AKeyChangeAfterABarlineNeedsTwoSigns)
{
    struct SCase {
        int sharps;
        int filed;
    };
    for (const SCase c : {SCase{3, 3}, SCase{2, 2}, SCase{1, 0}}) {
        SCOPED_TRACE(c.sharps);
        m_builder.m_log.clear();
        test::SStaffPageLayout layout = BarredStaff();
        const test::SDrawnStaff& staff = layout.staves[0];
        // The treble clef's sharps: F, C and G.
        const int steps[] = {0, 3, -1};
        for (int i = 0; i < c.sharps; ++i)
            layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphSharp, 820 + 24 * i, steps[i]));
        test::CLocatorPage page(layout);
        ASSERT_NO_FATAL_FAILURE(RunBarred(page));
        std::vector<SFiledKey> filed;
        ASSERT_NO_FATAL_FAILURE(FiledKeys(filed));
        int changes = 0;
        for (const SFiledKey& key : filed) {
            if (key.left < 800)
                continue;
            ++changes;
            EXPECT_EQ(key.kind, 128);
            EXPECT_EQ(key.count, c.filed);
        }
        EXPECT_EQ(changes, c.filed > 0 ? 1 : 0);
    }
}

TEST_F(SymbolStageTest, NaturalsAfterABarlineCancelTheKeyInForce)
{
    // Two sharps after the clef; their two naturals after the second
    // barline.
    test::SStaffPageLayout layout = Layout({5});
    const test::SDrawnStaff& staff = layout.staves[0];
    layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphGClef, 110, 6));
    layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphSharp, 175, 0));
    layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphSharp, 199, 3));
    layout.symbols.push_back(DrawnBarline(staff, 500));
    layout.symbols.push_back(DrawnBarline(staff, 800));
    layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphNatural, 820, 0));
    layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphNatural, 844, 3));
    test::CLocatorPage page(layout);
    ASSERT_NO_FATAL_FAILURE(RunBarred(page));
    std::vector<SFiledKey> filed;
    ASSERT_NO_FATAL_FAILURE(FiledKeys(filed));
    std::vector<std::array<int, 2>> keys;
    for (const SFiledKey& key : filed)
        keys.push_back({key.left < 500 ? 0 : key.left >= 800 ? 2 : 1, key.count});
    // The key at the start, and no accidentals after the naturals.
    std::sort(keys.begin(), keys.end());
    const std::vector<std::array<int, 2>> expected = {{0, 2}, {2, 0}};
    EXPECT_EQ(keys, expected);
}

TEST_F(SymbolStageTest, ATimeSignatureAfterABarlineIsFiledAndItsMeasureBeginsAfterIt)
{
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn);
        m_builder.m_log.clear();
        // 3/4 after the second barline, the numbers standing on the middle
        // and the bottom line.
        test::SStaffPageLayout layout = BarredStaff();
        const test::SDrawnStaff& staff = layout.staves[0];
        if (drawn) {
            layout.symbols.push_back(test::GlyphAtStep(staff, 3, 820, 4));
            layout.symbols.push_back(test::GlyphAtStep(staff, 4, 820, 8));
        }
        test::CLocatorPage page(layout);
        ASSERT_NO_FATAL_FAILURE(RunBarred(page));
        const std::vector<std::string> filed = Logged("AddTimeSignature");
        ASSERT_EQ(filed.size(), drawn ? 1u : 0u);
        const TBarlineList& list = page.m_recognizer.m_pBarlinesOnPage->lists[0];
        EXPECT_EQ(list.entries[2].x1, 503);
        if (!drawn) {
            EXPECT_EQ(list.entries[3].x1, 803);
            continue;
        }
        SFiledTime time;
        ASSERT_NO_FATAL_FAILURE(ReadFiledTime(filed[0], time));
        EXPECT_EQ(time.numerator, 3);
        EXPECT_EQ(time.denominator, 4);
        EXPECT_GE(time.left, 803);
        // The barline's right edge moved past the numbers.
        EXPECT_GT(list.entries[3].x1, 835);
        EXPECT_LT(list.entries[3].x1, 870);
    }
}

TEST_F(SymbolStageTest, ATimeSignatureAtAStaffStartIsReadAfterTheKeyAndEndsTheStartSigns)
{
    // Clef, two sharps and 3/4 at the start.
    test::SStaffPageLayout layout = Layout({5});
    const test::SDrawnStaff& staff = layout.staves[0];
    layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphGClef, 110, 6));
    layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphSharp, 175, 0));
    layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphSharp, 199, 3));
    layout.symbols.push_back(test::GlyphAtStep(staff, 3, 240, 4));
    layout.symbols.push_back(test::GlyphAtStep(staff, 4, 240, 8));
    layout.symbols.push_back(DrawnBarline(staff, 700));
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    SetBarlines(page, 0, {700});
    EXPECT_EQ(Run(page), 1);
    const std::vector<std::string> filed = Logged("AddTimeSignature");
    ASSERT_EQ(filed.size(), 1u);
    SFiledTime time;
    ASSERT_NO_FATAL_FAILURE(ReadFiledTime(filed[0], time));
    EXPECT_EQ(time.numerator, 3);
    EXPECT_EQ(time.denominator, 4);
    EXPECT_GE(time.left, 220);
    // The first measure begins after the numbers.
    const TBarlineList& list = page.m_recognizer.m_pBarlinesOnPage->lists[0];
    EXPECT_GT(list.entries[1].x1, 255);
    EXPECT_LT(list.entries[1].x1, 300);
}

TEST_F(SymbolStageTest, ASemicircleIsATimeSignatureAtAStaffStartOnly)
{
    // Common and cut time drawn after the clef, and again after the
    // second barline: inside a staff a stem beside a head passes the
    // semicircles' tests, so only a pair of numbers is taken there.
    for (const bool barred : {false, true}) {
        SCOPED_TRACE(barred);
        m_builder.m_log.clear();
        test::SStaffPageLayout layout = BarredStaff();
        const test::SDrawnStaff& staff = layout.staves[0];
        for (const int x : {185, 820}) {
            test::SDrawnSymbol semicircle;
            semicircle.kind = test::EDrawnSymbol::Text;
            semicircle.text = QStringLiteral("C");
            semicircle.x = x;
            semicircle.y = staff.top + 3 * staff.spacing + 1;
            semicircle.size = 56;
            semicircle.bold = true;
            layout.symbols.push_back(semicircle);
            if (barred) {
                test::SDrawnSymbol bar;
                bar.kind = test::EDrawnSymbol::Stroke;
                bar.x = bar.x2 = x + 19;
                bar.y = staff.top + 5;
                bar.y2 = staff.top + 4 * staff.spacing - 5;
                bar.size = 4;
                layout.symbols.push_back(bar);
            }
        }
        test::CLocatorPage page(layout);
        ASSERT_NO_FATAL_FAILURE(RunBarred(page));
        const std::vector<std::string> filed = Logged("AddTimeSignature");
        ASSERT_EQ(filed.size(), 1u);
        SFiledTime time;
        ASSERT_NO_FATAL_FAILURE(ReadFiledTime(filed[0], time));
        EXPECT_LT(time.left, 500);
        EXPECT_EQ(time.numerator, 0);
        EXPECT_EQ(time.denominator, barred ? 2 : 4);
        EXPECT_EQ(page.m_recognizer.m_pBarlinesOnPage->lists[0].entries[3].x1, 803);
    }
}

} // namespace
} // namespace ov
