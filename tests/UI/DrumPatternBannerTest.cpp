// The drum pattern banner: its form, the buttons bound to their commands'
// actions, and the score view that shows it for a part of one percussion
// staff.

#include "UI/DrumPatternBanner.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "Score/Chunks/ClefChunk.h"
#include "UI/ScoreView/Orvella4View.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QAction>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPushButton>

namespace ov {
namespace test {
namespace {

// A score window on a part of one percussion staff.
class DrumPatternBannerTest : public ScoreWindowFixture {
protected:
    void AdjustNewScore(CNewScoreParams& params) override
    {
        // One staff, and a percussion clef on it: the view shows its banner for such a part, so
        // both values are needed before the window opens.
        params.staffCount = 1;
        params.staffClefs[0] = CClefChunk::kPercussion;
    }
    CDrumPatternBanner* Banner()
    {
        // Row 1, column 0 is the score pane of a stacked window. Null comes back both when the
        // pane is missing and when its view has no banner.
        COrvella4View* view = Pane(1, 0);
        return view != nullptr ? view->GetDrumPatternBanner() : nullptr;
    }
};

TEST_F(DrumPatternBannerTest, TheFormHasItsButtonsInOneRowBetweenSpacers)
{
    CDrumPatternBanner banner;
    EXPECT_EQ(banner.objectName(), QStringLiteral("CDrumPatternBanner"));
    EXPECT_EQ(banner.windowTitle(), QStringLiteral("Form"));
    EXPECT_TRUE(banner.autoFillBackground());
    auto* grid = qobject_cast<QGridLayout*>(banner.layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 1);
    // Three buttons in columns 1, 3 and 5, with a spacer on either side of each in columns 0, 2, 4
    // and 6, make seven.
    EXPECT_EQ(grid->columnCount(), 7);
    const struct {
        int column;
        QPushButton* button;
        const char* text;
    } cells[] = { { 1, banner.GetOpenMapButton(), "Open Map" },
                  { 3, banner.GetSavePatternButton(), "Save Pattern" },
                  { 5, banner.GetCancelButton(), "Cancel" } };
    for (const auto& cell : cells) {
        ASSERT_NE(cell.button, nullptr) << cell.text;
        EXPECT_EQ(cell.button->text(), QString::fromUtf8(cell.text));
        // Compares the widget itself, so a second button with the same text in that cell would not
        // pass.
        EXPECT_EQ(grid->itemAtPosition(0, cell.column)->widget(), cell.button) << cell.text;
    }
    for (const int column : { 0, 2, 4, 6 }) {
        // spacerItem() gives null for a cell that holds a widget, which tells the two kinds of
        // cell apart.
        QSpacerItem* spacer = grid->itemAtPosition(0, column)->spacerItem();
        ASSERT_NE(spacer, nullptr) << column;
        // Expanding spacers share the spare width between them, which keeps the buttons spread
        // over the row when the banner grows.
        EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding) << column;
        EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum) << column;
    }
}

TEST_F(DrumPatternBannerTest, AViewOfAPercussionPartShowsTheBannerAndCancelHidesIt)
{
    CDrumPatternBanner* banner = Banner();
    ASSERT_NE(banner, nullptr);
    // isHidden() asks for the banner's own state. Unlike isVisible() it does not depend on whether
    // the windows around it are shown.
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(Pane(0, 0)->GetDrumPatternBanner(), nullptr) << "the image pane has none";
    banner->GetCancelButton()->click();
    EXPECT_TRUE(banner->isHidden());
    // The view goes on returning the same object after Cancel, so a pointer to the banner stays
    // good while it is hidden.
    EXPECT_EQ(Banner(), banner) << "hidden, kept";
}

TEST_F(DrumPatternBannerTest, OpenMapFollowsThePercussionMapCommand)
{
    CDrumPatternBanner* banner = Banner();
    ASSERT_NE(banner, nullptr);
    QAction* action = AfxGetCommandActions()->FindAction(CDrumPatternBanner::kCommandOpenMap);
    ASSERT_NE(action, nullptr);
    // The action belongs to the program and not to this test, so its state is saved here and put
    // back at the end.
    const bool enabled = action->isEnabled();
    // Three values make the state change in both directions whatever it was at the start: false to
    // true, then true to false.
    for (const bool state : { false, true, false }) {
        action->setEnabled(state);
        EXPECT_EQ(banner->GetOpenMapButton()->isEnabled(), state);
    }
    action->setEnabled(enabled);
}

TEST_F(DrumPatternBannerTest, AClickTriggersTheBoundAction)
{
    CDrumPatternBanner banner;
    QAction action(nullptr);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&triggered] { ++triggered; });
    // Knows a single command, the one of Save Pattern, and answers null for others. One object
    // thus serves the bound and the unbound case.
    class COneAction : public ICommandActions {
    public:
        explicit COneAction(QAction& action) : m_action(action) {}
        QAction* FindAction(UINT nID) override { return nID == 22466 ? &m_action : nullptr; }
        void PostCommand(UINT) override {}
        void UpdateAllActions() override {}

    private:
        QAction& m_action;
    };
    // Static, because the accessor below is a lambda without captures and could not reach a local
    // object.
    static COneAction* s_actions = nullptr;
    COneAction actions(action);
    s_actions = &actions;
    const CommandActionsAccessor saved = AfxGetCommandActionsAccessor();
    AfxSetCommandActionsAccessor([]() -> ICommandActions* { return s_actions; });
    // Disabled before the binding: a new button is enabled, so a disabled one shows that the
    // binding copied the action's state.
    action.setEnabled(false);
    CDrumPatternBanner::BindButtonToAction(*banner.GetSavePatternButton(), CDrumPatternBanner::kCommandSavePattern);
    CDrumPatternBanner::BindButtonToAction(*banner.GetOpenMapButton(), CDrumPatternBanner::kCommandOpenMap);
    // Put back before the checks, so what follows works through the link between button and action
    // and not through another lookup by command.
    AfxSetCommandActionsAccessor(saved);
    EXPECT_FALSE(banner.GetSavePatternButton()->isEnabled()) << "starts with the action's state";
    action.setEnabled(true);
    ASSERT_TRUE(banner.GetSavePatternButton()->isEnabled());
    banner.GetSavePatternButton()->click();
    // Exactly one: a click that reached the action by two connections would count twice.
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(banner.GetOpenMapButton()->isEnabled()) << "a command without action leaves its button alone";
}

} // namespace
} // namespace test
} // namespace ov
