/*
 * Pins the values that the start-up accessors return before other code changes them. The first
 * test reads each table element by element, so a changed default is reported with its index, and
 * the second shows that repeated calls reach one object.
 */
#include "Mac/MacMFC/App/StartupData.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(StartupDataTest, ValuesBeforeAnythingChangesThem)
{
    EXPECT_STREQ(AfxLanguageCode(), "eng");
    EXPECT_TRUE(AfxEmptyString().IsEmpty());

    const CArray<int, int>& styles = AfxWindowStyleTable();
    const int expectedStyles[] = {2, 16, 4, 8, 128, 32, 64};
    // The size is asserted, not just expected, so a shorter table stops the test before the loop
    // indexes beyond it.
    ASSERT_EQ(styles.GetSize(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(styles[i], expectedStyles[i]) << i;

    const CArray<InsertionToolRecord>& tools = AfxInsertionToolList();
    const UINT expectedTools[] = {16528, 16436, 16574, 16575, 16504, 16505};
    ASSERT_EQ(tools.GetSize(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tools[i].nCommandID, expectedTools[i]) << i;

    for (const CString& text : AfxExpressionTexts())
        EXPECT_TRUE(text.IsEmpty());
    for (const CString& text : AfxInstrumentTemplateTexts())
        EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(AfxExpressionTexts().size(), 128u);

    const std::array<CSize, 4> sizes = {CSize(68, 30), CSize(44, 44), CSize(30, 30), CSize(30, 45)};
    EXPECT_EQ(AfxToolButtonSizes(), sizes);
}

TEST(StartupDataTest, EachAccessorGivesTheSameObject)
{
    EXPECT_EQ(&AfxLanguageCode(), &AfxLanguageCode());
    EXPECT_EQ(&AfxInsertionToolList(), &AfxInsertionToolList());
    // Appending the entries on each call would make a second call in the process report 14.
    EXPECT_EQ(AfxWindowStyleTable().GetSize(), 7) << "filled once";
}

} // namespace
} // namespace ov
