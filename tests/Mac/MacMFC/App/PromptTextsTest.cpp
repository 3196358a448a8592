/*
 * Checks where prompt texts come from: the string table first, then built-in English texts for
 * certain framework ids, and otherwise an empty string.
 */
#include "Mac/MacMFC/App/PromptTexts.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(PromptTextsTest, FrameworkPromptsWithoutTableTextHaveEnglishTexts)
{
    for (UINT id : {61698u, 61700u, 61705u, 61728u, 61729u, 61730u, 61731u, 61732u, 61872u, 61875u, 61879u}) {
        CString table;
        table.LoadString(id);
        // Guards the premise: once the table has this text, the next check would no longer test
        // the built-in one.
        ASSERT_TRUE(table.IsEmpty()) << id << " has a text in the string table now";
        EXPECT_FALSE(AfxLoadPromptString(id).IsEmpty()) << id;
    }
    EXPECT_STREQ(AfxLoadPromptString(61700), "Failed to create an empty document.");
    // Find returns -1 when the placeholder is absent.
    EXPECT_NE(AfxLoadPromptString(61729).Find("%1"), -1) << "load failures name the file";
    EXPECT_NE(AfxLoadPromptString(61698).Find("%1"), -1) << "a failed save names the file";
}

TEST(PromptTextsTest, TableTextsComeFirstAndOtherIdsStayEmpty)
{
    EXPECT_STREQ(AfxLoadPromptString(61858), "File was not found");
    EXPECT_TRUE(AfxLoadPromptString(61880).IsEmpty());
    EXPECT_TRUE(AfxLoadPromptString(0xFFFF).IsEmpty());
}

} // namespace
} // namespace ov
