#include "Dialogs/Properties/PropertyDialogControls.h"

#include "Mac/MacMFC/GDI/ColorRef.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "Resources/Properties/PropertyItem_dword.h"

#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

namespace ov {

CPropertyDialogControls::CPropertyDialogControls(CWnd& dialog) : m_dialog(dialog) {}

QWidget* CPropertyDialogControls::FindWidget(UINT controlId) const
{
    QWidget* root = m_dialog.GetSafeHwnd();
    if (root == nullptr || IsPlacementHandle(root))
        return nullptr;
    for (QWidget* child : root->findChildren<QWidget*>()) {
        ControlID value;
        if (GetControlIDProperty(child, &value) == FALSE && value.id == static_cast<int>(controlId))
            return child;
    }
    return nullptr;
}

IPropertyControl* CPropertyDialogControls::GetDlgItem(UINT controlId)
{
    const auto known = m_adapters.find(controlId);
    if (known != m_adapters.end())
        return known->second.get();
    if (FindWidget(controlId) == nullptr)
        return nullptr;
    CWnd* control = m_dialog.GetDlgItem(static_cast<int>(controlId));
    if (control == nullptr)
        return nullptr;
    auto& adapter = m_adapters[controlId];
    adapter = std::make_unique<CPropertyControlAdapter>(*control);
    return adapter.get();
}

void CPropertyDialogControls::RefreshSecondaryControl(CPropertyItem& item, const CPropertyControlDesc& desc)
{
    if (item.m_typeCode != kPropertyTypeDword || desc.m_kind != kPropertyControlStatic)
        return;
    QWidget* swatch = FindWidget(desc.m_controlId);
    if (swatch == nullptr)
        return;
    // The swatch's background is the colour (the colour-swatch control's
    // way of showing one).
    QPalette palette;
    palette.setColor(QPalette::Window,
                     ColorRefToQColor(static_cast<const CPropertyItem_dword&>(item).m_edited));
    swatch->setAutoFillBackground(true);
    swatch->setPalette(palette);
}

void CPropertyDialogControls::Release()
{
    m_adapters.clear();
}

} // namespace ov
