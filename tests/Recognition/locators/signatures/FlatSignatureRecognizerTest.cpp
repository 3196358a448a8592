#include "Recognition/locators/signatures/FlatSignatureRecognizer.h"
#include "Recognition/locators/signatures/KeySignatureStrokes.h"
#include "Recognition/locators/signatures/TrebleFlatSignatureRecognizer.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace flat_signature_recognizer_test {

constexpr int kMusicalSymbolFlat = 121;

// Flat series drawn at columns (each flat 1.1 spaces after the one before),
// barlines between them; the staff's long lines are the flats' stems and
// the barlines as the line finder leaves them (decreasing left edge).
struct SFlats {
    int spacing = 25;
    int width = 900;
    std::vector<std::pair<int, std::vector<int>>> keys;
    std::vector<int> barlines;
};

int Pitch(int spacing)
{
    return spacing * 11 / 10;
}

struct SFlatPage {
    explicit SFlatPage(const SFlats& drawing)
    {
        test::SStaffPageLayout layout;
        layout.width = drawing.width;
        layout.height = 500;
        test::SDrawnStaff staff;
        staff.top = 200;
        staff.spacing = drawing.spacing;
        staff.thickness = std::max(2, drawing.spacing / 8);
        staff.left = 40;
        staff.right = drawing.width - 40;
        layout.staves.push_back(staff);
        std::vector<std::pair<int, int>> flats;
        for (const auto& [x0, steps] : drawing.keys) {
            int x = x0;
            for (const int step : steps) {
                layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphFlat, x, step));
                flats.push_back({x, step});
                x += Pitch(drawing.spacing);
            }
        }
        for (const int bar : drawing.barlines) {
            test::SDrawnSymbol line;
            line.kind = test::EDrawnSymbol::Barline;
            line.x = bar;
            line.y = staff.top;
            line.y2 = staff.top + 4 * drawing.spacing + staff.thickness;
            line.size = 3;
            layout.symbols.push_back(line);
        }
        page = std::make_unique<test::CLocatorPage>(layout);
        store = std::make_unique<CLocPage>(&page->m_recognizer);
        store->m_pNetworks = &page->m_networks;
        const TStaveRecord* record = page->m_recognizer.m_pStaveTable->Current();
        store->SetStaveParams(0, record, &page->m_recognizer.m_pageGeometry, 20, 20, record->lineInk);
        std::vector<CBox> lines;
        const int s = drawing.spacing;
        for (const auto& [x, step] : flats) {
            const CBox stem = StemOf(x, test::StepY(staff, step), s);
            lines.push_back(stem);
            page->m_networks.m_glyphs.push_back(
                {tarvix::NetworkId::MusicalSymbols, stem.x + s / 3, test::StepY(staff, step) - s / 4, kMusicalSymbolFlat});
        }
        for (const int bar : drawing.barlines)
            lines.push_back({bar, staff.top, 3, 4 * s + staff.thickness});
        std::sort(lines.begin(), lines.end(), [](const CBox& a, const CBox& b) { return a.x > b.x; });
        CLocStave& stave = *store->GetStave(0);
        for (const CBox& line : lines) {
            if (stave.m_longLineCount < int(stave.m_longLines.size()))
                stave.m_longLines[std::size_t(stave.m_longLineCount++)] = line;
        }
    }

    // The drawn flat's stem: the column near x with the longest ink run
    // through the row a space above the step, and its neighbours as long.
    CBox StemOf(int x, int stepY, int s) const
    {
        const int row = stepY - s;
        int best = 0;
        int bestX = x;
        int bestTop = row;
        const auto run = [&](int column, int& top) {
            if (!page->Ink(column, row))
                return 0;
            top = row;
            while (page->Ink(column, top - 1))
                --top;
            int bottom = row;
            while (page->Ink(column, bottom + 1))
                ++bottom;
            return bottom + 1 - top;
        };
        for (int column = x - 2; column < x + s / 2; ++column) {
            int top = 0;
            const int length = run(column, top);
            if (length > best) {
                best = length;
                bestX = column;
                bestTop = top;
            }
        }
        int left = bestX;
        int top = 0;
        while (run(left - 1, top) >= best - 2)
            --left;
        int right = bestX;
        while (run(right + 1, top) >= best - 2)
            ++right;
        return {left, bestTop, right + 1 - left, best};
    }

    CLocStave& Stave() { return *store->GetStave(0); }

    std::unique_ptr<test::CLocatorPage> page;
    std::unique_ptr<CLocPage> store;
};

TKeyPositions FlatSteps(int clefType)
{
    TKeyPositions row{};
    GetKeySignaturePositions(1, clefType, row);
    return row;
}

int Find(SFlatPage& page, int clefType, TKeySigList& list)
{
    for (TKeySigCandidate& entry : list)
        entry.ClearBoxes();
    if (clefType == 0) {
        TrebleFlatSignatureRecognizer recognizer(page.store.get());
        return recognizer.FindAll(list);
    }
    FlatSignatureRecognizer recognizer(page.store.get(), clefType);
    return recognizer.FindAll(list);
}

TEST(FlatSignatureRecognizerTest, FlatKeysAtTheStartAndAfterABarline)
{
    struct SClef {
        const char* name;
        int type;
    };
    std::vector<std::string> failures;
    for (const int spacing : {25, 17}) {
        for (const SClef& clef : {SClef{"treble", 0}, SClef{"bass", 1}, SClef{"tenor", 2}, SClef{"alto", 3}}) {
            const TKeyPositions row = FlatSteps(clef.type);
            for (int count = 2; count <= 7; ++count) {
                // The alto table wants the seventh flat (bottom line) not to
                // cover step 9, where the font's flat on that line reaches:
                // the series reads six.
                const int expected = clef.type == 3 && count == 7 ? 6 : count;
                SFlats drawing;
                drawing.spacing = spacing;
                const std::vector<int> steps(row.begin(), row.begin() + count);
                const int second = 120 + 8 * Pitch(spacing) + 40;
                drawing.keys = {{120, steps}, {second, steps}};
                drawing.barlines = {second - 30};
                SFlatPage page(drawing);
                ASSERT_TRUE(page.page->IsReady());
                TKeySigList list{};
                const int found = Find(page, clef.type, list);
                // Each drawn key is one candidate of its full count from its
                // first flat (the treble chain may add shorter ones).
                int whole = 0;
                std::string got;
                for (int i = 0; i < found; ++i) {
                    const TKeySigCandidate& c = list[std::size_t(i)];
                    got += " " + std::to_string(c.count) + "@" + std::to_string(c.boxes[0].x);
                    for (const int x0 : {120, second}) {
                        if (c.count == expected && c.kind == kKeySigFlats && c.clef == clef.type
                            && std::abs(c.boxes[0].x - x0) <= spacing / 2)
                            ++whole;
                    }
                }
                if (whole != 2 || (clef.type != 0 && found != 2))
                    failures.push_back(std::string(clef.name) + " " + std::to_string(spacing) + "/"
                                       + std::to_string(count) + " ->" + got);
            }
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + "; ";
    EXPECT_TRUE(failures.empty()) << failures.size() << ": " << all;
}

TEST(FlatSignatureRecognizerTest, SopranoFlatsAndSingleFlats)
{
    const TKeyPositions soprano = FlatSteps(5);
    SFlats drawing;
    drawing.keys = {{120, std::vector<int>(soprano.begin(), soprano.begin() + 4)}};
    SFlatPage page(drawing);
    TKeySigList list{};
    ASSERT_EQ(Find(page, 5, list), 1);
    EXPECT_EQ(list[0].count, 4);
    EXPECT_EQ(list[0].clef, 5);

    for (const int type : {0, 1}) {
        SFlats one;
        one.keys = {{120, {FlatSteps(type)[0]}}};
        SFlatPage onePage(one);
        EXPECT_EQ(Find(onePage, type, list), 0) << type;
    }
}

TEST(FlatSignatureRecognizerTest, LineTestsAndPositions)
{
    SFlats drawing;
    SFlatPage page(drawing);
    const CLocStave& stave = page.Stave();
    // Lines on a staff from row 200, space 25 (steps 12.5 rows apart).
    const CBox line{300, 220, 2, 40};
    EXPECT_TRUE(LineSpansStep(stave, line, 2));
    EXPECT_FALSE(LineSpansStep(stave, line, 5));
    EXPECT_FALSE(LineSpansStep(stave, {300, 220, 0, 40}, 2));
    EXPECT_TRUE(LineCoversStep(stave, line, 3));
    EXPECT_FALSE(LineCoversStep(stave, line, 7));
    // Exactly 350 per mille of a band is not covering.
    const int top = KeyStepYAt(stave, 300, 2);
    const int band = KeyStepYAt(stave, 300, 4) + 1 - top;
    const int rows = (band * 350 + 999) / 1000;
    EXPECT_EQ(LineCoversStep(stave, {300, top, 2, rows}, 3), rows * 1000 / band > 350);

    TKeyPositions row{};
    ASSERT_TRUE(GetKeySignaturePositions(1, 1, row));
    EXPECT_EQ(row[6], 9) << "the seventh bass flat where the score draws it";
    ASSERT_TRUE(GetKeySignaturePositions(1, 0, row));
    EXPECT_EQ(row[0], 4);
    TKeyPositions untouched{7, 7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(GetKeySignaturePositions(2, 1, untouched));
    EXPECT_EQ(untouched[0], 7);
    FlatSignatureRecognizer bass(page.store.get(), 1);
    EXPECT_EQ(bass.Block(1).countA, 6);
    EXPECT_EQ(bass.Block(2).countB, 2);
    EXPECT_EQ(bass.Block(7).listA[0].step, 9);
    // A later flat's line must meet, in rows, the box of the flat two
    // places before; list B applies only to a first or far flat.
    CLocStave& lines = page.Stave();
    lines.m_longLines[0] = line;
    lines.m_longLineCount = 1;
    TFlatTestBlock block;
    block.AddB(NotSpans(2));
    EXPECT_EQ(FindFlatLine(lines, 290, 50, block, {}, {}).x, 0) << "first: list B refuses it";
    EXPECT_EQ(FindFlatLine(lines, 290, 50, block, {280, 220, 10, 40}, {}).x, 300) << "near: list B not asked";
    EXPECT_EQ(FindFlatLine(lines, 290, 50, block, {280, 220, 10, 40}, {260, 300, 10, 40}).x, 0);
    EXPECT_EQ(FindFlatLine(lines, 290, 50, block, {280, 220, 10, 40}, {260, 250, 10, 40}).x, 300);
    EXPECT_EQ(FindFlatLine(lines, 300, 50, block, {280, 220, 10, 40}, {}).x, 0) << "at the range's first column";
    FlatSignatureRecognizer none(page.store.get(), 4);
    EXPECT_EQ(none.Block(1).countA, 0);
}

TEST(FlatSignatureRecognizerTest, AStemReachingBelowTheBoxRefusesIt)
{
    SFlats drawing;
    drawing.keys = {{120, {4}}};
    SFlatPage page(drawing);
    CLocStave& stave = page.Stave();
    const CBox stem = stave.m_longLines[0];
    const CBox alone = ClassifyFlat(stave, stem, 4, true);
    ASSERT_FALSE(alone.IsEmpty());
    // A note stem starting in the box and reaching below it: lines are held
    // by decreasing left edge.
    stave.m_longLines[1] = stem;
    stave.m_longLines[0] = {stem.x + 10, alone.y + 5, 2, alone.height + 20};
    stave.m_longLineCount = 2;
    EXPECT_TRUE(ClassifyFlat(stave, stem, 4, false).IsEmpty() == false);
    EXPECT_TRUE(ClassifyFlat(stave, stem, 4, true).IsEmpty());
    // One ending inside the box is passed over.
    stave.m_longLines[0].height = alone.height - 10;
    EXPECT_FALSE(ClassifyFlat(stave, stem, 4, true).IsEmpty());
}

TEST(FlatSignatureRecognizerTest, TheSecondFlatStandsWithinTwoSpaces)
{
    // Bass flats on steps 6 and 3, the second 1.1 or 2.6 spaces after the
    // first: beyond two spaces of the first line the attempt ends.
    for (const auto& [tenths, found] : {std::pair<int, int>{11, 1}, {26, 0}}) {
        SFlats drawing;
        drawing.keys = {{120, {6}}, {120 + 25 * tenths / 10, {3}}};
        SFlatPage page(drawing);
        TKeySigList list{};
        EXPECT_EQ(Find(page, 1, list), found) << tenths;
    }
}

TEST(FlatSignatureRecognizerTest, CandidateBoxesInSpacesAndOnLines)
{
    SFlats drawing;
    drawing.keys = {{120, {4}}};
    SFlatPage page(drawing);
    CLocStave& stave = page.Stave();
    const CBox stem = stave.m_longLines[0];
    // Without the network's word every candidate box is shown to it: four
    // for a flat in a space, two on a line.
    page.page->m_networks.m_glyphs.clear();
    page.page->m_networks.m_log.clear();
    EXPECT_TRUE(ClassifyFlat(stave, stem, 5, false).IsEmpty());
    EXPECT_EQ(page.page->m_networks.m_log.size(), 4u);
    page.page->m_networks.m_log.clear();
    EXPECT_TRUE(ClassifyFlat(stave, stem, 4, false).IsEmpty());
    EXPECT_EQ(page.page->m_networks.m_log.size(), 2u);
    // A flat on a line must show ink above the line right of its stem: the
    // drawn one does, an empty place beside a lone line does not; in a
    // space no belly is asked for.
    const CBox box{stem.x, stem.y, 26, stem.height};
    EXPECT_TRUE(HasFlatBelly(stave, box, stem, 4));
    const CBox lone{600, stem.y, 2, stem.height};
    const CBox empty{600, stem.y, 26, stem.height};
    EXPECT_FALSE(HasFlatBelly(stave, empty, lone, 4));
    EXPECT_TRUE(HasFlatBelly(stave, empty, lone, 5));
}

TEST(FlatSignatureRecognizerTest, AFullListStopsAt128Candidates)
{
    SFlats drawing;
    drawing.spacing = 17;
    drawing.width = 140 * 70 + 200;
    for (int i = 0; i < 140; ++i)
        drawing.keys.push_back({100 + 70 * i, {6, 3}});
    SFlatPage page(drawing);
    ASSERT_TRUE(page.page->IsReady());
    TKeySigList list{};
    EXPECT_EQ(Find(page, 1, list), kKeySigCandidates);
    TKeySigList trebleList{};
    SFlats treble = drawing;
    for (auto& key : treble.keys)
        key.second = {4, 1};
    SFlatPage treblePage(treble);
    EXPECT_EQ(Find(treblePage, 0, trebleList), kKeySigCandidates);
}

} // namespace flat_signature_recognizer_test
} // namespace ov
