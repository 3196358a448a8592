/*
 * Creates the tool search model on first request and returns that same object afterwards.
 */
#include "UI/MainFrame.h"

#include "QtKit/ToolSearchModel.h"

namespace ov {

QAbstractItemModel* CMainFrame::GetToolSearchModel()
{
    if (m_pToolSearchModel == nullptr)
        m_pToolSearchModel = new CToolSearchModel(this);
    return m_pToolSearchModel;
}

} // namespace ov
