#include "Resources/Properties/PropertyDialog.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Resources/Properties/PropertySet.h"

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
        NotImplementedWarn("the Properties dialog", __FILE__, __LINE__);
        return IDCANCEL;
    }
    return Runner()(set, view, forDocument, startPage);
}

} // namespace ov
