// The ruler handles: which handles the rulers get where, and what dragging
// a handle records, as one undo step "Change position".

#include "Score/Pagging/ScoreContextEditFixture.h"

#include "QtKit/Views/ViewRuler.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Operations/MultiOperation.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace ov {
namespace {

using test::ScoreContextEditFixture;

// Fills a vertical and a horizontal ruler from the context and looks the markers up by id, then
// moves handles by id and checks the layout that results. No mouse event is sent here: the tests
// call the context directly. A marker lookup sees the result of the last fill, so a change of
// setting, mode or line shows only after another fill. The drag tests compare the undo count, the
// step's name and the saved bytes around a move, and lay the part out again after the undo.
constexpr UINT kRulersChangePosition = 44134;

class ScoreContextRulersTest : public ScoreContextEditFixture {
protected:
    void SetUp() override
    {
        // The fixture's own set-up runs first, then the document gets settings of its own for this
        // test. Option 8240 starts at 5, a value that gives no handle 768, so a test that wants
        // that marker has to set the option.
        ScoreContextEditFixture::SetUp();
        document.settings = std::make_unique<IPropertiesOwner>();
        document.settings->BeginOptionDefinitions(false);
        document.settings->DefineInt(8240, false, 5);
        document.settings->DefineBool(8251, false, false);
    }

    // The ids of the handles the rulers get, vertical then horizontal.
    std::vector<int> HandleIds()
    {
        // Filling again makes the ids follow the context's present state; a second fill is
        // expected to replace the markers of the first, not to add to them.
        Fill();
        std::vector<int> ids;
        for (const CViewRuler* ruler : { &vertical, &horizontal }) {
            for (const TRulerMarker& marker : ruler->GetMarkers())
                ids.push_back(marker.nID);
        }
        return ids;
    }

    void Fill() { Context().FillRulers(vertical, horizontal); }

    // Reads what the last Fill left, so Fill comes first; null means that neither ruler has the
    // id. The result points into a ruler's list, so it must be looked up again after another fill.
    const TRulerMarker* Marker(int id) const
    {
        for (const CViewRuler* ruler : { &vertical, &horizontal }) {
            for (const TRulerMarker& marker : ruler->GetMarkers()) {
                if (marker.nID == id)
                    return &marker;
            }
        }
        return nullptr;
    }

    static bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

    // Looked up from the page at each call, so that after a relayout the tests read the page's
    // present line.
    CENFSystem* Line() const { return part->GetPage(0)->GetSystem(0); }

    CViewRuler vertical{ true };
    CViewRuler horizontal{ false };
};

TEST_F(ScoreContextRulersTest, TheLineAndItsRowsGetTheirHandles)
{
    Fill();
    const CENFSystem* line = Line();
    const CPageTemplate& format = part->GetPage(0)->GetTemplate();
    ASSERT_EQ(line->GetRowCount(), 2);
    struct Case {
        int id;
        int position;
        bool nearSide;
        bool bar;
        COLORREF fill;
    };
    const CENFStaff* lower = line->GetRow(1);
    const int lowerBottom = line->GetRowTop(lower) + lower->GetHeight();
    // A row handle's id is a base plus the row's index: 1280 for the top, 1536 for the bottom,
    // 1792 for the distance below. Row 1 therefore has 1281, 1537 and 1793.
    const Case cases[] = {
        { 256, format.leftMargin + line->GetLeftIndent(), true, false, 0x00C400 },
        { 512, format.width - format.rightMargin - line->GetRightIndent(), true, false, 0x00C400 },
        { 1024, line->GetStaffAreaTop(), true, true, 0x00C400 },
        { 1280, line->GetRowTop(line->GetRow(0)), true, false, 0x0000FF },
        { 1536, line->GetRowTop(line->GetRow(0)) + line->GetRow(0)->GetHeight(), false, false, 0xFF0000 },
        { 1281, line->GetRowTop(lower), true, false, 0x0000FF },
        { 1537, lowerBottom, false, false, 0xFF0000 },
        { 1793, lowerBottom + lower->GetSpaceBelow(), true, false, 0x0000FF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TRulerMarker* marker = Marker(c.id);
        ASSERT_NE(marker, nullptr);
        // A negative place is expected at zero: a row top of -40 would give a marker at 0.
        EXPECT_EQ(marker->nPosition, std::max(c.position, 0));
        EXPECT_EQ(marker->bNearSide, c.nearSide);
        EXPECT_EQ(marker->bBar, c.bar);
        EXPECT_EQ(marker->fill, c.fill);
    }
    EXPECT_EQ(Marker(1792), nullptr) << "the distance below only for the last row";
    EXPECT_EQ(Marker(768), nullptr) << "no part names by default";
}

TEST_F(ScoreContextRulersTest, TheNameHandleFollowsThePartNamesSetting)
{
    struct Case {
        int setting;
        bool firstLine;
        bool secondLine;
    };
    // Settings 0, 2 and 4 give the handle on both lines, 1 and 3 on the first line alone, 5 and 6
    // on neither.
    const Case cases[] = {
        { 0, true, true }, { 1, true, false }, { 2, true, true },  { 3, true, false },
        { 4, true, true }, { 5, false, false }, { 6, false, false },
    };
    ASSERT_GE(part->GetPage(0)->GetSystemCount(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        document.settings->SetOptionInt(8240, c.setting);
        Context().SetIndexes(0, 0, 0);
        EXPECT_EQ(Has(HandleIds(), 768), c.firstLine);
        Context().SetIndexes(0, 1, 0);
        EXPECT_EQ(Has(HandleIds(), 768), c.secondLine);
    }
}

TEST_F(ScoreContextRulersTest, ThePreviewShowsTheMarginsOnlyInPageModeFive)
{
    view->preview = true;
    EXPECT_TRUE(HandleIds().empty());
    part->GetPageTemplates().SetPageMode(CPageTemplateList::kFitToPaper);
    score.Relayout(nullptr);
    // The context is invalidated after the relayout so that the next fill works from the new
    // pages.
    Context().Invalidate();
    // The order counts: 2048 and 2304 come from the vertical ruler, 3072 and 3328 from the
    // horizontal one, as HandleIds walks them.
    EXPECT_EQ(HandleIds(), (std::vector<int>{ 2048, 2304, 3072, 3328 }));
    view->preview = false;
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeZoom);
    EXPECT_TRUE(HandleIds().empty()) << "none in the zoom mode";
}

TEST_F(ScoreContextRulersTest, DragsChangeSpacingAndDistancesAsOneStep)
{
    struct Case {
        const char* name;
        int id;
        // Functions, not values: the place is worked out on the line as it stands just before the
        // move, and the check reads the line after it.
        std::function<int()> position;
        std::function<void()> check;
    };
    const int gap = 200;
    int above = 0;
    int below = 0;
    // The first case asks for a nearly flat staff and expects the spacing to stop at 2. In the
    // second, the position function stores the old distances for the check, so it must run first;
    // with 100 above, 60 below and the 200 of the drag, each side gets 360 / 2 = 180. The third
    // counts the name's place from the left margin.
    const Case cases[] = {
        { "bottom line just below the top", 1536, [&] { return Line()->GetRowTop(Line()->GetRow(0)) + 1; },
          [&] { EXPECT_EQ(Line()->GetRow(0)->GetLineSpacing(), 2); } },
        { "second row's top", 1281,
          [&] {
              above = Line()->GetRow(1)->GetSpaceAbove();
              below = Line()->GetRow(0)->GetSpaceBelow();
              return Line()->GetRowTop(Line()->GetRow(1)) + gap;
          },
          [&] {
              const int half = (above + gap + below) / 2;
              EXPECT_EQ(Line()->GetRow(0)->GetSpaceBelow(), half);
              EXPECT_EQ(Line()->GetRow(1)->GetSpaceAbove(), half);
          } },
        { "name position", 768,
          [&] { return part->GetPage(0)->GetTemplate().leftMargin + 900; },
          [&] { EXPECT_EQ(Line()->GetNamePosition(), 900); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(Context().Refresh());
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        const int undone = history.GetUndoCount();
        Context().MoveHandle(c.id, c.position());
        c.check();
        ASSERT_EQ(history.GetUndoCount(), undone + 1);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), kRulersChangePosition);
        history.Undo();
        // The undo is followed by a relayout so that the next case measures the restored line.
        part->Relayout();
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

TEST_F(ScoreContextRulersTest, AMarginHandleGrowsThePagesExtraDistanceOnACopyOfTheTemplates)
{
    CPageTemplateList& templates = part->GetPageTemplates();
    templates.SetPageMode(CPageTemplateList::kFitToPaper);
    // The reads of front() below need at least one template in the list.
    templates.AddPageTemplate(CPageTemplate());
    score.Relayout(nullptr);
    Context().Invalidate();
    ASSERT_TRUE(Context().Refresh());
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    // A copy, so the four positions keep their starting margins while the templates change.
    const CPageTemplate format = part->GetPage(0)->GetTemplate();
    struct Case {
        int id;
        int position;
        int CPageTemplate::*extra;
        int grown;
    };
    // Top and left grow with the position, bottom and right against it: 200 short of the bottom
    // margin adds 200.
    const Case cases[] = {
        { 2048, format.topMargin + 300, &CPageTemplate::extraTop, 300 },
        { 2304, format.height - format.bottomMargin - 200, &CPageTemplate::extraBottom, 200 },
        { 3072, format.leftMargin + 100, &CPageTemplate::extraLeft, 100 },
        { 3328, format.width - format.rightMargin - 50, &CPageTemplate::extraRight, 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Fetched through the part at each read, since a drag may put another list in place of the
        // one referred to above.
        const int before = part->GetPageTemplates().GetPageTemplates().front().*c.extra;
        Context().MoveHandle(c.id, c.position);
        EXPECT_EQ(part->GetPageTemplates().GetPageTemplates().front().*c.extra, before + c.grown);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), kRulersChangePosition);
        history.Undo();
        part->Relayout();
        EXPECT_EQ(part->GetPageTemplates().GetPageTemplates().front().*c.extra, before);
        EXPECT_EQ(history.GetUndoCount(), undone);
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
        Context().Invalidate();
        ASSERT_TRUE(Context().Refresh());
    }
}

} // namespace
} // namespace ov
