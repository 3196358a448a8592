/*
 * Checks the clean-up rules that settle which marks, dots, rests, key signatures, fingerings,
 * slurs and dynamics survive when two of them claim the same ink. The fixture draws two empty
 * staves, and the tests then write stems, arcs and marks straight into the page store, run one
 * clean-up method and look at what is left. Table rows usually differ in one position or value, so
 * each pair shows where a rule changes its answer. Loops redraw or reset the page between rows,
 * since the methods under test modify the store.
 */
#include "Recognition/locators/LocPage.h"

#include "Recognition/RecognitionOptions.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/locators/BeamTestPage.h"
#include "Recognition/locators/LocStave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

// Hand-built page stores: two staves (lines from rows 100 and 400, space
// 20), stems put in by hand with their boxes, notes, dots and marks.
class LocPageMarksTest : public testing::Test, protected test::CBeamTestPage {
protected:
    void SetUp() override { ASSERT_TRUE(Draw({}, {100, 400})); }
    // A stem of staff n with the box and a note whose head is given; its
    // index (the stems stay ordered right to left).
    int AddNoteStem(int n, const CRect& box, const CRect& head)
    {
        // The stem's ink is taken as three columns at the left edge of the box, so box.left also
        // decides the order in the staff. A stem with an equal left edge goes behind those already
        // there. The returned index holds only until another stem is inserted in front of it.
        CLocStem stem(&m_page);
        stem.AddNote(129, head);
        stem.stemless = 0;
        stem.stemRect = CRect(box.left, box.top, box.left + 3, box.bottom);
        stem.bounds = box;
        CLocStave* stave = m_page.GetStave(n);
        int index = 0;
        while (index < stave->GetStemCount() && stave->GetStem(index).stemRect.left >= box.left)
            ++index;
        stave->InsertStem(index, stem);
        return index;
    }
    static void SetMark(CLocStem& stem, int slot, const CRect& rect)
    {
        // The bit says that the slot is in use and the rectangle says where, so the two have to be
        // set together.
        stem.markBits |= 1u << slot;
        stem.markRects[std::size_t(slot)] = rect;
    }
    static bool HasMark(const CLocStem& stem, int slot) { return (stem.markBits & (1u << slot)) != 0; }
    void AddArc(const CRect& box, int kind)
    {
        // The page's arc list receives the raw pointer and the test never deletes it. The end
        // points aren't set here; a test that depends on them fills them in afterwards.
        auto* arc = new CArcheInfo(m_page.GetRlePage(), &m_page);
        arc->kind = kind;
        arc->rect = box;
        arc->box = box;
        m_page.m_arcs.m_arcs.Add(arc);
    }
};

// Distance runs from the mark to the top of the stem's box. With mark tops at 70 and 72, box tops
// 90 and 100 give 20 against 28 and the first stem wins; 100 and 80 give 30 against 8 and the
// second wins; 90 and 92 give 20 twice, and the earlier stem keeps the mark.
TEST_F(LocPageMarksTest, OfTwoStemsSharingAMarkTheNearerKeepsIt)
{
    struct SCase {
        const char* name;
        int firstTop;
        int secondTop;
        bool firstKeeps;
    };
    // The marks' tops at 70 and 72; the boxes overlap in columns.
    const SCase cases[] = {
        {"the first nearer", 90, 100, true},
        {"the second nearer", 100, 80, false},
        {"a tie: the first in store order", 90, 92, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_page.FreeStaves();
        ASSERT_TRUE(Draw({}, {100, 400}));
        const int first = AddNoteStem(0, CRect(400, c.firstTop, 420, 180), CRect(400, 160, 420, 176));
        const int second = AddNoteStem(0, CRect(395, c.secondTop, 415, 180), CRect(395, 150, 415, 166));
        ASSERT_EQ(first, 0);
        ASSERT_EQ(second, 1);
        SetMark(Stem(0, 0), 4, CRect(398, 70, 412, 78));
        SetMark(Stem(0, 1), 4, CRect(400, 72, 414, 80));
        m_page.VerifyStemMarks();
        EXPECT_EQ(HasMark(Stem(0, 0), 4), c.firstKeeps);
        EXPECT_EQ(HasMark(Stem(0, 1), 4), !c.firstKeeps);
    }
    // Stems apart keep both.
    m_page.FreeStaves();
    ASSERT_TRUE(Draw({}, {100, 400}));
    // The boxes cover columns 400 to 420 and 370 to 390 and share none. Even an identical mark
    // rectangle then stays with both stems, so it is the overlap of the boxes that starts the
    // comparison.
    AddNoteStem(0, CRect(400, 90, 420, 180), CRect(400, 160, 420, 176));
    AddNoteStem(0, CRect(370, 90, 390, 180), CRect(370, 160, 390, 176));
    SetMark(Stem(0, 0), 4, CRect(380, 70, 412, 78));
    SetMark(Stem(0, 1), 4, CRect(380, 70, 412, 78));
    m_page.VerifyStemMarks();
    EXPECT_TRUE(HasMark(Stem(0, 0), 4));
    EXPECT_TRUE(HasMark(Stem(0, 1), 4));
}

// The lower stem's mark is centred on row 307. A box from 400 to 470 has its centre at 435, which
// is 128 away and beats the upper stem's 145. A box from 460 to 560 has its centre at 510, which
// is 203 away, so the upper stem keeps its mark.
TEST_F(LocPageMarksTest, ABelowMarkThatIsTheNextStaffsAboveMarkStaysWithTheNearerStem)
{
    struct SCase {
        const char* name;
        // The staff-1 stem's box rows.
        int top;
        int bottom;
        bool upperKeeps;
    };
    // The upper stem's box centre is row 160, the mark's 305: 145 apart.
    // The lower stem's mark is its own distance from its box's centre.
    const SCase cases[] = {
        {"the lower stem nearer", 400, 470, false},
        {"the upper stem nearer", 460, 560, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_page.FreeStaves();
        ASSERT_TRUE(Draw({}, {100, 400}));
        AddNoteStem(0, CRect(500, 120, 520, 200), CRect(500, 120, 520, 136));
        AddNoteStem(1, CRect(500, c.top, 520, c.bottom), CRect(500, c.bottom - 16, 520, c.bottom));
        SetMark(Stem(0, 0), 5, CRect(502, 300, 518, 310));
        SetMark(Stem(1, 0), 4, CRect(502, 302, 518, 312));
        m_page.RecogniseMarks(nullptr, nullptr);
        EXPECT_EQ(HasMark(Stem(0, 0), 5), c.upperKeeps);
        EXPECT_EQ(HasMark(Stem(1, 0), 4), !c.upperKeeps);
    }
}

// The dot starts at column 352 and the stem's own head ends at 320, a gap of 32. A neighbour's
// head ending at 348 is 4 away and wins the dot, and the stem then loses slot 11 as well as slot
// 10. With the neighbour ending at 248 the gap is 104, the marks stay, and the neighbour's
// augmentation dot is cleared instead.
TEST_F(LocPageMarksTest, ADotMarkOnANeighboursAugmentationDot)
{
    struct SCase {
        const char* name;
        // The neighbour's head; its dot lies at 352 to 358.
        CRect neighbourHead;
        bool markStays;
    };
    const SCase cases[] = {
        {"nearer to the neighbour's head", CRect(330, 160, 348, 176), false},
        {"nearer to the stem's own head", CRect(230, 160, 248, 176), true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_page.FreeStaves();
        ASSERT_TRUE(Draw({}, {100, 400}));
        const CRect dot(352, 164, 358, 170);
        const int own = AddNoteStem(0, CRect(300, 100, 320, 176), CRect(300, 160, 320, 176));
        SetMark(Stem(0, own), 10, dot);
        SetMark(Stem(0, own), 11, CRect(352, 190, 358, 196));
        const int neighbour = AddNoteStem(0, CRect(c.neighbourHead.left, 100, c.neighbourHead.right, 176),
                                          c.neighbourHead);
        CLocStem& other = Stem(0, neighbour);
        other.GetNote(0).SetDots(1, dot);
        other.dotCount = 1;
        m_page.ResolveDotMarks();
        // Inserting the neighbour can shift the first stem: at column 330 it goes in front and
        // moves the stem from index 0 to 1, at 230 it goes behind. The index saved in own may
        // therefore be out of date.
        const CLocStem& stem = Stem(0, neighbour == 0 ? 1 : 0);
        EXPECT_EQ(HasMark(stem, 10), c.markStays);
        EXPECT_EQ(HasMark(stem, 11), c.markStays);
        EXPECT_EQ(Stem(0, neighbour).GetNote(0).dotCount, c.markStays ? 0 : 1);
    }
}

// The dot lies on the rest's left edge, and the gap runs from the head's right edge to column 400.
// Gaps of 20 and 41 clear the dot. A head reaching 401 isn't left of the rest, and a gap of 81
// exceeds the staff height of 80, so both keep it. Rest value 4 keeps it at a distance where 5 and
// 6 lose it.
TEST_F(LocPageMarksTest, DotsOnEighthAndSixteenthRestsGo)
{
    struct SCase {
        const char* name;
        int restValue;
        // The head's columns; the rest starts at 400, the staff height is
        // 80.
        int headLeft;
        bool dotStays;
    };
    const SCase cases[] = {
        {"an eighth rest", 5, 360, false},
        {"a sixteenth rest", 6, 360, false},
        {"a quarter rest", 4, 360, true},
        {"heads reaching the rest's left edge", 5, 381, true},
        // The dot search of a head reaches past two spaces: an eighth rest
        // after a quarter's gap of its own, its blob at the head's row,
        // was the head's dot.
        {"heads two spaces and more left", 5, 339, false},
        {"heads more than a staff height left", 5, 299, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_page.FreeStaves();
        ASSERT_TRUE(Draw({}, {100, 400}));
        const CRect head(c.headLeft, 144, c.headLeft + 20, 160);
        AddNoteStem(0, CRect(c.headLeft, 100, c.headLeft + 20, 160), head);
        CLocStem& stem = Stem(0, 0);
        stem.GetNote(0).SetDots(1, CRect(398, 150, 404, 156));
        stem.dotCount = 1;
        m_page.m_rests.AddRest(0, CRect(400, 140, 415, 170), c.restValue, 0);
        m_page.ClearDotsAtRestMarks();
        EXPECT_EQ(Stem(0, 0).GetNote(0).dotCount, c.dotStays ? 1 : 0);
    }
}

// The accidental is 10 wide and starts one column right of the stem's box. With the box at 165 it
// ends at 176: a head at 178 is 2 away and the key goes, a head at 186 is 10 away, a full width,
// and the key stays. A box starting at 172 no longer reaches into the key, so the key stays
// although the gap is only 3.
TEST_F(LocPageMarksTest, AKeySignatureAStraddlingStemsAccidentalBreaksGoes)
{
    struct SCase {
        const char* name;
        // The stem's box left edge and its head's; the key ends at 172.
        int stemLeft;
        int headLeft;
        bool keyStays;
    };
    const SCase cases[] = {
        {"an accidental close to its head", 165, 178, false},
        {"an accidental a width and more from its head", 165, 186, true},
        {"a stem right of the key", 172, 186, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_page.FreeStaves();
        ASSERT_TRUE(Draw({}, {100, 400}));
        const CShortRect signs[2] = {{150, 110, 160, 150}, {162, 105, 172, 145}};
        m_page.m_keySigns.AddKeySign(0, false, 2, signs);
        AddNoteStem(0, CRect(c.stemLeft, 100, c.headLeft + 16, 180), CRect(c.headLeft, 120, c.headLeft + 16, 136));
        Stem(0, 0).GetNote(0).SetAccidental(1, CRect(c.stemLeft + 1, 110, c.stemLeft + 11, 140), 0);
        m_page.CheckKeySignsAgainstStems();
        EXPECT_EQ(m_page.m_keySigns.GetCount(), c.keyStays ? 1 : 0);
    }
}

TEST_F(LocPageMarksTest, SuppressedFingeringsAreNeverMade)
{
    for (const bool suppressed : {false, true}) {
        SCOPED_TRACE(suppressed);
        SRecognitionOptions options;
        options.suppressFingerings = suppressed;
        m_recognizer.SetOptions(options);
        m_page.m_fingerings.RemoveAll();
        // The first digit sits above staff 0. The second covers rows 380 to 400, just above staff
        // 1 and far below the last line of staff 0, so the nearest staff differs between them.
        m_page.m_singleDigits.GetDigits() = {{CBox{300, 60, 12, 20}, 2}, {CBox{400, 380, 12, 20}, 4}};
        m_page.AddFingerings();
        ASSERT_EQ(m_page.m_fingerings.GetCount(), suppressed ? 0 : 2);
        if (!suppressed) {
            // Each of its nearest staff.
            EXPECT_EQ(m_page.m_fingerings.GetAt(0)->staff, 0);
            EXPECT_EQ(m_page.m_fingerings.GetAt(1)->staff, 1);
        }
    }
}

// An end counts when it lies in the rest or right beside it: column 399 is one pixel outside and
// still removes the rest, while 390 is ten pixels off and doesn't. The arc also has to be a slur
// or a tie, and clearly longer than the rest: one spanning 45 columns from inside a rest 30 wide
// leaves it alone.
TEST_F(LocPageMarksTest, ARestHoldingTheEndOfASlurOrTieIsThatEndsInk)
{
    struct SCase {
        const char* name;
        int kind;
        CPoint leftEnd;
        CPoint rightEnd;
        bool restStays;
    };
    // The rest's box is (400, 120) to (430, 160), thirty columns wide.
    const SCase cases[] = {
        {"a slur starting in the rest", kArcSlur, {405, 150}, {560, 90}, false},
        {"a slur starting a pixel beside it", kArcSlur, {399, 160}, {560, 90}, false},
        {"a tie ending in the rest", kArcTie, {300, 150}, {420, 150}, false},
        {"a slur passing over the rest", kArcSlur, {340, 130}, {500, 130}, true},
        {"a slur ending well left of it", kArcSlur, {250, 150}, {390, 150}, true},
        {"an arc no longer than the rest's hook", kArcSlur, {405, 150}, {450, 140}, true},
        {"a hairpin's end", kArcCrescendo, {405, 150}, {560, 130}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_page.FreeStaves();
        m_page.Reset();
        ASSERT_TRUE(Draw({}, {100, 400}));
        // The box spans both ends and rises ten rows above the higher one to make room for the
        // curve. The added 1 makes right and bottom exclusive.
        const CRect box(std::min(c.leftEnd.x, c.rightEnd.x), std::min(c.leftEnd.y, c.rightEnd.y) - 10,
                        std::max(c.leftEnd.x, c.rightEnd.x) + 1, std::max(c.leftEnd.y, c.rightEnd.y) + 1);
        AddArc(box, c.kind);
        m_page.m_arcs.m_arcs[0]->leftEnd = c.leftEnd;
        m_page.m_arcs.m_arcs[0]->rightEnd = c.rightEnd;
        m_page.m_rests.AddRest(0, CRect(400, 120, 430, 160), 5, 0);
        ASSERT_EQ(m_page.m_rests.GetCount(), 1);
        m_page.RemoveRestsAtArcEnds();
        EXPECT_EQ(m_page.m_rests.GetCount(), c.restStays ? 1 : 0);
    }
}

// Both digits lie wholly inside an arc's box and differ only in the kind of arc. The left edge of
// 400 identifies the survivor as the digit on the slur.
TEST_F(LocPageMarksTest, AFingeringOnAnArcOtherThanASlurIsNoFingering)
{
    AddArc(CRect(290, 50, 330, 90), kArcTie);
    AddArc(CRect(390, 50, 430, 90), kArcSlur);
    m_page.m_singleDigits.GetDigits() = {{CBox{300, 60, 12, 20}, 2}, {CBox{400, 60, 12, 20}, 4}};
    m_page.AddFingerings();
    ASSERT_EQ(m_page.m_fingerings.GetCount(), 1);
    EXPECT_EQ(m_page.m_fingerings.GetAt(0)->rect.left, 400);
}

// With a fingering at each of the two beamed heads the slur above them is dropped and both digits
// stay. With a digit at only one head it is the other way round: the slur stays and the lone digit
// goes, so the total falls back to the nine far ones.
TEST_F(LocPageMarksTest, ASlurUnderTheFingeringsOfABeamedGroupGoes)
{
    for (const int digits : {2, 1}) {
        SCOPED_TRACE(digits);
        m_page.FreeStaves();
        m_page.Reset();
        ASSERT_TRUE(Draw({}, {100, 400}));
        // Two beamed stems with heads at 200 and 300 under the slur.
        AddNoteStem(0, CRect(300, 120, 320, 176), CRect(300, 120, 320, 136));
        AddNoteStem(0, CRect(200, 120, 220, 176), CRect(200, 120, 220, 136));
        // The beam refers to its stems by staff and index, so both have to be in the store first.
        // Stem 0 is the one at column 300, because stems run from right to left.
        m_page.m_beams.InsertBeam(Beam(220, 176, 320, 176, 10, {{0, 0, 1}, {0, 1, 1}}));
        AddArc(CRect(190, 80, 330, 110), kArcSlur);
        // Nine fingerings far off, nearest to a head of staff 1, keep the
        // digit filter from dropping all.
        AddNoteStem(1, CRect(500, 480, 520, 580), CRect(500, 560, 520, 576));
        for (int k = 0; k < 9; ++k)
            m_page.m_fingerings.AddItem(1, CRect(150 + 60 * k, 600, 160 + 60 * k, 616), 1 + k % 3);
        m_page.m_fingerings.AddItem(0, CRect(205, 90, 215, 106), 1);
        if (digits == 2)
            m_page.m_fingerings.AddItem(0, CRect(305, 90, 315, 106), 2);
        m_page.FilterFingerings();
        EXPECT_EQ(m_page.m_fingerings.GetCount(), 9 + (digits == 2 ? 2 : 0));
        EXPECT_EQ(m_page.m_arcs.m_arcs.GetSize(), digits == 2 ? 0 : 1);
    }
}

// A mark goes when the word over it has more letters than the mark. The word "mf" removes p but
// not mf, "mfx" removes both, and "m" removes neither. The fp mark stays in all three cases, even
// under the longer "mfx".
TEST_F(LocPageMarksTest, DynamicsMarksGoUnderLongerWords)
{
    struct SCase {
        const char* word;
        bool mfStays;
        bool pStays;
    };
    const SCase cases[] = {{"mf", true, false}, {"mfx", false, false}, {"m", true, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.word);
        m_page.Reset();
        m_page.m_dynMF.AddItem(0, CRect(300, 200, 330, 220), 0);
        m_page.m_dynP.AddItem(0, CRect(500, 200, 520, 220), 0);
        m_page.m_dynFP.AddItem(0, CRect(700, 200, 730, 220), 0);
        test::CStandInTextOcr text([](const CRect&) { return std::vector<std::string>(); }, nullptr);
        TOcrLine line;
        for (const int x : {310, 505, 705}) {
            TOcrSymbol word;
            word.rect = CRect(x, 205, x + 30, 225);
            word.Recognized = c.word;
            line.push_back(word);
        }
        text.GetResults().GetLines().push_back(line);
        m_page.ConfirmDynamicsAgainstWords(&text);
        EXPECT_EQ(m_page.m_dynMF.GetCount(), c.mfStays ? 1 : 0);
        EXPECT_EQ(m_page.m_dynP.GetCount(), c.pStays ? 1 : 0);
        EXPECT_EQ(m_page.m_dynFP.GetCount(), 1);
    }
    // A null text reader has to be accepted. Nothing is checked afterwards; the call only has to
    // return.
    m_page.ConfirmDynamicsAgainstWords(nullptr);
}

} // namespace
} // namespace ov
