#pragma once

// Runs a settings schema (a list of SSettingStep) on a settings owner whose
// set the caller has begun: pages, groups, items and their control
// descriptions, in the list's order. GUI thread; the font and template
// choices need the Qt application.

#include "Mac/MacMFC/Collections/String.h"
#include "Settings/SettingStep.h"

#include <functional>
#include <list>

namespace ov {

class IPropertiesOwner;

// The default of a text item the table cannot give (the step's source is
// not kGiven), for the item's id.
using SettingDefaultText = std::function<CString(ESettingDefault source, UINT id)>;

void DefineSettingSteps(IPropertiesOwner& owner, const SettingSteps& steps, const SettingDefaultText& defaults);

// Appends the names of the built-in instrument templates, in template
// order, to the list.
void FillInstrumentTemplateNames(std::list<CString>& names);

} // namespace ov
