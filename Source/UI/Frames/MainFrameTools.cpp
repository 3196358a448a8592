/*
 * Keeps two helpers of the main window that are made on first request and handed out again
 * afterwards: the tool-search model, a child of the frame, and the palette selector, held by a
 * unique_ptr. Both show methods go through GetPaletteSelector, so whichever is called first
 * creates it.
 */
#include "UI/Frames/MainFrame.h"

#include "QtKit/Palettes/PaletteSelectorDlg.h"
#include "QtKit/Palettes/ToolSearchModel.h"

namespace ov {

QAbstractItemModel* CMainFrame::GetToolSearchModel()
{
    if (m_pToolSearchModel == nullptr)
        m_pToolSearchModel = new CToolSearchModel(this);
    return m_pToolSearchModel;
}

void CMainFrame::CreatePaletteSelector()
{
    m_pPaletteSelector = std::make_unique<CPaletteSelectorDlg>(this);
    m_pPaletteSelector->CreateFromId(static_cast<UINT>(-1), this);
}

CPaletteSelectorDlg* CMainFrame::GetPaletteSelector()
{
    if (m_pPaletteSelector == nullptr)
        CreatePaletteSelector();
    return m_pPaletteSelector.get();
}

void CMainFrame::ShowPaletteSelector(int nCmdShow)
{
    GetPaletteSelector()->ShowWindow(nCmdShow);
}

void CMainFrame::ShowPalettePageOfTool(UINT nID)
{
    GetPaletteSelector()->SelectPageOfCommand(static_cast<int>(nID));
}

} // namespace ov
