// CDialogPropertiesManager's buttons: the colour, font and file dialogs and
// the commands of the items' push buttons, the slider value texts, and the
// colour swatches.

#include "Dialogs/Properties/DialogPropertiesManager.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Dialogs/ColorDialog.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Dialogs/FontDialog.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Resources/Properties/PropertyItem_command.h"
#include "Resources/Properties/PropertyItem_dword.h"
#include "Resources/Properties/PropertyItem_font.h"
#include "Resources/Properties/PropertyItem_string.h"
#include "Resources/Properties/PropertySet.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QAction>

namespace ov {

// Walks the set's items and decides from each item's control kind or type which widget to connect;
// an item whose widget m_controls cannot find is skipped without notice. Passing the dialog as the
// context object ends the connections when the dialog is destroyed.
void CDialogPropertiesManager::ConnectControls()
{
    if (m_pSet == nullptr)
        return;
    for (const auto& entry : m_pSet->GetItems()) {
        const CPropertyItem& item = *entry.second;
        UINT buttonId = 0;
        if (item.m_mainControlKind == kPropertyControlButton)
            buttonId = item.m_id;
        else if (item.m_typeCode == kPropertyTypeFilePath)
            buttonId = item.m_id + 1;
        // The lambda keeps the id and not the item, so OnControlClicked looks the item up again at
        // each click. qobject_cast also accepts the null of a widget that was not found.
        auto* button = buttonId != 0 ? qobject_cast<QAbstractButton*>(m_controls.FindWidget(buttonId)) : nullptr;
        if (button != nullptr)
            QObject::connect(button, &QAbstractButton::clicked, this, [this, buttonId] { OnControlClicked(buttonId); });
        if (item.m_mainControlKind == kPropertyControlSlider) {
            const UINT sliderId = item.m_id;
            if (auto* slider = qobject_cast<QAbstractSlider*>(m_controls.FindWidget(sliderId))) {
                QObject::connect(slider, &QAbstractSlider::valueChanged, this,
                                 [this, sliderId] { UpdateSliderLabel(sliderId); });
            }
        }
    }
}

// Looks for an item under the clicked id first and only then under the id before it. With a
// file-path item 200 and no item 201, a click on button 201 finds nothing at 201, then item 200,
// and browses for its path. An item whose main control is no push button only gets the refresh at
// the end.
void CDialogPropertiesManager::OnControlClicked(UINT nID)
{
    if (m_pSet == nullptr)
        return;
    CPropertyItem* item = m_pSet->FindItem(nID);
    if (item == nullptr) {
        // Id 0 has no predecessor: subtracting 1 from the unsigned value would wrap to the largest
        // UINT.
        CPropertyItem* field = nID > 0 ? m_pSet->FindItem(nID - 1) : nullptr;
        if (field == nullptr)
            return;
        if (field->m_typeCode == kPropertyTypeFilePath)
            BrowseForPath(*field);
    } else if (item->m_mainControlKind == kPropertyControlButton) {
        switch (item->m_typeCode) {
        case kPropertyTypeFont: {
            // An accepted dialog writes the chosen font into the edited copy.
            CFontDialog dialog(&static_cast<CPropertyItem_font*>(item)->m_edited);
            dialog.DoModal();
            break;
        }
        case kPropertyTypeDword: {
            DWORD& edited = static_cast<CPropertyItem_dword*>(item)->m_edited;
            // The dialog starts from the edited colour, which is written back only on IDOK, so
            // cancelling keeps it.
            CColorDialog dialog(edited);
            if (dialog.DoModal() == IDOK)
                edited = dialog.GetColor();
            break;
        }
        case kPropertyTypeCommand: {
            RefreshColorSwatches();
            // The controls are saved before the action is triggered, so the edited copies already
            // hold what the user has typed when the command runs.
            UpdateData(TRUE);
            ICommandActions* actions = AfxGetCommandActions();
            QAction* action =
                actions != nullptr ? actions->FindAction(static_cast<CPropertyItem_command*>(item)->m_commandId) : nullptr;
            if (action != nullptr)
                action->trigger();
            break;
        }
        default:
            break;
        }
    }
    RefreshColorSwatches();
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

void CDialogPropertiesManager::OnControlChanged()
{
    m_behavior.Update(false);
    m_behavior.Remember();
}

void CDialogPropertiesManager::OnControlCommand(UINT nID)
{
    OnControlClicked(nID);
    m_behavior.Update(false);
    m_behavior.Remember();
}

void CDialogPropertiesManager::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // UpdateSliderLabel returns FALSE for a scroll bar that is no slider with a value text; such
    // messages, and those without a scroll bar, go on to the base class.
    if (pScrollBar != nullptr && UpdateSliderLabel(static_cast<UINT>(pScrollBar->GetDlgCtrlID())))
        return;
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

// The cast is unchecked: the caller must have made sure that the item is of the file-path type, as
// OnControlClicked does.
void CDialogPropertiesManager::BrowseForPath(CPropertyItem& item)
{
    CString& edited = static_cast<CPropertyItem_string&>(item).m_edited;
    const QString path = OVQtFileDialog::GetOpenFileName(kFilterAllFiles, kFilterAllFiles, edited.ToQString());
    // An empty path means that no file was chosen; the edited path and its edit control then stay
    // as they are.
    if (path.isEmpty())
        return;
    edited = CString(path);
    // Only the path's own edit is reloaded: the other controls keep what the
    // user has typed so far.
    CDataExchange dx(this, FALSE);
    DDX_Text(&dx, static_cast<int>(item.m_id), edited);
}

void CDialogPropertiesManager::RefreshColorSwatches()
{
    if (m_pSet != nullptr)
        m_pSet->RefreshSecondaryControls(m_controls);
}

} // namespace ov
