#pragma once

// CVstEditorWnd: the tool window (dialog 354) a VST instrument's editor
// lives in. The plug-in draws into the native window of the dialog's
// widget, an X11 window where Qt runs on X11 ("xcb", also under XWayland).
// While shown, timer 24 gives the editor an idle call every 20 ms; closing
// only hides the window. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/Rect.h"

namespace ov {

class CVstEditor;

class CVstEditorWnd : public CDialog {
    DECLARE_DYNAMIC(CVstEditorWnd)
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 354 };
    static constexpr UINT_PTR kIdleTimer = 24;
    static constexpr UINT kIdleInterval = 20;

    explicit CVstEditorWnd(CWnd* pParentWnd = nullptr);
    ~CVstEditorWnd() override;

    // Creates the window over the parent with a client area of the
    // rectangle's size (800 x 400 for an empty one) and opens the editor in
    // it; false without an editor or when the window cannot be made.
    bool OpenEditor(CVstEditor* editor, const CRect& rect, CWnd* parent);
    // The client area becomes width x height.
    void ResizeClient(int width, int height);

    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    // Hides the window; the editor stays open.
    void OnClose() override;

    CVstEditor* GetEditor() const { return m_pEditor; }

private:
    CVstEditor* m_pEditor = nullptr;
};

} // namespace ov
