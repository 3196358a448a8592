#include "net-trainer/TextReading.h"

#include <gtest/gtest.h>

namespace ov::trainer {
namespace {

TEST(TextReadingTest, CharactersRightAreTheLineLessTheEditsWithLookAlikesEqual)
{
    const std::vector<std::vector<int>> groups = { { 68, 36 }, { 77, 42, 18, 93 } };
    const struct {
        std::vector<int> truth;
        std::vector<int> read;
        int right;
    } cases[] = {
        { { 34, 77, 77 }, { 34, 77, 77 }, 3 }, // all read
        { { 34, 77, 77 }, { 34, 42, 18 }, 3 }, // l read as I and 1
        { { 68, 80 }, { 36, 80 }, 2 }, // c read as C
        { { 34, 77, 77 }, { 34, 77 }, 2 }, // one missed
        { { 34, 77 }, { 34, 15, 77 }, 1 }, // one too many
        { { 34, 66 }, { 35, 67 }, 0 }, // both wrong
        { { 34, 66 }, {}, 0 }, // nothing read
        { {}, { 34 }, 0 }, // nothing to read
        { { 34 }, { 15, 15, 15, 15 }, 0 }, // never below none
    };
    for (const auto& item : cases)
        EXPECT_EQ(CharactersRight(item.truth, item.read, groups), item.right);
}

} // namespace
} // namespace ov::trainer
