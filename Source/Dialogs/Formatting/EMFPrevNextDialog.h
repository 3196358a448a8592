#pragma once

// CEMFPrevNextDialog: the base of the modeless dialogs that edit one part,
// page or system of the score at a time while the user walks through it.
// Six buttons (previous and next part, page and system) move the score
// view's editing controller and reload the dialog; pending changes are
// applied, discarded or kept first as setting 769 says (or the user
// answers); in-place editors are placed over the cells of a tabbed list.
// The derived dialog places GetNavigationWidget in its form and sets the
// editing controller. GUI thread only.

#include "Dialogs/Formatting/EMFDialog.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/Button.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace ov {

class CListBox;
class ScoreContext;

class CEMFPrevNextDialog : public CEMFDialog {
    DECLARE_MESSAGE_MAP()

public:
    // The six buttons' control ids.
    static constexpr int kIdPrevPart = 1029;
    static constexpr int kIdPrevPage = 1030;
    static constexpr int kIdPrevSystem = 1031;
    static constexpr int kIdNextSystem = 1032;
    static constexpr int kIdNextPage = 1033;
    static constexpr int kIdNextPart = 1034;
    // Application setting: what a move does with pending changes (0 ask,
    // 1 apply, 2 discard).
    static constexpr UINT kSettingPendingChanges = 769;

    CEMFPrevNextDialog(UINT nIDTemplate, CWnd* pParentWnd);
    ~CEMFPrevNextDialog() override;

    // The row of buttons; the derived dialog's form takes it in.
    QWidget* GetNavigationWidget() const { return m_pNavigation; }
    void SetContext(ScoreContext* pContext) { m_pContext = pContext; }
    ScoreContext* GetContext() const { return m_pContext; }
    void SetChangesPending(bool bPending) { m_bChangesPending = bPending; }
    bool AreChangesPending() const { return m_bChangesPending; }

    BOOL OnInitDialog() override;
    // With false all six are disabled; with true each follows whether the
    // editing controller can move that way (all disabled without one).
    void UpdateButtons(bool bEnable);
    // Both panes of the score frame refreshed and repainted.
    void UpdateScoreViews();

    // The cell's rectangle in the dialog's coordinates, in the list's
    // current item: the column given by cell.x, or with bHitTest the column
    // under the mouse, whose (item, column) is written to the cell. Past
    // the last tab stop the column runs to the item's right edge.
    CPoint GetCellRect(CListBox& list, CPoint& cell, CRect& rect, bool bHitTest);
    // Places the editor control of the id over the rectangle (dialog
    // coordinates) and gives it the focus.
    virtual void ShowCellEditor(CListBox& list, int nEditorId, CRect rect);
    // Rewrites the cell's row with GetRowText and hides the editor.
    virtual void HideCellEditor(CListBox& list, int nEditorId, CPoint cell);
    virtual CString GetRowText(int nRow);

    virtual void OnPrevPart();
    virtual void OnPrevPage();
    virtual void OnPrevSystem();
    virtual void OnNextSystem();
    virtual void OnNextPage();
    virtual void OnNextPart();
    // Whether the dialog may move on (here always).
    virtual bool CanLeave();
    // For CanLeave: true without pending changes; else applied, discarded
    // or (false) kept as setting 769 or the user's answer says.
    virtual bool AskApply();
    virtual void Reload();
    virtual void ApplyChanges();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    // Runs the function later on the GUI thread while the object the weak
    // pointer names still exists.
    template <typename T>
    static void PostSelfCall(const std::weak_ptr<T>& self, std::function<void(T&)> call)
    {
        PostDeferred([self, call] {
            if (std::shared_ptr<T> alive = self.lock())
                call(*alive);
        });
    }

private:
    static void PostDeferred(std::function<void()> task);
    // A move of the editing controller, as each of the six buttons makes.
    void Move(void (ScoreContext::*move)());

    ScoreContext* m_pContext = nullptr;
    bool m_bChangesPending = false;
    CButton m_buttons[6];
    QPointer<QWidget> m_pNavigation;
};

} // namespace ov
