/*
 * Checks the actions that remove the current item of a list widget or move it up or down. The
 * actions are function objects made for one list. They read its current row when called, do
 * nothing at the ends or without a current row, and must also survive the list.
 */
#include "QtKit/ListBoxes/ListEditActions.h"

#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// A list of "a", "b", "c" and its three actions.
class ListEditActionsTest : public testing::Test {
protected:
    void SetUp() override { m_list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}); }

    std::string Texts() const
    {
        std::string texts;
        for (int row = 0; row < m_list.count(); ++row)
            texts += m_list.item(row)->text().toStdString();
        return texts;
    }

    QListWidget m_list;
};

TEST_F(ListEditActionsTest, ActionsEditAroundTheCurrentRow)
{
    const auto remove = MakeRemoveCurrentItemAction(&m_list);
    const auto up = MakeMoveCurrentItemUpAction(&m_list);
    const auto down = MakeMoveCurrentItemDownAction(&m_list);
    // Each row starts from the list that the row before it left, so their order matters. Up from
    // row 1 turns "abc" into "bac", and down from row 0 restores it. A moved item stays current.
    // -1 means no current row, and -2 that the row after the call is not checked.
    const struct {
        int current;
        const std::function<void()>* action;
        std::string texts;
        int currentAfter;
    } cases[] = {
        {-1, &remove, "abc", -1}, {-1, &up, "abc", -1},  {-1, &down, "abc", -1},
        {0, &up, "abc", 0},       {2, &down, "abc", 2},  {1, &up, "bac", 0},
        {0, &down, "abc", 1},     {1, &down, "acb", 2},  {2, &up, "abc", 1},
        {1, &remove, "ac", -2},   {1, &remove, "a", -2}, {0, &remove, "", -2},
        {-1, &remove, "", -1},
    };
    for (const auto& entry : cases) {
        // Sets the row anew each time, as the call before may have moved or removed the current
        // item.
        m_list.setCurrentRow(entry.current);
        (*entry.action)();
        EXPECT_EQ(Texts(), entry.texts) << entry.current;
        if (entry.currentAfter != -2) {
            EXPECT_EQ(m_list.currentRow(), entry.currentAfter) << entry.current;
        }
    }
}

TEST_F(ListEditActionsTest, ActionsOfAGoneListDoNothing)
{
    auto list = std::make_unique<QListWidget>();
    list->addItem(QStringLiteral("x"));
    const auto remove = MakeRemoveCurrentItemAction(list.get());
    const auto up = MakeMoveCurrentItemUpAction(list.get());
    // The actions still exist after their list is gone. Calling them must have no effect.
    list.reset();
    remove();
    up();
}

} // namespace
} // namespace ov
