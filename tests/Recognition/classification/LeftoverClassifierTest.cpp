/*
 * Tests the classifier that sorts the ink other searches have left over. Run first cuts objects
 * out of the bands on and between the staves, then tries each one and files what it can name in
 * the page store; the rest stay in its list for export as boxes. The options choose the bands and
 * the kinds to try, with an early and a late run as fixed sets. The tests go from segmentation
 * alone, through single objects on a CLeftoverPage, to both runs on a drawn page and a rendered
 * score.
 */
#include "Recognition/classification/LeftoverClassifier.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/LocatorPage.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/classification/RenderedStemPage.h"
#include "Recognition/locators/DynamicGlyphs.h"
#include "Recognition/locators/stems/LocNoteStore.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/marks/SymbolVerifier.h"
#include "Recognition/networks/NetworkBlobs.h"
#include "Recognition/networks/Tarvix.h"
#include "Score/Progress.h"

#include <algorithm>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// One staff (lines 20 apart from row `top`, 2 rows thick, columns 100 to
// 900) on a page 1000 wide and `height` high, with the blocks.
std::unique_ptr<test::CLocatorPage> SegmentPage(std::vector<QRect> blocks, int top = 300, int height = 700)
{
    test::SStaffPageLayout layout;
    layout.width = 1000;
    layout.height = height;
    test::SDrawnStaff staff;
    staff.top = top;
    staff.spacing = 20;
    staff.thickness = 2;
    staff.left = 100;
    staff.right = 900;
    layout.staves.push_back(staff);
    layout.blocks = std::move(blocks);
    return std::make_unique<test::CLocatorPage>(layout);
}

std::vector<CShortRect> Segment(test::CLocatorPage& page, std::uint32_t options)
{
    CLeftoverClassifier classifier(&page.m_recognizer.m_rlePage, page.m_recognizer.m_pStaveTable.get(), options);
    classifier.Segment();
    return classifier.Objects();
}

TEST(LeftoverClassifierTest, SegmentationCutsObjectsThatStandOutOfTheirBand)
{
    const std::uint32_t all = kLeftoverStaffBands | kLeftoverGapBands;
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        std::uint32_t options;
        // A rise counts from 4 rows on, so 3 give nothing. A bump must fit in the 40 columns of
        // the window: one of 35 columns is cut out and one of 45 is not.
        std::size_t objects;
    };
    // The staff band reaches 40 rows beyond the lines (rows 260 to 422);
    // the band above it has H / 2 = 40 columns of window.
    const std::vector<SCase> cases = {
        {"only the staff's lines", {}, all, 0},
        {"a rise of 3 above the staff", {QRect(400, 150, 10, 3)}, all, 0},
        {"a rise of 4 above the staff", {QRect(400, 150, 10, 4)}, all, 1},
        {"a bump wider than the window", {QRect(400, 150, 45, 10)}, all, 0},
        {"a bump within the window", {QRect(400, 150, 35, 10)}, all, 1},
        {"a block in the staff", {QRect(400, 330, 12, 30)}, all, 1},
        {"a block in the staff without staff bands", {QRect(400, 330, 12, 30)}, kLeftoverGapBands, 0},
        {"a block above the staff without gap bands", {QRect(400, 150, 10, 10)}, kLeftoverStaffBands, 0},
        {"two blocks apart", {QRect(400, 150, 10, 10), QRect(500, 150, 10, 10)}, all, 2},
    };
    for (const SCase& c : cases) {
        auto page = SegmentPage(c.blocks);
        ASSERT_TRUE(page->IsReady());
        EXPECT_EQ(Segment(*page, c.options).size(), c.objects) << c.name;
    }
}

TEST(LeftoverClassifierTest, AnObjectReachingTheBandsLastRowEndsAtThatRow)
{
    // A staff near the page's bottom: its band ends at the last row (499),
    // where the block's ink ends too.
    auto page = SegmentPage({QRect(400, 470, 12, 30)}, 400, 500);
    ASSERT_TRUE(page->IsReady());
    const std::vector<CShortRect> objects = Segment(*page, kLeftoverStaffBands);
    ASSERT_EQ(objects.size(), 1u);
    // The block covers rows 470 to 499. At the page's last row the bottom is that row itself, 499,
    // and not 500 as it would be inside a band.
    EXPECT_EQ(objects[0].bottom, 499);
    EXPECT_EQ(objects[0].top, 470);
    // A block ending inside the band ends one row below its ink.
    auto inside = SegmentPage({QRect(400, 150, 10, 10)});
    const std::vector<CShortRect> above = Segment(*inside, kLeftoverGapBands);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_EQ(above[0].top, 150);
    EXPECT_EQ(above[0].bottom, 160);
}

TEST(LeftoverClassifierTest, ObjectsMergeWhenACornerLiesInTheOther)
{
    auto page = SegmentPage({});
    ASSERT_TRUE(page->IsReady());
    struct SCase {
        const char* name;
        CShortRect a;
        CShortRect b;
        std::size_t objects;
    };
    // Only a corner lying in the other rectangle joins two objects. The arms of the plus sign
    // cross without one, so it stays two; an edge counts as inside, so (20, 20) joins and (21, 21)
    // does not.
    const SCase cases[] = {
        {"a plus sign", {10, 0, 20, 40}, {0, 15, 30, 25}, 2},
        {"sharing a corner area", {0, 0, 20, 20}, {15, 15, 30, 30}, 1},
        {"touching at a corner", {0, 0, 20, 20}, {20, 20, 30, 30}, 1},
        {"apart", {0, 0, 20, 20}, {21, 21, 30, 30}, 2},
        {"one inside the other", {0, 0, 30, 30}, {10, 10, 20, 20}, 1},
    };
    for (const SCase& c : cases) {
        CLeftoverClassifier classifier(&page->m_recognizer.m_rlePage, page->m_recognizer.m_pStaveTable.get(), 0);
        // With true, AddObject merges at once, while the tests below that pass false get each
        // rectangle as an object of its own.
        classifier.AddObject(c.a, true);
        classifier.AddObject(c.b, true);
        EXPECT_EQ(classifier.Objects().size(), c.objects) << c.name;
    }
    // A merged union swallows a further object it now touches.
    CLeftoverClassifier classifier(&page->m_recognizer.m_rlePage, page->m_recognizer.m_pStaveTable.get(), 0);
    classifier.AddObject({40, 0, 50, 10}, true);
    classifier.AddObject({0, 0, 20, 20}, true);
    // The corner (15, 5) lies in the second object, which makes the union 0, 0, 45, 20. That now
    // holds the corner (40, 0) of the first object, so the merging has to go on, to 0, 0, 50, 20.
    classifier.AddObject({15, 5, 45, 8}, true);
    ASSERT_EQ(classifier.Objects().size(), 1u);
    EXPECT_EQ(classifier.Objects()[0].right, 50);
    EXPECT_EQ(classifier.Objects()[0].bottom, 20);
}

} // namespace
} // namespace ov

namespace ov {
namespace {

constexpr int kSp = 20;

// A page with one staff (lines' top rows 240 + 20 k, 2 thick) and the
// symbols and blocks, its page store with staff 0's store, and the ink box
// of what was drawn.
class CLeftoverPage {
public:
    // Builds the page in the order its parts need: the drawn page, the page store on that page's
    // recogniser, then the parameters and work buffers of stave 0. The ink box comes from a second
    // page, drawn without the staff.
    CLeftoverPage(std::vector<test::SDrawnSymbol> symbols, std::vector<QRect> blocks = {})
    {
        test::SStaffPageLayout layout;
        layout.width = 1000;
        layout.height = 600;
        layout.symbols = std::move(symbols);
        layout.blocks = std::move(blocks);
        // Copied before the staff is added, so this layout holds the symbols and blocks alone.
        test::SStaffPageLayout bare = layout;
        test::SDrawnStaff staff;
        staff.top = 240;
        staff.spacing = kSp;
        staff.thickness = 2;
        staff.left = 100;
        staff.right = 900;
        layout.staves.push_back(staff);
        m_page = std::make_unique<test::CLocatorPage>(layout);
        m_store = std::make_unique<CLocPage>(&m_page->m_recognizer.m_rlePage, &m_page->m_recognizer.m_staffLinesReader,
                                             &m_page->m_recognizer);
        const TStaveRecord& record = m_page->m_recognizer.m_pStaveTable->staves[0];
        m_store->SetStaveParams(0, &record, &m_page->m_recognizer.m_pageGeometry, kSp, kSp, record.lineInk);
        m_store->GetStave(0)->m_params.AttachWorkBuffers(m_page->m_params.m_ppWorkBuffers);
        // The page's own test networks: what they are to see is put into m_glyphs, and what they
        // are asked is kept in m_log. The drawn-page test puts a real engine in their place.
        m_store->m_pNetworks = &m_page->m_networks;
        test::CLocatorPage alone(bare);
        // Starts as a null rectangle, which the first union replaces with the first ink pixel.
        // With nothing drawn it stays null, so m_ink is of use only on pages with symbols or
        // blocks.
        QRect ink;
        for (int y = 0; y < bare.height; ++y) {
            for (int x = 0; x < bare.width; ++x) {
                if (alone.Ink(x, y))
                    ink |= QRect(x, y, 1, 1);
            }
        }
        m_ink = ink;
    }
    std::unique_ptr<CLeftoverClassifier> Classifier(std::uint32_t options)
    {
        return std::make_unique<CLeftoverClassifier>(&m_page->m_recognizer.m_rlePage,
                                                     m_page->m_recognizer.m_pStaveTable.get(), options, m_store.get());
    }
    // The list hands out its items by their base type; a rest's duration type is in the derived
    // TLocMgrValueItem. The index must be below GetCount().
    int RestValue(int i) const { return static_cast<const TLocMgrValueItem*>(m_store->m_rests.GetAt(i))->value; }

    // Declared before the store, which points into this page's recogniser, so that the store is
    // destroyed first.
    std::unique_ptr<test::CLocatorPage> m_page;
    std::unique_ptr<CLocPage> m_store;
    QRect m_ink;
};

// A notation-font rest of the duration type as the score draws it on the
// middle line (row 280).
test::SDrawnSymbol Rest(int type, int x)
{
    test::SDrawnSymbol rest;
    rest.kind = test::EDrawnSymbol::Glyph;
    rest.x = x;
    rest.size = kSp;
    // The font's rests follow one another in order of duration type: type 4, the quarter, is glyph
    // 46 and type 5, the eighth, glyph 47.
    rest.size2 = 42 + type;
    const int middle = 281;
    // Each glyph has its own offset from the middle line: type 2 goes one space up to row 261,
    // type 5 one space down to 301, type 3 on the line itself, the others one and a half spaces
    // down to 311.
    rest.y = type == 2 ? middle - kSp : type == 5 ? middle + kSp : type == 3 ? middle : middle + 3 * kSp / 2;
    return rest;
}

CShortRect Short(const QRect& r)
{
    // QRect's right and bottom are the last pixel inside, while the objects end one past it, so 1
    // is added. Coordinates of the 1000 x 600 page fit in 16 bits.
    return CShortRect{static_cast<std::int16_t>(r.left()), static_cast<std::int16_t>(r.top()),
                      static_cast<std::int16_t>(r.right() + 1), static_cast<std::int16_t>(r.bottom() + 1)};
}

TEST(LeftoverClassifierTest, TheLateRunFilesRestsAndTheEarlyRunDoesNot)
{
    for (const bool late : {false, true}) {
        CLeftoverPage page({Rest(4, 400), Rest(5, 600)});
        ASSERT_TRUE(page.m_page->IsReady());
        auto classifier = page.Classifier(late ? kLeftoverLateRun : kLeftoverEarlyRun);
        classifier->Run(nullptr);
        ASSERT_EQ(page.m_store->m_rests.GetCount(), late ? 2 : 0) << late;
        if (late) {
            std::vector<int> values = {page.RestValue(0), page.RestValue(1)};
            std::sort(values.begin(), values.end());
            EXPECT_EQ(values, (std::vector<int>{4, 5}));
        }
        // Neither run may ask a network whose name holds Rest: these rests are filed without one.
        for (const std::string& asked : page.m_page->m_networks.m_log)
            EXPECT_EQ(asked.find("Rest"), std::string::npos) << asked;
    }
}

// Counts the ranges open; cancels from the start when asked to.
class CLeftoverProgress : public IProgress {
public:
    explicit CLeftoverProgress(bool cancelled)
        : m_cancelled(cancelled)
    {
    }
    void PushRange(int) override
    {
        ++m_depth;
        ++m_ranges;
    }
    double Step(int) override { return 0.0; }
    void PopRange() override { --m_depth; }
    // The answer is the same from the first question to the last, so the test shows how far a run
    // gets before it heeds a cancel.
    bool IsCancelled() const override { return m_cancelled; }

    // Back at 0 when each PushRange met its PopRange, also on the way out after a cancel.
    int m_depth = 0;
    int m_ranges = 0;

private:
    bool m_cancelled;
};

TEST(LeftoverClassifierTest, ACancelAfterTheSegmentationClassifiesNothing)
{
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        CLeftoverPage page({Rest(4, 400), Rest(5, 600)});
        ASSERT_TRUE(page.m_page->IsReady());
        CLeftoverProgress progress(cancelled);
        auto classifier = page.Classifier(kLeftoverLateRun);
        classifier->Run(&progress);
        EXPECT_EQ(page.m_store->m_rests.GetCount(), cancelled ? 0 : 2);
        // The rests stay objects when nothing classified them.
        EXPECT_EQ(classifier->Objects().size(), cancelled ? 2u : 0u);
        EXPECT_EQ(progress.m_depth, 0);
        // A cancelled run opens at most one range; the further ones belong to the classification.
        EXPECT_EQ(progress.m_ranges > 1, !cancelled);
    }
}

TEST(LeftoverClassifierTest, DegenerateObjectsAreNeverClassified)
{
    CLeftoverPage page({Rest(4, 400)});
    ASSERT_TRUE(page.m_page->IsReady());
    const CShortRect ink = Short(page.m_ink);
    // The first rectangle has no width and the second no height, though both lie along the rest's
    // ink.
    for (const CShortRect object : {CShortRect{ink.left, ink.top, ink.left, ink.bottom},
                                    CShortRect{ink.left, ink.top, ink.right, ink.top}}) {
        auto classifier = page.Classifier(kLeftoverRests);
        classifier->AddObject(object, false);
        classifier->ClassifyAll(nullptr);
        EXPECT_EQ(page.m_store->m_rests.GetCount(), 0);
    }
    // The same rest with its true box is filed, so the empty answers above come from the sizes and
    // not from the picture.
    auto classifier = page.Classifier(kLeftoverRests);
    classifier->AddObject(ink, false);
    classifier->ClassifyAll(nullptr);
    EXPECT_EQ(page.m_store->m_rests.GetCount(), 1);
}

TEST(LeftoverClassifierTest, ABlockRestNeverGrowsOverAnObjectAboveIt)
{
    // A whole rest hanging from the second line (rows 260-272) and a dot
    // just above the staff.
    CLeftoverPage page({}, {QRect(400, 260, 30, 13), QRect(405, 250, 6, 6)});
    ASSERT_TRUE(page.m_page->IsReady());
    auto classifier = page.Classifier(kLeftoverRests);
    // Unmerged, the dot is object 0 and the block object 1. A flagged rest may take in an object
    // above it, as the next test shows, but a whole rest is complete in itself and must leave the
    // dot alone.
    classifier->AddObject({405, 250, 411, 256}, false);
    classifier->AddObject({400, 260, 430, 273}, false);
    classifier->ClassifyAll(nullptr);
    ASSERT_EQ(page.m_store->m_rests.GetCount(), 1);
    EXPECT_EQ(page.RestValue(0), 2);
    EXPECT_EQ(page.m_store->m_rests.GetAt(0)->rect, CRect(400, 260, 430, 273));
    EXPECT_FALSE(classifier->IsClaimed(0));
    EXPECT_TRUE(classifier->IsClaimed(1));
}

TEST(LeftoverClassifierTest, AFlaggedRestGrowsOverItsHookCutOffAboveIt)
{
    // A sixteenth rest (ink rows 265 to 321) whose upper hook (rows 265 to
    // 277) was cut as an object of its own: the rest below it alone reads
    // as an eighth rest.
    CLeftoverPage page({Rest(6, 400)});
    ASSERT_TRUE(page.m_page->IsReady());
    // The object boxes below are cut from exactly this ink, so another rendering of the glyph has
    // to stop the test here.
    ASSERT_EQ(page.m_ink, QRect(QPoint(400, 265), QPoint(425, 321)));
    auto classifier = page.Classifier(kLeftoverRests);
    classifier->AddObject({407, 265, 419, 278}, false);
    // Rows 278 to 280 between the two objects belong to neither. The rest has to grow from row 281
    // up to 265 and claim the hook, or value 5 would be filed instead of 6.
    classifier->AddObject({400, 281, 426, 322}, false);
    classifier->ClassifyAll(nullptr);
    ASSERT_EQ(page.m_store->m_rests.GetCount(), 1);
    EXPECT_EQ(page.RestValue(0), 6);
    const CRect& rest = page.m_store->m_rests.GetAt(0)->rect;
    // Only the least extent is fixed: the filed box may go beyond the ink but not stop short of
    // the hook.
    EXPECT_LE(rest.top, 265);
    EXPECT_GE(rest.bottom, 320);
    EXPECT_TRUE(classifier->IsClaimed(0));
    EXPECT_TRUE(classifier->IsClaimed(1));
}

TEST(LeftoverClassifierTest, PairsAreTriedOnlyWhenCloseAndNotNested)
{
    CLeftoverPage page({});
    ASSERT_TRUE(page.m_page->IsReady());
    auto classifier = page.Classifier(0);
    // Merging is off so that the four keep their own index, although 2 lies inside 0.
    classifier->AddObject({100, 100, 120, 120}, false); // 0
    classifier->AddObject({150, 100, 170, 120}, false); // 1: together 70 wide
    classifier->AddObject({105, 105, 110, 110}, false); // 2: inside 0
    classifier->AddObject({100, 130, 120, 181}, false); // 3: together 81 high
    EXPECT_TRUE(classifier->CanMergeObjects(0, 1, 80));
    EXPECT_FALSE(classifier->CanMergeObjects(0, 1, 69));
    // Refused in both orders: the inner object adds nothing to the outer one.
    EXPECT_FALSE(classifier->CanMergeObjects(0, 2, 80));
    EXPECT_FALSE(classifier->CanMergeObjects(2, 0, 80));
    // Rows 100 to 181 make 81, refused at 80 and allowed at 81, so the limit itself still passes.
    EXPECT_FALSE(classifier->CanMergeObjects(0, 3, 80));
    EXPECT_TRUE(classifier->CanMergeObjects(0, 3, 81));
}

TEST(LeftoverClassifierTest, TheDigitPassRunsOnlyWithTextRecognition)
{
    for (const bool text : {false, true}) {
        CLeftoverPage page({}, {QRect(400, 200, 10, 16)});
        ASSERT_TRUE(page.m_page->IsReady());
        SRecognitionOptions options;
        options.recognizeText = text;
        // Set before the classifier is made, so that it meets the wanted options whenever it reads
        // them.
        page.m_page->m_recognizer.SetOptions(options);
        auto classifier = page.Classifier(kLeftoverRests);
        int asked = 0;
        // This check accepts whatever object it is given. An accepted object counts as explained,
        // so no box is exported for it.
        classifier->SetDigitCheck([&](const CBox&, int staff, const CLocStaveParams&) {
            EXPECT_EQ(staff, 0);
            ++asked;
            return true;
        });
        classifier->AddObject({400, 200, 410, 216}, false);
        classifier->ClassifyAll(nullptr);
        EXPECT_EQ(asked, text ? 1 : 0);
        std::vector<CBox> boxes;
        classifier->ExportBoxes(boxes);
        EXPECT_EQ(boxes.size(), text ? 0u : 1u);
        if (!text) {
            // The export counts the object's end as inside: 410 - 400 + 1 = 11 and 216 - 200 + 1 =
            // 17.
            EXPECT_EQ(boxes[0].width, 11);
            EXPECT_EQ(boxes[0].height, 17);
        }
    }
}

TEST(LeftoverClassifierTest, ObjectsUnderAnInStaffHeadGoFromFortyPerCentOfTheSmallerArea)
{
    CLeftoverPage page({});
    ASSERT_TRUE(page.m_page->IsReady());
    struct SCase {
        const char* name;
        CShortRect object;
        bool stays;
    };
    // The head (200, 100, 50 x 20) is the smaller area, 1000 pixels.
    const SCase cases[] = {
        {"400 pixels under the head", {230, 100, 330, 120}, false},
        {"399 pixels under the head", {229, 101, 329, 121}, true},
        {"inside the head", {210, 105, 220, 110}, false},
        {"beside the head", {250, 100, 300, 120}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto classifier = page.Classifier(0);
        classifier->AddObject(c.object, false);
        classifier->RemoveObjectsUnderHeads({CBox{200, 100, 50, 20}});
        EXPECT_EQ(classifier->Objects().size(), c.stays ? 1u : 0u);
    }
}

TEST(LeftoverClassifierTest, WholeNotesReachTheNoteStoreOnlyInTheLateRun)
{
    // A whole note in the second space below the staff (row 351) under a
    // ledger line at row 340.
    test::SDrawnSymbol head;
    head.kind = test::EDrawnSymbol::Glyph;
    head.x = 480;
    head.y = 361;
    head.size = kSp;
    head.size2 = 11;
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late);
        CLeftoverPage page({head}, {QRect(470, 340, 60, 2)});
        ASSERT_TRUE(page.m_page->IsReady());
        // The test networks answer with a whole note at (500, 351), inside the object, in both
        // runs; only the option set decides whether it becomes a chord.
        page.m_page->m_networks.m_glyphs.push_back({tarvix::NetworkId::WholeNotes, 500, 351, 97});
        CLocNoteStore notes(page.m_store.get());
        auto classifier = page.Classifier(late ? kLeftoverLateRun : kLeftoverEarlyRun);
        classifier->SetNoteStore(&notes);
        classifier->AddObject({476, 338, 525, 364}, false);
        classifier->ClassifyAll(nullptr);
        ASSERT_EQ(notes.GetChords(0).size(), late ? 1u : 0u);
        if (late) {
            EXPECT_EQ(notes.GetChords(0)[0]->noteCount, 1);
            EXPECT_TRUE(classifier->Objects().empty());
        }
    }
}

TEST(LeftoverClassifierTest, APageWithoutStavesClassifiesNothing)
{
    CLeftoverPage page({Rest(4, 400)});
    ASSERT_TRUE(page.m_page->IsReady());
    TStaveTable empty;
    CLeftoverClassifier classifier(&page.m_page->m_recognizer.m_rlePage, &empty, kLeftoverLateRun, page.m_store.get());
    classifier.AddObject(Short(page.m_ink), false);
    classifier.ClassifyAll(nullptr);
    EXPECT_EQ(page.m_store->m_rests.GetCount(), 0);
    // With no stave to choose from the answer is still 0, the same as for the first stave.
    EXPECT_EQ(classifier.NearestStaff(CRect(0, 0, 10, 10)), 0);
}

} // namespace
} // namespace ov

namespace ov {
namespace {

// Below the staff of CLeftoverPage: an f (400 to 429, 360 to 409) and a
// release star (600 to 623, 360 to 383).
TEST(LeftoverClassifierTest, TheEarlyRunVerifiesDynamicsAndPedalsWithTheOption)
{
    const CRect f(400, 360, 429, 409);
    const CRect star(600, 360, 623, 383);
    struct SCase {
        const char* name;
        bool late;
        bool pedals;
        int fs;
        int stars;
    };
    const SCase cases[] = {
        {"the early run with pedals", false, true, 1, 1},
        {"the early run without pedals", false, false, 1, 0},
        {"the late run", true, true, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLeftoverPage page({}, test::Joined(test::FBlocks(400, 360, 30, 50), test::StarBlocks(600, 360, 24, 8)));
        ASSERT_TRUE(page.m_page->IsReady());
        // The networks see a pedal sign at (612, 372), the middle of the 24 x 24 star.
        page.m_page->m_networks.m_glyphs.push_back({tarvix::NetworkId::Pedals, 612, 372, 159});
        SRecognitionOptions options;
        options.recognizePedals = c.pedals;
        page.m_page->m_recognizer.SetOptions(options);
        // Each class's reference is its mark's own features.
        CLocPage& store = *page.m_store;
        // One entry for each of the page's 1000 columns. The verifier is given the bare array, so
        // the vector is declared first and outlives it.
        std::vector<std::int16_t> columns(1000, 0);
        CSymbolVerifier measure(&page.m_page->m_recognizer.m_rlePage, page.m_page->m_recognizer.m_pStaveTable.get(),
                                columns.data(), int(columns.size()), &store, true);
        // Measured against its own features a mark should match fully, so the counts depend on the
        // run and the option and not on how well it is drawn.
        for (const auto& [rect, symbol] : {std::pair<CRect, CSymbol*>{f, &store.m_dynF}, {star, &store.m_pedalStar}}) {
            measure.ComputeFeatures(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1));
            symbol->SetReference(measure.GetFeatures());
        }
        page.Classifier(c.late ? kLeftoverLateRun : kLeftoverEarlyRun)->Run(nullptr);
        EXPECT_EQ(store.m_dynF.GetCount(), c.fs);
        EXPECT_EQ(store.m_pedalStar.GetCount(), c.stars);
        if (c.fs != 0) {
            EXPECT_EQ(store.m_dynF.GetAt(0)->rect, CRect(400, 360, 430, 410));
        }
    }
}

} // namespace
} // namespace ov

namespace ov {
namespace {

// A drawn page like the score's: on the staff of CLeftoverPage a quarter
// and a sixteenth rest, a one-bar repeat sign, a fingering 3 above the
// staff, a stemmed note (its stem and head in the page store, painted out
// as the page store paints them) and a stray stroke above the staff. The
// page store's late run, with the committed networks looking at the page,
// files the rests, the sign and the digit and hands the stroke out as an
// unexplained box; the early run files no rest and no stemless chord.
TEST(LeftoverClassifierTest, ThePageStoresRunsOnADrawnPage)
{
    // Without the network's values the digit could not be read, so the test is skipped rather than
    // failed.
    if (tarvix::GetNetworkBlob("SingleDigitsNet").values == nullptr)
        GTEST_SKIP() << "the single-digit network is not committed";
    constexpr int kGlyphMeasureRepeat = 118;
    test::SDrawnSymbol repeat;
    repeat.kind = test::EDrawnSymbol::Glyph;
    repeat.x = 500;
    repeat.y = 281;
    repeat.size = kSp;
    repeat.size2 = kGlyphMeasureRepeat;
    test::SDrawnSymbol digit;
    digit.kind = test::EDrawnSymbol::Text;
    digit.text = QStringLiteral("3");
    digit.x = 700;
    digit.y = 215;
    digit.size = 28;
    test::SDrawnSymbol head;
    head.kind = test::EDrawnSymbol::FilledHead;
    head.x = 600;
    head.y = 290;
    head.size = 22;
    head.size2 = 16;
    test::SDrawnSymbol stem;
    stem.kind = test::EDrawnSymbol::Stem;
    stem.x = 609;
    stem.y = 220;
    stem.y2 = 290;
    stem.size = 3;
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "the late run" : "the early run");
        CLeftoverPage page({Rest(4, 300), Rest(6, 380), repeat, digit, head, stem}, {QRect(850, 190, 3, 14)});
        ASSERT_TRUE(page.m_page->IsReady());
        tarvix::Tarvix engine;
        engine.SetImage(page.m_page->ByteImage());
        engine.LoadNetworks();
        CLocPage& store = *page.m_store;
        store.m_pNetworks = &engine;
        page.m_page->m_recognizer.m_pNetworks = &engine;
        // Reads no text anywhere, so nothing on the page is explained as words and the digit is
        // left to the classifier.
        test::CStandInTextOcr text([](const CRect&) { return std::vector<std::string>(); }, nullptr);
        page.m_page->m_recognizer.m_pTextOcr = &text;
        // The note is entered by hand, as a stem search would leave it: a head, a stem box, the
        // stemless mark off, then the bounds brought up to date. It must be in stave 0 before
        // MaskFoundSymbols, which paints out what the store already holds.
        CLocStem note(&store);
        note.AddNote(132, CRect(589, 282, 612, 299));
        note.stemless = 0;
        note.stemRect = CRect(609, 220, 612, 290);
        note.UpdateBounds(true);
        store.GetStave(0)->InsertStem(0, note);
        ImageRecord* slot = page.m_page->m_image.get();
        store.MaskFoundSymbols(&slot, *page.m_page->m_recognizer.m_pStaveTable, nullptr);
        if (late) {
            std::vector<CBox> left;
            store.RecogniseMarks(&left, nullptr);
            std::vector<int> rests;
            for (int i = 0; i < store.m_rests.GetCount(); ++i)
                rests.push_back(page.RestValue(i));
            std::sort(rests.begin(), rests.end());
            EXPECT_EQ(rests, (std::vector<int>{4, 6}));
            EXPECT_EQ(store.m_measureRepeats.GetCount(), 1);
            ASSERT_EQ(store.m_singleDigits.GetDigits().size(), 1u);
            EXPECT_EQ(store.m_singleDigits.GetDigits()[0].digit, 3);
            // The stroke is left, nothing of the painted note.
            const auto at = [&](int x0, int x1) {
                // A box counts when it overlaps the columns from x0 up to, but without, x1.
                return std::count_if(left.begin(), left.end(),
                                     [&](const CBox& box) { return box.x < x1 && box.x + box.width > x0; });
            };
            EXPECT_EQ(at(845, 860), 1);
            // Columns 586 to 615 hold the head and stem of the masked note with some margin; a box
            // here would mean that ink survived the painting.
            EXPECT_EQ(at(586, 616), 0);
            // The note stays the page store's only stem.
            EXPECT_EQ(store.PeekStave(0)->GetStemCount(), 1);
        } else {
            ClassifyLeftoversEarly(page.m_page->m_recognizer, &store, nullptr);
            EXPECT_EQ(store.m_rests.GetCount(), 0);
            EXPECT_EQ(store.PeekStave(0)->GetStemCount(), 1);
        }
        // The engine and the text reader are declared after the page and die before it, so the
        // recogniser's pointers to them are cleared first.
        store.Reset();
        page.m_page->m_recognizer.m_pTextOcr = nullptr;
        page.m_page->m_recognizer.m_pNetworks = nullptr;
    }
}

} // namespace
} // namespace ov

namespace ov {
namespace {

// A page the program draws of a score (a treble staff): quarter notes with
// a quarter, an eighth and two sixteenth rests between them; its notes'
// stems found and, as the page store masks them, painted out. The late run
// files the rests with their values; the early run files no rest and
// leaves the stems as they were.
TEST(LeftoverClassifierTest, TheRunsOnARenderedScore)
{
    const auto restOf = [](int duration, const char* type) {
        return std::string(R"(<note><rest/><duration>)") + std::to_string(duration) + "</duration><type>" + type
            + "</type></note>";
    };
    // With 8 divisions to the quarter the bar adds up: 8 + 8 + 4 + 2 + 2 + 8 = 32, four quarters.
    const std::string measures =
        std::string(R"(<measure number="1"><attributes><divisions>8</divisions>)"
                    R"(<time><beats>4</beats><beat-type>4</beat-type></time>)"
                    R"(<clef><sign>G</sign><line>2</line></clef></attributes>)")
        + test::StemScoreNote("B", 4, 8, "quarter", "down") + restOf(8, "quarter") + restOf(4, "eighth")
        + restOf(2, "16th") + restOf(2, "16th") + test::StemScoreNote("A", 4, 8, "quarter", "up") + "</measure>";
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "the late run" : "the early run");
        test::CRenderedStemPage page(measures);
        ASSERT_TRUE(page.IsReady());
        CLocStave& stave = page.Stave(0);
        stave.RecogniseStemHeads();
        const int s = stave.m_params.Spacing();
        // Backwards, because a removal shifts the stems after it; those still to be visited keep
        // their index.
        for (int m = stave.GetStemCount() - 1; m >= 0; --m) {
            const CLocStem& stem = stave.GetStem(m);
            // Strokes without a head or shorter than three spaces are not the stems of the two
            // notes. Left in, they would be masked too, and a rest's own stroke could be painted
            // out before it is classified.
            if (stem.noteCount == 0 || stem.stemRect.Height() < 3 * s)
                stave.RemoveStem(m);
        }
        ASSERT_EQ(stave.GetStemCount(), 2);
        CLocPage& store = *page.m_page;
        test::CStandInTextOcr text([](const CRect&) { return std::vector<std::string>(); }, nullptr);
        page.m_recognizer->m_pTextOcr = &text;
        ImageRecord* slot = page.m_image.get();
        store.MaskFoundSymbols(&slot, *page.m_recognizer->m_pStaveTable, nullptr);
        if (late) {
            std::vector<CBox> left;
            store.RecogniseMarks(&left, nullptr);
            std::vector<int> rests;
            for (int i = 0; i < store.m_rests.GetCount(); ++i) {
                rests.push_back(static_cast<const TLocMgrValueItem*>(store.m_rests.GetAt(i))->value);
                // Each rest is filed whole, a flagged one with all its hooks.
                EXPECT_GT(2 * store.m_rests.GetAt(i)->rect.Height(), 3 * s) << i;
            }
            std::sort(rests.begin(), rests.end());
            EXPECT_EQ(rests, (std::vector<int>{4, 5, 6, 6}));
        } else {
            ClassifyLeftoversEarly(*page.m_recognizer, &store, nullptr);
            EXPECT_EQ(store.m_rests.GetCount(), 0);
        }
        EXPECT_EQ(store.PeekStave(0)->GetStemCount(), 2);
        store.Reset();
        page.m_recognizer->m_pTextOcr = nullptr;
    }
}

} // namespace
} // namespace ov
