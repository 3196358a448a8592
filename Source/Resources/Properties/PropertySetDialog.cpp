// CPropertySet's part in the Properties dialog: its page list, the refresh
// of secondary controls and the release of bound controls. GUI thread only.

#include "Resources/Properties/PropertySet.h"

#include "Resources/Properties/PropertyDialog.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QStackedWidget>

namespace ov {

void CPropertySet::BuildPageList(QListWidget& list, QStackedWidget& stack,
                                 const std::map<UINT, QWidget*>& pageWidgets) const
{
    for (const auto& entry : m_pages) {
        const CPropertySetPage& page = *entry.second;
        CString title;
        title.LoadString(page.m_pageId);
        list.addItem(title.ToQString());
        const auto form = pageWidgets.find(page.m_pageId);
        QWidget* widget = form != pageWidgets.end() ? form->second : nullptr;
        // A form already in the stack (two pages of one id) would not take a
        // second place there, and every later row would show the wrong page.
        if (widget == nullptr || stack.indexOf(widget) >= 0)
            widget = new QWidget;
        stack.addWidget(widget);
    }
}

void CPropertySet::RefreshSecondaryControls(IPropertyDialog& dialog)
{
    for (auto& entry : m_items) {
        CPropertyItem& item = *entry.second;
        for (const CPropertyControlDesc& desc : item.m_controlDescs) {
            if ((desc.m_controlId & kSecondaryControlOffset) != 0)
                dialog.RefreshSecondaryControl(item, desc);
        }
    }
}

void CPropertySet::ReleaseControls()
{
    // Every item, grouped or not: BindControls reaches all of them, and a
    // control kept past the dialog's end would be a dangling pointer.
    for (auto& entry : m_items)
        entry.second->ReleaseControls();
}

} // namespace ov
