#pragma once

// What the settings store needs of the Properties dialog, and how the store
// runs it. The dialog lives with the formatting and settings dialogs, above
// the resources, so it registers its runner at start-up and implements
// IPropertyDialog for the store's binding and refresh operations.
// GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <functional>

namespace ov {

class CPropertyItem;
class CPropertySet;
class CView;
class IPropertyControl;
struct CPropertyControlDesc;

class IPropertyDialog {
public:
    // The control its page forms carry under the id; null when none does.
    virtual IPropertyControl* GetDlgItem(UINT controlId) = 0;
    // Shows the item's edited value in a secondary control (the colour
    // swatch of a dword item).
    virtual void RefreshSecondaryControl(CPropertyItem& item, const CPropertyControlDesc& desc) = 0;

protected:
    ~IPropertyDialog() = default;
};

// Builds the Properties dialog on the set, titled with the set's title, runs
// it modally, destroys it and returns its result (IDOK, IDCANCEL). On OK it
// commits the edited copies and saves the set.
using PropertiesDialogRunner =
    std::function<int(CPropertySet& set, CView* view, bool forDocument, int startPage)>;

// Registered once by the dialogs at start-up; an empty function removes it.
void SetPropertiesDialogRunner(PropertiesDialogRunner runner);

// Every item of the set takes its edited copy from its current value, then
// the registered dialog runs on the set. Without a registered dialog the
// run is logged as a warning and ends as cancelled (IDCANCEL).
int RunPropertiesDialog(CPropertySet& set, CView* view, bool forDocument, int startPage);

} // namespace ov
