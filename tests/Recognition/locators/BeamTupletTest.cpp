#include "Recognition/locators/ArcheLocator.h"

#include "Recognition/RecordingBuilder.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/locators/BeamTestPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/LocStem.h"
#include "Recognition/networks/SlantBand.h"
#include "Recognition/ocr/OcrPage.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TextPictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// Stems given by their left column and rows, with the beam lines at the end
// the beam meets: counts on the left and the right.
struct STupletStem {
    int left = 0;
    int top = 0;
    int bottom = 0;
    int leftCount = 1;
    int rightCount = 1;
};

// The beam suites' page (staff 0's top line at row 300, space 20, heads
// 20 wide), the recognition context's pictures of its drawing and the
// page's recognised words.
class BeamTupletTest : public testing::Test, protected test::CBeamTestPage {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Draw({}));
        const QImage grey = test::DrawStaffGrey(m_layout);
        m_packed = test::PackedPageOf(grey);
        m_picture = test::PixOf(grey);
        SOcrPictures pictures;
        pictures.pBitmap = reinterpret_cast<const tagBITMAPINFOHEADER*>(m_packed.data());
        pictures.pPage = m_image.get();
        pictures.pOcrPicture = m_picture.Get();
        Arcs().SetOcrPictures(pictures);
        m_words = std::make_unique<test::CStandInTextOcr>([](const CRect&) { return std::vector<std::string>{}; },
                                                          nullptr);
        m_recognizer.m_pTextOcr = m_words.get();
    }
    void TearDown() override { m_recognizer.m_pTextOcr = nullptr; }

    CArcheLocator& Arcs() { return m_page.m_arcs; }
    void AddWord(const char* text, const CRect& rect)
    {
        TOcrSymbol word;
        word.rect = rect;
        word.Recognized = text;
        m_words->GetLineResults().push_back({word});
    }
    void AddCandidate(const CRect& rect, int digit)
    {
        m_page.m_fingeringCandidates.push_back({{rect.left, rect.top, rect.Width(), rect.Height()}, digit});
    }
    // A beam along the line over the stems, entered right to left as the
    // stem passes order them; end 0 for stems hanging below the line, 1 for
    // stems standing above it. Its first line at firstY, lines a step apart.
    int AddBeam(const CLocBeamLine& line, const std::vector<STupletStem>& stems, int firstY, int step)
    {
        CLocBeamPage beam(&m_page);
        beam.SetLine(line);
        for (auto it = stems.rbegin(); it != stems.rend(); ++it) {
            const int m = AddStem(0, it->left, it->top, it->left + 3, it->bottom);
            CLocStem& stem = Stem(0, m);
            const int e = (it->top + it->bottom) / 2 < line.GetYAt(it->left + 1) ? 1 : 0;
            TLocStemBeams& beams = stem.GetEndBeams(e);
            beams.leftCount = it->leftCount;
            beams.rightCount = it->rightCount;
            beams.firstY = firstY;
            beams.lineStep = step;
            beam.AddStem(0, m, e);
        }
        m_page.m_beams.InsertBeam(beam);
        // Its index among the beams ordered by x1.
        for (int k = 0; k < m_page.m_beams.GetBeamCount(); ++k) {
            if (m_page.m_beams.GetBeam(k).x1 == line.x1 && m_page.m_beams.GetBeam(k).GetStemCount() == beam.GetStemCount())
                return k;
        }
        return -1;
    }
    // Three eighths hanging below a level beam at row 200, columns 200 ..
    // 400: the main band (203, 200) .. (397, 200), 12 thick.
    int EighthsBelow()
    {
        return AddBeam(Line(200, 200, 400, 200, 10), {{200, 200, 300, 0, 1}, {300, 200, 300, 1, 1}, {397, 200, 300, 1, 0}},
                       200, 12);
    }

    std::vector<std::uint8_t> m_packed;
    OVPix m_picture;
    std::unique_ptr<test::CStandInTextOcr> m_words;
};

TEST_F(BeamTupletTest, ANumberOverABeamedGroupMakesATupletOfTheGroup)
{
    EighthsBelow();
    // The number two spaces above the beam, over its middle half.
    AddWord("3", CRect(290, 150, 302, 175));
    Arcs().FindBeamTuplets();
    ASSERT_EQ(Arcs().m_tuplets.GetSize(), 1);
    const CTuplet& t = *Arcs().m_tuplets[0];
    EXPECT_EQ(t.origin, kTupletFromBeam);
    EXPECT_EQ(t.number, 3);
    EXPECT_EQ(t.side, -1);
    EXPECT_EQ(t.staff, 0);
    EXPECT_EQ(t.numberRect, CRect(290, 150, 302, 175));
    // The middle half of the band's columns, rows 200 - 40 - 2 on; the
    // halves from half a head left of the band to its right end.
    EXPECT_EQ(t.leftPart, CRect(193, 158, 242, 170));
    EXPECT_EQ(t.rightPart, CRect(347, 158, 398, 170));
}

TEST_F(BeamTupletTest, ABeamOfOneStemIsSkippedAndABandReachingOneStemGivesNothing)
{
    AddBeam(Line(500, 200, 600, 200, 10), {{500, 200, 300, 0, 1}}, 200, 12);
    AddWord("3", CRect(500, 150, 600, 175));
    Arcs().FindBeamTuplets();
    EXPECT_EQ(Arcs().m_tuplets.GetSize(), 0);

    const int k = EighthsBelow();
    CTuplet tuplet(Arcs().m_pPage, &m_page);
    // Over the last stem only.
    EXPECT_FALSE(Arcs().FindBeamTupletNumber(CSlantBand(390, 200, 440, 200, 12), k, tuplet));
    EXPECT_FALSE(Arcs().FindBeamTupletNumber(CSlantBand(400, 200, 300, 200, 12), k, tuplet));
    EXPECT_FALSE(Arcs().FindBeamTupletNumber(CSlantBand(203, 200, 397, 200, -1), k, tuplet));
    AddWord("3", CRect(290, 150, 302, 175));
    EXPECT_TRUE(Arcs().FindBeamTupletNumber(CSlantBand(203, 200, 397, 200, 12), k, tuplet));
}

TEST_F(BeamTupletTest, ACandidateDigitBesideTheStemsIsTakenAsItIs)
{
    struct SCase {
        int digit;
        int number;
    };
    // Without the context's pictures only the candidates are read.
    Arcs().SetOcrPictures(SOcrPictures{});
    const int k = EighthsBelow();
    for (const SCase& c : {SCase{0, 3}, SCase{1, 3}, SCase{7, 7}, SCase{-1, -1}}) {
        m_page.m_fingeringCandidates.clear();
        // Below the stems' ends, within two spaces.
        AddCandidate(CRect(290, 310, 304, 330), c.digit);
        CTuplet tuplet(Arcs().m_pPage, &m_page);
        const bool found = Arcs().FindBeamTupletNumber(CSlantBand(203, 200, 397, 200, 12), k, tuplet);
        EXPECT_EQ(found, c.number > 0) << c.digit;
        if (!found)
            continue;
        EXPECT_EQ(tuplet.number, c.number) << c.digit;
        EXPECT_EQ(tuplet.numberRect, CRect(290, 310, 304, 330)) << c.digit;
        // The number below the beam: hooks up.
        EXPECT_EQ(tuplet.side, 1) << c.digit;
    }
}

TEST_F(BeamTupletTest, TheOutermostLevelThatReadsANumberEndsTheSearch)
{
    // A secondary beam (line 1, 12 below) over the first two stems only.
    AddBeam(Line(200, 200, 400, 200, 10), {{200, 200, 300, 0, 2}, {300, 200, 300, 2, 1}, {397, 200, 300, 1, 0}}, 200,
            12);
    // Over the secondary beam's middle half, and over the main band's.
    AddWord("5", CRect(230, 150, 242, 175));
    AddWord("6", CRect(330, 150, 342, 175));
    Arcs().FindBeamTuplets();
    ASSERT_EQ(Arcs().m_tuplets.GetSize(), 1);
    const CTuplet& t = *Arcs().m_tuplets[0];
    EXPECT_EQ(t.number, 5);
    // The group of the secondary beam, its ys on the main line.
    EXPECT_EQ(t.rightPart.right, 301);
    EXPECT_EQ(t.leftPart.top, 158);
}

TEST_F(BeamTupletTest, ASecondBeamedTupletMeetingARecordedOneIsDiscarded)
{
    EighthsBelow();
    AddWord("3", CRect(290, 150, 302, 175));
    auto* recorded = new CTuplet(Arcs().m_pPage, &m_page);
    recorded->SetLeftPart(CRect(180, 150, 220, 165));
    recorded->SetRightPart(CRect(220, 150, 260, 165));
    Arcs().m_tuplets.Add(recorded);
    Arcs().FindBeamTuplets();
    EXPECT_EQ(Arcs().m_tuplets.GetSize(), 1);
}

TEST_F(BeamTupletTest, AMainBandInOneColumnIsNoDivisionByZero)
{
    // The two stems touch: the main band stands in column 203. The
    // secondary line's band moves onto it, keeping its left y; the middle
    // half of a band one column wide holds no number.
    Arcs().SetOcrPictures(SOcrPictures{});
    AddBeam(Line(195, 200, 212, 200, 10), {{200, 200, 300, 0, 2}, {203, 200, 300, 2, 0}}, 200, 12);
    AddCandidate(CRect(196, 310, 206, 330), 3);
    Arcs().FindBeamTuplets();
    EXPECT_EQ(Arcs().m_tuplets.GetSize(), 0);
}

TEST_F(BeamTupletTest, StemsAboveTheBeamReadTheNumberBelowItAndExportIt)
{
    // Three eighths standing above a beam at row 400 (their bottom ends
    // meet it), a 3 two spaces under the beam.
    AddBeam(Line(200, 400, 400, 400, 10), {{200, 300, 400, 0, 1}, {300, 300, 400, 1, 1}, {397, 300, 400, 1, 0}}, 400,
            -12);
    AddWord("3", CRect(290, 405, 302, 430));
    Arcs().FindBeamTuplets();
    ASSERT_EQ(Arcs().m_tuplets.GetSize(), 1);
    const CTuplet& t = *Arcs().m_tuplets[0];
    EXPECT_EQ(t.number, 3);
    EXPECT_EQ(t.side, 1);
    test::CRecordingBuilder builder;
    Arcs().SetStaffList(&m_table);
    Arcs().ExportAll(builder, 0);
    int tuplets = 0;
    for (const std::string& line : builder.m_log)
        tuplets += line.rfind("AddTuplet 0 ", 0) == 0 && line.substr(line.rfind(' ')) == " 3" ? 1 : 0;
    EXPECT_EQ(tuplets, 1);
}

} // namespace
} // namespace ov
