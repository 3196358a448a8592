// One command's list of atoms: merging of continued changes, the inverse,
// and applying with a failing atom.

#include "Score/Operations/MultiOperation.h"

#include "Score/Operations/OperationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::CFakeSetValue;
using test::FakeValueModel;

// Checks how CMultiOperation collects the atoms of one command. Add joins an atom to an earlier
// one when both share a nonzero merge kind and a target and the new change starts at the value
// where the earlier one ended; otherwise the atom is kept separately. The other tests cover the
// inverse, built from the atoms' inverses in reverse, and Apply, which goes on to the remaining
// atoms when one fails. CFakeSetValue atoms over a FakeValueModel take the place of real edits.
struct MultiOperationMergeCase {
    const char* name;
    // id, old, new of each atom in order.
    std::vector<std::vector<int>> atoms;
    DWORD mergeKind;
    std::vector<std::string> kept;
};

class MultiOperationMergeTest : public testing::TestWithParam<MultiOperationMergeCase> {};

TEST_P(MultiOperationMergeTest, KeepsOnlyTheChangesThatDoNotContinue)
{
    FakeValueModel model;
    CMultiOperation command(44090);
    for (const std::vector<int>& atom : GetParam().atoms) {
        command.Add(std::make_unique<CFakeSetValue>(model, static_cast<DWORD>(atom[0]), atom[1], atom[2],
                                                    GetParam().mergeKind));
    }
    std::vector<std::string> kept;
    for (int index = 0; index < command.GetCount(); ++index)
        kept.push_back(static_cast<const CFakeSetValue&>(command.GetAtom(index)).Describe());
    EXPECT_EQ(kept, GetParam().kept);
}

// A merged atom stays in the earlier one's place and spans both changes: 0->10 and 10->20 become
// 0->20, ahead of set2. In the third case the first change ends at 10 and the next begins at 25,
// so both remain.
const MultiOperationMergeCase kMergeCases[] = {
    { "TwoMovesOfOneChunk", { { 1, 0, 10 }, { 1, 10, 20 } }, COperation::kMergeMeasureChunkMove, { "set1:0->20" } },
    { "SearchSkipsOtherTargets",
      { { 1, 0, 10 }, { 2, 0, 5 }, { 1, 10, 20 } },
      COperation::kMergeMeasureChunkMove,
      { "set1:0->20", "set2:0->5" } },
    { "ChangeThatDoesNotContinueStaysSeparate",
      { { 1, 0, 10 }, { 1, 25, 30 } },
      COperation::kMergeMeasureChunkMove,
      { "set1:0->10", "set1:25->30" } },
    { "KindZeroNeverMerges", { { 1, 0, 10 }, { 1, 10, 20 } }, COperation::kMergeNone, { "set1:0->10", "set1:10->20" } },
};

INSTANTIATE_TEST_SUITE_P(Merging, MultiOperationMergeTest, testing::ValuesIn(kMergeCases),
                         [](const testing::TestParamInfo<MultiOperationMergeCase>& info) { return info.param.name; });

TEST(MultiOperationTest, MergeKindsAreTheFamiliesNumbers)
{
    // The numbers are fixed and 3 is not among them; renumbering a kind breaks this test.
    const DWORD kinds[] = { COperation::kMergeNone,         COperation::kMergeMeasureChunkMove,
                            COperation::kMergeSystemResize, COperation::kMergeStemHeight,
                            COperation::kMergeVerticalPosition, COperation::kMergeShapePoint,
                            COperation::kMergeSpanProperty, COperation::kMergeNoteParam };
    EXPECT_EQ(std::vector<DWORD>(std::begin(kinds), std::end(kinds)), (std::vector<DWORD>{ 0, 1, 2, 4, 5, 6, 7, 8 }));
}

TEST(MultiOperationTest, InverseHoldsTheInversesInReverseOrder)
{
    FakeValueModel model;
    CMultiOperation command(CString("Move"));
    command.Add(std::make_unique<CFakeSetValue>(model, 1, 0, 1));
    command.Add(std::make_unique<CFakeSetValue>(model, 2, 0, 2));
    command.Add(std::make_unique<CFakeSetValue>(model, 3, 0, 3));
    // The inverse is a separate command whose atoms run 3, 2, 1 with old and new exchanged. Its
    // name is given as text, so its name id is 0.
    const std::unique_ptr<COperation> inverse = command.CreateInverse();
    const auto& inverted = static_cast<const CMultiOperation&>(*inverse);
    EXPECT_EQ(std::string(inverted.GetName()), "Move - inverted");
    EXPECT_EQ(inverted.GetNameId(), 0u);
    std::vector<std::string> atoms;
    for (int index = 0; index < inverted.GetCount(); ++index)
        atoms.push_back(static_cast<const CFakeSetValue&>(inverted.GetAtom(index)).Describe());
    EXPECT_EQ(atoms, (std::vector<std::string>{ "set3:3->0", "set2:2->0", "set1:1->0" }));
    EXPECT_EQ(command.GetCount(), 3) << "the inverted command is unchanged";
}

TEST(MultiOperationTest, ApplyGoesOnAfterAFailingAtomAndReportsIt)
{
    FakeValueModel model;
    // Value 2 is left out, which makes the second atom fail. Atoms 1 and 3 are applied all the
    // same and not rolled back.
    model.values = { { 1, 0 }, { 3, 0 } };
    CMultiOperation command(44009);
    command.Add(std::make_unique<CFakeSetValue>(model, 1, 0, 1));
    command.Add(std::make_unique<CFakeSetValue>(model, 2, 0, 2));
    command.Add(std::make_unique<CFakeSetValue>(model, 3, 0, 3));
    EXPECT_FALSE(command.Apply());
    EXPECT_EQ(model.State(), "1=1 3=3");
    // With value 2 present the whole command succeeds, although 1 and 3 already hold their new
    // values.
    model.values[2] = 0;
    EXPECT_TRUE(command.Apply());
    // Two Apply calls must give each atom at least two forgets, the one that failed at first
    // included.
    for (int index = 0; index < command.GetCount(); ++index)
        EXPECT_GE(static_cast<const CFakeSetValue&>(command.GetAtom(index)).forgets, 2);
}

} // namespace
} // namespace ov
