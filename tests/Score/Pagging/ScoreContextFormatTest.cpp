// The Format Score, page-setup, add-empty-pages, header and drum-track
// commands through scripted dialogs: what each dialog is given, that OK is
// one undo step under the command's name that undo takes back, that Cancel
// records nothing, and where "Fit to page" and the drum-track documents go.

#include "Score/Pagging/ScoreContextEditFixture.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "Score/Texts/ETextStyleMgr.h"
#include "piano-score/PianoScoreGenerator.h"

#include <cmath>
#include <functional>
#include <vector>

namespace ov {
namespace {

using test::ScoreContextEditFixture;

// Each dialog answers as scripted after its script ran on the request;
// the request it was given is kept.
class ScriptedFormatDialogs : public test::ScriptedEditDialogs {
public:
    int FormatScore(CWnd*, SFormatScoreRequest& request) override
    {
        ++formatAsked;
        // Copied before the script edits the request, so the tests see what the command offered
        // and not what the script turned it into.
        formatGiven = request;
        if (onFormat)
            onFormat(request);
        return answer;
    }
    int PageSetup(CWnd*, SPageSetupRequest& request) override
    {
        ++pageSetupAsked;
        pageSetupGiven = request;
        if (onPageSetup)
            onPageSetup(request);
        return answer;
    }
    bool AddEmptyPages(CWnd*, SAddEmptyPagesRequest& request) override
    {
        emptyPagesGiven = request;
        // One system of three measures, which is where the three extra columns in the test of this
        // command come from.
        request.systems = 1;
        request.measuresPerSystem = 3;
        return answer == IDOK;
    }
    bool Header(CWnd*, SHeaderRequest& request) override
    {
        headerGiven = request;
        // The fields are filled in whatever the answer is. On Cancel the command therefore gets a
        // changed request and has to drop it.
        request.title = "Title";
        request.composer = "Composer";
        request.showTitle = true;
        // An odd height that is easy to recognise when the test looks for it in the score's text
        // styles.
        request.titleFont.lfHeight = -99;
        return answer == IDOK;
    }
    int DrumPattern(CWnd*, SDrumPatternRequest& request) override
    {
        TDrumTrackPattern pattern;
        pattern.name = "Rock";
        pattern.lastMeasure = 4;
        // Added to the request even when the answer asks for a new document, so the tests can tell
        // that such an answer does not store the settings.
        request.settings.AddPattern(pattern);
        return answer;
    }

    int formatAsked = 0;
    int pageSetupAsked = 0;
    SFormatScoreRequest formatGiven;
    SPageSetupRequest pageSetupGiven;
    SAddEmptyPagesRequest emptyPagesGiven;
    SHeaderRequest headerGiven;
    // Run on the request between keeping the copy and returning the answer. Left empty, the dialog
    // confirms or cancels the values just as given.
    std::function<void(SFormatScoreRequest&)> onFormat;
    std::function<void(SPageSetupRequest&)> onPageSetup;
};

class ScoreContextFormatTest : public ScoreContextEditFixture {
protected:
    void SetUp() override
    {
        ScoreContextEditFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the next lines could use a view that was not opened.
        if (HasFatalFailure())
            return;
        formatDialogs.answer = IDOK;
        // Replaces the dialogs that the base fixture set up, so it has to come after the base
        // SetUp.
        Context().SetDialogs(&formatDialogs);
    }
    UINT LastStepName() const { return history.GetCurrent() != nullptr ? history.GetCurrent()->GetNameId() : 0; }
    // Runs the command and checks that it was one step of the name that
    // undo takes back to the bytes before it.
    void ExpectOneStep(const std::function<void()>& command, UINT step)
    {
        // The command is undone before this helper returns. Callers that want to check its effect
        // must do so inside the command they pass in.
        const std::vector<BYTE> before = test::SavedScoreBytes(score);
        const int steps = history.GetUndoCount();
        command();
        // A failure leaves the helper here, before the undo, but the calling test goes on.
        ASSERT_EQ(history.GetUndoCount(), steps + 1);
        EXPECT_EQ(LastStepName(), step);
        // Guards the comparison after the undo: a command that recorded a step but changed nothing
        // would pass that one trivially.
        EXPECT_NE(test::SavedScoreBytes(score), before);
        history.Undo();
        // Undo restores the data, and the layout is then brought in line with it before the bytes
        // are compared. Refresh afterwards points the context at the rows of the new layout.
        score.Relayout(nullptr);
        EXPECT_EQ(test::SavedScoreBytes(score), before);
        Context().Refresh();
    }

    ScriptedFormatDialogs formatDialogs;
};

TEST_F(ScoreContextFormatTest, FormatScoreIsGivenTheCurrentValuesInInches)
{
    Context().FormatScore(false);
    ASSERT_EQ(formatDialogs.formatAsked, 1);
    const SFormatScoreRequest& given = formatDialogs.formatGiven;
    EXPECT_EQ(given.measuresPerSystem, Context().GetSystemLine()->GetColumnCount());
    EXPECT_EQ(given.unitText, LoadResString(52000));
    // Letter with half-inch margins: 68580 by 91440 usable.
    EXPECT_EQ(given.optimalScale, 99);
    // Units become inches rounded to three decimals: 4572 units give 4572 * 1000 / 9144 = 500,
    // which is 0.5 inch.
    EXPECT_DOUBLE_EQ(given.overStaff, std::round(Context().GetStaffRow()->GetSpaceAbove() * 1000.0 / 9144) / 1000.0);
}

TEST_F(ScoreContextFormatTest, FormatScoreIsOneStepUnderTheProgressDialog)
{
    // Turns on the four kinds of change together, to show that they end up in one step and not in
    // one step each.
    formatDialogs.onFormat = [](SFormatScoreRequest& request) {
        request.setIndents = true;
        request.firstIndent = 1.0;
        request.setMeasures = true;
        request.measuresPerSystem = 2;
        request.scaleScore = true;
        request.scale = 5;
        request.applyPunctuation = true;
    };
    const int pageWidth = part->GetPageTemplates().GetFixedTemplate(0).width;
    ExpectOneStep([this] { Context().FormatScore(false); }, 44166);
    ASSERT_EQ(document.messages.size(), 1u) << "under the progress dialog";
    EXPECT_EQ(document.messages.front(), LoadResString(44166).ToStdString());
    EXPECT_TRUE(document.balancedRanges);

    // A smaller request without measures and punctuation, run outside the helper so that its
    // result stays in place for the checks.
    formatDialogs.onFormat = [](SFormatScoreRequest& request) {
        request.setIndents = true;
        request.firstIndent = 1.0;
        request.scaleScore = true;
        request.scale = 5;
    };
    Context().FormatScore(false);
    // The requested 5 percent is raised to 10. The indent is set to 9144 first and scaled
    // afterwards, giving 914 in whole units; in the opposite order it would stay 9144.
    EXPECT_EQ(part->GetSystemManager()->GetSystem(0)->GetParamValue(CSystem::kLeftIndent), 9144 / 10)
        << "an inch, then the scale of at least 10 %";
    EXPECT_EQ(part->GetPageTemplates().GetFixedTemplate(0).width, pageWidth / 10);
}

TEST_F(ScoreContextFormatTest, FormatScoreCancelledOrFittedRecordsNothing)
{
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    formatDialogs.answer = IDCANCEL;
    Context().FormatScore(false);
    // Fit to page is neither OK nor Cancel: the request goes to the view, whose counter reaches 1
    // below, and the score is left alone.
    formatDialogs.answer = IScoreDialogs::kFitToPageResult;
    Context().FormatScore(false);
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
    EXPECT_EQ(view->fitsToPage, 1);
    EXPECT_TRUE(document.messages.empty());
}

TEST_F(ScoreContextFormatTest, SilentFormatScalesToTheFittingScaleWithoutTheDialog)
{
    const int pageWidth = part->GetPageTemplates().GetFixedTemplate(0).width;
    ExpectOneStep([this] { Context().FormatScore(true); }, 44166);
    EXPECT_EQ(formatDialogs.formatAsked, 0);
    // The helper has undone its run, so the command runs once more to leave a scaled page to
    // measure.
    Context().FormatScore(true);
    EXPECT_EQ(part->GetPageTemplates().GetFixedTemplate(0).width, pageWidth * 99 / 100);
}

TEST_F(ScoreContextFormatTest, PageSetupAppliesToThePartOrToEveryPartInOneStep)
{
    // A second part shows the difference between changing the current part and changing both. It
    // gets a default fixed template so that it has a margin to compare.
    CPart* second = sample::BuildPianoPart(score, 4);
    ASSERT_NE(second, nullptr);
    second->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
    second->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
    score.Relayout(nullptr);
    // The layout with the added part replaced the rows, so the context is set to the first one
    // again and painted before the commands run.
    Context().SetIndexes(0, 0, 0);
    ASSERT_TRUE(Context().Refresh());
    view->PaintAllPages();

    struct Case {
        int answer;
        bool allParts;
        bool leave;
        bool secondChanged;
    };
    // OK changes the current part and tells the caller to leave. Apply, here with the all-parts
    // choice, changes both parts and returns false, so the dialog can come up again.
    for (const Case& c : { Case{ IDOK, false, true, false }, Case{ IScoreDialogs::kApplyResult, true, false, true } }) {
        SCOPED_TRACE(c.answer);
        formatDialogs.answer = c.answer;
        formatDialogs.onPageSetup = [&c](SPageSetupRequest& request) {
            // The template is edited as a copy and put back into the request, so the margin
            // reaches the part through the command alone.
            CPageTemplate format = request.templates.GetFixedTemplate(0);
            format.leftMargin += 1000;
            request.templates.SetFixedTemplate(0, format);
            request.allParts = c.allParts;
        };
        const int margin = part->GetPageTemplates().GetFixedTemplate(0).leftMargin;
        const int secondMargin = second->GetPageTemplates().GetFixedTemplate(0).leftMargin;
        bool leave = false;
        ExpectOneStep(
            [&] {
                leave = Context().PageSetup(false);
                // Checked inside the command, because the helper undoes the change before it
                // returns. With a starting margin of 4572 the value expected here is 5572.
                EXPECT_EQ(part->GetPageTemplates().GetFixedTemplate(0).leftMargin, margin + 1000);
                EXPECT_EQ(second->GetPageTemplates().GetFixedTemplate(0).leftMargin != secondMargin, c.secondChanged);
            },
            44135);
        EXPECT_EQ(leave, c.leave);
        EXPECT_EQ(formatDialogs.pageSetupGiven.partCount, 2);
        EXPECT_FALSE(formatDialogs.pageSetupGiven.silent);
    }
}

TEST_F(ScoreContextFormatTest, PageSetupCancelledRecordsNothingAndFitToPageGoesToTheView)
{
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    formatDialogs.answer = IDCANCEL;
    // Cancel returns true as well: the caller leaves, although nothing was applied.
    EXPECT_TRUE(Context().PageSetup(false));
    formatDialogs.answer = IScoreDialogs::kFitToPageResult;
    // A silent page setup still goes through the dialog interface and just passes the flag on,
    // whereas a silent FormatScore does not ask at all.
    EXPECT_TRUE(Context().PageSetup(true));
    EXPECT_TRUE(formatDialogs.pageSetupGiven.silent);
    EXPECT_EQ(view->fitsToPage, 1);
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

TEST_F(ScoreContextFormatTest, AddEmptyPagesAppendsTheLinesAsOneStep)
{
    const int columns = part->GetSystemManager()->GetSystemCount();
    ExpectOneStep(
        [&] {
            Context().AddEmptyPages();
            // One system times three measures, as the scripted dialog answers, makes three more
            // columns.
            EXPECT_EQ(part->GetSystemManager()->GetSystemCount(), columns + 3);
        },
        44165);
    // Comparable here because the helper has undone the new lines and refreshed the context, so
    // the page and line are back to what the dialog was offered.
    EXPECT_EQ(formatDialogs.emptyPagesGiven.systems, Context().GetPage()->GetSystemCount());
    EXPECT_EQ(formatDialogs.emptyPagesGiven.measuresPerSystem, Context().GetSystemLine()->GetColumnCount());
}

TEST_F(ScoreContextFormatTest, TheHeaderIsOneStepOverTitleComposerFlagsAndStyles)
{
    ExpectOneStep(
        [&] {
            Context().EditHeader();
            EXPECT_EQ(score.GetTitle(), CString("Title"));
            EXPECT_EQ(score.GetComposer(), CString("Composer"));
            // Parameter 0 of the part takes up the dialog's show-title flag, and text style 2
            // below takes up the title font.
            EXPECT_EQ(part->GetParam(0), 1);
            EXPECT_EQ(score.GetTextStyles()[2].font.lfHeight, -99);
        },
        44103);
    // After the undo the style has its old height again, which must be the height the dialog was
    // opened with, not -99.
    EXPECT_EQ(formatDialogs.headerGiven.titleFont.lfHeight, score.GetTextStyles()[2].font.lfHeight);

    formatDialogs.answer = IDCANCEL;
    Context().EditHeader();
    // Zero, since the helper has undone its step and the cancelled call added none, even though
    // the dialog had filled in the request.
    EXPECT_EQ(history.GetUndoCount(), 0);
}

TEST_F(ScoreContextFormatTest, TheDrumPatternIsOneStepAndItsDocumentsGoToTheView)
{
    ExpectOneStep(
        [&] {
            Context().EditDrumPattern();
            // A failing ASSERT inside the lambda ends the lambda and not the test; the helper's
            // checks still run.
            ASSERT_EQ(score.GetDrumTrackSettings().GetPatterns().size(), 1u);
        },
        44156);
    // Both results hand a document request to the view in the order given. The pattern added by
    // the dialog is dropped, so no step is recorded.
    for (const int answer : { IScoreDialogs::kDrumPatternNewDocumentResult, IScoreDialogs::kDrumPatternNewCommandResult }) {
        formatDialogs.answer = answer;
        Context().EditDrumPattern();
    }
    EXPECT_EQ(view->drumPatternDocuments,
              (std::vector<int>{ IScoreDialogs::kDrumPatternNewDocumentResult,
                                 IScoreDialogs::kDrumPatternNewCommandResult }));
    EXPECT_EQ(history.GetUndoCount(), 0);
}

} // namespace
} // namespace ov
