#include "Recognition/locators/LocArpeggioList.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/StaveTable.h"
#include "Recognition/locators/LocPage.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// A page store with two staff stores: five lines 20 apart from rows 300
// and 500 over columns 100 to 900.
class ArpeggioListTest : public testing::Test {
protected:
    ArpeggioListTest()
    {
        for (int s = 0; s < 2; ++s) {
            TStaveRecord& staff = m_staves[s];
            staff = test::LevelStaffRecord(300 + 200 * s, 20, 100, 900);
            m_page.GetStave(s)->m_params.m_pStaff = &staff;
        }
    }

    TStaveRecord m_staves[2];
    CLocPage m_page{nullptr};
    CLocArpeggioList m_list{&m_page};
};

TEST_F(ArpeggioListTest, TwoPiecesOfOneWavyLineMakeOneSegment)
{
    EXPECT_EQ(m_list.AddPiece(CRect(200, 300, 210, 360), 0), 1);
    // Nine rows below and two columns left: within twice the width.
    EXPECT_EQ(m_list.AddPiece(CRect(198, 369, 208, 420), 0), 1);
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_list.GetSegment(0).top, 300);
    EXPECT_EQ(m_list.GetSegment(0).bottom, 420);
    EXPECT_DOUBLE_EQ(m_list.GetWidthTolerance(), 20.0);
    // Far below, or far to the side: a segment of its own.
    EXPECT_EQ(m_list.AddPiece(CRect(198, 460, 208, 480), 0), 1);
    EXPECT_EQ(m_list.AddPiece(CRect(260, 300, 270, 360), 0), 1);
    EXPECT_EQ(m_list.GetCount(), 3);
}

TEST_F(ArpeggioListTest, ASegmentReachesTheNeighbouringStavesItCrosses)
{
    m_list.AddPiece(CRect(200, 330, 210, 520), 0);
    m_list.AddPiece(CRect(400, 330, 410, 370), 0);
    m_list.AddPiece(CRect(600, 360, 610, 600), 1);
    EXPECT_EQ(m_list.GetFirstStaff(0), 0);
    EXPECT_EQ(m_list.GetLastStaff(0), 1);
    EXPECT_EQ(m_list.GetLastStaff(1), 0);
    EXPECT_EQ(m_list.GetFirstStaff(2), 0);
    EXPECT_EQ(m_list.GetLastStaff(2), 1);
}

TEST_F(ArpeggioListTest, TheHundredAndFirstPieceIsRefused)
{
    for (int k = 0; k < CLocArpeggioList::kMaxSegments; ++k)
        ASSERT_EQ(m_list.AddPiece(CRect(100 + 50 * k, 300, 104 + 50 * k, 340), 0), 1);
    EXPECT_EQ(m_list.AddPiece(CRect(20000, 300, 20004, 340), 0), 0);
    EXPECT_EQ(m_list.GetCount(), 100);
    // A piece continuing a segment is still taken.
    EXPECT_EQ(m_list.AddPiece(CRect(100, 345, 104, 380), 0), 1);
    m_list.Clear();
    EXPECT_EQ(m_list.GetCount(), 0);
}

TEST_F(ArpeggioListTest, ExportWithoutTheBuildersChordsLeavesTheList)
{
    m_list.AddPiece(CRect(200, 330, 210, 520), 0);
    test::CRecordingBuilder builder;
    EXPECT_EQ(m_list.Export(builder, 0), 0);
    EXPECT_EQ(m_list.GetCount(), 1);
}

} // namespace
} // namespace ov
