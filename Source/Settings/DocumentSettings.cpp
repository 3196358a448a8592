/*
 * Runs the document's step tables on an owner the caller has begun. The layout pages have their
 * own entry point, so they can be defined alone.
 */
#include "Settings/DocumentSettings.h"

#include "Settings/DocumentSettingTables.h"
#include "Settings/SettingSchema.h"

namespace ov {

namespace {

// Every document default is given by the tables.
CString NoComputedDefault(ESettingDefault, UINT)
{
    // Asked only for text steps whose source is not kGiven; such a step would get an empty
    // default.
    return CString();
}

} // namespace

void DefineDocumentSettings(IPropertiesOwner& owner)
{
    DefineSettingSteps(owner, DocumentTextSymbolSteps(), &NoComputedDefault);
    DefineDocumentLayoutSettings(owner);
    DefineSettingSteps(owner, DocumentPlaybackSteps(), &NoComputedDefault);
}

void DefineDocumentLayoutSettings(IPropertiesOwner& owner)
{
    DefineSettingSteps(owner, DocumentLayoutSteps(), &NoComputedDefault);
}

void DefineDocumentValues(IPropertiesOwner& owner)
{
    DefineSettingSteps(owner, DocumentValueSteps(), &NoComputedDefault);
}

} // namespace ov
