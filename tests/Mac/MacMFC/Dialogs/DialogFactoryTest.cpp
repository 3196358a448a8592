/*
 * Checks the id bookkeeping behind dialog factories: a dialog object that registers a factory
 * holds an id of its own while it lives, and one without a factory reports the template id it was
 * given.
 */
#include "Mac/MacMFC/Dialogs/DialogFactory.h"

#include "Mac/MacMFC/Dialogs/TestDialogs.h"

#include <gtest/gtest.h>

#include <memory>

namespace ov {
namespace {

TEST(DialogFactoryTest, FactoriesLiveAsLongAsTheirDialogObjects)
{
    CDialogFactoryRegistry& registry = CDialogFactoryRegistry::Get();
    auto first = std::make_unique<test::CExchangeDialog>();
    test::CExchangeDialog second;
    const int firstId = first->GetDialogId();
    EXPECT_EQ(second.GetDialogId(), firstId + 1) << "ids are handed out in turn";
    ASSERT_NE(registry.Find(firstId), nullptr);
    ASSERT_NE(registry.Find(second.GetDialogId()), nullptr);

    // Destroying one dialog must drop its own factory and leave the other one's findable.
    first.reset();
    EXPECT_EQ(registry.Find(firstId), nullptr);
    EXPECT_NE(registry.Find(second.GetDialogId()), nullptr);

    test::CExchangeDialog third;
    EXPECT_GT(third.GetDialogId(), second.GetDialogId()) << "an id is never given out again";
}

TEST(DialogFactoryTest, ADialogWithoutFactoryKeepsItsTemplateId)
{
    CDialog plain(305);
    EXPECT_EQ(plain.GetDialogId(), 305);
    CDialog noTemplate;
    EXPECT_EQ(noTemplate.GetDialogId(), -1);
    // The id -1 cut to 16 bits is 0xFFFF.
    EXPECT_EQ(noTemplate.GetTemplateName(), MAKEINTRESOURCE(0xFFFF));
}

} // namespace
} // namespace ov
