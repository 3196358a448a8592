// A drawn staff through the rest locator's and the note store's exports:
// a block rest, a quarter rest of the notation font with a dot and a
// fermata above it, and a whole-note chord handed in head by head, searched
// on the page with the dot network's stand-in.

#include "Recognition/locators/rests/LocMgrRest.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/locators/stems/LocNoteStore.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Score/Chunks/Durations/RestChunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

constexpr int kGlyphQuarterRest = 46;
constexpr int kGlyphFermataAbove = 68;

test::SDrawnStaff Staff()
{
    test::SDrawnStaff staff;
    staff.top = 300;
    staff.spacing = 25;
    staff.thickness = 2;
    staff.left = 40;
    staff.right = 760;
    return staff;
}

// The ink of the columns [left, right) in the staff's band, off its line
// rows.
CRect InkBounds(const test::CLocatorPage& page, int left, int right)
{
    CRect bounds;
    for (int y = 280; y < 420; ++y) {
        if (y >= 300 && y <= 402 && (y - 300) % 25 <= 2)
            continue;
        for (int x = left; x < right; ++x) {
            if (!page.Ink(x, y))
                continue;
            if (bounds.IsRectEmpty())
                bounds = CRect(x, y, x + 1, y + 1);
            bounds.UnionRect(bounds, CRect(x, y, x + 1, y + 1));
        }
    }
    return bounds;
}

TEST(RestLocatorDrawnPageTest, RestsAndAWholeNoteChordReachTheBuilder)
{
    const test::SDrawnStaff staff = Staff();
    test::SStaffPageLayout layout;
    layout.width = 800;
    layout.height = 800;
    layout.staves.push_back(staff);
    // A whole rest hanging from the second line.
    layout.blocks.push_back(QRect(150, 326, 30, 12));
    // A quarter rest on the middle line, as the score draws it.
    layout.symbols.push_back(test::GlyphAtStep(staff, kGlyphQuarterRest, 300, 7));
    // Whole notes a third apart.
    for (const int step : {7, 9}) {
        test::SDrawnSymbol head;
        head.kind = test::EDrawnSymbol::HollowHead;
        head.x = 616;
        head.y = test::StepY(staff, step);
        head.size = 32;
        head.size2 = 25;
        layout.symbols.push_back(head);
    }
    // The quarter rest's dot and fermata, placed once its ink is known.
    const CRect bare = InkBounds(test::CLocatorPage(layout), 290, 360);
    ASSERT_FALSE(bare.IsRectEmpty());
    test::SDrawnSymbol dot;
    dot.kind = test::EDrawnSymbol::Dot;
    dot.x = bare.right + 12;
    dot.y = test::StepY(staff, 5);
    dot.size = 9;
    layout.symbols.push_back(dot);
    layout.symbols.push_back(
        test::GlyphAtStep(staff, kGlyphFermataAbove, (bare.left + bare.right) / 2 - 45, -2));

    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    page.m_networks.m_glyphs = {{tarvix::NetworkId::Dot, dot.x, dot.y, 15}};
    CLocPage store(&page.m_recognizer);
    store.m_pNetworks = &page.m_networks;
    const TStaveRecord* record = page.m_recognizer.m_pStaveTable->Current();
    store.SetStaveParams(0, record, &page.m_recognizer.m_pageGeometry, 32, 32, record->lineInk);
    store.GetStave(0)->m_params.AttachWorkBuffers(page.m_params.m_ppWorkBuffers);

    const CRect quarter = InkBounds(page, 290, bare.right + 1);
    EXPECT_EQ(quarter, bare);
    store.m_rests.AddRest(0, quarter, 4, 114);
    store.m_rests.AddRest(0, CRect(150, 326, 180, 338), 2, 112);
    test::CRecordingBuilder builder;
    store.m_rests.ExportAll(builder, 0);
    std::vector<std::string> rests;
    for (const std::string& line : builder.m_log) {
        if (line.rfind("AddRest", 0) == 0)
            rests.push_back(line);
    }
    const std::string quarterLine = "AddRest 0 " + std::to_string(quarter.left) + " 4 1 [" + std::to_string(quarter.left)
        + ' ' + std::to_string(quarter.top) + ' ' + std::to_string(quarter.right) + ' '
        + std::to_string(quarter.bottom) + ']';
    EXPECT_EQ(rests, (std::vector<std::string>{quarterLine, "AddRest 0 150 2 0 [150 326 180 338]"}));
    ASSERT_EQ(builder.m_restChunks.size(), 2u);
    EXPECT_EQ(builder.m_restChunks[0]->GetFermata(), -1);
    EXPECT_EQ(builder.m_restChunks[1]->GetFermata(), 0);
    EXPECT_FALSE(store.m_rests.GetRest(0).mark.IsRectEmpty());

    CLocNoteStore notes(&store);
    for (const int step : {9, 7}) {
        const int y = test::StepY(staff, step);
        ASSERT_TRUE(notes.AddGroup(0, {{136 - step, CRect(600, y - 13, 632, y + 13)}}));
    }
    ASSERT_TRUE(notes.ExportGroups());
    ASSERT_EQ(store.PeekStave(0)->GetStemCount(), 1);
    const CLocStem& chord = store.GetStem(0, 0);
    EXPECT_EQ(chord.stemless, 1);
    ASSERT_EQ(chord.noteCount, 2);
    EXPECT_EQ(chord.orderedNotes[0]->position, 129);
    EXPECT_EQ(chord.orderedNotes[1]->position, 127);
    EXPECT_EQ(chord.dotCount, 0);
    EXPECT_EQ(chord.GetExportDurationCode(0), 2);
}

} // namespace
} // namespace ov
