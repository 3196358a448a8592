#include "Recognition/classification/SymbolNetGlue.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/PageRecognizerSymbolStage.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/classification/RenderedStemPage.h"
#include "Recognition/classification/StaffLineRuns.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/networks/TarvixCImg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

constexpr int kGlueSp = 20;

// One staff (top line's rows 200-201, lines 20 apart), what is drawn, the
// page store with staff 0's store, the page's byte image and its
// staff-line runs, and the glue over them asking the page's stand-in.
class CGluePage {
public:
    explicit CGluePage(std::vector<QRect> blocks, tarvix::Tarvix* engine = nullptr)
    {
        test::SStaffPageLayout layout;
        layout.width = 1000;
        layout.height = 600;
        test::SDrawnStaff staff;
        staff.top = 200;
        staff.spacing = kGlueSp;
        staff.thickness = 2;
        staff.left = 100;
        staff.right = 900;
        layout.staves.push_back(staff);
        layout.blocks = std::move(blocks);
        m_page = std::make_unique<test::CLocatorPage>(layout);
        m_store = std::make_unique<CLocPage>(&m_page->m_recognizer.m_rlePage, &m_page->m_recognizer.m_staffLinesReader,
                                             &m_page->m_recognizer);
        const TStaveRecord& record = m_page->m_recognizer.m_pStaveTable->staves[0];
        m_store->SetStaveParams(0, &record, &m_page->m_recognizer.m_pageGeometry, kGlueSp, kGlueSp, record.lineInk);
        m_image = std::make_unique<tarvix::Image>(1000u, 600u, 1u, 1u, 255);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 1000; ++x) {
                if (m_page->Ink(x, y))
                    (*m_image)(static_cast<unsigned>(x), static_cast<unsigned>(y)) = 0;
            }
        }
        m_runs.Build(m_page->m_recognizer.m_rlePage, *m_page->m_recognizer.m_pStaveTable);
        m_glue = std::make_unique<CSymbolNetGlue>(engine != nullptr ? engine : &m_page->m_networks);
        m_glue->SetStaffLineRuns(&m_runs);
        m_glue->SetNetworkImage(m_image.get());
        m_glue->SetComponentImage(m_image.get());
        m_glue->SetPageStore(m_store.get());
    }
    // The stand-in answers the code for pieces holding the point.
    void Answer(int x, int y, int code)
    {
        m_page->m_networks.m_glyphs.push_back({tarvix::NetworkId::MusicalSymbols, x, y, code});
    }

    std::unique_ptr<test::CLocatorPage> m_page;
    std::unique_ptr<CLocPage> m_store;
    std::unique_ptr<tarvix::Image> m_image;
    CStaffLineRuns m_runs;
    std::unique_ptr<CSymbolNetGlue> m_glue;
};

TEST(SymbolNetGlueTest, CandidatesGrowIntoComponentsOfPlausibleSize)
{
    // Two blocks joined only through the second line (rows 220-221), a
    // block in the space above the staff and a bar ten spaces high.
    CGluePage page({QRect(300, 208, 16, 12), QRect(300, 222, 16, 12), QRect(500, 170, 16, 16),
                    QRect(700, 100, 10, 10 * kGlueSp)});
    ASSERT_TRUE(page.m_page->IsReady());
    page.Answer(308, 221, 171);
    page.Answer(508, 178, 171);
    CSymbolNetGlue& glue = *page.m_glue;
    glue.ClassifyCandidates({CBox{-5, 300, 20, 20}, CBox{302, 210, 4, 4}, CBox{302, 226, 4, 4},
                             CBox{502, 172, 4, 4}, CBox{701, 150, 4, 4}, CBox{990, 590, 20, 20}});
    EXPECT_EQ(glue.Input().size(), 6u);
    EXPECT_EQ(glue.Inside().size(), 4u);
    ASSERT_EQ(glue.Components().size(), 3u);
    // The blocks and the line rows between them are one piece.
    const CBox& joined = glue.Components()[0];
    EXPECT_EQ(joined.x, 300);
    EXPECT_EQ(joined.y, 208);
    EXPECT_EQ(joined.width, 16);
    EXPECT_EQ(joined.height, 26);
    EXPECT_EQ(glue.NetworkCandidates().size(), 2u);
    ASSERT_EQ(glue.OtherComponents().size(), 1u);
    EXPECT_EQ(glue.OtherComponents()[0].x, 700);
    // Each piece is shown to the network once.
    EXPECT_EQ(page.m_page->m_networks.m_log.size(), 2u);
    EXPECT_EQ(glue.Accepted().size(), 2u);
}

TEST(SymbolNetGlueTest, BarsLyingOnTheLinesJoinTheStrokesOfASign)
{
    // Two strokes (rows 190-249) joined only by bars four rows thick lying
    // on the first and second lines (rows 200-201 and 220-221), as a
    // sharp's bars lie in a space; and two strokes beside a line of its
    // own thickness only.
    CGluePage page({QRect(300, 190, 3, 60), QRect(312, 190, 3, 60), QRect(300, 199, 15, 4), QRect(300, 219, 15, 4),
                    QRect(500, 190, 3, 60), QRect(512, 190, 3, 60)});
    ASSERT_TRUE(page.m_page->IsReady());
    CSymbolNetGlue& glue = *page.m_glue;
    glue.ClassifyCandidates({CBox{300, 190, 2, 4}, CBox{500, 190, 2, 4}});
    ASSERT_EQ(glue.Components().size(), 2u);
    const CBox& sign = glue.Components()[0];
    EXPECT_EQ(sign.x, 300);
    EXPECT_EQ(sign.width, 15);
    EXPECT_EQ(sign.height, 60);
    EXPECT_EQ(glue.Components()[1].width, 3);
}

// An engine answering one class with a low confidence.
class CDoubtfulNetwork : public tarvix::Tarvix {
public:
    std::shared_ptr<tarvix::SymbolData> RecognizeMusicalSymbol(const tarvix::Rect& rect) override
    {
        auto result = std::make_shared<tarvix::SymbolData>();
        result->x = rect.x;
        result->y = rect.y;
        result->width = rect.width;
        result->height = rect.height;
        result->code = 114;
        result->confidence = 0.49f;
        return result;
    }
};

TEST(SymbolNetGlueTest, DoubtfulResultsAreUncertain)
{
    CDoubtfulNetwork network;
    CGluePage page({QRect(500, 170, 16, 16)}, &network);
    ASSERT_TRUE(page.m_page->IsReady());
    page.m_glue->ClassifyCandidates({CBox{502, 172, 4, 4}});
    EXPECT_EQ(page.m_glue->Uncertain().size(), 1u);
    EXPECT_TRUE(page.m_glue->Accepted().empty());
}

TEST(SymbolNetGlueTest, ResultsGoToTheirLocators)
{
    struct SCase {
        const char* name;
        QRect block;
        int code;
        bool pedals;
        bool placed;
        int restValue;
    };
    // Lines' middle rows 200, 220, 240, 260, 280.
    const SCase cases[] = {
        {"a block below the second line", QRect(400, 222, 24, 9), 112, false, true, 2},
        {"a block above the third line", QRect(400, 231, 24, 9), 113, false, true, 3},
        {"a half rest on the ledger above", QRect(400, 169, 24, 11), 113, false, true, 3},
        {"a whole rest under the ledger below", QRect(400, 302, 24, 11), 112, false, true, 2},
        {"a half rest on the top line", QRect(400, 189, 24, 11), 113, false, true, 3},
        {"a block three spaces above", QRect(400, 141, 24, 11), 112, false, false, 0},
        {"a quarter rest", QRect(400, 215, 14, 50), 114, false, true, 4},
        {"a 64th rest shape", QRect(400, 205, 14, 70), 118, false, true, 7},
        {"a 128th rest shape", QRect(400, 205, 14, 70), 119, false, true, 7},
        {"a sixteenth rest too low", QRect(400, 205, 14, 30), 116, false, false, 0},
        {"a pedal mark without the option", QRect(400, 330, 40, 30), 158, false, false, 0},
        {"a pedal mark", QRect(400, 330, 40, 30), 158, true, true, 0},
        {"a release star", QRect(400, 330, 30, 30), 159, true, true, 0},
        {"another class", QRect(400, 330, 30, 30), 130, true, false, 0},
    };
    for (const SCase& c : cases) {
        CGluePage page({c.block});
        ASSERT_TRUE(page.m_page->IsReady());
        page.Answer(c.block.x() + c.block.width() / 2, c.block.y() + c.block.height() / 2, c.code);
        CSymbolNetGlue& glue = *page.m_glue;
        glue.SetRecognizePedals(c.pedals);
        glue.ClassifyCandidates({CBox{c.block.x() + 1, c.block.y() + 1, 4, 4}});
        ASSERT_EQ(glue.Accepted().size(), 1u) << c.name;
        glue.DispatchResults();
        EXPECT_EQ(glue.Placed().size(), c.placed ? 1u : 0u) << c.name;
        EXPECT_EQ(glue.Rejected().size(), c.placed ? 0u : 1u) << c.name;
        const CLocMgrRest& rests = page.m_store->m_rests;
        EXPECT_EQ(rests.GetCount(), c.restValue != 0 ? 1 : 0) << c.name;
        if (c.restValue != 0 && rests.GetCount() == 1) {
            EXPECT_EQ(static_cast<const TLocMgrValueItem*>(rests.GetAt(0))->value, c.restValue) << c.name;
        }
        const int pedals = page.m_store->m_pedalPed.GetCount() + page.m_store->m_pedalStar.GetCount();
        EXPECT_EQ(pedals, c.placed && c.restValue == 0 ? 1 : 0) << c.name;
    }
}

TEST(SymbolNetGlueTest, AccidentalsAttachToNotesWithoutOne)
{
    for (const bool taken : {false, true}) {
        // A flat before a note in the third space (position 131, rows
        // 240-260) whose stem stands at 452.
        CGluePage page({QRect(420, 225, 14, 32)});
        ASSERT_TRUE(page.m_page->IsReady());
        CLocStave& stave = *page.m_store->GetStave(0);
        CLocStem stem;
        stem.stemRect = CRect(452, 180, 454, 255);
        stem.headsRect = CRect(440, 241, 452, 259);
        stem.AddNote(131, stem.headsRect);
        if (taken)
            stem.GetNote(0).SetAccidental(8, CRect(400, 240, 410, 260), 0);
        stave.InsertStem(0, stem);
        page.Answer(427, 241, 121);
        CSymbolNetGlue& glue = *page.m_glue;
        glue.ClassifyCandidates({CBox{421, 226, 4, 4}});
        ASSERT_EQ(glue.Accepted().size(), 1u);
        glue.DispatchResults();
        ASSERT_EQ(glue.Accidentals().size(), 1u);
        EXPECT_EQ(glue.Accidentals()[0].x, 433);
        EXPECT_EQ(glue.Accidentals()[0].y, 225 + 64 / 3);
        EXPECT_EQ(glue.Placed().size(), taken ? 0u : 1u);
        EXPECT_EQ(glue.Rejected().size(), taken ? 1u : 0u);
        const TLocNote& note = stave.GetStem(0).GetNote(0);
        EXPECT_EQ(note.accidentalKind, taken ? 8 : 32);
        if (!taken) {
            EXPECT_EQ(note.accidentalRect, CRect(420, 225, 434, 257));
        }
    }
}


// The pieces of ink standing out of staff n's lines, as runs of columns
// holding ink off the lines within four spaces of the staff, each with
// the rows of that ink; in page order.
std::vector<CBox> ObjectsOffTheLines(test::CRenderedStemPage& page, int n)
{
    const TStaveRecord& staff = page.m_recognizer->m_pStaveTable->staves[std::size_t(n)];
    const int s = staff.spacing;
    const int t = std::max(1, staff.lineInk / 5);
    const CRlePage& rle = page.m_recognizer->m_rlePage;
    const auto ink = [&](int x, int y) {
        int start = x;
        int end = 0;
        return rle.GetRowRun(start, end, y) == kRleInkRun;
    };
    std::vector<CBox> objects;
    int left = -1;
    int top = 0;
    int bottom = 0;
    for (int x = staff.left; x <= staff.right + 1; ++x) {
        TStaffCrossSection section;
        section.x = x;
        section.lineCount = 5;
        GetStaffGeometryLinesAt(section, staff);
        const auto onLine = [&](int y) {
            for (int i = 0; i < section.lineCount; ++i) {
                if (std::abs(y - section.lineY[std::size_t(i)]) <= t / 2 + 1)
                    return true;
            }
            return false;
        };
        int first = -1;
        int last = -1;
        for (int y = section.TopLine() - 4 * s; y <= section.BottomLine() + 4 * s && x <= staff.right; ++y) {
            if (ink(x, y) && !onLine(y)) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        if (first >= 0 && left < 0) {
            left = x;
            top = first;
            bottom = last;
        } else if (first >= 0) {
            top = std::min(top, first);
            bottom = std::max(bottom, last);
        } else if (first < 0 && left >= 0) {
            objects.push_back({left, top, x - left, bottom - top + 1});
            left = -1;
        }
    }
    return objects;
}

// The glue over a page the program draws of the measures (divisions 8, a
// treble staff), the committed musical-symbols network asked: the notes'
// stems (at least three and a quarter spaces tall) with their heads and
// without the accidentals the stem pass found; the strokes of clef and
// signs taken for stems (a sharp's are about three spaces) go. The unclaimed candidates offered are the left half space of
// each accidental (a piece that starts more than half a space left of a
// note's head and reaches to within a space of it) and of each rest (a
// piece after the first note that reaches into no head, wider than half a
// space and under four spaces tall).
class CRenderedGlue {
public:
    explicit CRenderedGlue(std::string measures)
        : m_page(R"(<measure number="1"><attributes><divisions>8</divisions>)"
                 R"(<time><beats>3</beats><beat-type>4</beat-type></time>)"
                 R"(<clef><sign>G</sign><line>2</line></clef></attributes>)"
                 + measures)
    {
        if (!m_page.IsReady())
            return;
        CLocStave& stave = m_page.Stave(0);
        stave.RecogniseStemHeads();
        const int s = stave.m_params.Spacing();
        for (int m = stave.GetStemCount() - 1; m >= 0; --m) {
            CLocStem& stem = stave.GetStem(m);
            if (stem.noteCount == 0 || 4 * stem.stemRect.Height() < 13 * s) {
                stave.RemoveStem(m);
                continue;
            }
            for (int k = 0; k < stem.noteCount; ++k)
                stem.orderedNotes[std::size_t(k)]->ClearAccidental();
        }
        if (stave.GetStemCount() == 0)
            return;
        const std::vector<CBox> objects = ObjectsOffTheLines(m_page, 0);
        m_runs.Build(m_page.m_recognizer->m_rlePage, *m_page.m_recognizer->m_pStaveTable);
        m_bilevel = MakeBilevelPicture(m_page.m_image.get());
        if (m_bilevel == nullptr)
            return;
        m_glue = std::make_unique<CSymbolNetGlue>(&m_page.m_networks);
        m_glue->SetStaffLineRuns(&m_runs);
        m_glue->SetNetworkImage(m_page.m_networks.GetImage());
        m_glue->SetComponentImage(m_bilevel.get());
        m_glue->SetPageStore(m_page.m_page.get());
        const int firstNote = stave.GetStem(stave.GetStemCount() - 1).stemRect.left;
        for (const CBox& b : objects) {
            bool head = false;
            bool note = false;
            for (int m = 0; m < stave.GetStemCount(); ++m) {
                const CRect& h = stave.GetStem(m).orderedNotes[0]->headRect;
                head = head || (h.left - s < b.x + b.width && b.x <= h.right - 1 && 2 * (h.left - b.x) > s);
                note = note || (h.left < b.x + b.width && b.x <= h.right - 1);
            }
            if (head || (!note && b.x > firstNote && b.height < 4 * s && 2 * b.width > s)) {
                m_candidates.push_back({b.x, b.y, std::max(2, s / 2), b.height});
                m_objects.push_back(b);
            }
        }
    }
    bool IsReady() const { return m_glue != nullptr; }
    std::vector<int> AcceptedCodes() const
    {
        std::vector<int> codes;
        for (const TSymbolResult& result : m_glue->Accepted())
            codes.push_back(result->code);
        return codes;
    }
    // The rests filed: value and left edge.
    std::vector<std::vector<int>> FiledRests() const
    {
        const CLocMgrRest& rests = m_page.m_page->m_rests;
        std::vector<std::vector<int>> filed;
        for (int i = 0; i < rests.GetCount(); ++i)
            filed.push_back({static_cast<const TLocMgrValueItem*>(rests.GetAt(i))->value, int(rests.GetAt(i)->rect.left)});
        return filed;
    }

    test::CRenderedStemPage m_page;
    CStaffLineRuns m_runs;
    std::unique_ptr<tarvix::Image> m_bilevel;
    std::unique_ptr<CSymbolNetGlue> m_glue;
    std::vector<CBox> m_candidates;
    // The pieces of ink off the lines the candidates were cut from.
    std::vector<CBox> m_objects;
};

// The note of the score shown with a natural.
std::string NaturalNote(const char* step, int octave, const char* stem)
{
    std::string note = test::StemScoreNote(step, octave, 8, "quarter", stem);
    note.insert(note.find("<stem>"), "<accidental>natural</accidental>");
    return note;
}

TEST(SymbolNetGlueTest, ARenderedScoreFilesItsAccidentalsAndBlockRests)
{
    // A flat before a quarter note on the middle line and a half rest; a
    // whole-measure rest; a sharp before a note in the third space and a
    // natural before one in the second.
    CRenderedGlue rendered(test::StemScoreNote("B", 4, 8, "quarter", "down", nullptr, false, 0, -1)
                           + R"(<note><rest/><duration>16</duration><type>half</type></note></measure>)"
                             R"(<measure number="2"><note><rest measure="yes"/><duration>24</duration><type>whole</type></note></measure>)"
                             R"(<measure number="3">)"
                           + test::StemScoreNote("C", 5, 8, "quarter", "down", nullptr, false, 0, 1)
                           + NaturalNote("A", 4, "up") + test::StemScoreNote("B", 4, 8, "quarter", "down")
                           + "</measure>");
    ASSERT_TRUE(rendered.IsReady());
    CSymbolNetGlue& glue = *rendered.m_glue;
    glue.ClassifyCandidates(rendered.m_candidates);
    // Each candidate grows into its own piece, which the network knows.
    ASSERT_EQ(glue.Components().size(), 5u);
    EXPECT_EQ(rendered.AcceptedCodes(), (std::vector<int>{121, 112, 112, 120, 122}));
    EXPECT_TRUE(glue.Uncertain().empty());

    glue.DispatchResults();
    EXPECT_EQ(glue.Placed().size(), 5u);
    EXPECT_TRUE(glue.Rejected().empty());
    // Each accidental goes to its note with its flag and the piece's box.
    CLocStave& stave = rendered.m_page.Stave(0);
    ASSERT_EQ(stave.GetStemCount(), 4);
    struct SAccidental {
        int stem;
        int piece;
        int position;
        int kind;
    };
    // Stems right to left: the plain note, the natural, the sharp, the flat.
    // Each piece holds all of its sign's ink off the lines, the sharp's
    // bars lying on the lines too.
    const SAccidental accidentals[] = {{3, 0, 132, 32}, {2, 3, 133, 128}, {1, 4, 131, 8}};
    for (const SAccidental& a : accidentals) {
        const TLocNote& note = *stave.GetStem(a.stem).orderedNotes[0];
        const CBox& piece = glue.Components()[std::size_t(a.piece)];
        const CBox& ink = rendered.m_objects[std::size_t(a.piece)];
        EXPECT_EQ(piece.x, ink.x) << a.kind;
        EXPECT_GE(piece.x + piece.width, ink.x + ink.width) << a.kind;
        EXPECT_EQ(note.position, a.position) << a.kind;
        EXPECT_EQ(note.accidentalKind, a.kind) << a.kind;
        EXPECT_EQ(note.accidentalRect, CRect(piece.x, piece.y, piece.x + piece.width, piece.y + piece.height))
            << a.kind;
    }
    EXPECT_EQ(stave.GetStem(0).orderedNotes[0]->accidentalKind, -1);
    // The half rest sits on the middle line, the whole rest hangs from the
    // line above it.
    EXPECT_EQ(rendered.FiledRests(),
              (std::vector<std::vector<int>>{{3, glue.Components()[1].x}, {2, glue.Components()[2].x}}));
}

TEST(SymbolNetGlueTest, ARenderedQuarterRestCutAtALineGrowsWhole)
{
    // Erasing the lines cuts each quarter rest's upper tip off where it
    // touches the top line: a candidate's first ink is in the tip, and the
    // tip grows over the rest's ink on that line back into the whole rest.
    const std::string rest = R"(<note><rest/><duration>8</duration><type>quarter</type></note>)";
    CRenderedGlue rendered(test::StemScoreNote("B", 4, 8, "quarter", "down") + rest + rest + "</measure>");
    ASSERT_TRUE(rendered.IsReady());
    CSymbolNetGlue& glue = *rendered.m_glue;
    ASSERT_EQ(rendered.m_candidates.size(), 2u);
    glue.ClassifyCandidates(rendered.m_candidates);
    ASSERT_EQ(glue.Components().size(), 2u);
    const int s = rendered.m_page.Stave(0).m_params.Spacing();
    for (std::size_t i = 0; i < 2; ++i) {
        const CBox& piece = glue.Components()[i];
        EXPECT_EQ(piece.y, rendered.m_candidates[i].y) << i;
        EXPECT_GT(piece.height, 2 * s) << i;
        EXPECT_GT(2 * piece.width, s) << i;
    }
    EXPECT_EQ(rendered.AcceptedCodes(), (std::vector<int>{114, 114}));
    glue.DispatchResults();
    EXPECT_EQ(rendered.FiledRests(),
              (std::vector<std::vector<int>>{{4, glue.Components()[0].x}, {4, glue.Components()[1].x}}));
}

} // namespace
} // namespace ov
