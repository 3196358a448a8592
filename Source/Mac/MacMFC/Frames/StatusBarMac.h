#pragma once

// CStatusBarMac: a frame's status bar, a row that the main window shows in
// its status area while the frame is active. From left to right: the
// tool-search field, text pane 0, a stretch, text panes 1 to 3, the five
// page-view buttons (panes 4 to 8) and the zoom menu button (pane 9). Panes
// are tool buttons addressed by index; the frame and its views write their
// texts, size them and enable the page-view buttons.
//
// Clicking pane 1 sets bit 0x200 of the application's flag word, pane 2 the
// bits 0x100 and 0x200, and both then run command 32876, whose handler
// reads them; pane 3 runs Page Setup (32818); pane 9 opens the zoom menu
// (menu resource 63577). The commands' actions are those the program has
// when the bar is built.
//
// The bar is also a window object (the widget part first) with control id
// 0xE801, so that the frame's message-bar look-up finds it. The frame makes
// it on first request (CFrameWnd::GetStatusBar), owns it and deletes it with
// itself; the panes, the search field and the layout are Qt children of the
// bar. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtWidgets/QWidget>

#include <vector>

class QToolButton;

namespace ov {

class CFrameWnd;

class CStatusBarMac : public QWidget, public CWnd {
    Q_OBJECT
    DECLARE_DYNAMIC(CStatusBarMac)

public:
    // The number of panes the bar makes, whatever count it is created with.
    static constexpr int kPaneCount = 10;
    // The control id of a frame's status bar.
    static constexpr int kStatusBarId = 0xE801;
    // The first page-view button and the number of them.
    static constexpr int kFirstPageButton = 4;
    static constexpr int kPageButtonCount = 5;

    // An empty bar: no panes, no search field, pane count 0.
    CStatusBarMac();
    // Lets go of the window part first; the panes go with the widget.
    ~CStatusBarMac() override;

    // Builds the bar for the frame: all ten panes, of which pane 0 and panes
    // 1 to nPanes - 1 are placed in the row; the others are made but stay
    // hidden. TRUE; FALSE, changing nothing, when the bar is built already.
    BOOL Create(CFrameWnd* pFrame, int nPanes);
    using CWnd::Create;

    // The pane's text (UTF-8; null as empty) when the index is below the
    // pane count; with bUpdate the bar is repainted, whether or not the
    // index named a pane.
    void SetPaneText(int nIndex, LPCSTR lpszText, BOOL bUpdate = TRUE);
    // The pane's minimum width when the index is below the pane count; a
    // width of 0 or less sets 0 and hides the pane, and a later positive
    // width does not show it again.
    void SetPaneWidth(int nIndex, int nWidth);
    // Enables or disables the page-view buttons (panes 4 to 8) in order.
    void EnablePaneButtons(BOOL bPane4, BOOL bPane5, BOOL bPane6, BOOL bPane7, BOOL bPane8);

    // The search field's text (UTF-8); empty before Create.
    CString GetSearchText() const;
    void SetSearchText(LPCSTR lpszText);
    // Gives the search field the keyboard focus and selects its whole text.
    void FocusSearch();

    // The number of panes the bar was created with (0 before Create).
    int GetPaneCount() const { return m_nPaneCount; }
    // The pane of the index, or none.
    QToolButton* GetPane(int nIndex) const;
    QWidget* GetSearchField() const { return m_pSearchField; }

private:
    // Whether the index names a pane that the frame may write to.
    bool IsPaneIndex(int nIndex) const;
    // Connects the clicks of panes 1 to 3 and gives pane 9 its menu.
    void ConnectPaneCommands();

    int m_nPaneCount = 0;
    std::vector<QToolButton*> m_panes;
    QWidget* m_pSearchField = nullptr;
};

} // namespace ov
