/*
 * Checks that the font list is refilled with the Latin families that Qt reports, in byte order.
 */
#include "QtKit/FontFamilyList.h"

#include <gtest/gtest.h>

#include <QtGui/QFontDatabase>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <list>

namespace ov {
namespace {

TEST(FontFamilyListTest, FontFamiliesAreSortedByteWise)
{
    // The old entry shows that filling replaces the contents and does not append to them.
    std::list<CString> families = {"stale entry"};
    FillFontFamilyList(families);
    const QStringList expected = QFontDatabase().families(QFontDatabase::Latin);
    ASSERT_EQ(families.size(), static_cast<std::size_t>(expected.size()));
    EXPECT_EQ(std::find(families.begin(), families.end(), CString("stale entry")), families.end());
    // Compares neighbours by bytes, so "Z" (0x5A) comes before "a" (0x61). Equal neighbours are
    // allowed, and the first condition covers an empty list.
    for (auto it = families.begin(); it != families.end() && std::next(it) != families.end(); ++it)
        EXPECT_LE(std::strcmp(*it, *std::next(it)), 0) << *it << " before " << *std::next(it);
}

} // namespace
} // namespace ov
