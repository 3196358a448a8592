// The base of the dialogs that walk the score a part, page or system at a
// time: its buttons following the editing controller, the moves and what
// pending changes do to them, the cells of a tabbed list, and calls
// deferred past the dialog's life.

#include "Dialogs/Formatting/EMFPrevNextDialog.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "QtKit/GlobalEventFilter.h"
#include "Resources/NotationFont.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreTestView.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "piano-score/PianoScoreGenerator.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace ov {
namespace {

using test::ModalDriver;

constexpr UINT kTestTemplate = 0;
constexpr int kIdList = 1200;

// A dialog of the family: the navigation row and a list, counting what
// the base asks of it.
class WalkingDialog : public CEMFPrevNextDialog {
public:
    // No dialog resource is needed: the factory ignores the id it is given and builds the widget
    // in code around the base's navigation row. The layout hands that row to the new QDialog as
    // its Qt parent.
    WalkingDialog() : CEMFPrevNextDialog(kTestTemplate, nullptr)
    {
        RegisterWidgetFactory([this](int) {
            auto* dialog = new QDialog;
            auto* layout = new QVBoxLayout(dialog);
            layout->addWidget(GetNavigationWidget());
            return dialog;
        });
    }
    bool CanLeave() override { return AskApply(); }
    void Reload() override { ++reloads; }
    // Clears the pending flag itself, as a dialog that has stored its changes must, and counts the
    // call so a test can tell applied changes from discarded ones.
    void ApplyChanges() override
    {
        ++applied;
        SetChangesPending(false);
    }
    // Row 1 answers differently from the others, so a rewritten list line shows which row the base
    // asked for.
    CString GetRowText(int nRow) override { return nRow == 1 ? CString("rewritten") : CString("row"); }

    // The id must belong to an existing control, since the result of GetDlgItem is used without a
    // null test.
    bool IsEnabled(int nId) { return GetDlgItem(nId)->IsWindowEnabled() != FALSE; }

    int reloads = 0;
    int applied = 0;
};

// Puts a small score with a view of its own behind the dialog and swaps the application's settings
// for a private set, so the options a test changes stay inside it.
class EMFPrevNextDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterNotationFont());
        m_previous = GetAppPropertiesOwner();
        RegisterApplicationProperties(m_settings);
        GetAppPropertiesOwner() = &m_settings;
        m_score.SetDocument(&m_document);
        m_document.score = &m_score;
        // One part of three pages.
        CPart* part = sample::BuildPianoPart(m_score, 60);
        ASSERT_NE(part, nullptr);
        part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        // Pages exist only as a result of the layout, so the count is checked after it. At least
        // two are needed, or no test could move to a next page.
        m_score.Relayout(nullptr);
        ASSERT_GE(part->GetPageCount(), 2);
        m_view = test::ScoreTestView::Open(m_score, &m_recorder, CSize(800, 600), 1.0);
        m_view->Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(m_view->Context().Refresh());
    }
    void TearDown() override
    {
        m_settings.SetOptionInt(CEMFPrevNextDialog::kSettingPendingChanges, 0);
        // The global pointer must let go of m_settings here, because that object ends with the
        // fixture.
        GetAppPropertiesOwner() = m_previous;
        // GoogleTest runs TearDown even when an ASSERT has stopped SetUp, so the view may never
        // have been opened.
        if (m_view != nullptr)
            m_view->Close();
    }

    // The dialog shown modelessly over the page view's controller.
    std::unique_ptr<WalkingDialog> Open()
    {
        auto dialog = std::make_unique<WalkingDialog>();
        // The context is given before the window is created, since the tests read the button
        // states as soon as this function returns. EXPECT is used below because ASSERT works only
        // in functions returning void.
        dialog->SetContext(&m_view->Context());
        EXPECT_TRUE(dialog->CreateFromId(kTestTemplate, nullptr));
        return dialog;
    }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
    test::FakeScoreDocument m_document;
    CScore m_score;
    // Holds addresses inside m_document, so it has to be declared after it.
    COperationRecorder m_recorder{ &m_document, nullptr, &m_document.idCounter };
    test::ScoreTestView* m_view = nullptr;
};

TEST_F(EMFPrevNextDialogTest, TheButtonsFollowWhereTheControllerCanGo)
{
    std::unique_ptr<WalkingDialog> dialog = Open();
    for (const int id : { CEMFPrevNextDialog::kIdPrevPart, CEMFPrevNextDialog::kIdPrevPage,
                          CEMFPrevNextDialog::kIdPrevSystem, CEMFPrevNextDialog::kIdNextPart })
        EXPECT_FALSE(dialog->IsEnabled(id)) << id << ": one part, on its first system";
    EXPECT_TRUE(dialog->IsEnabled(CEMFPrevNextDialog::kIdNextPage));
    EXPECT_TRUE(dialog->IsEnabled(CEMFPrevNextDialog::kIdNextSystem));

    // Nothing is pending here, so the move asks no question and needs no ModalDriver. It ends on
    // page index 1 with exactly one reload.
    dialog->OnNextPage();
    EXPECT_EQ(m_view->Context().GetPageIndex(), 1);
    EXPECT_EQ(dialog->reloads, 1);
    EXPECT_TRUE(dialog->IsEnabled(CEMFPrevNextDialog::kIdPrevPage));
    EXPECT_TRUE(dialog->IsEnabled(CEMFPrevNextDialog::kIdPrevSystem));

    dialog->UpdateButtons(false);
    // Walks the ids as numbers, which relies on them running without a gap from kIdPrevPart to
    // kIdNextPart.
    for (int id = CEMFPrevNextDialog::kIdPrevPart; id <= CEMFPrevNextDialog::kIdNextPart; ++id)
        EXPECT_FALSE(dialog->IsEnabled(id)) << id;
}

TEST_F(EMFPrevNextDialogTest, PendingChangesAreAppliedDiscardedOrKeptBeforeAMove)
{
    // Setting 0 asks, 1 applies without asking and 2 discards without asking. A ticked box stores
    // the answer: row { 0, 1, true, 1, 0, 2 } starts at 0, discards, still reaches page 1 with
    // nothing applied, and leaves the setting at 2.
    const struct {
        int setting;
        int button; // pressed in the question, -1 for none asked
        bool tick;
        int page;   // where the move ends
        int applied;
        int settingAfter;
    } rows[] = {
        { 0, 2, false, 0, 0, 0 }, // Cancel: stays
        { 0, 1, false, 1, 0, 0 }, // Discard: moves unapplied
        { 0, 0, false, 1, 1, 0 }, // Apply: applies and moves
        { 0, 0, true, 1, 1, 1 },  // Apply, ticked: remembered
        { 0, 1, true, 1, 0, 2 },  // Discard, ticked: remembered
        { 1, -1, false, 1, 1, 1 },
        { 2, -1, false, 1, 0, 2 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "setting " << row.setting << ", button " << row.button);
        m_settings.SetOptionInt(CEMFPrevNextDialog::kSettingPendingChanges, row.setting);
        // The row before may have ended on page 1, so each one goes back to the first page. The
        // dialog is also made anew, which starts its applied counter at 0.
        m_view->Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(m_view->Context().Refresh());
        std::unique_ptr<WalkingDialog> dialog = Open();
        dialog->SetChangesPending(true);
        std::vector<std::function<void(QWidget*)>> steps;
        if (row.button >= 0) {
            steps.push_back([&row](QWidget* modal) {
                if (row.tick)
                    modal->findChild<QCheckBox*>(QStringLiteral("checkBox1"))->click();
                auto* box = modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                // The table's button numbers index this array. The box's standard Cancel button,
                // at 1, is the one that discards, while pushButton1, at 2, is the one that cancels
                // the move.
                QPushButton* buttons[] = { box->button(QDialogButtonBox::Ok), box->button(QDialogButtonBox::Cancel),
                                           modal->findChild<QPushButton*>(QStringLiteral("pushButton1")) };
                buttons[row.button]->click();
            });
        }
        // Has to exist before the move, because OnNextPage does not return until the question it
        // opens has been answered. Rows with button -1 give it no steps.
        ModalDriver driver(steps);
        dialog->OnNextPage();
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(m_view->Context().GetPageIndex(), row.page);
        EXPECT_EQ(dialog->applied, row.applied);
        EXPECT_EQ(m_settings.GetOptionInt(CEMFPrevNextDialog::kSettingPendingChanges), row.settingAfter);
    }
}

TEST_F(EMFPrevNextDialogTest, CellsOfATabbedListAndTheirRowsRewritten)
{
    std::unique_ptr<WalkingDialog> dialog = Open();
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(10, 20, 310, 220), dialog.get(), kIdList));
    for (const char* text : { "a\tb\tc", "d\te\tf", "g\th\ti" })
        list.AddString(text);
    int stops[] = { 60, 140 };
    list.SetTabStops(2, stops);
    list.SetCurSel(1);
    CRect item;
    list.GetItemRect(1, &item);
    // Two tab stops make three columns: up to 60, from 60 to 140, and from 140 to the item's right
    // edge. Column 5 lies past the last one and gets the same cell as column 2.
    const struct {
        int column;
        int left;
        int right;
    } rows[] = { { 0, item.left, 60 }, { 1, 60, 140 }, { 2, 140, item.right }, { 5, 140, item.right } };
    for (const auto& row : rows) {
        CPoint cell(row.column, 1);
        CRect rect;
        dialog->GetCellRect(list, cell, rect, false);
        CRect expected(row.left, item.top, row.right, item.bottom);
        // GetCellRect answers in the dialog's client coordinates while GetItemRect answers in the
        // list's, so the expected cell goes through screen coordinates to be comparable.
        list.ClientToScreenRect(&expected);
        dialog->ScreenToClientRect(&expected);
        EXPECT_EQ(rect, expected) << row.column;
    }
    // The point holds the column in x and the row in y, so this closes an editor on row 1. Its
    // line is then replaced by GetRowText(1), and the count of 3 shows that no line was added.
    dialog->HideCellEditor(list, 0, CPoint(0, 1));
    CString text;
    list.GetText(1, text);
    EXPECT_STREQ(text, "rewritten");
    EXPECT_EQ(list.GetCount(), 3);
}

// A dialog that defers one of its operations to later.
class DeferringDialog : public CEMFPrevNextDialog {
public:
    DeferringDialog() : CEMFPrevNextDialog(kTestTemplate, nullptr) {}
    static void Defer(const std::shared_ptr<DeferringDialog>& self, int* calls)
    {
        PostSelfCall<DeferringDialog>(self, [calls](DeferringDialog&) { ++*calls; });
    }
};

TEST_F(EMFPrevNextDialogTest, ADeferredCallRunsOnlyWhileTheDialogLives)
{
    // The program's task filter runs posted tasks.
    GlobalEventFilter tasks;
    QCoreApplication::instance()->installEventFilter(&tasks);
    int calls = 0;
    auto living = std::make_shared<DeferringDialog>();
    DeferringDialog::Defer(living, &calls);
    auto gone = std::make_shared<DeferringDialog>();
    DeferringDialog::Defer(gone, &calls);
    // Drops the last reference while the call is still queued. The queued call must therefore not
    // keep the dialog alive: processEvents runs the one for living and skips this one, which makes
    // 1 call in all.
    gone.reset();
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&tasks);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace ov
