/*
 * Checks how a list of page templates decides which layout each page gets. The page mode selects
 * either from fixed slots (single, header, left and right pages) or from templates recognised page
 * by page, and one mode refits a recognised page to the paper in the application's settings. A new
 * list takes its paper, orientation and slots from those settings, so the tests that depend on
 * them install the settings before they construct a list. Further tests cover the page counter,
 * the growth of the recognised pages, scaling and the binary form, including truncated data.
 */
#include "Score/Parts/PageTemplateList.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::ReaderOf;

// Installs application settings 50 (paper) and 51 (orientation) for the
// test's life.
class PageTemplateListSettings {
public:
    // The constructor of a list reads both settings through the global owner, so this object has
    // to exist before the list. The previous owner comes back when it goes out of scope.
    PageTemplateListSettings(int paper, int orientation) : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginOptionDefinitions(false);
        m_settings.DefineInt(50, false, paper);
        m_settings.DefineInt(51, false, orientation);
        GetAppPropertiesOwner() = &m_settings;
    }
    ~PageTemplateListSettings() { GetAppPropertiesOwner() = m_previous; }

private:
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous;
};

// A list whose fixed slots are told apart by their width (1000 + slot) and
// whose page templates by their height (5000 + page).
CPageTemplateList MarkedPageTemplateList(int mode, int pages)
{
    // The slot number isn't set here, yet the tests read it back from the chosen template: the
    // list stamps it. The marks lie in different fields, so a width of 1002 means slot 2 and a
    // height of 5002 the third page template.
    CPageTemplateList list;
    for (int slot = 0; slot < CPageTemplateList::kFixedCount; ++slot) {
        CPageTemplate fixed;
        fixed.width = 1000 + slot;
        list.SetFixedTemplate(slot, fixed);
    }
    for (int page = 0; page < pages; ++page) {
        CPageTemplate recognised;
        recognised.height = 5000 + page;
        list.AddRecognizedPage(recognised);
    }
    list.SetPageMode(mode);
    return list;
}

std::vector<BYTE> PageTemplateListBytes(const CPageTemplateList& list)
{
    CENFWriter writer;
    list.Write(writer);
    return test::WrittenBytes(writer);
}

TEST(PageTemplateListTest, PageModesChooseTheTemplateOfEachPage)
{
    struct Case {
        int mode;
        std::vector<int> chosen; // per page index; -1 - n: page template n; -100 the default
    };
    // Four pages are asked of three page templates, so mode 0 repeats the last one: -3 stands for
    // template 2 and a height of 5000 + 3 - 1 = 5002. The header modes use slot 1 for the first
    // page only.
    const Case cases[] = {
        { 0, { -1, -2, -3, -3 } },           // own templates, then the last one
        { 1, { 0, 0, 0, 0 } },               // "Loose Leaf"
        { 2, { 1, 0, 0, 0 } },               // with header page
        { 3, { 2, 3, 2, 3 } },               // "Facing": page 1 left, page 2 right
        { 4, { 1, 2, 3, 2 } },               // with header page: front, left, right
        { 6, { -100, -100, -100, -100 } },   // unknown mode
    };
    for (const Case& c : cases) {
        const CPageTemplateList list = MarkedPageTemplateList(c.mode, 3);
        for (std::size_t page = 0; page < c.chosen.size(); ++page) {
            const CPageTemplate got = list.GetTemplateForPage(static_cast<int>(page));
            const int want = c.chosen[page];
            if (want >= 0) {
                EXPECT_EQ(got.width, 1000 + want) << c.mode << " page " << page;
                // The default marker has to be tested before the general negative case, where -100
                // would be taken for page template 99.
                EXPECT_EQ(got.slot, want) << c.mode << " page " << page;
            } else if (want == -100) {
                EXPECT_EQ(got, CPageTemplate()) << c.mode << " page " << page;
            } else {
                EXPECT_EQ(got.height, 5000 - want - 1) << c.mode << " page " << page;
            }
        }
    }
}

// With no recognised page to repeat, these modes fall back to a default template, for the first
// page as well as for later ones.
TEST(PageTemplateListTest, RecognisedModesWithoutPageTemplatesGiveTheDefault)
{
    for (int mode : { 0, 5 }) {
        const CPageTemplateList list = MarkedPageTemplateList(mode, 0);
        EXPECT_EQ(list.GetTemplateForPage(0), CPageTemplate()) << mode;
        EXPECT_EQ(list.GetTemplateForPage(3), CPageTemplate()) << mode;
    }
}

TEST(PageTemplateListTest, FitToPaperResizesTheRecognisedPageKeepingItsArea)
{
    struct Case {
        int paper, orientation;
        int width, height, top, left;
    };
    // The letter page has margins of 4572, which leaves an area of 68580 by 91440. It is centred
    // on the new paper: for 75600 by 106920 the left margin is (75600 - 68580) / 2 = 3510 and the
    // top one (106920 - 91440) / 2 = 7740. In the last case the paper is lower than the area, so
    // the top margin is negative: -6858, or -6848 with the extra.
    const Case cases[] = {
        { 1, 0, 75600, 106920, 7740 + 10, 3510 },
        { 0, 0, 77724, 100584, 4572 + 10, 4572 },
        { 2, 1, 128016, 77724, (77724 + 9144 - 100584) / 2 + 10, (128016 + 9144 - 77724) / 2 },
    };
    for (const Case& c : cases) {
        PageTemplateListSettings settings(c.paper, c.orientation);
        CPageTemplateList list;
        CPageTemplate recognised;
        recognised.SetPaper(CPageTemplate::kLetter, CPageTemplate::kPortrait);
        recognised.extraTop = 10;
        list.AddRecognizedPage(recognised);
        list.SetPageMode(CPageTemplateList::kFitToPaper);
        // Page 4 has no template of its own, so the single recognised one serves it.
        const CPageTemplate fitted = list.GetTemplateForPage(4);
        EXPECT_EQ(fitted.width, c.width) << c.paper << c.orientation;
        EXPECT_EQ(fitted.height, c.height) << c.paper << c.orientation;
        EXPECT_EQ(fitted.topMargin, c.top) << c.paper << c.orientation << ": extra added";
        EXPECT_EQ(fitted.leftMargin, c.left) << c.paper << c.orientation;
        EXPECT_EQ(fitted.paperKind, c.paper);
        EXPECT_EQ(fitted.orientation, c.orientation);
    }
}

TEST(PageTemplateListTest, SettingsChooseTheDefaultRowsOfTheSlots)
{
    struct Case {
        int paper, orientation;
        int slot0Width, slot2Right; // row of slot 0 by its width; slot 2 is a left page
    };
    // Papers 0 and 2 have the same width in portrait, so slot 0 alone can't tell them apart there;
    // the paper kind checked below does. The left page's right margin and the right page's left
    // margin are both 13716 for every paper.
    const Case cases[] = {
        { 0, 0, 77724, 13716 }, { 1, 0, 75600, 13716 }, { 2, 0, 77724, 13716 },
        { 0, 1, 100584, 13716 }, { 1, 1, 106920, 13716 }, { 2, 1, 128016, 13716 },
    };
    for (const Case& c : cases) {
        PageTemplateListSettings settings(c.paper, c.orientation);
        const CPageTemplateList list;
        EXPECT_EQ(list.GetPageMode(), 1);
        EXPECT_EQ(list.GetPaperKind(), c.paper);
        EXPECT_EQ(list.GetOrientation(), c.orientation);
        EXPECT_EQ(list.GetFixedTemplate(0).width, c.slot0Width) << c.paper << c.orientation;
        EXPECT_EQ(std::string(list.GetFixedTemplate(0).name), "Default Centered");
        EXPECT_EQ(std::string(list.GetFixedTemplate(1).name), "Default Header Page");
        EXPECT_EQ(list.GetFixedTemplate(1).topMargin, 22860);
        EXPECT_EQ(std::string(list.GetFixedTemplate(2).name), "Default Left");
        EXPECT_EQ(list.GetFixedTemplate(2).rightMargin, c.slot2Right) << c.paper << c.orientation;
        EXPECT_EQ(std::string(list.GetFixedTemplate(3).name), "Default Right");
        EXPECT_EQ(list.GetFixedTemplate(3).leftMargin, 13716) << c.paper << c.orientation;
        EXPECT_EQ(list.GetFixedTemplate(3).paperKind, c.paper);
    }
    // Paper runs from 0 to 2 and orientation from 0 to 1. A value outside either range selects no
    // row, and all slots stay plain default templates.
    for (const auto& [paper, orientation] : { std::pair { 3, 0 }, std::pair { 0, 2 }, std::pair { -1, 0 } }) {
        PageTemplateListSettings settings(paper, orientation);
        const CPageTemplateList list;
        for (int slot = 0; slot < CPageTemplateList::kFixedCount; ++slot)
            EXPECT_EQ(list.GetFixedTemplate(slot), CPageTemplate()) << paper << orientation;
    }
}

TEST(PageTemplateListTest, CounterWalksThePagesAndCopiesKeepIt)
{
    CPageTemplateList list = MarkedPageTemplateList(3, 0);
    EXPECT_EQ(list.GetNextTemplate().slot, 2);
    EXPECT_EQ(list.GetNextTemplate().slot, 3);
    const CPageTemplateList copy = list;
    // GetNextTemplate moves the counter and needs a list that isn't const, so the state passes
    // through two copies before it is used.
    CPageTemplateList copied = copy;
    EXPECT_EQ(copied.GetNextTemplate().slot, 2) << "the copy goes on at page 2";
    list.ResetCounter();
    EXPECT_EQ(list.GetNextTemplate().slot, 2);
}

TEST(PageTemplateListTest, RecognisedPagesAreNamedAppendedAndExtended)
{
    CPageTemplateList list = MarkedPageTemplateList(0, 2);
    EXPECT_EQ(std::string(list.GetPageTemplates()[1].name), "Recognized page 2");
    // The list is its own source here. Appending must double the two templates even though the
    // vector being read is also the one that grows.
    list.AppendFrom(list);
    ASSERT_EQ(list.GetPageTemplates().size(), 4u);
    EXPECT_EQ(list.GetPageTemplates()[3].height, 5001);
    // Page 6 doesn't exist yet, so pages 4 to 6 are first added as copies of the last template.
    // Only page 6 then receives the 30.
    list.AddToExtraLeft(6, 30);
    ASSERT_EQ(list.GetPageTemplates().size(), 7u);
    EXPECT_EQ(list.GetPageTemplates()[5].height, 5001) << "filled with copies of the last";
    EXPECT_EQ(list.GetPageTemplates()[5].extraLeft, 0);
    EXPECT_EQ(list.GetPageTemplates()[6].extraLeft, 30);
    list.AddToExtraTop(0, 1);
    list.AddToExtraBottom(0, 2);
    list.AddToExtraRight(0, 3);
    // A negative page is ignored, so the value of page 0 remains 3 and not 6.
    list.AddToExtraRight(-1, 3);
    EXPECT_EQ(list.GetPageTemplates()[0].extraTop, 1);
    EXPECT_EQ(list.GetPageTemplates()[0].extraBottom, 2);
    EXPECT_EQ(list.GetPageTemplates()[0].extraRight, 3);

    // Growing works by copying the last template. An empty list has none to copy, so it stays
    // empty and the extra is dropped.
    CPageTemplateList empty = MarkedPageTemplateList(0, 0);
    empty.AddToExtraTop(2, 5);
    empty.EnsurePage(2);
    EXPECT_TRUE(empty.GetPageTemplates().empty());
}

TEST(PageTemplateListTest, ScaleReachesEveryTemplate)
{
    CPageTemplateList list = MarkedPageTemplateList(0, 2);
    // The factor is a percentage: 5001 becomes 10002 and 1003 becomes 2006. The paper kind turns
    // to custom because the scaled size no longer belongs to a named paper.
    list.Scale(200);
    EXPECT_EQ(list.GetPageTemplates()[1].height, 10002);
    EXPECT_EQ(list.GetFixedTemplate(3).width, 2006);
    EXPECT_EQ(list.GetFixedTemplate(3).paperKind, CPageTemplate::kCustom);
}

TEST(PageTemplateListTest, WrittenListReadsBackEqual)
{
    const CPageTemplateList list = MarkedPageTemplateList(4, 3);
    const std::vector<BYTE> bytes = PageTemplateListBytes(list);
    auto reader = ReaderOf(bytes, 586);
    // Starts with another mode and seven page templates, so anything that Read failed to replace
    // would make the lists unequal.
    CPageTemplateList read = MarkedPageTemplateList(1, 7);
    read.Read(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(reader->GetRemaining(), 0);
    EXPECT_TRUE(read == list);
    EXPECT_EQ(read.GetFixedTemplate(2).slot, 2);
    EXPECT_EQ(PageTemplateListBytes(read), bytes);
}

TEST(PageTemplateListTest, DamagedListsFailCleanly)
{
    const std::vector<BYTE> bytes = PageTemplateListBytes(MarkedPageTemplateList(0, 2));
    // Every proper prefix is tried, from no bytes to all but the last, so a cut inside any field
    // has to mark the reader as corrupt.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        auto reader = ReaderOf(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(size)), 586);
        CPageTemplateList list;
        list.Read(*reader);
        EXPECT_TRUE(reader->IsCorrupt()) << size;
    }
    // The count of page templates claims far more than the bytes left.
    const std::size_t countAt = PageTemplateListBytes(MarkedPageTemplateList(0, 0)).size() - 4;
    // A list without page templates ends with its four-byte count, so its size less 4 is where the
    // count begins. Both lists have the same mode and slots, so the bytes up to there are equal,
    // and no template follows the false count.
    std::vector<BYTE> huge(bytes.begin(), bytes.begin() + static_cast<long>(countAt));
    const std::vector<BYTE> count = ByteBuilder().U32(0x7FFFFFFF).Get();
    huge.insert(huge.end(), count.begin(), count.end());
    auto reader = ReaderOf(huge, 586);
    CPageTemplateList list;
    list.Read(*reader);
    EXPECT_TRUE(reader->IsCorrupt());
}

} // namespace
} // namespace ov
