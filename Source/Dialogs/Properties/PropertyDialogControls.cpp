/*
 * Turns control ids into widgets and adapters, and paints dword items' colours onto static
 * controls. GetDlgItem first looks in the adapter map, then asks FindWidget, then wraps the
 * dialog's window object, so repeated requests give the same adapter until Release empties the
 * map. FindWidget and RefreshSecondaryControl work on the Qt widget directly and create no
 * adapter.
 */
#include "Dialogs/Properties/PropertyDialogControls.h"

#include "Mac/MacMFC/GDI/ColorRef.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "Resources/Properties/PropertyItem_dword.h"

#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

#include <utility>

namespace ov {

CPropertyDialogControls::CPropertyDialogControls(CWnd& dialog) : m_dialog(dialog) {}

QWidget* CPropertyDialogControls::FindWidget(UINT controlId) const
{
    QWidget* root = m_dialog.GetSafeHwnd();
    if (root == nullptr || IsPlacementHandle(root))
        return nullptr;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // The comparison sees the widgets, not their ids, so an id has to be set before the lookup
    // that indexes its widget.
    if (root != m_indexedRoot || widgets != m_indexedWidgets) {
        m_index.clear();
        for (QWidget* child : widgets) {
            ControlID value;
            // FALSE is the answer for a widget that has an id. emplace keeps the entry already
            // there, so a duplicate id leads to the earlier widget.
            if (GetControlIDProperty(child, &value) == FALSE)
                m_index.emplace(value.id, child);
        }
        m_indexedRoot = root;
        m_indexedWidgets = std::move(widgets);
    }
    const auto found = m_index.find(static_cast<int>(controlId));
    return found != m_index.end() ? found->second.data() : nullptr;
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
    // The entry is made after both null checks, so a failed lookup is not remembered and a later
    // call tries again.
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
    // Qt does not fill a plain child widget with its Window colour unless this is on.
    swatch->setAutoFillBackground(true);
    swatch->setPalette(palette);
}

void CPropertyDialogControls::Release()
{
    m_adapters.clear();
}

} // namespace ov
