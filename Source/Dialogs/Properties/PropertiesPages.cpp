/*
 * Keeps a map from page id to factory, which registration fills and page building looks up, and
 * installs the function that runs the dialog.
 */
#include "Dialogs/Properties/PropertiesPages.h"

#include "Dialogs/Properties/DialogPropertiesManager.h"
#include "Resources/Properties/PropertyDialog.h"

#include <map>
#include <utility>

namespace ov {

namespace {

std::map<UINT, PropertiesPageFactory>& PageFactories()
{
    static std::map<UINT, PropertiesPageFactory> factories;
    return factories;
}

} // namespace

// Registering an id again replaces its earlier factory; removing an unknown id does nothing.
void RegisterPropertiesPage(UINT pageId, PropertiesPageFactory factory)
{
    if (factory)
        PageFactories()[pageId] = std::move(factory);
    else
        PageFactories().erase(pageId);
}

QWidget* BuildPropertiesPage(UINT pageId, CDialogPropertiesManager& dialog)
{
    const auto entry = PageFactories().find(pageId);
    return entry != PageFactories().end() ? entry->second(dialog) : nullptr;
}

void RegisterPropertiesDialog()
{
    // DoModal returns only when the dialog has closed, so the borrowed set and view need to live
    // just for this call.
    SetPropertiesDialogRunner([](CPropertySet& set, CView* view, bool forDocument, int startPage) {
        CDialogPropertiesManager dialog(forDocument, startPage, nullptr);
        dialog.SetPropertySet(&set, view);
        return static_cast<int>(dialog.DoModal());
    });
}

} // namespace ov
