#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/RecordingBuilder.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/locators/BeamTestPage.h"
#include "Recognition/locators/beams/LocMgrBeam.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/StemPage.h"
#include "Recognition/networks/SlantBand.h"
#include "Recognition/ocr/OcrPage.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TextPictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// The beam suites' page (staff 0's top line at row 300, space 20, heads
// 20 wide), the recognition context's pictures of its drawing and the
// page's recognised words.
class BeamTupletTest : public testing::Test, protected test::CBeamTestPage {
protected:
    void SetUp() override { Prepare({}); }
    // The page drawn anew with the symbols, its pictures and words.
    void Prepare(std::vector<test::SDrawnSymbol> symbols, std::vector<int> tops = {300})
    {
        ASSERT_TRUE(Draw(std::move(symbols), std::move(tops)));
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

    // Stems (left, top, bottom) found at the drawn stems of staff 0, their
    // ends analysed and the beams built, no heads looked for; then the
    // tuplets over the beams, exported with the beams: the builder's log
    // without the cursor moves.
    std::vector<std::string> Recognize(const std::vector<std::array<int, 3>>& stems)
    {
        for (const auto& [left, top, bottom] : stems)
            AddStem(0, left, top, left + 3, bottom);
        m_page.GetStave(0)->CheckStemEnds(0);
        m_page.m_beams.SetHeadPass([](CLocStem&, CLocStaveParams&) { return 0; });
        m_page.m_beams.Sort();
        Arcs().SetStaffList(&m_table);
        Arcs().FindBeamTuplets();
        test::CRecordingBuilder builder;
        Arcs().ExportAll(builder, 0);
        std::vector<std::string> made;
        for (const std::string& line : builder.m_log) {
            if (line.rfind("SetCursorToStave", 0) != 0)
                made.push_back(line);
        }
        return made;
    }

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
        m_page.m_singleDigits.GetDigits().push_back({{rect.left, rect.top, rect.Width(), rect.Height()}, digit});
    }
    // The beam of MakeRunBeam among the page's beams: its index by x1.
    int AddBeam(const CLocBeamLine& line, const std::vector<test::SBeamRunStem>& stems, int firstY, int step)
    {
        const CLocBeamPage beam = MakeRunBeam(line, stems, firstY, step);
        m_page.m_beams.InsertBeam(beam);
        for (int k = 0; k < m_page.m_beams.GetBeamCount(); ++k) {
            const CLocBeamPage& held = m_page.m_beams.GetBeam(k);
            if (held.x1 == line.x1 && held.GetStemCount() == beam.GetStemCount())
                return k;
        }
        return -1;
    }
    // Three eighths hanging below a level beam at row 200, columns 200 ..
    // 400: the main band (203, 200) .. (397, 200), 12 thick.
    int EighthsBelow()
    {
        return AddBeam(Line(200, 200, 400, 200, 10),
                       {{200, 200, 300, 0, 1}, {300, 200, 300, 1, 1}, {397, 200, 300, 1, 0}}, 200, 12);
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

TEST_F(BeamTupletTest, ACandidateDigitCloseOverTheBeamIsRead)
{
    // A 3 the single-digit network accepted just over the beam, below the
    // strip two spaces out: the area grown to two spaces holds it whole.
    const int k = EighthsBelow();
    AddCandidate(CRect(290, 178, 302, 196), 3);
    CTuplet tuplet(Arcs().m_pPage, &m_page);
    ASSERT_TRUE(Arcs().FindBeamTupletNumber(CSlantBand(203, 200, 397, 200, 12), k, tuplet));
    EXPECT_EQ(tuplet.number, 3);
    EXPECT_EQ(tuplet.numberRect, CRect(290, 178, 302, 196));
    EXPECT_EQ(tuplet.side, -1);
    // The halves take the grown area's rows.
    EXPECT_EQ(tuplet.leftPart, CRect(193, 158, 242, 198));
    EXPECT_EQ(tuplet.rightPart, CRect(347, 158, 398, 198));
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
        m_page.m_singleDigits.GetDigits().clear();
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

TEST_F(BeamTupletTest, ALetterOfTheLyricsBesideTheStemsIsNoNumber)
{
    // The lyrics over a staff whose group hangs its beam below: the digit
    // network took a stroke of "gna", two spaces over the stems' tops, for
    // a 1 (read as a triplet). The same candidate with no word there is a
    // number.
    Arcs().SetOcrPictures(SOcrPictures{});
    const int k = EighthsBelow();
    AddCandidate(CRect(290, 310, 304, 330), 1);
    for (const bool lyric : {false, true}) {
        if (lyric)
            AddWord("gna", CRect(270, 305, 340, 338));
        CTuplet tuplet(Arcs().m_pPage, &m_page);
        EXPECT_EQ(Arcs().FindBeamTupletNumber(CSlantBand(203, 200, 397, 200, 12), k, tuplet), !lyric) << lyric;
    }
}

TEST_F(BeamTupletTest, TheStrokeOfAnAccidentalIsNoNumber)
{
    // A flat before a head under the beamed group: the top of its stroke,
    // rising past the sign's rectangle, is what the single-digit network
    // took for a 1 (read as a triplet). Clear of the sign the same
    // candidate is a number.
    Arcs().SetOcrPictures(SOcrPictures{});
    const int k = EighthsBelow();
    for (const int signTop : {331, 345}) {
        CLocStave& stave = *m_page.GetStave(0);
        const int count = stave.GetStemCount();
        CLocStem flat(&m_page);
        flat.AddNote(126, CRect(310, signTop + 10, 330, signTop + 26));
        flat.notes[0].SetAccidental(32, CRect(292, signTop, 306, signTop + 34), 1);
        stave.InsertStem(count, flat);
        m_page.m_singleDigits.GetDigits().clear();
        AddCandidate(CRect(290, 310, 300, 330), 1);
        CTuplet tuplet(Arcs().m_pPage, &m_page);
        const bool found = Arcs().FindBeamTupletNumber(CSlantBand(203, 200, 397, 200, 12), k, tuplet);
        EXPECT_EQ(found, signTop == 345) << signTop;
        stave.RemoveStem(count);
    }
}

TEST_F(BeamTupletTest, AStrokeBesideTheStemsIsNoNumber)
{
    // The thin end of a slur beside the stems, blurred by a scan, that the
    // single-digit network took for a 1 (read as a triplet): a sliver under
    // a third as wide as it is tall. As wide as a digit it is a number.
    Arcs().SetOcrPictures(SOcrPictures{});
    const int k = EighthsBelow();
    for (const int right : {296, 297}) {
        m_page.m_singleDigits.GetDigits().clear();
        AddCandidate(CRect(290, 310, right, 331), 1);
        CTuplet tuplet(Arcs().m_pPage, &m_page);
        EXPECT_EQ(Arcs().FindBeamTupletNumber(CSlantBand(203, 200, 397, 200, 12), k, tuplet), right == 297) << right;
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

// The drawn pages' symbols: stems 3 wide, beams 10 thick.
test::SDrawnSymbol TupletBeam(int x, int y, int x2, int y2)
{
    return test::DrawnBar(test::EDrawnSymbol::Beam, x, y, x2, y2, 10);
}

TEST_F(BeamTupletTest, SixDrawnSixteenthsUnderASix)
{
    // Two beams at rows 120 and 135 over six stems 80 apart; the page's
    // text recognition read a 6 two spaces above the beams' middle.
    std::vector<test::SDrawnSymbol> symbols = {TupletBeam(200, 120, 603, 120), TupletBeam(200, 135, 603, 135)};
    std::vector<std::array<int, 3>> stems;
    for (int x = 200; x <= 600; x += 80) {
        symbols.push_back(test::DrawnStem(x, 120, 290));
        stems.push_back({x, 120, 290});
    }
    Prepare(symbols);
    AddWord("6", CRect(392, 70, 406, 95));
    const std::vector<std::string> made = Recognize(stems);
    ASSERT_EQ(Arcs().m_tuplets.GetSize(), 1);
    const CTuplet& t = *Arcs().m_tuplets[0];
    EXPECT_EQ(t.number, 6);
    EXPECT_EQ(t.side, -1);
    EXPECT_LE(t.GetRect().left, 203);
    EXPECT_GE(t.GetRect().right, 599);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back().substr(0, 10), "AddTuplet ");
    EXPECT_EQ(made.back().substr(made.back().rfind(' ')), " 6");
}

TEST_F(BeamTupletTest, ThreeDrawnEighthsWithAThreeBelowTheBeam)
{
    // Stems standing on a beam at row 400 (its rows 400 .. 409), below the
    // staff; a 3 two spaces under the beam.
    std::vector<test::SDrawnSymbol> symbols = {TupletBeam(200, 400, 363, 400)};
    std::vector<std::array<int, 3>> stems;
    for (int x = 200; x <= 360; x += 80) {
        symbols.push_back(test::DrawnStem(x, 330, 410));
        stems.push_back({x, 330, 410});
    }
    Prepare(symbols, {150});
    AddWord("3", CRect(275, 415, 289, 440));
    const std::vector<std::string> made = Recognize(stems);
    ASSERT_EQ(Arcs().m_tuplets.GetSize(), 1);
    const CTuplet& t = *Arcs().m_tuplets[0];
    EXPECT_EQ(t.number, 3);
    EXPECT_EQ(t.side, 1);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back().substr(made.back().rfind(' ')), " 3");
}

TEST_F(BeamTupletTest, ANumberBesideNotesOfOneLengthMustCountThemByAPowerOfTwo)
{
    // Stems 80 columns apart standing on one beam at row 400, a number two
    // spaces under the beam's middle: two eighths are no triplet (a letter
    // of the lyrics read as a 3) and no sextuplet, but a group of four;
    // three eighths are a triplet.
    struct SCase {
        const char* number;
        int stems;
        int tuplets;
    };
    const std::vector<SCase> cases = {{"3", 2, 0}, {"6", 2, 0}, {"4", 2, 1}, {"3", 3, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " over " + std::to_string(c.stems));
        const int right = 200 + 80 * (c.stems - 1);
        std::vector<test::SDrawnSymbol> symbols = {TupletBeam(200, 400, right + 3, 400)};
        std::vector<std::array<int, 3>> stems;
        for (int x = 200; x <= right; x += 80) {
            symbols.push_back(test::DrawnStem(x, 330, 410));
            stems.push_back({x, 330, 410});
        }
        Prepare(symbols, {150});
        const int middle = (200 + right) / 2;
        AddWord(c.number, CRect(middle - 5, 415, middle + 9, 440));
        Recognize(stems);
        EXPECT_EQ(Arcs().m_tuplets.GetSize(), c.tuplets);
    }
}

TEST_F(BeamTupletTest, ADrawnSecondaryBeamOverTwoStemsIsItsOwnRun)
{
    // The secondary beam over the last two of four stems: its run and its
    // number, found before the main band's.
    std::vector<test::SDrawnSymbol> symbols = {TupletBeam(200, 120, 443, 120), TupletBeam(360, 135, 443, 135)};
    std::vector<std::array<int, 3>> stems;
    for (int x = 200; x <= 440; x += 80) {
        symbols.push_back(test::DrawnStem(x, 120, 290));
        stems.push_back({x, 120, 290});
    }
    Prepare(symbols);
    AddWord("2", CRect(392, 70, 406, 95));
    AddWord("4", CRect(312, 70, 326, 95));
    Recognize(stems);
    ASSERT_EQ(m_page.m_beams.GetBeamCount(), 1);
    const std::vector<CSlantBand> runs = m_page.m_beams.GetBeam(0).GetLevelSegments(1);
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].GetLeftX(), 363);
    EXPECT_EQ(runs[0].GetRightX(), 440);
    ASSERT_EQ(Arcs().m_tuplets.GetSize(), 1);
    EXPECT_EQ(Arcs().m_tuplets[0]->number, 2);
}

} // namespace
} // namespace ov
