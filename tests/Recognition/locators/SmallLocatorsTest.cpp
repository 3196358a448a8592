/*
 * Checks the small symbol locators: which items they keep or refuse, what they write to a score
 * builder, and what they wipe from the page picture. Most tests add items to a locator made
 * without a page, then call its overlap check or ExportAll, with CRecordingBuilder logging each
 * call as a line of text. The two mask tests need a real picture: a CLocPageMask is built on it
 * first, then MaskItems whitens the clefs there. The last one also reads the clef back, because
 * masking can change its value.
 */
#include "Recognition/locators/SmallLocators.h"

#include "Recognition/locators/LocPageMask.h"
#include "Recognition/LocatorPage.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/RlePageFixture.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Score/Chunks/ClefChunk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// Right and bottom are exclusive, so SizedRect(1, 2, 3, 4) appears in the logs as [1 2 4 6].
CRect SizedRect(int left, int top, int width, int height)
{
    return CRect(left, top, left + width, top + height);
}

TEST(SmallLocatorsTest, FingeringsAreKeptOnlyWhenThreeDigitsRecur)
{
    struct SCase {
        std::vector<int> digits;
        int kept;
    };
    // At least three different digits must each occur three times, or every item goes. In the
    // first case 3 occurs only twice, so nothing is kept. Once the rule is met all items stay,
    // even the lone 7 and 12 of the second case. A 12 is no single digit and does not count
    // towards the three, as the third case shows.
    const std::vector<SCase> cases = {
        {{1, 1, 1, 2, 2, 2, 3, 3}, 0},
        {{1, 3, 5, 1, 3, 5, 1, 3, 5, 7, 12}, 11},
        {{12, 12, 12, 1, 1, 1, 2, 2, 2}, 0},
        {{4, 4, 4, 2, 2, 2, 5, 5, 5, 12}, 10},
    };
    for (const SCase& c : cases) {
        CLocMgrFingering fingerings(nullptr);
        for (int digit : c.digits)
            fingerings.AddItem(0, SizedRect(10, 10, 8, 12), digit);
        // The rule needs the full set of items, so it is applied here and not while adding. The
        // export test below skips Sort, and its three unrepeated numbers all come out.
        fingerings.Sort();
        EXPECT_EQ(fingerings.GetCount(), c.kept);
    }
}

TEST(SmallLocatorsTest, FingeringsExportTheirDecimalTextAtTwiceTheStaffsMeanHeight)
{
    CLocMgrFingering fingerings(nullptr);
    // The heights 10 and 13 on staff 0 have a whole-number mean of 11, which gives 22 and not 23.
    // Staff 1 has its own mean of 20, which gives 40. Items leave in the order they were added,
    // not from left to right.
    fingerings.AddItem(0, SizedRect(50, 10, 8, 10), 0);
    fingerings.AddItem(0, SizedRect(20, 10, 8, 13), -3);
    fingerings.AddItem(1, SizedRect(20, 90, 8, 20), 4);
    test::CRecordingBuilder builder;
    fingerings.ExportAll(builder, 1);
    EXPECT_EQ(builder.m_log, (std::vector<std::string>{
                                 "SetCursorToStave 1 0",
                                 "AddText 1 [50 10 58 20] \"0\" 22 false",
                                 "AddText 1 [20 10 28 23] \"-3\" 22 false",
                                 "SetCursorToStave 1 1",
                                 "AddText 1 [20 90 28 110] \"4\" 40 false",
                             }));
}

TEST(SmallLocatorsTest, OverlapsDigitAtSixHundredPerMilleOfTheItem)
{
    CLocMgrFingering fingerings(nullptr);
    fingerings.AddItem(0, SizedRect(100, 100, 10, 10), 1);
    // The share is taken of the stored item, not of the rectangle asked about, so a huge rectangle
    // that covers the item counts. Shifted by 4 columns, 60 of 100 pixels are shared, which is
    // exactly 600 per mille and enough. Shifted by 5, only 50 are.
    EXPECT_TRUE(fingerings.OverlapsDigit(SizedRect(0, 0, 500, 500)));
    EXPECT_TRUE(fingerings.OverlapsDigit(SizedRect(104, 100, 10, 10)));
    EXPECT_FALSE(fingerings.OverlapsDigit(SizedRect(105, 100, 10, 10)));
}

TEST(SmallLocatorsTest, JumpsExportSegnoAndCodaOnly)
{
    CLocMgrJumps jumps(nullptr);
    // S is written as 6 and C as 8. The D between them is counted as an item but writes no line.
    jumps.AddKindItem(0, SizedRect(30, 0, 5, 5), 'S');
    jumps.AddKindItem(0, SizedRect(20, 0, 5, 5), 'D');
    jumps.AddKindItem(0, SizedRect(10, 0, 5, 5), 'C');
    test::CRecordingBuilder builder;
    jumps.ExportAll(builder, 0);
    EXPECT_EQ(builder.m_log, (std::vector<std::string>{
                                 "SetCursorToStave 0 0",
                                 "AddJump 0 [30 0 35 5] 6",
                                 "AddJump 0 [10 0 15 5] 8",
                             }));
}

TEST(SmallLocatorsTest, EachLocatorExportsToItsCreator)
{
    test::CRecordingBuilder builder;
    CLocMgrClef clefs(nullptr);
    // 0x81 is written whole, as 129, so the 0x80 bit reaches the builder.
    clefs.AddItem(0, SizedRect(1, 2, 3, 4), 0x81);
    clefs.ExportAll(builder, 0);
    CLocMgrMeasureRepeat repeats(nullptr);
    repeats.AddKindItem(0, SizedRect(1, 2, 3, 4), 1);
    repeats.ExportAll(builder, 0);
    CLocMgrMultiMeasureRests rests(nullptr);
    rests.AddItem(0, SizedRect(1, 2, 3, 4), 12);
    rests.ExportAll(builder, 0);
    CLocMgrTrill trills(nullptr);
    trills.AddTrill(0, SizedRect(1, 2, 3, 4));
    trills.ExportAll(builder, 0);
    CLocMgrLongPedal pedals(nullptr);
    std::vector<int> steps = {40, 20};
    pedals.AddLongPedal(0, SizedRect(1, 2, 3, 4), steps);
    // Changing the caller's vector after the call must not reach the pedal, which still exports 40
    // and 20: the item holds its own copy of the steps.
    steps.push_back(99);
    pedals.ExportAll(builder, 0);
    CLocMgrGraceNotes graces(nullptr);
    TLocMgrGraceNoteItem* grace = graces.AddGraceNote(0, SizedRect(7, 2, 3, 4));
    ASSERT_NE(grace, nullptr);
    // A grace note is written by way of its stems: 131 is the position of the first note on the
    // first stem. The item added at 70 gets no stem and leaves no line in the log.
    grace->stems.emplace_back();
    grace->stems.back().GetNote(0).position = 131;
    graces.AddGraceNote(0, SizedRect(70, 2, 3, 4));
    TLocMgrGraceNoteItem* appoggiatura = graces.AddGraceNote(0, SizedRect(170, 2, 3, 4));
    ASSERT_NE(appoggiatura, nullptr);
    appoggiatura->stems.emplace_back();
    appoggiatura->stems.back().GetNote(0).position = 129;
    // This flag sends the item to AddAppoggiatura, together with its length code. It is logged
    // before the grace note at 7, although that one was added first.
    appoggiatura->appoggiatura = true;
    appoggiatura->lengthCode = 6;
    graces.ExportAll(builder, 0);
    CLocMgrText texts(nullptr);
    // The text item leaves no line of its own in the expected list.
    texts.AddItem(0, SizedRect(1, 2, 3, 4), 0);
    texts.ExportAll(builder, 0);
    std::vector<std::string> creators;
    // The cursor moves are left out, so that the list below holds only the calls that create
    // something.
    for (const std::string& line : builder.m_log) {
        if (line.rfind("SetCursorToStave", 0) != 0)
            creators.push_back(line);
    }
    EXPECT_EQ(creators, (std::vector<std::string>{
                            "AddClef 0 [1 2 4 6] 129",
                            "AddMeasureRepeat 0 [1 2 4 6] 1",
                            "AddMultiMeasureRest 0 [1 2 4 6] 12",
                            "AddTrill 0 [1 2 4 6]",
                            "AddLongPedal 0 [1 2 4 6] (40 20)",
                            "AddAppoggiatura 0 170 129 6",
                            "AddGraceNotes 0 7 131",
                        }));
}

TEST(SmallLocatorsTest, GraceNotesRefusedAtHalfTheSmallerArea)
{
    CLocMgrGraceNotes graces(nullptr);
    ASSERT_NE(graces.AddGraceNote(0, SizedRect(0, 0, 1000, 1)), nullptr);
    // 500 of the 1000 pixels of the smaller rectangle: refused.
    EXPECT_EQ(graces.AddGraceNote(0, SizedRect(500, 0, 2000, 1)), nullptr);
    // 499 of 1000: added.
    EXPECT_NE(graces.AddGraceNote(0, SizedRect(501, 0, 1000, 1)), nullptr);
    // Refused notes are not stored, so only the first and the one at 501 count.
    EXPECT_EQ(graces.GetCount(), 2);
    // A small note half inside a large one is refused by its own area.
    EXPECT_EQ(graces.AddGraceNote(0, SizedRect(-5, 0, 10, 1)), nullptr);
    // An empty rectangle has no area to share, and AddGraceItem still returns an item for it.
    EXPECT_NE(graces.AddGraceItem(0, CRect(0, 0, 0, 0)), nullptr);
}

TEST(SmallLocatorsTest, TrillsTouchingAlongAnEdgeDoNotOverlap)
{
    CLocMgrTrill trills(nullptr);
    trills.AddTrill(0, SizedRect(10, 10, 10, 10));
    // The item covers columns and rows 10 to 19, so a rectangle that starts at 20 or ends at 10
    // shares no pixel with it. The one at (19, 19) shares exactly one, and that is enough.
    EXPECT_FALSE(trills.Overlaps(SizedRect(20, 10, 5, 5)));
    EXPECT_FALSE(trills.Overlaps(SizedRect(10, 0, 5, 10)));
    EXPECT_TRUE(trills.Overlaps(SizedRect(19, 19, 5, 5)));
    EXPECT_TRUE(trills.Overlaps(SizedRect(0, 0, 50, 50)));
}

TEST(SmallLocatorsTest, ATrebleStartClefMasksASixthMoreAboveAndBelow)
{
    test::CRlePictureFixture fixture(test::NewPaperBilevel(64, 120));
    ImageRecord* page = fixture.Picture();
    TStaveTable staves;
    CLocPageMask mask(&fixture.Page());
    ASSERT_TRUE(mask.Build(&page, staves, 3));
    // The page is inked solid only after the mask is built, so any white found later was put there
    // by MaskItems.
    test::InkRect(page, 0, 0, 64, 120);

    CLocMgrClef clefs(nullptr);
    // The boxes are 60 rows high and each fills one whole byte column: 1, 4 and 6. A sixth is 10
    // rows, so the first clef clears rows 20 to 99. The one with the 0x80 bit and the one of value
    // 2 clear just their own rows, 30 to 89.
    clefs.AddItem(0, CRect(8, 30, 16, 90), 1);
    clefs.AddItem(0, CRect(32, 30, 40, 90), 0x81);
    clefs.AddItem(0, CRect(48, 30, 56, 90), 2);
    clefs.MaskItems(mask);
    // A set bit is paper, so 0xFF means that all eight pixels of the byte are white.
    const auto paper = [&](int byte, int y) { return GetImageRow(page, y)[byte] == 0xFF; };
    EXPECT_TRUE(paper(1, 20));
    EXPECT_TRUE(paper(1, 99));
    EXPECT_FALSE(paper(1, 19));
    EXPECT_FALSE(paper(1, 100));
    EXPECT_FALSE(paper(4, 29));
    EXPECT_TRUE(paper(4, 30));
    EXPECT_FALSE(paper(4, 90));
    EXPECT_FALSE(paper(6, 29));
    EXPECT_TRUE(paper(6, 89));
}

// A treble clef whose 8 below the staff, right of the clef's box or centred
// under it, marks it an octave lower; the mark is masked with it. Staff
// lines' top rows at 240 + 20 k, two rows thick; the clef's box from 40 to
// 94.
TEST(SmallLocatorsTest, ATrebleClefWithAnEightBelowSoundsAnOctaveLower)
{
    // The value is what the clef is added with, and the kind is what it must hold once it has been
    // masked.
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        int value;
        int kind;
    };
    // The bottom line is at 320 and a space is 20 rows, so the centred 8 that ends at 374 reaches
    // 54 rows, or 2.7 spaces, below it. The blurred ball ends at 358, which is 38 rows or 1.9
    // spaces. In the joined case the ink narrows from 26 to 14 columns at row 358, the waist where
    // the mark begins.
    const std::vector<SCase> cases = {
        {"a plain treble clef", {}, CClefChunk::kTreble, CClefChunk::kTreble},
        {"an 8 under the clef's right", {QRect(88, 324, 16, 24)}, CClefChunk::kTreble, CClefChunk::kTrebleOctaveDown},
        {"a speck there", {QRect(88, 324, 3, 3)}, CClefChunk::kTreble, CClefChunk::kTreble},
        // The clef's tail crosses the bottom line down to its ball; an 8
        // centred under the clef touches the ball and reaches 2.7 spaces
        // below the staff.
        {"an 8 centred under the clef, touching its ball", {QRect(60, 318, 14, 56)}, CClefChunk::kTreble,
         CClefChunk::kTrebleOctaveDown},
        // A plain clef's ball that the scan's blur drew 1.9 spaces below
        // the staff, a fifth of a space past the mark's depth.
        {"a blurred ball just past the mark's depth", {QRect(60, 318, 14, 40)}, CClefChunk::kTreble,
         CClefChunk::kTreble},
        // A scan's blur joins the end of the tail's curve, wider than a
        // space, to an 8 below it (Verovio's scanned trecento pages): the
        // mark begins at the join's waist, not at the ball's depth.
        {"an 8 joined to the wide end of the tail's curve", {QRect(52, 318, 26, 40), QRect(60, 358, 14, 20)},
         CClefChunk::kTreble, CClefChunk::kTrebleOctaveDown},
        {"an 8 under a bass clef", {QRect(88, 324, 16, 24)}, CClefChunk::kBass, CClefChunk::kBass},
        {"an 8 under a clef change", {QRect(88, 324, 16, 24)}, CClefChunk::kTreble | 0x80,
         CClefChunk::kTreble | 0x80},
    };
    for (const SCase& c : cases) {
        test::SStaffPageLayout layout;
        layout.width = 600;
        layout.height = 500;
        test::SDrawnStaff staff;
        staff.top = 240;
        staff.spacing = 20;
        staff.thickness = 2;
        staff.left = 30;
        staff.right = 570;
        layout.staves.push_back(staff);
        layout.blocks = c.blocks;
        // Each case draws a new page, since masking changes the picture. The store and the mask
        // below hold pointers into it, so it is declared before them and destroyed after them.
        test::CLocatorPage drawn(layout);
        ASSERT_TRUE(drawn.IsReady()) << c.name;
        CLocPage store(&drawn.m_recognizer.m_rlePage, &drawn.m_recognizer.m_staffLinesReader, &drawn.m_recognizer);
        const TStaveRecord& record = drawn.m_recognizer.m_pStaveTable->staves[0];
        store.SetStaveParams(0, &record, &drawn.m_recognizer.m_pageGeometry, 20, 20, record.lineInk);
        ImageRecord* image = drawn.m_image.get();
        CLocPageMask mask(&drawn.m_recognizer.m_rlePage);
        ASSERT_TRUE(mask.Build(&image, *drawn.m_recognizer.m_pStaveTable, 3)) << c.name;

        store.m_clefs.AddItem(0, CRect(40, 220, 94, 340), c.value);
        // This call both whitens the clef and decides whether an 8 belongs to it, so the value is
        // read only afterwards.
        store.m_clefs.MaskItems(mask);
        const auto& clef = static_cast<const TLocMgrValueItem&>(*store.m_clefs.GetAt(0));
        EXPECT_EQ(clef.value, c.kind) << c.name;
        if (c.kind == CClefChunk::kTrebleOctaveDown) {
            // Pixels are packed eight to a byte with the leftmost in the top bit: x = 100 is byte
            // 12, bit mask 0x08.
            const auto paper = [&](int x, int y) { return (GetImageRow(image, y)[x / 8] & (0x80 >> (x % 8))) != 0; };
            // Column 100 is right of the clef's box, which ends at 94, but inside the 8 drawn over
            // columns 88 to 103. White there shows that the mark went with the clef.
            EXPECT_TRUE(paper(100, 330)) << c.name;
        }
    }
}

} // namespace
} // namespace ov
