// The justifier and the line-formatting tasks: a left-indent drag with
// "Minimize reformating" on keeps every line's measures and scales the
// dragged line's widths (undone in one step), without it no justifier runs
// and the recognition flag is cleared; a line without content width keeps
// its widths; splitting a line at a barline puts the second line beside
// the first.

#include "Score/PageLayout/Pages/Justifier.h"

#include "Resources/NotationFont.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/LineCommandsTestSupport.h"
#include "Score/Pagging/LineFormatTasks.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreTestView.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace ov {
namespace {

using test::BuildLinePart;
using test::FakeProgress;
using test::LineStarts;
using test::ScoreTestView;

constexpr UINT kChangePositionStep = 44134;
constexpr UINT kPageSettingsStep = 44135;
constexpr int kColumnWidth = 15000;
// Twelve columns of 15,000 on a usable width of 68,580: three lines of four.
constexpr int kColumns = 12;
constexpr int kIndentDrag = 10000;

class JustifierTest : public test::LineCommandsTest {
protected:
    void SetUp() override
    {
        part = BuildLinePart(score, document, 1, std::vector<int>(kColumns, kColumnWidth));
        grid = part->GetSystemManager();
        ASSERT_EQ(LineStarts(*part), (std::vector<int>{ 0, 4, 8 }));
    }
    void TearDown() override
    {
        if (view != nullptr)
            view->Close();
    }

    // The document's "Minimize reformating" option.
    void SetMinimizeReformatting(bool on)
    {
        document.settings = std::make_unique<IPropertiesOwner>();
        document.settings->BeginOptionDefinitions(false);
        document.settings->DefineBool(kMinimizeReformattingSetting, false, on);
    }
    // A view on the second line, then its left edge dragged by kIndentDrag
    // in one transaction.
    void DragSecondLine()
    {
        ASSERT_TRUE(RegisterNotationFont());
        view = ScoreTestView::Open(score, &recorder);
        view->Context().SetIndexes(0, 1, 0);
        ASSERT_TRUE(view->Context().Refresh());
        const int leftMargin = part->GetPage(0)->GetTemplate().leftMargin;
        recorder.Begin(kChangePositionStep);
        EXPECT_EQ(RunLeftIndentDrag(view->Context(), leftMargin + kIndentDrag), ETaskResult::Succeeded);
        recorder.End();
        score.Relayout(part);
    }
    std::vector<int> NaturalWidths() const
    {
        std::vector<int> widths;
        for (int column = 0; column < grid->GetSystemCount(); ++column)
            widths.push_back(grid->GetSystem(column)->GetWidth());
        return widths;
    }

    ScoreTestView* view = nullptr;
};

TEST_F(JustifierTest, ALeftIndentDragKeepsEveryLinesMeasuresAndScalesTheDraggedLine)
{
    SetMinimizeReformatting(true);
    const CENFSystem* before = part->GetPage(0)->GetSystem(1);
    const int oldContent = before->GetContentWidth();
    std::vector<int> oldWidths;
    for (const CENFColumnRecord& record : before->GetColumnRecords())
        oldWidths.push_back(record.pColumn->GetDisplayedWidth());
    const int undone = history.GetUndoCount();

    DragSecondLine();
    EXPECT_EQ(document.messages.size(), 1U) << "the drag ran as a progress task";
    EXPECT_TRUE(document.balancedRanges);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(LineStarts(*part), (std::vector<int>{ 0, 4, 8 })) << "every line keeps its measures";
    const CENFSystem* line = part->GetPage(0)->GetSystem(1);
    EXPECT_EQ(line->GetLeftIndent(), kIndentDrag);
    const int newContent = oldContent - kIndentDrag;
    EXPECT_EQ(line->GetContentWidth(), newContent);
    int sum = 0;
    for (int k = 0; k < 4; ++k) {
        const int width = grid->GetSystem(4 + k)->GetWidth();
        EXPECT_EQ(width, static_cast<int>(static_cast<double>(newContent) / oldContent * oldWidths[k]))
            << "column " << 4 + k;
        sum += width;
    }
    EXPECT_LE(sum, newContent);
    EXPECT_GE(sum, newContent - 4) << "the widths add up to the new content width";

    history.Undo();
    EXPECT_EQ(NaturalWidths(), std::vector<int>(kColumns, kColumnWidth)) << "undo restores every width";
    EXPECT_EQ(grid->GetSystem(4)->GetParamValue(CSystem::kLeftIndent), 0);
}

TEST_F(JustifierTest, WithoutMinimizeReformattingTheDragIsOneStepThatClearsTheRecognitionFlag)
{
    SetMinimizeReformatting(false);
    score.ApplyParam(CScore::kRecognisedLayoutParam, 1);
    const int undone = history.GetUndoCount();
    DragSecondLine();
    ASSERT_EQ(history.GetUndoCount(), undone + 1) << "one step";
    EXPECT_EQ(NaturalWidths(), std::vector<int>(kColumns, kColumnWidth)) << "no justifier ran";
    EXPECT_EQ(score.GetParam(CScore::kRecognisedLayoutParam), 0);
    EXPECT_EQ(LineStarts(*part), (std::vector<int>{ 0, 4, 7, 11 })) << "the part is laid out anew";
    history.Undo();
    EXPECT_EQ(score.GetParam(CScore::kRecognisedLayoutParam), 1);
}

TEST_F(JustifierTest, NewPageTemplatesKeepTheLinesMeasuresWhenAsked)
{
    struct Case {
        bool keep;
        std::vector<int> starts;
    };
    // A margin 10,000 wider leaves room for three columns of 15,000.
    const Case cases[] = { { true, { 0, 4, 8 } }, { false, { 0, 3, 6, 9 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep ? "keeping the justification" : "laid out anew");
        score.RemovePartAt(0);
        part = BuildLinePart(score, document, 1, std::vector<int>(kColumns, kColumnWidth));
        CPageTemplateList templates = part->GetPageTemplates();
        CPageTemplate format;
        format.leftMargin += kIndentDrag;
        templates.SetFixedTemplate(0, format);
        FakeProgress progress(-1);
        recorder.Begin(kPageSettingsStep);
        part->ApplyPageTemplates(recorder, templates, c.keep, &progress);
        recorder.End();
        EXPECT_EQ(progress.pops, static_cast<int>(progress.ranges.size()));
        score.Relayout(part);
        EXPECT_EQ(LineStarts(*part), c.starts);
    }
}

TEST_F(JustifierTest, ALineWithoutContentWidthKeepsItsWidths)
{
    const int usable = part->GetPage(0)->GetUsableWidth();
    grid->GetSystem(4)->SetParamValue(CSystem::kLeftIndent, usable);
    score.Relayout(part);
    const CENFSystem* empty = part->GetPage(0)->FindSystemOfColumn(4);
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->GetContentWidth(), 0);
    const std::vector<int> widths = NaturalWidths();

    FakeProgress progress(-1);
    CJustifier justifier(&progress, *part);
    justifier.Record(true);
    justifier.Apply(direct);
    EXPECT_EQ(progress.ranges, (std::vector<int>{ justifier.GetLineCount() }));
    EXPECT_EQ(progress.steps, justifier.GetLineCount());
    EXPECT_EQ(progress.pops, 1);
    EXPECT_EQ(grid->GetSystem(4)->GetWidth(), widths[4]);

    score.Relayout(part);
    part->GetPage(0)->FindSystemOfColumn(4)->StretchColumns(direct, 1000);
    EXPECT_EQ(grid->GetSystem(4)->GetWidth(), widths[4]);
}

TEST_F(JustifierTest, APartWithoutLinesOnlyOpensAndClosesItsRange)
{
    FakeProgress progress(-1);
    CPart empty(999);
    CJustifier justifier(&progress, empty);
    justifier.Record(false);
    justifier.Apply(direct);
    EXPECT_EQ(justifier.GetLineCount(), 0);
    EXPECT_EQ(progress.ranges, (std::vector<int>{ 0 }));
    EXPECT_EQ(progress.pops, 1);
}

TEST_F(JustifierTest, SplitAtBarlineGivesTwoLinesAtOneHeight)
{
    score.RemovePartAt(0);
    part = BuildLinePart(score, document, 2, std::vector<int>(4, kColumnWidth));
    grid = part->GetSystemManager();
    CENFSystem* line = part->GetPage(0)->GetSystem(0);
    ASSERT_EQ(line->GetColumnCount(), 4);
    const int x = grid->GetSystem(0)->GetDisplayedWidth() + grid->GetSystem(1)->GetDisplayedWidth();
    const int top = line->GetStaffAreaTop();
    line->SplitAtBarline(direct, *grid->GetSystem(1)->GetRightBarline(), x);
    EXPECT_EQ(grid->GetSystem(1)->GetWidth(), kColumnWidth - CENFSystem::kSplitRoom);
    EXPECT_EQ(grid->GetSystem(2)->GetWidth(), kColumnWidth - CENFSystem::kSplitRoom);
    score.Relayout(part);
    ASSERT_EQ(LineStarts(*part), (std::vector<int>{ 0, 2 }));
    const CENFSystem* first = part->GetPage(0)->GetSystem(0);
    const CENFSystem* second = part->GetPage(0)->GetSystem(1);
    EXPECT_EQ(second->GetLeftIndent(), x + CENFSystem::kSplitRoom);
    EXPECT_EQ(first->GetStaffAreaTop(), top);
    EXPECT_EQ(second->GetStaffAreaTop(), top) << "the second line is drawn beside the first";
    EXPECT_EQ(second->GetRowTop(second->GetRow(1)), first->GetRowTop(first->GetRow(1)));
}

} // namespace
} // namespace ov
