#include "Recognition/locators/arcs/LocArpeggioList.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/RecogRect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// A chord of the score whose one voice (a rest) carries the image rectangle.
std::unique_ptr<CVerticalEventChunk> Chord(int left, int top, int right, int bottom)
{
    auto event = std::make_unique<CVerticalEventChunk>(1);
    auto* voice = new CRestChunk(2, 4, 0);
    voice->SetRecogRect(CRecogRect(left, top, right, bottom, 0));
    int slot = -1;
    EXPECT_TRUE(event->AddVoice(*voice, slot));
    return event;
}

std::vector<std::string> ArpeggioLines(const test::CRecordingBuilder& builder)
{
    std::vector<std::string> out;
    for (const std::string& line : builder.m_log) {
        if (line.rfind("AddArpeggio", 0) == 0)
            out.push_back(line);
    }
    return out;
}

TEST_F(ArpeggioListTest, ASegmentThroughASystemGivesLinkedArpeggiosInBothStaves)
{
    // One piece 10 wide: the width tolerance is 20, a chord stands in front
    // of the segment while its left edge is less than 30 from the
    // segment's right.
    m_list.AddPiece(CRect(200, 330, 210, 520), 0);
    const auto upper = Chord(215, 320, 240, 360);
    const auto upperLater = Chord(220, 340, 250, 380);
    const auto lower = Chord(214, 480, 240, 530);
    const auto farRight = Chord(250, 480, 270, 530);
    test::CRecordingBuilder builder;
    builder.m_systemStaves = {2};
    builder.m_staffChords = {{upper.get(), upperLater.get()}, {farRight.get(), lower.get()}};
    EXPECT_EQ(m_list.Export(builder, 2), 1);
    EXPECT_EQ(ArpeggioLines(builder), (std::vector<std::string>{
                                          "AddArpeggio 2 chord@215 [200 330 210 520] null",
                                          "AddArpeggio 2 chord@214 [200 330 210 520] #0",
                                      }));
    EXPECT_EQ(m_list.GetCount(), 0);
}

TEST_F(ArpeggioListTest, ChordsOutOfReachOrOnOtherStavesGetNone)
{
    // The segment reaches staff 0 only; the second system's staff 2 holds a
    // chord in front of it.
    m_list.AddPiece(CRect(200, 300, 210, 380), 0);
    const auto twoTolerancesRight = Chord(250, 300, 270, 380);
    const auto below = Chord(215, 390, 240, 420);
    const auto otherStaff = Chord(215, 300, 240, 380);
    test::CRecordingBuilder builder;
    builder.m_systemStaves = {2, 1};
    builder.m_staffChords = {{twoTolerancesRight.get(), below.get()}, {}, {otherStaff.get()}};
    EXPECT_EQ(m_list.Export(builder, 0), 1);
    EXPECT_TRUE(ArpeggioLines(builder).empty());
    EXPECT_EQ(m_list.GetCount(), 0);
}

TEST_F(ArpeggioListTest, ASystemWithoutStavesEndsTheExportAndKeepsTheList)
{
    m_list.AddPiece(CRect(200, 330, 210, 520), 0);
    test::CRecordingBuilder builder;
    builder.m_systemStaves = {0};
    EXPECT_EQ(m_list.Export(builder, 0), 0);
    EXPECT_EQ(m_list.GetCount(), 1);
}

} // namespace
} // namespace ov
