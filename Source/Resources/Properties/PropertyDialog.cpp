#include "Resources/Properties/PropertyDialog.h"

#include "Resources/Properties/PropertySet.h"
#include "Resources/ResourcesLogging.h"

#include <utility>

namespace ov {

namespace {

PropertiesDialogRunner& Runner()
{
    static PropertiesDialogRunner runner;
    return runner;
}

} // namespace

void SetPropertiesDialogRunner(PropertiesDialogRunner runner)
{
    Runner() = std::move(runner);
}

int RunPropertiesDialog(CPropertySet& set, CView* view, bool forDocument, int startPage)
{
    set.Exchange(false);
    if (!Runner()) {
        // The program registers the dialog while it starts; only a program
        // part used on its own meets a set with no dialog to show it.
        qCWarning(lcResources) << "no Properties dialog is registered to edit" << set.GetTitle().ToQString();
        return IDCANCEL;
    }
    return Runner()(set, view, forDocument, startPage);
}

} // namespace ov
