#pragma once

// CFormView: a scrolling view that shows a form of controls. The controls
// draw themselves and load their values from the view's members when the
// view is first shown (data exchange); the view remembers which of its
// controls had the focus when it or its frame was deactivated. GUI thread
// only.

#include "Mac/MacMFC/Document/ScrollView.h"

#include <QtCore/QPointer>

class QWidget;

namespace ov {

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
    DECLARE_MESSAGE_MAP()

public:
    // Creates the view over the parent (a style of 0 makes a visible child
    // with a border), scrolling over the size of the rectangle, and places
    // it there.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // The creation record carries the stored creation context.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The focus stays where it is.
    void OnSetFocus(CWnd* pOldWnd) override;
    // Lets the parent frames look first; the form itself translates nothing.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The controls draw themselves.
    void OnDraw(CDC* pDC) override;
    // Loads the controls from the members, then updates the view.
    void OnInitialUpdate() override;
    // A control that has the focus is remembered instead of the activation.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // On deactivation the control with the focus is remembered.
    void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) override;

    UINT GetTemplateID() const { return m_nIDTemplate; }
    QWidget* GetFocusWidget() const { return m_pFocusWidget; }

protected:
    explicit CFormView(UINT nIDTemplate);

private:
    // The control with the keyboard focus when it lies in the form, else
    // none.
    QWidget* FocusedFormChild() const;

    WORD m_nIDTemplate;
    CCreateContext* m_pCreateContext = nullptr; // only during Create
    QPointer<QWidget> m_pFocusWidget;
};

} // namespace ov
