#include "Recognition/classification/rests/RestShapeRecognizer.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/classification/rests/RenderedRestPage.h"
#include "Recognition/locators/clefs/ClefSearch.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/networks/NetworkBlobs.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/networks/TarvixCImg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// A locator page with its page store: staff 0's store made from the
// table, the networks answering (the page's stand-in unless given).
class CCheckPage {
public:
    explicit CCheckPage(std::unique_ptr<test::CLocatorPage> page, tarvix::Tarvix* networks = nullptr)
        : m_page(std::move(page))
        , m_store(&m_page->m_recognizer.m_rlePage, &m_page->m_recognizer.m_staffLinesReader, &m_page->m_recognizer)
    {
        m_store.m_pNetworks = networks != nullptr ? networks : &m_page->m_networks;
        const TStaveRecord& record = m_page->m_recognizer.m_pStaveTable->staves[0];
        m_store.SetStaveParams(0, &record, &m_page->m_recognizer.m_pageGeometry, record.spacing, record.spacing,
                               record.lineInk);
    }

    CRestShapeRecognizer Recognizer()
    {
        return CRestShapeRecognizer(&m_store, &m_page->m_recognizer.m_rlePage,
                                    m_page->m_recognizer.m_pStaveTable.get());
    }
    CLocStave& Stave() { return *m_store.GetStave(0); }

    std::unique_ptr<test::CLocatorPage> m_page;
    CLocPage m_store;
};

constexpr int kS = 20;

// One staff (lines' top rows 12 s + k s, 2 rows thick) and the blocks.
std::unique_ptr<test::CLocatorPage> StaffWith(std::vector<QRect> blocks)
{
    test::SStaffPageLayout layout;
    layout.width = 60 * kS;
    layout.height = 30 * kS;
    test::SDrawnStaff staff;
    staff.top = 12 * kS;
    staff.spacing = kS;
    staff.thickness = 2;
    staff.left = 2 * kS;
    staff.right = 58 * kS;
    layout.staves.push_back(staff);
    layout.blocks = std::move(blocks);
    return std::make_unique<test::CLocatorPage>(layout);
}

CBox BoxOf(const QRect& r)
{
    return CBox{r.x(), r.y(), r.width(), r.height()};
}

TEST(RestNetworkCheckTest, NetworkClassesBecomeDurationsAndRestClasses)
{
    const int x = 20 * kS;
    struct SCase {
        const char* name;
        QRect object;
        int answer;
        int duration;
        int classCode;
        CBox box;
    };
    // A quarter rest's part is 1.5 s high; 9/4 s is 45 rows.
    const SCase cases[] = {
        {"a rejection", QRect(x, 13 * kS + 5, 20, 30), 171, kRestNone, 0, CBox{}},
        {"no opinion", QRect(x, 13 * kS + 5, 20, 30), 0, kRestNone, 0, CBox{}},
        {"an eighth rest", QRect(x, 13 * kS + 5, 20, 30), 115, kDurationEighth, 115, CBox{x, 13 * kS + 5, 20, 30}},
        // The parts reach the line that cuts them (rows 15 s and 13 s).
        {"an upper part stretched down", QRect(x, 13 * kS + 5, 20, 35), 197, kDurationQuarter, 114,
         CBox{x, 13 * kS + 5, 20, 45}},
        {"a lower part stretched up", QRect(x, 13 * kS + 2, 20, 33), 198, kDurationQuarter, 114,
         CBox{x, 13 * kS + 2 + 33 - 45, 20, 45}},
        {"a block joined to the line above", QRect(x, 14 * kS, 30, 10), 194, kDurationWhole, 112,
         CBox{x, 14 * kS, 30, 10}},
        {"a block joined to the line below", QRect(x, 15 * kS + 2 - 10, 30, 10), 194, kDurationHalf, 113,
         CBox{x, 15 * kS + 2 - 10, 30, 10}},
        {"a block just above the staff", QRect(x, 12 * kS - 15, 30, 10), 194, kDurationHalf, 113,
         CBox{x, 12 * kS - 15, 30, 10}},
        {"a block just below the staff", QRect(x, 16 * kS + 7, 30, 10), 194, kDurationWhole, 112,
         CBox{x, 16 * kS + 7, 30, 10}},
    };
    for (const SCase& c : cases) {
        CCheckPage page(StaffWith({c.object}));
        ASSERT_TRUE(page.m_page->IsReady());
        const int centreX = c.object.x() + c.object.width() / 2;
        const int centreY = c.object.y() + c.object.height() / 2;
        page.m_page->m_networks.m_glyphs = {{tarvix::NetworkId::Rests, centreX, centreY, c.answer}};
        CRestShapeRecognizer recognizer = page.Recognizer();
        int duration = -1;
        const TRestNetworkResult result = recognizer.NetworkCheck(BoxOf(c.object), page.Stave(), duration);
        EXPECT_EQ(duration, c.duration) << c.name;
        EXPECT_EQ(result.classCode, c.classCode) << c.name;
        EXPECT_EQ(result.box.x, c.box.x) << c.name;
        EXPECT_EQ(result.box.y, c.box.y) << c.name;
        EXPECT_EQ(result.box.width, c.box.width) << c.name;
        EXPECT_EQ(result.box.height, c.box.height) << c.name;
        // The square is as high as the staff (top to bottom line, 81 rows),
        // centred on the object.
        ASSERT_EQ(page.m_page->m_networks.m_log.size(), 1u) << c.name;
        const std::string& asked = page.m_page->m_networks.m_log[0];
        EXPECT_NE(asked.find(" 81 81]"), std::string::npos) << c.name << ": " << asked;
    }
}

TEST(RestNetworkCheckTest, ObjectsTooNarrowOrTallerThanTheStaffAreNotShown)
{
    const int x = 20 * kS;
    const QRect objects[] = {QRect(x, 13 * kS, 9, 30), QRect(x, 11 * kS, 20, 90), QRect(x, 2 * kS, 20, 30),
                             QRect(x, 13 * kS, 20, 6)};
    for (const QRect& object : objects) {
        CCheckPage page(StaffWith({object}));
        ASSERT_TRUE(page.m_page->IsReady());
        page.m_page->m_networks.m_glyphs = {
            {tarvix::NetworkId::Rests, object.x() + object.width() / 2, object.y() + object.height() / 2, 114}};
        CRestShapeRecognizer recognizer = page.Recognizer();
        int duration = -1;
        const TRestNetworkResult result = recognizer.NetworkCheck(BoxOf(object), page.Stave(), duration);
        EXPECT_EQ(duration, -1) << object.y() << " " << object.width() << " " << object.height();
        EXPECT_EQ(result.classCode, 0);
        EXPECT_TRUE(page.m_page->m_networks.m_log.empty());
    }
}

// The network sees the square around an object; ties beside a chord and
// measure numbers look like rests there. The object itself decides: a
// whole or half rest is a solid block standing free, a flagged rest stands
// at least a space and a half high, and every rest but a block is one
// piece from top to bottom.
TEST(RestNetworkCheckTest, ObjectsWithoutARestsBuildAreNoRests)
{
    const int x = 20 * kS;
    const int y = 13 * kS + 5;
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        QRect object;
        int answer;
    };
    const SCase cases[] = {
        {"two thin strokes, a tie's ends", {QRect(x, y, 30, 2), QRect(x, y + 8, 30, 2)}, QRect(x, y, 30, 10), 194},
        // A beam lying on the bottom line (rows 16 s, 16 s + 1), cut where
        // a stem ended the object: its ink runs on past both sides.
        {"a piece of a beam on a line", {QRect(x - 40, 16 * kS - 5, 110, 6)}, QRect(x, 16 * kS - 5, 30, 8), 194},
        {"a short eighth", {QRect(x, y, 20, 24)}, QRect(x, y, 20, 24), 115},
        // The end of a slur broken off by a scan's noise, or a "p" under a
        // head, 1.4 spaces high.
        {"a piece of a slur", {QRect(x, y, 32, 28)}, QRect(x, y, 32, 28), 199},
        {"a short sixteenth", {QRect(x, y, 28, 10)}, QRect(x, y, 28, 10), 116},
        {"a short thirty-second", {QRect(x, y, 20, 20)}, QRect(x, y, 20, 20), 117},
        // A measure number over the staff, apart from its top line (row
        // 12 s): no upper part of a rest that line cuts.
        {"a number above the staff", {QRect(x, 12 * kS - 25, 14, 20)}, QRect(x, 12 * kS - 25, 14, 20), 197},
        // The number over a stem rising from the staff.
        {"a number over a stem", {QRect(x, 12 * kS - 25, 14, 20), QRect(x + 2, 12 * kS + 2, 2, 40)},
         QRect(x, 12 * kS - 25, 14, 67), 114},
        {"a number over a flag's stem", {QRect(x, 12 * kS - 25, 14, 20), QRect(x + 2, 12 * kS + 2, 2, 40)},
         QRect(x, 12 * kS - 25, 14, 67), 115},
    };
    for (const SCase& c : cases) {
        CCheckPage page(StaffWith(c.blocks));
        ASSERT_TRUE(page.m_page->IsReady());
        page.m_page->m_networks.m_glyphs = {{tarvix::NetworkId::Rests, c.object.x() + c.object.width() / 2,
                                             c.object.y() + c.object.height() / 2, c.answer}};
        CRestShapeRecognizer recognizer = page.Recognizer();
        int duration = -1;
        const TRestNetworkResult result = recognizer.NetworkCheck(BoxOf(c.object), page.Stave(), duration);
        EXPECT_EQ(duration, kRestNone) << c.name;
        EXPECT_EQ(result.classCode, 0) << c.name;
        EXPECT_EQ(result.box.width, 0) << c.name;
    }
}

// A scanned C clef's bars reach past the box its rater gives it; a piece
// of them reaching into that box is no rest, whatever the network answers.
TEST(RestNetworkCheckTest, APieceReachingIntoAClefsBoxIsNoRest)
{
    const int x = 20 * kS;
    const QRect piece(x, 13 * kS + 2, 20, 55);
    struct SCase {
        const char* name;
        CRect clef;
        int duration;
    };
    const SCase cases[] = {
        {"the clef's box takes in the piece's right part", CRect(x + 3, 12 * kS - 10, x + 50, 16 * kS + 2), kRestNone},
        {"the clef's box ends left of it", CRect(x - 50, 12 * kS - 10, x - 2, 16 * kS + 2), kDurationQuarter},
    };
    for (const SCase& c : cases) {
        CCheckPage page(StaffWith({piece}));
        ASSERT_TRUE(page.m_page->IsReady());
        page.m_store.m_clefs.AddItem(page.Stave().m_staffNumber, c.clef, kClefAlto);
        page.m_page->m_networks.m_glyphs = {
            {tarvix::NetworkId::Rests, piece.x() + piece.width() / 2, piece.y() + piece.height() / 2, 114}};
        CRestShapeRecognizer recognizer = page.Recognizer();
        int duration = kRestNone;
        const TRestNetworkResult result = recognizer.NetworkCheck(BoxOf(piece), page.Stave(), duration);
        EXPECT_EQ(duration, c.duration) << c.name;
        EXPECT_EQ(result.box.width != 0, c.duration != kRestNone) << c.name;
    }
}

TEST(RestNetworkCheckTest, ALineThickBarIsLengthenedAlongItsEvenInk)
{
    const int x = 20 * kS;
    const int y = 10 * kS;
    struct SCase {
        int drawn;
        int given;
        int width;
    };
    // t = 2: (3 t + 1) / 2 = 3 slices are tried past the box's end.
    const SCase cases[] = {{40, 10, 13}, {11, 10, 11}, {10, 10, 10}};
    for (const SCase& c : cases) {
        CCheckPage page(StaffWith({QRect(x, y, c.drawn, 2)}));
        ASSERT_TRUE(page.m_page->IsReady());
        CRestShapeRecognizer recognizer = page.Recognizer();
        TStaffCrossSection section;
        section.x = x;
        section.lineCount = 5;
        GetStaffGeometryLinesAt(section, *page.Stave().m_params.m_pStaff);
        const CBox bar = recognizer.ExtendBar(CBox{x, y, c.given, 2}, page.Stave(), section);
        EXPECT_EQ(bar.x, x);
        EXPECT_EQ(bar.width, c.width) << c.drawn;
        EXPECT_EQ(bar.height, 2);
        // A box thicker than a line comes back as it was.
        EXPECT_EQ(recognizer.ExtendBar(CBox{x, y, c.given, 6}, page.Stave(), section).width, c.given);
    }
}

// The rests of an imported score on a rendered page answered by the
// committed rest network: each object is checked on the page as drawn.
TEST(RestNetworkCheckTest, RenderedRestsAnswerTheirDurationsWithTheCommittedNetwork)
{
    if (tarvix::GetNetworkBlob("restsNet").values == nullptr)
        GTEST_SKIP() << "the rest network is not committed";
    test::CRenderedRestPage rendered(20);
    ASSERT_TRUE(rendered.IsReady());
    tarvix::Tarvix engine;
    engine.SetImage(rendered.m_page->ByteImage());
    engine.LoadNetworks();
    // The system's start (its barline, clef and time signature) belongs to
    // other locators.
    ASSERT_GT(rendered.m_objects.size(), 3u);
    const std::vector<CRect> objects(rendered.m_objects.begin() + 3, rendered.m_objects.end());
    CCheckPage page(std::move(rendered.m_page), &engine);
    CRestShapeRecognizer recognizer = page.Recognizer();
    std::vector<std::pair<int, int>> found;
    for (const CRect& object : objects) {
        int duration = 0;
        const TRestNetworkResult result =
            recognizer.NetworkCheck(CBox{object.left, object.top, object.Width(), object.Height()}, page.Stave(), duration);
        if (result.classCode != 0)
            found.emplace_back(duration, result.classCode);
    }
    const std::vector<std::pair<int, int>> expected = {
        {kDurationWhole, 112},     {kDurationHalf, 113},         {kDurationQuarter, 114},     {kDurationEighth, 115},
        {kDurationSixteenth, 116}, {kDurationThirtySecond, 117}, {kDurationThirtySecond, 117}};
    EXPECT_EQ(found, expected);
}

} // namespace
} // namespace ov
