#include "Recognition/locators/LocPage.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/BeamTestPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StemPage.h"
#include "Recognition/locators/UnmaskedPageScope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace ov {
namespace {

using test::SDrawnSymbol;

// The staff's lines: top rows 300, 320, .. 380, 2 thick.
bool OnStaffLine(int y)
{
    return y >= 300 && y <= 381 && (y - 300) % 20 < 2;
}

class LocPageMaskingTest : public testing::Test, protected test::CBeamTestPage {
protected:
    // A sloped beam from (200, 120) to (303, 100) over two stems, a stem at
    // 600 with a filled head on the first space, a clef block and an f
    // block; their records in the page store.
    void SetUp() override
    {
        SDrawnSymbol head;
        head.kind = test::EDrawnSymbol::FilledHead;
        head.x = 590;
        head.y = 370;
        head.size = 22;
        head.size2 = 16;
        ASSERT_TRUE(Draw({test::DrawnStem(200, 120, 250), test::DrawnStem(300, 100, 250),
                          test::DrawnBar(test::EDrawnSymbol::Beam, 200, 120, 303, 100, 10),
                          test::DrawnStem(600, 250, 372), head, test::DrawnRule(120, 290, 150, 100),
                          test::DrawnRule(700, 420, 730, 30)}));
        CLocStave* stave = m_page.GetStave(0);
        CLocStem stem(&m_page);
        stem.AddNote(129, CRect(579, 362, 602, 379));
        stem.stemless = 0;
        stem.stemRect = CRect(600, 250, 603, 372);
        stem.UpdateBounds(true);
        stave->InsertStem(0, stem);
        AddStem(0, 300, 100, 303, 250);
        AddStem(0, 200, 120, 203, 250);
        const double slope = -20.0 / 103.0;
        ASSERT_EQ(Stem(0, 1).AttachBeam(101, 200, 303, 10, slope, 0), 1);
        ASSERT_EQ(Stem(0, 2).AttachBeam(120, 200, 303, 10, slope, 0), 1);
        m_page.m_beams.InsertBeam(Beam(200, 120, 303, 100, 10, {{0, 1, 0}, {0, 2, 0}}));
        m_page.m_clefs.AddItem(0, CRect(120, 290, 150, 390), 1);
        m_page.m_dynF.AddItem(0, CRect(700, 420, 730, 450), 0);
    }
    // Ink of the rectangle off the staff's lines, in the run tables.
    int InkOffLines(const CRect& rect) const
    {
        int ink = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            if (!OnStaffLine(y))
                ink += m_page.GetRlePage()->CountBlackByColumns(CBox{rect.left, y, rect.Width(), 1}, nullptr);
        }
        return ink;
    }
    // Ink along the staff table's lines: the rows the mask inks again.
    int LineInk() const
    {
        int ink = 0;
        const TStaveSample& sample = m_table.staves[0].samples[0];
        for (int k = 0; k < sample.lineCount; ++k)
            ink += m_page.GetRlePage()->CountBlackByColumns(CBox{100, sample.lineY[std::size_t(k)], 800, 1}, nullptr);
        return ink;
    }
};

TEST_F(LocPageMaskingTest, FoundSymbolsArePaintedOutAndTheStaffLinesStay)
{
    ASSERT_EQ(LineInk(), 5 * 800);
    const std::vector<CRect> painted = {CRect(120, 290, 150, 390), CRect(700, 420, 730, 450),
                                        CRect(579, 362, 602, 379), CRect(598, 250, 606, 372),
                                        CRect(198, 120, 206, 250), CRect(298, 100, 306, 250)};
    for (const CRect& rect : painted)
        ASSERT_GT(InkOffLines(rect), 0) << rect.left;
    ImageRecord* slot = m_image.get();
    ImageRecord* out = nullptr;
    m_page.MaskFoundSymbols(&slot, m_table, &out);
    EXPECT_EQ(slot, m_image.get());
    for (const CRect& rect : painted)
        EXPECT_EQ(InkOffLines(rect), 0) << rect.left;
    // The beam between its stems.
    for (int x = 210; x < 290; x += 5) {
        const int top = 120 - 20 * (x - 200) / 103;
        EXPECT_EQ(m_page.GetRlePage()->CountBlackByColumns(CBox{x, top, 1, 10}, nullptr), 0) << x;
    }
    // The staff lines are whole again, through the head and the clef, in
    // the rebuilt run tables.
    EXPECT_EQ(LineInk(), 5 * 800);
    // The unmasked copy is the page as drawn.
    const test::RecordPtr drawn = test::DrawStaffPage(m_layout);
    const ImageRecord* unmasked = m_page.GetUnmaskedPage();
    ASSERT_NE(unmasked, nullptr);
    int differences = 0;
    for (int y = 0; y < m_layout.height; ++y) {
        for (int x = 0; x < m_layout.width; ++x)
            differences += test::BitAt(unmasked, x, y) != test::BitAt(drawn.get(), x, y) ? 1 : 0;
    }
    EXPECT_EQ(differences, 0);
    // The image handed out was taken before the lines were inked again.
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(test::BitAt(out, 130, 320));
    EXPECT_FALSE(test::BitAt(slot, 130, 320));
    FreeImageRecord(out);
}

TEST_F(LocPageMaskingTest, AnAccidentalFoundOnTheMaskedPageIsPaintedOutToo)
{
    // On a page of its own: the notation font's black head in the third
    // space left of an up stem and a sharp before it that the head pass did
    // not take.
    test::CStemPage page;
    test::SDrawnStaff staff;
    staff.top = 300;
    staff.spacing = 20;
    const SDrawnSymbol head = test::GlyphAtStep(staff, 13, 477, 4);
    const SDrawnSymbol sharp = test::GlyphAtStep(staff, 31, 440, 3);
    ASSERT_TRUE(page.Draw({test::DrawnStem(500, 250, 332), head, sharp}));
    CLocStem stem = page.MakeStem(500, 250, 503, 332);
    stem.AddNote(133, CRect(477, 322, 503, 341));
    stem.stemless = 0;
    stem.stemRect = CRect(500, 250, 503, 332);
    stem.GetNote(0).leftSide = 1;
    stem.SortNotes();
    stem.UpdateBounds(true);
    page.m_page.GetStave(0)->InsertStem(0, stem);
    const auto inkOffLines = [&](int left, int right) {
        int ink = 0;
        for (int y = 290; y < 380; ++y) {
            if (y % 20 != 0 && y % 20 != 1)
                ink += page.Rle().CountBlackByColumns(CBox{left, y, right - left, 1}, nullptr);
        }
        return ink;
    };
    ASSERT_GT(inkOffLines(430, 470), 0);
    ImageRecord* slot = page.m_image.get();
    page.m_page.MaskFoundSymbols(&slot, page.m_table, nullptr);
    const TLocNote& note = page.m_page.GetStem(0, 0).notes[0];
    EXPECT_EQ(note.accidentalKind, 128);
    EXPECT_EQ(note.accidentalValue, 1);
    EXPECT_EQ(inkOffLines(note.accidentalRect.left, note.accidentalRect.right), 0);
}

TEST_F(LocPageMaskingTest, TheArcPassSeesTheUnmaskedPageAndLeavesTheMaskedOneShown)
{
    ImageRecord* slot = m_image.get();
    m_page.MaskFoundSymbols(&slot, m_table, nullptr);
    const ImageRecord* unmasked = m_page.GetUnmaskedPage();
    m_page.TraceArcsOnUnmaskedPage(&m_table);
    EXPECT_EQ(slot, m_image.get());
    EXPECT_EQ(m_page.GetUnmaskedPage(), unmasked);
    // An exception while the unmasked page is shown.
    try {
        const CUnmaskedPageScope shown(m_page, false);
        EXPECT_NE(slot, m_image.get());
        EXPECT_EQ(slot, unmasked);
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(slot, m_image.get());
    EXPECT_EQ(m_page.GetUnmaskedPage(), unmasked);
    // Reset frees the copy, never the page in the slot.
    m_page.Reset();
    EXPECT_EQ(m_page.GetUnmaskedPage(), nullptr);
    EXPECT_TRUE(test::BitAt(slot, 5, 5));
}

TEST_F(LocPageMaskingTest, APageTheMaskCannotTakeIsLeftAsItIs)
{
    ImageRecord* none = nullptr;
    m_page.MaskFoundSymbols(&none, m_table, nullptr);
    EXPECT_FALSE(m_page.m_mask.IsBuilt());
    EXPECT_EQ(m_page.GetUnmaskedPage(), nullptr);
    EXPECT_GT(InkOffLines(CRect(120, 290, 150, 390)), 0);
}

} // namespace
} // namespace ov
