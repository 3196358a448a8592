/*
 * Checks that global atoms are counted per string regardless of letter case, and that strings of
 * unusable length get none.
 */
#include "Mac/MacMFC/WinApi/WinApiAtoms.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

TEST(WinApiAtomsTest, AStringKeepsItsAtomWhileItIsReferenced)
{
    const ATOM first = GlobalAddAtomA("AtomTestService");
    ASSERT_GE(first, 0xC000);
    EXPECT_EQ(GlobalAddAtomA("atomtestSERVICE"), first) << "letter case does not count";
    const ATOM other = GlobalAddAtomA("AtomTestTopic");
    EXPECT_NE(other, 0);
    EXPECT_NE(other, first);

    // Two adds made two references, so one is left here. The next add makes it two again, and the
    // two deletes after it use them up.
    EXPECT_EQ(GlobalDeleteAtom(first), 0);
    EXPECT_EQ(GlobalAddAtomA("AtomTestService"), first) << "one reference was left";
    EXPECT_EQ(GlobalDeleteAtom(first), 0);
    EXPECT_EQ(GlobalDeleteAtom(first), 0);
    EXPECT_EQ(GlobalDeleteAtom(first), first) << "gone after its last reference";
    EXPECT_EQ(GlobalDeleteAtom(other), 0);
}

TEST(WinApiAtomsTest, EmptyAndOverlongStringsGetNoAtom)
{
    EXPECT_EQ(GlobalAddAtomA(nullptr), 0);
    EXPECT_EQ(GlobalAddAtomA(""), 0);
    EXPECT_EQ(GlobalAddAtomA(std::string(256, 'a').c_str()), 0);
    const ATOM longest = GlobalAddAtomA(std::string(255, 'a').c_str());
    EXPECT_NE(longest, 0);
    EXPECT_EQ(GlobalDeleteAtom(longest), 0);
    // A failed delete returns the atom itself, and success returns 0.
    EXPECT_EQ(GlobalDeleteAtom(0x1234), 0x1234);
}

} // namespace
} // namespace ov
