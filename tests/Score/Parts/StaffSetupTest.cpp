// The New score dialog's staff set-up: the first state and the copy of a
// system template into the set-up record, with the variant's values, the
// fields' widths and the entries past the template reset.

#include "Score/Parts/StaffSetup.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// The Piano system type: 4 systems on Letter pages, 5 on A4 pages, two
// staves, four measures; the A4 variant spaces the staves differently here
// so that the variant shows.
SSystemTemplate PianoTemplate()
{
    // Checks how a system template becomes a staff set-up record. InitStaffSetup gives the record
    // its first state, then CopySystemTemplate picks a template by index and a column of values by
    // variant, writes the header and the staves, and returns 1, or returns 0 and leaves the record
    // alone when the index is outside the list. PianoTemplate supplies the source that most tests
    // start from or widen, and ExpectReset checks the rows the copy did not fill.
    SSystemTemplate piano;
    piano.name = "IDR_ST_SYSTEM_PIANO";
    piano.file = "Piano.tpl";
    piano.headerVariants = { 4, 5 };
    piano.staffCount = 2;
    piano.headerB = 4;
    // A row holds the line spacing for variants 0 and 1, the template row, the spacing below for
    // variants 0 and 1, the grouping flags, the clef and the key. Variant 1 of this staff
    // therefore reads 41 and 300 where variant 0 reads 43 and 316.
    piano.staves[0] = { 43, 41, 0, 316, 300, 0x0303, 1, 0 };
    piano.staves[1] = { 43, 41, 1, 392, 380, 0x0505, 2, 0 };
    return piano;
}

// Checks the rows from the given index to the end of the record. These are the values the copy
// leaves in unused rows; they differ from the first state, where row 0 has grouping flags 7.
void ExpectReset(const SStaffSetupRecord& record, std::size_t from)
{
    for (std::size_t staff = from; staff < record.staves.size(); ++staff) {
        SCOPED_TRACE(staff);
        const SNewStaffSetup& entry = record.staves[staff];
        EXPECT_EQ(entry.lineSpacing, 100);
        EXPECT_EQ(entry.templateRow, 0);
        EXPECT_EQ(entry.spacingBelow, 200);
        EXPECT_EQ(entry.groupingFlags, 0u);
        EXPECT_EQ(entry.clef, 1);
        EXPECT_EQ(entry.key, 0);
    }
}

TEST(StaffSetupTest, TheFirstStateHasOneStaffAndThreeMeasures)
{
    SStaffSetupRecord record;
    InitStaffSetup(record);
    EXPECT_EQ(record.staffCount, 1);
    EXPECT_EQ(record.headerB, 3);
}

TEST(StaffSetupTest, APianoTemplateIsCopiedInTheChosenVariant)
{
    // The default template in front makes the index count: a copy that took the first entry would
    // not yield two staves with Piano's values.
    const std::vector<SSystemTemplate> templates = { SSystemTemplate(), PianoTemplate() };
    struct Case {
        int variant;
        int headerA;
        int lineSpacing;
        int spacingBelow[2];
    };
    // Only variant 1 selects the second values. Variant 2 has no column of its own and falls back
    // to those of variant 0.
    for (const Case& c : { Case{ 1, 5, 41, { 300, 380 } }, Case{ 0, 4, 43, { 316, 392 } },
                           Case{ 2, 4, 43, { 316, 392 } } }) {
        SCOPED_TRACE(c.variant);
        SStaffSetupRecord record;
        InitStaffSetup(record);
        // Dirties a row past the template's two staves, so the reset check below fails if the copy
        // leaves old rows as they were.
        record.staves[7].clef = 9;
        ASSERT_EQ(CopySystemTemplate(record, templates, 1, c.variant), 1);
        EXPECT_EQ(record.headerA, c.headerA);
        EXPECT_EQ(record.staffCount, 2);
        EXPECT_EQ(record.headerB, 4);
        const int rows[] = { 0, 1 };
        const DWORD flags[] = { 0x0303, 0x0505 };
        const int clefs[] = { 1, 2 };
        for (std::size_t staff = 0; staff < 2; ++staff) {
            SCOPED_TRACE(staff);
            const SNewStaffSetup& entry = record.staves[staff];
            EXPECT_EQ(entry.lineSpacing, c.lineSpacing);
            EXPECT_EQ(entry.templateRow, rows[staff]);
            EXPECT_EQ(entry.spacingBelow, c.spacingBelow[staff]);
            EXPECT_EQ(entry.groupingFlags, flags[staff]);
            EXPECT_EQ(entry.clef, clefs[staff]);
            EXPECT_EQ(entry.key, 0);
        }
        ExpectReset(record, 2);
    }
}

// The header and spacing below keep 16 bits (0x12345 becomes 0x2345), as do the flags (0xABCDEF
// becomes 0xCDEF). Line spacing and template row keep 8, so 0x1FF reads as 255 and 0x302 as 2.
// Clef and key keep their sign.
TEST(StaffSetupTest, FieldsKeepTheLowBitsOfTheTemplatesValues)
{
    SSystemTemplate wide = PianoTemplate();
    wide.headerVariants = { 0x12345, 0x12345 };
    wide.staves[0] = { 0x1FF, 0x1FF, 0x302, 0x12345, 0x12345, 0xABCDEF, -3, -7 };
    SStaffSetupRecord record;
    ASSERT_EQ(CopySystemTemplate(record, { wide }, 0, 0), 1);
    EXPECT_EQ(record.headerA, 0x2345);
    EXPECT_EQ(record.staves[0].lineSpacing, 0xFF);
    EXPECT_EQ(record.staves[0].templateRow, 0x02);
    EXPECT_EQ(record.staves[0].spacingBelow, 0x2345);
    EXPECT_EQ(record.staves[0].groupingFlags, 0xCDEFu);
    EXPECT_EQ(record.staves[0].clef, -3);
    EXPECT_EQ(record.staves[0].key, -7);
}

TEST(StaffSetupTest, ATemplateOfFortyStavesCopiesThirtyTwoAndResetsTheRest)
{
    SSystemTemplate large = PianoTemplate();
    large.staffCount = 40;
    for (auto& staff : large.staves)
        staff = { 50, 50, 3, 250, 250, 0x0101, 2, 1 };
    SStaffSetupRecord record;
    ASSERT_EQ(CopySystemTemplate(record, { large }, 0, 0), 1);
    EXPECT_EQ(record.staffCount, 32);
    for (std::size_t staff = 0; staff < 32; ++staff) {
        SCOPED_TRACE(staff);
        EXPECT_EQ(record.staves[staff].lineSpacing, 50);
        EXPECT_EQ(record.staves[staff].clef, 2);
    }
    ExpectReset(record, 32);

    // A negative count is raised to 0. The record still holds the 32 staves copied above, so this
    // also shows that they are cleared.
    large.staffCount = -4;
    ASSERT_EQ(CopySystemTemplate(record, { large }, 0, 0), 1);
    EXPECT_EQ(record.staffCount, 0);
    ExpectReset(record, 0);
}

TEST(StaffSetupTest, AnIndexOutsideTheListChangesNothing)
{
    SStaffSetupRecord record;
    InitStaffSetup(record);
    for (const int index : { -1, 1, 20 }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(CopySystemTemplate(record, { PianoTemplate() }, index, 0), 0);
        EXPECT_EQ(record.staffCount, 1);
        EXPECT_EQ(record.headerB, 3);
        // 7 comes from InitStaffSetup, while a reset row would have 0, so this shows that a
        // refused index does not reset the rows either.
        EXPECT_EQ(record.staves[0].groupingFlags, 7u);
    }
}

} // namespace
} // namespace ov
