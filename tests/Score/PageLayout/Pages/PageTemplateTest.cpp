/*
 * Pins down the page template: its default values, the table of default pages, paper and pixel
 * sizes, margin arithmetic, the text description and the two binary layouts it is read from.
 * Lengths are whole numbers at 9144 to the inch, or 360 to the millimetre, so letter paper is
 * 77724 by 100584. The layout tests hand bytes and a version number to a reader, then check the
 * template's fields, the reader's corrupt flag or both, since a failed read shows up in the
 * reader. Equality leaves the slot out, so a test that cares about it checks it separately.
 */
#include "Score/PageLayout/Pages/PageTemplate.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::ReaderOf;

// Installs application settings with the page units (48), default paper
// (50) and orientation (51) for the test's life.
class PageTemplateSettings {
public:
    // The current owner is remembered before the body replaces it, so the destructor can put back
    // whatever was installed, even another instance of this class.
    PageTemplateSettings(int pageUnits, int paper, int orientation) : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginOptionDefinitions(false);
        m_settings.DefineInt(CPageTemplate::kPageUnitsSetting, false, pageUnits);
        m_settings.DefineInt(50, false, paper);
        m_settings.DefineInt(51, false, orientation);
        GetAppPropertiesOwner() = &m_settings;
    }
    // Runs before m_settings is destroyed, so the global pointer never outlives the object it
    // points to.
    ~PageTemplateSettings() { GetAppPropertiesOwner() = m_previous; }

private:
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous;
};

// Differs from a default template in its paper and orientation codes; the size is the same and the
// half-inch margins stay.
CPageTemplate PageTemplateLetter()
{
    CPageTemplate page;
    page.SetPaper(CPageTemplate::kLetter, CPageTemplate::kPortrait);
    return page;
}

TEST(PageTemplateTest, DefaultIsAnUnnamedLetterPageWithHalfInchMargins)
{
    const CPageTemplate page;
    EXPECT_EQ(page.width, 77724);
    EXPECT_EQ(page.height, 100584);
    for (int margin : { page.topMargin, page.bottomMargin, page.leftMargin, page.rightMargin })
        EXPECT_EQ(margin, 4572);
    for (int extra : { page.extraTop, page.extraBottom, page.extraLeft, page.extraRight })
        EXPECT_EQ(extra, 0);
    // Codes 4 and 2 stand for no named paper and no stated orientation: a template with both is
    // described by its name alone.
    EXPECT_EQ(page.paperKind, 4);
    EXPECT_EQ(page.orientation, 2);
    EXPECT_EQ(page.slot, 5);
    EXPECT_TRUE(page.name.IsEmpty());
}

TEST(PageTemplateTest, EqualityComparesEverythingButTheSlot)
{
    CPageTemplate a;
    CPageTemplate b;
    b.slot = 2;
    EXPECT_EQ(a, b);
    // None of these fields defaults to 1 and the name defaults to empty, so each entry makes a
    // real difference in exactly one field.
    const std::vector<std::function<void(CPageTemplate&)>> changes = {
        [](CPageTemplate& t) { t.width = 1; },       [](CPageTemplate& t) { t.height = 1; },
        [](CPageTemplate& t) { t.topMargin = 1; },   [](CPageTemplate& t) { t.bottomMargin = 1; },
        [](CPageTemplate& t) { t.leftMargin = 1; },  [](CPageTemplate& t) { t.rightMargin = 1; },
        [](CPageTemplate& t) { t.extraTop = 1; },    [](CPageTemplate& t) { t.extraBottom = 1; },
        [](CPageTemplate& t) { t.extraLeft = 1; },   [](CPageTemplate& t) { t.extraRight = 1; },
        [](CPageTemplate& t) { t.paperKind = 1; },   [](CPageTemplate& t) { t.orientation = 1; },
        [](CPageTemplate& t) { t.name = "x"; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        CPageTemplate changed;
        changes[i](changed);
        // The index in the message tells which entry of the list went unnoticed by the comparison.
        EXPECT_NE(a, changed) << i;
    }
}

TEST(PageTemplateTest, DefaultRowsGiveLeftPagesTheWideRightMarginOnEveryPaper)
{
    struct Case {
        int row;
        int width, height, top, left, right, paper, orientation;
        const char* name;
    };
    // The rows checked fit blocks of four (header, centered, left, right) for A4, letter and
    // legal, first upright and then, from row 12, sideways. Row 22 is 12 + 8 + 2: sideways, legal,
    // left. The block order differs from the paper codes, where letter is 0 and A4 is 1. Margins
    // are 6858 (0.75 inch), the wide side 13716 (1.5 inch) and the header page's top 22860 (2.5
    // inch).
    const Case cases[] = {
        { 0, 75600, 106920, 22860, 6858, 6858, 1, 0, "Default Header Page" },
        { 2, 75600, 106920, 6858, 6858, 13716, 1, 0, "Default Left" },
        { 7, 77724, 100584, 6858, 13716, 6858, 0, 0, "Default Right" },
        { 10, 77724, 128016, 6858, 6858, 13716, 2, 0, "Default Left" },
        { 11, 77724, 128016, 6858, 13716, 6858, 2, 0, "Default Right" },
        { 17, 100584, 77724, 6858, 6858, 6858, 0, 1, "Default Centered" },
        { 22, 128016, 77724, 6858, 6858, 13716, 2, 1, "Default Left" },
        { 23, 128016, 77724, 6858, 13716, 6858, 2, 1, "Default Right" },
    };
    for (const Case& c : cases) {
        CPageTemplate page;
        // A value no row supplies, so it would be lost if SetDefault started from a fresh
        // template.
        page.extraTop = 9;
        page.SetDefault(c.row);
        EXPECT_EQ(page.width, c.width) << c.row;
        EXPECT_EQ(page.height, c.height) << c.row;
        EXPECT_EQ(page.topMargin, c.top) << c.row;
        EXPECT_EQ(page.bottomMargin, 6858) << c.row;
        EXPECT_EQ(page.leftMargin, c.left) << c.row;
        EXPECT_EQ(page.rightMargin, c.right) << c.row;
        EXPECT_EQ(page.paperKind, c.paper) << c.row;
        EXPECT_EQ(page.orientation, c.orientation) << c.row;
        EXPECT_EQ(std::string(page.name), c.name) << c.row;
        EXPECT_EQ(page.slot, 5) << c.row;
        EXPECT_EQ(page.extraTop, 9) << c.row << ": extras stay";
    }
    CPageTemplate outside;
    // Row 24 is the first past the end of the table and must leave the template as it was.
    outside.SetDefault(24);
    EXPECT_EQ(outside, CPageTemplate());
}

TEST(PageTemplateTest, ResetToLetterKeepsNameAndExtras)
{
    CPageTemplate page;
    // Row 20 is a sideways legal header page, so size, margins, paper and orientation all have to
    // change on the reset.
    page.SetDefault(20);
    page.extraLeft = 12;
    page.slot = 3;
    page.ResetToLetter();
    CPageTemplate expected;
    expected.name = "Default Header Page";
    expected.extraLeft = 12;
    EXPECT_EQ(page, expected);
    // The slot goes back to 5 although the name and extras stay; the comparison above would not
    // show it.
    EXPECT_EQ(page.slot, 5);
}

TEST(PageTemplateTest, SetPaperTakesThePapersSizeInBothOrientations)
{
    struct Case {
        int paper, orientation;
        int width, height;
    };
    // Orientation 1 swaps width and height. Papers 3 and 4 fall back to the letter size. With
    // orientation 2 the codes are stored but the size is left alone, hence 1000 by 2000 in the
    // last case.
    const Case cases[] = {
        { 0, 0, 77724, 100584 }, { 1, 0, 75600, 106920 }, { 2, 0, 77724, 128016 }, { 3, 0, 77724, 100584 },
        { 4, 0, 77724, 100584 }, { 1, 1, 106920, 75600 }, { 2, 1, 128016, 77724 }, { 1, 2, 1000, 2000 },
    };
    for (const Case& c : cases) {
        CPageTemplate page;
        // Matches no paper, so a size that was left alone can be told from one that was set.
        page.width = 1000;
        page.height = 2000;
        page.SetPaper(c.paper, c.orientation);
        EXPECT_EQ(page.width, c.width) << c.paper << c.orientation;
        EXPECT_EQ(page.height, c.height) << c.paper << c.orientation;
        EXPECT_EQ(page.paperKind, c.paper);
        EXPECT_EQ(page.orientation, c.orientation);
    }
}

TEST(PageTemplateTest, SizeFromPixelsAtTheResolution)
{
    CPageTemplate page;
    // 2550 pixels at 300 per inch are 8.5 inches, and 8.5 * 9144 = 77724.
    page.SetSizeFromPixels(2550, 3300, 300);
    EXPECT_EQ(page.width, 77724);
    EXPECT_EQ(page.height, 100584);
    page.SetSizeFromPixels(10, 10, 0);
    EXPECT_EQ(page.width, 77724) << "no resolution: nothing changes";
    // 60000 inches * 9144 = 548640000 still fits a 32-bit int, but an intermediate product only
    // four times as large would not.
    page.SetSizeFromPixels(60000, 60000, 1);
    EXPECT_EQ(page.width, 548640000) << "no overflow on the way";
}

TEST(PageTemplateTest, KeepingTheAreaCentresIt)
{
    CPageTemplate page = PageTemplateLetter();
    // The page grows by 106920 - 100584 = 6336, and half of that goes to each side: 4572 + 3168 =
    // 7740. The area between the margins stays 91440 high.
    page.SetHeightKeepingArea(106920);
    EXPECT_EQ(page.height, 106920);
    EXPECT_EQ(page.topMargin, 7740);
    EXPECT_EQ(page.bottomMargin, 7740);
    // Shrinking works the same way with a negative share: 75600 - 77724 = -2124, so each margin
    // becomes 4572 - 1062 = 3510.
    page.SetWidthKeepingArea(75600);
    EXPECT_EQ(page.width, 75600);
    EXPECT_EQ(page.leftMargin, 3510);
    EXPECT_EQ(page.rightMargin, 3510);
}

TEST(PageTemplateTest, ExtrasAddToTheirMargins)
{
    CPageTemplate page;
    page.extraTop = 1;
    page.extraBottom = 2;
    page.extraLeft = 3;
    // Extras may be negative, in which case they narrow the margin: 4572 - 4 = 4568.
    page.extraRight = -4;
    page.AddExtraToMargins();
    EXPECT_EQ(page.topMargin, 4573);
    EXPECT_EQ(page.bottomMargin, 4574);
    EXPECT_EQ(page.leftMargin, 4575);
    EXPECT_EQ(page.rightMargin, 4568);
}

TEST(PageTemplateTest, LetterScaledByHalfIsCustom)
{
    CPageTemplate page = PageTemplateLetter();
    // An odd value shows the rounding: half of 101 is 50.5, which is cut to 50.
    page.extraRight = 101;
    page.Scale(50);
    EXPECT_EQ(page.width, 38862);
    EXPECT_EQ(page.height, 50292);
    for (int margin : { page.topMargin, page.bottomMargin, page.leftMargin, page.rightMargin })
        EXPECT_EQ(margin, 2286);
    EXPECT_EQ(page.extraRight, 50);
    // A scaled page no longer has the size of its named paper, so the letter code must not
    // survive.
    EXPECT_EQ(page.paperKind, CPageTemplate::kCustom);
}

TEST(PageTemplateTest, DescriptionNamesPaperSizeAndOrientation)
{
    struct Case {
        int units, paper, orientation, width, height;
        const char* expected;
    };
    // Paper 3 prints the size from width and height, named papers print their name and ignore the
    // size, and paper 4 prints neither. Orientation 2 is left out, and the brackets go when
    // nothing is left to put in them. Units 0 give inches with one decimal; units 1 give whole
    // millimetres cut down, as 77724 / 360 = 215.9 becomes 215.
    const Case cases[] = {
        { 0, 3, 0, 77724, 100584, "P (8.5 x 11.0 in., Portrait)" },
        { 1, 3, 1, 77724, 100584, "P (215 x 279 mm, Landscape)" },
        { 0, 3, 2, 77724, 128016, "P (8.5 x 14.0 in.)" },
        { 0, 1, 1, 0, 0, "P (A4, Landscape)" },
        { 1, 0, 0, 0, 0, "P (Letter, Portrait)" },
        { 0, 2, 2, 0, 0, "P (Legal)" },
        { 0, 4, 0, 0, 0, "P (Portrait)" },
        { 0, 4, 2, 0, 0, "P" },
    };
    for (const Case& c : cases) {
        // Must be installed before GetDescription runs, since the choice between inches and
        // millimetres comes from these settings.
        PageTemplateSettings settings(c.units, 0, 0);
        CPageTemplate page;
        page.name = "P";
        page.paperKind = c.paper;
        page.orientation = c.orientation;
        page.width = c.width;
        page.height = c.height;
        EXPECT_EQ(std::string(page.GetDescription()), c.expected);
    }
}

// A stored template in a score file of the version, hand-built: width 1000,
// height 2000, margins 11 to 14, A4, landscape, "N", slot 2, extras 21 to 24
// as far as the version has them.
std::vector<BYTE> PageTemplateBytes(WORD version, bool scoreFile)
{
    ByteBuilder bytes;
    bytes.U32(1000).U32(2000);
    // Score files before version 518 hold 16-bit margins and no extras. Outside a score file the
    // 32-bit form applies whatever the version.
    const bool wide = !scoreFile || version >= 518;
    for (unsigned margin : { 11u, 12u, 13u, 14u }) {
        if (wide)
            bytes.U32(margin);
        else
            bytes.U16(margin);
    }
    bytes.U8(1).U8(1);
    // From version 583 one more byte sits between the orientation and the name. A reader that did
    // not consume it would take the name's length from the wrong place.
    if (version >= 583)
        bytes.U8(3);
    bytes.U16(1).Text("N").U8(2);
    if (wide)
        bytes.U32(21).U32(22);
    // The left and right extras follow the top and bottom ones only from version 578, so version
    // 577 ends after 22.
    if (wide && version >= 578)
        bytes.U32(23).U32(24);
    return bytes.Get();
}

TEST(PageTemplateTest, StoredFormFollowsTheVersion)
{
    struct Case {
        WORD version;
        bool scoreFile;
        int topMargin, extraBottom, extraRight;
    };
    // Versions 517 and 518, and 577 and 578, stand on either side of a layout change. Version 517
    // appears twice to show that the scoreFile flag, not the version alone, decides the margin
    // width.
    const Case cases[] = {
        { 517, true, 11, 0, 0 },  { 518, true, 11, 22, 0 },  { 577, true, 11, 22, 0 },
        { 578, true, 11, 22, 24 }, { 586, true, 11, 22, 24 }, { 517, false, 11, 22, 0 },
        { 586, false, 11, 22, 24 },
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> body = PageTemplateBytes(c.version, c.scoreFile);
        auto reader = ReaderOf(body, c.version);
        CPageTemplate page;
        page.Read(*reader, c.scoreFile);
        EXPECT_FALSE(reader->IsCorrupt()) << c.version << c.scoreFile;
        // Nothing may be left over: a template that reads too little would shift whatever is
        // stored after it.
        EXPECT_EQ(reader->GetRemaining(), 0) << c.version << c.scoreFile;
        EXPECT_EQ(page.width, 1000);
        EXPECT_EQ(page.height, 2000);
        EXPECT_EQ(page.topMargin, c.topMargin);
        EXPECT_EQ(page.rightMargin, 14);
        EXPECT_EQ(page.paperKind, 1);
        EXPECT_EQ(page.orientation, 1);
        EXPECT_EQ(std::string(page.name), "N");
        EXPECT_EQ(page.slot, 2);
        EXPECT_EQ(page.extraBottom, c.extraBottom) << c.version << c.scoreFile;
        // Left and right extras arrive together, so a missing right extra means the left one is 0
        // too.
        EXPECT_EQ(page.extraLeft, c.extraRight == 0 ? 0 : 23) << c.version << c.scoreFile;
        EXPECT_EQ(page.extraRight, c.extraRight) << c.version << c.scoreFile;
    }
}

TEST(PageTemplateTest, WrittenTemplateReadsBackWhole)
{
    CPageTemplate page;
    page.SetDefault(14);
    page.extraTop = -5;
    page.extraRight = 7;
    page.slot = 3;
    CENFWriter writer;
    page.Write(writer);
    const std::vector<BYTE> body = test::WrittenBytes(writer);
    // Write takes no version, so its output has to match the layout that Read expects for 586, the
    // newest version used here.
    auto reader = ReaderOf(body, 586);
    CPageTemplate read;
    read.Read(*reader, true);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(read, page);
    // Checked apart because the comparison above passes even if the slot was lost.
    EXPECT_EQ(read.slot, 3);
}

TEST(PageTemplateTest, TruncatedTemplateFailsCleanly)
{
    const std::vector<BYTE> body = PageTemplateBytes(586, true);
    // Tries every proper prefix, from no bytes up to one byte short, so a cut inside any field has
    // to be noticed. The whole body is left out because it reads correctly.
    for (std::size_t size = 0; size < body.size(); ++size) {
        auto reader = ReaderOf(std::vector<BYTE>(body.begin(), body.begin() + static_cast<long>(size)), 586);
        CPageTemplate page;
        page.Read(*reader, true);
        EXPECT_TRUE(reader->IsCorrupt()) << size;
    }
}

TEST(PageTemplateTest, RecognisedPageIsConvertedFromItsResolution)
{
    // In 16-bit words, the second is the orientation and the fourth the resolution; the sixth and
    // seventh are the page size in pixels, followed by the top, bottom, left and right margins.
    // The words holding 9 do not show up in any value checked below.
    const std::vector<BYTE> body =
        ByteBuilder().U16(9).U16(1).U16(9).U16(300).U16(9).U16(2550).U16(3300).U16(150).U16(300).U16(75).U16(3).Get();
    auto reader = ReaderOf(body, 586);
    CPageTemplate page;
    int dpi = 0;
    ASSERT_TRUE(page.ReadRecognitionPage(*reader, dpi));
    EXPECT_EQ(dpi, 300);
    EXPECT_EQ(page.orientation, 1);
    EXPECT_EQ(page.width, 77724);
    EXPECT_EQ(page.height, 100584);
    EXPECT_EQ(page.topMargin, 4572);
    EXPECT_EQ(page.bottomMargin, 9144);
    EXPECT_EQ(page.leftMargin, 2286);
    // 3 pixels at 300 per inch are 91.44 units, cut to 91.
    EXPECT_EQ(page.rightMargin, 91);
}

TEST(PageTemplateTest, RecognisedPageWithoutResolutionIsRefused)
{
    const std::vector<BYTE> body = ByteBuilder().U16(9).U16(1).U16(9).U16(0).U16(9).U16(2550).U16(3300).U16(1).U16(
        1).U16(1).U16(1).Get();
    // Ten bytes end just after the zero resolution and one more word, before the page size, so the
    // refusal is tested with and without the rest of the record.
    for (std::size_t size : { body.size(), std::size_t { 10 } }) {
        auto reader = ReaderOf(std::vector<BYTE>(body.begin(), body.begin() + static_cast<long>(size)), 586);
        CPageTemplate page;
        // A marker value: a refused page must leave the caller's resolution alone, just as it
        // leaves the template at its defaults.
        int dpi = 7;
        EXPECT_FALSE(page.ReadRecognitionPage(*reader, dpi)) << size;
        EXPECT_TRUE(reader->IsCorrupt()) << size;
        EXPECT_EQ(dpi, 7);
        EXPECT_EQ(page, CPageTemplate());
    }
}

} // namespace
} // namespace ov
